// Qt's own dialogs speak the program's language: the print dialog that "&Stampa" opens, with
// Qt's translations loaded as the program loads them.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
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

namespace {

// Keeps every text that Qt asks for and that no other translator installed translates.
class UntranslatedTexts : public QTranslator {
  public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        // the program's own windows are written in Italian
        if (!source || !*source || QByteArrayView(context).startsWith("varenzo::")) {
            return {};
        }
        for (const QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            if (t != this && !t->translate(context, source, disambiguation, n).isEmpty()) {
                return {};
            }
        }
        const QString text =
            QString::fromUtf8(context) + QStringLiteral(": ") + QString::fromUtf8(source);
        if (!texts.contains(text)) {
            texts.append(text);
        }
        return {};
    }
    bool isEmpty() const override { return false; }
    mutable QStringList texts;
};

} // namespace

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

    // In Italian no text of Qt's print dialog, of its printer's properties or of its file
    // dialog is left in English: what Qt's own translation lacks, the program's catalogue has.
    // The printers offered end with the PDF file.
    void qtsDialogsLeaveNoEnglishInItalian() {
        setLanguage(Language::Italian);
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        translateWindows(*QCoreApplication::instance());
        UntranslatedTexts untranslated;
        QCoreApplication::installTranslator(&untranslated);
        AppState state;
        ProgramWindows windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
        QVERIFY(startMainWindow(windows));
        QStringList printers;
        whenModal<QPrintDialog>([&](QPrintDialog* d) {
            for (const QComboBox* box : d->findChildren<QComboBox*>()) {
                for (int i = 0; i < box->count(); ++i) {
                    printers.append(box->itemText(i));
                }
            }
            if (auto* properties = d->findChild<QPushButton*>(QStringLiteral("properties"));
                properties && properties->isEnabled()) {
                whenModal<QDialog>([](QDialog* p) { p->reject(); });
                properties->click();
            }
            d->reject();
        });
        QTest::mouseClick(windows.mainWindow->printButton, Qt::LeftButton);
        whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
        QTest::keyClick(windows.mainWindow.get(), Qt::Key_O, Qt::ControlModifier);
        QCoreApplication::removeTranslator(&untranslated);
        QVERIFY2(untranslated.texts.isEmpty(), qPrintable(untranslated.texts.join('\n')));
        QVERIFY2(printers.contains(QStringLiteral("Stampa su file (PDF)")),
                 qPrintable(printers.join('|')));
    }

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
