#include <QApplication>

#include "app/ui/main_window.h"
#include "app/ui/program_windows.h"

int main(int argc, char** argv) {
    using namespace varenzo;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varenzo"));
    AppState state;
    locateDataFolders(state, executableDirectory());
    const ProgramWindows windows = makeProgramWindows(state, state.ProgramDirectory);
    windows.form1->show();
    return QApplication::exec();
}
