#include "app/calculation.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/texts.h"
#include "base/user_interface.h"
#include "engine/formulas.h"
#include "engine/section_geometry.h"
#include "support/engine_fixture.h"

using namespace varenzo;

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The state right after start-up: ovoid 110x165, "chezy", gamma field 0.16.
AppState startUpState() {
    AppState state = stateWithKnownSections();
    state.RoughnessCoefficient = 0.16;
    state.formulaSelection = ResistanceFormula::Chezy;
    select(state, SectionFamily::Ovoid, 9);
    return state;
}

// The number that follows `label` in a report line.
double valueAfter(const std::string& line, std::string_view label) {
    auto at = line.find(label);
    EXPECT_NE(at, std::string::npos) << line;
    return std::stod(line.substr(at + label.size()));
}

TEST(Calcola, StartUpReportLineForLine) {
    AppState state = startUpState();
    MemoryResultsPane pane;
    RecordingMessageSink messages;
    pane.appendLine("old text");
    calcola(state, {"", "1", "20", "0.16"}, pane, messages);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(pane.fontSize(), 12);
    EXPECT_THAT(pane.lines(),
                ElementsAre("Ovoidale codice: 9 =110x165", "lunghezze in centimetri aree in cmq",
                            "Altezza:   20.00 altezza massima=   165.00",
                            "Area bagnata:        792.244 perimetro bagnato:   72.969",
                            "Area max:  13897.2 perimetro max:436.144",
                            "alt/alt max= 0.12 Area/area max: 0.06 perimetro/perimetro max: 0.17",
                            "Raggio idraulico:    10.86", "pendenzax10000:    1.000",
                            "Formula di calcolo:Chezy", "coefficiente gamma= 0.1600",
                            "Velocità[m/s]=  0.193  portata[mc/sec]=  0.01529"));
}

