#include "catalogue/section_editor_grid.h"

#include <algorithm>

#include "base/number_format.h"
#include "base/text_encoding.h"
#include "base/texts.h"
#include "engine/section_geometry.h"

namespace varenzo {

namespace {
constexpr int RowNumberWidth = 3;
constexpr int ChannelCellWidth = 6;
constexpr int SpecialCellWidth = 7;
constexpr int CaptionCodeWidth = 2;
} // namespace

int editorRowCount(SectionEditorMode mode) {
    return mode == SectionEditorMode::Special ? SpecialRowCount : ChannelCount;
}

std::array<std::string_view, 4> editorHeaders(SectionEditorMode mode) {
    if (mode == SectionEditorMode::Special) {
        return {text(TextId::EditorHeaderRow), text(TextId::EditorHeaderDepth),
                text(TextId::EditorHeaderPerimeter), text(TextId::EditorHeaderArea)};
    }
    return {text(TextId::EditorHeaderCode), text(TextId::EditorHeaderWidth),
            text(TextId::EditorHeaderAngle), text(TextId::EditorHeaderMaxDepth)};
}

std::string editorRowNumber(int row) {
    return intField(row, RowNumberWidth);
}

GridRow channelGridRow(const ChannelSection& channel) {
    // The grid's column order (b, alfa, h max) is the file's, not the record's.
    return {fixedField(channel.width, ChannelCellWidth, 1),
            fixedField(channel.sideAngle, ChannelCellWidth, 1),
            fixedField(channel.maxDepth, ChannelCellWidth, 1)};
}

GridRow specialGridRow(const SpecialPoint& point) {
    return {intField(point.depth, SpecialCellWidth), intField(point.perimeter, SpecialCellWidth),
            intField(point.area, SpecialCellWidth)};
}

std::string specialEditorCaption(int code) {
    return std::string(text(TextId::EditorCaptionSpecial)) + intField(code, CaptionCodeWidth);
}

namespace {
std::uint32_t largestValue(SectionEditorMode mode) {
    return mode == SectionEditorMode::Special ? SpecialValueMax : ChannelValueMax;
}
} // namespace

std::optional<GridCell> firstUnstorableCell(SectionEditorMode mode, std::span<const GridRow> rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (!isStorableWholeNumber(rows[r][c], largestValue(mode))) {
                return GridCell{static_cast<int>(r) + 1, static_cast<int>(c) + 1};
            }
        }
    }
    return std::nullopt;
}

std::string unstorableCellMessage(SectionEditorMode mode, GridCell cell) {
    return std::string(text(TextId::UnstorableCellRange)) + std::to_string(largestValue(mode)) +
           std::string(text(TextId::UnstorableCellRow)) + std::to_string(cell.row) +
           std::string(text(TextId::UnstorableCellColumn)) +
           std::string(editorHeaders(mode).at(static_cast<std::size_t>(cell.column))) + "!";
}

std::optional<GridCell> firstEmptySpecialCell(std::span<const GridRow> rows) {
    std::array<SpecialPoint, SpecialRowCount> points{};
    for (std::size_t r = 0; r < std::min(rows.size(), points.size()); ++r) {
        points[r] = {readSpecialValueLine(rows[r][0]).value, readSpecialValueLine(rows[r][1]).value,
                     readSpecialValueLine(rows[r][2]).value};
    }
    const auto empty = firstEmptySpecialValue(points);
    if (!empty) {
        return std::nullopt;
    }
    return GridCell{static_cast<int>(empty->first) + 1, static_cast<int>(empty->second) + 1};
}

std::string emptySpecialCellMessage(GridCell cell) {
    return std::string(text(TextId::EmptySpecialCell)) +
           std::string(text(TextId::UnstorableCellRow)) + std::to_string(cell.row) +
           std::string(text(TextId::UnstorableCellColumn)) +
           std::string(editorHeaders(SectionEditorMode::Special)
                           .at(static_cast<std::size_t>(cell.column))) +
           "!";
}

std::optional<int> firstUnusableAngleRow(std::span<const GridRow> rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!usableSideAngle(readWholeNumberLine(rows[r][AngleColumn - 1]).value)) {
            return static_cast<int>(r) + 1;
        }
    }
    return std::nullopt;
}

std::string unusableAngleMessage(int row) {
    return std::string(text(TextId::UnusableAngleRow)) + std::to_string(row) + "!";
}

std::optional<std::string> refusedSpecialName(int code, std::string_view name) {
    const std::optional<std::size_t> position = firstCharacterOutsideCp1252(name);
    if (!position) {
        return std::nullopt;
    }
    const std::string before = firstCharacters(name, *position);
    const std::string character =
        firstCharacters(name.substr(before.size()), 1); // whole, though it has no byte
    return std::string(text(TextId::UnstorableCharacter)) + character +
           std::string(text(TextId::UnstorableCharacterRow)) + std::to_string(code) +
           std::string(text(TextId::UnstorableCellColumn)) + std::to_string(*position + 1) + "!";
}

std::string archiveNameLine(std::string_view name, std::size_t width) {
    // In Windows-1252 a byte is a character.
    std::string line = utf8ToCp1252(name);
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return cp1252ToUtf8(std::string_view(line).substr(0, width));
}

void storeSpecialPage(SpecialSection& section, std::string_view name,
                      const std::array<GridRow, SpecialRowCount>& rows) {
    section.name = archiveNameLine(name, NameWidth);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        section.rows[r].depth = readSpecialValueLine(rows[r][0]).value;
        section.rows[r].perimeter = readSpecialValueLine(rows[r][1]).value;
        section.rows[r].area = readSpecialValueLine(rows[r][2]).value;
    }
}

} // namespace varenzo
