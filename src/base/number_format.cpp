#include "base/number_format.h"

#include "base/text_encoding.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace varenzo {

std::string fixedField(double value, int width, int decimals) {
    std::array<char, 400> buf; // filled by to_chars up to `end`; the report calls this often
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::fixed, decimals);
    std::string_view text = ec == std::errc{} ? std::string_view(buf.data(), end) : "?";
    // A value that rounds to zero prints without its sign: "-0.00" says nothing more.
    if (text.front() == '-' && text.find_first_not_of("0.", 1) == std::string_view::npos) {
        text.remove_prefix(1);
    }
    const std::size_t pad =
        static_cast<int>(text.size()) < width ? static_cast<std::size_t>(width) - text.size() : 0;
    std::string field(pad, ' ');
    field += text;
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
std::string padLeft(std::string_view text, std::size_t width) {
    const std::size_t length = characterCount(text);
    if (length >= width) {
        return firstCharacters(text, width);
    }
    return std::string(width - length, ' ') + std::string(text);
}

std::string padRight(std::string_view text, std::size_t width) {
    const std::size_t length = characterCount(text);
    if (length >= width) {
        return firstCharacters(text, width);
    }
    return std::string(text) + std::string(width - length, ' ');
}

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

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
