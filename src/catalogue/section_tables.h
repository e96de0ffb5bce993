#pragma once
// The in-memory catalogue of cross-sections: one table per family, entries addressed by a
// 1-based code. Reads go through the lookup functions below, which answer "no entry" for a
// code outside its family's range instead of reading outside a table.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/program_files.h"
#include "engine/section_geometry.h"

namespace varenzo {

// The geometry of an ovoid follows from its radius alone (engine/section_geometry.h). The full
// area and perimeter are the figures the catalogue was published with, rounded or measured off
// drawings: kept with the entry as they always stood, as the check that each radius is in its
// place, they are used by no calculation or listing, which show the geometry's own (60x90:
// 4134.7 cm² and 2.379 m against 4180 and 2.35).
struct OvoidSection {
    std::string name;           // "width x height" in cm
    double radius;              // cm; the ovoid is 2 r wide and 3 r high
    std::int32_t publishedArea; // cm²
    double publishedPerimeter;  // m
};

using ChannelSection = ChannelShape;

struct PipeSection {
    std::string name;           // designation, up to 20 characters
    double outerDiameter = 0.0; // mm
    double innerDiameter = 0.0; // mm
    std::uint16_t series = 0;   // number of the pipe's series, from 1
    bool operator==(const PipeSection&) const = default;
};

struct PipeSeries {
    std::string name; // up to 40 characters
    // Two decimals and two whole numbers the series file keeps after each name: read and
    // checked so a damaged file is told, kept so the series compare whole, used by no
    // calculation or listing.
    double decimal1 = 0.0;
    double decimal2 = 0.0;
    std::uint16_t whole1 = 0;
    std::uint16_t whole2 = 0;
    bool operator==(const PipeSeries&) const = default;
};

inline constexpr int OvoidCount = 9;
inline constexpr int ChannelCount = 100;
inline constexpr int PipeCount = 624;
inline constexpr int PipeSeriesCapacity = 100;
inline constexpr int SpecialCount = 50;
inline constexpr int SurveyedCount = 50;
inline constexpr int SurveyedNameWidth = 40; // surveyed-section names
inline constexpr int NameWidth = 20;         // pipe and special-section names
inline constexpr int SeriesNameWidth = 40;   // series names

struct SpecialSection {
    std::string name; // up to 20 characters; empty marks a free entry
    SpecialRows rows{};
    bool operator==(const SpecialSection&) const = default;
};

// A section surveyed as points; an empty name marks a free entry.
struct SurveyedSection {
    std::string name; // up to 40 characters
    SurveyedShape shape;
    bool operator==(const SurveyedSection&) const = default;
};

// The nine ovoid sewers built into the program.
const std::array<OvoidSection, OvoidCount>& builtinOvoids();

struct SectionCatalogue {
    std::array<OvoidSection, OvoidCount> ovoids = builtinOvoids();
    std::array<ChannelSection, ChannelCount> rectangular{};
    std::array<ChannelSection, ChannelCount> trapezoidal{};
    std::vector<PipeSection> pipes; // empty until "tubazioni.txt" is read, then 624 records
    std::vector<PipeSeries> series; // series 1.. in file order, at most 100
    std::array<SpecialSection, SpecialCount> special{};
    std::array<SurveyedSection, SurveyedCount> surveyed{};

    // Entry `code` (from 1) of a table, or nullptr when the code names no entry.
    const OvoidSection* ovoid(int code) const;
    const ChannelSection* channel(SectionFamily family, int code) const;
    const PipeSection* pipe(int code) const;
    const PipeSeries* seriesOf(const PipeSection& pipe) const;
    const SpecialSection* specialSection(int code) const;
    const SurveyedSection* surveyedSection(int code) const;
    ChannelSection* channel(SectionFamily family, int code);
    SpecialSection* specialSection(int code);
    SurveyedSection* surveyedSection(int code);
};

// The current section: the chooser's family selection and the picked code
// (-1 nothing picked, 0 the list's header picked, 1.. an entry).
struct SectionSelection {
    SectionFamily family = SectionFamily::Ovoid;
    std::int32_t code = 0;
};

// A section described in full outside the tables, as a calculation sheet keeps it.
struct StandaloneSection {
    SectionFamily family = SectionFamily::Ovoid;
    int code = 0;            // the catalogue's entry it was taken from; 0 given on the spot
    std::string description; // the line that names it in the report
    SectionShape shape;
};

// The dimensions of entry `code` of `family`, or nothing when the code names no entry.
std::optional<SectionShape> sectionShape(const SectionCatalogue& tables, SectionFamily family,
                                         int code);

// What the section editor shows and writes back.
enum class SectionEditorMode : std::uint16_t {
    None = 0,
    Rectangular = 1,
    Trapezoidal = 2,
    Special = 3
};

// What the archive viewer lists.
enum class ArchiveViewerMode : std::uint16_t { None = 0, Pipes = 1, Ovoids = 2 };

// A line of an archive that could not be read as what it stands for.
struct ArchiveProblem {
    std::size_t line = 0; // from 1
    std::string what;     // the field, the line's text and why it cannot be read
    bool operator==(const ArchiveProblem&) const = default;
};

// What an archive held when the program read it, so that a save can tell whether another
// program changed the file since and which lines the save would change.
struct ArchiveReading {
    std::string readPath;                  // the file read
    std::string readBytes;                 // what it held
    std::vector<ArchiveProblem> problems;  // its lines that could not be read
    std::string savePath;                  // where a save goes
    std::optional<std::string> savedBytes; // what that file held then; nothing when absent
};

// The catalogue's part of the program's state: the files it is read from, the tables, the
// selected section and the modes of the windows that show them.
struct CatalogueState : ProgramFiles {
    SectionCatalogue SectionTables;
    // The archives read, by file name.
    std::map<std::string, ArchiveReading, std::less<>> archivesRead;
    SectionSelection SelectedSection;
    // A section that stands in for the tables' entry the selection names (a reopened sheet's
    // own), while the selection names it; choosing a section drops it.
    std::optional<StandaloneSection> standalone;
    SectionEditorMode EditorMode = SectionEditorMode::None;
    ArchiveViewerMode ViewerMode = ArchiveViewerMode::None;

    // The standalone section, when the selection names it.
    const StandaloneSection* selectedStandalone() const {
        return standalone && standalone->family == SelectedSection.family &&
                       standalone->code == SelectedSection.code
                   ? &*standalone
                   : nullptr;
    }
    // Whether a section is selected: an entry of the tables or a standalone section.
    bool sectionSelected() const {
        return SelectedSection.code >= 1 || selectedStandalone() != nullptr;
    }
    // The shape of the selected section, or nothing when no entry is selected.
    std::optional<SectionShape> selectedShape() const {
        if (const StandaloneSection* own = selectedStandalone()) {
            return own->shape;
        }
        return sectionShape(SectionTables, SelectedSection.family, SelectedSection.code);
    }
    // Selects entry `code` of `family` of the tables.
    void selectEntry(SectionFamily family, int code) {
        SelectedSection = {family, code};
        standalone.reset();
    }
};

} // namespace varenzo
