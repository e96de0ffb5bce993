#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/ui/main_window.h"
#include "base/texts.h"
#include "mail/ui/mail_window.h"
#include "support/fixed_screen.h"
#include "support/modal.h"
#include "support/start_main_window.h"

using namespace varenzo;

namespace {

const QString Author = QStringLiteral("autore@example.com");
const QString Sender = QStringLiteral("utente@example.org");

struct Answer {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next message box with OK, keeping its text and icon.
void answerBox(Answer* answer) {
    whenModal<QMessageBox>([answer](QMessageBox* box) {
        answer->text = box->text();
        answer->icon = box->icon();
        box->accept();
    });
}

// What Python's email package reads in a message file (see tests/mail/mime_dump.py).
struct Parsed {
    QStringList facts;
    QString body;
    QStringList attachmentNames;
    QList<QByteArray> attachmentBytes;
};

Parsed parseMessage(const QString& messageFile, const QString& outDir) {
    QDir().mkpath(outDir);
    QProcess python;
    python.start(QStringLiteral(VARENZO_SYSTEM_PYTHON),
                 {QStringLiteral(VARENZO_TEST_DIR "/mail/mime_dump.py"), messageFile, outDir});
    python.waitForFinished(60000);
    Parsed p;
    p.facts = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    QFile body(outDir + QStringLiteral("/body.txt"));
    if (body.open(QIODevice::ReadOnly)) {
        p.body = QString::fromUtf8(body.readAll());
    }
    for (const QString& fact : p.facts) {
        if (fact.startsWith(QStringLiteral("attachment "))) {
            const QString number = fact.section(QLatin1Char(' '), 1, 1);
            p.attachmentNames.append(fact.section(QLatin1Char(' '), 2));
            QFile bytes(outDir + QStringLiteral("/attachment-") + number);
            p.attachmentBytes.append(bytes.open(QIODevice::ReadOnly) ? bytes.readAll()
                                                                     : QByteArray());
        }
    }
    return p;
}

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    if (executable) {
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

} // namespace

class MailWindowTest : public QObject {
    Q_OBJECT
    AppState state;
    ProgramWindows windows;
    MainWindow* form = nullptr;
    MailWindow* mail = nullptr;
    std::unique_ptr<QTemporaryDir> dir;

    QString sentDir() const { return dir->filePath(QStringLiteral("sent")); }

    // A sendmail that keeps each message it reads as sent/<n>, then runs `tail`.
    QString sendmail(const QString& tail = QStringLiteral("exit 0")) {
        const QString script = dir->filePath(QStringLiteral("sendmail"));
        writeFile(script,
                  QStringLiteral("#!/bin/sh\nn=$(ls '%1' | wc -l)\ncat > '%1/'$n\n%2\n")
                      .arg(sentDir(), tail)
                      .toUtf8(),
                  true);
        return script;
    }

    // Opens the mail window with "Sc&rivi autore" and lets `act` work on it.
    void openMail(std::function<void(MailWindow*)> act) {
        whenModal<MailWindow>(act);
        QTest::mouseClick(form->mailButton, Qt::LeftButton);
    }

    QStringList sent() const { return QDir(sentDir()).entryList(QDir::Files, QDir::Name); }

  private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(sentDir());
        qputenv("VARENZO_AUTHOR_EMAIL", Author.toUtf8());
        qputenv("VARENZO_MAIL_FROM", Sender.toUtf8());
        qputenv("VARENZO_SENDMAIL", sendmail().toUtf8());
        state = AppState{};
        windows = makeProgramWindows(state, VARENZO_BIN_DIR "/");
        form = windows.mainWindow.get();
        mail = windows.mailWindow();
        QVERIFY(startMainWindow(windows));
    }

    void cleanup() {
        windows = ProgramWindows{};
        dir.reset();
    }

