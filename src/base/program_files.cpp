#include "base/program_files.h"

#include <filesystem>
#include <system_error>

#include "base/data_paths.h"
#include "base/texts.h"

namespace varenzo {

namespace {
DataFolders folders(const ProgramFiles& files) {
    return {files.ProgramDirectory, files.UserDirectory};
}
} // namespace

std::string ProgramFiles::dataPath(std::string_view fileName) const {
    return fileToRead(folders(*this), fileName).string();
}

std::string ProgramFiles::savePath(std::string_view fileName) const {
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

void locateDataFolders(ProgramFiles& files, const std::string& executableDirectory) {
    const DataFolders found =
        findDataFolders(executableDirectory, texts::ArchiveFiles, processDataEnvironment());
    files.ProgramDirectory = (found.program / "").string();
    files.UserDirectory = found.user.string();
}

} // namespace varenzo
