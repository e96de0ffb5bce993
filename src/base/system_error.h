#pragma once
#include <string>

namespace varenzo {

// The reason for the system error `err` as the user reads it: Italian for the common ones
// (missing file, permission, read-only file system, full disk, a folder), the system's own
// text otherwise.
std::string systemErrorText(int err);

} // namespace varenzo
