// The calculation sheets in the main window: saved, reopened, refused, printed, and opened from
// the program's command line.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "app/recent_sheets.h"
#include "app/ui/main_window.h"
#include "app/ui/program_windows.h"
#include "app/ui/sheet_texts_dialog.h"
#include "base/atomic_file.h"
#include "base/ui/qt_text.h"
#include "catalogue/ui/section_chooser.h"
#include "engine/formulas.h"
#include "support/fresh_program.h"
#include "support/modal.h"

using namespace varenzo;

namespace {

// What the window shows of a calculation, one line a control.
QStringList viewOf(const MainWindow& form) {
    return QStringList{QStringLiteral("flow ") + form.flowField->text(),
                       QStringLiteral("slope ") + form.slopeField->text(),
                       QStringLiteral("depth ") + form.depthField->text(),
                       QStringLiteral("coefficient ") + form.coefficientField->text(),
                       QStringLiteral("formula %1").arg(form.formulaButtons->checkedId()),
                       QStringLiteral("flow unit ") + form.flowUnitBox->currentText(),
                       QStringLiteral("slope unit ") + form.slopeUnitBox->currentText(),
                       QStringLiteral("temperature ") + form.temperatureBox->text(),
                       QStringLiteral("section ") + form.sectionIndicator->text()} +
           form.resultsView->toPlainText().split(QLatin1Char('\n'));
}

// Answers the next file dialog with `path`, typed into its own name field.
void answerFileDialog(const QString& path) {
    whenModal<QFileDialog>([path](QFileDialog* d) {
        // the name goes in whole, and the dialog's own "Open" or "Save" takes it
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (name && buttons) {
            name->setText(path);
            for (QAbstractButton* b : buttons->buttons()) {
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    break;
                }
            }
        }
        if (d->isVisible()) {
            d->reject(); // the dialog did not take the name: the test fails on what follows
        }
    });
}

// Saves the window's calculation as `path` through its commands and dialogs, giving `title`
// and `notes` when the window asks for them.
void saveThroughTheWindow(MainWindow* form, const QString& path, const QString& title,
                          const QString& notes) {
    whenModal<SheetTextsDialog>([=](SheetTextsDialog* d) {
        d->titleField->setText(title);
        d->notesField->setPlainText(notes);
        answerFileDialog(path);
        d->accept();
    });
    QTest::mouseClick(form->saveSheetButton, Qt::LeftButton);
}

