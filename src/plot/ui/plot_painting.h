#pragma once
// The installed PlotProcedure painted with Qt: on the graph window or an image as the screen
// device, on a printer page as the printer device.
#include <string>

class MessageSink;
class Plotter;
class QFont;
class QPainter;
class QPrinter;
struct AppState;

// The graph window's font, in which its chart's texts start: Times New Roman, bold italic,
// 11 pixels.
QFont graphWindowFont();

// Runs the PlotProcedure with `painter`, which must be active on a surface of ScreenWidth x
// ScreenHeight pixels, while the device is the screen. PlotRangeError abandons the drawing.
void paintScreenPlot(Plotter& plotter, QPainter& painter);

// Prints the PlotProcedure's drawing as one document of one page on `printer`. The device is
// the screen again afterwards, also when PlotRangeError abandons the drawing (rethrown after
// the document is closed). False when the document could not be started.
bool printPlot(Plotter& plotter, QPrinter& printer);

enum class PictureFormat {
    Png, // the graph window's screen, 1024 x 768 pixels
    Pdf  // the printed page
};

// Writes the graph command's picture of the RatingCurve already computed in `state` to
// `path`. Needs no display: without a Qt application it makes an offscreen one for the time
// of the call. False, with the reason told through `messages`, when nothing was written.
bool saveRatingCurvePicture(AppState& state, const std::string& path, PictureFormat format,
                            MessageSink& messages);
