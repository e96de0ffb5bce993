/*
 * Exercises readRtf and loadRtfFile, which turn RTF bytes into an RtfDocument whose blocks are
 * either paragraphs of formatted runs or tables of rows of cells. The helpers flatten a document
 * into text lines so a whole reading can be compared as one string, and pick out its tables. The
 * tests cover formatting and escapes, tables, groups a word processor adds that must stay hidden,
 * code pages, truncated and hostile input, size limits, refusal of non-RTF input, and the
 * coefficient documents shipped with the program, whose values must read back through
 * takeCoefficient.
 */
#include "reference/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "base/atomic_file.h"
#include "reference/coefficient_choice.h"

using namespace varenzo;

namespace {

// VARENZO_TEST_DIR is a string literal joined at compile time; the trailing slash lets fixture
// names be appended directly.
const std::string FixtureDir = VARENZO_TEST_DIR "/reference/fixtures/";

// A missing fixture fails the current test through EXPECT_TRUE yet returns an empty string, so the
// test goes on and fails on its content instead of stopping.
std::string fixture(const std::string& name) {
    auto bytes = readWholeFile(FixtureDir + name);
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
}

// Joins the runs' text and drops all formatting.
std::string paragraphText(const RtfParagraph& p) {
    std::string out;
    for (const auto& run : p.runs) {
        out += run.text;
    }
    return out;
}

// The document as lines: a paragraph's text, or a table row as "| cell | cell |" with the
// paragraphs of a cell joined by " / ".
std::string describe(const RtfDocument& doc) {
    std::string out;
    for (const auto& block : doc.blocks) {
        if (const auto* p = std::get_if<RtfParagraph>(&block)) {
            out += paragraphText(*p) + "\n";
            continue;
        }
        // Any block that is not a paragraph is taken to be a table; std::get throws if it is not.
        for (const auto& row : std::get<RtfTable>(block).rows) {
            out += "|";
            for (const auto& cell : row.cells) {
                std::string text;
                for (const auto& p : cell.paragraphs) {
                    // The separator goes only between paragraphs, so a cell holding "A2" and
                    // "seconda riga" gives "A2 / seconda riga", and an empty cell prints as "|
                    // |".
                    text += (text.empty() ? "" : " / ") + paragraphText(p);
                }
                out += " " + text + " |";
            }
            out += "\n";
        }
    }
    return out;
}

// The pointers point into doc and are valid only while doc lives unchanged.
std::vector<const RtfTable*> tables(const RtfDocument& doc) {
    std::vector<const RtfTable*> out;
    for (const auto& block : doc.blocks) {
        if (const auto* t = std::get_if<RtfTable>(&block)) {
            out.push_back(t);
        }
    }
    return out;
}

// A failed parse reports its error message and yields an empty document, whose description is the
// empty string.
RtfDocument read(std::string_view bytes) {
    std::string error;
    auto doc = readRtf(bytes, &error);
    EXPECT_TRUE(doc) << error;
    return doc.value_or(RtfDocument{});
}

} // namespace

TEST(RtfReader, KeepsCharacterFormatAndDecodesEscapes) {
    RtfDocument doc = read(fixture("formatted.rtf"));
    EXPECT_EQ(describe(doc), "Normale grassetto e corsivo grande.\n"
                             "Velocità € γ e 😀 fine\na capo\tx\n"
                             "sottolineato no {x}\\\u00A0y\n");
    // There are three blocks but four newlines in the text above, so the "\n" after "fine" belongs
    // inside the second paragraph's text rather than starting a new paragraph.
    ASSERT_EQ(doc.blocks.size(), 3u);

    struct Expected {
        const char* text;
        bool bold, italic, underline;
        double points;
    };
    // A new run starts wherever the formatting changes, so "corsivo grande" is one run, italic at
    // 14 points, between two plain runs at 10 points.
    const Expected first[] = {{"Normale ", false, false, false, 10},
                              {"grassetto", true, false, false, 10},
                              {" e ", false, false, false, 10},
                              {"corsivo grande", false, true, false, 14},
                              {".", false, false, false, 10}};
    const auto& runs = std::get<RtfParagraph>(doc.blocks[0]).runs;
    ASSERT_EQ(runs.size(), std::size(first));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, first[i].text);
        EXPECT_EQ(runs[i].bold, first[i].bold) << i;
        EXPECT_EQ(runs[i].italic, first[i].italic) << i;
        EXPECT_EQ(runs[i].underline, first[i].underline) << i;
        EXPECT_EQ(runs[i].pointSize, first[i].points) << i;
    }
    // The third paragraph splits into an underlined run followed by a run that is not underlined.
    const auto& third = std::get<RtfParagraph>(doc.blocks[2]).runs;
    ASSERT_EQ(third.size(), 2u);
    EXPECT_TRUE(third[0].underline);
    EXPECT_FALSE(third[1].underline);
}

