#pragma once
// Drives a window's own modal loop: a timer waits for the window (or message box) to become
// the active modal widget and then acts on it, as a user would.
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <functional>

namespace varenzo {

template <typename Window> void whenModal(std::function<void(Window*)> act, int timeoutMs = 10000) {
    auto* timer = new QTimer;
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

// Answers the next message box with OK and keeps its text in `text`.
inline void answerMessage(QString* text) {
    whenModal<QMessageBox>([text](QMessageBox* box) {
        *text = box->text();
        box->accept();
    });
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
