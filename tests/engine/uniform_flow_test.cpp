#include "engine/uniform_flow.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "base/texts.h"
#include "engine/formulas.h"
#include "engine/hydraulic_details.h"
#include "engine/water.h"
#include "support/bisection_oracle.h"
#include "support/engine_fixture.h"

using namespace varenzo;

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr Roughness Manning013{ResistanceFormula::Manning, 0.013};

TEST(Problems, DepthOfAPartFullPipeCarriesTheFlowAndTheCapacityIsChecked) {
    const SectionShape pipe = knownShape(SectionFamily::Pipe, 1);
    const ProblemResult result = solveDepth(pipe, Manning013, 0.03, 0.001);
    ASSERT_TRUE(result.solved) << result.refusal;
    const SolvedState& s = *result.solved;
    EXPECT_NEAR(s.flow, 0.03, 1e-4);
    // the lower of the two depths that carry the flow, well below the crown
    EXPECT_GT(s.depth, 0.2);
    EXPECT_LT(s.depth, 0.27);
    EXPECT_DOUBLE_EQ(s.maxDepth, 0.3);
    EXPECT_DOUBLE_EQ(s.slope, 0.001);
    const DepthValues at = sectionAtDepth(pipe, s.depth);
    EXPECT_DOUBLE_EQ(s.area, at.area);
    EXPECT_DOUBLE_EQ(s.velocity * s.area, s.flow);
    EXPECT_NEAR(s.full.area, 0.0706858, 1e-6);

    const ProblemResult tooMuch = solveDepth(pipe, Manning013, 0.04, 0.001);
    EXPECT_FALSE(tooMuch.solved);
    // the largest flow, which runs below the crown, not the full pipe's 0.030579
    EXPECT_EQ(tooMuch.refusal, "La sezione consente una portata max di:    0.032895");
}

TEST(Problems, TheThreeProblemsAgreeOnOneState) {
    const SectionShape channel = knownShape(SectionFamily::Rectangular, 1);
    const Roughness n{ResistanceFormula::Manning, 0.015};
    const ProblemResult flow = solveFlow(channel, n, 0.002, 0.4);
    ASSERT_TRUE(flow.solved);
    const ProblemResult depth = solveDepth(channel, n, flow.solved->flow, 0.002);
    ASSERT_TRUE(depth.solved);
    EXPECT_NEAR(depth.solved->depth, 0.4, 0.0005);
    const ProblemResult slope = solveSlope(channel, n, flow.solved->flow, 0.4);
    ASSERT_TRUE(slope.solved);
    EXPECT_NEAR(slope.solved->slope, 0.002, 1e-7);
}

TEST(Problems, RefusalsCarryTheirMessage) {
    const SectionShape channel = knownShape(SectionFamily::Rectangular, 1);
    const Roughness n{ResistanceFormula::Manning, 0.015};
    const SectionShape empty{SectionFamily::Special, SpecialRows{}};
    const Roughness gamma{ResistanceFormula::Chezy, 0.16};
    struct Case {
        ProblemResult result;
        std::string_view message;
    } cases[] = {
        {solveSlope(channel, n, 500.0, 0.4), text(TextId::SlopeAboveMaximum)},
        {solveSlope(channel, n, 1e-9, 0.4), text(TextId::SlopeBelowMinimum)},
        {solveSlope(channel, n, 0.5, 0.51), text(TextId::DepthAboveMaximum)},
        {solveFlow(channel, n, 0.001, 0.51), text(TextId::DepthAboveMaximum)},
        {solveFlow(empty, gamma, 0.001, 0.0), text(TextId::NoMaximumDepth)},
        {solveDepth(empty, gamma, 0.0, 0.001), text(TextId::NoMaximumDepth)},
        {solveSlope(empty, gamma, 0.1, 0.0), text(TextId::NoMaximumDepth)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result.solved) << c.message;
        EXPECT_EQ(c.result.refusal, c.message);
    }
}

