#pragma once
// Whether an English line of a report or listing keeps the columns of its Italian twin: the
// same width, and every value at the same place.
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varenzo {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters (UTF-8 code points) of `line`.
inline std::size_t characterCount(std::string_view line) {
    std::size_t count = 0;
    for (const char c : line) {
        count += isContinuationByte(c) ? 0 : 1;
    }
    return count;
}

// Each number of `line` that stands apart from a word (not "x10000" in "pendenzax10000:"),
// with the column of its first character.
inline std::vector<std::pair<std::size_t, std::string>> valueColumns(std::string_view line) {
    std::vector<std::pair<std::size_t, std::string>> values;
    std::size_t column = 0;
    bool afterWord = false; // the character before is a letter, a digit or a non-ASCII one
    for (std::size_t i = 0; i < line.size();) {
        const bool sign = line[i] == '-' && i + 1 < line.size() && isDigit(line[i + 1]);
        if ((isDigit(line[i]) || sign) && !afterWord) {
            std::size_t end = i + 1;
            while (end < line.size() && (isDigit(line[end]) || line[end] == '.')) {
                ++end;
            }
            values.emplace_back(column, std::string(line.substr(i, end - i)));
            column += end - i;
            i = end;
            afterWord = true;
            continue;
        }
        const auto c = static_cast<unsigned char>(line[i]);
        afterWord = c >= 0x80 || std::isalnum(c);
        column += isContinuationByte(line[i]) ? 0 : 1;
        ++i;
    }
    return values;
}

// The fields of a line, separated by gaps of two spaces or more, by their first and last
// columns: the words of a listing's header over its columns, a label and its word.
inline std::vector<std::pair<std::size_t, std::size_t>> fields(std::string_view line) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    std::size_t column = 0;
    int spaces = 0;
    for (const char c : line) {
        if (isContinuationByte(c)) {
            continue;
        }
        if (c != ' ') {
            if (found.empty() || spaces >= 2) {
                found.emplace_back(column, column);
            }
            found.back().second = column;
        }
        spaces = c == ' ' ? spaces + 1 : 0;
        ++column;
    }
    return found;
}

// Whether each field of `english` begins or ends where its twin of `italian` does: left-aligned
// words begin in the same column, right-aligned ones end in it.
inline bool sameFields(std::string_view italian, std::string_view english) {
    const auto it = fields(italian);
    const auto en = fields(english);
    if (it.size() != en.size()) {
        return false;
    }
    for (std::size_t i = 0; i < it.size(); ++i) {
        if (it[i].first != en[i].first && it[i].second != en[i].second) {
            return false;
        }
    }
    return true;
}

// Empty when `english` keeps the columns of `italian`, else what breaks them: a line of values
// keeps its values in their columns, a line of words (a header) its words.
inline std::string alignmentProblem(std::string_view italian, std::string_view english) {
    if (characterCount(italian) != characterCount(english)) {
        return "widths differ";
    }
    const auto values = valueColumns(italian);
    if (values != valueColumns(english)) {
        return "values in other columns";
    }
    if (values.empty() && !sameFields(italian, english)) {
        return "header words in other columns";
    }
    return {};
}

} // namespace varenzo
