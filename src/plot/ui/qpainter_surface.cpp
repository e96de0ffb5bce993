#include "plot/ui/qpainter_surface.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <algorithm>

#include "base/ui/qt_text.h"

namespace varenzo {

namespace {

QColor toColour(Rgb rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

} // namespace

QPainterSurface::QPainterSurface(QPainter& painter)
    : painter_(painter), pen_(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
      font_(painter.font()), fontColour_(Qt::black) {
    // The chart is drawn pixel by pixel, as on the screen it was designed for.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setBrush(Qt::NoBrush);
}

void QPainterSurface::moveTo(int x, int y) {
    position_ = QPoint(x, y);
}

void QPainterSurface::lineTo(int x, int y) {
    const QPoint to(x, y);
    painter_.setPen(pen_);
    painter_.drawLine(position_, to);
    position_ = to;
}

void QPainterSurface::ellipse(int x1, int y1, int x2, int y2) {
    painter_.setPen(pen_);
    painter_.drawEllipse(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                               QPoint(std::max(x1, x2), std::max(y1, y2))));
}

void QPainterSurface::textOut(int x, int y, std::string_view text) {
    painter_.setFont(font_);
    painter_.setPen(fontColour_);
    // The painter's metrics: the font's size in points is resolved for its device.
    painter_.drawText(x, y + painter_.fontMetrics().ascent(), toQt(text));
}

void QPainterSurface::setPenColour(Rgb colour) {
    pen_.setColor(toColour(colour));
}

void QPainterSurface::setPenWidth(int width) {
    pen_.setWidth(width);
}

void QPainterSurface::setFontName(std::string_view name) {
    font_.setFamily(toQt(name));
}

void QPainterSurface::setFontSize(int points) {
    font_.setPointSize(points);
}

void QPainterSurface::setFontColour(Rgb colour) {
    fontColour_ = toColour(colour);
}

int QPainterSurface::textWidth(std::string_view text) const {
    // measured for the painter's device, as textOut draws it
    return QFontMetrics(font_, painter_.device()).horizontalAdvance(toQt(text));
}

PageSize QPainterSurface::pageSize() const {
    const QPaintDevice* device = painter_.device();
    return {device->width(), device->height()};
}

} // namespace varenzo
