#include "catalogue/pipe_sizing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/texts.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_description.h"
#include "engine/uniform_flow.h"

using namespace varenzo;

namespace {

constexpr Roughness Manning013{ResistanceFormula::Manning, 0.013};
const char* const Series = "PVC-U fognatura SN8";

const SectionCatalogue& delivered() {
    static const CatalogueState state = [] {
        CatalogueState s;
        s.ProgramDirectory = std::string(VARENZO_DATA_DIR) + "/";
        RecordingMessageSink messages;
        loadPipeTable(s, messages);
        loadPipeSeries(s, messages);
        return s;
    }();
    return state.SectionTables;
}

// Whether pipe `code` carries Q at J within the limits, checked on its own.
bool fits(int code, double flow, double slope, const SizingLimits& limits) {
    const PipeSection& pipe = *delivered().pipe(code);
    const ProblemResult r =
        solveDepth(SectionShape{SectionFamily::Pipe, CircleShape{pipe.innerDiameter}}, Manning013,
                   flow, slope);
    return r.solved && r.solved->depth / r.solved->maxDepth <= limits.maxFill &&
           r.solved->velocity >= limits.minVelocity && r.solved->velocity <= limits.maxVelocity;
}

TEST(PipeSizing, TheChosenPipeFitsAndEverySmallerOneOfTheSeriesBreaksALimit) {
    const SizingLimits limits{.series = Series};
    const SizingResult r = sizePipes(delivered(), 0.05, 0.005, Manning013, limits);
    ASSERT_FALSE(r.candidates.empty()) << r.refusal;
    const SizingCandidate& chosen = r.candidates.front();
    EXPECT_TRUE(fits(chosen.code, 0.05, 0.005, limits));
    EXPECT_LE(chosen.fillRatio, 0.7);
    EXPECT_GE(chosen.velocity, 0.5);
    EXPECT_LE(chosen.velocity, 4.0);
    EXPECT_THAT(chosen.description, testing::HasSubstr(Series));
    for (int code = 1; code <= PipeCount; ++code) {
        const PipeSection& pipe = *delivered().pipe(code);
        if (pipeSeriesName(delivered(), pipe).find(Series) != std::string_view::npos &&
            pipe.innerDiameter < chosen.innerDiameter) {
            EXPECT_FALSE(fits(code, 0.05, 0.005, limits)) << pipe.name;
        }
    }
    // smallest first, every one of the series
    for (std::size_t i = 1; i < r.candidates.size(); ++i) {
        EXPECT_LE(r.candidates[i - 1].innerDiameter, r.candidates[i].innerDiameter);
        EXPECT_THAT(r.candidates[i].description, testing::HasSubstr(Series));
    }
}

TEST(PipeSizing, TheSeriesIsFoundWhateverTheCaseOfItsLetters) {
    const auto codes = [](const std::string& series) {
        std::vector<int> found;
        for (const SizingCandidate& c :
             sizePipes(delivered(), 0.05, 0.005, Manning013, {.series = series}).candidates) {
            found.push_back(c.code);
        }
        return found;
    };
    const std::vector<int> exact = codes(Series);
    ASSERT_FALSE(exact.empty());
    for (const char* typed : {"pvc-u fognatura sn8", "PVC-U FOGNATURA SN8", "Fognatura Sn8"}) {
        EXPECT_EQ(codes(typed), exact) << typed;
    }
    // the delivered cast-iron series, "Ghisa ..." in the archive
    EXPECT_EQ(codes("ghisa"), codes("GHISA"));
    EXPECT_FALSE(codes("ghisa").empty());
}

TEST(PipeSizing, ATighterFillLimitPicksALargerPipe) {
    const SizingResult loose = sizePipes(delivered(), 0.05, 0.005, Manning013, {.series = Series});
    const SizingResult tight =
        sizePipes(delivered(), 0.05, 0.005, Manning013, {.maxFill = 0.4, .series = Series});
    ASSERT_FALSE(loose.candidates.empty());
    ASSERT_FALSE(tight.candidates.empty());
    EXPECT_GT(tight.candidates.front().innerDiameter, loose.candidates.front().innerDiameter);
    EXPECT_LE(tight.candidates.front().fillRatio, 0.4);
}

TEST(PipeSizing, WhenNoPipeFitsTheMessageNamesTheLimitTheLargestBreaks) {
    struct Case {
        double flow, slope;
        SizingLimits limits;
        std::string_view ending;
    } cases[] = {
        {50.0, 0.005, {}, text(TextId::SizingCapacity)},
        {0.001, 0.0001, {}, text(TextId::SizingSlow)},
        {0.5, 0.5, {.maxVelocity = 1.0}, text(TextId::SizingFast)},
        {0.05, 0.005, {.series = "nessuna serie così"}, text(TextId::SizingNoPipes)},
    };
    for (const auto& c : cases) {
        const SizingResult r = sizePipes(delivered(), c.flow, c.slope, Manning013, c.limits);
        EXPECT_TRUE(r.candidates.empty());
        EXPECT_THAT(r.refusal, testing::EndsWith(std::string(c.ending))) << c.ending;
    }
}

TEST(PipeSizing, LimitsThatLeaveNothingToSearchAreRefusedBeforeAnyPipeIsTried) {
    struct Case {
        double flow, slope;
        SizingLimits limits;
        Roughness roughness;
        std::string message;
    } cases[] = {
        {0.05, 0.005, {.maxFill = -1.0}, Manning013, std::string(text(TextId::SizingMaxFillRange))},
        {0.05, 0.005, {.maxFill = 0.0}, Manning013, std::string(text(TextId::SizingMaxFillRange))},
        {0.05, 0.005, {.maxFill = 2.0}, Manning013, std::string(text(TextId::SizingMaxFillRange))},
        {0.05,
         0.005,
         {.minVelocity = 3.0, .maxVelocity = 1.0},
         Manning013,
         std::string(text(TextId::SizingVelocityOrder))},
        {0.05,
         0.005,
         {.minVelocity = -1.0},
         Manning013,
         std::string(text(TextId::SizingNegativeVelocity))},
        {0.0, 0.005, {}, Manning013, std::string(text(TextId::SizingZeroFlow))},
        {0.05, 0.0, {}, Manning013, slopeRefusal(0.0)},
        {0.05, 2.0, {}, Manning013, slopeRefusal(2.0)},
        {0.05,
         0.005,
         {},
         {ResistanceFormula::Manning, 20.0},
         std::string(text(TextId::CoefficientOutOfRange))},
    };
    for (const auto& c : cases) {
        const SizingResult r = sizePipes(delivered(), c.flow, c.slope, c.roughness, c.limits);
        EXPECT_TRUE(r.candidates.empty()) << c.message;
        EXPECT_EQ(r.refusal, c.message);
    }
    // a full pipe is a limit a designer may set
    EXPECT_FALSE(
        sizePipes(delivered(), 0.05, 0.005, Manning013, {.maxFill = 1.0}).candidates.empty());
}

} // namespace
