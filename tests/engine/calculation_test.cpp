/*
 * Exercises `calcola` and the three solvers behind it (flow, depth and slope) through an in-memory
 * results pane and a sink that records each refusal message. `calcola` takes four text fields in
 * the order flow, slope, depth and coefficient, and the one left empty picks the problem to solve.
 * Each test builds an `AppState` from the known section tables, picks a section and a formula,
 * runs a problem and compares the report lines or the messages. `bisect` and the rating curve are
 * checked directly on their numbers.
 */
#include "engine/calculation.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/formulas.h"
#include "engine/section_geometry.h"
#include "shell/texts.h"
#include "shell/user_interface.h"
#include "support/engine_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The state right after start-up: ovoid 110x165, "chezy", gamma field 0.16.
AppState startUpState() {
    AppState state = stateWithKnownSections();
    // `formulaSelection` 1 is reported as Chezy with a gamma coefficient. Elsewhere 0 prints
    // `coefficiente enne` and 2 prints Pvc.
    state.RoughnessCoefficient = 0.16;
    state.formulaSelection = 1;
    select(state, SectionFamily::Ovoid, 9);
    return state;
}

// The number that follows `label` in a report line.
double valueAfter(const std::string& line, std::string_view label) {
    // If the label is missing, the expectation records a failure, but the parse still runs.
    auto at = line.find(label);
    EXPECT_NE(at, std::string::npos) << line;
    // `stod` skips the spaces after the label and stops at the first character that cannot
    // continue a number. So `Velocità[m/s]=  0.203  portata...` gives 0.203.
    return std::stod(line.substr(at + label.size()));
}

TEST(Calcola, StartUpReportLineForLine) {
    AppState state = startUpState();
    MemoryResultsPane pane;
    RecordingMessageSink messages;
    // The stale line is absent from the expected report, so `calcola` must clear the pane before
    // writing.
    pane.appendLine("old text");
    // Flow is left empty, so flow is the problem solved. The slope field 1 is printed as
    // `pendenzax10000: 1.000`, and the depth 20 is in centimetres.
    calcola(state, {"", "1", "20", "0.16"}, pane, messages);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(pane.fontSize(), 12);
    // Traced numbers: radius = 827.690 / 70.829 ≈ 11.69 cm. The ratios are 20/165 ≈ 0.12,
    // 827.69/13890 ≈ 0.06 and 70.829/430 ≈ 0.16. Flow = 0.203 m/s × 0.0827690 m² ≈ 0.01677 m³/s.
    EXPECT_THAT(pane.lines(),
                ElementsAre("Ovoidale codice: 9 =110x165", "lunghezze in centimetri aree in cmq",
                            "Altezza:   20.00 altezza massima=   165.00",
                            "Area bagnata:        827.690 perimetro bagnato:   70.829",
                            "Area max:  13890.0 perimetro max:430.000",
                            "alt/alt max= 0.12 Area/area max: 0.06 perimetro/perimetro max: 0.16",
                            "Raggio idraulico:    11.69", "pendenzax10000:    1.000",
                            "Formula di calcolo:Chezy", "coefficiente gamma= 0.1600",
                            "Velocità[m/s]=  0.203  portata[mc/sec]=  0.01677"));
}

