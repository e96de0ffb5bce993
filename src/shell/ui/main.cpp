#include <QApplication>

#include "catalogue/ui/archive_viewer.h"
#include "catalogue/ui/section_chooser.h"
#include "catalogue/ui/section_editor.h"
#include "plot/ui/graph_window.h"
#include "reference/ui/coefficient_viewer.h"
#include "reference/ui/mail_window.h"
#include "shell/app_state.h"
#include "shell/ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varenzo"));
    AppState state;
    locateDataFolders(state, executableDirectory());

    // The windows, made in this order and kept for the whole run.
    TForm1 form1(state, state.ProgramDirectory);
    TForm2 form2(state, &form1);
    TForm3 form3(state, &form2);
    form3.setCoefficientField(form1.Edit4);
    form2.setCoefficientViewer(&form3);
    TForm4 form4(state, &form1);
    TForm5 form5(state, &form1);
    TFmMail fmMail(&form1);
    WindowSet windows;
    windows.chooser = &form2;
    windows.editor = &form4;
    windows.viewer = &form5;
    windows.mail = &fmMail;
    windows.showGraph = [&state](QWidget* parent) { showRatingCurve(state, parent); };
    form1.setWindows(windows);

    form1.show();
    return QApplication::exec();
}
