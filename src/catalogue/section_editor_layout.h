#pragma once
#include <array>
#include <cstdint>

#include "base/screen_layout.h"
#include "catalogue/section_tables.h"

namespace varenzo {

// Where the section editor's controls stand on a screen of width W and height H (pixels), in
// the channel modes (with the picture) or the special mode (special sections, with the page buttons
// and the description).
struct SectionEditorLayout {
    Rect window;
    Rect grid;
    // Widths of the grid's first three columns, the fixed one included. The last column takes
    // the rest of the grid's width: in the special mode the design's 0.19 W would not fit in the
    // grid and the area column would be cut off at the right.
    std::array<int, 3> columns{};
    Rect picture;          // channel modes
    Rect exitButton;       // "&Uscita"
    Rect nextButton;       // special mode
    Rect previousButton;   // special mode
    Rect descriptionLabel; // "Descrizione" (special mode)
    Rect descriptionField; // special mode
};

SectionEditorLayout sectionEditorLayout(int width, int height, SectionEditorMode mode);

} // namespace varenzo
