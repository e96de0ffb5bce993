#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/section_tables.h"

namespace varenzo {

// A family's name on the command line, in a batch and in a calculation sheet: ovoid, rect,
// trap, pipe, special, surveyed; and the family of such a name.
std::string_view familyName(SectionFamily family);
std::optional<SectionFamily> familyNamed(std::string_view name);

// The one-line text that names a section; empty when the code names no entry.
std::string describeSection(const SectionCatalogue& tables, int family, int code);

// The line that names the selected section: a standalone section's own, or its entry's.
std::string describeSelectedSection(const CatalogueState& state);

// The line that names a section given on the spot, which has no code: the family, that it is
// not in the archive, and the channel's sizes as an entry's line gives them, or `name` (a
// pipe's "D 300 mm", a points file's name).
std::string describeGivenSection(const SectionShape& shape, std::string_view name);

// A section's line as another language wrote it (a calculation sheet saved in Italian, read
// in English), in the current language: the family's words and the pipe's name label are
// replaced, the code and the archive's names kept. A line of neither language stays as it is.
std::string localisedDescription(std::string description);

// A pipe's series name, empty when its series number names no loaded series.
std::string_view pipeSeriesName(const SectionCatalogue& tables, const PipeSection& pipe);

// How a section is named in the descriptions and in the chooser's list.
// A channel: b and h max (cm), each with one decimal in 5 characters, joined by "X".
std::string channelSizeText(const ChannelSection& channel);
// A pipe: its whole name, padded to 10 characters when shorter, two blanks, its series name.
std::string pipeNameAndSeries(const SectionCatalogue& tables, const PipeSection& pipe);

} // namespace varenzo
