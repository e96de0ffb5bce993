#pragma once
// varenzo-calc: the calculations of the desktop program from the command line.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "base/user_interface.h"
#include "plot/rating_curve_plot.h"

namespace varenzo {

// Writes the graph command's picture of `curve` to a file; false, with the reason told
// through the sink, when nothing was written. The picture program supplies one.
using PictureWriter = std::function<bool(
    const CatalogueState& catalogue, const RatingCurveTable& curve, const std::string& subtitle,
    PlotState& plot, const std::string& path, PictureFormat format, MessageSink& messages)>;

// Writes the report command's page, drawn by the function it is given, as a PDF; false, with
// the reason told through the sink, when nothing was written. The picture program supplies one.
using PageWriter =
    std::function<bool(const std::string& path, const std::string& title,
                       const std::function<void(DrawingSurface&)>& draw, MessageSink& messages)>;

// Runs one command line (without the program name) on `state`, whose ProgramDirectory says
// where the archives are. Returns the exit status: 0 done, 1 the program refused with a
// message (on `err`), 2 the command line was wrong (usage on `err`). "plot" needs `pictures`,
// "report" `pages`.
int runCalc(AppState& state, const std::vector<std::string>& args, std::ostream& out,
            std::ostream& err, const PictureWriter& pictures = {}, const PageWriter& pages = {});

// Whether varenzo-calc hands the command `name` to the picture program, which draws with Qt.
bool drawsWithQt(std::string_view name);

// Tells on `err` that writing the output failed with the system error `error` (0 when unknown);
// returns the exit status 1.
int reportOutputFailure(std::ostream& err, int error);

// The program to which varenzo-calc hands a "plot" command line, beside it.
inline constexpr const char* PictureProgram = "varenzo-calc-plot";

} // namespace varenzo
