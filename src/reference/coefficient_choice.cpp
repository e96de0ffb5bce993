#include "reference/coefficient_choice.h"

#include "base/number_format.h"
#include "base/texts.h"

namespace varenzo {

std::optional<std::string_view> coefficientDocument(CoefficientTableMode coefficientTable) {
    switch (coefficientTable) {
    case CoefficientTableMode::Bazin:
        return text(TextId::BazinDocument);
    case CoefficientTableMode::Manning:
        return text(TextId::ManningDocument);
    case CoefficientTableMode::None:
        break;
    }
    return std::nullopt;
}

CoefficientTake takeCoefficient(std::string_view text) {
    std::optional<double> value = parseDecimal(text, false);
    return {value && *value > 0.0 ? *value : FallbackCoefficient, std::string(text)};
}

} // namespace varenzo
