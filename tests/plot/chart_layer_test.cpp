#include "plot/chart_layer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "base/text_encoding.h"
#include "plot_test_support.h"

using namespace varenzo;

namespace {

TEST(NiceSteps, RangeIndexFindsTheEntryAtOrBelowTheWidth) {
    EXPECT_DOUBLE_EQ(NiceSteps[0], 0.00001);
    EXPECT_DOUBLE_EQ(NiceSteps[15], 1.0);
    EXPECT_DOUBLE_EQ(NiceSteps[39], 1e8);
    struct Case {
        double d;
        int k;
    } cases[] = {{0, 1},    {1e-6, 1},      {1e-5, 1}, {2e-5, 2}, {1, 16},
                 {1.5, 16}, {99999999, 39}, {1e8, 40}, {1e9, 40}, {std::nan(""), 40}};
    for (const auto& c : cases) {
        EXPECT_EQ(rangeIndex(c.d), c.k) << c.d;
    }
}

TEST(NiceRange, RoundsOutwardsToATwentiethOfTheNextEntry) {
    struct Case {
        double vMin, vMax, lo, hi, step;
    } cases[] = {
        {0, 200, 0, 225, 25}, // a bound on a step still moves out by one
        {0, 3.2, 0, 3.25, 0.25},     {0, 0.0083, 0, 0.0085, 0.0005}, {5, 15, 5, 16, 1},
        {-3, -1, -3.25, -1, 0.25}, // a negative lower bound on a step moves out too
        {-3.2, 4.1, -3.5, 4.5, 0.5}, {0, 0, 0, 0, 0.000001},         {0, 99999999, 0, 1e8, 5e6},
    };
    for (const auto& c : cases) {
        const NiceRange r = niceRange(c.vMin, c.vMax);
        EXPECT_DOUBLE_EQ(r.lo, c.lo) << c.vMin << ".." << c.vMax;
        EXPECT_DOUBLE_EQ(r.hi, c.hi) << c.vMin << ".." << c.vMax;
        EXPECT_DOUBLE_EQ(r.step, c.step) << c.vMin << ".." << c.vMax;
    }
    for (double tooWide : {1e8, 2e8, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_THROW(niceRange(0, tooWide), PlotRangeError) << tooWide;
    }
}

TEST(FormatTickLabel, WritesEnoughDecimalsToTellLabelsApart) {
    struct Case {
        double v, step;
        Axis axis;
        const char* text;
    } cases[] = {
        {0, 0.25, Axis::X, "0"},
        {0.5, 0.25, Axis::X, "0.5"},
        {1, 0.25, Axis::X, "1"},
        {0.1 * 3, 0.1, Axis::X, "0.3"},
        {0.1 * 30, 0.1, Axis::X, "3"},  // 3.0000000000000004
        {2.00001, 0.25, Axis::X, "2."}, // the point stays when no decimal is left
        {0.05, 0.025, Axis::X, "0.05"},
        {0.012, 0.005, Axis::X, "0.012"},
        {2.5, 1, Axis::X, "2.5"},
        {1500, 250, Axis::X, "1500"},
        {1234567, 500000, Axis::X, "1234567"},
        // Steps below 0.001: a small pipe's flows.
        {0.001, 0.0005, Axis::X, "0.001"},
        {0.0015, 0.0005, Axis::X, "0.0015"},
        {0.0001, 0.00005, Axis::X, "0.0001"},
        {0.00005, 0.000025, Axis::X, "0.00005"},
        // Rounding noise around a zero tick.
        {1e-19, 0.0005, Axis::X, "0"},
        {-5e-17, 0.1, Axis::X, "0"},
        {0.00009, 0.25, Axis::X, "0"},
        // The y axis right-aligns in 8 characters, keeping the last 8 of a longer text.
        {0, 25, Axis::Y, "       0"},
        {50, 25, Axis::Y, "      50"},
        {0.001, 0.0005, Axis::Y, "   0.001"},
        {-0.25, 0.05, Axis::Y, "   -0.25"},
        {0.000005, 0.0000025, Axis::Y, "0.000005"},
        {123456789, 5000000, Axis::Y, "23456789"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatTickLabel(c.v, c.step, c.axis), c.text) << c.v << " step " << c.step;
    }
}

// No two labelled ticks (every second one) read the same, whatever the axis's width.
TEST(FormatTickLabel, LabelledTicksAreDistinctOnEveryStep) {
    for (double width = 0.00003; width < 5e7; width *= 1.7) {
        const NiceRange r = niceRange(0, width);
        std::vector<std::string> labels;
        for (int i = 0; i < std::trunc((r.hi - r.lo) / r.step); i += 2) {
            const std::string label = formatTickLabel(r.lo + i * r.step, r.step, Axis::Y);
            EXPECT_EQ(std::ranges::count(labels, label), 0) << label << " width " << width;
            labels.push_back(label);
        }
    }
}

// The drawing of 0..3.2 by 0..200 on a 1024 x 768 screen (1014 x 688 device units).
class ChartOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        r.plot.chart.yLabelRoom = 1;
        r.plot.chart.extraBottomRows = 0;
        r.plotter.openPlot();
        r.surface.calls.clear();
    }
    PlotterOnRecording r;
};

