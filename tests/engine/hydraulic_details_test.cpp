#include "engine/hydraulic_details.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "base/number_format.h"
#include "engine/formulas.h"
#include "engine/water.h"
#include "support/engine_fixture.h"
#include <string>
#include <vector>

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
    const auto lines = hydraulicDetailsLines(hydraulicDetails(pipe, Manning013, full));
    ASSERT_EQ(lines.size(), 22u);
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
    // Darcy's λ = 8 g R J / V² and the k with which Colebrook–White gives it
    EXPECT_EQ(lines[20].substr(0, 35), "Fattore di attrito di Darcy lambda:");
    EXPECT_NEAR(std::stod(lines[20].substr(36)),
                8.0 * 9.81 * 0.075 * 0.001 / (full.velocity * full.velocity), 1e-5);
    EXPECT_EQ(lines[21].substr(0, 29), "Scabrezza k equivalente [mm]:");
    // every value ends in the same column (counted in characters, not UTF-8 bytes)
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const auto characters = std::ranges::count_if(
            lines[i], [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        EXPECT_EQ(characters, 51) << lines[i];
    }
}

// The flows of the details are in the report's unit, named in their labels.
TEST(HydraulicDetails, FlowsAreInTheReportsUnit) {
    const SectionShape pipe = knownShape(SectionFamily::Pipe, 1);
    const HydraulicDetails d =
        hydraulicDetails(pipe, Manning013, flowAt(pipe, Manning013, 0.001, 0.1));
    const struct {
        FlowUnit unit;
        const char* full;
        const char* max;
        double perSi;
        int decimals;
    } cases[] = {
        {FlowUnit::CubicMetres, "Portata a sezione piena [mc/s]:", "Portata massima [mc/s]:", 1.0,
         5},
        {FlowUnit::Litres, "Portata a sezione piena [l/s]:", "Portata massima [l/s]:", 1000.0, 2},
    };
    for (const auto& c : cases) {
        const auto lines = hydraulicDetailsLines(d, c.unit);
        const auto at = [&](std::string_view label) {
            const auto found = std::ranges::find_if(
                lines, [&](const std::string& l) { return l.starts_with(label); });
            return found == lines.end() ? std::string() : *found;
        };
        EXPECT_EQ(at(c.full),
                  padRight(c.full, 36) + fixedField(c.perSi * d.fullFlow, 15, c.decimals));
        EXPECT_EQ(at(c.max), padRight(c.max, 36) + fixedField(c.perSi * d.maxFlow, 15, c.decimals));
    }
}

TEST(HydraulicDetails, TheEquivalentRoughnessGivesTheOtherFormulaTheSameVelocity) {
    const SectionShape pipe = knownShape(SectionFamily::Pipe, 1);
    for (const Roughness r : {Roughness{ResistanceFormula::Manning, 0.013},
                              Roughness{ResistanceFormula::Strickler, 60.0, false, 20.0}}) {
        const SolvedState s = flowAt(pipe, r, 0.004, 0.2);
        const HydraulicDetails d = hydraulicDetails(pipe, r, s);
        ASSERT_TRUE(d.equivalentK);
        EXPECT_FALSE(d.equivalentN);
        EXPECT_NEAR(
            flowVelocity({ResistanceFormula::Colebrook, *d.equivalentK, false, r.waterTemperature},
                         s.radius, s.slope),
            s.velocity, 1e-9 * s.velocity);
    }
    const Roughness colebrook{ResistanceFormula::Colebrook, 1.5, false, 15.0};
    const SolvedState s = flowAt(pipe, colebrook, 0.004, 0.2);
    const HydraulicDetails d = hydraulicDetails(pipe, colebrook, s);
    ASSERT_TRUE(d.equivalentN);
    EXPECT_FALSE(d.equivalentK);
    EXPECT_NEAR(flowVelocity({ResistanceFormula::Manning, *d.equivalentN}, s.radius, s.slope),
                s.velocity, 1e-12);
    EXPECT_EQ(d.waterTemperature, 15.0);
    EXPECT_NEAR(*d.frictionFactor, 8.0 * 9.81 * s.radius * s.slope / (s.velocity * s.velocity),
                1e-15);
}

} // namespace

// The surface a solve measured at its depth gives the details the section measured again at
// that depth gives, in every family, dry, part full, at the crown and a rounding above it.
TEST(HydraulicDetails, TheWidthASolveMeasuredIsTheSectionsAtItsDepth) {
    const SectionShape shapes[] = {
        knownShape(SectionFamily::Pipe, 1),        knownShape(SectionFamily::Ovoid, 1),
        knownShape(SectionFamily::Rectangular, 1), knownShape(SectionFamily::Rectangular, 2),
        knownShape(SectionFamily::Trapezoidal, 1), knownShape(SectionFamily::Special, 1)};
    for (const SectionShape& shape : shapes) {
        const double hmax = fullSection(shape).maxDepth;
        for (const double depth : {0.0, 0.3 * hmax, 0.97 * hmax, hmax, hmax * (1.0 + 1e-13)}) {
            std::vector<ProblemResult> solved = {solveFlow(shape, Manning013, 0.001, depth)};
            ASSERT_TRUE(solved[0].solved) << static_cast<int>(shape.family) << solved[0].refusal;
            if (const double flow = solved[0].solved->flow; flow > 0.0 && depth < hmax) {
                solved.push_back(solveDepth(shape, Manning013, flow, 0.001));
            }
            for (const ProblemResult& r : solved) {
                ASSERT_TRUE(r.solved) << r.refusal;
                ASSERT_TRUE(r.solved->measuredTopWidth);
                SolvedState unmeasured = *r.solved;
                unmeasured.measuredTopWidth.reset();
                const SurfaceDetails a = surfaceDetails(shape, *r.solved);
                const SurfaceDetails b = surfaceDetails(shape, unmeasured);
                const auto where = std::to_string(static_cast<int>(shape.family)) + " h " +
                                   std::to_string(r.solved->depth);
                EXPECT_EQ(a.topWidth, b.topWidth) << where;
                EXPECT_EQ(a.hydraulicDepth, b.hydraulicDepth) << where;
                EXPECT_EQ(a.froude, b.froude) << where;
                EXPECT_EQ(a.criticalDepth, b.criticalDepth) << where;
                EXPECT_EQ(a.regime, b.regime) << where;
            }
        }
    }
}
