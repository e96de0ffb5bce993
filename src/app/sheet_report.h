#pragma once
// The report of a calculation sheet, "Relazione di calcolo": one page drawn through a drawing
// surface, sized from its page. The title, date and notes; the section drawn to scale with the
// water at the computed depth and its main dimensions; the given and computed values with
// their units; the hydraulic details; the rating curve with the working point marked.
#include <string>

#include "app/calculation_sheet.h"
#include "plot/drawing_surface.h"

namespace varenzo {

// The fonts of the report: a proportional one for its texts, a fixed one for the details,
// whose columns are aligned with blanks.
inline constexpr std::string_view ReportFont = "Liberation Sans";
inline constexpr std::string_view ReportFixedFont = "Liberation Mono";

// Draws the report of `sheet`, with the results it stores, on `page`.
void drawSheetReport(const CalculationSheet& sheet, DrawingSurface& page);

// The document's title: the sheet's title, or the report's heading when it has none.
std::string sheetReportTitle(const CalculationSheet& sheet);

} // namespace varenzo
