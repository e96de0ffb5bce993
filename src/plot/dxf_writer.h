#pragma once
// The DXF drawing: one ENTITIES section of LINE, CIRCLE and TEXT entities on layer "0", in
// the 500 x 300 units of the DXF device. The file is built in memory and written whole when
// it is closed, so a failed export leaves no half-written drawing behind.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/user_interface.h"
#include "plot/plot_state.h"

namespace varenzo {

struct PlotFile {
    std::string path;
    std::vector<std::string> lines; // UTF-8, without line ends
    bool open = false;
};

// Starts the drawing for PlotFileName. A file that cannot be created gets the disk error
// message and sets StopFlag; the file stays closed and nothing is written for this export.
void dxfOpen(PlotState& plot, PlotFile& file, MessageSink& messages);
// Ends the drawing and writes the file. A failed write gets the disk error message with the
// system's reason, sets StopFlag and leaves no file. False when nothing was written.
bool dxfClose(PlotState& plot, PlotFile& file, MessageSink& messages);
// Drops an unfinished drawing without writing anything.
void dxfDiscard(PlotFile& file);

void dxfLine(PlotFile& file, std::uint16_t handle, std::uint16_t colour, double x1, double y1,
             double x2, double y2);
void dxfCircle(PlotFile& file, std::uint16_t handle, std::uint16_t colour, double x, double y,
               double r);
// The program writes all its texts upright, so no rotation is written.
void dxfText(PlotFile& file, std::string_view text, std::uint16_t handle, std::uint16_t colour,
             double x, double y, double height);

} // namespace varenzo
