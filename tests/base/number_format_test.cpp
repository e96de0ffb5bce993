#include "base/number_format.h"
#include "base/text_encoding.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace varenzo;

TEST(FixedField, PadsRoundsAndWritesWholeWhenLonger) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {20.0, 8, 2, "   20.00"},
        {827.69, 15, 3, "        827.690"},
        {430.0, 2, 3, "430.000"},
        {0.999, 5, 2, " 1.00"},
        {0.0167715, 9, 5, "  0.01677"},
        {-3.5, 7, 2, "  -3.50"},
        {2.347, 7, 2, "   2.35"},
        {1e6, 3, 0, "1000000"},
        // no negative zero, whether the value is -0 or rounds to it
        {-0.0, 8, 2, "    0.00"},
        {-0.000001, 9, 5, "  0.00000"},
        {-0.004, 5, 2, " 0.00"},
        {-0.006, 5, 2, "-0.01"},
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

// What the field must read: the correctly rounded text of std::to_chars, without the sign of a
// zero, padded on the left to `width`.
std::string roundedByToChars(double value, int width, int decimals) {
    char buf[400];
    const auto end =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals).ptr;
    std::string text(buf, end);
    if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos) {
        text.erase(0, 1);
    }
    return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0,
                       ' ') +
           text;
}

TEST(FixedField, RoundsEveryValueAsToChars) {
    std::vector<double> values = {0.125,
                                  -0.125,
                                  0.375,
                                  2.5,
                                  3.5,
                                  -2.5,
                                  0.5,
                                  1.5,
                                  0.005,
                                  0.015,
                                  0.045,
                                  1.0005,
                                  9.9995,
                                  99.995,
                                  999999.5,
                                  0.0000005,
                                  0.00000049999999999999994,
                                  1e-320,
                                  -1e-320,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  0.0,
                                  -0.0,
                                  99999999999.99998,
                                  1e11,
                                  -1e11,
                                  123456789012345.6,
                                  1e300,
                                  -1e300,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> exponent(-12.0, 13.0);
    std::uniform_int_distribution<int> places(0, 9);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        values.push_back(i % 2 == 0 ? magnitude : -magnitude);
        // halves of the last decimal, exactly representable or within a bit of it
        const double half = (std::floor(magnitude * 100.0) + 0.5) / 100.0;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(-std::nextafter(half, 1e300));
    }
    for (const double v : values) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            for (const int width : {0, 5, 12}) {
                ASSERT_EQ(fixedField(v, width, decimals), roundedByToChars(v, width, decimals))
                    << v << " width " << width << " decimals " << decimals;
            }
        }
    }
}

TEST(FixedField, AppendsAfterWhatTheLineHolds) {
    std::string line = "Q =";
    appendFixedField(line, 1.23456, 9, 5);
    appendFixedField(line, -0.0001, 6, 2);
    EXPECT_EQ(line, "Q =  1.23456  0.00");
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
