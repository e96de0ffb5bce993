#include "catalogue/section_families.h"

#include <array>
#include <variant>

#include "base/number_format.h"
#include "catalogue/section_description.h"

namespace varenzo {

namespace {

std::string codeField(int code, int width) {
    return intField(code, width) + " ";
}

// The ovoids.

std::optional<SectionShape> ovoidShape(const SectionCatalogue& tables, int code) {
    if (const auto* o = tables.ovoid(code)) {
        return SectionShape{SectionFamily::Ovoid, OvoidShape{o->radius}};
    }
    return std::nullopt;
}

std::string describeOvoid(const SectionCatalogue& tables, int code) {
    if (const auto* o = tables.ovoid(code)) {
        return std::string(text(TextId::DescribeOvoid)) + codeField(code, 2) + "=" + o->name;
    }
    return {};
}

std::optional<std::string> ovoidListText(const SectionCatalogue& tables, int code) {
    if (const OvoidSection* ovoid = tables.ovoid(code)) {
        return ovoid->name;
    }
    return std::nullopt;
}

// The rectangular and the trapezoidal channels: one table each, read alike.

template <SectionFamily Family>
std::optional<SectionShape> channelShape(const SectionCatalogue& tables, int code) {
    if (const auto* c = tables.channel(Family, code)) {
        return SectionShape{Family, *c};
    }
    return std::nullopt;
}

template <SectionFamily Family, TextId Prefix>
std::string describeChannel(const SectionCatalogue& tables, int code) {
    if (const auto* c = tables.channel(Family, code)) {
        return std::string(text(Prefix)) + codeField(code, 2) + " =" + channelSizeText(*c);
    }
    return {};
}

// Channels narrower than 1 cm are not listed.
template <SectionFamily Family>
std::optional<std::string> channelListText(const SectionCatalogue& tables, int code) {
    if (const ChannelSection* channel = tables.channel(Family, code);
        channel && channel->width >= 1.0) {
        return " " + channelSizeText(*channel);
    }
    return std::nullopt;
}

template <SectionFamily Family>
void putChannelFirst(SectionCatalogue& tables, const SectionShape& shape, const std::string&) {
    *tables.channel(Family, 1) = std::get<ChannelShape>(shape.dimensions);
}

// The circular pipes: none at all when "tubazioni.txt" was missing.

std::optional<SectionShape> pipeShape(const SectionCatalogue& tables, int code) {
    if (const auto* p = tables.pipe(code)) {
        return SectionShape{SectionFamily::Pipe, CircleShape{p->innerDiameter}};
    }
    return std::nullopt;
}

std::string describePipe(const SectionCatalogue& tables, int code) {
    if (const auto* p = tables.pipe(code)) {
        return std::string(text(TextId::DescribePipe)) + codeField(code, 3) +
               std::string(text(TextId::DescribePipeName)) + pipeNameAndSeries(tables, *p);
    }
    return {};
}

// The whole name, the bore and the series, each in its column.
std::optional<std::string> pipeListText(const SectionCatalogue& tables, int code) {
    if (const PipeSection* pipe = tables.pipe(code)) {
        return (" " + padRight(pipe->name, NameWidth) + fixedField(pipe->innerDiameter, 10, 1) +
                "  ")
            .append(pipeSeriesName(tables, *pipe));
    }
    return std::nullopt;
}

// A pipe given on the spot has no wall: its outer diameter is its bore, and no series.
void putPipeFirst(SectionCatalogue& tables, const SectionShape& shape, const std::string& name) {
    const double diameter = std::get<CircleShape>(shape.dimensions).innerDiameter;
    if (tables.pipes.empty()) {
        tables.pipes.resize(1);
    }
    tables.pipes[0] = {name, diameter, diameter, 0};
}

// The special sections; unnamed ones are not listed.

std::optional<SectionShape> specialShape(const SectionCatalogue& tables, int code) {
    if (const auto* s = tables.specialSection(code)) {
        return SectionShape{SectionFamily::Special, s->rows};
    }
    return std::nullopt;
}

std::string describeSpecial(const SectionCatalogue& tables, int code) {
    if (const auto* s = tables.specialSection(code)) {
        return std::string(text(TextId::DescribeSpecial)) + codeField(code, 2) + " =" + s->name;
    }
    return {};
}

std::optional<std::string> specialListText(const SectionCatalogue& tables, int code) {
    if (const SpecialSection* section = tables.specialSection(code);
        section && !section->name.empty()) {
        return " " + padRight(section->name, NameWidth);
    }
    return std::nullopt;
}

// The surveyed sections; unnamed ones are not listed.

std::optional<SectionShape> surveyedShape(const SectionCatalogue& tables, int code) {
    if (const auto* s = tables.surveyedSection(code)) {
        return SectionShape{SectionFamily::Surveyed, s->shape};
    }
    return std::nullopt;
}

std::string describeSurveyed(const SectionCatalogue& tables, int code) {
    if (const auto* s = tables.surveyedSection(code)) {
        return std::string(text(TextId::DescribeSurveyed)) + codeField(code, 2) + " =" + s->name;
    }
    return {};
}

std::optional<std::string> surveyedListText(const SectionCatalogue& tables, int code) {
    if (const SurveyedSection* section = tables.surveyedSection(code);
        section && !section->name.empty()) {
        return " " + padRight(section->name, SurveyedNameWidth);
    }
    return std::nullopt;
}

void putSurveyedFirst(SectionCatalogue& tables, const SectionShape& shape,
                      const std::string& name) {
    *tables.surveyedSection(1) = {name, std::get<SurveyedShape>(shape.dimensions)};
}

// In the order of SectionFamily.
constexpr std::array<SectionFamilyEntry, SectionFamilyCount> Families = {{
    {SectionFamily::Ovoid, "ovoid", TextId::ListHeaderChannels, OvoidCount, ovoidShape,
     describeOvoid, ovoidListText, nullptr},
    {SectionFamily::Rectangular, "rect", TextId::ListHeaderChannels, ChannelCount,
     channelShape<SectionFamily::Rectangular>,
     describeChannel<SectionFamily::Rectangular, TextId::DescribeRectangular>,
     channelListText<SectionFamily::Rectangular>, putChannelFirst<SectionFamily::Rectangular>},
    {SectionFamily::Trapezoidal, "trap", TextId::ListHeaderChannels, ChannelCount,
     channelShape<SectionFamily::Trapezoidal>,
     describeChannel<SectionFamily::Trapezoidal, TextId::DescribeTrapezoidal>,
     channelListText<SectionFamily::Trapezoidal>, putChannelFirst<SectionFamily::Trapezoidal>},
    {SectionFamily::Pipe, "pipe", TextId::ListHeaderPipes, PipeCount, pipeShape, describePipe,
     pipeListText, putPipeFirst},
    {SectionFamily::Special, "special", TextId::ListHeaderSpecial, SpecialCount, specialShape,
     describeSpecial, specialListText, nullptr},
    {SectionFamily::Surveyed, "surveyed", TextId::ListHeaderSpecial, SurveyedCount, surveyedShape,
     describeSurveyed, surveyedListText, putSurveyedFirst},
}};

static_assert(inFamilyOrder(Families), "the family table runs in the order of SectionFamily");

} // namespace

const SectionFamilyEntry& familyEntry(SectionFamily family) {
    return Families.at(static_cast<std::size_t>(family));
}

} // namespace varenzo
