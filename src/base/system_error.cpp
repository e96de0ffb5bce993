#include "base/system_error.h"

#include <cerrno>
#include <cstring>

#include "base/texts.h"

namespace varenzo {

std::string systemErrorText(int err) {
    switch (err) {
    case ENOENT:
        return std::string(texts::SystemNoSuchFile);
    case EACCES:
    case EPERM:
        return std::string(texts::SystemPermissionDenied);
    case EROFS:
        return std::string(texts::SystemReadOnly);
    case ENOSPC:
        return std::string(texts::SystemDiskFull);
    case EISDIR:
        return std::string(texts::SystemIsFolder);
    default:
        return std::strerror(err);
    }
}

} // namespace varenzo
