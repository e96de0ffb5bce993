// The archives delivered beside the program: complete, well formed, and holding the sections
// the worked examples compute on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/atomic_file.h"
#include "catalogue/archive_files.h"
#include "engine/uniform_flow.h"

using namespace varenzo;

namespace {

CatalogueState deliveredState(RecordingMessageSink& messages) {
    CatalogueState state;
    state.ProgramDirectory = std::string(VARENZO_DATA_DIR) + "/";
    loadPipeTable(state, messages);
    loadPipeSeries(state, messages);
    loadChannelTables(state, messages);
    loadSpecialSections(state, messages);
    loadSurveyedSections(state, messages);
    return state;
}

} // namespace

TEST(DeliveredData, FilesAreWindowsTextWithCrLfLines) {
    for (const char* name : {"tubazioni.txt", "serietubi.txt", "rettangolari.txt", "trapezia.txt",
                             "speciali.txt", "rilevate.txt"}) {
        const auto bytes = readWholeFile(std::string(VARENZO_DATA_DIR) + "/" + name);
        ASSERT_TRUE(bytes.has_value()) << name;
        ASSERT_FALSE(bytes->empty()) << name;
        EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n") << name;
        EXPECT_EQ(std::count(bytes->begin(), bytes->end(), '\n'),
                  std::count(bytes->begin(), bytes->end(), '\r'))
            << name;
    }
}

TEST(DeliveredData, PipesAreComplete) {
    RecordingMessageSink messages;
    const CatalogueState state = deliveredState(messages);
    EXPECT_TRUE(messages.messages.empty());
    const auto& tables = state.SectionTables;
    ASSERT_EQ(tables.pipes.size(), 624u);
    ASSERT_FALSE(tables.series.empty());
    for (std::size_t i = 0; i < tables.pipes.size(); ++i) {
        const PipeSection& pipe = tables.pipes[i];
        EXPECT_FALSE(pipe.name.empty()) << "code " << i + 1;
        EXPECT_GT(pipe.innerDiameter, 0.0) << "code " << i + 1;
        EXPECT_GT(pipe.outerDiameter, pipe.innerDiameter) << "code " << i + 1;
        const PipeSeries* series = tables.seriesOf(pipe);
        ASSERT_NE(series, nullptr) << "code " << i + 1;
        EXPECT_FALSE(series->name.empty()) << "code " << i + 1;
    }
    // The worked examples compute on the last pipe at 60 cm depth.
    EXPECT_GE(tables.pipes.back().innerDiameter, 600.0);
    EXPECT_TRUE(std::any_of(tables.pipes.begin(), tables.pipes.end(), [](const PipeSection& p) {
        return p.outerDiameter == 250.0 && p.innerDiameter == 235.4;
    }));
}

TEST(DeliveredData, ChannelsOfTheWorkedExamplesAreAtLeast2mDeep) {
    RecordingMessageSink messages;
    const CatalogueState state = deliveredState(messages);
    const ChannelSection* rectangular = state.SectionTables.channel(SectionFamily::Rectangular, 4);
    const ChannelSection* trapezoidal = state.SectionTables.channel(SectionFamily::Trapezoidal, 5);
    EXPECT_GE(rectangular->width, 1.0);
    EXPECT_GE(rectangular->maxDepth, 200.0);
    EXPECT_GE(trapezoidal->width, 1.0);
    EXPECT_GE(trapezoidal->maxDepth, 200.0);
}

TEST(DeliveredData, NamedSpecialSectionsRiseRowByRow) {
    RecordingMessageSink messages;
    const CatalogueState state = deliveredState(messages);
    int named = 0;
    for (const SpecialSection& section : state.SectionTables.special) {
        if (section.name.empty()) {
            continue;
        }
        ++named;
        EXPECT_GT(section.rows[0].depth, 0) << section.name;
        for (int r = 1; r < SpecialRowCount && section.rows[r].depth > 0; ++r) {
            const SpecialPoint& below = section.rows[r - 1];
            const SpecialPoint& row = section.rows[r];
            EXPECT_GT(row.depth, below.depth) << section.name << " row " << r + 1;
            EXPECT_GT(row.perimeter, below.perimeter) << section.name << " row " << r + 1;
            EXPECT_GT(row.area, below.area) << section.name << " row " << r + 1;
        }
    }
    EXPECT_GE(named, 3);
}

TEST(DeliveredData, OvoidsAreTheEggsTheirPublishedFiguresDescribe) {
    // The published full areas and perimeters were rounded or measured off drawings; the
    // egg of each radius agrees with them to 2 %, so a radius out of place would show here.
    for (const OvoidSection& ovoid : builtinOvoids()) {
        const FullSectionValues full =
            fullSection({SectionFamily::Ovoid, OvoidShape{ovoid.radius}});
        EXPECT_NEAR(10000.0 * full.area, ovoid.publishedArea, 0.02 * ovoid.publishedArea)
            << ovoid.name;
        EXPECT_NEAR(full.perimeter, ovoid.publishedPerimeter, 0.02 * ovoid.publishedPerimeter)
            << ovoid.name;
        EXPECT_EQ(ovoid.name, std::to_string(static_cast<int>(2 * ovoid.radius)) + "x" +
                                  std::to_string(static_cast<int>(3 * ovoid.radius)));
    }
}

TEST(DeliveredData, SurveyedSectionsAreWholeAndCarryFlow) {
    RecordingMessageSink messages;
    const CatalogueState state = deliveredState(messages);
    EXPECT_TRUE(messages.messages.empty());
    int sections = 0;
    for (const SurveyedSection& section : state.SectionTables.surveyed) {
        if (section.name.empty()) {
            continue;
        }
        ++sections;
        SCOPED_TRACE(section.name);
        EXPECT_EQ(surveyRefusal(section.shape.points()), "");
        const SectionShape shape{SectionFamily::Surveyed, section.shape};
        const FullSectionValues full = fullSection(shape);
        EXPECT_GT(full.maxDepth, 0.0);
        // full, each carries a flow at the n of its own points
        const ProblemResult r =
            solveFlow(shape, {ResistanceFormula::Manning, 0.0, true}, 0.001, full.maxDepth);
        ASSERT_TRUE(r.solved) << r.refusal;
        EXPECT_GT(r.solved->flow, 0.0);
    }
    EXPECT_EQ(sections, 6);
}
