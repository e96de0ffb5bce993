#pragma once
// What the surveyed-section editor shows and takes back: the cells of its grid of points, the
// check that they make a section, and the copy of a page into the table.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/section_editor_grid.h"
#include "catalogue/section_tables.h"

namespace varenzo {

// The grid's headers: x, z and n.
std::array<std::string_view, 3> surveyedEditorHeaders();

// A point as the grid shows it: the shortest decimals that read back as its values.
GridRow surveyPointRow(const SurveyPoint& point);

// The window's caption for section `code`.
std::string surveyedEditorCaption(int code);

// The points of the grid's rows as far as they read (for the drawing while the user types):
// a row with a cell that is no number is left out.
std::vector<SurveyPoint> readablePoints(std::span<const GridRow> rows);

// A page that cannot be stored: the cell to make current and the message.
struct SurveyedPageRefusal {
    GridCell cell;
    std::string message;
};

// The points of a page, or why it cannot be stored: a cell that is no number (a decimal
// comma reads as the point), or points that make no section. A page without rows is a free
// entry.
std::variant<std::vector<SurveyPoint>, SurveyedPageRefusal>
readSurveyedPage(std::span<const GridRow> rows);

// Copies a page into `section`: the name as the archive gives it back (one line, its first
// 40 characters) and the points.
void storeSurveyedPage(SurveyedSection& section, std::string_view name,
                       std::vector<SurveyPoint> points);

} // namespace varenzo
