#pragma once
// Puts a document read by the RTF reader into a QTextDocument, for a rich-text box.
#include "reference/rtf_reader.h"

class QTextDocument;

namespace varenzo {

// Replaces the whole content of `target` with `source`: paragraphs keep bold, italic, underline
// and point size over the target's default font; tables become text tables whose columns are as
// wide as the RTF cells, converted at `dotsPerInch` (the display's logical DPI).
void writeRtfDocument(const RtfDocument& source, QTextDocument& target, double dotsPerInch);

} // namespace varenzo
