#include "app/ui/main_window.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "app/calculation.h"
#include "app/main_layout.h"
#include "app/recent_sheets.h"
#include "app/sheet_report.h"
#include "app/ui/manual_window.h"
#include "app/ui/sheet_texts_dialog.h"
#include "app/ui/sizing_window.h"
#include "app/worked_examples.h"
#include "base/file_read.h"
#include "base/number_format.h"
#include "base/settings.h"
#include "base/texts.h"
#include "base/ui/column_font.h"
#include "base/ui/results_printer.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_description.h"
#include "catalogue/ui/archive_save_question.h"
#include "catalogue/ui/archive_viewer.h"
#include "catalogue/ui/section_chooser.h"
#include "catalogue/ui/section_editor.h"
#include "catalogue/ui/surveyed_editor.h"
#include "engine/formulas.h"
#include "engine/section_geometry.h"
#include "mail/ui/mail_window.h"
#include "plot/ui/plot_picture.h"

namespace varenzo {

namespace {

constexpr int DesignFontSize = 12; // points, sans-serif
constexpr int IndicatorTitleSize = 12;
constexpr int IndicatorTextSize = 10;
constexpr int MinimumWidth = 640; // pixels: below, the buttons' captions no longer fit
constexpr int MinimumHeight = 480;

// The buttons of the bottom row, left to right, and of the right column, top to bottom.
using Button = QPushButton* MainWindow::*;
constexpr std::array<Button, 6> BottomRow = {&MainWindow::calculateButton, &MainWindow::printButton,
                                             &MainWindow::mailButton,      &MainWindow::graphButton,
                                             &MainWindow::demoButton,      &MainWindow::exitButton};
constexpr std::array<Button, 10> RightColumn = {
    &MainWindow::chooserButton,     &MainWindow::rectangularButton,  &MainWindow::trapezoidalButton,
    &MainWindow::pipeArchiveButton, &MainWindow::ovoidArchiveButton, &MainWindow::specialButton,
    &MainWindow::surveyedButton,    &MainWindow::helpButton,         &MainWindow::sizingButton,
    &MainWindow::profileButton};
static_assert(RightColumn.size() == MainWindowLayout{}.rightColumn.size());

QFont designFont() {
    return QFont(QStringLiteral("Arial"), DesignFontSize);
}

// A number box that reads a decimal point or comma, whatever the locale, as the fields do, and
// shows a point.
class DecimalSpinBox : public QDoubleSpinBox {
  public:
    explicit DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent) { setLocale(QLocale::c()); }

    QValidator::State validate(QString& text, int& position) const override {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        return QDoubleSpinBox::validate(text, position);
    }
};

// Opens a tool button's menu from the keyboard, by the keys that open a drop-down list or a
// context menu: Alt+Down, F4, the Menu key and Shift+F10. A button's arrow is otherwise only
// for the mouse.
class MenuKeys : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button || !button->menu()) {
            return false;
        }
        bool opens = false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            opens = (key->key() == Qt::Key_Down && mods == Qt::AltModifier) ||
                    (key->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
                    (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                    (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
        } else if (event->type() == QEvent::ContextMenu) {
            opens = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        }
        if (opens) {
            button->showMenu();
        }
        return opens;
    }
};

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

