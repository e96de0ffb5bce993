#include "app/calculation.h"

#include <optional>

#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/section_description.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"

namespace varenzo {

namespace {

// The value of a filled input field, or the message that tells why it is unusable.
struct FieldCheck {
    std::string_view notANumber;
    std::string_view negative;
};

std::optional<double> readField(const std::string& text, FieldCheck check, MessageSink& messages) {
    const auto value = parseDecimal(text, true);
    if (!value) {
        messages.showMessage(check.notANumber);
        return std::nullopt;
    }
    if (*value < 0.0) {
        messages.showMessage(check.negative);
        return std::nullopt;
    }
    return value;
}

// The coefficient field read by the formula's rules, or nothing after the message refusing it.
std::optional<CoefficientReading> readCoefficientField(const std::string& field,
                                                       ResistanceFormula formula,
                                                       SectionFamily family,
                                                       MessageSink& messages) {
    const CoefficientReading read = readCoefficient(field, formula, takesSectionN(formula, family));
    if (!read.value) {
        messages.showMessage(text(read.refusal));
        return std::nullopt;
    }
    return read;
}

// Which problem the empty fields ask for, or the message that refuses them.
std::optional<Problem> classify(const CalculationFields& f, MessageSink& messages) {
    const int empties =
        (f.flow.empty() ? 1 : 0) | (f.slope.empty() ? 2 : 0) | (f.depth.empty() ? 4 : 0);
    switch (empties) {
    case 1:
        return Problem::Flow;
    case 2:
        return Problem::Slope;
    case 4:
        return Problem::Depth;
    case 0:
        messages.showMessage(text(TextId::OneFieldMustBeEmpty));
        break;
    case 3:
        messages.showMessage(text(TextId::FirstAndSecondEmpty));
        break;
    case 5:
        messages.showMessage(text(TextId::FirstAndThirdEmpty));
        break;
    case 6:
        messages.showMessage(text(TextId::SecondAndThirdEmpty));
        break;
    default:
        messages.showMessage(text(TextId::AllThreeEmpty));
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> readSlope(const std::string& field, MessageSink& messages, SlopeUnit unit) {
    const auto slope =
        readField(field, {text(TextId::SlopeNotANumber), text(TextId::NegativeSlope)}, messages);
    if (!slope) {
        return std::nullopt;
    }
    const double j = *slope / unitEntry(unit).perSi;
    if (const auto refusal = slopeRefusal(j); !refusal.empty()) {
        messages.showMessage(refusal);
        return std::nullopt;
    }
    return j;
}

ProblemResult solveProblem(const SectionShape& shape, Roughness roughness, Problem problem,
                           const ProblemInputs& in) {
    switch (problem) {
    case Problem::Flow:
        return solveFlow(shape, roughness, in.slope, in.depth);
    case Problem::Depth:
        return solveDepth(shape, roughness, in.flow, in.slope);
    case Problem::Slope:
        break;
    }
    return solveSlope(shape, roughness, in.flow, in.depth);
}

std::optional<FieldProblem> readProblemFields(const CalculationFields& fields,
                                              ResistanceFormula formula, SectionFamily family,
                                              MessageSink& messages, Units units) {
    const auto problem = classify(fields, messages);
    if (!problem) {
        return std::nullopt;
    }
    std::optional<double> flow, slope, depth;
    if (*problem != Problem::Flow &&
        !(flow = readField(fields.flow, {text(TextId::FlowNotANumber), text(TextId::NegativeFlow)},
                           messages))) {
        return std::nullopt;
    }
    if (*problem != Problem::Slope &&
        !(slope =
              readField(fields.slope, {text(TextId::SlopeNotANumber), text(TextId::NegativeSlope)},
                        messages))) {
        return std::nullopt;
    }
    if (*problem != Problem::Depth &&
        !(depth =
              readField(fields.depth, {text(TextId::DepthNotANumber), text(TextId::NegativeDepth)},
                        messages))) {
        return std::nullopt;
    }
    const auto coefficient = readCoefficientField(fields.coefficient, formula, family, messages);
    if (!coefficient) {
        return std::nullopt;
    }
    return FieldProblem{*problem,
                        {flow.value_or(0.0) / unitEntry(units.flow).perSi,
                         slope.value_or(0.0) / unitEntry(units.slope).perSi,
                         depth.value_or(0.0) / 100.0},
                        *coefficient->value,
                        coefficient->sectionN};
}

std::optional<SolvedState> reportProblem(const AppState& state, Problem problem,
                                         const ProblemInputs& inputs, ResultsPane& pane,
                                         MessageSink& messages) {
    // every report starts with the section it is about
    pane.appendLine(describeSelectedSection(state));
    if (state.SelectedSection.code < 0) {
        messages.showMessage(text(TextId::NoPipeSelected));
        return std::nullopt;
    }
    const auto shape = state.selectedShape();
    if (!shape) {
        // An entry that is not in the tables has no depth at all.
        messages.showMessage(text(TextId::NoMaximumDepth));
        return std::nullopt;
    }
    const ProblemResult result = solveProblem(*shape, state.roughness(), problem, inputs);
    if (!result.solved) {
        messages.showMessage(result.flowBound
                                 ? flowBoundRefusal(*result.flowBound, state.units.flow)
                                 : result.refusal);
        return std::nullopt;
    }
    appendLines(pane, resultsReportLines(*result.solved, state.roughness(), state.units));
    pane.setFontSize(ReportFontSize);
    return result.solved;
}

HydraulicDetails selectedSectionDetails(const AppState& state, const SolvedState& solved) {
    // a solved state always has its section
    return hydraulicDetails(state.selectedShape().value(), state.roughness(), solved);
}

bool takeCoefficient(AppState& state, const std::string& field, MessageSink& messages) {
    const SectionFamily family = state.SelectedSection.family;
    const auto coefficient = readCoefficientField(field, state.formulaSelection, family, messages);
    if (coefficient) {
        state.RoughnessCoefficient = *coefficient->value;
        state.SurveyedSectionN = coefficient->sectionN;
    }
    return coefficient.has_value();
}

std::optional<SolvedState> calcola(AppState& state, const CalculationFields& fields,
                                   ResultsPane& pane, MessageSink& messages) {
    if (!state.sectionSelected()) {
        messages.showMessage(text(TextId::NoSectionCode));
        return std::nullopt;
    }
    pane.clear();
    pane.setFontSize(ReportFontSize);
    const auto read = readProblemFields(fields, state.formulaSelection,
                                        state.SelectedSection.family, messages, state.units);
    if (!read) {
        return std::nullopt;
    }
    pane.clear();
    state.RoughnessCoefficient = read->coefficient;
    state.SurveyedSectionN = read->sectionN;
    return reportProblem(state, read->problem, read->inputs, pane, messages);
}

} // namespace varenzo
