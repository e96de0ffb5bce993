#include "app/calculation_sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/json_reader.h"
#include "base/json_writer.h"
#include "base/text_encoding.h"
#include "base/texts.h"
#include "catalogue/section_description.h"
#include "engine/formulas.h"
#include "engine/section_geometry.h"
#include "engine/water.h"

namespace varenzo {

namespace {

constexpr std::array<std::string_view, 3> ProblemNames = {"flow", "slope", "depth"};

std::string_view problemName(Problem problem) {
    return ProblemNames.at(static_cast<std::size_t>(problem));
}

// A special section's row holds whole numbers of up to seven digits, as in its archive.
constexpr double SpecialRowLimit = 9999999.0;

// The slope's main window unit keeps the name the first sheets gave it.
constexpr std::string_view TenThousandthsName = "J x 10000";

template <typename Unit, int Count> std::optional<Unit> unitNamed(std::string_view name) {
    for (int u = 0; u < Count; ++u) {
        if (sheetUnitName(static_cast<Unit>(u)) == name) {
            return static_cast<Unit>(u);
        }
    }
    return std::nullopt;
}

std::string today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

std::string numberArray(std::initializer_list<double> values) {
    std::string out = "[";
    for (const double v : values) {
        out += (out.size() > 1 ? ", " : "") + jsonNumber(v);
    }
    return out + "]";
}

// The section's dimensions, each key naming its unit.
struct DimensionWriter {
    JsonObject& out;
    void operator()(const OvoidShape& ovoid) const { out.number("radius_cm", ovoid.radius); }
    void operator()(const ChannelShape& channel) const {
        out.number("width_cm", channel.width)
            .number("max_depth_cm", channel.maxDepth)
            .number("side_angle_deg", channel.sideAngle);
    }
    void operator()(const CircleShape& circle) const {
        out.number("inner_diameter_mm", circle.innerDiameter);
    }
    void operator()(const SpecialRows& rows) const {
        // one row a line of the file: depth cm, wetted perimeter cm, area cm²
        std::string list = "[";
        for (const SpecialPoint& row : rows) {
            list += (list.size() > 1 ? ",\n      " : "\n      ") +
                    numberArray({static_cast<double>(row.depth), static_cast<double>(row.perimeter),
                                 static_cast<double>(row.area)});
        }
        out.raw("rows_cm_cm_cm2", list + "\n    ]");
    }
    void operator()(const SurveyedShape& surveyed) const {
        // one point a line: station m, elevation m, Manning's n
        std::string list = "[";
        for (const SurveyPoint& p : surveyed.points()) {
            list += (list.size() > 1 ? ",\n      " : "\n      ") +
                    numberArray({p.station, p.elevation, p.n});
        }
        out.raw("points_m_m_n", list + "\n    ]");
    }
};

std::string optionalNumber(const std::optional<double>& value) {
    return value ? jsonNumber(*value) : "null";
}

// The stored results, by key, in the order the file lists them.
struct Figure {
    std::string_view key;
    double SolvedState::*value = nullptr;
    double FullSectionValues::*full = nullptr;
    std::optional<double> SolvedState::*optional = nullptr;
};
constexpr std::array<Figure, 14> Figures = {{
    {"depth_m", &SolvedState::depth},
    {"flow_m3s", &SolvedState::flow},
    {"slope", &SolvedState::slope},
    {"velocity_ms", &SolvedState::velocity},
    {"area_m2", &SolvedState::area},
    {"hydraulic_radius_m", &SolvedState::radius},
    {"max_depth_m", &SolvedState::maxDepth},
    {"full_max_depth_m", nullptr, &FullSectionValues::maxDepth},
    {"full_perimeter_m", nullptr, &FullSectionValues::perimeter},
    {"full_area_m2", nullptr, &FullSectionValues::area},
    {"full_hydraulic_radius_m", nullptr, &FullSectionValues::radius},
    {"full_manning_n", nullptr, nullptr, nullptr},
    {"equivalent_n", nullptr, nullptr, &SolvedState::equivalentN},
    {"second_depth_m", nullptr, nullptr, &SolvedState::secondDepth},
}};

std::optional<double> figureValue(const Figure& f, const SolvedState& s) {
    if (f.value != nullptr) {
        return s.*f.value;
    }
    if (f.full != nullptr) {
        return s.full.*f.full;
    }
    if (f.optional != nullptr) {
        return s.*f.optional;
    }
    return s.full.manningN;
}

std::optional<double>& optionalSlot(const Figure& f, SolvedState& s) {
    return f.optional != nullptr ? s.*f.optional : s.full.manningN;
}

void setFigure(const Figure& f, SolvedState& s, std::optional<double> value) {
    if (f.value != nullptr) {
        s.*f.value = *value;
    } else if (f.full != nullptr) {
        s.full.*f.full = *value;
    } else {
        optionalSlot(f, s) = value;
    }
}

bool optionalFigure(const Figure& f) {
    return f.value == nullptr && f.full == nullptr;
}

// A field that makes the sheet unusable: the text says which and why.
struct Damage {
    std::string what;
};

[[noreturn]] void badField(const std::string& path, std::string_view why = {}) {
    std::string what = std::string(text(TextId::SheetBadField)) + path;
    if (!why.empty()) {
        what.append(": ").append(why);
    }
    throw Damage{std::move(what)};
}

// An object's members, each taken at most once; what is left over is unknown to this format.
class Fields {
  public:
    Fields(const JsonValue& value, std::string path) : path_(std::move(path)) {
        if (value.kind != JsonValue::Kind::Object) {
            badField(path_.empty() ? "/" : path_);
        }
        object_ = &value;
    }