MainWindow::MainWindow(AppState& state, std::string programDirectory, QWidget* parent)
    : QWidget(parent), state_(state), programDirectory_(std::move(programDirectory)),
      pane_(nullptr), messages_(this) {
    baseTitle_ = tr("VARENZO A PELO LIBERO") + QString(41, QLatin1Char(' ')) + toQt(authorName());
    setWindowTitle(baseTitle_);
    setAutoFillBackground(true);

    auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(designFont());
        return l;
    };
    flowLabel = label(tr(" &portata in mc/s:"));
    slopeLabel = label(tr(" pendenza &X 10000:"));
    depthLabel = label(tr(" alt&ezza[cm]:"));
    coefficientLabel = label(QString());
    sectionTitle = new QLabel(this);
    sectionIndicator = new QLabel(this);
    for (QLineEdit** e : {&flowField, &slopeField, &depthField, &coefficientField}) {
        *e = new QLineEdit(this);
        (*e)->setFont(designFont());
    }
    // Each label's letter takes the keyboard to its field.
    flowLabel->setBuddy(flowField);
    slopeLabel->setBuddy(slopeField);
    depthLabel->setBuddy(depthField);
    coefficientLabel->setBuddy(coefficientField);

    formulaGroup = new QGroupBox(tr("formula di calcolo"), this);
    formulaGroup->setFont(designFont());
    formulaButtons = new QButtonGroup(this);
    // The formulas' names and keyboard letters are the formula table's.
    for (const FormulaEntry& formula : formulaTable()) {
        auto* radio = new QRadioButton(
            withLetter(toQt(text(formula.item)), toQt(text(formula.letter))), formulaGroup);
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
    connect(formulaButtons, &QButtonGroup::idClicked, this,
            [this](int id) { chooseFormula(formulaOfIndex(id)); });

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
    // The number typed stays the same quantity in the new unit.
    connect(flowUnitBox, &QComboBox::currentIndexChanged, this, [this](int u) {
        const auto unit = static_cast<FlowUnit>(u);
        convertField(flowField, unitEntry(state_.units.flow).perSi, unitEntry(unit).perSi);
        state_.units.flow = unit;
        showUnits();
    });
    connect(slopeUnitBox, &QComboBox::currentIndexChanged, this, [this](int u) {
        const auto unit = static_cast<SlopeUnit>(u);
        convertField(slopeField, unitEntry(state_.units.slope).perSi, unitEntry(unit).perSi);
        state_.units.slope = unit;
        showUnits();
    });
    temperatureBox = new DecimalSpinBox(this);
    temperatureBox->setRange(WaterTemperatureLow, WaterTemperatureHigh);
    temperatureBox->setDecimals(1);
    temperatureBox->setValue(state_.waterTemperature);
    temperatureBox->setSuffix(QStringLiteral(" °C"));
    temperatureBox->setToolTip(tr("temperatura dell'acqua"));
    temperatureLabel = label(tr("T ac&qua:"));
    temperatureLabel->setBuddy(temperatureBox);
    connect(temperatureBox, &QDoubleSpinBox::valueChanged, this,
            [this](double t) { state_.waterTemperature = t; });

    detailsBox = new QCheckBox(tr("Dettagli &idraulici"), this);
    detailsBox->setFont(designFont());

    resultsView = new QTextEdit(this);
    resultsView->setAcceptRichText(false);
    resultsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resultsView->setLineWrapMode(QTextEdit::NoWrap);
    // The report stays editable, but Tab moves on so the keyboard can reach the commands.
    resultsView->setTabChangesFocus(true);
    // Every character as wide as the next, so that the report's columns line up, on the screen
    // and on paper.
    const QFont reportFont = columnFont(ReportFontSize);
    resultsView->setFont(reportFont);
    resultsView->document()->setDefaultFont(reportFont);
    pane_ = TextEditResultsPane(resultsView);

    struct ButtonSpec {
        QPushButton* MainWindow::*member;
        QString caption;
        QStyle::StandardPixmap icon;
        void (MainWindow::*handler)();
        bool designFont;
    };
    const ButtonSpec buttons[] = {
        {&MainWindow::chooserButton, tr("Scelta tubazio&ne"), QStyle::SP_FileDialogListView,
         &MainWindow::onChooseSection, false},
        {&MainWindow::calculateButton, tr("&Calcolo"), QStyle::SP_DialogApplyButton,
         &MainWindow::onCalculate, true},
        {&MainWindow::rectangularButton, tr("immissione dati varenzo rett"),
         QStyle::SP_FileDialogDetailedView, &MainWindow::onEditRectangular, false},
        {&MainWindow::trapezoidalButton, tr("immissione dati varenzo trapezoidali"),
         QStyle::SP_FileDialogDetailedView, &MainWindow::onEditTrapezoidal, false},
        {&MainWindow::pipeArchiveButton, tr("Archivio &tubazioni circolari"),
         QStyle::SP_DirOpenIcon, &MainWindow::onViewPipes, false},
        {&MainWindow::ovoidArchiveButton, tr("Archivio Sezioni &ovoidali"), QStyle::SP_DirOpenIcon,
         &MainWindow::onViewOvoids, false},
        {&MainWindow::specialButton, tr("Se&zioni speciali"), QStyle::SP_FileDialogDetailedView,
         &MainWindow::onEditSpecial, false},
        {&MainWindow::surveyedButton, tr("Sezioni ri&levate"), QStyle::SP_FileDialogDetailedView,
         &MainWindow::onEditSurveyed, false},
        {&MainWindow::helpButton, tr("&Help"), QStyle::SP_DialogHelpButton, &MainWindow::onHelp,
         true},
        {&MainWindow::resetButton, tr("&Azzera dati"), QStyle::SP_DialogResetButton,
         &MainWindow::onReset, false},
        {&MainWindow::printButton, tr("&Stampa"), QStyle::SP_DialogSaveButton, &MainWindow::onPrint,
         true},
        {&MainWindow::mailButton, tr("Sc&rivi autore"), QStyle::SP_MessageBoxInformation,
         &MainWindow::onWriteToAuthor, true},
        {&MainWindow::graphButton, tr("Gra&fico"), QStyle::SP_FileDialogContentsView,
         &MainWindow::onGraph, true},
        {&MainWindow::sizingButton, tr("Di&mensionamento"), QStyle::SP_FileDialogInfoView,
         &MainWindow::onSizing, false},
        // every letter is taken: the profile is reached by Tab
        {&MainWindow::profileButton, tr("Profilo longitudinale"), QStyle::SP_FileDialogContentsView,
         &MainWindow::onProfile, false},
        {&MainWindow::demoButton, tr("&Demo"), QStyle::SP_MediaPlay, &MainWindow::onDemo, true},
        {&MainWindow::exitButton, tr("&Uscita"), QStyle::SP_DialogCloseButton, nullptr, true},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        buttonIcons_.emplace_back(button, b.icon);
        if (b.designFont) {
            button->setFont(designFont());
        }
        if (b.handler) {
            connect(button, &QPushButton::clicked, this, b.handler);
        } else {
            connect(button, &QPushButton::clicked, this, &QWidget::close);
        }
        this->*b.member = button;
    }
    // The calculation sheets' commands, and their keys.
    auto toolButton = [this](const QString& caption, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(this);
        button->setText(caption);
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFont(designFont());
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    };
    openSheetButton = toolButton(tr("Apri calcolo"), QStyle::SP_DialogOpenButton);
    openSheetButton->setToolTip(tr("Apri un calcolo salvato (Ctrl+O); la freccia elenca gli "
                                   "ultimi calcoli"));
    recentMenu = new QMenu(openSheetButton);
    recentMenu->setToolTipsVisible(true); // each sheet's folder
    openSheetButton->setMenu(recentMenu);
    openSheetButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(recentMenu, &QMenu::aboutToShow, this, &MainWindow::showRecentSheets);
    connect(openSheetButton, &QToolButton::clicked, this, &MainWindow::onOpenSheet);
    saveSheetButton = toolButton(tr("Salva calcolo"), QStyle::SP_DialogSaveButton);
    saveSheetButton->setToolTip(tr("Salva il calcolo in un foglio di calcolo (Ctrl+S)"));
    connect(saveSheetButton, &QToolButton::clicked, this, &MainWindow::onSaveSheet);
    auto* saveMenu = new QMenu(saveSheetButton);
    saveWithTextsAction = saveMenu->addAction(tr("Salva con &titolo e note..."));
    connect(saveWithTextsAction, &QAction::triggered, this, &MainWindow::onSaveSheetWithTexts);
    saveAsAction = saveMenu->addAction(tr("Salva con &nome..."));
    connect(saveAsAction, &QAction::triggered, this, &MainWindow::onSaveSheetAs);
    saveSheetButton->setMenu(saveMenu);
    saveSheetButton->setPopupMode(QToolButton::MenuButtonPopup);
    reportButton = toolButton(tr("Relazione"), QStyle::SP_FileDialogContentsView);
    reportButton->setToolTip(tr("Relazione di calcolo su carta o in PDF"));
    auto* reportMenu = new QMenu(reportButton);
    printReportAction = reportMenu->addAction(tr("&Stampa la relazione..."));
    pdfReportAction = reportMenu->addAction(tr("Relazione in &PDF..."));
    connect(printReportAction, &QAction::triggered, this, &MainWindow::onPrintReport);
    connect(pdfReportAction, &QAction::triggered, this, &MainWindow::onReportPdf);
    reportButton->setMenu(reportMenu);
    reportButton->setPopupMode(QToolButton::InstantPopup);
    statusLine = new QLabel(this);
    statusLine->setWordWrap(true);
    statusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* menuKeys = new MenuKeys(this);
    for (QToolButton* button : {openSheetButton, saveSheetButton, reportButton}) {
        button->installEventFilter(menuKeys);
    }
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
            &MainWindow::onOpenSheet);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &MainWindow::onSaveSheet);
    // Ctrl+Shift+S on every desktop, though some have no key for "save as"
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this),
            &QShortcut::activated, this, &MainWindow::onSaveSheetAs);
    // the sheets' file dialog, made when first asked for: it is slow to make
    sheetDialog = LazyWindow<QFileDialog>([this] {
        auto* dialog = new QFileDialog(this);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        return dialog;
    });

    // "Calcolo" is the window's default: Enter in any input field calculates. A plain window,
    // unlike a dialog, does not press its default button by itself.
    calculateButton->setDefault(true);
    for (QLineEdit* e : {flowField, slopeField, depthField, coefficientField}) {
        connect(e, &QLineEdit::returnPressed, calculateButton, &QPushButton::click);
    }
    // F1 opens the manual, as "Help" does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &MainWindow::onHelp);
    setKeyboardOrder();
    onFormulaChanged();

    // The window manager maximises the window, keeping its title bar and the desktop's panels;
    // the controls follow the area it is given. Un-maximised it takes most of the screen.
    const QRect area = this->screen()->availableGeometry();
    resize(area.width() * 4 / 5, area.height() * 4 / 5);
    setMinimumSize(MinimumWidth, MinimumHeight);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::setKeyboardOrder() {
    // Tab follows the screen: the left column top to bottom (the fields, the formula, the
    // details, the reset, the report), then the right column, then the bottom row.
    QList<QWidget*> order = {flowField, slopeField, depthField, coefficientField};
    for (QAbstractButton* radio : formulaButtons->buttons()) {
        order.append(radio);
    }
    order.append({flowUnitBox, slopeUnitBox, temperatureBox});
    order.append({detailsBox, resetButton, resultsView});
    for (const Button button : RightColumn) {
        order.append(this->*button);
    }
    for (const Button button : BottomRow) {
        order.append(this->*button);
    }
    order.append({openSheetButton, saveSheetButton, reportButton});
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut(width(), height());
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        startUp();
    }
}

