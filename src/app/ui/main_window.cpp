#include "app/ui/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>

#include "app/calculation.h"
#include "app/main_layout.h"
#include "app/ui/manual_window.h"
#include "app/ui/sizing_window.h"
#include "app/worked_examples.h"
#include "base/number_format.h"
#include "base/settings.h"
#include "base/texts.h"
#include "base/ui/results_printer.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_description.h"
#include "catalogue/ui/section_chooser.h"
#include "catalogue/ui/surveyed_editor.h"
#include "engine/formulas.h"

namespace varenzo {

namespace {

constexpr int DesignFontSize = 12; // points, sans-serif
constexpr int IndicatorTitleSize = 12;
constexpr int IndicatorTextSize = 10;
constexpr int MinimumWidth = 640; // pixels: below, the buttons' captions no longer fit
constexpr int MinimumHeight = 480;

// The buttons of the bottom row, left to right, and of the right column, top to bottom.
constexpr std::array<int, 6> BottomRow = {2, 10, 11, 12, 14, 4};
constexpr std::array<int, 9> RightColumn = {1, 3, 5, 6, 8, 7, 16, 13, 15};

QFont designFont() {
    return QFont(QStringLiteral("Arial"), DesignFontSize);
}

// `caption` with its keyboard letter: "&" before the first `letter`, whatever its case.
QString withLetter(const QString& caption, const QString& letter) {
    QString marked = caption;
    const qsizetype at = marked.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        marked.insert(at, QLatin1Char('&'));
    } else if (!letter.isEmpty()) {
        // a name without a free letter of its own takes one after it
        marked += QStringLiteral(" (&") + letter + QLatin1Char(')');
    }
    return marked;
}

void place(QWidget* w, const Rect& r) {
    w->setGeometry(r.left, r.top, r.width, r.height);
}

// A label that sizes itself to its text.
void placeFitting(QLabel* label, const Rect& r) {
    label->adjustSize();
    label->move(r.left, r.top);
}

} // namespace

