#include "catalogue/section_listing.h"

#include <optional>

#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/section_description.h"

namespace varenzo {

namespace {

// The start of every entry line of the chooser: the code in 3 characters and 5 blanks.
std::string codePart(int code) {
    return intField(code, 3) + "     ";
}

std::string listHeader(SectionFamily family) {
    switch (family) {
    case SectionFamily::Pipe:
        return std::string(text(TextId::ListHeaderPipes));
    case SectionFamily::Special:
    case SectionFamily::Surveyed:
        return std::string(text(TextId::ListHeaderSpecial));
    default:
        return std::string(text(TextId::ListHeaderChannels));
    }
}

// The rest of an entry's line after its code part, or nothing when the code names no entry
// or the entry is not listed.
std::optional<std::string> entryText(const SectionCatalogue& tables, SectionFamily family,
                                     int code) {
    switch (family) {
    case SectionFamily::Ovoid:
        if (const OvoidSection* ovoid = tables.ovoid(code)) {
            return ovoid->name;
        }
        break;
    case SectionFamily::Rectangular:
    case SectionFamily::Trapezoidal:
        if (const ChannelSection* channel = tables.channel(family, code);
            channel && channel->width >= 1.0) {
            return " " + channelSizeText(*channel);
        }
        break;
    case SectionFamily::Pipe:
        // No pipe at all when "tubazioni.txt" was missing.
        if (const PipeSection* pipe = tables.pipe(code)) {
            return " " + pipeNameAndSeries(tables, *pipe);
        }
        break;
    case SectionFamily::Special:
        if (const SpecialSection* section = tables.specialSection(code);
            section && !section->name.empty()) {
            return " " + padRight(section->name, NameWidth);
        }
        break;
    case SectionFamily::Surveyed:
        if (const SurveyedSection* section = tables.surveyedSection(code);
            section && !section->name.empty()) {
            return " " + padRight(section->name, SurveyedNameWidth);
        }
        break;
    }
    return std::nullopt;
}

// The codes a family's list runs through.
int lastCode(SectionFamily family) {
    switch (family) {
    case SectionFamily::Ovoid:
        return OvoidCount;
    case SectionFamily::Rectangular:
    case SectionFamily::Trapezoidal:
        return ChannelCount;
    case SectionFamily::Pipe:
        return PipeCount;
    case SectionFamily::Special:
        return SpecialCount;
    case SectionFamily::Surveyed:
        return SurveyedCount;
    }
    return 0;
}

// The area is the ovoid's full section, in whole cm².
std::string ovoidListingLine(const OvoidSection& ovoid) {
    const double area = fullSection({SectionFamily::Ovoid, OvoidShape{ovoid.radius}}).area;
    return padRight(ovoid.name, 12) + fixedField(2 * ovoid.radius, 10, 1) +
           fixedField(3 * ovoid.radius, 10, 1) + fixedField(10000.0 * area, 10, 0) +
           fixedField(ovoid.radius, 10, 1);
}

std::string pipeListingLine(const SectionCatalogue& tables, const PipeSection& pipe) {
    const double thickness = (pipe.outerDiameter - pipe.innerDiameter) * 0.5; // mm
    return (padRight(pipe.name, 10) + fixedField(pipe.outerDiameter, 10, 1) +
            fixedField(pipe.innerDiameter, 10, 1) + fixedField(thickness, 10, 2))
        .append(pipeSeriesName(tables, pipe));
}

} // namespace

std::vector<SectionListLine> sectionListLines(const SectionCatalogue& tables,
                                              SectionFamily family) {
    std::vector<SectionListLine> lines{{listHeader(family), 0}};
    for (int code = 1; code <= lastCode(family); ++code) {
        if (auto text = entryText(tables, family, code)) {
            lines.push_back({codePart(code) + *text, code});
        }
    }
    return lines;
}

std::vector<std::string> archiveListing(const SectionCatalogue& tables, ArchiveViewerMode mode) {
    std::vector<std::string> lines;
    if (mode == ArchiveViewerMode::Pipes) {
        lines = {std::string(text(TextId::PipeListingHeader1)),
                 std::string(text(TextId::PipeListingHeader2)),
                 std::string(text(TextId::PipeListingHeader3))};
        for (const PipeSection& pipe : tables.pipes) {
            lines.push_back(pipeListingLine(tables, pipe));
        }
    } else if (mode == ArchiveViewerMode::Ovoids) {
        lines = {std::string(text(TextId::OvoidListingHeader1)),
                 std::string(text(TextId::OvoidListingHeader2))};
        for (const OvoidSection& ovoid : tables.ovoids) {
            lines.push_back(ovoidListingLine(ovoid));
        }
    }
    return lines;
}

} // namespace varenzo