void MainWindow::startUp() {
    state_.RoughnessCoefficient = 0.16;
    flowField->clear();
    slopeField->setText(QStringLiteral("1"));
    coefficientField->setText(QStringLiteral("0.16"));
    depthField->setText(QStringLiteral("20"));
    pane_.clear();
    setFormulaSelection(ResistanceFormula::Chezy);
    depthField->setFocus();
    state_.ProgramDirectory = programDirectory_;
    // Loaded once the window is on screen, so that a missing archive is reported over it.
    QMetaObject::invokeMethod(this, &MainWindow::loadCatalogue, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &MainWindow::showButtonIcons, Qt::QueuedConnection);
}

void MainWindow::showButtonIcons() {
    // The style reads every size of a picture from its files, a good part of the window's
    // making: each picture is read once, after the window's first showing.
    std::map<QStyle::StandardPixmap, QIcon> icons;
    for (const auto& [button, icon] : buttonIcons_) {
        auto [at, added] = icons.try_emplace(icon);
        if (added) {
            at->second = style()->standardIcon(icon);
        }
        button->setIcon(at->second);
    }
    buttonIcons_.clear();
}

void MainWindow::loadCatalogue() {
    for (const std::string& problem : settingProblems()) {
        messages_.showMessage(problem);
    }
    loadArchives(state_, messages_);
    state_.selectEntry(SectionFamily::Ovoid, 9);
    showSelectedSection();
    // a sheet named on the command line is opened over the catalogue it is compared with
    if (!pathAtStart_.isEmpty()) {
        openSheet(std::exchange(pathAtStart_, QString()));
    }
}

