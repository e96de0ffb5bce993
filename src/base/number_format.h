#pragma once
// Number texts independent of the process locale.
#include <optional>
#include <string>
#include <string_view>

namespace varenzo {

// Fixed-point text of value with `decimals` decimals, right-aligned in at least `width`
// characters and written whole when longer (Pascal's Str(value:width:decimals)).
std::string fixedField(double value, int width, int decimals);
// The same text appended to `out`, for a line built of many fields.
void appendFixedField(std::string& out, double value, int width, int decimals);
// Fixed-point text of value with `digits` significant digits (a value of 10^digits or more
// written whole; 0 as "0"), for columns whose values span orders of magnitude.
std::string significantDecimal(double value, int digits);
// The shortest decimal text that reads back as exactly `value` (exponent form when shorter).
std::string shortestDecimal(double value);
// The same appended to `out`, with `point` for the decimal point; no allocation beyond out's.
void appendShortestDecimal(std::string& out, double value, char point = '.');

// A whole number right-aligned in at least `width` characters.
std::string intField(long long value, int width);

// UTF-8 `text` right-aligned (blanks on the left) or left-aligned (blanks on the right) in
// exactly `width` characters, cut to its first `width` characters when longer.
std::string padLeft(std::string_view text, std::size_t width);
std::string padRight(std::string_view text, std::size_t width);
// The same appended to `out`.
void appendPadLeft(std::string& out, std::string_view text, std::size_t width);
void appendPadRight(std::string& out, std::string_view text, std::size_t width);

// Reads a decimal number as the user types it: leading and trailing blanks, an optional sign,
// digits with an optional fraction, an optional exponent. With `acceptComma` a decimal comma
// counts as the point. Anything else (an empty text among it) is no number.
std::optional<double> parseDecimal(std::string_view text, bool acceptComma);

} // namespace varenzo
