#include "plot/recording_surface.h"

#include <algorithm>
#include <string>

namespace varenzo {

void RecordingSurface::record(SurfaceCall::Kind kind, std::array<int, 4> args,
                              std::string_view text) {
    calls.push_back(SurfaceCall{kind, args, std::string(text)});
}

void RecordingSurface::moveTo(int x, int y) {
    record(SurfaceCall::Kind::MoveTo, {x, y});
}

void RecordingSurface::lineTo(int x, int y) {
    record(SurfaceCall::Kind::LineTo, {x, y});
}

void RecordingSurface::ellipse(int x1, int y1, int x2, int y2) {
    record(SurfaceCall::Kind::Ellipse, {x1, y1, x2, y2});
}

void RecordingSurface::textOut(int x, int y, std::string_view text) {
    record(SurfaceCall::Kind::Text, {x, y}, text);
}

void RecordingSurface::setPenColour(Rgb colour) {
    record(SurfaceCall::Kind::PenColour, {static_cast<int>(colour)});
}

void RecordingSurface::setPenWidth(int width) {
    record(SurfaceCall::Kind::PenWidth, {width});
}

void RecordingSurface::setFontName(std::string_view name) {
    record(SurfaceCall::Kind::FontName, {}, name);
}

void RecordingSurface::setFontSize(int points) {
    fontSize_ = points;
    record(SurfaceCall::Kind::FontSize, {points});
}

int RecordingSurface::textWidth(std::string_view text) const {
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // not a UTF-8 continuation
    });
    return static_cast<int>(static_cast<double>(characters) * charWidth * fontSize_);
}

void RecordingSurface::setFontColour(Rgb colour) {
    record(SurfaceCall::Kind::FontColour, {static_cast<int>(colour)});
}

} // namespace varenzo
