#include "catalogue/ui/section_editor.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

#include "base/text_encoding.h"
#include "base/texts.h"
#include "catalogue/section_editor_layout.h"
#include "catalogue/ui/archive_save_question.h"
#include "catalogue/ui/immediate_cell_delegate.h"
#include "catalogue/ui/save_question.h"

namespace varenzo {

namespace {

constexpr int FontSize = 12;                    // points: the grid, the description and its label
constexpr int LastReachableSpecialSection = 25; // sections 26 to 50 are kept but not shown
constexpr int PageButtonIconSize = 32;          // pixels

void place(QWidget* w, const Rect& r) {
    w->setGeometry(r.left, r.top, r.width, r.height);
}

} // namespace

SectionEditor::SectionEditor(CatalogueState& state, QWidget* parent)
    : QDialog(parent), state_(state), messages_(this) {
    QFont font = this->font();
    font.setPointSize(FontSize);

    grid = new QTableWidget(this);
    grid->setFont(font);
    grid->setColumnCount(4);
    grid->verticalHeader()->hide(); // the first column holds the row numbers
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setItemDelegate(new ImmediateCellDelegate(grid));

    picture = new QLabel(this);
    picture->setScaledContents(true);

    exitButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("&Uscita"), this);
    nextButton = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QString(), this);
    previousButton = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), QString(), this);
    for (QPushButton* b : {exitButton, nextButton, previousButton}) {
        // Enter in a cell or in the description must not press a button and save.
        b->setAutoDefault(false);
    }
    for (QPushButton* b : {nextButton, previousButton}) {
        b->setIconSize(QSize(PageButtonIconSize, PageButtonIconSize));
    }
    connect(exitButton, &QPushButton::clicked, this, &SectionEditor::onExit);
    connect(nextButton, &QPushButton::clicked, this, &SectionEditor::onNext);
    connect(previousButton, &QPushButton::clicked, this, &SectionEditor::onPrevious);

    descriptionLabel = new QLabel(tr("Descrizione"), this);
    descriptionLabel->setFont(font);
    descriptionField = new QLineEdit(this);
    descriptionField->setFont(font);
    // No more than the archive keeps of a name, so that the limit shows while typing.
    descriptionField->setMaxLength(NameWidth);
    // A name is one line of the archive: a pasted line break becomes a space.
    connect(descriptionField, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString line = toQt(singleLine(text.toStdString()));
        if (line != text) {
            const int cursor = descriptionField->cursorPosition();
            descriptionField->setText(line);
            descriptionField->setCursorPosition(std::min(cursor, static_cast<int>(line.size())));
        }
    });
}

void SectionEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // a window coming back from the task bar is not a new opening
    if (!event->spontaneous()) {
        prepare();
    }
}

void SectionEditor::prepare() {
    CurrentSpecialSection = 1;
    const SectionEditorMode mode = state_.EditorMode;
    const bool special = mode == SectionEditorMode::Special;
    setWindowTitle(mode == SectionEditorMode::Trapezoidal
                       ? tr("Immissione dati sezione trapezia")
                       : tr("Immissione dati sezione rettangolare"));
    for (QWidget* w :
         {static_cast<QWidget*>(descriptionField), static_cast<QWidget*>(descriptionLabel),
          static_cast<QWidget*>(nextButton), static_cast<QWidget*>(previousButton)}) {
        w->setVisible(special);
    }
    coverScreen(this);
    layOut(mode);

    const int rows = editorRowCount(mode);
    grid->clearContents();
    grid->setRowCount(rows);
    const auto headers = editorHeaders(mode);
    grid->setHorizontalHeaderLabels(
        {toQt(headers[0]), toQt(headers[1]), toQt(headers[2]), toQt(headers[3])});
    for (int row = 1; row <= rows; ++row) {
        // The fixed first column: shaded like the header and not editable.
        auto* number = new QTableWidgetItem(toQt(editorRowNumber(row)));
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setBackground(palette().button());
        grid->setItem(row - 1, 0, number);
    }

    picture->setVisible(!special);
    if (!special) {
        // A missing picture leaves the frame empty; the grid is filled all the same.
        picture->setPixmap(QPixmap(toQt(state_.dataPath(mode == SectionEditorMode::Trapezoidal
                                                            ? texts::TrapezoidalPicture
                                                            : texts::RectangularPicture))));
    }

    // Both channel tables come from their files again, whatever the mode.
    loadChannelTables(state_, messages_);
    openedSpecial_ = state_.SectionTables.special;
    if (special) {
        showSpecialSection(CurrentSpecialSection);
    } else {
        const auto family = mode == SectionEditorMode::Trapezoidal ? SectionFamily::Trapezoidal
                                                                   : SectionFamily::Rectangular;
        for (int code = 1; code <= rows; ++code) {
            setGridRow(code, channelGridRow(*state_.SectionTables.channel(family, code)));
        }
        shownRows_ = gridRows(rows);
    }
    grid->setCurrentCell(0, 1);
}

