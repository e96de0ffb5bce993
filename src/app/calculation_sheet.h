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

// The longest title and notes, in characters: the title stands in the window's title and the
// report's heading, the notes fill a few lines of the report.
inline constexpr std::size_t SheetTitleLimit = 120;
inline constexpr std::size_t SheetNotesLimit = 2000;
// The largest dimension of a section a sheet holds, in its unit (cm, or mm for a pipe's
// diameter): a section of a kilometre is no sewer nor channel.
inline constexpr double SheetDimensionLimit = 100000.0;
// The largest value of a given or stored figure, in SI units (m, m³/s, m/s, m²).
inline constexpr double SheetFigureLimit = 1e6;

// The names of the units in which the values were shown: a flow unit's and a slope unit's
// (the slope's main window unit, J × 10000, is "J x 10000"); the depth is always in cm.
std::string_view sheetUnitName(FlowUnit unit);
std::string_view sheetUnitName(SlopeUnit unit);
inline constexpr std::string_view SheetDepthUnit = "cm";

// The section as the sheet keeps it, standing alone.
using SheetSection = StandaloneSection;

struct CalculationSheet {
    std::string title;
    std::string notes;
    std::string date; // YYYY-MM-DD, the day of the calculation
    SheetSection section;
    Roughness roughness;
    double waterTemperature = 0.0; // °C
    Units units;                   // in which the values were shown
    Problem problem = Problem::Flow;
    ProblemInputs given; // SI: the two values the problem was given
    SolvedState results; // SI, as computed
};

// The sheet of a solved calculation on the section selected in `state`, with its units; the
// date is today's.
CalculationSheet makeSheet(const AppState& state, Problem problem, const ProblemInputs& given,
                           const SolvedState& results);

// The sheet of the calculation that "Calcolo" has just solved from `fields` on the section
// selected in `state`.
CalculationSheet sheetOfCalculation(const AppState& state, const CalculationFields& fields,
                                    const SolvedState& solved);

// The sheet as the file's text.
std::string sheetJson(const CalculationSheet& sheet);

// The sheet that `bytes` hold, or why they hold none: not a sheet, a sheet of a newer format,
// or a damaged sheet, naming the field at fault. Nothing is kept of a refused text.
std::variant<CalculationSheet, std::string> parseSheet(std::string_view bytes);

// Reads the sheet at `path`; a refusal names the file.
std::variant<CalculationSheet, std::string> loadSheet(const std::string& path);

// Writes the sheet to `path` atomically; the reason, naming the file, when it fails.
std::optional<std::string> saveSheet(const std::string& path, const CalculationSheet& sheet);

// Makes the sheet's calculation the state's: its section, formula, coefficient, water and
// units. The section is the catalogue's entry of the sheet's code when that is the same
// section (family, code and dimensions), and otherwise the sheet's own, standing in for the entry.
// Returns the message that says so when the catalogue holds another section, or none, under
// the sheet's code.
std::optional<std::string> takeSheet(AppState& state, const CalculationSheet& sheet);

// The texts of the main window's fields for the sheet: the two given values in the sheet's
// units (the depth in cm), the computed one empty, and the coefficient (empty when a surveyed
// section's own n served).
CalculationFields sheetFields(const CalculationSheet& sheet);

// The sheet's problem solved again on its own section.
ProblemResult recomputeSheet(const CalculationSheet& sheet);

// Two figures agree within this fraction: far below any printed digit, far above the solvers'
// own tolerance (a depth problem's flow carries the asked one within 1e-9).
inline constexpr double SheetFigureTolerance = 1e-6;

// The figures of `recomputed` that differ from the sheet's stored results, each as
// "key: stored value, recomputed value"; empty when they agree.
std::vector<std::string> differingFigures(const CalculationSheet& sheet,
                                          const SolvedState& recomputed);

// A sheet opened under the program's one rule: its problem solved again on its own section
// whenever it is opened, so that no figure of an earlier computation stands beside one of now.
struct RecomputedSheet {
    // The sheet with the recomputed results; with the stored ones when `refusal` is set.
    CalculationSheet sheet;
    // The stored figures that differ from the recomputed ones (differingFigures).
    std::vector<std::string> differing;
    // Why the problem no longer solves; empty when it does.
    std::string refusal;
};
RecomputedSheet recomputedSheet(const CalculationSheet& stored);

// "i valori ricalcolati differiscono da quelli salvati: " and the figures, joined by "; ".
std::string differingMessage(const std::vector<std::string>& differing);

// The report lines of the sheet's results in its units: the section's line, as "Calcolo" writes
// it, and the ten lines of the report.
std::vector<std::string> sheetReportLines(const CalculationSheet& sheet,
                                          const SolvedState& results);

} // namespace varenzo
