#include "base/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "base/system_error.h"
#include "base/texts.h"

namespace varenzo {

namespace {

std::string failure(const std::string& path, int err) {
    return path + ": " + systemErrorText(err);
}

std::string fileRefusal(const std::string& path, int err) {
    return path + ": " + std::string(text(TextId::FileRefusesWrite)) + systemErrorText(err);
}

std::string folderRefusal(const std::string& folder, int err) {
    return folder + ": " + std::string(text(TextId::FolderRefusesWrite)) + systemErrorText(err);
}

// Why a file cannot be made in `folder`, which the system says is missing: the first folder of
// its path that is missing, or, when the one above it may not be written by the real user (so
// that nobody could have made it), that one and the permission.
std::string missingFolderRefusal(const std::string& folder) {
    std::string above = folder.starts_with('/') ? "/" : ".";
    std::size_t start = folder.find_first_not_of('/');
    while (start != std::string::npos) {
        const std::size_t end = folder.find('/', start);
        const std::string next = folder.substr(0, end);
        if (::access(next.c_str(), F_OK) != 0) {
            if (::faccessat(AT_FDCWD, above.c_str(), W_OK | X_OK, 0) != 0) {
                return folderRefusal(above, errno);
            }
            return failure(next, ENOENT);
        }
        above = next;
        start = end == std::string::npos ? end : folder.find_first_not_of('/', end);
    }
    return folderRefusal(folder, ENOENT);
}

// A folder's refusal, with the real cause of a missing one.
std::string folderFailure(const std::string& folder, int err) {
    return err == ENOENT ? missingFolderRefusal(folder) : folderRefusal(folder, err);
}

// Where a chain of symbolic links at `path` ends; a link's relative target counts from the
// link's own folder. A chain too long is left to the system to refuse.
std::string followLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            break;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) {
            break;
        }
        std::string next(target, static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        if (next.front() != '/' && slash != std::string::npos) {
            next = path.substr(0, slash + 1) + next;
        }
        path = std::move(next);
    }
    return path;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write goes to, and what it is now.
struct Target {
    std::string path;
    std::string folder;
    bool exists = false;
    struct stat st {};
};

std::optional<std::string> inspect(const std::string& named, Target& t) {
    t.path = followLinks(named);
    t.folder = folderOf(t.path);
    if (::stat(t.path.c_str(), &t.st) != 0) {
        return errno == ENOENT ? std::nullopt : std::optional(failure(t.path, errno));
    }
    t.exists = true;
    if (S_ISDIR(t.st.st_mode)) {
        return failure(t.path, EISDIR);
    }
    // A device, a FIFO or a socket is no file to replace: a rename would put a file in its
    // place, and reading or writing it could fill the memory or wait for ever.
    if (!S_ISREG(t.st.st_mode)) {
        return named + std::string(text(TextId::NotAFile));
    }
    if ((t.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return fileRefusal(t.path, EACCES);
    }
    // faccessat without AT_EACCESS asks for the real user, who runs the program.
    if (::faccessat(AT_FDCWD, t.path.c_str(), W_OK, 0) != 0) {
        return fileRefusal(t.path, errno);
    }
    return std::nullopt;
}

// A new, empty file with a short name in `folder`, so that a name near the length limit still
// has room for its temporary; the name tells it for one of ours. The kernel applies the umask
// to 0666.
int openTemporary(const std::string& folder, std::string& name) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char leaf[32];
        std::snprintf(leaf, sizeof leaf, "/%.*s%08x", static_cast<int>(TemporaryPrefix.size()),
                      TemporaryPrefix.data(), random() ^ counter++);
        name = folder + leaf;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool isHex(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// 0, or the error that stopped the write.
int writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// The replaced file's owner and group, where the process may set them, then its mode (after,
// since a change of owner clears the set-id bits).
int keepOwnerAndMode(int fd, const struct stat& st) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    }
    return ::fchmod(fd, st.st_mode & 07777) == 0 ? 0 : errno;
}

// Makes the rename itself survive a crash. A folder that cannot be opened for reading is
// left to the file system's own schedule: the file's bytes are already on disk.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<std::string> checkReplaceable(const std::string& path) {
    if (isStandardOutput(path)) {
        return std::nullopt;
    }
    Target t;
    if (auto refused = inspect(path, t)) {
        return refused;
    }
    std::string name;
    const int fd = openTemporary(t.folder, name);
    if (fd < 0) {
        return folderFailure(t.folder, errno);
    }
    ::close(fd);
    ::unlink(name.c_str());
    return std::nullopt;
}

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (isStandardOutput(path)) {
        return writeStandardOutput(bytes);
    }
    Target t;
    if (auto refused = inspect(path, t)) {
        return refused;
    }
    removeStaleTemporaries(t.folder);
    std::string name;
    // A folder that allows no new file is told, never worked around by rewriting the file in
    // place: a write cut short there would leave neither the old file nor the new one.
    const int fd = openTemporary(t.folder, name);
    if (fd < 0) {
        return folderFailure(t.folder, errno);
    }
    int err = writeAll(fd, bytes);
    if (err == 0 && t.exists) {
        err = keepOwnerAndMode(fd, t.st);
    }
    if (err == 0 && ::fsync(fd) != 0) {
        err = errno;
    }
    if (::close(fd) != 0 && err == 0) {
        err = errno;
    }
    if (err == 0 && ::rename(name.c_str(), t.path.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlink(name.c_str());
        return failure(t.path, err);
    }
    syncFolder(t.folder);
    return std::nullopt;
}

bool isStandardOutput(std::string_view path) {
    return path == "-" || path == "/dev/stdout";
}

std::optional<std::string> writeStandardOutput(std::string_view bytes) {
    // what the program wrote through its streams goes first
    std::cout.flush();
    std::fflush(stdout);
    if (const int err = writeAll(STDOUT_FILENO, bytes)) {
        return std::string(text(TextId::OutputFailed)) + systemErrorText(err);
    }
    return std::nullopt;
}

bool isTemporaryName(std::string_view leaf) {
    // ".vz" and eight digits: the name earlier versions gave their temporaries
    constexpr std::string_view EarlierPrefix = ".vz";
    for (const std::string_view prefix : {TemporaryPrefix, EarlierPrefix}) {
        if (leaf.size() == prefix.size() + 8 && leaf.starts_with(prefix) &&
            isHex(leaf.substr(prefix.size()))) {
            return true;
        }
    }
    return false;
}

void removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name)) {
            continue;
        }
        struct stat st {};
        // only this user's own regular files, left for an hour: never a write under way
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime > StaleTemporaryAge) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return out.str();
}

} // namespace varenzo
