#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <variant>

#include "app/ui/main_window.h"
#include "app/ui/sizing_window.h"
#include "base/number_format.h"
#include "base/texts.h"
#include "base/ui/qt_text.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"
#include "support/fresh_program.h"
#include "support/modal.h"

using namespace varenzo;

namespace {

double cellNumber(const QTableWidget* table, int row, int column) {
    return table->item(row, column)->text().toDouble();
}

} // namespace

class SizingWindowTest : public QObject {
    Q_OBJECT
    AppState state;
    ProgramWindows windows;
    MainWindow* form = nullptr;

    // Opens the window from the main window's button and runs `act` in its modal loop; the
    // window must have closed when the button's command returns.
    void withSizingWindow(std::function<void(SizingWindow*)> act) {
        bool acted = false;
        whenModal<SizingWindow>([&](SizingWindow* w) {
            acted = true;
            act(w);
            if (w->isVisible()) {
                QTest::mouseClick(w->closeButton, Qt::LeftButton);
            }
        });
        QTest::mouseClick(form->sizingButton, Qt::LeftButton);
        QVERIFY(acted);
        QVERIFY(!windows.sizing()->isVisible());
    }

  private slots:
    void init() {
        QVERIFY(startFreshProgram(state, windows));
        form = windows.mainWindow.get();
    }

    void cleanup() { windows = ProgramWindows{}; }

    void theButtonStandsBelowHelpAndOpensTheWindow() {
        QVERIFY(form->sizingButton->isVisible());
        QCOMPARE(form->sizingButton->size(), form->helpButton->size());
        QVERIFY(form->sizingButton->geometry().top() > form->helpButton->geometry().bottom());
        QVERIFY(form->sizingButton->geometry().bottom() < form->calculateButton->geometry().top());
        QVERIFY(form->rect().contains(form->sizingButton->geometry()));
    }