TEST_F(ChartOnScreen, LaysOutTicksAndLabels) {
    setAxes(r.plotter, "h[m]", "Q[mc/s]", 1, 0, 0, 3.2, 200);
    const DeviceFrame& f = r.plot.frame;
    EXPECT_DOUBLE_EQ(f.originX, 54);
    EXPECT_DOUBLE_EQ(f.originY, 24);
    EXPECT_DOUBLE_EQ(f.xMax, 3.25);
    EXPECT_DOUBLE_EQ(f.yMax, 225);
    EXPECT_DOUBLE_EQ(r.plot.chart.xStep, 0.25);
    EXPECT_DOUBLE_EQ(r.plot.chart.yStep, 25);
    EXPECT_FALSE(f.worldMode);

    std::vector<Segment> expected = {{54, 664, 1014, 664},
                                     {1014, 664, 1005, 670},
                                     {1005, 670, 1005, 658},
                                     {1005, 658, 1014, 664}};
    // x ticks hang below the axis (row 664): 6 long at even steps below 13, 3.6 at odd ones.
    const int xTicks[] = {54, 127, 201, 275, 349, 423, 497, 570, 644, 718, 792, 866, 940, 1013};
    for (int i = 0; i < 14; ++i) {
        expected.push_back({xTicks[i], 664, xTicks[i], i % 2 == 0 ? 670 : 667});
    }
    expected.insert(expected.end(),
                    {{54, 664, 54, 0}, {54, 0, 48, 6}, {48, 6, 60, 6}, {60, 6, 54, 0}});
    // y ticks stick out left of the axis (column 54): 6 long at even steps, 4.5 at odd ones.
    const int yTicks[] = {664, 590, 516, 442, 368, 295, 221, 147, 73, 0};
    for (int i = 0; i < 10; ++i) {
        expected.push_back({54, yTicks[i], i % 2 == 0 ? 48 : 49, yTicks[i]});
    }
    EXPECT_EQ(segmentsOf(r.surface), expected);

    EXPECT_EQ(textsOf(r.surface), (std::vector<PlacedText>{
                                      {48, 677, " 0"},
                                      {195, 677, " 0.5"},
                                      {343, 677, " 1"},
                                      {491, 677, " 1.5"},
                                      {638, 677, " 2"},
                                      {786, 677, " 2.5"},
                                      {934, 677, " 3"},
                                      {978, 677, " h[m]"},
                                      {6, 657, "       0"},
                                      {6, 510, "      50"},
                                      {6, 362, "     100"},
                                      {6, 215, "     150"},
                                      {6, 67, "     200"},
                                      {-3, 9, " Q[mc/s]"},
                                  }));
    // Axes and labels in the chart's colour: blue.
    EXPECT_EQ(callsOf(r.surface, SurfaceCall::Kind::PenColour).front().args[0], 0x0000FF);
}

