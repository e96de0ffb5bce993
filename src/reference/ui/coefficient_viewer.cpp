#include "reference/ui/coefficient_viewer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextEdit>

#include "base/screen_layout.h"
#include "base/texts.h"
#include "base/ui/qt_user_interface.h"
#include "engine/formulas.h"
#include "reference/coefficient_choice.h"
#include "reference/rtf_reader.h"
#include "reference/ui/rtf_text_document.h"

namespace varenzo {

namespace {

constexpr int DocumentFontSize = 10; // points, the documents' own size
constexpr int ValueFontSize = 16;    // points

QFont valueFont(const QFont& base) {
    QFont font = base;
    font.setPointSize(ValueFontSize);
    return font;
}

void place(QWidget* w, const Rect& r) {
    w->setGeometry(r.left, r.top, r.width, r.height);
}

} // namespace

CoefficientViewer::CoefficientViewer(const ProgramFiles& files, const ReferenceState& reference,
                                     CalculationState& calculation, QWidget* parent)
    : QDialog(parent), files_(files), reference_(reference), calculation_(calculation) {
    setWindowTitle(tr("Tabelle dei coefficienti di scabrezza"));
    documentView = new QTextEdit(this);
    // a reference to read and copy from, not to write into
    documentView->setReadOnly(true);
    documentView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    documentView->setFont(QFont(QStringLiteral("Courier New"), DocumentFontSize));
    documentView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tableBox = new QComboBox(this);
    for (const CoefficientTableChoice& choice : coefficientTables()) {
        tableBox->addItem(toQt(choice.formulaName), static_cast<int>(choice.table));
    }
    connect(tableBox, &QComboBox::activated, this, &CoefficientViewer::showTable);
    valueLabel = new QLabel(tr("valore"), this);
    valueLabel->setFont(valueFont(font()));
    valueField = new QLineEdit(this);
    valueField->setFont(valueFont(font()));
    exitButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("&USCITA"), this);
    connect(exitButton, &QPushButton::clicked, this, &CoefficientViewer::onExit);
}

void CoefficientViewer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // a window coming back from the task bar is not a new opening
    if (!event->spontaneous()) {
        prepare();
    }
}

void CoefficientViewer::prepare() {
    layOut(coverScreen(this));
    valueField->clear();
    shownTable_ = reference_.CoefficientTable;
    tableBox->setCurrentIndex(tableBox->findData(static_cast<int>(shownTable_)));
    loadDocument();
    valueField->setFocus();
}

void CoefficientViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut(size());
}

void CoefficientViewer::layOut(QSize size) {
    const int W = size.width();
    const int H = size.height();
    const Rect text{0, 0, part(0.8, W), part(0.9, H)};
    place(documentView, text);
    place(tableBox, {text.right() + 2, part(0.12, H), part(0.18, W), part(0.05, H)});
    valueLabel->adjustSize();
    const Rect label{text.right() + 2, part(0.25, H), valueLabel->width(), valueLabel->height()};
    place(valueLabel, label);
    const Rect value{text.right() + 2, label.bottom() + 3, part(0.12, W), part(0.06, H)};
    place(valueField, value);
    place(exitButton, {text.right() + 5, value.bottom() + 2, part(0.18, W), part(0.1, H)});
}

void CoefficientViewer::showTable(int index) {
    shownTable_ = static_cast<CoefficientTableMode>(tableBox->itemData(index).toInt());
    loadDocument();
}

void CoefficientViewer::loadDocument() {
    // the title names the table shown
    for (const FormulaEntry& formula : formulaTable()) {
        if (formula.table == shownTable_ && shownTable_ != CoefficientTableMode::None) {
            setWindowTitle(
                tr("Tabella: %1 - %2")
                    .arg(toQt(text(formula.coefficientLabel)), toQt(text(formula.reportName))));
        }
    }
    const auto document = coefficientDocument(shownTable_);
    if (!document) {
        return; // the text area keeps what it showed
    }
    std::string error;
    if (auto rtf = loadRtfFile(files_.dataPath(*document), &error)) {
        writeRtfDocument(*rtf, *documentView->document(), documentView->logicalDpiX());
        documentView->moveCursor(QTextCursor::Start); // shown from its top
    } else {
        // an empty area rather than the other table under this one's name
        documentView->clear();
        MessageBoxSink(this).showMessage(error);
    }
}

void CoefficientViewer::onExit() {
    // An empty value field takes nothing: the coefficient stays as it was.
    if (const auto take = takeCoefficient(valueField->text().toStdString(), shownTable_)) {
        if (take->formula && *take->formula != calculation_.formulaSelection) {
            if (selectFormula_) {
                selectFormula_(*take->formula);
            } else {
                calculation_.formulaSelection = *take->formula;
            }
        }
        calculation_.RoughnessCoefficient = take->RoughnessCoefficient;
        if (coefficientField_) {
            coefficientField_->setText(toQt(take->fieldText));
        }
    }
    accept();
}

} // namespace varenzo
