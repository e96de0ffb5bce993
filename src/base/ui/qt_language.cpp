#include "base/ui/qt_language.h"

#include <QTranslator>

#include "base/language.h"

namespace varenzo {

bool translateWindows(QCoreApplication& application) {
    if (currentLanguage() == Language::Italian) {
        return true;
    }
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral(":/i18n/varenzo_en.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace varenzo
