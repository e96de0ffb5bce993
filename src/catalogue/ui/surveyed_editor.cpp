#include "catalogue/ui/surveyed_editor.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

#include "base/number_format.h"
#include "base/screen_layout.h"
#include "base/texts.h"
#include "catalogue/archive_files.h"
#include "catalogue/surveyed_editor_grid.h"
#include "catalogue/ui/archive_save_question.h"
#include "catalogue/ui/immediate_cell_delegate.h"
#include "catalogue/ui/save_question.h"

namespace varenzo {

namespace {

constexpr int FontSize = 12;   // points: the grid and the name
constexpr int Margin = 30;     // pixels round the drawing
constexpr int PointRadius = 3; // pixels

void place(QWidget* w, const Rect& r) {
    w->setGeometry(r.left, r.top, r.width, r.height);
}

} // namespace

void SurveyedSectionView::setPoints(std::vector<SurveyPoint> points) {
    points_ = std::move(points);
    update();
}

void SurveyedSectionView::setWaterDepth(std::optional<double> depth) {
    depth_ = depth;
    update();
}

void SurveyedSectionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (points_.size() < 2) {
        return;
    }
    const auto [left, right] = std::ranges::minmax(points_, {}, &SurveyPoint::station);
    const auto [low, high] = std::ranges::minmax(points_, {}, &SurveyPoint::elevation);
    const double spanX = std::max(right.station - left.station, 1e-6);
    const double spanZ = std::max(high.elevation - low.elevation, 1e-6);
    const int width = std::max(this->width() - 2 * Margin, 1);
    const int height = std::max(this->height() - 2 * Margin, 1);
    // The same scale both ways, so that the section keeps its shape.
    const double scale = std::min(width / spanX, height / spanZ);
    const double originX = Margin + (width - spanX * scale) / 2.0;
    const double originY = Margin + (height + spanZ * scale) / 2.0;
    const auto at = [&](double x, double z) {
        return QPointF(originX + (x - left.station) * scale, originY - (z - low.elevation) * scale);
    };
    painter.setRenderHint(QPainter::Antialiasing);

    // The channel is the polygon of the points closed along the top; the water is its part below
    // the level, every wet part of it.
    QPainterPath channel(at(points_.front().station, points_.front().elevation));
    for (const SurveyPoint& p : points_) {
        channel.lineTo(at(p.station, p.elevation));
    }
    channel.lineTo(at(points_.back().station, high.elevation + spanZ));
    channel.lineTo(at(points_.front().station, high.elevation + spanZ));
    channel.closeSubpath();
    if (depth_ && *depth_ > 0.0) {
        const QPointF level = at(left.station, low.elevation + *depth_);
        QPainterPath below;
        below.addRect(QRectF(QPointF(0.0, level.y()), QPointF(this->width(), this->height())));
        const QPainterPath water = channel.intersected(below);
        painter.fillPath(water, QColor(120, 180, 255));
        painter.setPen(QPen(QColor(0, 70, 200), 2));
        // the surface over the water only, not through an island standing out of it
        const QRectF wet = water.boundingRect();
        painter.setClipPath(channel);
        painter.drawLine(QPointF(wet.left(), level.y()), QPointF(wet.right(), level.y()));
        painter.setClipping(false);
        painter.drawText(QPointF(Margin / 2.0, this->height() - Margin / 2.0),
                         tr("altezza d'acqua [cm]: ") + toQt(fixedField(100.0 * *depth_, 0, 1)));
    }
    // The dividing lines of the parts, at the stations where n changes.
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
        if (points_[i].n != points_[i - 1].n) {
            const QPointF foot = at(points_[i].station, points_[i].elevation);
            painter.drawLine(foot, QPointF(foot.x(), Margin / 2.0));
        }
    }
    painter.setPen(QPen(QColor(120, 70, 20), 3));
    QPolygonF ground;
    for (const SurveyPoint& p : points_) {
        ground << at(p.station, p.elevation);
    }
    painter.drawPolyline(ground);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    for (const QPointF& p : ground) {
        painter.drawEllipse(p, PointRadius, PointRadius);
    }
}

