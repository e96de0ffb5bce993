#pragma once
// The device layer: lines, rectangles, circles, markers and texts in world or device units on
// the current device (screen, printer page or DXF file). Device units have their origin at
// the bottom-left corner of the drawing area with y growing upwards.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "base/user_interface.h"
#include "plot/drawing_surface.h"
#include "plot/dxf_writer.h"
#include "plot/plot_state.h"

namespace varenzo {

// A value the device cannot take: a coordinate that is not finite or does not fit a 32-bit
// integer, a zero-wide world window, an axis range with no step, too many points. The drawing
// is abandoned; the graph window shows what() and returns to the screen device.
class PlotRangeError : public std::range_error {
  public:
    using std::range_error::range_error;
};

class Plotter {
  public:
    // `plot` and `messages` must outlive the plotter.
    Plotter(PlotState& plot, MessageSink& messages) : plot_(plot), messages_(messages) {}

    PlotState& state() { return plot_; }
    // The widget or printer page that the screen and printer devices draw on; not owned.
    void setSurface(DrawingSurface* surface) { surface_ = surface; }
    // The surface of the screen or printer device; a logic error when none is set.
    DrawingSurface& surface();

    void openPlot();
    // Finishes the drawing; on the DXF device writes the file.
    void closePlot();
    // Drops an unfinished drawing: a DXF file is not written and its handles are given back.
    void abandonPlot();

    void setWorld(double xMin, double xMax, double yMin, double yMax);
    double toDeviceX(double x) const;
    double toDeviceY(double y) const;

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawLine(double x1, double y1, double x2, double y2);
    void drawRect(double x1, double y1, double x2, double y2);
    void drawCircle(double x, double y, double r);
    // kind: 0 none, 1 circle, 2 plus, 3 square, 4 circle and square, 5 plus and square.
    void drawMarker(std::uint16_t kind, double x, double y);
    // A leading "#" is dropped and one blank put in front.
    void outText(std::string_view text, double x, double y);
    // The device width outText gives `text` in the current font; 0 in a DXF file, whose texts
    // have the height the drawing sets.
    int textWidth(std::string_view text);
    void setColour(std::uint16_t code);

  private:
    DeviceFrame& frame() { return plot_.frame; }
    const DeviceFrame& frame() const { return plot_.frame; }
    PlotDevice device() const { return plot_.PlotDevice; }
    struct DevicePoint {
        double x, y;
    };
    // Converts a point and makes it the current position.
    DevicePoint penTo(double x, double y);
    // Device row of a row counted upwards, on the printer page.
    int pageRow(double row) const;

    PlotState& plot_;
    MessageSink& messages_;
    DrawingSurface* surface_ = nullptr;
    PlotFile file_;
    std::uint16_t counterAtOpen_ = 0; // entityCounter when the DXF file was opened
};

// Colours of the table that the chart's title takes on the screen and on paper.
inline constexpr Rgb Olive = 0x808000;
inline constexpr Rgb Red = 0xFF0000;

} // namespace varenzo
