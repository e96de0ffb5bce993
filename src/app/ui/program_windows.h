#pragma once
// The program's windows, wired together; main() and the window tests both use this, so what
// they test is what runs.
#include <QStringList>
#include <memory>
#include <string>

#include "app/app_state.h"

namespace varenzo {

class MainWindow;
class SectionChooser;
class CoefficientViewer;
class SectionEditor;
class ArchiveViewer;
class SurveyedEditor;
class MailWindow;
class SizingWindow;
class ManualWindow;

// The main window, made at once, and the others, each made on its first use: by the main
// window's command that opens it or by one of these functions.
struct ProgramWindows {
    std::unique_ptr<MainWindow> mainWindow; // the parent of the others
    SectionChooser* chooser() const;
    CoefficientViewer* coefficientViewer() const;
    SectionEditor* editor() const; // rectangular, trapezoidal and special sections
    ArchiveViewer* archiveViewer() const;
    SurveyedEditor* surveyedEditor() const;
    MailWindow* mailWindow() const;
    SizingWindow* sizing() const; // pipe sizing and calibration
    ManualWindow* manual() const;

    ProgramWindows();
    ProgramWindows(ProgramWindows&&) noexcept;
    ProgramWindows& operator=(ProgramWindows&&) noexcept;
    ~ProgramWindows();
};

// Makes the main window over `state`, with the archives and documents in `programDirectory`
// (it reads them when it is first shown), and the makers of the other windows.
ProgramWindows makeProgramWindows(AppState& state, const std::string& programDirectory);

// The program's command line, `varenzo [FILE.varenzo]` (as QCoreApplication::arguments() gives
// it, Qt's own options taken out): the main window opens the calculation sheet it names once it
// has started; a sheet it cannot read is told and the program starts as usual.
void openSheetOfCommandLine(MainWindow& mainWindow, const QStringList& arguments);

} // namespace varenzo