TEST(RtfReader, ReadsTablesBetweenParagraphs) {
    RtfDocument doc = read(fixture("table.rtf"));
    EXPECT_EQ(describe(doc), "Prima\n"
                             "| A1 | B1 |\n"
                             "| A2 / seconda riga |  |\n"
                             "Dopo\n");
    auto found = tables(doc);
    ASSERT_EQ(found.size(), 1u);
    const RtfTable& table = *found[0];
    // Each row keeps its own right edges, so the second row's last edge (4500) can differ from the
    // first row's (4000).
    EXPECT_EQ(table.rows[0].cellRightEdges, (std::vector<int>{2000, 4000}));
    EXPECT_EQ(table.rows[1].cellRightEdges, (std::vector<int>{2000, 4500}));
    EXPECT_TRUE(table.rows[0].cells[0].paragraphs[0].runs[0].bold);
    // This is why describe prints the empty second cell of the second row as "|  |".
    EXPECT_EQ(table.rows[1].cells[1].paragraphs.size(), 1u); // an empty cell has one paragraph
}

TEST(RtfReader, SkipsWhatAWordProcessorAddsAndKeepsTheText) {
    RtfDocument doc = read(fixture("wordprocessor.rtf"));
    EXPECT_EQ(describe(doc), "Titolo della prova\n"
                             "Vedi il sito e pagina 1.\n"
                             "| Materiale | n |\n"
                             "| Gres | 0.013 |\n"
                             "Fine  testo\u2022\tpunto.\n");
    const auto& title = std::get<RtfParagraph>(doc.blocks[0]).runs;
    ASSERT_EQ(title.size(), 1u);
    EXPECT_TRUE(title[0].bold);
    EXPECT_EQ(title[0].pointSize, 12.0);
    // The link's visible text survives as its own underlined run, while its field instruction is
    // dropped: the damaged-input test requires that "HYPERLINK" never appears.
    const auto& link = std::get<RtfParagraph>(doc.blocks[1]).runs;
    ASSERT_GE(link.size(), 2u);
    EXPECT_EQ(link[1].text, "il sito");
    EXPECT_TRUE(link[1].underline);
}

// Each "\'" escape is a byte in the document's code page: 1251 and 1252 give one character per
// byte, a missing or unknown page reads as 1252, and 932 joins two escaped bytes into one
// character.
TEST(RtfReader, DecodesTheDocumentsCodePage) {
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1251 \'e4\'e0})", "да"},
        {R"({\rtf1\ansi\ansicpg1252 \'e4\'80})", "ä€"},
        {R"({\rtf1\ansi \'e8})", "è"},                 // 1252 when the document names none
        {R"({\rtf1\ansi\ansicpg99999999 \'e8})", "è"}, // one iconv lacks reads as 1252
        {R"({\rtf1\ansi\ansicpg932 \'82\'a0})", "あ"}, // double-byte: two escapes, one character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(read(c.rtf)), std::string(c.text) + "\n") << c.rtf;
    }
}