TForm1::TForm1(AppState& state, std::string programDirectory, QWidget* parent)
    : QWidget(parent), state_(state), programDirectory_(std::move(programDirectory)),
      pane_(nullptr), messages_(this) {
    setWindowTitle(tr("VARENZO A PELO LIBERO") + QString(41, QLatin1Char(' ')) +
                   toQt(authorName()));
    setAutoFillBackground(true);

    auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(designFont());
        return l;
    };
    Label1 = label(tr(" &portata in mc/s:"));
    Label2 = label(tr(" pendenza &X 10000:"));
    Label3 = label(tr(" alt&ezza[cm]:"));
    Label4 = label(QString());
    Label5 = new QLabel(this);
    Label6 = new QLabel(this);
    for (QLineEdit** e : {&Edit1, &Edit2, &Edit3, &Edit4}) {
        *e = new QLineEdit(this);
        (*e)->setFont(designFont());
    }
    // Each label's letter takes the keyboard to its field.
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    Label3->setBuddy(Edit3);
    Label4->setBuddy(Edit4);

    FORMULACALC = new QGroupBox(tr("formula di calcolo"), this);
    FORMULACALC->setFont(designFont());
    formulaButtons = new QButtonGroup(this);
    // The formulas' names and keyboard letters are the formula table's.
    for (const FormulaEntry& formula : formulaTable()) {
        auto* radio = new QRadioButton(
            withLetter(toQt(text(formula.item)), toQt(text(formula.letter))), FORMULACALC);
        formulaButtons->addButton(radio, formulaIndex(formula.formula));
    }
    // Tab enters the group on the chosen formula; the arrow keys move between the formulas.
    for (QAbstractButton* radio : formulaButtons->buttons()) {
        radio->setFocusPolicy(Qt::ClickFocus);
    }
    connect(formulaButtons, &QButtonGroup::buttonToggled, this,
            [](QAbstractButton* radio, bool checked) {
                radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
            });
    formulaButtons->button(formulaIndex(state_.formulaSelection))->setChecked(true);
    connect(formulaButtons, &QButtonGroup::idClicked, this, [this](int id) {
        if (formulaOfIndex(id) != state_.formulaSelection) {
            state_.formulaSelection = formulaOfIndex(id);
            cambiaformula();
        }
    });

    flowUnitBox = new QComboBox(this);
    for (int u = 0; u < FlowUnitCount; ++u) {
        flowUnitBox->addItem(toQt(text(unitEntry(static_cast<FlowUnit>(u)).fieldLabel)));
    }
    slopeUnitBox = new QComboBox(this);
    for (int u = 0; u < SlopeUnitCount; ++u) {
        slopeUnitBox->addItem(toQt(text(unitEntry(static_cast<SlopeUnit>(u)).fieldLabel)));
    }
    flowUnitBox->setToolTip(tr("unità della portata"));
    slopeUnitBox->setToolTip(tr("unità della pendenza"));
    connect(flowUnitBox, &QComboBox::currentIndexChanged, this, [this](int u) {
        state_.units.flow = static_cast<FlowUnit>(u);
        showUnits();
    });
    connect(slopeUnitBox, &QComboBox::currentIndexChanged, this, [this](int u) {
        state_.units.slope = static_cast<SlopeUnit>(u);
        showUnits();
    });
    temperatureBox = new QDoubleSpinBox(this);
    temperatureBox->setRange(WaterTemperatureLow, WaterTemperatureHigh);
    temperatureBox->setDecimals(1);
    temperatureBox->setValue(state_.waterTemperature);
    temperatureLabel = label(tr("T ac&qua [°C]:"));
    temperatureLabel->setBuddy(temperatureBox);
    connect(temperatureBox, &QDoubleSpinBox::valueChanged, this,
            [this](double t) { state_.waterTemperature = t; });

    detailsBox = new QCheckBox(tr("Dettagli &idraulici"), this);
    detailsBox->setFont(designFont());

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    // The report stays editable, but Tab moves on so the keyboard can reach the commands.
    RichEdit1->setTabChangesFocus(true);
    // Fixed pitch, so that the report's columns line up, on the screen and on paper.
    QFont reportFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    reportFont.setStyleHint(QFont::Monospace);
    RichEdit1->setFont(reportFont);
    RichEdit1->document()->setDefaultFont(reportFont);
    pane_ = TextEditResultsPane(RichEdit1);

    struct ButtonSpec {
        int number;
        QString caption;
        QStyle::StandardPixmap icon;
        void (TForm1::*handler)();
        bool designFont;
    };
    const ButtonSpec buttons[] = {
        {1, tr("Scelta tubazio&ne"), QStyle::SP_FileDialogListView, &TForm1::vaiascelta, false},
        {2, tr("&Calcolo"), QStyle::SP_DialogApplyButton, &TForm1::calcola, true},
        {3, tr("immissione dati varenzo rett"), QStyle::SP_FileDialogDetailedView,
         &TForm1::vai_input_varenzo, false},
        {5, tr("immissione dati varenzo trapezoidali"), QStyle::SP_FileDialogDetailedView,
         &TForm1::vai_trapez, false},
        {6, tr("Archivio &tubazioni circolari"), QStyle::SP_DirOpenIcon, &TForm1::vedo_i_tubi,
         false},
        {8, tr("Archivio Sezioni &ovoidali"), QStyle::SP_DirOpenIcon, &TForm1::vedo_ovoidali,
         false},
        {7, tr("Se&zioni speciali"), QStyle::SP_FileDialogDetailedView, &TForm1::vai_speciali,
         false},
        {16, tr("Sezioni ri&levate"), QStyle::SP_FileDialogDetailedView, &TForm1::vai_rilevate,
         false},
        {13, tr("&Help"), QStyle::SP_DialogHelpButton, &TForm1::vai_help, true},
        {9, tr("&Azzera dati"), QStyle::SP_DialogResetButton, &TForm1::azzera, false},
        {10, tr("&Stampa"), QStyle::SP_DialogSaveButton, &TForm1::vai_stampa, true},
        {11, tr("Sc&rivi autore"), QStyle::SP_MessageBoxInformation, &TForm1::mailautore, true},
        {12, tr("Gra&fico"), QStyle::SP_FileDialogContentsView, &TForm1::BitBtn12Click, true},
        {15, tr("Di&mensionamento"), QStyle::SP_FileDialogInfoView, &TForm1::dimensionamento,
         false},
        {14, tr("&Demo"), QStyle::SP_MediaPlay, &TForm1::dimostrativo, true},
        {4, tr("&Uscita"), QStyle::SP_DialogCloseButton, nullptr, true},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(style()->standardIcon(b.icon), b.caption, this);
        if (b.designFont) {
            button->setFont(designFont());
        }
        if (b.handler) {
            connect(button, &QPushButton::clicked, this, b.handler);
        } else {
            connect(button, &QPushButton::clicked, this, &QWidget::close);
        }
        BitBtn[b.number] = button;
    }
    // "Calcolo" is the window's default: Enter in any input field calculates. A plain window,
    // unlike a dialog, does not press its default button by itself.
    BitBtn[2]->setDefault(true);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) {
        connect(e, &QLineEdit::returnPressed, BitBtn[2], &QPushButton::click);
    }
    // F1 opens the manual, as "Help" does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TForm1::vai_help);
    setKeyboardOrder();
    cambiaformula();

    // The window manager maximises the window, keeping its title bar and the desktop's panels;
    // the controls follow the area it is given. Un-maximised it takes most of the screen.
    const QRect area = this->screen()->availableGeometry();
    resize(area.width() * 4 / 5, area.height() * 4 / 5);
    setMinimumSize(MinimumWidth, MinimumHeight);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::setKeyboardOrder() {
    // Tab follows the screen: the left column top to bottom (the fields, the formula, the
    // details, the reset, the report), then the right column, then the bottom row.
    QList<QWidget*> order = {Edit1, Edit2, Edit3, Edit4};
    for (QAbstractButton* radio : formulaButtons->buttons()) {
        order.append(radio);
    }
    order.append({flowUnitBox, slopeUnitBox, temperatureBox});
    order.append({detailsBox, BitBtn[9], RichEdit1});
    for (const int number : RightColumn) {
        order.append(BitBtn[number]);
    }
    for (const int number : BottomRow) {
        order.append(BitBtn[number]);
    }
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut(width(), height());
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        inizia();
    }
}

