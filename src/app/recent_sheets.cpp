#include "app/recent_sheets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_read.h"

namespace varenzo {

namespace {

// A list of a few paths: anything larger is some other file.
constexpr std::uint64_t RecentFileLimit = 64 << 10;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string recentSheetsFile() {
    std::filesystem::path folder = environment("XDG_CONFIG_HOME");
    // a relative folder is ignored, as XDG says
    if (folder.empty() || folder.is_relative()) {
        const std::string home = environment("HOME");
        if (home.empty()) {
            return {};
        }
        folder = std::filesystem::path(home) / ".config";
    }
    return (folder / "varenzo" / "recent-sheets").string();
}

std::vector<std::string> readRecentSheets(const std::string& file) {
    const FileRead read = readRegularFile(file, RecentFileLimit);
    std::vector<std::string> list;
    if (read.status != FileReadStatus::Read) {
        return list;
    }
    std::size_t start = 0;
    while (start < read.bytes.size() && list.size() < RecentSheetCount) {
        const std::size_t end = std::min(read.bytes.find('\n', start), read.bytes.size());
        std::string line = read.bytes.substr(start, end - start);
        if (!line.empty() && std::ranges::find(list, line) == list.end()) {
            list.push_back(std::move(line));
        }
        start = end + 1;
    }
    return list;
}

std::vector<std::string> withRecentSheet(std::vector<std::string> list, const std::string& path) {
    std::erase(list, path);
    list.insert(list.begin(), path);
    if (list.size() > RecentSheetCount) {
        list.resize(RecentSheetCount);
    }
    return list;
}

std::optional<std::string> writeRecentSheets(const std::string& file,
                                             const std::vector<std::string>& list) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    std::string text;
    for (const std::string& path : list) {
        text += path + "\n";
    }
    return writeFileAtomically(file, text);
}

} // namespace varenzo
