#pragma once
#include <QDialog>

#include "catalogue/section_tables.h"

class QPushButton;
class QTextEdit;

namespace varenzo {

// The archive viewer: the circular pipes or the ovoid sections, as ViewerMode says, as a
// fixed-pitch listing. What is typed into the listing is never kept.
class TForm5 : public QDialog {
    Q_OBJECT
  public:
    TForm5(CatalogueState& state, QWidget* parent = nullptr);

    QTextEdit* RichEdit2;
    QPushButton* BitBtn1;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void inizia();

    CatalogueState& state_;
};

} // namespace varenzo
