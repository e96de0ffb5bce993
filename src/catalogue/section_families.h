#pragma once
// The section families as the catalogue sees them: one entry of a table each, which the
// lookup of an entry's shape, its description, the chooser's list, the archives loaded for it
// and the command line's and batch's names and forms read. Their geometry is the engine's
// (engine/section_geometry.h).
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/texts.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_form.h"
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
    // The archives that hold the family's entries, which are loaded before it is chosen; none
    // for the built-in ovoids.
    std::span<const SectionArchive> archives;
    // The catalogue's table of a channel family; nullptr for the other families.
    std::array<ChannelSection, ChannelCount> SectionCatalogue::*channels;
    // The form of a section of the family given on the spot on the command line and in a batch,
    // FORM:DIMENSIONS ("circle-mm:300"), and how it reads the whole `text` with its `dims`
    // after the colon, a file they name, when relative, from `filesFolder`; empty and nullptr
    // where the family has none.
    std::string_view givenForm;
    std::variant<SectionSpec, SpecError> (*readGiven)(std::string_view text, std::string_view dims,
                                                      const std::filesystem::path& filesFolder);
};

const SectionFamilyEntry& familyEntry(SectionFamily family);

// The family whose sections given on the spot take the form `form`, or nullptr.
const SectionFamilyEntry* familyGivenAs(std::string_view form);

} // namespace varenzo
