#include "base/data_paths.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace varenzo {

namespace fs = std::filesystem;

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// How many of the archives a folder holds, in any state: a file there, damaged or not, a link
// leading nowhere.
std::size_t archivesIn(const fs::path& folder, std::span<const std::string_view> archiveNames) {
    std::size_t count = 0;
    for (std::string_view name : archiveNames) {
        std::error_code ec;
        count += fs::exists(fs::symlink_status(folder / name, ec)) ? 1 : 0;
    }
    return count;
}

fs::path programFolder(const fs::path& executableDirectory,
                       std::span<const std::string_view> archiveNames, const std::string& dataDir) {
    if (!dataDir.empty()) {
        return dataDir;
    }
    const fs::path installed =
        (executableDirectory / ".." / "share" / "varenzo").lexically_normal();
    const std::size_t beside = archivesIn(executableDirectory, archiveNames);
    if (beside > 0 && beside >= archivesIn(installed, archiveNames)) {
        return executableDirectory;
    }
    return installed;
}

// The user's data folder, or empty when the environment names no home.
fs::path userFolder(const DataEnvironment& env) {
    if (fs::path xdg(env.xdgDataHome); xdg.is_absolute()) {
        return xdg / "varenzo";
    }
    if (env.home.empty()) {
        return {};
    }
    return fs::path(env.home) / ".local" / "share" / "varenzo";
}

} // namespace

DataEnvironment processDataEnvironment() {
    return {variable("VARENZO_DATA_DIR"), variable("XDG_DATA_HOME"), variable("HOME")};
}

bool isWritableFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

DataFolders findDataFolders(const fs::path& executableDirectory,
                            std::span<const std::string_view> archiveNames,
                            const DataEnvironment& env, bool (*writable)(const fs::path&)) {
    DataFolders folders{programFolder(executableDirectory, archiveNames, env.dataDir), {}};
    if (!writable(folders.program)) {
        folders.user = userFolder(env);
    }
    return folders;
}

fs::path fileToRead(const DataFolders& folders, std::string_view name) {
    if (!folders.user.empty() && isFile(folders.user / name)) {
        return folders.user / name;
    }
    return folders.program / name;
}

fs::path fileToSave(const DataFolders& folders, std::string_view name) {
    return (folders.user.empty() ? folders.program : folders.user) / name;
}

} // namespace varenzo
