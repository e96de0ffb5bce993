#pragma once
// One JSON object on one line, for the command line's machine-readable output: numbers at full
// double precision, `null` for a value that is absent or not finite.
#include <optional>
#include <string>
#include <string_view>

namespace varenzo {

class JsonObject {
  public:
    JsonObject& number(std::string_view key, std::optional<double> value);
    JsonObject& text(std::string_view key, std::optional<std::string_view> value);
    // `json` is written as it stands: an object or an array made by the caller.
    JsonObject& raw(std::string_view key, std::string_view json);
    std::string str() const { return "{" + body_ + "}"; }

  private:
    void key(std::string_view name);
    std::string body_;
};

// `value` as the shortest JSON number that reads back as the same double; `null` when it is
// not finite.
std::string jsonNumber(double value);

// `text` as a JSON string, quotes included.
std::string jsonString(std::string_view text);

} // namespace varenzo
