#pragma once
// The user manual, an HTML document of the program's folder in the chosen language, shown in a
// window of its own that the user may keep open beside the main window.
#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace varenzo {

class ManualWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ManualWindow(QWidget* parent = nullptr);

    // Shows the manual at `path` from its start, brought to the front; false when there is no
    // such file (the window then stays as it was).
    bool showManual(const QString& path);

    QTextBrowser* browser;
    QPushButton *contentsButton, *backButton, *closeButton;
};

} // namespace varenzo
