#include <QApplication>

#include "app/ui/main_window.h"
#include "app/ui/program_windows.h"
#include "base/atomic_file.h"
#include "base/language.h"
#include "base/ui/qt_language.h"

int main(int argc, char** argv) {
    using namespace varenzo;
    chooseLanguage();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varenzo"));
    translateWindows(app);
    AppState state;
    locateDataFolders(state, executableDirectory());
    // what a save stopped by a kill or a crash left in the folders the program saves into
    for (const std::string& folder : {state.ProgramDirectory, state.UserDirectory}) {
        if (!folder.empty()) {
            removeStaleTemporaries(folder);
        }
    }
    const ProgramWindows windows = makeProgramWindows(state, state.ProgramDirectory);
    openSheetOfCommandLine(*windows.mainWindow, QApplication::arguments());
    windows.mainWindow->show();
    return QApplication::exec();
}
