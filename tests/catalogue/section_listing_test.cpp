#include "catalogue/section_listing.h"

#include <gtest/gtest.h>

#include "base/language.h"
#include "support/aligned_columns.h"

using namespace varenzo;

namespace {

// 624 pipes: code 1 the PVC 250 SN8 of series 1, code 2 a long designation, code 3 a pipe
// whose series was never loaded, the rest a plain PE pipe of series 2.
SectionCatalogue pipeCatalogue() {
    SectionCatalogue tables;
    tables.series = {{"PVC-U fognatura SN8", 0, 0, 0, 0}, {"PE100 PN 10", 0, 0, 0, 0}};
    tables.pipes.assign(PipeCount, {"PE 110", 110.0, 96.8, 2});
    tables.pipes[0] = {"PVC 250 SN8", 250.0, 235.4, 1};
    tables.pipes[1] = {"ACC 273.05 STD", 273.1, 254.1, 2};
    tables.pipes[2] = {"ORFANO", 100.0, 90.0, 7};
    return tables;
}

std::vector<std::string> lineTexts(const std::vector<SectionListLine>& lines) {
    std::vector<std::string> result;
    for (const auto& line : lines) {
        result.push_back(line.text);
    }
    return result;
}

std::vector<int> codes(const std::vector<SectionListLine>& lines) {
    std::vector<int> result;
    for (const auto& line : lines) {
        result.push_back(line.code);
    }
    return result;
}

} // namespace

TEST(ArchiveListing, OvoidsAreTwoHeaderLinesAndNineColumnedLines) {
    const auto lines = archiveListing(SectionCatalogue{}, ArchiveViewerMode::Ovoids);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "codice  descrizione  larghezza   altezza      Area    Raggio ovoide");
    EXPECT_EQ(lines[1], "                     cm          cm           cmq     cm  ");
    // the code that --section ovoid:CODE takes, then the ovoid's columns
    const std::string& first = lines[2];
    ASSERT_EQ(first.size(), 60u);
    EXPECT_EQ(first.substr(0, 8), "     1  ");
    EXPECT_EQ(first.substr(8, 12), "30x45       ");
    EXPECT_EQ(first.substr(20, 10), "      30.0");
    EXPECT_EQ(first.substr(30, 10), "      45.0");
    // the full area of the egg, 4.5941 r²: 1033.7 cm² for r = 15 cm, 13897.2 for r = 55 cm
    EXPECT_EQ(first.substr(40, 10), "      1034");
    EXPECT_EQ(first.substr(50, 10), "      15.0");
    EXPECT_EQ(lines[5], "     4  60x90             60.0      90.0      4135      30.0");
    EXPECT_EQ(lines[10], "     9  110x165          110.0     165.0     13897      55.0");
}

TEST(ArchiveListing, PipesAreThreeHeaderLinesAndOneLinePerCode) {
    const auto lines = archiveListing(pipeCatalogue(), ArchiveViewerMode::Pipes);
    ASSERT_EQ(lines.size(), 627u);
    // Each column apart from the next: the code that --section pipe:CODE takes, the whole
    // name, the sizes, two blanks, the series.
    EXPECT_EQ(lines[0], "codice  tubazione             diametro  diametro   spessore  serie ");
    EXPECT_EQ(lines[1], "                               esterno   interno");
    EXPECT_EQ(lines[2], "                                    mm        mm         mm");
    EXPECT_EQ(lines[3],
              "     1  PVC 250 SN8              250.0     235.4       7.30  PVC-U fognatura SN8");
    EXPECT_EQ(lines[4], "     2  ACC 273.05 STD           273.1     254.1       9.50  PE100 PN 10");
    EXPECT_EQ(lines[5],
              "     3  ORFANO                   100.0      90.0       5.00  "); // no series 7
    EXPECT_EQ(lines[626],
              "   624  PE 110                   110.0      96.8       6.60  PE100 PN 10");
}

TEST(ArchiveListing, WithoutPipesOrWithoutAModeListsOnlyWhatExists) {
    EXPECT_EQ(archiveListing(SectionCatalogue{}, ArchiveViewerMode::Pipes).size(), 3u);
    EXPECT_TRUE(archiveListing(pipeCatalogue(), ArchiveViewerMode::None).empty());
}

