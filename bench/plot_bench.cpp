// Drawing the rating curve: on a recorded screen, and exported as a DXF file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "app/app_state.h"
#include "plot/rating_curve_plot.h"
#include "plot/recording_surface.h"

using namespace varenzo;

namespace {

// A wide rectangular channel's curve: flow rising with depth to the power 5/3.
AppState channelWithRatingCurve() {
    AppState state;
    state.SectionTables.rectangular[0] = ChannelSection{300, 150, 90};
    state.SelectedSection = {SectionFamily::Rectangular, 1};
    for (int i = 0; i < RatingCurvePoints; ++i) {
        state.RatingCurve.depth[i] = 1.5 * (i + 1) / RatingCurvePoints;
        state.RatingCurve.flow[i] = 2.4 * std::pow(state.RatingCurve.depth[i], 5.0 / 3.0);
    }
    return state;
}

void BM_DrawRatingCurveOnScreen(benchmark::State& st) {
    AppState state = channelWithRatingCurve();
    state.plot.ScreenWidth = 1024;
    state.plot.ScreenHeight = 768;
    RecordingMessageSink messages;
    Plotter plotter(state.plot, messages);
    installRatingCurvePlot(state, state.RatingCurve, plotter);
    for (auto _ : st) {
        RecordingSurface surface;
        plotter.setSurface(&surface);
        redrawPlot(plotter);
        benchmark::DoNotOptimize(surface.calls.data());
    }
}
BENCHMARK(BM_DrawRatingCurveOnScreen)->Unit(benchmark::kMicrosecond);

void BM_ExportRatingCurveDxf(benchmark::State& st) {
    AppState state = channelWithRatingCurve();
    RecordingMessageSink messages;
    Plotter plotter(state.plot, messages);
    installRatingCurvePlot(state, state.RatingCurve, plotter);
    const auto path = std::filesystem::temp_directory_path() / "varenzo-bench.dxf";
    for (auto _ : st) {
        if (!exportDxf(plotter, path.string())) {
            st.SkipWithError("the DXF file was not written");
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportRatingCurveDxf)->Unit(benchmark::kMicrosecond);

} // namespace