void SectionEditor::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut(state_.EditorMode);
}

void SectionEditor::layOut(SectionEditorMode mode) {
    // over the window, which covers the screen's available area
    const SectionEditorLayout l = sectionEditorLayout(width(), height(), mode);
    place(grid, l.grid);
    for (int c = 0; c < 3; ++c) {
        grid->setColumnWidth(c, l.columns[static_cast<std::size_t>(c)]);
    }
    place(picture, l.picture);
    place(exitButton, l.exitButton);
    place(nextButton, l.nextButton);
    place(previousButton, l.previousButton);
    place(descriptionLabel, l.descriptionLabel);
    place(descriptionField, l.descriptionField);
}

void SectionEditor::setGridRow(int row, const GridRow& cells) {
    for (int c = 1; c <= 3; ++c) {
        auto* item = new QTableWidgetItem(toQt(cells[static_cast<std::size_t>(c - 1)]));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row - 1, c, item);
    }
}

std::vector<GridRow> SectionEditor::gridRows(int count) const {
    std::vector<GridRow> rows;
    for (int row = 1; row <= count; ++row) {
        rows.push_back(gridRow(row));
    }
    return rows;
}

bool SectionEditor::hasUnsavedChanges() const {
    const bool special = state_.EditorMode == SectionEditorMode::Special;
    return gridRows(editorRowCount(state_.EditorMode)) != shownRows_ ||
           (special && (descriptionField->text() != shownName_ ||
                        state_.SectionTables.special != openedSpecial_));
}

void SectionEditor::reject() {
    // the pages already turned went into the table: "No" takes them back too
    closeAskingToSave(
        this, hasUnsavedChanges(), [this] { onExit(); },
        [this] { state_.SectionTables.special = openedSpecial_; });
}

GridRow SectionEditor::gridRow(int row) const {
    GridRow cells;
    for (int c = 1; c <= 3; ++c) {
        const QTableWidgetItem* item = grid->item(row - 1, c);
        cells[static_cast<std::size_t>(c - 1)] = item ? item->text().toStdString() : std::string();
    }
    return cells;
}

bool SectionEditor::refusesUnstorable(std::span<const GridRow> rows) {
    std::optional<GridCell> cell = firstUnstorableCell(state_.EditorMode, rows);
    std::string message = cell ? unstorableCellMessage(state_.EditorMode, *cell) : std::string();
    // a special section's rows in use need every value: a perimeter left empty saves a 0
    if (!cell && state_.EditorMode == SectionEditorMode::Special) {
        cell = firstEmptySpecialCell(rows);
        message = cell ? emptySpecialCellMessage(*cell) : std::string();
    }
    if (!cell) {
        return false;
    }
    grid->setCurrentCell(cell->row - 1, cell->column);
    messages_.showMessage(message);
    return true;
}

