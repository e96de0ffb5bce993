#include "plot/chart_layer.h"

#include <algorithm>
#include <cmath>

#include "base/number_format.h"
#include "base/text_encoding.h"

namespace varenzo {

namespace {

constexpr int MaxSeriesPoints = 60;
constexpr std::size_t TitleCharacters = 10;
constexpr std::size_t PlotTitleCharacters = 80;
constexpr int PrinterTitleSize = 18;   // points
constexpr int PrinterTitleSizeMin = 8; // points: still legible on paper
constexpr std::size_t XLabelCharacters = 8;
constexpr std::size_t YFieldWidth = 8;

// Tick values are xMin + i * step and carry binary noise (0.1 * 30 is 3.0000000000000004):
// a value that close to a whole number is one.
bool isWhole(double v) {
    return std::fabs(v - std::round(v)) <= 1e-9 * std::max(1.0, std::fabs(v));
}

// The whole steps in v (>= 0): a bound on a step counts it whole, although binary noise may
// leave it a hair below (0.3 / 0.025 is 11.999999999999998), so that it still moves out by one.
double wholeSteps(double v, double step) {
    const double q = v / step;
    return isWhole(q) ? std::round(q) : std::trunc(q);
}

double roundDown(double v, double step) {
    if (v > 0.0) {
        return wholeSteps(v, step) * step;
    }
    if (v < 0.0) {
        return -(wholeSteps(-v, step) + 1.0) * step;
    }
    return 0.0;
}

double roundUp(double v, double step) {
    if (v > 0.0) {
        return (wholeSteps(v, step) + 1.0) * step;
    }
    if (v < 0.0) {
        return -wholeSteps(-v, step) * step;
    }
    return 0.0;
}

// Decimals of a fractional tick value: one more than the step's decade needs, so 2 for steps
// from 0.1, 3 from 0.01, 4 from 0.001, 5 from 0.0001 and so on; 1 for a step of exactly 1 and
// none for larger steps. Labels fall on every second tick, which these decimals always tell
// apart.
int tickDecimals(double step) {
    if (step > 1.0) {
        return 0;
    }
    int decimals = 1;
    for (double decade = 1.0; step < decade * (1.0 - 1e-9) && decimals < 15; decade /= 10.0) {
        ++decimals;
    }
    return decimals;
}

std::string tickNumber(double v, double step) {
    // Values this close to zero are rounding noise around a zero tick, and read 0 (never -0).
    // The bound is 0.0001 but at most a tenth of the step, so that on a tiny step (0.00005) the
    // first labelled tick (0.0001) does not read 0 like the zero beside it.
    if (std::fabs(v) <= std::min(0.0001, step / 10.0)) {
        return "0";
    }
    const bool whole = isWhole(v);
    std::string text = std::fabs(v) >= 999999.0 ? fixedField(v, 7, 0)
                                                : fixedField(v, 8, whole ? 0 : tickDecimals(step));
    text.erase(0, text.find_first_not_of(' '));
    if (!whole && text.find('.') != std::string::npos) {
        // The point stays even when no decimal is left after it.
        text.erase(text.find_last_not_of('0') + 1);
    }
    return text;
}

// A tick: a line from the axis at (x, y) to (toX, toY).
void tick(Plotter& p, double x, double y, double toX, double toY) {
    p.moveTo(x, y);
    p.drawLine(x, y, toX, toY);
}

void chartLayout(Plotter& p, double xMin, double yMin, double xMax, double yMax) {
    DeviceFrame& f = p.state().frame;
    ChartState& c = p.state().chart;
    f.worldMode = false;
    c.tickLength = f.charHeight;
    f.originX = c.yLabelRoom * ChartState::labelColumns * f.charWidth + f.marginX;
    f.originY = (ChartState::bottomRows + c.extraBottomRows) * f.charHeight + f.marginY;
    p.setWorld(xMin, xMax, yMin, yMax);
    c.axisRow = f.originY;
}

void drawXAxis(Plotter& p) {
    const DeviceFrame& f = p.state().frame;
    ChartState& c = p.state().chart;
    // A long title is written short but placed, and keeps labels away, as if written whole.
    const double L = static_cast<double>(characterCount(c.xLabel));
    c.xLabel = firstCharacters(c.xLabel, XLabelCharacters);
    const int n = static_cast<int>(std::trunc((f.xMax - f.xMin) / c.xStep));

    const double cw = f.charWidth;
    const double E = f.originX + f.plotWidth;
    p.drawLine(f.originX, f.originY, E, f.originY);
    p.drawLine(E, f.originY, E - 1.5 * cw, f.originY - cw);
    p.drawLine(E - 1.5 * cw, f.originY - cw, E - 1.5 * cw, f.originY + cw);
    p.drawLine(E - 1.5 * cw, f.originY + cw, E, f.originY);

    const double labelRow = c.axisRow - c.tickLength - 1.25 * f.charHeight;
    // Every labelled tick keeps its label: when one would reach the title at the end of the
    // labels' row, the title stands above the axis instead, left of the arrow, where a rising
    // curve is not (on the screen and paper a text hangs below its position, in DXF it stands
    // on it).
    const int lastLabelled = (n - 1) / ChartState::tickLabelEvery * ChartState::tickLabelEvery;
    const bool titleAbove =
        n > 0 && f.originX + lastLabelled * c.xStep * f.xScale > f.deviceWidth - (L + 5.0) * cw;
    for (int i = 0; i <= n; ++i) {
        const double px = f.originX + i * c.xStep * f.xScale;
        if (i % ChartState::tickLabelEvery != 0) {
            tick(p, px, c.axisRow, px, c.axisRow - 0.6 * c.tickLength);
        } else if (i < n) {
            const std::string label = formatTickLabel(f.xMin + i * c.xStep, c.xStep, Axis::X);
            tick(p, px, c.axisRow, px, c.axisRow - c.tickLength);
            p.outText(label, px - cw, labelRow);
        }
    }
    const bool dxf = p.state().PlotDevice == PlotDevice::DxfFile;
    p.outText(c.xLabel, f.deviceWidth - (L + 2.0) * cw,
              titleAbove ? f.originY + (dxf ? 0.5 : 1.5) * f.charHeight : labelRow);
}

void drawYAxis(Plotter& p) {
    const DeviceFrame& f = p.state().frame;
    const ChartState& c = p.state().chart;
    const bool dxf = p.state().PlotDevice == PlotDevice::DxfFile;
    const int m = static_cast<int>(std::trunc((f.yMax - f.yMin) / c.yStep));

    const double X0 = f.originX;
    const double cw = f.charWidth;
    const double T = f.originY + f.plotHeight;
    p.drawLine(X0, f.originY, X0, T);
    p.drawLine(X0, T, X0 - cw, T - cw);
    p.drawLine(X0 - cw, T - cw, X0 + cw, T - cw);
    p.drawLine(X0 + cw, T - cw, X0, T);

    // On the screen and paper a text hangs below its position, in DXF it stands on it.
    const double shift = dxf ? 0.0 : 1.05 * cw;
    const double labelColumn = std::max(0.0, X0 - 7.0 * cw - c.tickLength - (dxf ? cw : 0.0));
    const double titleRow = f.deviceHeight - 1.5 * f.charHeight;
    // The title stands over the labels' column, a text's height above the highest label (a
    // text is up to two rows tall on the screen and paper, one in DXF); when a label would come
    // nearer, the title stands right of the arrow instead, where a rising curve is not, and
    // every labelled tick keeps its label.
    const double highestLabel = titleRow - (dxf ? 1.0 : 2.0) * f.charHeight;
    const int lastLabelled = (m - 1) / ChartState::tickLabelEvery * ChartState::tickLabelEvery;
    const bool titleBeside =
        m > 0 && f.originY + f.yScale * c.yStep * lastLabelled + shift > highestLabel;
    for (int i = 0; i <= m; ++i) {
        const double py = f.originY + f.yScale * c.yStep * i;
        if (i % ChartState::tickLabelEvery != 0) {
            tick(p, X0, py, X0 - 0.75 * c.tickLength, py);
        } else if (i < m) {
            const std::string label = formatTickLabel(f.yMin + i * c.yStep, c.yStep, Axis::Y);
            tick(p, X0, py, X0 - c.tickLength, py);
            p.outText(label.substr(1, 7), labelColumn, py + shift);
        }
    }
    p.outText(c.yLabel, titleBeside ? X0 + 1.5 * cw : X0 - 7.0 * cw - c.tickLength - 1.5 * cw,
              titleRow);
}

void drawAxes(Plotter& p) {
    if (p.state().chart.xAxisEnabled == 1) {
        drawXAxis(p);
    }
    drawYAxis(p);
}

} // namespace

int rangeIndex(double d) {
    if (d < NiceSteps.front()) {
        return 1;
    }
    for (int k = 1; k < static_cast<int>(NiceSteps.size()); ++k) {
        if (d < NiceSteps[k]) {
            return k; // NiceSteps[k - 1] <= d, counted from 0
        }
    }
    return static_cast<int>(NiceSteps.size());
}

NiceRange niceRange(double vMin, double vMax) {
    const int k = rangeIndex(std::fabs(vMax - vMin));
    if (k >= static_cast<int>(NiceSteps.size())) {
        throw PlotRangeError("Range check error: axis range too wide");
    }
    const double step = NiceSteps[k] / 20.0; // the entry above the range, counted from 0
    return {roundDown(vMin, step), roundUp(vMax, step), step};
}

std::string formatTickLabel(double v, double step, Axis axis) {
    std::string text = v == 0.0 ? std::string("0") : tickNumber(v, step);
    if (axis == Axis::Y) {
        text.insert(0, YFieldWidth, ' ');
        text.erase(0, text.size() - YFieldWidth);
    }
    return text;
}

void setAxes(Plotter& plotter, std::string_view xTitle, std::string_view yTitle,
             std::uint16_t colour, double xMin, double yMin, double xMax, double yMax) {
    ChartState& c = plotter.state().chart;
    c.xLabel = firstCharacters(xTitle, TitleCharacters);
    c.yLabel = firstCharacters(yTitle, TitleCharacters);
    c.xAxisEnabled = 1;
    if (yMin == yMax) {
        yMin *= 0.5;
        yMax *= 1.5;
    }
    NiceRange x = niceRange(xMin, xMax);
    NiceRange y = niceRange(yMin, yMax);
    c.xStep = x.step;
    c.yStep = y.step;
    chartLayout(plotter, x.lo, y.lo, x.hi, y.hi);
    // The series ends before the arrows: an axis whose values come nearer its end than its
    // arrow is long (1.5 characters on x, 1 on y) and a half runs one step further.
    const DeviceFrame& f = plotter.state().frame;
    const bool longerX = (x.hi - xMax) * f.xScale < 2.0 * f.charWidth;
    const bool longerY = (y.hi - yMax) * f.yScale < 1.5 * f.charWidth;
    if (longerX || longerY) {
        x.hi += longerX ? x.step : 0.0;
        y.hi += longerY ? y.step : 0.0;
        chartLayout(plotter, x.lo, y.lo, x.hi, y.hi);
    }
    plotter.setColour(colour);
    drawAxes(plotter);
}

void plotSeries(Plotter& plotter, int n, std::span<const double> xs, std::span<const double> ys,
                bool join, bool markers, std::uint16_t markerKind, std::uint16_t colour) {
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    if (n > MaxSeriesPoints || count > xs.size() || count > ys.size()) {
        throw PlotRangeError("Range check error: too many points");
    }
    plotter.setColour(colour);
    ChartState& c = plotter.state().chart;
    c.pointCount = n;
    c.joinPoints = join;
    c.showMarkers = markers;
    for (std::size_t i = 0; i < count; ++i) {
        plotter.state().frame.worldMode = true;
        if (markers) {
            plotter.drawMarker(markerKind, xs[i], ys[i]);
        }
        if (i > 0 && join) {
            plotter.drawLine(xs[i - 1], ys[i - 1], xs[i], ys[i]);
        }
    }
}

void drawTitle(Plotter& plotter, std::string_view title, std::string_view subtitle) {
    DeviceFrame& f = plotter.state().frame;
    const bool worldMode = f.worldMode;
    f.worldMode = false;
    // The title's font is about this many character rows tall, so the next line goes as far
    // down: 12 points over 6-pixel rows on the screen, 18 points over a page of 80 rows, and
    // texts of one row's height in DXF.
    double lineRows = 1.5;
    switch (plotter.state().PlotDevice) {
    case PlotDevice::Screen:
        plotter.surface().setFontSize(12);
        plotter.surface().setFontColour(Olive);
        lineRows = SubtitleRows;
        break;
    case PlotDevice::Printer: {
        // 18 points, or as much smaller as keeps the longer line inside the page's margins
        int size = PrinterTitleSize;
        plotter.surface().setFontSize(size);
        plotter.surface().setFontColour(Red);
        const auto tooWide = [&] {
            const double room = f.deviceWidth - 2.0 * f.marginX;
            return plotter.textWidth(firstCharacters(title, PlotTitleCharacters)) > room ||
                   (!subtitle.empty() &&
                    plotter.textWidth(firstCharacters(subtitle, PlotTitleCharacters)) > room);
        };
        while (size > PrinterTitleSizeMin && tooWide()) {
            plotter.surface().setFontSize(--size);
        }
        lineRows = 2.5 * size / PrinterTitleSize;
        break;
    }
    case PlotDevice::DxfFile:
        break; // the title keeps the current colour code
    }
    const double row = std::trunc(f.originY - 4.0 * f.charHeight);
    plotter.outText(firstCharacters(title, PlotTitleCharacters), std::trunc(f.marginX), row);
    if (!subtitle.empty()) {
        plotter.outText(firstCharacters(subtitle, PlotTitleCharacters), std::trunc(f.marginX),
                        std::trunc(row - lineRows * f.charHeight));
    }
    f.worldMode = worldMode;
}

} // namespace varenzo
