#include "base/language.h"

#include <cstdlib>

namespace varenzo {

namespace {

Language current = Language::Italian;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

LanguageEnvironment processLanguageEnvironment() {
    return {variable("VARENZO_LANG"), variable("LC_ALL"), variable("LC_MESSAGES"),
            variable("LANG")};
}

Language languageFor(const LanguageEnvironment& environment) {
    if (environment.varenzoLang == "en") {
        return Language::English;
    }
    if (environment.varenzoLang == "it") {
        return Language::Italian;
    }
    for (const std::string* locale :
         {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
        if (!locale->empty()) {
            return locale->starts_with("en") ? Language::English : Language::Italian;
        }
    }
    return Language::Italian;
}

Language chooseLanguage() {
    setLanguage(languageFor(processLanguageEnvironment()));
    return current;
}

Language currentLanguage() {
    return current;
}

void setLanguage(Language language) {
    current = language;
}

} // namespace varenzo
