#include "plot/ui/plot_picture.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <optional>

#include "base/atomic_file.h"
#include "base/system_error.h"
#include "base/texts.h"
#include "base/ui/qt_text.h"
#include "plot/long_profile_plot.h"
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

// The PNG of the screen, 1024 x 768 pixels; empty when it could not be encoded.
QByteArray pngBytes(Plotter& plotter) {
    PlotState& plot = plotter.state();
    plot.ScreenWidth = PictureWidth;
    plot.ScreenHeight = PictureHeight;
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintScreenPlot(plotter, painter);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

// A page printed by `print` as a PDF (A4 upright unless told); empty when the document could
// not be started.
QByteArray pdfBytes(const std::string& title, const std::function<bool(QPagedPaintDevice&)>& print,
                    QPageSize::PageSizeId size = QPageSize::A4,
                    QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(toQt(title));
        pdf.setCreator(QStringLiteral("Varenzo"));
        pdf.setResolution(PdfResolution);
        pdf.setPageLayout(
            QPageLayout(QPageSize(size), orientation, PrinterMargins, QPageLayout::Point));
        if (!print(pdf)) {
            return {};
        }
    }
    return bytes;
}

// Saves `bytes` at `path` as the archives are saved: an old file stays whole until the new
// one is complete, and a full disk leaves no truncated file. Empty bytes are memory that ran
// out.
bool saveBytes(const std::string& path, const QByteArray& bytes, MessageSink& messages) {
    const std::optional<std::string> error =
        bytes.isEmpty()
            ? std::optional(path + ": " + systemErrorText(ENOMEM))
            : writeFileAtomically(path, std::string_view(bytes.constData(), bytes.size()));
    if (error) {
        messages.showMessage(*error);
        return false;
    }
    return true;
}

constexpr int ProfilePictureWidth = 1600; // pixels
constexpr int ProfilePictureHeight = 900; // pixels

// The long profile as a PNG; empty when it could not be encoded.
QByteArray longProfilePng(const WaterProfile& profile, const std::vector<ProfileReach>& line) {
    QImage image(ProfilePictureWidth, ProfilePictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterSurface surface(painter);
    paintLongProfile(profile, line, surface);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

} // namespace

bool saveLongProfilePicture(const WaterProfile& profile, const std::vector<ProfileReach>& line,
                            const std::string& path, PictureFormat format, MessageSink& messages) {
    const auto draw = [&](DrawingSurface& page) { paintLongProfile(profile, line, page); };
    return saveBytes(path,
                     format == PictureFormat::Png
                         ? longProfilePng(profile, line)
                         : pdfBytes(
                               std::string(text(TextId::ProfileDrawingTitle)),
                               [&](QPagedPaintDevice& pdf) { return printPage(pdf, draw); },
                               QPageSize::A3, QPageLayout::Landscape),
                     messages);
}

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
    const QByteArray bytes =
        format == PictureFormat::Png
            ? pngBytes(plotter)
            : pdfBytes(ratingCurveTitle(catalogue),
                       [&](QPagedPaintDevice& pdf) { return printPlot(plotter, pdf); });
    return saveBytes(path, bytes, messages);
}

bool printPage(QPagedPaintDevice& printer, const PageDrawing& draw) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    QPainterSurface page(painter);
    draw(page);
    painter.end();
    return true;
}

bool savePdfPage(const std::string& path, const std::string& title, const PageDrawing& draw,
                 MessageSink& messages) {
    return saveBytes(path,
                     pdfBytes(title, [&](QPagedPaintDevice& pdf) { return printPage(pdf, draw); }),
                     messages);
}

} // namespace varenzo
