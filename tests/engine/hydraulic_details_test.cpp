#include "engine/hydraulic_details.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "engine/water.h"
#include "support/engine_fixture.h"

using namespace varenzo;

namespace {

constexpr Roughness Manning013{ResistanceFormula::Manning, 0.013};

SolvedState flowAt(const SectionShape& shape, Roughness r, double slope, double depth) {
    const ProblemResult result = solveFlow(shape, r, slope, depth);
    EXPECT_TRUE(result.solved) << result.refusal;
    return result.solved.value_or(SolvedState{});
}

TEST(HydraulicDetails, CriticalDepthFollowsTheSurfaceOfSpecialSectionsAndSlopingBottoms) {
    // Up to its first row (10 cm, 300 cm²) the special section is a rectangle 30 cm wide, so a
    // small flow's critical depth is the rectangle's: (Q² / (g · 0.3²))^(1/3).
    const SectionShape special = knownShape(SectionFamily::Special, 1);
    const ProblemResult small = solveDepth(special, Manning013, 0.01, 0.001);
    ASSERT_TRUE(small.solved) << small.refusal;
    const HydraulicDetails d = hydraulicDetails(special, Manning013, *small.solved);
    ASSERT_TRUE(d.criticalDepth);
    EXPECT_NEAR(*d.criticalDepth, std::cbrt(0.01 * 0.01 / (Gravity * 0.09)), 1e-9);
    EXPECT_NEAR(d.topWidth.value(), 0.3, 1e-12); // the flow runs below the first row
    // The sloping bottom's wedge at depth 0 runs subcritical: the critical level lies below
    // the depth's datum, in the wedge, and is not given as a depth.
    const SectionShape sloped = knownShape(SectionFamily::Rectangular, 2);
    const HydraulicDetails wedge =
        hydraulicDetails(sloped, Manning013, flowAt(sloped, Manning013, 0.001, 0.0));
    EXPECT_EQ(wedge.regime, FlowRegime::Subcritical);
    EXPECT_FALSE(wedge.criticalDepth);
}

TEST(HydraulicDetails, CriticalDepthOfARectangularChannelIsTheTextbookOne) {
    const SectionShape channel = knownShape(SectionFamily::Rectangular, 1); // 1 m wide
    const SolvedState s = flowAt(channel, Manning013, 0.001, 0.25);
    const HydraulicDetails d = hydraulicDetails(channel, Manning013, s);
    const double q = s.flow / 1.0; // per metre of width
    ASSERT_TRUE(d.criticalDepth);
    EXPECT_NEAR(*d.criticalDepth, std::cbrt(q * q / Gravity), 1e-9);
    EXPECT_DOUBLE_EQ(*d.hydraulicDepth, 0.25);
    EXPECT_DOUBLE_EQ(d.wettedPerimeter, 1.5);
    // shear by hand: rho g R J with R = 0.25 / 1.5
    EXPECT_NEAR(d.shearStress, 998.2 * 9.81 * (0.25 / 1.5) * 0.001, 1e-12);
    EXPECT_NEAR(d.specificEnergy, 0.25 + s.velocity * s.velocity / (2 * 9.81), 1e-12);
    EXPECT_NEAR(d.reynolds, 4 * (0.25 / 1.5) * s.velocity / 1.004e-6, 1e-6);
    EXPECT_DOUBLE_EQ(d.fillRatio, 0.5);
}

TEST(HydraulicDetails, SteepSlopesRunSupercriticalAndMildOnesSubcritical) {
    const SectionShape channel = knownShape(SectionFamily::Rectangular, 1);
    struct Case {
        double slope;
        FlowRegime regime;
    } cases[] = {{0.0001, FlowRegime::Subcritical}, {0.05, FlowRegime::Supercritical}};
    for (const auto& c : cases) {
        const SolvedState s = flowAt(channel, Manning013, c.slope, 0.2);
        const HydraulicDetails d = hydraulicDetails(channel, Manning013, s);
        ASSERT_TRUE(d.froude && d.regime && d.criticalDepth);
        EXPECT_NEAR(*d.froude, s.velocity / std::sqrt(9.81 * 0.2), 1e-12);
        EXPECT_EQ(*d.regime, c.regime) << *d.froude;
        // the critical depth lies above a subcritical depth and below a supercritical one
        EXPECT_EQ(*d.criticalDepth < 0.2, c.regime == FlowRegime::Subcritical);
    }
}

TEST(HydraulicDetails, APartFullPipeCarriesMostJustBelowTheCrown) {
    const SectionShape pipe = knownShape(SectionFamily::Pipe, 1); // 300 mm
    const SolvedState s = flowAt(pipe, Manning013, 0.001, 0.15);
    const HydraulicDetails d = hydraulicDetails(pipe, Manning013, s);
    EXPECT_NEAR(d.maxFlowDepth / 0.30, 0.938, 0.001);
    EXPECT_NEAR(d.maxFlow / d.fullFlow, 1.076, 0.001);
    // half full: half the full flow's area and the full velocity
    EXPECT_NEAR(*d.velocityRatio, 1.0, 1e-9);
    EXPECT_NEAR(*d.flowRatio, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(d.fillRatio, 0.5);
}

TEST(HydraulicDetails, NothingUndefinedBecomesANumber) {
    // an empty channel: no flow, no depth for a Froude number
    const SectionShape channel = knownShape(SectionFamily::Rectangular, 1);
    const SolvedState dry = flowAt(channel, Manning013, 0.001, 0.0);
    const HydraulicDetails d = hydraulicDetails(channel, Manning013, dry);
    EXPECT_FALSE(d.froude);
    EXPECT_FALSE(d.regime);
    EXPECT_EQ(d.criticalDepth, 0.0);
    // a full pipe has no surface width
    const SectionShape pipe = knownShape(SectionFamily::Pipe, 1);
    const HydraulicDetails full =
        hydraulicDetails(pipe, Manning013, flowAt(pipe, Manning013, 0.001, 0.3));
    EXPECT_FALSE(full.topWidth);
    EXPECT_FALSE(full.hydraulicDepth);
    EXPECT_FALSE(full.froude);
    ASSERT_TRUE(full.criticalDepth);
    EXPECT_LT(*full.criticalDepth, 0.3);
    for (double v : {full.shearStress, full.specificEnergy, full.reynolds, full.maxFlow}) {
        EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(HydraulicDetails, LinesLineUpUnderTheReport) {
    const SectionShape pipe = knownShape(SectionFamily::Pipe, 1);
    const SolvedState full = flowAt(pipe, Manning013, 0.001, 0.3);
    MemoryResultsPane pane;
    writeHydraulicDetails(hydraulicDetails(pipe, Manning013, full), pane);
    const auto lines = pane.lines();
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Dettagli idraulici");
    EXPECT_EQ(lines[2], "Larghezza in superficie [cm]:          non definito");
    EXPECT_EQ(lines[3], "Perimetro bagnato [cm]:                       94.25");
    EXPECT_EQ(lines[7], "Regime:                                non definito");
    EXPECT_EQ(lines[8], "Grado di riempimento:                         1.000");
    EXPECT_EQ(lines[11], "Tensione tangenziale [Pa]:                    0.734");
    // every value ends in the same column (counted in characters, not UTF-8 bytes)
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const auto characters = std::ranges::count_if(
            lines[i], [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        EXPECT_EQ(characters, 51) << lines[i];
    }
}

} // namespace
