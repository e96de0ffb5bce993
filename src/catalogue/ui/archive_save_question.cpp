#include "catalogue/ui/archive_save_question.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "base/ui/qt_user_interface.h"
#include "catalogue/archive_files.h"

namespace varenzo {

SaveAnswer askBeforeSave(QWidget* parent, const CatalogueState& state, std::string_view name,
                         const std::vector<std::string>& lines) {
    const SaveCheck check = checkArchiveSave(state, name, lines);
    if (check.concern == SaveCheck::Concern::None) {
        return SaveAnswer::Save;
    }
    return askSaveQuestion(parent, check.question,
                           check.concern == SaveCheck::Concern::ChangedOnDisk);
}

SaveAnswer askSaveQuestion(QWidget* parent, const std::string& question, bool changedOnDisk) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(ProgramName), toQt(question),
                    QMessageBox::NoButton, parent);
    QPushButton* reload = nullptr;
    QPushButton* save = nullptr;
    if (changedOnDisk) {
        reload = box.addButton(QCoreApplication::translate("ArchiveSaveQuestion", "&Ricarica"),
                               QMessageBox::ResetRole);
        save = box.addButton(QCoreApplication::translate("ArchiveSaveQuestion", "&Sovrascrivi"),
                             QMessageBox::DestructiveRole);
    } else {
        save = box.addButton(QCoreApplication::translate("ArchiveSaveQuestion", "&Salva"),
                             QMessageBox::DestructiveRole);
    }
    QPushButton* cancel = box.addButton(
        QCoreApplication::translate("ArchiveSaveQuestion", "&Annulla"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return SaveAnswer::Save;
    }
    return box.clickedButton() == reload && reload ? SaveAnswer::Reload : SaveAnswer::Cancel;
}

} // namespace varenzo
