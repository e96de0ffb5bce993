#include "shell/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::string errorText(const std::string& path, int err) {
    return path + ": " + std::strerror(err);
}

// The error that forbids replacing the file at `path` (0 when none), and the mode its
// replacement gets.
int replacementRefused(const std::string& path, mode_t& mode) {
    mode = 0644;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return 0;
    }
    if (S_ISDIR(st.st_mode)) {
        return EISDIR;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return EACCES;
    }
    mode = st.st_mode & 07777;
    return 0;
}

// Opens a new temporary file beside `path`; its name is left in `name`.
int openTemporary(const std::string& path, std::vector<char>& name) {
    std::string temp = path + ".XXXXXX";
    name.assign(temp.begin(), temp.end());
    name.push_back('\0');
    return ::mkstemp(name.data());
}
} // namespace

std::optional<std::string> checkReplaceable(const std::string& path) {
    mode_t mode = 0;
    if (int err = replacementRefused(path, mode)) {
        return errorText(path, err);
    }
    std::vector<char> name;
    int fd = openTemporary(path, name);
    if (fd < 0) {
        return errorText(path, errno);
    }
    ::close(fd);
    ::unlink(name.data());
    return std::nullopt;
}

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes) {
    mode_t mode = 0;
    if (int err = replacementRefused(path, mode)) {
        return errorText(path, err);
    }
    std::vector<char> name;
    int fd = openTemporary(path, name);
    if (fd < 0) {
        return errorText(path, errno);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            int err = errno;
            ::close(fd);
            ::unlink(name.data());
            return errorText(path, err);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(name.data());
        return errorText(path, err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(name.data());
        return errorText(path, err);
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(name.data());
        return errorText(path, err);
    }
    return std::nullopt;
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
