#include "catalogue/section_form.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/points_file.h"
#include "catalogue/section_description.h"

namespace varenzo {

namespace {

SpecError invalid(std::string_view spec) {
    return {std::string(text(TextId::SectionSpecInvalid)) + std::string(spec), true};
}

SpecError impossibleSizes(std::string_view spec) {
    return {std::string(text(TextId::SectionSpecSizes)) + std::string(spec), false};
}

// The numbers of `text`, separated by "," or "/"; nothing when one is no number.
std::optional<std::vector<double>> numbers(std::string_view text) {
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

// A surveyed section from the CSV of points at `path`, named by the file.
std::variant<SectionSpec, SpecError> pointsSpec(std::string_view path) {
    if (path.empty()) {
        return invalid("points:");
    }
    auto read = readPointsFile(std::string(path));
    if (auto* refusal = std::get_if<std::string>(&read)) {
        return SpecError{std::move(*refusal), false};
    }
    SectionSpec spec;
    spec.family = SectionFamily::Surveyed;
    spec.onTheSpot = SectionShape{spec.family, std::get<SurveyedShape>(std::move(read))};
    spec.name = std::filesystem::path(path).filename().string().substr(0, SurveyedNameWidth);
    return spec;
}

} // namespace

std::variant<SectionSpec, SpecError> parseSectionSpec(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return invalid(text);
    }
    const std::string_view kind = text.substr(0, colon);
    const std::string_view dims = text.substr(colon + 1);
    if (kind == "points") {
        return pointsSpec(dims);
    }
    // a single diameter may be written with a decimal comma
    std::optional<std::vector<double>> values;
    if (kind != "circle-mm") {
        values = numbers(dims);
    } else if (const auto diameter = parseDecimal(dims, true)) {
        values = std::vector<double>{*diameter};
    }
    if (!values) {
        return invalid(text);
    }
    SectionSpec spec;
    if (const auto family = familyNamed(kind)) {
        // a code is a whole number that a table could hold; anything else names no entry
        const double code = values->front();
        if (values->size() != 1 || code != std::floor(code) ||
            code < std::numeric_limits<std::int32_t>::min() ||
            code > std::numeric_limits<std::int32_t>::max()) {
            return invalid(text);
        }
        spec.family = *family;
        spec.code = static_cast<int>(code);
        return spec;
    }
    if (kind == "circle-mm" && values->size() == 1) {
        if (!(values->front() > 0.0) || !std::isfinite(values->front())) {
            return impossibleSizes(text);
        }
        spec.family = SectionFamily::Pipe;
        spec.onTheSpot = SectionShape{spec.family, CircleShape{values->front()}};
        spec.name = "D " + std::string(dims) + " mm";
        return spec;
    }
    if ((kind == "rect-cm" || kind == "trap-cm") && values->size() == 3) {
        const ChannelShape channel{(*values)[0], (*values)[1], (*values)[2]};
        if (!(channel.width > 0.0) || !(channel.maxDepth > 0.0)) {
            return impossibleSizes(text);
        }
        if (!usableSideAngle(channel.sideAngle)) {
            return SpecError{std::string(varenzo::text(TextId::SideAngleOutOfRange)), false};
        }
        spec.family = kind == "rect-cm" ? SectionFamily::Rectangular : SectionFamily::Trapezoidal;
        spec.onTheSpot = SectionShape{spec.family, channel};
        return spec;
    }
    return invalid(text);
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
