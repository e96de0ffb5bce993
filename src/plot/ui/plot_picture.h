#pragma once
// The installed PlotProcedure painted with Qt Gui: on the graph window or an image as the screen
// device, on a printed or PDF page as the printer device.
#include <functional>
#include <string>

#include "catalogue/section_tables.h"
#include "engine/engine_types.h"
#include "plot/plot_state.h"
#include "plot/rating_curve_plot.h"

class QFont;
class QPainter;
class QPagedPaintDevice;

namespace varenzo {

class DrawingSurface;
class MessageSink;
class Plotter;

// The graph window's font, in which its chart's texts start: Times New Roman, bold italic,
// 11 pixels.
QFont graphWindowFont();

// Runs the PlotProcedure with `painter`, which must be active on a surface of ScreenWidth x
// ScreenHeight pixels, while the device is the screen. PlotRangeError abandons the drawing.
void paintScreenPlot(Plotter& plotter, QPainter& painter);

// Prints the PlotProcedure's drawing as one document of one page on `printer` (a printer or a
// PDF writer). The device is
// the screen again afterwards, also when PlotRangeError abandons the drawing (rethrown after
// the document is closed). False when the document could not be started.
bool printPlot(Plotter& plotter, QPagedPaintDevice& printer);

// Writes the graph command's picture of `curve`, the rating curve of the selected section, to
// `path`; a PDF page is laid out as the printer's. Needs a Qt Gui application, which may run on
// the offscreen platform. False, with the reason told through `messages`, when nothing was
// written.
bool saveRatingCurvePicture(const CatalogueState& catalogue, const RatingCurveTable& curve,
                            const std::string& subtitle, PlotState& plot, const std::string& path,
                            PictureFormat format, MessageSink& messages);

// A drawing of one page through a drawing surface, sized from the surface's page.
using PageDrawing = std::function<void(DrawingSurface&)>;

// Prints `draw`'s page as one document on `printer` (a printer or a PDF writer); false when
// the document could not be started.
bool printPage(QPagedPaintDevice& printer, const PageDrawing& draw);

// Saves `draw`'s page as a PDF of one A4 page at `path`, titled `title`, laid out as the
// printer's. Needs a Qt Gui application. False, with the reason told through `messages`, when
// nothing was written.
bool savePdfPage(const std::string& path, const std::string& title, const PageDrawing& draw,
                 MessageSink& messages);

} // namespace varenzo