void MainWindow::layOut(int width, int height) {
    const MainWindowLayout l = mainWindowLayout(width, height, flowLabel->sizeHint().height());
    QLabel* labels[] = {flowLabel, slopeLabel, depthLabel, coefficientLabel};
    QLineEdit* edits[] = {flowField, slopeField, depthField, coefficientField};
    for (std::size_t i = 0; i < 4; ++i) {
        placeFitting(labels[i], l.labels[i]);
        place(edits[i], l.fields[i]);
    }
    place(formulaGroup, l.formulaGroup);
    // the formula table's items share the group's inside below its title
    const int titleHeight = formulaGroup->fontMetrics().height() + 4;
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
    // the label as long as it reads, the box no narrower than its figures and arrows need
    temperatureLabel->adjustSize();
    const int labelWidth =
        std::min(temperatureLabel->width(),
                 l.resetButton.width - temperatureBox->minimumSizeHint().width() - 2);
    place(temperatureLabel,
          {l.resetButton.left, l.formulaGroup.top + 2 * rowHeight, labelWidth, boxHeight});
    place(temperatureBox, {l.resetButton.left + labelWidth + 2, l.formulaGroup.top + 2 * rowHeight,
                           l.resetButton.width - labelWidth - 2, boxHeight});
    place(resetButton, l.resetButton);
    place(detailsBox, l.detailsBox);
    place(resultsView, l.results);
    placeFitting(sectionTitle, l.indicatorTitle);
    placeFitting(sectionIndicator, l.indicatorText);
    for (std::size_t i = 0; i < BottomRow.size(); ++i) {
        place(this->*BottomRow[i], l.bottomRow[i]);
    }
    for (std::size_t i = 0; i < RightColumn.size(); ++i) {
        place(this->*RightColumn[i], l.rightColumn[i]);
    }
    place(openSheetButton, l.sheetRow[0]);
    place(saveSheetButton, l.sheetRow[1]);
    place(reportButton, l.sheetRow[2]);
    const int statusLeft = l.sheetRow[2].right() + 10;
    place(statusLine, {statusLeft, l.sheetRow[2].top, std::max(0, width - 5 - statusLeft),
                       l.sheetRow[2].height});
}

void MainWindow::setFormulaSelection(ResistanceFormula formula) {
    formulaButtons->button(formulaIndex(formula))->setChecked(true);
    if (formula != state_.formulaSelection) {
        state_.formulaSelection = formula;
        onFormulaChanged();
    }
}

