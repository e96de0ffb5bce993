#pragma once
// A reader for the rich-text documents shown by the coefficient viewer. It keeps what those
// documents need on screen (paragraphs, character format, tables) and skips everything else,
// so any word processor's RTF reads as readable text.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace varenzo {

// A stretch of text with one character format. Text is UTF-8; "\n" stands for a line break
// inside the paragraph and "\t" for a tab.
struct RtfRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double pointSize = 12.0; // RTF's default when a document sets none
};

struct RtfParagraph {
    std::vector<RtfRun> runs;
};

struct RtfTableCell {
    std::vector<RtfParagraph> paragraphs;
};

struct RtfTableRow {
    std::vector<RtfTableCell> cells;
    std::vector<int> cellRightEdges; // twips from the row's left edge, one per defined cell
};

struct RtfTable {
    std::vector<RtfTableRow> rows;
};

using RtfBlock = std::variant<RtfParagraph, RtfTable>;

struct RtfDocument {
    std::vector<RtfBlock> blocks;
};

// Reads an RTF document. Returns nothing, with a reason in `error` when given, only when the
// bytes are not RTF at all; damaged RTF (truncated, unbalanced braces) gives what could be read.
std::optional<RtfDocument> readRtf(std::string_view bytes, std::string* error);

// Reads the RTF file at `path`. When the file cannot be read or is not RTF, returns nothing
// and puts in `error` a text that names the file.
std::optional<RtfDocument> loadRtfFile(const std::string& path, std::string* error);

} // namespace varenzo