SurveyedEditor::SurveyedEditor(CatalogueState& state, QWidget* parent)
    : QDialog(parent), state_(state), messages_(this) {
    QFont font = this->font();
    font.setPointSize(FontSize);

    grid = new QTableWidget(this);
    grid->setFont(font);
    grid->setColumnCount(3);
    const auto headers = surveyedEditorHeaders();
    grid->setHorizontalHeaderLabels({toQt(headers[0]), toQt(headers[1]), toQt(headers[2])});
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setItemDelegate(new ImmediateCellDelegate(grid));
    connect(grid, &QTableWidget::cellChanged, this, &SurveyedEditor::redraw);

    drawing = new SurveyedSectionView(this);

    nameLabel = new QLabel(tr("Descrizione"), this);
    nameLabel->setFont(font);
    nameEdit = new QLineEdit(this);
    nameEdit->setFont(font);
    nameEdit->setMaxLength(SurveyedNameWidth);

    addButton = new QPushButton(tr("&Aggiungi punto"), this);
    removeButton = new QPushButton(tr("&Togli punto"), this);
    previousButton = new QPushButton(style()->standardIcon(QStyle::SP_ArrowLeft), QString(), this);
    nextButton = new QPushButton(style()->standardIcon(QStyle::SP_ArrowRight), QString(), this);
    exitButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("&Uscita"), this);
    for (QPushButton* b : {addButton, removeButton, previousButton, nextButton, exitButton}) {
        // Enter in a cell or in the name must not press a button and save.
        b->setAutoDefault(false);
    }
    connect(addButton, &QPushButton::clicked, this, &SurveyedEditor::onAddRow);
    connect(removeButton, &QPushButton::clicked, this, &SurveyedEditor::onRemoveRow);
    connect(previousButton, &QPushButton::clicked, this, &SurveyedEditor::onPrevious);
    connect(nextButton, &QPushButton::clicked, this, &SurveyedEditor::onNext);
    connect(exitButton, &QPushButton::clicked, this, &SurveyedEditor::onExit);
}

void SurveyedEditor::setWaterDepth(std::optional<double> depth) {
    drawing->setWaterDepth(depth);
}

void SurveyedEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // a window coming back from the task bar is not a new opening
    if (!event->spontaneous()) {
        prepare();
    }
}

void SurveyedEditor::prepare() {
    layOut(coverScreen(this));
    // The editor opens on the selected surveyed section, or on the first.
    const SectionSelection& selected = state_.SelectedSection;
    current_ = selected.family == SectionFamily::Surveyed && selected.code >= 1 &&
                       selected.code <= SurveyedCount
                   ? selected.code
                   : 1;
    openedTable_ = state_.SectionTables.surveyed;
    showSection(current_);
}

void SurveyedEditor::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut(size());
}

void SurveyedEditor::layOut(QSize size) {
    const int W = size.width();
    const int H = size.height();
    const Rect gridRect{5, 5, part(0.35, W), part(0.75, H)};
    const int buttonHeight = part(0.06, H);
    const Rect name{5, gridRect.bottom() + 8, part(0.12, W), buttonHeight};
    const Rect nameField{name.right() + 5, name.top, part(0.4, W), buttonHeight};
    place(grid, gridRect);
    place(drawing, {gridRect.right() + 10, 5, W - gridRect.right() - 20, gridRect.height});
    place(nameLabel, name);
    place(nameEdit, nameField);
    const int rowTop = name.bottom() + 8;
    const int buttonWidth = part(0.15, W);
    QPushButton* row[] = {addButton, removeButton, previousButton, nextButton, exitButton};
    for (int i = 0; i < 5; ++i) {
        place(row[i], {5 + i * (buttonWidth + 8), rowTop, buttonWidth, buttonHeight});
    }
}

void SurveyedEditor::setRow(int row, const GridRow& cells) {
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(toQt(cells[static_cast<std::size_t>(c)]));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
}

std::vector<GridRow> SurveyedEditor::gridRows() const {
    std::vector<GridRow> rows(static_cast<std::size_t>(grid->rowCount()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < 3; ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                item ? item->text().toStdString() : std::string();
        }
    }
    return rows;
}

