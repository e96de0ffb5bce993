#include "app/ui/sheet_texts_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

#include "app/calculation_sheet.h"

namespace varenzo {

SheetTextsDialog::SheetTextsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Salva calcolo"));
    // a sheet holds texts of a limited length: the fields take no more
    titleField = new QLineEdit(this);
    titleField->setMaxLength(static_cast<int>(SheetTitleLimit));
    notesField = new QPlainTextEdit(this);
    notesField->setTabChangesFocus(true);
    connect(notesField, &QPlainTextEdit::textChanged, this, [this] {
        const QList<uint> characters = notesField->toPlainText().toUcs4();
        if (static_cast<std::size_t>(characters.size()) > SheetNotesLimit) {
            const QSignalBlocker blocker(notesField);
            notesField->setPlainText(
                QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                                  static_cast<qsizetype>(SheetNotesLimit)));
            notesField->moveCursor(QTextCursor::End);
        }
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("&Titolo:"), titleField);
    form->addRow(tr("&Note:"), notesField);
    form->addRow(buttons);
    resize(480, 240);
}

} // namespace varenzo
