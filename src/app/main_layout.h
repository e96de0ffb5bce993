#pragma once
#include <array>

#include "base/screen_layout.h"

namespace varenzo {

// Where the main window's controls stand on a screen of width W and height H (pixels), with
// labels `labelHeight` pixels high (they size themselves to their text).
struct MainWindowLayout {
    int verticalGap = 0;        // gV
    int horizontalGap = 0;      // gH
    std::array<Rect, 4> labels; // Label1..Label4 (width left to the text)
    std::array<Rect, 4> edits;  // Edit1..Edit4
    Rect formulaGroup;          // FORMULACALC
    Rect resetButton;           // BitBtn9 "&Azzera dati"
    Rect detailsBox;            // "Dettagli idraulici", above the reset button
    Rect indicatorTitle;        // Label5 (size left to the text)
    Rect indicatorText;         // Label6 (size left to the text)
    Rect results;               // RichEdit1
    // Bottom row, left to right: Calcolo, Stampa, Scrivi autore, Grafico, Demo, Uscita.
    std::array<Rect, 6> bottomRow;
    // Right column, top to bottom: Scelta tubazione, rett, trapezoidali, archivio circolari,
    // archivio ovoidali, sezioni speciali, sezioni rilevate, Help, Dimensionamento.
    std::array<Rect, 9> rightColumn;
};

MainWindowLayout mainWindowLayout(int width, int height, int labelHeight);

} // namespace varenzo
