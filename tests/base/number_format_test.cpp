#include "base/number_format.h"
#include "base/text_encoding.h"

#include <gtest/gtest.h>

using namespace varenzo;

TEST(FixedField, PadsRoundsAndWritesWholeWhenLonger) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {20.0, 8, 2, "   20.00"},       {827.69, 15, 3, "        827.690"},
        {430.0, 2, 3, "430.000"},       {0.999, 5, 2, " 1.00"},
        {0.0167715, 9, 5, "  0.01677"}, {-3.5, 7, 2, "  -3.50"},
        {2.347, 7, 2, "   2.35"},       {1e6, 3, 0, "1000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixedField(c.value, c.width, c.decimals), c.text) << c.value;
    }
    EXPECT_EQ(intField(50, 7), "     50");
    EXPECT_EQ(padRight("30x45", 12), "30x45       ");
    EXPECT_EQ(padRight("ABCDEFGHIJKL", 10), "ABCDEFGHIJ");
    EXPECT_EQ(padLeft("7", 3), "  7");
    // accented names keep their columns and are never cut inside a character
    EXPECT_EQ(padRight("Grès", 6), "Grès  ");
    EXPECT_EQ(padRight("àèìòùé", 3), "àèì");
    EXPECT_EQ(padLeft("è", 3), "  è");
}

TEST(ParseDecimal, ReadsNumbersTheUserTypesAndNothingElse) {
    struct Case {
        const char* text;
        bool comma;
        bool valid;
        double value;
    } cases[] = {
        {"0.16", false, true, 0.16}, {"  -1.5e2 ", false, true, -150}, {"+3", false, true, 3},
        {".5", false, true, 0.5},    {"0,013", true, true, 0.013},     {"0,013", false, false, 0},
        {"", false, false, 0},       {" ", false, false, 0},           {"abc", false, false, 0},
        {"1e", false, false, 0},     {"inf", false, false, 0},         {"nan", false, false, 0},
        {"0x10", false, false, 0},   {"1.2.3", false, false, 0},       {"1e999", false, false, 0},
    };
    for (const auto& c : cases) {
        auto v = parseDecimal(c.text, c.comma);
        EXPECT_EQ(v.has_value(), c.valid) << c.text;
        if (v && c.valid) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(TextEncoding, RoundTripsWindows1252AndSplitsCrLfLines) {
    const std::string utf8 = "Velocità € è";
    const std::string bytes = utf8ToCp1252(utf8);
    EXPECT_EQ(bytes, "Velocit\xE0 \x80 \xE8");
    EXPECT_EQ(cp1252ToUtf8(bytes), utf8);
    EXPECT_EQ(utf8ToCp1252("日"), "?");
    // The bytes Windows-1252 leaves undefined come back as they were.
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D");
    EXPECT_EQ(joinCp1252Lines({"a", "", "à"}), "a\r\n\r\n\xE0\r\n");
    using Lines = std::vector<std::string>;
    EXPECT_EQ(splitLines("a\r\nb\n\nc"), (Lines{"a", "b", "", "c"}));
    // Windows, Linux and old Mac line ends, mixed, and a last line without one.
    EXPECT_EQ(splitLines("a\rb\r\rc\r\n\nd\n\re"), (Lines{"a", "b", "", "c", "", "d", "", "e"}));
    EXPECT_EQ(splitLines("a\r"), (Lines{"a"}));
}
