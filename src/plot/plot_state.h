#pragma once
// The plotting state shared by the device layer, the chart layer and the graph window.
#include <cstdint>
#include <functional>
#include <string>

namespace varenzo {

// Where a drawing goes. The codes are the program's device numbers; 2 and 7 are never used.
enum class PlotDevice : std::uint8_t { Screen = 0, Printer = 1, DxfFile = 5 };

// The current drawing: device size, character cell, world window and pen.
struct DeviceFrame {
    std::uint16_t deviceWidth = 0;  // drawing area, device units
    std::uint16_t deviceHeight = 0; // device units
    double charWidth = 0.0;         // nominal character cell, device units
    double charHeight = 0.0;        // device units
    double marginX = 0.0;           // added to the chart's origin, device units
    double marginY = 0.0;           // device units
    double originX = 0.0;           // device position of the world point (xMin, yMin)
    double originY = 0.0;
    double plotWidth = 0.0;  // deviceWidth - originX
    double plotHeight = 0.0; // deviceHeight - originY
    double xMin = 0.0;       // world window, world units
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    double xScale = 0.0;     // device units per world unit
    double yScale = 0.0;     // device units per world unit
    bool worldMode = false;  // primitives take world units; device units when false
    bool lengthMode = false; // a radius is being converted: scale it without the offset
    double currentX = 0.0;   // pen position, device units before truncation
    double currentY = 0.0;
    std::uint16_t colourCode = 1;
    // DXF entities written in this run. Never reset, so handles continue from file to file;
    // it wraps from 65535 to 0.
    std::uint16_t entityCounter = 0;
};

// Axes and series of the chart being drawn.
struct ChartState {
    static constexpr std::uint16_t labelColumns = 9; // character columns left of the y axis
    static constexpr std::uint16_t bottomRows = 4;   // character rows below the x axis
    static constexpr int tickLabelEvery = 2;         // a label on every second tick

    std::string xLabel; // axis titles, at most 10 characters
    std::string yLabel;
    double xStep = 0.0; // tick spacing, world units
    double yStep = 0.0;
    int xAxisEnabled = 0;             // the x axis is drawn only when 1
    double tickLength = 0.0;          // full tick, device units
    double axisRow = 0.0;             // device y of the x axis
    std::uint8_t yLabelRoom = 0;      // multiplies labelColumns; set by the plot procedure
    std::uint8_t extraBottomRows = 0; // added to bottomRows; set by the plot procedure
    int pointCount = 0;               // the last series' options, kept after it is drawn
    bool joinPoints = false;
    bool showMarkers = false;
};

struct PlotState {
    // The screen whenever no drawing runs. Qualified because inside this struct the field hides
    // the type of the same name.
    varenzo::PlotDevice PlotDevice = varenzo::PlotDevice::Screen;
    std::uint16_t ScreenWidth = 0;  // the graph window's size, pixels
    std::uint16_t ScreenHeight = 0; // pixels
    std::string PlotFileName;       // the DXF file to write
    bool StopFlag = false;          // the last DXF file could not be created or written
    double DxfTextHeight = 0.0;     // DXF drawing units; 8 once the first text is written
    DeviceFrame frame;
    ChartState chart;
    // What the graph window draws on whichever device is current; empty until the graph
    // command installs one.
    std::function<void()> PlotProcedure;
};

} // namespace varenzo
