#include "plot/rating_curve_plot.h"

#include "base/atomic_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <span>

#include "base/texts.h"
#include "catalogue/section_description.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"
#include "plot/chart_layer.h"

namespace varenzo {

namespace {

constexpr std::uint16_t CurveColour = 1; // blue
constexpr std::uint16_t NoMarker = 0;

std::span<const double> depths(const RatingCurveTable& curve) {
    return std::span(curve.depth).first(RatingCurvePoints);
}

std::span<const double> flows(const RatingCurveTable& curve) {
    return std::span(curve.flow).first(RatingCurvePoints);
}

} // namespace

bool ratingCurveDrawable(const RatingCurveTable& curve) {
    const auto finite = [](double v) { return std::isfinite(v); };
    return std::ranges::all_of(depths(curve), finite) &&
           std::ranges::all_of(flows(curve), finite) && depths(curve).back() > 0.0 &&
           std::ranges::max(flows(curve)) > 0.0;
}

bool computeGraphCurve(const CatalogueState& catalogue, CalculationState& calculation,
                       MessageSink& messages, double slope) {
    if (!catalogue.sectionSelected()) {
        messages.showMessage(text(TextId::NoSectionCode));
        return false;
    }
    if (const auto refusal = coefficientRefusal(calculation.roughness()); !refusal.empty()) {
        messages.showMessage(refusal);
        return false;
    }
    if (const auto refusal = slopeRefusal(slope); !refusal.empty()) {
        messages.showMessage(refusal);
        return false;
    }
    const auto shape = catalogue.selectedShape();
    calculation.RatingCurve =
        shape ? computeRatingCurve(*shape, calculation.roughness(), slope) : RatingCurveTable{};
    if (!ratingCurveDrawable(calculation.RatingCurve)) {
        messages.showMessage(text(TextId::CurveNotDrawable));
        return false;
    }
    return true;
}

std::string ratingCurveTitle(const CatalogueState& catalogue) {
    return describeSelectedSection(catalogue);
}

std::string ratingCurveSubtitle(Roughness roughness, double slope) {
    // The shortest plain decimals that read back as the value, whatever the locale.
    const auto number = [](double v) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr;
        return std::string(text, end);
    };
    const FormulaEntry& formula = formulaEntry(roughness.formula);
    std::string line(text(formula.item));
    if (roughness.sectionN) {
        line += text(TextId::GraphSectionN);
    } else if (formula.takesCoefficient) {
        line += std::string(text(formula.graphCoefficient)) + number(roughness.coefficient);
    }
    return line + std::string(text(TextId::GraphSlope)) + number(slope);
}

void plotRatingCurve(const CatalogueState& catalogue, const RatingCurveTable& curve,
                     Plotter& plotter, std::string_view subtitle) {
    if (!ratingCurveDrawable(curve)) {
        throw PlotRangeError(std::string(text(TextId::CurveNotDrawable)));
    }
    ChartState& chart = plotter.state().chart;
    chart.yLabelRoom = 1;
    chart.extraBottomRows = subtitle.empty() ? 0 : SubtitleRows;
    plotter.openPlot();
    // The flow axis ends at the largest flow, which for pipes and ovoids lies below full depth.
    setAxes(plotter, text(TextId::GraphDepthAxis), text(TextId::GraphFlowAxis), CurveColour, 0.0,
            0.0, depths(curve).back(), std::ranges::max(flows(curve)));
    plotSeries(plotter, RatingCurvePoints, depths(curve), flows(curve), true, true, NoMarker,
               CurveColour);
    drawTitle(plotter, ratingCurveTitle(catalogue), subtitle);
}

void installRatingCurvePlot(const CatalogueState& catalogue, const RatingCurveTable& curve,
                            Plotter& plotter, std::string subtitle) {
    plotter.state().PlotProcedure = [&catalogue, &curve, &plotter, subtitle] {
        plotRatingCurve(catalogue, curve, plotter, subtitle);
    };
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
    if (isStandardOutput(name)) {
        return name;
    }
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

} // namespace varenzo
