#pragma once
// The coefficient viewer's rules, apart from its window.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_types.h"

namespace varenzo {

// The reference viewer's part of the program's state: the table it shows next.
struct ReferenceState {
    CoefficientTableMode CoefficientTable = CoefficientTableMode::None;
};

// The tables the viewer offers, in the formula table's order, each with the name of its formula.
struct CoefficientTableChoice {
    CoefficientTableMode table;
    std::string_view formulaName;
};
std::vector<CoefficientTableChoice> coefficientTables();

// The document the viewer shows for a table; nothing for None, and the viewer then keeps what
// it showed.
std::optional<std::string_view> coefficientDocument(CoefficientTableMode coefficientTable);

// What "&USCITA" passes on: the coefficient, and the text for the main window's coefficient
// field, which is the text as typed even when it is no number.
struct CoefficientTake {
    double RoughnessCoefficient;
    std::string fieldText;
    // The formula whose table the value comes from, which the value belongs to; nothing for a
    // table of no formula.
    std::optional<ResistanceFormula> formula;
};

// Coefficient used when the typed text is no coefficient of the table's formula.
inline constexpr double FallbackCoefficient = 0.1;

// The typed value when the table's formula takes it as a coefficient typed in the main window
// (a decimal number with a point or a comma, whatever the locale, within the formula's sign
// rule), otherwise FallbackCoefficient. Nothing for a field left empty (or blank): the user took
// no value, and the coefficient stays as it was.
std::optional<CoefficientTake> takeCoefficient(std::string_view typed,
                                               CoefficientTableMode coefficientTable);

} // namespace varenzo
