#include "catalogue/profile_line.h"

#include <array>
#include <cmath>
#include <optional>

#include "base/csv_reader.h"
#include "base/number_format.h"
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
constexpr std::array<std::string_view, ColumnCount> ColumnNames = {
    "name", "section", "length_m",    "invert_up_m",   "invert_down_m", "formula",
    "coef", "flow",    "ground_up_m", "ground_down_m", "loss_k"};
constexpr std::size_t RequiredColumns = GroundUp;

// Why a row makes no reach.
struct RowError {
    std::string message;
};

ProfileReach readRow(const SectionCatalogue& tables,
                     const std::array<std::optional<std::string_view>, ColumnCount>& row,
                     bool decimalComma) {
    ProfileReach reach;
    reach.name = std::string(*row[Name]);
    reach.section = std::string(*row[Section]);
    const auto spec = parseSectionSpec(*row[Section]);
    if (const auto* error = std::get_if<SpecError>(&spec)) {
        throw RowError{error->message};
    }
    const auto shape = specShape(tables, std::get<SectionSpec>(spec));
    if (!shape) {
        throw RowError{std::string(text(TextId::BatchNoSuchSection)) + std::string(*row[Section])};
    }
    reach.shape = *shape;
    const auto formula = formulaNamed(*row[Formula]);
    if (!formula) {
        throw RowError{std::string(text(TextId::BatchUnknownFormula)) + std::string(*row[Formula])};
    }
    // a number of the row, or nothing when its cell is empty or the column absent
    const auto number = [&](Column c) -> std::optional<double> {
        if (!row[c] || row[c]->empty()) {
            return std::nullopt;
        }
        const auto value = parseDecimal(*row[c], decimalComma);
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
    const bool sectionN = !coefficient && *formula == ResistanceFormula::Manning &&
                          shape->family == SectionFamily::Surveyed;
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

} // namespace

std::variant<std::vector<ProfileReach>, std::string> readProfileLine(const SectionCatalogue& tables,
                                                                     std::istream& in) {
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
        if (!where[c] && c < RequiredColumns) {
            return csvLineMessage(1, text(TextId::BatchMissingColumn), ColumnNames[c]);
        }
    }
    std::vector<ProfileReach> line;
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
        std::array<std::optional<std::string_view>, ColumnCount> row;
        for (std::size_t c = 0; c < ColumnCount; ++c) {
            if (where[c]) {
                row[c] = trimmedField(fields[*where[c]]);
            }
        }
        try {
            line.push_back(readRow(tables, row, header.separator == ';'));
        } catch (const RowError& e) {
            return csvLineMessage(lineNumber, ": ", e.message);
        }
    }
    return line;
}

} // namespace varenzo