    std::string pathOf(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    const JsonValue* find(std::string_view key) {
        const JsonValue* value = object_->member(key);
        if (value != nullptr) {
            taken_.emplace_back(key);
        }
        return value;
    }

    const JsonValue& get(std::string_view key) {
        const JsonValue* value = find(key);
        if (value == nullptr) {
            badField(pathOf(key));
        }
        return *value;
    }

    double number(std::string_view key) {
        const JsonValue& value = get(key);
        if (value.kind != JsonValue::Kind::Number) {
            badField(pathOf(key));
        }
        return value.number;
    }

    // A number that is not below 0 nor above any figure's limit.
    double amount(std::string_view key) {
        const double value = number(key);
        if (!(value >= 0.0 && value <= SheetFigureLimit)) {
            badField(pathOf(key));
        }
        return value;
    }

    std::optional<double> optionalAmount(std::string_view key) {
        const JsonValue& value = get(key);
        if (value.kind == JsonValue::Kind::Null) {
            return std::nullopt;
        }
        return amount(key);
    }

    // A text of at most `limit` characters; a name or a section's line is far shorter.
    const std::string& string(std::string_view key, std::size_t limit = 200) {
        const JsonValue& value = get(key);
        if (value.kind != JsonValue::Kind::String || characterCount(value.string) > limit) {
            badField(pathOf(key));
        }
        return value.string;
    }

    bool boolean(std::string_view key) {
        const JsonValue& value = get(key);
        if (value.kind != JsonValue::Kind::Boolean) {
            badField(pathOf(key));
        }
        return value.boolean;
    }

    // Refuses a member that no one took.
    void finish() const {
        for (const auto& [key, value] : object_->object) {
            if (std::find(taken_.begin(), taken_.end(), key) == taken_.end()) {
                throw Damage{std::string(text(TextId::SheetUnknownField)) + pathOf(key)};
            }
        }
    }

  private:
    const JsonValue* object_ = nullptr;
    std::string path_;
    std::vector<std::string> taken_;
};

// The numbers of an array of `count`-number rows.
std::vector<std::vector<double>> rowsOf(const JsonValue& value, std::size_t count,
                                        const std::string& path) {
    if (value.kind != JsonValue::Kind::Array) {
        badField(path);
    }
    std::vector<std::vector<double>> rows;
    for (std::size_t i = 0; i < value.array.size(); ++i) {
        const JsonValue& row = value.array[i];
        const std::string rowPath = path + "[" + std::to_string(i + 1) + "]";
        if (row.kind != JsonValue::Kind::Array || row.array.size() != count) {
            badField(rowPath);
        }
        std::vector<double>& numbers = rows.emplace_back();
        for (const JsonValue& n : row.array) {
            if (n.kind != JsonValue::Kind::Number) {
                badField(rowPath);
            }
            numbers.push_back(n.number);
        }
    }
    return rows;
}

// A section's dimension: above 0, and within the limit of a section's size.
double positive(Fields& fields, std::string_view key) {
    const double value = fields.number(key);
    if (!(value > 0.0 && value <= SheetDimensionLimit)) {
        badField(fields.pathOf(key));
    }
    return value;
}

// The section's dimensions under the keys DimensionWriter gives them, read into dimensions of
// their kind.
struct DimensionReader {
    Fields& fields;
    void operator()(OvoidShape& ovoid) const { ovoid.radius = positive(fields, "radius_cm"); }
    void operator()(ChannelShape& channel) const {
        channel.width = positive(fields, "width_cm");
        channel.maxDepth = positive(fields, "max_depth_cm");
        channel.sideAngle = fields.number("side_angle_deg");
        if (!usableSideAngle(channel.sideAngle)) {
            badField(fields.pathOf("side_angle_deg"), text(TextId::SideAngleOutOfRange));
        }
    }
    void operator()(CircleShape& circle) const {
        circle.innerDiameter = positive(fields, "inner_diameter_mm");
    }
    void operator()(SpecialRows& table) const {
        const std::string path = fields.pathOf("rows_cm_cm_cm2");
        const auto rows = rowsOf(fields.get("rows_cm_cm_cm2"), 3, path);
        if (rows.size() != SpecialRowCount) {
            badField(path);
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (const double v : rows[i]) {
                if (v < 0.0 || v > SpecialRowLimit || v != std::floor(v)) {
                    badField(path + "[" + std::to_string(i + 1) + "]");
                }
            }
            table[i] = {static_cast<std::uint32_t>(rows[i][0]),
                        static_cast<std::uint32_t>(rows[i][1]),
                        static_cast<std::uint32_t>(rows[i][2])};
        }
    }
    void operator()(SurveyedShape& surveyed) const {
        const std::string path = fields.pathOf("points_m_m_n");
        std::vector<SurveyPoint> points;
        for (const auto& row : rowsOf(fields.get("points_m_m_n"), 3, path)) {
            // stations and elevations in m, within a section's size either side of the datum
            if (std::fabs(row[0]) > SheetDimensionLimit / 100.0 ||
                std::fabs(row[1]) > SheetDimensionLimit / 100.0) {
                badField(path + "[" + std::to_string(points.size() + 1) + "]");
            }
            points.push_back({row[0], row[1], row[2]});
        }
        if (const std::string refusal = surveyRefusal(points); !refusal.empty()) {
            badField(path, refusal);
        }
        surveyed = SurveyedShape(std::move(points));
    }
};

SectionShape readShape(SectionFamily family, Fields& fields) {
    SectionShape shape = emptyShape(family);
    std::visit(DimensionReader{fields}, shape.dimensions);
    return shape;
}

SheetSection readSection(const JsonValue& value) {
    Fields fields(value, "section");
    SheetSection section;
    const auto family = familyNamed(fields.string("family"));
    if (!family) {
        badField(fields.pathOf("family"));
    }
    section.family = *family;
    const double code = fields.number("code");
    if (code < 0.0 || code > std::numeric_limits<std::int32_t>::max() || code != std::floor(code)) {
        badField(fields.pathOf("code"));
    }
    section.code = static_cast<int>(code);
    // the line in the reader's language, whichever the writer's was
    section.description = localisedDescription(fields.string("description"));
    section.shape = readShape(*family, fields);
    fields.finish();
    return section;
}

// A day of the calendar as YYYY-MM-DD.
bool isDate(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') {
        return false;
    }
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (date[i] < '0' || date[i] > '9') {
            return false;
        }
    }
    const auto digits = [&](std::size_t from, std::size_t count) {
        int n = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            n = n * 10 + (date[i] - '0');
        }
        return n;
    };
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 &&
           day <= Days[month - 1] + (month == 2 && leap ? 1 : 0);
}