void MainWindow::chooseFormula(ResistanceFormula formula, bool fromTable) {
    const ResistanceFormula left = state_.formulaSelection;
    if (formula == left) {
        return;
    }
    if (formulaEntry(left).takesCoefficient) {
        coefficientOfFormula_[left] = coefficientField->text();
    }
    setFormulaSelection(formula);
    const FormulaEntry& chosen = formulaEntry(formula);
    const QString name = toQt(text(chosen.item));
    const QString label = toQt(text(chosen.coefficientLabel));
    if (fromTable) {
        statusLine->setText(tr("Formula %1: il valore preso è della sua tabella").arg(name));
        return;
    }
    if (!chosen.takesCoefficient) {
        statusLine->setText(tr("Formula %1: %2").arg(name, label));
        return;
    }
    const auto before = coefficientOfFormula_.find(formula);
    if (before != coefficientOfFormula_.end()) {
        coefficientField->setText(before->second);
        statusLine->setText(
            before->second.isEmpty()
                ? tr("Formula %1: %2 dai punti della sezione, come prima").arg(name, label)
                : tr("Formula %1: %2 = %3, come prima").arg(name, label, before->second));
    } else if (takesSectionN(formula, state_.SelectedSection.family)) {
        coefficientField->clear();
        statusLine->setText(tr("Formula %1: %2 dai punti della sezione").arg(name, label));
    } else {
        const QString usual = toQt(shortestDecimal(chosen.usual));
        coefficientField->setText(usual);
        statusLine->setText(
            tr("Formula %1: %2 = %3, il valore usuale di un collettore in calcestruzzo")
                .arg(name, label, usual));
    }
}

void MainWindow::convertField(QLineEdit* field, double fromPerSi, double toPerSi) {
    const auto value = parseDecimal(field->text().toStdString(), true);
    if (!value || fromPerSi == toPerSi) {
        return; // no number to convert: the text stays for the calculation to refuse
    }
    // twelve figures, written out as a person types them: what the user typed, without the
    // last bits of the division
    const double converted = QString::number(*value / fromPerSi * toPerSi, 'g', 12).toDouble();
    QString decimal = QString::number(converted, 'f', 15);
    while (decimal.endsWith(QLatin1Char('0'))) {
        decimal.chop(1);
    }
    if (decimal.endsWith(QLatin1Char('.'))) {
        decimal.chop(1);
    }
    field->setText(decimal);
}

void MainWindow::showUnits() {
    // the fields' labels name their units; the main window's own units keep their captions
    flowLabel->setText(
        state_.units.flow == FlowUnit::CubicMetres
            ? tr(" &portata in mc/s:")
            : tr(" &portata in %1:").arg(toQt(text(unitEntry(state_.units.flow).fieldLabel))));
    slopeLabel->setText(state_.units.slope == SlopeUnit::TenThousandths
                            ? tr(" pendenza &X 10000:")
                            : tr(" pendenza in %1 (&X):")
                                  .arg(toQt(text(unitEntry(state_.units.slope).fieldLabel))));
    flowLabel->adjustSize();
    slopeLabel->adjustSize();
}

void MainWindow::onFormulaChanged() {
    const FormulaEntry& formula = formulaEntry(state_.formulaSelection);
    coefficientLabel->setText(withLetter(toQt(text(formula.coefficientLabel)),
                                         tr("b", "keyboard letter of the coefficient's label")));
    coefficientLabel->adjustSize();
    // A formula without a coefficient (Pvc): the field keeps its text for the other formulas
    // but is out of use, and says what the formula works with instead.
    coefficientField->setEnabled(formula.takesCoefficient);
    coefficientField->setToolTip(toQt(text(formula.hint)));
}

void MainWindow::showSelectedSection() {
    auto indicator = [](QLabel* label, const QString& text, int size) {
        label->setText(text);
        label->setFont(QFont(QStringLiteral("Courier New"), size));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(p);
        label->adjustSize();
    };
    // An empty coefficient field leaves a surveyed section the n of its points (under Manning).
    coefficientField->setPlaceholderText(
        carriesManningN(state_.SelectedSection.family) ? tr("n dei punti") : QString());
    // the title names the family, in the chooser's order
    const QString titles[] = {tr("Sezione ovoidale:"), tr("Canale rettangolare:"),
                              tr("Canale trapezio:"),  tr("Tubazione:"),
                              tr("Sezione speciale:"), tr("Sezione rilevata:")};
    static_assert(std::size(titles) == SectionFamilyCount);
    indicator(sectionTitle, titles[static_cast<int>(state_.SelectedSection.family)],
              IndicatorTitleSize);
    indicator(sectionIndicator, toQt(describeSelectedSection(state_)), IndicatorTextSize);
}

void MainWindow::onCalculate() {
    calculate();
}