    void choosingACandidateSelectsThePipe() {
        QString series;
        int code = 0;
        QString description;
        withSizingWindow([&](SizingWindow* w) {
            // the archive's series follow the choice of all of them
            QCOMPARE(w->seriesBox->count(), int(state.SectionTables.series.size()) + 1);
            QCOMPARE(w->seriesBox->itemText(0), QStringLiteral("tutte le serie"));
            w->flowEdit->setText(QStringLiteral("0,05"));
            w->slopeEdit->setText(QStringLiteral("50"));
            w->seriesBox->setCurrentIndex(1);
            series = w->seriesBox->currentText();
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QTableWidget* list = w->candidates;
            QVERIFY(list->rowCount() > 0);
            for (int row = 0; row < list->rowCount(); ++row) {
                // within the limits, of the chosen series, smallest first
                QVERIFY(cellNumber(list, row, 4) <= 0.7);
                QVERIFY(cellNumber(list, row, 5) >= 0.5 && cellNumber(list, row, 5) <= 4.0);
                const PipeSection* pipe =
                    state.SectionTables.pipe(list->item(row, 0)->text().toInt());
                QVERIFY(pipe);
                QVERIFY(toQt(state.SectionTables.seriesOf(*pipe)->name).contains(series));
                if (row > 0) {
                    QVERIFY(cellNumber(list, row, 2) >= cellNumber(list, row - 1, 2));
                }
            }
            code = list->item(0, 0)->text().toInt();
            description = list->item(0, 1)->toolTip();
            const QRect line = list->visualItemRect(list->item(0, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
        });
        QCOMPARE(state.SelectedSection.family, SectionFamily::Pipe);
        QCOMPARE(state.SelectedSection.code, code);
        QVERIFY(!description.isEmpty());
        QCOMPARE(form->sectionIndicator->text(), description);
    }

    // The window starts from the main window's flow and slope, gives depths in cm as the main
    // window does and whole pipe names, and a table stands only for the inputs it was found
    // for.
    void startsFromTheMainWindowAndKeepsNoTableForOtherInputs() {
        form->flowField->setText(QStringLiteral("0,05"));
        form->slopeField->setText(QStringLiteral("50"));
        withSizingWindow([&](SizingWindow* w) {
            QCOMPARE(w->flowEdit->text(), QStringLiteral("0,05"));
            QCOMPARE(w->slopeEdit->text(), QStringLiteral("50"));
            QTableWidget* list = w->candidates;
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QVERIFY(list->rowCount() > 0);
            QCOMPARE(list->horizontalHeaderItem(3)->text(), QStringLiteral("h [cm]"));
            for (int row = 0; row < list->rowCount(); ++row) {
                // h/D from the depth in cm and the bore in mm
                QVERIFY(std::abs(cellNumber(list, row, 3) * 10.0 / cellNumber(list, row, 2) -
                                 cellNumber(list, row, 4)) < 0.01);
                const PipeSection* pipe =
                    state.SectionTables.pipe(list->item(row, 0)->text().toInt());
                const QString name = list->item(row, 1)->text();
                QVERIFY2(name.startsWith(toQt(pipe->name) + QStringLiteral("  ")),
                         qPrintable(name));
                QVERIFY(list->columnWidth(1) >= list->fontMetrics().horizontalAdvance(name));
            }
            w->flowEdit->setText(QStringLiteral("0,06"));
            QCOMPARE(list->rowCount(), 0);
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QVERIFY(list->rowCount() > 0);
            w->seriesBox->setCurrentIndex(1);
            QCOMPARE(list->rowCount(), 0);
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QVERIFY(list->rowCount() > 0);
            // refused inputs leave no table behind (the field changed, and the table went)
            w->maxFillEdit->setText(QStringLiteral("x"));
            QCOMPARE(messageAfterClicking(w->calculateButton),
                     toQt(text(TextId::SizingMaxFillNotANumber)));
            QCOMPARE(list->rowCount(), 0);
        });
    }

    void calibrationFindsTheCoefficientThatGaveTheFlow() {
        QAbstractButton* manning =
            form->formulaButtons->button(formulaIndex(ResistanceFormula::Manning));
        QTest::mouseClick(manning, Qt::LeftButton, {}, QPoint(8, manning->height() / 2));
        QCOMPARE(state.formulaSelection, ResistanceFormula::Manning);
        state.SelectedSection = {SectionFamily::Pipe, 40};
        const auto shape = state.selectedShape();
        QVERIFY(shape);
        const double depth = 0.5 * std::get<CircleShape>(shape->dimensions).innerDiameter / 1000.0;
        const ProblemResult measured =
            solveFlow(*shape, {ResistanceFormula::Manning, 0.013}, 0.005, depth);
        QVERIFY(measured.solved);
        withSizingWindow([&](SizingWindow* w) {
            w->calibrationFlowEdit->setText(
                QString::number(measured.solved->flow, 'f', 9).replace('.', ','));
            w->calibrationSlopeEdit->setText(QStringLiteral("50"));
            w->calibrationDepthEdit->setText(QString::number(depth * 100.0, 'f', 9));
            QTest::mouseClick(w->calibrateButton, Qt::LeftButton);
            QVERIFY(!w->calibrationResult->text().isEmpty());
        });
        const auto found = parseDecimal(form->coefficientField->text().toStdString(), true);
        QVERIFY(found);
        QVERIFY(std::abs(*found - 0.013) < 1e-5);
    }

    void aCoefficientBeyondTheTablesIsShownWithAWarningBeforeItIsUsed() {
        click(form->formulaButtons->button(formulaIndex(ResistanceFormula::Manning)));
        form->coefficientField->setText(QStringLiteral("0,013"));
        state.SelectedSection = {SectionFamily::Pipe, 40};
        QString warning;
        QString fieldWhileWarned;
        withSizingWindow([&](SizingWindow* w) {
            // a trickle at half the pipe's depth: only an n of about 1 gives so little
            w->calibrationFlowEdit->setText(QStringLiteral("0,0001"));
            w->calibrationSlopeEdit->setText(QStringLiteral("10"));
            w->calibrationDepthEdit->setText(QStringLiteral("10"));
            whenModal<QMessageBox>([&](QMessageBox* box) {
                warning = box->text();
                fieldWhileWarned = form->coefficientField->text();
                box->accept();
            });
            QTest::mouseClick(w->calibrateButton, Qt::LeftButton);
        });
        QVERIFY(warning.startsWith(toQt(text(TextId::CoefficientBeyondTables))));
        QCOMPARE(fieldWhileWarned, QStringLiteral("0,013"));
        const auto used = parseDecimal(form->coefficientField->text().toStdString(), true);
        QVERIFY(used && *used > 0.15);
    }

    void limitsThatLeaveNothingToSearchAreRefusedFirst() {
        QStringList messages;
        withSizingWindow([&](SizingWindow* w) {
            w->flowEdit->setText(QStringLiteral("0,05"));
            w->slopeEdit->setText(QStringLiteral("50"));
            for (const char* fill : {"0", "2"}) {
                w->maxFillEdit->setText(QString::fromLatin1(fill));
                messages << messageAfterClicking(w->calculateButton);
            }
            w->maxFillEdit->setText(QStringLiteral("0,7"));
            w->minVelocityEdit->setText(QStringLiteral("3"));
            w->maxVelocityEdit->setText(QStringLiteral("1"));
            messages << messageAfterClicking(w->calculateButton);
            QCOMPARE(w->candidates->rowCount(), 0);
        });
        QCOMPARE(messages, QStringList({toQt(text(TextId::SizingMaxFillRange)),
                                        toQt(text(TextId::SizingMaxFillRange)),
                                        toQt(text(TextId::SizingVelocityOrder))}));
    }

    void aFlowThatNoPipeCarriesIsRefused() {
        QString message;
        withSizingWindow([&](SizingWindow* w) {
            w->flowEdit->setText(QStringLiteral("500"));
            w->slopeEdit->setText(QStringLiteral("50"));
            answerMessage(&message);
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QCOMPARE(w->candidates->rowCount(), 0);
            // a flow that is no number gets the main window's message
            QString notANumber;
            w->flowEdit->setText(QStringLiteral("0.05x"));
            answerMessage(&notANumber);
            QTest::mouseClick(w->calculateButton, Qt::LeftButton);
            QCOMPARE(notANumber, toQt(text(TextId::FlowNotANumber)));
        });
        QVERIFY(!message.isEmpty());
        QCOMPARE(state.SelectedSection.family, SectionFamily::Ovoid);
    }

    // The window opens as wide as the table needs for every column of the list of all the
    // series, within the screen; on a 1024 × 768 screen every column stands inside the table's
    // view, the pipes' names whole.
    void everyColumnIsSeenAt1024By768() {
        withSizingWindow([&](SizingWindow* w) {
            QTableWidget* list = w->candidates;
            const QHeaderView* header = list->horizontalHeader();
            const auto everyColumnIsSeen = [&] {
                w->flowEdit->setText(QStringLiteral("0,05"));
                w->slopeEdit->setText(QStringLiteral("50"));
                w->seriesBox->setCurrentIndex(0);
                QTest::mouseClick(w->calculateButton, Qt::LeftButton);
                QApplication::processEvents();
                QVERIFY(list->rowCount() > 0);
                for (int column = 0; column < list->columnCount(); ++column) {
                    QVERIFY(header->sectionViewportPosition(column) >= 0);
                    QVERIFY2(header->sectionViewportPosition(column) +
                                     header->sectionSize(column) <=
                                 list->viewport()->width(),
                             qPrintable(list->horizontalHeaderItem(column)->text()));
                }
                for (int row = 0; row < list->rowCount(); ++row) {
                    const QString name = list->item(row, 1)->text();
                    QVERIFY2(list->fontMetrics().horizontalAdvance(name) <= header->sectionSize(1),
                             qPrintable(name));
                }
            };
            // as it opened: narrower than the screen only where the table needs no more
            if (w->width() < w->screen()->availableGeometry().width()) {
                everyColumnIsSeen();
            }
            w->resize(1024, 768);
            everyColumnIsSeen();
            QVERIFY(w->width() <= 1024 && w->height() <= 768);
        });
    }
};

QTEST_MAIN(SizingWindowTest)
#include "sizing_window_test.moc"
