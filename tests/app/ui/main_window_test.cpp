#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include "app/ui/main_window.h"
#include "base/texts.h"
#include "catalogue/ui/archive_viewer.h"
#include "catalogue/ui/section_chooser.h"
#include "catalogue/ui/section_editor.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"
#include "mail/ui/mail_window.h"
#include "plot/rating_curve_plot.h"
#include "plot/ui/graph_window.h"
#include "reference/ui/coefficient_viewer.h"
#include "support/cups_server.h"
#include "support/mnemonics.h"
#include "support/modal.h"
#include "support/start_main_window.h"

using namespace varenzo;

namespace {

QStringList paneLines(TForm1& form) {
    if (form.RichEdit1->document()->isEmpty()) {
        return {};
    }
    return form.RichEdit1->toPlainText().split(QLatin1Char('\n'));
}

// What the window system sends a window restored from the task bar.
void restoreFromTaskBar(QWidget* window) {
    QShowEvent show;
    QSpontaneKeyEvent::setSpontaneous(&show);
    static_cast<QObject*>(window)->event(&show);
}

QString pdfTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    AppState state;
    ProgramWindows windows;
    TForm1* form = nullptr;
    TForm2* chooser = nullptr;

    void setFields(const char* flow, const char* slope, const char* depth, const char* coef) {
        form->Edit1->setText(QString::fromUtf8(flow));
        form->Edit2->setText(QString::fromUtf8(slope));
        form->Edit3->setText(QString::fromUtf8(depth));
        form->Edit4->setText(QString::fromUtf8(coef));
    }

  private slots:
    void init() {
        state = AppState{};
        windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
        form = windows.form1.get();
        chooser = windows.form2;
        QVERIFY(startMainWindow(windows));
    }

    void cleanup() {
        windows = ProgramWindows{};
        qunsetenv("VARENZO_PRINT_PDF");
    }

