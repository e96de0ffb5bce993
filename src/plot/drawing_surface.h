#pragma once
// What the device layer needs of a surface it draws on: the graph window's widget or a
// printer page. Coordinates are device pixels or dots, counted from the top-left corner.
#include <cstdint>
#include <string_view>

namespace varenzo {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

struct PageSize {
    int width = 0;  // dots
    int height = 0; // dots
};

class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;
    virtual void moveTo(int x, int y) = 0;
    // A line from the pen to (x, y), which becomes the pen's position.
    virtual void lineTo(int x, int y) = 0;
    // The ellipse inside the box with corners (x1, y1) and (x2, y2), given in either order.
    virtual void ellipse(int x1, int y1, int x2, int y2) = 0;
    // UTF-8 text with its top-left corner at (x, y).
    virtual void textOut(int x, int y, std::string_view text) = 0;
    virtual void setPenColour(Rgb colour) = 0;
    virtual void setPenWidth(int width) = 0; // pixels or dots
    virtual void setFontName(std::string_view name) = 0;
    virtual void setFontSize(int points) = 0;
    virtual void setFontColour(Rgb colour) = 0;
    // The width of `text` in the current font, in pixels or dots.
    virtual int textWidth(std::string_view text) const = 0;
    // The printable area; the printer device sizes its drawing from it.
    virtual PageSize pageSize() const = 0;
};

} // namespace varenzo
