#pragma once
// What the section editor's grid shows and what it takes back: the texts of its cells, the
// check that every cell will read back from its file as typed, and the copy of a special page
// into the table. The window only moves these texts in and out of its controls.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/archive_files.h"
#include "catalogue/section_tables.h"

namespace varenzo {

// EditorMode of the special sections; 1 and 2 are the rectangular and trapezoidal channels.

// Columns 1 to 3 of a grid row (the first column holds the row number).
using GridRow = ChannelGridRow;

// Grid rows below the header: 100 channels in modes 1 and 2, 20 points in mode 3 (special).
int editorRowCount(SectionEditorMode mode);

// The header row, first column included.
std::array<std::string_view, 4> editorHeaders(SectionEditorMode mode);

// The first column: the row number (the channel's code) in 3 characters.
std::string editorRowNumber(int row);

// A channel as the grid shows it: b, alfa, h max, each with one decimal in 6 characters.
GridRow channelGridRow(const ChannelSection& channel);

// A special point as the grid shows it: depth, perimeter, area, each an integer in 7
// characters.
GridRow specialGridRow(const SpecialPoint& point);

// The window's caption in special mode: "sezione speciale:" and the code in 2 characters.
std::string specialEditorCaption(int code);

// A cell of the grid: row from 1, column 1 to 3.
struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell&) const = default;
};

// The first cell, row by row, whose text would not read back as typed from the file of `mode`
// (see isStorableWholeNumber): saving it would lose what the user wrote.
std::optional<GridCell> firstUnstorableCell(SectionEditorMode mode, std::span<const GridRow> rows);

// The message that refuses such a cell, naming its row and its column's header.
std::string unstorableCellMessage(SectionEditorMode mode, GridCell cell);

// The first cell of a special page's rows in use (firstEmptySpecialValue) that is empty or 0;
// the rows' cells are storable whole numbers.
std::optional<GridCell> firstEmptySpecialCell(std::span<const GridRow> rows);

// The message that refuses such a cell, naming its row and its column's header.
std::string emptySpecialCellMessage(GridCell cell);

// The column of a channel's angle alfa.
inline constexpr int AngleColumn = 2;

// The first channel row (from 1) whose angle alfa leaves the section no width (see
// usableSideAngle); the rows' cells are storable whole numbers.
std::optional<int> firstUnusableAngleRow(std::span<const GridRow> rows);

// The message that refuses such a row, naming it.
std::string unusableAngleMessage(int row);
// The message that refuses the name of special section `code` when it holds a character the
// archive cannot hold, naming the section as row and the character's place as column; nothing
// when the name can be saved.
std::optional<std::string> refusedSpecialName(int code, std::string_view name);

// A name as an archive gives it back: one line of Windows-1252 text, its first `width`
// characters.
std::string archiveNameLine(std::string_view name, std::size_t width);

// Copies a page of the special editor into `section`: the name's first 20 characters, and each
// cell read as a value line of the archive.
void storeSpecialPage(SpecialSection& section, std::string_view name,
                      const std::array<GridRow, SpecialRowCount>& rows);

} // namespace varenzo
