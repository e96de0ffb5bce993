// The engine's hot paths: a depth solve, a rating curve, and reading every archive.
#include <benchmark/benchmark.h>

#include "engine/calculation.h"
#include "shell/app_state.h"
#include "shell/startup.h"
#include "shell/user_interface.h"

namespace {

AppState ovoidState() {
    AppState state;
    state.SelectedSection = {SectionFamily::Ovoid, 9};
    state.formulaSelection = 1;
    state.RoughnessCoefficient = 0.16;
    return state;
}

// Discards the report, so the benchmark measures the solve rather than a growing pane.
class NullPane : public ResultsPane {
  public:
    void appendLine(std::string_view) override {}
    void clear() override {}
    void setFontSize(int) override {}
    std::vector<std::string> lines() const override { return {}; }
};

void BM_SolveDepth(benchmark::State& st) {
    AppState state = ovoidState();
    NullPane pane;
    RecordingMessageSink messages;
    for (auto _ : st) {
        solveDepth(state, ResistanceFormula::Chezy, 1.5, 0.001, pane, messages);
    }
}
BENCHMARK(BM_SolveDepth)->Unit(benchmark::kMicrosecond);

void BM_RatingCurve(benchmark::State& st) {
    AppState state = ovoidState();
    for (auto _ : st) {
        computeRatingCurve(state, 0.0001);
        benchmark::DoNotOptimize(state.RatingCurve.flow.data());
    }
}
BENCHMARK(BM_RatingCurve)->Unit(benchmark::kMicrosecond);

void BM_LoadAllArchives(benchmark::State& st) {
    for (auto _ : st) {
        AppState state;
        state.ProgramDirectory = VARENZO_DATA_DIR "/";
        RecordingMessageSink messages;
        loadArchives(state, messages);
        benchmark::DoNotOptimize(state.SectionTables.pipes.data());
    }
}
BENCHMARK(BM_LoadAllArchives)->Unit(benchmark::kMillisecond);

} // namespace
