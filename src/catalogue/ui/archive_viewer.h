#pragma once
#include <QDialog>

#include "catalogue/section_tables.h"

class QPushButton;
class QTextEdit;

namespace varenzo {

// The archive viewer: the circular pipes or the ovoid sections, as ViewerMode says, as a
// fixed-pitch listing. What is typed into the listing is never kept.
class ArchiveViewer : public QDialog {
    Q_OBJECT
  public:
    ArchiveViewer(CatalogueState& state, QWidget* parent = nullptr);

    QTextEdit* listingView;
    QPushButton* exitButton;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void prepare();
    // The listing and the button over the window's `size`, in fractions of it.
    void layOut(QSize size);

    CatalogueState& state_;
};

} // namespace varenzo
