#include "app/app_state.h"
#include "plot/rating_curve_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <numbers>

#include <gtest/gtest.h>

#include "base/texts.h"
#include "catalogue/section_description.h"
#include "plot/chart_layer.h"
#include "plot_test_support.h"

using namespace varenzo;

namespace {

// A 300 mm pipe selected, with its rating curve at J = 0.0001 by Manning's formula (n = 0.014):
// 20 depths up to full, the largest flow at 0.95 of the diameter, above the flow when full.
AppState pipeWithRatingCurve() {
    AppState state;
    state.SectionTables.series = {PipeSeries{"PVC SN8"}};
    state.SectionTables.pipes = {PipeSection{"PVC 300", 315, 300, 1}};
    state.SelectedSection = {SectionFamily::Pipe, 1};
    const double D = 0.3;
    for (int i = 0; i < RatingCurvePoints; ++i) {
        const double h = D * (i + 1) / RatingCurvePoints;
        const double angle = 2 * std::acos(1 - 2 * h / D);
        const double area = D * D / 8 * (angle - std::sin(angle));
        const double radius = area / (D * angle / 2);
        state.RatingCurve.depth[i] = h;
        state.RatingCurve.flow[i] = area * std::pow(radius, 2.0 / 3) * std::sqrt(0.0001) / 0.014;
    }
    return state;
}

TEST(DxfFileName, AppendsTheExtensionUnlessTheNameEndsInIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"curva", "curva.DXF"},           {"curva.dxf", "curva.dxf"}, {"curva.DxF", "curva.DxF"},
        {"curva.txt", "curva.txt.DXF"},   {"dxf", "dxf.DXF"},         {"", ".DXF"},
        {"/tmp/a.b/c", "/tmp/a.b/c.DXF"}, {".DXF", ".DXF"},
    };
    for (const auto& [chosen, saved] : cases) {
        EXPECT_EQ(dxfFileName(chosen), saved) << chosen;
    }
}

TEST(RatingCurvePlot, CurvesWithoutDepthOrFlowAreNotDrawn) {
    EXPECT_TRUE(ratingCurveDrawable(pipeWithRatingCurve().RatingCurve));
    const std::function<void(AppState&)> spoil[] = {
        [](AppState& s) { s.RatingCurve = {}; },
        [](AppState& s) { s.RatingCurve.flow = {}; },
        [](AppState& s) { s.RatingCurve.depth[19] = 0; },
        [](AppState& s) { s.RatingCurve.flow[7] = std::nan(""); },
        [](AppState& s) { s.RatingCurve.depth[3] = std::numeric_limits<double>::infinity(); },
    };
    for (const auto& change : spoil) {
        AppState state = pipeWithRatingCurve();
        change(state);
        EXPECT_FALSE(ratingCurveDrawable(state.RatingCurve));
        PlotterOnRecording r;
        try {
            plotRatingCurve(state, state.RatingCurve, r.plotter);
            ADD_FAILURE() << "drawn";
        } catch (const PlotRangeError& e) {
            EXPECT_EQ(e.what(), texts::CurveNotDrawable);
        }
        EXPECT_TRUE(r.surface.calls.empty()) << "nothing is opened";
    }
}

// The flow axis ends above the largest flow, so the whole curve lies inside the axes.
TEST(RatingCurvePlot, TheCurveStaysInsideTheAxesOnTheScreen) {
    const AppState state = pipeWithRatingCurve();
    PlotterOnRecording r;
    r.plot.chart.yLabelRoom = 5;
    plotRatingCurve(state, state.RatingCurve, r.plotter);
    EXPECT_EQ(r.plot.chart.yLabelRoom, 1);
    EXPECT_GT(r.plot.frame.yMax, *std::ranges::max_element(state.RatingCurve.flow));
    const auto segments = segmentsOf(r.surface);
    // The 19 joins of the curve come after the axes and before the title.
    ASSERT_GE(segments.size(), 19u);
    for (auto s = segments.end() - 19; s != segments.end(); ++s) {
        for (auto [x, row] : {std::pair{s->x1, s->y1}, std::pair{s->x2, s->y2}}) {
            EXPECT_GE(x, 54);
            EXPECT_LE(x, 1014);
            EXPECT_GE(row, 0);
            EXPECT_LE(row, 664);
        }
    }
    EXPECT_EQ(textsOf(r.surface).back(),
              (PlacedText{0, 688, " " + describeSection(state.SectionTables, 3, 1)}));
    EXPECT_EQ(ratingCurveTitle(state), describeSection(state.SectionTables, 3, 1));
}

TEST(RedrawPlot, RunsTheProcedureOnTheCurrentDeviceAndCloses) {
    PlotterOnRecording r;
    redrawPlot(r.plotter);
    EXPECT_TRUE(r.surface.calls.empty()) << "no procedure installed yet";

    const AppState state = pipeWithRatingCurve();
    installRatingCurvePlot(state, state.RatingCurve, r.plotter);
    redrawPlot(r.plotter);
    EXPECT_FALSE(r.plot.frame.worldMode);
    EXPECT_EQ(callsOf(r.surface, SurfaceCall::Kind::FontSize).front().args[0], 8);

    PlotterOnRecording paper(PlotDevice::Printer, PageSize{4961, 7016});
    installRatingCurvePlot(state, state.RatingCurve, paper.plotter);
    redrawPlot(paper.plotter);
    EXPECT_EQ(segmentsOf(paper.surface).size(), segmentsOf(r.surface).size())
        << "the same chart on paper";
}

