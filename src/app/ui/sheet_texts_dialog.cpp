#include "app/ui/sheet_texts_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace varenzo {

SheetTextsDialog::SheetTextsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Salva calcolo"));
    titleField = new QLineEdit(this);
    notesField = new QPlainTextEdit(this);
    notesField->setTabChangesFocus(true);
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
