#include "app/worked_examples.h"

#include <string>
#include <utility>

#include "app/calculation.h"
#include "base/texts.h"

namespace varenzo {

namespace {
void heading(ResultsPane& pane, int example) {
    pane.appendLine(std::string(text(TextId::ExampleTitle)) + std::to_string(example));
}
} // namespace

void dimostrativo(AppState& state, ResultsPane& pane, MessageSink& messages) {
    auto& selected = state.SelectedSection;
    const auto run = [&](Problem problem, const ProblemInputs& inputs) {
        reportProblem(state, problem, inputs, pane, messages);
    };
    // The examples set what they need; the user's section, formula and coefficient come back
    // after them.
    const SectionSelection userSection = selected;
    auto userStandalone = std::exchange(state.standalone, std::nullopt);
    const ResistanceFormula userFormula = state.formulaSelection;
    const double userCoefficient = state.RoughnessCoefficient;
    pane.clear();
    selected.family = SectionFamily::Ovoid;
    state.formulaSelection = ResistanceFormula::Manning;
    pane.appendLine(text(TextId::ExamplesFlowHeading));
    heading(pane, 1);
    selected.code = 1;
    state.RoughnessCoefficient = 0.016;
    run(Problem::Flow, {.slope = 0.015, .depth = 0.35});

    state.formulaSelection = ResistanceFormula::Chezy;
    heading(pane, 2);
    state.RoughnessCoefficient = 0.16;
    selected = {SectionFamily::Rectangular, 4};
    run(Problem::Flow, {.slope = 0.0001, .depth = 2.0});

    heading(pane, 3);
    state.RoughnessCoefficient = 0.16;
    selected = {SectionFamily::Trapezoidal, 5};
    run(Problem::Flow, {.slope = 0.0001, .depth = 2.0});

    heading(pane, 4);
    selected.family = SectionFamily::Pipe;
    state.formulaSelection = ResistanceFormula::Manning;
    state.RoughnessCoefficient = 0.025;
    selected.code = 624;
    run(Problem::Flow, {.slope = 0.001, .depth = 0.6});

    pane.appendLine(text(TextId::ExamplesDepthHeading));
    heading(pane, 5);
    selected = {SectionFamily::Ovoid, 1};
    state.RoughnessCoefficient = 0.016;
    run(Problem::Depth, {.flow = 0.138, .slope = 0.015});

    heading(pane, 6);
    pane.appendLine(text(TextId::ExamplesSlopeHeading));
    run(Problem::Slope, {.flow = 0.138, .depth = 0.35});

    selected = userSection;
    state.standalone = std::move(userStandalone);
    state.formulaSelection = userFormula;
    state.RoughnessCoefficient = userCoefficient;
}

} // namespace varenzo
