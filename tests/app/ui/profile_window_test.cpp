// The profile window driven as a user would: opened from the main window, a line opened from
// its CSV, typed into and pasted from a spreadsheet, computed under the controls chosen, the
// drawing and the table shown, the line saved back, the drawing saved and printed.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <sstream>

#include "app/ui/main_window.h"
#include "app/ui/profile_window.h"
#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/language.h"
#include "base/ui/qt_language.h"
#include "base/user_interface.h"
#include "catalogue/profile_line.h"
#include "plot/long_profile_plot.h"
#include "support/fresh_program.h"
#include "support/mnemonics.h"
#include "support/modal.h"
#include "support/pdf_tool.h"
#include "support/scratch_directory.h"

using namespace varenzo;

namespace {

const QString DeliveredLine = QStringLiteral(VARENZO_DATA_DIR "/profilo.csv");

std::string fileBytes(const std::string& path) {
    return readRegularFile(path).bytes;
}

// The line of the CSV at `path` and its profile under `options`, as the core computes them.
std::pair<std::vector<ProfileReach>, WaterProfile> coreProfile(const std::string& path,
                                                               const ProfileOptions& options) {
    std::istringstream in(fileBytes(path));
    auto line = std::get<std::vector<ProfileReach>>(readProfileLine(SectionCatalogue{}, in));
    auto profile = computeWaterProfile(line, options).profile.value();
    return {std::move(line), std::move(profile)};
}

ProfileOptions downstreamLevel(double level) {
    ProfileOptions options;
    options.downstream = {ControlKind::Level, level};
    return options;
}

int waterPixels(QWidget* drawing) {
    const QImage image = drawing->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            count += qBlue(c) >= 200 && qRed(c) <= 80 && qGreen(c) <= 80;
        }
    }
    return count;
}

// Whether pdfinfo's `info` gives a page wider than high.
bool landscape(const QString& info) {
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    return size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
}

QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class ProfileWindowTest : public QObject {
    Q_OBJECT
    AppState state;
    ProgramWindows windows;
    MainWindow* form = nullptr;

    // Opens the window from the main window's button and runs `act` in its modal loop.
    void withProfileWindow(const std::function<void(ProfileWindow*)>& act) {
        QVERIFY(actInWindowOpenedBy<ProfileWindow>(form->profileButton, act));
    }

    // Opens the delivered line through the window's own file dialog and asks for the water
    // standing at 102,9 m at the outlet.
    static void openDeliveredLine(ProfileWindow* w) {
        whenModal<QFileDialog>([](QFileDialog* d) {
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(DeliveredLine);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(w->openButton, Qt::LeftButton);
        w->downstreamBox->setCurrentIndex(2);
        w->downstreamLevelEdit->setText(QStringLiteral("102,9"));
    }

  private slots:
    void init() {
        QVERIFY(startFreshProgram(state, windows));
        form = windows.mainWindow.get();
    }

    void cleanup() {
        windows = ProgramWindows{};
        qunsetenv("VARENZO_PRINT_PDF");
    }

    // The tenth button of the column opens the window, made at the first click and kept with
    // its grid for the next.
    void theButtonOpensOneWindowThatKeepsItsLine() {
        QVERIFY(form->findChildren<ProfileWindow*>().isEmpty());
        QVERIFY(form->profileButton->isVisible());
        QCOMPARE(form->profileButton->size(), form->sizingButton->size());
        QVERIFY(form->profileButton->geometry().top() > form->sizingButton->geometry().bottom());
        QVERIFY(form->profileButton->geometry().bottom() < form->calculateButton->geometry().top());
        ProfileWindow* first = nullptr;
        withProfileWindow([&](ProfileWindow* w) {
            first = w;
            QVERIFY(sharedMnemonic(w).isEmpty());
            QTest::mouseClick(w->addReachButton, Qt::LeftButton);
            w->reachGrid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("P1")));
        });
        withProfileWindow([&](ProfileWindow* w) {
            QCOMPARE(w, first);
            QCOMPARE(cell(w->reachGrid, 0, 0), QStringLiteral("P1"));
        });
        QCOMPARE(form->findChildren<ProfileWindow*>().size(), 1);
    }

    // The delivered line opened, computed with the level typed with a decimal comma: the table
    // is the command line's, the water is drawn; a change in the grid takes them away.
    void aLineOpenedIsComputedDrawnAndTabled() {
        const auto [line, profile] =
            coreProfile(DeliveredLine.toStdString(), downstreamLevel(102.9));
        withProfileWindow([&](ProfileWindow* w) {
            QVERIFY(!w->downstreamLevelEdit->isEnabled());
            openDeliveredLine(w);
            QVERIFY(w->downstreamLevelEdit->isEnabled());
            QCOMPARE(w->reachGrid->rowCount(), 3);
            QCOMPARE(cell(w->reachGrid, 2, 1), QStringLiteral("circle-mm:600"));
            QCOMPARE(cell(w->reachGrid, 1, 8), QStringLiteral("106.0"));
            QCOMPARE(cell(w->reachGrid, 1, 10), QString());
            QVERIFY(!w->dxfButton->isEnabled());
            QCOMPARE(waterPixels(w->drawing), 0);
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QStringList expected;
            for (const std::string& l : profileTable(profile, line)) {
                expected.append(QString::fromStdString(l));
            }
            QCOMPARE(w->stationTable->toPlainText().split(QLatin1Char('\n')), expected);
            QVERIFY(w->dxfButton->isEnabled());
            QVERIFY2(waterPixels(w->drawing) > 300,
                     qPrintable(QString::number(waterPixels(w->drawing))));
            w->reachGrid->item(0, 7)->setText(QStringLiteral("0.13"));
            QVERIFY(w->stationTable->toPlainText().isEmpty());
            QVERIFY(!w->printButton->isEnabled());
            QCOMPARE(waterPixels(w->drawing), 0);
        });
    }

    // What the grid and the controls cannot be: a message naming the row or the field, and
    // nothing shown.
    void refusalsNameTheRowOrTheField() {
        withProfileWindow([&](ProfileWindow* w) {
            openDeliveredLine(w);
            const struct {
                int row, column;
                QString value;
                QString level;
                QString step;
                QString message;
            } cases[] = {
                {1,
                 2,
                 QStringLiteral("12O"),
                 QStringLiteral("102,9"),
                 {},
                 QStringLiteral("riga 2: length_m non numerico!")},
                {0,
                 1,
                 QStringLiteral("pipe:0"),
                 QStringLiteral("102,9"),
                 {},
                 QStringLiteral("riga 1: nessuna sezione del catalogo ha questo codice: pipe:0")},
                {0,
                 1,
                 QStringLiteral("circle-mm:500"),
                 QStringLiteral("alto"),
                 {},
                 QStringLiteral("livello di valle non numerico!")},
                {0,
                 1,
                 QStringLiteral("circle-mm:500"),
                 QStringLiteral("101"),
                 {},
                 QStringLiteral("livello di valle sotto lo scorrimento dell'ultimo tratto: 101")},
                {1, 2, QStringLiteral("120"), QStringLiteral("102.9"), QStringLiteral("0"),
                 QStringLiteral("passo di calcolo non positivo!")},
                {1, 2, QStringLiteral("120"), QStringLiteral("102.9"), QStringLiteral("1e-9"),
                 QStringLiteral("troppi passi di calcolo")},
                {1,
                 2,
                 QStringLiteral("1e300"),
                 QStringLiteral("102.9"),
                 {},
                 QStringLiteral("troppi passi di calcolo")},
            };
            for (const auto& c : cases) {
                const QString kept = cell(w->reachGrid, c.row, c.column);
                w->reachGrid->item(c.row, c.column)->setText(c.value);
                w->downstreamLevelEdit->setText(c.level);
                w->stepEdit->setText(c.step);
                const QString message = messageAfterClicking(w->calculateButton);
                QVERIFY2(message.startsWith(c.message), qPrintable(message));
                // the grid keeps what was typed
                QCOMPARE(cell(w->reachGrid, c.row, c.column), c.value);
                QVERIFY(w->stationTable->toPlainText().isEmpty());
                QVERIFY(!w->dxfButton->isEnabled());
                w->reachGrid->item(c.row, c.column)->setText(kept);
            }
            w->stepEdit->setText(QStringLiteral("5"));
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QVERIFY(w->dxfButton->isEnabled());
        });
    }

    // Two reaches copied from a spreadsheet (decimal commas, tabs) into an empty grid, and one
    // more typed after them, make a line that is computed and saved back as a CSV that the
    // command line reads.
    void pastedAndTypedReachesAreComputedAndSavedBack() {
        ScratchDirectory dir;
        const std::string saved = dir.file("linea.csv");
        withProfileWindow([&](ProfileWindow* w) {
            w->setFileChooser([&](ProfileWindow::FileQuestion q, const QString&) {
                return q == ProfileWindow::FileQuestion::SaveLine ? QString::fromStdString(saved)
                                                                  : QString();
            });
            QApplication::clipboard()->setText(
                QStringLiteral("C1\trect-cm:100/50/0\t100\t10,5\t10,4\tmanning\t0,015\t0,3\r\n"
                               "C2\trect-cm:100/50/0\t100\t10,4\t10,3\tmanning\t0,015\t0,3\r\n"));
            // the keys reach the grid once its window is the active one
            QApplication::setActiveWindow(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            w->reachGrid->setFocus();
            QTest::keyClick(w->reachGrid, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(w->reachGrid->rowCount(), 2);
            QCOMPARE(cell(w->reachGrid, 1, 3), QStringLiteral("10,4"));
            w->reachGrid->setCurrentCell(1, 0);
            QTest::mouseClick(w->addReachButton, Qt::LeftButton);
            const QStringList typed = {
                "C3", "trap-cm:100/60/30", "50", "10.3", "10.28", "chezy", "0.16", "0.35"};
            for (int c = 0; c < typed.size(); ++c) {
                w->reachGrid->setItem(2, c, new QTableWidgetItem(typed[c]));
            }
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QVERIFY(w->stationTable->toPlainText().contains(QStringLiteral("tratto C3")));
            QTest::mouseClick(w->saveButton, Qt::LeftButton);
        });
        std::istringstream in(fileBytes(saved));
        const auto line = readProfileLine(SectionCatalogue{}, in);
        QVERIFY(std::holds_alternative<std::vector<ProfileReach>>(line));
        const auto& reaches = std::get<std::vector<ProfileReach>>(line);
        QCOMPARE(reaches.size(), std::size_t(3));
        QCOMPARE(reaches[0].invertUp, 10.5);
        QCOMPARE(reaches[2].shape.family, SectionFamily::Trapezoidal);
        QCOMPARE(reaches[2].flow, 0.35);
    }

    // Under Colebrook-White with a wall roughness the water's temperature in the main window
    // counts: the table is the core's at that temperature, not at 10 °C.
    void theMainWindowsWaterTemperatureCounts() {
        ScratchDirectory dir;
        const std::string csv = dir.file("cw.csv");
        QVERIFY(!writeFileAtomically(
            csv, "name,section,length_m,invert_up_m,invert_down_m,formula,coef,flow\n"
                 "P1,circle-mm:300,200,10,9.4,colebrook,0.1,0.04\n"));
        const auto tableAt = [&](double temperature) {
            std::istringstream in(fileBytes(csv));
            auto line =
                std::get<std::vector<ProfileReach>>(readProfileLine(SectionCatalogue{}, in));
            for (ProfileReach& reach : line) {
                reach.roughness.waterTemperature = temperature;
            }
            QStringList table;
            for (const std::string& l :
                 profileTable(computeWaterProfile(line, {}).profile.value(), line)) {
                table.append(QString::fromStdString(l));
            }
            return table;
        };
        QVERIFY(tableAt(30.0) != tableAt(10.0));
        form->temperatureBox->setValue(30.0);
        withProfileWindow([&](ProfileWindow* w) {
            w->setFileChooser([&](ProfileWindow::FileQuestion, const QString&) {
                return QString::fromStdString(csv);
            });
            QTest::mouseClick(w->openButton, Qt::LeftButton);
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QCOMPARE(w->stationTable->toPlainText().split(QLatin1Char('\n')), tableAt(30.0));
        });
    }

    // A line opened from a file finds the points of its surveyed sections beside it, wherever
    // the program was started.
    void aSurveyedSectionsFileIsReadBesideTheLine() {
        ScratchDirectory dir;
        QVERIFY(!writeFileAtomically(dir.file("golena.csv"),
                                     "station_m;elevation_m;n\n0;1,2;0,03\n1;0;0,03\n3;0,1;0,05\n"
                                     "4;1,5;0,05\n"));
        const std::string csv = dir.file("linea.csv");
        const std::string rows =
            "name,section,length_m,invert_up_m,invert_down_m,formula,coef,flow\n"
            "G1,points:%1,100,10,9.9,manning,,0.5\n";
        QVERIFY(!writeFileAtomically(csv,
                                     QString::fromStdString(rows).arg("golena.csv").toStdString()));
        // the same line with the file named in full, read by the core
        std::istringstream whole(QString::fromStdString(rows)
                                     .arg(QString::fromStdString(dir.file("golena.csv")))
                                     .toStdString());
        const auto line =
            std::get<std::vector<ProfileReach>>(readProfileLine(SectionCatalogue{}, whole));
        QStringList expected;
        for (const std::string& l :
             profileTable(computeWaterProfile(line, {}).profile.value(), line)) {
            expected.append(QString::fromStdString(l));
        }
        withProfileWindow([&](ProfileWindow* w) {
            w->setFileChooser([&](ProfileWindow::FileQuestion, const QString&) {
                return QString::fromStdString(csv);
            });
            QTest::mouseClick(w->openButton, Qt::LeftButton);
            QCOMPARE(cell(w->reachGrid, 0, 1), QStringLiteral("points:golena.csv"));
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QCOMPARE(w->stationTable->toPlainText().split(QLatin1Char('\n')), expected);
        });
    }

    // The drawing saved as DXF is the core's drawing; the picture is the command line's PNG or
    // an A3 PDF page; printed, the page holds the band.
    void theDrawingIsSavedAndPrinted() {
        ScratchDirectory dir;
        const auto [line, profile] =
            coreProfile(DeliveredLine.toStdString(), downstreamLevel(102.9));
        RecordingMessageSink quiet;
        QVERIFY(writeLongProfileDxf(profile, line, dir.file("core.dxf"), quiet));
        const QString pdf = QString::fromStdString(dir.file("stampa.pdf"));
        qputenv("VARENZO_PRINT_PDF", pdf.toUtf8());
        withProfileWindow([&](ProfileWindow* w) {
            openDeliveredLine(w);
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QString answer;
            w->setFileChooser([&](ProfileWindow::FileQuestion, const QString&) { return answer; });
            for (const char* name : {"profilo.dxf", "profilo.png", "profilo.pdf"}) {
                answer = QString::fromStdString(dir.file(name));
                QTest::mouseClick(std::string_view(name).ends_with("dxf") ? w->dxfButton
                                                                          : w->pictureButton,
                                  Qt::LeftButton);
            }
            answer.clear(); // cancelled: nothing written
            QTest::mouseClick(w->dxfButton, Qt::LeftButton);
            // in the window's own dialog, a name without extension under the PDF pages' kind
            w->setFileChooser({});
            whenModal<QFileDialog>([&](QFileDialog* d) {
                auto* kind = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                kind->setFocus();
                QTest::keyClick(kind, Qt::Key_Down);
                auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(QString::fromStdString(dir.file("pagina")));
                QTest::keyClick(name, Qt::Key_Return);
            });
            QTest::mouseClick(w->pictureButton, Qt::LeftButton);
            QTest::mouseClick(w->printButton, Qt::LeftButton);
        });
        QCOMPARE(fileBytes(dir.file("profilo.dxf")), fileBytes(dir.file("core.dxf")));
        const QImage png(QString::fromStdString(dir.file("profilo.png")));
        QCOMPARE(png.size(), QSize(1600, 900));
        const QString info =
            pdfTool(QStringLiteral("pdfinfo"), {QString::fromStdString(dir.file("profilo.pdf"))});
        QVERIFY2(info.contains(QStringLiteral("(A3)")) && landscape(info), qPrintable(info));
        const QString printed = pdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        for (const char* word : {"longitudinale", "Progressive [m]", "350.00", "circle-mm:600"}) {
            QVERIFY2(printed.contains(QString::fromUtf8(word)), qPrintable(printed));
        }
        QVERIFY(landscape(pdfTool(QStringLiteral("pdfinfo"), {pdf})));
        QVERIFY(fileBytes(dir.file("pagina.pdf")).starts_with("%PDF"));
        // the cancelled DXF wrote nothing: the four files saved, the core's and the print
        QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.file("")),
                               std::filesystem::directory_iterator()),
                 6);
    }

    // In English the window takes its captions from the translation, each with its own letter.
    void theWindowSpeaksEnglish() {
        setLanguage(Language::English);
        QVERIFY(translateWindows(*QCoreApplication::instance()));
        ProfileWindow window(state);
        QCOMPARE(window.windowTitle(), QStringLiteral("Profile"));
        QCOMPARE(window.calculateButton->text(), QStringLiteral("&Calculate"));
        QCOMPARE(window.upstreamBox->itemText(0),
                 QStringLiteral("critical if steep, otherwise normal"));
        QVERIFY2(sharedMnemonic(&window).isEmpty(), qPrintable(sharedMnemonic(&window)));
        setLanguage(Language::Italian);
    }
};

QTEST_MAIN(ProfileWindowTest)
#include "profile_window_test.moc"
