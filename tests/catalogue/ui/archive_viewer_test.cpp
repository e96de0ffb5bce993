// The archive viewer opened from the main window's buttons on the delivered archives.
#include <QFontInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "app/ui/main_window.h"
#include "catalogue/ui/archive_viewer.h"
#include "support/modal.h"
#include "support/start_main_window.h"

using namespace varenzo;

namespace {
constexpr auto PipeArchiveButton = &MainWindow::pipeArchiveButton;
constexpr auto OvoidArchiveButton = &MainWindow::ovoidArchiveButton;
} // namespace

class ArchiveViewerTest : public QObject {
    Q_OBJECT
    AppState state;
    ProgramWindows windows;
    MainWindow* form = nullptr;
    ArchiveViewer* viewer = nullptr;

    // Opens the viewer with a main-window button; returns the lines it shows.
    QStringList openWith(QPushButton* MainWindow::*button,
                         const std::function<void(ArchiveViewer*)>& check = {}) {
        QStringList lines;
        whenModal<ArchiveViewer>([&](ArchiveViewer* v) {
            for (QTextBlock b = v->listingView->document()->begin(); b.isValid(); b = b.next()) {
                lines.append(b.text());
            }
            if (check) {
                check(v);
            }
            QTest::mouseClick(v->exitButton, Qt::LeftButton);
        });
        QTest::mouseClick(form->*button, Qt::LeftButton);
        return lines;
    }

  private slots:
    void init() {
        state = AppState{};
        windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
        form = windows.mainWindow.get();
        viewer = windows.archiveViewer();
        QVERIFY(startMainWindow(windows));
    }

    void cleanup() { windows = ProgramWindows{}; }

    void ovoidsAreElevenLinesInAShortListing() {
        const QStringList lines = openWith(OvoidArchiveButton, [](ArchiveViewer* v) {
            QCOMPARE(v->windowTitle(), QStringLiteral("Archivio sezioni ovoidali"));
            const QRect screen = v->screen()->geometry();
            QCOMPARE(v->listingView->geometry(),
                     QRect(2, 2, static_cast<int>(0.85 * screen.width()),
                           static_cast<int>(0.35 * screen.height())));
            QCOMPARE(v->exitButton->text(), QStringLiteral("&Uscita"));
            QCOMPARE(v->exitButton->geometry().left(), v->listingView->geometry().right() + 3);
            QCOMPARE(v->exitButton->geometry().top(), static_cast<int>(0.4 * screen.height()));
            QVERIFY(v->exitButton->geometry().right() < screen.width());
        });
        QCOMPARE(lines.size(), 11);
        QCOMPARE(
            lines[0],
            QStringLiteral("codice  descrizione  larghezza   altezza      Area    Raggio ovoide"));
        // trailing blanks kept
        QCOMPARE(lines[1],
                 QStringLiteral("                     cm          cm           cmq     cm  "));
        // the code the section is chosen by, then its columns
        QCOMPARE(lines[2],
                 QStringLiteral("     1  30x45             30.0      45.0      1034      15.0"));
        QVERIFY(!viewer->isVisible());
    }

    void pipesAreListedWholeInAFixedPitchFont() {
        const QStringList lines = openWith(PipeArchiveButton, [](ArchiveViewer* v) {
            QCOMPARE(v->windowTitle(), QStringLiteral("Archivio sezioni circolari"));
            QCOMPARE(v->listingView->height(),
                     static_cast<int>(0.8 * v->screen()->geometry().height()));
            QCOMPARE(v->listingView->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QVERIFY(v->listingView->verticalScrollBar()->maximum() > 0);
            QVERIFY(!v->listingView->isReadOnly());
            const QFontInfo font(v->listingView->font());
            QVERIFY2(font.fixedPitch(), qPrintable(font.family()));
            QCOMPARE(font.pointSize(), 10);
        });
        QCOMPARE(lines.size(), 627);
        QCOMPARE(lines[2],
                 QStringLiteral("                                    mm        mm         mm"));
        // the code, the whole name, and the series apart from the thickness
        QVERIFY2(lines[3].startsWith(QStringLiteral("     1  PVC 160 SN2              160.0")),
                 qPrintable(lines[3]));
        const QString bore =
            QStringLiteral("    33  PVC 250 SN8              250.0     235.4       7.30  PVC");
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [&](const QString& l) { return l.startsWith(bore); }));
    }

    void typedTextIsDroppedAtTheNextOpening() {
        openWith(OvoidArchiveButton, [](ArchiveViewer* v) {
            v->listingView->selectAll();
            QTest::keyClicks(v->listingView, QStringLiteral("cancellato"));
            QCOMPARE(v->listingView->toPlainText(), QStringLiteral("cancellato"));
        });
        QCOMPARE(openWith(OvoidArchiveButton).size(), 11);
    }
};

QTEST_MAIN(ArchiveViewerTest)
#include "archive_viewer_test.moc"
