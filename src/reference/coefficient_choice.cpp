#include "reference/coefficient_choice.h"

#include "shell/number_format.h"
#include "shell/texts.h"

std::optional<std::string_view> coefficientDocument(std::uint8_t coefficientTable) {
    switch (coefficientTable) {
    case 1:
        return texts::BazinDocument;
    case 2:
        return texts::ManningDocument;
    default:
        return std::nullopt;
    }
}

CoefficientTake takeCoefficient(std::string_view text) {
    std::optional<double> value = parseDecimal(text, false);
    return {value && *value > 0.0 ? *value : FallbackCoefficient, std::string(text)};
}
