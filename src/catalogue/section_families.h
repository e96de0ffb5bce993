#pragma once
// The section families as the catalogue sees them: one entry of a table each, which the
// lookup of an entry's shape, its description, the chooser's list and the command line's and
// batch's names read. Their geometry is the engine's (engine/section_geometry.h).
#include <optional>
#include <string>
#include <string_view>

#include "base/texts.h"
#include "catalogue/section_tables.h"

namespace varenzo {

struct SectionFamilyEntry {
    SectionFamily family;
    // The name on the command line, in a batch and in a calculation sheet (as FAMILY:CODE).
    std::string_view name;
    // The chooser's list: its header line and the codes it runs through (1..lastCode).
    TextId listHeader;
    int lastCode;
    // The dimensions of entry `code`, or nothing when the code names no entry.
    std::optional<SectionShape> (*shape)(const SectionCatalogue& tables, int code);
    // The one-line text that names entry `code`; empty when the code names no entry.
    std::string (*describe)(const SectionCatalogue& tables, int code);
    // The chooser's line of entry `code` after its code part, or nothing when the code names no
    // entry or the entry is not listed.
    std::optional<std::string> (*listText)(const SectionCatalogue& tables, int code);
    // The line that names a section of the family given on the spot (its dimensions and the
    // name it was given), which has no code.
    std::string (*describeGiven)(const SectionShape& shape, std::string_view name);
};

const SectionFamilyEntry& familyEntry(SectionFamily family);

} // namespace varenzo
