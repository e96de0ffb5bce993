#include "base/settings.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

#include "base/texts.h"

namespace varenzo {

namespace {

constexpr const char* SettingNames[] = {"VARENZO_AUTHOR_EMAIL", "VARENZO_AUTHOR_NAME",
                                        "VARENZO_SENDMAIL", "VARENZO_MAIL_FROM",
                                        "VARENZO_PRINT_PDF"};

bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
}

// A setting's value with each control character (a line break pasted into a name would split
// a window's title or forge a mail header) replaced by a blank.
std::string setting(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return fallback;
    }
    std::string text(value);
    std::ranges::replace_if(text, isControl, ' ');
    return text;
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

std::vector<std::string> settingProblems() {
    std::vector<std::string> problems;
    for (const char* name : SettingNames) {
        const char* value = std::getenv(name);
        if (value != nullptr && std::ranges::any_of(std::string_view(value), isControl)) {
            problems.push_back(name + std::string(text(TextId::SettingControlCharacters)));
        }
    }
    return problems;
}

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
