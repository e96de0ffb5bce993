#pragma once
// Starts the program's windows as main() does.
#include <QTest>

#include "app/ui/main_window.h"
#include "app/ui/program_windows.h"

namespace varenzo {

// True once the main window is on screen and has loaded the archives, which its first showing
// queues.
inline bool startMainWindow(ProgramWindows& windows) {
    windows.mainWindow->show();
    const bool exposed = QTest::qWaitForWindowExposed(windows.mainWindow.get());
    QCoreApplication::sendPostedEvents();
    return exposed;
}

// A fresh state and a fresh program over it, its main window started: a window test's start.
inline bool startFreshProgram(AppState& state, ProgramWindows& windows) {
    state = AppState{};
    windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
    return startMainWindow(windows);
}

} // namespace varenzo
