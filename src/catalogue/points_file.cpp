#include "catalogue/points_file.h"

#include <algorithm>
#include <vector>

#include "base/file_read.h"
#include "base/number_format.h"
#include "base/text_encoding.h"
#include "base/texts.h"

namespace varenzo {

namespace {

constexpr std::string_view Header[] = {"station_m", "elevation_m", "n"};
// Far more than 200 points need; a larger file is no points file.
constexpr std::uint64_t PointsFileLimit = 1 << 20;

std::vector<std::string_view> fields(std::string_view line, char separator) {
    std::vector<std::string_view> out;
    while (true) {
        const std::size_t end = line.find(separator);
        std::string_view field = line.substr(0, end);
        while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) {
            field.remove_prefix(1);
        }
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) {
            field.remove_suffix(1);
        }
        out.push_back(field);
        if (end == std::string_view::npos) {
            return out;
        }
        line.remove_prefix(end + 1);
    }
}

} // namespace

std::variant<SurveyedShape, std::string> parsePointsCsv(std::string_view name,
                                                        std::string_view content) {
    if (content.starts_with("\xEF\xBB\xBF")) {
        content.remove_prefix(3); // a spreadsheet's UTF-8 mark
    }
    const std::vector<std::string> lines = splitLines(content);
    const char separator = !lines.empty() && lines[0].find(';') != std::string::npos ? ';' : ',';
    const auto header =
        lines.empty() ? std::vector<std::string_view>{} : fields(lines[0], separator);
    if (header.size() != std::size(Header) || !std::equal(header.begin(), header.end(), Header)) {
        return std::string(name) + std::string(text(TextId::PointsFileHeader));
    }
    std::vector<SurveyPoint> points;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        const auto cells = fields(lines[i], separator);
        std::optional<double> values[3];
        if (cells.size() == 3) {
            for (std::size_t c = 0; c < 3; ++c) {
                values[c] = parseDecimal(cells[c], separator == ';');
            }
        }
        if (!values[0] || !values[1] || !values[2]) {
            return std::string(name) + std::string(text(TextId::PointsFileLine)) +
                   std::to_string(i + 1) + std::string(text(TextId::PointsFileNotThreeNumbers));
        }
        points.push_back({*values[0], *values[1], *values[2]});
    }
    if (std::string refusal = surveyRefusal(points); !refusal.empty()) {
        return std::string(name) + ": " + refusal;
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
