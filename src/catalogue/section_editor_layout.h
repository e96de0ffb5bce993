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
    Rect grid; // StringGrid1
    // Widths of the grid's first three columns, the fixed one included. The last column takes
    // the rest of the grid's width: in the special mode the design's 0.19 W would not fit in the
    // grid and the area column would be cut off at the right.
    std::array<int, 3> columns{};
    Rect picture;          // Image1 (channel modes)
    Rect exitButton;       // BitBtn1 "&Uscita"
    Rect nextButton;       // BitBtn2 (special mode)
    Rect previousButton;   // BitBtn3 (special mode)
    Rect descriptionLabel; // Label1 "Descrizione" (special mode)
    Rect descriptionEdit;  // Edit1 (special mode)
};

SectionEditorLayout sectionEditorLayout(int width, int height, SectionEditorMode mode);

} // namespace varenzo
