#include "plot/dxf_writer.h"

#include <algorithm>

#include "base/atomic_file.h"
#include "base/number_format.h"
#include "base/text_encoding.h"
#include "base/texts.h"

namespace varenzo {

namespace {

constexpr std::size_t MaxTextCharacters = 80;

// A coordinate or radius: two decimals, no blanks.
void dxfNumber(PlotFile& file, double v) {
    std::string text = fixedField(v, 7, 2);
    std::erase(text, ' ');
    file.lines.push_back(std::move(text));
}

// DXF colour number of a colour code; white (7) for codes the map does not name.
char dxfColourDigit(std::uint16_t code) {
    switch (code) {
    case 2:
        return '3';
    case 3:
        return '5';
    case 4:
        return '1';
    case 11:
        return '4';
    case 14:
        return '2';
    default:
        return '7';
    }
}

void dxfColour(PlotFile& file, std::uint16_t code) {
    file.lines.emplace_back(" 62");
    file.lines.push_back(std::string(5, ' ') + dxfColourDigit(code));
}

// Type, layer, colour and handle: the lines every entity starts with.
void entityStart(PlotFile& file, std::string_view type, std::uint16_t handle,
                 std::uint16_t colour) {
    file.lines.emplace_back(type);
    file.lines.emplace_back("  8");
    file.lines.emplace_back("0");
    dxfColour(file, colour);
    file.lines.emplace_back("  5");
    file.lines.push_back(std::to_string(handle));
}

// Group codes `xCode` and `xCode + 10`, `xCode + 20` of a point with z = 0.
void point(PlotFile& file, int xCode, double x, double y) {
    file.lines.push_back(intField(xCode, 3));
    dxfNumber(file, x);
    file.lines.push_back(intField(xCode + 10, 3));
    dxfNumber(file, y);
    file.lines.push_back(intField(xCode + 20, 3));
    file.lines.emplace_back("0.0");
}

} // namespace

void dxfOpen(PlotState& plot, PlotFile& file, MessageSink& messages) {
    file = PlotFile{};
    if (const auto refusal = checkReplaceable(plot.PlotFileName)) {
        plot.StopFlag = true;
        messages.showMessage(*refusal);
        return;
    }
    plot.StopFlag = false;
    file.path = plot.PlotFileName;
    file.open = true;
    file.lines = {"  0", "SECTION", "  2", "ENTITIES", "  0"};
}

bool dxfClose(PlotState& plot, PlotFile& file, MessageSink& messages) {
    if (!file.open) {
        return false;
    }
    file.lines.insert(file.lines.end(), {"ENDSEC", "  0", "EOF"});
    const auto error = writeFileAtomically(file.path, joinCp1252Lines(file.lines));
    dxfDiscard(file);
    if (error) {
        plot.StopFlag = true;
        messages.showMessage(*error);
        return false;
    }
    return true;
}

void dxfDiscard(PlotFile& file) {
    file = PlotFile{};
}

void dxfLine(PlotFile& file, std::uint16_t handle, std::uint16_t colour, double x1, double y1,
             double x2, double y2) {
    entityStart(file, "LINE", handle, colour);
    point(file, 10, x1, y1);
    point(file, 11, x2, y2);
    file.lines.emplace_back("  0");
}

void dxfCircle(PlotFile& file, std::uint16_t handle, std::uint16_t colour, double x, double y,
               double r) {
    entityStart(file, "CIRCLE", handle, colour);
    point(file, 10, x, y);
    file.lines.emplace_back(" 40");
    dxfNumber(file, r);
    file.lines.emplace_back("  0");
}

void dxfText(PlotFile& file, std::string_view text, std::uint16_t handle, std::uint16_t colour,
             double x, double y, double height) {
    entityStart(file, "TEXT", handle, colour);
    point(file, 10, x, y);
    file.lines.emplace_back(" 40");
    file.lines.push_back(fixedField(height, 4, 1));
    file.lines.emplace_back("  1");
    // Escaped, so every reader sees the same characters whatever code page it assumes; a line
    // break in the text would end its value line and shift every pair after it.
    std::string value = firstCharacters(text, MaxTextCharacters);
    std::ranges::replace_if(
        value, [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    file.lines.push_back(unicodeEscaped(value));
    file.lines.emplace_back("  0");
}

} // namespace varenzo
