#pragma once
#include <array>

#include "base/screen_layout.h"

namespace varenzo {

// Where the main window's controls stand on a screen of width W and height H (pixels), with
// labels `labelHeight` pixels high (they size themselves to their text).
struct MainWindowLayout {
    int verticalGap = 0;        // gV
    int horizontalGap = 0;      // gH
    std::array<Rect, 4> labels; // the fields' labels (width left to the text)
    std::array<Rect, 4> fields; // flow, slope, depth, coefficient
    Rect formulaGroup;
    Rect resetButton;    // "&Azzera dati"
    Rect detailsBox;     // "Dettagli idraulici", above the reset button
    Rect indicatorTitle; // "Tubazione:" (size left to the text)
    Rect indicatorText;  // the selected section (size left to the text)
    Rect results;        // the report
    // Bottom row, left to right: Calcolo, Stampa, Scrivi autore, Grafico, Demo, Uscita.
    std::array<Rect, 6> bottomRow;
    // Right column, top to bottom: Scelta tubazione, rett, trapezoidali, archivio circolari,
    // archivio ovoidali, sezioni speciali, sezioni rilevate, Help, Dimensionamento, Profilo.
    std::array<Rect, 10> rightColumn;
    // Under the bottom row's first three, left to right: Apri calcolo, Salva calcolo, Relazione.
    std::array<Rect, 3> sheetRow;
};

MainWindowLayout mainWindowLayout(int width, int height, int labelHeight);

} // namespace varenzo
