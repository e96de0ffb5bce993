#pragma once
// The drawing surface of the screen and printer devices: a QPainter on the graph window, an
// image or a printer page.
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>

#include "plot/drawing_surface.h"

class QPainter;

namespace varenzo {

class QPainterSurface : public DrawingSurface {
  public:
    // `painter` must be active on its device for as long as the surface draws. Texts start in
    // the painter's font, as a window's canvas starts in the window's font; only their name,
    // size and colour change.
    explicit QPainterSurface(QPainter& painter);

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void textOut(int x, int y, std::string_view text) override;
    void setPenColour(Rgb colour) override;
    void setPenWidth(int width) override;
    void setFontName(std::string_view name) override;
    void setFontSize(int points) override;
    void setFontColour(Rgb colour) override;
    int textWidth(std::string_view text) const override;
    // The painter's device: the widget or image, or a printer's printable area, in its pixels
    // or dots.
    PageSize pageSize() const override;

  private:
    QPainter& painter_;
    QPen pen_;
    QFont font_;
    QColor fontColour_;
    QPoint position_; // the pen's position
};

} // namespace varenzo
