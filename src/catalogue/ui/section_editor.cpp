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

TForm4::TForm4(CatalogueState& state, QWidget* parent)
    : QDialog(parent), state_(state), messages_(this) {
    QFont font = this->font();
    font.setPointSize(FontSize);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setFont(font);
    StringGrid1->setColumnCount(4);
    StringGrid1->verticalHeader()->hide(); // the first column holds the row numbers
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setItemDelegate(new ImmediateCellDelegate(StringGrid1));

    Image1 = new QLabel(this);
    Image1->setScaledContents(true);

    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("&Uscita"), this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QString(), this);
    BitBtn3 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), QString(), this);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
        // Enter in a cell or in the description must not press a button and save.
        b->setAutoDefault(false);
    }
    for (QPushButton* b : {BitBtn2, BitBtn3}) {
        b->setIconSize(QSize(PageButtonIconSize, PageButtonIconSize));
    }
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::fine);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm4::aumenta);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm4::diminuisci);

    Label1 = new QLabel(tr("Descrizione"), this);
    Label1->setFont(font);
    Edit1 = new QLineEdit(this);
    Edit1->setFont(font);
    // No more than the archive keeps of a name, so that the limit shows while typing.
    Edit1->setMaxLength(NameWidth);
    // A name is one line of the archive: a pasted line break becomes a space.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString line = toQt(singleLine(text.toStdString()));
        if (line != text) {
            const int cursor = Edit1->cursorPosition();
            Edit1->setText(line);
            Edit1->setCursorPosition(std::min(cursor, static_cast<int>(line.size())));
        }
    });
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // a window coming back from the task bar is not a new opening
    if (!event->spontaneous()) {
        inizia();
    }
}