std::optional<SolvedState> MainWindow::calculate() {
    const CalculationFields fields{
        flowField->text().toStdString(), slopeField->text().toStdString(),
        depthField->text().toStdString(), coefficientField->text().toStdString()};
    const auto solved = varenzo::calcola(state_, fields, pane_, messages_);
    // the report's last line is its answer, the flow
    const int answer = resultsView->document()->blockCount() - 1;
    if (solved && detailsBox->isChecked()) {
        appendLines(pane_, hydraulicDetailsLines(selectedSectionDetails(state_, *solved),
                                                 state_.units.flow));
    }
    if (solved) {
        // the pane shows the report down to its answer, the details below it
        QTextCursor cursor(resultsView->document()->findBlockByNumber(answer));
        resultsView->setTextCursor(cursor);
        resultsView->ensureCursorVisible();
    }
    if (solved) {
        paneSubject_ = toQt(describeSelectedSection(state_));
    } else if (pane_.lines().empty()) {
        paneSubject_.clear();
    }
    return solved;
}

std::optional<CalculationSheet> MainWindow::calculatedSheet() {
    // What is saved or reported is what the fields ask now, solved as "Calcolo" solves it.
    const CalculationFields fields{
        flowField->text().toStdString(), slopeField->text().toStdString(),
        depthField->text().toStdString(), coefficientField->text().toStdString()};
    const auto solved = calculate();
    if (!solved) {
        return std::nullopt;
    }
    CalculationSheet sheet = sheetOfCalculation(state_, fields, *solved);
    if (sheet_) {
        // the same work, once more: its title and notes stay
        sheet.title = sheet_->title;
        sheet.notes = sheet_->notes;
    }
    return sheet;
}

QString MainWindow::chooseFile(bool save, const QString& filter, const QString& caption,
                               const QString& name) {
    sheetDialog->setWindowTitle(caption);
    sheetDialog->setNameFilter(filter);
    sheetDialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    sheetDialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // in the folder of the last sheet, a name of its own: an existing file is not proposed
    if (!sheetPath_.isEmpty()) {
        sheetDialog->setDirectory(QFileInfo(sheetPath_).absolutePath());
    }
    sheetDialog->selectFile(name);
    if (sheetDialog->exec() != QDialog::Accepted || sheetDialog->selectedFiles().isEmpty()) {
        return {};
    }
    return sheetDialog->selectedFiles().constFirst();
}

bool MainWindow::openSheet(const QString& path) {
    auto loaded = loadSheet(path.toStdString());
    if (const auto* refusal = std::get_if<std::string>(&loaded)) {
        messages_.showMessage(*refusal);
        return false;
    }
    // solved again on opening: the window shows no figure of an earlier computation
    const RecomputedSheet again = recomputedSheet(std::get<CalculationSheet>(loaded));
    const CalculationSheet& sheet = again.sheet;
    const auto differs = takeSheet(state_, sheet);
    // the controls follow the state; their signals would write back what it holds already
    const QSignalBlocker blockFlow(flowUnitBox), blockSlope(slopeUnitBox),
        blockTemperature(temperatureBox);
    flowUnitBox->setCurrentIndex(static_cast<int>(sheet.units.flow));
    slopeUnitBox->setCurrentIndex(static_cast<int>(sheet.units.slope));
    temperatureBox->setValue(sheet.waterTemperature);
    showUnits();
    formulaButtons->button(formulaIndex(sheet.roughness.formula))->setChecked(true);
    onFormulaChanged();
    const CalculationFields fields = sheetFields(sheet);
    flowField->setText(QString::fromStdString(fields.flow));
    slopeField->setText(QString::fromStdString(fields.slope));
    depthField->setText(QString::fromStdString(fields.depth));
    coefficientField->setText(QString::fromStdString(fields.coefficient));
    showSelectedSection();
    // the results as they are computed now
    pane_.clear();
    pane_.setFontSize(ReportFontSize);
    paneSubject_.clear();
    if (again.refusal.empty()) {
        paneSubject_ = sectionIndicator->text();
        appendLines(pane_, sheetReportLines(sheet, sheet.results));
        if (detailsBox->isChecked()) {
            appendLines(pane_,
                        hydraulicDetailsLines(
                            hydraulicDetails(sheet.section.shape, sheet.roughness, sheet.results),
                            sheet.units.flow));
        }
    }
    sheet_ = sheet;
    sheetPath_ = path;
    // what the file held when it was read, for the change check of a later save over it
    sheetBytes_ = readRegularFile(path.toStdString(), SheetFileLimit).bytes;
    rememberSheet(path);
    showSheetTitle();
    if (differs) {
        messages_.showMessage(*differs);
    }
    if (!again.refusal.empty()) {
        messages_.showMessage(again.refusal);
    } else if (!again.differing.empty()) {
        messages_.showMessage(differingMessage(again.differing) +
                              std::string(text(TextId::SheetShowsRecomputed)));
    }
    return true;
}