TEST(Calcola, InputsThatAreRefusedWithTheirMessage) {
    struct Case {
        CalculationFields fields;
        ResistanceFormula formula;
        std::string_view message;
    } cases[] = {
        {{"1", "1", "20", "0.16"}, ResistanceFormula::Chezy, text(TextId::OneFieldMustBeEmpty)},
        {{"", "", "20", "0.16"}, ResistanceFormula::Chezy, text(TextId::FirstAndSecondEmpty)},
        {{"", "1", "", "0.16"}, ResistanceFormula::Chezy, text(TextId::FirstAndThirdEmpty)},
        {{"1", "", "", "0.16"}, ResistanceFormula::Chezy, text(TextId::SecondAndThirdEmpty)},
        {{"", "", "", "0.16"}, ResistanceFormula::Chezy, text(TextId::AllThreeEmpty)},
        {{"", "1", "abc", "0.16"}, ResistanceFormula::Chezy, text(TextId::DepthNotANumber)},
        {{"", "1", " ", "0.16"},
         ResistanceFormula::Chezy,
         text(TextId::DepthNotANumber)}, // a blank counts as filled
        {{"", "x1", "20", "0.16"}, ResistanceFormula::Chezy, text(TextId::SlopeNotANumber)},
        {{"0.1q", "1", "", "0.16"}, ResistanceFormula::Chezy, text(TextId::FlowNotANumber)},
        {{"-0.1", "1", "", "0.16"}, ResistanceFormula::Chezy, text(TextId::NegativeFlow)},
        {{"", "-1", "20", "0.16"}, ResistanceFormula::Chezy, text(TextId::NegativeSlope)},
        {{"", "1", "-20", "0.16"}, ResistanceFormula::Chezy, text(TextId::NegativeDepth)},
        {{"", "1", "20", "gamma"}, ResistanceFormula::Chezy, text(TextId::CoefficientNotANumber)},
        {{"", "1", "20", ""}, ResistanceFormula::Manning, text(TextId::CoefficientNotANumber)},
        {{"", "1", "20", "0"}, ResistanceFormula::Manning, text(TextId::CoefficientNotPositive)},
        {{"", "1", "20", "-0.1"}, ResistanceFormula::Chezy, text(TextId::CoefficientNegative)},
        {{"", "1", "166", "0.16"}, ResistanceFormula::Chezy, text(TextId::DepthAboveMaximum)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        AppState state = startUpState();
        state.formulaSelection = c.formula;
        state.RoughnessCoefficient = 0.5; // from an earlier calculation
        MemoryResultsPane pane;
        RecordingMessageSink messages;
        calcola(state, c.fields, pane, messages);
        EXPECT_THAT(messages.messages, ElementsAre(std::string(c.message)));
        // Nothing computed. The depth is checked against the section only after the fields
        // were read: the description line stands, and the typed coefficient was taken.
        const bool fieldsRead = c.message == text(TextId::DepthAboveMaximum);
        EXPECT_EQ(pane.lines().size(), fieldsRead ? 1u : 0u);
        EXPECT_EQ(state.RoughnessCoefficient, fieldsRead ? 0.16 : 0.5);
    }
}

TEST(Calcola, NoSectionPickedKeepsThePaneAndLooksAtNothingElse) {
    for (int code : {0, -1}) {
        AppState state = startUpState();
        state.SelectedSection.code = code;
        MemoryResultsPane pane;
        pane.appendLine("previous report");
        RecordingMessageSink messages;
        calcola(state, {"", "", "", ""}, pane, messages);
        EXPECT_THAT(messages.messages, ElementsAre(std::string(text(TextId::NoSectionCode))));
        EXPECT_THAT(pane.lines(), ElementsAre("previous report"));
    }
}

TEST(Calcola, AcceptsDecimalCommaFullDepthAndPvcWithoutCoefficient) {
    AppState state = stateWithKnownSections();
    select(state, SectionFamily::Pipe, 1);
    state.formulaSelection = ResistanceFormula::Manning;
    MemoryResultsPane pane;
    RecordingMessageSink messages;
    calcola(state, {"", "10", "30", "0,013"}, pane, messages);
    ASSERT_TRUE(messages.messages.empty());
    EXPECT_DOUBLE_EQ(state.RoughnessCoefficient, 0.013);
    const auto lines = pane.lines();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[5], "alt/alt max= 1.00 Area/area max: 1.00 perimetro/perimetro max: 1.00");
    EXPECT_EQ(lines[9], "coefficiente enne= 0.0130");
    // the full pipe's flow runs lower down as well
    EXPECT_EQ(lines[11], "Seconda altezza con la stessa portata:   24.59");

    state.formulaSelection = ResistanceFormula::Pvc;
    calcola(state, {"", "10", "30", ""}, pane, messages);
    ASSERT_TRUE(messages.messages.empty());
    EXPECT_EQ(pane.lines()[8], "Formula di calcolo:Pvc");
    EXPECT_EQ(pane.lines()[9], "scabrezza k= 0.25 mm, acqua: 10 °C");
    EXPECT_THAT(pane.lines()[10], HasSubstr("Velocità[m/s]="));
}

TEST(Solvers, DepthAndSlopeOfARectangularChannel) {
    AppState state = stateWithKnownSections();
    select(state, SectionFamily::Rectangular, 1);
    state.formulaSelection = ResistanceFormula::Manning;
    MemoryResultsPane pane;
    RecordingMessageSink messages;

    calcola(state, {"0.5", "", "40", "0.015"}, pane, messages);
    auto lines = pane.lines();
    ASSERT_EQ(lines.size(), 11u) << "the slope problem opens its report with the section too";
    EXPECT_EQ(lines[0], "Rettangolare codice: 1  =100.0X 50.0");
    EXPECT_EQ(lines[7], "pendenzax10000:   26.119");
    EXPECT_NEAR(valueAfter(lines[10], "Velocità[m/s]="), 1.250, 1e-9);

    calcola(state, {"0.5", "20", "", "0.015"}, pane, messages);
    lines = pane.lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Rettangolare codice: 1  =100.0X 50.0");
    EXPECT_THAT(lines[2], HasSubstr("Altezza:   44.12"));
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
