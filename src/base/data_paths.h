#pragma once
// Where the program reads its files and where the section editor saves its archives.
//
// The program's own folder holds the delivered archives, pictures and documents: of the
// executable's folder (a build, or a copied folder) and the installed share/varenzo of the
// executable's prefix (../share/varenzo), the one that holds more of the archives, the
// executable's on a tie; VARENZO_DATA_DIR names another folder instead. When the program's folder
// cannot be written in, the archives are saved into the user's own data folder
// ($XDG_DATA_HOME/varenzo, by default ~/.local/share/varenzo), and from then on a file there is
// read before the program's copy.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace varenzo {

// The settings the folders depend on; an empty one is unset.
struct DataEnvironment {
    std::string dataDir;     // VARENZO_DATA_DIR
    std::string xdgDataHome; // XDG_DATA_HOME; a relative one is ignored, as XDG says
    std::string home;        // HOME
};

// The environment of this process.
DataEnvironment processDataEnvironment();

struct DataFolders {
    std::filesystem::path program; // the delivered files
    std::filesystem::path user;    // where saves go when `program` is not writable; else empty
};

// Whether files can be made in `folder` by this process; a missing folder cannot take any.
bool isWritableFolder(const std::filesystem::path& folder);

// The folders of a program whose executable is in `executableDirectory`; `archiveNames` are the
// files the delivered data has, so what a folder holds of them tells where they are, one damaged
// or missing file making no difference. `writable` decides whether the program's folder takes
// the saves.
DataFolders findDataFolders(const std::filesystem::path& executableDirectory,
                            std::span<const std::string_view> archiveNames,
                            const DataEnvironment& env,
                            bool (*writable)(const std::filesystem::path&) = isWritableFolder);

// The file `name` to read: the user's copy when there is one, otherwise the program's (also when
// neither exists, so that a message names where the file was expected).
std::filesystem::path fileToRead(const DataFolders& folders, std::string_view name);

// Where the file `name` is saved: in the user's folder when there is one, else the program's.
std::filesystem::path fileToSave(const DataFolders& folders, std::string_view name);

} // namespace varenzo
