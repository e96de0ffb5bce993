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

std::optional<CoefficientTake> takeCoefficient(std::string_view text) {
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<double> value = parseDecimal(text, false);
    return CoefficientTake{value && *value > 0.0 ? *value : FallbackCoefficient, std::string(text)};
}

} // namespace varenzo