void TForm1::inizia() {
    state_.RoughnessCoefficient = 0.16;
    Edit1->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit4->setText(QStringLiteral("0.16"));
    Edit3->setText(QStringLiteral("20"));
    pane_.clear();
    setFormulaSelection(ResistanceFormula::Chezy);
    Edit3->setFocus();
    state_.ProgramDirectory = programDirectory_;
    // Loaded once the window is on screen, so that a missing archive is reported over it.
    QMetaObject::invokeMethod(this, &TForm1::loadCatalogue, Qt::QueuedConnection);
}

void TForm1::loadCatalogue() {
    for (const std::string& problem : settingProblems()) {
        messages_.showMessage(problem);
    }
    loadArchives(state_, messages_);
    state_.SelectedSection = {SectionFamily::Ovoid, 9};
    showSelectedSection();
}

void TForm1::layOut(int width, int height) {
    const MainWindowLayout l = mainWindowLayout(width, height, Label1->sizeHint().height());
    QLabel* labels[] = {Label1, Label2, Label3, Label4};
    QLineEdit* edits[] = {Edit1, Edit2, Edit3, Edit4};
    for (std::size_t i = 0; i < 4; ++i) {
        placeFitting(labels[i], l.labels[i]);
        place(edits[i], l.edits[i]);
    }
    place(FORMULACALC, l.formulaGroup);
    // the formula table's items share the group's inside below its title
    const int titleHeight = FORMULACALC->fontMetrics().height() + 4;
    const int itemHeight = (l.formulaGroup.height - titleHeight - 4) / ResistanceFormulaCount;
    for (int i = 0; i < ResistanceFormulaCount; ++i) {
        formulaButtons->button(i)->setGeometry(8, titleHeight + i * itemHeight,
                                               l.formulaGroup.width - 16, itemHeight);
    }
    // the units and the temperature, one a row, between the formula group's top and the details
    const int rowHeight = (l.detailsBox.top - 4 - l.formulaGroup.top) / 3;
    const int boxHeight = std::min(rowHeight - 2, l.detailsBox.height + 8);
    place(flowUnitBox, {l.resetButton.left, l.formulaGroup.top, l.resetButton.width, boxHeight});
    place(slopeUnitBox,
          {l.resetButton.left, l.formulaGroup.top + rowHeight, l.resetButton.width, boxHeight});
    temperatureLabel->adjustSize();
    const int labelWidth = std::min(temperatureLabel->width(), l.resetButton.width / 2);
    place(temperatureLabel,
          {l.resetButton.left, l.formulaGroup.top + 2 * rowHeight, labelWidth, boxHeight});
    place(temperatureBox, {l.resetButton.left + labelWidth + 2, l.formulaGroup.top + 2 * rowHeight,
                           l.resetButton.width - labelWidth - 2, boxHeight});
    place(BitBtn[9], l.resetButton);
    place(detailsBox, l.detailsBox);
    place(RichEdit1, l.results);
    placeFitting(Label5, l.indicatorTitle);
    placeFitting(Label6, l.indicatorText);
    for (std::size_t i = 0; i < BottomRow.size(); ++i) {
        place(BitBtn[BottomRow[i]], l.bottomRow[i]);
    }
    for (std::size_t i = 0; i < RightColumn.size(); ++i) {
        place(BitBtn[RightColumn[i]], l.rightColumn[i]);
    }
}

