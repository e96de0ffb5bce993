#include "plot/device_layer.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "plot_test_support.h"

using namespace varenzo;

namespace {

using Kind = SurfaceCall::Kind;
constexpr PageSize A4At600Dpi{4961, 7016};

TEST(OpenPlot, SizesEachDevice) {
    struct Case {
        PlotDevice device;
        int width, height;
        double charWidth, charHeight, margin;
        int fontPoints; // 0: no surface
    } cases[] = {
        {PlotDevice::Screen, 1014, 688, 6, 6, 0, 8},
        // 90 per cent of the page; both margins a tenth of the width.
        {PlotDevice::Printer, 4464, 6314, 44.64, 78.925, 446.4, 10},
        // Whatever the screen.
        {PlotDevice::DxfFile, 500, 300, 8, 8, 0, 0},
    };
    for (const auto& c : cases) {
        PlotterOnRecording r(c.device, A4At600Dpi);
        r.plot.frame.worldMode = true;
        r.plotter.openPlot();
        const DeviceFrame& f = r.plot.frame;
        EXPECT_EQ(f.deviceWidth, c.width);
        EXPECT_EQ(f.deviceHeight, c.height);
        EXPECT_DOUBLE_EQ(f.charWidth, c.charWidth);
        EXPECT_DOUBLE_EQ(f.charHeight, c.charHeight);
        EXPECT_DOUBLE_EQ(f.marginX, c.margin);
        EXPECT_DOUBLE_EQ(f.marginY, c.margin);
        EXPECT_FALSE(f.worldMode);
        if (c.fontPoints != 0) {
            EXPECT_EQ(r.surface.calls,
                      (std::vector<SurfaceCall>{{Kind::FontSize, {c.fontPoints}}}));
        } else {
            EXPECT_TRUE(r.surface.calls.empty());
        }
        r.plotter.abandonPlot();
    }
}

// Device rows count upwards; the screen and the page count downwards from the top. The printer
// truncates before flipping in lineTo but after it in moveTo.
TEST(DeviceLayer, ScreenAndPrinterFlipRows) {
    struct Case {
        PlotDevice device;
        bool line;
        double y;
        int row;
    } cases[] = {
        {PlotDevice::Screen, false, 0.0, 688},   {PlotDevice::Screen, false, 20.5, 667},
        {PlotDevice::Screen, true, 20.5, 667},   {PlotDevice::Printer, false, 0.0, 900},
        {PlotDevice::Printer, false, 20.5, 879}, {PlotDevice::Printer, true, 20.5, 880},
    };
    for (const auto& c : cases) {
        PlotterOnRecording r(c.device, PageSize{1000, 1000});
        r.plotter.openPlot();
        r.surface.calls.clear();
        if (c.line) {
            r.plotter.lineTo(10.7, c.y);
        } else {
            r.plotter.moveTo(10.7, c.y);
        }
        EXPECT_EQ(r.surface.calls,
                  (std::vector<SurfaceCall>{{c.line ? Kind::LineTo : Kind::MoveTo, {10, c.row}}}))
            << static_cast<int>(c.device) << " y " << c.y;
        EXPECT_DOUBLE_EQ(r.plot.frame.currentX, 10.7);
    }
}

TEST(DeviceLayer, WorldUnitsGoThroughTheWindowAndRadiiThroughTheXScale) {
    PlotterOnRecording r;
    r.plotter.openPlot();
    r.plot.frame.originX = 54;
    r.plot.frame.originY = 24;
    r.plotter.setWorld(0, 10, 0, 100); // 960 x 664 device units: 96 per x, 6.64 per y
    r.plot.frame.worldMode = true;
    EXPECT_DOUBLE_EQ(r.plotter.toDeviceX(5), 534);
    EXPECT_DOUBLE_EQ(r.plotter.toDeviceY(50), 688 - (24 + 332));
    r.surface.calls.clear();
    r.plotter.drawCircle(5, 50, 1);
    EXPECT_EQ(r.surface.calls, (std::vector<SurfaceCall>{
                                   {Kind::Ellipse, {534 - 96, 332 + 96, 534 + 96, 332 - 96}}}));
    EXPECT_DOUBLE_EQ(r.plot.frame.currentX, 534);
    EXPECT_FALSE(r.plot.frame.lengthMode);
}

TEST(DeviceLayer, PrinterCirclesFlipTheirBox) {
    PlotterOnRecording r(PlotDevice::Printer, PageSize{1000, 1000});
    r.plotter.openPlot();
    r.surface.calls.clear();
    r.plotter.drawCircle(100.5, 200.5, 10);
    // Rows 900 - 200.5 - 10 and 900 - 200.5 + 10, truncated.
    EXPECT_EQ(r.surface.calls, (std::vector<SurfaceCall>{{Kind::Ellipse, {90, 689, 110, 709}}}));
}

// The screen leaves out circles left of x 10, right of the window, above it or over the
// buttons (more than ScreenHeight - 50 rows down), and then keeps the old position.
TEST(DeviceLayer, ScreenCirclesOutsideTheDrawingAreaAreLeftOut) {
    struct Case {
        double x, y; // device units, y upwards: row 688 - y
        bool drawn;
    } cases[] = {
        {5, 300, false},   {10, 300, true},  {1024, 300, true}, {1025, 300, false},
        {100, 689, false}, {100, 688, true}, {100, -30, true},  {100, -31, false},
    };
    for (const auto& c : cases) {
        PlotterOnRecording r;
        r.plotter.openPlot();
        r.plotter.moveTo(400, 400);
        r.surface.calls.clear();
        r.plotter.drawCircle(c.x, c.y, 3);
        EXPECT_EQ(callsOf(r.surface, Kind::Ellipse).size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(r.plot.frame.currentX, c.drawn ? c.x : 400);
        EXPECT_DOUBLE_EQ(r.plot.frame.currentY, 688 - (c.drawn ? c.y : 400));
    }
}

TEST(DeviceLayer, MarkersOfEachKind) {
    struct Case {
        std::uint16_t kind;
        std::size_t ellipses, lines;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 2}, {3, 0, 4}, {4, 1, 4}, {5, 0, 6}, {6, 0, 0}};
    for (const auto& c : cases) {
        PlotterOnRecording r;
        r.plotter.openPlot();
        r.plotter.setWorld(0, 100, 0, 70); // sx = sy = 1 world unit
        r.plot.frame.worldMode = true;
        r.surface.calls.clear();
        r.plotter.drawMarker(c.kind, 50, 35);
        EXPECT_EQ(callsOf(r.surface, Kind::MoveTo).front().args, (std::array<int, 4>{507, 344}))
            << "every marker starts by moving to its point";
        EXPECT_EQ(callsOf(r.surface, Kind::Ellipse).size(), c.ellipses) << c.kind;
        EXPECT_EQ(segmentsOf(r.surface).size(), c.lines) << c.kind;
    }
    // The square spans one x step and one y step: 10.14 by 9.83 device units.
    PlotterOnRecording r;
    r.plotter.openPlot();
    r.plotter.setWorld(0, 100, 0, 70);
    r.plot.frame.worldMode = true;
    r.surface.calls.clear();
    r.plotter.drawMarker(3, 50, 35);
    EXPECT_EQ(segmentsOf(r.surface), (std::vector<Segment>{{501, 348, 512, 348},
                                                           {512, 348, 512, 339},
                                                           {512, 339, 501, 339},
                                                           {501, 339, 501, 348}}));
}

TEST(DeviceLayer, ColourCodesSetPenAndTextFromTheTable) {
    struct Case {
        std::uint16_t code;
        int rgb; // -1: outside the table
    } cases[] = {{0, 0x000000},  {1, 0x0000FF}, {4, 0xFF0000}, {6, 0x800000},
                 {14, 0x808000}, {8, -1},       {9, -1},       {15, -1}};
    for (const auto& c : cases) {
        for (PlotDevice device : {PlotDevice::Screen, PlotDevice::Printer}) {
            PlotterOnRecording r(device);
            r.plotter.setColour(c.code);
            EXPECT_EQ(r.plot.frame.colourCode, c.code);
            const auto expected = c.rgb < 0 ? std::vector<SurfaceCall>{}
                                            : std::vector<SurfaceCall>{{Kind::PenColour, {c.rgb}},
                                                                       {Kind::FontColour, {c.rgb}}};
            EXPECT_EQ(r.surface.calls, expected) << c.code;
        }
    }
}

TEST(DeviceLayer, TextsLoseALeadingHashAndGainABlank) {
    struct Case {
        const char* given;
        const char* written;
    } cases[] = {{"#abc", " abc"}, {"abc", " abc"}, {"", " "}, {"##x", " #x"}, {"a#", " a#"}};
    for (const auto& c : cases) {
        PlotterOnRecording r;
        r.plotter.openPlot();
        r.plotter.moveTo(1, 2);
        r.surface.calls.clear();
        r.plotter.outText(c.given, 100.9, 20.2);
        EXPECT_EQ(r.surface.calls,
                  (std::vector<SurfaceCall>{{Kind::FontName, {}, "times new roman"},
                                            {Kind::Text, {100, 667}, c.written}}));
        EXPECT_DOUBLE_EQ(r.plot.frame.currentX, 1) << "a text does not move the pen";
    }
    PlotterOnRecording printer(PlotDevice::Printer, PageSize{1000, 1000});
    printer.plotter.openPlot();
    printer.plotter.outText("x", 100.9, 20.7);
    EXPECT_EQ(textsOf(printer.surface), (std::vector<PlacedText>{{100, 880, " x"}}));
}

TEST(DeviceLayer, ValuesOutsideTheDeviceAbandonTheDrawing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(PlotterOnRecording&)> act;
    } cases[] = {
        {"NaN coordinate", [&](auto& r) { r.plotter.moveTo(nan, 0); }},
        {"coordinate beyond 32 bits", [](auto& r) { r.plotter.lineTo(3e9, 0); }},
        {"text beyond 32 bits", [](auto& r) { r.plotter.outText("a", 0, -3e9); }},
        {"infinite radius", [&](auto& r) { r.plotter.drawCircle(100, 100, inf); }},
        {"zero-wide x window", [](auto& r) { r.plotter.setWorld(1, 1, 0, 1); }},
        {"zero-high y window", [](auto& r) { r.plotter.setWorld(0, 1, 5, 5); }},
        {"infinite window", [&](auto& r) { r.plotter.setWorld(0, inf, 0, 1); }},
        {"screen too narrow",
         [](auto& r) {
             r.plot.ScreenWidth = 9;
             r.plotter.openPlot();
         }},
        {"screen too low",
         [](auto& r) {
             r.plot.ScreenHeight = 79;
             r.plotter.openPlot();
         }},
    };
    for (const auto& c : cases) {
        PlotterOnRecording r;
        r.plotter.openPlot();
        EXPECT_THROW(c.act(r), PlotRangeError) << c.what;
    }
    PlotterOnRecording wide(PlotDevice::Printer, PageSize{80000, 1000});
    EXPECT_THROW(wide.plotter.openPlot(), PlotRangeError) << "page beyond 16 bits";
}

} // namespace
