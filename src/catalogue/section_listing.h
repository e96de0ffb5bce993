#pragma once
// The fixed-pitch texts that list the catalogue: the section chooser's list and the archive
// viewer's listing. Built from the tables only, so the windows just show them.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/section_tables.h"

namespace varenzo {

struct SectionListLine {
    std::string text;
    int code; // the entry that heads the line; 0 on the header line, which is what picking it
              // selects
};

// The chooser's list for a family: its header line, then one line per listed entry in code
// order (channels narrower than 1 cm and unnamed special sections are left out).
std::vector<SectionListLine> sectionListLines(const SectionCatalogue& tables, SectionFamily family);

// The archive viewer's listing: mode 1 the circular pipes, mode 2 the ovoids; any other mode
// lists nothing.
std::vector<std::string> archiveListing(const SectionCatalogue& tables, ArchiveViewerMode mode);

} // namespace varenzo
