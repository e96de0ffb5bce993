#include "mail/ui/mail_window.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <atomic>
#include <string>
#include <thread>

#include "base/settings.h"
#include "base/texts.h"
#include "base/ui/qt_user_interface.h"
#include "mail/mail_layout.h"
#include "mail/mapi.h"

namespace varenzo {

namespace {

void place(QWidget* w, const ControlBounds& b) {
    w->setGeometry(b.left, b.top, b.width, b.height);
}

} // namespace

MailWindow::MailWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("invio email"));
    recipientLabel = new QLabel(tr("Destinatario"), this);
    attachmentLabel = new QLabel(tr("Allegato"), this);
    subjectLabel = new QLabel(tr("Oggetto"), this);
    messageLabel = new QLabel(tr("TESTO DEL Messaggio"), this);

    // created in tab order
    recipientField = new QLineEdit(this);
    recipientField->setReadOnly(true);
    QPalette grey = recipientField->palette();
    grey.setColor(QPalette::Base, QColor(Qt::lightGray));
    recipientField->setPalette(grey);
    attachmentField = new QLineEdit(this);
    chooseAttachmentButton = new QPushButton(tr("..."), this);
    subjectField = new QLineEdit(this);
    messageField = new QPlainTextEdit(this);
    messageField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    messageField->setTabChangesFocus(true); // Tab goes on to "Invia", as in every other field
    sendButton = new QPushButton(tr("Invia"), this);
    sendButton->setDefault(true);
    closeButton = new QPushButton(tr("USCITA"), this);
    // only the default button answers Enter
    for (QPushButton* b : {chooseAttachmentButton, closeButton}) {
        b->setAutoDefault(false);
    }
    QWidget* tabOrder[] = {recipientField, attachmentField, chooseAttachmentButton,
                           subjectField,   messageField,    sendButton,
                           closeButton};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    attachmentDialog = new QFileDialog(this);
    attachmentDialog->setFileMode(QFileDialog::ExistingFile);
    attachmentDialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog, the same on every desktop; it has no read-only check box
    attachmentDialog->setOption(QFileDialog::DontUseNativeDialog);

    connect(chooseAttachmentButton, &QPushButton::clicked, this, &MailWindow::onChooseAttachment);
    connect(sendButton, &QPushButton::clicked, this, &MailWindow::onSend);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void MailWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // a window coming back from the task bar is not a new opening
    if (!event->spontaneous()) {
        prepare();
    }
}

void MailWindow::prepare() {
    const QSize screen = coverScreen(this);
    recipientField->setText(toQt(authorEmail()));
    subjectField->setText(toQt(text(TextId::MailInitialSubject)));

    const MailLayout layout = layoutMailWindow(screen.width(), screen.height());
    QFont font = this->font();
    font.setPointSize(layout.fontSize);
    setFont(font);
    QFont bold = font;
    bold.setBold(true);
    sendButton->setFont(bold);
    closeButton->setFont(bold);
    const std::pair<QLabel*, MailControl> labels[] = {
        {recipientLabel, MailControl::RecipientLabel},
        {attachmentLabel, MailControl::AttachmentLabel},
        {subjectLabel, MailControl::SubjectLabel},
        {messageLabel, MailControl::MessageLabel}};
    for (auto [label, control] : labels) {
        label->adjustSize();
        label->move(layout[control].left, layout[control].top);
    }
    const std::pair<QWidget*, MailControl> controls[] = {
        {recipientField, MailControl::RecipientField},
        {attachmentField, MailControl::AttachmentField},
        {chooseAttachmentButton, MailControl::ChooseAttachmentButton},
        {subjectField, MailControl::SubjectField},
        {messageField, MailControl::MessageField},
        {sendButton, MailControl::SendButton},
        {closeButton, MailControl::CloseButton}};
    for (auto [widget, control] : controls) {
        place(widget, layout[control]);
    }
    const ControlBounds& message = layout[MailControl::MessageField];
    messageRightGap_ = screen.width() - (message.left + message.width);
    messageBottomGap_ = screen.height() - (message.top + message.height);
}

void MailWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (messageRightGap_ >= 0) {
        const QRect m = messageField->geometry();
        messageField->resize(width() - messageRightGap_ - m.left(),
                             height() - messageBottomGap_ - m.top());
    }
}

void MailWindow::onChooseAttachment() {
    if (attachmentDialog->exec() == QDialog::Accepted &&
        !attachmentDialog->selectedFiles().isEmpty()) {
        attachmentField->setText(attachmentDialog->selectedFiles().constFirst());
    }
}

void MailWindow::onSend() {
    AuthorMail mail;
    mail.address = recipientField->text().toStdString();
    mail.attachmentPath = attachmentField->text().toStdString();
    mail.subject = subjectField->text().toStdString();
    mail.noteText = messageField->toPlainText()
                        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                        .toStdString();

    // sendmail may take its time (up to its limit): it runs on a thread of its own while the
    // window keeps painting, and "Annulla" stops it.
    QProgressDialog progress(tr("Invio in corso..."), tr("Annulla"), 0, 0, this);
    progress.setWindowTitle(ProgramName);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    std::atomic<bool> cancel{false};
    MailResult result;
    std::thread sender([&] {
        result = sendAuthorMail(mail, &cancel);
        QMetaObject::invokeMethod(&progress, &QProgressDialog::accept, Qt::QueuedConnection);
    });
    progress.exec();
    cancel = true; // the dialog closed before the sending ended: "Annulla", Esc or its close box
    sender.join();

    if (result.code == SUCCESS_SUCCESS) {
        QMessageBox::information(this, ProgramName, toQt(mailResultText(result)));
    } else {
        QMessageBox::critical(this, ProgramName, toQt(mailResultText(result)));
    }
}

} // namespace varenzo
