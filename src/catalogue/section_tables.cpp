#include "catalogue/section_tables.h"

#include <utility>

#include "catalogue/section_families.h"

namespace varenzo {

const std::array<OvoidSection, OvoidCount>& builtinOvoids() {
    static const std::array<OvoidSection, OvoidCount> table = {{
        {"30x45", 15, 1033, 1.17},
        {"40x60", 20, 1836, 1.57},
        {"50x75", 25, 2870, 1.96},
        {"60x90", 30, 4180, 2.35},
        {"70x105", 35, 5625, 2.75},
        {"80x120", 40, 7350, 3.14},
        {"90x135", 45, 9295, 3.53},
        {"100x150", 50, 11475, 3.92},
        {"110x165", 55, 13890, 4.30},
    }};
    return table;
}

namespace {
template <typename Table> auto* entry(Table& table, int code) {
    using Ptr = decltype(&table[0]);
    if (code < 1 || static_cast<std::size_t>(code) > table.size()) {
        return static_cast<Ptr>(nullptr);
    }
    return &table[static_cast<std::size_t>(code) - 1];
}
} // namespace

const OvoidSection* SectionCatalogue::ovoid(int code) const {
    return entry(ovoids, code);
}

const ChannelSection* SectionCatalogue::channel(SectionFamily family, int code) const {
    const auto table = familyEntry(family).channels;
    return table ? entry(this->*table, code) : nullptr;
}

ChannelSection* SectionCatalogue::channel(SectionFamily family, int code) {
    return const_cast<ChannelSection*>(std::as_const(*this).channel(family, code));
}

const PipeSection* SectionCatalogue::pipe(int code) const {
    return entry(pipes, code);
}

const PipeSeries* SectionCatalogue::seriesOf(const PipeSection& p) const {
    return entry(series, p.series);
}

const SpecialSection* SectionCatalogue::specialSection(int code) const {
    return entry(special, code);
}

SpecialSection* SectionCatalogue::specialSection(int code) {
    return entry(special, code);
}

const SurveyedSection* SectionCatalogue::surveyedSection(int code) const {
    return entry(surveyed, code);
}

SurveyedSection* SectionCatalogue::surveyedSection(int code) {
    return entry(surveyed, code);
}

std::optional<SectionShape> sectionShape(const SectionCatalogue& tables, SectionFamily family,
                                         int code) {
    return familyEntry(family).shape(tables, code);
}

} // namespace varenzo