TEST_F(ChartOnScreen, ALongXTitleIsCutButPlacedAsIfWhole) {
    setAxes(r.plotter, "abcdefghijkl", "y", 1, 0, 0, 3.2, 200);
    const auto texts = textsOf(r.surface);
    // Placed as 10 characters (setAxes keeps 10), written as 8; the label at 3 (x 940) reaches
    // the widened place at the right end: it is written all the same, and the title stands
    // above the axis (row 664), left of its arrow, instead.
    EXPECT_TRUE(std::ranges::count(texts, PlacedText{1014 - 12 * 6, 655, " abcdefgh"}));
    EXPECT_EQ(std::ranges::count_if(texts, [](const auto& t) { return t.y == 677; }), 7);
    EXPECT_TRUE(std::ranges::count(texts, PlacedText{934, 677, " 3"}));
}

TEST_F(ChartOnScreen, AFlatYRangeIsWidenedByHalfEachWay) {
    setAxes(r.plotter, "x", "y", 1, 0, 10, 1, 10);
    EXPECT_DOUBLE_EQ(r.plot.frame.yMin, 5);
    EXPECT_DOUBLE_EQ(r.plot.frame.yMax, 16);
    EXPECT_THROW(setAxes(r.plotter, "x", "y", 1, 0, 0, 1, 0), PlotRangeError);
    EXPECT_THROW(setAxes(r.plotter, "x", "y", 1, 0, 0, 0, 1), PlotRangeError)
        << "the x range has no such guard";
}

TEST_F(ChartOnScreen, SeriesAreDrawnInWorldUnits) {
    setAxes(r.plotter, "x", "y", 1, 0, 0, 3.2, 200);
    r.surface.calls.clear();
    const std::vector<double> xs = {0.25, 1.5, 3.25};
    const std::vector<double> ys = {0, 100, 225};
    plotSeries(r.plotter, 3, xs, ys, true, true, 1, 4);
    EXPECT_TRUE(r.plot.frame.worldMode);
    EXPECT_EQ(r.plot.chart.pointCount, 3);
    EXPECT_EQ(r.surface.calls.front(), (SurfaceCall{SurfaceCall::Kind::PenColour, {0xFF0000}}));
    // Points unclipped, joined in order, each marked by a circle of radius 3.25 / 100.
    EXPECT_EQ(segmentsOf(r.surface),
              (std::vector<Segment>{{127, 664, 497, 368}, {497, 368, 1013, 0}}));
    EXPECT_EQ(callsOf(r.surface, SurfaceCall::Kind::Ellipse).size(), 3u);

    std::vector<double> many(61, 1.0);
    EXPECT_THROW(plotSeries(r.plotter, 61, many, many, true, false, 0, 1), PlotRangeError);
}

TEST_F(ChartOnScreen, TitleStandsUnderTheLabelsAndKeepsTheWorldMode) {
    setAxes(r.plotter, "x", "y", 1, 0, 0, 3.2, 200);
    r.plot.frame.worldMode = true;
    r.surface.calls.clear();
    drawTitle(r.plotter, "Circolare codice: 5");
    EXPECT_EQ(r.surface.calls, (std::vector<SurfaceCall>{
                                   {SurfaceCall::Kind::FontSize, {12}},
                                   {SurfaceCall::Kind::FontColour, {0x808000}},
                                   {SurfaceCall::Kind::FontName, {}, "times new roman"},
                                   {SurfaceCall::Kind::Text, {0, 688}, " Circolare codice: 5"},
                               }));
    EXPECT_TRUE(r.plot.frame.worldMode);
    EXPECT_EQ(r.plot.frame.colourCode, 1);
}

