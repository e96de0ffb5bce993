#pragma once
#include <QDialog>

#include "base/program_files.h"
#include "engine/engine_types.h"
#include "reference/coefficient_choice.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace varenzo {

// "Form3": a reference table of roughness coefficients, and the value the user takes from it.
class CoefficientViewer : public QDialog {
    Q_OBJECT
  public:
    // Shows the document of `reference`'s table from `files`; the value taken becomes
    // `calculation`'s coefficient.
    CoefficientViewer(const ProgramFiles& files, const ReferenceState& reference,
                      CalculationState& calculation, QWidget* parent = nullptr);
    // The main window's coefficient field, which receives the value taken.
    void setCoefficientField(QLineEdit* field) { coefficientField_ = field; }

    QTextEdit* documentView;
    QLabel* valueLabel;
    QLineEdit* valueField;
    QPushButton* exitButton;

  public slots:
    void onExit();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void prepare();
    void loadDocument();

    const ProgramFiles& files_;
    const ReferenceState& reference_;
    CalculationState& calculation_;
    QLineEdit* coefficientField_ = nullptr;
};

} // namespace varenzo
