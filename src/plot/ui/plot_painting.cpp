#include "plot/ui/plot_painting.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <optional>

#include "plot/rating_curve_plot.h"
#include "plot/ui/qpainter_surface.h"
#include "shell/texts.h"
#include "shell/ui/qt_user_interface.h"
#include "shell/ui/results_printer.h"

namespace {

constexpr int ScreenFontSize = 8;  // points
constexpr int ScreenPenWidth = 2;  // pixels
constexpr int PrinterPenWidth = 5; // printer dots
constexpr int PictureWidth = 1024; // pixels
constexpr int PictureHeight = 768; // pixels
const char* const ScreenFont = "TIMES NEW ROMAN";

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

bool printPlot(Plotter& plotter, QPrinter& printer) {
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

bool saveRatingCurvePicture(AppState& state, const std::string& path, PictureFormat format,
                            MessageSink& messages) {
    // Fonts need an application; a command-line caller has none, and maybe no display.
    std::optional<QGuiApplication> application;
    if (QGuiApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "varenzo";
        static char* argv[] = {name, nullptr};
        application.emplace(argc, argv);
    }
    Plotter plotter(state.plot, messages);
    const ScopedRatingCurvePlot installed(state, plotter);
    const QString file = toQt(path);
    const bool written = format == PictureFormat::Png
                             ? savePng(plotter, file)
                             : printPlot(plotter, *pdfPrinter(file, toQt(ratingCurveTitle(state))));
    if (!written) {
        messages.showMessage(texts::DiskIoError);
    }
    return written;
}
