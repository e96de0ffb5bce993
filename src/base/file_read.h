#pragma once
// Reading a whole file that the user may have replaced by anything: a FIFO or a device is
// refused before a byte is read (reading one could wait for ever), so is a file above the
// caller's limit, and a read that fails is told apart from an empty file.
#include <cstdint>
#include <limits>
#include <string>

namespace varenzo {

// The largest archive or document the program reads: the biggest delivered one is a few
// hundred kilobytes, so a larger file is some other file, refused before it fills the memory.
inline constexpr std::uint64_t InputFileLimit = 16 << 20;

enum class FileReadStatus {
    Read,       // `bytes` holds the whole file
    Missing,    // nothing at the path
    NotRegular, // a directory, FIFO, device or socket file that opened
    TooLarge,   // more bytes than the limit
    Failed,     // the open or a read failed, or memory ran out: `error` says why
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Failed;
    std::string bytes;
    int error = 0;           // errno, when Failed
    std::uint64_t limit = 0; // the limit the file was read under, for TooLarge
};

// "PATH: file troppo grande (oltre 4 MB)", naming `limit`.
std::string tooLargeRefusal(const std::string& path, std::uint64_t limit);

// Why `file`, read from `path`, gives no bytes, naming the path: missing, not a file, too
// large, or the system's reason.
std::string readRefusal(const std::string& path, const FileRead& file);

FileRead readRegularFile(const std::string& path,
                         std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

} // namespace varenzo
