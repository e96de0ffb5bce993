#pragma once
#include <QDialog>

#include "shell/app_state.h"

class QPushButton;
class QTextEdit;

// The archive viewer: the circular pipes (ViewerMode 1) or the ovoid sections (2) as a
// fixed-pitch listing. What is typed into the listing is never kept.
class TForm5 : public QDialog {
    Q_OBJECT
  public:
    TForm5(AppState& state, QWidget* parent = nullptr);

    QTextEdit* RichEdit2;
    QPushButton* BitBtn1;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void inizia();

    AppState& state_;
};
