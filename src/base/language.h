#pragma once
// The language the program speaks: Italian, or English. It is chosen once at start-up, from
// the environment, by both programs; every text the user sees then follows it.
#include <string>

namespace varenzo {

enum class Language { Italian, English };

// The variables the choice depends on; an empty one is unset.
struct LanguageEnvironment {
    std::string varenzoLang; // VARENZO_LANG: "en" or "it" wins over the locale
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
};

// The environment of this process.
LanguageEnvironment processLanguageEnvironment();

// VARENZO_LANG when it is "en" or "it"; otherwise the first of LC_ALL, LC_MESSAGES and LANG
// that is set, in that order (as POSIX reads them), is English when it starts with "en".
// Anything else is Italian.
Language languageFor(const LanguageEnvironment& environment);

// Chooses the language from this process's environment, makes it the current one and
// returns it. Called once by each program's main().
Language chooseLanguage();

// The current language: Italian until chosen.
Language currentLanguage();
void setLanguage(Language language);

} // namespace varenzo
