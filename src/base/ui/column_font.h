#pragma once
// A font in which text set in columns lines up.
#include <QFont>
#include <QString>

namespace varenzo {

// The characters the program's reports and listings are written in: printable ASCII and the
// accented letters, units and signs of their texts.
QString columnSample();

// Whether every character of `sample` advances alike in `font` (the glyphs drawn, fallbacks
// included), so that columns of that text line up.
bool advancesAlike(const QFont& font, const QString& sample);

// A font of `points` in which every character of columnSample() advances alike. A desktop's
// "monospace" need not be one that the font database flags as fixed pitch (a font with some
// double-width glyphs is not flagged, although its letters line up), nor one flagged need have
// every glyph: the fonts are measured. Those flagged are preferred; without any that lines up,
// the system's fixed font.
QFont columnFont(int points);

} // namespace varenzo
