#include "engine/formulas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "engine/uniform_flow.h"
#include "engine/water.h"
#include "support/engine_fixture.h"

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
        EXPECT_NEAR(flowVelocity({c.formula, c.coefficient}, c.radius, c.slope), c.velocity, 1e-5)
            << static_cast<int>(c.formula);
    }
}

TEST(FlowVelocity, NoRadiusNoSlopeOrNoCoefficientGivesZeroNeverNaN) {
    for (auto f : {ResistanceFormula::Manning, ResistanceFormula::Chezy, ResistanceFormula::Pvc}) {
        for (double r : {0.0, -0.1}) {
            EXPECT_EQ(flowVelocity({f, 0.016}, r, 0.001), 0.0);
        }
        for (double j : {0.0, -0.001}) {
            EXPECT_EQ(flowVelocity({f, 0.016}, 0.1, j), 0.0);
        }
    }
    EXPECT_EQ(flowVelocity({ResistanceFormula::Manning, 0.0}, 0.1, 0.001), 0.0);
    EXPECT_TRUE(std::isfinite(flowVelocity({ResistanceFormula::Chezy, -0.1}, 0.01, 0.001)));
}

namespace {

// One section of each family: the known ones, and a surveyed V with a flat bank.
std::vector<SectionShape> everyFamily() {
    std::vector<SectionShape> shapes;
    for (const auto& [family, code] :
         {std::pair{SectionFamily::Ovoid, 4}, std::pair{SectionFamily::Rectangular, 1},
          std::pair{SectionFamily::Trapezoidal, 1}, std::pair{SectionFamily::Pipe, 1},
          std::pair{SectionFamily::Special, 1}}) {
        shapes.push_back(knownShape(family, code));
    }
    shapes.push_back({SectionFamily::Surveyed,
                      SurveyedShape({{0, 1, 0.03}, {1, 0, 0.03}, {2, 0.5, 0.03}, {4, 1, 0}})});
    return shapes;
}

// The flow at a few depths of a section, as the flow problem gives it.
std::vector<double> flowsOf(const SectionShape& shape, Roughness roughness, double slope) {
    std::vector<double> flows;
    const double maxDepth = fullSection(shape).maxDepth;
    for (const double share : {0.1, 0.45, 0.8, 1.0}) {
        flows.push_back(solveFlow(shape, roughness, slope, share * maxDepth).solved.value().flow);
    }
    return flows;
}

} // namespace

TEST(FlowVelocity, StricklerWithKsOfOneOverNIsManningOnEveryFamily) {
    for (const SectionShape& shape : everyFamily()) {
        for (const double n : {0.011, 0.025}) {
            const auto manning = flowsOf(shape, {ResistanceFormula::Manning, n}, 0.003);
            const auto strickler = flowsOf(shape, {ResistanceFormula::Strickler, 1.0 / n}, 0.003);
            for (std::size_t i = 0; i < manning.size(); ++i) {
                EXPECT_NEAR(strickler[i], manning[i], 1e-12 * manning[i])
                    << static_cast<int>(shape.family) << " n " << n;
            }
        }
        // and the depth that carries a flow
        const double q = flowsOf(shape, {ResistanceFormula::Manning, 0.013}, 0.003)[1];
        EXPECT_NEAR(
            solveDepth(shape, {ResistanceFormula::Strickler, 1.0 / 0.013}, q, 0.003)
                .solved.value()
                .depth,
            solveDepth(shape, {ResistanceFormula::Manning, 0.013}, q, 0.003).solved.value().depth,
            1e-9);
    }
}

TEST(FlowVelocity, ColebrookWhiteAgainstPublishedFullPipeFigures) {
    // D 1.2 m running full (R = D/4), k 0.6 mm, J 1/250, water at 20 °C (ν 1.004e-6 against
    // the published 1.005e-6): the published V is 2.363 m/s; the formula with g = 9.81 gives
    // 2.3616, the published figure rounded from a slightly different g or table
    EXPECT_NEAR(waterAt(20.0).kinematicViscosity, 1.005e-6, 0.002e-6);
    EXPECT_NEAR(flowVelocity({ResistanceFormula::Colebrook, 0.6, false, 20.0}, 0.3, 1.0 / 250.0),
                2.363, 0.002);
    // part full: the same formula on D = 4 R, by hand
    const double r = 0.21;
    const double d = 4.0 * r;
    const double j = 0.002;
    const double nu = waterAt(15.0).kinematicViscosity;
    const double f = std::sqrt(2.0 * 9.81 * d * j);
    EXPECT_NEAR(flowVelocity({ResistanceFormula::Colebrook, 1.5, false, 15.0}, r, j),
                -2.0 * f * std::log10(0.0015 / (3.7 * d) + 2.51 * nu / (d * f)), 1e-12);
    // a warmer water flows faster in a smooth pipe
    EXPECT_GT(flowVelocity({ResistanceFormula::Colebrook, 0.01, false, 30.0}, 0.05, 0.001),
              flowVelocity({ResistanceFormula::Colebrook, 0.01, false, 5.0}, 0.05, 0.001));
}

