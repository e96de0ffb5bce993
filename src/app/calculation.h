#pragma once
// "Calcolo" and the problems as the main window runs them on the selected section: the report
// goes to the results pane, a refusal to the message sink.
#include <string>

#include "app/app_state.h"
#include "base/user_interface.h"

namespace varenzo {

// The texts of the main window's four input fields, as typed.
struct CalculationFields {
    std::string flow;        // m³/s
    std::string slope;       // J × 10000
    std::string depth;       // cm
    std::string coefficient; // n or gamma
};

// "Calcolo": finds the empty field, checks the others and runs the matching problem on the
// selected section with the formula selected in the main window.
void calcola(AppState& state, const CalculationFields& fields, ResultsPane& pane,
             MessageSink& messages);

// Reads the coefficient field as "Calcolo" does for the selected formula and makes it the
// state's coefficient; false, with the message that refuses it, when it is not a coefficient.
bool takeCoefficient(AppState& state, const std::string& field, MessageSink& messages);

enum class Problem { Flow, Slope, Depth };

// The values a problem is given: the two of flow Q (m³/s), slope J and depth h (m) that it
// does not compute.
struct ProblemInputs {
    double flow = 0.0;
    double slope = 0.0;
    double depth = 0.0;
};

// Runs `problem` on the selected section with the selected formula and coefficient. The flow
// and depth problems open the report with the section's description.
void reportProblem(const AppState& state, Problem problem, const ProblemInputs& inputs,
                   ResultsPane& pane, MessageSink& messages);

} // namespace varenzo