CalculationSheet readSheet(Fields& top) {
    CalculationSheet sheet;
    sheet.title = top.string("title", SheetTitleLimit);
    sheet.notes = top.string("notes", SheetNotesLimit);
    sheet.date = top.string("date");
    if (!isDate(sheet.date)) {
        badField("date");
    }
    sheet.section = readSection(top.get("section"));

    const auto formula = formulaNamed(top.string("formula"));
    if (!formula) {
        badField("formula");
    }
    sheet.roughness.formula = *formula;
    sheet.roughness.coefficient = top.amount("coefficient");
    sheet.roughness.sectionN = top.boolean("section_n");
    if (sheet.roughness.sectionN && !takesSectionN(sheet.roughness.formula, sheet.section.family)) {
        badField("section_n");
    }
    if (!sheet.roughness.sectionN) {
        if (const auto refusal = coefficientRefusal(sheet.roughness); !refusal.empty()) {
            badField("coefficient", refusal);
        }
    }
    // the water the calculations take
    sheet.waterTemperature = top.number("water_temperature_c");
    if (!(sheet.waterTemperature >= WaterTemperatureLow &&
          sheet.waterTemperature <= WaterTemperatureHigh)) {
        badField("water_temperature_c");
    }
    sheet.roughness.waterTemperature = sheet.waterTemperature;
    Fields units(top.get("units"), "units");
    const auto flowUnit = unitNamed<FlowUnit, FlowUnitCount>(units.string("flow"));
    if (!flowUnit) {
        badField(units.pathOf("flow"));
    }
    const auto slopeUnit = unitNamed<SlopeUnit, SlopeUnitCount>(units.string("slope"));
    if (!slopeUnit) {
        badField(units.pathOf("slope"));
    }
    if (units.string("depth") != SheetDepthUnit) {
        badField(units.pathOf("depth"));
    }
    sheet.units = {*flowUnit, *slopeUnit};
    units.finish();

    const std::string& problem = top.string("problem");
    const auto named = std::find(ProblemNames.begin(), ProblemNames.end(), problem);
    if (named == ProblemNames.end()) {
        badField("problem");
    }
    sheet.problem = static_cast<Problem>(named - ProblemNames.begin());
    Fields given(top.get("given"), "given");
    if (sheet.problem != Problem::Flow) {
        sheet.given.flow = given.amount("flow_m3s");
    }
    if (sheet.problem != Problem::Slope) {
        sheet.given.slope = given.amount("slope");
        if (const auto refusal = slopeRefusal(sheet.given.slope); !refusal.empty()) {
            badField(given.pathOf("slope"), refusal);
        }
    }
    if (sheet.problem != Problem::Depth) {
        sheet.given.depth = given.amount("depth_m");
    }
    given.finish();

    Fields results(top.get("results"), "results");
    for (const Figure& f : Figures) {
        if (optionalFigure(f)) {
            setFigure(f, sheet.results, results.optionalAmount(f.key));
        } else {
            setFigure(f, sheet.results, results.amount(f.key));
        }
    }
    results.finish();
    // the results were solved in the sheet's water
    sheet.results.waterTemperature = sheet.waterTemperature;
    top.finish();
    return sheet;
}