    void layoutTabOrderAndEscape() {
        QRect window;
        QList<QRect> controls;
        QList<QWidget*> tabbed;
        QRect messageAfterResize;
        openMail([&](MailWindow* m) {
            window = m->geometry();
            for (QWidget* w :
                 {(QWidget*)m->recipientField, (QWidget*)m->attachmentField,
                  (QWidget*)m->chooseAttachmentButton, (QWidget*)m->subjectField,
                  (QWidget*)m->messageField, (QWidget*)m->sendButton, (QWidget*)m->closeButton}) {
                controls.append(w->geometry());
            }
            // The order Tab follows: the focus chain from the recipient, skipping what takes
            // no focus by Tab. Read from the chain rather than by pressing Tab, which depends
            // on the window system having made the window active yet.
            for (QWidget* w = m->recipientField; tabbed.size() < 7; w = w->nextInFocusChain()) {
                if (w->focusPolicy() & Qt::TabFocus) {
                    tabbed.append(w);
                }
            }
            m->resize(900, 700);
            messageAfterResize = m->messageField->geometry();
            QTest::keyClick(m, Qt::Key_Escape);
        });
        QVERIFY(!mail->isVisible());
        QCOMPARE(mail->windowTitle(), QStringLiteral("invio email"));
        QCOMPARE(window, QRect(0, 0, 1024, 768));
        const QList<QRect> expected = {{12, 38, 500, 33},  {12, 115, 449, 33},  {470, 115, 43, 33},
                                       {12, 192, 500, 33}, {12, 240, 964, 417}, {563, 32, 430, 40},
                                       {563, 112, 430, 40}};
        QCOMPARE(controls, expected);
        // the memo keeps its distance from the right and bottom edges: 48 and 111 pixels
        QCOMPARE(messageAfterResize, QRect(12, 240, 900 - 48 - 12, 700 - 111 - 240));

        const QList<std::pair<QLabel*, QPoint>> labels = {{mail->recipientLabel, {12, 0}},
                                                          {mail->attachmentLabel, {12, 76}},
                                                          {mail->subjectLabel, {12, 153}},
                                                          {mail->messageLabel, {684, 188}}};
        for (auto [label, at] : labels) {
            QCOMPARE(label->pos(), at);
            QCOMPARE(label->size(), label->sizeHint());
            QCOMPARE(label->font().pointSize(), 12);
        }
        QCOMPARE(mail->messageLabel->text(), QStringLiteral("TESTO DEL Messaggio"));
        for (QWidget* w : tabbed) {
            QCOMPARE(w->font().pointSize(), 12);
        }
        QVERIFY(mail->sendButton->font().bold());
        QVERIFY(mail->closeButton->font().bold());
        QVERIFY(!mail->subjectField->font().bold());
        QVERIFY(mail->sendButton->isDefault());
        QVERIFY(mail->recipientField->isReadOnly());
        QVERIFY(mail->recipientField->palette().color(QPalette::Base) !=
                mail->attachmentField->palette().color(QPalette::Base));
        const QList<QWidget*> order = {
            mail->recipientField, mail->attachmentField, mail->chooseAttachmentButton,
            mail->subjectField,   mail->messageField,    mail->sendButton,
            mail->closeButton};
        QCOMPARE(tabbed, order);
    }

    void reopeningResetsRecipientAndSubjectOnly() {
        const QString attachment = dir->filePath(QStringLiteral("dati.txt"));
        openMail([&](MailWindow* m) {
            QTest::keyClicks(m->attachmentField, attachment);
            QTest::keyClicks(m->messageField, QStringLiteral("prima riga"));
            m->subjectField->clear();
            QTest::keyClicks(m->subjectField, QStringLiteral("altro oggetto"));
            m->recipientField->setText(QStringLiteral("altro@example.com"));
            QTest::mouseClick(m->closeButton, Qt::LeftButton);
        });
        QVERIFY(!mail->isVisible());
        QStringList fields;
        openMail([&](MailWindow* m) {
            fields = {m->recipientField->text(), m->attachmentField->text(),
                      m->subjectField->text(), m->messageField->toPlainText()};
            m->close();
        });
        QCOMPARE(fields, (QStringList{Author, attachment, QStringLiteral("programma VARENZO 1.0"),
                                      QStringLiteral("prima riga")}));
    }

