#pragma once
#include <array>
#include <cstdint>

#include "shell/screen_layout.h"

// Where the section editor's controls stand on a screen of width W and height H (pixels), in
// mode 1 or 2 (channels, with the picture) or 3 (special sections, with the page buttons and
// the description).
struct SectionEditorLayout {
    Rect window;
    Rect grid;                    // StringGrid1
    std::array<int, 4> columns{}; // the grid's column widths, the fixed first column included
    Rect picture;                 // Image1 (modes 1 and 2)
    Rect exitButton;              // BitBtn1 "&Uscita"
    Rect nextButton;              // BitBtn2 (mode 3)
    Rect previousButton;          // BitBtn3 (mode 3)
    Rect descriptionLabel;        // Label1 "Descrizione" (mode 3)
    Rect descriptionEdit;         // Edit1 (mode 3)
};

SectionEditorLayout sectionEditorLayout(int width, int height, std::uint16_t mode);