std::string sheetMessage(TextId id, std::string_view detail = {}) {
    return std::string(text(id)).append(detail);
}

} // namespace

std::string_view sheetUnitName(FlowUnit unit) {
    return unitEntry(unit).name;
}

std::string_view sheetUnitName(SlopeUnit unit) {
    return unit == SlopeUnit::TenThousandths ? TenThousandthsName : unitEntry(unit).name;
}

CalculationSheet makeSheet(const AppState& state, Problem problem, const ProblemInputs& given,
                           const SolvedState& results) {
    CalculationSheet sheet;
    sheet.date = today();
    const SectionSelection& selected = state.SelectedSection;
    sheet.section = {selected.family, selected.code, describeSelectedSection(state),
                     state.selectedShape().value()};
    sheet.roughness = state.roughness();
    sheet.waterTemperature = state.waterTemperature;
    sheet.units = state.units;
    sheet.problem = problem;
    sheet.given = given;
    sheet.results = results;
    return sheet;
}

CalculationSheet sheetOfCalculation(const AppState& state, const CalculationFields& fields,
                                    const SolvedState& solved) {
    RecordingMessageSink unused; // the fields were read once already, without a message
    const auto read = readProblemFields(fields, state.formulaSelection,
                                        state.SelectedSection.family, unused, state.units);
    return makeSheet(state, read.value().problem, read->inputs, solved);
}

