#pragma once
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace varenzo {

// Asks for a calculation sheet's title and notes before it is saved.
class SheetTextsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SheetTextsDialog(QWidget* parent = nullptr);
    QLineEdit* titleField;
    QPlainTextEdit* notesField;
};

} // namespace varenzo
