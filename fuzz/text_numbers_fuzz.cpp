// The number and Windows-1252 helpers on any text: numbers read are finite, written numbers
// read back, padded texts have their width, 8-bit text survives UTF-8 and back, and lines
// split and joined again stay the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

#include "base/number_format.h"
#include "base/text_encoding.h"
#include "catalogue/archive_files.h"
#include "fuzz_support.h"

using namespace varenzo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool comma = in.ConsumeBool();
    const int width = in.ConsumeIntegralInRange(0, 30);
    const int decimals = in.ConsumeIntegralInRange(0, 8);
    const double number = in.ConsumeFloatingPoint<double>();
    const long long whole = in.ConsumeIntegral<long long>();
    const std::string text = in.ConsumeRemainingBytesAsString();

    const std::optional<double> typed = parseDecimal(text, comma);
    fuzz::check(!typed || std::isfinite(*typed), "a number typed is finite");
    const LineValue<double> decimal = readDecimalLine(text);
    fuzz::check(std::isfinite(decimal.value), "a decimal line is finite");
    fuzz::check(decimal.fault == ValueFault::None || decimal.value == 0.0,
                "a decimal line that cannot be read reads 0");
    if (isStorableWholeNumber(text, ChannelValueMax)) {
        fuzz::check(readWholeNumberLine(text).value == parseDecimal(text, false).value_or(0.0),
                    "a storable cell reads back as typed");
    }

    if (std::isfinite(number)) {
        const std::string field = fixedField(number, width, decimals);
        fuzz::check(field.size() >= static_cast<std::size_t>(width), "a field fills its width");
        const std::optional<double> back = parseDecimal(field, false);
        fuzz::check(back.has_value(), "a fixed field reads as a number");
        const double tolerance = 0.5 * std::pow(10.0, -decimals) + std::fabs(number) * 1e-15;
        fuzz::check(std::fabs(*back - number) <= tolerance * (1 + 1e-9), "a field keeps its value");
    }
    const std::string wholeField = intField(whole, width);
    fuzz::check(wholeField.size() >= static_cast<std::size_t>(width), "an int field fills");
    fuzz::check(std::stoll(wholeField) == whole, "an int field reads back");

    for (const std::string& padded : {padLeft(text, width), padRight(text, width)}) {
        fuzz::check(characterCount(padded) == static_cast<std::size_t>(width),
                    "a padded text has its width");
    }
    fuzz::check(firstCharacters(text, width).size() <= text.size(), "a cut text is shorter");

    const std::string utf8 = cp1252ToUtf8(text);
    fuzz::check(characterCount(utf8) == text.size(), "one character for each 8-bit byte");
    fuzz::check(utf8ToCp1252(utf8) == text, "8-bit text survives UTF-8 and back");
    fuzz::check(utf8ToCp1252(text).size() <= text.size(), "UTF-8 never grows in 8 bits");

    const std::vector<std::string> lines = splitLines(text);
    std::string joined;
    for (const std::string& line : lines) {
        fuzz::check(line.find_first_of("\r\n") == std::string::npos, "lines hold no line end");
        joined += line + "\r\n";
    }
    fuzz::check(splitLines(joined) == lines, "lines joined again split the same");
    return 0;
}
