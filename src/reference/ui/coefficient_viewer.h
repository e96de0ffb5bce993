#pragma once
#include <QDialog>

#include "shell/app_state.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// "Form3": a reference table of roughness coefficients, and the value the user takes from it.
class TForm3 : public QDialog {
    Q_OBJECT
  public:
    TForm3(AppState& state, QWidget* parent = nullptr);
    // The main window's coefficient field, which receives the value taken.
    void setCoefficientField(QLineEdit* field) { coefficientField_ = field; }

    QTextEdit* RichEdit1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;

  public slots:
    void uscita();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void inizia();
    void loadDocument();

    AppState& state_;
    QLineEdit* coefficientField_ = nullptr;
};