TEST(FlowVelocity, ColebrookWithAQuarterMillimetreAtTenDegreesIsPvc) {
    for (const SectionShape& shape : everyFamily()) {
        const auto pvc = flowsOf(shape, {ResistanceFormula::Pvc, 0.0}, 0.004);
        const auto colebrook = flowsOf(shape, {ResistanceFormula::Colebrook, 0.25}, 0.004);
        for (std::size_t i = 0; i < pvc.size(); ++i) {
            EXPECT_NEAR(colebrook[i], pvc[i], 1e-12 * pvc[i]) << static_cast<int>(shape.family);
        }
    }
    // Pvc keeps its water at 10 °C whatever the temperature chosen
    EXPECT_EQ(flowVelocity({ResistanceFormula::Pvc, 0.0, false, 30.0}, 0.1, 0.001),
              flowVelocity({ResistanceFormula::Pvc, 0.0, false, 10.0}, 0.1, 0.001));
}

TEST(FlowVelocity, KuttersCoefficientByHand) {
    for (const double r : {0.05, 0.3, 1.5}) {
        for (const double m : {0.0, 0.25, 0.35, 1.75}) {
            const double c = 100.0 * std::sqrt(r) / (m + std::sqrt(r));
            EXPECT_NEAR(flowVelocity({ResistanceFormula::Kutter, m}, r, 0.001),
                        c * std::sqrt(r * 0.001), 1e-13)
                << r << " " << m;
        }
    }
}

TEST(WaterProperties, TheTableAtItsTemperaturesAndBetween) {
    EXPECT_EQ(waterAt(10.0).kinematicViscosity, 1.31e-6);
    EXPECT_EQ(waterAt(10.0).density, 999.7);
    EXPECT_NEAR(waterAt(12.5).kinematicViscosity, (1.31e-6 + 1.139e-6) / 2.0, 1e-18);
    EXPECT_EQ(waterAt(40.0).kinematicViscosity, 0.658e-6);
    EXPECT_EQ(waterAt(0.0).density, 999.8);
}

TEST(CoefficientReader, OneRuleForEveryField) {
    struct Case {
        ResistanceFormula formula;
        const char* typed;
        bool pointsN;
        std::optional<double> value;
        bool sectionN;
        TextId refusal;
    } cases[] = {
        {ResistanceFormula::Manning, "0,013", false, 0.013, false, {}},
        {ResistanceFormula::Manning, "0.013", false, 0.013, false, {}},
        {ResistanceFormula::Manning, "0", false, std::nullopt, false,
         TextId::CoefficientNotPositive},
        {ResistanceFormula::Manning, "", false, std::nullopt, false, TextId::CoefficientNotANumber},
        {ResistanceFormula::Manning, "", true, 0.0, true, {}},
        {ResistanceFormula::Manning, "n", false, std::nullopt, false,
         TextId::CoefficientNotANumber},
        {ResistanceFormula::Chezy, "0", false, 0.0, false, {}},
        {ResistanceFormula::Chezy, "-0,1", false, std::nullopt, false, TextId::CoefficientNegative},
        {ResistanceFormula::Chezy, "", true, std::nullopt, false, TextId::CoefficientNotANumber},
        {ResistanceFormula::Pvc, "", false, 0.0, false, {}},
        {ResistanceFormula::Strickler, "0", false, std::nullopt, false,
         TextId::CoefficientNotPositive},
        {ResistanceFormula::Strickler, "75", false, 75.0, false, {}},
        {ResistanceFormula::Kutter, "0", false, 0.0, false, {}},
        {ResistanceFormula::Colebrook, "1,5", false, 1.5, false, {}},
        {ResistanceFormula::Colebrook, "-1", false, std::nullopt, false,
         TextId::CoefficientNegative},
    };
    for (const auto& c : cases) {
        const CoefficientReading read = readCoefficient(c.typed, c.formula, c.pointsN);
        EXPECT_EQ(read.value, c.value) << c.typed;
        EXPECT_EQ(read.sectionN, c.sectionN) << c.typed;
        if (!c.value) {
            EXPECT_EQ(read.refusal, c.refusal) << c.typed;
        }
    }
}

TEST(FormulaTable, EveryWindowLetterIsUniqueAndEveryNameReadsBack) {
    std::set<std::string_view> letters;
    for (const FormulaEntry& f : formulaTable()) {
        EXPECT_TRUE(letters.insert(text(f.letter)).second) << text(f.item);
        EXPECT_EQ(formulaNamed(text(f.item)), f.formula);
        EXPECT_EQ(f.takesCoefficient, f.inversion != Inversion::None) << text(f.item);
    }
    EXPECT_EQ(formulaItems("|"), "manning|chezy|Pvc|strickler|kutter|colebrook");
}
