#include "app/ui/program_windows.h"

#include <QPointer>

#include "app/ui/main_window.h"
#include "app/ui/manual_window.h"
#include "app/ui/profile_window.h"
#include "app/ui/sizing_window.h"
#include "catalogue/ui/archive_viewer.h"
#include "catalogue/ui/section_chooser.h"
#include "catalogue/ui/section_editor.h"
#include "catalogue/ui/surveyed_editor.h"
#include "mail/ui/mail_window.h"
#include "plot/ui/graph_window.h"
#include "reference/ui/coefficient_viewer.h"

namespace varenzo {

ProgramWindows::ProgramWindows() = default;
ProgramWindows::ProgramWindows(ProgramWindows&&) noexcept = default;
ProgramWindows& ProgramWindows::operator=(ProgramWindows&&) noexcept = default;
ProgramWindows::~ProgramWindows() = default;

ProgramWindows makeProgramWindows(AppState& state, const std::string& programDirectory) {
    ProgramWindows w;
    w.mainWindow = std::make_unique<MainWindow>(state, programDirectory);
    // The main window owns the others as its children.
    w.chooser = new SectionChooser(state, state.CoefficientTable, w.mainWindow.get());
    w.coefficientViewer = new CoefficientViewer(state, state, state, w.chooser);
    w.coefficientViewer->setCoefficientField(w.mainWindow->coefficientField);
    w.chooser->setCoefficientViewer(w.coefficientViewer);
    w.editor = new SectionEditor(state, w.mainWindow.get());
    w.archiveViewer = new ArchiveViewer(state, w.mainWindow.get());
    w.surveyedEditor = new SurveyedEditor(state, w.mainWindow.get());
    w.mailWindow = new MailWindow(w.mainWindow.get());
    w.sizing = new SizingWindow(state, w.mainWindow.get());
    w.sizing->setCoefficientField(w.mainWindow->coefficientField);
    w.manual = new ManualWindow(w.mainWindow.get());
    w.sizing->setFlowAndSlopeFields(w.mainWindow->flowField, w.mainWindow->slopeField);

    WindowSet windows;
    windows.chooser = w.chooser;
    windows.editor = w.editor;
    windows.viewer = w.archiveViewer;
    windows.surveyedEditor = w.surveyedEditor;
    windows.mail = w.mailWindow;
    windows.sizing = w.sizing;
    windows.manual = w.manual;
    windows.showGraph = [&state](QWidget* parent) {
        showRatingCurve(state, state, state.plot, parent);
    };
    // made at its first use, a child of the main window like the others
    windows.showProfile = [&state, profile = QPointer<ProfileWindow>()](QWidget* parent) mutable {
        if (!profile) {
            profile = new ProfileWindow(state, parent);
        }
        profile->exec();
    };
    w.mainWindow->setWindows(windows);
    return w;
}

void openSheetOfCommandLine(MainWindow& mainWindow, const QStringList& arguments) {
    if (arguments.size() > 1) {
        mainWindow.openAtStart(arguments.at(1));
    }
}

} // namespace varenzo
