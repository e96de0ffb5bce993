#pragma once
// Where the program's files are: the archives, pictures and documents delivered with it, and
// the user's own copies of the archives (see base/data_paths.h).
#include <string>
#include <string_view>

namespace varenzo {

struct ProgramFiles {
    std::string ProgramDirectory; // with its trailing separator
    std::string UserDirectory;    // saves go here when ProgramDirectory is read-only; or empty

    // The file of that name to read, and where the section editor saves it.
    std::string dataPath(std::string_view fileName) const;
    std::string savePath(std::string_view fileName) const;
};

// Directory of the running executable, with a trailing separator.
std::string executableDirectory();

// Sets ProgramDirectory and UserDirectory for an executable in `executableDirectory`, under the
// settings of the environment.
void locateDataFolders(ProgramFiles& files, const std::string& executableDirectory);

} // namespace varenzo
