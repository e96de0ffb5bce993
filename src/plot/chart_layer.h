#pragma once
// The chart layer: axis ranges rounded outwards to a 1-2-5 step, both axes with arrow heads,
// ticks, tick labels and titles, a point series and a title, all drawn through the device
// layer so the same chart fits the screen, a printer page and a DXF file.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "plot/device_layer.h"

namespace varenzo {

// 1, 2 and 5 times 10^k for k = -5 to 7, then 10^8. Numbered from 1 in rangeIndex.
inline constexpr std::array<double, 40> NiceSteps = {
    1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 5e-4, 1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2, 1e-1, 2e-1,
    5e-1, 1e0,  2e0,  5e0,  1e1,  2e1,  5e1,  1e2,  2e2,  5e2,  1e3,  2e3,  5e3,  1e4,
    2e4,  5e4,  1e5,  2e5,  5e5,  1e6,  2e6,  5e6,  1e7,  2e7,  5e7,  1e8};

// The entry k (from 1) with NiceSteps[k] <= d < NiceSteps[k + 1]; 1 below the table, 40 at its
// last entry and beyond (and for NaN).
int rangeIndex(double d);

struct NiceRange {
    double lo = 0.0;
    double hi = 0.0;
    double step = 0.0; // a twentieth of the table entry above the range's width
};
// The range rounded outwards to whole steps; a bound already on a step still moves out by one.
// A width of 10^8 or more has no step: PlotRangeError.
NiceRange niceRange(double vMin, double vMax);

enum class Axis { X, Y };
// The text of the tick at v on an axis with ticks every `step`; on the y axis right-aligned
// in 8 characters.
std::string formatTickLabel(double v, double step, Axis axis);

// Rounds the ranges, lays the chart out on the current device, selects `colour` and draws both
// axes. Titles keep their first 10 characters.
void setAxes(Plotter& plotter, std::string_view xTitle, std::string_view yTitle,
             std::uint16_t colour, double xMin, double yMin, double xMax, double yMax);
// The first n points (at most 60) in world units, joined by lines and/or marked, after setAxes.
void plotSeries(Plotter& plotter, int n, std::span<const double> xs, std::span<const double> ys,
                bool join, bool markers, std::uint16_t markerKind, std::uint16_t colour);
// The first 80 characters of `title` under the x axis labels, at the left margin, and those of
// `subtitle`, when there is one, on the line under it; on paper in a font small enough to keep
// both inside the page's margins. The chart needs SubtitleRows of extraBottomRows for a
// subtitle.
void drawTitle(Plotter& plotter, std::string_view title, std::string_view subtitle = {});
inline constexpr std::uint8_t SubtitleRows = 3;

} // namespace varenzo
