#pragma once
// A line of reaches for a water-surface profile (varenzo-calc profile, the profile window): a CSV
// read by the batch's rules, one reach a row from upstream to downstream, with the columns name,
// section, length_m, invert_up_m, invert_down_m, formula, coef and flow, and optional ground_up_m,
// ground_down_m and loss_k.
#include <array>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/section_tables.h"
#include "engine/water_profile.h"

namespace varenzo {

inline constexpr std::size_t ProfileLineColumnCount = 11;
// The columns, the required ones first.
inline constexpr std::array<std::string_view, ProfileLineColumnCount> ProfileLineColumns = {
    "name", "section", "length_m",    "invert_up_m",   "invert_down_m", "formula",
    "coef", "flow",    "ground_up_m", "ground_down_m", "loss_k"};
inline constexpr std::size_t ProfileLineRequiredColumns = 8;

// A line as text, before it is read as reaches: the profile window's grid.
struct ProfileLineCells {
    using Row = std::array<std::string, ProfileLineColumnCount>; // in ProfileLineColumns' order
    std::vector<Row> rows;
    std::vector<long> lines;   // where each row stands, for the messages: its line of the file
    bool decimalComma = false; // numbers may have a decimal comma (a ";" file, the grid)
};

// The rows of the CSV in `in`, blank lines left out, each with every column (empty where the
// file has not the column), or the message (naming its line) that refuses the file.
std::variant<ProfileLineCells, std::string> readProfileLineCells(std::istream& in);

// The reaches of `cells`, or the message that refuses the first row that makes none. A
// surveyed section's relative file ("points:sez.csv") is read from `filesFolder`: the folder of
// the line's own file in the window, the working folder when empty.
std::variant<std::vector<ProfileReach>, std::string>
profileReaches(const SectionCatalogue& tables, const ProfileLineCells& cells,
               const std::filesystem::path& filesFolder);

// The reaches of the CSV in `in`, or the message (naming its line) that refuses it.
std::variant<std::vector<ProfileReach>, std::string> readProfileLine(const SectionCatalogue& tables,
                                                                     std::istream& in);

// `cells` as a CSV that readProfileLine reads back: a header of every column, then a line a
// row; separated by ";" when a number is written with a decimal comma, by "," otherwise, a
// cell quoted where it holds the separator, a quote or a line break.
std::string profileLineCsv(const ProfileLineCells& cells);

// The cells of text copied from a spreadsheet: a row a line, the cells separated by tabs.
std::vector<std::vector<std::string>> tabSeparatedCells(std::string_view text);

} // namespace varenzo
