#include "base/number_format.h"

#include "base/text_encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace varenzo {

namespace {

// Wide enough for a mantissa times 10^7 (GCC and Clang, the compilers the program is built with).
__extension__ typedef unsigned __int128 Wide;

constexpr std::array<std::uint64_t, 8> PowersOfTen = {1,     10,     100,     1000,
                                                      10000, 100000, 1000000, 10000000};

// |value| × 10^decimals rounded to a whole number as to_chars rounds it (from the exact binary
// value, ties to even), or nothing when it may not fit 64 bits. The report writes dozens of
// fields for every solve, and to_chars's general path costs more than the solve itself.
std::optional<std::uint64_t> scaledMagnitude(double value, int decimals) {
    const double magnitude = std::abs(value);
    if (!(magnitude < 1e11) || decimals < 0 || decimals >= static_cast<int>(PowersOfTen.size())) {
        return std::nullopt;
    }
    // magnitude = mantissa × 2^-shift, the mantissa a whole number below 2^53
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
    const int shift = 1075 - std::max(biased, 1); // >= 16, since magnitude < 2^37
    const Wide scaled =
        static_cast<Wide>(mantissa) * PowersOfTen[static_cast<std::size_t>(decimals)];
    if (shift >= 127) {
        return 0; // below half a unit of the last decimal
    }
    const Wide whole = scaled >> shift;
    const Wide rest = scaled - (whole << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    const bool up = rest > half || (rest == half && (whole & 1U) != 0);
    return static_cast<std::uint64_t>(whole) + (up ? 1U : 0U);
}

// The fixed-point text of value, without its sign when it rounds to zero, into `buf`.
std::string_view fixedText(double value, int decimals, std::array<char, 400>& buf) {
    if (const auto scaled = scaledMagnitude(value, decimals)) {
        // digits from the last: decimals, the point, then the whole part (at least a 0)
        char* last = buf.data() + buf.size();
        char* p = last;
        std::uint64_t n = *scaled;
        for (int i = 0; i < decimals; ++i) {
            *--p = static_cast<char>('0' + n % 10);
            n /= 10;
        }
        if (decimals > 0) {
            *--p = '.';
        }
        do {
            *--p = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        // A value that rounds to zero prints without its sign: "-0.00" says nothing more.
        if (value < 0.0 && *scaled != 0) {
            *--p = '-';
        }
        return {p, static_cast<std::size_t>(last - p)};
    }
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::fixed, decimals);
    std::string_view text = ec == std::errc{} ? std::string_view(buf.data(), end) : "?";
    if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string_view::npos) {
        text.remove_prefix(1);
    }
    return text;
}

} // namespace

void appendFixedField(std::string& out, double value, int width, int decimals) {
    std::array<char, 400> buf; // filled by fixedText up to the text's end
    const std::string_view text = fixedText(value, decimals, buf);
    const std::size_t blanks =
        static_cast<int>(text.size()) < width ? static_cast<std::size_t>(width) - text.size() : 0;
    // the blanks go before the text where it ends the buffer with room for them: one append
    if (text.data() + text.size() == buf.data() + buf.size() &&
        blanks <= buf.size() - text.size()) {
        char* const start = buf.data() + (buf.size() - text.size() - blanks);
        std::fill(start, start + blanks, ' ');
        out.append(start, blanks + text.size());
        return;
    }
    out.append(blanks, ' ');
    out += text;
}

std::string fixedField(double value, int width, int decimals) {
    std::string field;
    appendFixedField(field, value, width, decimals);
    return field;
}

std::string intField(long long value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

// Widths count characters, not bytes, so a name with accents keeps its columns.
void appendPadLeft(std::string& out, std::string_view text, std::size_t width) {
    const std::size_t length = characterCount(text);
    if (length >= width) {
        out += firstCharacters(text, width);
        return;
    }
    out.append(width - length, ' ');
    out += text;
}

void appendPadRight(std::string& out, std::string_view text, std::size_t width) {
    const std::size_t length = characterCount(text);
    if (length >= width) {
        out += firstCharacters(text, width);
        return;
    }
    out += text;
    out.append(width - length, ' ');
}

std::string padLeft(std::string_view text, std::size_t width) {
    std::string padded;
    appendPadLeft(padded, text, width);
    return padded;
}

std::string padRight(std::string_view text, std::size_t width) {
    std::string padded;
    appendPadRight(padded, text, width);
    return padded;
}

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::string significantDecimal(double value, int digits) {
    if (value == 0.0 || !std::isfinite(value)) {
        return fixedField(value, 0, 0);
    }
    const int exponent = static_cast<int>(std::floor(std::log10(std::abs(value))));
    return fixedField(value, 0, std::max(0, digits - 1 - exponent));
}

std::string shortestDecimal(double value) {
    std::string text;
    appendShortestDecimal(text, value);
    return text;
}

void appendShortestDecimal(std::string& out, double value, char point) {
    char buffer[32];
    char* const end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    if (point != '.') {
        std::replace(buffer, end, '.', point);
    }
    out.append(buffer, end);
}

std::optional<double> parseDecimal(std::string_view text, bool acceptComma) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    if (begin == std::string_view::npos) {
        return std::nullopt;
    }
    std::string s(text.substr(begin, last - begin + 1));
    if (acceptComma) {
        for (char& c : s) {
            if (c == ',') {
                c = '.';
            }
        }
    }
    // Check the shape first: std::from_chars would also take "inf", "nan" and hex digits.
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != s.size()) {
        return std::nullopt;
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(s.data() + numberStart, s.data() + s.size(), value);
    if (ec != std::errc{} || ptr != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace varenzo
