#include "base/settings.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace varenzo {

namespace {

std::string setting(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

std::string loginName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_name != nullptr) {
        return pw->pw_name;
    }
    return setting("USER", "varenzo");
}

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return "localhost";
    }
    return name;
}

} // namespace

std::string authorEmail() {
    return setting("VARENZO_AUTHOR_EMAIL", "autore@localhost");
}

std::string authorName() {
    return setting("VARENZO_AUTHOR_NAME", "");
}

std::string sendmailProgram() {
    return setting("VARENZO_SENDMAIL", "/usr/sbin/sendmail");
}

std::string mailFrom() {
    return setting("VARENZO_MAIL_FROM", loginName() + "@" + hostName());
}

std::string printPdfFile() {
    return setting("VARENZO_PRINT_PDF", "");
}

} // namespace varenzo
