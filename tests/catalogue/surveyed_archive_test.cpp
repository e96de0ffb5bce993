// "rilevate.txt" and the editor's page of points: what is saved reads back the same, what
// makes no section is refused by line or by cell.
#include <gtest/gtest.h>

#include "base/text_encoding.h"
#include "base/texts.h"
#include "catalogue/archive_files.h"
#include "catalogue/section_description.h"
#include "catalogue/section_listing.h"
#include "catalogue/surveyed_editor_grid.h"
#include "support/scratch_directory.h"

using namespace varenzo;

namespace {

class SurveyedArchive : public ::testing::Test {
  protected:
    SurveyedArchive() { state.ProgramDirectory = dir.directory(); }

    CatalogueState reloaded() {
        CatalogueState read;
        read.ProgramDirectory = dir.directory();
        loadSurveyedSections(read, messages);
        return read;
    }

    ScratchDirectory dir;
    CatalogueState state;
    RecordingMessageSink messages;
};

TEST_F(SurveyedArchive, SavedSectionsReadBackTheSameInTheirCodes) {
    auto& table = state.SectionTables.surveyed;
    table[0] = {"Fiume Serio è golena",
                SurveyedShape({{0, 3.25, 0.06}, {1.0 / 3.0, 0.1, 0.035}, {9.5, 2.4, 0}})};
    // code 2 free, code 3 after it
    table[2].name = "Fosso 40 caratteri ................ fine";
    std::vector<SurveyPoint> points;
    for (int i = 0; i < SurveyPointsMax; ++i) {
        points.push_back({i * 0.1, std::abs(i - 100) * 0.01 - 1e-7, 0.03});
    }
    table[2].shape = SurveyedShape(points);
    ASSERT_EQ(
        saveArchive(state, texts::SurveyedFile, surveyedFileLines(state.SectionTables.surveyed)),
        std::nullopt);

    const std::string bytes = dir.read("rilevate.txt");
    const auto lines = splitLines(bytes);
    ASSERT_EQ(lines.size(), 2u + 3u + 2u + 2u + 200u);
    EXPECT_EQ(lines[0], utf8ToCp1252("Fiume Serio è golena"));
    EXPECT_EQ(lines[1], "3");
    EXPECT_EQ(lines[2], "0;3.25;0.06");
    EXPECT_EQ(lines[5], "");  // the free entry: no name
    EXPECT_EQ(lines[6], "0"); // and no points
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              std::count(bytes.begin(), bytes.end(), '\r'));

    const CatalogueState read = reloaded();
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(read.SectionTables.surveyed, table);
    EXPECT_EQ(describeSection(read.SectionTables, static_cast<int>(SectionFamily::Surveyed), 3),
              "Rilevata codice: 3  =Fosso 40 caratteri ................ fine");
    const auto list = sectionListLines(read.SectionTables, SectionFamily::Surveyed);
    ASSERT_EQ(list.size(), 3u); // the header and the two named sections
    EXPECT_EQ(list[1].code, 1);
    EXPECT_EQ(list[2].code, 3);
}

TEST_F(SurveyedArchive, DecimalCommasAndBlanksReadAsTheUserWroteThem) {
    dir.write("rilevate.txt", "Canale\r\n3\r\n0;1,5;0,025\r\n 2,25 ; 0 ;0,025\r\n6;1.5;0\r\n");
    const CatalogueState read = reloaded();
    EXPECT_TRUE(messages.messages.empty());
    const std::vector<SurveyPoint> expected = {{0, 1.5, 0.025}, {2.25, 0, 0.025}, {6, 1.5, 0}};
    EXPECT_EQ(read.SectionTables.surveyed[0].shape.points(), expected);
}

