#include <QApplication>

#include "app/ui/main_window.h"
#include "app/ui/program_windows.h"

int main(int argc, char** argv) {
    using namespace varenzo;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varenzo"));
    AppState state;
    const ProgramWindows windows = makeProgramWindows(state, executableDirectory());
    windows.form1->show();
    return QApplication::exec();
}
