// The calculation-sheet reader on any text: it refuses with a message or gives a sheet that is
// written back to a text it reads again to the same sheet, whose problem solves again without
// a figure that is not finite.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "app/calculation_sheet.h"
#include "fuzz_support.h"

using namespace varenzo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = parseSheet(text);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        fuzz::check(!refusal->empty(), "a refusal says why");
        return 0;
    }
    const CalculationSheet& sheet = std::get<CalculationSheet>(read);
    const std::string written = sheetJson(sheet);
    const auto again = parseSheet(written);
    fuzz::check(std::holds_alternative<CalculationSheet>(again),
                "a read sheet is written readably");
    fuzz::check(sheetJson(std::get<CalculationSheet>(again)) == written,
                "a sheet written and read again is the same sheet");
    const ProblemResult result = recomputeSheet(sheet);
    if (!result.solved) {
        fuzz::check(!result.refusal.empty(), "a refused problem says why");
        return 0;
    }
    const SolvedState& s = *result.solved;
    for (const double figure : {s.depth, s.flow, s.slope, s.velocity, s.area, s.radius}) {
        fuzz::check(std::isfinite(figure), "the problem gives only finite figures");
    }
    sheetReportLines(sheet, s);
    // opened under the one rule: the figures shown are the recomputed ones
    const RecomputedSheet opened = recomputedSheet(sheet);
    fuzz::check(opened.refusal.empty() && opened.sheet.results.depth == s.depth,
                "a sheet opened shows the figures solved now");
    fuzz::check(opened.differing == differingFigures(sheet, s),
                "the figures that differ are named as they differ");
    return 0;
}
