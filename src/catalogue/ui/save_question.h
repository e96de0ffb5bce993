#pragma once
// What an editor does when it is closed otherwise than by saving (Escape, the close box) with
// changes it has not saved: it asks "Salvare le modifiche?".
#include <functional>

class QDialog;

namespace varenzo {

// Closes `editor`, asking first when it holds `changed` work: "Sì" runs `save` (which closes
// the editor when the save succeeds), "No" runs `restore` and closes it, "Annulla" or Escape
// leaves it open as it is.
void closeAskingToSave(QDialog* editor, bool changed, const std::function<void()>& save,
                       const std::function<void()>& restore);

} // namespace varenzo
