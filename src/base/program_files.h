#pragma once
// Where the program's files are: the archives, pictures and documents delivered with it.
#include <string>
#include <string_view>

namespace varenzo {

struct ProgramFiles {
    std::string ProgramDirectory; // with its trailing separator

    // ProgramDirectory followed by a bare file name.
    std::string dataPath(std::string_view fileName) const {
        return ProgramDirectory + std::string(fileName);
    }
};

// Directory of the running executable, with a trailing separator.
std::string executableDirectory();

} // namespace varenzo
