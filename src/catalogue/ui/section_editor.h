#pragma once
#include <QDialog>
#include <cstdint>
#include <span>
#include <vector>

#include "base/ui/qt_user_interface.h"
#include "catalogue/section_editor_grid.h"
#include "catalogue/section_tables.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace varenzo {

// The section editor: the rectangular, trapezoidal or special sections, as EditorMode says,
// in a grid, written to their archive by "&Uscita". Closed otherwise (Escape, the close box)
// with changes not saved, it asks whether to save them; not saving them leaves the tables as
// they were when it opened, so that the calculation uses what the archive holds.
class SectionEditor : public QDialog {
    Q_OBJECT
  public:
    SectionEditor(CatalogueState& state, QWidget* parent = nullptr);

    // Special mode: shows special section `code` (caption, description, rows 1 to 20).
    void showSpecialSection(int code);
    // Special mode: copies the page into special section `code`. When a cell would not read
    // back as typed it says which, stores nothing and returns false.
    bool storeSpecialSection(int code);
    // The special section on the page, 1 to 25.
    std::uint16_t currentSpecialSection() const { return CurrentSpecialSection; }

    QTableWidget* grid; // row r of the table is grid row r + 1, under the header
    QLabel* picture;
    QPushButton *exitButton, *nextButton, *previousButton;
    QLabel* descriptionLabel;
    QLineEdit* descriptionField;

  public slots:
    void onExit();
    void onNext();
    void onPrevious();
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void prepare();
    // Reads the mode's archive again and shows it, dropping the edits.
    void reload();
    void layOut(SectionEditorMode mode);
    void setGridRow(int row, const GridRow& cells);
    GridRow gridRow(int row) const;
    // Shows the message for the first cell of `rows` that would not read back as typed, with
    // that cell made current; false when there is none.
    bool refusesUnstorable(std::span<const GridRow> rows);
    // The grid's rows 1 to `count`.
    std::vector<GridRow> gridRows(int count) const;
    // Whether anything differs from what the archive held when the window opened.
    bool hasUnsavedChanges() const;

    CatalogueState& state_;
    MessageBoxSink messages_;
    std::uint16_t CurrentSpecialSection = 1;
    // What the window showed: the page's rows and description as put into it, and the special
    // table as it opened.
    std::vector<GridRow> shownRows_;
    QString shownName_;
    std::array<SpecialSection, SpecialCount> openedSpecial_{};
};

} // namespace varenzo
