#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace varenzo {

// Replaces the file at `path` with `bytes` through a temporary file in the same folder and a
// rename, so that the old file stays whole until the new one is complete, whenever the write
// stops; the folder is synced after the rename. A symbolic link is followed and the file it
// leads to replaced. Something at `path` that is not a regular file (a device, a FIFO) is
// refused, and so is a folder that allows no new file, naming it: the file is never rewritten
// in place. A replaced file keeps its mode, and its owner and group where the process may set
// them; a new file takes the mode the umask allows. Whether the file may be written is the
// file's own permission for the real user; a file with no write bit at all is refused whoever
// runs the program. `-` and /dev/stdout are standard output, written at once. Stale
// temporaries of this user's in the folder go first (removeStaleTemporaries). Returns the
// reason, in the interface's language, naming the file or the folder that refused, when it
// fails.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes);

// Whether writeFileAtomically could write the file at `path` now; the folder is tried by
// making and removing a temporary file in it. Returns the reason when not. Lets a writer
// that builds a file in memory refuse early.
std::optional<std::string> checkReplaceable(const std::string& path);

// Whether an output `path` means standard output: `-` or /dev/stdout.
bool isStandardOutput(std::string_view path);

// Writes `bytes` to standard output after whatever the program's streams hold; the reason
// when it fails.
std::optional<std::string> writeStandardOutput(std::string_view bytes);

// The temporaries' names: this prefix and eight hexadecimal digits.
inline constexpr std::string_view TemporaryPrefix = ".varenzo-part-";
// A temporary this old (seconds) was left by a write that a kill or a crash stopped.
inline constexpr long StaleTemporaryAge = 3600;

// Whether a file's name is a temporary's, of this version or of an earlier one.
bool isTemporaryName(std::string_view leaf);

// Removes from `folder` the temporaries that this user's writes left there more than
// StaleTemporaryAge ago; anything else, and a temporary of another user's, stays.
void removeStaleTemporaries(const std::string& folder);

// Whole contents of a file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace varenzo
