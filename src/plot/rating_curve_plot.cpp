#include "plot/rating_curve_plot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

#include "catalogue/section_description.h"
#include "engine/calculation.h"
#include "plot/chart_layer.h"
#include "shell/texts.h"

namespace {

constexpr std::uint16_t CurveColour = 1; // blue
constexpr std::uint16_t NoMarker = 0;

std::span<const double> depths(const AppState& state) {
    return std::span(state.RatingCurve.depth).first(RatingCurvePoints);
}

std::span<const double> flows(const AppState& state) {
    return std::span(state.RatingCurve.flow).first(RatingCurvePoints);
}

} // namespace

bool ratingCurveDrawable(const AppState& state) {
    const auto finite = [](double v) { return std::isfinite(v); };
    return std::ranges::all_of(depths(state), finite) &&
           std::ranges::all_of(flows(state), finite) && depths(state).back() > 0.0 &&
           std::ranges::max(flows(state)) > 0.0;
}

bool computeGraphCurve(AppState& state, MessageSink& messages) {
    if (state.SelectedSection.code < 1) {
        messages.showMessage(texts::NoSectionCode);
        return false;
    }
    computeRatingCurve(state, GraphSlope);
    if (!ratingCurveDrawable(state)) {
        messages.showMessage(texts::CurveNotDrawable);
        return false;
    }
    return true;
}

std::string ratingCurveTitle(const AppState& state) {
    return describeSection(state.SectionTables, static_cast<int>(state.SelectedSection.family),
                           state.SelectedSection.code);
}

void plotRatingCurve(const AppState& state, Plotter& plotter) {
    if (!ratingCurveDrawable(state)) {
        throw PlotRangeError(std::string(texts::CurveNotDrawable));
    }
    ChartState& chart = plotter.state().chart;
    chart.yLabelRoom = 1;
    chart.extraBottomRows = 0;
    plotter.openPlot();
    // The flow axis ends at the largest flow, which for pipes and ovoids lies below full depth.
    setAxes(plotter, texts::GraphDepthAxis, texts::GraphFlowAxis, CurveColour, 0.0, 0.0,
            depths(state).back(), std::ranges::max(flows(state)));
    plotSeries(plotter, RatingCurvePoints, depths(state), flows(state), true, true, NoMarker,
               CurveColour);
    drawTitle(plotter, ratingCurveTitle(state));
}

void installRatingCurvePlot(const AppState& state, Plotter& plotter) {
    plotter.state().PlotProcedure = [&state, &plotter] { plotRatingCurve(state, plotter); };
}

void redrawPlot(Plotter& plotter) {
    PlotState& plot = plotter.state();
    if (!plot.PlotProcedure) {
        return;
    }
    plot.PlotProcedure();
    plot.frame.worldMode = false;
    plotter.closePlot();
}

std::string dxfFileName(std::string name) {
    std::string ending = name.size() >= 4 ? name.substr(name.size() - 4) : name;
    std::ranges::transform(ending, ending.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (ending != texts::DxfExtension) {
        name += texts::DxfExtension;
    }
    return name;
}

bool exportDxf(Plotter& plotter, std::string_view chosenName) {
    PlotState& plot = plotter.state();
    if (!plot.PlotProcedure) {
        return false;
    }
    plot.PlotDevice = PlotDevice::DxfFile;
    plot.PlotFileName = dxfFileName(std::string(chosenName));
    try {
        redrawPlot(plotter);
    } catch (...) {
        plotter.abandonPlot();
        plot.PlotDevice = PlotDevice::Screen;
        throw;
    }
    plot.PlotDevice = PlotDevice::Screen;
    return !plot.StopFlag;
}
