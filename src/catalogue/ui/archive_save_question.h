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

// Asks over `parent` when checkArchiveSave finds something in the way of saving `lines` as
// archive `name`; Save at once when nothing is.
SaveAnswer askBeforeSave(QWidget* parent, const CatalogueState& state, std::string_view name,
                         const std::vector<std::string>& lines);

} // namespace varenzo
