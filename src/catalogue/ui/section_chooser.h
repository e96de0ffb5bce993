#pragma once
#include <QDialog>
#include <functional>
#include <utility>
#include <vector>

#include "catalogue/section_tables.h"

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace varenzo {

// "Scelta canale": the family and, from a list, one section of it.
class SectionChooser : public QDialog {
    Q_OBJECT
  public:
    // The coefficient buttons set `coefficientTable` to the table the viewer is to show.
    SectionChooser(CatalogueState& state, CoefficientTableMode& coefficientTable,
                   QWidget* parent = nullptr);
    // The coefficient reference viewer opened by the two coefficient buttons, given by a
    // function that makes it when it is first opened.
    void setCoefficientViewer(std::function<QDialog*()> viewer) {
        coefficientViewer_ = std::move(viewer);
    }

    // Empties the list and fills it for the family the group shows; the selected section's line
    // is picked when it is in the list.
    void fillSectionList();
    // The family the group shows, which becomes the selected section's only with a pick.
    int shownFamily() const { return shownFamily_; }
    // The code that heads each line of the list.
    const std::vector<int>& lineCodes() const { return codes_; }

    QListWidget* sectionList;
    QGroupBox* familyGroup;
    QButtonGroup* families;
    QPushButton *confirmButton, *manningButton, *bazinButton;
    QPushButton* cancelButton; // closes the window and keeps the selected section

  public slots:
    void onConfirm();
    void onManningTable();
    void onBazinTable();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void prepare();
    // The controls over the window's `size`, in fractions of it.
    void layOut(QSize size);
    void openCoefficients(CoefficientTableMode table);

    CatalogueState& state_;
    CoefficientTableMode& coefficientTable_;
    std::function<QDialog*()> coefficientViewer_;
    std::vector<int> codes_;
    int shownFamily_ = 0; // the family group's selection
};

} // namespace varenzo
