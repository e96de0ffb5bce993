#include "base/file_read.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "base/system_error.h"
#include "base/texts.h"

namespace varenzo {

namespace {

FileRead failed(int error) {
    return {FileReadStatus::Failed, {}, error};
}

// read(), again after a signal.
ssize_t readSome(int fd, char* into, std::size_t size) {
    ssize_t n = 0;
    do {
        n = ::read(fd, into, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

FileRead readOpenFile(int fd, std::uint64_t limit) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return failed(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return {FileReadStatus::NotRegular, {}, 0};
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > limit) {
        return {FileReadStatus::TooLarge, {}, 0};
    }
    try {
        std::string bytes(size, '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = readSome(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0) {
                return failed(errno);
            }
            if (n == 0) { // the file shrank since fstat
                bytes.resize(got);
                return {FileReadStatus::Read, std::move(bytes), 0};
            }
            got += static_cast<std::size_t>(n);
        }
        // Read on in case the file grew, or fstat does not know its size (files of /proc);
        // through a buffer of its own, so the common case never moves the bytes read.
        std::array<char, 16 * 1024> chunk;
        while (true) {
            const ssize_t n = readSome(fd, chunk.data(), chunk.size());
            if (n < 0) {
                return failed(errno);
            }
            if (n == 0) {
                return {FileReadStatus::Read, std::move(bytes), 0};
            }
            if (bytes.size() + static_cast<std::uint64_t>(n) > limit) {
                return {FileReadStatus::TooLarge, {}, 0};
            }
            bytes.append(chunk.data(), static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        return failed(ENOMEM);
    }
}

} // namespace

std::string tooLargeRefusal(const std::string& path, std::uint64_t limit) {
    constexpr std::uint64_t KB = 1024;
    const std::string size = limit % (KB * KB) == 0 ? std::to_string(limit / (KB * KB)) + " MB"
                             : limit % KB == 0      ? std::to_string(limit / KB) + " KB"
                                                    : std::to_string(limit) + " B";
    return path + std::string(text(TextId::FileTooLarge)) + size + ")";
}

std::string readRefusal(const std::string& path, const FileRead& file) {
    switch (file.status) {
    case FileReadStatus::NotRegular:
        return path + std::string(text(TextId::NotAFile));
    case FileReadStatus::TooLarge:
        return tooLargeRefusal(path, file.limit);
    case FileReadStatus::Read:
    case FileReadStatus::Missing:
    case FileReadStatus::Failed:
        break;
    }
    return path + ": " + systemErrorText(file.error != 0 ? file.error : EIO);
}

FileRead readRegularFile(const std::string& path, std::uint64_t limit) {
    // O_NONBLOCK lets a FIFO without a writer open at once; a regular file ignores it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return {FileReadStatus::Missing, {}, error, limit};
        }
        return failed(error);
    }
    FileRead result = readOpenFile(fd, limit);
    result.limit = limit;
    ::close(fd);
    return result;
}

} // namespace varenzo
