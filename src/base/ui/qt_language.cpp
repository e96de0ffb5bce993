#include "base/ui/qt_language.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "base/language.h"

namespace varenzo {

namespace {

// Installs the translation `file` from `folder` into `application`; false when there is none.
bool install(QCoreApplication& application, const QString& file, const QString& folder) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(file, folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

bool translateWindows(QCoreApplication& application) {
    const bool italian = currentLanguage() == Language::Italian;
    // Qt's own dialogs and buttons (files, printing, message boxes) speak the program's
    // language too, from the translations the system's Qt ships.
    install(application, italian ? QStringLiteral("qtbase_it") : QStringLiteral("qtbase_en"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (italian) {
        // and the few texts of Qt's dialogs that Qt's Italian leaves in English
        install(application, QStringLiteral("varenzo_qt_it.qm"), QStringLiteral(":/i18n"));
    }
    return italian ||
           install(application, QStringLiteral("varenzo_en.qm"), QStringLiteral(":/i18n"));
}

} // namespace varenzo