void SurveyedEditor::redraw() {
    drawing->setPoints(readablePoints(gridRows()));
}

void SurveyedEditor::showSection(int code) {
    const SurveyedSection* section = state_.SectionTables.surveyedSection(code);
    if (!section) {
        return;
    }
    setWindowTitle(toQt(surveyedEditorCaption(code)));
    nameEdit->setText(toQt(section->name));
    const QSignalBlocker quiet(grid);
    grid->clearContents();
    const auto& points = section->shape.points();
    grid->setRowCount(static_cast<int>(points.size()));
    for (std::size_t r = 0; r < points.size(); ++r) {
        setRow(static_cast<int>(r), surveyPointRow(points[r]));
    }
    shownRows_ = gridRows();
    shownName_ = nameEdit->text();
    redraw();
}

bool SurveyedEditor::hasUnsavedChanges() const {
    return gridRows() != shownRows_ || nameEdit->text() != shownName_ ||
           state_.SectionTables.surveyed != openedTable_;
}

void SurveyedEditor::reject() {
    // the pages already turned went into the table: "No" takes them back too
    closeAskingToSave(
        this, hasUnsavedChanges(), [this] { onExit(); },
        [this] { state_.SectionTables.surveyed = openedTable_; });
}

bool SurveyedEditor::storeSection(int code) {
    SurveyedSection* section = state_.SectionTables.surveyedSection(code);
    if (!section) {
        return false;
    }
    auto page = readSurveyedPage(gridRows());
    if (const auto* refusal = std::get_if<SurveyedPageRefusal>(&page)) {
        grid->setCurrentCell(refusal->cell.row - 1, refusal->cell.column - 1);
        messages_.showMessage(refusal->message);
        return false;
    }
    const std::string name = nameEdit->text().toStdString();
    if (auto refused = refusedSpecialName(code, name)) {
        nameEdit->setFocus();
        messages_.showMessage(*refused);
        return false;
    }
    storeSurveyedPage(*section, name, std::get<std::vector<SurveyPoint>>(std::move(page)));
    return true;
}

void SurveyedEditor::onAddRow() {
    if (grid->rowCount() >= SurveyPointsMax) {
        messages_.showMessage(text(TextId::SurveyPointCount));
        return;
    }
    // The new row goes below the current one and starts as a copy of it, so that only what
    // differs needs typing.
    const int current = grid->currentRow();
    const int row = current < 0 ? grid->rowCount() : current + 1;
    const auto rows = gridRows();
    grid->insertRow(row);
    if (current >= 0) {
        const QSignalBlocker quiet(grid);
        setRow(row, rows[static_cast<std::size_t>(current)]);
    }
    grid->setCurrentCell(row, 0);
    redraw();
}

void SurveyedEditor::onRemoveRow() {
    const int row = grid->currentRow();
    if (row < 0) {
        return;
    }
    grid->removeRow(row);
    redraw();
}

void SurveyedEditor::onPrevious() {
    if (storeSection(current_)) {
        current_ = std::max(current_ - 1, 1);
        showSection(current_);
    }
}

void SurveyedEditor::onNext() {
    if (storeSection(current_)) {
        current_ = std::min(current_ + 1, SurveyedCount);
        showSection(current_);
    }
}

void SurveyedEditor::onExit() {
    if (!storeSection(current_)) {
        return;
    }
    const auto lines = surveyedFileLines(state_.SectionTables.surveyed);
    switch (askBeforeSave(this, state_, texts::SurveyedFile, lines)) {
    case SaveAnswer::Cancel:
        return;
    case SaveAnswer::Reload:
        // the file again, dropping the edits
        loadSurveyedSections(state_, messages_);
        showSection(current_);
        return;
    case SaveAnswer::Save:
        break;
    }
    if (const auto error = saveArchive(state_, texts::SurveyedFile, lines)) {
        // The file keeps its old contents and the window its page.
        messages_.showMessage(*error);
        return;
    }
    accept();
}

} // namespace varenzo
