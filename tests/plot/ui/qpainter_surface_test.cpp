#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "base/ui/results_printer.h"
#include "plot/ui/qpainter_surface.h"

using namespace varenzo;

namespace {

constexpr Rgb Blue = 0x0000FF;
constexpr Rgb Red = 0xFF0000;

QImage whiteImage(int width, int height, int dotsPerInch = 96) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

// The smallest box holding every pixel that is not white.
QRect inked(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The box of the text written at (x, y) in `points` on an image of that resolution.
QRect textBox(int dotsPerInch, int points, int x, int y, const char* text) {
    QImage image = whiteImage(800, 400, dotsPerInch);
    QPainter painter(&image);
    QPainterSurface surface(painter);
    surface.setFontName("times new roman");
    surface.setFontSize(points);
    surface.setFontColour(Red);
    surface.textOut(x, y, text);
    painter.end();
    return inked(image);
}

} // namespace

class QPainterSurfaceTest : public QObject {
    Q_OBJECT

  private slots:
    void linesFollowThePenAndEllipsesStayHollow() {
        QImage image = whiteImage(100, 100);
        QPainter painter(&image);
        QPainterSurface surface(painter);
        surface.setPenColour(Blue);
        surface.setPenWidth(5);
        surface.moveTo(10, 50);
        surface.lineTo(90, 50);
        surface.lineTo(90, 90); // from where the last line ended
        surface.setPenColour(Red);
        surface.setPenWidth(1);
        surface.ellipse(40, 30, 20, 10); // corners in either order
        painter.end();

        int thickness = 0;
        for (int y = 40; y < 60; ++y) {
            thickness += image.pixel(50, y) == qRgb(0, 0, 255);
        }
        QCOMPARE(thickness, 5);
        QCOMPARE(image.pixel(90, 80), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(50, 80), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(30, 10), qRgb(255, 0, 0)); // top of the ellipse
        QCOMPARE(image.pixel(30, 20), qRgb(255, 255, 255));
        QCOMPARE(inked(image).top(), 10);
    }

    void textHangsFromItsTopLeftCornerInPoints() {
        const QRect box = textBox(96, 20, 30, 40, "HE");
        QVERIFY2(box.left() >= 30 && box.left() <= 34, qPrintable(QString::number(box.left())));
        // Capitals start a little below the top of the line, never above it.
        QVERIFY2(box.top() >= 40 && box.top() <= 40 + 10, qPrintable(QString::number(box.top())));
        // 20 points at 96 dots per inch are 26.7 dots; a capital is about two thirds of that.
        QVERIFY2(box.height() >= 15 && box.height() <= 22,
                 qPrintable(QString::number(box.height())));
        // The same text on a device of four times the resolution is four times as tall.
        const QRect fine = textBox(384, 20, 30, 40, "HE");
        QVERIFY2(std::abs(fine.height() - 4 * box.height()) <= 4,
                 qPrintable(QString::number(fine.height())));
    }

    void thePageIsThePrintableAreaInDots() {
        QImage image = whiteImage(320, 200);
        QPainter onImage(&image);
        const PageSize imageSize = QPainterSurface(onImage).pageSize();
        QCOMPARE(imageSize.width, 320);
        QCOMPARE(imageSize.height, 200);
        onImage.end();

        QTemporaryDir dir;
        const auto printer = pdfPrinter(dir.filePath(QStringLiteral("p.pdf")), QStringLiteral("p"));
        QPainter onPage(printer.get());
        const PageSize page = QPainterSurface(onPage).pageSize();
        const QRect printable = printer->pageLayout().paintRectPixels(printer->resolution());
        QCOMPARE(page.width, printable.width());
        QCOMPARE(page.height, printable.height());
        QVERIFY(page.width < printer->pageLayout().fullRectPixels(printer->resolution()).width());
    }
};

QTEST_MAIN(QPainterSurfaceTest)
#include "qpainter_surface_test.moc"
