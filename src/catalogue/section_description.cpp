#include "catalogue/section_description.h"

#include <array>

#include "base/number_format.h"
#include "base/texts.h"

namespace varenzo {

namespace {

std::string codeField(int code, int width) {
    return intField(code, width) + " ";
}

constexpr std::array<std::string_view, SectionFamilyCount> FamilyNames = {
    "ovoid", "rect", "trap", "pipe", "special", "surveyed"};

} // namespace

std::string_view familyName(SectionFamily family) {
    return FamilyNames.at(static_cast<std::size_t>(family));
}

std::optional<SectionFamily> familyNamed(std::string_view name) {
    for (std::size_t i = 0; i < FamilyNames.size(); ++i) {
        if (FamilyNames[i] == name) {
            return static_cast<SectionFamily>(i);
        }
    }
    return std::nullopt;
}

std::string_view pipeSeriesName(const SectionCatalogue& tables, const PipeSection& pipe) {
    const PipeSeries* s = tables.seriesOf(pipe);
    return s ? std::string_view(s->name) : std::string_view();
}

std::string channelSizeText(const ChannelSection& channel) {
    return fixedField(channel.width, 5, 1) + "X" + fixedField(channel.maxDepth, 5, 1);
}

std::string pipeNameAndSeries(const SectionCatalogue& tables, const PipeSection& pipe) {
    return (padRight(pipe.name, 10) + "  ").append(pipeSeriesName(tables, pipe));
}

std::string describeSection(const SectionCatalogue& tables, int family, int code) {
    if (code < 1 || family < 0) {
        return {};
    }
    switch (static_cast<SectionFamily>(family)) {
    case SectionFamily::Ovoid:
        if (const auto* o = tables.ovoid(code)) {
            return std::string(text(TextId::DescribeOvoid)) + codeField(code, 2) + "=" + o->name;
        }
        break;
    case SectionFamily::Rectangular:
    case SectionFamily::Trapezoidal: {
        const auto f = static_cast<SectionFamily>(family);
        if (const auto* c = tables.channel(f, code)) {
            const auto prefix = f == SectionFamily::Rectangular ? text(TextId::DescribeRectangular)
                                                                : text(TextId::DescribeTrapezoidal);
            return std::string(prefix) + codeField(code, 2) + " =" + channelSizeText(*c);
        }
        break;
    }
    case SectionFamily::Pipe:
        if (const auto* p = tables.pipe(code)) {
            return std::string(text(TextId::DescribePipe)) + codeField(code, 3) +
                   std::string(text(TextId::DescribePipeName)) + pipeNameAndSeries(tables, *p);
        }
        break;
    case SectionFamily::Special:
        if (const auto* s = tables.specialSection(code)) {
            return std::string(text(TextId::DescribeSpecial)) + codeField(code, 2) + " =" + s->name;
        }
        break;
    case SectionFamily::Surveyed:
        if (const auto* s = tables.surveyedSection(code)) {
            return std::string(text(TextId::DescribeSurveyed)) + codeField(code, 2) + " =" +
                   s->name;
        }
        break;
    }
    return {};
}

std::string describeSelectedSection(const CatalogueState& state) {
    if (const StandaloneSection* own = state.selectedStandalone()) {
        return own->description;
    }
    return describeSection(state.SectionTables, static_cast<int>(state.SelectedSection.family),
                           state.SelectedSection.code);
}

std::string describeGivenSection(const SectionShape& shape, std::string_view name) {
    switch (shape.family) {
    case SectionFamily::Rectangular:
    case SectionFamily::Trapezoidal: {
        const auto prefix = shape.family == SectionFamily::Rectangular
                                ? text(TextId::DescribeGivenRectangular)
                                : text(TextId::DescribeGivenTrapezoidal);
        return std::string(prefix) + " =" +
               channelSizeText(std::get<ChannelShape>(shape.dimensions));
    }
    case SectionFamily::Pipe:
        return std::string(text(TextId::DescribeGivenPipe)) + " =" + std::string(name);
    case SectionFamily::Surveyed:
        return std::string(text(TextId::DescribeGivenSurveyed)) + " =" + std::string(name);
    case SectionFamily::Ovoid:
    case SectionFamily::Special:
        break;
    }
    // the catalogue's own families are never given on the spot
    return std::string(name);
}

} // namespace varenzo
