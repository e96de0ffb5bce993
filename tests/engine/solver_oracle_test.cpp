// The fast search against the former bisection, over the sections delivered with the program:
// every printed report must be the same.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "base/number_format.h"
#include "base/texts.h"
#include "base/user_interface.h"
#include "catalogue/archive_files.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"
#include "support/bisection_oracle.h"

using namespace varenzo;

namespace {

struct NamedShape {
    std::string name;
    SectionShape shape;
};

// A modest grid of the catalogue: every ovoid and special section, channels and pipes spread
// over their tables.
std::vector<NamedShape> catalogueGrid() {
    AppState state;
    state.ProgramDirectory = VARENZO_DATA_DIR "/";
    RecordingMessageSink messages;
    loadArchives(state, messages);
    std::vector<NamedShape> grid;
    const auto add = [&](SectionFamily family, int code) {
        const auto shape = sectionShape(state.SectionTables, family, code);
        if (shape && fullSection(*shape).maxDepth > 0.0) {
            grid.push_back(
                {std::to_string(static_cast<int>(family)) + ":" + std::to_string(code), *shape});
        }
    };
    for (int code = 1; code <= OvoidCount; ++code) {
        add(SectionFamily::Ovoid, code);
    }
    for (int code = 1; code <= ChannelCount; code += 7) {
        add(SectionFamily::Rectangular, code);
        add(SectionFamily::Trapezoidal, code);
    }
    for (int code = 1; code <= PipeCount; code += 41) {
        add(SectionFamily::Pipe, code);
    }
    for (int code = 1; code <= SpecialCount; ++code) {
        add(SectionFamily::Special, code);
    }
    return grid;
}

// The ten lines of the report; the line naming a second depth is checked on its own.
std::vector<std::string> report(const ProblemResult& result, Roughness roughness) {
    if (!result.solved) {
        return {result.refusal};
    }
    auto lines = resultsReportLines(*result.solved, roughness);
    lines.resize(10);
    return lines;
}

constexpr Roughness Formulas[] = {{ResistanceFormula::Manning, 0.013},
                                  {ResistanceFormula::Chezy, 0.16},
                                  {ResistanceFormula::Pvc, 0.0}};

double flowAt(const SectionShape& shape, Roughness roughness, double slope, double depth) {
    return solveFlow(shape, roughness, slope, depth).solved->flow;
}

TEST(SolverOracle, DepthReportsMatchTheBisectionOverTheCatalogue) {
    const auto grid = catalogueGrid();
    ASSERT_GT(grid.size(), 30U);
    for (const auto& [name, shape] : grid) {
        const double hmax = fullSection(shape).maxDepth;
        for (const Roughness roughness : Formulas) {
            for (const double slope : {0.0001, 0.005}) {
                const double capacity = flowAt(shape, roughness, slope, hmax);
                std::vector<double> flows;
                for (const double share : {0.0, 0.001, 0.2, 0.5, 0.9, 1.0}) {
                    flows.push_back(share * capacity);
                }
                // The flows at a special section's rows, where its straight stretches meet, up
                // to the full section's.
                if (shape.family == SectionFamily::Special) {
                    for (const SpecialPoint& row : std::get<SpecialRows>(shape.dimensions)) {
                        if (const double q = flowAt(shape, roughness, slope, row.depth / 100.0);
                            q <= capacity) {
                            flows.push_back(q);
                        }
                    }
                }
                const auto flowOfDepth = [&](double h) {
                    const DepthValues at = sectionAtDepth(shape, h);
                    return flowVelocity(roughness, at.radius, slope) * at.area;
                };
                for (const double flow : flows) {
                    const ProblemResult solved = solveDepth(shape, roughness, flow, slope);
                    const auto where = name + " formula " +
                                       std::to_string(static_cast<int>(roughness.formula)) + " Q " +
                                       std::to_string(flow) + " J " + std::to_string(slope);
                    const BisectionResult oracle = bisect(0.0, hmax, 0.0005, flow, flowOfDepth);
                    // below what a sloping bottom's wedge carries at depth 0 there is no depth
                    if (oracle.bracket == Bracket::Below) {
                        EXPECT_EQ(
                            report(solved, roughness),
                            std::vector<std::string>{std::string(text(TextId::FlowBelowDryFlow)) +
                                                     fixedField(flowOfDepth(0.0), 12, 6)})
                            << where;
                        continue;
                    }
                    // no flow stands at depth 0, where the bisection's last step is not
                    const double depth = flow > 0.0 ? oracle.value : 0.0;
                    EXPECT_EQ(report(solved, roughness),
                              report(solveFlow(shape, roughness, slope, depth), roughness))
                        << where;
                }
            }
        }
    }
}

TEST(SolverOracle, SlopeReportsAndRefusalsMatchTheBisectionOverTheCatalogue) {
    for (const auto& [name, shape] : catalogueGrid()) {
        const double hmax = fullSection(shape).maxDepth;
        for (const Roughness roughness : Formulas) {
            for (const double share : {0.1, 0.5, 1.0}) {
                const double depth = share * hmax;
                const DepthValues at = sectionAtDepth(shape, depth);
                const auto flowOfSlope = [&](double j) {
                    return flowVelocity(roughness, at.radius, j) * at.area;
                };
                // Inside the searched range, and past either end of it.
                for (const double flow : {flowOfSlope(0.0001), flowOfSlope(0.003), flowOfSlope(0.2),
                                          flowOfSlope(0.00000005), 0.0}) {
                    const BisectionResult oracle =
                        bisect(SlopeLow, SlopeHigh, 0.00000005, flow, flowOfSlope);
                    const ProblemResult solved = solveSlope(shape, roughness, flow, depth);
                    const auto where = name + " formula " +
                                       std::to_string(static_cast<int>(roughness.formula)) + " h " +
                                       std::to_string(depth) + " Q " + std::to_string(flow);
                    // no slope is the least that carries no flow
                    const Bracket bracket = flow > 0.0 ? oracle.bracket : Bracket::Below;
                    switch (bracket) {
                    case Bracket::Above:
                        EXPECT_EQ(solved.refusal, text(TextId::SlopeAboveMaximum)) << where;
                        break;
                    case Bracket::Below:
                        EXPECT_EQ(solved.refusal, text(TextId::SlopeBelowMinimum)) << where;
                        break;
                    case Bracket::Inside:
                        EXPECT_EQ(
                            report(solved, roughness),
                            report(solveFlow(shape, roughness, oracle.value, depth), roughness))
                            << where;
                        break;
                    }
                }
            }
        }
    }
}

TEST(Search, ReachesTheLastBitInFewEvaluationsAndEndsOnAnyFunction) {
    struct Case {
        const char* name;
        double (*f)(double);
        double target;
        int mostEvaluations;
    } cases[] = {
        {"line", [](double x) { return 2.0 * x; }, 1.0, 6},
        {"power", [](double x) { return x * x * std::sqrt(x); }, 0.3, 14},
        // a shallow flow: false position alone takes 45 evaluations here
        {"power, far below its top", [](double x) { return x * x * std::sqrt(x); }, 1e-6, 14},
        // false position ends on either end in turn, each time within a bit of the crossing
        {"steep in the middle", [](double x) { return std::atan(30.0 * (x - 0.7)); }, 0.2, 13},
        {"steps", [](double x) { return std::floor(20.0 * x); }, 7.0, 120},
        {"steps between values", [](double x) { return std::floor(20.0 * x); }, 7.5, 120},
        {"flat", [](double) { return 0.0; }, 0.0, CrossingEvaluationCap},
    };
    for (const auto& c : cases) {
        const CrossingResult found = findCrossing(0.0, 1.0, c.target, c.f);
        EXPECT_EQ(found.value, bisect(0.0, 1.0, 0.0, c.target, c.f).value) << c.name;
        EXPECT_LE(found.evaluations, c.mostEvaluations) << c.name;
        EXPECT_EQ(found.bracket, Bracket::Inside) << c.name;
    }
    EXPECT_EQ(findCrossing(0.0, 1.0, 3.0, cases[0].f).bracket, Bracket::Above);
    EXPECT_EQ(findCrossing(0.5, 1.0, 0.5, cases[0].f).bracket, Bracket::Below);
}

} // namespace
