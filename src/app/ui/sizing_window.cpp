#include "app/ui/sizing_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "app/calculation.h"
#include "base/number_format.h"
#include "base/texts.h"
#include "base/ui/qt_text.h"
#include "catalogue/pipe_sizing.h"
#include "catalogue/section_description.h"
#include "engine/calibration.h"
#include "engine/formulas.h"

namespace varenzo {

namespace {

// A field's number as the main window reads it (a decimal comma counts), or nothing after the
// message that refuses it.
std::optional<double> readNumber(const QLineEdit* edit, std::string_view notANumber,
                                 std::string_view negative, MessageSink& messages) {
    const auto value = parseDecimal(edit->text().toStdString(), true);
    if (!value) {
        messages.showMessage(notANumber);
        return std::nullopt;
    }
    if (*value < 0.0) {
        messages.showMessage(negative);
        return std::nullopt;
    }
    return value;
}

// A field and its caption in `row` of `grid`, the caption in `column` and the field right of it.
QLineEdit* addField(QGridLayout* grid, int row, const QString& label, const QString& text,
                    int column = 0) {
    auto* edit = new QLineEdit(text);
    edit->setMaximumWidth(120);
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

// What the table's second column says of `pipe`: its whole name and its series.
QString candidateName(const SectionCatalogue& tables, const PipeSection& pipe) {
    return toQt(pipe.name) + QStringLiteral("  ") + toQt(pipeSeriesName(tables, pipe));
}

// The label whose keyboard letter leads to `edit`.
QLabel* captionOf(const QWidget* window, const QLineEdit* edit) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == edit) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

SizingWindow::SizingWindow(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state), messages_(this) {
    setWindowTitle(tr("Dimensionamento"));

    // The inputs in two pairs of columns above the table, so that the table has the window's
    // whole width for the pipes' whole names and every column of figures beside them.
    auto* sizing = new QGroupBox(tr("Scelta del diametro"));
    auto* inputs = new QGridLayout;
    const SizingLimits defaults;
    flowEdit = addField(inputs, 0, tr("portata Q [mc/s]:"), {});
    slopeEdit = addField(inputs, 1, tr("pendenza J X 10000:"), {});
    maxFillEdit =
        addField(inputs, 0, tr("riempimento max h/D:"), QString::number(defaults.maxFill), 2);
    minVelocityEdit =
        addField(inputs, 1, tr("velocità min [m/s]:"), QString::number(defaults.minVelocity), 2);
    maxVelocityEdit =
        addField(inputs, 2, tr("velocità max [m/s]:"), QString::number(defaults.maxVelocity), 2);
    seriesBox = new QComboBox;
    inputs->addWidget(new QLabel(tr("serie:")), 2, 0);
    inputs->addWidget(seriesBox, 2, 1);
    formulaLabel = new QLabel;
    formulaLabel->setWordWrap(true);
    for (QWidget* w : {static_cast<QWidget*>(seriesBox), static_cast<QWidget*>(formulaLabel)}) {
        w->setMaximumWidth(220);
    }
    inputs->addWidget(new QLabel(tr("formula:")), 3, 0);
    inputs->addWidget(formulaLabel, 3, 1);
    calculateButton = new QPushButton(tr("&Calcola"));
    inputs->addWidget(calculateButton, 3, 3);
    inputs->setColumnStretch(4, 1);

    candidates = new QTableWidget(0, 7);
    candidates->setHorizontalHeaderLabels({tr("codice"), tr("tubazione"), tr("D int [mm]"),
                                           tr("h [cm]"), tr("h/D"), tr("V [m/s]"), tr("tau [Pa]")});
    candidates->setSelectionBehavior(QAbstractItemView::SelectRows);
    candidates->setSelectionMode(QAbstractItemView::SingleSelection);
    candidates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    candidates->verticalHeader()->hide();
    // every column as wide as its longest cell: the pipe's whole name is shown
    candidates->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    candidates->horizontalHeader()->setStretchLastSection(true);
    candidates->setMinimumSize(620, 240);
    candidates->setWordWrap(false);
    chooseButton = new QPushButton(tr("&Scegli"));

    auto* sizingLayout = new QVBoxLayout(sizing);
    sizingLayout->addLayout(inputs);
    sizingLayout->addWidget(candidates, 1);
    sizingLayout->addWidget(chooseButton, 0, Qt::AlignRight);

    auto* calibration = new QGroupBox(tr("Taratura del coefficiente sulla sezione scelta"));
    auto* calibrationLayout = new QGridLayout(calibration);
    sectionLabel = new QLabel;
    calibrationLayout->addWidget(new QLabel(tr("Tubazione:")), 0, 0);
    calibrationLayout->addWidget(sectionLabel, 0, 1, 1, 3);
    calibrationFlowEdit = addField(calibrationLayout, 1, tr("portata Q [mc/s]:"), {});
    calibrationSlopeEdit = addField(calibrationLayout, 2, tr("pendenza J X 10000:"), {});
    calibrationDepthEdit = addField(calibrationLayout, 3, tr("altezza misurata [cm]:"), {});
    calibrateButton = new QPushButton(tr("&Tara coefficiente"));
    calibrationLayout->addWidget(calibrateButton, 1, 2);
    calibrationLayout->addWidget(new QLabel(tr("coefficiente trovato:")), 2, 2);
    calibrationResult = new QLabel;
    calibrationLayout->addWidget(calibrationResult, 2, 3);
    calibrationLayout->setColumnStretch(3, 1);

    closeButton = new QPushButton(tr("C&hiudi"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sizing, 1);
    layout->addWidget(calibration);
    layout->addWidget(closeButton, 0, Qt::AlignRight);

    connect(calculateButton, &QPushButton::clicked, this, &SizingWindow::onCalculate);
    connect(chooseButton, &QPushButton::clicked, this, &SizingWindow::onChoose);
    connect(candidates, &QTableWidget::cellDoubleClicked, this, &SizingWindow::onChoose);
    connect(calibrateButton, &QPushButton::clicked, this, &SizingWindow::onCalibrate);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field runs its section's command, not the dialog's default.
    for (QLineEdit* e : {flowEdit, slopeEdit, maxFillEdit, minVelocityEdit, maxVelocityEdit}) {
        connect(e, &QLineEdit::returnPressed, calculateButton, &QPushButton::click);
    }
    for (QLineEdit* e : {calibrationFlowEdit, calibrationSlopeEdit, calibrationDepthEdit}) {
        connect(e, &QLineEdit::returnPressed, calibrateButton, &QPushButton::click);
    }
    for (QPushButton* b : {calculateButton, chooseButton, calibrateButton, closeButton}) {
        b->setAutoDefault(false);
    }
    // A table found for other inputs is no answer for these.
    for (QLineEdit* e : {flowEdit, slopeEdit, maxFillEdit, minVelocityEdit, maxVelocityEdit}) {
        connect(e, &QLineEdit::textChanged, this, [this] { candidates->setRowCount(0); });
    }
    connect(seriesBox, &QComboBox::currentIndexChanged, this,
            [this] { candidates->setRowCount(0); });
}

void SizingWindow::showEvent(QShowEvent* event) {
    // The archive, the formula, the coefficient and the section may have changed since the
    // window was last open.
    // the flow and slope in the main window's units
    const QString flowCaption =
        state_.units.flow == FlowUnit::CubicMetres
            ? tr("portata Q [mc/s]:")
            : tr("portata Q [%1]:")
                  .arg(toQt(varenzo::text(unitEntry(state_.units.flow).fieldLabel)));
    const QString slopeCaption =
        state_.units.slope == SlopeUnit::TenThousandths
            ? tr("pendenza J X 10000:")
            : tr("pendenza J [%1]:")
                  .arg(toQt(varenzo::text(unitEntry(state_.units.slope).fieldLabel)));
    for (QLineEdit* e : {flowEdit, calibrationFlowEdit}) {
        captionOf(this, e)->setText(flowCaption);
    }
    for (QLineEdit* e : {slopeEdit, calibrationSlopeEdit}) {
        captionOf(this, e)->setText(slopeCaption);
    }
    const QString series = seriesBox->currentText();
    seriesBox->clear();
    seriesBox->addItem(tr("tutte le serie"));
    for (const PipeSeries& s : state_.SectionTables.series) {
        seriesBox->addItem(toQt(s.name));
    }
    seriesBox->setCurrentIndex(std::max(0, seriesBox->findText(series)));
    const FormulaEntry& formula = formulaEntry(state_.formulaSelection);
    QString text = toQt(varenzo::text(formula.item));
    if (formula.takesCoefficient && coefficientField_) {
        text += QStringLiteral(", ") + toQt(varenzo::text(formula.coefficientLabel)).trimmed() +
                QStringLiteral(" = ") + coefficientField_->text();
    }
    formulaLabel->setText(text);
    sectionLabel->setText(toQt(describeSelectedSection(state_)));
    calibrationResult->clear();
    // It starts from the main window's flow and slope.
    if (mainFlowField_ && mainSlopeField_) {
        flowEdit->setText(mainFlowField_->text());
        slopeEdit->setText(mainSlopeField_->text());
    }
    QDialog::showEvent(event);
    // within the screen, whatever the window system does with a dialog's place
    // as wide as the table needs for every column of its longest names
    const QRect screen = this->screen()->availableGeometry();
    const int wanted = std::max(sizeHint().width(), widthOfEveryColumn() + sizeHint().width() -
                                                        candidates->sizeHint().width());
    resize(std::min(wanted, screen.width()), std::min(sizeHint().height(), screen.height()));
    move(screen.left() + (screen.width() - width()) / 2,
         screen.top() + (screen.height() - height()) / 2);
}

int SizingWindow::widthOfEveryColumn() const {
    const QFontMetrics cells = candidates->fontMetrics();
    const QFontMetrics titles = candidates->horizontalHeader()->fontMetrics();
    int longestName = 0;
    for (const PipeSection& pipe : state_.SectionTables.pipes) {
        longestName = std::max(longestName,
                               cells.horizontalAdvance(candidateName(state_.SectionTables, pipe)));
    }
    constexpr int Margins = 16; // of a cell's text and of a title's, in pixels
    int width = 2 * candidates->frameWidth() + candidates->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < candidates->columnCount(); ++column) {
        const int widest =
            column == 1 ? longestName : cells.horizontalAdvance(QStringLiteral("00000.00"));
        width +=
            std::max(widest,
                     titles.horizontalAdvance(candidates->horizontalHeaderItem(column)->text())) +
            Margins;
    }
    return width;
}

void SizingWindow::onCalculate() {
    candidates->setRowCount(0); // nothing stands for inputs that are refused
    const auto flow =
        readNumber(flowEdit, text(TextId::FlowNotANumber), text(TextId::NegativeFlow), messages_);
    if (!flow) {
        return;
    }
    const auto slope = readNumber(slopeEdit, text(TextId::SlopeNotANumber),
                                  text(TextId::NegativeSlope), messages_);
    if (!slope) {
        return;
    }
    SizingLimits limits;
    const auto maxFill = readNumber(maxFillEdit, text(TextId::SizingMaxFillNotANumber),
                                    text(TextId::SizingMaxFillNotANumber), messages_);
    if (!maxFill) {
        return;
    }
    const auto minVelocity = readNumber(minVelocityEdit, text(TextId::SizingVelocityNotANumber),
                                        text(TextId::SizingVelocityNotANumber), messages_);
    if (!minVelocity) {
        return;
    }
    const auto maxVelocity = readNumber(maxVelocityEdit, text(TextId::SizingVelocityNotANumber),
                                        text(TextId::SizingVelocityNotANumber), messages_);
    if (!maxVelocity) {
        return;
    }
    limits.maxFill = *maxFill;
    limits.minVelocity = *minVelocity;
    limits.maxVelocity = *maxVelocity;
    if (seriesBox->currentIndex() > 0) {
        limits.series = seriesBox->currentText().toStdString();
    }
    const std::string coefficient = coefficientField_ ? coefficientField_->text().toStdString()
                                                      : std::to_string(state_.RoughnessCoefficient);
    if (!takeCoefficient(state_, coefficient, messages_)) {
        return;
    }
    // Pipes have no points of their own to take an n from: the coefficient is the field's.
    Roughness roughness = state_.roughness();
    roughness.sectionN = false;
    const SizingResult result =
        sizePipes(state_.SectionTables, *flow / unitEntry(state_.units.flow).perSi,
                  *slope / unitEntry(state_.units.slope).perSi, roughness, limits);
    if (result.candidates.empty()) {
        messages_.showMessage(result.refusal);
        return;
    }
    candidates->setRowCount(static_cast<int>(result.candidates.size()));
    int row = 0;
    for (const SizingCandidate& c : result.candidates) {
        const PipeSection& pipe = *state_.SectionTables.pipe(c.code);
        const QString cells[] = {QString::number(c.code),
                                 candidateName(state_.SectionTables, pipe),
                                 QString::number(c.innerDiameter, 'f', 1),
                                 QString::number(100.0 * c.depth, 'f', 1),
                                 QString::number(c.fillRatio, 'f', 2),
                                 QString::number(c.velocity, 'f', 2),
                                 QString::number(c.shearStress, 'f', 2)};
        for (int column = 0; column < 7; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(toQt(c.description));
            if (column == 0) {
                item->setData(Qt::UserRole, c.code);
            }
            candidates->setItem(row, column, item);
        }
        ++row;
    }
    candidates->selectRow(0);
}

void SizingWindow::onChoose() {
    const int row = candidates->currentRow();
    if (row < 0 || !candidates->item(row, 0)) {
        messages_.showMessage(text(TextId::SizingNoChoice));
        return;
    }
    state_.selectEntry(SectionFamily::Pipe, candidates->item(row, 0)->data(Qt::UserRole).toInt());
    accept();
}

void SizingWindow::onCalibrate() {
    const auto flow = readNumber(calibrationFlowEdit, text(TextId::FlowNotANumber),
                                 text(TextId::NegativeFlow), messages_);
    if (!flow) {
        return;
    }
    const auto slope = readNumber(calibrationSlopeEdit, text(TextId::SlopeNotANumber),
                                  text(TextId::NegativeSlope), messages_);
    if (!slope) {
        return;
    }
    const auto depth = readNumber(calibrationDepthEdit, text(TextId::DepthNotANumber),
                                  text(TextId::NegativeDepth), messages_);
    if (!depth) {
        return;
    }
    const auto shape = state_.selectedShape();
    if (!shape) {
        messages_.showMessage(text(TextId::NoMaximumDepth));
        return;
    }
    const CalibrationResult result =
        calibrateCoefficient(*shape, state_.roughness(), *flow / unitEntry(state_.units.flow).perSi,
                             *slope / unitEntry(state_.units.slope).perSi, *depth / 100.0);
    if (!result.coefficient) {
        calibrationResult->clear();
        messages_.showMessage(result.refusal);
        return;
    }
    const QString text = QString::number(*result.coefficient, 'g', 6);
    calibrationResult->setText(text);
    if (!result.warning.empty()) {
        messages_.showMessage(result.warning);
    }
    state_.RoughnessCoefficient = *result.coefficient;
    if (coefficientField_) {
        coefficientField_->setText(text);
    }
}

} // namespace varenzo
