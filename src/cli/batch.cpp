#include "cli/batch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <streambuf>
#include <string>
#include <variant>
#include <vector>

#include "app/calculation.h"
#include "base/csv_reader.h"
#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/section_form.h"
#include "engine/formulas.h"
#include "engine/hydraulic_details.h"

namespace varenzo {

namespace {

enum Column { Section, Formula, Coef, Flow, Slope, Depth, ColumnCount };
constexpr std::array<std::string_view, ColumnCount> ColumnNames = {"section", "formula", "coef",
                                                                   "flow",    "slope",   "depth"};
constexpr std::string_view AddedColumns[] = {"flow_m3s",          "slope_x10000",
                                             "depth_cm",          "velocity_ms",
                                             "area_m2",           "hydraulic_radius_m",
                                             "fill_ratio",        "froude",
                                             "critical_depth_cm", "regime",
                                             "shear_pa",          "message",
                                             "second_depth_cm",   "second_critical_depth_cm"};

void appendField(std::string& out, std::string_view text, char separator) {
    const bool plain = std::ranges::none_of(
        text, [separator](char c) { return c == separator || c == '"' || c == '\n' || c == '\r'; });
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

// A number at full precision; a ";" file writes it with a decimal comma. Nothing for no value.
void appendNumber(std::string& out, std::optional<double> value, char separator) {
    if (!value || !std::isfinite(*value)) {
        return;
    }
    appendShortestDecimal(out, *value, separator == ';' ? ',' : '.');
}

// The results of one row, or the message that refuses it.
struct RowResult {
    std::array<std::optional<double>, 9> values; // flow_m3s to critical_depth_cm
    std::string_view regime;
    std::optional<double> shear;
    std::string message;
    std::array<std::optional<double>, 2> secondDepths; // cm: normal, critical
};

// Which of flow, slope and depth is computed; nothing, with the message naming the columns,
// unless exactly one of them is empty.
std::optional<std::string> columnsRefusal(const std::array<std::string_view, ColumnCount>& row) {
    std::string empty;
    for (const Column c : {Flow, Slope, Depth}) {
        if (row[c].empty()) {
            empty.append(empty.empty() ? "" : ", ").append(ColumnNames[c]);
        }
    }
    if (empty.empty()) {
        return std::string(text(TextId::BatchNoEmptyColumn));
    }
    if (empty.find(',') != std::string::npos) {
        return std::string(text(TextId::BatchEmptyColumns)) + empty +
               std::string(text(TextId::BatchTwoColumnsNeeded));
    }
    return std::nullopt;
}

// The column a message of the input checks is about.
std::string_view columnOf(std::string_view message) {
    struct About {
        TextId id;
        Column column;
    };
    constexpr About abouts[] = {
        {TextId::FlowNotANumber, Flow},        {TextId::NegativeFlow, Flow},
        {TextId::SlopeNotANumber, Slope},      {TextId::NegativeSlope, Slope},
        {TextId::DepthNotANumber, Depth},      {TextId::NegativeDepth, Depth},
        {TextId::CoefficientNotANumber, Coef}, {TextId::CoefficientNotPositive, Coef},
        {TextId::CoefficientNegative, Coef},
    };
    for (const About& about : abouts) {
        if (message == text(about.id)) {
            return ColumnNames[about.column];
        }
    }
    return {};
}

// The section a row names, or the message refusing it; kept for the next rows, which often
// name the same.
struct RowSection {
    std::optional<std::string> text; // as the row gave it; nothing before the first row
    std::optional<SectionShape> shape;
    std::string refusal;
};

const RowSection& rowSection(RowSection& last, const SectionCatalogue& tables,
                             std::string_view name) {
    if (last.text == name) {
        return last;
    }
    last.text = std::string(name);
    last.shape.reset();
    last.refusal.clear();
    const auto spec = parseSectionSpec(name);
    if (const auto* error = std::get_if<SpecError>(&spec)) {
        last.refusal = error->message;
    } else if (last.shape = specShape(tables, std::get<SectionSpec>(spec)); !last.shape) {
        last.refusal.assign(text(TextId::BatchNoSuchSection)).append(name);
    }
    return last;
}

RowResult solveRow(const SectionCatalogue& tables, double waterTemperature,
                   const std::array<std::string_view, ColumnCount>& row, RowSection& lastSection) {
    RowResult r;
    const auto refuse = [&](std::string_view message, std::string_view detail = {}) {
        r.message.assign(message).append(detail);
        return r;
    };
    const RowSection& section = rowSection(lastSection, tables, row[Section]);
    if (!section.shape) {
        return refuse(section.refusal);
    }
    const auto& shape = section.shape;
    const auto formula = formulaNamed(row[Formula]);
    if (!formula) {
        return refuse(text(TextId::BatchUnknownFormula), row[Formula]);
    }
    if (const auto refusal = columnsRefusal(row)) {
        return refuse(*refusal);
    }
    RecordingMessageSink messages;
    const auto read = readProblemFields({std::string(row[Flow]), std::string(row[Slope]),
                                         std::string(row[Depth]), std::string(row[Coef])},
                                        *formula, shape->family, messages);
    if (!read) {
        const std::string& message = messages.messages.front();
        const std::string_view column = columnOf(message);
        return column.empty() ? refuse(message) : refuse(std::string(column) + ": ", message);
    }
    const ProblemResult result =
        solveProblem(*shape, {*formula, read->coefficient, read->sectionN, waterTemperature},
                     read->problem, read->inputs);
    if (!result.solved) {
        return refuse(result.refusal);
    }
    const SolvedState& s = *result.solved;
    const SurfaceDetails surface = surfaceDetails(*shape, s);
    const auto inCentimetres = [](std::optional<double> m) {
        return m ? std::optional(100.0 * *m) : std::nullopt;
    };
    r.values = {s.flow,
                10000.0 * s.slope,
                100.0 * s.depth,
                s.velocity,
                s.area,
                s.radius,
                s.depth / s.maxDepth,
                surface.froude,
                inCentimetres(surface.criticalDepth)};
    // The two given values go back as they were typed, not as their round trip through SI
    // units (0.5 m³/s would come back 0.49999999999999994).
    for (const Column c : {Flow, Slope, Depth}) {
        if (!row[c].empty()) {
            r.values[c - Flow] = parseDecimal(row[c], true);
        }
    }
    if (surface.regime) {
        r.regime = regimeName(*surface.regime);
    }
    r.shear = shearStress(s);
    r.secondDepths = {inCentimetres(s.secondDepth), inCentimetres(surface.secondCriticalDepth)};
    return r;
}

} // namespace

int runBatch(const SectionCatalogue& tables, double waterTemperature, std::istream& in,
             std::ostream& out, std::ostream& err) {
    std::streambuf& input = *in.rdbuf();
    auto opened = readCsvHeader(input);
    if (const auto* failure = std::get_if<std::string>(&opened)) {
        err << *failure << '\n';
        return 1;
    }
    const CsvHeader& header = std::get<CsvHeader>(opened);
    const char separator = header.separator;
    const auto headerFields = header.names.fields();
    std::array<std::size_t, ColumnCount> where{};
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        const auto found = findCsvColumn(headerFields, ColumnNames[c]);
        if (!found) {
            err << csvLineMessage(1, text(TextId::BatchMissingColumn), ColumnNames[c]) << '\n';
            return 1;
        }
        where[c] = *found;
    }
    long lineNumber = 1;
    std::string output;
    // Every record goes out with the header's number of fields, whatever it came with.
    const auto appendFields = [&](std::span<const std::string> fields) {
        for (std::size_t i = 0; i < headerFields.size(); ++i) {
            appendField(output, i < fields.size() ? std::string_view(fields[i]) : "", separator);
            output += separator;
        }
    };
    appendFields(headerFields);
    for (const std::string_view added : AddedColumns) {
        output.append(added) += separator;
    }
    output.back() = '\n';
    if (!(out << output)) {
        return 1;
    }
    int status = 0;
    RowSection lastSection;
    CsvRecord record;
    CsvReader reader(input, separator);
    // The header's own line was read before the reader started.
    for (CsvReadStatus read; (read = reader.next(record, lineNumber)) != CsvReadStatus::End;) {
        ++lineNumber;
        if (read != CsvReadStatus::Record) {
            err << csvReadFailure(read, lineNumber) << '\n';
            return 1;
        }
        const auto fields = record.fields();
        if (fields.size() == 1 && fields[0].empty()) {
            continue; // a blank line
        }
        RowResult result;
        if (fields.size() != headerFields.size()) {
            result.message = csvLineMessage(lineNumber, text(TextId::BatchFieldCount));
        } else {
            std::array<std::string_view, ColumnCount> row;
            for (std::size_t c = 0; c < ColumnCount; ++c) {
                row[c] = trimmedField(fields[where[c]]);
            }
            result = solveRow(tables, waterTemperature, row, lastSection);
        }
        output.clear();
        appendFields(fields);
        for (const std::optional<double> value : result.values) {
            appendNumber(output, value, separator);
            output += separator;
        }
        output.append(result.regime) += separator;
        appendNumber(output, result.shear, separator);
        output += separator;
        appendField(output, result.message, separator);
        for (const std::optional<double> value : result.secondDepths) {
            output += separator;
            appendNumber(output, value, separator);
        }
        output += '\n';
        if (!(out << output)) {
            return 1; // the caller tells why
        }
        if (!result.message.empty()) {
            status = 1;
        }
    }
    return status;
}

} // namespace varenzo
