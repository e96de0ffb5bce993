#pragma once
// The windows' texts in the current language (base/language.h). The windows are written in
// Italian; their English comes from translations/varenzo_en.ts, compiled into the program.
#include <QCoreApplication>

namespace varenzo {

// Installs the windows' translation for the current language into `application` (Italian needs
// none), with Qt's own for its dialogs when the system has it. False when the windows'
// translation is missing from the program.
bool translateWindows(QCoreApplication& application);

} // namespace varenzo
