#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>
#include <cmath>
#include <optional>

#include "app/ui/main_window.h"
#include "app/ui/manual_window.h"
#include "app/ui/sizing_window.h"
#include "base/atomic_file.h"
#include "base/texts.h"
#include "base/ui/column_font.h"
#include "catalogue/ui/archive_viewer.h"
#include "catalogue/ui/section_chooser.h"
#include "catalogue/ui/section_editor.h"
#include "catalogue/ui/surveyed_editor.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"
#include "engine/water.h"
#include "mail/ui/mail_window.h"
#include "plot/rating_curve_plot.h"
#include "plot/ui/graph_window.h"
#include "reference/ui/coefficient_viewer.h"
#include "support/cups_server.h"
#include "support/fixed_screen.h"
#include "support/main_window_keyboard.h"
#include "support/manual_check.h"
#include "support/mnemonics.h"
#include "support/modal.h"
#include "support/pdf_tool.h"
#include "support/small_file_system.h"
#include "support/start_main_window.h"

using namespace varenzo;

namespace {

QStringList paneLines(MainWindow& form) {
    if (form.resultsView->document()->isEmpty()) {
        return {};
    }
    return form.resultsView->toPlainText().split(QLatin1Char('\n'));
}

// What the window system sends a window restored from the task bar.
void restoreFromTaskBar(QWidget* window) {
    QShowEvent show;
    QSpontaneKeyEvent::setSpontaneous(&show);
    static_cast<QObject*>(window)->event(&show);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    AppState state;
    ProgramWindows windows;
    MainWindow* form = nullptr;
    SectionChooser* chooser = nullptr;

    void setFields(const char* flow, const char* slope, const char* depth, const char* coef) {
        form->flowField->setText(QString::fromUtf8(flow));
        form->slopeField->setText(QString::fromUtf8(slope));
        form->depthField->setText(QString::fromUtf8(depth));
        form->coefficientField->setText(QString::fromUtf8(coef));
    }

  private slots:
    void init() {
        state = AppState{};
        windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
        form = windows.mainWindow.get();
        chooser = windows.chooser();
        QVERIFY(startMainWindow(windows));
    }

    void cleanup() {
        windows = ProgramWindows{};
        qunsetenv("VARENZO_PRINT_PDF");
    }

    void startUpState() {
        QCOMPARE(form->flowField->text(), QString());
        QCOMPARE(form->slopeField->text(), QStringLiteral("1"));
        QCOMPARE(form->depthField->text(), QStringLiteral("20"));
        QCOMPARE(form->coefficientField->text(), QStringLiteral("0.16"));
        QCOMPARE(form->flowLabel->text(), QStringLiteral(" &portata in mc/s:"));
        QCOMPARE(form->coefficientLabel->text(), QStringLiteral("parametro sca&brezza gamma"));
        QCOMPARE(form->formulaButtons->checkedId(), 1);
        QCOMPARE(form->sectionTitle->text(), QStringLiteral("Sezione ovoidale:"));
        QCOMPARE(form->sectionIndicator->text(), QStringLiteral("Ovoidale codice: 9 =110x165"));
        QCOMPARE(form->sectionIndicator->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("VARENZO A PELO LIBERO") +
                                               QString(41, QLatin1Char(' '))));
        QCOMPARE(form->focusWidget(), form->depthField);
        QVERIFY(paneLines(*form).isEmpty());
        QCOMPARE(state.RoughnessCoefficient, 0.16);
        QCOMPARE(state.SelectedSection.code, 9);
        QCOMPARE(state.SectionTables.pipes.size(), std::size_t(624));
        // every command shows its picture, given once the window is up
        const auto buttons = form->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        QVERIFY(!buttons.isEmpty());
        for (const QPushButton* button : buttons) {
            QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
        }
    }

