#include <QApplication>

#include "catalogue/ui/section_chooser.h"
#include "plot/ui/graph_window.h"
#include "shell/app_state.h"
#include "shell/ui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varenzo"));
    AppState state;

    // The windows, made in this order and kept for the whole run.
    TForm1 form1(state, executableDirectory());
    TForm2 form2(state, &form1);
    WindowSet windows;
    windows.chooser = &form2;
    windows.showGraph = [&state](QWidget* parent) { showRatingCurve(state, parent); };
    form1.setWindows(windows);

    form1.show();
    return QApplication::exec();
}
