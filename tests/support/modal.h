#pragma once
// Drives a window's own modal loop: a timer waits for the window (or message box) to become
// the active modal widget and then acts on it, as a user would.
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace varenzo {

template <typename Window> void whenModal(std::function<void(Window*)> act, int timeoutMs = 10000) {
    // the application's: a watcher whose window never came goes with the program
    auto* timer = new QTimer(QCoreApplication::instance());
    const QDeadlineTimer deadline(timeoutMs);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, act] {
        if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            qFatal("the expected modal window never appeared");
        }
    });
    timer->start();
}

// Clicks `opener`, lets `act` work in the modal window it opens, and closes that window when
// `act` left it open (also when a check in `act` failed, so the test goes on), without the
// question an editor asks about unsaved changes; true once `act` ran.
template <typename Window>
bool actInWindowOpenedBy(QAbstractButton* opener, const std::function<void(Window*)>& act) {
    bool acted = false;
    whenModal<Window>([&](Window* window) {
        act(window);
        acted = true;
        if (window->isVisible()) {
            window->done(QDialog::Rejected);
        }
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    return acted;
}

// Answers the next message box with its button captioned `caption` and keeps its text in
// `text`.
inline void answerWith(const QString& caption, QString* text = nullptr) {
    whenModal<QMessageBox>([caption, text](QMessageBox* box) {
        if (text) {
            *text = box->text();
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        box->reject(); // no such button: the test fails on what follows
    });
}

// Answers the next message box with OK and keeps its text in `text`.
inline void answerMessage(QString* text) {
    whenModal<QMessageBox>([text](QMessageBox* box) {
        *text = box->text();
        box->accept();
    });
}

// Answers the next message box with the button captioned `button` and keeps its text in `text`.
inline void answerWith(QString* text, const QString& button) {
    whenModal<QMessageBox>([text, button](QMessageBox* box) {
        *text = box->text();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        qFatal("the message box has no such button");
    });
}

// Clicks a button near its left edge, where a radio button's circle or a push button's text is.
inline void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Presses a button that must answer with a message box; returns the box's text.
inline QString messageAfterClicking(QAbstractButton* button) {
    QString text;
    answerMessage(&text);
    click(button);
    return text;
}

// While it lives, answers every message box with OK and keeps their texts: for commands that
// may or may not show one.
class MessageWatcher {
  public:
    MessageWatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->accept();
            }
        });
        timer_.start(5);
    }
    QStringList texts;

  private:
    QTimer timer_;
};

} // namespace varenzo
