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
constexpr int PipeArchiveButton = 6;
constexpr int OvoidArchiveButton = 8;
} // namespace

class ArchiveViewerTest : public QObject {
    Q_OBJECT
    AppState state;
    ProgramWindows windows;
    TForm1* form = nullptr;
    TForm5* viewer = nullptr;

    // Opens the viewer with a main-window button; returns the lines it shows.
    QStringList openWith(int button, const std::function<void(TForm5*)>& check = {}) {
        QStringList lines;
        whenModal<TForm5>([&](TForm5* v) {
            for (QTextBlock b = v->RichEdit2->document()->begin(); b.isValid(); b = b.next()) {
                lines.append(b.text());
            }
            if (check) {
                check(v);
            }
            QTest::mouseClick(v->BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(form->BitBtn[button], Qt::LeftButton);
        return lines;
    }

  private slots:
    void init() {
        state = AppState{};
        windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
        form = windows.form1.get();
        viewer = windows.form5;
        QVERIFY(startMainWindow(windows));
    }

    void cleanup() { windows = ProgramWindows{}; }

    void ovoidsAreElevenLinesInAShortListing() {
        const QStringList lines = openWith(OvoidArchiveButton, [](TForm5* v) {
            QCOMPARE(v->windowTitle(), QStringLiteral("Archivio sezioni ovoidali"));
            const QRect screen = v->screen()->geometry();
            QCOMPARE(v->RichEdit2->geometry(), QRect(2, 2, static_cast<int>(0.85 * screen.width()),
                                                     static_cast<int>(0.35 * screen.height())));
            QCOMPARE(v->BitBtn1->text(), QStringLiteral("&Uscita"));
            QCOMPARE(v->BitBtn1->geometry().left(), v->RichEdit2->geometry().right() + 3);
            QCOMPARE(v->BitBtn1->geometry().top(), static_cast<int>(0.4 * screen.height()));
            QVERIFY(v->BitBtn1->geometry().right() < screen.width());
        });
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[0],
                 QStringLiteral("descrizione  larghezza   altezza      Area    Raggio ovoide"));
        // trailing blanks kept
        QCOMPARE(lines[1], QStringLiteral("             cm          cm           cmq     cm  "));
        QCOMPARE(lines[2], QStringLiteral("30x45             30.0      45.0      1034      15.0"));
        QVERIFY(!viewer->isVisible());
    }

    void pipesAreListedWholeInAFixedPitchFont() {
        const QStringList lines = openWith(PipeArchiveButton, [](TForm5* v) {
            QCOMPARE(v->windowTitle(), QStringLiteral("Archivio sezioni circolari"));
            QCOMPARE(v->RichEdit2->height(),
                     static_cast<int>(0.8 * v->screen()->geometry().height()));
            QCOMPARE(v->RichEdit2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QVERIFY(v->RichEdit2->verticalScrollBar()->maximum() > 0);
            QVERIFY(!v->RichEdit2->isReadOnly());
            const QFontInfo font(v->RichEdit2->font());
            QVERIFY2(font.fixedPitch(), qPrintable(font.family()));
            QCOMPARE(font.pointSize(), 10);
        });
        QCOMPARE(lines.size(), 627);
        QCOMPARE(lines[2], QStringLiteral("            mm        mm         mm   "));
        // "PVC 160 SN2" cut to 10 characters
        QVERIFY2(lines[3].startsWith(QStringLiteral("PVC 160 SN     160.0")), qPrintable(lines[3]));
        const QString bore = QStringLiteral("PVC 250 SN     250.0     235.4      7.30");
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [&](const QString& l) { return l.startsWith(bore); }));
    }

    void typedTextIsDroppedAtTheNextOpening() {
        openWith(OvoidArchiveButton, [](TForm5* v) {
            v->RichEdit2->selectAll();
            QTest::keyClicks(v->RichEdit2, QStringLiteral("cancellato"));
            QCOMPARE(v->RichEdit2->toPlainText(), QStringLiteral("cancellato"));
        });
        QCOMPARE(openWith(OvoidArchiveButton).size(), 11);
    }
};

QTEST_MAIN(ArchiveViewerTest)
#include "archive_viewer_test.moc"