// A section that cannot be read is left empty, its line named, and the sections after it are
// read: its point lines, however many the count says, are passed over to the next name.
TEST_F(SurveyedArchive, ASectionThatCannotBeReadIsLeftEmptyAndTheNextOnesAreRead) {
    const std::string next = "B\r\n3\r\n0;1;1\r\n1;0;1\r\n2;1;1\r\n";
    const std::string points3 = "0;1;0.03\r\n1;0;0.03\r\n2;1;0.03\r\n";
    struct Case {
        std::string file;
        std::string problem;
    };
    const Case cases[] = {
        {"A\r\n3\r\n0;1;0.03\r\n1;0;0.03\r\n0.5;1;0.03\r\n" + next,
         "riga 2: sezione rilevata: la progressiva torna indietro al punto 3"},
        {"A\r\n3\r\n0;1;0.03\r\n1;0\r\n2;1;0.03\r\n" + next,
         "riga 4: \"1;0\" riga di punto non leggibile (x;z;n)"},
        {"A\r\n2\r\n0;1;0.03\r\n1;0;0.03\r\n" + next,
         "riga 2, numero di punti: \"2\" una sezione rilevata ha da 3 a 200 punti!"},
        {"A\r\n2\r\n" + points3 + "3;1;0.03\r\n" + next,
         "riga 2, numero di punti: \"2\" una sezione rilevata ha da 3 a 200 punti!"},
        {"A\r\n5\r\n" + points3 + next,
         "riga 2, numero di punti: \"5\" ma le righe di punti sono 3"},
        {"A\r\n3\r\n" + points3 + "3;1;0.03\r\n4;2;0.03\r\n" + next,
         "riga 2, numero di punti: \"3\" ma le righe di punti sono 5"},
        {"A\r\n3 punti\r\n" + points3 + next,
         "riga 2, numero di punti: \"3 punti\" non è un numero"},
        {"A\r\n12.7\r\n" + points3 + next,
         "riga 2, numero di punti: \"12.7\" non è un numero intero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dir.write("rilevate.txt", c.file);
        messages.messages.clear();
        const CatalogueState read = reloaded();
        EXPECT_EQ(messages.messages,
                  std::vector<std::string>{"il file " + dir.file("rilevate.txt") +
                                           " ha righe che non si leggono (le loro voci restano "
                                           "vuote):\n" +
                                           c.problem});
        EXPECT_EQ(read.SectionTables.surveyed[0], SurveyedSection{});
        EXPECT_EQ(read.SectionTables.surveyed[1].name, "B");
        EXPECT_EQ(read.SectionTables.surveyed[1].shape.points().size(), 3u);
    }
}

TEST_F(SurveyedArchive, MissingFileIsToldAndLeavesTheTableAsItWas) {
    state.SectionTables.surveyed[0].name = "prima";
    loadSurveyedSections(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"il file:" + dir.file("rilevate.txt") + " non esiste!"});
    EXPECT_EQ(state.SectionTables.surveyed[0].name, "prima");
}

TEST(SurveyedEditorPage, CellsAndPointsThatMakeNoSectionAreRefusedAtTheirCell) {
    struct Case {
        std::vector<GridRow> rows;
        GridCell cell;
        std::string message;
    };
    const Case cases[] = {
        {{{"0", "1", "0.03"}, {"1", "0,5", "0.03"}, {"2", "uno", "0.03"}},
         {3, 2},
         "valore non numerico alla riga 3, colonna z [m]!"},
        {{{"0", "1", "0.03"}, {"1", "0", "0.03"}, {"0.5", "1", "0.03"}},
         {3, 1},
         "sezione rilevata: la progressiva torna indietro al punto 3"},
        {{{"0", "1", "0.03"}, {"1", "0", "-1"}, {"2", "1", "0.03"}},
         {2, 3},
         "sezione rilevata: scabrezza fuori dai limiti al punto 2"},
        {{{"0", "1", "0.03"}, {"1", "0", "0.03"}},
         {1, 1},
         "una sezione rilevata ha da 3 a 200 punti!"},
    };
    for (const Case& c : cases) {
        const auto page = readSurveyedPage(c.rows);
        const auto* refusal = std::get_if<SurveyedPageRefusal>(&page);
        ASSERT_NE(refusal, nullptr) << c.message;
        EXPECT_EQ(refusal->cell, c.cell);
        EXPECT_EQ(refusal->message, c.message);
    }
    // a page without rows is a free entry; a good one reads with its decimal commas
    EXPECT_TRUE(std::get<std::vector<SurveyPoint>>(readSurveyedPage({})).empty());
    const std::vector<GridRow> good = {{"0", "1", "0.03"}, {"1,5", "0", "0,03"}, {"3", "1", "0"}};
    const std::vector<SurveyPoint> expected = {{0, 1, 0.03}, {1.5, 0, 0.03}, {3, 1, 0}};
    EXPECT_EQ(std::get<std::vector<SurveyPoint>>(readSurveyedPage(good)), expected);
}

TEST(SurveyedEditorPage, ShownPointsReadBackExactly) {
    const SurveyPoint p{1.0 / 3.0, -0.1, 0.035};
    const GridRow row = surveyPointRow(p);
    const std::vector<GridRow> rows = {row, {"1", "0", "0.03"}, {"2", "1", "0"}};
    const auto page = readSurveyedPage(rows);
    ASSERT_TRUE(std::holds_alternative<std::vector<SurveyPoint>>(page));
    EXPECT_EQ(std::get<std::vector<SurveyPoint>>(page)[0], p);
}

} // namespace
