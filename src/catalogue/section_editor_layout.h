#pragma once
#include <array>
#include <cstdint>

#include "shell/screen_layout.h"

// Where the section editor's controls stand on a screen of width W and height H (pixels), in
// mode 1 or 2 (channels, with the picture) or 3 (special sections, with the page buttons and
// the description).
struct SectionEditorLayout {
    Rect window;
    Rect grid; // StringGrid1
    // Widths of the grid's first three columns, the fixed one included. The last column takes
    // the rest of the grid's width: in mode 3 the design's 0.19 W would not fit in the grid
    // and the area column would be cut off at the right.
    std::array<int, 3> columns{};
    Rect picture;          // Image1 (modes 1 and 2)
    Rect exitButton;       // BitBtn1 "&Uscita"
    Rect nextButton;       // BitBtn2 (mode 3)
    Rect previousButton;   // BitBtn3 (mode 3)
    Rect descriptionLabel; // Label1 "Descrizione" (mode 3)
    Rect descriptionEdit;  // Edit1 (mode 3)
};

SectionEditorLayout sectionEditorLayout(int width, int height, std::uint16_t mode);
