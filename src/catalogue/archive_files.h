#pragma once
// The section archives (base/data_paths.h says where they are): one value per line, a record
// being a fixed run of lines. The loaders fill the tables of the shared state and tell the user
// through the sink when a file is missing or cannot be read; the writers return the error text
// instead, since the section editor decides what to do when a save fails.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/user_interface.h"
#include "catalogue/section_tables.h"

namespace varenzo {

// How the loaders read a value line.
// Decimal line: the first 80 characters, a comma taken as the point, read as a leading number
// (blanks, sign, digits, fraction, exponent). Anything after the number, such as a unit added
// by hand, is ignored; a line that does not start with a number, or one out of range, reads 0.
double readDecimalLine(std::string_view line);
// Whole-number line: leading blanks skipped, then the digits up to the first non-digit,
// modulo 65536; a line without leading digits (empty, letters, a minus sign) reads 0.
std::uint16_t readWholeNumberLine(std::string_view line);
// A special section's value line: read as a whole-number line, but to 32 bits; a number
// beyond them reads 0, as an unreadable line.
std::uint32_t readSpecialValueLine(std::string_view line);

// The largest value of a whole-number field: the channel files' unsigned 16-bit values, and
// the special sections' values, which their file writes right-aligned in 7 characters.
inline constexpr std::uint32_t ChannelValueMax = 65535;
inline constexpr std::uint32_t SpecialValueMax = 9'999'999;

// Whether an editor cell reads back from its file as the number typed: a whole number 0..max
// with blanks around it, possibly written with a fraction of zeros ("50.0"), or a blank cell,
// which reads 0.
bool isStorableWholeNumber(std::string_view cell, std::uint32_t max);

// Loaders, run at start-up in this order. A missing file leaves its table as it was.
void loadPipeTable(CatalogueState& state, MessageSink& messages);
void loadPipeSeries(CatalogueState& state, MessageSink& messages);
// "rettangolari.txt" then "trapezia.txt"; when the first is missing the second is not read.
void loadChannelTables(CatalogueState& state, MessageSink& messages);
void loadSpecialSections(CatalogueState& state, MessageSink& messages);
// "rilevate.txt": per section a name line, a count line and one "x;z;n" line per point (see
// the README). A section whose points make no section is left empty, and the first such one
// is told by line; a count that is not 3 to 200 ends the reading there.
void loadSurveyedSections(CatalogueState& state, MessageSink& messages);

// All five in their start-up order: pipes, series, channels, special and surveyed sections. A
// missing file is reported and the next one is read all the same.
void loadArchives(CatalogueState& state, MessageSink& messages);

// One row of the section editor's channel grid: the texts of b, alfa and h max as typed.
using ChannelGridRow = std::array<std::string, 3>;

// Writers: each replaces its file whole or leaves the old one untouched, and returns the
// system's error text when it could not.
// The rectangular mode writes "rettangolari.txt", the trapezoidal "trapezia.txt" (the editor's
// mode); the cell texts go to the file verbatim, so the table takes them only at the next load.
std::optional<std::string> saveChannelFile(const CatalogueState& state, SectionEditorMode mode,
                                           const std::array<ChannelGridRow, ChannelCount>& rows);
// Refuses, naming the section and the row, a value above SpecialValueMax.
std::optional<std::string> saveSpecialSections(const CatalogueState& state);
// Writes the entries up to the last one that has a name or points; a free entry before it is an
// empty name with the count 0.
std::optional<std::string> saveSurveyedSections(const CatalogueState& state);

// A point line of "rilevate.txt": "x;z;n" with a point or a comma for the decimals; nothing
// when it is not three numbers.
std::optional<SurveyPoint> readSurveyPointLine(std::string_view line);
// The line that reads back as exactly `point`.
std::string surveyPointLine(const SurveyPoint& point);

} // namespace varenzo
