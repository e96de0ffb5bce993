#include "reference/ui/rtf_text_document.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <variant>

#include "base/ui/qt_user_interface.h"

namespace varenzo {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double CellPadding = 3.0; // pixels
constexpr double BorderWidth = 1.0; // pixels

QTextCharFormat charFormat(const RtfRun& run) {
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setFontPointSize(run.pointSize);
    return format;
}

void writeRuns(const RtfParagraph& paragraph, QTextCursor& cursor) {
    for (const RtfRun& run : paragraph.runs) {
        // a line break inside a paragraph is Qt's line separator, not a new block
        QString text = toQt(run.text);
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        cursor.insertText(text, charFormat(run));
    }
}

// Writes the paragraphs from the cursor's block on, which must be empty.
void writeParagraphs(const std::vector<RtfParagraph>& paragraphs, QTextCursor& cursor) {
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) {
            cursor.insertBlock();
        }
        writeRuns(paragraphs[i], cursor);
    }
}

// Column widths from the row with the most cells, whose right edges mark them off.
QList<QTextLength> columnWidths(const RtfTable& table, int columns, double dotsPerInch) {
    QList<QTextLength> widths;
    for (const RtfTableRow& row : table.rows) {
        if (static_cast<int>(row.cells.size()) == columns &&
            row.cellRightEdges.size() >= row.cells.size()) {
            int left = 0; // twips
            for (int c = 0; c < columns; ++c) {
                const int right = row.cellRightEdges[static_cast<std::size_t>(c)];
                widths.append(QTextLength(QTextLength::FixedLength,
                                          std::max(right - left, 0) * dotsPerInch / TwipsPerInch));
                left = right;
            }
            break;
        }
    }
    return widths;
}

void writeTable(const RtfTable& table, QTextCursor& cursor, double dotsPerInch) {
    int columns = 0;
    for (const RtfTableRow& row : table.rows) {
        columns = std::max(columns, static_cast<int>(row.cells.size()));
    }
    const int rows = static_cast<int>(table.rows.size());
    if (rows == 0 || columns == 0) {
        return;
    }
    QTextTableFormat format;
    format.setBorder(BorderWidth);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(CellPadding);
    format.setColumnWidthConstraints(columnWidths(table, columns, dotsPerInch));
    QTextTable* target = cursor.insertTable(rows, columns, format);
    for (int r = 0; r < rows; ++r) {
        const auto& cells = table.rows[static_cast<std::size_t>(r)].cells;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            QTextCursor cellCursor = target->cellAt(r, c).firstCursorPosition();
            writeParagraphs(cells[static_cast<std::size_t>(c)].paragraphs, cellCursor);
        }
        // a row with fewer cells lets its last one run to the table's right edge
        const int defined = static_cast<int>(cells.size());
        if (defined > 0 && defined < columns) {
            target->mergeCells(r, defined - 1, 1, columns - defined + 1);
        }
    }
}

} // namespace

void writeRtfDocument(const RtfDocument& source, QTextDocument& target, double dotsPerInch) {
    // loading is not an edit the user could undo
    target.setUndoRedoEnabled(false);
    target.clear();
    QTextCursor cursor(&target);
    bool blockUsed = false; // whether the cursor's block already holds a paragraph
    for (const RtfBlock& block : source.blocks) {
        if (const auto* paragraph = std::get_if<RtfParagraph>(&block)) {
            if (blockUsed) {
                cursor.insertBlock();
            }
            writeRuns(*paragraph, cursor);
            blockUsed = true;
        } else {
            writeTable(std::get<RtfTable>(block), cursor, dotsPerInch);
            // a table always leaves an empty block after itself: the next paragraph goes there
            cursor.movePosition(QTextCursor::End);
            blockUsed = false;
        }
    }
    target.setUndoRedoEnabled(true);
}

} // namespace varenzo