TEST(SectionList, OvoidsAndPipesListEveryEntryUnderTheirHeader) {
    const auto ovoids = sectionListLines(SectionCatalogue{}, SectionFamily::Ovoid);
    ASSERT_EQ(ovoids.size(), 10u);
    EXPECT_EQ(ovoids[0].text, "codice   Largh X altezza");
    EXPECT_EQ(ovoids[0].code, 0);
    EXPECT_EQ(ovoids[1].text, "  1     30x45");
    EXPECT_EQ(ovoids[9].text, "  9     110x165");
    EXPECT_EQ(ovoids[9].code, 9);

    const auto pipes = sectionListLines(pipeCatalogue(), SectionFamily::Pipe);
    ASSERT_EQ(pipes.size(), 625u);
    // the whole name, never cut, the inner diameter under its header, then the series
    EXPECT_EQ(pipes[0].text, "codice   tubazione            D int[mm]  serie ");
    EXPECT_EQ(pipes[1].text, "  1      PVC 250 SN8              235.4  PVC-U fognatura SN8");
    EXPECT_EQ(pipes[2].text, "  2      ACC 273.05 STD           254.1  PE100 PN 10");
    EXPECT_EQ(pipes[3].text, "  3      ORFANO                    90.0  ");
    EXPECT_EQ(pipes[624].text, "624      PE 110                    96.8  PE100 PN 10");
    EXPECT_EQ(pipes[624].code, 624);
    EXPECT_EQ(pipes[1].text.find("235.4") + 5, pipes[0].text.find("]") + 1);

    EXPECT_EQ(lineTexts(sectionListLines(SectionCatalogue{}, SectionFamily::Pipe)),
              std::vector<std::string>{pipes[0].text});
}

TEST(SectionList, ChannelsNarrowerThan1cmAreLeftOut) {
    SectionCatalogue tables;
    tables.rectangular[0] = {100, 50, 0};
    tables.rectangular[1] = {50, 80, 0};
    tables.rectangular[3] = {100, 50, 10}; // code 3 stays 0 wide
    tables.rectangular[4] = {1, 5, 0};
    tables.rectangular[5] = {0.5, 5, 0};
    tables.trapezoidal[6] = {1000, 500, 45};

    const auto rectangular = sectionListLines(tables, SectionFamily::Rectangular);
    EXPECT_EQ(codes(rectangular), (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(rectangular[0].text, "codice   Largh X altezza");
    EXPECT_EQ(rectangular[3].text, "  4      100.0X 50.0");
    EXPECT_EQ(rectangular[4].text, "  5        1.0X  5.0");

    const auto trapezoidal = sectionListLines(tables, SectionFamily::Trapezoidal);
    EXPECT_EQ(lineTexts(trapezoidal),
              (std::vector<std::string>{"codice   Largh X altezza", "  7      1000.0X500.0"}));
}

TEST(SectionList, SpecialSectionsWithoutANameAreLeftOut) {
    SectionCatalogue tables;
    tables.special[1].name = "Ferro di cavallo 200";
    tables.special[4].name = "U";
    tables.special[0].rows[0] = {10, 50, 300}; // rows but no name
    const auto lines = sectionListLines(tables, SectionFamily::Special);
    EXPECT_EQ(lineTexts(lines),
              (std::vector<std::string>{"Codice   Descrizione ", "  2      Ferro di cavallo 200",
                                        "  5      U                   "}));
    EXPECT_EQ(codes(lines), (std::vector<int>{0, 2, 5}));
}

// The chooser's lists in English keep the columns of the Italian ones, header and entries.
TEST(SectionList, EnglishKeepsTheColumns) {
    SectionCatalogue tables = pipeCatalogue();
    tables.rectangular[3] = {100, 50, 0};
    tables.trapezoidal[6] = {1000, 500, 45};
    tables.special[1].name = "Ferro di cavallo 200";
    for (const SectionFamily family :
         {SectionFamily::Ovoid, SectionFamily::Rectangular, SectionFamily::Trapezoidal,
          SectionFamily::Pipe, SectionFamily::Special}) {
        setLanguage(Language::Italian);
        const auto italian = lineTexts(sectionListLines(tables, family));
        setLanguage(Language::English);
        const auto english = lineTexts(sectionListLines(tables, family));
        ASSERT_EQ(italian.size(), english.size());
        EXPECT_NE(italian[0], english[0]);
        for (std::size_t i = 0; i < italian.size(); ++i) {
            EXPECT_EQ(alignmentProblem(italian[i], english[i]), "") << italian[i] << "\n"
                                                                    << english[i];
        }
    }
    setLanguage(Language::Italian);
}
