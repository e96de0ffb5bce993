#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/app_state.h"
#include "base/atomic_file.h"
#include "base/texts.h"
#include "base/ui/results_printer.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_description.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"
#include "plot/plot_test_support.h"
#include "plot/rating_curve_plot.h"
#include "plot/ui/graph_window.h"
#include "plot/ui/plot_picture.h"
#include "support/cups_server.h"
#include "support/modal.h"
#include "support/pdf_tool.h"

using namespace varenzo;

namespace {

bool isBlue(QRgb c) {
    return qBlue(c) >= 200 && qRed(c) <= 60 && qGreen(c) <= 60;
}

// Olive, or olive blended into the white background at the edges of its letters.
bool isOlive(QRgb c) {
    return std::abs(qRed(c) - qGreen(c)) <= 8 && qBlue(c) + 40 < qRed(c);
}

// The first pipe of the catalogue with an inner diameter of about 300 mm.
int pipeOf300mm(const AppState& state) {
    const auto& pipes = state.SectionTables.pipes;
    const auto it = std::ranges::find_if(
        pipes, [](const PipeSection& p) { return std::abs(p.innerDiameter - 300.0) <= 5.0; });
    return it == pipes.end() ? -1 : static_cast<int>(it - pipes.begin()) + 1;
}

} // namespace

class GraphWindowTest : public QObject {
    Q_OBJECT
    AppState state;

    // Selects a section and a formula as the main window would.
    void select(SectionFamily family, int code, int formula, double coefficient) {
        state.SelectedSection = {family, code};
        state.formulaSelection = formulaOfIndex(formula);
        state.RoughnessCoefficient = coefficient;
    }

  private slots:
    void init() {
        state = AppState{};
        state.ProgramDirectory = VARENZO_BIN_DIR "/";
        RecordingMessageSink messages;
        loadArchives(state, messages);
        QVERIFY(messages.messages.empty());
        select(SectionFamily::Ovoid, 9, 1, 0.16); // as at start-up
    }

    void cleanup() { qunsetenv("VARENZO_PRINT_PDF"); }

