#include "base/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace varenzo {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c; // UTF-8 passes as it is
            }
        }
    }
    return out + "\"";
}

void JsonObject::key(std::string_view name) {
    if (!body_.empty()) {
        body_ += ", ";
    }
    body_ += jsonString(name) + ": ";
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

JsonObject& JsonObject::number(std::string_view name, std::optional<double> value) {
    key(name);
    body_ += value ? jsonNumber(*value) : "null";
    return *this;
}

JsonObject& JsonObject::text(std::string_view name, std::optional<std::string_view> value) {
    key(name);
    body_ += value ? jsonString(*value) : "null";
    return *this;
}

JsonObject& JsonObject::raw(std::string_view name, std::string_view json) {
    key(name);
    body_ += json;
    return *this;
}

} // namespace varenzo
