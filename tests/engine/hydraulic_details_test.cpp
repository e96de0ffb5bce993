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

TEST(HydraulicDetails, TopWidthOfEveryFamily) {
    struct Case {
        SectionFamily family;
        int code;
        double depth;                // m
        std::optional<double> width; // m
    } cases[] = {
        {SectionFamily::Rectangular, 1, 0.25, 1.0},
        {SectionFamily::Rectangular, 2, 0.25, 1.0}, // the rising bottom is under the water
        // walls leaning 30 degrees (with the 57.2 divisor): b + 2 h tan
        {SectionFamily::Trapezoidal, 1, 0.25, 1.0 + 0.5 * std::tan(30.0 / 57.2)},
        {SectionFamily::Pipe, 1, 0.15, 0.30}, // the diameter at half depth
        {SectionFamily::Pipe, 1, 0.075, 2.0 * std::sqrt(0.075 * 0.225)},
        {SectionFamily::Pipe, 1, 0.30, std::nullopt}, // no surface in a full pipe
        {SectionFamily::Pipe, 1, 0.31, std::nullopt}, // above the section
        // rows 10/20/30 cm with 300/800/1500 cm²: 50 then 70 cm wide
        {SectionFamily::Special, 1, 0.15, 0.50},
        {SectionFamily::Special, 1, 0.30, 0.70},
        {SectionFamily::Special, 1, 0.05, std::nullopt}, // below the first row
        // ovoid 30x45: 0.1033 m² · slope of the area curve / 0.52 / 0.45 m
        {SectionFamily::Ovoid, 1, 0.225,
         0.1033 * ((0.263 - 0.224) / (0.547 - 0.485)) / 0.52 / 0.45},
    };
    for (const auto& c : cases) {
        const auto width = topWidth(knownShape(c.family, c.code), c.depth);
        ASSERT_EQ(width.has_value(), c.width.has_value())
            << static_cast<int>(c.family) << " at " << c.depth;
        if (c.width) {
            EXPECT_NEAR(*width, *c.width, 1e-9) << static_cast<int>(c.family) << " at " << c.depth;
        }
    }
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
    // shear and Reynolds by hand, in the water at 10 °C of the Pvc formula: rho g R J with
    // R = 0.25 / 1.5, and 4 R V / nu
    EXPECT_NEAR(d.shearStress, 999.7 * 9.81 * (0.25 / 1.5) * 0.001, 1e-12);
    EXPECT_NEAR(d.reynolds, 4.0 * (0.25 / 1.5) * s.velocity / 1.31e-6, 1e-6);
    EXPECT_NEAR(d.specificEnergy, 0.25 + s.velocity * s.velocity / (2 * 9.81), 1e-12);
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
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Dettagli idraulici");
    EXPECT_EQ(lines[2], "Larghezza in superficie [cm]:          non definito");
    EXPECT_EQ(lines[3], "Perimetro bagnato [cm]:                       94.25");
    EXPECT_EQ(lines[7], "Seconda altezza critica [cm]:               nessuna");
    EXPECT_EQ(lines[8], "Regime:                                non definito");
    EXPECT_EQ(lines[9], "Grado di riempimento:                         1.000");
    EXPECT_EQ(lines[12], "Tensione tangenziale [Pa]:                    0.736");
    EXPECT_EQ(lines[15], "Temperatura dell'acqua [°C]:                     10");
    // the full pipe's flow runs at a lower depth too
    EXPECT_EQ(lines[19], "Seconda altezza normale [cm]:                 24.59");
    // every value ends in the same column (counted in characters, not UTF-8 bytes)
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const auto characters = std::ranges::count_if(
            lines[i], [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        EXPECT_EQ(characters, 51) << lines[i];
    }
}

} // namespace
