#pragma once
// The texts the user sees, in the current language (base/language.h), by id:
// text(TextId::NoSectionCode). Each is one line of text_table.def.
#include <array>
#include <cstddef>
#include <string_view>

#include "base/language.h"

namespace varenzo {

enum class TextId : std::size_t {
#define VARENZO_TEXT(id, italian, english) id,
#include "base/text_table.def"
#undef VARENZO_TEXT
};

// How many texts there are: the table's size is given, not deduced, since a deduction over
// hundreds of entries passes a compiler's nesting limit.
inline constexpr std::size_t TextCount = 0
#define VARENZO_TEXT(id, italian, english) +1
#include "base/text_table.def"
#undef VARENZO_TEXT
    ;

struct TextEntry {
    TextId id;
    std::string_view italian;
    std::string_view english;
};

inline constexpr std::array<TextEntry, TextCount> TextTable = {{
#define VARENZO_TEXT(id, italian, english) TextEntry{TextId::id, italian, english},
#include "base/text_table.def"
#undef VARENZO_TEXT
}};

// Every entry stands at its id's place and has both languages.
template <std::size_t N> constexpr bool textTableComplete(const std::array<TextEntry, N>& table) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].id) != i || table[i].italian.empty() ||
            table[i].english.empty()) {
            return false;
        }
    }
    return true;
}
static_assert(textTableComplete(TextTable), "a text lacks a language, or stands out of place");

inline std::string_view text(TextId id) {
    const TextEntry& entry = TextTable[static_cast<std::size_t>(id)];
    return currentLanguage() == Language::English ? entry.english : entry.italian;
}

namespace texts {

// Names that are the same in every language: files, extensions, address prefixes.
inline constexpr std::string_view PipeFile = "tubazioni.txt";
inline constexpr std::string_view SeriesFile = "serietubi.txt";
inline constexpr std::string_view RectangularFile = "rettangolari.txt";
inline constexpr std::string_view TrapezoidalFile = "trapezia.txt";
inline constexpr std::string_view SpecialFile = "speciali.txt";
inline constexpr std::string_view SurveyedFile = "rilevate.txt";
// The archives, in the order they are read.
inline constexpr std::array<std::string_view, 6> ArchiveFiles = {
    PipeFile, SeriesFile, RectangularFile, TrapezoidalFile, SpecialFile, SurveyedFile};
inline constexpr std::string_view RectangularPicture = "sezrett.bmp";
inline constexpr std::string_view TrapezoidalPicture = "seztrap.bmp";
inline constexpr std::string_view GraphDxfFilter = "*.dxf";
inline constexpr std::string_view DxfExtension = ".DXF";
inline constexpr std::string_view MailAddressPrefix = "SMTP:";

} // namespace texts

} // namespace varenzo
