#pragma once
#include <QDialog>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace varenzo {

// "invio email": a message to the program's author, with one optional attachment. Made once
// and only hidden when closed, so the attachment and the text wait for the next opening.
class TFmMail : public QDialog {
    Q_OBJECT
  public:
    explicit TFmMail(QWidget* parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit *EtDestinatario, *EtAllegato, *EtOggetto;
    QPlainTextEdit* EtMessaggio;
    QPushButton *BtScegliAllegato, *BtInvia, *BtChiudi;
    QFileDialog* OdAllegati;

  public slots:
    void BtScegliAllegatoClick();
    void BtInviaClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void inizia();

    // EtMessaggio's distance from the window's right and bottom edges, in pixels, kept when
    // the window is resized; unknown until the first opening.
    int messageRightGap_ = -1;
    int messageBottomGap_ = -1;
};

} // namespace varenzo
