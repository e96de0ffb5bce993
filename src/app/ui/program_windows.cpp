#include "app/ui/program_windows.h"

#include "app/ui/main_window.h"
#include "app/ui/manual_window.h"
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
    w.form1 = std::make_unique<TForm1>(state, programDirectory);
    // The main window owns the others as its children.
    w.form2 = new TForm2(state, state.CoefficientTable, w.form1.get());
    w.form3 = new TForm3(state, state, state, w.form2);
    w.form3->setCoefficientField(w.form1->Edit4);
    w.form2->setCoefficientViewer(w.form3);
    w.form4 = new TForm4(state, w.form1.get());
    w.form5 = new TForm5(state, w.form1.get());
    w.surveyedEditor = new TFormRilevate(state, w.form1.get());
    w.fmMail = new TFmMail(w.form1.get());
    w.sizing = new TFormDimensionamento(state, w.form1.get());
    w.sizing->setCoefficientField(w.form1->Edit4);
    w.manual = new ManualWindow(w.form1.get());
    w.sizing->setFlowAndSlopeFields(w.form1->Edit1, w.form1->Edit2);

    WindowSet windows;
    windows.chooser = w.form2;
    windows.editor = w.form4;
    windows.viewer = w.form5;
    windows.surveyedEditor = w.surveyedEditor;
    windows.mail = w.fmMail;
    windows.sizing = w.sizing;
    windows.manual = w.manual;
    windows.showGraph = [&state](QWidget* parent) {
        showRatingCurve(state, state, state.plot, parent);
    };
    w.form1->setWindows(windows);
    return w;
}

} // namespace varenzo
