#include "base/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace varenzo {

namespace {
std::string errorText(const std::string& path, int err) {
    return path + ": " + std::strerror(err);
}

// A new temporary file beside the file it is to replace.
struct Replacement {
    int fd = -1;            // -1 when it could not be made
    int error = 0;          // why not
    std::vector<char> name; // NUL-terminated
    mode_t mode = 0644;     // the replaced file's mode, kept
};

// A read-only file or a directory at `path` is refused.
Replacement openReplacement(const std::string& path) {
    Replacement r;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            r.error = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
            return r;
        }
        r.mode = st.st_mode & 07777;
    }
    std::string temp = path + ".XXXXXX";
    r.name.assign(temp.begin(), temp.end());
    r.name.push_back('\0');
    r.fd = ::mkstemp(r.name.data());
    r.error = errno;
    return r;
}
} // namespace

std::optional<std::string> checkReplaceable(const std::string& path) {
    const Replacement r = openReplacement(path);
    if (r.fd < 0) {
        return errorText(path, r.error);
    }
    ::close(r.fd);
    ::unlink(r.name.data());
    return std::nullopt;
}

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes) {
    Replacement r = openReplacement(path);
    if (r.fd < 0) {
        return errorText(path, r.error);
    }
    const int fd = r.fd;
    const mode_t mode = r.mode;
    std::vector<char>& name = r.name;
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

} // namespace varenzo