TEST(RtfReader, SurvivesDamagedInput) {
    // Every truncation of a real-looking document reads, and never shows what it skips.
    for (const char* name : {"wordprocessor.rtf", "table.rtf", "formatted.rtf"}) {
        const std::string whole = fixture(name);
        // read() expects success, so every prefix of five bytes or more, as long as "{\rtf", must
        // parse; the inner loop also requires that words shown in no reading stay hidden when a
        // cut leaves a group unclosed.
        for (std::size_t n = 5; n <= whole.size(); ++n) {
            const std::string text = describe(read(std::string_view(whole).substr(0, n)));
            for (const char* hidden :
                 {"Tabella", "Mario", "HYPERLINK", "Times", "nascosto", "nota a", "intestazione",
                  "riservata", "Arial", "LibreOffice"}) {
                ASSERT_EQ(text.find(hidden), std::string::npos) << name << " cut at " << n;
            }
        }
    }

    // A nesting 100000 groups deep must not bring the reader down; the expected "a b" shows that
    // the "x" at the bottom is dropped.
    const std::string deep =
        "{\\rtf1 a" + std::string(100000, '{') + "x" + std::string(100000, '}') + " b}";
    const std::string huge = "{\\rtf1 {\\fs99999999999999999999 grande}"
                             "\\u-99999999999999?{\\uc99999999999 \\u65 perso} ok"
                             "{\\pict\\bin99999999999 resto";
    struct Case {
        std::string rtf;
        std::string text;
    } cases[] = {
        {"{\\rtf1 a}}}}} dopo", "a\n"},
        {"{\\rtf1 {{{a", "a\n"},
        {"{\\rtf1 {\\b a\\par b", "a\nb\n"},
        {"{\\rtf1 \\'", ""},
        {"{\\rtf1 \\'4", "4\n"},
        {"{\\rtf1 \\u", ""},
        {"{\\rtf1 \\trowd\\cellx1000\\intbl a\\cell b", "| a | b |\n"},
        {deep, "a b\n"},
        {huge, "grandeA ok\n"},
        {"{\\rtf1 \\u-10179?x}", "\uFFFDx\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(read(c.rtf)), c.text) << c.rtf.substr(0, 60);
    }
    const auto big = std::get<RtfParagraph>(read(huge).blocks[0]).runs[0];
    // The overflowing \fs value is clamped to 1638 points instead of wrapping or failing.
    EXPECT_EQ(big.pointSize, 1638.0);
}

// Each case overshoots one limit: 30000 rows against 10000, 2000 cells against 256 per row, 100
// edges × 60000 rows = 6,000,000 against 2 << 20 = 2,097,152 records, 24 MiB of text against 16
// MiB, and 4 Mi runs or paragraphs against 2 Mi records.
TEST(RtfReader, DamagedHugeTablesStopAtTheLimitsAndShowWhatCameBefore) {
    auto repeated = [](std::string_view piece, std::size_t times) {
        std::string out;
        out.reserve(piece.size() * times);
        for (std::size_t i = 0; i < times; ++i) {
            out += piece;
        }
        return out;
    };
    const std::string head = "{\\rtf1 Titolo\\par\\trowd";
    struct Case {
        const char* what;
        std::string rtf;
    } cases[] = {
        {"rows", head + "\\cellx100" + repeated("\\intbl a\\cell\\row ", 30000)},
        {"cells",
         head + repeated("\\cellx100", 2000) + repeated("\\intbl a\\cell", 2000) + "\\row"},
        {"edges copied into every row",
         head + repeated("\\cellx1", 100) + repeated("\\intbl\\cell\\row", 60000)},
        {"cells of empty rows", head + repeated("\\intbl\\cell", 300) + repeated("\\row", 50000)},
        {"text", "{\\rtf1 Titolo\\par " + std::string(24 << 20, 'x')},
        {"runs", "{\\rtf1 Titolo\\par " + repeated("\\b a\\b0 a", 2 << 20)},
        {"paragraphs", "{\\rtf1 Titolo\\par " + repeated("\\par", 4 << 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RtfDocument doc = read(c.rtf);
        ASSERT_FALSE(doc.blocks.empty());
        // Text before the overflow survives in every case, so a limit truncates the document
        // instead of discarding it.
        EXPECT_EQ(paragraphText(std::get<RtfParagraph>(doc.blocks[0])), "Titolo");
        std::size_t rows = 0;
        std::size_t text = 0;
        // Records count blocks, runs, cells and right edges alike, since each costs memory however
        // small it is.
        std::size_t records = doc.blocks.size();
        auto count = [&](const RtfParagraph& p) {
            records += p.runs.size();
            for (const auto& run : p.runs) {
                text += run.text.size();
            }
        };
        for (const auto& block : doc.blocks) {
            if (const auto* p = std::get_if<RtfParagraph>(&block)) {
                count(*p);
                continue;
            }
            for (const auto& row : std::get<RtfTable>(block).rows) {
                ++rows;
                EXPECT_LE(row.cells.size(), 256u);
                EXPECT_LE(row.cellRightEdges.size(), 256u);
                records += row.cells.size() + row.cellRightEdges.size();
                for (const auto& cell : row.cells) {
                    for (const auto& p : cell.paragraphs) {
                        count(p);
                    }
                }
            }
        }
        EXPECT_LE(rows, 10000u);
        EXPECT_LE(text, 16u << 20);
        EXPECT_LE(records, 2u << 20); // each takes a few bytes at least
        // As far as it goes: the document is read up to the limit, not dropped.
        EXPECT_GT(text + records, 200u);
    }
}

// Empty text, plain text, a misspelled control word and a missing opening brace are all refused,
// each with an error message.
TEST(RtfReader, RefusesWhatIsNotRtfAndNamesTheFile) {
    for (const char* bytes : {"", "   ", "Velocità: testo semplice", "{\\rtx1 a}", "rtf1"}) {
        std::string error;
        EXPECT_FALSE(readRtf(bytes, &error)) << bytes;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // A UTF-8 byte order mark and leading whitespace before "{\rtf1" are accepted.
    EXPECT_TRUE(readRtf("\xEF\xBB\xBF\r\n {\\rtf1 a}", &error));

    const std::string missing = FixtureDir + "assente.rtf";
    EXPECT_FALSE(loadRtfFile(missing, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    // A C++ source file and a directory both fail to load as RTF, and each error names the path it
    // was given.
    const std::string notRtf = FixtureDir + "../rtf_reader_test.cpp";
    EXPECT_FALSE(loadRtfFile(notRtf, &error));
    EXPECT_NE(error.find(notRtf), std::string::npos) << error;
    EXPECT_FALSE(loadRtfFile(FixtureDir, &error));
    EXPECT_NE(error.find(FixtureDir), std::string::npos) << error;
}

// Reads the Bazin and Manning documents in both languages from VARENZO_DATA_DIR and checks that
// their tables have a two-cell heading row and two-cell data rows at 10 points.
TEST(DeliveredDocuments, HoldTablesOfCoefficientsTheViewerAccepts) {
    struct Case {
        const char* file;
        const char* valueHeading;
        const char* material;
        const char* value;
        const char* materialHeading;
        const char* symbols; // words of the line under the formula
    } cases[] = {
        {"bazin.rtf", "gamma [m^1/2]", "Muratura di pietrame", "0.46", "Materiale / Descrizione",
         "velocità media"},
        {"manning.rtf", "n [s/m^1/3]", "Gres ceramico", "0.011 ÷ 0.015", "Materiale / Descrizione",
         "velocità media"},
        {"bazin_en.rtf", "gamma [m^1/2]", "Rubble masonry", "0.46", "Material / Description",
         "mean velocity"},
        {"manning_en.rtf", "n [s/m^1/3]", "Vitrified clay", "0.011 ÷ 0.015",
         "Material / Description", "mean velocity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        auto doc = loadRtfFile(std::string(VARENZO_DATA_DIR "/") + c.file, &error);
        ASSERT_TRUE(doc) << error;
        const std::string text = describe(*doc);
        EXPECT_NE(text.find(c.symbols), std::string::npos);
        EXPECT_NE(text.find(std::string("| ") + c.material + " | " + c.value + " |"),
                  std::string::npos)
            << text;

        auto found = tables(*doc);
        // Each document holds at least two tables of at least five rows, the first of which is the
        // heading.
        ASSERT_GE(found.size(), 2u);
        for (const RtfTable* table : found) {
            ASSERT_GE(table->rows.size(), 5u);
            const auto& heading = table->rows[0].cells;
            ASSERT_EQ(heading.size(), 2u);
            EXPECT_EQ(paragraphText(heading[0].paragraphs[0]), c.materialHeading);
            EXPECT_EQ(paragraphText(heading[1].paragraphs[0]), c.valueHeading);
            for (std::size_t r = 1; r < table->rows.size(); ++r) {
                const auto& cells = table->rows[r].cells;
                ASSERT_EQ(cells.size(), 2u);
                for (const auto& cell : cells) {
                    for (const auto& run : cell.paragraphs[0].runs) {
                        EXPECT_EQ(run.pointSize, 10.0); // the viewer's Courier New 10
                    }
                }
                // Each bound of a range, typed as it stands, is the value taken.
                const std::string value = paragraphText(cells[1].paragraphs[0]);
                // A range such as "0.011 ÷ 0.015" splits at its first and last spaces into "0.011"
                // and "0.015"; a single value such as "0.46" has no space, so find and rfind
                // return npos, and both pieces are the whole string.
                for (const std::string& bound :
                     {value.substr(0, value.find(' ')), value.substr(value.rfind(' ') + 1)}) {
                    // Every bound must be positive and read back unchanged through the Manning
                    // table, so none falls back to 0.1.
                    EXPECT_DOUBLE_EQ(takeCoefficient(bound, CoefficientTableMode::Manning)
                                         .value()
                                         .RoughnessCoefficient,
                                     std::stod(bound))
                        << bound;
                    EXPECT_GT(std::stod(bound), 0.0);
                }
            }
        }
    }
}

// The Strickler, Kutter and wall roughness documents, in both languages, each show a known row,
// and each bound in their tables reads back unchanged under that document's own table mode.
TEST(RtfReader, TheEuropeanFormulasTablesGiveTheirCoefficientsToTheField) {
    const struct {
        const char* file;
        CoefficientTableMode table;
        const char* row; // one row's material and value, as the viewer shows them
    } cases[] = {
        {"strickler.rtf", CoefficientTableMode::Strickler, "| Gres ceramico | 67 ÷ 90 |"},
        {"strickler_en.rtf", CoefficientTableMode::Strickler, "| Vitrified clay | 67 ÷ 90 |"},
        {"kutter.rtf", CoefficientTableMode::Kutter,
         "| Calcestruzzo ordinario, fognature in esercizio | 0.35 |"},
        {"kutter_en.rtf", CoefficientTableMode::Kutter,
         "| Ordinary concrete, sewers in service | 0.35 |"},
        {"scabrezza.rtf", CoefficientTableMode::WallRoughness,
         "| Fognature per acque nere, valore di progetto | 1.5 |"},
        {"roughness_en.rtf", CoefficientTableMode::WallRoughness,
         "| Foul sewers, design value | 1.5 |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        auto doc = loadRtfFile(std::string(VARENZO_DATA_DIR "/") + c.file, &error);
        ASSERT_TRUE(doc) << error;
        EXPECT_NE(describe(*doc).find(c.row), std::string::npos) << describe(*doc);
        for (const RtfTable* table : tables(*doc)) {
            // Row 0 is the heading, so value cells are read from row 1 onward, with bounds split
            // as in the test above.
            for (std::size_t r = 1; r < table->rows.size(); ++r) {
                const std::string value = paragraphText(table->rows[r].cells[1].paragraphs[0]);
                for (const std::string& bound :
                     {value.substr(0, value.find(' ')), value.substr(value.rfind(' ') + 1)}) {
                    EXPECT_DOUBLE_EQ(takeCoefficient(bound, c.table).value().RoughnessCoefficient,
                                     std::stod(bound))
                        << bound;
                }
            }
        }
    }
}