void TForm1::setFormulaSelection(ResistanceFormula formula) {
    formulaButtons->button(formulaIndex(formula))->setChecked(true);
    if (formula != state_.formulaSelection) {
        state_.formulaSelection = formula;
        cambiaformula();
    }
}

void TForm1::showUnits() {
    // the fields' labels name their units; the main window's own units keep their captions
    Label1->setText(
        state_.units.flow == FlowUnit::CubicMetres
            ? tr(" &portata in mc/s:")
            : tr(" &portata in %1:").arg(toQt(text(unitEntry(state_.units.flow).fieldLabel))));
    Label2->setText(state_.units.slope == SlopeUnit::TenThousandths
                        ? tr(" pendenza &X 10000:")
                        : tr(" pendenza in %1 (&X):")
                              .arg(toQt(text(unitEntry(state_.units.slope).fieldLabel))));
    Label1->adjustSize();
    Label2->adjustSize();
}

void TForm1::cambiaformula() {
    const FormulaEntry& formula = formulaEntry(state_.formulaSelection);
    Label4->setText(withLetter(toQt(text(formula.coefficientLabel)),
                               tr("b", "keyboard letter of the coefficient's label")));
    Label4->adjustSize();
    // A formula without a coefficient (Pvc): the field keeps its text for the other formulas
    // but is out of use, and says what the formula works with instead.
    Edit4->setEnabled(formula.takesCoefficient);
    Edit4->setToolTip(toQt(text(formula.hint)));
}