TEST(Calcola, InputsThatAreRefusedWithTheirMessage) {
    // Each case breaks one rule and leaves the other fields as in the start-up report. The depth
    // 166 exceeds the 165 cm ovoid.
    struct Case {
        CalculationFields fields;
        int formula; // FORMULACALC item
        std::string_view message;
    } cases[] = {
        {{"1", "1", "20", "0.16"}, 1, texts::OneFieldMustBeEmpty},
        {{"", "", "20", "0.16"}, 1, texts::FirstAndSecondEmpty},
        {{"", "1", "", "0.16"}, 1, texts::FirstAndThirdEmpty},
        {{"1", "", "", "0.16"}, 1, texts::SecondAndThirdEmpty},
        {{"", "", "", "0.16"}, 1, texts::AllThreeEmpty},
        {{"", "1", "abc", "0.16"}, 1, texts::DepthNotANumber},
        {{"", "1", " ", "0.16"}, 1, texts::DepthNotANumber}, // a blank counts as filled
        {{"", "x1", "20", "0.16"}, 1, texts::SlopeNotANumber},
        {{"0.1q", "1", "", "0.16"}, 1, texts::FlowNotANumber},
        {{"-0.1", "1", "", "0.16"}, 1, texts::NegativeFlow},
        {{"", "-1", "20", "0.16"}, 1, texts::NegativeSlope},
        {{"", "1", "-20", "0.16"}, 1, texts::NegativeDepth},
        {{"", "1", "20", "gamma"}, 1, texts::CoefficientNotANumber},
        {{"", "1", "20", ""}, 0, texts::CoefficientNotANumber},
        {{"", "1", "20", "0"}, 0, texts::CoefficientNotPositive},
        {{"", "1", "20", "-0.1"}, 1, texts::CoefficientNegative},
        {{"", "1", "166", "0.16"}, 1, texts::DepthAboveMaximum},
    };
    // A fresh start-up state for every case keeps one refusal from leaking into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        AppState state = startUpState();
        state.formulaSelection = c.formula;
        MemoryResultsPane pane;
        RecordingMessageSink messages;
        calcola(state, c.fields, pane, messages);
        EXPECT_THAT(messages.messages, ElementsAre(std::string(c.message)));
        // nothing computed: at most the description line before the depth check
        EXPECT_LE(pane.lines().size(), 1u);
        // After every refusal, including those about the coefficient, the stored coefficient stays
        // at the start-up 0.16.
        EXPECT_EQ(state.RoughnessCoefficient, c.message == texts::DepthAboveMaximum ? 0.16 : 0.16);
    }
}

TEST(Calcola, NoSectionPickedKeepsThePaneAndLooksAtNothingElse) {
    // Codes 0 and -1 both mean no section is picked. The all-empty fields are not even reported,
    // because the section check comes first.
    for (int code : {0, -1}) {
        AppState state = startUpState();
        state.SelectedSection.code = code;
        MemoryResultsPane pane;
        pane.appendLine("previous report");
        RecordingMessageSink messages;
        calcola(state, {"", "", "", ""}, pane, messages);
        EXPECT_THAT(messages.messages, ElementsAre(std::string(texts::NoSectionCode)));
        EXPECT_THAT(pane.lines(), ElementsAre("previous report"));
    }
}

// Pipe code 1 is 300 mm across, so a depth of 30 cm is the full section and every ratio prints
// 1.00.
TEST(Calcola, AcceptsDecimalCommaFullDepthAndPvcWithoutCoefficient) {
    AppState state = stateWithKnownSections();
    select(state, SectionFamily::Pipe, 1);
    state.formulaSelection = 0;
    MemoryResultsPane pane;
    RecordingMessageSink messages;
    // The decimal comma in `0,013` is accepted and stored as 0.013.
    calcola(state, {"", "10", "30", "0,013"}, pane, messages);
    ASSERT_TRUE(messages.messages.empty());
    EXPECT_DOUBLE_EQ(state.RoughnessCoefficient, 0.013);
    const auto lines = pane.lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[5], "alt/alt max= 1.00 Area/area max: 1.00 perimetro/perimetro max: 1.00");
    EXPECT_EQ(lines[9], "coefficiente enne= 0.0130");

    // Pvc takes no coefficient, so an empty fourth field is accepted and the coefficient line is
    // printed blank.
    state.formulaSelection = 2;
    // The same pane is reused. The formula line landing at index 8 shows that the second report
    // replaced the first instead of following it.
    calcola(state, {"", "10", "30", ""}, pane, messages);
    ASSERT_TRUE(messages.messages.empty());
    EXPECT_EQ(pane.lines()[8], "Formula di calcolo:Pvc");
    EXPECT_EQ(pane.lines()[9], "");
    EXPECT_THAT(pane.lines()[10], HasSubstr("Velocità[m/s]="));
}

