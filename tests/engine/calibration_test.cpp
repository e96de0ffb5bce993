/*
 * Checks `calibrateCoefficient`, which finds the roughness coefficient that lets a section carry a
 * given flow at a given slope and depth. Each round trip first computes a flow with `solveFlow`
 * from a known coefficient, then asks for that coefficient back. A refusal comes back as an empty
 * coefficient with its text in `refusal`.
 */
#include "engine/calibration.h"

#include <gtest/gtest.h>

#include "base/texts.h"
#include "engine/uniform_flow.h"
#include "support/engine_fixture.h"

using namespace varenzo;

namespace {

TEST(Calibration, TheFlowOfACoefficientCalibratesBackToIt) {
    struct Case {
        SectionFamily family;
        int code;
        Roughness roughness;
        double depth; // m
    } cases[] = {
        {SectionFamily::Pipe, 1, {ResistanceFormula::Manning, 0.013}, 0.12},
        {SectionFamily::Rectangular, 1, {ResistanceFormula::Manning, 0.025}, 0.4},
        {SectionFamily::Ovoid, 4, {ResistanceFormula::Chezy, 0.16}, 0.5},
        {SectionFamily::Trapezoidal, 1, {ResistanceFormula::Chezy, 1.3}, 0.3},
    };
    for (const auto& c : cases) {
        const SectionShape shape = knownShape(c.family, c.code);
        // Slope 0.002 and the case depth give the flow that the calibration must invert.
        const ProblemResult flow = solveFlow(shape, c.roughness, 0.002, c.depth);
        ASSERT_TRUE(flow.solved);
        const CalibrationResult back =
            calibrateCoefficient(shape, c.roughness, flow.solved->flow, 0.002, c.depth);
        ASSERT_TRUE(back.coefficient) << back.refusal;
        // Relative tolerance of 1e-12: the calibrated value must match the starting coefficient to
        // near the last bits.
        EXPECT_NEAR(*back.coefficient, c.roughness.coefficient, 1e-12 * c.roughness.coefficient)
            << static_cast<int>(c.family);
    }
}

TEST(Calibration, FlowsThatNoCoefficientGivesAreRefused) {
    const SectionShape channel = knownShape(SectionFamily::Rectangular, 1);
    // gamma 0 is the smoothest Bazin wall: a larger flow needs a negative gamma
    const double smoothest =
        solveFlow(channel, {ResistanceFormula::Chezy, 0.0}, 0.002, 0.4).solved->flow;
    // Every case here must come back with no coefficient and exactly this refusal text.
    struct Case {
        ResistanceFormula formula;
        double flow;
        double depth;
        std::string_view message;
    } cases[] = {
        {ResistanceFormula::Pvc, 0.5, 0.4, text(TextId::CalibrationPvc)},
        {ResistanceFormula::Manning, 0.0, 0.4, text(TextId::CalibrationZeroFlow)},
        {ResistanceFormula::Chezy, 0.5, 0.0, text(TextId::CalibrationDryDepth)},
        {ResistanceFormula::Chezy, smoothest * 1.01, 0.4, text(TextId::CalibrationNoCoefficient)},
        {ResistanceFormula::Manning, 0.5, 0.6, text(TextId::DepthAboveMaximum)},
        {ResistanceFormula::Manning, 1e-9, 0.4, text(TextId::CoefficientOutOfRange)},
    };
    // Only the formula is passed, so the roughness coefficient is left at its default. Calibration
    // must not depend on it.
    for (const auto& c : cases) {
        const CalibrationResult r =
            calibrateCoefficient(channel, {c.formula}, c.flow, 0.002, c.depth);
        EXPECT_FALSE(r.coefficient) << c.message;
        EXPECT_EQ(r.refusal, c.message);
    }
}

} // namespace

// Strickler, Kutter and Colebrook coefficients go through the same round trip on pipe, ovoid,
// trapezoidal and special sections.
TEST(Calibration, KsMAndKRoundTripOnFourFamilies) {
    struct Case {
        SectionFamily family;
        int code;
        double depth; // m
    } sections[] = {{SectionFamily::Pipe, 1, 0.2},
                    {SectionFamily::Ovoid, 4, 0.5},
                    {SectionFamily::Trapezoidal, 1, 0.3},
                    {SectionFamily::Special, 1, 0.25}};
    const Roughness roughnesses[] = {{ResistanceFormula::Strickler, 70.0},
                                     {ResistanceFormula::Kutter, 0.35},
                                     {ResistanceFormula::Colebrook, 0.6, false, 10.0},
                                     {ResistanceFormula::Colebrook, 1.5, false, 25.0}};
    for (const auto& c : sections) {
        const SectionShape shape = knownShape(c.family, c.code);
        for (const Roughness& roughness : roughnesses) {
            const ProblemResult flow = solveFlow(shape, roughness, 0.002, c.depth);
            ASSERT_TRUE(flow.solved);
            Roughness asked = roughness;
            // `asked` keeps the formula and the extra Colebrook fields but not the coefficient, so
            // the value found comes only from the flow.
            asked.coefficient = 99.0; // not used
            const CalibrationResult back =
                calibrateCoefficient(shape, asked, flow.solved->flow, 0.002, c.depth);
            ASSERT_TRUE(back.coefficient) << back.refusal;
            // The tolerance here is looser, 1e-9 relative, than the 1e-12 used for Manning and
            // Chezy above.
            EXPECT_NEAR(*back.coefficient, roughness.coefficient, 1e-9 * roughness.coefficient)
                << static_cast<int>(c.family) << " " << static_cast<int>(roughness.formula);
        }
    }
}

TEST(Calibration, AFlowThatNoWallRoughnessFromAThousandthToFiftyMillimetresGivesIsRefused) {
    const SectionShape pipe = knownShape(SectionFamily::Pipe, 1);
    const auto flowWith = [&](double k) {
        return solveFlow(pipe, {ResistanceFormula::Colebrook, k}, 0.002, 0.2).solved->flow;
    };
    // One flow is 1 % above what a roughness of 0.001 gives. The other is 1 % below what 50.0
    // gives. Each must be refused.
    for (const double flow : {flowWith(0.001) * 1.01, flowWith(50.0) * 0.99}) {
        const CalibrationResult r =
            calibrateCoefficient(pipe, {ResistanceFormula::Colebrook}, flow, 0.002, 0.2);
        EXPECT_FALSE(r.coefficient);
        EXPECT_EQ(r.refusal, text(TextId::CalibrationNoWallRoughness));
    }
}
