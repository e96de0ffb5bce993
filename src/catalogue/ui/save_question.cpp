#include "catalogue/ui/save_question.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "base/ui/qt_user_interface.h"

namespace varenzo {

void closeAskingToSave(QDialog* editor, bool changed, const std::function<void()>& save,
                       const std::function<void()>& restore) {
    if (!changed) {
        editor->done(QDialog::Rejected);
        return;
    }
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(ProgramName),
                    QCoreApplication::translate("varenzo::SaveQuestion", "Salvare le modifiche?"),
                    QMessageBox::NoButton, editor);
    QPushButton* yes = box.addButton(QCoreApplication::translate("varenzo::SaveQuestion", "&Sì"),
                                     QMessageBox::YesRole);
    QPushButton* no = box.addButton(QCoreApplication::translate("varenzo::SaveQuestion", "&No"),
                                    QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(
        QCoreApplication::translate("varenzo::SaveQuestion", "&Annulla"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) {
        save();
    } else if (box.clickedButton() == no) {
        restore();
        editor->done(QDialog::Rejected);
    }
}

} // namespace varenzo
