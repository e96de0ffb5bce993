#include "catalogue/section_description.h"

#include <algorithm>

#include "base/number_format.h"
#include "base/text_encoding.h"
#include "base/texts.h"
#include "catalogue/section_families.h"

namespace varenzo {

std::string_view familyName(SectionFamily family) {
    return familyEntry(family).name;
}

std::optional<SectionFamily> familyNamed(std::string_view name) {
    for (int i = 0; i < SectionFamilyCount; ++i) {
        if (const auto& entry = familyEntry(static_cast<SectionFamily>(i)); entry.name == name) {
            return entry.family;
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
    // a longer name stays whole: "PVC 315 SN8" is another pipe than "PVC 315 SN"
    const std::size_t width = std::max<std::size_t>(10, characterCount(pipe.name));
    return (padRight(pipe.name, width) + "  ").append(pipeSeriesName(tables, pipe));
}

std::string describeSection(const SectionCatalogue& tables, int family, int code) {
    if (code < 1 || family < 0 || family >= SectionFamilyCount) {
        return {};
    }
    return familyEntry(static_cast<SectionFamily>(family)).describe(tables, code);
}

std::string describeSelectedSection(const CatalogueState& state) {
    if (const StandaloneSection* own = state.selectedStandalone()) {
        return own->description;
    }
    return describeSection(state.SectionTables, static_cast<int>(state.SelectedSection.family),
                           state.SelectedSection.code);
}

std::string localisedDescription(std::string description) {
    constexpr TextId Beginnings[] = {
        TextId::DescribeOvoid,
        TextId::DescribeRectangular,
        TextId::DescribeTrapezoidal,
        TextId::DescribePipe,
        TextId::DescribeSpecial,
        TextId::DescribeSurveyed,
        TextId::DescribeGivenRectangular,
        TextId::DescribeGivenTrapezoidal,
        TextId::DescribeGivenPipe,
        TextId::DescribeGivenSurveyed,
    };
    const auto entry = [](TextId id) { return TextTable[static_cast<std::size_t>(id)]; };
    for (const TextId id : Beginnings) {
        for (const std::string_view written : {entry(id).italian, entry(id).english}) {
            if (!description.starts_with(written)) {
                continue;
            }
            description.replace(0, written.size(), text(id));
            if (id != TextId::DescribePipe) {
                return description;
            }
            // a pipe's line names it after its code: " Dest=PVC 315"
            const TextEntry name = entry(TextId::DescribePipeName);
            for (const std::string_view label : {name.italian, name.english}) {
                if (const std::size_t at = description.find(label); at != std::string::npos) {
                    return description.replace(at, label.size(), text(TextId::DescribePipeName));
                }
            }
            return description;
        }
    }
    return description;
}

std::string describeGivenSection(const SectionShape& shape, std::string_view name) {
    return familyEntry(shape.family).describeGiven(shape, name);
}

} // namespace varenzo
