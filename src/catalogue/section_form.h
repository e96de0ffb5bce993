#pragma once
// A section as the command line and the rows of a batch name it: an entry of the catalogue,
// FAMILY:CODE (ovoid, rect, trap, pipe, special, surveyed), or one given on the spot,
// circle-mm:D, rect-cm:B,HMAX,ALFA or trap-cm:B,HMAX,ALFA ("/" may stand for ",", as in a CSV
// cell), or points:FILE, a surveyed section read from a CSV of points (catalogue/points_file.h).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/section_tables.h"
#include "engine/section_geometry.h"

namespace varenzo {

struct SectionSpec {
    SectionFamily family = SectionFamily::Ovoid;
    int code = 0;                          // the catalogue's entry; 0 for one given on the spot
    std::optional<SectionShape> onTheSpot; // the dimensions given on the spot
    std::string name; // a pipe given on the spot: "D <diameter> mm"; points: the file's name
};

// Why a text names no section: a text of the wrong form, or sizes no section can have (a side
// angle outside 0 <= alfa < 90 among them).
struct SpecError {
    std::string message; // in the interface's language
    bool malformed = true;
};

// What the families' readers of a section given on the spot (catalogue/section_families.h)
// share: the refusal of `text` as a section of the wrong form, or of sizes no section can have,
// and the numbers of `text` separated by "," or "/" (nothing when one is no number).
SpecError malformedSection(std::string_view text);
SpecError impossibleSizes(std::string_view text);
std::optional<std::vector<double>> sectionNumbers(std::string_view text);

// The spec, or why the text names none. A code is any whole number a table index can hold;
// one that names no entry is left to the calculation's own messages. A relative file the text
// names (points:FILE) is read from `filesFolder`, the working folder when empty: a line of
// reaches opened in the window names its sections' files beside itself.
std::variant<SectionSpec, SpecError>
parseSectionSpec(std::string_view text, const std::filesystem::path& filesFolder = {});

// The shape the spec names in `tables`: nothing for a code that names no entry.
std::optional<SectionShape> specShape(const SectionCatalogue& tables, const SectionSpec& spec);

// Selects the spec's section in `state`; a section given on the spot is selected as a
// standalone section, named as one without a code.
void selectSpec(CatalogueState& state, const SectionSpec& spec);

} // namespace varenzo
