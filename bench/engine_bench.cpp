// The engine's hot paths: a depth solve, a rating curve, and reading every archive.
#include <benchmark/benchmark.h>
#include <cmath>
#include <sstream>
#include <string>

#include "app/app_state.h"
#include "base/user_interface.h"
#include "catalogue/archive_files.h"
#include "catalogue/pipe_sizing.h"
#include "cli/batch.h"
#include "engine/uniform_flow.h"
#include "engine/water.h"

using namespace varenzo;

namespace {

// Ovoid 110x165 with Bazin's gamma 0.16.
const SectionShape Ovoid9 = sectionShape(SectionCatalogue{}, SectionFamily::Ovoid, 9).value();
constexpr Roughness Gamma{ResistanceFormula::Chezy, 0.16};

// Discards the report, so the benchmark measures the solve rather than a growing pane.
void BM_SolveDepth(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(solveDepth(Ovoid9, Gamma, 1.5, 0.001));
    }
}
BENCHMARK(BM_SolveDepth)->Unit(benchmark::kMicrosecond);

// A surveyed river of 200 points: a main channel in gravel between banks and flood plains
// under grass, so that the n changes across it and the depth solve sums parts.
SectionShape surveyedRiver() {
    std::vector<SurveyPoint> river;
    for (int i = 0; i < SurveyPointsMax; ++i) {
        const double x = 0.5 * i;                        // m
        const double offset = std::abs(x - 50.0) / 50.0; // 0 at the middle, 1 at the banks
        const double z = offset < 0.3 ? 3.0 * offset * offset + 0.05 * std::sin(x)
                                      : 0.27 + 4.0 * (offset - 0.3) * (offset - 0.3) * offset;
        river.push_back({x, z, offset < 0.3 ? 0.033 : 0.05});
    }
    return {SectionFamily::Surveyed, SurveyedShape(river)};
}

void BM_SolveDepthSurveyed200Points(benchmark::State& st) {
    const SectionShape river = surveyedRiver();
    const Roughness own{ResistanceFormula::Manning, 0.0, true};
    for (auto _ : st) {
        benchmark::DoNotOptimize(solveDepth(river, own, 40.0, 0.001));
    }
}
BENCHMARK(BM_SolveDepthSurveyed200Points)->Unit(benchmark::kMicrosecond);

void BM_DepthProblemWithReport(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(
            resultsReportLines(*solveDepth(Ovoid9, Gamma, 1.5, 0.001).solved, Gamma));
    }
}
BENCHMARK(BM_DepthProblemWithReport)->Unit(benchmark::kMicrosecond);

void BM_RatingCurve(benchmark::State& st) {
    for (auto _ : st) {
        benchmark::DoNotOptimize(computeRatingCurve(Ovoid9, Gamma, 0.0001));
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

CatalogueState deliveredPipes() {
    CatalogueState state;
    state.ProgramDirectory = VARENZO_DATA_DIR "/";
    RecordingMessageSink messages;
    loadArchives(state, messages);
    return state;
}

void BM_SizeAllPipes(benchmark::State& st) {
    const CatalogueState state = deliveredPipes();
    for (auto _ : st) {
        benchmark::DoNotOptimize(
            sizePipes(state.SectionTables, 0.05, 0.005, {ResistanceFormula::Manning, 0.013}, {}));
    }
}
BENCHMARK(BM_SizeAllPipes)->Unit(benchmark::kMillisecond);

// 100,000 depth problems on catalogue pipes, read from and written to CSV text.
void BM_Batch100k(benchmark::State& st) {
    const CatalogueState state = deliveredPipes();
    std::string csv = "section,formula,coef,flow,slope,depth\n";
    for (int i = 0; i < 100000; ++i) {
        csv += "pipe:" + std::to_string(100 + i % 400) + ",manning,0.013," +
               std::to_string(0.01 + 0.0001 * (i % 100)) + ",20,\n";
    }
    for (auto _ : st) {
        std::istringstream in(csv);
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(runBatch(state.SectionTables, WaterTemperature, in, out, err));
    }
}
BENCHMARK(BM_Batch100k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