std::string sheetJson(const CalculationSheet& sheet) {
    JsonObject section;
    section.text("family", familyName(sheet.section.family))
        .number("code", sheet.section.code)
        .text("description", sheet.section.description);
    std::visit(DimensionWriter{section}, sheet.section.shape.dimensions);

    JsonObject given;
    if (sheet.problem != Problem::Flow) {
        given.number("flow_m3s", sheet.given.flow);
    }
    if (sheet.problem != Problem::Slope) {
        given.number("slope", sheet.given.slope);
    }
    if (sheet.problem != Problem::Depth) {
        given.number("depth_m", sheet.given.depth);
    }
    JsonObject results;
    for (const Figure& f : Figures) {
        results.raw(f.key, optionalNumber(figureValue(f, sheet.results)));
    }
    const JsonObject units = JsonObject()
                                 .text("flow", sheetUnitName(sheet.units.flow))
                                 .text("slope", sheetUnitName(sheet.units.slope))
                                 .text("depth", SheetDepthUnit);

    // one member a line, so that the file reads and compares well as text
    const std::pair<std::string_view, std::string> members[] = {
        {"format", jsonString(SheetFormatName)},
        {"version", std::to_string(SheetFormatVersion)},
        {"title", jsonString(sheet.title)},
        {"notes", jsonString(sheet.notes)},
        {"date", jsonString(sheet.date)},
        {"section", section.str()},
        {"formula", jsonString(text(formulaEntry(sheet.roughness.formula).item))},
        {"coefficient", jsonNumber(sheet.roughness.coefficient)},
        {"section_n", sheet.roughness.sectionN ? "true" : "false"},
        {"water_temperature_c", jsonNumber(sheet.waterTemperature)},
        {"units", units.str()},
        {"problem", jsonString(problemName(sheet.problem))},
        {"given", given.str()},
        {"results", results.str()},
    };
    std::string out = "{";
    for (const auto& [key, value] : members) {
        out += (out.size() > 1 ? ",\n  " : "\n  ") + jsonString(key) + ": " + value;
    }
    return out + "\n}\n";
}

std::variant<CalculationSheet, std::string> parseSheet(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3); // the UTF-8 mark an editor may put first
    }
    auto parsed = parseJson(bytes);
    if (const auto* error = std::get_if<JsonError>(&parsed)) {
        // a text that names the format is one of ours, cut or spoilt; any other is no sheet
        if (bytes.find(SheetFormatName) == std::string_view::npos) {
            return sheetMessage(TextId::SheetNotASheet);
        }
        return sheetMessage(TextId::SheetDamaged, describeJsonError(*error));
    }
    const JsonValue& document = std::get<JsonValue>(parsed);
    const JsonValue* format = document.member("format");
    if (document.kind != JsonValue::Kind::Object || format == nullptr ||
        format->kind != JsonValue::Kind::String || format->string != SheetFormatName) {
        return sheetMessage(TextId::SheetNotASheet);
    }
    const JsonValue* version = document.member("version");
    if (version == nullptr || version->kind != JsonValue::Kind::Number ||
        version->number != std::floor(version->number) || version->number < 1.0) {
        return sheetMessage(TextId::SheetDamaged,
                            std::string(text(TextId::SheetBadField)) + "version");
    }
    if (version->number > SheetFormatVersion) {
        return sheetMessage(TextId::SheetNewerFormat, jsonNumber(version->number)) +
               sheetMessage(TextId::SheetReadsUpTo, std::to_string(SheetFormatVersion));
    }
    try {
        Fields top(document, "");
        top.get("format");
        top.get("version");
        return readSheet(top);
    } catch (const Damage& damage) {
        return sheetMessage(TextId::SheetDamaged, damage.what);
    }
}

std::variant<CalculationSheet, std::string> loadSheet(const std::string& path) {
    const FileRead file = readRegularFile(path, SheetFileLimit);
    if (file.status != FileReadStatus::Read) {
        return readRefusal(path, file);
    }
    auto sheet = parseSheet(file.bytes);
    if (auto* refusal = std::get_if<std::string>(&sheet)) {
        return path + ": " + *refusal;
    }
    return sheet;
}

