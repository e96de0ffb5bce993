// The windows in English: every window takes its captions from the compiled translation, the
// keyboard letters stay unique, and the start-up calculation reports in English.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "app/ui/main_window.h"
#include "app/ui/sizing_window.h"
#include "base/language.h"
#include "base/ui/qt_language.h"
#include "catalogue/ui/archive_viewer.h"
#include "catalogue/ui/section_chooser.h"
#include "catalogue/ui/section_editor.h"
#include "catalogue/ui/surveyed_editor.h"
#include "mail/ui/mail_window.h"
#include "reference/ui/coefficient_viewer.h"
#include "support/fixed_screen.h"
#include "support/main_window_keyboard.h"
#include "support/manual_check.h"
#include "support/mnemonics.h"
#include "support/modal.h"
#include "support/start_main_window.h"

using namespace varenzo;

class EnglishWindowsTest : public QObject {
    Q_OBJECT
    AppState state;
    ProgramWindows windows;

    QList<QWidget*> allWindows() const {
        return {windows.mainWindow.get(), windows.chooser(),        windows.coefficientViewer(),
                windows.editor(),         windows.archiveViewer(),  windows.mailWindow(),
                windows.sizing(),         windows.surveyedEditor(), windows.manual()};
    }

  private slots:
    void initTestCase() {
        setLanguage(Language::English);
        QVERIFY(translateWindows(*QCoreApplication::instance()));
        windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
        QVERIFY(startMainWindow(windows));
    }

    void cleanupTestCase() {
        windows = ProgramWindows{};
        setLanguage(Language::Italian);
    }

    void f1AndHelpOpenTheEnglishManual() {
        QCOMPARE(windows.manual()->windowTitle(), QStringLiteral("Varenzo manual"));
        const QString problem = manualProblemByF1AndHelp(*windows.mainWindow, windows.manual(),
                                                         QStringLiteral("manuale_en.html"),
                                                         QStringLiteral("Varenzo — user manual"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // One caption of each window's own translation context, and the core's texts beside them.
    void everyWindowSpeaksEnglish() {
        MainWindow* form = windows.mainWindow.get();
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("VARENZO FREE-SURFACE FLOW")));
        const QList<std::pair<QString, QString>> captions = {
            {form->calculateButton->text(), QStringLiteral("&Calculate")},
            {form->flowLabel->text(), QStringLiteral(" &flow in m³/s:")},
            {form->coefficientLabel->text(), QStringLiteral("&roughness parameter gamma")},
            {form->sectionTitle->text(), QStringLiteral("Ovoid section:")},
            {form->sectionIndicator->text(), QStringLiteral("Ovoid code:      9 =110x165")},
            {form->detailsBox->text(), QStringLiteral("Hydraulic de&tails")},
            {form->temperatureLabel->text(), QStringLiteral("water T (&q):")},
            {windows.chooser()->windowTitle(), QStringLiteral("Choose section")},
            {windows.chooser()->familyGroup->title(), QStringLiteral("Choose the type")},
            {windows.coefficientViewer()->windowTitle(),
             QStringLiteral("Roughness coefficient tables")},
            {windows.mailWindow()->windowTitle(), QStringLiteral("send email")},
            {windows.sizing()->windowTitle(), QStringLiteral("Sizing")},
            {windows.surveyedEditor()->addButton->text(), QStringLiteral("&Add point")},
        };
        for (const auto& [shown, english] : captions) {
            QCOMPARE(shown, english);
        }
        // the editor and the archive viewer take their caption when they open
        QString editorTitle, viewerTitle;
        whenModal<SectionEditor>([&](SectionEditor* w) {
            editorTitle = w->windowTitle();
            w->reject();
        });
        QTest::mouseClick(form->trapezoidalButton, Qt::LeftButton);
        whenModal<ArchiveViewer>([&](ArchiveViewer* w) {
            viewerTitle = w->windowTitle();
            w->reject();
        });
        QTest::mouseClick(form->pipeArchiveButton, Qt::LeftButton);
        QCOMPARE(editorTitle, QStringLiteral("Trapezoidal section data entry"));
        QCOMPARE(viewerTitle, QStringLiteral("Circular pipe archive"));
    }

    void everyWindowGivesEachControlItsOwnLetter() {
        for (QWidget* window : allWindows()) {
            const QString shared = sharedMnemonic(window);
            QVERIFY2(shared.isEmpty(), qPrintable(window->windowTitle() + ": " + shared));
        }
    }

    // The English label is longer than the Italian: it still reads whole beside its box.
    void theTemperatureLabelReadsWhole() {
        const MainWindow* form = windows.mainWindow.get();
        QVERIFY(form->temperatureLabel->width() >= form->temperatureLabel->sizeHint().width());
        QVERIFY(form->temperatureBox->width() >= form->temperatureBox->minimumSizeHint().width());
    }

    void theKeyboardReachesEveryControl() {
        const QString problem = keyboardWalkProblem(windows.mainWindow.get());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // "Calculate" straight after start-up writes the English report that varenzo-calc writes.
    void theStartUpReportIsEnglish() {
        QFile golden(QStringLiteral(VARENZO_TEST_DIR "/cli/golden/startup_en.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QStringList expected =
            QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n')).mid(0, 11);
        QTest::mouseClick(windows.mainWindow->calculateButton, Qt::LeftButton);
        QCOMPARE(windows.mainWindow->resultsView->toPlainText().split(QLatin1Char('\n')), expected);
    }
};

QTEST_MAIN_ON_1024_BY_768(EnglishWindowsTest)
#include "english_windows_test.moc"