    void attachmentChosenInTheFileDialog() {
        const QString chosen = dir->filePath(QStringLiteral("sezione.dxf"));
        writeFile(chosen, "0\r\nEOF\r\n");
        QString afterChoice, afterCancel;
        QFileDialog::FileMode mode{};
        openMail([&](MailWindow* m) {
            whenModal<QFileDialog>([&](QFileDialog* d) {
                mode = d->fileMode();
                // the user puts the path into the name field and presses "Open"
                auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                if (name && buttons) {
                    name->setText(chosen);
                    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
                }
                if (d->isVisible()) {
                    d->reject(); // "Open" did not take the file
                }
            });
            QTest::mouseClick(m->chooseAttachmentButton, Qt::LeftButton);
            afterChoice = m->attachmentField->text();
            whenModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
            QTest::mouseClick(m->chooseAttachmentButton, Qt::LeftButton);
            afterCancel = m->attachmentField->text();
            m->close();
        });
        QCOMPARE(mode, QFileDialog::ExistingFile);
        QCOMPARE(afterChoice, chosen);
        QCOMPARE(afterCancel, chosen);
    }

    void sendingHandsTheMessageToSendmail_data() {
        QTest::addColumn<QString>("attachmentName"); // empty for none
        QTest::addColumn<QByteArray>("attachmentBytes");
        QTest::newRow("no attachment") << QString() << QByteArray();
        QTest::newRow("attachment") << QStringLiteral("verifica è più.txt")
                                    << QByteArray("riga 1\r\nriga 2\r\n\x00\xff", 18);
    }

    void sendingHandsTheMessageToSendmail() {
        QFETCH(QString, attachmentName);
        QFETCH(QByteArray, attachmentBytes);
        const QString attachment =
            attachmentName.isEmpty() ? QString() : dir->filePath(attachmentName);
        if (!attachment.isEmpty()) {
            writeFile(attachment, attachmentBytes);
        }
        const QString typed = QStringLiteral("Buongiorno,\nla velocità è più alta: 1.2 m/s.\n\n"
                                             "riga con spazi   \n.\nSaluti");
        Answer first, second;
        QStringList fields;
        openMail([&](MailWindow* m) {
            m->attachmentField->setText(attachment);
            m->messageField->setPlainText(typed);
            m->subjectField->clear();
            QTest::keyClicks(m->subjectField, QStringLiteral("il mio oggetto"));
            answerBox(&first);
            QTest::mouseClick(m->sendButton, Qt::LeftButton);
            answerBox(&second);
            QTest::mouseClick(m->sendButton, Qt::LeftButton);
            fields = {m->recipientField->text(), m->attachmentField->text(),
                      m->subjectField->text(), m->messageField->toPlainText()};
            m->close();
        });
        for (const Answer& a : {first, second}) {
            QCOMPARE(a.text, QStringLiteral("Invio effettuato."));
            QCOMPARE(a.icon, QMessageBox::Information);
        }
        QCOMPARE(fields,
                 (QStringList{Author, attachment, QStringLiteral("il mio oggetto"), typed}));

        const QStringList messages = sent();
        QCOMPARE(messages.size(), 2);
        const Parsed p = parseMessage(QDir(sentDir()).filePath(messages[0]),
                                      dir->filePath(QStringLiteral("parsed")));
        QVERIFY2(p.facts.contains(QStringLiteral("header Subject: il mio oggetto")),
                 qPrintable(p.facts.join(QLatin1Char('\n'))));
        QVERIFY(p.facts.contains(QStringLiteral("address To: |") + Author));
        QVERIFY(p.facts.contains(QStringLiteral("address From: |") + Sender));
        QVERIFY(p.facts.filter(QStringLiteral("defect")).isEmpty());
        QCOMPARE(p.body, typed + QLatin1Char('\n'));
        if (attachment.isEmpty()) {
            QVERIFY(p.facts.contains(QStringLiteral("type text/plain")));
            QVERIFY(p.attachmentNames.isEmpty());
        } else {
            QCOMPARE(p.attachmentNames, QStringList{attachmentName});
            QCOMPARE(p.attachmentBytes.constFirst(), attachmentBytes);
        }
    }