TEST(Report, TenLinesFromASolvedStateAndTheSecondDepth) {
    const SectionShape pipe = knownShape(SectionFamily::Pipe, 1);
    const ProblemResult full = solveFlow(pipe, Manning013, 0.001, 0.3);
    ASSERT_TRUE(full.solved);
    EXPECT_THAT(
        resultsReportLines(*full.solved, Manning013),
        ElementsAreArray(
            {"lunghezze in centimetri aree in cmq", "Altezza:   30.00 altezza massima=    30.00",
             "Area bagnata:        706.858 perimetro bagnato:   94.248",
             "Area max:    706.9 perimetro max:94.248",
             "alt/alt max= 1.00 Area/area max: 1.00 perimetro/perimetro max: 1.00",
             "Raggio idraulico:     7.50", "pendenzax10000:   10.000", "Formula di calcolo:Manning",
             "coefficiente enne= 0.0130", "Velocità[m/s]=  0.433  portata[mc/sec]=  0.03058",
             // the full pipe's flow runs at a lower depth too
             "Seconda altezza con la stessa portata:   24.59"}));

    // Pvc has no coefficient: its line says what Pvc works with
    const auto pvc = resultsReportLines(*full.solved, {ResistanceFormula::Pvc, 0.013});
    EXPECT_EQ(pvc[7], "Formula di calcolo:Pvc");
    EXPECT_EQ(pvc[8], "scabrezza k= 0.25 mm, acqua: 10 °C");
}

TEST(Problems, BisectionTakesExactlyAHundredHalvingsAndEndsOnANarrowTolerance) {
    const auto line = [](double x) { return 2.0 * x; };
    const BisectionResult inside = bisect(0.0, 1.0, 0.0005, 1.0, line);
    EXPECT_EQ(inside.halvings, 100);
    EXPECT_EQ(inside.bracket, Bracket::Inside);
    EXPECT_NEAR(inside.value, 0.5, 1e-12);
    EXPECT_EQ(bisect(0.0, 1.0, 0.0005, 3.0, line).bracket, Bracket::Above);
    EXPECT_EQ(bisect(0.5, 1.0, 0.0005, 0.5, line).bracket, Bracket::Below);
    // a bracket can never be narrower than a bit of its ends: the halving stops all the same
    EXPECT_EQ(bisect(1e12, 2e12, 1e-9, 3e12, line).halvings, BisectionHalvingCap);
}

TEST(RatingCurve, TwentyPointsUpToTheFullPipeThatPeaksBelowTheCrown) {
    const RatingCurveTable curve =
        computeRatingCurve(knownShape(SectionFamily::Pipe, 1), Manning013, 0.0001);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(curve.depth[i], 0.015 * (i + 1), 1e-12);
    }
    EXPECT_EQ(curve.depth[20], 0.0);
    EXPECT_EQ(curve.flow[20], 0.0);
    EXPECT_NEAR(curve.flow[19], 0.009670, 1e-6); // the full pipe
    const auto peak = std::max_element(curve.flow.begin(), curve.flow.begin() + 20);
    EXPECT_EQ(peak - curve.flow.begin(), 18); // 0.285 m, just below the crown
    EXPECT_GT(*peak, curve.flow[19]);
    EXPECT_TRUE(std::is_sorted(curve.flow.begin(), curve.flow.begin() + 19));
}

TEST(Formulas, OneTableNamesEachFormula) {
    for (int i = 0; i < ResistanceFormulaCount; ++i) {
        const ResistanceFormula f = formulaOfIndex(i);
        EXPECT_EQ(formulaIndex(f), i);
        EXPECT_EQ(formulaNamed(text(formulaEntry(f).item)), f);
    }
    EXPECT_EQ(formulaNamed("pvc"), ResistanceFormula::Pvc);
    EXPECT_EQ(formulaNamed("MANNING"), ResistanceFormula::Manning);
    EXPECT_EQ(formulaNamed("bazin"), std::nullopt);
    EXPECT_EQ(formulaOfIndex(-1), ResistanceFormula::Chezy);
}

} // namespace

