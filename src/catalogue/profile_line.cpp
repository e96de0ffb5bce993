#include "catalogue/profile_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>

#include "base/csv_reader.h"
#include "base/number_format.h"
#include "base/text_encoding.h"
#include "base/texts.h"
#include "catalogue/section_form.h"
#include "engine/formulas.h"

namespace varenzo {

namespace {

enum Column {
    Name,
    Section,
    Length,
    InvertUp,
    InvertDown,
    Formula,
    Coef,
    Flow,
    GroundUp,
    GroundDown,
    LossK,
    ColumnCount
};
static_assert(ColumnCount == ProfileLineColumnCount && GroundUp == ProfileLineRequiredColumns);
constexpr const auto& ColumnNames = ProfileLineColumns;

// Why a row makes no reach.
struct RowError {
    std::string message;
};

// A row's cells, trimmed; empty where the file has not the column.
using RowCells = std::array<std::string_view, ColumnCount>;

// The reach of `row`; a relative file that its section names is read from `filesFolder`.
ProfileReach readRow(const SectionCatalogue& tables, const RowCells& row, bool decimalComma,
                     const std::filesystem::path& filesFolder) {
    ProfileReach reach;
    reach.name = std::string(row[Name]);
    reach.section = std::string(row[Section]);
    const auto spec = parseSectionSpec(row[Section], filesFolder);
    if (const auto* error = std::get_if<SpecError>(&spec)) {
        throw RowError{error->message};
    }
    const auto shape = specShape(tables, std::get<SectionSpec>(spec));
    if (!shape) {
        throw RowError{std::string(text(TextId::BatchNoSuchSection)) + std::string(row[Section])};
    }
    reach.shape = *shape;
    const auto formula = formulaNamed(row[Formula]);
    if (!formula) {
        throw RowError{std::string(text(TextId::BatchUnknownFormula)) + std::string(row[Formula])};
    }
    // a number of the row, or nothing when its cell is empty or the column absent
    const auto number = [&](Column c) -> std::optional<double> {
        if (row[c].empty()) {
            return std::nullopt;
        }
        const auto value = parseDecimal(row[c], decimalComma);
        if (!value || !std::isfinite(*value)) {
            throw RowError{std::string(ColumnNames[c]) +
                           std::string(text(TextId::ProfileNotANumber))};
        }
        return value;
    };
    const auto required = [&](Column c) {
        const auto value = number(c);
        if (!value) {
            throw RowError{std::string(ColumnNames[c]) +
                           std::string(text(TextId::ProfileNotANumber))};
        }
        return *value;
    };
    reach.length = required(Length);
    reach.invertUp = required(InvertUp);
    reach.invertDown = required(InvertDown);
    reach.flow = required(Flow);
    const auto coefficient = number(Coef);
    // without a coefficient Pvc needs none and Manning on a surveyed section takes its points' n
    const bool sectionN = !coefficient && takesSectionN(*formula, shape->family);
    if (!coefficient && *formula != ResistanceFormula::Pvc && !sectionN) {
        throw RowError{"coef: " + std::string(text(TextId::CoefficientNotANumber))};
    }
    reach.roughness = {*formula, coefficient.value_or(0.0), sectionN};
    reach.groundUp = number(GroundUp);
    reach.groundDown = number(GroundDown);
    // one ground level serves both ends
    if (!reach.groundUp || !reach.groundDown) {
        reach.groundUp = reach.groundUp ? reach.groundUp : reach.groundDown;
        reach.groundDown = reach.groundUp;
    }
    reach.lossCoefficient = number(LossK).value_or(0.0);
    return reach;
}

// Reads the CSV in `in` row by row, handing each row that is not blank to `take` with its line
// and whether its numbers may have a decimal comma. The message that refuses the file, naming
// its line, or the first that `take` returns; nothing when every row was taken.
template <typename Take> std::optional<std::string> readRows(std::istream& in, Take take) {
    std::streambuf& input = *in.rdbuf();
    auto opened = readCsvHeader(input);
    if (auto* failure = std::get_if<std::string>(&opened)) {
        return std::move(*failure);
    }
    const CsvHeader& header = std::get<CsvHeader>(opened);
    const auto names = header.names.fields();
    std::array<std::optional<std::size_t>, ColumnCount> where{};
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        where[c] = findCsvColumn(names, ColumnNames[c]);
        if (!where[c] && c < ProfileLineRequiredColumns) {
            return csvLineMessage(1, text(TextId::BatchMissingColumn), ColumnNames[c]);
        }
    }
    CsvRecord record;
    CsvReader reader(input, header.separator);
    long lineNumber = 1;
    for (CsvReadStatus read; (read = reader.next(record, lineNumber)) != CsvReadStatus::End;) {
        ++lineNumber;
        if (read != CsvReadStatus::Record) {
            return csvReadFailure(read, lineNumber);
        }
        const auto fields = record.fields();
        if (fields.size() == 1 && fields[0].empty()) {
            continue; // a blank line
        }
        if (fields.size() != names.size()) {
            return csvLineMessage(lineNumber, text(TextId::BatchFieldCount));
        }
        RowCells row{};
        for (std::size_t c = 0; c < ColumnCount; ++c) {
            if (where[c]) {
                row[c] = trimmedField(fields[*where[c]]);
            }
        }
        if (auto refusal = take(row, lineNumber, header.separator == ';')) {
            return refusal;
        }
    }
    return std::nullopt;
}

// The reach of `row`, or nothing after the message naming `line` is put into `refusal`.
std::optional<ProfileReach> reachOf(const SectionCatalogue& tables, const RowCells& row, long line,
                                    bool decimalComma, const std::filesystem::path& filesFolder,
                                    std::string& refusal) {
    try {
        return readRow(tables, row, decimalComma, filesFolder);
    } catch (const RowError& e) {
        refusal = csvLineMessage(line, ": ", e.message);
        return std::nullopt;
    }
}

bool hasDecimalComma(const ProfileLineCells::Row& row) {
    for (std::size_t c = Length; c < ColumnCount; ++c) {
        if (c != Formula && row[c].find(',') != std::string::npos) {
            return true;
        }
    }
    return false;
}

// `cell` as a field of a CSV separated by `separator`.
std::string csvField(std::string_view cell, char separator) {
    if (cell.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string_view::npos) {
        return std::string(cell);
    }
    std::string quoted = "\"";
    for (const char c : cell) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

} // namespace

std::variant<ProfileLineCells, std::string> readProfileLineCells(std::istream& in) {
    ProfileLineCells cells;
    const auto refusal = readRows(in, [&](const RowCells& row, long line, bool decimalComma) {
        ProfileLineCells::Row& kept = cells.rows.emplace_back();
        std::ranges::copy(row, kept.begin());
        cells.lines.push_back(line);
        cells.decimalComma = decimalComma;
        return std::optional<std::string>();
    });
    if (refusal) {
        return *refusal;
    }
    return cells;
}

std::variant<std::vector<ProfileReach>, std::string>
profileReaches(const SectionCatalogue& tables, const ProfileLineCells& cells,
               const std::filesystem::path& filesFolder) {
    std::vector<ProfileReach> line;
    std::string refusal;
    for (std::size_t i = 0; i < cells.rows.size(); ++i) {
        RowCells row;
        for (std::size_t c = 0; c < ColumnCount; ++c) {
            row[c] = trimmedField(cells.rows[i][c]);
        }
        const long where = i < cells.lines.size() ? cells.lines[i] : static_cast<long>(i) + 1;
        auto reach = reachOf(tables, row, where, cells.decimalComma, filesFolder, refusal);
        if (!reach) {
            return refusal;
        }
        line.push_back(std::move(*reach));
    }
    return line;
}

std::variant<std::vector<ProfileReach>, std::string> readProfileLine(const SectionCatalogue& tables,
                                                                     std::istream& in) {
    std::vector<ProfileReach> line;
    std::string refusal;
    const auto failure = readRows(in, [&](const RowCells& row, long where, bool decimalComma) {
        auto reach = reachOf(tables, row, where, decimalComma, {}, refusal);
        if (!reach) {
            return std::optional(refusal);
        }
        line.push_back(std::move(*reach));
        return std::optional<std::string>();
    });
    if (failure) {
        return *failure;
    }
    return line;
}

std::string profileLineCsv(const ProfileLineCells& cells) {
    const bool comma = std::ranges::any_of(cells.rows, hasDecimalComma);
    const char separator = comma ? ';' : ',';
    std::string csv;
    for (std::size_t c = 0; c < ColumnCount; ++c) {
        csv += (c > 0 ? std::string(1, separator) : std::string()) + std::string(ColumnNames[c]);
    }
    csv += '\n';
    for (const ProfileLineCells::Row& row : cells.rows) {
        for (std::size_t c = 0; c < ColumnCount; ++c) {
            csv +=
                (c > 0 ? std::string(1, separator) : std::string()) + csvField(row[c], separator);
        }
        csv += '\n';
    }
    return csv;
}

std::vector<std::vector<std::string>> tabSeparatedCells(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : splitLines(text)) {
        std::vector<std::string>& row = rows.emplace_back();
        std::string_view rest = line;
        while (true) {
            const std::size_t tab = rest.find('\t');
            row.emplace_back(rest.substr(0, tab));
            if (tab == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(tab + 1);
        }
    }
    // a spreadsheet ends its copy with a line break
    while (!rows.empty() && rows.back().size() == 1 && rows.back()[0].empty()) {
        rows.pop_back();
    }
    return rows;
}

} // namespace varenzo
