#include "app/ui/profile_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/number_format.h"
#include "base/texts.h"
#include "base/ui/qt_text.h"
#include "base/ui/results_printer.h"
#include "plot/long_profile_plot.h"
#include "plot/ui/plot_picture.h"
#include "plot/ui/qpainter_surface.h"

namespace varenzo {

namespace {

// The choices of the controls at the line's ends, in the upstream box's order; the downstream
// box has no default of its own.
enum EndChoice { ByDefault, Normal, Critical, Level };

// No line of reaches comes near this; a larger file is some other file.
constexpr std::uint64_t LineFileLimit = 16 << 20;

// What a box at one of the line's ends chooses: its items are the last of EndChoice.
EndChoice endChoice(const QComboBox* box) {
    return static_cast<EndChoice>(box->currentIndex() + Level + 1 - box->count());
}

} // namespace

LongProfileView::LongProfileView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(480, 250);
    setAutoFillBackground(false);
}

void LongProfileView::setProfile(const WaterProfile* profile,
                                 const std::vector<ProfileReach>* line) {
    profile_ = profile;
    line_ = line;
    update();
}

void LongProfileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!profile_ || !line_) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterSurface surface(painter);
    paintLongProfile(*profile_, *line_, surface);
}

ProfileWindow::ProfileWindow(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state), messages_(this) {
    setWindowTitle(tr("Profilo"));

    reachGrid = new QTableWidget(0, static_cast<int>(ProfileLineColumnCount));
    reachGrid->setHorizontalHeaderLabels(
        {tr("nome"), tr("sezione"), tr("lunghezza [m]"), tr("fondo monte [m]"),
         tr("fondo valle [m]"), tr("formula"), tr("coefficiente"), tr("portata [mc/s]"),
         tr("terreno monte [m]"), tr("terreno valle [m]"), tr("perdita k")});
    // the header names the CSV's column under its caption
    for (int c = 0; c < reachGrid->columnCount(); ++c) {
        reachGrid->horizontalHeaderItem(c)->setToolTip(toQt(ProfileLineColumns[c]));
    }
    reachGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    reachGrid->setMinimumHeight(120);
    addReachButton = new QPushButton(tr("&Nuovo tratto"));
    removeReachButton = new QPushButton(tr("&Elimina tratti"));
    openButton = new QPushButton(tr("&Apri CSV..."));
    saveButton = new QPushButton(tr("Sal&va CSV..."));
    auto* gridButtons = new QVBoxLayout;
    for (QPushButton* b : {addReachButton, removeReachButton, openButton, saveButton}) {
        gridButtons->addWidget(b);
    }
    gridButtons->addStretch(1);
    auto* reaches = new QGroupBox(tr("Tratti, da monte a valle"));
    auto* reachLayout = new QHBoxLayout(reaches);
    reachLayout->addWidget(reachGrid, 1);
    reachLayout->addLayout(gridButtons);

    // upstream the default hangs on the first reach's slope; downstream it is normal depth
    const auto endBox = [this](bool upstream) {
        auto* box = new QComboBox;
        if (upstream) {
            box->addItem(tr("critica se in forte pendenza, altrimenti uniforme"));
        }
        box->addItems(
            {tr("altezza di moto uniforme"), tr("altezza critica"), tr("livello idrico [m]")});
        return box;
    };
    downstreamBox = endBox(false);
    upstreamBox = endBox(true);
    downstreamLevelEdit = new QLineEdit;
    upstreamLevelEdit = new QLineEdit;
    stepEdit = new QLineEdit;
    stepEdit->setPlaceholderText(tr("automatico"));
    stepEdit->setToolTip(tr("vuoto: 10 m, al più 1/20 del tratto"));
    calculateButton = new QPushButton(tr("&Calcola"));
    auto* controls = new QGridLayout;
    const auto label = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    controls->addWidget(label(tr("controllo a va&lle:"), downstreamBox), 0, 0);
    controls->addWidget(downstreamBox, 0, 1);
    controls->addWidget(downstreamLevelEdit, 0, 2);
    controls->addWidget(label(tr("controllo a &monte:"), upstreamBox), 1, 0);
    controls->addWidget(upstreamBox, 1, 1);
    controls->addWidget(upstreamLevelEdit, 1, 2);
    controls->addWidget(label(tr("&passo [m]:"), stepEdit), 0, 3);
    controls->addWidget(stepEdit, 0, 4);
    controls->addWidget(calculateButton, 1, 4);
    controls->setColumnStretch(5, 1);

    drawing = new LongProfileView;
    stationTable = new QPlainTextEdit;
    stationTable->setReadOnly(true);
    stationTable->setLineWrapMode(QPlainTextEdit::NoWrap);
    stationTable->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* results = new QSplitter(Qt::Vertical);
    results->addWidget(drawing);
    results->addWidget(stationTable);
    // the drawing takes the room; the table scrolls
    results->setStretchFactor(0, 4);
    results->setStretchFactor(1, 1);
    stationTable->setMinimumHeight(100);

    printButton = new QPushButton(tr("&Stampa"));
    dxfButton = new QPushButton(tr("&DXF..."));
    pictureButton = new QPushButton(tr("&Immagine..."));
    closeButton = new QPushButton(tr("C&hiudi"));
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {printButton, dxfButton, pictureButton}) {
        commands->addWidget(b);
    }
    commands->addStretch(1);
    commands->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reaches, 1);
    layout->addLayout(controls);
    layout->addWidget(results, 4);
    layout->addLayout(commands);

    connect(addReachButton, &QPushButton::clicked, this, &ProfileWindow::onAddReach);
    connect(removeReachButton, &QPushButton::clicked, this, &ProfileWindow::onRemoveReaches);
    connect(openButton, &QPushButton::clicked, this, &ProfileWindow::onOpen);
    connect(saveButton, &QPushButton::clicked, this, &ProfileWindow::onSave);
    connect(calculateButton, &QPushButton::clicked, this, &ProfileWindow::onCalculate);
    connect(printButton, &QPushButton::clicked, this, &ProfileWindow::onPrint);
    connect(dxfButton, &QPushButton::clicked, this, &ProfileWindow::onSaveDxf);
    connect(pictureButton, &QPushButton::clicked, this, &ProfileWindow::onSavePicture);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // A spreadsheet's copy goes into the grid from its current cell.
    auto* paste = new QShortcut(QKeySequence::Paste, reachGrid);
    paste->setContext(Qt::WidgetWithChildrenShortcut);
    connect(paste, &QShortcut::activated, this, &ProfileWindow::onPaste);
    // A level is typed only where a level is chosen.
    for (auto [box, edit] : {std::pair{downstreamBox, downstreamLevelEdit},
                             std::pair{upstreamBox, upstreamLevelEdit}}) {
        edit->setEnabled(false);
        connect(box, &QComboBox::currentIndexChanged, edit,
                [box, edit] { edit->setEnabled(endChoice(box) == Level); });
        connect(box, &QComboBox::currentIndexChanged, this, &ProfileWindow::forgetProfile);
        connect(edit, &QLineEdit::textChanged, this, &ProfileWindow::forgetProfile);
        connect(edit, &QLineEdit::returnPressed, calculateButton, &QPushButton::click);
    }
    connect(stepEdit, &QLineEdit::textChanged, this, &ProfileWindow::forgetProfile);
    connect(stepEdit, &QLineEdit::returnPressed, calculateButton, &QPushButton::click);
    connect(reachGrid, &QTableWidget::cellChanged, this, &ProfileWindow::forgetProfile);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
    }
    forgetProfile();

    // the drawing wants all the room the screen has: maximised, as the main window
    const QRect area = screen()->availableGeometry();
    resize(area.width() * 4 / 5, area.height() * 4 / 5);
    setWindowState(windowState() | Qt::WindowMaximized);
}

