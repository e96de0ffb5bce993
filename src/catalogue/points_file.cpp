#include "catalogue/points_file.h"

#include <algorithm>
#include <streambuf>
#include <vector>

#include "base/csv_reader.h"
#include "base/file_read.h"
#include "base/number_format.h"
#include "base/texts.h"

namespace varenzo {

namespace {

constexpr std::string_view Header[] = {"station_m", "elevation_m", "n"};
// Far more than 200 points need; a larger file is no points file.
constexpr std::uint64_t PointsFileLimit = 1 << 20;

// A streambuf over bytes held elsewhere.
struct ViewBuffer : std::streambuf {
    explicit ViewBuffer(std::string_view bytes) {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

} // namespace

std::variant<SurveyedShape, std::string> parsePointsCsv(std::string_view name,
                                                        std::string_view content) {
    const std::string file(name);
    const auto refuse = [&](long line, TextId why) {
        return file + std::string(text(TextId::PointsFileLine)) + std::to_string(line) +
               std::string(text(why));
    };
    ViewBuffer input(content);
    // read as the batch and the line of reaches are: a UTF-8 mark, the columns by their names
    // in any case and order with blanks around them, quoted fields
    auto opened = readCsvHeader(input);
    if (std::holds_alternative<std::string>(opened)) {
        return file + std::string(text(TextId::PointsFileHeader));
    }
    const CsvHeader& header = std::get<CsvHeader>(opened);
    std::size_t where[std::size(Header)];
    for (std::size_t c = 0; c < std::size(Header); ++c) {
        const auto column = findCsvColumn(header.names.fields(), Header[c]);
        if (!column) {
            return file + std::string(text(TextId::PointsFileHeader));
        }
        where[c] = *column;
    }
    std::vector<SurveyPoint> points;
    CsvRecord record;
    CsvReader reader(input, header.separator);
    long line = 1;
    for (CsvReadStatus read; (read = reader.next(record, line)) != CsvReadStatus::End;) {
        ++line;
        if (read != CsvReadStatus::Record) {
            return file + ": " + csvReadFailure(read, line);
        }
        const auto cells = record.fields();
        if (std::all_of(cells.begin(), cells.end(),
                        [](const std::string& cell) { return trimmedField(cell).empty(); })) {
            continue; // a blank line, or one of separators alone
        }
        std::optional<double> values[3];
        for (std::size_t c = 0; c < 3; ++c) {
            if (where[c] < cells.size()) {
                values[c] = parseDecimal(trimmedField(cells[where[c]]), header.separator == ';');
            }
        }
        // a field past the header's is allowed only empty: a trailing separator
        const bool extra =
            cells.size() > header.names.size &&
            std::any_of(cells.begin() + static_cast<long>(header.names.size), cells.end(),
                        [](const std::string& cell) { return !trimmedField(cell).empty(); });
        if (!values[0] || !values[1] || !values[2] || extra) {
            return refuse(line, TextId::PointsFileNotThreeNumbers);
        }
        points.push_back({*values[0], *values[1], *values[2]});
    }
    if (std::string refusal = surveyRefusal(points); !refusal.empty()) {
        return file + ": " + refusal;
    }
    return SurveyedShape(std::move(points));
}

std::variant<SurveyedShape, std::string> readPointsFile(const std::string& path) {
    const FileRead file = readRegularFile(path, PointsFileLimit);
    switch (file.status) {
    case FileReadStatus::Read:
        return parsePointsCsv(path, file.bytes);
    case FileReadStatus::TooLarge:
        return path + std::string(text(TextId::PointsFileTooLarge));
    default:
        return readRefusal(path, file);
    }
}

} // namespace varenzo
