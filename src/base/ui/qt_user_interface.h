#pragma once
// The core's view of the windows, made of widgets.
#include <QSize>
#include <string_view>

#include "base/ui/qt_text.h"
#include "base/user_interface.h"

class QTextEdit;
class QWidget;

namespace varenzo {

// Spreads `window` over its screen, as every window does when it opens: maximised through the
// window manager, which leaves the desktop's panels and the window's own title bar their room,
// or, where it is not, sized to the screen's available area, frame included. Returns the size
// the window has now, in pixels, for its layout; the window lays itself out again when the
// window manager gives it its final size.
QSize coverScreen(QWidget* window);

// The results pane shown in a rich-text box.
class TextEditResultsPane : public ResultsPane {
  public:
    explicit TextEditResultsPane(QTextEdit* edit) : edit_(edit) {}
    void appendLine(std::string_view line) override;
    void clear() override;
    void setFontSize(int points) override;
    std::vector<std::string> lines() const override;

  private:
    QTextEdit* edit_;
};

// Each message in a modal box over `parent`, with one OK button.
class MessageBoxSink : public MessageSink {
  public:
    explicit MessageBoxSink(QWidget* parent) : parent_(parent) {}
    void showMessage(std::string_view text) override;

  private:
    QWidget* parent_;
};

// The program's name in the message boxes' title bars.
inline const char* const ProgramName = "Varenzo";

} // namespace varenzo