    void coversTheScreenWithTheButtonsAtTheBottom() {
        QRect window, screen, buttons[3];
        QString caption, texts[3];
        std::uint16_t width = 0, height = 0;
        bool glyph = false, tabOrder = false;
        whenModal<GraphWindow>([&](GraphWindow* w) {
            window = QRect(QPoint(), w->size());
            screen = QRect(QPoint(), w->screen()->availableGeometry().size());
            caption = w->windowTitle();
            width = state.plot.ScreenWidth;
            height = state.plot.ScreenHeight;
            int i = 0;
            for (QPushButton* b : {w->continueButton, w->printButton, w->dxfButton}) {
                buttons[i] = b->geometry().translated(0, -w->height());
                texts[i++] = b->text();
            }
            glyph = !w->printButton->icon().isNull();
            tabOrder = w->continueButton->nextInFocusChain() == w->printButton &&
                       w->printButton->nextInFocusChain() == w->dxfButton;
            height -= w->height();
            width -= w->width();
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        showRatingCurve(state, state, state.plot, nullptr);
        QVERIFY2(!state.plot.PlotProcedure, "nothing draws through the closed window");

        QCOMPARE(window, screen);
        QCOMPARE(caption, QStringLiteral("Ovoidale codice: 9 =110x165"));
        QCOMPARE(width, 0); // ScreenWidth and ScreenHeight are the window's size
        QCOMPARE(height, 0);
        // From the window's bottom edge
        QCOMPARE(buttons[0], QRect(208, -53, 145, 25));
        QCOMPARE(buttons[1], QRect(392, -53, 129, 25));
        QCOMPARE(buttons[2], QRect(96, -53, 81, 25));
        QCOMPARE(texts[0], QStringLiteral("continua"));
        QCOMPARE(texts[1], QStringLiteral("STAMPA"));
        QCOMPARE(texts[2], QStringLiteral("dxf"));
        QVERIFY(glyph);
        QVERIFY(tabOrder);
    }

    void drawsTheCurveInBlueOnWhiteInsideTheAxes_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("code"); // 0: the 300 mm pipe
        QTest::addColumn<int>("formula");
        QTest::addColumn<double>("coefficient");
        QTest::newRow("ovoid 9, chezy") << 0 << 9 << 1 << 0.16;
        QTest::newRow("300 mm pipe, manning") << 3 << 0 << 0 << 0.013;
        QTest::newRow("trapezoidal 1, manning") << 2 << 1 << 0 << 0.015;
    }

    void drawsTheCurveInBlueOnWhiteInsideTheAxes() {
        QFETCH(int, family);
        QFETCH(int, code);
        QFETCH(int, formula);
        QFETCH(double, coefficient);
        if (code == 0) {
            code = pipeOf300mm(state);
            QVERIFY(code > 0);
        }
        select(static_cast<SectionFamily>(family), code, formula, coefficient);
        QImage image;
        whenModal<GraphWindow>([&](GraphWindow* w) {
            image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        showRatingCurve(state, state, state.plot, nullptr);
        if (qEnvironmentVariableIsSet("VARENZO_KEEP_GRAPH")) {
            image.save(qEnvironmentVariable("VARENZO_KEEP_GRAPH") + QString::number(family) +
                       QStringLiteral(".png"));
        }

        // Where the last drawing put the axes, in window pixels.
        const DeviceFrame& f = state.plot.frame;
        const int axisColumn = int(f.originX);
        const int axisRow = f.deviceHeight - int(f.originY);
        const int right = f.deviceWidth;
        const double c = f.charWidth;
        const auto column = [&](double h) { return (h - f.xMin) * f.xScale + f.originX; };
        const auto row = [&](double q) {
            return f.deviceHeight - ((q - f.yMin) * f.yScale + f.originY);
        };
        const auto& curvePoints = state.RatingCurve;
        const double lastDepth = curvePoints.depth[RatingCurvePoints - 1];
        const double largestFlow = *std::max_element(curvePoints.flow.begin(),
                                                     curvePoints.flow.begin() + RatingCurvePoints);

        int white = 0;
        int curve = 0;
        QRect curveBox;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                white += p == qRgb(255, 255, 255);
                if (!isBlue(p) || y >= image.height() - 53 - 2) {
                    continue; // the buttons' row has a blue caption
                }
                QVERIFY2(
                    x <= right + 2 && y <= f.deviceHeight + 6,
                    qPrintable(QStringLiteral("blue outside the chart at %1,%2").arg(x).arg(y)));
                const bool clearOfAxes = x > axisColumn + 2 && y < axisRow - 2;
                const bool yArrow = x <= axisColumn + c + 3 && y <= c + 3;
                const bool xArrow = x >= right - 1.5 * c - 3 && y >= axisRow - c - 3;
                // the x axis's title, above the axis at its end when the labels reach its place
                const bool xTitle = x >= right - 7 * c && y >= axisRow - 2.5 * f.charHeight;
                // the y axis's title, right of its arrow when the labels reach its place
                const bool yTitle = x <= axisColumn + 12 * c && y <= 2.5 * f.charHeight;
                if (clearOfAxes && !yArrow && !xArrow && !xTitle && !yTitle) {
                    ++curve;
                    curveBox |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY2(white > image.width() * image.height() * 8 / 10, "a white background");
        QVERIFY2(curve > column(lastDepth) - column(curvePoints.depth[0]),
                 qPrintable(QString::number(curve)));
        // The curve reaches the last depth and the largest flow, and stays inside the axes.
        QVERIFY2(std::abs(curveBox.right() - column(lastDepth)) <= 3,
                 qPrintable(QString::number(curveBox.right())));
        QVERIFY2(std::abs(curveBox.top() - row(largestFlow)) <= 3,
                 qPrintable(QString::number(curveBox.top())));
        QVERIFY(curveBox.top() > 0 && curveBox.right() <= right + 1);

        // The title, olive, below the labels of the x axis.
        int olive = 0;
        for (int y = f.deviceHeight; y < f.deviceHeight + 20; ++y) {
            for (int x = 0; x < image.width() / 2; ++x) {
                olive += isOlive(image.pixel(x, y));
            }
        }
        QVERIFY2(olive > 30, qPrintable(QString::number(olive)));
    }

    void printsOnePageToThePdfSetting() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("grafico.pdf"));
        qputenv("VARENZO_PRINT_PDF", pdf.toUtf8());
        PlotDevice after = PlotDevice::DxfFile;
        whenModal<GraphWindow>([&](GraphWindow* w) {
            QTest::mouseClick(w->printButton, Qt::LeftButton);
            after = state.plot.PlotDevice;
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        showRatingCurve(state, state, state.plot, nullptr);
        QCOMPARE(after, PlotDevice::Screen);

        const QString info = pdfTool(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
        const QString text = pdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("h[m]")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Q[mc/s]")));
        QVERIFY(text.simplified().contains(QStringLiteral("Ovoidale codice: 9 =110x165")));
        QVERIFY(text.simplified().contains(QStringLiteral("chezy gamma=0.16 J=0.0001")));
    }

    void printsOnARealQueueAndReportsAJobItRefuses() {
        CupsServer cups;
        if (const QString why = cups.start(); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        QStringList messages[2];
        whenModal<GraphWindow>([&](GraphWindow* w) {
            for (QStringList& shown : messages) {
                MessageWatcher watcher;
                whenModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
                QTest::mouseClick(w->printButton, Qt::LeftButton);
                shown = watcher.texts;
                cups.run("cupsreject", {QStringLiteral("PDF")});
            }
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        showRatingCurve(state, state, state.plot, nullptr);
        QCOMPARE(messages[0], QStringList{});
        const QString printed = cups.waitForPdfWith(QStringLiteral("Q[mc/s]"));
        QVERIFY2(printed.simplified().contains(QStringLiteral("chezy gamma=0.16 J=0.0001")),
                 qPrintable(printed));
        QCOMPARE(messages[1], QStringList{toQt(std::string(text(TextId::PrintFailed)) + "\nPDF: " +
                                               std::string(text(TextId::PrintJobRefused)))});
    }

    void shrinkingTheWindowShowsNoMessage() {
        QStringList shown;
        QSize smallest;
        whenModal<GraphWindow>([&](GraphWindow* w) {
            MessageWatcher watcher;
            for (const QSize size : {QSize(300, 70), QSize(40, 30), QSize(600, 100)}) {
                w->resize(size);
                w->repaint();
                QTest::qWait(50);
                smallest = smallest.isValid() ? smallest.boundedTo(w->size()) : w->size();
            }
            shown = watcher.texts;
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        showRatingCurve(state, state, state.plot, nullptr);
        QCOMPARE(shown, QStringList{});
        // The buttons' row still fits.
        QVERIFY2(smallest.width() >= 521 && smallest.height() >= 53 + 25,
                 qPrintable(QStringLiteral("%1x%2").arg(smallest.width()).arg(smallest.height())));
    }

    void aNameThatGetsTheExtensionIsReplacedOnlyWhenTheUserSaysSo() {
        TempDir dir;
        const std::string existing = dir.file("curva.DXF");
        std::ofstream(existing) << "vecchio";
        QStringList questions;
        whenModal<GraphWindow>([&](GraphWindow* w) {
            for (const bool replace : {false, true}) {
                whenModal<QFileDialog>([&](QFileDialog* d) {
                    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    name->setText(QString::fromStdString(dir.file("curva")));
                    whenModal<QMessageBox>([&, replace](QMessageBox* box) {
                        questions << box->text();
                        for (QAbstractButton* b : box->buttons()) {
                            if (box->buttonRole(b) ==
                                (replace ? QMessageBox::YesRole : QMessageBox::NoRole)) {
                                b->click();
                            }
                        }
                    });
                    QTest::keyClick(name, Qt::Key_Return);
                });
                QTest::mouseClick(w->dxfButton, Qt::LeftButton);
                if (!replace) {
                    QCOMPARE(readWholeFile(existing), std::optional<std::string>("vecchio"));
                }
            }
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        showRatingCurve(state, state, state.plot, nullptr);
        const QString question = QStringLiteral("Il file ") + QString::fromStdString(existing) +
                                 QStringLiteral(" esiste già. Sostituirlo?");
        QCOMPARE(questions, (QStringList{question, question}));
        QVERIFY(readWholeFile(existing).value_or("").starts_with("  0\r\nSECTION"));
        QCOMPARE(dir.entries(), std::vector<std::string>{"curva.DXF"});
    }

    // "STAMPA" asks the system's print dialog, as the main window's "Stampa" does, with or
    // without a printer: the PDF file is among the printers it offers. Cancelled, it prints
    // nothing; given a PDF file, the page goes there.
    void printingAsksThePrintDialog() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("dal-dialogo.pdf"));
        QString title;
        QStringList printers;
        QStringList messages[2];
        whenModal<GraphWindow>([&](GraphWindow* w) {
            for (const bool print : {false, true}) {
                MessageWatcher watcher;
                whenModal<QPrintDialog>([&](QPrintDialog* d) {
                    title = d->windowTitle();
                    for (const QComboBox* box : d->findChildren<QComboBox*>()) {
                        for (int i = 0; i < box->count(); ++i) {
                            printers.append(box->itemText(i));
                        }
                    }
                    if (!print) {
                        d->reject();
                        return;
                    }
                    d->printer()->setOutputFormat(QPrinter::PdfFormat);
                    d->printer()->setOutputFileName(pdf);
                    d->done(QDialog::Accepted); // as the dialog's printer stands
                });
                QTest::mouseClick(w->printButton, Qt::LeftButton);
                messages[print] = watcher.texts;
                QCOMPARE(QFile::exists(pdf), print);
            }
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        showRatingCurve(state, state, state.plot, nullptr);
        QCOMPARE(title, QStringLiteral("Ovoidale codice: 9 =110x165"));
        QVERIFY2(printers.filter(QStringLiteral("(PDF)")).size() >= 1,
                 qPrintable(printers.join('|')));
        QCOMPARE(messages[0], QStringList{});
        QCOMPARE(messages[1], QStringList{});
        const QString text = pdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Q[mc/s]")), qPrintable(text));
    }

    void savesTheDxfFileUnderTheTypedName() {
        TempDir dir;
        QString title;
        QStringList filters;
        PlotDevice afterSaving = PlotDevice::DxfFile;
        PlotDevice afterCancelling = PlotDevice::DxfFile;
        // Puts a name into the dialog's own file name field and presses a key.
        const auto answer = [&](const std::string& file, Qt::Key key) {
            whenModal<QFileDialog>([&, file, key](QFileDialog* d) {
                title = d->windowTitle();
                filters = d->nameFilters();
                // The name goes in whole: typing it key by key would open the field's
                // completion list at a moment that depends on the machine's load, and the
                // list would take the key.
                auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(QString::fromStdString(file));
                QTest::keyClick(name, key);
                if (d->isVisible()) {
                    d->reject(); // the key did not close the dialog: the test fails below
                }
            });
        };
        whenModal<GraphWindow>([&](GraphWindow* w) {
            answer(dir.file("curva"), Qt::Key_Return);
            QTest::mouseClick(w->dxfButton, Qt::LeftButton);
            afterSaving = state.plot.PlotDevice;
            answer(dir.file("annullato"), Qt::Key_Escape);
            QTest::mouseClick(w->dxfButton, Qt::LeftButton);
            afterCancelling = state.plot.PlotDevice;
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        showRatingCurve(state, state, state.plot, nullptr);

        QCOMPARE(afterSaving, PlotDevice::Screen);
        QCOMPARE(afterCancelling, PlotDevice::Screen);
        QCOMPARE(title, QStringLiteral("salva come dxf"));
        QCOMPARE(filters, QStringList{toQt(texts::GraphDxfFilter)});
        QCOMPARE(dir.entries(), std::vector<std::string>{"curva.DXF"});
        const DxfReading dxf = readWithEzdxf(dir.file("curva.DXF"));
        QVERIFY2(dxf.auditErrors == 0 && dxf.auditFixes == 0, dxf.output.c_str());
        QVERIFY(dxf.counts.at("LINE") > 19);
        // The title and, a line and a half under it, the formula, coefficient and slope; the
        // chart stands three rows higher to make room.
        const std::string caption = " " + ratingCurveTitle(state);
        QVERIFY2(std::ranges::count(dxf.texts, PlacedText{0, 24, caption}) == 1,
                 dxf.output.c_str());
        QVERIFY2(std::ranges::count(dxf.texts, PlacedText{0, 12, " chezy gamma=0.16  J=0.0001"}) ==
                     1,
                 dxf.output.c_str());
    }

    // The curve drawn at the slope typed in the window; the DXF file and the printed page say
    // which. A slope that gives no curve is refused and the curve shown stays.
    void drawsTheCurveAtTheSlopeTyped() {
        TempDir dir;
        const QString pdf = QString::fromStdString(dir.file("pagina.pdf"));
        qputenv("VARENZO_PRINT_PDF", pdf.toUtf8());
        QString initial;
        QStringList refusals;
        whenModal<GraphWindow>([&](GraphWindow* w) {
            initial = w->slopeEdit->text();
            w->slopeEdit->setText(QStringLiteral("25"));
            QTest::keyClick(w->slopeEdit, Qt::Key_Return);
            for (const char* refused : {"abc", "0"}) {
                QString message;
                answerMessage(&message);
                w->slopeEdit->setText(QString::fromLatin1(refused));
                QTest::keyClick(w->slopeEdit, Qt::Key_Return);
                refusals.append(message);
                QCOMPARE(w->slopeEdit->text(), QStringLiteral("25"));
            }
            whenModal<QFileDialog>([&](QFileDialog* d) {
                auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(QString::fromStdString(dir.file("curva")));
                QTest::keyClick(name, Qt::Key_Return);
            });
            QTest::mouseClick(w->dxfButton, Qt::LeftButton);
            QTest::mouseClick(w->printButton, Qt::LeftButton);
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        showRatingCurve(state, state, state.plot, nullptr);
        QCOMPARE(initial, QStringLiteral("1"));
        // a slope of 0 is outside every problem's range, the curve's too
        QCOMPARE(refusals,
                 (QStringList{toQt(text(TextId::SlopeNotANumber)), toQt(slopeRefusal(0.0))}));
        const RatingCurveTable expected =
            computeRatingCurve(*state.selectedShape(), {ResistanceFormula::Chezy, 0.16}, 0.0025);
        QCOMPARE(state.RatingCurve.flow, expected.flow);
        const DxfReading dxf = readWithEzdxf(dir.file("curva.DXF"));
        QVERIFY2(std::ranges::count(dxf.texts, PlacedText{0, 12, " chezy gamma=0.16  J=0.0025"}) ==
                     1,
                 dxf.output.c_str());
        const QString printed = pdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(printed.contains(QStringLiteral("J=0.0025")), qPrintable(printed));
    }

    // Over the screen when it opens; a size the user gives it stays through minimising and
    // restoring.
    void keepsTheUsersSizeAfterMinimiseAndRestore() {
        QSize opened, restored, screen;
        whenModal<GraphWindow>([&](GraphWindow* w) {
            opened = w->size();
            screen = w->screen()->availableGeometry().size();
            w->showNormal();
            w->resize(700, 420);
            QTRY_COMPARE(w->size(), QSize(700, 420));
            w->showMinimized();
            QTest::qWait(20);
            w->showNormal();
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(w, &activate);
            QTest::qWait(20);
            restored = w->size();
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        showRatingCurve(state, state, state.plot, nullptr);
        QCOMPARE(opened, screen);
        QCOMPARE(restored, QSize(700, 420));
        QCOMPARE(state.plot.ScreenWidth, std::uint16_t{700});
    }

    void noWindowWithoutACurve_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no section picked") << -1 << toQt(text(TextId::NoSectionCode));
        QTest::newRow("the list's heading picked") << 0 << toQt(text(TextId::NoSectionCode));
        QTest::newRow("a channel without depth") << 100 << toQt(text(TextId::CurveNotDrawable));
    }

    void noWindowWithoutACurve() {
        QFETCH(int, code);
        QFETCH(QString, message);
        select(SectionFamily::Rectangular, code, 0, 0.015);
        *state.SectionTables.channel(SectionFamily::Rectangular, 100) = {100, 0, 0};
        QString shown;
        // Were a graph window to open instead, the message would never come and the test
        // would stop there.
        answerMessage(&shown);
        showRatingCurve(state, state, state.plot, nullptr);
        QCOMPARE(shown, message);
        QVERIFY(!state.plot.PlotProcedure);
    }

    // A drawing abandoned on the page still closes the document and returns to the screen.
    void anAbandonedPrintoutReturnsToTheScreen() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("rotto.pdf"));
        RecordingMessageSink messages;
        Plotter plotter(state.plot, messages);
        state.plot.PlotProcedure = [&] {
            plotter.openPlot();
            plotter.drawLine(0, 0, 100, 100);
            plotter.lineTo(std::nan(""), 0);
        };
        const auto printer = pdfPrinter(pdf, QStringLiteral("rotto"));
        QVERIFY_THROWS_EXCEPTION(PlotRangeError, printPlot(plotter, *printer));
        QCOMPARE(state.plot.PlotDevice, PlotDevice::Screen);
        QCOMPARE(printJobFailure(*printer), std::nullopt);
        state.plot.PlotProcedure = nullptr;
        const QString info = pdfTool(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
    }
};

QTEST_MAIN(GraphWindowTest)
#include "graph_window_test.moc"