void MainWindow::onOpenSheet() {
    const QString path = chooseFile(false, tr("Calcoli (*.varenzo)"), tr("Apri calcolo"), {});
    if (!path.isEmpty()) {
        openSheet(path);
    }
}

void MainWindow::onSaveSheet() {
    saveSheetAsking(false, false);
}

void MainWindow::onSaveSheetWithTexts() {
    saveSheetAsking(true, true);
}

void MainWindow::onSaveSheetAs() {
    saveSheetAsking(false, true);
}

bool MainWindow::mayOverwriteSheet(const QString& path) {
    const FileRead now = readRegularFile(path.toStdString(), SheetFileLimit);
    if (now.status == FileReadStatus::Read && now.bytes == sheetBytes_) {
        return true;
    }
    // as the archives are saved: another program's change is not lost unasked
    const SaveAnswer answer =
        askSaveQuestion(this,
                        std::string(text(TextId::ArchiveFilePrefix)) + path.toStdString() +
                            std::string(text(TextId::SaveChangedOnDisk)),
                        true);
    if (answer == SaveAnswer::Reload) {
        openSheet(path);
    }
    return answer == SaveAnswer::Save;
}

void MainWindow::saveSheetAsking(bool askTexts, bool askFile) {
    auto sheet = calculatedSheet();
    if (!sheet) {
        return;
    }
    if (askTexts || sheet->title.empty()) {
        SheetTextsDialog texts(this);
        texts.titleField->setText(QString::fromStdString(sheet->title));
        texts.notesField->setPlainText(QString::fromStdString(sheet->notes));
        if (texts.exec() != QDialog::Accepted) {
            return;
        }
        sheet->title = texts.titleField->text().trimmed().toStdString();
        sheet->notes = texts.notesField->toPlainText().toStdString();
    }
    // Ctrl+S saves the sheet opened or saved last where it is; "Salva con nome" asks
    QString path = sheetPath_;
    if (askFile || path.isEmpty()) {
        path = chooseFile(true, tr("Calcoli (*.varenzo)"), tr("Salva calcolo"),
                          QString::fromStdString(sheet->title) + toQt(SheetExtension));
        if (path.isEmpty()) {
            return;
        }
        if (!path.endsWith(toQt(SheetExtension))) {
            path += toQt(SheetExtension);
        }
    } else if (!mayOverwriteSheet(path)) {
        return;
    }
    if (const auto error = saveSheet(path.toStdString(), *sheet)) {
        messages_.showMessage(*error);
        return;
    }
    sheetBytes_ = sheetJson(*sheet);
    sheet_ = std::move(sheet);
    sheetPath_ = path;
    rememberSheet(path);
    showSheetTitle();
}

void MainWindow::onPrintReport() {
    const auto sheet = calculatedSheet();
    if (!sheet) {
        return;
    }
    const auto printer = choosePrinter(toQt(sheetReportTitle(*sheet)), this);
    if (!printer) {
        return; // the user cancelled the dialog
    }
    if (!printPage(*printer, [&](DrawingSurface& page) { drawSheetReport(*sheet, page); })) {
        messages_.showMessage(printStartFailure(*printer));
    } else if (const auto failure = printJobFailure(*printer)) {
        messages_.showMessage(std::string(text(TextId::PrintFailed)) + "\n" + *failure);
    }
}

void MainWindow::onReportPdf() {
    const auto sheet = calculatedSheet();
    if (!sheet) {
        return;
    }
    QString path = chooseFile(true, tr("PDF (*.pdf)"), tr("Relazione in PDF"),
                              toQt(sheetReportTitle(*sheet)) + QStringLiteral(".pdf"));
    if (path.isEmpty()) {
        return;
    }
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    savePdfPage(
        path.toStdString(), sheetReportTitle(*sheet),
        [&](DrawingSurface& page) { drawSheetReport(*sheet, page); }, messages_);
}

void MainWindow::rememberSheet(const QString& path) {
    const std::string file = recentSheetsFile();
    if (file.empty()) {
        return;
    }
    // the list is a convenience: a list that cannot be kept is not worth a message
    writeRecentSheets(file, withRecentSheet(readRecentSheets(file),
                                            QFileInfo(path).absoluteFilePath().toStdString()));
}

