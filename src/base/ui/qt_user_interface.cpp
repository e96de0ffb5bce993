#include "base/ui/qt_user_interface.h"

#include <QMessageBox>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace varenzo {

QSize coverScreen(QWidget* window) {
    const QRect screen = window->screen()->geometry();
    window->setGeometry(screen);
    return screen.size();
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