namespace {

SectionShape circle(double diameterMm) {
    return {SectionFamily::Pipe, CircleShape{diameterMm}};
}

TEST(Edges, TheFullDepthIsTheFullSectionHoweverItWasRounded) {
    // Every inner diameter to a tenth of a millimetre: the depth typed in cm, the rating
    // curve's last step and the solved flow agree with the full pipe.
    for (int tenths = 500; tenths <= 20000; tenths += 7) {
        const double mm = tenths / 10.0;
        const SectionShape pipe = circle(mm);
        const FullSectionValues full = fullSection(pipe);
        const double typed = (mm / 10.0) / 100.0; // the diameter typed in cm, in m
        const ProblemResult atTop = solveFlow(pipe, Manning013, 0.0001, typed);
        ASSERT_TRUE(atTop.solved) << mm << " mm: " << atTop.refusal;
        EXPECT_DOUBLE_EQ(atTop.solved->area, full.area) << mm;
        const RatingCurveTable curve = computeRatingCurve(pipe, Manning013, 0.0001);
        EXPECT_EQ(curve.depth[19], full.maxDepth) << mm;
        EXPECT_EQ(curve.flow[19], atTop.solved->flow) << mm;
    }
}

TEST(Edges, ADepthOnASpecialRowTakesThatRow) {
    for (std::uint32_t cm = 2; cm <= 1000; ++cm) {
        SpecialRows rows{};
        rows[0] = {1, 10, 5};
        rows[1] = {cm, 100, 5000};
        rows[2] = {cm + 1, 200, 9000};
        const SectionShape special{SectionFamily::Special, rows};
        EXPECT_EQ(sectionAtDepth(special, cm / 100.0).area, 0.5) << cm;
        // a hair below it, the line from the row below
        const double below = (cm - 0.001) / 100.0;
        EXPECT_NEAR(sectionAtDepth(special, below).area,
                    (5 + 4995 * (cm - 1.001) / (cm - 1)) / 10000.0, 1e-12)
            << cm;
        const RatingCurveTable curve = computeRatingCurve(special, Manning013, 0.0001);
        EXPECT_EQ(curve.flow[19],
                  solveFlow(special, Manning013, 0.0001, (cm + 1) / 100.0).solved->flow)
            << cm;
    }
}

TEST(Guards, ValuesOutOfRangeAreRefusedAndNoResultIsNonFinite) {
    const SectionShape ovoid = knownShape(SectionFamily::Ovoid, 9);
    const auto channel = [](SectionFamily family, double b, double hmax, double alfa) {
        return SectionShape{family, ChannelShape{b, hmax, alfa}};
    };
    const Roughness tiny{ResistanceFormula::Manning, 1e-310};
    const Roughness hugeGamma{ResistanceFormula::Chezy, 1e300};
    struct Case {
        const char* what;
        ProblemResult result;
        std::string_view message;
    } cases[] = {
        {"n next to 0", solveFlow(ovoid, tiny, 0.0001, 0.2), text(TextId::CoefficientOutOfRange)},
        {"n next to 0, dry", solveFlow(ovoid, tiny, 0.0001, 0.0),
         text(TextId::CoefficientOutOfRange)},
        {"huge gamma", solveDepth(ovoid, hugeGamma, 0.1, 0.0001),
         text(TextId::CoefficientOutOfRange)},
        {"huge slope", solveFlow(ovoid, Manning013, 1e304, 0.2),
         "pendenza fuori dai limiti! (pendenzax10000 da 0.001 a 10000)"},
        {"huge flow", solveSlope(ovoid, Manning013, 1e300, 0.2), text(TextId::FlowOutOfRange)},
        {"negative flow", solveDepth(ovoid, Manning013, -1.0, 0.0001),
         text(TextId::FlowOutOfRange)},
        {"huge channel",
         solveDepth(channel(SectionFamily::Rectangular, 100, 1e15, 0), Manning013, 4845850191900,
                    0.0001),
         text(TextId::FlowOutOfRange)},
        {"rectangle at 90",
         solveFlow(channel(SectionFamily::Rectangular, 100, 50, 90), Manning013, 0.0001, 0.2),
         text(TextId::SideAngleOutOfRange)},
        {"trapezium at 90",
         solveFlow(channel(SectionFamily::Trapezoidal, 100, 50, 90), Manning013, 0.0001, 0.2),
         text(TextId::SideAngleOutOfRange)},
        {"rectangle at -10",
         solveFlow(channel(SectionFamily::Rectangular, 100, 50, -10), Manning013, 0.0001, 0.2),
         text(TextId::SideAngleOutOfRange)},
        {"trapezium at -60",
         solveDepth(channel(SectionFamily::Trapezoidal, 100, 200, -60), Manning013, 0.1, 0.0001),
         text(TextId::SideAngleOutOfRange)},
        {"trapezium at 1e300",
         solveSlope(channel(SectionFamily::Trapezoidal, 100, 200, 1e300), Manning013, 0.1, 0.2),
         text(TextId::SideAngleOutOfRange)},
        {"absurd width",
         solveFlow(channel(SectionFamily::Rectangular, 1e308, 1e308, 0), Manning013, 0.0001, 0.2),
         text(TextId::ResultOutOfRange)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result.solved) << c.what;
        EXPECT_EQ(c.result.refusal, c.message) << c.what;
    }
    // the angle just inside the limit still solves
    EXPECT_TRUE(usableSideAngle(89.0));
    EXPECT_FALSE(usableSideAngle(90.0));
    EXPECT_TRUE(solveFlow(channel(SectionFamily::Trapezoidal, 100, 50, 89), Manning013, 0.0001, 0.2)
                    .solved);
}

TEST(Problems, ASlopingBottomCarriesItsWedgeAtDepth0AndNoLessFlow) {
    // b 100 cm, the bottom 10 degrees: the wedge b²·tan/2 = 0.0881635 m² under the datum, wet
    // by both walls (0 and 17.6 cm) and the bottom (1.0154 m)
    const SectionShape sloped{SectionFamily::Rectangular, ChannelShape{100, 100, 10}};
    const Roughness n{ResistanceFormula::Manning, 0.015};
    const double wedgeArea = 0.0881635;
    const double wedgeRadius = wedgeArea / (0.1763270 + 1.0154266);
    const double wedgeFlow =
        wedgeArea * std::pow(wedgeRadius, 2.0 / 3.0) * std::sqrt(0.001) / 0.015;
    const ProblemResult atZero = solveFlow(sloped, n, 0.001, 0.0);
    ASSERT_TRUE(atZero.solved);
    EXPECT_NEAR(atZero.solved->flow, wedgeFlow, 1e-6);

    const ProblemResult less = solveDepth(sloped, n, 0.01, 0.001);
    EXPECT_FALSE(less.solved);
    EXPECT_EQ(less.refusal, std::string(text(TextId::FlowBelowDryFlow)) + "    0.032754");
    EXPECT_NEAR(wedgeFlow, 0.032754, 5e-7);

    for (const double flow : {wedgeFlow, 0.04, 1.0}) {
        const ProblemResult depth = solveDepth(sloped, n, flow, 0.001);
        ASSERT_TRUE(depth.solved) << flow << ": " << depth.refusal;
        EXPECT_NEAR(depth.solved->flow, flow, 1e-9 * flow);
    }
}

TEST(Guards, ThePvcVelocityIsNeverNegativeInAThinFilm) {
    const SectionShape pipe = circle(300);
    for (const double depth : {0.00001, 0.0001, 0.001, 0.01, 0.1}) {
        for (const double slope : {0.0000001, 0.0001, 0.01}) {
            const ProblemResult r = solveFlow(pipe, {ResistanceFormula::Pvc, 0.0}, slope, depth);
            ASSERT_TRUE(r.solved);
            EXPECT_GE(r.solved->velocity, 0.0) << depth << " " << slope;
            EXPECT_GE(r.solved->flow, 0.0) << depth << " " << slope;
        }
    }
}

// Colebrook–White outside its range: a wall rougher than 3.7 times the hydraulic diameter is
// refused by every problem with the range named; a film too slow for its logarithm runs by
// Hagen–Poiseuille's laminar law, V = g D² J / 32ν with D = 4R, and never carries nothing.
TEST(Guards, ColebrookWhiteOutsideItsRangeIsRefusedOrLaminar) {
    const SectionShape pipe = circle(100);
    const Roughness rough{ResistanceFormula::Colebrook, 1000.0}; // k 1 m in a 10 cm pipe
    for (const ProblemResult& r :
         {solveFlow(pipe, rough, 0.001, 0.05), solveDepth(pipe, rough, 0.001, 0.001),
          solveSlope(pipe, rough, 0.001, 0.05)}) {
        EXPECT_FALSE(r.solved);
        EXPECT_EQ(r.refusal, text(TextId::ColebrookOutsideRange));
    }
    EXPECT_THAT(std::string(text(TextId::ColebrookOutsideRange)),
                testing::HasSubstr("3,7 volte il diametro idraulico 4R"));
    // a film of 10 µm in a 300 mm pipe at J = 1e-7: the logarithm's argument is above 1
    const double nu = waterAt(WaterTemperature).kinematicViscosity;
    for (const Roughness r :
         {Roughness{ResistanceFormula::Pvc, 0.0}, Roughness{ResistanceFormula::Colebrook, 0.0}}) {
        const ProblemResult film = solveFlow(circle(300), r, 1e-7, 0.00001);
        ASSERT_TRUE(film.solved) << film.refusal;
        const double d = 4.0 * film.solved->radius;
        EXPECT_GT(2.51 * nu / (d * std::sqrt(2.0 * 9.81 * d * 1e-7)), 1.0);
        EXPECT_NEAR(film.solved->velocity, 9.81 * d * d * 1e-7 / (32.0 * nu),
                    1e-12 * film.solved->velocity);
        // and the depth of that flow comes back
        const ProblemResult depth = solveDepth(circle(300), r, film.solved->flow, 1e-7);
        ASSERT_TRUE(depth.solved) << depth.refusal;
        EXPECT_NEAR(depth.solved->depth, 0.00001, 1e-9);
    }
}

// Tiny flows in a pipe: the depth search reaches down to the film that carries them, and the
// film's area keeps its digits (against the series of the segment's area, A = r²(φ − sin φ)/2).
TEST(Problems, TinyFlowsFindTheFilmThatCarriesThem) {
    const SectionShape pipe = circle(500);
    for (const double flow : {1e-6, 1e-9, 1e-12, 1e-15}) {
        const ProblemResult r = solveDepth(pipe, Manning013, flow, 0.01);
        ASSERT_TRUE(r.solved) << flow << ": " << r.refusal;
        EXPECT_NEAR(r.solved->flow, flow, 1e-9 * flow);
        EXPECT_GT(r.solved->depth, 0.0);
    }
    EXPECT_NEAR(solveDepth(pipe, Manning013, 1e-9, 0.01).solved->depth, 3.19e-5, 0.01e-5);
    for (const double h : {1e-9, 1e-6, 3.19e-5, 0.002}) {
        const double phi = 2.0 * std::acos(1.0 - h / 0.25);
        // long double keeps the digits that φ − sin φ loses in double
        const long double exact =
            0.25L * 0.25L *
            (static_cast<long double>(phi) - std::sin(static_cast<long double>(phi))) / 2.0L;
        const double area = sectionAtDepth(pipe, h).area;
        EXPECT_NEAR(area, static_cast<double>(exact), 1e-6 * area) << h;
    }
}

TEST(Problems, TheSlopeInClosedFormCarriesTheFlow) {
    const SectionShape channel = knownShape(SectionFamily::Trapezoidal, 1);
    for (const Roughness r : {Manning013, Roughness{ResistanceFormula::Chezy, 0.46},
                              Roughness{ResistanceFormula::Pvc, 0.0}}) {
        for (const double slope : {0.0000002, 0.0003, 0.1}) {
            const double flow = solveFlow(channel, r, slope, 0.3).solved->flow;
            const ProblemResult back = solveSlope(channel, r, flow, 0.3);
            ASSERT_TRUE(back.solved) << back.refusal;
            EXPECT_NEAR(back.solved->slope, slope, slope * 1e-12);
            EXPECT_NEAR(back.solved->flow, flow, flow * 1e-12);
        }
    }
}

} // namespace