void SectionEditor::showSpecialSection(int code) {
    const SpecialSection* section = state_.SectionTables.specialSection(code);
    if (!section) {
        return;
    }
    setWindowTitle(toQt(specialEditorCaption(code)));
    descriptionField->setText(toQt(section->name));
    for (int row = 1; row <= SpecialRowCount; ++row) {
        setGridRow(row, specialGridRow(section->rows[static_cast<std::size_t>(row - 1)]));
    }
    shownRows_ = gridRows(SpecialRowCount);
    shownName_ = descriptionField->text();
}

bool SectionEditor::storeSpecialSection(int code) {
    std::array<GridRow, SpecialRowCount> rows;
    for (int row = 1; row <= SpecialRowCount; ++row) {
        rows[static_cast<std::size_t>(row - 1)] = gridRow(row);
    }
    SpecialSection* section = state_.SectionTables.specialSection(code);
    if (!section || refusesUnstorable(rows)) {
        return false;
    }
    if (auto refused = refusedSpecialName(code, descriptionField->text().toStdString())) {
        descriptionField->setFocus();
        messages_.showMessage(*refused);
        return false;
    }
    storeSpecialPage(*section, descriptionField->text().toStdString(), rows);
    return true;
}

void SectionEditor::onNext() {
    if (storeSpecialSection(CurrentSpecialSection)) {
        CurrentSpecialSection = static_cast<std::uint16_t>(
            std::min(CurrentSpecialSection + 1, LastReachableSpecialSection));
        showSpecialSection(CurrentSpecialSection);
    }
}

void SectionEditor::onPrevious() {
    if (storeSpecialSection(CurrentSpecialSection)) {
        CurrentSpecialSection = static_cast<std::uint16_t>(std::max(CurrentSpecialSection - 1, 1));
        showSpecialSection(CurrentSpecialSection);
    }
}

void SectionEditor::onExit() {
    std::vector<std::string> lines;
    if (state_.EditorMode == SectionEditorMode::Special) {
        if (!storeSpecialSection(CurrentSpecialSection)) {
            return;
        }
        if (const auto refused = unstorableSpecialValue(state_.SectionTables.special)) {
            messages_.showMessage(*refused);
            return;
        }
        lines = specialFileLines(state_.SectionTables.special);
    } else {
        std::array<ChannelGridRow, ChannelCount> rows;
        for (int row = 1; row <= ChannelCount; ++row) {
            rows[static_cast<std::size_t>(row - 1)] = gridRow(row);
        }
        if (refusesUnstorable(rows)) {
            return;
        }
        if (const auto row = firstUnusableAngleRow(rows)) {
            grid->setCurrentCell(*row - 1, AngleColumn);
            messages_.showMessage(unusableAngleMessage(*row));
            return;
        }
        // The cells go to the file as they stand.
        lines = channelFileLines(rows);
    }
    const std::string_view archive = editorArchive(state_.EditorMode);
    switch (askBeforeSave(this, state_, archive, lines)) {
    case SaveAnswer::Cancel:
        return;
    case SaveAnswer::Reload:
        reload();
        return;
    case SaveAnswer::Save:
        break;
    }
    if (const auto error = saveArchive(state_, archive, lines)) {
        // The file keeps its old contents and the window its grid.
        messages_.showMessage(*error);
        return;
    }
    if (state_.EditorMode != SectionEditorMode::Special) {
        // The tables take the saved file at once, so that the chooser and the calculation use
        // what the archive holds.
        loadChannelTables(state_, messages_);
    }
    accept();
}

void SectionEditor::reload() {
    if (state_.EditorMode == SectionEditorMode::Special) {
        loadSpecialSections(state_, messages_);
        showSpecialSection(CurrentSpecialSection);
    } else {
        prepare(); // reads both channel files again and fills the grid
    }
}

} // namespace varenzo
