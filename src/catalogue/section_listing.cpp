#include "catalogue/section_listing.h"

#include <optional>

#include "base/number_format.h"
#include "base/texts.h"
#include "catalogue/section_description.h"
#include "catalogue/section_families.h"

namespace varenzo {

namespace {

// The start of every entry line of the chooser: the code in 3 characters and 5 blanks.
std::string codePart(int code) {
    return intField(code, 3) + "     ";
}

// The area is the ovoid's full section, in whole cm².
std::string ovoidListingLine(const OvoidSection& ovoid) {
    const double area = fullSection({SectionFamily::Ovoid, OvoidShape{ovoid.radius}}).area;
    return padRight(ovoid.name, 12) + fixedField(2 * ovoid.radius, 10, 1) +
           fixedField(3 * ovoid.radius, 10, 1) + fixedField(10000.0 * area, 10, 0) +
           fixedField(ovoid.radius, 10, 1);
}

// The whole name, the three sizes in mm, then the series after a gap: every column apart.
std::string pipeListingLine(const SectionCatalogue& tables, const PipeSection& pipe) {
    const double thickness = (pipe.outerDiameter - pipe.innerDiameter) * 0.5; // mm
    return (padRight(pipe.name, NameWidth) + fixedField(pipe.outerDiameter, 10, 1) +
            fixedField(pipe.innerDiameter, 10, 1) + fixedField(thickness, 11, 2) + "  ")
        .append(pipeSeriesName(tables, pipe));
}

// The code a listing line starts with, under the header's "codice": 6 characters and 2 blanks.
std::string listingCode(int code) {
    return intField(code, 6) + "  ";
}

} // namespace

std::vector<SectionListLine> sectionListLines(const SectionCatalogue& tables,
                                              SectionFamily family) {
    const SectionFamilyEntry& entry = familyEntry(family);
    std::vector<SectionListLine> lines{{std::string(text(entry.listHeader)), 0}};
    for (int code = 1; code <= entry.lastCode; ++code) {
        if (auto text = entry.listText(tables, code)) {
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
        for (int code = 1; code <= static_cast<int>(tables.pipes.size()); ++code) {
            lines.push_back(listingCode(code) + pipeListingLine(tables, *tables.pipe(code)));
        }
    } else if (mode == ArchiveViewerMode::Ovoids) {
        lines = {std::string(text(TextId::OvoidListingHeader1)),
                 std::string(text(TextId::OvoidListingHeader2))};
        for (int code = 1; code <= static_cast<int>(tables.ovoids.size()); ++code) {
            lines.push_back(listingCode(code) + ovoidListingLine(tables.ovoids[code - 1]));
        }
    }
    return lines;
}

} // namespace varenzo
