#pragma once
// The section archives (base/data_paths.h says where they are): one value per line, a record
// being a fixed run of lines. The readers take the bytes of a file and fill a table, leaving an
// entry with a line they cannot read empty and reading on; the loaders read the files, tell the
// user what could not be read and remember what each file held, so that a save never
// overwrites silently a file that was read with errors or that another program changed since.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/user_interface.h"
#include "catalogue/section_tables.h"

namespace varenzo {

// Why a value line cannot be read.
enum class ValueFault {
    None,
    NotANumber, // letters, a number with something after it, two numbers
    NotWhole,   // a fraction where a whole number is stored
    OutOfRange, // a whole number above its field's largest, a negative one, a decimal beyond any
                // size
};

template <class T> struct LineValue {
    T value{}; // 0 when the line cannot be read
    ValueFault fault = ValueFault::None;
};

// The largest value of a whole-number field: the channel files' unsigned 16-bit values, and
// the special sections' values, which their file writes right-aligned in 7 characters.
inline constexpr std::uint32_t ChannelValueMax = 65535;
inline constexpr std::uint32_t SpecialValueMax = 9'999'999;

// How the readers read a value line; blanks around the value do not count and a blank line
// reads 0.
// Decimal line: the first 80 characters, a comma taken as the point: an optional sign, digits,
// an optional fraction and exponent.
LineValue<double> readDecimalLine(std::string_view line);
// Whole-number line: digits, 0 to 65535, possibly written with a fraction of zeros ("50.0", as
// the section editor writes its cells).
LineValue<std::uint16_t> readWholeNumberLine(std::string_view line);
// A special section's value line: read as a whole-number line, 0 to SpecialValueMax.
LineValue<std::uint32_t> readSpecialValueLine(std::string_view line);

// The first cell, as (row, column) from 0, that is 0 in a special section's row in use: a row
// that holds any value needs all three, a depth, a perimeter and an area.
std::optional<std::pair<std::size_t, std::size_t>>
firstEmptySpecialValue(const std::array<SpecialPoint, SpecialRowCount>& rows);

// Whether an editor cell reads back from its file as the number typed: a whole number 0..max
// with blanks around it, possibly written with a fraction of zeros ("50.0"), or a blank cell,
// which reads 0.
bool isStorableWholeNumber(std::string_view cell, std::uint32_t max);

// What a reader made of a file: the lines it could not read, in line order, and how many
// entries with something in them it read well (none, with problems, is no archive at all).
struct ArchiveParse {
    std::vector<ArchiveProblem> problems;
    std::size_t entriesRead = 0;
    // The first line of a channel file whose side angle makes no section (90 degrees or more),
    // 0 when none: the entry is kept, for the editor to show it to be mended and the
    // calculation to refuse it, and the line is told.
    std::size_t firstUnusableAngleLine = 0;
};

// The readers: the bytes of a whole file into a table. An entry with a line that cannot be read
// is left empty and the entries after it are read; lines after the last entry of a file of
// fixed length are a problem too, since a save would drop them.
ArchiveParse readPipeTable(std::string_view bytes, std::vector<PipeSection>& pipes);
ArchiveParse readPipeSeries(std::string_view bytes, std::vector<PipeSeries>& series);
ArchiveParse readChannelFile(std::string_view bytes,
                             std::array<ChannelSection, ChannelCount>& table);
ArchiveParse readSpecialSections(std::string_view bytes,
                                 std::array<SpecialSection, SpecialCount>& table);
// "rilevate.txt": per section a name line, a count line and one "x;z;n" line per point (see
// the README). A section whose count is not its number of points, or whose points make no
// section, is left empty; the next section is found after its point lines.
ArchiveParse readSurveyedSections(std::string_view bytes,
                                  std::array<SurveyedSection, SurveyedCount>& table);

// The section archives as the loaders take them, in their start-up order: the pipes, their
// series, the two channel files together, the special and the surveyed sections.
enum class SectionArchive { Pipes, PipeSeries, Channels, Special, Surveyed };
inline constexpr std::size_t SectionArchiveCount = 5;

// Loaders. A missing file leaves its table as it was. Each tells the user in one message what
// it could not read.
void loadPipeTable(CatalogueState& state, MessageSink& messages);
void loadPipeSeries(CatalogueState& state, MessageSink& messages);
// "rettangolari.txt" and "trapezia.txt", each on its own.
void loadChannelTables(CatalogueState& state, MessageSink& messages);
void loadSpecialSections(CatalogueState& state, MessageSink& messages);
void loadSurveyedSections(CatalogueState& state, MessageSink& messages);
// All five in their start-up order: pipes, series, channels, special and surveyed sections,
// told in one message: the archives missing from the data folder, then each file's problems.
void loadArchives(CatalogueState& state, MessageSink& messages);
// Only the archives that hold `family`'s entries (its family entry's, in their start-up order),
// told as loadArchives tells them.
void loadArchivesOf(CatalogueState& state, SectionFamily family, MessageSink& messages);

// One row of the section editor's channel grid: the texts of b, alfa and h max as typed.
using ChannelGridRow = std::array<std::string, 3>;

// The lines the writers put in each archive.
// A channel file holds the cell texts verbatim, so the table takes them only at the next load.
std::vector<std::string> channelFileLines(const std::array<ChannelGridRow, ChannelCount>& rows);
std::vector<std::string> specialFileLines(const std::array<SpecialSection, SpecialCount>& table);
// The refusal, naming the section and the row, of a special value above SpecialValueMax, which
// the file's 7 characters cannot hold.
std::optional<std::string>
unstorableSpecialValue(const std::array<SpecialSection, SpecialCount>& table);
// The entries up to the last one that has a name or points; a free entry before it is an empty
// name with the count 0.
std::vector<std::string> surveyedFileLines(const std::array<SurveyedSection, SurveyedCount>& table);

// The archive the editor writes in `mode`: "rettangolari.txt", "trapezia.txt" or "speciali.txt".
std::string_view editorArchive(SectionEditorMode mode);

// What stands in the way of saving `lines` as archive `name`.
struct SaveCheck {
    enum class Concern {
        None,
        ChangedOnDisk,  // another program changed, made or removed the file since it was read
        ReadWithErrors, // the file had lines that could not be read: the save changes them
    };
    Concern concern = Concern::None;
    std::string question; // what to ask the user, naming the file and the lines
};
SaveCheck checkArchiveSave(const CatalogueState& state, std::string_view name,
                           const std::vector<std::string>& lines);

// Replaces archive `name` with `lines` whole, or leaves the old file untouched and returns the
// system's error text. What is written becomes what the file held when read.
std::optional<std::string> saveArchive(CatalogueState& state, std::string_view name,
                                       const std::vector<std::string>& lines);

// The old lines (from 1) that turn into `newLines`: first and last of each run that is changed
// or removed, or before which lines are added.
std::vector<std::pair<std::size_t, std::size_t>>
changedLines(const std::vector<std::string>& oldLines, const std::vector<std::string>& newLines);

// A point line of "rilevate.txt": "x;z;n" with a point or a comma for the decimals; nothing
// when it is not three numbers.
std::optional<SurveyPoint> readSurveyPointLine(std::string_view line);
// The line that reads back as exactly `point`.
std::string surveyPointLine(const SurveyPoint& point);

} // namespace varenzo
