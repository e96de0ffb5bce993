#pragma once
// The question an editor asks before it saves an archive that another program changed since it
// was read, or that was read with errors.
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/section_tables.h"

class QWidget;

namespace varenzo {

enum class SaveAnswer {
    Save,   // nothing in the way, or the user chose to overwrite
    Reload, // read the file again, dropping the edits
    Cancel, // keep the window and its edits, write nothing
};

// Asks `question` over `parent` about a file another program changed since it was read (with
// "Ricarica", "Sovrascrivi" and "Annulla" when `changedOnDisk`), or one read with errors
// ("Salva", "Annulla"); Cancel is the default.
SaveAnswer askSaveQuestion(QWidget* parent, const std::string& question, bool changedOnDisk);

// Asks over `parent` when checkArchiveSave finds something in the way of saving `lines` as
// archive `name`; Save at once when nothing is.
SaveAnswer askBeforeSave(QWidget* parent, const CatalogueState& state, std::string_view name,
                         const std::vector<std::string>& lines);

} // namespace varenzo
