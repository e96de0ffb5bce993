// The DXF writer's texts on any UTF-8 or other bytes: the drawing written is still pairs of a
// group code and a value, with one TEXT entity for each text, whatever the texts hold.
#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>

#include "base/atomic_file.h"
#include "base/text_encoding.h"
#include "fuzz_support.h"
#include "plot/dxf_writer.h"

using namespace varenzo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::clearScratch();
    PlotState plot;
    plot.PlotFileName = (fuzz::scratchFolder() / "curva.DXF").string();
    PlotFile file;
    fuzz::KeptMessages messages;
    dxfOpen(plot, file, messages);
    fuzz::check(file.open, "the drawing opens");
    const int texts = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < texts; ++i) {
        const auto handle = in.ConsumeIntegral<std::uint16_t>();
        const auto colour = in.ConsumeIntegral<std::uint16_t>();
        const double x = in.ConsumeFloatingPointInRange(-1000.0, 1000.0);
        const double y = in.ConsumeFloatingPointInRange(-1000.0, 1000.0);
        dxfLine(file, handle, colour, x, y, y, x);
        dxfText(file, in.ConsumeRandomLengthString(200), handle, colour, x, y,
                in.ConsumeFloatingPointInRange(0.0, 100.0));
    }
    fuzz::check(dxfClose(plot, file, messages), "the drawing is written");

    const std::optional<std::string> bytes = readWholeFile(plot.PlotFileName);
    fuzz::check(bytes.has_value(), "the drawing reads");
    const std::vector<std::string> lines = splitLines(*bytes);
    fuzz::check(lines.size() % 2 == 0, "codes and values pair up");
    int textEntities = 0;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const std::string_view code = lines[i];
        const std::size_t digits = code.find_first_not_of(' ');
        int value = -1;
        const auto [end, ec] = std::from_chars(code.data() + std::min(digits, code.size()),
                                               code.data() + code.size(), value);
        fuzz::check(ec == std::errc{} && end == code.data() + code.size(),
                    "a group code is a number");
        if (value == 0 && lines[i + 1] == "TEXT") {
            ++textEntities;
        }
    }
    fuzz::check(textEntities == texts, "one TEXT entity for each text");
    fuzz::check(lines.size() >= 2 && lines[lines.size() - 2] == "  0" && lines.back() == "EOF",
                "the drawing ends with EOF");
    return 0;
}
