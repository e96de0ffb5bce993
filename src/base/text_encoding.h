#pragma once
// The files the program exchanges with other programs (archives, drawings) are 8-bit
// Windows-1252 text with CR LF line ends; inside the program text is UTF-8. The conversion
// happens here and nowhere else.
#include <string>
#include <string_view>
#include <vector>

namespace varenzo {

// UTF-8 to Windows-1252; a character with no place in it becomes '?'.
std::string utf8ToCp1252(std::string_view utf8);
// Appends the UTF-8 bytes of one code point (up to U+10FFFF).
void appendUtf8(std::string& out, char32_t cp);
// Windows-1252 to UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// Characters (not bytes) of a UTF-8 text, and its first `count` characters: limits that the
// files state in characters stay whole characters inside the program.
std::size_t characterCount(std::string_view utf8);
std::string firstCharacters(std::string_view utf8, std::size_t count);

// The lines of an 8-bit file: a line ends at CR LF, LF or a lone CR, as the file was saved on
// Windows, Linux or an old Mac. A last line without a line end counts too.
std::vector<std::string> splitLines(std::string_view bytes);

// The UTF-8 lines as Windows-1252 text, every line (the last one included) ended by CR LF.
std::string joinCp1252Lines(const std::vector<std::string>& utf8Lines);

} // namespace varenzo
