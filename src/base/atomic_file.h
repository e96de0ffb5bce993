#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace varenzo {

// Replaces the file at `path` with `bytes` through a temporary file in the same directory
// and a rename, so a failed write never leaves a truncated file behind. A file that exists
// and is marked read-only is refused, whoever runs the program. Returns the system's error
// text when it fails.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes);

// Whether writeFileAtomically could replace the file at `path` now, tried by making and
// removing a temporary file beside it; a directory at `path` is refused too. Returns the
// system's error text when not. Lets a writer that builds a file in memory refuse early.
std::optional<std::string> checkReplaceable(const std::string& path);

// Whole contents of a file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace varenzo
