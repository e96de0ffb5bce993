#pragma once
// "Calcolo" and the problems as the main window runs them on the selected section: the report
// goes to the results pane, a refusal to the message sink.
#include <optional>
#include <string>

#include "app/app_state.h"
#include "base/user_interface.h"
#include "engine/hydraulic_details.h"
#include "engine/uniform_flow.h"

namespace varenzo {

// The results pane's font size while a report is shown, points.
inline constexpr int ReportFontSize = 12;

// The texts of the main window's four input fields, as typed.
struct CalculationFields {
    std::string flow;        // m³/s
    std::string slope;       // J × 10000
    std::string depth;       // cm
    std::string coefficient; // n or gamma
};

// "Calcolo": finds the empty field, checks the others and runs the matching problem on the
// selected section with the formula selected in the main window. Returns the solved state
// whose report it wrote, or nothing after a message.
std::optional<SolvedState> calcola(AppState& state, const CalculationFields& fields,
                                   ResultsPane& pane, MessageSink& messages);

// Reads the coefficient field as "Calcolo" does for the selected formula and makes it the
// state's coefficient; false, with the message that refuses it, when it is not a coefficient.
// An empty field under Manning on a surveyed section takes the n of its points.
bool takeCoefficient(AppState& state, const std::string& field, MessageSink& messages);

// The slope J of a field typed in `unit` (by default J × 10000), checked as "Calcolo" checks it (a
// number, not negative, within the range every problem takes); nothing after the message that
// refuses it.
std::optional<double> readSlope(const std::string& field, MessageSink& messages,
                                SlopeUnit unit = SlopeUnit::TenThousandths);

enum class Problem { Flow, Slope, Depth };

// The values a problem is given: the two of flow Q (m³/s), slope J and depth h (m) that it
// does not compute.
struct ProblemInputs {
    double flow = 0.0;
    double slope = 0.0;
    double depth = 0.0;
};

// What the four fields ask for: the problem, its inputs and the coefficient typed.
struct FieldProblem {
    Problem problem;
    ProblemInputs inputs;
    double coefficient = 0.0;
    bool sectionN = false; // no coefficient: a surveyed section's own n serve (Manning)
};

// Reads the fields as "Calcolo" does, with the flow and slope in `units` (by default the main
// window's: m³/s and J × 10000) and the depth in cm, for a section of `family`; nothing, after the
// message that refuses them, when they are unusable.
std::optional<FieldProblem> readProblemFields(const CalculationFields& fields,
                                              ResistanceFormula formula, SectionFamily family,
                                              MessageSink& messages, Units units = {});

// Solves `problem` on `shape`.
ProblemResult solveProblem(const SectionShape& shape, Roughness roughness, Problem problem,
                           const ProblemInputs& inputs);

// Runs `problem` on the selected section with the selected formula and coefficient. Every
// problem opens the report with the section's description. Returns the solved state whose
// report it wrote, or nothing after a message.
std::optional<SolvedState> reportProblem(const AppState& state, Problem problem,
                                         const ProblemInputs& inputs, ResultsPane& pane,
                                         MessageSink& messages);

// The hydraulic details of `solved`, a state of the selected section.
HydraulicDetails selectedSectionDetails(const AppState& state, const SolvedState& solved);

} // namespace varenzo