// Rectangular code 1 is 100.0 × 50.0 cm, as its description line shows.
TEST(Solvers, DepthAndSlopeOfARectangularChannel) {
    AppState state = stateWithKnownSections();
    select(state, SectionFamily::Rectangular, 1);
    state.formulaSelection = 0;
    MemoryResultsPane pane;
    RecordingMessageSink messages;

    // Slope problem: velocity = 0.5 m³/s / (1.00 m × 0.40 m) = 1.250 m/s.
    calcola(state, {"0.5", "", "40", "0.015"}, pane, messages);
    auto lines = pane.lines();
    ASSERT_EQ(lines.size(), 10u) << "the slope problem writes no description line";
    EXPECT_EQ(lines[6], "pendenzax10000:   26.119");
    EXPECT_NEAR(valueAfter(lines[9], "Velocità[m/s]="), 1.250, 1e-9);

    // Depth problem at slope 20, printed ×10000, for the same 0.5 m³/s. It writes the description
    // line first, so it gives 11 lines.
    calcola(state, {"0.5", "20", "", "0.015"}, pane, messages);
    lines = pane.lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Rettangolare codice: 1  =100.0X 50.0");
    EXPECT_THAT(lines[2], HasSubstr("Altezza:   44.12"));
    EXPECT_TRUE(messages.messages.empty());
}

TEST(Solvers, DepthOfAPartFullPipeCarriesTheFlowAndTheCapacityIsChecked) {
    AppState state = stateWithKnownSections();
    select(state, SectionFamily::Pipe, 1);
    state.formulaSelection = 0;
    state.RoughnessCoefficient = 0.013;
    MemoryResultsPane pane;
    RecordingMessageSink messages;

    // The solvers take SI units directly: flow in m³/s and slope as a plain ratio.
    solveDepth(state, ResistanceFormula::Manning, 0.03, 0.001, pane, messages);
    ASSERT_TRUE(messages.messages.empty());
    const auto lines = pane.lines();
    ASSERT_EQ(lines.size(), 11u);
    // The report prints depth in centimetres, so the value is divided by 100 to get metres for
    // `sectionAtDepth`.
    const double depth = valueAfter(lines[2], "Altezza:") / 100.0;
    EXPECT_NEAR(valueAfter(lines[10], "portata[mc/sec]="), 0.03, 1e-4);
    // the lower of the two depths that carry the flow, well below the crown
    EXPECT_GT(depth, 0.2);
    EXPECT_LT(depth, 0.27);
    // The flow is recomputed independently from the section at the reported depth.
    const DepthValues at = sectionAtDepth(state, 1, depth);
    EXPECT_NEAR(flowVelocity(ResistanceFormula::Manning, at.radius, 0.001, 0.013) * at.area, 0.03,
                2e-4);

    pane.clear();
    // 0.04 m³/s is above the largest flow the pipe carries, 0.030579. The refusal names that
    // maximum, and only the description line stays on the pane.
    solveDepth(state, ResistanceFormula::Manning, 0.04, 0.001, pane, messages);
    EXPECT_THAT(messages.messages,
                ElementsAre("La sezione consente una portata max di:    0.030579"));
    EXPECT_EQ(pane.lines().size(), 1u) << "only the description line";
}

TEST(Solvers, SlopeOutsideTheBracketIsReportedNotGuessed) {
    // Cases: 500 m³/s needs a slope above the searched range, and 1e-9 needs one below it. A depth
    // of 0.51 m is above the 0.50 m channel. The slope problem writes nothing before refusing.
    AppState state = stateWithKnownSections();
    select(state, SectionFamily::Rectangular, 1);
    state.RoughnessCoefficient = 0.015;
    struct Case {
        double flow, depth;
        std::string_view message;
    } cases[] = {
        {500.0, 0.4, texts::SlopeAboveMaximum},
        {1e-9, 0.4, texts::SlopeBelowMinimum},
        {0.5, 0.51, texts::DepthAboveMaximum},
    };
    for (const auto& c : cases) {
        MemoryResultsPane pane;
        RecordingMessageSink messages;
        solveSlope(state, ResistanceFormula::Manning, c.flow, c.depth, pane, messages);
        EXPECT_THAT(messages.messages, ElementsAre(std::string(c.message)));
        EXPECT_TRUE(pane.lines().empty());
    }
}

