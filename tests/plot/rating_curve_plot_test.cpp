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

#include "base/atomic_file.h"
#include "base/text_encoding.h"
#include "base/texts.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_description.h"
#include "engine/uniform_flow.h"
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

TEST(RatingCurvePlot, TheSubtitleNamesFormulaCoefficientAndSlope) {
    const std::pair<Roughness, const char*> cases[] = {
        {{ResistanceFormula::Manning, 0.013}, "manning n=0.013  J=0.0001"},
        {{ResistanceFormula::Chezy, 0.16}, "chezy gamma=0.16  J=0.0001"},
        {{ResistanceFormula::Chezy, 2}, "chezy gamma=2  J=0.0001"},
        {{ResistanceFormula::Pvc, 0.5}, "Pvc  J=0.0001"},
    };
    for (const auto& [roughness, line] : cases) {
        EXPECT_EQ(ratingCurveSubtitle(roughness, 0.0001), line);
    }
}

TEST(RatingCurvePlot, TheSubtitleStandsUnderTheTitleOnScreenAndPaper) {
    const AppState state = pipeWithRatingCurve();
    const std::string title = " " + ratingCurveTitle(state);
    const std::string subtitle = " manning n=0.014  J=0.0001";
    struct Case {
        PlotDevice device;
        PageSize page;
        int lineHeight; // the title font's height, device units
    };
    // 12 points on a 96 dpi screen; 18 points on an A4 page at 600 dpi.
    for (const Case& c :
         {Case{PlotDevice::Screen, {}, 16}, Case{PlotDevice::Printer, PageSize{4961, 7016}, 150}}) {
        PlotterOnRecording r(c.device, c.page);
        plotRatingCurve(state, state.RatingCurve, r.plotter, subtitle.substr(1));
        const auto texts = textsOf(r.surface);
        const auto at = [&](const std::string& text) {
            return std::ranges::find(texts, text, &PlacedText::text);
        };
        ASSERT_NE(at(title), texts.end());
        ASSERT_NE(at(subtitle), texts.end());
        EXPECT_EQ(at(subtitle)->x, at(title)->x);
        EXPECT_GE(at(subtitle)->y - at(title)->y, c.lineHeight);
        // Below the x axis' labels and the title, above the graph window's buttons.
        const int bottom = c.device == PlotDevice::Screen ? 768 - 53 : 7016;
        EXPECT_LE(at(subtitle)->y + c.lineHeight, bottom);
        for (const PlacedText& t : texts) {
            if (t.text != subtitle) {
                EXPECT_LT(t.y, at(subtitle)->y) << t.text;
            }
        }
    }
}

struct WindowSize {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

TEST(RatingCurvePlot, TheFlowAxisTitleKeepsClearOfTheTickLabels) {
    // Special section 2 with Pvc brings a tick label up to the title's row.
    AppState state;
    state.ProgramDirectory = VARENZO_DATA_DIR "/";
    RecordingMessageSink messages;
    loadArchives(state, messages);
    ASSERT_TRUE(messages.messages.empty());
    state.SelectedSection = {SectionFamily::Special, 2};
    const RatingCurveTable curve =
        computeRatingCurve(*state.selectedShape(), {ResistanceFormula::Pvc, 0.0}, GraphSlope);
    ASSERT_TRUE(ratingCurveDrawable(curve));
    struct Case {
        PlotDevice device;
        WindowSize screen; // the graph window's size
        PageSize page;
        int fontHeight; // the labels' font: 8 points on a 96 dpi screen, 10 at 600 dpi
    };
    const Case cases[] = {
        {PlotDevice::Screen, {1024, 768}, {}, 11},
        {PlotDevice::Screen, {800, 600}, {}, 11},
        {PlotDevice::Screen, {640, 480}, {}, 11},
        {PlotDevice::Printer, {}, PageSize{4961, 7016}, 84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.height);
        PlotterOnRecording r(c.device, c.page);
        r.plot.ScreenWidth = c.screen.width;
        r.plot.ScreenHeight = c.screen.height;
        plotRatingCurve(state, curve, r.plotter);
        const DeviceFrame& f = r.plot.frame;
        const auto box = [&](const PlacedText& t) {
            const int width = static_cast<int>(characterCount(t.text) * f.charWidth);
            return std::array{t.x, t.y, t.x + width, t.y + c.fontHeight};
        };
        const auto texts = textsOf(r.surface);
        const auto title = std::ranges::find(texts, std::string(" Q[mc/s]"), &PlacedText::text);
        ASSERT_NE(title, texts.end());
        const auto t = box(*title);
        int labels = 0;
        for (const PlacedText& label : texts) {
            if (label.x >= static_cast<int>(f.originX) || &label == &*title ||
                label.text.find_first_of("0123456789") == std::string::npos) {
                continue; // not a label of the y axis
            }
            ++labels;
            const auto l = box(label);
            EXPECT_TRUE(l[2] <= t[0] || t[2] <= l[0] || l[3] <= t[1] || t[3] <= l[1])
                << label.text << " at " << label.x << "," << label.y << "; title at " << title->x
                << "," << title->y;
        }
        EXPECT_GE(labels, 4);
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
            EXPECT_EQ(e.what(), text(TextId::CurveNotDrawable));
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
    // the title names the pipe with its series, one blank ahead of it
    const std::string title = "Circolare codice:  1  Dest=PVC 300     PVC SN8";
    EXPECT_EQ(textsOf(r.surface).back(), (PlacedText{0, 688, " " + title}));
    EXPECT_EQ(ratingCurveTitle(state), title);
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
    EXPECT_EQ(r.messages.messages,
              (std::vector<std::string>{dir.file("missing") + ": " +
                                        std::string(text(TextId::SystemNoSuchFile))}));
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
    // 0 to 0.325 m in steps of 0.025 (the full depth 0.3 on a step still moves out by one, so
    // that the curve ends before the arrow; 14 ticks, every second labelled but the last: 0 to
    // 0.3, the title standing above the axis to leave them room) by 0 to 0.0105 m³/s in steps
    // of 0.0005 (the largest flow, 0.00949, would come within the arrow's reach of 0.0095; 22
    // ticks, labels up to 0.01, the axis's title right of the arrow to leave them room).
    const int lines = 4 + 14 + 4 + 22 + 19; // x axis and arrow, ticks; y axis...; the curve
    const int texts = 7 + 1 + 11 + 1 + 1;   // x labels, x title, y labels, y title, title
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
    // Every character outside ASCII is an escape, which ezdxf reads back as the character.
    const std::string bytes = readWholeFile(dir.file("curva.dxf")).value_or("");
    EXPECT_TRUE(std::ranges::all_of(bytes, [](char c) { return (c & 0x80) == 0; }));
    EXPECT_NE(bytes.find("PVC 300 \\U+00E0"), std::string::npos);
    EXPECT_TRUE(std::ranges::count(dxf.texts, PlacedText{452, 36, " h[m]"}));
    EXPECT_TRUE(std::ranges::count(dxf.texts, PlacedText{393, 14, " 0.25"}));
    EXPECT_TRUE(std::ranges::count(dxf.texts, PlacedText{459, 14, " 0.3"}));
    EXPECT_TRUE(std::ranges::count(dxf.texts, PlacedText{84, 288, " Q[mc/s]"}));
    EXPECT_TRUE(std::ranges::count(dxf.texts, PlacedText{0, 287, "    0.01"}));
}

} // namespace
