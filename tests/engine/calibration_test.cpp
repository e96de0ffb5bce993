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
        const ProblemResult flow = solveFlow(shape, c.roughness, 0.002, c.depth);
        ASSERT_TRUE(flow.solved);
        const CalibrationResult back =
            calibrateCoefficient(shape, c.roughness.formula, flow.solved->flow, 0.002, c.depth);
        ASSERT_TRUE(back.coefficient) << back.refusal;
        EXPECT_NEAR(*back.coefficient, c.roughness.coefficient, 1e-12 * c.roughness.coefficient)
            << static_cast<int>(c.family);
    }
}

TEST(Calibration, FlowsThatNoCoefficientGivesAreRefused) {
    const SectionShape channel = knownShape(SectionFamily::Rectangular, 1);
    // gamma 0 is the smoothest Bazin wall: a larger flow needs a negative gamma
    const double smoothest =
        solveFlow(channel, {ResistanceFormula::Chezy, 0.0}, 0.002, 0.4).solved->flow;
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
    for (const auto& c : cases) {
        const CalibrationResult r =
            calibrateCoefficient(channel, c.formula, c.flow, 0.002, c.depth);
        EXPECT_FALSE(r.coefficient) << c.message;
        EXPECT_EQ(r.refusal, c.message);
    }
}

} // namespace