namespace {

// The flow (m³/s) at depth h (m), worked out here from the geometry and the formula.
double flowAtDepth(const SectionShape& shape, Roughness roughness, double slope, double depth) {
    const DepthValues at = sectionAtDepth(shape, depth);
    return flowVelocity(roughnessAt(roughness, at.manningN), at.radius, slope) * at.area;
}

// A channel 2 m wide and 1 m deep between flood plains 40 m wide that rise 10 cm away from
// it, one n throughout: as the water spreads over them the wetted perimeter grows far faster
// than the area, and both the flow and A³/T drop before they rise again.
SectionShape channelWithFloodPlains() {
    return {SectionFamily::Surveyed, SurveyedShape({{0.0, 1.5, 0.03},
                                                    {1.0, 1.1, 0.03},
                                                    {41.0, 1.0, 0.03},
                                                    {41.0, 0.0, 0.03},
                                                    {43.0, 0.0, 0.03},
                                                    {43.0, 1.0, 0.03},
                                                    {83.0, 1.1, 0.03},
                                                    {84.0, 1.5, 0.03}})};
}

TEST(Problems, AClosedSectionCarriesFlowsUpToItsLargestAtTheLowerOfTwoDepths) {
    const SectionShape pipe = circle(300);
    struct Case {
        double flow;                  // m³/s, J = 0.001
        double depthRatio;            // y/D expected, within 0.001
        std::optional<double> second; // y/D of the second depth expected, within 0.001
    } cases[] = {
        {0.02, 0.590, std::nullopt}, // below the full pipe's 0.030579: one depth
        {0.031, 0.833, 0.999},       // between the full pipe's flow and the largest
        // next to the largest flow 0.0328945 at y/D 0.938, which no sample reaches
        {0.0328944, 0.937, 0.939},
    };
    for (const auto& c : cases) {
        const ProblemResult r = solveDepth(pipe, Manning013, c.flow, 0.001);
        ASSERT_TRUE(r.solved) << c.flow << ": " << r.refusal;
        const SolvedState& s = *r.solved;
        EXPECT_NEAR(s.depth / 0.3, c.depthRatio, 0.001) << c.flow;
        EXPECT_NEAR(flowAtDepth(pipe, Manning013, 0.001, s.depth), c.flow, 1e-9 * c.flow);
        ASSERT_EQ(s.secondDepth.has_value(), c.second.has_value()) << c.flow;
        if (c.second) {
            EXPECT_NEAR(*s.secondDepth / 0.3, *c.second, 0.001) << c.flow;
            EXPECT_LT(*s.secondDepth, 0.3);
            EXPECT_NEAR(flowAtDepth(pipe, Manning013, 0.001, *s.secondDepth), c.flow,
                        1e-9 * c.flow);
        }
    }
    EXPECT_EQ(solveDepth(pipe, Manning013, 0.0329, 0.001).refusal,
              "La sezione consente una portata max di:    0.032895");
}

TEST(Problems, NoFlowStandsStillAtDepthZeroInEveryFamily) {
    const SectionShape shapes[] = {
        knownShape(SectionFamily::Ovoid, 9),       knownShape(SectionFamily::Rectangular, 1),
        knownShape(SectionFamily::Trapezoidal, 1), knownShape(SectionFamily::Pipe, 1),
        knownShape(SectionFamily::Special, 1),     channelWithFloodPlains()};
    for (const SectionShape& shape : shapes) {
        for (const Roughness r : {Manning013, Roughness{ResistanceFormula::Chezy, 0.16},
                                  Roughness{ResistanceFormula::Pvc, 0.0}}) {
            const ProblemResult result = solveDepth(shape, r, 0.0, 0.005);
            ASSERT_TRUE(result.solved) << static_cast<int>(shape.family) << ": " << result.refusal;
            const SolvedState& s = *result.solved;
            const auto where = std::to_string(static_cast<int>(shape.family)) + " formula " +
                               std::to_string(static_cast<int>(r.formula));
            EXPECT_EQ(s.depth, 0.0) << where;
            EXPECT_EQ(s.area, 0.0) << where;
            EXPECT_EQ(s.radius, 0.0) << where;
            EXPECT_EQ(s.velocity, 0.0) << where;
            EXPECT_EQ(s.flow, 0.0) << where;
            EXPECT_FALSE(s.secondDepth) << where;
            const HydraulicDetails d = hydraulicDetails(shape, r, s);
            EXPECT_FALSE(d.froude) << where;
            EXPECT_FALSE(d.regime) << where;
            EXPECT_EQ(d.reynolds, 0.0) << where;
            EXPECT_EQ(d.shearStress, 0.0) << where;
            EXPECT_EQ(d.specificEnergy, 0.0) << where;
        }
    }
}

TEST(Problems, ADepthThatDoesNotCarryTheFlowIsNeverTheAnswer) {
    // Flow curves that jump: a special section's rows, a bottom rising at 10 degrees whose
    // wedge is wet at once. Whatever the geometry, an answer carries the flow or there is none.
    const SectionShape rising{SectionFamily::Rectangular, ChannelShape{100, 100, 10}};
    const struct Case {
        SectionShape shape;
        double flow;
    } cases[] = {
        {knownShape(SectionFamily::Special, 1), 0.01},
        {knownShape(SectionFamily::Special, 1), 0.05},
        {rising, 0.01},
        {rising, 0.001},
    };
    for (const auto& c : cases) {
        const ProblemResult r = solveDepth(c.shape, Manning013, c.flow, 0.001);
        if (r.solved) {
            EXPECT_NEAR(flowAtDepth(c.shape, Manning013, 0.001, r.solved->depth), c.flow,
                        1e-9 * c.flow)
                << static_cast<int>(c.shape.family) << " Q " << c.flow;
        } else {
            EXPECT_FALSE(r.refusal.empty());
        }
    }
}

TEST(Problems, ACompoundChannelNamesItsSecondNormalAndCriticalDepths) {
    const SectionShape river = channelWithFloodPlains();
    const Roughness n{ResistanceFormula::Manning, 0.03};
    const double bankFull = flowAtDepth(river, n, 0.001, 1.0);
    const ProblemResult r = solveDepth(river, n, 0.95 * bankFull, 0.001);
    ASSERT_TRUE(r.solved) << r.refusal;
    EXPECT_LT(r.solved->depth, 1.0);
    ASSERT_TRUE(r.solved->secondDepth);
    EXPECT_GT(*r.solved->secondDepth, 1.0);
    EXPECT_NEAR(flowAtDepth(river, n, 0.001, *r.solved->secondDepth), 0.95 * bankFull,
                1e-9 * bankFull);
    EXPECT_EQ(resultsReportLines(*r.solved, n).back().substr(0, 38),
              "Seconda altezza con la stessa portata:");

    // A³/T is 4 m⁵ at the bank and drops below 1 a centimetre above it: Q²/g = 3 is
    // critical twice.
    SolvedState critical = *r.solved;
    critical.flow = std::sqrt(3.0 * 9.81);
    const SurfaceDetails d = surfaceDetails(river, critical);
    ASSERT_TRUE(d.criticalDepth);
    ASSERT_TRUE(d.secondCriticalDepth);
    EXPECT_LT(*d.criticalDepth, 1.0);
    EXPECT_GT(*d.secondCriticalDepth, 1.0);
    for (const double h : {*d.criticalDepth, *d.secondCriticalDepth}) {
        const double area = sectionAtDepth(river, h).area;
        EXPECT_NEAR(area * area * area / *topWidth(river, h), 3.0, 1e-9) << h;
    }
}

TEST(Problems, OneSlopeRangeForEveryProblem) {
    const SectionShape channel = knownShape(SectionFamily::Rectangular, 1);
    const Roughness n{ResistanceFormula::Manning, 0.015};
    const std::string outside = "pendenza fuori dai limiti! (pendenzax10000 da 0.001 a 10000)";
    // a steep flume: what the flow problem gives at J = 0.5, the slope problem finds again
    for (const Roughness r : {n, Roughness{ResistanceFormula::Pvc, 0.0}}) {
        const double steep = solveFlow(channel, r, 0.5, 0.2).solved->flow;
        const ProblemResult back = solveSlope(channel, r, steep, 0.2);
        ASSERT_TRUE(back.solved) << back.refusal;
        EXPECT_NEAR(back.solved->slope, 0.5, 1e-9);
    }
    for (const double slope : {0.0, 5e-8, 1.5}) {
        EXPECT_EQ(solveFlow(channel, n, slope, 0.2).refusal, outside) << slope;
        EXPECT_EQ(solveDepth(channel, n, 0.1, slope).refusal, outside) << slope;
        EXPECT_EQ(slopeRefusal(slope), outside) << slope;
    }
    for (const double slope : {SlopeLow, SlopeHigh}) {
        EXPECT_TRUE(solveFlow(channel, n, slope, 0.2).solved) << slope;
    }
}

} // namespace
