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

TFmMail::TFmMail(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("invio email"));
    Label1 = new QLabel(tr("Destinatario"), this);
    Label4 = new QLabel(tr("Allegato"), this);
    Label2 = new QLabel(tr("Oggetto"), this);
    Label3 = new QLabel(tr("TESTO DEL Messaggio"), this);

    // created in tab order
    EtDestinatario = new QLineEdit(this);
    EtDestinatario->setReadOnly(true);
    QPalette grey = EtDestinatario->palette();
    grey.setColor(QPalette::Base, QColor(Qt::lightGray));
    EtDestinatario->setPalette(grey);
    EtAllegato = new QLineEdit(this);
    BtScegliAllegato = new QPushButton(tr("..."), this);
    EtOggetto = new QLineEdit(this);
    EtMessaggio = new QPlainTextEdit(this);
    EtMessaggio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EtMessaggio->setTabChangesFocus(true); // Tab goes on to "Invia", as in every other field
    BtInvia = new QPushButton(tr("Invia"), this);
    BtInvia->setDefault(true);
    BtChiudi = new QPushButton(tr("USCITA"), this);
    // only the default button answers Enter
    for (QPushButton* b : {BtScegliAllegato, BtChiudi}) {
        b->setAutoDefault(false);
    }
    QWidget* tabOrder[] = {EtDestinatario, EtAllegato, BtScegliAllegato, EtOggetto,
                           EtMessaggio,    BtInvia,    BtChiudi};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    OdAllegati = new QFileDialog(this);
    OdAllegati->setFileMode(QFileDialog::ExistingFile);
    OdAllegati->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog, the same on every desktop; it has no read-only check box
    OdAllegati->setOption(QFileDialog::DontUseNativeDialog);

    connect(BtScegliAllegato, &QPushButton::clicked, this, &TFmMail::BtScegliAllegatoClick);
    connect(BtInvia, &QPushButton::clicked, this, &TFmMail::BtInviaClick);
    connect(BtChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void TFmMail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // a window coming back from the task bar is not a new opening
    if (!event->spontaneous()) {
        inizia();
    }
}

void TFmMail::inizia() {
    const QSize screen = coverScreen(this);
    EtDestinatario->setText(toQt(authorEmail()));
    EtOggetto->setText(toQt(text(TextId::MailInitialSubject)));

    const MailLayout layout = layoutMailWindow(screen.width(), screen.height());
    QFont font = this->font();
    font.setPointSize(layout.fontSize);
    setFont(font);
    QFont bold = font;
    bold.setBold(true);
    BtInvia->setFont(bold);
    BtChiudi->setFont(bold);
    const std::pair<QLabel*, MailControl> labels[] = {{Label1, MailControl::Label1},
                                                      {Label4, MailControl::Label4},
                                                      {Label2, MailControl::Label2},
                                                      {Label3, MailControl::Label3}};
    for (auto [label, control] : labels) {
        label->adjustSize();
        label->move(layout[control].left, layout[control].top);
    }
    const std::pair<QWidget*, MailControl> controls[] = {
        {EtDestinatario, MailControl::EtDestinatario},
        {EtAllegato, MailControl::EtAllegato},
        {BtScegliAllegato, MailControl::BtScegliAllegato},
        {EtOggetto, MailControl::EtOggetto},
        {EtMessaggio, MailControl::EtMessaggio},
        {BtInvia, MailControl::BtInvia},
        {BtChiudi, MailControl::BtChiudi}};
    for (auto [widget, control] : controls) {
        place(widget, layout[control]);
    }
    const ControlBounds& message = layout[MailControl::EtMessaggio];
    messageRightGap_ = screen.width() - (message.left + message.width);
    messageBottomGap_ = screen.height() - (message.top + message.height);
}

void TFmMail::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (messageRightGap_ >= 0) {
        const QRect m = EtMessaggio->geometry();
        EtMessaggio->resize(width() - messageRightGap_ - m.left(),
                            height() - messageBottomGap_ - m.top());
    }
}

void TFmMail::BtScegliAllegatoClick() {
    if (OdAllegati->exec() == QDialog::Accepted && !OdAllegati->selectedFiles().isEmpty()) {
        EtAllegato->setText(OdAllegati->selectedFiles().constFirst());
    }
}

void TFmMail::BtInviaClick() {
    AuthorMail mail;
    mail.address = EtDestinatario->text().toStdString();
    mail.attachmentPath = EtAllegato->text().toStdString();
    mail.subject = EtOggetto->text().toStdString();
    mail.noteText =
        EtMessaggio->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();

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
