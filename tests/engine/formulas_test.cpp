#include "engine/formulas.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace varenzo;

TEST(FlowVelocity, TheThreeFormulasAtKnownPoints) {
    struct Case {
        ResistanceFormula formula;
        double radius, slope, coefficient, velocity;
    } cases[] = {
        {ResistanceFormula::Manning, 0.1, 0.001, 0.016, 0.425800},
        {ResistanceFormula::Chezy, 0.1, 0.001, 0.16, 0.577703},
        // Colebrook–White on the hydraulic diameter 4 R; the coefficient plays no part
        {ResistanceFormula::Pvc, 0.1, 0.001, 0.16, 0.634683},
        {ResistanceFormula::Pvc, 0.1, 0.001, 99.0, 0.634683},
        // a full 300 mm pipe (R = D/4) at J = 0.001 with Manning 0.013
        {ResistanceFormula::Manning, 0.075, 0.001, 0.013, 0.432606},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(flowVelocity(c.formula, c.radius, c.slope, c.coefficient), c.velocity, 1e-5)
            << static_cast<int>(c.formula);
    }
}

TEST(FlowVelocity, NoRadiusNoSlopeOrNoCoefficientGivesZeroNeverNaN) {
    for (auto f : {ResistanceFormula::Manning, ResistanceFormula::Chezy, ResistanceFormula::Pvc}) {
        for (double r : {0.0, -0.1}) {
            EXPECT_EQ(flowVelocity(f, r, 0.001, 0.016), 0.0);
        }
        for (double j : {0.0, -0.001}) {
            EXPECT_EQ(flowVelocity(f, 0.1, j, 0.016), 0.0);
        }
    }
    EXPECT_EQ(flowVelocity(ResistanceFormula::Manning, 0.1, 0.001, 0.0), 0.0);
    EXPECT_TRUE(std::isfinite(flowVelocity(ResistanceFormula::Chezy, 0.01, 0.001, -0.1)));
}
