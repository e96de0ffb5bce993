#include "app/calculation.h"

#include <optional>

#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/section_description.h"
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

// Whether an empty coefficient field leaves the n to a surveyed section's points.
bool takesSectionN(const std::string& field, ResistanceFormula formula, SectionFamily family) {
    return field.empty() && formula == ResistanceFormula::Manning &&
           family == SectionFamily::Surveyed;
}

// Manning's n divides the velocity, so it must be above 0; Bazin's gamma may be 0 but not
// negative; "Pvc" ignores the coefficient, and an empty field then reads 0, as it does under
// Manning on a surveyed section, whose points then give the n.
std::optional<double> readCoefficient(const std::string& field, ResistanceFormula formula,
                                      SectionFamily family, MessageSink& messages) {
    if ((formula == ResistanceFormula::Pvc && field.empty()) ||
        takesSectionN(field, formula, family)) {
        return 0.0;
    }
    const auto value = parseDecimal(field, true);
    if (!value) {
        messages.showMessage(text(TextId::CoefficientNotANumber));
        return std::nullopt;
    }
    if (formula == ResistanceFormula::Manning && *value <= 0.0) {
        messages.showMessage(text(TextId::CoefficientNotPositive));
        return std::nullopt;
    }
    if (formula == ResistanceFormula::Chezy && *value < 0.0) {
        messages.showMessage(text(TextId::CoefficientNegative));
        return std::nullopt;
    }
    return value;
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

std::optional<double> readSlope(const std::string& field, MessageSink& messages) {
    const auto slope =
        readField(field, {text(TextId::SlopeNotANumber), text(TextId::NegativeSlope)}, messages);
    if (!slope) {
        return std::nullopt;
    }
    if (const auto refusal = slopeRefusal(*slope / 10000.0); !refusal.empty()) {
        messages.showMessage(refusal);
        return std::nullopt;
    }
    return *slope / 10000.0;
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
                                              MessageSink& messages) {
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
    const auto coefficient = readCoefficient(fields.coefficient, formula, family, messages);
    if (!coefficient) {
        return std::nullopt;
    }
    return FieldProblem{
        *problem,
        {flow.value_or(0.0), slope.value_or(0.0) / 10000.0, depth.value_or(0.0) / 100.0},
        *coefficient,
        takesSectionN(fields.coefficient, formula, family)};
}

std::optional<SolvedState> reportProblem(const AppState& state, Problem problem,
                                         const ProblemInputs& inputs, ResultsPane& pane,
                                         MessageSink& messages) {
    const SectionSelection& selected = state.SelectedSection;
    if (problem != Problem::Slope) {
        pane.appendLine(
            describeSection(state.SectionTables, static_cast<int>(selected.family), selected.code));
        if (selected.code < 0) {
            messages.showMessage(text(TextId::NoPipeSelected));
            return std::nullopt;
        }
    }
    const auto shape = state.selectedShape();
    if (!shape) {
        // An entry that is not in the tables has no depth at all.
        messages.showMessage(text(TextId::NoMaximumDepth));
        return std::nullopt;
    }
    const ProblemResult result = solveProblem(*shape, state.roughness(), problem, inputs);
    if (!result.solved) {
        messages.showMessage(result.refusal);
        return std::nullopt;
    }
    writeResultsReport(*result.solved, state.roughness(), pane);
    return result.solved;
}

HydraulicDetails selectedSectionDetails(const AppState& state, const SolvedState& solved) {
    // a solved state always has its section
    return hydraulicDetails(state.selectedShape().value(), state.roughness(), solved);
}

bool takeCoefficient(AppState& state, const std::string& field, MessageSink& messages) {
    const SectionFamily family = state.SelectedSection.family;
    const auto coefficient = readCoefficient(field, state.formulaSelection, family, messages);
    if (coefficient) {
        state.RoughnessCoefficient = *coefficient;
        state.SurveyedSectionN = takesSectionN(field, state.formulaSelection, family);
    }
    return coefficient.has_value();
}

std::optional<SolvedState> calcola(AppState& state, const CalculationFields& fields,
                                   ResultsPane& pane, MessageSink& messages) {
    if (state.SelectedSection.code < 1) {
        messages.showMessage(text(TextId::NoSectionCode));
        return std::nullopt;
    }
    pane.clear();
    pane.setFontSize(ReportFontSize);
    const auto read =
        readProblemFields(fields, state.formulaSelection, state.SelectedSection.family, messages);
    if (!read) {
        return std::nullopt;
    }
    pane.clear();
    state.RoughnessCoefficient = read->coefficient;
    state.SurveyedSectionN = read->sectionN;
    return reportProblem(state, read->problem, read->inputs, pane, messages);
}

} // namespace varenzo