QString toolOutput(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class SheetWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir config; // the user's configuration folder, where the recent sheets are kept
    QTemporaryDir dir;
    AppState state;
    ProgramWindows windows;
    MainWindow* form = nullptr;

    // A second program, started afresh, as the one that reopens a sheet.
    struct Program {
        AppState state;
        ProgramWindows windows;
    };
    std::unique_ptr<Program> freshProgram() {
        auto program = std::make_unique<Program>();
        program->windows = makeProgramWindows(program->state, VARENZO_BIN_DIR "/");
        return program;
    }

    // Selects a section as the chooser would.
    void choose(SectionFamily family, int code) {
        state.selectEntry(family, code);
        form->showSelectedSection();
    }

  private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", config.path().toUtf8()); }

    void init() {
        QVERIFY(startFreshProgram(state, windows));
        form = windows.mainWindow.get();
    }

    void cleanup() {
        windows = ProgramWindows{};
        qunsetenv("VARENZO_PRINT_PDF");
    }

    // A sheet saved from the window reopens in a fresh program as it was: every field, the
    // section, the formula, the units, the water and the results.
    void aSavedSheetReopensAsItWasSaved_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("formula");
        QTest::addColumn<QStringList>("fields"); // flow, slope, depth, coefficient
        QTest::addColumn<int>("flowUnit");
        QTest::addColumn<int>("slopeUnit");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<bool>("details");
        QTest::newRow("ovoid, chezy, flow")
            << int(SectionFamily::Ovoid) << 9 << int(ResistanceFormula::Chezy)
            << QStringList{"", "1", "20", "0.16"} << 0 << 0 << 10.0 << false;
        QTest::newRow("pipe, kutter, depth, l/s and per mille")
            << int(SectionFamily::Pipe) << 34 << int(ResistanceFormula::Kutter)
            << QStringList{"45", "3.5", "", "0.35"} << int(FlowUnit::Litres)
            << int(SlopeUnit::PerMille) << 18.5 << true;
        QTest::newRow("trapezoidal, colebrook, slope, percent")
            << int(SectionFamily::Trapezoidal) << 5 << int(ResistanceFormula::Colebrook)
            << QStringList{"2.5", "", "80", "1.5"} << 0 << int(SlopeUnit::Percent) << 4.0 << false;
        QTest::newRow("special, strickler, flow")
            << int(SectionFamily::Special) << 1 << int(ResistanceFormula::Strickler)
            << QStringList{"", "12", "40", "70"} << 0 << 0 << 10.0 << false;
        QTest::newRow("surveyed, manning, its points' n, depth")
            << int(SectionFamily::Surveyed) << 1 << int(ResistanceFormula::Manning)
            << QStringList{"12", "4", "", ""} << 0 << 0 << 25.0 << true;
    }
    void aSavedSheetReopensAsItWasSaved() {
        QFETCH(int, family);
        QFETCH(int, code);
        QFETCH(int, formula);
        QFETCH(QStringList, fields);
        QFETCH(int, flowUnit);
        QFETCH(int, slopeUnit);
        QFETCH(double, temperature);
        QFETCH(bool, details);
        choose(SectionFamily(family), code);
        form->setFormulaSelection(ResistanceFormula(formula));
        form->flowUnitBox->setCurrentIndex(flowUnit);
        form->slopeUnitBox->setCurrentIndex(slopeUnit);
        form->temperatureBox->setValue(temperature);
        form->detailsBox->setChecked(details);
        form->flowField->setText(fields[0]);
        form->slopeField->setText(fields[1]);
        form->depthField->setText(fields[2]);
        form->coefficientField->setText(fields[3]);
        const QString path = dir.filePath(QStringLiteral("calcolo-%1").arg(family));
        MessageWatcher messages;
        saveThroughTheWindow(form, path, QStringLiteral("Collettore via Roma"),
                             QStringLiteral("tratto 3-4\nverifica"));
        QCOMPARE(messages.texts, QStringList{});
        const QString file = path + QStringLiteral(".varenzo");
        QVERIFY2(QFile::exists(file), qPrintable(file));
        const QStringList saved = viewOf(*form);
        QVERIFY2(form->resultsView->toPlainText().contains(QStringLiteral("Velocità")),
                 qPrintable(saved.join('\n')));
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("Collettore via Roma - ")));

        const auto other = freshProgram();
        MainWindow* reopened = other->windows.mainWindow.get();
        reopened->detailsBox->setChecked(details);
        QVERIFY(startMainWindow(other->windows));
        QVERIFY(viewOf(*reopened) != saved);
        QVERIFY(reopened->openSheet(file));
        QCOMPARE(viewOf(*reopened), saved);
        QCOMPARE(reopened->windowTitle(), form->windowTitle());
        QCOMPARE(reopened->currentSheet()->notes, std::string("tratto 3-4\nverifica"));
        // and "Calcolo" there solves it again to the same report
        QTest::mouseClick(reopened->calculateButton, Qt::LeftButton);
        QCOMPARE(viewOf(*reopened), saved);
    }

    // A sheet that varenzo-calc saved opens in the window with the report it printed, also on
    // a section given on the spot.
    void aSheetSavedByTheCommandLineOpens_data() {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("catalogue, l/s")
            << "depth --section pipe:5 --formula manning --coef 0.013 --flow 20 --flow-unit l/s "
               "--slope 10"
            << QStringList{"20", "10", "", "0.013"};
        QTest::newRow("on the spot")
            << "flow --rect-cm 100,50,0 --formula chezy --coef 0.16 --slope 2 --depth 30"
            << QStringList{"", "2", "30", "0.16"};
    }
    void aSheetSavedByTheCommandLineOpens() {
        QFETCH(QString, problem);
        QFETCH(QStringList, fields);
        const QString file = dir.filePath(QStringLiteral("riga.varenzo"));
        QProcess calc;
        calc.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        calc.start(QStringLiteral(VARENZO_BIN_DIR "/varenzo-calc"),
                   problem.split(QLatin1Char(' ')) +
                       QStringList{"--save-sheet", file, "--title", "Da riga di comando"});
        QVERIFY(calc.waitForFinished(30000));
        QCOMPARE(calc.exitCode(), 0);
        const QString printed = QString::fromUtf8(calc.readAllStandardOutput());
        MessageWatcher messages;
        QVERIFY(form->openSheet(file));
        QCOMPARE(messages.texts, QStringList{});
        QCOMPARE(form->resultsView->toPlainText() + QLatin1Char('\n'), printed);
        QCOMPARE((QStringList{form->flowField->text(), form->slopeField->text(),
                              form->depthField->text(), form->coefficientField->text()}),
                 fields);
        QCOMPARE(form->sectionIndicator->text(), printed.section(QLatin1Char('\n'), 0, 0));
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("Da riga di comando - ")));
        // the section given on the spot, or the archive's, is the one "Calcolo" solves
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(form->resultsView->toPlainText() + QLatin1Char('\n'), printed);
    }

    // The archive's entry changed since the sheet was saved: the sheet's own section stands,
    // the window says so, and choosing a section from the catalogue ends it.
    void aChangedCatalogueDoesNotChangeAReopenedSheet() {
        choose(SectionFamily::Rectangular, 1);
        form->setFormulaSelection(ResistanceFormula::Manning);
        form->flowField->setText(QString());
        form->slopeField->setText(QStringLiteral("5"));
        form->depthField->setText(QStringLiteral("30"));
        form->coefficientField->setText(QStringLiteral("0.015"));
        const QString file = dir.filePath(QStringLiteral("canale.varenzo"));
        saveThroughTheWindow(form, file, QStringLiteral("Canale"), QString());
        const QStringList saved = viewOf(*form);
        const QString entry = form->sectionIndicator->text();

        const auto other = freshProgram();
        MainWindow* reopened = other->windows.mainWindow.get();
        QVERIFY(startMainWindow(other->windows));
        ChannelSection& edited = other->state.SectionTables.rectangular[0];
        edited.width += 40; // the archive's entry, edited since
        QString message;
        answerMessage(&message);
        QVERIFY(reopened->openSheet(file));
        QVERIFY2(message.startsWith(toQt(text(TextId::SheetSectionDiffers)) + entry),
                 qPrintable(message));
        QVERIFY2(message.contains(QString::number(edited.width, 'f', 1) + QStringLiteral("X")),
                 qPrintable(message));
        QCOMPARE(viewOf(*reopened), saved);
        QTest::mouseClick(reopened->calculateButton, Qt::LeftButton);
        QCOMPARE(viewOf(*reopened), saved);

        // the chooser's pick of the same code is the archive's section again
        whenModal<SectionChooser>([](SectionChooser* chooser) {
            QTest::mouseClick(chooser->confirmButton, Qt::LeftButton);
        });
        QTest::mouseClick(reopened->chooserButton, Qt::LeftButton);
        QVERIFY(reopened->sectionIndicator->text() != entry);
        QTest::mouseClick(reopened->calculateButton, Qt::LeftButton);
        QVERIFY(viewOf(*reopened) != saved);
    }

    // A sheet is solved again on opening: where the stored figures differ (another coefficient
    // typed into the file, or a program that computes otherwise) the window names them and
    // shows the figures of now, those that "Calcolo" gives.
    void aReopenedSheetShowsTheRecomputedFiguresAndNamesThoseThatDiffer() {
        const QByteArray good = QByteArray::fromStdString(
            readWholeFile(VARENZO_TEST_DIR "/app/ui/fixtures/ovoide.varenzo").value_or(""));
        const QString file = dir.filePath(QStringLiteral("ricalcolo.varenzo"));
        QVERIFY(!writeFileAtomically(file.toStdString(),
                                     QByteArray(good)
                                         .replace("\"coefficient\": 0.16", "\"coefficient\": 0.3")
                                         .toStdString()));
        QString message;
        answerMessage(&message);
        QVERIFY(form->openSheet(file));
        QVERIFY2(message.startsWith(toQt(text(TextId::SheetFiguresDiffer)) +
                                    QStringLiteral("depth_m: salvato 0.678")),
                 qPrintable(message));
        QVERIFY2(message.endsWith(toQt(text(TextId::SheetShowsRecomputed))), qPrintable(message));
        const QString shown = form->resultsView->toPlainText();
        QVERIFY2(!shown.contains(QStringLiteral("67.86")), qPrintable(shown));
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(form->resultsView->toPlainText(), shown);
        QCOMPARE(form->currentSheet()->results.depth,
                 recomputeSheet(*form->currentSheet()).solved->depth);
    }

    // What is no sheet is refused with the reason, and the window stays as it was.
    void badSheetsAreRefusedAndLeaveTheWindowAlone_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good =
            QByteArray::fromStdString(readWholeFile(VARENZO_TEST_DIR "/app/ui/fixtures/"
                                                                     "ovoide.varenzo")
                                          .value_or(""));
        QTest::newRow("no sheet") << QByteArray("Ovoidale codice: 9\r\n")
                                  << toQt(text(TextId::SheetNotASheet));
        QTest::newRow("newer") << QByteArray(good).replace("\"version\": 1", "\"version\": 2")
                               << toQt(text(TextId::SheetNewerFormat)) + QStringLiteral("2");
        QTest::newRow("cut") << good.left(good.size() / 2) << toQt(text(TextId::SheetDamaged));
        QTest::newRow("damaged field")
            << QByteArray(good).replace("\"radius_cm\": 55", "\"radius_cm\": -55")
            << toQt(text(TextId::SheetDamaged)) + toQt(text(TextId::SheetBadField)) +
                   QStringLiteral("section.radius_cm");
        QTest::newRow("missing") << QByteArray() << QString();
    }
    void badSheetsAreRefusedAndLeaveTheWindowAlone() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString file = dir.filePath(QStringLiteral("guasto.varenzo"));
        QFile::remove(file);
        if (!bytes.isEmpty()) {
            QVERIFY(!writeFileAtomically(file.toStdString(), bytes.toStdString()));
        }
        form->slopeUnitBox->setCurrentIndex(int(SlopeUnit::Percent));
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QStringList before = viewOf(*form);
        const QString title = form->windowTitle();
        const int codeBefore = state.SelectedSection.code;
        QString message;
        answerMessage(&message);
        QVERIFY(!form->openSheet(file));
        QVERIFY2(message.startsWith(file + QStringLiteral(": ") + reason), qPrintable(message));
        QCOMPARE(viewOf(*form), before);
        QCOMPARE(form->windowTitle(), title);
        QVERIFY(!form->currentSheet());
        QCOMPARE(state.SelectedSection.code, codeBefore);
        QCOMPARE(state.units.slope, SlopeUnit::Percent);
        QVERIFY(!state.standalone);
    }

    // "Apri calcolo" and the recent sheets' list open the sheets saved and opened last.
    void theRecentSheetsAreListedAndOpen() {
        QFile::remove(QString::fromStdString(recentSheetsFile()));
        const QString first = dir.filePath(QStringLiteral("primo.varenzo"));
        const QString second = dir.filePath(QStringLiteral("secondo.varenzo"));
        saveThroughTheWindow(form, first, QStringLiteral("Primo"), QString());
        form->depthField->setText(QStringLiteral("35"));
        answerFileDialog(second); // the title stays: no question for it
        form->saveAsAction->trigger();
        QVERIFY(QFile::exists(second));

        const auto other = freshProgram();
        MainWindow* reopened = other->windows.mainWindow.get();
        QVERIFY(startMainWindow(other->windows));
        reopened->recentMenu->popup(QPoint(0, 0));
        QStringList listed;
        for (QAction* item : reopened->recentMenu->actions()) {
            listed << item->text();
        }
        reopened->recentMenu->hide();
        QCOMPARE(listed, (QStringList{"&1 secondo.varenzo", "&2 primo.varenzo"}));
        reopened->recentMenu->actions().at(1)->trigger();
        QCOMPARE(reopened->depthField->text(), QStringLiteral("20"));
        QVERIFY(reopened->windowTitle().startsWith(QStringLiteral("Primo - ")));
        // Ctrl+O asks for the file
        answerFileDialog(second);
        QTest::keyClick(reopened, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(reopened->depthField->text(), QStringLiteral("35"));
    }

    // Ctrl+S saves over the sheet opened from a file, without a question while the file is as
    // it was read; a change another program made since is not lost unasked. "Salva con nome"
    // (Ctrl+Shift+S) asks for a file.
    void ctrlSSavesOverTheOpenedSheetAndSaveAsAsks() {
        const QString file = dir.filePath(QStringLiteral("aperto.varenzo"));
        saveThroughTheWindow(form, file, QStringLiteral("Aperto"), QString());
        const auto other = freshProgram();
        MainWindow* reopened = other->windows.mainWindow.get();
        QVERIFY(startMainWindow(other->windows));
        QVERIFY(reopened->openSheet(file));
        const auto givenDepth = [&] {
            const auto read = loadSheet(file.toStdString());
            const auto* sheet = std::get_if<CalculationSheet>(&read);
            return sheet ? sheet->given.depth : -1.0;
        };
        // a key of the window, once it is the active one again after a message box
        const auto press = [reopened](Qt::KeyboardModifiers modifiers) {
            reopened->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(reopened));
            QTest::keyClick(reopened, Qt::Key_S, modifiers);
        };
        const double before = givenDepth();
        const QStringList sheets = QDir(dir.path()).entryList({QStringLiteral("*.varenzo")});
        reopened->depthField->setText(QStringLiteral("35"));
        {
            bool asked = false; // any window that opens is a question Ctrl+S should not ask
            QTimer guard;
            guard.setSingleShot(true);
            connect(&guard, &QTimer::timeout, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    asked = true;
                    modal->close();
                }
            });
            guard.start(3000);
            press(Qt::ControlModifier);
            QVERIFY(!asked);
        }
        QCOMPARE(givenDepth(), 0.35);
        QVERIFY(before != 0.35);
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.varenzo")}), sheets);

        // another program changes the file: the save asks, and cancelling keeps its change
        const std::string changed = readWholeFile(file.toStdString()).value() + std::string(" ");
        QVERIFY(!writeFileAtomically(file.toStdString(), changed));
        reopened->depthField->setText(QStringLiteral("40"));
        QString question;
        answerWith(&question, QStringLiteral("&Annulla"));
        press(Qt::ControlModifier);
        QVERIFY2(question.contains(file), qPrintable(question));
        QCOMPARE(readWholeFile(file.toStdString()).value(), changed);
        answerWith(&question, QStringLiteral("&Sovrascrivi"));
        press(Qt::ControlModifier);
        QCOMPARE(givenDepth(), 0.40);

        const QString copy = dir.filePath(QStringLiteral("copia.varenzo"));
        answerFileDialog(copy);
        press(Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QFile::exists(copy));
        QVERIFY(reopened->windowTitle().startsWith(QStringLiteral("Aperto - ")));
    }

    // A sheet deleted since it was listed is no longer offered when the list opens, nor kept;
    // each sheet's folder is in its tooltip, so that sheets of one name are told apart.
    void theRecentSheetsDropMissingFilesAndShowTheirFolder() {
        const QString file = QString::fromStdString(recentSheetsFile());
        QTemporaryDir other;
        const QString kept = dir.filePath(QStringLiteral("rimasto.varenzo"));
        const QString twin = other.filePath(QStringLiteral("rimasto.varenzo"));
        const QString gone = dir.filePath(QStringLiteral("cancellato.varenzo"));
        saveThroughTheWindow(form, kept, QStringLiteral("Rimasto"), QString());
        QVERIFY(QFile::copy(kept, twin));
        QVERIFY(QFile::copy(kept, gone));
        QVERIFY(!writeRecentSheets(file.toStdString(),
                                   {gone.toStdString(), twin.toStdString(), kept.toStdString()}));
        QVERIFY(QFile::remove(gone));
        form->recentMenu->popup(QPoint(0, 0));
        QStringList listed, tips;
        for (QAction* item : form->recentMenu->actions()) {
            listed << item->text();
            tips << item->toolTip();
        }
        form->recentMenu->hide();
        QCOMPARE(listed, (QStringList{"&1 rimasto.varenzo", "&2 rimasto.varenzo"}));
        QCOMPARE(tips, (QStringList{other.path(), dir.path()}));
        QVERIFY(form->recentMenu->toolTipsVisible());
        QCOMPARE(readRecentSheets(file.toStdString()),
                 (std::vector<std::string>{twin.toStdString(), kept.toStdString()}));
    }

    // The arrows of "Apri calcolo", "Salva calcolo" and "Relazione" open their menus from the
    // keyboard as a drop-down list does, and every entry has its letter.
    void theSheetMenusOpenFromTheKeyboard() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Down, Qt::AltModifier},
                                                                  {Qt::Key_F4, Qt::NoModifier},
                                                                  {Qt::Key_Menu, Qt::NoModifier},
                                                                  {Qt::Key_F10, Qt::ShiftModifier}};
        for (QToolButton* button :
             {form->openSheetButton, form->saveSheetButton, form->reportButton}) {
            for (const auto& [key, modifiers] : keys) {
                button->setFocus();
                QMenu* shown = nullptr;
                QStringList entries;
                QTimer::singleShot(20, [&] {
                    shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (shown) {
                        for (const QAction* a : shown->actions()) {
                            entries << a->text();
                        }
                        shown->close();
                    }
                });
                QTest::keyClick(button, key, modifiers);
                QTRY_VERIFY2(shown,
                             qPrintable(button->text() + QKeySequence(key | modifiers).toString()));
                QCOMPARE(shown, button->menu());
                for (const QString& entry : entries) {
                    QVERIFY2(!QKeySequence::mnemonic(entry).isEmpty() ||
                                 entry == QStringLiteral("(nessun calcolo recente)"),
                             qPrintable(entry));
                }
            }
        }
    }

    // The save button's arrow gives a saved sheet a new title and notes: the question comes
    // with the old ones in it, and the new ones are saved and shown in the title bar.
    void aSheetTakesANewTitleAndNotes() {
        const QString first = dir.filePath(QStringLiteral("da-rinominare.varenzo"));
        const QString renamed = dir.filePath(QStringLiteral("rinominato.varenzo"));
        saveThroughTheWindow(form, first, QStringLiteral("Primo"), QStringLiteral("prima nota"));
        QString askedTitle, askedNotes;
        whenModal<SheetTextsDialog>([&](SheetTextsDialog* d) {
            askedTitle = d->titleField->text();
            askedNotes = d->notesField->toPlainText();
            d->titleField->setText(QStringLiteral("Tratto B"));
            d->notesField->setPlainText(QStringLiteral("verificato"));
            answerFileDialog(renamed);
            d->accept();
        });
        form->saveWithTextsAction->trigger();
        QCOMPARE(askedTitle, QStringLiteral("Primo"));
        QCOMPARE(askedNotes, QStringLiteral("prima nota"));
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("Tratto B - ")));
        const auto read = loadSheet(renamed.toStdString());
        const auto* sheet = std::get_if<CalculationSheet>(&read);
        QVERIFY(sheet);
        QCOMPARE(QString::fromStdString(sheet->title), QStringLiteral("Tratto B"));
        QCOMPARE(QString::fromStdString(sheet->notes), QStringLiteral("verificato"));
    }

    // "Relazione" prints the calculation's report on the printer and writes it as a PDF.
    void theReportGoesToPaperAndToPdf() {
        form->depthField->setText(QStringLiteral("45"));
        const QString sheet = dir.filePath(QStringLiteral("ovoide.varenzo"));
        saveThroughTheWindow(form, sheet, QStringLiteral("Collettore ovoidale"),
                             QStringLiteral("tratto di monte"));
        const QString section = form->sectionIndicator->text();

        const QString printed = dir.filePath(QStringLiteral("stampa.pdf"));
        qputenv("VARENZO_PRINT_PDF", printed.toUtf8());
        form->printReportAction->trigger();
        const QString pdf = dir.filePath(QStringLiteral("relazione"));
        answerFileDialog(pdf);
        form->pdfReportAction->trigger();
        for (const QString& file : {printed, pdf + QStringLiteral(".pdf")}) {
            const QString info = toolOutput(QStringLiteral("pdfinfo"), {file});
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                     qPrintable(file + info));
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Collettore "
                                                                     "ovoidale"))),
                     qPrintable(info));
            const QString words = toolOutput(QStringLiteral("pdftotext"), {file, "-"});
            for (const QString& expected :
                 {QStringLiteral("Collettore ovoidale"), QStringLiteral("tratto di monte"),
                  QStringLiteral("Relazione di calcolo"), section.simplified()}) {
                QVERIFY2(words.simplified().contains(expected), qPrintable(expected + words));
            }
        }
    }

    // `varenzo FILE` opens the sheet once the window has started; a bad one is told and the
    // program starts as usual.
    void theCommandLineOpensASheet() {
        choose(SectionFamily::Pipe, 20);
        form->setFormulaSelection(ResistanceFormula::Manning);
        form->coefficientField->setText(QStringLiteral("0.012"));
        const QString file = dir.filePath(QStringLiteral("tubo.varenzo"));
        saveThroughTheWindow(form, file, QStringLiteral("Tubo"), QString());
        const QStringList saved = viewOf(*form);
        const QString bad = dir.filePath(QStringLiteral("vuoto.varenzo"));
        QVERIFY(!writeFileAtomically(bad.toStdString(), ""));

        const auto good = freshProgram();
        openSheetOfCommandLine(*good->windows.mainWindow, {QStringLiteral("varenzo"), file});
        QVERIFY(startMainWindow(good->windows));
        QCOMPARE(viewOf(*good->windows.mainWindow), saved);

        const auto refused = freshProgram();
        openSheetOfCommandLine(*refused->windows.mainWindow, {QStringLiteral("varenzo"), bad});
        QString message;
        answerMessage(&message);
        QVERIFY(startMainWindow(refused->windows));
        QTRY_VERIFY(!message.isEmpty());
        QCOMPARE(message, bad + QStringLiteral(": ") + toQt(text(TextId::SheetNotASheet)));
        QCOMPARE(refused->windows.mainWindow->sectionIndicator->text(),
                 QStringLiteral("Ovoidale codice: 9 =110x165"));
        QCOMPARE(refused->windows.mainWindow->depthField->text(), QStringLiteral("20"));
    }
};

QTEST_MAIN(SheetWindowTest)
#include "sheet_window_test.moc"
