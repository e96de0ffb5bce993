// Surveyed sections: the polygon's water against hand values, and the divided-channel
// conveyance of a section whose n changes across it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/hydraulic_details.h"
#include "engine/section_geometry.h"
#include "engine/uniform_flow.h"

using namespace varenzo;

namespace {

SectionShape surveyed(std::vector<SurveyPoint> points) {
    return {SectionFamily::Surveyed, SurveyedShape(std::move(points))};
}

// The same n on every segment.
SectionShape surveyed(std::initializer_list<std::pair<double, double>> xz, double n = 0.03) {
    std::vector<SurveyPoint> points;
    for (auto [x, z] : xz) {
        points.push_back({x, z, n});
    }
    return surveyed(points);
}

constexpr double Tight = 1e-12;

TEST(SurveyedGeometry, RectangleAndTrapezoidAsPointsEqualTheBuiltInFamilies) {
    // b 150 cm, h max 100 cm; the trapezoid's walls lean 30 degrees: tan 30° = 1/√3.
    const SectionShape rectangle{SectionFamily::Rectangular, ChannelShape{150, 100, 0}};
    const SectionShape trapezoid{SectionFamily::Trapezoidal, ChannelShape{150, 100, 30}};
    const double lean = 1.0 / std::sqrt(3.0);
    const SectionShape rectanglePoints = surveyed({{0, 1}, {0, 0}, {1.5, 0}, {1.5, 1}});
    const SectionShape trapezoidPoints =
        surveyed({{0, 1}, {lean, 0}, {lean + 1.5, 0}, {2 * lean + 1.5, 1}});
    for (const auto& [builtIn, points] :
         {std::pair{rectangle, rectanglePoints}, std::pair{trapezoid, trapezoidPoints}}) {
        for (double h : {0.01, 0.2, 0.5, 0.77, 1.0}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(builtIn.family) << " h=" << h);
            const DepthValues expected = sectionAtDepth(builtIn, h);
            const DepthValues got = sectionAtDepth(points, h);
            EXPECT_NEAR(got.area, expected.area, Tight);
            EXPECT_NEAR(got.radius, expected.radius, Tight);
            EXPECT_NEAR(topWidth(points, h).value(), topWidth(builtIn, h).value(), 1e-9);
        }
        const FullSectionValues full = fullSection(points);
        const FullSectionValues expected = fullSection(builtIn);
        EXPECT_NEAR(full.maxDepth, expected.maxDepth, Tight);
        EXPECT_NEAR(full.area, expected.area, Tight);
        EXPECT_NEAR(full.perimeter, expected.perimeter, Tight);
        // a single n is the whole section's n
        EXPECT_NEAR(full.manningN.value(), 0.03, Tight);
    }
}

