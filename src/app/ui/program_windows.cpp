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

SectionChooser* ProgramWindows::chooser() const {
    return mainWindow->windows().chooser.get();
}
CoefficientViewer* ProgramWindows::coefficientViewer() const {
    return mainWindow->windows().coefficientViewer.get();
}
SectionEditor* ProgramWindows::editor() const {
    return mainWindow->windows().editor.get();
}
ArchiveViewer* ProgramWindows::archiveViewer() const {
    return mainWindow->windows().viewer.get();
}
SurveyedEditor* ProgramWindows::surveyedEditor() const {
    return mainWindow->windows().surveyedEditor.get();
}
MailWindow* ProgramWindows::mailWindow() const {
    return mainWindow->windows().mail.get();
}
SizingWindow* ProgramWindows::sizing() const {
    return mainWindow->windows().sizing.get();
}
ManualWindow* ProgramWindows::manual() const {
    return mainWindow->windows().manual.get();
}

ProgramWindows makeProgramWindows(AppState& state, const std::string& programDirectory) {
    ProgramWindows w;
    w.mainWindow = std::make_unique<MainWindow>(state, programDirectory);
    // The main window owns the others as its children (the coefficient viewer is the
    // chooser's), each made when it is first opened.
    MainWindow* main = w.mainWindow.get();
    WindowSet& windows = main->windows();
    windows.chooser = LazyWindow<SectionChooser>([&state, main] {
        auto* chooser = new SectionChooser(state, state.CoefficientTable, main);
        chooser->setCoefficientViewer([main] { return main->windows().coefficientViewer.get(); });
        return chooser;
    });
    windows.coefficientViewer = LazyWindow<CoefficientViewer>([&state, main] {
        auto* viewer = new CoefficientViewer(state, state, state, main->windows().chooser.get());
        viewer->setCoefficientField(main->coefficientField);
        viewer->setFormulaSelector(
            [main](ResistanceFormula formula) { main->chooseFormula(formula, true); });
        return viewer;
    });
    windows.editor =
        LazyWindow<SectionEditor>([&state, main] { return new SectionEditor(state, main); });
    windows.viewer =
        LazyWindow<ArchiveViewer>([&state, main] { return new ArchiveViewer(state, main); });
    windows.surveyedEditor =
        LazyWindow<SurveyedEditor>([&state, main] { return new SurveyedEditor(state, main); });
    windows.mail = LazyWindow<MailWindow>([main] { return new MailWindow(main); });
    windows.sizing = LazyWindow<SizingWindow>([&state, main] {
        auto* sizing = new SizingWindow(state, main);
        sizing->setCoefficientField(main->coefficientField);
        sizing->setFlowAndSlopeFields(main->flowField, main->slopeField);
        return sizing;
    });
    windows.manual = LazyWindow<ManualWindow>([main] { return new ManualWindow(main); });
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
    return w;
}

void openSheetOfCommandLine(MainWindow& mainWindow, const QStringList& arguments) {
    if (arguments.size() > 1) {
        mainWindow.openAtStart(arguments.at(1));
    }
}

} // namespace varenzo
