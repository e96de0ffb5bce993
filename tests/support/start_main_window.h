#pragma once
// Starts the program's windows as main() does.
#include <QTest>

#include "app/ui/main_window.h"
#include "app/ui/program_windows.h"

namespace varenzo {

// True once the main window is on screen (its first showing loads the archives).
inline bool startMainWindow(ProgramWindows& windows) {
    windows.form1->show();
    return QTest::qWaitForWindowExposed(windows.form1.get());
}

} // namespace varenzo