// For f(x) = 2x: the target 1.0 lies at x = 0.5 inside [0, 1]. A target of 3.0 is above f(1) = 2,
// and 0.5 is below f(0.5) = 1. The halving count stays at 100 even after the interval has shrunk
// to one value.
TEST(Solvers, BisectionTakesExactlyAHundredHalvings) {
    const auto line = [](double x) { return 2.0 * x; };
    const BisectionResult inside = bisect(0.0, 1.0, 0.0005, 1.0, line);
    EXPECT_EQ(inside.halvings, 100);
    EXPECT_EQ(inside.bracket, Bracket::Inside);
    EXPECT_NEAR(inside.value, 0.5, 1e-12);
    EXPECT_EQ(bisect(0.0, 1.0, 0.0005, 3.0, line).bracket, Bracket::Above);
    EXPECT_EQ(bisect(0.5, 1.0, 0.0005, 0.5, line).bracket, Bracket::Below);
}

TEST(Solvers, SectionWithoutDepthIsRefusedByEveryProblem) {
    AppState state = stateWithKnownSections();
    // Table index 1 holds code 2, the code selected next.
    state.SectionTables.special[1].name = "vuota";
    select(state, SectionFamily::Special, 2);
    // The same section goes through the flow, depth and slope problems in turn. Each must refuse
    // with `NoMaximumDepth`, and no written line may print nan.
    for (int problem = 0; problem < 3; ++problem) {
        MemoryResultsPane pane;
        RecordingMessageSink messages;
        if (problem == 0) {
            solveFlow(state, ResistanceFormula::Chezy, 0.001, 0.0, pane, messages);
        } else if (problem == 1) {
            solveDepth(state, ResistanceFormula::Chezy, 0.0, 0.001, pane, messages);
        } else {
            solveSlope(state, ResistanceFormula::Chezy, 0.1, 0.0, pane, messages);
        }
        EXPECT_THAT(messages.messages, ElementsAre(std::string(texts::NoMaximumDepth)));
        for (const auto& l : pane.lines()) {
            EXPECT_EQ(l.find("nan"), std::string::npos);
        }
    }
}

TEST(RatingCurve, TwentyPointsUpToTheFullPipeThatPeaksBelowTheCrown) {
    AppState state = stateWithKnownSections();
    select(state, SectionFamily::Pipe, 1);
    state.formulaSelection = 0;
    state.RoughnessCoefficient = 0.013;
    // The curve is built at slope 0.0001 and stored in `state.RatingCurve`.
    computeRatingCurve(state, 0.0001);
    const auto& curve = state.RatingCurve;
    for (int i = 0; i < 20; ++i) {
        // The 20 depths step by 0.015 m up to 0.300 m, the full 300 mm pipe.
        EXPECT_NEAR(curve.depth[i], 0.015 * (i + 1), 1e-12);
    }
    // Slot 20 is left at zero.
    EXPECT_EQ(curve.depth[20], 0.0);
    EXPECT_EQ(curve.flow[20], 0.0);
    EXPECT_NEAR(curve.flow[19], 0.009670, 1e-6); // the full pipe
    const auto peak = std::max_element(curve.flow.begin(), curve.flow.begin() + 20);
    // The flow peaks at index 18 (0.285 m) and falls at the full pipe. So the flows are sorted
    // only through index 18.
    EXPECT_EQ(peak - curve.flow.begin(), 18); // 0.285 m, just below the crown
    EXPECT_GT(*peak, curve.flow[19]);
    EXPECT_TRUE(std::is_sorted(curve.flow.begin(), curve.flow.begin() + 19));
}

} // namespace
