#include "base/text_encoding.h"

#include <gtest/gtest.h>

using namespace varenzo;

TEST(TextEncoding, TheFiveUndefinedBytesComeBackAsTheyWere) {
    const std::string bytes = "A\x81"
                              "B\x8D"
                              "C\x8F"
                              "D\x90"
                              "E\x9D"
                              "\x80\xE8";
    const std::string utf8 = cp1252ToUtf8(bytes);
    EXPECT_EQ(utf8ToCp1252(utf8), bytes);
    EXPECT_EQ(firstCharacterOutsideCp1252(utf8), std::nullopt);
    // A code point of the C1 range that Windows-1252 gives another byte has no place.
    EXPECT_EQ(utf8ToCp1252("\u0080"), "?");
}

TEST(TextEncoding, FirstCharacterOutsideWindows1252IsCountedInCharacters) {
    const struct {
        const char* utf8;
        std::optional<std::size_t> position;
    } cases[] = {
        {"Sezione è € ?", std::nullopt},
        {"Sezione ✓", 8},
        {"èè日", 2},
        {"ab\xFF", 2},   // a byte that starts no character
        {"a\xE2\x82", 1} // a character cut off
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstCharacterOutsideCp1252(c.utf8), c.position) << c.utf8;
    }
}

TEST(TextEncoding, LineBreaksInsideALineBecomeOneSpace) {
    EXPECT_EQ(singleLine("a\nb\r\nc\r\rd"), "a b c d");
    EXPECT_EQ(singleLine("\nx\n"), " x ");
    // A file written from lines keeps one line per line given.
    EXPECT_EQ(splitLines(joinCp1252Lines({"uno\ndue", "tre"})).size(), 2u);
    EXPECT_EQ(joinCp1252Lines({"uno\r\ndue"}), "uno due\r\n");
}

TEST(TextEncoding, EscapedTextIsAsciiWithTheDxfEscapeForOtherCharacters) {
    EXPECT_EQ(unicodeEscaped("Velocità [m/s]"), "Velocit\\U+00E0 [m/s]");
    EXPECT_EQ(unicodeEscaped("€ ✓"), "\\U+20AC \\U+2713");
    EXPECT_EQ(unicodeEscaped("\xF0\x9F\x98\x80!"), "?!"); // beyond U+FFFF
}
