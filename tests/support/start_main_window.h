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

} // namespace varenzo