    void failedSendingKeepsTheFields_data() {
        QTest::addColumn<QString>("sendmailTail"); // a script's last line; empty: no program
        QTest::addColumn<QString>("attachment");   // relative to the test's folder
        QTest::addColumn<QString>("message");      // PROGRAM and FOLDER stand for their paths
        const QString failed = toQt(text(TextId::MailFailed)) + QLatin1Char('\n');
        QTest::newRow("sendmail exits 1")
            << "exit 1" << QString()
            << failed + QStringLiteral("il programma di posta PROGRAM è uscito con lo stato 1");
        QTest::newRow("sendmail missing")
            << QString() << QString()
            << failed + QStringLiteral("il programma di posta FOLDER/assente non è partito: "
                                       "file o cartella inesistente");
        QTest::newRow("attachment missing")
            << "exit 0"
            << "assente.txt"
            << failed + QStringLiteral("allegato FOLDER/assente.txt: file o cartella inesistente");
        QTest::newRow("attachment too large")
            << "exit 0"
            << "grande.bin" << toQt(text(TextId::MailAttachmentTooLarge));
    }

    void failedSendingKeepsTheFields() {
        QFETCH(QString, sendmailTail);
        QFETCH(QString, attachment);
        QFETCH(QString, message);
        if (attachment == QStringLiteral("grande.bin")) {
            QFile big(dir->filePath(attachment)); // sparse: no disk is spent on it
            QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(26 * 1024 * 1024));
        }
        qputenv("VARENZO_SENDMAIL", sendmailTail.isEmpty()
                                        ? dir->filePath(QStringLiteral("assente")).toUtf8()
                                        : sendmail(sendmailTail).toUtf8());
        const QString path = attachment.isEmpty() ? QString() : dir->filePath(attachment);
        Answer answer;
        QStringList fields;
        bool stillOpen = false;
        openMail([&](MailWindow* m) {
            QTest::keyClicks(m->attachmentField, path);
            QTest::keyClicks(m->messageField, QStringLiteral("testo da non perdere"));
            answerBox(&answer);
            QTest::mouseClick(m->sendButton, Qt::LeftButton);
            stillOpen = QApplication::activeModalWidget() == m;
            fields = {m->recipientField->text(), m->attachmentField->text(),
                      m->subjectField->text(), m->messageField->toPlainText()};
            m->close();
        });
        QCOMPARE(answer.text, QString(message)
                                  .replace(QStringLiteral("PROGRAM"), sendmail())
                                  .replace(QStringLiteral("FOLDER"), dir->path()));
        QCOMPARE(answer.icon, QMessageBox::Critical);
        QVERIFY(stillOpen);
        QCOMPARE(fields, (QStringList{Author, path, QStringLiteral("programma VARENZO 1.0"),
                                      QStringLiteral("testo da non perdere")}));
        if (!attachment.isEmpty()) {
            QVERIFY(sent().isEmpty()); // refused before sendmail runs
        }
    }

    // A sendmail that hangs: the window goes on painting while it waits, and "Annulla" stops
    // it at once.
    void sendingCanBeCancelledWhileTheWindowPaints() {
        qputenv("VARENZO_SENDMAIL", sendmail(QStringLiteral("sleep 600")).toUtf8());
        Answer answer;
        bool painted = false;
        QElapsedTimer clock;
        openMail([&](MailWindow* m) {
            whenModal<QProgressDialog>([&](QProgressDialog* progress) {
                // the mail window still paints under the progress dialog
                m->messageField->setPlainText(QStringLiteral("ridisegnato"));
                m->repaint();
                painted = m->messageField->toPlainText() == QStringLiteral("ridisegnato");
                answerBox(&answer);
                clock.start();
                progress->cancel();
            });
            QTest::mouseClick(m->sendButton, Qt::LeftButton);
            m->close();
        });
        QVERIFY(painted);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(answer.text, toQt(std::string(text(TextId::MailFailed)) + "\n" +
                                   std::string(text(TextId::MailCancelled))));
    }
};

QTEST_MAIN_ON_1024_BY_768(MailWindowTest)
#include "mail_window_test.moc"
