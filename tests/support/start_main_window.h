#pragma once
// Starts the main window as the program does, with the windows it opens from its buttons.
#include <QTest>

#include "shell/ui/main_window.h"

// True once the window is on screen (its first showing loads the archives).
inline bool startMainWindow(TForm1& form, const WindowSet& windows) {
    form.setWindows(windows);
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}
