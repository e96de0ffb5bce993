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

template <TextId Prefix>
std::string describeGivenChannel(const SectionShape& shape, std::string_view) {
    return std::string(text(Prefix)) + " =" +
           channelSizeText(std::get<ChannelShape>(shape.dimensions));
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

// A pipe given on the spot by its diameter: its name is "D <diameter> mm".
std::string describeGivenPipe(const SectionShape&, std::string_view name) {
    return std::string(text(TextId::DescribeGivenPipe)) + " =" + std::string(name);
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

// A surveyed section given by a file of points, named by the file.
std::string describeGivenSurveyed(const SectionShape&, std::string_view name) {
    return std::string(text(TextId::DescribeGivenSurveyed)) + " =" + std::string(name);
}

// The catalogue's own families are never given on the spot: their name stands alone.
std::string givenName(const SectionShape&, std::string_view name) {
    return std::string(name);
}

// In the order of SectionFamily.
constexpr std::array<SectionFamilyEntry, SectionFamilyCount> Families = {{
    {SectionFamily::Ovoid, "ovoid", TextId::ListHeaderChannels, OvoidCount, ovoidShape,
     describeOvoid, ovoidListText, givenName},
    {SectionFamily::Rectangular, "rect", TextId::ListHeaderChannels, ChannelCount,
     channelShape<SectionFamily::Rectangular>,
     describeChannel<SectionFamily::Rectangular, TextId::DescribeRectangular>,
     channelListText<SectionFamily::Rectangular>,
     describeGivenChannel<TextId::DescribeGivenRectangular>},
    {SectionFamily::Trapezoidal, "trap", TextId::ListHeaderChannels, ChannelCount,
     channelShape<SectionFamily::Trapezoidal>,
     describeChannel<SectionFamily::Trapezoidal, TextId::DescribeTrapezoidal>,
     channelListText<SectionFamily::Trapezoidal>,
     describeGivenChannel<TextId::DescribeGivenTrapezoidal>},
    {SectionFamily::Pipe, "pipe", TextId::ListHeaderPipes, PipeCount, pipeShape, describePipe,
     pipeListText, describeGivenPipe},
    {SectionFamily::Special, "special", TextId::ListHeaderSpecial, SpecialCount, specialShape,
     describeSpecial, specialListText, givenName},
    {SectionFamily::Surveyed, "surveyed", TextId::ListHeaderSpecial, SurveyedCount, surveyedShape,
     describeSurveyed, surveyedListText, describeGivenSurveyed},
}};

static_assert(inFamilyOrder(Families), "the family table runs in the order of SectionFamily");

} // namespace

const SectionFamilyEntry& familyEntry(SectionFamily family) {
    return Families.at(static_cast<std::size_t>(family));
}

} // namespace varenzo
