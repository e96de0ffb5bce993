#include "catalogue/section_families.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <variant>

#include "base/number_format.h"
#include "catalogue/points_file.h"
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

// A channel given on the spot by B,HMAX,ALFA ("/" may stand for ",", as in a CSV cell).
template <SectionFamily Family>
std::variant<SectionSpec, SpecError> readGivenChannel(std::string_view text, std::string_view dims,
                                                      const std::filesystem::path&) {
    const auto values = sectionNumbers(dims);
    if (!values || values->size() != 3) {
        return malformedSection(text);
    }
    const ChannelShape channel{(*values)[0], (*values)[1], (*values)[2]};
    if (!(channel.width > 0.0) || !(channel.maxDepth > 0.0)) {
        return impossibleSizes(text);
    }
    if (!usableSideAngle(channel.sideAngle)) {
        return SpecError{std::string(varenzo::text(TextId::SideAngleOutOfRange)), false};
    }
    SectionSpec spec;
    spec.family = Family;
    spec.onTheSpot = SectionShape{Family, channel};
    return spec;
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

// A pipe given on the spot by its diameter, which may be written with a decimal comma
// ("circle-mm:D"): its name is "D <diameter> mm".
std::variant<SectionSpec, SpecError> readGivenPipe(std::string_view text, std::string_view dims,
                                                   const std::filesystem::path&) {
    const auto diameter = parseDecimal(dims, true);
    if (!diameter) {
        return malformedSection(text);
    }
    if (!(*diameter > 0.0) || !std::isfinite(*diameter)) {
        return impossibleSizes(text);
    }
    SectionSpec spec;
    spec.family = SectionFamily::Pipe;
    spec.onTheSpot = SectionShape{spec.family, CircleShape{*diameter}};
    spec.name = "D " + std::string(dims) + " mm";
    return spec;
}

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

// A surveyed section given on the spot by the CSV of points at `dims` (catalogue/points_file.h),
// in `filesFolder` when relative, named by the file.
std::variant<SectionSpec, SpecError> readGivenSurveyed(std::string_view text, std::string_view dims,
                                                       const std::filesystem::path& filesFolder) {
    if (dims.empty()) {
        return malformedSection(text);
    }
    auto read = readPointsFile((filesFolder / std::filesystem::path(dims)).string());
    if (auto* refusal = std::get_if<std::string>(&read)) {
        return SpecError{std::move(*refusal), false};
    }
    SectionSpec spec;
    spec.family = SectionFamily::Surveyed;
    spec.onTheSpot = SectionShape{spec.family, std::get<SurveyedShape>(std::move(read))};
    spec.name = std::filesystem::path(dims).filename().string().substr(0, SurveyedNameWidth);
    return spec;
}

std::string describeGivenSurveyed(const SectionShape&, std::string_view name) {
    return std::string(text(TextId::DescribeGivenSurveyed)) + " =" + std::string(name);
}

// The catalogue's own families are never given on the spot: their name stands alone.
std::string givenName(const SectionShape&, std::string_view name) {
    return std::string(name);
}

constexpr std::array PipeArchives = {SectionArchive::Pipes, SectionArchive::PipeSeries};
constexpr std::array ChannelArchives = {SectionArchive::Channels};
constexpr std::array SpecialArchives = {SectionArchive::Special};
constexpr std::array SurveyedArchives = {SectionArchive::Surveyed};

// In the order of SectionFamily.
constexpr std::array<SectionFamilyEntry, SectionFamilyCount> Families = {{
    {.family = SectionFamily::Ovoid,
     .name = "ovoid",
     .listHeader = TextId::ListHeaderChannels,
     .lastCode = OvoidCount,
     .shape = ovoidShape,
     .describe = describeOvoid,
     .listText = ovoidListText,
     .describeGiven = givenName,
     .archives = {},
     .channels = nullptr,
     .givenForm = {},
     .readGiven = nullptr},
    {.family = SectionFamily::Rectangular,
     .name = "rect",
     .listHeader = TextId::ListHeaderChannels,
     .lastCode = ChannelCount,
     .shape = channelShape<SectionFamily::Rectangular>,
     .describe = describeChannel<SectionFamily::Rectangular, TextId::DescribeRectangular>,
     .listText = channelListText<SectionFamily::Rectangular>,
     .describeGiven = describeGivenChannel<TextId::DescribeGivenRectangular>,
     .archives = ChannelArchives,
     .channels = &SectionCatalogue::rectangular,
     .givenForm = "rect-cm",
     .readGiven = readGivenChannel<SectionFamily::Rectangular>},
    {.family = SectionFamily::Trapezoidal,
     .name = "trap",
     .listHeader = TextId::ListHeaderChannels,
     .lastCode = ChannelCount,
     .shape = channelShape<SectionFamily::Trapezoidal>,
     .describe = describeChannel<SectionFamily::Trapezoidal, TextId::DescribeTrapezoidal>,
     .listText = channelListText<SectionFamily::Trapezoidal>,
     .describeGiven = describeGivenChannel<TextId::DescribeGivenTrapezoidal>,
     .archives = ChannelArchives,
     .channels = &SectionCatalogue::trapezoidal,
     .givenForm = "trap-cm",
     .readGiven = readGivenChannel<SectionFamily::Trapezoidal>},
    {.family = SectionFamily::Pipe,
     .name = "pipe",
     .listHeader = TextId::ListHeaderPipes,
     .lastCode = PipeCount,
     .shape = pipeShape,
     .describe = describePipe,
     .listText = pipeListText,
     .describeGiven = describeGivenPipe,
     .archives = PipeArchives,
     .channels = nullptr,
     .givenForm = "circle-mm",
     .readGiven = readGivenPipe},
    {.family = SectionFamily::Special,
     .name = "special",
     .listHeader = TextId::ListHeaderSpecial,
     .lastCode = SpecialCount,
     .shape = specialShape,
     .describe = describeSpecial,
     .listText = specialListText,
     .describeGiven = givenName,
     .archives = SpecialArchives,
     .channels = nullptr,
     .givenForm = {},
     .readGiven = nullptr},
    {.family = SectionFamily::Surveyed,
     .name = "surveyed",
     .listHeader = TextId::ListHeaderSpecial,
     .lastCode = SurveyedCount,
     .shape = surveyedShape,
     .describe = describeSurveyed,
     .listText = surveyedListText,
     .describeGiven = describeGivenSurveyed,
     .archives = SurveyedArchives,
     .channels = nullptr,
     .givenForm = "points",
     .readGiven = readGivenSurveyed},
}};

static_assert(inFamilyOrder(Families), "the family table runs in the order of SectionFamily");

} // namespace

const SectionFamilyEntry& familyEntry(SectionFamily family) {
    return Families.at(static_cast<std::size_t>(family));
}

const SectionFamilyEntry* familyGivenAs(std::string_view form) {
    for (const SectionFamilyEntry& entry : Families) {
        if (entry.readGiven && entry.givenForm == form) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace varenzo