void MainWindow::showRecentSheets() {
    recentMenu->clear();
    const std::string file = recentSheetsFile();
    const auto listed = file.empty() ? std::vector<std::string>{} : readRecentSheets(file);
    // a sheet deleted or moved since is no longer offered, nor kept
    std::vector<std::string> recent;
    std::ranges::copy_if(listed, std::back_inserter(recent), [](const std::string& path) {
        return QFileInfo(QString::fromStdString(path)).isFile();
    });
    if (recent.size() != listed.size()) {
        writeRecentSheets(file, recent);
    }
    if (recent.empty()) {
        recentMenu->addAction(tr("(nessun calcolo recente)"))->setEnabled(false);
    }
    int number = 0;
    for (const std::string& path : recent) {
        const QString name = QString::fromStdString(path);
        const QFileInfo info(name);
        // numbered for the keyboard; the folder in the tooltip tells sheets of one name apart
        QAction* item = recentMenu->addAction(
            QStringLiteral("&%1 %2")
                .arg(++number % 10)
                .arg(info.fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        item->setToolTip(QDir::toNativeSeparators(info.absolutePath()));
        connect(item, &QAction::triggered, this, [this, name] { openSheet(name); });
    }
}

void MainWindow::showSheetTitle() {
    const QString title = sheet_ && !sheet_->title.empty() ? QString::fromStdString(sheet_->title)
                                                           : QFileInfo(sheetPath_).fileName();
    setWindowTitle(title.isEmpty() ? baseTitle_ : title + QStringLiteral(" - ") + baseTitle_);
}

void MainWindow::onChooseSection() {
    const SectionSelection before = state_.SelectedSection;
    SectionChooser* chooser = windows_.chooser.get();
    if (chooser && chooser->exec() == QDialog::Accepted &&
        (before.family != state_.SelectedSection.family ||
         before.code != state_.SelectedSection.code) &&
        takesSectionN(state_.formulaSelection, state_.SelectedSection.family) &&
        !coefficientField->text().isEmpty()) {
        // a coefficient typed for another section would override the n of the points
        coefficientField->clear();
        statusLine->setText(tr("Sezione rilevata: il coefficiente è vuoto, valgono le n dei "
                               "suoi punti"));
    }
    showSelectedSection();
}

void MainWindow::openEditor(SectionEditorMode mode) {
    state_.EditorMode = mode;
    if (SectionEditor* editor = windows_.editor.get()) {
        editor->exec();
    }
    // the selected section may have been saved with other dimensions
    showSelectedSection();
}

void MainWindow::openViewer(ArchiveViewerMode mode) {
    state_.ViewerMode = mode;
    if (ArchiveViewer* viewer = windows_.viewer.get()) {
        viewer->exec();
    }
}

void MainWindow::onEditRectangular() {
    openEditor(SectionEditorMode::Rectangular);
}
void MainWindow::onEditTrapezoidal() {
    openEditor(SectionEditorMode::Trapezoidal);
}
void MainWindow::onEditSpecial() {
    openEditor(SectionEditorMode::Special);
}
void MainWindow::onEditSurveyed() {
    SurveyedEditor* editor = windows_.surveyedEditor.get();
    if (!editor) {
        return;
    }
    // The drawing shows the water at the depth typed here, when there is one.
    const auto depth = parseDecimal(depthField->text().toStdString(), true);
    editor->setWaterDepth(depth ? std::optional(*depth / 100.0) : std::nullopt);
    editor->exec();
    // the selected section's name may have changed
    showSelectedSection();
}

void MainWindow::onViewPipes() {
    openViewer(ArchiveViewerMode::Pipes);
}
void MainWindow::onViewOvoids() {
    openViewer(ArchiveViewerMode::Ovoids);
}

void MainWindow::onReset() {
    for (QLineEdit* e : {flowField, slopeField, depthField, coefficientField}) {
        e->clear();
    }
    pane_.clear();
    paneSubject_.clear();
}

void MainWindow::onPrint() {
    printResults(*resultsView->document(), paneSubject_, this, messages_);
}

void MainWindow::onWriteToAuthor() {
    if (MailWindow* mail = windows_.mail.get()) {
        mail->exec();
    }
}

void MainWindow::onGraph() {
    // The curve takes the coefficient in the field now, not the one of the last "Calcolo".
    if (!takeCoefficient(state_, coefficientField->text().toStdString(), messages_)) {
        return;
    }
    if (windows_.showGraph) {
        windows_.showGraph(this);
    }
}

void MainWindow::onHelp() {
    const std::string path = state_.dataPath(text(TextId::ManualDocument));
    ManualWindow* manual = windows_.manual.get();
    if (manual && !manual->showManual(QString::fromStdString(path))) {
        messages_.showMessage(std::string(text(TextId::ManualMissing)) + path);
    }
}

void MainWindow::onSizing() {
    SizingWindow* sizing = windows_.sizing.get();
    if (sizing && sizing->exec() == QDialog::Accepted) {
        // the window chose a pipe of the archive
        showSelectedSection();
    }
}

void MainWindow::onProfile() {
    if (windows_.showProfile) {
        windows_.showProfile(this);
    }
}

void MainWindow::onDemo() {
    // The examples give back the section, the formula and the coefficient they found; the
    // fields are not theirs.
    varenzo::dimostrativo(state_, pane_, messages_);
    // the pane holds the examples' sections, not the one selected
    paneSubject_ = tr("Esempi dimostrativi");
    showSelectedSection();
}

} // namespace varenzo
