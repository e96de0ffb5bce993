#pragma once
// The coefficient viewer's rules, apart from its window.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_types.h"

namespace varenzo {

// The reference viewer's part of the program's state: the table it shows next.
struct ReferenceState {
    CoefficientTableMode CoefficientTable = CoefficientTableMode::None;
};

// The document the viewer shows for a table; nothing for None, and the viewer then keeps what
// it showed.
std::optional<std::string_view> coefficientDocument(CoefficientTableMode coefficientTable);

// What "&USCITA" passes on: the coefficient, and the text for the main window's coefficient
// field, which is the text as typed even when it is no number.
struct CoefficientTake {
    double RoughnessCoefficient;
    std::string fieldText;
};

// Coefficient used when the typed text is no number greater than zero.
inline constexpr double FallbackCoefficient = 0.1;

// The typed value when it is a decimal number with a point (whatever the locale) greater
// than zero, otherwise FallbackCoefficient. Nothing for a field left empty (or blank): the
// user took no value, and the coefficient stays as it was.
std::optional<CoefficientTake> takeCoefficient(std::string_view text);

} // namespace varenzo
