#include "engine/calculation.h"

#include <array>
#include <cmath>
#include <optional>

#include "catalogue/section_description.h"
#include "engine/formulas.h"
#include "engine/section_geometry.h"
#include "shell/app_state.h"
#include "shell/number_format.h"
#include "shell/texts.h"
#include "shell/user_interface.h"

namespace {

constexpr double DepthTolerance = 0.0005; // m
constexpr double SlopeLow = 0.00000007;
constexpr double SlopeHigh = 0.16;
constexpr double SlopeTolerance = 0.00000005;
constexpr int ReportFontSize = 12;

double ratio(double numerator, double denominator) {
    return denominator > 0.0 ? numerator / denominator : 0.0;
}

// What the report and the coefficient field's label say of each formula, by formula number.
struct FormulaTexts {
    std::string_view reportName;
    std::string_view coefficientLabel;
};
constexpr std::array<FormulaTexts, ResistanceFormulaCount> FormulaTextTable = {{
    {texts::FormulaNameManning, texts::CoefficientLabelManning},
    {texts::FormulaNameChezy, texts::CoefficientLabelChezy},
    {texts::FormulaNamePvc, texts::CoefficientLabelPvc},
}};

const FormulaTexts& textsOf(ResistanceFormula formula) {
    return FormulaTextTable[static_cast<std::size_t>(formula) - 1];
}

std::string concat(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (auto p : parts) {
        line += p;
    }
    return line;
}

double velocity(const AppState& state, ResistanceFormula formula, double radius, double slope) {
    return flowVelocity(formula, radius, slope, state.RoughnessCoefficient);
}

// The full section of the selected entry, or nothing (after a message) when it has no depth.
std::optional<FullSectionValues> usableFullSection(AppState& state, MessageSink& messages) {
    const FullSectionValues full = fullSection(state, state.SelectedSection.code);
    if (!(full.maxDepth > 0.0)) {
        messages.showMessage(texts::NoMaximumDepth);
        return std::nullopt;
    }
    return full;
}

// The flow and depth problems open with the section's description; then the section must
// be picked and have a depth.
std::optional<FullSectionValues> describedFullSection(AppState& state, ResultsPane& pane,
                                                      MessageSink& messages) {
    pane.appendLine(describeSection(state.SectionTables,
                                    static_cast<int>(state.SelectedSection.family),
                                    state.SelectedSection.code));
    if (state.SelectedSection.code < 0) {
        messages.showMessage(texts::NoPipeSelected);
        return std::nullopt;
    }
    return usableFullSection(state, messages);
}

// The section at the depth the user gave, or nothing (after a message) when the depth is
// above the section's maximum.
std::optional<DepthValues> sectionUpTo(const AppState& state, const FullSectionValues& full,
                                       double depth, MessageSink& messages) {
    if (full.maxDepth < depth) {
        messages.showMessage(texts::DepthAboveMaximum);
        return std::nullopt;
    }
    return sectionAtDepth(state, state.SelectedSection.code, depth);
}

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

// Manning's n divides the velocity, so it must be above 0; Bazin's gamma may be 0 but not
// negative; "Pvc" ignores the coefficient, and an empty field then reads 0.
std::optional<double> readCoefficient(const std::string& text, ResistanceFormula formula,
                                      MessageSink& messages) {
    if (formula == ResistanceFormula::Pvc && text.empty()) {
        return 0.0;
    }
    const auto value = parseDecimal(text, true);
    if (!value) {
        messages.showMessage(texts::CoefficientNotANumber);
        return std::nullopt;
    }
    if (formula == ResistanceFormula::Manning && *value <= 0.0) {
        messages.showMessage(texts::CoefficientNotPositive);
        return std::nullopt;
    }
    if (formula == ResistanceFormula::Chezy && *value < 0.0) {
        messages.showMessage(texts::CoefficientNegative);
        return std::nullopt;
    }
    return value;
}

enum class Problem { Flow, Slope, Depth };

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
        messages.showMessage(texts::OneFieldMustBeEmpty);
        break;
    case 3:
        messages.showMessage(texts::FirstAndSecondEmpty);
        break;
    case 5:
        messages.showMessage(texts::FirstAndThirdEmpty);
        break;
    case 6:
        messages.showMessage(texts::SecondAndThirdEmpty);
        break;
    default:
        messages.showMessage(texts::AllThreeEmpty);
        break;
    }
    return std::nullopt;
}

} // namespace

std::string_view coefficientLabel(int formulaSelection) {
    return textsOf(formulaOfSelection(formulaSelection)).coefficientLabel;
}

void calcola(AppState& state, const CalculationFields& fields, ResultsPane& pane,
             MessageSink& messages) {
    if (state.SelectedSection.code < 1) {
        messages.showMessage(texts::NoSectionCode);
        return;
    }
    pane.clear();
    pane.setFontSize(ReportFontSize);
    const auto problem = classify(fields, messages);
    if (!problem) {
        return;
    }
    const ResistanceFormula formula = formulaOfSelection(state.formulaSelection);
    std::optional<double> flow, slope, depth;
    if (*problem != Problem::Flow &&
        !(flow = readField(fields.flow, {texts::FlowNotANumber, texts::NegativeFlow}, messages))) {
        return;
    }
    if (*problem != Problem::Slope &&
        !(slope =
              readField(fields.slope, {texts::SlopeNotANumber, texts::NegativeSlope}, messages))) {
        return;
    }
    if (*problem != Problem::Depth &&
        !(depth =
              readField(fields.depth, {texts::DepthNotANumber, texts::NegativeDepth}, messages))) {
        return;
    }
    const auto coefficient = readCoefficient(fields.coefficient, formula, messages);
    if (!coefficient) {
        return;
    }
    pane.clear();
    state.RoughnessCoefficient = *coefficient;
    switch (*problem) {
    case Problem::Flow:
        solveFlow(state, formula, *slope / 10000.0, *depth / 100.0, pane, messages);
        break;
    case Problem::Depth:
        solveDepth(state, formula, *flow, *slope / 10000.0, pane, messages);
        break;
    case Problem::Slope:
        solveSlope(state, formula, *flow, *depth / 100.0, pane, messages);
        break;
    }
}