    void calculateStraightAfterStartUp() {
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QStringList lines = paneLines(*form);
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[0], QStringLiteral("Ovoidale codice: 9 =110x165"));
        QCOMPARE(lines[3],
                 QStringLiteral("Area bagnata:        792.244 perimetro bagnato:   72.969"));
        QCOMPARE(lines[10], QStringLiteral("Velocità[m/s]=  0.193  portata[mc/sec]=  0.01529"));
    }

    void detailsFollowTheReportWhenChecked() {
        QVERIFY(!form->detailsBox->isChecked());
        QVERIFY(form->detailsBox->isVisible());
        QTest::mouseClick(form->detailsBox, Qt::LeftButton);
        QVERIFY(form->detailsBox->isChecked());
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QStringList lines = paneLines(*form);
        QCOMPARE(lines.size(), 11 + 21);
        QCOMPARE(lines[10], QStringLiteral("Velocità[m/s]=  0.193  portata[mc/sec]=  0.01529"));
        QCOMPARE(lines[11], QString());
        QCOMPARE(lines[12], QStringLiteral("Dettagli idraulici"));
        QVERIFY(lines[19].startsWith(QStringLiteral("Regime:")));
        QVERIFY(lines[19].endsWith(QStringLiteral("corrente lenta")));

        // a refused calculation writes no details
        form->depthField->setText(QStringLiteral("200"));
        whenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(paneLines(*form).size(), 1);
    }

    void inputMessages_data() {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("slope");
        QTest::addColumn<QString>("depth");
        QTest::addColumn<QString>("message");
        QTest::newRow("all filled") << "1"
                                    << "1"
                                    << "20" << toQt(text(TextId::OneFieldMustBeEmpty));
        QTest::newRow("1 and 2") << ""
                                 << ""
                                 << "20" << toQt(text(TextId::FirstAndSecondEmpty));
        QTest::newRow("1 and 3") << ""
                                 << "1"
                                 << "" << toQt(text(TextId::FirstAndThirdEmpty));
        QTest::newRow("2 and 3") << "1"
                                 << ""
                                 << "" << toQt(text(TextId::SecondAndThirdEmpty));
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "" << toQt(text(TextId::AllThreeEmpty));
        QTest::newRow("letters") << ""
                                 << "1"
                                 << "venti" << toQt(text(TextId::DepthNotANumber));
        QTest::newRow("too deep") << ""
                                  << "1"
                                  << "166" << toQt(text(TextId::DepthAboveMaximum));
    }

    void inputMessages() {
        QFETCH(QString, flow);
        QFETCH(QString, slope);
        QFETCH(QString, depth);
        QFETCH(QString, message);
        setFields(flow.toUtf8(), slope.toUtf8(), depth.toUtf8(), "0.16");
        QCOMPARE(messageAfterClicking(form->calculateButton), message);
    }

    void formulaLabelFollowsTheSelection() {
        // the group's items are the formula table's, each with its label and hint
        QCOMPARE(form->formulaButtons->buttons().size(), ResistanceFormulaCount);
        for (int item : {0, 2, 3, 4, 5, 1}) {
            const FormulaEntry& formula = formulaTable()[static_cast<std::size_t>(item)];
            QVERIFY(form->formulaButtons->button(item)
                        ->text()
                        .remove(QLatin1Char('&'))
                        .startsWith(toQt(text(formula.item))));
            click(form->formulaButtons->button(item));
            QCOMPARE(formulaIndex(state.formulaSelection), item);
            QCOMPARE(form->coefficientLabel->text().remove(QLatin1Char('&')),
                     toQt(text(formula.coefficientLabel)));
            QCOMPARE(form->coefficientField->toolTip(), toQt(text(formula.hint)));
            QCOMPARE(form->coefficientField->isEnabled(), formula.takesCoefficient);
        }
    }

    void chooserPicksSetTheCode() {
        struct Pick {
            int family;
            int row;
            int code;
        } picks[] = {{0, 3, 3}, {3, 5, 5}, {1, 2, 2}, {3, 31, 31}};
        for (const auto& p : picks) {
            whenModal<SectionChooser>([&](SectionChooser* c) {
                click(c->families->button(p.family));
                c->sectionList->setCurrentRow(p.row);
                QTest::mouseClick(c->confirmButton, Qt::LeftButton);
            });
            QTest::mouseClick(form->chooserButton, Qt::LeftButton);
            QCOMPARE(state.SelectedSection.code, p.code);
            QCOMPARE(static_cast<int>(state.SelectedSection.family), p.family);
        }
        QVERIFY(form->sectionIndicator->text().startsWith(
            QStringLiteral("Circolare codice: 31  Dest=")));
    }

    void chooserSkipsEmptyChannels() {
        state.SectionTables.rectangular[2].width = 0; // code 3 is not offered
        whenModal<SectionChooser>([&](SectionChooser* c) {
            click(c->families->button(1));
            QCOMPARE(c->lineCodes().at(3), 4);
            QVERIFY(c->sectionList->item(3)->text().startsWith(QStringLiteral("  4      ")));
            c->sectionList->setCurrentRow(3);
            QTest::mouseClick(c->confirmButton, Qt::LeftButton);
        });
        QTest::mouseClick(form->chooserButton, Qt::LeftButton);
        QCOMPARE(state.SelectedSection.code, 4);
        QCOMPARE(state.SelectedSection.family, SectionFamily::Rectangular);
    }

    // Whatever closes the chooser without a section's line confirmed keeps the section: the
    // family shown and the line picked count only with "&Uscita", Return or a double-click.
    void theChooserOpensOnTheSectionAndOnlyAPickChangesIt() {
        whenModal<SectionChooser>([&](SectionChooser* c) {
            click(c->families->button(3));
            c->sectionList->setCurrentRow(31);
            QTest::mouseClick(c->confirmButton, Qt::LeftButton);
        });
        QTest::mouseClick(form->chooserButton, Qt::LeftButton);
        const QString indicator = form->sectionIndicator->text();
        QVERIFY(indicator.startsWith(QStringLiteral("Circolare codice: 31")));

        const std::pair<const char*, std::function<void(SectionChooser*)>> closings[] = {
            {"Escape", [](SectionChooser* c) { QTest::keyClick(c->sectionList, Qt::Key_Escape); }},
            {"close box", [](SectionChooser* c) { c->close(); }},
            {"Annulla",
             [](SectionChooser* c) { QTest::mouseClick(c->cancelButton, Qt::LeftButton); }},
            {"Uscita without a line",
             [](SectionChooser* c) {
                 c->sectionList->clearSelection();
                 QTest::mouseClick(c->confirmButton, Qt::LeftButton);
             }},
            {"Enter on the header",
             [](SectionChooser* c) {
                 c->sectionList->setCurrentRow(0);
                 QTest::keyClick(c->sectionList, Qt::Key_Return);
             }},
        };
        for (const auto& [how, closing] : closings) {
            for (const bool otherFamily : {false, true}) {
                int shownFamily = -1;
                QString current;
                whenModal<SectionChooser>([&](SectionChooser* c) {
                    // the current family, its section's line picked and in view
                    shownFamily = c->families->checkedId();
                    current =
                        c->sectionList->currentItem() && c->sectionList->currentItem()->isSelected()
                            ? c->sectionList->currentItem()->text()
                            : QString();
                    QVERIFY(c->sectionList->viewport()->rect().intersects(
                        c->sectionList->visualItemRect(c->sectionList->currentItem())));
                    if (otherFamily) {
                        click(c->families->button(0));
                        c->sectionList->setCurrentRow(5);
                    }
                    closing(c);
                    QVERIFY(!c->isVisible());
                });
                QTest::mouseClick(form->chooserButton, Qt::LeftButton);
                QCOMPARE(shownFamily, 3);
                QVERIFY2(current.startsWith(QStringLiteral(" 31      ")), qPrintable(current));
                QVERIFY2(state.SelectedSection.family == SectionFamily::Pipe &&
                             state.SelectedSection.code == 31,
                         how);
                QCOMPARE(form->sectionIndicator->text(), indicator);
            }
        }
        // and the next "Calcolo" runs on pipe 31
        form->flowField->clear();
        form->depthField->setText(QStringLiteral("5"));
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(paneLines(*form).value(0), indicator);
    }

    // The pipe lines show the whole name and the inner diameter under the list's header.
    void theChooserListsPipesWithTheirWholeNameAndBore() {
        QStringList lines;
        whenModal<SectionChooser>([&](SectionChooser* c) {
            click(c->families->button(3));
            for (int row = 0; row < c->sectionList->count(); ++row) {
                lines.append(c->sectionList->item(row)->text());
            }
            c->reject();
        });
        QTest::mouseClick(form->chooserButton, Qt::LeftButton);
        QCOMPARE(lines.size(), 625);
        const qsizetype boreEnd = lines[0].indexOf(QStringLiteral("[mm]")) + 4;
        for (int code = 1; code <= 624; ++code) {
            const PipeSection& pipe = *state.SectionTables.pipe(code);
            const QString& line = lines[code];
            QVERIFY2(line.mid(9, 20).trimmed() == toQt(pipe.name), qPrintable(line));
            QVERIFY2(std::abs(line.left(boreEnd).section(QLatin1Char(' '), -1).toDouble() -
                              pipe.innerDiameter) <= 0.051,
                     qPrintable(line));
        }
    }

    void resetKeepsFormulaAndSection() {
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QTest::mouseClick(form->resetButton, Qt::LeftButton);
        for (QLineEdit* e :
             {form->flowField, form->slopeField, form->depthField, form->coefficientField}) {
            QVERIFY(e->text().isEmpty());
        }
        QVERIFY(paneLines(*form).isEmpty());
        QCOMPARE(form->formulaButtons->checkedId(), 1);
        QCOMPARE(state.SelectedSection.code, 9);
        QCOMPARE(messageAfterClicking(form->calculateButton), toQt(text(TextId::AllThreeEmpty)));
        setFields("", "1", "20", "0.16");
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(paneLines(*form).size(), 11);
    }

    // After the examples the user's section, formula, coefficient and fields are back, and
    // "Calcolo" gives what it gave before.
    void theDemoGivesBackTheUsersWork() {
        whenModal<SectionChooser>([&](SectionChooser* c) {
            click(c->families->button(3));
            c->sectionList->setCurrentRow(31);
            QTest::mouseClick(c->confirmButton, Qt::LeftButton);
        });
        QTest::mouseClick(form->chooserButton, Qt::LeftButton);
        click(form->formulaButtons->button(2)); // Pvc
        setFields("", "12", "8", "0.5");
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QStringList before = paneLines(*form);
        const QString indicator = form->sectionIndicator->text();
        QCOMPARE(before.size(), 11);

        QTest::mouseClick(form->demoButton, Qt::LeftButton);
        const QStringList lines = paneLines(*form);
        QCOMPARE(lines.first(), toQt(text(TextId::ExamplesFlowHeading)));
        QVERIFY(lines.contains(QStringLiteral("Esempio 6")));
        QCOMPARE(form->formulaButtons->checkedId(), 2);
        QCOMPARE(state.formulaSelection, ResistanceFormula::Pvc);
        QCOMPARE(form->coefficientLabel->text().remove(QLatin1Char('&')),
                 toQt(text(TextId::CoefficientLabelPvc)));
        QCOMPARE(form->sectionIndicator->text(), indicator);
        QCOMPARE(state.SelectedSection.code, 31);
        QCOMPARE(state.RoughnessCoefficient, 0.5);
        QCOMPARE(form->slopeField->text(), QStringLiteral("12"));
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(paneLines(*form), before);
    }

    // Pvc takes no coefficient: the field is out of use while it is chosen, and the report
    // says what Pvc works with.
    void pvcDisablesTheCoefficientAndNamesItsRoughness() {
        QVERIFY(form->coefficientField->isEnabled());
        click(form->formulaButtons->button(2));
        QVERIFY(!form->coefficientField->isEnabled());
        QCOMPARE(form->coefficientField->text(), QStringLiteral("0.16"));
        QCOMPARE(form->coefficientField->toolTip(), toQt(text(TextId::ReportPvcRoughness)));
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QStringList lines = paneLines(*form);
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[8], QStringLiteral("Formula di calcolo:Pvc"));
        QCOMPARE(lines[9], QStringLiteral("scabrezza k= 0.25 mm, acqua: 10 °C"));
        click(form->formulaButtons->button(0));
        QVERIFY(form->coefficientField->isEnabled());
        QCOMPARE(form->coefficientField->toolTip(), toQt(text(TextId::CoefficientHintManning)));
    }

    // The flow and slope fields and the report in the units chosen beside them; the same
    // problem in l/s and per mille finds the same depth as in m³/s and J × 10000.
    void unitsAndTemperatureReachTheFieldsAndTheReport() {
        click(form->formulaButtons->button(formulaIndex(ResistanceFormula::Colebrook)));
        setFields("0.02", "10", "", "0.6");
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QStringList si = paneLines(*form);
        form->flowUnitBox->setCurrentIndex(static_cast<int>(FlowUnit::Litres));
        form->slopeUnitBox->setCurrentIndex(static_cast<int>(SlopeUnit::PerMille));
        QVERIFY(form->flowLabel->text().contains(QStringLiteral("l/s")));
        setFields("20", "1", "", "0.6");
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QStringList units = paneLines(*form);
        QCOMPARE(units[2], si[2]); // the depth
        QVERIFY(units.join('\n').contains(QStringLiteral("portata[l/s]=       20.00")));
        QVERIFY(units.join('\n').contains(QStringLiteral("pendenza[‰]:      1.0000")));
        // a warmer water is less viscous: Colebrook-White carries the flow at another depth
        form->temperatureBox->setValue(30.0);
        QCOMPARE(state.waterTemperature, 30.0);
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QVERIFY(paneLines(*form)[2] != si[2]);
        form->temperatureBox->setValue(WaterTemperature);
        form->flowUnitBox->setCurrentIndex(0);
        form->slopeUnitBox->setCurrentIndex(0);
        QCOMPARE(form->flowLabel->text(), QStringLiteral(" &portata in mc/s:"));
        click(form->formulaButtons->button(0));
    }

    // Another formula takes a coefficient of its own into the field: the one the field held
    // under it before, or else its usual one; the status line says which. A coefficient of
    // one formula never stands under another.
    void aFormulaChosenBringsItsOwnCoefficient() {
        struct Step {
            ResistanceFormula formula;
            const char* typed; // into the field once the formula is chosen, when not null
            const char* field; // what the field holds when the formula is chosen
            const char* status;
        } steps[] = {
            // start-up: chezy, gamma 0.16
            {ResistanceFormula::Colebrook, "1.5", "1.5", "1.5"},
            {ResistanceFormula::Manning, nullptr, "0.013", "0.013, il valore usuale"},
            {ResistanceFormula::Pvc, nullptr, "0.013", "Formula Pvc"},
            {ResistanceFormula::Strickler, "70", "75", "75, il valore usuale"},
            {ResistanceFormula::Colebrook, nullptr, "1.5", "1.5, come prima"},
            {ResistanceFormula::Chezy, nullptr, "0.16", "0.16, come prima"},
            {ResistanceFormula::Strickler, nullptr, "70", "70, come prima"},
            {ResistanceFormula::Kutter, nullptr, "0.35", "0.35, il valore usuale"},
        };
        for (const Step& step : steps) {
            click(form->formulaButtons->button(formulaIndex(step.formula)));
            QCOMPARE(state.formulaSelection, step.formula);
            QCOMPARE(form->coefficientField->text(), QString::fromUtf8(step.field));
            QVERIFY2(form->statusLine->text().contains(QString::fromUtf8(step.status)),
                     qPrintable(form->statusLine->text()));
            QVERIFY(form->statusLine->isVisible());
            if (step.typed) {
                form->coefficientField->setText(QString::fromUtf8(step.typed));
            }
        }
        // Colebrook's 1.5 mm, then Manning: the flow is a pipe's under n = 0.013
        click(form->formulaButtons->button(formulaIndex(ResistanceFormula::Manning)));
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(state.RoughnessCoefficient, 0.013);
        const Roughness manning{ResistanceFormula::Manning, 0.013};
        const double flow = solveFlow(*state.selectedShape(), manning, 0.0001, 0.2).solved->flow;
        QVERIFY2(paneLines(*form).last().endsWith(QString::number(flow, 'f', 5)),
                 qPrintable(paneLines(*form).last()));
    }

    // The number in the flow or slope field stays the same quantity when its unit changes.
    void changingAUnitConvertsTheNumberTyped() {
        struct Change {
            QComboBox* MainWindow::*box;
            int unit;
            const char* flow;
            const char* slope;
        } changes[] = {
            {&MainWindow::flowUnitBox, int(FlowUnit::Litres), "500", "1"},
            {&MainWindow::slopeUnitBox, int(SlopeUnit::PerMille), "500", "0.1"},
            {&MainWindow::slopeUnitBox, int(SlopeUnit::Percent), "500", "0.01"},
            {&MainWindow::slopeUnitBox, int(SlopeUnit::Ratio), "500", "0.0001"},
            {&MainWindow::flowUnitBox, int(FlowUnit::CubicMetres), "0.5", "0.0001"},
            {&MainWindow::slopeUnitBox, int(SlopeUnit::TenThousandths), "0.5", "1"},
        };
        setFields("0.5", "1", "", "0.16");
        for (const Change& c : changes) {
            (form->*c.box)->setCurrentIndex(c.unit);
            QCOMPARE(form->flowField->text(), QString::fromUtf8(c.flow));
            QCOMPARE(form->slopeField->text(), QString::fromUtf8(c.slope));
        }
        // the same depth in l/s and per cent as in m³/s and J × 10000; a text that is no number
        // stays for "Calcolo" to refuse
        setFields("0.01", "15", "", "0.16");
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QString depth = paneLines(*form).value(2);
        form->flowUnitBox->setCurrentIndex(int(FlowUnit::Litres));
        form->slopeUnitBox->setCurrentIndex(int(SlopeUnit::Percent));
        QCOMPARE(form->flowField->text(), QStringLiteral("10"));
        QCOMPARE(form->slopeField->text(), QStringLiteral("0.15"));
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(paneLines(*form).value(2), depth);
        form->flowField->setText(QStringLiteral("dieci"));
        form->flowUnitBox->setCurrentIndex(int(FlowUnit::CubicMetres));
        QCOMPARE(form->flowField->text(), QStringLiteral("dieci"));
    }

    // A surveyed section chosen under Manning empties the coefficient field, so that its
    // points' n count; under a formula that does not take them the field stays.
    void aSurveyedSectionChosenLeavesItsPointsTheirN() {
        const auto pick = [&](int family) {
            whenModal<SectionChooser>([&](SectionChooser* c) {
                click(c->families->button(family));
                c->sectionList->setCurrentRow(1);
                QTest::mouseClick(c->confirmButton, Qt::LeftButton);
            });
            QTest::mouseClick(form->chooserButton, Qt::LeftButton);
        };
        const int surveyed = static_cast<int>(SectionFamily::Surveyed);
        pick(surveyed);
        QCOMPARE(form->coefficientField->text(), QStringLiteral("0.16")); // chezy
        pick(0);
        click(form->formulaButtons->button(formulaIndex(ResistanceFormula::Manning)));
        form->coefficientField->setText(QStringLiteral("0.05"));
        pick(surveyed);
        QCOMPARE(state.SelectedSection.family, SectionFamily::Surveyed);
        QCOMPARE(form->coefficientField->text(), QString());
        QVERIFY(form->statusLine->text().contains(QStringLiteral("n dei suoi punti")));
        setFields("", "10", "50", "");
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QVERIFY(state.SurveyedSectionN);
        // the same section again keeps an n the user typed for it
        form->coefficientField->setText(QStringLiteral("0.05"));
        pick(surveyed);
        QCOMPARE(form->coefficientField->text(), QStringLiteral("0.05"));
    }

    // The temperature reads a decimal point or comma, whatever the locale.
    void theTemperatureReadsEitherSeparator() {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        for (const char* typed : {"12.5", "12,5"}) {
            form->temperatureBox->setFocus();
            form->temperatureBox->selectAll();
            QTest::keyClicks(form->temperatureBox, QString::fromUtf8(typed));
            QTest::keyClick(form->temperatureBox, Qt::Key_Return);
            QCOMPARE(form->temperatureBox->value(), 12.5);
            QCOMPARE(state.waterTemperature, 12.5);
            form->temperatureBox->setValue(WaterTemperature);
        }
        QLocale::setDefault(before);
    }

    // The indicator's title names the section's family; the column's buttons are all of one
    // height; the pane shows the report's answer, the flow, also with the details below it in a
    // small window.
    void theIndicatorNamesTheFamilyAndThePaneShowsTheAnswer() {
        const std::pair<SectionFamily, const char*> titles[] = {
            {SectionFamily::Ovoid, "Sezione ovoidale:"},
            {SectionFamily::Rectangular, "Canale rettangolare:"},
            {SectionFamily::Trapezoidal, "Canale trapezio:"},
            {SectionFamily::Pipe, "Tubazione:"},
            {SectionFamily::Special, "Sezione speciale:"},
            {SectionFamily::Surveyed, "Sezione rilevata:"}};
        for (const auto& [family, title] : titles) {
            state.selectEntry(family, 1);
            form->showSelectedSection();
            QCOMPARE(form->sectionTitle->text(), QString::fromUtf8(title));
        }
        state.selectEntry(SectionFamily::Ovoid, 9);
        form->showSelectedSection();

        form->showNormal();
        form->resize(800, 600);
        QTRY_COMPARE(form->size(), QSize(800, 600));
        const int height = form->chooserButton->height();
        for (QPushButton* b :
             {form->rectangularButton, form->trapezoidalButton, form->pipeArchiveButton,
              form->ovoidArchiveButton, form->specialButton, form->surveyedButton, form->helpButton,
              form->sizingButton, form->profileButton}) {
            QCOMPARE(b->height(), height);
        }
        form->detailsBox->setChecked(true);
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QTextBlock answer = form->resultsView->document()->findBlockByNumber(10);
        QVERIFY(answer.text().contains(QStringLiteral("portata[mc/sec]")));
        QVERIFY(form->resultsView->document()->blockCount() > 25);
        QTextCursor at(answer);
        const QRect shown = form->resultsView->cursorRect(at);
        QVERIFY2(form->resultsView->viewport()->rect().contains(shown),
                 qPrintable(QStringLiteral("%1,%2 in %3 high")
                                .arg(shown.top())
                                .arg(shown.bottom())
                                .arg(form->resultsView->viewport()->height())));
    }

    // The window manager maximises the window; the controls follow the area it gives.
    void theWindowIsMaximisedAndItsLayoutFollowsItsSize() {
        QVERIFY(form->windowState() & Qt::WindowMaximized);
        QCOMPARE(form->frameGeometry(), form->screen()->availableGeometry());
        // the temperature's label reads whole beside a box wide enough for its figures
        QVERIFY(form->temperatureLabel->width() >= form->temperatureLabel->sizeHint().width());
        QVERIFY(form->temperatureBox->width() >= form->temperatureBox->minimumSizeHint().width());
        const QList<QWidget*> controls = form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QSize size : {QSize(800, 600), QSize(1000, 700)}) {
            form->showNormal();
            form->resize(size);
            QTRY_COMPARE(form->size(), size);
            for (QWidget* w : controls) {
                if (w->isVisible() && !qobject_cast<QLabel*>(w)) {
                    QVERIFY2(form->rect().contains(w->geometry()),
                             qPrintable(w->objectName() + w->metaObject()->className()));
                }
            }
            QVERIFY(form->exitButton->geometry().bottom() > size.height() * 3 / 4);
        }
    }

    // The report's columns line up whatever font the desktop calls "monospace": every character
    // the pane holds (the report, its details, the units' signs) advances as far as the others,
    // in the font it is drawn with.
    void theReportIsInAFixedPitchFont() {
        form->flowUnitBox->setCurrentIndex(static_cast<int>(FlowUnit::Litres));
        form->slopeUnitBox->setCurrentIndex(static_cast<int>(SlopeUnit::PerMille));
        form->detailsBox->setChecked(true);
        setFields("", "1", "20", "0.16");
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QTest::mouseClick(form->demoButton, Qt::LeftButton);
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QVERIFY(form->resultsView->toPlainText().contains(QStringLiteral("‰")));
        QVERIFY(form->resultsView->toPlainText().contains(QStringLiteral("à")));
        QSet<QChar> seen;
        std::optional<double> advance;
        for (QTextBlock b = form->resultsView->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QFontMetricsF metrics(fragment.charFormat().font());
                for (const QChar c : fragment.text()) {
                    seen.insert(c);
                    const double width = metrics.horizontalAdvance(QString(c));
                    if (!advance) {
                        advance = width;
                    }
                    QVERIFY2(
                        std::abs(width - *advance) < 0.01,
                        qPrintable(QStringLiteral("%1: %2 against %3 in %4")
                                       .arg(c)
                                       .arg(width)
                                       .arg(*advance)
                                       .arg(QFontInfo(fragment.charFormat().font()).family())));
                }
            }
        }
        QVERIFY(seen.size() > 40);
        // what is typed into the pane later is in the same font
        QVERIFY(advancesAlike(form->resultsView->document()->defaultFont(), columnSample()));
        QVERIFY(advancesAlike(form->resultsView->font(), columnSample()));
    }

    // Without the PDF setting, "&Stampa" asks the system's print dialog; cancelling it prints
    // nothing.
    void printingOpensThePrintDialog() {
        QString title;
        whenModal<QPrintDialog>([&](QPrintDialog* d) {
            title = d->windowTitle();
            d->reject();
        });
        MessageWatcher messages;
        QTest::mouseClick(form->printButton, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Risultati"));
        QCOMPARE(messages.texts, QStringList{});
    }

    void f1AndHelpOpenTheManual() {
        const QString problem =
            manualProblemByF1AndHelp(*form, windows.manual(), QStringLiteral("manuale.html"),
                                     QStringLiteral("Varenzo — manuale d'uso"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(sharedMnemonic(windows.manual()).isEmpty());
    }

    void aMissingManualIsNamedInAMessage() {
        QTemporaryDir dir;
        state.ProgramDirectory = dir.path().toStdString() + "/";
        QCOMPARE(messageAfterClicking(form->helpButton),
                 toQt(text(TextId::ManualMissing)) + dir.filePath(QStringLiteral("manuale.html")));
        QVERIFY(!windows.manual()->isVisible());
    }

    void enterInAnyFieldCalculates() {
        for (QLineEdit* field :
             {form->flowField, form->slopeField, form->depthField, form->coefficientField}) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                form->resultsView->clear();
                setFields("", "1", "20", "0.16");
                QTest::keyClick(field, key);
                QCOMPARE(paneLines(*form).size(), 11);
            }
        }
        QVERIFY(form->calculateButton->isDefault());
    }

    void tabLeavesTheReportAndAltCCalculates() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->resultsView->setFocus();
        QTest::keyClick(form->resultsView, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != form->resultsView);
        QVERIFY(form->resultsView->document()->isEmpty());
        QVERIFY(!form->resultsView->isReadOnly());
        QTest::keyClick(form, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(paneLines(*form).size(), 11); // a shortcut's click comes when it is let go
    }

    void everyWindowGivesEachControlItsOwnLetter() {
        const QList<QWidget*> all = {form,
                                     chooser,
                                     windows.coefficientViewer(),
                                     windows.editor(),
                                     windows.archiveViewer(),
                                     windows.mailWindow()};
        for (QWidget* window : all) {
            const QString shared = sharedMnemonic(window);
            QVERIFY2(shared.isEmpty(), qPrintable(shared));
        }
        QCOMPARE(QKeySequence::mnemonic(form->calculateButton->text()),
                 QKeySequence(Qt::ALT | Qt::Key_C));
        QCOMPARE(QKeySequence::mnemonic(form->printButton->text()),
                 QKeySequence(Qt::ALT | Qt::Key_S));
    }

    void theKeyboardReachesEveryControl() {
        const QString problem = keyboardWalkProblem(form);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void chooserConfirmsALineWithReturnOrADoubleClick() {
        for (const bool doubleClick : {false, true}) {
            bool otherWindow = false;
            // A window opened instead is closed, and so is a chooser left open, so that the
            // test goes on and fails.
            QTimer guard;
            guard.setSingleShot(true);
            connect(&guard, &QTimer::timeout, [&] {
                if (QWidget* w = QApplication::activeModalWidget(); w && w != chooser) {
                    otherWindow = true;
                    w->close();
                }
                chooser->reject();
            });
            whenModal<SectionChooser>([&](SectionChooser* c) {
                click(c->families->button(3));
                c->sectionList->setCurrentRow(5);
                guard.start(1000);
                if (doubleClick) {
                    const QRect line = c->sectionList->visualItemRect(c->sectionList->item(5));
                    // A double-click is a click and then the second press.
                    QTest::mouseClick(c->sectionList->viewport(), Qt::LeftButton, {},
                                      line.center());
                    QTest::mouseDClick(c->sectionList->viewport(), Qt::LeftButton, {},
                                       line.center());
                } else {
                    QTest::keyClick(c->sectionList, Qt::Key_Return);
                }
            });
            state.SelectedSection.code = -2;
            QTest::mouseClick(form->chooserButton, Qt::LeftButton);
            QVERIFY(!otherWindow);
            QCOMPARE(state.SelectedSection.code, 5);
        }
    }

    void comingBackFromTheTaskBarIsNotANewOpening() {
        QString chooserLine;
        int family = -1;
        whenModal<SectionChooser>([&](SectionChooser* c) {
            click(c->families->button(3));
            restoreFromTaskBar(c);
            family = c->families->checkedId();
            chooserLine = c->sectionList->item(0)->text();
            c->reject();
        });
        QTest::mouseClick(form->chooserButton, Qt::LeftButton);
        QCOMPARE(family, 3);
        QCOMPARE(chooserLine, toQt(text(TextId::ListHeaderPipes)));

        QString cell;
        whenModal<SectionEditor>([&](SectionEditor* e) {
            e->grid->item(0, 1)->setText(QStringLiteral("99"));
            restoreFromTaskBar(e);
            cell = e->grid->item(0, 1)->text();
            e->done(QDialog::Rejected); // closed without the question about the edit
        });
        QTest::mouseClick(form->specialButton, Qt::LeftButton);
        QCOMPARE(cell, QStringLiteral("99"));

        QString listing;
        whenModal<ArchiveViewer>([&](ArchiveViewer* v) {
            v->listingView->setPlainText(QStringLiteral("annotato"));
            restoreFromTaskBar(v);
            listing = v->listingView->toPlainText();
            v->reject();
        });
        QTest::mouseClick(form->pipeArchiveButton, Qt::LeftButton);
        QCOMPARE(listing, QStringLiteral("annotato"));
    }

    void aMissingArchiveIsReportedOverTheShownWindow() {
        QTemporaryDir dir;
        const QDir data(QStringLiteral(VARENZO_DATA_DIR));
        for (const QString& name : data.entryList(QDir::Files)) {
            if (name != toQt(texts::SpecialFile)) {
                QVERIFY(QFile::copy(data.filePath(name), dir.filePath(name)));
            }
        }
        AppState otherState;
        ProgramWindows other = makeProgramWindows(otherState, dir.path().toStdString() + "/");
        bool shown = false;
        QString text;
        whenModal<QMessageBox>([&](QMessageBox* box) {
            shown =
                other.mainWindow->windowHandle() && other.mainWindow->windowHandle()->isVisible();
            text = box->text();
            box->accept();
        });
        QVERIFY(startMainWindow(other));
        QTRY_VERIFY(!text.isEmpty());
        QVERIFY(shown);
        QVERIFY2(text.endsWith(toQt(texts::SpecialFile) +
                               toQt(varenzo::text(TextId::MissingFileSuffix))),
                 qPrintable(text));
        QCOMPARE(otherState.SectionTables.pipes.size(), std::size_t(624));
    }

    // The main window appears without the windows it opens; each is made by its command, once,
    // as a child of the main window (the coefficient viewer of the chooser).
    void theOtherWindowsAreMadeOnFirstUseAndKept() {
        AppState otherState;
        ProgramWindows other = makeProgramWindows(otherState, VARENZO_BIN_DIR "/");
        QVERIFY(startMainWindow(other));
        MainWindow* main = other.mainWindow.get();
        QVERIFY(main->findChildren<QDialog*>().isEmpty());
        const auto close = [](QDialog* d) { d->reject(); };
        whenModal<SectionChooser>(close);
        QTest::mouseClick(main->chooserButton, Qt::LeftButton);
        const QList<SectionChooser*> choosers = main->findChildren<SectionChooser*>();
        QCOMPARE(choosers.size(), 1);
        QCOMPARE(main->findChildren<QDialog*>().size(), 1); // the chooser alone
        // the chooser's coefficient button, the second time it is open, makes the viewer
        whenModal<SectionChooser>([&](SectionChooser* chooser) {
            whenModal<CoefficientViewer>(close);
            chooser->manningButton->click();
            chooser->reject();
        });
        QTest::mouseClick(main->chooserButton, Qt::LeftButton);
        QCOMPARE(main->findChildren<SectionChooser*>(), choosers);
        QCOMPARE(other.chooser(), choosers[0]);
        const QList<CoefficientViewer*> viewers = choosers[0]->findChildren<CoefficientViewer*>();
        QCOMPARE(viewers.size(), 1);
        QCOMPARE(other.coefficientViewer(), viewers[0]);
        // the others, as a test or a command asks for them
        const QList<QDialog*> made = {other.editor(),         other.archiveViewer(),
                                      other.surveyedEditor(), other.mailWindow(),
                                      other.sizing(),         other.manual()};
        for (QDialog* window : made) {
            QCOMPARE(window->parent(), main);
        }
        QCOMPARE(other.mailWindow(), made[3]);
        QCOMPARE(main->findChildren<QDialog*>(Qt::FindDirectChildrenOnly).size(), 7);
    }

    void theGraphTakesTheCoefficientInTheFieldNow() {
        QTest::mouseClick(form->calculateButton, Qt::LeftButton); // with gamma 0.16
        form->coefficientField->setText(QStringLiteral("0.5"));
        QString caption;
        whenModal<GraphWindow>([&](GraphWindow* w) {
            caption = w->windowTitle();
            QTest::mouseClick(w->continueButton, Qt::LeftButton);
        });
        QTest::mouseClick(form->graphButton, Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Ovoidale codice: 9 =110x165"));
        QCOMPARE(state.RoughnessCoefficient, 0.5);
        const RatingCurveTable expected =
            computeRatingCurve(*state.selectedShape(), {ResistanceFormula::Chezy, 0.5}, GraphSlope);
        QCOMPARE(state.RatingCurve.flow, expected.flow);

        // A field that holds no coefficient: the message "Calcolo" gives, and no graph.
        const std::pair<const char*, std::string_view> refused[] = {
            {"abc", text(TextId::CoefficientNotANumber)},
            {"-1", text(TextId::CoefficientNegative)}};
        for (const auto& [field, message] : refused) {
            form->coefficientField->setText(QString::fromUtf8(field));
            QCOMPARE(messageAfterClicking(form->graphButton), toQt(message));
        }
        QCOMPARE(state.RoughnessCoefficient, 0.5);
    }

    void printsOnARealQueueAndReportsAJobItRefuses() {
        CupsServer cups;
        if (const QString why = cups.start(); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QString velocity = paneLines(*form).last();
        {
            MessageWatcher messages;
            whenModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
            QTest::mouseClick(form->printButton, Qt::LeftButton);
            QCOMPARE(messages.texts, QStringList{});
        }
        const QString printed = cups.waitForPdfWith(QStringLiteral("portata[mc/sec]"));
        QVERIFY2(printed.simplified().contains(velocity.simplified()), qPrintable(printed));

        // A queue that rejects jobs, then a stopped printer.
        const std::pair<const char*, const char*> faults[] = {{"cupsreject", "cupsaccept"},
                                                              {"cupsdisable", "cupsenable"}};
        for (const auto& [fault, repair] : faults) {
            cups.run(fault, {QStringLiteral("PDF")});
            MessageWatcher messages;
            whenModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
            QTest::mouseClick(form->printButton, Qt::LeftButton);
            QCOMPARE(messages.texts,
                     QStringList{toQt(std::string(text(TextId::PrintFailed)) +
                                      "\nPDF: " + std::string(text(TextId::PrintJobRefused)))});
            cups.run(repair, {QStringLiteral("PDF")});
        }
    }

    void printsToThePdfSetting() {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty.pdf"));
        qputenv("VARENZO_PRINT_PDF", empty.toUtf8());
        QTest::mouseClick(form->resetButton, Qt::LeftButton);
        QTest::mouseClick(form->printButton, Qt::LeftButton);
        const QString info = pdfTool(QStringLiteral("pdfinfo"), {empty});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Risultati"))),
                 qPrintable(info));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));

        const QString demo = dir.filePath(QStringLiteral("demo.pdf"));
        qputenv("VARENZO_PRINT_PDF", demo.toUtf8());
        QTest::mouseClick(form->demoButton, Qt::LeftButton);
        QTest::mouseClick(form->printButton, Qt::LeftButton);
        const QString demoInfo = pdfTool(QStringLiteral("pdfinfo"), {demo});
        const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(demoInfo);
        QVERIFY(pages.hasMatch());
        QVERIFY2(pages.captured(1).toInt() >= 2, qPrintable(demoInfo));
        const QString text = pdfTool(QStringLiteral("pdftotext"), {demo, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Esempio 6")));
        // each page headed by the program, the job, the date and the section
        const QString heading = QStringLiteral("Varenzo - Risultati");
        QVERIFY2(text.count(heading) == pages.captured(1).toInt(), qPrintable(text));
        QVERIFY(text.contains(QDate::currentDate().toString(Qt::ISODate)));
        // the heading names what the pages hold: the examples, not the section selected
        QCOMPARE(text.count(QStringLiteral("Esempi dimostrativi")), pages.captured(1).toInt());
        QVERIFY2(!text.contains(form->sectionIndicator->text()), qPrintable(text));
        // and the report in a fixed-pitch font
        const QString fonts = pdfTool(QStringLiteral("pdffonts"), {demo});
        QVERIFY2(fonts.contains(QRegularExpression(QStringLiteral("Mono|Courier"))),
                 qPrintable(fonts));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("pendenzax10000:\\s+151.633"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Velocità\\[m/s\\]=\\s+1.659"))));

        // after a calculation, its section: in the heading and on the report's first line
        const QString one = dir.filePath(QStringLiteral("one.pdf"));
        qputenv("VARENZO_PRINT_PDF", one.toUtf8());
        setFields("", "1", "20", "0.16");
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QTest::mouseClick(form->printButton, Qt::LeftButton);
        const QString oneText = pdfTool(QStringLiteral("pdftotext"), {one, QStringLiteral("-")});
        QCOMPARE(oneText.count(form->sectionIndicator->text()), 2);
        QVERIFY(!oneText.contains(QStringLiteral("Esempi dimostrativi")));
    }

    // A print job that does not fit on the disk leaves the old PDF whole and says why.
    void printingToAFullDiskKeepsTheOldPdf() {
        SmallFileSystem disk(8);
        if (!disk.whyNot().empty()) {
            QSKIP(qPrintable(toQt(disk.whyNot())));
        }
        const std::string file = disk.file("risultati.pdf");
        QVERIFY(!writeFileAtomically(file, "old"));
        qputenv("VARENZO_PRINT_PDF", QByteArray::fromStdString(file));
        QTest::mouseClick(form->demoButton, Qt::LeftButton); // the demo: several pages
        MessageWatcher messages;
        QTest::mouseClick(form->printButton, Qt::LeftButton);
        QCOMPARE(messages.texts,
                 QStringList{toQt(std::string(text(TextId::PrintFailed)) + "\n" + file + ": " +
                                  std::string(text(TextId::SystemDiskFull)))});
        QCOMPARE(readWholeFile(file), std::optional<std::string>("old"));
    }

    // A line break in the author's name would split the title; it is read as a blank, and
    // the program says so when it starts.
    void controlCharactersInASettingAreReplacedWithAMessage() {
        qputenv("VARENZO_AUTHOR_NAME", "Mario\r\nRossi");
        AppState otherState;
        ProgramWindows other = makeProgramWindows(otherState, VARENZO_BIN_DIR "/");
        QStringList shown;
        whenModal<QMessageBox>([&](QMessageBox* box) {
            shown << box->text();
            box->accept();
        });
        QVERIFY(startMainWindow(other));
        qunsetenv("VARENZO_AUTHOR_NAME");
        QTRY_COMPARE(shown, QStringList{QStringLiteral("VARENZO_AUTHOR_NAME") +
                                        toQt(text(TextId::SettingControlCharacters))});
        QVERIFY2(other.mainWindow->windowTitle().endsWith(QStringLiteral("Mario  Rossi")),
                 qPrintable(other.mainWindow->windowTitle()));
    }
};

QTEST_MAIN_ON_1024_BY_768(MainWindowTest)
#include "main_window_test.moc"
