#include "base/json_reader.h"

#include <charconv>
#include <cmath>

#include "base/text_encoding.h"
#include "base/texts.h"

namespace varenzo {

const JsonValue* JsonValue::member(std::string_view key) const {
    for (const auto& [name, value] : object) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

namespace {

struct Refusal {
    std::size_t offset;
    TextId what;
};

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    JsonValue document() {
        skipSpace();
        JsonValue value = parseValue(0);
        skipSpace();
        if (pos_ != text_.size()) {
            fail(TextId::JsonTrailing);
        }
        return value;
    }

  private:
    [[noreturn]] void fail(TextId what) const { throw Refusal{pos_, what}; }

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
            ++pos_;
        }
    }

    void expect(char c) {
        if (atEnd()) {
            fail(TextId::JsonUnfinished);
        }
        if (peek() != c) {
            fail(TextId::JsonUnexpected);
        }
        ++pos_;
    }

    void literal(std::string_view word) {
        for (const char c : word) {
            expect(c);
        }
    }

    JsonValue parseValue(int depth) {
        if (atEnd()) {
            fail(TextId::JsonUnfinished);
        }
        // counted as they come, so that a file of a million values is refused before it
        // takes a hundred bytes of memory for each of its bytes
        if (++values_ > JsonValueLimit) {
            fail(TextId::JsonTooManyValues);
        }
        JsonValue value;
        switch (peek()) {
        case '{':
            value.kind = JsonValue::Kind::Object;
            parseObject(value, depth + 1);
            break;
        case '[':
            value.kind = JsonValue::Kind::Array;
            parseArray(value, depth + 1);
            break;
        case '"':
            value.kind = JsonValue::Kind::String;
            value.string = parseString();
            break;
        case 't':
            literal("true");
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = true;
            break;
        case 'f':
            literal("false");
            value.kind = JsonValue::Kind::Boolean;
            break;
        case 'n':
            literal("null");
            break;
        default:
            value.kind = JsonValue::Kind::Number;
            value.number = parseNumber();
        }
        return value;
    }

    void parseObject(JsonValue& value, int depth) {
        if (depth > JsonDepthLimit) {
            fail(TextId::JsonTooDeep);
        }
        expect('{');
        skipSpace();
        if (peek() == '}') {
            ++pos_;
            return;
        }
        while (true) {
            skipSpace();
            const std::size_t keyStart = pos_;
            if (peek() != '"') {
                fail(atEnd() ? TextId::JsonUnfinished : TextId::JsonUnexpected);
            }
            std::string key = parseString();
            if (value.member(key) != nullptr) {
                pos_ = keyStart;
                fail(TextId::JsonDuplicateKey);
            }
            skipSpace();
            expect(':');
            skipSpace();
            JsonValue member = parseValue(depth);
            value.object.push_back({std::move(key), std::move(member)});
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            expect('}');
            return;
        }
    }

    void parseArray(JsonValue& value, int depth) {
        if (depth > JsonDepthLimit) {
            fail(TextId::JsonTooDeep);
        }
        expect('[');
        skipSpace();
        if (peek() == ']') {
            ++pos_;
            return;
        }
        while (true) {
            skipSpace();
            value.array.push_back(parseValue(depth));
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            expect(']');
            return;
        }
    }

    unsigned hexQuad() {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            if (atEnd()) {
                fail(TextId::JsonUnfinished);
            }
            const char c = text_[pos_];
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                fail(TextId::JsonBadEscape);
            }
            code = code * 16 + digit;
            ++pos_;
        }
        return code;
    }

    // The escape after a backslash, \u pairs of surrogates joined into one character.
    void escape(std::string& out) {
        if (atEnd()) {
            fail(TextId::JsonUnfinished);
        }
        const char c = text_[pos_++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return;
        case 'b':
            out += '\b';
            return;
        case 'f':
            out += '\f';
            return;
        case 'n':
            out += '\n';
            return;
        case 'r':
            out += '\r';
            return;
        case 't':
            out += '\t';
            return;
        case 'u':
            break;
        default:
            --pos_;
            fail(TextId::JsonBadEscape);
        }
        unsigned code = hexQuad();
        if (code >= 0xDC00 && code <= 0xDFFF) {
            fail(TextId::JsonBadEscape); // a low surrogate alone
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (text_.substr(pos_, 2) != "\\u") {
                fail(TextId::JsonBadEscape);
            }
            pos_ += 2;
            const unsigned low = hexQuad();
            if (low < 0xDC00 || low > 0xDFFF) {
                fail(TextId::JsonBadEscape);
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, static_cast<char32_t>(code));
    }

    // One UTF-8 character of 2 to 4 bytes, checked: no overlong form, no surrogate, nothing
    // above U+10FFFF.
    void multiByte(std::string& out) {
        const auto lead = static_cast<unsigned char>(text_[pos_]);
        int length = 0;
        unsigned code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            fail(TextId::JsonBadUtf8);
        }
        if (pos_ + static_cast<std::size_t>(length) > text_.size()) {
            fail(TextId::JsonBadUtf8);
        }
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text_[pos_ + static_cast<std::size_t>(i)]);
            if ((next & 0xC0u) != 0x80u) {
                fail(TextId::JsonBadUtf8);
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        constexpr unsigned Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            fail(TextId::JsonBadUtf8);
        }
        out.append(text_.substr(pos_, static_cast<std::size_t>(length)));
        pos_ += static_cast<std::size_t>(length);
    }

    std::string parseString() {
        expect('"');
        std::string out;
        while (true) {
            if (atEnd()) {
                fail(TextId::JsonUnfinished);
            }
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c < 0x20) {
                fail(TextId::JsonControlCharacter);
            }
            if (c == '\\') {
                ++pos_;
                escape(out);
            } else if (c < 0x80) {
                out += static_cast<char>(c);
                ++pos_;
            } else {
                multiByte(out);
            }
        }
    }

    bool digit() const { return peek() >= '0' && peek() <= '9'; }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, within a double's range.
    double parseNumber() {
        const std::size_t start = pos_;
        if (peek() == '-') {
            ++pos_;
        }
        if (!digit()) {
            fail(atEnd() ? TextId::JsonUnfinished : TextId::JsonUnexpected);
        }
        if (peek() == '0') {
            ++pos_;
            if (digit()) {
                fail(TextId::JsonBadNumber);
            }
        }
        while (digit()) {
            ++pos_;
        }
        if (peek() == '.') {
            ++pos_;
            if (!digit()) {
                fail(TextId::JsonBadNumber);
            }
            while (digit()) {
                ++pos_;
            }
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') {
                ++pos_;
            }
            if (!digit()) {
                fail(TextId::JsonBadNumber);
            }
            while (digit()) {
                ++pos_;
            }
        }
        double value = 0.0;
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
        if (error != std::errc() || end != text_.data() + pos_ || !std::isfinite(value)) {
            pos_ = start;
            fail(TextId::JsonBadNumber);
        }
        return value;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
};

} // namespace

std::variant<JsonValue, JsonError> parseJson(std::string_view text) {
    try {
        return Reader(text).document();
    } catch (const Refusal& refusal) {
        JsonError error;
        const std::size_t at = std::min(refusal.offset, text.size());
        for (std::size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++error.line;
                error.column = 1;
            } else {
                ++error.column;
            }
        }
        error.what = std::string(varenzo::text(refusal.what));
        return error;
    }
}

std::string describeJsonError(const JsonError& error) {
    return std::string(text(TextId::JsonLine)) + std::to_string(error.line) +
           std::string(text(TextId::JsonColumn)) + std::to_string(error.column) + ": " + error.what;
}

} // namespace varenzo