QString ProfileWindow::askFile(FileQuestion question, const QString& suggested) {
    if (chooseFile_) {
        return chooseFile_(question, suggested);
    }
    // Qt's own dialog, the same on every desktop; it asks before it replaces a file.
    struct Asked {
        QString title;
        QStringList filters;
        QString suffix; // given to a name typed without one; none: an existing file is opened
    };
    const Asked asked =
        question == FileQuestion::OpenLine
            ? Asked{tr("Apri la linea dei tratti"),
                    {tr("linee di tratti (*.csv)"), tr("tutti i file (*)")},
                    {}}
        : question == FileQuestion::SaveLine
            ? Asked{tr("Salva la linea dei tratti"), {tr("linee di tratti (*.csv)")}, "csv"}
        : question == FileQuestion::SaveDxf
            // the graph window's rule: ".DXF" given to a name without ".dxf"
            ? Asked{tr("Salva il profilo come DXF"), {tr("disegni DXF (*.dxf)")}, "DXF"}
            : Asked{tr("Salva il profilo come immagine"),
                    {tr("immagini PNG (*.png)"), tr("pagine PDF (*.pdf)")},
                    "png"};
    QFileDialog dialog(this, asked.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(asked.filters);
    if (asked.suffix.isEmpty()) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(asked.suffix);
    }
    // a name typed without its extension takes the kind of file chosen
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const qsizetype dot = filter.lastIndexOf(QStringLiteral("*."));
        if (dot >= 0 && filter.endsWith(QLatin1Char(')'))) {
            dialog.setDefaultSuffix(filter.mid(dot + 2, filter.size() - dot - 3));
        }
    });
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