    void startUpState() {
        QCOMPARE(form->Edit1->text(), QString());
        QCOMPARE(form->Edit2->text(), QStringLiteral("1"));
        QCOMPARE(form->Edit3->text(), QStringLiteral("20"));
        QCOMPARE(form->Edit4->text(), QStringLiteral("0.16"));
        QCOMPARE(form->Label1->text(), QStringLiteral(" portata in mc/s:"));
        QCOMPARE(form->Label4->text(), QStringLiteral("parametro scabrezza gamma"));
        QCOMPARE(form->formulaButtons->checkedId(), 1);
        QCOMPARE(form->Label5->text(), QStringLiteral("Tubazione:"));
        QCOMPARE(form->Label6->text(), QStringLiteral("Ovoidale codice: 9 =110x165"));
        QCOMPARE(form->Label6->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("VARENZO A PELO LIBERO") +
                                               QString(41, QLatin1Char(' '))));
        QCOMPARE(form->focusWidget(), form->Edit3);
        QVERIFY(paneLines(*form).isEmpty());
        QCOMPARE(state.RoughnessCoefficient, 0.16);
        QCOMPARE(state.SelectedSection.code, 9);
        QCOMPARE(state.SectionTables.pipes.size(), std::size_t(624));
        // the chooser was filled for the ovoids while still closed
        QCOMPARE(chooser->ListBox1->count(), 10);
    }

    void calculateStraightAfterStartUp() {
        QTest::mouseClick(form->BitBtn[2], Qt::LeftButton);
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
        QTest::mouseClick(form->BitBtn[2], Qt::LeftButton);
        const QStringList lines = paneLines(*form);
        QCOMPARE(lines.size(), 11 + 17);
        QCOMPARE(lines[10], QStringLiteral("Velocità[m/s]=  0.193  portata[mc/sec]=  0.01529"));
        QCOMPARE(lines[11], QString());
        QCOMPARE(lines[12], QStringLiteral("Dettagli idraulici"));
        QVERIFY(lines[18].startsWith(QStringLiteral("Regime:")));
        QVERIFY(lines[18].endsWith(QStringLiteral("corrente lenta")));

        // a refused calculation writes no details
        form->Edit3->setText(QStringLiteral("200"));
        whenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
        QTest::mouseClick(form->BitBtn[2], Qt::LeftButton);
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
        QCOMPARE(messageAfterClicking(form->BitBtn[2]), message);
    }

    void formulaLabelFollowsTheSelection() {
        const QString labels[] = {toQt(text(TextId::CoefficientLabelManning)),
                                  toQt(text(TextId::CoefficientLabelChezy)),
                                  toQt(text(TextId::CoefficientLabelPvc))};
        for (int item : {0, 2, 1}) {
            click(form->formulaButtons->button(item));
            QCOMPARE(formulaIndex(state.formulaSelection), item);
            QCOMPARE(form->Label4->text(), labels[item]);
        }
    }

    void chooserPicksSetTheCode() {
        struct Pick {
            int family;
            int row; // -1 no line picked
            int code;
        } picks[] = {{0, 0, 0}, {0, -1, -1}, {0, 3, 3}, {3, 5, 5}};
        for (const auto& p : picks) {
            whenModal<TForm2>([&](TForm2* c) {
                QCOMPARE(c->ListBox1->item(0)->text(), QStringLiteral("codice   Largh X altezza"));
                QCOMPARE(c->ListBox1->item(1)->text(), QStringLiteral("  1     30x45"));
                click(c->families->button(p.family));
                if (p.row >= 0) {
                    c->ListBox1->setCurrentRow(p.row);
                }
                QTest::mouseClick(c->BitBtn1, Qt::LeftButton);
            });
            QTest::mouseClick(form->BitBtn[1], Qt::LeftButton);
            QCOMPARE(state.SelectedSection.code, p.code);
            QCOMPARE(static_cast<int>(state.SelectedSection.family), p.family);
        }
        QVERIFY(form->Label6->text().startsWith(QStringLiteral("Circolare codice:  5  Dest=")));
    }

    void chooserSkipsEmptyChannelsAndItsCloseBoxKeepsTheCode() {
        state.SectionTables.rectangular[2].width = 0; // code 3 is not offered
        whenModal<TForm2>([&](TForm2* c) {
            click(c->families->button(1));
            QCOMPARE(c->lineCodes().at(3), 4);
            QVERIFY(c->ListBox1->item(3)->text().startsWith(QStringLiteral("  4      ")));
            c->ListBox1->setCurrentRow(3);
            QTest::mouseClick(c->BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(form->BitBtn[1], Qt::LeftButton);
        QCOMPARE(state.SelectedSection.code, 4);

        whenModal<TForm2>([&](TForm2* c) {
            click(c->families->button(3));
            c->ListBox1->setCurrentRow(7);
            c->reject(); // the window's close box
        });
        QTest::mouseClick(form->BitBtn[1], Qt::LeftButton);
        QCOMPARE(state.SelectedSection.code, 4);
        QCOMPARE(state.SelectedSection.family, SectionFamily::Pipe);
        QVERIFY(form->Label6->text().startsWith(QStringLiteral("Circolare codice:  4")));
    }

    void resetKeepsFormulaAndSection() {
        QTest::mouseClick(form->BitBtn[2], Qt::LeftButton);
        QTest::mouseClick(form->BitBtn[9], Qt::LeftButton);
        for (QLineEdit* e : {form->Edit1, form->Edit2, form->Edit3, form->Edit4}) {
            QVERIFY(e->text().isEmpty());
        }
        QVERIFY(paneLines(*form).isEmpty());
        QCOMPARE(form->formulaButtons->checkedId(), 1);
        QCOMPARE(state.SelectedSection.code, 9);
        QCOMPARE(messageAfterClicking(form->BitBtn[2]), toQt(text(TextId::AllThreeEmpty)));
        setFields("", "1", "20", "0.16");
        QTest::mouseClick(form->BitBtn[2], Qt::LeftButton);
        QCOMPARE(paneLines(*form).size(), 11);
    }

    void demoRefreshesSelectionsAndIndicator() {
        form->Edit1->setText(QStringLiteral("typed"));
        QTest::mouseClick(form->BitBtn[14], Qt::LeftButton);
        const QStringList lines = paneLines(*form);
        QCOMPARE(lines.first(), toQt(text(TextId::ExamplesFlowHeading)));
        QVERIFY(lines.contains(QStringLiteral("Esempio 6")));
        QCOMPARE(form->formulaButtons->checkedId(), 0);
        QCOMPARE(form->Label4->text(), toQt(text(TextId::CoefficientLabelManning)));
        QCOMPARE(form->Label6->text(), QStringLiteral("Ovoidale codice: 1 =30x45"));
        QCOMPARE(form->Edit1->text(), QStringLiteral("typed"));
        QCOMPARE(chooser->ListBox1->item(1)->text(), QStringLiteral("  1     30x45"));
    }

    void helpNamesTheManual() {
        QCOMPARE(messageAfterClicking(form->BitBtn[13]), toQt(text(TextId::HelpMessage)));
    }

    void enterInAnyFieldCalculates() {
        for (QLineEdit* field : {form->Edit1, form->Edit2, form->Edit3, form->Edit4}) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                form->RichEdit1->clear();
                setFields("", "1", "20", "0.16");
                QTest::keyClick(field, key);
                QCOMPARE(paneLines(*form).size(), 11);
            }
        }
        QVERIFY(form->BitBtn[2]->isDefault());
    }

    void tabLeavesTheReportAndAltCCalculates() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->RichEdit1->setFocus();
        QTest::keyClick(form->RichEdit1, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != form->RichEdit1);
        QVERIFY(form->RichEdit1->document()->isEmpty());
        QVERIFY(!form->RichEdit1->isReadOnly());
        QTest::keyClick(form, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(paneLines(*form).size(), 11); // a shortcut's click comes when it is let go
    }

    void everyWindowGivesEachControlItsOwnLetter() {
        const QList<QWidget*> all = {form,          chooser,       windows.form3,
                                     windows.form4, windows.form5, windows.fmMail};
        for (QWidget* window : all) {
            const QString shared = sharedMnemonic(window);
            QVERIFY2(shared.isEmpty(), qPrintable(shared));
        }
        QCOMPARE(QKeySequence::mnemonic(form->BitBtn[2]->text()),
                 QKeySequence(Qt::ALT | Qt::Key_C));
        QCOMPARE(QKeySequence::mnemonic(form->BitBtn[10]->text()),
                 QKeySequence(Qt::ALT | Qt::Key_S));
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
            whenModal<TForm2>([&](TForm2* c) {
                click(c->families->button(3));
                c->ListBox1->setCurrentRow(5);
                guard.start(1000);
                if (doubleClick) {
                    const QRect line = c->ListBox1->visualItemRect(c->ListBox1->item(5));
                    // A double-click is a click and then the second press.
                    QTest::mouseClick(c->ListBox1->viewport(), Qt::LeftButton, {}, line.center());
                    QTest::mouseDClick(c->ListBox1->viewport(), Qt::LeftButton, {}, line.center());
                } else {
                    QTest::keyClick(c->ListBox1, Qt::Key_Return);
                }
            });
            state.SelectedSection.code = -2;
            QTest::mouseClick(form->BitBtn[1], Qt::LeftButton);
            QVERIFY(!otherWindow);
            QCOMPARE(state.SelectedSection.code, 5);
        }
    }

    void comingBackFromTheTaskBarIsNotANewOpening() {
        QString chooserLine;
        int family = -1;
        whenModal<TForm2>([&](TForm2* c) {
            click(c->families->button(3));
            restoreFromTaskBar(c);
            family = c->families->checkedId();
            chooserLine = c->ListBox1->item(0)->text();
            c->reject();
        });
        QTest::mouseClick(form->BitBtn[1], Qt::LeftButton);
        QCOMPARE(family, 3);
        QCOMPARE(chooserLine, toQt(text(TextId::ListHeaderPipes)));

        QString cell;
        whenModal<TForm4>([&](TForm4* e) {
            e->StringGrid1->item(0, 1)->setText(QStringLiteral("99"));
            restoreFromTaskBar(e);
            cell = e->StringGrid1->item(0, 1)->text();
            e->reject();
        });
        QTest::mouseClick(form->BitBtn[7], Qt::LeftButton);
        QCOMPARE(cell, QStringLiteral("99"));

        QString listing;
        whenModal<TForm5>([&](TForm5* v) {
            v->RichEdit2->setPlainText(QStringLiteral("annotato"));
            restoreFromTaskBar(v);
            listing = v->RichEdit2->toPlainText();
            v->reject();
        });
        QTest::mouseClick(form->BitBtn[6], Qt::LeftButton);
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
            shown = other.form1->windowHandle() && other.form1->windowHandle()->isVisible();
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

    void theGraphTakesTheCoefficientInTheFieldNow() {
        QTest::mouseClick(form->BitBtn[2], Qt::LeftButton); // with gamma 0.16
        form->Edit4->setText(QStringLiteral("0.5"));
        QString caption;
        whenModal<TForm8>([&](TForm8* w) {
            caption = w->windowTitle();
            QTest::mouseClick(w->Button1, Qt::LeftButton);
        });
        QTest::mouseClick(form->BitBtn[12], Qt::LeftButton);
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
            form->Edit4->setText(QString::fromUtf8(field));
            QCOMPARE(messageAfterClicking(form->BitBtn[12]), toQt(message));
        }
        QCOMPARE(state.RoughnessCoefficient, 0.5);
    }

    void printsOnARealQueueAndReportsAJobItRefuses() {
        CupsServer cups;
        if (const QString why = cups.start(); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        QTest::mouseClick(form->BitBtn[2], Qt::LeftButton);
        const QString velocity = paneLines(*form).last();
        {
            MessageWatcher messages;
            QTest::mouseClick(form->BitBtn[10], Qt::LeftButton);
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
            QTest::mouseClick(form->BitBtn[10], Qt::LeftButton);
            QCOMPARE(messages.texts, QStringList{toQt(text(TextId::PrintFailed))});
            cups.run(repair, {QStringLiteral("PDF")});
        }
    }

    void printsToThePdfSetting() {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty.pdf"));
        qputenv("VARENZO_PRINT_PDF", empty.toUtf8());
        QTest::mouseClick(form->BitBtn[9], Qt::LeftButton);
        QTest::mouseClick(form->BitBtn[10], Qt::LeftButton);
        const QString info = pdfTool(QStringLiteral("pdfinfo"), {empty});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Risultati"))),
                 qPrintable(info));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));

        const QString demo = dir.filePath(QStringLiteral("demo.pdf"));
        qputenv("VARENZO_PRINT_PDF", demo.toUtf8());
        QTest::mouseClick(form->BitBtn[14], Qt::LeftButton);
        QTest::mouseClick(form->BitBtn[10], Qt::LeftButton);
        const QString demoInfo = pdfTool(QStringLiteral("pdfinfo"), {demo});
        const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(demoInfo);
        QVERIFY(pages.hasMatch());
        QVERIFY2(pages.captured(1).toInt() >= 2, qPrintable(demoInfo));
        const QString text = pdfTool(QStringLiteral("pdftotext"), {demo, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Esempio 6")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("pendenzax10000:\\s+151.633"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Velocità\\[m/s\\]=\\s+1.659"))));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