void solveFlow(AppState& state, ResistanceFormula formula, double slope, double depth,
               ResultsPane& pane, MessageSink& messages) {
    const auto full = describedFullSection(state, pane, messages);
    if (!full) {
        return;
    }
    const auto at = sectionUpTo(state, *full, depth, messages);
    if (!at) {
        return;
    }
    writeResultsReport(state, formula, depth, at->radius, at->area, full->maxDepth, slope, pane);
}

void solveDepth(AppState& state, ResistanceFormula formula, double flow, double slope,
                ResultsPane& pane, MessageSink& messages) {
    const auto full = describedFullSection(state, pane, messages);
    if (!full) {
        return;
    }
    const double capacity = velocity(state, formula, full->radius, slope) * full->area;
    if (capacity < flow) {
        messages.showMessage(std::string(texts::MaximumFlowIs) + fixedField(capacity, 12, 6));
        return;
    }
    const int code = state.SelectedSection.code;
    const auto flowAt = [&](double h) {
        const DepthValues at = sectionAtDepth(state, code, h);
        return velocity(state, formula, at.radius, slope) * at.area;
    };
    const BisectionResult depth = bisect(0.0, full->maxDepth, DepthTolerance, flow, flowAt);
    const DepthValues at = sectionAtDepth(state, code, depth.value);
    writeResultsReport(state, formula, depth.value, at.radius, at.area, full->maxDepth, slope,
                       pane);
}

void solveSlope(AppState& state, ResistanceFormula formula, double flow, double depth,
                ResultsPane& pane, MessageSink& messages) {
    const auto full = usableFullSection(state, messages);
    if (!full) {
        return;
    }
    const auto at = sectionUpTo(state, *full, depth, messages);
    if (!at) {
        return;
    }
    const auto flowAt = [&](double j) {
        return velocity(state, formula, at->radius, j) * at->area;
    };
    const BisectionResult slope = bisect(SlopeLow, SlopeHigh, SlopeTolerance, flow, flowAt);
    if (slope.bracket == Bracket::Above) {
        messages.showMessage(texts::SlopeAboveMaximum);
        return;
    }
    if (slope.bracket == Bracket::Below) {
        messages.showMessage(texts::SlopeBelowMinimum);
        return;
    }
    writeResultsReport(state, formula, depth, at->radius, at->area, full->maxDepth, slope.value,
                       pane);
}

void writeResultsReport(const AppState& state, ResistanceFormula formula, double depth,
                        double radius, double area, double maxDepth, double slope,
                        ResultsPane& pane) {
    const double perimeter = ratio(area, radius);
    const double v = velocity(state, formula, radius, slope);
    const double q = v * area;
    const LastFullSectionValues& full = state.LastFullSection;

    pane.appendLine(texts::ReportUnits);
    pane.appendLine(concat({texts::ReportDepth, fixedField(100.0 * depth, 8, 2),
                            texts::ReportMaxDepth, fixedField(100.0 * maxDepth, 9, 2)}));
    pane.appendLine(concat({texts::ReportWetArea, fixedField(10000.0 * area, 15, 3),
                            texts::ReportWetPerimeter, fixedField(100.0 * perimeter, 9, 3)}));
    pane.appendLine(concat({texts::ReportMaxArea, fixedField(10000.0 * full.area, 9, 1),
                            texts::ReportMaxPerimeter, fixedField(100.0 * full.perimeter, 2, 3)}));
    pane.appendLine(
        concat({texts::ReportDepthRatio, fixedField(ratio(depth, maxDepth), 5, 2),
                texts::ReportAreaRatio, fixedField(ratio(area, full.area), 5, 2),
                texts::ReportPerimeterRatio, fixedField(ratio(perimeter, full.perimeter), 5, 2)}));
    pane.appendLine(concat({texts::ReportRadius, fixedField(100.0 * radius, 9, 2)}));
    pane.appendLine(concat({texts::ReportSlope, fixedField(10000.0 * slope, 9, 3)}));
    pane.setFontSize(ReportFontSize);
    pane.appendLine(concat({texts::ReportFormula, textsOf(formula).reportName}));
    switch (state.formulaSelection) {
    case 0:
        pane.appendLine(concat(
            {texts::ReportManningCoefficient, fixedField(state.RoughnessCoefficient, 7, 4)}));
        break;
    case 1:
        pane.appendLine(
            concat({texts::ReportBazinCoefficient, fixedField(state.RoughnessCoefficient, 7, 4)}));
        break;
    default:
        pane.appendLine("");
        break;
    }
    pane.appendLine(concat(
        {texts::ReportVelocity, fixedField(v, 7, 3), texts::ReportFlow, fixedField(q, 9, 5)}));
}

void computeRatingCurve(AppState& state, double slope) {
    const ResistanceFormula formula = formulaOfSelection(state.formulaSelection);
    const int code = state.SelectedSection.code;
    const FullSectionValues full = fullSection(state, code);
    const double step = full.maxDepth / RatingCurvePoints;
    for (int i = 1; i <= RatingCurvePoints; ++i) {
        const double h = i * step;
        const DepthValues at = sectionAtDepth(state, code, h);
        state.RatingCurve.depth[i - 1] = h;
        state.RatingCurve.flow[i - 1] = velocity(state, formula, at.radius, slope) * at.area;
    }
}
