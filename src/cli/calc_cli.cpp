#include "cli/calc_cli.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

#include "app/calculation.h"
#include "app/calculation_sheet.h"
#include "app/sheet_report.h"
#include "app/worked_examples.h"
#include "base/atomic_file.h"
#include "base/json_writer.h"
#include "base/number_format.h"
#include "base/system_error.h"
#include "base/text_encoding.h"
#include "base/texts.h"
#include "base/user_interface.h"
#include "catalogue/archive_files.h"
#include "catalogue/pipe_sizing.h"
#include "catalogue/profile_line.h"
#include "catalogue/section_families.h"
#include "catalogue/section_form.h"
#include "catalogue/section_listing.h"
#include "cli/batch.h"
#include "engine/calibration.h"
#include "engine/formulas.h"
#include "engine/hydraulic_details.h"
#include "engine/uniform_flow.h"
#include "engine/water.h"
#include "engine/water_profile.h"
#include "plot/long_profile_plot.h"
#include "plot/rating_curve_plot.h"

namespace varenzo {

namespace {

// Standard input read in large blocks: std::cin, kept in step with C's stdin, hands its
// readers one character a call, which costs a batch read through a pipe more than its sums.
class StandardInput : public std::streambuf {
  public:
    StandardInput() = default;
    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;

  protected:
    int_type underflow() override {
        ssize_t n = 0;
        do {
            n = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            return traits_type::eof(); // the end, or a failed read, as std::cin takes it
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::array<char, 1 << 16> buffer_{};
};

// The usage, with FORMULAS standing for the formulas' names.
constexpr std::string_view UsageTemplate =
    "usage: varenzo-calc flow|depth|slope SECTION --formula F [--coef C]\n"
    "                    (two of --flow Q, --slope S, --depth H) [--details | --json]\n"
    "       varenzo-calc rating SECTION --formula F [--coef C] [--slope S]\n"
    "       varenzo-calc dxf SECTION --formula F [--coef C] --out FILE\n"
    "       varenzo-calc plot SECTION --formula F [--coef C] --out FILE.png|FILE.pdf\n"
    "       varenzo-calc size --flow Q --slope S --formula F [--coef C]\n"
    "                    [--series TEXT] [--max-fill R] [--min-velocity V] [--max-velocity V]\n"
    "                    [--json]\n"
    "       varenzo-calc coef SECTION --formula F --flow Q --slope S --depth H\n"
    "                    [--json]\n"
    "       varenzo-calc flow|depth|slope ... --save-sheet FILE.varenzo [--title T] [--notes N]\n"
    "       varenzo-calc sheet FILE.varenzo [--recompute]\n"
    "       varenzo-calc report FILE.varenzo --out FILE.pdf [--recompute]\n"
    "       varenzo-calc batch [FILE|-] [--temperature C]\n"
    "       varenzo-calc profile FILE|- [--downstream normal|critical|LEVEL]\n"
    "                    [--upstream normal|critical|LEVEL] [--step M] [--json]\n"
    "                    [--dxf FILE] [--plot FILE.png|FILE.pdf] [--temperature C]\n"
    "       varenzo-calc demo\n"
    "       varenzo-calc list pipes|ovoids\n"
    "       varenzo-calc --help | --version\n"
    "F is one of FORMULAS.\n"
    "SECTION is one of\n"
    "  --section ovoid|rect|trap|pipe|special|surveyed:CODE   an entry of the catalogue\n"
    "  --circle-mm D                  a circular pipe, inner diameter in mm\n"
    "  --rect-cm B,HMAX,ALFA          a rectangular channel, cm and degrees\n"
    "  --trap-cm B,HMAX,ALFA          a trapezoidal channel, cm and degrees\n"
    "  --points FILE                  a surveyed section: a CSV with the header\n"
    "                                 station_m,elevation_m,n (or ; and decimal commas), one\n"
    "                                 point a line from the left bank to the right (m, m, n)\n"
    "Units as in the main window: Q in m3/s, S is J x 10000, H in cm. The coefficient is\n"
    "Manning's n, Bazin's gamma (chezy), Gauckler-Strickler's Ks, Kutter's m or the wall\n"
    "roughness k in mm (colebrook); Pvc needs none; without it manning on a surveyed section\n"
    "takes the n of each segment and reports the equivalent n. The rating curve is at S = 1\n"
    "unless given.\n"
    "Every command but batch, profile, demo and list takes the units of the Q and S it reads\n"
    "and of the report it writes: --flow-unit FLOWUNITS (m3/s unless given) and\n"
    "--slope-unit SLOPEUNITS (x10000, J x 10000, unless given); JSON stays in SI units.\n"
    "They, batch and profile take --temperature C, the water's temperature in degrees Celsius\n"
    "(0 to 40, 10 unless given), which gives colebrook its viscosity and the details their\n"
    "Reynolds number and shear; Pvc keeps its water at 10.\n"
    "dxf and plot draw the graph window's rating curve (at S = 1): dxf saves the DXF drawing\n"
    "(.DXF is added unless FILE ends in .dxf), plot a PNG of the 1024 x 768 screen or a PDF of\n"
    "the printed page.\n"
    "--details adds the hydraulic details to the report; --json prints the solved state and\n"
    "its details as one JSON object in SI units instead (a refusal as {\"error\": ...}).\n"
    "size lists the pipes of the catalogue that carry Q at S within the fill ratio h/D (0.7)\n"
    "and the velocities (0.5 to 4 m/s), smallest first; --series keeps the series whose name\n"
    "holds TEXT. coef gives the coefficient with which the section carries Q at S and H.\n"
    "batch reads a CSV (standard input for - or no FILE) with the columns section (as FAMILY:CODE\n"
    "or circle-mm:D, rect-cm:B/HMAX/ALFA, trap-cm:B/HMAX/ALFA, points:FILE), formula, coef, flow,\n"
    "slope and depth, one of the last three empty, and writes it back with the results added.\n"
    "profile reads a line of reaches from upstream to downstream, a CSV with the columns name,\n"
    "section, length_m, invert_up_m, invert_down_m, formula, coef, flow (m3/s) and optional\n"
    "ground_up_m, ground_down_m and loss_k, and prints its water surface by the standard step,\n"
    "one line a station (--json: as JSON). The downstream control is normal depth unless\n"
    "given; the upstream one critical depth on a steep first reach, normal depth otherwise; a\n"
    "LEVEL is a water-surface level in m. Steps are at most M m (default the smaller of 10 m\n"
    "and a twentieth of the reach). --dxf and --plot draw the long profile into a DXF file\n"
    "in layers, a PNG or a PDF page.\n"
    "demo runs the six worked examples; list prints the archive of pipes or of ovoids.\n"
    "--save-sheet keeps the calculation in a calculation sheet, with the section's full\n"
    "description, so that it stands alone when the catalogue changes. sheet solves a sheet's\n"
    "problem again and prints its report; the status is 1, naming the figures, when they differ\n"
    "from the stored ones. report writes the sheet's report (\"Relazione di calcolo\") as a\n"
    "PDF page of the figures solved again; it refuses, naming them, when they differ from the\n"
    "stored ones. --recompute takes the recomputed figures alone, status 0.\n"
    "Every output FILE may be - (or /dev/stdout): standard output, which then carries the\n"
    "file alone (a picture as PNG).\n";

std::string usage() {
    std::string text(UsageTemplate);
    const std::string formulas = formulaItems("|");
    const std::pair<std::string_view, std::string> names[] = {
        {"FORMULAS", formulaItems("|")},
        {"FLOWUNITS", std::string(flowUnitNames())},
        {"SLOPEUNITS", std::string(slopeUnitNames())}};
    for (const auto& [name, value] : names) {
        for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
            text.replace(at, name.size(), value);
        }
    }
    return text;
}

struct UsageError {
    std::string what;
};

// Messages go to standard error; any message makes the exit status 1.
class StreamMessageSink : public MessageSink {
  public:
    explicit StreamMessageSink(std::ostream& err) : err_(err) {}
    void showMessage(std::string_view text) override {
        err_ << text << '\n';
        shown_ = true;
    }
    bool shown() const { return shown_; }