TEST(ExportDxf, ReturnsToTheScreenWhateverHappens) {
    TempDir dir;
    const AppState state = pipeWithRatingCurve();
    PlotterOnRecording r;
    EXPECT_FALSE(exportDxf(r.plotter, dir.file("none"))) << "nothing to draw";

    installRatingCurvePlot(state, state.RatingCurve, r.plotter);
    EXPECT_TRUE(exportDxf(r.plotter, dir.file("curva")));
    EXPECT_EQ(r.plot.PlotDevice, PlotDevice::Screen);
    EXPECT_EQ(r.plot.PlotFileName, dir.file("curva.DXF"));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"curva.DXF"}));
    const std::uint16_t handles = r.plot.frame.entityCounter;

    EXPECT_FALSE(exportDxf(r.plotter, dir.file("missing/curva")));
    EXPECT_EQ(r.messages.messages, (std::vector<std::string>{std::string(texts::DiskIoError)}));
    EXPECT_EQ(r.plot.PlotDevice, PlotDevice::Screen);

    // A drawing abandoned halfway writes no file and gives its handles back.
    r.plot.PlotProcedure = [&] {
        r.plotter.openPlot();
        r.plotter.drawLine(0, 0, 10, 10);
        r.plotter.lineTo(std::nan(""), 0);
    };
    EXPECT_THROW(exportDxf(r.plotter, dir.file("half")), PlotRangeError);
    EXPECT_EQ(r.plot.PlotDevice, PlotDevice::Screen);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"curva.DXF"}));
    EXPECT_EQ(r.plot.frame.entityCounter, handles);
}

TEST(ExportDxf, ARatingCurveDrawingReadsBackWithEzdxf) {
    TempDir dir;
    AppState state = pipeWithRatingCurve();
    state.SectionTables.pipes[0].name = "PVC 300 à"; // written in Windows-1252
    RecordingMessageSink messages;
    Plotter plotter(state.plot, messages);
    installRatingCurvePlot(state, state.RatingCurve, plotter);
    ASSERT_TRUE(exportDxf(plotter, dir.file("curva.dxf")));
    if (std::getenv("VARENZO_KEEP_DXF")) {
        std::filesystem::copy_file(dir.file("curva.dxf"), std::getenv("VARENZO_KEEP_DXF"));
    }

    const DxfReading dxf = readWithEzdxf(dir.file("curva.dxf"));
    SCOPED_TRACE(dxf.output);
    // 0 to 0.3 m in steps of 0.025 (12 ticks, labels up to 0.2 clear of the title) by 0 to
    // 0.01 m³/s in steps of 0.0005 (20 ticks, labels up to 0.009).
    const int lines = 4 + 12 + 4 + 20 + 19; // x axis and arrow, ticks; y axis...; the curve
    const int texts = 5 + 1 + 10 + 1 + 1;   // x labels, x title, y labels, y title, title
    EXPECT_EQ(dxf.counts, (std::map<std::string, int>{{"LINE", lines}, {"TEXT", texts}}));
    EXPECT_EQ(dxf.auditErrors, 0);
    EXPECT_EQ(dxf.auditFixes, 0);
    ASSERT_EQ(dxf.handles.size(), static_cast<std::size_t>(lines + texts));
    for (std::size_t i = 0; i < dxf.handles.size(); ++i) {
        // Written as decimal digits, which a reader takes for hexadecimal.
        EXPECT_EQ(dxf.handles[i], std::stol(std::to_string(i + 1), nullptr, 16));
    }
    for (const auto& l : dxf.lines) {
        EXPECT_TRUE(l[0] >= 0 && l[0] <= 500 && l[2] >= 0 && l[2] <= 500) << l[0] << " " << l[2];
        EXPECT_TRUE(l[1] >= 0 && l[1] <= 300 && l[3] >= 0 && l[3] <= 300) << l[1] << " " << l[3];
    }
    for (const auto& t : dxf.texts) {
        // The y axis title starts half a character left of the drawing, on its leading blank.
        EXPECT_TRUE(t.x >= -8 && t.x <= 500 && t.y >= 0 && t.y <= 300) << t.text;
    }
    const std::string title = " " + describeSection(state.SectionTables, 3, 1);
    EXPECT_TRUE(std::ranges::count(dxf.texts, PlacedText{0, 0, title})) << title;
    EXPECT_TRUE(std::ranges::count(dxf.texts, PlacedText{452, 14, " h[m]"}));
    EXPECT_TRUE(std::ranges::count(dxf.texts, PlacedText{-4, 288, " Q[mc/s]"}));
}

} // namespace
