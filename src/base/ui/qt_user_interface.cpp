#include "base/ui/qt_user_interface.h"

#include <QMessageBox>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace varenzo {

QSize coverScreen(QWidget* window) {
    const QRect area = window->screen()->availableGeometry();
    if (!window->isMaximized()) {
        window->setGeometry(area);
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        // A window manager that keeps the window as it is: the frame, known once the window is
        // on the screen, comes inside the area too.
        QTimer::singleShot(100, window, [window] {
            const QRect screenArea = window->screen()->availableGeometry();
            if (window->isVisible() && !window->isMaximized() &&
                !screenArea.contains(window->frameGeometry())) {
                const QSize frame = window->frameGeometry().size() - window->size();
                window->resize(screenArea.size() - frame);
                window->move(screenArea.topLeft());
            }
        });
    }
    return window->size();
}

void TextEditResultsPane::appendLine(std::string_view line) {
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    if (!edit_->document()->isEmpty()) {
        cursor.insertBlock();
    }
    cursor.insertText(toQt(line));
}

void TextEditResultsPane::clear() {
    edit_->clear();
}

void TextEditResultsPane::setFontSize(int points) {
    QFont font = edit_->font();
    font.setPointSize(points);
    edit_->setFont(font);
    edit_->document()->setDefaultFont(font);
}

std::vector<std::string> TextEditResultsPane::lines() const {
    std::vector<std::string> out;
    if (edit_->document()->isEmpty()) {
        return out;
    }
    for (QTextBlock b = edit_->document()->begin(); b.isValid(); b = b.next()) {
        out.push_back(b.text().toStdString());
    }
    return out;
}

void MessageBoxSink::showMessage(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, ProgramName, toQt(text), QMessageBox::Ok, parent_);
    box.exec();
}

} // namespace varenzo
