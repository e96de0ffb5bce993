#include "app/worked_examples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "base/user_interface.h"
#include "support/engine_fixture.h"

using namespace varenzo;

namespace {

using testing::HasSubstr;

AppState stateWithDemoSections() {
    AppState state = stateWithKnownSections();
    state.SectionTables.rectangular[3] = {300, 250, 0};
    state.SectionTables.trapezoidal[4] = {200, 250, 30};
    state.SectionTables.pipes[623] = {"CLS 800", 960, 800, 1};
    return state;
}

TEST(WorkedExamples, SixExamplesInOrderWithTheirFigures) {
    AppState state = stateWithDemoSections();
    state.formulaSelection = ResistanceFormula::Pvc;
    state.SelectedSection = {SectionFamily::Pipe, 31};
    state.RoughnessCoefficient = 0.5;
    MemoryResultsPane pane;
    pane.appendLine("left over");
    RecordingMessageSink messages;
    dimostrativo(state, pane, messages);
    EXPECT_TRUE(messages.messages.empty());
    const auto lines = pane.lines();
    ASSERT_EQ(lines.size(), 4u * 11u + 11u + 10u + 10u);
    EXPECT_EQ(lines[0], "------------> Assegno J e H trovo Q");
    EXPECT_EQ(lines[1], "Esempio 1");
    EXPECT_EQ(lines[2], "Ovoidale codice: 1 =30x45");
    EXPECT_EQ(lines[4], "Altezza:   35.00 altezza massima=    45.00");
    EXPECT_EQ(lines[12], "Velocità[m/s]=  1.659  portata[mc/sec]=  0.13725");
    EXPECT_EQ(lines[13], "Esempio 2");
    EXPECT_EQ(lines[14], "Rettangolare codice: 4  =300.0X250.0");
    EXPECT_EQ(lines[23], "coefficiente gamma= 0.1600");
    EXPECT_EQ(lines[25], "Esempio 3");
    EXPECT_THAT(lines[26], HasSubstr("Trapezoidale codice: 5"));
    EXPECT_EQ(lines[37], "Esempio 4");
    EXPECT_THAT(lines[38], HasSubstr("Circolare codice:624  Dest=CLS 800"));
    EXPECT_EQ(lines[49], "----------->trovo altezza  Assegno q e j");
    EXPECT_EQ(lines[50], "Esempio 5");
    EXPECT_EQ(lines[53], "Altezza:   35.14 altezza massima=    45.00");
    EXPECT_EQ(lines[62], "Esempio 6");
    EXPECT_EQ(lines[63], "----------->trovo pendenza  Assegno q e h");
    // the slope's report starts with its section, as every report does
    EXPECT_EQ(lines[64], "Ovoidale codice: 1 =30x45");
    EXPECT_EQ(lines[71], "pendenzax10000:  151.633");
    EXPECT_EQ(lines[73], "coefficiente enne= 0.0160");

    // the user's section, formula and coefficient come back
    EXPECT_EQ(state.SelectedSection.family, SectionFamily::Pipe);
    EXPECT_EQ(state.SelectedSection.code, 31);
    EXPECT_EQ(state.formulaSelection, ResistanceFormula::Pvc);
    EXPECT_DOUBLE_EQ(state.RoughnessCoefficient, 0.5);

    MemoryResultsPane again;
    dimostrativo(state, again, messages);
    EXPECT_EQ(again.lines(), lines);
}

} // namespace
