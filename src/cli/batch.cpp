#include "cli/batch.h"

#include <array>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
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
constexpr std::string_view AddedColumns[] = {"flow_m3s",    "slope_x10000", "depth_cm",
                                             "velocity_ms", "area_m2",      "hydraulic_radius_m",
                                             "fill_ratio",  "froude",       "critical_depth_cm",
                                             "regime",      "shear_pa",     "message"};

// One record of the file: its fields, or nothing at the end of the input.
struct Record {
    std::vector<std::string> fields;
    bool openQuote = false; // the input ended inside a quoted field
};

// Reads the next record; a quoted field may hold separators, doubled quotes and line breaks.
std::optional<Record> readRecord(std::istream& in, char separator, long& lineNumber) {
    std::string line;
    if (!std::getline(in, line)) {
        return std::nullopt;
    }
    ++lineNumber;
    Record record;
    std::string field;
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
            field += '\n';
            i = static_cast<std::size_t>(-1);
            continue;
        }
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            record.fields.push_back(std::move(field));
            field.clear();
        } else if (c != '\r' || i + 1 != line.size()) {
            field += c;
        }
    }
    record.fields.push_back(std::move(field));
    return record;
}

void writeField(std::ostream& out, std::string_view text, char separator) {
    if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string_view::npos) {
        out << text;
        return;
    }
    out << '"';
    for (const char c : text) {
        out << c;
        if (c == '"') {
            out << '"';
        }
    }
    out << '"';
}

// A number at full precision; a ";" file writes it with a decimal comma.
std::string numberText(std::optional<double> value, char separator) {
    if (!value || !std::isfinite(*value)) {
        return {};
    }
    std::string text = shortestDecimal(*value);
    if (separator == ';') {
        for (char& c : text) {
            if (c == '.') {
                c = ',';
            }
        }
    }
    return text;
}

// The added fields of one row: the results, or empty numbers and the message.
std::vector<std::string> solveRow(const SectionCatalogue& tables,
                                  const std::array<std::string, ColumnCount>& row, char separator) {
    std::vector<std::string> added(std::size(AddedColumns));
    const auto refuse = [&](std::string_view message) {
        added.back() = std::string(message);
        return added;
    };
    const auto spec = parseSectionSpec(row[Section]);
    if (const auto* error = std::get_if<SpecError>(&spec)) {
        return refuse(error->message);
    }
    const auto shape = specShape(tables, std::get<SectionSpec>(spec));
    if (!shape) {
        return refuse(texts::NoSectionCode);
    }
    const auto formula = formulaNamed(row[Formula]);
    if (!formula) {
        return refuse(std::string(texts::BatchUnknownFormula) + row[Formula]);
    }
    RecordingMessageSink messages;
    const auto read = readProblemFields({row[Flow], row[Slope], row[Depth], row[Coef]}, *formula,
                                        shape->family, messages);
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
    const std::optional<double> critical =
        surface.criticalDepth ? std::optional(100.0 * *surface.criticalDepth) : std::nullopt;
    const std::optional<double> values[] = {
        s.flow,   10000.0 * s.slope,    100.0 * s.depth, s.velocity, s.area,
        s.radius, s.depth / s.maxDepth, surface.froude,  critical};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        added[i] = numberText(values[i], separator);
    }
    added[9] = surface.regime ? regimeName(*surface.regime) : std::string_view{};
    added[10] = numberText(shearStress(s), separator);
    return added;
}

std::string lineMessage(long line, std::string_view what, std::string_view detail = {}) {
    return std::string(texts::BatchLine) + std::to_string(line) + std::string(what) +
           std::string(detail);
}

} // namespace

int runBatch(const SectionCatalogue& tables, std::istream& in, std::ostream& out,
             std::ostream& err) {
    std::string headerLine;
    if (!std::getline(in, headerLine)) {
        err << lineMessage(1, texts::BatchMissingColumn, ColumnNames[Section]) << '\n';
        return 1;
    }
    const char separator = headerLine.find(';') != std::string::npos ? ';' : ',';
    std::istringstream headerStream(headerLine);
    long lineNumber = 0;
    const Record header = readRecord(headerStream, separator, lineNumber).value_or(Record{});
    std::array<std::size_t, ColumnCount> where{};
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        std::size_t i = 0;
        while (i < header.fields.size() && header.fields[i] != ColumnNames[c]) {
            ++i;
        }
        if (i == header.fields.size()) {
            err << lineMessage(1, texts::BatchMissingColumn, ColumnNames[c]) << '\n';
            return 1;
        }
        where[c] = i;
    }
    lineNumber = 1;
    const auto writeRecord = [&](const std::vector<std::string>& first,
                                 const std::vector<std::string>& second) {
        bool firstField = true;
        for (const auto* part : {&first, &second}) {
            for (const std::string& field : *part) {
                if (!firstField) {
                    out << separator;
                }
                writeField(out, field, separator);
                firstField = false;
            }
        }
        out << '\n';
    };
    writeRecord(header.fields,
                std::vector<std::string>(std::begin(AddedColumns), std::end(AddedColumns)));
    int status = 0;
    while (const auto record = readRecord(in, separator, lineNumber)) {
        if (record->openQuote) {
            err << lineMessage(lineNumber, texts::BatchOpenQuote) << '\n';
            return 1;
        }
        if (record->fields.size() == 1 && record->fields[0].empty()) {
            continue; // a blank line
        }
        if (record->fields.size() != header.fields.size()) {
            err << lineMessage(lineNumber, texts::BatchFieldCount) << '\n';
            return 1;
        }
        std::array<std::string, ColumnCount> row;
        for (std::size_t c = 0; c < ColumnCount; ++c) {
            row[c] = record->fields[where[c]];
        }
        const std::vector<std::string> added = solveRow(tables, row, separator);
        if (!added.back().empty()) {
            status = 1;
        }
        writeRecord(record->fields, added);
    }
    return status;
}

} // namespace varenzo
