#include "base/system_error.h"

#include <cerrno>

#include "base/texts.h"

namespace varenzo {

std::string systemErrorText(int err) {
    struct Reason {
        int error;
        TextId text;
    };
    static constexpr Reason reasons[] = {
        {ENOENT, TextId::SystemNoSuchFile},
        {EACCES, TextId::SystemPermissionDenied},
        {EPERM, TextId::SystemPermissionDenied},
        {EROFS, TextId::SystemReadOnly},
        {ENOSPC, TextId::SystemDiskFull},
        {EDQUOT, TextId::SystemQuota},
        {EISDIR, TextId::SystemIsFolder},
        {ENOTDIR, TextId::SystemNotAFolder},
        {ELOOP, TextId::SystemLinkLoop},
        {ENAMETOOLONG, TextId::SystemNameTooLong},
        {EEXIST, TextId::SystemExists},
        {EIO, TextId::SystemIoError},
        {EBUSY, TextId::SystemBusy},
        {ETXTBSY, TextId::SystemBusy},
        {EMFILE, TextId::SystemTooManyFiles},
        {ENFILE, TextId::SystemTooManyFiles},
        {ENOMEM, TextId::SystemNoMemory},
        {EFBIG, TextId::SystemFileTooBig},
        {ENXIO, TextId::SystemNoDevice},
        {ENODEV, TextId::SystemNoDevice},
        {EPIPE, TextId::SystemReaderGone},
        {ECONNRESET, TextId::SystemReaderGone},
        {EINVAL, TextId::SystemInvalid},
        {ENOEXEC, TextId::SystemNotAProgram},
        {ETIMEDOUT, TextId::SystemTimedOut},
        {EXDEV, TextId::SystemOtherFileSystem},
        {EAGAIN, TextId::SystemTryAgain},
        {EINTR, TextId::SystemInterrupted},
        {EBADF, TextId::SystemBadDescriptor},
    };
    for (const Reason& reason : reasons) {
        if (reason.error == err) {
            return std::string(text(reason.text));
        }
    }
    // The rest are no fault a user can mend; their number lets the developer find them.
    return std::string(text(TextId::SystemOtherError)) + std::to_string(err);
}

} // namespace varenzo
