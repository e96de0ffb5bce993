#pragma once
// The program's windows, made once and wired together; main() and the window tests both use
// this, so what they test is what runs.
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

struct ProgramWindows {
    std::unique_ptr<MainWindow> mainWindow; // the parent of the others
    SectionChooser* chooser = nullptr;
    CoefficientViewer* coefficientViewer = nullptr;
    SectionEditor* editor = nullptr; // rectangular, trapezoidal and special sections
    ArchiveViewer* archiveViewer = nullptr;
    SurveyedEditor* surveyedEditor = nullptr;
    MailWindow* mailWindow = nullptr;
    SizingWindow* sizing = nullptr; // pipe sizing and calibration
    ManualWindow* manual = nullptr;

    ProgramWindows();
    ProgramWindows(ProgramWindows&&) noexcept;
    ProgramWindows& operator=(ProgramWindows&&) noexcept;
    ~ProgramWindows();
};

// Makes the windows over `state`, in the program's order, with the archives and documents in
// `programDirectory`; the main window reads them when it is first shown.
ProgramWindows makeProgramWindows(AppState& state, const std::string& programDirectory);

// The program's command line, `varenzo [FILE.varenzo]` (as QCoreApplication::arguments() gives
// it, Qt's own options taken out): the main window opens the calculation sheet it names once it
// has started; a sheet it cannot read is told and the program starts as usual.
void openSheetOfCommandLine(MainWindow& mainWindow, const QStringList& arguments);

} // namespace varenzo