std::optional<std::string> saveSheet(const std::string& path, const CalculationSheet& sheet) {
    return writeFileAtomically(path, sheetJson(sheet));
}

std::optional<std::string> takeSheet(AppState& state, const CalculationSheet& sheet) {
    const SheetSection& own = sheet.section;
    const std::string entry =
        describeSection(state.SectionTables, static_cast<int>(own.family), own.code);
    // the same section is the same family, code and dimensions: its line may have been
    // written in another language, or name it otherwise
    const bool inCatalogue =
        own.code >= 1 && sectionShape(state.SectionTables, own.family, own.code) == own.shape;
    state.selectEntry(own.family, own.code);
    if (!inCatalogue) {
        state.standalone = own;
    }
    state.formulaSelection = sheet.roughness.formula;
    state.RoughnessCoefficient = sheet.roughness.coefficient;
    state.SurveyedSectionN = sheet.roughness.sectionN;
    state.waterTemperature = sheet.waterTemperature;
    state.units = sheet.units;
    if (own.code < 1 || inCatalogue) {
        return std::nullopt;
    }
    std::string message = std::string(text(TextId::SheetSectionDiffers)) + own.description;
    if (entry.empty()) {
        return message.append(text(TextId::SheetSectionNotInArchive));
    }
    return message.append(text(TextId::SheetSectionInArchive)).append(entry);
}

CalculationFields sheetFields(const CalculationSheet& sheet) {
    // twelve digits: the value typed, without the last bits of its conversion to SI
    const auto field = [](double value) {
        char buffer[32];
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12)
                .ptr;
        return std::string(buffer, end);
    };
    CalculationFields fields;
    if (sheet.problem != Problem::Flow) {
        fields.flow = field(sheet.given.flow * unitEntry(sheet.units.flow).perSi);
    }
    if (sheet.problem != Problem::Slope) {
        fields.slope = field(sheet.given.slope * unitEntry(sheet.units.slope).perSi);
    }
    if (sheet.problem != Problem::Depth) {
        fields.depth = field(sheet.given.depth * 100.0);
    }
    if (!sheet.roughness.sectionN) {
        fields.coefficient = field(sheet.roughness.coefficient);
    }
    return fields;
}

ProblemResult recomputeSheet(const CalculationSheet& sheet) {
    return solveProblem(sheet.section.shape, sheet.roughness, sheet.problem, sheet.given);
}

std::vector<std::string> differingFigures(const CalculationSheet& sheet,
                                          const SolvedState& recomputed) {
    std::vector<std::string> differing;
    for (const Figure& f : Figures) {
        const auto stored = figureValue(f, sheet.results);
        const auto again = figureValue(f, recomputed);
        const bool same =
            stored.has_value() == again.has_value() &&
            (!stored || std::fabs(*stored - *again) <=
                            SheetFigureTolerance * std::max(std::fabs(*stored), std::fabs(*again)));
        if (!same) {
            differing.push_back(std::string(f.key) + ": " + std::string(text(TextId::SheetStored)) +
                                optionalNumber(stored) + ", " +
                                std::string(text(TextId::SheetRecomputed)) + optionalNumber(again));
        }
    }
    return differing;
}

RecomputedSheet recomputedSheet(const CalculationSheet& stored) {
    RecomputedSheet out{stored, {}, {}};
    const ProblemResult again = recomputeSheet(stored);
    if (!again.solved) {
        out.refusal = again.refusal;
        return out;
    }
    out.differing = differingFigures(stored, *again.solved);
    out.sheet.results = *again.solved;
    return out;
}

std::string differingMessage(const std::vector<std::string>& differing) {
    std::string message(text(TextId::SheetFiguresDiffer));
    for (std::size_t i = 0; i < differing.size(); ++i) {
        message += (i > 0 ? "; " : "") + differing[i];
    }
    return message;
}

std::vector<std::string> sheetReportLines(const CalculationSheet& sheet,
                                          const SolvedState& results) {
    std::vector<std::string> lines = resultsReportLines(results, sheet.roughness, sheet.units);
    lines.insert(lines.begin(), sheet.section.description);
    return lines;
}

} // namespace varenzo
