#pragma once
// A strict JSON reader (RFC 8259) for the files the program itself writes: no comments, no
// trailing commas, no NaN or infinity, no number beyond a double, valid UTF-8 only, no key
// twice in one object, and no deeper nesting nor more values than a calculation sheet could
// need. Anything
// else is refused with its line and column, never half-read.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varenzo {

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string string; // UTF-8
    std::vector<JsonValue> array;
    std::vector<JsonMember> object; // in the file's order

    // The member named `key` of an object, or nullptr.
    const JsonValue* member(std::string_view key) const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

// Arrays and objects nest no deeper than this.
inline constexpr int JsonDepthLimit = 32;
// A text holds no more values than this, counting every number, text, array and object: a
// calculation sheet holds well under a thousand.
inline constexpr std::size_t JsonValueLimit = 4096;

// Where and why a text is no JSON.
struct JsonError {
    std::size_t line = 1;   // from 1
    std::size_t column = 1; // from 1, in bytes
    std::string what;       // in the current language
};

// The one value that `text` holds, with nothing but white space around it.
std::variant<JsonValue, JsonError> parseJson(std::string_view text);

// "riga 3, colonna 7: virgola in più" in the current language.
std::string describeJsonError(const JsonError& error);

} // namespace varenzo
