#include "plot/device_layer.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace varenzo {

namespace {

constexpr std::string_view TextFont = "times new roman";

constexpr std::array<std::pair<std::uint16_t, Rgb>, 9> ColourTable = {{
    {0, 0x000000},
    {1, 0x0000FF},
    {2, 0x008000},
    {3, 0x00FFFF},
    {4, Red},
    {5, 0xFF00FF},
    {6, 0x800000},
    {7, 0x808080},
    {14, Olive},
}};

// The screen and printer colour of a colour code; nothing for codes outside the table, which
// leave the colours as they are.
std::optional<Rgb> colourOf(std::uint16_t code) {
    for (const auto& [c, rgb] : ColourTable) {
        if (c == code) {
            return rgb;
        }
    }
    return std::nullopt;
}

// Truncation toward zero to the 32-bit integers that the surfaces take.
int trunc32(double v) {
    if (!std::isfinite(v) || v <= -2147483649.0 || v >= 2147483648.0) {
        throw PlotRangeError("Range check error: device coordinate out of range");
    }
    return static_cast<int>(v);
}

// DXF coordinates are written as they are, but never as infinity or NaN.
double dxfCoordinate(double v) {
    if (!std::isfinite(v)) {
        throw PlotRangeError("Range check error: device coordinate out of range");
    }
    return v;
}

// Device sizes are 16-bit.
std::uint16_t deviceSize(double v) {
    if (!(v >= 0.0 && v <= 65535.0)) {
        throw PlotRangeError("Range check error: device size out of range");
    }
    return static_cast<std::uint16_t>(v);
}

} // namespace

DrawingSurface& Plotter::surface() {
    if (surface_ == nullptr) {
        throw std::logic_error("no drawing surface for the screen or printer device");
    }
    return *surface_;
}

int Plotter::pageRow(double row) const {
    return trunc32(frame().deviceHeight - row);
}

void Plotter::openPlot() {
    DeviceFrame& f = frame();
    f.worldMode = false;
    switch (device()) {
    case PlotDevice::Screen:
        // Room for the window's buttons below the drawing.
        f.deviceWidth = deviceSize(plot_.ScreenWidth - 10.0);
        f.deviceHeight = deviceSize(plot_.ScreenHeight - 80.0);
        f.charWidth = f.charHeight = 6.0;
        f.marginX = f.marginY = 0.0;
        surface().setFontSize(8);
        break;
    case PlotDevice::Printer: {
        const PageSize page = surface().pageSize();
        f.deviceWidth = deviceSize(std::trunc(0.9 * page.width));
        f.deviceHeight = deviceSize(std::trunc(0.9 * page.height));
        // Both margins are a tenth of the width, so the chart sits square in the corner.
        f.marginX = f.marginY = 0.1 * f.deviceWidth;
        f.charWidth = f.deviceWidth / 100.0;
        f.charHeight = f.deviceHeight / 80.0;
        surface().setFontSize(10);
        break;
    }
    case PlotDevice::DxfFile:
        f.deviceWidth = 500;
        f.deviceHeight = 300;
        f.charWidth = f.charHeight = 8.0;
        f.marginX = f.marginY = 0.0;
        counterAtOpen_ = f.entityCounter;
        dxfOpen(plot_, file_, messages_);
        break;
    }
}

void Plotter::closePlot() {
    if (device() == PlotDevice::DxfFile && file_.open && !dxfClose(plot_, file_, messages_)) {
        frame().entityCounter = counterAtOpen_;
    }
}

void Plotter::abandonPlot() {
    if (file_.open) {
        dxfDiscard(file_);
        frame().entityCounter = counterAtOpen_;
    }
}

void Plotter::setWorld(double xMin, double xMax, double yMin, double yMax) {
    DeviceFrame& f = frame();
    f.plotWidth = f.deviceWidth - f.originX;
    f.plotHeight = f.deviceHeight - f.originY;
    f.xMin = xMin;
    f.xMax = xMax;
    f.yMin = yMin;
    f.yMax = yMax;
    const double width = xMax - xMin;
    const double height = yMax - yMin;
    if (!std::isfinite(width) || !std::isfinite(height) || width == 0.0 || height == 0.0) {
        throw PlotRangeError("Range check error: empty or infinite world window");
    }
    f.xScale = f.plotWidth / width;
    f.yScale = f.plotHeight / height;
}

double Plotter::toDeviceX(double x) const {
    const DeviceFrame& f = frame();
    if (!f.worldMode) {
        return x;
    }
    return f.lengthMode ? x * f.xScale : (x - f.xMin) * f.xScale + f.originX;
}

double Plotter::toDeviceY(double y) const {
    const DeviceFrame& f = frame();
    double r = y;
    if (f.worldMode) {
        r = f.lengthMode ? y * f.yScale : (y - f.yMin) * f.yScale + f.originY;
    }
    // The printer flips in each primitive instead.
    return device() == PlotDevice::Screen ? f.deviceHeight - r : r;
}

Plotter::DevicePoint Plotter::penTo(double x, double y) {
    DeviceFrame& f = frame();
    f.lengthMode = false;
    f.currentX = toDeviceX(x);
    f.currentY = toDeviceY(y);
    return {f.currentX, f.currentY};
}

