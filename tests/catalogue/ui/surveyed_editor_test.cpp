// The surveyed-section editor opened from the main window on a copy of the delivered data, and
// a calculation on a surveyed section picked in the chooser.
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "app/ui/main_window.h"
#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/archive_files.h"
#include "catalogue/ui/section_chooser.h"
#include "catalogue/ui/surveyed_editor.h"
#include "engine/uniform_flow.h"
#include "support/delivered_data_copy.h"
#include "support/modal.h"
#include "support/start_main_window.h"

using namespace varenzo;

namespace {

constexpr auto SurveyedButton = &MainWindow::surveyedButton;
constexpr auto ChooserButton = &MainWindow::chooserButton;
constexpr auto CalculateButton = &MainWindow::calculateButton;

void setCell(SurveyedEditor* e, int row, int column, const QString& text) {
    e->grid->item(row - 1, column - 1)->setText(text);
}

QString cell(SurveyedEditor* e, int row, int column) {
    const QTableWidgetItem* item = e->grid->item(row - 1, column - 1);
    return item ? item->text() : QString();
}

// The pixels of the drawing in the water's colour.
int waterPixels(QWidget* drawing) {
    const QImage image = drawing->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == QColor(120, 180, 255);
        }
    }
    return count;
}

} // namespace

class SurveyedEditorTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    AppState state;
    ProgramWindows windows;
    MainWindow* form = nullptr;

    QByteArray bytes() const {
        QFile f(dir.filePath(QStringLiteral("rilevate.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // Opens the editor with its main-window button and lets `act` work in it.
    void withEditor(const std::function<void(SurveyedEditor*)>& act) {
        QVERIFY(actInWindowOpenedBy(form->*SurveyedButton, act));
    }

  private slots:
    void init() {
        QVERIFY(dir.isValid());
        QVERIFY(copyDeliveredData(dir));
        state = AppState{};
        windows = makeProgramWindows(state, dir.path().toStdString() + "/");
        form = windows.mainWindow.get();
        QVERIFY(startMainWindow(windows));
    }

    void cleanup() { windows = ProgramWindows{}; }

    void opensOnTheDeliveredSectionsWithTheWaterAtTheMainWindowsDepth() {
        QCOMPARE((form->*SurveyedButton)->text(), QStringLiteral("Sezioni ri&levate"));
        form->depthField->setText(QStringLiteral("150"));
        withEditor([&](SurveyedEditor* e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("sezione rilevata: 1"));
            QCOMPARE(e->nameEdit->text(), QStringLiteral("Torrente Brembo sez. 12"));
            QCOMPARE(e->grid->rowCount(), 13);
            QCOMPARE(e->grid->horizontalHeaderItem(0)->text(), QStringLiteral("x [m]"));
            QCOMPARE(cell(e, 1, 2), QStringLiteral("3.1"));
            const int deep = waterPixels(e->drawing);
            QVERIFY2(deep > 1000, qPrintable(QString::number(deep)));
            // The drawing follows the grid: a pool a metre deep at the lowest point lowers the
            // water by as much, since the depth counts from there.
            setCell(e, 7, 2, QStringLiteral("-1"));
            const int shallow = waterPixels(e->drawing);
            QVERIFY2(shallow < deep, qPrintable(QString::number(shallow)));
        });
        form->depthField->clear();
        withEditor([&](SurveyedEditor* e) { QCOMPARE(waterPixels(e->drawing), 0); });
    }

    void theDrawingFollowsACellWhileItIsTyped() {
        form->depthField->setText(QStringLiteral("100"));
        withEditor([&](SurveyedEditor* e) {
            QVERIFY(QTest::qWaitForWindowActive(e));
            const int before = waterPixels(e->drawing);
            e->grid->setCurrentCell(6, 1); // z of the lowest point, 0
            QTest::keyClick(e->grid, Qt::Key_Minus);
            auto* cellEditor = e->grid->findChild<QLineEdit*>();
            QVERIFY(cellEditor);
            QTest::keyClicks(cellEditor, QStringLiteral("0.8"));
            // still typing: a pool 80 cm deep there lowers the water, which counts from it
            QVERIFY(cellEditor->isVisible());
            const int after = waterPixels(e->drawing);
            QVERIFY2(after < before, qPrintable(QString("%1 %2").arg(before).arg(after)));
        });
    }

    void pointsAddedRemovedAndEditedAreSavedWithTheName() {
        withEditor([&](SurveyedEditor* e) {
            click(e->nextButton); // the canal, 4 points
            QCOMPARE(e->windowTitle(), QStringLiteral("sezione rilevata: 2"));
            QCOMPARE(e->grid->rowCount(), 4);
            e->grid->setCurrentCell(1, 0);
            click(e->addButton); // a copy of point 2 below it
            QCOMPARE(e->grid->rowCount(), 5);
            QCOMPARE(cell(e, 3, 1), QStringLiteral("2.25"));
            setCell(e, 3, 1, QStringLiteral("3"));
            setCell(e, 3, 2, QStringLiteral("-0,2")); // a decimal comma, as typed in Italy
            e->grid->setCurrentCell(0, 0);
            click(e->removeButton);
            QCOMPARE(e->grid->rowCount(), 4);
            e->nameEdit->setText(QStringLiteral("Canale con cunetta"));
            click(e->exitButton);
            QVERIFY(!e->isVisible());
        });
        CatalogueState read;
        read.ProgramDirectory = dir.path().toStdString() + "/";
        RecordingMessageSink messages;
        loadSurveyedSections(read, messages);
        QVERIFY(messages.messages.empty());
        const SurveyedSection& canal = read.SectionTables.surveyed[1];
        QCOMPARE(QString::fromStdString(canal.name), QStringLiteral("Canale con cunetta"));
        const std::vector<SurveyPoint> expected = {
            {2.25, 0, 0.025}, {3, -0.2, 0.025}, {3.75, 0, 0.025}, {6, 1.5, 0.025}};
        QVERIFY(canal.shape.points() == expected);
        QCOMPARE(read.SectionTables.surveyed[0], state.SectionTables.surveyed[0]);
        QVERIFY(bytes().contains("Canale con cunetta\r\n4\r\n2.25;0;0.025\r\n3;-0.2;0.025\r\n"));
    }

    void cellsThatMakeNoSectionAreRefusedAndNothingIsSaved() {
        const QByteArray before = bytes();
        withEditor([&](SurveyedEditor* e) {
            setCell(e, 4, 3, QStringLiteral("ghiaia"));
            QCOMPARE(messageAfterClicking(e->exitButton),
                     QStringLiteral("valore non numerico alla riga 4, colonna n!"));
            QCOMPARE(e->grid->currentRow(), 3);
            QCOMPARE(e->grid->currentColumn(), 2);
            setCell(e, 4, 3, QStringLiteral("0.04"));
            setCell(e, 6, 1, QStringLiteral("1"));
            // the page is refused before it is left, too
            QCOMPARE(messageAfterClicking(e->nextButton),
                     QStringLiteral("sezione rilevata: la progressiva torna indietro al punto 6"));
            QCOMPARE(e->windowTitle(), QStringLiteral("sezione rilevata: 1"));
            QCOMPARE(e->grid->currentRow(), 5);
            QVERIFY(e->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), e);
        });
        QCOMPARE(bytes(), before);
    }

    // The first section's count says 2 where 13 points follow: the other five sections are read
    // all the same, and leaving the editor asks before it writes over the damaged file, naming
    // the lines; "Annulla" keeps the file and the window.
    void aFileReadWithErrorsIsNotOverwrittenWithoutAsking() {
        QByteArray damaged = bytes();
        QVERIFY(damaged.startsWith("Torrente Brembo sez. 12\r\n13\r\n"));
        damaged.replace(25, 2, "2");
        {
            QFile f(dir.filePath(QStringLiteral("rilevate.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(damaged) == damaged.size());
        }
        RecordingMessageSink messages;
        loadSurveyedSections(state, messages);
        QCOMPARE(messages.messages.size(), std::size_t{1});
        QVERIFY2(messages.messages[0].find("riga 2, numero di punti") != std::string::npos,
                 messages.messages[0].c_str());
        withEditor([&](SurveyedEditor* e) {
            QCOMPARE(e->grid->rowCount(), 0); // the damaged section stays empty
            click(e->nextButton);
            QCOMPARE(e->nameEdit->text(), QStringLiteral("Canale irriguo in terra"));
            QString question;
            answerWith(&question, QStringLiteral("&Annulla"));
            click(e->exitButton);
            QCOMPARE(question, "il file " + dir.filePath(QStringLiteral("rilevate.txt")) +
                                   " è stato letto con errori alle righe 2.\nIl salvataggio "
                                   "cambia le righe 1–15.\nSalvare comunque?");
            QVERIFY(e->isVisible());
            answerWith(&question, QStringLiteral("&Salva"));
            click(e->exitButton);
            QVERIFY(!e->isVisible());
        });
        // Saved knowingly: the damaged section goes, the five others stay.
        CatalogueState read;
        read.ProgramDirectory = dir.path().toStdString() + "/";
        loadSurveyedSections(read, messages);
        QCOMPARE(messages.messages.size(), std::size_t{1});
        QVERIFY(read.SectionTables.surveyed == state.SectionTables.surveyed);
        QVERIFY(!read.SectionTables.surveyed[5].name.empty());
    }

    void aSaveThatFailsKeepsTheFileAndTheWindow() {
        const QByteArray before = bytes();
        QVERIFY(QFile(dir.filePath(QStringLiteral("rilevate.txt")))
                    .setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        withEditor([&](SurveyedEditor* e) {
            e->nameEdit->setText(QStringLiteral("altro nome"));
            const QString message = messageAfterClicking(e->exitButton);
            QVERIFY2(message.contains(toQt(text(TextId::SystemPermissionDenied))),
                     qPrintable(message));
            QVERIFY(e->isVisible());
        });
        QCOMPARE(bytes(), before);
    }

    // A page edited, then another, then Escape: "No" leaves the table as the archive holds it,
    // "Sì" saves both pages.
    void closingWithChangesAsksWhetherToSave() {
        const QByteArray before = bytes();
        const auto tableBefore = state.SectionTables.surveyed;
        for (const QString answer : {QStringLiteral("&No"), QStringLiteral("&Sì")}) {
            QString question;
            withEditor([&](SurveyedEditor* e) {
                e->nameEdit->setText(QStringLiteral("primo rinominato"));
                click(e->nextButton);
                e->nameEdit->setText(QStringLiteral("secondo rinominato"));
                answerWith(answer, &question);
                QTest::keyClick(e->nameEdit, Qt::Key_Escape);
                QVERIFY(!e->isVisible());
            });
            QCOMPARE(question, QStringLiteral("Salvare le modifiche?"));
            if (answer == QStringLiteral("&No")) {
                QCOMPARE(bytes(), before);
                QVERIFY(state.SectionTables.surveyed == tableBefore);
            }
        }
        QCOMPARE(state.SectionTables.surveyed[0].name, std::string("primo rinominato"));
        QCOMPARE(state.SectionTables.surveyed[1].name, std::string("secondo rinominato"));
        QVERIFY(bytes().contains("primo rinominato\r\n"));
        QVERIFY(bytes().contains("secondo rinominato\r\n"));
    }

    void aSurveyedSectionPickedInTheChooserIsCalculatedWithItsOwnN() {
        whenModal<SectionChooser>([&](SectionChooser* c) {
            click(c->families->button(static_cast<int>(SectionFamily::Surveyed)));
            QCOMPARE(c->sectionList->count(), 7); // the header and the six delivered sections
            c->sectionList->setCurrentRow(4);
            QTest::mouseClick(c->confirmButton, Qt::LeftButton);
        });
        QTest::mouseClick(form->*ChooserButton, Qt::LeftButton);
        QCOMPARE(form->sectionIndicator->text(),
                 QStringLiteral("Rilevata codice: 4  =Fiume Serio con golene"));
        form->setFormulaSelection(ResistanceFormula::Manning);
        form->flowField->clear();
        form->slopeField->setText(QStringLiteral("5"));
        form->depthField->setText(QStringLiteral("420"));
        QCOMPARE(form->coefficientField->placeholderText(), QStringLiteral("n dei punti"));
        form->coefficientField->clear(); // the points' own n
        QTest::mouseClick(form->*CalculateButton, Qt::LeftButton);
        const QStringList report = form->resultsView->toPlainText().split('\n');
        QCOMPARE(report.value(0), QStringLiteral("Rilevata codice: 4  =Fiume Serio con golene"));
        // the flow and n of the parts, as the engine gives them
        const ProblemResult own = solveFlow(state.selectedShape().value(),
                                            {ResistanceFormula::Manning, 0.0, true}, 0.0005, 4.2);
        QCOMPARE(report.value(9),
                 toQt("coefficiente enne=" + fixedField(*own.solved->equivalentN, 7, 4)));
        QVERIFY2(report.value(10).endsWith(toQt(fixedField(own.solved->flow, 9, 5))),
                 qPrintable(report.join('\n')));
        // a coefficient typed serves the whole section
        form->coefficientField->setText(QStringLiteral("0.035"));
        QTest::mouseClick(form->*CalculateButton, Qt::LeftButton);
        QCOMPARE(form->resultsView->toPlainText().split('\n').value(9),
                 QStringLiteral("coefficiente enne= 0.0350"));
    }
};

QTEST_MAIN(SurveyedEditorTest)
#include "surveyed_editor_test.moc"
