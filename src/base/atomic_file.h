#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace varenzo {

// Replaces the file at `path` with `bytes` through a short-named temporary file in the same
// folder and a rename, so a failed write never leaves a truncated file behind; the folder is
// synced after the rename. A symbolic link is followed and the file it leads to replaced.
// A replaced file keeps its mode, and its owner and group where the process may set them; a
// new file takes the mode the umask allows. Whether the file may be written is the file's own
// permission for the real user; a file with no write bit at all is refused whoever runs the
// program. When the folder forbids the temporary but the file may be written, the file is
// written in place, and its old bytes are put back when that write fails. Returns the reason,
// in the interface's language, naming the file or the folder that refused, when it fails.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes);

// Whether writeFileAtomically could write the file at `path` now; a new file's folder is tried
// by making and removing a temporary file in it. Returns the reason when not. Lets a writer
// that builds a file in memory refuse early.
std::optional<std::string> checkReplaceable(const std::string& path);

// Whole contents of a file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace varenzo
