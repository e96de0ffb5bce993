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

// No line of a CSV of problems comes near this; a longer one (a file without line breaks,
// /dev/zero) is refused when the limit is passed, before it fills the memory. A record that
// a quoted field carries over several lines has the same limit.
constexpr std::size_t MaxLineBytes = 1 << 20;

// One record of the file. Its fields keep their buffers from record to record, so that a long
// file is read without an allocation per field.
struct Record {
    std::vector<std::string> buffers;
    std::size_t size = 0; // fields in use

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

enum class ReadStatus {
    Record,      // a record was read
    End,         // nothing more
    LineTooLong, // a line or a record longer than MaxLineBytes
    OpenQuote,   // the input ended inside a quoted field
};

// Reads records from a stream byte by byte: a line ends at LF, CR LF or a lone CR; a quoted
// field may hold separators, doubled quotes and line breaks (kept as LF).
class CsvReader {
  public:
    CsvReader(std::streambuf& in, char separator) : in_(in), separator_(separator) {}

    // Reads the next record; `line` is then the line where it (or the trouble) starts.
    ReadStatus next(Record& record, long& line) {
        record.size = 0;
        line = lines_ + 1;
        if (in_.sgetc() == std::char_traits<char>::eof()) {
            return ReadStatus::End;
        }
        std::string* field = &record.nextField();
        bool quoted = false;
        long quoteLine = 0;
        std::size_t lineBytes = 0;
        std::size_t recordBytes = 0;
        while (true) {
            const int c = in_.sbumpc();
            if (c == std::char_traits<char>::eof()) {
                ++lines_;
                if (quoted) {
                    line = quoteLine;
                    return ReadStatus::OpenQuote;
                }
                return ReadStatus::Record;
            }
            if (++lineBytes > MaxLineBytes || ++recordBytes > MaxLineBytes) {
                line = quoted && lineBytes <= MaxLineBytes ? quoteLine : lines_ + 1;
                return quoted && lineBytes <= MaxLineBytes ? ReadStatus::OpenQuote
                                                           : ReadStatus::LineTooLong;
            }
            const char ch = static_cast<char>(c);
            if (ch == '\r' || ch == '\n') {
                if (ch == '\r' && in_.sgetc() == '\n') {
                    in_.sbumpc();
                }
                ++lines_;
                if (!quoted) {
                    return ReadStatus::Record;
                }
                *field += '\n';
                lineBytes = 0;
            } else if (quoted) {
                if (ch != '"') {
                    *field += ch;
                } else if (in_.sgetc() == '"') {
                    in_.sbumpc();
                    *field += '"';
                } else {
                    quoted = false;
                }
            } else if (ch == '"') {
                quoted = true;
                quoteLine = lines_ + 1;
            } else if (ch == separator_) {
                field = &record.nextField();
            } else {
                *field += ch;
            }
        }
    }

  private:
    std::streambuf& in_;
    char separator_;
    long lines_ = 0; // lines read whole
};

// The header's first line, without its line end, and whether it was cut at the limit. A
// spreadsheet's UTF-8 mark before it is dropped.
std::optional<std::string> headerLine(std::streambuf& in) {
    std::string line;
    while (true) {
        const int c = in.sbumpc();
        if (c == std::char_traits<char>::eof() || c == '\n') {
            break;
        }
        if (c == '\r') {
            if (in.sgetc() == '\n') {
                in.sbumpc();
            }
            break;
        }
        if (line.size() == MaxLineBytes) {
            return std::nullopt;
        }
        line += static_cast<char>(c);
    }
    if (line.starts_with("\xEF\xBB\xBF")) {
        line.erase(0, 3);
    }
    return line;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool sameName(std::string_view header, std::string_view name) {
    header = trimmed(header);
    return std::ranges::equal(header, name, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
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
        return refuse(text(TextId::BatchNoSuchSection), row[Section]);
    }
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

// Tells on `err` why reading stopped at `line`; the exit status.
int readFailure(std::ostream& err, ReadStatus status, long line) {
    err << lineMessage(line, text(status == ReadStatus::OpenQuote ? TextId::BatchOpenQuote
                                                                  : TextId::BatchLineTooLong))
        << '\n';
    return 1;
}

} // namespace

int runBatch(const SectionCatalogue& tables, std::istream& in, std::ostream& out,
             std::ostream& err) {
    std::streambuf& input = *in.rdbuf();
    const std::optional<std::string> first = headerLine(input);
    if (!first) {
        return readFailure(err, ReadStatus::LineTooLong, 1);
    }
    const char separator = first->find(';') != std::string::npos ? ';' : ',';
    std::istringstream headerStream(*first);
    Record header;
    long lineNumber = 1;
    if (CsvReader(*headerStream.rdbuf(), separator).next(header, lineNumber) ==
        ReadStatus::OpenQuote) {
        return readFailure(err, ReadStatus::OpenQuote, 1);
    }
    const auto headerFields = header.fields();
    std::array<std::size_t, ColumnCount> where{};
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        const auto found = std::ranges::find_if(
            headerFields, [&](const std::string& name) { return sameName(name, ColumnNames[c]); });
        if (found == headerFields.end()) {
            err << lineMessage(1, text(TextId::BatchMissingColumn), ColumnNames[c]) << '\n';
            return 1;
        }
        where[c] = static_cast<std::size_t>(found - headerFields.begin());
    }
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
    Record record;
    CsvReader reader(input, separator);
    // The header's own line was read before the reader started.
    for (ReadStatus read; (read = reader.next(record, lineNumber)) != ReadStatus::End;) {
        ++lineNumber;
        if (read != ReadStatus::Record) {
            return readFailure(err, read, lineNumber);
        }
        const auto fields = record.fields();
        if (fields.size() == 1 && fields[0].empty()) {
            continue; // a blank line
        }
        RowResult result;
        if (fields.size() != headerFields.size()) {
            result.message = lineMessage(lineNumber, text(TextId::BatchFieldCount));
        } else {
            std::array<std::string_view, ColumnCount> row;
            for (std::size_t c = 0; c < ColumnCount; ++c) {
                row[c] = trimmed(fields[where[c]]);
            }
            result = solveRow(tables, row);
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
