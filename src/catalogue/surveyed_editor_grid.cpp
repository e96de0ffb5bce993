#include "catalogue/surveyed_editor_grid.h"

#include "base/number_format.h"
#include "base/texts.h"

namespace varenzo {

namespace {

constexpr int CaptionCodeWidth = 2;

std::optional<double> cellNumber(const std::string& cell) {
    return parseDecimal(cell, true);
}

} // namespace

std::array<std::string_view, 3> surveyedEditorHeaders() {
    return {text(TextId::SurveyedHeaderStation), text(TextId::SurveyedHeaderElevation),
            text(TextId::SurveyedHeaderN)};
}

GridRow surveyPointRow(const SurveyPoint& point) {
    return {shortestDecimal(point.station), shortestDecimal(point.elevation),
            shortestDecimal(point.n)};
}

std::string surveyedEditorCaption(int code) {
    return std::string(text(TextId::SurveyedEditorCaption)) + intField(code, CaptionCodeWidth);
}

std::vector<SurveyPoint> readablePoints(std::span<const GridRow> rows) {
    std::vector<SurveyPoint> points;
    for (const GridRow& row : rows) {
        const auto x = cellNumber(row[0]);
        const auto z = cellNumber(row[1]);
        const auto n = cellNumber(row[2]);
        if (x && z && n) {
            points.push_back({*x, *z, *n});
        }
    }
    return points;
}

std::variant<std::vector<SurveyPoint>, SurveyedPageRefusal>
readSurveyedPage(std::span<const GridRow> rows) {
    const auto headers = surveyedEditorHeaders();
    std::vector<SurveyPoint> points;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double values[3];
        for (std::size_t c = 0; c < 3; ++c) {
            const auto value = cellNumber(rows[r][c]);
            if (!value) {
                return SurveyedPageRefusal{{static_cast<int>(r) + 1, static_cast<int>(c) + 1},
                                           std::string(text(TextId::SurveyedCellNotANumber)) +
                                               std::to_string(r + 1) +
                                               std::string(text(TextId::UnstorableCellColumn)) +
                                               std::string(headers[c]) + "!"};
            }
            values[c] = *value;
        }
        points.push_back({values[0], values[1], values[2]});
    }
    if (points.empty()) {
        return points;
    }
    if (auto fault = surveyFault(points)) {
        return SurveyedPageRefusal{{static_cast<int>(fault->point) + 1, fault->value + 1},
                                   std::move(fault->message)};
    }
    return points;
}

void storeSurveyedPage(SurveyedSection& section, std::string_view name,
                       std::vector<SurveyPoint> points) {
    section.name = archiveNameLine(name, SurveyedNameWidth);
    section.shape = SurveyedShape(std::move(points));
}

} // namespace varenzo
