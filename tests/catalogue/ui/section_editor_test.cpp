// The section editor opened from the main window's buttons, on a copy of the delivered data.
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <array>

#include "app/ui/main_window.h"
#include "base/texts.h"
#include "catalogue/ui/section_chooser.h"
#include "catalogue/ui/section_editor.h"
#include "support/delivered_data_copy.h"
#include "support/modal.h"
#include "support/start_main_window.h"

using namespace varenzo;

namespace {

// The main window's buttons that open the editor, as the data columns carry them.
constexpr int RectangularButton = 0;
constexpr int TrapezoidalButton = 1;
constexpr int SpecialButton = 2;

// The archive that the editor opened by `button` writes.
const char* archiveOf(int button) {
    switch (button) {
    case RectangularButton:
        return "rettangolari.txt";
    case TrapezoidalButton:
        return "trapezia.txt";
    default:
        return "speciali.txt";
    }
}

// Row and column as the editor names them: grid row 1 is the table's row 0.
QString cell(SectionEditor* editor, int row, int column) {
    const QTableWidgetItem* item = editor->grid->item(row - 1, column);
    return item ? item->text() : QString();
}

void setCell(SectionEditor* editor, int row, int column, const QString& text) {
    editor->grid->item(row - 1, column)->setText(text);
}

// The window is still the one the user works in.
void verifyStillOpen(SectionEditor* editor) {
    QVERIFY(editor->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), editor);
}

QStringList rectangularHeaders() {
    return {QStringLiteral("Codice"), QStringLiteral("b (cm)"), QStringLiteral("alfa"),
            QStringLiteral("h max[cm]")};
}

} // namespace

class SectionEditorTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    AppState state;
    ProgramWindows windows;
    MainWindow* form = nullptr;
    SectionChooser* chooser = nullptr;
    SectionEditor* editor = nullptr;

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QByteArray bytes(const char* name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QList<QByteArray> lines(const char* name) const {
        QList<QByteArray> result = bytes(name).split('\n');
        result.removeLast(); // after the last line end
        for (QByteArray& line : result) {
            line.chop(1); // CR
        }
        return result;
    }

    // Opens the editor with a main-window button and lets `act` work in it.
    void withEditor(int button, const std::function<void(SectionEditor*)>& act) {
        const std::array<QPushButton*, 3> buttons = {form->rectangularButton,
                                                     form->trapezoidalButton, form->specialButton};
        QVERIFY(actInWindowOpenedBy(buttons.at(static_cast<std::size_t>(button)), act));
        QVERIFY(!editor->isVisible());
    }

    // Picks a family and the line of `code` in the chooser and confirms.
    void pickInChooser(int family, int code, QString* line) {
        whenModal<SectionChooser>([&](SectionChooser* c) {
            click(c->families->button(family));
            const auto& codes = c->lineCodes();
            const int row =
                static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
            *line = c->sectionList->item(row)->text();
            c->sectionList->setCurrentRow(row);
            QTest::mouseClick(c->confirmButton, Qt::LeftButton);
        });
        QTest::mouseClick(form->chooserButton, Qt::LeftButton);
    }

  private slots:
    // Two copies of the program open the rectangular editor; the other one saves code 1, then
    // this one saves code 2. It is told that another program changed the file, and either reads
    // it again, dropping its edit, or overwrites it knowingly.
    void twoCopiesSavingTheSameArchive_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("reload") << "&Ricarica";
        QTest::newRow("overwrite") << "&Sovrascrivi";
    }

    void twoCopiesSavingTheSameArchive() {
        QFETCH(QString, answer);
        const QList<QByteArray> before = lines("rettangolari.txt");
        withEditor(RectangularButton, [&](SectionEditor* e) {
            setCell(e, 2, 1, QStringLiteral("222"));
            QProcess other;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VARENZO_OTHER_COPY"), dir.path());
            other.setProcessEnvironment(env);
            other.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(other.waitForFinished(60000));
            QCOMPARE(other.exitCode(), 0);
            QCOMPARE(lines("rettangolari.txt").value(0), QByteArray("111"));

            QString question;
            answerWith(&question, answer);
            click(e->exitButton);
            QVERIFY2(question.startsWith("il file " + path("rettangolari.txt") +
                                         " è stato cambiato da un altro programma"),
                     qPrintable(question));
            if (answer == QStringLiteral("&Ricarica")) {
                verifyStillOpen(e);
                QCOMPARE(cell(e, 1, 1), QStringLiteral(" 111.0"));
                QCOMPARE(cell(e, 2, 1), QString::fromLatin1(before.value(3)));
                setCell(e, 2, 1, QStringLiteral("222"));
                MessageWatcher watcher;
                click(e->exitButton);
                QCOMPARE(watcher.texts, QStringList());
            }
            QVERIFY(!e->isVisible());
        });
        const QList<QByteArray> after = lines("rettangolari.txt");
        QCOMPARE(after.value(0),
                 answer == QStringLiteral("&Ricarica") ? QByteArray(" 111.0") : before.value(0));
        QCOMPARE(after.value(3), QByteArray("222"));
    }

    void init() {
        QVERIFY(dir.isValid());
        QVERIFY(copyDeliveredData(dir));
        state = AppState{};
        windows = makeProgramWindows(state, dir.path().toStdString() + "/");
        form = windows.mainWindow.get();
        chooser = windows.chooser();
        editor = windows.editor();
        QVERIFY(startMainWindow(windows));
    }

    void cleanup() { windows = ProgramWindows{}; }

    void opensInEachMode_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<bool>("special");
        QTest::newRow("rectangular")
            << RectangularButton << "Immissione dati sezione rettangolare" << rectangularHeaders()
            << 100 << QStringList{"  1", "  50.0", "   0.0", "  50.0"} << false;
        QTest::newRow("trapezoidal")
            << TrapezoidalButton << "Immissione dati sezione trapezia" << rectangularHeaders()
            << 100 << QStringList{"  1", "  50.0", "  27.0", "  50.0"} << false;
        QTest::newRow("special") << SpecialButton << "sezione speciale: 1"
                                 << QStringList{"progressivo", "H[cm]", "perimetro[cm]",
                                                "sezione  [cmq]"}
                                 << 20 << QStringList{"  1", "     10", "    127", "    837"}
                                 << true;
    }

    void opensInEachMode() {
        QFETCH(int, button);
        QFETCH(QString, caption);
        QFETCH(QStringList, headers);
        QFETCH(int, rows);
        QFETCH(QStringList, firstRow);
        QFETCH(bool, special);
        withEditor(button, [&](SectionEditor* e) {
            QCOMPARE(e->windowTitle(), caption);
            QTableWidget* grid = e->grid;
            QCOMPARE(grid->rowCount(), rows);
            QCOMPARE(grid->columnCount(), 4);
            for (int c = 0; c < 4; ++c) {
                QCOMPARE(grid->horizontalHeaderItem(c)->text(), headers[c]);
                QCOMPARE(cell(e, 1, c), firstRow[c]);
            }
            QCOMPARE(cell(e, rows, 0), special ? QStringLiteral(" 20") : QStringLiteral("100"));
            // the fixed column is not for typing
            QVERIFY(!grid->item(0, 0)->flags().testFlag(Qt::ItemIsEditable));
            QVERIFY(grid->item(0, 1)->flags().testFlag(Qt::ItemIsEditable));
            QCOMPARE(e->picture->isVisible(), !special);
            QCOMPARE(e->picture->pixmap().isNull(), special);
            for (QWidget* w :
                 {static_cast<QWidget*>(e->nextButton), static_cast<QWidget*>(e->previousButton),
                  static_cast<QWidget*>(e->descriptionLabel),
                  static_cast<QWidget*>(e->descriptionField)}) {
                QCOMPARE(w->isVisible(), special);
            }
            QCOMPARE(e->exitButton->text(), QStringLiteral("&Uscita"));
            QVERIFY(e->nextButton->text().isEmpty());
            QVERIFY(!e->nextButton->icon().isNull());
            if (special) {
                QCOMPARE(e->descriptionField->text(), QStringLiteral("Ferro di cavallo 200"));
                QCOMPARE(e->descriptionLabel->text(), QStringLiteral("Descrizione"));
            }
            // maximised over the screen's available area; the controls in fractions of the
            // window
            QVERIFY(e->isMaximized());
            QCOMPARE(e->size().boundedTo(e->screen()->availableGeometry().size()), e->size());
            const int W = e->width();
            const int H = e->height();
            QCOMPARE(grid->geometry(),
                     QRect(2, 1, static_cast<int>((special ? 3.25 * 0.18 : 4 * 0.14) * W),
                           static_cast<int>(0.88 * H)));
            QCOMPARE(grid->columnWidth(0), static_cast<int>(0.11 * W));
            // every column whole in view, the last one taking the rest of the grid
            QTRY_COMPARE(grid->horizontalScrollBar()->maximum(), 0);
            QVERIFY(grid->columnViewportPosition(3) + grid->columnWidth(3) <=
                    grid->viewport()->width());
            QCOMPARE(e->exitButton->geometry(),
                     QRect(grid->geometry().right() + 3, static_cast<int>(0.8 * H),
                           static_cast<int>(0.12 * W), static_cast<int>(0.075 * H)));
        });
    }

    void aMissingPictureLeavesTheFrameEmptyAndTheGridFilled() {
        QVERIFY(QFile::remove(path("sezrett.bmp")));
        withEditor(RectangularButton, [&](SectionEditor* e) {
            QVERIFY(e->picture->isVisible());
            QVERIFY(e->picture->pixmap().isNull());
            QCOMPARE(cell(e, 2, 1), QStringLiteral("  60.0"));
        });
    }

    void aSaveWritesTheGridVerbatimAndTheTablesTakeItAtOnce() {
        const QByteArray trapezoidal = bytes("trapezia.txt");
        const QByteArray special = bytes("speciali.txt");
        QString line;
        pickInChooser(1, 1, &line);
        const QString before = QStringLiteral("Rettangolare codice: 1  = 50.0X 50.0");
        QCOMPARE(form->sectionIndicator->text(), before);
        QCOMPARE(line, QStringLiteral("  1       50.0X 50.0"));

        withEditor(RectangularButton, [&](SectionEditor* e) {
            // b of code 1 typed into the cell, saved with the keyboard while still typing
            QVERIFY(QTest::qWaitForWindowActive(e)); // for the keyboard shortcut
            e->grid->setCurrentCell(0, 1);
            QTest::keyClick(e->grid, Qt::Key_7);
            auto* cellEditor = e->grid->findChild<QLineEdit*>();
            QVERIFY(cellEditor);
            QTest::keyClicks(cellEditor, QStringLiteral("7.0"));
            setCell(e, 2, 3, QStringLiteral(" 90 "));
            setCell(e, 3, 2, QString());
            // A shortcut goes to the active window, and on a loaded machine the chooser closed
            // before can still take the activation back, late: the editor takes it here.
            QApplication::setActiveWindow(e);
            QEventLoop finished;
            QObject::connect(e, &QDialog::finished, &finished, &QEventLoop::quit);
            QTest::keyClick(cellEditor, Qt::Key_U, Qt::AltModifier);
            // The mnemonic pressed the button, which clicks from a timer: wait for the window
            // to finish, however long that takes.
            QVERIFY(e->exitButton->isDown());
            if (e->isVisible()) {
                finished.exec();
            }
            QVERIFY(!e->isVisible());
            QCOMPARE(e->result(), int(QDialog::Accepted));
        });
        const QList<QByteArray> saved = lines("rettangolari.txt");
        QCOMPARE(saved.size(), 300);
        QCOMPARE(saved.mid(0, 9), (QList<QByteArray>{"77.0", "   0.0", "  50.0", "  60.0", "   0.0",
                                                     " 90 ", "  80.0", "", " 100.0"}));
        QCOMPARE(bytes("trapezia.txt"), trapezoidal);
        QCOMPARE(bytes("speciali.txt"), special);

        // The tables, the chooser and the indicator take the saved values at once: the
        // archive and the calculation never disagree.
        QCOMPARE(state.SectionTables.rectangular[0].width, 77.0);
        QCOMPARE(state.SectionTables.rectangular[1].maxDepth, 90.0);
        QCOMPARE(state.SectionTables.rectangular[2].sideAngle, 0.0);
        QCOMPARE(form->sectionIndicator->text(),
                 QStringLiteral("Rettangolare codice: 1  = 77.0X 50.0"));
        pickInChooser(1, 1, &line);
        QCOMPARE(line, QStringLiteral("  1       77.0X 50.0"));
    }

    void specialPagesAreStoredOnEachPageChangeAndAllFiftyWritten() {
        const QList<QByteArray> original = lines("speciali.txt");
        const QString thirty = QStringLiteral("Sezione di prova lunga trenta");
        withEditor(SpecialButton, [&](SectionEditor* e) {
            click(e->previousButton); // previous, already on the first
            QCOMPARE(e->currentSpecialSection(), 1);
            QCOMPARE(e->windowTitle(), QStringLiteral("sezione speciale: 1"));
            e->descriptionField->clear();
            QTest::keyClicks(e->descriptionField, thirty + QStringLiteral("X"));
            // the field takes no more than the archive keeps
            QCOMPARE(e->descriptionField->text(), thirty.left(20));
            setCell(e, 1, 1, QStringLiteral("  12.0"));
            click(e->nextButton);
            QCOMPARE(e->currentSpecialSection(), 2);
            QCOMPARE(e->windowTitle(), QStringLiteral("sezione speciale: 2"));
            QCOMPARE(e->descriptionField->text(), QStringLiteral("Scatol. cun. 200x150"));
            QCOMPARE(state.SectionTables.special[0].name, thirty.left(20).toStdString());
            QCOMPARE(state.SectionTables.special[0].rows[0].depth, std::uint32_t{12});
            for (int i = 0; i < 30; ++i) {
                click(e->nextButton);
            }
            QCOMPARE(e->currentSpecialSection(), 25);
            QCOMPARE(e->windowTitle(), QStringLiteral("sezione speciale:25"));
            click(e->previousButton);
            QCOMPARE(e->windowTitle(), QStringLiteral("sezione speciale:24"));
            click(e->exitButton);
            QVERIFY(!e->isVisible());
        });
        const QList<QByteArray> saved = lines("speciali.txt");
        QCOMPARE(saved.size(), 3050);
        QCOMPARE(saved[0], QByteArray("     12"));
        QCOMPARE(saved[3000], QByteArray("Sezione di prova lun"));
        // every other line, sections 26 to 50 among them, is written back as it was
        for (int i = 1; i < 3050; ++i) {
            if (i != 3000) {
                QCOMPARE(saved[i], original[i]);
            }
        }
    }

    void closingUnchangedAsksNothing() {
        const QByteArray before = bytes("speciali.txt");
        withEditor(SpecialButton, [&](SectionEditor* e) {
            click(e->nextButton); // a page turned but not edited
            MessageWatcher messages;
            e->close();
            QVERIFY(!e->isVisible());
            QCOMPARE(messages.texts, QStringList{});
        });
        QCOMPARE(bytes("speciali.txt"), before);
    }

    // Escape or the close box with changes not saved: "Sì" saves them, "No" leaves the archive
    // and the tables as they were, "Annulla" leaves the window open.
    void closingWithChangesAsksWhetherToSave_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("escape"); // or the close box
        for (const int button : {RectangularButton, SpecialButton}) {
            const QByteArray mode = button == SpecialButton ? "special " : "rectangular ";
            QTest::newRow(mode + "no") << button << "&No" << true;
            QTest::newRow(mode + "yes") << button << "&Sì" << false;
            QTest::newRow(mode + "cancel, then no") << button << "&Annulla" << true;
        }
    }

    void closingWithChangesAsksWhetherToSave() {
        QFETCH(int, button);
        QFETCH(QString, answer);
        QFETCH(bool, escape);
        const char* name = archiveOf(button);
        const QByteArray before = bytes(name);
        const SectionCatalogue tablesBefore = state.SectionTables;
        const bool special = button == SpecialButton;
        QString question;
        withEditor(button, [&](SectionEditor* e) {
            setCell(e, 1, 1, QStringLiteral("99"));
            if (special) {
                click(e->nextButton); // page 1 goes to the table
                setCell(e, 1, 1, QStringLiteral("98"));
            }
            answerWith(answer, &question);
            if (escape) {
                QTest::keyClick(e->grid, Qt::Key_Escape);
            } else {
                e->close();
            }
            if (answer == QStringLiteral("&Annulla")) {
                verifyStillOpen(e);
                QCOMPARE(cell(e, 1, 1), special ? QStringLiteral("98") : QStringLiteral("99"));
                answerWith(QStringLiteral("&No"));
                e->close();
            }
            QVERIFY(!e->isVisible());
        });
        QCOMPARE(question, QStringLiteral("Salvare le modifiche?"));
        if (answer != QStringLiteral("&Sì")) {
            // the archive as it was, and the tables with it: the next "Calcolo" uses them
            QCOMPARE(bytes(name), before);
            QVERIFY(state.SectionTables.special == tablesBefore.special);
            QCOMPARE(state.SectionTables.rectangular[0].width, tablesBefore.rectangular[0].width);
            return;
        }
        QVERIFY(bytes(name) != before);
        if (special) {
            QCOMPARE(state.SectionTables.special[0].rows[0].depth, std::uint32_t{99});
            QCOMPARE(state.SectionTables.special[1].rows[0].depth, std::uint32_t{98});
            QCOMPARE(lines(name)[0], QByteArray("     99"));
        } else {
            // the tables take what the archive now holds at once
            QCOMPARE(state.SectionTables.rectangular[0].width, 99.0);
            QCOMPARE(lines(name)[0], QByteArray("99"));
        }
    }

    void cellsThatWouldNotReadBackAsTypedAreRefused_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString refused = toQt(std::string(text(TextId::UnstorableCellRange)) + "65535" +
                                     std::string(text(TextId::UnstorableCellRow)));
        const QString refusedSpecial =
            toQt(std::string(text(TextId::UnstorableCellRange)) + "9999999" +
                 std::string(text(TextId::UnstorableCellRow)));
        QTest::newRow("fraction") << RectangularButton << 12 << 2 << "12.7"
                                  << refused + "12, colonna alfa!";
        QTest::newRow("letters") << TrapezoidalButton << 100 << 3 << "alto"
                                 << refused + "100, colonna h max[cm]!";
        QTest::newRow("too large")
            << RectangularButton << 1 << 1 << "70000" << refused + "1, colonna b (cm)!";
        QTest::newRow("special fraction")
            << SpecialButton << 3 << 3 << "12.5" << refusedSpecial + "3, colonna sezione  [cmq]!";
        QTest::newRow("special negative")
            << SpecialButton << 20 << 1 << "-4" << refusedSpecial + "20, colonna H[cm]!";
        QTest::newRow("special too large") << SpecialButton << 2 << 3 << "10000000"
                                           << refusedSpecial + "2, colonna sezione  [cmq]!";
        // a row in use needs its three values: an emptied perimeter would save a 0
        const QString empty = toQt(std::string(text(TextId::EmptySpecialCell)) +
                                   std::string(text(TextId::UnstorableCellRow)));
        QTest::newRow("special empty perimeter")
            << SpecialButton << 1 << 2 << "" << empty + "1, colonna perimetro[cm]!";
        QTest::newRow("special zero depth")
            << SpecialButton << 7 << 1 << "0" << empty + "7, colonna H[cm]!";
    }

    void cellsThatWouldNotReadBackAsTypedAreRefused() {
        QFETCH(int, button);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const char* file = archiveOf(button);
        const QByteArray before = bytes(file);
        const auto specialBefore = state.SectionTables.special;
        withEditor(button, [&](SectionEditor* e) {
            setCell(e, row, column, text);
            if (button == SpecialButton) {
                // the page buttons refuse it too and stay on the page
                for (QPushButton* b : {e->nextButton, e->previousButton}) {
                    QCOMPARE(messageAfterClicking(b), message);
                    QCOMPARE(e->windowTitle(), QStringLiteral("sezione speciale: 1"));
                }
            }
            QCOMPARE(messageAfterClicking(e->exitButton), message);
            verifyStillOpen(e);
            QCOMPARE(e->grid->currentRow(), row - 1);
            QCOMPARE(e->grid->currentColumn(), column);
            QCOMPARE(cell(e, row, column), text);
        });
        QCOMPARE(bytes(file), before);
        QVERIFY(state.SectionTables.special == specialBefore);
    }

    void aNameTheArchiveCannotHoldIsRefusedAndALineBreakNeverReachesIt() {
        const QByteArray before = bytes("speciali.txt");
        withEditor(SpecialButton, [&](SectionEditor* e) {
            e->descriptionField->setText(QStringLiteral("Sezione ✓"));
            QCOMPARE(messageAfterClicking(e->exitButton),
                     QStringLiteral("carattere «✓» non memorizzabile nella descrizione, riga 1, "
                                    "colonna 9!"));
            verifyStillOpen(e);
            QCOMPARE(bytes("speciali.txt"), before);
            // A pasted text of two lines stays on one.
            e->descriptionField->clear();
            QApplication::clipboard()->setText(QStringLiteral("prima\nseconda"));
            e->descriptionField->paste();
            QCOMPARE(e->descriptionField->text(), QStringLiteral("prima seconda"));
            click(e->exitButton);
        });
        const QList<QByteArray> saved = lines("speciali.txt");
        QCOMPARE(saved.size(), 3050);
        QCOMPARE(saved[3000], QByteArray("prima seconda"));
        QCOMPARE(bytes("speciali.txt").split('\n').mid(3001), before.split('\n').mid(3001));
    }

    void aSaveThatFailsKeepsTheFileAndTheWindow_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("rectangular") << RectangularButton;
        QTest::newRow("special") << SpecialButton;
    }

    void aSaveThatFailsKeepsTheFileAndTheWindow() {
        QFETCH(int, button);
        const char* name = archiveOf(button);
        const QByteArray before = bytes(name);
        QVERIFY(QFile(path(name))
                    .setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        withEditor(button, [&](SectionEditor* e) {
            setCell(e, 1, 1, QStringLiteral("42"));
            const QString message = messageAfterClicking(e->exitButton);
            QVERIFY2(message.startsWith(path(name)), qPrintable(message));
            QVERIFY2(message.contains(toQt(text(TextId::SystemPermissionDenied))),
                     qPrintable(message));
            verifyStillOpen(e);
            QCOMPARE(cell(e, 1, 1), QStringLiteral("42"));
        });
        QCOMPARE(bytes(name), before);
    }
};

// The other copy of the program in twoCopiesSavingTheSameArchive: opens the rectangular editor on
// the folder VARENZO_OTHER_COPY names, types 111 as b of code 1 and saves; exit status 0 when
// it saved.
int otherCopy(int argc, char** argv, const QString& folder) {
    QApplication app(argc, argv);
    CatalogueState state;
    state.ProgramDirectory = folder.toStdString() + "/";
    state.EditorMode = SectionEditorMode::Rectangular;
    SectionEditor editor(state);
    editor.show();
    editor.grid->item(0, 1)->setText(QStringLiteral("111"));
    editor.onExit();
    return editor.result() == QDialog::Accepted ? 0 : 1;
}

int main(int argc, char** argv) {
    if (const QString folder = qEnvironmentVariable("VARENZO_OTHER_COPY"); !folder.isEmpty()) {
        return otherCopy(argc, argv, folder);
    }
    QApplication app(argc, argv);
    SectionEditorTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "section_editor_test.moc"
