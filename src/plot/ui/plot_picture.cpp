#include "plot/ui/plot_picture.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "base/texts.h"
#include "base/ui/qt_text.h"
#include "plot/rating_curve_plot.h"
#include "plot/ui/qpainter_surface.h"

namespace varenzo {

namespace {

constexpr int ScreenFontSize = 8;  // points
constexpr int ScreenPenWidth = 2;  // pixels
constexpr int PrinterPenWidth = 5; // printer dots
constexpr int PictureWidth = 1024; // pixels
constexpr int PictureHeight = 768; // pixels
const char* const ScreenFont = "TIMES NEW ROMAN";
// The PDF page as a high-resolution printer lays it out: A4 with 10-point margins.
constexpr int PdfResolution = 1200;                     // dots per inch
const QMarginsF PrinterMargins(10.0, 10.0, 10.0, 10.0); // points

// Runs the PlotProcedure on `surface`, which the plotter holds only for this drawing.
void redrawOn(Plotter& plotter, DrawingSurface& surface) {
    struct Detach {
        Plotter& plotter;
        ~Detach() { plotter.setSurface(nullptr); }
    } detach{plotter};
    plotter.setSurface(&surface);
    redrawPlot(plotter);
}

bool savePng(Plotter& plotter, const QString& path) {
    PlotState& plot = plotter.state();
    plot.ScreenWidth = PictureWidth;
    plot.ScreenHeight = PictureHeight;
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintScreenPlot(plotter, painter);
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

QFont graphWindowFont() {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(11);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

void paintScreenPlot(Plotter& plotter, QPainter& painter) {
    painter.setFont(graphWindowFont());
    QPainterSurface surface(painter);
    surface.setFontName(ScreenFont);
    surface.setFontSize(ScreenFontSize);
    surface.setPenWidth(ScreenPenWidth);
    redrawOn(plotter, surface);
}

bool printPlot(Plotter& plotter, QPagedPaintDevice& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    QPainterSurface page(painter);
    page.setPenWidth(PrinterPenWidth);
    PlotState& plot = plotter.state();
    plot.PlotDevice = PlotDevice::Printer;
    try {
        redrawOn(plotter, page);
    } catch (...) {
        painter.end();
        plot.PlotDevice = PlotDevice::Screen;
        throw;
    }
    painter.end(); // ends the document, which sends the page to the printer
    plot.PlotDevice = PlotDevice::Screen;
    return true;
}

bool saveRatingCurvePicture(const CatalogueState& catalogue, const RatingCurveTable& curve,
                            const std::string& subtitle, PlotState& plot, const std::string& path,
                            PictureFormat format, MessageSink& messages) {
    Plotter plotter(plot, messages);
    const ScopedRatingCurvePlot installed(catalogue, curve, plotter, subtitle);
    const QString file = toQt(path);
    bool written = false;
    if (format == PictureFormat::Png) {
        written = savePng(plotter, file);
    } else {
        QPdfWriter pdf(file);
        pdf.setTitle(toQt(ratingCurveTitle(catalogue)));
        pdf.setCreator(QStringLiteral("Varenzo"));
        pdf.setResolution(PdfResolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      PrinterMargins, QPageLayout::Point));
        written = printPlot(plotter, pdf);
    }
    if (!written) {
        messages.showMessage(text(TextId::DiskIoError));
    }
    return written;
}

} // namespace varenzo
