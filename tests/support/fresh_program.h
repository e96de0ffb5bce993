#pragma once
// A window test's start over the program built beside the tests.
#include "support/start_main_window.h"

namespace varenzo {

// A fresh state and a fresh program over it, its main window started: a window test's start.
inline bool startFreshProgram(AppState& state, ProgramWindows& windows) {
    state = AppState{};
    windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
    return startMainWindow(windows);
}

} // namespace varenzo
