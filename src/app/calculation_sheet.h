#pragma once
// A calculation sheet: one calculation kept in a file (".varenzo", JSON) with everything it
// needs to stand alone: the section's full description, the formula, the water, the given
// values and the results as computed. Values are stored in SI units, each key naming its unit;
// `units` records the units in which the values were shown.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/calculation.h"
#include "engine/uniform_flow.h"

namespace varenzo {

inline constexpr std::string_view SheetFormatName = "varenzo-calculation-sheet";
// The newest format this program writes and reads.
inline constexpr int SheetFormatVersion = 1;
inline constexpr std::string_view SheetExtension = ".varenzo";
// A sheet holds at most 200 points and a few texts: a larger file is no sheet of ours.
inline constexpr std::uint64_t SheetFileLimit = 4 << 20;

// The units in which the main window shows the values: flow m³/s, slope J × 10000, depth cm.
inline constexpr std::string_view SheetFlowUnit = "m3/s";
inline constexpr std::string_view SheetSlopeUnit = "J x 10000";
inline constexpr std::string_view SheetDepthUnit = "cm";

struct SheetSection {
    SectionFamily family = SectionFamily::Ovoid;
    int code = 0;            // the catalogue's entry it was taken from; 0 given on the spot
    std::string description; // the line that named it in the report
    SectionShape shape;
};

struct CalculationSheet {
    std::string title;
    std::string notes;
    std::string date; // YYYY-MM-DD, the day of the calculation
    SheetSection section;
    Roughness roughness;
    double waterTemperature = 0.0; // °C
    Problem problem = Problem::Flow;
    ProblemInputs given; // SI: the two values the problem was given
    SolvedState results; // SI, as computed
};

// The sheet of a solved calculation on the section selected in `state`; `code` is 0 for a
// section given on the spot. The date is today's.
CalculationSheet makeSheet(const AppState& state, Problem problem, const ProblemInputs& given,
                           const SolvedState& results, int code);

// The sheet as the file's text.
std::string sheetJson(const CalculationSheet& sheet);

// The sheet that `bytes` hold, or why they hold none: not a sheet, a sheet of a newer format,
// or a damaged sheet, naming the field at fault. Nothing is kept of a refused text.
std::variant<CalculationSheet, std::string> parseSheet(std::string_view bytes);

// Reads the sheet at `path`; a refusal names the file.
std::variant<CalculationSheet, std::string> loadSheet(const std::string& path);

// Writes the sheet to `path` atomically; the reason, naming the file, when it fails.
std::optional<std::string> saveSheet(const std::string& path, const CalculationSheet& sheet);

// The sheet's problem solved again on its own section.
ProblemResult recomputeSheet(const CalculationSheet& sheet);

// Two figures agree within this fraction: far below any printed digit, far above the solvers'
// own tolerance (a depth problem's flow carries the asked one within 1e-9).
inline constexpr double SheetFigureTolerance = 1e-6;

// The figures of `recomputed` that differ from the sheet's stored results, each as
// "key: stored value, recomputed value"; empty when they agree.
std::vector<std::string> differingFigures(const CalculationSheet& sheet,
                                          const SolvedState& recomputed);

// The report lines of the sheet's results: the section's line (flow and depth problems, as
// "Calcolo" writes them) and the ten lines of the report.
std::vector<std::string> sheetReportLines(const CalculationSheet& sheet,
                                          const SolvedState& results);

} // namespace varenzo
