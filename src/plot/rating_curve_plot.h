#pragma once
// The graph window's drawing: the rating curve of the selected section (depth across, flow
// up), run on whichever device is current, and the commands that run it.
#include <string>
#include <string_view>
#include <utility>

#include "base/user_interface.h"
#include "catalogue/section_tables.h"
#include "engine/engine_types.h"
#include "plot/device_layer.h"

namespace varenzo {

// The pictures the graph command's curve can be saved as.
enum class PictureFormat {
    Png, // the graph window's screen, 1024 x 768 pixels
    Pdf  // the printed page
};

// The slope of the graph command's curve (plain ratio).
inline constexpr double GraphSlope = 0.0001;

// Whether a rating curve can be drawn: all its values finite, and a positive last depth and a
// positive largest flow, so that neither axis is zero wide. The graph window shows
// text(TextId::CurveNotDrawable) instead of a curve that cannot.
bool ratingCurveDrawable(const RatingCurveTable& curve);

// The graph command's curve: RatingCurve of the selected section at `slope` (plain ratio; the
// graph window's field, GraphSlope at first) with the selected formula and coefficient. False,
// with the reason told through `messages`, when no section is selected
// (text(TextId::NoSectionCode), nothing computed), when the coefficient or the slope is out of
// its range, or when the curve cannot be drawn (text(TextId::CurveNotDrawable): an empty entry,
// a section that carries nothing).
bool computeGraphCurve(const CatalogueState& catalogue, CalculationState& calculation,
                       MessageSink& messages, double slope = GraphSlope);

// The description of the selected section: the plot's title and the graph window's caption.
std::string ratingCurveTitle(const CatalogueState& catalogue);

// The line under the plot's title: the formula, its coefficient (none for Pvc) and the slope,
// "manning n=0.013  J=0.0001".
std::string ratingCurveSubtitle(Roughness roughness, double slope);

// Draws `curve`, the rating curve of the selected section, through `plotter` on its current
// device, from openPlot to the title and the `subtitle` under it.
// A curve that is not drawable raises PlotRangeError with text(TextId::CurveNotDrawable) before
// anything is opened.
void plotRatingCurve(const CatalogueState& catalogue, const RatingCurveTable& curve,
                     Plotter& plotter, std::string_view subtitle = {});

// Makes plotRatingCurve, drawing `curve` with `subtitle` through `plotter`, the PlotProcedure.
// The first three must outlive every later redraw.
void installRatingCurvePlot(const CatalogueState& catalogue, const RatingCurveTable& curve,
                            Plotter& plotter, std::string subtitle = {});

// The rating-curve plot installed for as long as this object lives. The PlotProcedure draws
// through `plotter`, so it is emptied again before the plotter can go.
class ScopedRatingCurvePlot {
  public:
    ScopedRatingCurvePlot(const CatalogueState& catalogue, const RatingCurveTable& curve,
                          Plotter& plotter, std::string subtitle = {})
        : plot_(plotter.state()) {
        installRatingCurvePlot(catalogue, curve, plotter, std::move(subtitle));
    }
    ~ScopedRatingCurvePlot() { plot_.PlotProcedure = nullptr; }
    ScopedRatingCurvePlot(const ScopedRatingCurvePlot&) = delete;
    ScopedRatingCurvePlot& operator=(const ScopedRatingCurvePlot&) = delete;

  private:
    PlotState& plot_;
};

// Runs the PlotProcedure once on the current device and closes the drawing; nothing when no
// procedure is installed.
void redrawPlot(Plotter& plotter);

// The name a chosen DXF file name is saved under: ".DXF" is appended unless the name already
// ends in ".dxf", in any case of letters.
std::string dxfFileName(std::string name);

// Saves the PlotProcedure's drawing as DXF under dxfFileName(chosenName). The device is the
// screen again afterwards, also when PlotRangeError abandons the drawing (rethrown, no file
// written). False when no file was written; the reason has been shown through the plotter's
// message sink.
bool exportDxf(Plotter& plotter, std::string_view chosenName);

} // namespace varenzo