TEST(Chart, OnPaperTheTitleIsLargeAndRed) {
    PlotterOnRecording r(PlotDevice::Printer, PageSize{1000, 2000});
    r.plot.chart.yLabelRoom = 1;
    r.plotter.openPlot();
    setAxes(r.plotter, "x", "y", 1, 0, 0, 1, 1);
    r.surface.calls.clear();
    drawTitle(r.plotter, std::string(100, 'a'));
    // Device 900 x 1800, margins 90, character 9 x 22.5: origin row 4 * 22.5 + 90.
    EXPECT_EQ(r.surface.calls,
              (std::vector<SurfaceCall>{
                  {SurfaceCall::Kind::FontSize, {18}},
                  {SurfaceCall::Kind::FontColour, {0xFF0000}},
                  {SurfaceCall::Kind::FontName, {}, "times new roman"}, // measured: it fits
                  {SurfaceCall::Kind::FontName, {}, "times new roman"},
                  {SurfaceCall::Kind::Text, {90, 1800 - 90}, " " + std::string(80, 'a')},
              }));
}

// A title wider than the page between its margins is written smaller until it fits, down to
// a size still legible; the subtitle counts as well.
TEST(Chart, OnPaperALongTitleShrinksToThePage) {
    struct Case {
        std::string title, subtitle;
        std::vector<int> sizes; // the font sizes set, in order
    } cases[] = {
        // 81 characters of 0.5 units a point: 729 at 18 points, 688 at 17, for 720 of room
        {std::string(100, 'a'), "", {18, 17}},
        {"short", std::string(100, 'b'), {18, 17}},
        {"short", "", {18}},
        // never below 8 points, however long
        {std::string(100, 'a'), "", {18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        PlotterOnRecording r(PlotDevice::Printer, PageSize{1000, 2000});
        r.surface.charWidth = i == 3 ? 5.0 : 0.5;
        r.plot.chart.yLabelRoom = 1;
        r.plotter.openPlot();
        setAxes(r.plotter, "x", "y", 1, 0, 0, 1, 1);
        r.surface.calls.clear();
        drawTitle(r.plotter, c.title, c.subtitle);
        std::vector<int> sizes;
        for (const SurfaceCall& call : r.surface.calls) {
            if (call.kind == SurfaceCall::Kind::FontSize) {
                sizes.push_back(call.args[0]);
            }
        }
        EXPECT_EQ(sizes, c.sizes) << i;
    }
}

// In DXF a text stands on its position: the y labels are not raised and start one character
// further left than on the screen.
TEST(Chart, InDxfTheYLabelsAreNeitherRaisedNorIndented) {
    TempDir dir;
    PlotterOnRecording r(PlotDevice::DxfFile);
    r.plot.PlotFileName = dir.file("axes.dxf");
    r.plot.chart.yLabelRoom = 1;
    r.plotter.openPlot();
    setAxes(r.plotter, "h[m]", "Q[mc/s]", 1, 0, 0, 3.2, 200);
    r.plotter.closePlot();
    const auto entities = dxfEntities(splitLines(readWholeFile(dir.file("axes.dxf")).value()));
    std::vector<std::pair<std::string, std::string>> yLabels;
    for (const auto& e : entities) {
        if (e.type == "TEXT" && e[" 10"] == "0.00") {
            yLabels.emplace_back(e[" 20"], e["  1"]);
        }
    }
    // Origin (72, 32); 268 units for 225: 50 is 59.56 units up.
    EXPECT_EQ(yLabels, (std::vector<std::pair<std::string, std::string>>{{"32.00", "       0"},
                                                                         {"91.56", "      50"},
                                                                         {"151.11", "     100"},
                                                                         {"210.67", "     150"},
                                                                         {"270.22", "     200"}}));
}

} // namespace
