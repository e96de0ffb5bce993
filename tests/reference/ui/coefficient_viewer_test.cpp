#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>
#include <functional>

#include "app/ui/main_window.h"
#include "base/language.h"
#include "base/texts.h"
#include "catalogue/ui/section_chooser.h"
#include "engine/formulas.h"
#include "reference/ui/coefficient_viewer.h"
#include "support/fixed_screen.h"
#include "support/modal.h"
#include "support/start_main_window.h"

using namespace varenzo;

Q_DECLARE_METATYPE(varenzo::Language)

namespace {

QList<QTextTable*> tablesOf(QTextDocument* document) {
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document->rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            tables.append(table);
        }
    }
    return tables;
}

QString cellText(QTextTable* table, int row, int column) {
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    cursor.setPosition(table->cellAt(row, column).lastCursorPosition().position(),
                       QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// The text of the value column beside `material`, in whichever table lists it.
QString valueBeside(QTextDocument* document, const QString& material) {
    for (QTextTable* table : tablesOf(document)) {
        for (int r = 0; r < table->rows(); ++r) {
            if (cellText(table, r, 0) == material) {
                return cellText(table, r, 1);
            }
        }
    }
    return {};
}

} // namespace

class CoefficientViewerTest : public QObject {
    Q_OBJECT
    AppState state;
    ProgramWindows windows;
    MainWindow* form = nullptr;
    SectionChooser* chooser = nullptr;
    CoefficientViewer* viewer = nullptr;

    // Opens the chooser from the main window, presses one of its coefficient buttons, lets
    // `act` work on the viewer, then closes the chooser. Says whether the chooser was the
    // active window again once the viewer had closed.
    bool throughChooser(QPushButton* SectionChooser::*button,
                        std::function<void(CoefficientViewer*)> act) {
        bool chooserActiveAfter = false;
        whenModal<SectionChooser>([&](SectionChooser* c) {
            whenModal<CoefficientViewer>(act);
            QTest::mouseClick(c->*button, Qt::LeftButton);
            chooserActiveAfter = QApplication::activeModalWidget() == c;
            c->reject();
        });
        QTest::mouseClick(form->chooserButton, Qt::LeftButton);
        return chooserActiveAfter;
    }

    // Types `value` into the viewer's value field and leaves by "&USCITA".
    bool takeThroughChooser(const QString& value) {
        return throughChooser(&SectionChooser::manningButton, [value](CoefficientViewer* v) {
            QTest::keyClicks(v->valueField, value);
            QTest::mouseClick(v->exitButton, Qt::LeftButton);
        });
    }

  private slots:
    void init() {
        state = AppState{};
        windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
        form = windows.mainWindow.get();
        chooser = windows.chooser();
        viewer = windows.coefficientViewer();
        QVERIFY(startMainWindow(windows));
    }

    void cleanup() {
        windows = ProgramWindows{};
        setLanguage(Language::Italian);
    }

    void buttonsShowTheirDocument_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("manning");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("otherTitle");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("symbols"); // words of the line under the formula
        const QString manning =
            QStringLiteral("Coefficiente di scabrezza n della formula di Manning");
        const QString bazin =
            QStringLiteral("Coefficiente di scabrezza gamma della formula di Bazin");
        const QString velocity = QStringLiteral("velocità media");
        QTest::newRow("Manning") << Language::Italian << true << 2 << manning << bazin
                                 << QStringLiteral("Gres ceramico")
                                 << QStringLiteral("0.011 ÷ 0.015") << velocity;
        QTest::newRow("Bazin") << Language::Italian << false << 1 << bazin << manning
                               << QStringLiteral("Muratura di pietrame") << QStringLiteral("0.46")
                               << velocity;
        // In English the same buttons open the English documents.
        const QString manningEn = QStringLiteral("Roughness coefficient n of Manning's formula");
        const QString bazinEn = QStringLiteral("Roughness coefficient gamma of Bazin's formula");
        const QString velocityEn = QStringLiteral("mean velocity");
        QTest::newRow("Manning, English")
            << Language::English << true << 2 << manningEn << manning
            << QStringLiteral("Vitrified clay") << QStringLiteral("0.011 ÷ 0.015") << velocityEn;
        QTest::newRow("Bazin, English")
            << Language::English << false << 1 << bazinEn << bazin
            << QStringLiteral("Rubble masonry") << QStringLiteral("0.46") << velocityEn;
    }

    void buttonsShowTheirDocument() {
        QFETCH(Language, language);
        QFETCH(bool, manning);
        QFETCH(int, table);
        QFETCH(QString, title);
        QFETCH(QString, otherTitle);
        QFETCH(QString, material);
        QFETCH(QString, value);
        QFETCH(QString, symbols);
        setLanguage(language);
        QString shownTitle, shownText, shownValue;
        QFont titleFont;
        int tables = 0;
        QList<QTextLength> columns;
        const bool chooserActive =
            throughChooser(manning ? &SectionChooser::manningButton : &SectionChooser::bazinButton,
                           [&](CoefficientViewer* v) {
                               QTextDocument* doc = v->documentView->document();
                               shownTitle = doc->firstBlock().text();
                               titleFont = doc->firstBlock().begin().fragment().charFormat().font();
                               shownText = doc->toPlainText();
                               shownValue = valueBeside(doc, material);
                               tables = tablesOf(doc).size();
                               if (tables > 0) {
                                   columns =
                                       tablesOf(doc).first()->format().columnWidthConstraints();
                               }
                               v->close();
                           });
        QVERIFY(chooserActive);
        QCOMPARE(int(state.CoefficientTable), table);
        QCOMPARE(shownTitle, title);
        QVERIFY(titleFont.bold());
        QCOMPARE(titleFont.pointSize(), 12);
        QVERIFY(!shownText.contains(otherTitle));
        QVERIFY(shownText.contains(symbols));
        QVERIFY(tables >= 2);
        QCOMPARE(shownValue, value);
        // cells end at 5300 and 7100 twips: 3.68 and 1.25 inches at 96 dpi
        QCOMPARE(columns.size(), 2);
        QCOMPARE(columns[0].rawValue(), 5300 * 96 / 1440.0);
        QCOMPARE(columns[1].rawValue(), 1800 * 96 / 1440.0);
    }

    void layoutOnTheScreen() {
        QRect window, text, label, edit, button;
        QFont textFont, labelFont, editFont;
        throughChooser(&SectionChooser::bazinButton, [&](CoefficientViewer* v) {
            window = v->geometry();
            text = v->documentView->geometry();
            label = v->valueLabel->geometry();
            edit = v->valueField->geometry();
            button = v->exitButton->geometry();
            textFont = v->documentView->font();
            labelFont = v->valueLabel->font();
            editFont = v->valueField->font();
            v->close();
        });
        QCOMPARE(viewer->windowTitle(),
                 QStringLiteral("Tabella: parametro scabrezza gamma - Chezy"));
        QCOMPARE(window, QRect(0, 0, 1024, 768));
        QCOMPARE(text, QRect(0, 0, 819, 691));
        QCOMPARE(textFont.family(), QStringLiteral("Courier New"));
        QCOMPARE(textFont.pointSize(), 10);
        QCOMPARE(label.topLeft(), QPoint(821, 192));
        QCOMPARE(label.size(), viewer->valueLabel->sizeHint());
        QCOMPARE(viewer->valueLabel->text(), QStringLiteral("valore"));
        QCOMPARE(edit, QRect(821, 192 + label.height() + 3, 122, 46));
        QCOMPARE(button, QRect(824, edit.y() + 46 + 2, 184, 76));
        QCOMPARE(labelFont.pointSize(), 16);
        QCOMPARE(editFont.pointSize(), 16);
        QCOMPARE(viewer->exitButton->text(), QStringLiteral("&USCITA"));
        QVERIFY(!viewer->exitButton->icon().isNull());
        QVERIFY(viewer->documentView->isReadOnly());
        QCOMPARE(viewer->documentView->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void exitTakesTheTypedValue_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("coefficient");
        for (const Language language : {Language::Italian, Language::English}) {
            const char* suffix = language == Language::English ? ", English" : "";
            QTest::addRow("0.013%s", suffix) << language << "0.013" << 0.013;
            QTest::addRow("zero%s", suffix) << language << "0" << 0.1;
            QTest::addRow("negative%s", suffix) << language << "-1" << 0.1;
            QTest::addRow("letters%s", suffix) << language << "abc" << 0.1;
            QTest::addRow("comma%s", suffix) << language << "0,013" << 0.013;
        }
    }

    void exitTakesTheTypedValue() {
        QFETCH(Language, language);
        QFETCH(QString, typed);
        QFETCH(double, coefficient);
        setLanguage(language);
        QVERIFY(takeThroughChooser(typed));
        QCOMPARE(state.RoughnessCoefficient, coefficient);
        QCOMPARE(form->coefficientField->text(), typed);
        QVERIFY(!viewer->isVisible());
    }

    // "&USCITA" with the value field left empty takes nothing: the coefficient stays.
    void anEmptyValueLeavesTheCoefficient() {
        form->coefficientField->setText(QStringLiteral("0.2"));
        state.RoughnessCoefficient = 0.2;
        for (const QString empty : {QString(), QStringLiteral("   ")}) {
            QVERIFY(takeThroughChooser(empty));
            QCOMPARE(state.RoughnessCoefficient, 0.2);
            QCOMPARE(form->coefficientField->text(), QStringLiteral("0.2"));
            QVERIFY(!viewer->isVisible());
        }
    }

    void closeBoxTakesNothing() {
        QCOMPARE(form->coefficientField->text(), QStringLiteral("0.16"));
        throughChooser(&SectionChooser::manningButton, [](CoefficientViewer* v) {
            QTest::keyClicks(v->valueField, QStringLiteral("0.5"));
            v->close();
        });
        QCOMPARE(state.RoughnessCoefficient, 0.16);
        QCOMPARE(form->coefficientField->text(), QStringLiteral("0.16"));
    }

    // The reference is read and copied from, never written into: Ctrl+A and typing, Delete or
    // a paste leave it whole; the title names the table shown.
    void theReferenceCannotBeEditedAndTheTitleNamesIt() {
        QString before, after, title, otherTitle, selected;
        throughChooser(&SectionChooser::manningButton, [&](CoefficientViewer* v) {
            title = v->windowTitle();
            before = v->documentView->toPlainText();
            v->documentView->setFocus();
            QTest::keyClick(v->documentView, Qt::Key_A, Qt::ControlModifier);
            selected = v->documentView->textCursor().selectedText();
            QTest::keyClicks(v->documentView, QStringLiteral("via"));
            QTest::keyClick(v->documentView, Qt::Key_Delete);
            QApplication::clipboard()->setText(QStringLiteral("incollato"));
            QTest::keyClick(v->documentView, Qt::Key_V, Qt::ControlModifier);
            after = v->documentView->toPlainText();
            const int bazin = v->tableBox->findData(int(CoefficientTableMode::Bazin));
            v->tableBox->setCurrentIndex(bazin);
            emit v->tableBox->activated(bazin);
            otherTitle = v->windowTitle();
            v->close();
        });
        QVERIFY(before.size() > 100);
        QCOMPARE(after, before);
        QCOMPARE(selected.size(), before.size()); // it can be selected, to be copied
        QCOMPARE(title, QStringLiteral("Tabella: coefficiente scabrezza n - Manning"));
        QCOMPARE(otherTitle, QStringLiteral("Tabella: parametro scabrezza gamma - Chezy"));
    }

    // A value taken from a formula's table selects that formula: it means nothing under
    // another one. Manning chosen, the table switched to Chezy's, 0.46 taken: chezy, gamma 0.46.
    void aValueOfAnotherFormulasTableSelectsThatFormula() {
        click(form->formulaButtons->button(formulaIndex(ResistanceFormula::Manning)));
        form->coefficientField->setText(QStringLiteral("0.013"));
        throughChooser(&SectionChooser::manningButton, [&](CoefficientViewer* v) {
            const int chezy = v->tableBox->findData(int(CoefficientTableMode::Bazin));
            v->tableBox->setCurrentIndex(chezy);
            emit v->tableBox->activated(chezy);
            QTest::keyClicks(v->valueField, QStringLiteral("0.46"));
            QTest::mouseClick(v->exitButton, Qt::LeftButton);
        });
        QCOMPARE(state.formulaSelection, ResistanceFormula::Chezy);
        QCOMPARE(form->formulaButtons->checkedId(), formulaIndex(ResistanceFormula::Chezy));
        QCOMPARE(form->coefficientLabel->text().remove(QLatin1Char('&')),
                 toQt(text(TextId::CoefficientLabelChezy)));
        QCOMPARE(form->coefficientField->text(), QStringLiteral("0.46"));
        QCOMPARE(state.RoughnessCoefficient, 0.46);
        QVERIFY(form->statusLine->text().contains(QStringLiteral("chezy")));
        // and Manning's table under chezy gives Manning back, the value the table's
        throughChooser(&SectionChooser::manningButton, [&](CoefficientViewer* v) {
            QTest::keyClicks(v->valueField, QStringLiteral("0.015"));
            QTest::mouseClick(v->exitButton, Qt::LeftButton);
        });
        QCOMPARE(state.formulaSelection, ResistanceFormula::Manning);
        QCOMPARE(form->coefficientField->text(), QStringLiteral("0.015"));
        // "Calcolo" then finds the flow of n = 0.015, as the field says
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(state.RoughnessCoefficient, 0.015);
    }

    void eachOpeningReloadsAndEmptiesTheValue() {
        const QString typed = QStringLiteral("appunto mio");
        QString valueAtSecondOpening = QStringLiteral("not seen");
        QString textAtSecondOpening;
        throughChooser(&SectionChooser::manningButton, [&](CoefficientViewer* v) {
            QTest::keyClicks(v->valueField, QStringLiteral("0.02"));
            v->documentView->moveCursor(QTextCursor::Start);
            v->documentView->insertPlainText(typed);
            v->close();
        });
        throughChooser(&SectionChooser::manningButton, [&](CoefficientViewer* v) {
            valueAtSecondOpening = v->valueField->text();
            textAtSecondOpening = v->documentView->toPlainText();
            v->documentView->moveCursor(QTextCursor::Start);
            v->documentView->insertPlainText(typed);
            v->close();
        });
        QCOMPARE(valueAtSecondOpening, QString());
        QVERIFY(!textAtSecondOpening.contains(typed));
        QVERIFY(textAtSecondOpening.startsWith(QStringLiteral("Coefficiente di scabrezza n")));

        // a table number that names no document keeps what the area held, typing included
        state.CoefficientTable = CoefficientTableMode::None;
        QString kept;
        whenModal<CoefficientViewer>([&](CoefficientViewer* v) {
            kept = v->documentView->toPlainText();
            v->close();
        });
        viewer->exec();
        QVERIFY2(kept.startsWith(typed + QStringLiteral("Coefficiente di scabrezza n")),
                 qPrintable(kept.left(80)));
    }

    void unreadableDocumentIsReportedAndTheWindowOpens_data() {
        QTest::addColumn<QByteArray>("contents"); // of manning.rtf; a null array for no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not RTF") << QByteArray("n di Manning: 0.013");
        QTest::newRow("empty") << QByteArray("");
    }

    void unreadableDocumentIsReportedAndTheWindowOpens() {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("manning.rtf"));
        if (!contents.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        state.ProgramDirectory = (dir.path() + QLatin1Char('/')).toStdString();
        viewer->documentView->setPlainText(QStringLiteral("la tabella di prima"));

        QString message;
        answerMessage(&message);
        bool opened = false;
        QString shown = QStringLiteral("not seen");
        throughChooser(&SectionChooser::manningButton, [&](CoefficientViewer* v) {
            opened = v->isVisible();
            shown = v->documentView->toPlainText();
            QTest::keyClicks(v->valueField, QStringLiteral("0.012"));
            QTest::mouseClick(v->exitButton, Qt::LeftButton);
        });
        QVERIFY(opened);
        QVERIFY2(message.contains(path), qPrintable(message));
        QCOMPARE(shown, QString());
        QCOMPARE(form->coefficientField->text(), QStringLiteral("0.012"));
    }
};

QTEST_MAIN_ON_1024_BY_768(CoefficientViewerTest)
#include "coefficient_viewer_test.moc"
