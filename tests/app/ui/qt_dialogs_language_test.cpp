// Qt's own dialogs speak the program's language: the print dialog that "&Stampa" opens, with
// Qt's translations loaded as the program loads them.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "app/ui/main_window.h"
#include "base/language.h"
#include "base/ui/qt_language.h"
#include "support/modal.h"
#include "support/start_main_window.h"

using namespace varenzo;

class QtDialogsLanguageTest : public QObject {
    Q_OBJECT

    // The captions of the print dialog's buttons, in `language`.
    QStringList printDialogButtons(Language language) {
        setLanguage(language);
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        translateWindows(*QCoreApplication::instance());
        AppState state;
        ProgramWindows windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
        if (!startMainWindow(windows)) {
            return {};
        }
        QStringList captions;
        whenModal<QPrintDialog>([&](QPrintDialog* d) {
            for (const auto* box : d->findChildren<QDialogButtonBox*>()) {
                for (const QAbstractButton* b : box->buttons()) {
                    captions.append(b->text());
                }
            }
            d->reject();
        });
        QTest::mouseClick(windows.mainWindow->printButton, Qt::LeftButton);
        return captions;
    }

  private slots:
    void cleanupTestCase() { setLanguage(Language::Italian); }

    void thePrintDialogSpeaksThePrograms() {
        const QStringList italian = printDialogButtons(Language::Italian);
        QVERIFY2(italian.contains(QStringLiteral("Annulla")), qPrintable(italian.join('|')));
        QVERIFY2(!italian.contains(QStringLiteral("Cancel")), qPrintable(italian.join('|')));
        const QStringList english = printDialogButtons(Language::English);
        QVERIFY2(english.contains(QStringLiteral("Cancel")), qPrintable(english.join('|')));
    }
};

QTEST_MAIN(QtDialogsLanguageTest)
#include "qt_dialogs_language_test.moc"
