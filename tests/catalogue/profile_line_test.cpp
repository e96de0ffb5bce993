// A line of reaches kept as text (the profile window's grid): read from a CSV, written back
// so that the line reads the same, refused naming the row, filled from a spreadsheet's copy.
#include "catalogue/profile_line.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace varenzo;

namespace {

std::variant<std::vector<ProfileReach>, std::string> reachesOf(const std::string& csv) {
    std::istringstream in(csv);
    return readProfileLine(SectionCatalogue{}, in);
}

ProfileLineCells cellsOf(const std::string& csv) {
    std::istringstream in(csv);
    auto read = readProfileLineCells(in);
    if (const auto* refusal = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << *refusal;
        return {};
    }
    return std::get<ProfileLineCells>(std::move(read));
}

void expectSameReaches(const std::vector<ProfileReach>& a, const std::vector<ProfileReach>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].name);
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].section, b[i].section);
        EXPECT_EQ(a[i].shape.family, b[i].shape.family);
        EXPECT_EQ(a[i].roughness.formula, b[i].roughness.formula);
        EXPECT_EQ(a[i].roughness.coefficient, b[i].roughness.coefficient);
        EXPECT_EQ(a[i].length, b[i].length);
        EXPECT_EQ(a[i].invertUp, b[i].invertUp);
        EXPECT_EQ(a[i].invertDown, b[i].invertDown);
        EXPECT_EQ(a[i].flow, b[i].flow);
        EXPECT_EQ(a[i].groundUp, b[i].groundUp);
        EXPECT_EQ(a[i].groundDown, b[i].groundDown);
        EXPECT_EQ(a[i].lossCoefficient, b[i].lossCoefficient);
    }
}

// Files of both kinds, with columns in another order or missing, read as cells and written back,
// give the same reaches as the file itself; the written file has every column.
TEST(ProfileLineCells, WrittenBackTheLineReadsTheSame) {
    const std::string files[] = {
        // ";" with decimal commas, a channel's sizes separated by commas, no ground, a blank line
        "Name;Section;length_m;invert_up_m;invert_down_m;formula;coef;flow\n"
        "A 1;rect-cm:100,50,0;80,5;104,00;103,20;manning;0,013;0,12\n\n"
        "A2;circle-mm:500;120;103,2;102,6;Pvc;;0,15\n",
        // "," with a quoted section and a quote in a name, columns in another order, loss_k
        "flow,coef,formula,invert_down_m,invert_up_m,length_m,section,name,ground_down_m,loss_k\n"
        "0.2,0.16,chezy,101.7,102,150,\"trap-cm:100,50,30\",\"tratto \"\"B\"\"\",103,0.5\n",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const auto original = reachesOf(file);
        ASSERT_TRUE(std::holds_alternative<std::vector<ProfileReach>>(original))
            << std::get<std::string>(original);
        const std::string written = profileLineCsv(cellsOf(file));
        const auto again = reachesOf(written);
        ASSERT_TRUE(std::holds_alternative<std::vector<ProfileReach>>(again))
            << written << std::get<std::string>(again);
        expectSameReaches(std::get<std::vector<ProfileReach>>(original),
                          std::get<std::vector<ProfileReach>>(again));
        const std::string header = written.substr(0, written.find('\n'));
        const char separator = file.find(';') < file.find('\n') ? ';' : ',';
        std::string expected;
        for (const std::string_view column : ProfileLineColumns) {
            expected += (expected.empty() ? "" : std::string(1, separator)) + std::string(column);
        }
        EXPECT_EQ(header, expected);
    }
}

// The grid's rows are read with a decimal comma or point alike and refused naming the row the
// window gives; a file's rows are named by their lines, blank lines counted.
TEST(ProfileLineCells, RefusalsNameTheRow) {
    ProfileLineCells grid;
    grid.decimalComma = true;
    grid.rows.push_back(
        {"A1", "circle-mm:500", "80", "104,0", "103.2", "manning", "0,013", "0.12"});
    grid.rows.push_back(
        {"A2", "circle-mm:500", "1x0", "103.2", "102.6", "manning", "0.013", "0.1"});
    grid.lines = {1, 2};
    const auto refused = profileReaches(SectionCatalogue{}, grid, {});
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_EQ(std::get<std::string>(refused), "riga 2: length_m non numerico!");
    grid.rows[1][2] = "120";
    const auto read = profileReaches(SectionCatalogue{}, grid, {});
    ASSERT_TRUE(std::holds_alternative<std::vector<ProfileReach>>(read));
    EXPECT_EQ(std::get<std::vector<ProfileReach>>(read)[0].invertUp, 104.0);

    const ProfileLineCells file =
        cellsOf("name,section,length_m,invert_up_m,invert_down_m,formula,coef,flow\n\n"
                "A,circle-mm:500,80,104,103,manning,0.013,0.12\n");
    EXPECT_EQ(file.lines, std::vector<long>{3});
    EXPECT_EQ(file.rows[0][10], "");
    std::istringstream missing("name,section,length_m\n");
    const auto noColumns = readProfileLineCells(missing);
    ASSERT_TRUE(std::holds_alternative<std::string>(noColumns));
    EXPECT_EQ(std::get<std::string>(noColumns), "riga 1: manca la colonna invert_up_m");
}

TEST(ProfileLineCells, ASpreadsheetsCopyIsCutAtTabsAndLineBreaks) {
    using Rows = std::vector<std::vector<std::string>>;
    const std::pair<std::string, Rows> cases[] = {
        {"A1\tcircle-mm:500\t80\r\nA2\t\t120\r\n",
         {{"A1", "circle-mm:500", "80"}, {"A2", "", "120"}}},
        {"104,5", {{"104,5"}}},
        {"a\tb\n\nc\n\n", {{"a", "b"}, {""}, {"c"}}},
        {"", {}},
    };
    for (const auto& [text, rows] : cases) {
        EXPECT_EQ(tabSeparatedCells(text), rows) << text;
    }
}

} // namespace
