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
class MailWindow : public QDialog {
    Q_OBJECT
  public:
    explicit MailWindow(QWidget* parent = nullptr);

    QLabel *recipientLabel, *subjectLabel, *messageLabel, *attachmentLabel;
    QLineEdit *recipientField, *attachmentField, *subjectField;
    QPlainTextEdit* messageField;
    QPushButton *chooseAttachmentButton, *sendButton, *closeButton;
    QFileDialog* attachmentDialog;

  public slots:
    void onChooseAttachment();
    void onSend();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void prepare();

    // messageField's distance from the window's right and bottom edges, in pixels, kept when
    // the window is resized; unknown until the first opening.
    int messageRightGap_ = -1;
    int messageBottomGap_ = -1;
};

} // namespace varenzo