  private:
    std::ostream& err_;
    bool shown_ = false;
};

using Options = std::map<std::string, std::string>;

// Options that take no value; present, they read as "yes".
bool isFlag(const std::string& name) {
    return name == "--details" || name == "--json";
}

Options parseOptions(const std::vector<std::string>& args, std::size_t first) {
    Options options;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (isFlag(name)) {
            if (!options.emplace(name, "yes").second) {
                throw UsageError{"option given twice: " + name};
            }
            continue;
        }
        if (name.rfind("--", 0) != 0 || i + 1 >= args.size()) {
            throw UsageError{"unexpected argument: " + name};
        }
        if (!options.emplace(name, args[++i]).second) {
            throw UsageError{"option given twice: " + name};
        }
    }
    return options;
}

std::optional<std::string> take(Options& options, const std::string& name) {
    auto it = options.find(name);
    if (it == options.end()) {
        return std::nullopt;
    }
    std::string value = it->second;
    options.erase(it);
    return value;
}

// No quantity the commands take comes near this size in its own unit: a larger number is a
// slip of the keyboard, never an input.
constexpr double CommandLineNumberLimit = 1e9;
// A water-surface level, m above the datum: the earth has no ground beyond these.
constexpr double LevelLimit = 1e4;

// A decimal comma reads as the point, as in the main window's fields. A number outside
// [low, high] is refused, naming the range.
double number(std::string_view text, const std::string& option,
              double low = -CommandLineNumberLimit, double high = CommandLineNumberLimit) {
    auto value = parseDecimal(text, true);
    if (!value) {
        throw UsageError{"not a number for " + option + ": " + std::string(text)};
    }
    if (!(*value >= low && *value <= high)) {
        // the limits are whole numbers
        throw UsageError{option + " must be from " + std::to_string(std::llround(low)) + " to " +
                         std::to_string(std::llround(high)) + ": " + std::string(text)};
    }
    return *value;
}

// Whether one of a command's output files is standard output (`-` or /dev/stdout); then the
// file is all the command writes there. Two of them there would mix, and are refused.
bool writesFileToStandardOutput(std::initializer_list<const std::optional<std::string>*> files) {
    const auto there = std::ranges::count_if(files, [](const std::optional<std::string>* file) {
        return *file && isStandardOutput(**file);
    });
    if (there > 1) {
        throw UsageError{"only one output can go to standard output"};
    }
    return there == 1;
}

// Selects the section the options name and gives its spec; nothing after the message that refuses
// sizes no section can have.
std::optional<SectionSpec> selectSection(AppState& state, Options& options, MessageSink& messages) {
    // --section FAMILY:CODE, or --FORM DIMENSIONS for each family's form given on the spot
    std::optional<std::string> spec;
    const auto way = [&](const std::string& option, const std::string& prefix) {
        if (auto value = take(options, option)) {
            if (spec) {
                throw UsageError{"give exactly one section"};
            }
            spec = prefix + *value;
        }
    };
    way("--section", "");
    for (int f = 0; f < SectionFamilyCount; ++f) {
        const SectionFamilyEntry& entry = familyEntry(static_cast<SectionFamily>(f));
        if (entry.readGiven) {
            way("--" + std::string(entry.givenForm), std::string(entry.givenForm) + ":");
        }
    }
    if (!spec) {
        throw UsageError{"give exactly one section"};
    }
    const auto parsed = parseSectionSpec(*spec);
    if (const auto* error = std::get_if<SpecError>(&parsed)) {
        if (error->malformed) {
            throw UsageError{error->message};
        }
        messages.showMessage(error->message);
        return std::nullopt;
    }
    // a section given on the spot needs no archive
    const SectionSpec& chosen = std::get<SectionSpec>(parsed);
    if (!chosen.onTheSpot) {
        loadArchivesOf(state, chosen.family, messages);
    }
    selectSpec(state, chosen);
    return chosen;
}

void selectFormula(AppState& state, Options& options) {
    auto name = take(options, "--formula");
    if (!name) {
        throw UsageError{"--formula is needed"};
    }
    const auto formula = formulaNamed(*name);
    if (!formula) {
        throw UsageError{"--formula takes " + formulaItems(", ")};
    }
    state.formulaSelection = *formula;
}

// --flow-unit and --slope-unit, the units of --flow, --slope and the report.
void selectUnits(AppState& state, Options& options) {
    if (const auto name = take(options, "--flow-unit")) {
        const auto unit = flowUnitNamed(*name);
        if (!unit) {
            throw UsageError{"--flow-unit takes " + std::string(flowUnitNames())};
        }
        state.units.flow = *unit;
    }
    if (const auto name = take(options, "--slope-unit")) {
        const auto unit = slopeUnitNamed(*name);
        if (!unit) {
            throw UsageError{"--slope-unit takes " + std::string(slopeUnitNames())};
        }
        state.units.slope = *unit;
    }
}

// --temperature, the water's temperature in °C; false after the message that refuses it.
bool selectTemperature(AppState& state, Options& options, MessageSink& messages) {
    const auto typed = take(options, "--temperature");
    if (!typed) {
        return true;
    }
    const double t = number(*typed, "--temperature");
    if (!(t >= WaterTemperatureLow && t <= WaterTemperatureHigh)) {
        messages.showMessage(text(TextId::WaterTemperatureOutOfRange));
        return false;
    }
    state.waterTemperature = t;
    return true;
}

void rejectUnused(const Options& options, const std::string& command) {
    if (!options.empty()) {
        throw UsageError{"option not used by " + command + ": " + options.begin()->first};
    }
}

// A solved state with its details, in SI units.
std::string problemJson(const SolvedState& s, const HydraulicDetails& d, Roughness roughness) {
    const FormulaEntry& formula = formulaEntry(roughness.formula);
    return JsonObject()
        .number("depth_m", s.depth)
        .number("flow_m3s", s.flow)
        .number("slope", s.slope)
        .number("velocity_ms", s.velocity)
        .number("area_m2", s.area)
        .number("wetted_perimeter_m", d.wettedPerimeter)
        .number("hydraulic_radius_m", s.radius)
        .number("top_width_m", d.topWidth)
        .number("hydraulic_depth_m", d.hydraulicDepth)
        .number("fill_ratio", d.fillRatio)
        .number("froude", d.froude)
        .number("critical_depth_m", d.criticalDepth)
        .number("second_critical_depth_m", d.secondCriticalDepth)
        .text("regime", d.regime ? std::optional(regimeName(*d.regime)) : std::nullopt)
        .number("shear_pa", d.shearStress)
        .number("specific_energy_m", d.specificEnergy)
        .number("reynolds", d.reynolds)
        .number("water_temperature_c", d.waterTemperature)
        .number("full_flow_m3s", d.fullFlow)
        .number("max_flow_m3s", d.maxFlow)
        .number("max_flow_depth_m", d.maxFlowDepth)
        .number("second_depth_m", d.secondDepth)
        .text("formula", text(formula.item))
        .number("coefficient", formula.takesCoefficient
                                   ? std::optional(s.equivalentN.value_or(roughness.coefficient))
                                   : std::nullopt)
        .number("friction_factor", d.frictionFactor)
        .number("equivalent_k_mm", d.equivalentK)
        .number("equivalent_n", d.equivalentN)
        .str();
}

void printPane(const MemoryResultsPane& pane, std::ostream& out) {
    for (const auto& line : pane.lines()) {
        out << line << '\n';
    }
}

// Keeps a solved calculation in a sheet at `path`; false after the message that tells why not.
bool saveCalculation(const AppState& state, const CalculationFields& fields,
                     const SolvedState& solved, const std::string& path, Options& sheetTexts,
                     MessageSink& messages) {
    CalculationSheet sheet = sheetOfCalculation(state, fields, solved);
    sheet.title = take(sheetTexts, "--title").value_or("");
    sheet.notes = take(sheetTexts, "--notes").value_or("");
    if (const auto error = saveSheet(path, sheet)) {
        messages.showMessage(*error);
        return false;
    }
    return true;
}

int problem(AppState& state, const std::string& command, Options& options, std::ostream& out,
            StreamMessageSink& messages) {
    CalculationFields fields;
    fields.flow = take(options, "--flow").value_or("");
    fields.slope = take(options, "--slope").value_or("");
    fields.depth = take(options, "--depth").value_or("");
    fields.coefficient = take(options, "--coef").value_or("");
    const std::string& computed = command == "flow"    ? fields.flow
                                  : command == "slope" ? fields.slope
                                                       : fields.depth;
    const int given = !fields.flow.empty() + !fields.slope.empty() + !fields.depth.empty();
    if (!computed.empty() || given != 2) {
        throw UsageError{command + " needs the other two of --flow, --slope, --depth"};
    }
    const bool details = take(options, "--details").has_value();
    const bool json = take(options, "--json").has_value();
    if (details && json) {
        throw UsageError{"give --details or --json, not both"};
    }
    const auto sheetPath = take(options, "--save-sheet");
    Options sheetTexts;
    for (const char* name : {"--title", "--notes"}) {
        if (auto value = take(options, name)) {
            if (!sheetPath) {
                throw UsageError{std::string(name) + " goes with --save-sheet"};
            }
            const std::size_t limit =
                std::string_view(name) == "--title" ? SheetTitleLimit : SheetNotesLimit;
            if (characterCount(*value) > limit) {
                throw UsageError{std::string(name) + " takes at most " + std::to_string(limit) +
                                 " characters"};
            }
            sheetTexts.emplace(name, std::move(*value));
        }
    }
    if (sheetPath && sheetPath->empty()) {
        throw UsageError{"--save-sheet needs a FILE"};
    }
    rejectUnused(options, command);
    const bool sheetOnly = writesFileToStandardOutput({&sheetPath});
    std::ostringstream unprinted;
    std::ostream& printed = sheetOnly ? unprinted : out;
    MemoryResultsPane pane;
    if (json) {
        RecordingMessageSink refusals;
        const auto solved = calcola(state, fields, pane, refusals);
        if (!solved) {
            out << JsonObject().text("error", refusals.messages.at(0)).str() << '\n';
            return 1;
        }
        printed << problemJson(*solved, selectedSectionDetails(state, *solved), state.roughness())
                << '\n';
        if (sheetPath &&
            !saveCalculation(state, fields, *solved, *sheetPath, sheetTexts, messages)) {
            return 1;
        }
        return 0;
    }
    const auto solved = calcola(state, fields, pane, messages);
    if (!solved) {
        return 1; // a refusal prints nothing on standard output, not even the section
    }
    if (details) {
        appendLines(pane, hydraulicDetailsLines(selectedSectionDetails(state, *solved)));
    }
    printPane(pane, printed);
    if (sheetPath) {
        saveCalculation(state, fields, *solved, *sheetPath, sheetTexts, messages);
    }
    return messages.shown() ? 1 : 0;
}

// The sheet at `path`, or nothing when it is refused, the reason told.
std::optional<CalculationSheet> sheetOrRefusal(const std::string& path, MessageSink& messages) {
    auto loaded = loadSheet(path);
    if (const auto* refusal = std::get_if<std::string>(&loaded)) {
        messages.showMessage(*refusal);
        return std::nullopt;
    }
    return std::get<CalculationSheet>(std::move(loaded));
}

// Takes --recompute out of a command's arguments; whether it was there.
bool takeRecompute(std::vector<std::string>& args) {
    const auto given = std::ranges::find(args, "--recompute");
    if (given == args.end()) {
        return false;
    }
    args.erase(given);
    return true;
}

// The sheet at `path` with its problem solved again, as every command and window opens one;
// nothing after the message that refuses a sheet that cannot be read or no longer solves.
std::optional<RecomputedSheet> recomputedOrRefusal(const std::string& path, MessageSink& messages) {
    const auto loaded = sheetOrRefusal(path, messages);
    if (!loaded) {
        return std::nullopt;
    }
    RecomputedSheet again = recomputedSheet(*loaded);
    if (!again.refusal.empty()) {
        messages.showMessage(again.refusal);
        return std::nullopt;
    }
    return again;
}

// The sheet's problem solved again: its report, and status 1 naming the figures that differ,
// unless --recompute is given.
int sheet(std::vector<std::string> args, std::ostream& out, MessageSink& messages) {
    const bool recompute = takeRecompute(args);
    if (args.size() != 2) {
        throw UsageError{"sheet takes one FILE [--recompute]"};
    }
    const auto again = recomputedOrRefusal(args[1], messages);
    if (!again) {
        return 1;
    }
    for (const std::string& line : sheetReportLines(again->sheet, again->sheet.results)) {
        out << line << '\n';
    }
    if (again->differing.empty() || recompute) {
        return 0;
    }
    messages.showMessage(differingMessage(again->differing));
    return 1;
}

// --coef, the coefficient of the selected formula, read as the main window reads its field;
// false after the message that refuses it. A formula that needs one and has no section's own n
// to fall back on makes it a required option.
bool coefficientOption(AppState& state, Options& options, MessageSink& messages) {
    // without --coef a section's own n serve where they can, and 0 is taken otherwise, as the
    // formula's rule allows it
    const auto typed = take(options, "--coef");
    const bool pointsN = takesSectionN(state.formulaSelection, state.SelectedSection.family);
    const std::string field = typed ? *typed : pointsN ? "" : "0";
    if (!typed && !readCoefficient(field, state.formulaSelection, pointsN).value) {
        throw UsageError{"--coef is needed for " +
                         std::string(text(formulaEntry(state.formulaSelection).item))};
    }
    return takeCoefficient(state, field, messages);
}

int rating(AppState& state, Options& options, std::ostream& out, StreamMessageSink& messages) {
    // the graph's slope, J × 10000 = 1, unless given
    const auto typed = take(options, "--slope");
    const auto slope = typed ? readSlope(*typed, messages, state.units.slope)
                             : readSlope("1", messages, SlopeUnit::TenThousandths);
    const bool coefficient = coefficientOption(state, options, messages);
    rejectUnused(options, "rating");
    if (!slope || !coefficient || !computeGraphCurve(state, state, messages, *slope)) {
        return 1;
    }
    const RatingCurveTable& curve = state.RatingCurve;
    out << "h_m,q_m3s\n";
    for (int i = 0; i < RatingCurvePoints; ++i) {
        out << fixedField(curve.depth[i], 0, 4) << ',' << significantDecimal(curve.flow[i], 6)
            << '\n';
    }
    return 0;
}

// The archive viewer's listing: the pipes with their series, or the built-in ovoids.
int list(AppState& state, const std::vector<std::string>& args, std::ostream& out,
         StreamMessageSink& messages) {
    if (args.size() != 2 || (args[1] != "pipes" && args[1] != "ovoids")) {
        throw UsageError{"list takes pipes or ovoids"};
    }
    const ArchiveViewerMode mode =
        args[1] == "pipes" ? ArchiveViewerMode::Pipes : ArchiveViewerMode::Ovoids;
    if (mode == ArchiveViewerMode::Pipes) {
        loadPipeTable(state, messages);
        loadPipeSeries(state, messages);
    }
    for (const std::string& line : archiveListing(state.SectionTables, mode)) {
        out << line << '\n';
    }
    return messages.shown() ? 1 : 0;
}

int batch(AppState& state, const std::vector<std::string>& args, std::ostream& out,
          std::ostream& err, StreamMessageSink& messages) {
    const bool named = args.size() > 1 && !args[1].starts_with("--");
    Options options = parseOptions(args, named ? 2 : 1);
    if (!selectTemperature(state, options, messages)) {
        return 1;
    }
    rejectUnused(options, "batch");
    loadArchives(state, messages);
    if (!named || args[1] == "-") {
        StandardInput input;
        std::istream in(&input);
        return runBatch(state.SectionTables, state.waterTemperature, in, out, err);
    }
    std::ifstream file(args[1], std::ios::binary);
    if (!file) {
        messages.showMessage(args[1] + ": " + systemErrorText(errno));
        return 1;
    }
    // A folder opens like a file and reads as nothing; a device or a pipe is read as it comes.
    if (struct stat st{}; ::stat(args[1].c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        messages.showMessage(args[1] + std::string(text(TextId::NotAFile)));
        return 1;
    }
    return runBatch(state.SectionTables, state.waterTemperature, file, out, err);
}

PictureFormat pictureFormat(std::string file);

// A control of the line's end: normal, critical or a water-surface level (m).
std::optional<ProfileControl> controlOption(Options& options, const std::string& name) {
    const auto given = take(options, name);
    if (!given) {
        return std::nullopt;
    }
    if (*given == "normal") {
        return ProfileControl{ControlKind::Normal, 0.0};
    }
    if (*given == "critical") {
        return ProfileControl{ControlKind::Critical, 0.0};
    }
    return ProfileControl{ControlKind::Level, number(*given, name, -LevelLimit, LevelLimit)};
}

// The profile as JSON, written to `out` an object at a time: a long line's JSON needs no more
// memory than one of its stations.
void writeProfileJson(const WaterProfile& p, const std::vector<ProfileReach>& line,
                      std::ostream& out) {
    out << "{\"stations\": [";
    for (std::size_t i = 0; i < p.stations.size(); ++i) {
        const ProfileStation& s = p.stations[i];
        out << (i > 0 ? ", " : "")
            << JsonObject()
                   .text("reach", line[s.reach].name)
                   .number("chainage_m", s.chainage)
                   .number("invert_m", s.invert)
                   .number("depth_m", s.depth)
                   .number("level_m", s.level)
                   .number("energy_m", s.energy)
                   .number("velocity_ms", s.velocity)
                   .number("froude", s.froude)
                   .text("regime", s.regime ? std::optional(regimeName(*s.regime)) : std::nullopt)
                   .text("profile", curveName(s.curve))
                   .raw("surcharged", s.surcharge > 0.0 ? "true" : "false")
                   .str();
    }
    out << "], \"reaches\": [";
    for (std::size_t i = 0; i < p.reaches.size(); ++i) {
        const ProfileReachSummary& r = p.reaches[i];
        out << (i > 0 ? ", " : "")
            << JsonObject()
                   .text("name", line[i].name)
                   .number("normal_depth_m", r.normalDepth)
                   .number("critical_depth_m", r.criticalDepth)
                   .text("profile", r.profile)
                   .str();
    }
    out << "], \"jumps\": [";
    for (std::size_t i = 0; i < p.jumps.size(); ++i) {
        const HydraulicJump& j = p.jumps[i];
        out << (i > 0 ? ", " : "")
            << JsonObject()
                   .number("chainage_m", j.chainage)
                   .number("depth_before_m", j.depthBefore)
                   .number("depth_after_m", j.depthAfter)
                   .str();
    }
    out << "]}\n";
}

// The water surface along the line of reaches in FILE (- for standard input).
int profile(AppState& state, const std::vector<std::string>& args, std::ostream& out,
            StreamMessageSink& messages, const ProfilePictureWriter& pictures) {
    if (args.size() < 2 || args[1].starts_with("--")) {
        throw UsageError{"profile needs FILE, or - for standard input"};
    }
    Options options = parseOptions(args, 2);
    ProfileOptions controls;
    controls.downstream = controlOption(options, "--downstream").value_or(ProfileControl{});
    controls.upstream = controlOption(options, "--upstream");
    if (const auto step = take(options, "--step")) {
        controls.step = number(*step, "--step");
        if (!(*controls.step > 0.0)) {
            throw UsageError{"--step must be above 0"};
        }
    }
    const bool json = take(options, "--json").has_value();
    const auto dxfFile = take(options, "--dxf");
    const auto plotFile = take(options, "--plot");
    const bool drawingOnly = writesFileToStandardOutput({&dxfFile, &plotFile});
    const std::optional<PictureFormat> format =
        plotFile ? std::optional(pictureFormat(*plotFile)) : std::nullopt;
    if (plotFile && !pictures) {
        throw UsageError{"profile --plot: this program draws no pictures; run varenzo-calc"};
    }
    if (!selectTemperature(state, options, messages)) {
        return 1;
    }
    rejectUnused(options, "profile");
    loadArchives(state, messages);
    std::ifstream file;
    if (args[1] != "-") {
        if (struct stat st{}; ::stat(args[1].c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            messages.showMessage(args[1] + std::string(text(TextId::NotAFile)));
            return 1;
        }
        file.open(args[1], std::ios::binary);
        if (!file) {
            messages.showMessage(args[1] + ": " + systemErrorText(errno));
            return 1;
        }
    }
    StandardInput standardInput;
    std::istream piped(&standardInput);
    auto read = readProfileLine(state.SectionTables, args[1] == "-" ? piped : file);
    const auto refuse = [&](const std::string& message) {
        if (json) {
            out << JsonObject().text("error", message).str() << '\n';
        } else {
            messages.showMessage(message);
        }
        return 1;
    };
    if (const auto* message = std::get_if<std::string>(&read)) {
        return refuse(*message);
    }
    auto line = std::get<std::vector<ProfileReach>>(std::move(read));
    for (ProfileReach& reach : line) {
        reach.roughness.waterTemperature = state.waterTemperature;
    }
    const ProfileResult result = computeWaterProfile(line, controls);
    if (!result.profile) {
        return refuse(result.refusal);
    }
    if (drawingOnly) {
        // the drawing alone goes to standard output
    } else if (json) {
        writeProfileJson(*result.profile, line, out);
    } else {
        writeProfileTable(*result.profile, line, [&](std::string_view l) { out << l << '\n'; });
    }
    if (dxfFile && !writeLongProfileDxf(*result.profile, line, *dxfFile, messages)) {
        return 1;
    }
    if (plotFile && !pictures(*result.profile, line, *plotFile, *format, messages)) {
        return 1;
    }
    return 0;
}

// A number option the command cannot go without.
double requiredNumber(Options& options, const std::string& name) {
    const auto typed = take(options, name);
    if (!typed) {
        throw UsageError{name + " is needed"};
    }
    return number(*typed, name);
}

// A number option given in the main window's units, or its default.
double numberOption(Options& options, const std::string& name, double fallback) {
    const auto text = take(options, name);
    return text ? number(*text, name) : fallback;
}

std::string candidateJson(const SizingCandidate& c) {
    return JsonObject()
        .number("code", c.code)
        .text("description", c.description)
        .number("inner_diameter_mm", c.innerDiameter)
        .number("depth_m", c.depth)
        .number("fill_ratio", c.fillRatio)
        .number("velocity_ms", c.velocity)
        .number("shear_pa", c.shearStress)
        .str();
}

// The pipes that carry --flow at --slope; a short table of the first ones, or JSON.
int size(AppState& state, Options& options, std::ostream& out, StreamMessageSink& messages) {
    selectFormula(state, options);
    if (!coefficientOption(state, options, messages) ||
        !selectTemperature(state, options, messages)) {
        return 1;
    }
    const double flow = requiredNumber(options, "--flow") / unitEntry(state.units.flow).perSi;
    const double slope = requiredNumber(options, "--slope") / unitEntry(state.units.slope).perSi;
    SizingLimits limits;
    limits.series = take(options, "--series").value_or("");
    limits.maxFill = numberOption(options, "--max-fill", limits.maxFill);
    limits.minVelocity = numberOption(options, "--min-velocity", limits.minVelocity);
    limits.maxVelocity = numberOption(options, "--max-velocity", limits.maxVelocity);
    const bool json = take(options, "--json").has_value();
    rejectUnused(options, "size");
    const SizingResult result =
        sizePipes(state.SectionTables, flow, slope, state.roughness(), limits);
    if (result.candidates.empty()) {
        if (json) {
            out << JsonObject().text("error", result.refusal).str() << '\n';
        } else {
            messages.showMessage(result.refusal);
        }
        return 1;
    }
    if (json) {
        std::string list = "[";
        for (const SizingCandidate& c : result.candidates) {
            list += (list.size() > 1 ? ", " : "") + candidateJson(c);
        }
        const std::string first = candidateJson(result.candidates.front());
        // the first candidate's fields, then all of them
        out << first.substr(0, first.size() - 1) << ", \"candidates\": " << list << "]}\n";
        return 0;
    }
    constexpr std::size_t Shown = 10;
    out << text(TextId::SizingTableHeader) << '\n';
    for (std::size_t i = 0; i < std::min(Shown, result.candidates.size()); ++i) {
        const SizingCandidate& c = result.candidates[i];
        out << intField(c.code, 6) << "  " << padRight(state.SectionTables.pipe(c.code)->name, 20)
            << fixedField(c.innerDiameter, 9, 1) << fixedField(100.0 * c.depth, 7, 2)
            << fixedField(c.fillRatio, 6, 2) << fixedField(c.velocity, 8, 3)
            << fixedField(c.shearStress, 9, 2) << '\n';
    }
    return 0;
}

// The coefficient with which the selected section carries --flow at --slope and --depth.
int coef(AppState& state, Options& options, std::ostream& out, std::ostream& err,
         StreamMessageSink& messages) {
    const double flow = requiredNumber(options, "--flow") / unitEntry(state.units.flow).perSi;
    const double slope = requiredNumber(options, "--slope") / unitEntry(state.units.slope).perSi;
    const double depth = requiredNumber(options, "--depth") / 100.0;
    const bool json = take(options, "--json").has_value();
    rejectUnused(options, "coef");
    const auto shape = state.selectedShape();
    const CalibrationResult result =
        shape ? calibrateCoefficient(*shape, state.roughness(), flow, slope, depth)
              : CalibrationResult{std::nullopt, std::string(text(TextId::NoSectionCode)), {}};
    const auto warning =
        result.warning.empty() ? std::nullopt : std::optional<std::string_view>(result.warning);
    if (json) {
        out << (result.coefficient
                    ? JsonObject().number("coef", *result.coefficient).text("warning", warning)
                    : JsonObject().text("error", result.refusal))
                   .str()
            << '\n';
    } else if (result.coefficient) {
        // a warning is not a refusal: it goes to standard error and the status stays 0
        if (warning) {
            err << *warning << '\n';
        }
        out << fixedField(*result.coefficient, 0, 6) << '\n';
    } else {
        messages.showMessage(result.refusal);
    }
    return result.coefficient ? 0 : 1;
}

// The options of dxf and plot, which draw the graph command's curve; gives --out, or nothing
// after the message that refuses the coefficient.
std::optional<std::string> graphFileOptions(AppState& state, const std::string& command,
                                            Options& options, MessageSink& messages) {
    auto file = take(options, "--out");
    if (!file || file->empty()) {
        throw UsageError{command + " needs --out FILE"};
    }
    const bool coefficient = coefficientOption(state, options, messages);
    rejectUnused(options, command);
    return coefficient ? file : std::nullopt;
}

int dxf(AppState& state, Options& options, StreamMessageSink& messages) {
    const auto file = graphFileOptions(state, "dxf", options, messages);
    if (!file || !computeGraphCurve(state, state, messages)) {
        return 1;
    }
    Plotter plotter(state.plot, messages);
    const ScopedRatingCurvePlot installed(state, state.RatingCurve, plotter,
                                          ratingCurveSubtitle(state.roughness(), GraphSlope));
    try {
        exportDxf(plotter, *file);
    } catch (const PlotRangeError& e) {
        messages.showMessage(e.what());
    }
    return messages.shown() ? 1 : 0;
}

PictureFormat pictureFormat(std::string file) {
    std::ranges::transform(file, file.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (file.ends_with(".png") || isStandardOutput(file)) {
        return PictureFormat::Png;
    }
    if (file.ends_with(".pdf")) {
        return PictureFormat::Pdf;
    }
    throw UsageError{"plot writes FILE.png or FILE.pdf"};
}

int plot(AppState& state, Options& options, StreamMessageSink& messages,
         const PictureWriter& pictures) {
    if (!pictures) {
        throw UsageError{"plot: this program draws no pictures; run varenzo-calc plot"};
    }
    const auto file = graphFileOptions(state, "plot", options, messages);
    if (!file) {
        return 1;
    }
    const PictureFormat format = pictureFormat(*file);
    if (!computeGraphCurve(state, state, messages)) {
        return 1;
    }
    try {
        pictures(state, state.RatingCurve, ratingCurveSubtitle(state.roughness(), GraphSlope),
                 state.plot, *file, format, messages);
    } catch (const PlotRangeError& e) {
        messages.showMessage(e.what());
    }
    return messages.shown() ? 1 : 0;
}

// The sheet's report as a PDF page, of the figures computed now: refused when they differ
// from the stored ones, unless --recompute is given.
int report(std::vector<std::string> args, MessageSink& messages, const PageWriter& pages) {
    if (!pages) {
        throw UsageError{"report: this program draws no pages; run varenzo-calc report"};
    }
    const bool recompute = takeRecompute(args);
    if (args.size() != 4 || args[2] != "--out" || args[3].empty()) {
        throw UsageError{"report takes FILE.varenzo --out FILE.pdf [--recompute]"};
    }
    if (!isStandardOutput(args[3]) && pictureFormat(args[3]) != PictureFormat::Pdf) {
        throw UsageError{"report writes FILE.pdf"};
    }
    const auto again = recomputedOrRefusal(args[1], messages);
    if (!again) {
        return 1;
    }
    if (!again->differing.empty() && !recompute) {
        messages.showMessage(differingMessage(again->differing) +
                             std::string(text(TextId::SheetReportNeedsRecompute)));
        return 1;
    }
    const CalculationSheet& sheet = again->sheet;
    return pages(
               args[3], sheetReportTitle(sheet),
               [&](DrawingSurface& page) { drawSheetReport(sheet, page); }, messages)
               ? 0
               : 1;
}

int runCommand(AppState& state, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err, const PictureWriter& pictures, const PageWriter& pages,
               const ProfilePictureWriter& profilePictures) {
    StreamMessageSink messages(err);
    try {
        if (args.empty()) {
            throw UsageError{"no command"};
        }
        const std::string& command = args[0];
        if (command == "--help" || command == "--version") {
            if (args.size() > 1) {
                throw UsageError{command + " takes nothing after it"};
            }
            out << (command == "--help" ? usage() : "varenzo-calc " VARENZO_VERSION "\n");
            return 0;
        }
        if (command == "list") {
            return list(state, args, out, messages);
        }
        if (command == "batch") {
            return batch(state, args, out, err, messages);
        }
        if (command == "profile") {
            return profile(state, args, out, messages, profilePictures);
        }
        if (command == "sheet") {
            return sheet(args, out, messages);
        }
        if (command == "report") {
            return report(args, messages, pages);
        }
        Options options = parseOptions(args, 1);
        int status = 0;
        if (command == "demo") {
            rejectUnused(options, command);
            loadArchives(state, messages);
            MemoryResultsPane pane;
            dimostrativo(state, pane, messages);
            printPane(pane, out);
            status = messages.shown() ? 1 : 0;
        } else if (command == "size") {
            loadArchives(state, messages);
            selectUnits(state, options);
            status = size(state, options, out, messages);
        } else if (command == "flow" || command == "depth" || command == "slope" ||
                   command == "rating" || command == "dxf" || command == "plot" ||
                   command == "coef") {
            const auto spec = selectSection(state, options, messages);
            if (!spec) {
                return 1;
            }
            selectFormula(state, options);
            selectUnits(state, options);
            if (!selectTemperature(state, options, messages)) {
                return 1;
            }
            if (command == "rating") {
                status = rating(state, options, out, messages);
            } else if (command == "coef") {
                status = coef(state, options, out, err, messages);
            } else if (command == "dxf") {
                status = dxf(state, options, messages);
            } else if (command == "plot") {
                status = plot(state, options, messages, pictures);
            } else {
                status = problem(state, command, options, out, messages);
            }
        } else {
            throw UsageError{"unknown command: " + command};
        }
        return status;
    } catch (const UsageError& e) {
        err << "varenzo-calc: " << e.what << '\n' << usage();
        return 2;
    }
}

} // namespace

int reportOutputFailure(std::ostream& err, int error) {
    err << text(TextId::OutputFailed) << systemErrorText(error != 0 ? error : EIO) << '\n';
    return 1;
}

bool drawsWithQt(const std::vector<std::string>& args) {
    return !args.empty() &&
           (args[0] == "plot" || args[0] == "report" ||
            (args[0] == "profile" && std::ranges::find(args, "--plot") != args.end()));
}

int runCalc(AppState& state, const std::vector<std::string>& args, std::ostream& out,
            std::ostream& err, const PictureWriter& pictures, const PageWriter& pages,
            const ProfilePictureWriter& profilePictures) {
    const int status = runCommand(state, args, out, err, pictures, pages, profilePictures);
    // A full disk shows only when the output is flushed: a cut output is no answer.
    if (status != 2 && !out.flush()) {
        return reportOutputFailure(err, errno);
    }
    return status;
}

} // namespace varenzo
