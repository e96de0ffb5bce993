// The installed program, run as an ordinary user: the main window set up as /usr/bin/varenzo
// sets itself up, a rectangular channel changed and saved in the section editor, and the
// manual opened. Run by check_package.sh after the package is installed, with HOME in a
// scratch folder.
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <string>

#include "app/ui/main_window.h"
#include "app/ui/program_windows.h"
#include "catalogue/ui/section_editor.h"
#include "support/manual_check.h"
#include "support/modal.h"
#include "support/start_main_window.h"

using namespace varenzo;

namespace {
constexpr auto RectangularButton = &MainWindow::rectangularButton;
constexpr const char* Width = "  77.0"; // the new width of rectangular channel 1, cm

QString width(SectionEditor* editor) {
    return editor->grid->item(0, 1)->text();
}
} // namespace

class InstalledSaveTest : public QObject {
    Q_OBJECT

  private slots:
    void savesIntoTheUsersFolderAndReadsItBack() {
        AppState state;
        locateDataFolders(state, "/usr/bin/");
        const std::string home = std::getenv("HOME");
        QCOMPARE(state.ProgramDirectory, std::string("/usr/share/varenzo/"));
        QCOMPARE(state.UserDirectory, home + "/.local/share/varenzo");

        ProgramWindows windows = makeProgramWindows(state, state.ProgramDirectory);
        MainWindow& form = *windows.mainWindow;
        QVERIFY(startMainWindow(windows));

        bool saved = false;
        whenModal<SectionEditor>([&](SectionEditor* e) {
            QCOMPARE(width(e), QStringLiteral("  50.0"));
            e->grid->item(0, 1)->setText(QString::fromLatin1(Width));
            QTest::mouseClick(e->exitButton, Qt::LeftButton);
            saved = !e->isVisible();
        });
        QTest::mouseClick(form.*RectangularButton, Qt::LeftButton);
        QVERIFY(saved);

        // Opened again, the editor reads the archives anew: the user's copy.
        QString reread;
        whenModal<SectionEditor>([&](SectionEditor* e) {
            reread = width(e);
            e->reject();
        });
        QTest::mouseClick(form.*RectangularButton, Qt::LeftButton);
        QCOMPARE(reread, QString::fromLatin1(Width));
        QCOMPARE(state.SectionTables.rectangular[0].width, 77.0);
    }

    // The manual the package installs is the one F1 and "Help" open.
    void opensTheInstalledManual() {
        AppState state;
        locateDataFolders(state, "/usr/bin/");
        ProgramWindows windows = makeProgramWindows(state, state.ProgramDirectory);
        QVERIFY(startMainWindow(windows));
        const QString problem = manualProblemByF1AndHelp(
            *windows.mainWindow, windows.manual(), QStringLiteral("manuale.html"),
            QStringLiteral("Varenzo \u2014 manuale d'uso"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(windows.manual()->browser->source().toLocalFile(),
                 QStringLiteral("/usr/share/varenzo/manuale.html"));
    }
};

QTEST_MAIN(InstalledSaveTest)
#include "installed_save_test.moc"