void TForm1::showSelectedSection() {
    auto indicator = [](QLabel* label, const QString& text, int size) {
        label->setText(text);
        label->setFont(QFont(QStringLiteral("Courier New"), size));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(p);
        label->adjustSize();
    };
    // An empty coefficient field leaves a surveyed section the n of its points (under Manning).
    Edit4->setPlaceholderText(
        state_.SelectedSection.family == SectionFamily::Surveyed ? tr("n dei punti") : QString());
    indicator(Label5, tr("Tubazione:"), IndicatorTitleSize);
    indicator(
        Label6,
        toQt(describeSection(state_.SectionTables, static_cast<int>(state_.SelectedSection.family),
                             state_.SelectedSection.code)),
        IndicatorTextSize);
}

void TForm1::calcola() {
    const CalculationFields fields{Edit1->text().toStdString(), Edit2->text().toStdString(),
                                   Edit3->text().toStdString(), Edit4->text().toStdString()};
    const auto solved = varenzo::calcola(state_, fields, pane_, messages_);
    if (solved && detailsBox->isChecked()) {
        writeHydraulicDetails(selectedSectionDetails(state_, *solved), pane_);
    }
}

void TForm1::vaiascelta() {
    if (windows_.chooser) {
        windows_.chooser->exec();
    }
    showSelectedSection();
}

void TForm1::openEditor(SectionEditorMode mode) {
    state_.EditorMode = mode;
    if (windows_.editor) {
        windows_.editor->exec();
    }
    // the selected section may have been saved with other dimensions
    showSelectedSection();
}

void TForm1::openViewer(ArchiveViewerMode mode) {
    state_.ViewerMode = mode;
    if (windows_.viewer) {
        windows_.viewer->exec();
    }
}

void TForm1::vai_input_varenzo() {
    openEditor(SectionEditorMode::Rectangular);
}
void TForm1::vai_trapez() {
    openEditor(SectionEditorMode::Trapezoidal);
}
void TForm1::vai_speciali() {
    openEditor(SectionEditorMode::Special);
}
void TForm1::vai_rilevate() {
    if (!windows_.surveyedEditor) {
        return;
    }
    // The drawing shows the water at the depth typed here, when there is one.
    const auto depth = parseDecimal(Edit3->text().toStdString(), true);
    windows_.surveyedEditor->setWaterDepth(depth ? std::optional(*depth / 100.0) : std::nullopt);
    windows_.surveyedEditor->exec();
    // the selected section's name may have changed
    showSelectedSection();
}

void TForm1::vedo_i_tubi() {
    openViewer(ArchiveViewerMode::Pipes);
}
void TForm1::vedo_ovoidali() {
    openViewer(ArchiveViewerMode::Ovoids);
}

void TForm1::azzera() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) {
        e->clear();
    }
    pane_.clear();
}

void TForm1::vai_stampa() {
    printResults(*RichEdit1->document(), Label6->text(), this, messages_);
}

void TForm1::mailautore() {
    if (windows_.mail) {
        windows_.mail->exec();
    }
}

void TForm1::BitBtn12Click() {
    // The curve takes the coefficient in the field now, not the one of the last "Calcolo".
    if (!takeCoefficient(state_, Edit4->text().toStdString(), messages_)) {
        return;
    }
    if (windows_.showGraph) {
        windows_.showGraph(this);
    }
}

void TForm1::vai_help() {
    const std::string path = state_.dataPath(text(TextId::ManualDocument));
    if (windows_.manual && !windows_.manual->showManual(QString::fromStdString(path))) {
        messages_.showMessage(std::string(text(TextId::ManualMissing)) + path);
    }
}

void TForm1::dimensionamento() {
    if (windows_.sizing && windows_.sizing->exec() == QDialog::Accepted) {
        // the window chose a pipe of the archive
        showSelectedSection();
    }
}

void TForm1::dimostrativo() {
    // The examples give back the section, the formula and the coefficient they found; the
    // fields are not theirs.
    varenzo::dimostrativo(state_, pane_, messages_);
    showSelectedSection();
}

} // namespace varenzo
