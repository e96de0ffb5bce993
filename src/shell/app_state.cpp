#include "shell/app_state.h"

#include <filesystem>
#include <system_error>

#include "base/data_paths.h"
#include "shell/texts.h"

namespace {
DataFolders folders(const AppState& state) {
    return {state.ProgramDirectory, state.UserDirectory};
}
} // namespace

std::string AppState::dataPath(std::string_view fileName) const {
    return fileToRead(folders(*this), fileName).string();
}

std::string AppState::savePath(std::string_view fileName) const {
    return fileToSave(folders(*this), fileName).string();
}

std::string executableDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        exe = std::filesystem::current_path(ec) / "varenzo";
    }
    std::string dir = exe.parent_path().string();
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

void locateDataFolders(AppState& state, const std::string& executableDirectory) {
    const DataFolders found =
        findDataFolders(executableDirectory, texts::PipeFile, processDataEnvironment());
    state.ProgramDirectory = (found.program / "").string();
    state.UserDirectory = found.user.string();
}
