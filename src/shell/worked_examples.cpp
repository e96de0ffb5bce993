#include "shell/worked_examples.h"

#include <string>

#include "engine/calculation.h"
#include "shell/app_state.h"
#include "shell/texts.h"
#include "shell/user_interface.h"

namespace {
constexpr int ManningItem = 0;
constexpr int ChezyItem = 1;

void heading(ResultsPane& pane, int example) {
    pane.appendLine(std::string(texts::ExampleTitle) + std::to_string(example));
}
} // namespace

void dimostrativo(AppState& state, ResultsPane& pane, MessageSink& messages) {
    auto& selected = state.SelectedSection;
    pane.clear();
    selected.family = SectionFamily::Ovoid;
    state.formulaSelection = ManningItem;
    pane.appendLine(texts::ExamplesFlowHeading);
    heading(pane, 1);
    selected.code = 1;
    state.RoughnessCoefficient = 0.016;
    solveFlow(state, ResistanceFormula::Manning, 0.015, 0.35, pane, messages);

    state.formulaSelection = ChezyItem;
    heading(pane, 2);
    state.RoughnessCoefficient = 0.16;
    selected = {SectionFamily::Rectangular, 4};
    solveFlow(state, ResistanceFormula::Chezy, 0.0001, 2.0, pane, messages);

    heading(pane, 3);
    state.RoughnessCoefficient = 0.16;
    selected = {SectionFamily::Trapezoidal, 5};
    solveFlow(state, ResistanceFormula::Chezy, 0.0001, 2.0, pane, messages);

    heading(pane, 4);
    selected.family = SectionFamily::Pipe;
    state.formulaSelection = ManningItem;
    state.RoughnessCoefficient = 0.025;
    selected.code = 624;
    solveFlow(state, ResistanceFormula::Manning, 0.001, 0.6, pane, messages);

    pane.appendLine(texts::ExamplesDepthHeading);
    heading(pane, 5);
    selected = {SectionFamily::Ovoid, 1};
    state.RoughnessCoefficient = 0.016;
    solveDepth(state, ResistanceFormula::Manning, 0.138, 0.015, pane, messages);

    heading(pane, 6);
    pane.appendLine(texts::ExamplesSlopeHeading);
    solveSlope(state, ResistanceFormula::Manning, 0.138, 0.35, pane, messages);
}