ProfileLineCells ProfileWindow::gridCells() const {
    ProfileLineCells cells;
    cells.decimalComma = true; // typed as in the main window's fields
    for (int r = 0; r < reachGrid->rowCount(); ++r) {
        ProfileLineCells::Row row;
        bool blank = true;
        for (int c = 0; c < reachGrid->columnCount(); ++c) {
            const QTableWidgetItem* item = reachGrid->item(r, c);
            row[c] = item ? item->text().trimmed().toStdString() : std::string();
            blank = blank && row[c].empty();
        }
        if (!blank) {
            cells.rows.push_back(std::move(row));
            cells.lines.push_back(r + 1);
        }
    }
    return cells;
}

void ProfileWindow::showCells(const ProfileLineCells& cells) {
    const QSignalBlocker quiet(reachGrid);
    reachGrid->setRowCount(static_cast<int>(cells.rows.size()));
    for (int r = 0; r < reachGrid->rowCount(); ++r) {
        for (int c = 0; c < reachGrid->columnCount(); ++c) {
            reachGrid->setItem(r, c, new QTableWidgetItem(toQt(cells.rows[r][c])));
        }
    }
    forgetProfile();
}

void ProfileWindow::forgetProfile() {
    profile_.reset();
    drawing->setProfile(nullptr, nullptr);
    stationTable->clear();
    for (QPushButton* b : {printButton, dxfButton, pictureButton}) {
        b->setEnabled(false);
    }
}

void ProfileWindow::onOpen() {
    const QString file = askFile(FileQuestion::OpenLine, lineFile_);
    if (file.isEmpty()) {
        return;
    }
    const std::string path = file.toStdString();
    const FileRead content = readRegularFile(path, LineFileLimit);
    if (content.status != FileReadStatus::Read) {
        messages_.showMessage(readRefusal(path, content));
        return;
    }
    std::istringstream in(content.bytes);
    auto read = readProfileLineCells(in);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        messages_.showMessage(path + ": " + *refusal);
        return;
    }
    lineFile_ = file;
    showCells(std::get<ProfileLineCells>(read));
}

void ProfileWindow::onSave() {
    const QString file = askFile(FileQuestion::SaveLine, lineFile_);
    if (file.isEmpty()) {
        return;
    }
    if (const auto error = writeFileAtomically(file.toStdString(), profileLineCsv(gridCells()))) {
        messages_.showMessage(*error);
        return;
    }
    lineFile_ = file;
}

void ProfileWindow::onAddReach() {
    const int row =
        reachGrid->currentRow() < 0 ? reachGrid->rowCount() : reachGrid->currentRow() + 1;
    reachGrid->insertRow(row);
    reachGrid->setCurrentCell(row, 0);
    forgetProfile();
}

void ProfileWindow::onRemoveReaches() {
    QList<int> rows;
    for (const QTableWidgetSelectionRange& range : reachGrid->selectedRanges()) {
        for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
            rows.append(r);
        }
    }
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int r : rows) {
        reachGrid->removeRow(r);
    }
    forgetProfile();
}

void ProfileWindow::onPaste() {
    const auto cells = tabSeparatedCells(QApplication::clipboard()->text().toStdString());
    const int top = std::max(0, reachGrid->currentRow());
    const int left = std::max(0, reachGrid->currentColumn());
    const QSignalBlocker quiet(reachGrid);
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const int row = top + static_cast<int>(r);
        if (row >= reachGrid->rowCount()) {
            reachGrid->setRowCount(row + 1);
        }
        for (std::size_t c = 0; c < cells[r].size(); ++c) {
            const int column = left + static_cast<int>(c);
            if (column < reachGrid->columnCount()) {
                reachGrid->setItem(row, column, new QTableWidgetItem(toQt(cells[r][c])));
            }
        }
    }
    forgetProfile();
}

