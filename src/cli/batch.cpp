#include "cli/batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/calculation.h"
#include "base/number_format.h"
#include "base/texts.h"
#include "cli/section_spec.h"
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

// One record of the file. Its fields keep their buffers from record to record, so that a long
// file is read without an allocation per field.
struct Record {
    std::vector<std::string> buffers;
    std::size_t size = 0;   // fields in use
    bool openQuote = false; // the input ended inside a quoted field

    std::string& nextField() {
        if (size == buffers.size()) {
            buffers.emplace_back();
        }
        std::string& field = buffers[size++];
        field.clear();
        return field;
    }
    std::span<const std::string> fields() const { return {buffers.data(), size}; }
};

// Reads the next record into `record`; false at the end of the input. A quoted field may hold
// separators, doubled quotes and line breaks.
bool readRecord(std::istream& in, char separator, long& lineNumber, std::string& line,
                Record& record) {
    if (!std::getline(in, line)) {
        return false;
    }
    ++lineNumber;
    record.size = 0;
    record.openQuote = false;
    std::string* field = &record.nextField();
    bool quoted = false;
    for (std::size_t i = 0;; ++i) {
        if (i == line.size()) {
            if (!quoted) {
                break;
            }
            if (!std::getline(in, line)) {
                record.openQuote = true;
                break;
            }
            ++lineNumber;
            *field += '\n';
            i = static_cast<std::size_t>(-1);
            continue;
        }
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                *field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                *field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            field = &record.nextField();
        } else if (c != '\r' || i + 1 != line.size()) {
            *field += c;
        }
    }
    return true;
}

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
    std::string number = shortestDecimal(*value);
    if (separator == ';') {
        std::ranges::replace(number, '.', ',');
    }
    out += number;
}

// The results of one row, or the message that refuses it.
struct RowResult {
    std::array<std::optional<double>, 9> values; // flow_m3s to critical_depth_cm
    std::string_view regime;
    std::optional<double> shear;
    std::string message;
    std::array<std::optional<double>, 2> secondDepths; // cm: normal, critical
};

RowResult solveRow(const SectionCatalogue& tables,
                   const std::array<std::string_view, ColumnCount>& row) {
    RowResult r;
    const auto refuse = [&](std::string_view message, std::string_view detail = {}) {
        r.message.assign(message).append(detail);
        return r;
    };
    const auto spec = parseSectionSpec(row[Section]);
    if (const auto* error = std::get_if<SpecError>(&spec)) {
        return refuse(error->message);
    }
    const auto shape = specShape(tables, std::get<SectionSpec>(spec));
    if (!shape) {
        return refuse(text(TextId::NoSectionCode));
    }
    const auto formula = formulaNamed(row[Formula]);
    if (!formula) {
        return refuse(text(TextId::BatchUnknownFormula), row[Formula]);
    }
    RecordingMessageSink messages;
    const auto read = readProblemFields({std::string(row[Flow]), std::string(row[Slope]),
                                         std::string(row[Depth]), std::string(row[Coef])},
                                        *formula, shape->family, messages);
    if (!read) {
        return refuse(messages.messages.front());
    }
    const ProblemResult result = solveProblem(*shape, {*formula, read->coefficient, read->sectionN},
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
    if (surface.regime) {
        r.regime = regimeName(*surface.regime);
    }
    r.shear = shearStress(s);
    r.secondDepths = {inCentimetres(s.secondDepth), inCentimetres(surface.secondCriticalDepth)};
    return r;
}

std::string lineMessage(long line, std::string_view what, std::string_view detail = {}) {
    return std::string(text(TextId::BatchLine)) + std::to_string(line) + std::string(what) +
           std::string(detail);
}

} // namespace

int runBatch(const SectionCatalogue& tables, std::istream& in, std::ostream& out,
             std::ostream& err) {
    std::string line;
    if (!std::getline(in, line)) {
        err << lineMessage(1, text(TextId::BatchMissingColumn), ColumnNames[Section]) << '\n';
        return 1;
    }
    const char separator = line.find(';') != std::string::npos ? ';' : ',';
    std::istringstream headerStream(line);
    long lineNumber = 0;
    Record header;
    readRecord(headerStream, separator, lineNumber, line, header);
    const auto headerFields = header.fields();
    std::array<std::size_t, ColumnCount> where{};
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        const auto found = std::ranges::find(headerFields, ColumnNames[c]);
        if (found == headerFields.end()) {
            err << lineMessage(1, text(TextId::BatchMissingColumn), ColumnNames[c]) << '\n';
            return 1;
        }
        where[c] = static_cast<std::size_t>(found - headerFields.begin());
    }
    lineNumber = 1;
    std::string output;
    const auto appendFields = [&](std::span<const std::string> fields) {
        for (const std::string& field : fields) {
            appendField(output, field, separator);
            output += separator;
        }
    };
    appendFields(headerFields);
    for (const std::string_view added : AddedColumns) {
        output.append(added) += separator;
    }
    output.back() = '\n';
    out << output;
    int status = 0;
    Record record;
    while (readRecord(in, separator, lineNumber, line, record)) {
        if (record.openQuote) {
            err << lineMessage(lineNumber, text(TextId::BatchOpenQuote)) << '\n';
            return 1;
        }
        const auto fields = record.fields();
        if (fields.size() == 1 && fields[0].empty()) {
            continue; // a blank line
        }
        if (fields.size() != headerFields.size()) {
            err << lineMessage(lineNumber, text(TextId::BatchFieldCount)) << '\n';
            return 1;
        }
        std::array<std::string_view, ColumnCount> row;
        for (std::size_t c = 0; c < ColumnCount; ++c) {
            row[c] = fields[where[c]];
        }
        const RowResult result = solveRow(tables, row);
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
        out << output;
        if (!result.message.empty()) {
            status = 1;
        }
    }
    return status;
}

} // namespace varenzo
