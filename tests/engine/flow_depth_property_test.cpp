// The depth problem against the flow problem: over every family, formula and fill, the depth
// found for a flow carries that flow.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formulas.h"
#include "engine/section_geometry.h"
#include "engine/uniform_flow.h"
#include "support/bisection_oracle.h"
#include "support/engine_fixture.h"

using namespace varenzo;

namespace {

struct NamedShape {
    std::string name;
    SectionShape shape;
};

std::vector<NamedShape> everyFamily() {
    SpecialRows semicircle{}; // a half pipe of 1 m radius as rows every 10 cm, areas rounded
    for (int i = 0; i < 10; ++i) {
        const double h = 0.1 * (i + 1);
        const double angle = 2.0 * std::acos(1.0 - h); // the wetted angle of a circle of r 1 m
        semicircle[static_cast<std::size_t>(i)] = {
            static_cast<std::uint16_t>(10 * (i + 1)), static_cast<std::uint16_t>(100.0 * angle),
            static_cast<std::uint16_t>(std::lround(10000.0 * (angle - std::sin(angle)) / 2.0))};
    }
    return {
        {"ovoid 30x45", knownShape(SectionFamily::Ovoid, 1)},
        {"ovoid 110x165", knownShape(SectionFamily::Ovoid, 9)},
        {"rectangle", knownShape(SectionFamily::Rectangular, 1)},
        {"rectangle with a bottom rising at 10 degrees", knownShape(SectionFamily::Rectangular, 2)},
        {"trapezium", knownShape(SectionFamily::Trapezoidal, 1)},
        {"circle 300 mm", knownShape(SectionFamily::Pipe, 1)},
        {"circle 2000 mm", SectionShape{SectionFamily::Pipe, CircleShape{2000}}},
        {"special", knownShape(SectionFamily::Special, 1)},
        {"special semicircle", SectionShape{SectionFamily::Special, semicircle}},
        {"surveyed", SectionShape{SectionFamily::Surveyed, SurveyedShape({{0.0, 2.0, 0.035},
                                                                          {3.0, 0.8, 0.035},
                                                                          {4.0, 0.0, 0.025},
                                                                          {6.0, 0.1, 0.025},
                                                                          {7.0, 0.9, 0.035},
                                                                          {12.0, 2.1, 0.035}})}},
    };
}

constexpr Roughness Formulas[] = {{ResistanceFormula::Manning, 0.013},
                                  {ResistanceFormula::Chezy, 0.16},
                                  {ResistanceFormula::Pvc, 0.0},
                                  {ResistanceFormula::Manning, 0.0, true}};

// Each smooth family (neither special rows nor surveyed points) with each formula that takes a
// coefficient: check(name, shape, roughness, maximum depth).
template <typename Check> void forEverySmoothSection(const Check& check) {
    for (const auto& [name, shape] : everyFamily()) {
        if (shape.family == SectionFamily::Special || shape.family == SectionFamily::Surveyed) {
            continue;
        }
        for (const Roughness roughness : Formulas) {
            if (!roughness.sectionN) {
                check(name, shape, roughness, fullSection(shape).maxDepth);
            }
        }
    }
}

TEST(FlowDepthProperty, TheDepthOfAFlowCarriesItInEveryFamilyFormulaAndFill) {
    int checked = 0;
    for (const auto& [name, shape] : everyFamily()) {
        const double maxDepth = fullSection(shape).maxDepth;
        for (const Roughness roughness : Formulas) {
            // the section's own n serve on a surveyed section only
            if (roughness.sectionN && shape.family != SectionFamily::Surveyed) {
                continue;
            }
            for (const double slope : {0.0001, 0.003, 0.2}) {
                // flows from about 1 % fill to the largest the section carries
                std::vector<double> flows;
                for (const double fill :
                     {0.01, 0.02, 0.05, 0.1, 0.2, 0.35, 0.5, 0.65, 0.8, 0.9, 0.95, 0.99, 1.0}) {
                    flows.push_back(
                        solveFlow(shape, roughness, slope, fill * maxDepth).solved.value().flow);
                }
                const double largest = largestFlow(shape, roughness, slope).flow;
                flows.push_back(largest);
                flows.push_back(largest * (1.0 - 1e-7));
                for (const double flow : flows) {
                    if (!(flow > 0.0)) {
                        continue; // a film too thin for the Pvc formula to carry anything
                    }
                    const auto where =
                        name + ", formula " + std::to_string(static_cast<int>(roughness.formula)) +
                        ", J " + std::to_string(slope) + ", Q " + std::to_string(flow);
                    const ProblemResult depth = solveDepth(shape, roughness, flow, slope);
                    ++checked;
                    if (!depth.solved) {
                        ADD_FAILURE() << where << ": " << depth.refusal;
                        continue;
                    }
                    const ProblemResult back =
                        solveFlow(shape, roughness, slope, depth.solved->depth);
                    EXPECT_NEAR(back.solved.value().flow, flow, 1e-12 * flow) << where;
                }
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

// The rates the depth search steps by, against central differences of the values they are
// the rates of, away from the corners where a rate jumps.
TEST(FlowDepthProperty, TheRatesOfPerimeterVelocityAndNAreTheirDerivatives) {
    const double step = 1e-6; // m
    const auto nearly = [](double a, double b) {
        return std::abs(a - b) <= 1e-4 * std::abs(b) + 1e-6;
    };
    for (const auto& [name, shape] : everyFamily()) {
        const double maxDepth = fullSection(shape).maxDepth;
        for (const double fill : {0.03, 0.13, 0.37, 0.55, 0.71, 0.93}) {
            const double h = fill * maxDepth;
            const DepthValues at = sectionAtDepth(shape, h);
            const DepthValues below = sectionAtDepth(shape, h - step);
            const DepthValues above = sectionAtDepth(shape, h + step);
            const auto perimeter = [](const DepthValues& v) { return v.area / v.radius; };
            const auto where = name + ", fill " + std::to_string(fill);
            EXPECT_PRED2(nearly, at.perimeterRate,
                         (perimeter(above) - perimeter(below)) / (2 * step))
                << where;
            if (at.manningN) {
                ASSERT_TRUE(at.manningNRate) << where;
                EXPECT_PRED2(nearly, *at.manningNRate,
                             (std::log(*above.manningN) - std::log(*below.manningN)) / (2 * step))
                    << where;
            }
            for (const Roughness roughness : Formulas) {
                if (roughness.sectionN) {
                    continue;
                }
                const auto lnV = [&](double r) {
                    return std::log(flowVelocity(roughness, r, 0.003));
                };
                const double r = at.radius;
                EXPECT_PRED2(nearly, velocityElasticity(roughness, r, 0.003),
                             (lnV(r * (1 + 1e-6)) - lnV(r * (1 - 1e-6))) /
                                 (std::log1p(1e-6) - std::log1p(-1e-6)))
                    << where << ", formula " << static_cast<int>(roughness.formula);
            }
        }
    }
}

// Newton's steps from the estimate end in a few flows on the smooth families, all formulas
// (sampling the curve first took seventy).
TEST(FlowDepthProperty, TheDepthOfAFlowTakesAFewEvaluations) {
    forEverySmoothSection([](const std::string& name, const SectionShape& shape,
                             Roughness roughness, double maxDepth) {
        int evaluations = 0;
        int solves = 0;
        for (double fill = 0.05; fill < 0.8; fill += 0.05) {
            const double flow =
                solveFlow(shape, roughness, 0.001, fill * maxDepth).solved.value().flow;
            const ProblemResult depth = solveDepth(shape, roughness, flow, 0.001);
            ASSERT_TRUE(depth.solved) << name;
            evaluations += depth.evaluations;
            ++solves;
        }
        EXPECT_LE(evaluations, 10 * solves)
            << name << ", formula " << static_cast<int>(roughness.formula);
    });
}

// The search ends where its own Newton's step falls within the rounding of the flow: a few
// last bits from where halving the bracket to its last bit ends, wherever the computed flow
// rises smoothly to its last bits. (In a shallow film the area's rounding leaves the flow
// uncertain by tens of bits, and any depth in that band carries it as well.)
TEST(FlowDepthProperty, TheDepthOfAFlowLiesWithinAFewBitsOfTheLastBisection) {
    forEverySmoothSection([](const std::string& name, const SectionShape& shape,
                             Roughness roughness, double maxDepth) {
        for (const double slope : {0.0001, 0.003, 0.2}) {
            const auto flowOfDepth = [&](double h) {
                const DepthValues at = sectionAtDepth(shape, h);
                return flowVelocity(roughness, at.radius, slope) * at.area;
            };
            for (double fill = 0.3; fill < 0.81; fill += 0.0125) {
                const double flow =
                    solveFlow(shape, roughness, slope, fill * maxDepth).solved.value().flow;
                const double depth = solveDepth(shape, roughness, flow, slope).solved->depth;
                const double last = bisect(0.0, maxDepth, 0.0, flow, flowOfDepth).value;
                EXPECT_LE(std::abs(std::bit_cast<std::int64_t>(depth) -
                                   std::bit_cast<std::int64_t>(last)),
                          2 * static_cast<std::int64_t>(SettledSteps))
                    << name << ", formula " << static_cast<int>(roughness.formula) << ", J "
                    << slope << ", fill " << fill;
            }
        }
    });
}

} // namespace
