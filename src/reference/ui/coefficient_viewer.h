#pragma once
#include <QDialog>
#include <functional>

#include "base/program_files.h"
#include "engine/engine_types.h"
#include "reference/coefficient_choice.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace varenzo {

// A reference table of roughness coefficients, and the value the user takes from it.
class CoefficientViewer : public QDialog {
    Q_OBJECT
  public:
    // Shows the document of `reference`'s table from `files`; the value taken becomes
    // `calculation`'s coefficient.
    CoefficientViewer(const ProgramFiles& files, const ReferenceState& reference,
                      CalculationState& calculation, QWidget* parent = nullptr);
    // The main window's coefficient field, which receives the value taken.
    void setCoefficientField(QLineEdit* field) { coefficientField_ = field; }
    // How the main window selects a formula: a value taken from another formula's table
    // selects that formula first, since the value means nothing under the one selected.
    void setFormulaSelector(std::function<void(ResistanceFormula)> select) {
        selectFormula_ = std::move(select);
    }

    QTextEdit* documentView;
    QComboBox* tableBox; // the table shown, one a formula
    QLabel* valueLabel;
    QLineEdit* valueField;
    QPushButton* exitButton;

  public slots:
    void onExit();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void prepare();
    // The controls over the window's `size`, in fractions of it.
    void layOut(QSize size);
    void loadDocument();
    void showTable(int index);

    const ProgramFiles& files_;
    const ReferenceState& reference_;
    CalculationState& calculation_;
    QLineEdit* coefficientField_ = nullptr;
    std::function<void(ResistanceFormula)> selectFormula_;
    // The table shown: the one asked for on opening, or another chosen in the window.
    CoefficientTableMode shownTable_ = CoefficientTableMode::None;
};

} // namespace varenzo