TEST(SurveyedGeometry, HandValuesOfAVAnIslandAndAVerticalWall) {
    struct Case {
        const char* what;
        SectionShape shape;
        double depth, area, perimeter, width;
    };
    const double root2 = std::sqrt(2.0);
    const Case cases[] = {
        // sides at 45 degrees: A = h², P = 2√2 h, T = 2h
        {"V", surveyed({{-1, 1}, {0, 0}, {1, 1}}), 0.5, 0.25, root2, 1.0},
        // two channels either side of an island whose top is at 1: below it, two triangles
        // 0.75 m wide with sides of 0.559 and 0.707 m
        {"island, two wet parts", surveyed({{0, 2}, {1, 0}, {2, 1}, {3, 0}, {4, 2}}), 0.5, 0.375,
         2 * (std::sqrt(0.25 * 0.25 + 0.5 * 0.5) + std::sqrt(0.5)), 1.5},
        // over the island the parts join: ∫(1.5 − z)dx over [0.25, 3.75]
        {"island drowned", surveyed({{0, 2}, {1, 0}, {2, 1}, {3, 0}, {4, 2}}), 1.5, 3.125,
         std::sqrt(0.75 * 0.75 + 1.5 * 1.5) + 2 * root2 + std::sqrt(0.75 * 0.75 + 1.5 * 1.5), 3.5},
        // a vertical wall on the left, a 45-degree bank on the right
        {"vertical wall", surveyed({{0, 1}, {0, 0}, {2, 0}, {3, 1}}), 0.5, 1.125,
         0.5 + 2 + 0.5 * root2, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DepthValues at = sectionAtDepth(c.shape, c.depth);
        EXPECT_NEAR(at.area, c.area, Tight);
        EXPECT_NEAR(at.radius, c.area / c.perimeter, Tight);
        EXPECT_NEAR(topWidth(c.shape, c.depth).value(), c.width, Tight);
    }
}

TEST(SurveyedGeometry, MaximumDepthIsTheLowerBankAboveTheLowestPoint) {
    const SectionShape shape = surveyed({{0, 3.2}, {1, 0.5}, {2, 0.2}, {3, 2.7}});
    EXPECT_NEAR(fullSection(shape).maxDepth, 2.5, Tight);
    // the problems refuse a depth above it
    const ProblemResult r = solveFlow(shape, {ResistanceFormula::Manning, 0.03}, 0.001, 2.6);
    EXPECT_EQ(r.refusal, "Altezza superiore al massimo!");
}

TEST(SurveyedGeometry, PointsThatMakeNoSectionAreRefusedNamingThePoint) {
    const std::vector<SurveyPoint> good = {{0, 1, 0.03}, {1, 0, 0.03}, {2, 1, 0}};
    EXPECT_EQ(surveyRefusal(good), "");
    struct Case {
        std::vector<SurveyPoint> points;
        std::string message;
        std::size_t point;
        int value;
    };
    const Case cases[] = {
        {{{0, 1, 0.03}, {1, 0, 0.03}}, "una sezione rilevata ha da 3 a 200 punti!", 0, 0},
        {{{0, 1, 0.03}, {1, 0, 0.03}, {0.5, 1, 0.03}},
         "sezione rilevata: la progressiva torna indietro al punto 3",
         2,
         0},
        {{{0, 1, 0.03}, {1, 0, 0}, {2, 1, 0.03}},
         "sezione rilevata: scabrezza fuori dai limiti al punto 2",
         1,
         2},
        {{{0, 1, 0.03}, {1, NAN, 0.03}, {2, 1, 0.03}},
         "sezione rilevata: valore non numerico al punto 2",
         1,
         1},
    };
    for (const Case& c : cases) {
        const auto fault = surveyFault(c.points);
        ASSERT_TRUE(fault.has_value()) << c.message;
        EXPECT_EQ(fault->message, c.message);
        EXPECT_EQ(fault->point, c.point);
        EXPECT_EQ(fault->value, c.value);
    }
    EXPECT_TRUE(surveyFault(std::vector<SurveyPoint>(201, {0, 0, 0.03})).has_value());
}

// A main channel 4 m wide and 1 m deep between vertical walls, with a flood plain 10 m wide on
// each side; n 0.03 in the channel, 0.06 on the plains.
SectionShape compound() {
    const double nm = 0.03, np = 0.06;
    return surveyed({{0, 3, np},
                     {0, 1, np},
                     {10, 1, nm},
                     {10, 0, nm},
                     {14, 0, nm},
                     {14, 1, np},
                     {24, 1, np},
                     {24, 3, np}});
}

TEST(SurveyedConveyance, CompoundSectionBelowAndAboveThePlainsAgainstAHandCalculation) {
    const Roughness own{ResistanceFormula::Manning, 0.0, true};
    const double slope = 0.0004;
    struct Part {
        double area, perimeter, n;
    };
    struct Case {
        double depth;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        // in the channel only: 4 × 0.8, walls 0.8 each and the bed
        {0.8, {{3.2, 5.6, 0.03}}},
        // over the plains: each plain 10 × 0.5 with its bank 0.5; the channel 4 × 1.5 with its
        // walls up to the plains only (the dividing lines add nothing)
        {1.5, {{5.0, 10.5, 0.06}, {6.0, 6.0, 0.03}, {5.0, 10.5, 0.06}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        double conveyance = 0.0, area = 0.0, perimeter = 0.0;
        for (const Part& p : c.parts) {
            conveyance += p.area * std::pow(p.area / p.perimeter, 2.0 / 3.0) / p.n;
            area += p.area;
            perimeter += p.perimeter;
        }
        const double equivalentN = area * std::pow(area / perimeter, 2.0 / 3.0) / conveyance;

        const ProblemResult flow = solveFlow(compound(), own, slope, c.depth);
        ASSERT_TRUE(flow.solved) << flow.refusal;
        EXPECT_NEAR(flow.solved->flow, conveyance * std::sqrt(slope), 1e-12);
        EXPECT_NEAR(flow.solved->area, area, 1e-12);
        EXPECT_NEAR(flow.solved->equivalentN.value(), equivalentN, 1e-12);

        // the depth problem finds the depth back from that flow
        const ProblemResult depth = solveDepth(compound(), own, flow.solved->flow, slope);
        ASSERT_TRUE(depth.solved) << depth.refusal;
        EXPECT_NEAR(depth.solved->depth, c.depth, 1e-9);
    }
    // Above the plains the rough plains hold the flow back: the equivalent n lies between.
    const ProblemResult high = solveFlow(compound(), own, slope, 1.5);
    EXPECT_GT(*high.solved->equivalentN, 0.03);
    EXPECT_LT(*high.solved->equivalentN, 0.06);
}

TEST(SurveyedConveyance, EachChannelBesideAnIslandCarriesItsOwnFlow) {
    // Water 1 m over the lowest point: a left channel (bank 0–1, bed 1–3, island side 3–4)
    // and a right one 0.5 m deep (island side 4–5, bed 5–6, bank 6–7), the island's top at 1.5
    // between them, the same n everywhere. By hand, triangles at the water's edges:
    //   left:  A = 0.25 + 2 + 1/3 = 2.583333, P = √1.25 + 2 + √(1 + 4/9) = 4.319884
    //   right: A = 0.125 + 0.5 + 1/12 = 0.708333, P = √0.5 + 1 + √(0.25 + 1/9) = 2.308032
    const SectionShape island =
        surveyed({{0, 2}, {1, 0}, {3, 0}, {4, 1.5}, {5, 0.5}, {6, 0.5}, {7, 2}}, 0.03);
    const double slope = 0.001;
    const auto conveyance = [](double area, double perimeter) {
        return area * std::pow(area / perimeter, 2.0 / 3.0) / 0.03;
    };
    const double expected =
        (conveyance(2.583333333, 4.319884) + conveyance(0.708333333, 2.308032)) * std::sqrt(slope);
    const ProblemResult r = solveFlow(island, {ResistanceFormula::Manning, 0.0, true}, slope, 1.0);
    ASSERT_TRUE(r.solved) << r.refusal;
    EXPECT_NEAR(r.solved->area, 3.291667, 1e-6);
    EXPECT_NEAR(r.solved->flow, expected, 1e-5 * expected);
    // as one channel of the whole area and perimeter it would carry 4 % less
    EXPECT_GT(r.solved->flow, 1.04 * conveyance(3.291667, 6.627916) * std::sqrt(slope));
    // and the depth problem finds the depth back
    const ProblemResult depth =
        solveDepth(island, {ResistanceFormula::Manning, 0.0, true}, r.solved->flow, slope);
    ASSERT_TRUE(depth.solved) << depth.refusal;
    EXPECT_NEAR(depth.solved->depth, 1.0, 1e-9);
}

TEST(SurveyedConveyance, OneCoefficientServesTheWholeSectionWhenGiven) {
    // A coefficient given for the section: the whole section's A and R, as for any family.
    const Roughness given{ResistanceFormula::Manning, 0.04};
    const ProblemResult r = solveFlow(compound(), given, 0.0004, 1.5);
    ASSERT_TRUE(r.solved);
    EXPECT_FALSE(r.solved->equivalentN.has_value());
    EXPECT_NEAR(r.solved->flow, 16.0 * std::pow(16.0 / 27.0, 2.0 / 3.0) / 0.04 * 0.02, 1e-12);
    // Chezy ignores the points' n as well.
    const Roughness chezy{ResistanceFormula::Chezy, 0.46};
    const ProblemResult c = solveFlow(compound(), chezy, 0.0004, 1.5);
    const double radius = 16.0 / 27.0;
    EXPECT_NEAR(c.solved->flow,
                16.0 * 87.0 / (1.0 + 0.46 / std::sqrt(radius)) * std::sqrt(radius * 0.0004), 1e-12);
}

TEST(SurveyedConveyance, EqualNEverywhereGiveThatNAndTheFlowOfASingleCoefficient) {
    const SectionShape river =
        surveyed({{0, 3}, {2, 1.2}, {5, 0.4}, {8, 0}, {11, 0.5}, {14, 2.8}}, 0.035);
    for (double h : {0.3, 1.1, 2.8}) {
        const ProblemResult own =
            solveFlow(river, {ResistanceFormula::Manning, 0.0, true}, 0.001, h);
        const ProblemResult single =
            solveFlow(river, {ResistanceFormula::Manning, 0.035}, 0.001, h);
        EXPECT_NEAR(own.solved->equivalentN.value(), 0.035, 1e-15);
        EXPECT_NEAR(own.solved->flow, single.solved->flow, 1e-12 * single.solved->flow);
    }
}

TEST(SurveyedConveyance, TheReportPrintsTheEquivalentNAsTheCoefficient) {
    const ProblemResult r =
        solveFlow(compound(), {ResistanceFormula::Manning, 0.0, true}, 0.0004, 1.5);
    char expected[64];
    std::snprintf(expected, sizeof expected, "coefficiente enne=%7.4f", *r.solved->equivalentN);
    EXPECT_EQ(resultsReportLines(*r.solved, {ResistanceFormula::Manning, 0.0, true}).at(8),
              expected);
}

TEST(SurveyedConveyance, DetailsAndRatingCurveUseTheOwnN) {
    const Roughness own{ResistanceFormula::Manning, 0.0, true};
    const ProblemResult r = solveFlow(compound(), own, 0.0004, 1.5);
    const HydraulicDetails d = hydraulicDetails(compound(), own, *r.solved);
    EXPECT_NEAR(d.topWidth.value(), 24.0, Tight);
    // full at the lower bank, 3 m: plains 10 × 2 with banks of 2, channel 4 × 3 with walls of 1
    const double plains = 20.0 * std::pow(20.0 / 12.0, 2.0 / 3.0) / 0.06;
    const double channel = 12.0 * std::pow(12.0 / 6.0, 2.0 / 3.0) / 0.03;
    EXPECT_NEAR(d.fullFlow, (2 * plains + channel) * 0.02, 1e-9);
    const RatingCurveTable curve = computeRatingCurve(compound(), own, 0.0004);
    EXPECT_NEAR(curve.flow[RatingCurvePoints - 1], d.fullFlow, 1e-9);
    EXPECT_NEAR(curve.depth[RatingCurvePoints - 1], 3.0, Tight);
}

} // namespace