void TForm4::inizia() {
    CurrentSpecialSection = 1;
    const SectionEditorMode mode = state_.EditorMode;
    const bool special = mode == SectionEditorMode::Special;
    setWindowTitle(mode == SectionEditorMode::Trapezoidal
                       ? tr("Immissione dati sezione trapezia")
                       : tr("Immissione dati sezione rettangolare"));
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(BitBtn3)}) {
        w->setVisible(special);
    }
    layOut(mode);

    const int rows = editorRowCount(mode);
    StringGrid1->clearContents();
    StringGrid1->setRowCount(rows);
    const auto headers = editorHeaders(mode);
    StringGrid1->setHorizontalHeaderLabels(
        {toQt(headers[0]), toQt(headers[1]), toQt(headers[2]), toQt(headers[3])});
    for (int row = 1; row <= rows; ++row) {
        // The fixed first column: shaded like the header and not editable.
        auto* number = new QTableWidgetItem(toQt(editorRowNumber(row)));
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setBackground(palette().button());
        StringGrid1->setItem(row - 1, 0, number);
    }

    Image1->setVisible(!special);
    if (!special) {
        // A missing picture leaves the frame empty; the grid is filled all the same.
        Image1->setPixmap(QPixmap(toQt(state_.dataPath(mode == SectionEditorMode::Trapezoidal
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
    StringGrid1->setCurrentCell(0, 1);
}

void TForm4::layOut(SectionEditorMode mode) {
    const QRect screen = this->screen()->geometry();
    const SectionEditorLayout l = sectionEditorLayout(screen.width(), screen.height(), mode);
    setGeometry(screen.left() + l.window.left, screen.top() + l.window.top, l.window.width,
                l.window.height);
    place(StringGrid1, l.grid);
    for (int c = 0; c < 3; ++c) {
        StringGrid1->setColumnWidth(c, l.columns[static_cast<std::size_t>(c)]);
    }
    place(Image1, l.picture);
    place(BitBtn1, l.exitButton);
    place(BitBtn2, l.nextButton);
    place(BitBtn3, l.previousButton);
    place(Label1, l.descriptionLabel);
    place(Edit1, l.descriptionEdit);
}

void TForm4::setGridRow(int row, const GridRow& cells) {
    for (int c = 1; c <= 3; ++c) {
        auto* item = new QTableWidgetItem(toQt(cells[static_cast<std::size_t>(c - 1)]));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StringGrid1->setItem(row - 1, c, item);
    }
}

std::vector<GridRow> TForm4::gridRows(int count) const {
    std::vector<GridRow> rows;
    for (int row = 1; row <= count; ++row) {
        rows.push_back(gridRow(row));
    }
    return rows;
}

bool TForm4::hasUnsavedChanges() const {
    const bool special = state_.EditorMode == SectionEditorMode::Special;
    return gridRows(editorRowCount(state_.EditorMode)) != shownRows_ ||
           (special &&
            (Edit1->text() != shownName_ || state_.SectionTables.special != openedSpecial_));
}

void TForm4::reject() {
    // the pages already turned went into the table: "No" takes them back too
    closeAskingToSave(
        this, hasUnsavedChanges(), [this] { fine(); },
        [this] { state_.SectionTables.special = openedSpecial_; });
}

GridRow TForm4::gridRow(int row) const {
    GridRow cells;
    for (int c = 1; c <= 3; ++c) {
        const QTableWidgetItem* item = StringGrid1->item(row - 1, c);
        cells[static_cast<std::size_t>(c - 1)] = item ? item->text().toStdString() : std::string();
    }
    return cells;
}

bool TForm4::refusesUnstorable(std::span<const GridRow> rows) {
    const std::optional<GridCell> cell = firstUnstorableCell(state_.EditorMode, rows);
    if (!cell) {
        return false;
    }
    StringGrid1->setCurrentCell(cell->row - 1, cell->column);
    messages_.showMessage(unstorableCellMessage(state_.EditorMode, *cell));
    return true;
}

void TForm4::showSpecialSection(int code) {
    const SpecialSection* section = state_.SectionTables.specialSection(code);
    if (!section) {
        return;
    }
    setWindowTitle(toQt(specialEditorCaption(code)));
    Edit1->setText(toQt(section->name));
    for (int row = 1; row <= SpecialRowCount; ++row) {
        setGridRow(row, specialGridRow(section->rows[static_cast<std::size_t>(row - 1)]));
    }
    shownRows_ = gridRows(SpecialRowCount);
    shownName_ = Edit1->text();
}

bool TForm4::storeSpecialSection(int code) {
    std::array<GridRow, SpecialRowCount> rows;
    for (int row = 1; row <= SpecialRowCount; ++row) {
        rows[static_cast<std::size_t>(row - 1)] = gridRow(row);
    }
    SpecialSection* section = state_.SectionTables.specialSection(code);
    if (!section || refusesUnstorable(rows)) {
        return false;
    }
    if (auto refused = refusedSpecialName(code, Edit1->text().toStdString())) {
        Edit1->setFocus();
        messages_.showMessage(*refused);
        return false;
    }
    storeSpecialPage(*section, Edit1->text().toStdString(), rows);
    return true;
}

void TForm4::aumenta() {
    if (storeSpecialSection(CurrentSpecialSection)) {
        CurrentSpecialSection = static_cast<std::uint16_t>(
            std::min(CurrentSpecialSection + 1, LastReachableSpecialSection));
        showSpecialSection(CurrentSpecialSection);
    }
}

void TForm4::diminuisci() {
    if (storeSpecialSection(CurrentSpecialSection)) {
        CurrentSpecialSection = static_cast<std::uint16_t>(std::max(CurrentSpecialSection - 1, 1));
        showSpecialSection(CurrentSpecialSection);
    }
}

void TForm4::fine() {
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
            StringGrid1->setCurrentCell(*row - 1, AngleColumn);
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

void TForm4::reload() {
    if (state_.EditorMode == SectionEditorMode::Special) {
        loadSpecialSections(state_, messages_);
        showSpecialSection(CurrentSpecialSection);
    } else {
        inizia(); // reads both channel files again and fills the grid
    }
}

} // namespace varenzo
