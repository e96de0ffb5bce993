#pragma once
#include <QDialog>
#include <optional>
#include <vector>

#include "base/ui/qt_user_interface.h"
#include "catalogue/section_editor_grid.h"
#include "catalogue/section_tables.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace varenzo {

// The drawing of a surveyed section with the water at a depth.
class SurveyedSectionView : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    void setPoints(std::vector<SurveyPoint> points);
    // The depth (m) above the lowest point; nothing draws no water.
    void setWaterDepth(std::optional<double> depth);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<SurveyPoint> points_;
    std::optional<double> depth_;
};

// The surveyed-section editor: one section a page, its points in a grid with rows added and
// removed, drawn beside it; "&Uscita" writes the archive "rilevate.txt". Closed otherwise with
// changes not saved, it asks whether to save them; not saving them leaves the table as it was
// when the editor opened.
class SurveyedEditor : public QDialog {
    Q_OBJECT
  public:
    SurveyedEditor(CatalogueState& state, QWidget* parent = nullptr);

    // The water depth (m) the drawing shows: the main window's depth when it opens the editor.
    void setWaterDepth(std::optional<double> depth);

    // Shows section `code` (caption, name, points).
    void showSection(int code);
    // Copies the page into section `code`; when a cell or the points cannot be stored it says
    // why with that cell made current, stores nothing and returns false.
    bool storeSection(int code);
    int currentSection() const { return current_; }

    QTableWidget* grid;
    SurveyedSectionView* drawing;
    QLabel* nameLabel;
    QLineEdit* nameEdit;
    QPushButton *addButton, *removeButton, *previousButton, *nextButton, *exitButton;

  public slots:
    void onAddRow();
    void onRemoveRow();
    void onPrevious();
    void onNext();
    void onExit();
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void prepare();
    // The controls over the window's `size`, in fractions of it.
    void layOut(QSize size);
    std::vector<GridRow> gridRows() const;
    void setRow(int row, const GridRow& cells);
    void redraw();
    bool hasUnsavedChanges() const;

    CatalogueState& state_;
    MessageBoxSink messages_;
    int current_ = 1;
    // What the window showed: the page as put into it, and the table as it opened.
    std::vector<GridRow> shownRows_;
    QString shownName_;
    std::array<SurveyedSection, SurveyedCount> openedTable_{};
};

} // namespace varenzo
