#include "catalogue/section_form.h"

#include <cmath>
#include <limits>

#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/section_description.h"
#include "catalogue/section_families.h"

namespace varenzo {

SpecError malformedSection(std::string_view text) {
    return {std::string(varenzo::text(TextId::SectionSpecInvalid)) + std::string(text), true};
}

SpecError impossibleSizes(std::string_view text) {
    return {std::string(varenzo::text(TextId::SectionSpecSizes)) + std::string(text), false};
}

std::optional<std::vector<double>> sectionNumbers(std::string_view text) {
    std::vector<double> values;
    while (true) {
        const std::size_t end = text.find_first_of(",/");
        const auto value = parseDecimal(text.substr(0, end), false);
        if (!value || !std::isfinite(*value)) {
            return std::nullopt;
        }
        values.push_back(*value);
        if (end == std::string_view::npos) {
            return values;
        }
        text.remove_prefix(end + 1);
    }
}

std::variant<SectionSpec, SpecError> parseSectionSpec(std::string_view text,
                                                      const std::filesystem::path& filesFolder) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return malformedSection(text);
    }
    const std::string_view kind = text.substr(0, colon);
    const std::string_view dims = text.substr(colon + 1);
    if (const auto family = familyNamed(kind)) {
        // a code is a whole number that a table could hold; anything else names no entry
        const auto values = sectionNumbers(dims);
        if (!values || values->size() != 1 || values->front() != std::floor(values->front()) ||
            values->front() < std::numeric_limits<std::int32_t>::min() ||
            values->front() > std::numeric_limits<std::int32_t>::max()) {
            return malformedSection(text);
        }
        SectionSpec spec;
        spec.family = *family;
        spec.code = static_cast<int>(values->front());
        return spec;
    }
    if (const SectionFamilyEntry* given = familyGivenAs(kind)) {
        return given->readGiven(text, dims, filesFolder);
    }
    return malformedSection(text);
}

std::optional<SectionShape> specShape(const SectionCatalogue& tables, const SectionSpec& spec) {
    return spec.onTheSpot ? spec.onTheSpot : sectionShape(tables, spec.family, spec.code);
}

void selectSpec(CatalogueState& state, const SectionSpec& spec) {
    if (!spec.onTheSpot) {
        state.selectEntry(spec.family, spec.code);
        return;
    }
    state.SelectedSection = {spec.family, 0};
    state.standalone = StandaloneSection{
        spec.family, 0, describeGivenSection(*spec.onTheSpot, spec.name), *spec.onTheSpot};
}

} // namespace varenzo
