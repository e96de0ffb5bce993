#pragma once
#include <string>

namespace varenzo {

// The reason for the system error `err` as the user reads it, in the interface's language: a
// text of the program's own for every error a file, a folder or a program can give, the
// error's number for the rest (never the C library's English).
std::string systemErrorText(int err);

} // namespace varenzo
