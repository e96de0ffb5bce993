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

fs::path programFolder(const fs::path& executableDirectory, std::string_view archiveName,
                       const std::string& dataDir) {
    if (!dataDir.empty()) {
        return dataDir;
    }
    if (isFile(executableDirectory / archiveName)) {
        return executableDirectory;
    }
    return (executableDirectory / ".." / "share" / "varenzo").lexically_normal();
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

DataFolders findDataFolders(const fs::path& executableDirectory, std::string_view archiveName,
                            const DataEnvironment& env, bool (*writable)(const fs::path&)) {
    DataFolders folders{programFolder(executableDirectory, archiveName, env.dataDir), {}};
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
