#include "base/system_error.h"

#include <cerrno>
#include <cstring>

#include "base/texts.h"

namespace varenzo {

std::string systemErrorText(int err) {
    switch (err) {
    case ENOENT:
        return std::string(text(TextId::SystemNoSuchFile));
    case EACCES:
    case EPERM:
        return std::string(text(TextId::SystemPermissionDenied));
    case EROFS:
        return std::string(text(TextId::SystemReadOnly));
    case ENOSPC:
        return std::string(text(TextId::SystemDiskFull));
    case EISDIR:
        return std::string(text(TextId::SystemIsFolder));
    default:
        return std::strerror(err);
    }
}

} // namespace varenzo
