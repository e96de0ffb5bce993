#pragma once
// The sheets opened or saved last, most recent first, kept for the main window's list in a
// plain file of the user's configuration folder: one path a line, UTF-8.
#include <optional>
#include <string>
#include <vector>

namespace varenzo {

inline constexpr std::size_t RecentSheetCount = 8;

// The list's file: $XDG_CONFIG_HOME/varenzo/recent-sheets, by default
// ~/.config/varenzo/recent-sheets; empty when neither names a folder.
std::string recentSheetsFile();

// The paths the file lists, at most RecentSheetCount; none when it cannot be read.
std::vector<std::string> readRecentSheets(const std::string& file);

// `list` with `path` first, once, cut to RecentSheetCount.
std::vector<std::string> withRecentSheet(std::vector<std::string> list, const std::string& path);

// Writes the list into the file atomically, making its folder; the reason when it fails.
std::optional<std::string> writeRecentSheets(const std::string& file,
                                             const std::vector<std::string>& list);

} // namespace varenzo
