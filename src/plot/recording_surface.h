#pragma once
// A drawing surface that keeps every call, so that a drawing can be checked call by call.
#include <array>
#include <string>
#include <vector>

#include "plot/drawing_surface.h"

namespace varenzo {

struct SurfaceCall {
    enum class Kind {
        MoveTo,
        LineTo,
        Ellipse,
        Text,
        PenColour,
        PenWidth,
        FontName,
        FontSize,
        FontColour
    };
    Kind kind;
    std::array<int, 4> args{}; // points and boxes; the value of a colour, width or size
    std::string text{};        // text and font name

    bool operator==(const SurfaceCall&) const = default;
};

class RecordingSurface : public DrawingSurface {
  public:
    explicit RecordingSurface(PageSize page = {}) : page_(page) {}

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void textOut(int x, int y, std::string_view text) override;
    void setPenColour(Rgb colour) override;
    void setPenWidth(int width) override;
    void setFontName(std::string_view name) override;
    void setFontSize(int points) override;
    void setFontColour(Rgb colour) override;
    PageSize pageSize() const override { return page_; }
    // As a fixed-pitch font would take it: each character as wide as `charWidth` units a point
    // of the font's size (0 until a test sets it: texts then take no room).
    int textWidth(std::string_view text) const override;
    double charWidth = 0.0;

    std::vector<SurfaceCall> calls;

  private:
    void record(SurfaceCall::Kind kind, std::array<int, 4> args, std::string_view text = {});
    PageSize page_;
    int fontSize_ = 0;
};

} // namespace varenzo
