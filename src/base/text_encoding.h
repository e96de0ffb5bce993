#pragma once
// The files the program exchanges with other programs (archives, drawings) are 8-bit
// Windows-1252 text with CR LF line ends; inside the program text is UTF-8. The conversion
// happens here and nowhere else.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varenzo {

// UTF-8 to Windows-1252; a character with no place in it becomes '?'. The code points
// U+0081, U+008D, U+008F, U+0090 and U+009D, which cp1252ToUtf8 gives for the five bytes
// Windows-1252 leaves undefined, become those bytes again.
std::string utf8ToCp1252(std::string_view utf8);
// The position, in characters from 0, of the first character utf8ToCp1252 would turn into
// '?'; nothing when every character has its byte.
std::optional<std::size_t> firstCharacterOutsideCp1252(std::string_view utf8);
// The text in ASCII, each other character written as the DXF escape \U+XXXX (four hex
// digits); a character beyond U+FFFF, which the escape cannot name, or a broken sequence is '?'.
std::string unicodeEscaped(std::string_view utf8);
// The text on one line: every run of CR and LF becomes one space. A line of an 8-bit file
// must not hold a line end of its own.
std::string singleLine(std::string_view text);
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

// The UTF-8 lines as Windows-1252 text, every line (the last one included) ended by CR LF;
// a line break inside a line becomes a space, so the file keeps its count of lines.
std::string joinCp1252Lines(const std::vector<std::string>& utf8Lines);

} // namespace varenzo