void Plotter::moveTo(double x, double y) {
    const auto [X, Y] = penTo(x, y);
    switch (device()) {
    case PlotDevice::Screen:
        surface().moveTo(trunc32(X), trunc32(Y));
        break;
    case PlotDevice::Printer:
        surface().moveTo(trunc32(X), pageRow(Y));
        break;
    case PlotDevice::DxfFile:
        break;
    }
}

void Plotter::lineTo(double x, double y) {
    DeviceFrame& f = frame();
    const double fromX = f.currentX;
    const double fromY = f.currentY;
    const auto [X, Y] = penTo(x, y);
    switch (device()) {
    case PlotDevice::Screen:
        surface().lineTo(trunc32(X), trunc32(Y));
        break;
    case PlotDevice::Printer:
        // Truncating before the flip, unlike moveTo: a fractional row ends one dot lower.
        surface().lineTo(trunc32(X), pageRow(trunc32(Y)));
        break;
    case PlotDevice::DxfFile:
        if (file_.open) {
            dxfLine(file_, ++f.entityCounter, f.colourCode, dxfCoordinate(fromX),
                    dxfCoordinate(fromY), dxfCoordinate(X), dxfCoordinate(Y));
        }
        break;
    }
}

void Plotter::drawLine(double x1, double y1, double x2, double y2) {
    moveTo(x1, y1);
    lineTo(x2, y2);
}

void Plotter::drawRect(double x1, double y1, double x2, double y2) {
    moveTo(x1, y1);
    lineTo(x2, y1);
    lineTo(x2, y2);
    lineTo(x1, y2);
    lineTo(x1, y1);
}

void Plotter::drawCircle(double x, double y, double r) {
    DeviceFrame& f = frame();
    // The radius follows the x scale only, so a circle stays round on an unequal scale.
    f.lengthMode = true;
    const double R = toDeviceX(r);
    f.lengthMode = false;
    const double X = toDeviceX(x);
    const double Y = toDeviceY(y);
    switch (device()) {
    case PlotDevice::Screen:
        // Circles near the left edge or over the buttons at the bottom are left out.
        if (!(X >= 10.0 && X <= plot_.ScreenWidth && Y >= 0.0 && Y <= plot_.ScreenHeight - 50.0)) {
            return;
        }
        surface().ellipse(trunc32(X - R), trunc32(Y + R), trunc32(X + R), trunc32(Y - R));
        break;
    case PlotDevice::Printer:
        surface().ellipse(trunc32(X - R), pageRow(Y + R), trunc32(X + R), pageRow(Y - R));
        break;
    case PlotDevice::DxfFile:
        if (file_.open) {
            dxfCircle(file_, ++f.entityCounter, f.colourCode, dxfCoordinate(X), dxfCoordinate(Y),
                      dxfCoordinate(R));
        }
        break;
    }
    f.currentX = X;
    f.currentY = Y;
}

void Plotter::drawMarker(std::uint16_t kind, double x, double y) {
    moveTo(x, y);
    const DeviceFrame& f = frame();
    const double sx = (f.xMax - f.xMin) / 100.0;
    const double sy = (f.yMax - f.yMin) / 70.0;
    if (kind == 1 || kind == 4) {
        drawCircle(x, y, sx);
    }
    if (kind == 2 || kind == 5) {
        drawLine(x, y - sy / 2.0, x, y + sy / 2.0);
        drawLine(x - sx / 2.0, y, x + sx / 2.0, y);
    }
    if (kind >= 3 && kind <= 5) {
        drawRect(x - sx / 2.0, y - sy / 2.0, x + sx / 2.0, y + sy / 2.0);
    }
}

namespace {

// The text outText writes: a leading "#" dropped and one blank put in front.
std::string shownText(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    std::string shown(1, ' ');
    shown += text;
    return shown;
}

} // namespace

int Plotter::textWidth(std::string_view text) {
    if (device() == PlotDevice::DxfFile) {
        return 0;
    }
    surface().setFontName(TextFont);
    return surface().textWidth(shownText(text));
}

void Plotter::outText(std::string_view text, double x, double y) {
    const std::string shown = shownText(text);
    if (device() == PlotDevice::DxfFile) {
        if (plot_.DxfTextHeight < 1.0 || plot_.DxfTextHeight > 12.0) {
            plot_.DxfTextHeight = 8.0;
        }
        if (file_.open) {
            // At the position as passed: the chart places its texts in device units.
            DeviceFrame& f = frame();
            dxfText(file_, shown, ++f.entityCounter, f.colourCode, dxfCoordinate(x),
                    dxfCoordinate(y), plot_.DxfTextHeight);
        }
        return;
    }
    const int X = trunc32(toDeviceX(x));
    int Y = trunc32(toDeviceY(y));
    if (device() == PlotDevice::Printer) {
        Y = pageRow(Y);
    }
    surface().setFontName(TextFont);
    surface().textOut(X, Y, shown);
}

void Plotter::setColour(std::uint16_t code) {
    frame().colourCode = code;
    if (device() == PlotDevice::DxfFile) {
        return;
    }
    if (const auto rgb = colourOf(code)) {
        surface().setPenColour(*rgb);
        surface().setFontColour(*rgb);
    }
}

} // namespace varenzo