std::optional<ProfileOptions> ProfileWindow::readOptions() {
    ProfileOptions options;
    // the control a box and its level field give; nothing after the message refusing the level
    const auto control = [this](EndChoice choice, const QLineEdit* level,
                                const QString& notANumber) -> std::optional<ProfileControl> {
        if (choice == Normal) {
            return ProfileControl{ControlKind::Normal, 0.0};
        }
        if (choice == Critical) {
            return ProfileControl{ControlKind::Critical, 0.0};
        }
        const auto value = parseDecimal(level->text().toStdString(), true);
        if (!value) {
            messages_.showMessage(notANumber.toStdString());
            return std::nullopt;
        }
        return ProfileControl{ControlKind::Level, *value};
    };
    const auto downstream = control(endChoice(downstreamBox), downstreamLevelEdit,
                                    tr("livello di valle non numerico!"));
    if (!downstream) {
        return std::nullopt;
    }
    options.downstream = *downstream;
    if (endChoice(upstreamBox) != ByDefault) {
        options.upstream = control(endChoice(upstreamBox), upstreamLevelEdit,
                                   tr("livello di monte non numerico!"));
        if (!options.upstream) {
            return std::nullopt;
        }
    }
    if (!stepEdit->text().trimmed().isEmpty()) {
        const auto step = parseDecimal(stepEdit->text().toStdString(), true);
        if (!step || !(*step > 0.0)) {
            messages_.showMessage(text(TextId::ProfileStepNotPositive));
            return std::nullopt;
        }
        options.step = step;
    }
    return options;
}

void ProfileWindow::onCalculate() {
    forgetProfile();
    const auto options = readOptions();
    if (!options) {
        return;
    }
    // the files of surveyed sections are named beside the line's own file, when it has one
    const std::filesystem::path filesFolder =
        lineFile_.isEmpty() ? std::filesystem::path()
                            : std::filesystem::path(lineFile_.toStdString()).parent_path();
    auto read = profileReaches(state_.SectionTables, gridCells(), filesFolder);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        messages_.showMessage(*refusal);
        return;
    }
    line_ = std::get<std::vector<ProfileReach>>(std::move(read));
    // the water of the main window's calculations
    for (ProfileReach& reach : line_) {
        reach.roughness.waterTemperature = state_.waterTemperature;
    }
    ProfileResult result = computeWaterProfile(line_, *options);
    if (!result.profile) {
        messages_.showMessage(result.refusal);
        return;
    }
    profile_ = std::move(result.profile);
    QStringList table;
    for (const std::string& l : profileTable(*profile_, line_)) {
        table.append(toQt(l));
    }
    stationTable->setPlainText(table.join(QLatin1Char('\n')));
    drawing->setProfile(&*profile_, &line_);
    for (QPushButton* b : {printButton, dxfButton, pictureButton}) {
        b->setEnabled(true);
    }
}

void ProfileWindow::onPrint() {
    if (!profile_) {
        return;
    }
    const QString title = toQt(text(TextId::ProfileDrawingTitle));
    const auto printer = choosePrinter(title, this);
    if (!printer) {
        return; // the user cancelled the dialog
    }
    printer->setPageOrientation(QPageLayout::Landscape);
    const auto draw = [this](DrawingSurface& page) { paintLongProfile(*profile_, line_, page); };
    if (!printPage(*printer, draw)) {
        messages_.showMessage(printStartFailure(*printer));
    } else if (const auto failure = printJobFailure(*printer)) {
        messages_.showMessage(std::string(text(TextId::PrintFailed)) + "\n" + *failure);
    }
}

void ProfileWindow::onSaveDxf() {
    if (!profile_) {
        return;
    }
    const QString file = askFile(FileQuestion::SaveDxf, {});
    if (!file.isEmpty()) {
        writeLongProfileDxf(*profile_, line_, file.toStdString(), messages_);
    }
}

void ProfileWindow::onSavePicture() {
    if (!profile_) {
        return;
    }
    const QString file = askFile(FileQuestion::SavePicture, {});
    if (file.isEmpty()) {
        return;
    }
    const PictureFormat format = file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                                     ? PictureFormat::Pdf
                                     : PictureFormat::Png;
    saveLongProfilePicture(*profile_, line_, file.toStdString(), format, messages_);
}

} // namespace varenzo
