#include "catalogue/archive_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "base/number_format.h"
#include "base/text_encoding.h"
#include "base/texts.h"
#include "support/scratch_directory.h"

using namespace varenzo;

namespace {

// A program state whose directory is a fresh scratch directory.
class Archives : public ::testing::Test {
  protected:
    Archives() { state.ProgramDirectory = dir.directory(); }

    ScratchDirectory dir;
    CatalogueState state;
    RecordingMessageSink messages;
};

// The message for a missing archive: prefix and path joined with nothing between them.
std::string missingMessage(std::string_view prefix, const std::string& path) {
    return std::string(prefix) + path + " non esiste!";
}

std::array<ChannelGridRow, ChannelCount> gridOf(std::vector<ChannelGridRow> filled) {
    std::array<ChannelGridRow, ChannelCount> rows;
    rows.fill({"   0.0", "   0.0", "   0.0"});
    std::copy(filled.begin(), filled.end(), rows.begin());
    return rows;
}

} // namespace

TEST(ValueLines, DecimalLinesReadTheirLeadingNumber) {
    const std::string longLine = std::string(79, ' ') + "12";
    struct Case {
        std::string line;
        double value;
    } cases[] = {
        {"315,5", 315.5}, {"  250", 250}, {"235.4", 235.4},  {"-1.5e2", -150}, {"+3", 3},
        {".5", 0.5},      {"1,5E+1", 15}, {"", 0},           {"   ", 0},       {"abc", 0},
        {"inf", 0},       {"nan", 0},     {"12.5 mm", 12.5}, {"7e", 7},        {"1e999", 0},
        {"+-3", 0},       {longLine, 1}, // only the first 80 characters count
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(readDecimalLine(c.line), c.value) << '"' << c.line << '"';
    }
}

TEST(ValueLines, WholeNumberLinesKeepLeadingDigitsModulo65536) {
    struct Case {
        const char* line;
        std::uint16_t value;
    } cases[] = {
        {"70000", 4464},
        {"12.7", 12},
        {"50.0", 50},
        {"  50.0", 50},
        {"7 cm", 7},
        {"", 0},
        {"abc", 0},
        {"-5", 0},
        {"+5", 0},
        {"65535", 65535},
        {"65536", 0},
        {"\t 42", 42},
        // Far more digits than 16 bits hold wrap instead of overflowing.
        {"123456789012", static_cast<std::uint16_t>(123456789012ULL % 65536)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readWholeNumberLine(c.line), c.value) << '"' << c.line << '"';
    }
}

TEST(ValueLines, StorableWholeNumbersAreThoseThatReadBackAsTyped) {
    struct Case {
        const char* cell;
        bool storable;
    } cases[] = {
        {"50", true},    {"  50.0", true}, {" 50.00 ", true}, {"0", true},     {"", true},
        {"   ", true},   {"65535", true},  {"007", true},     {"12.7", false}, {"abc", false},
        {"-5", false},   {"70000", false}, {"65536", false},  {"1e2", false},  {"+5", false},
        {"50,0", false}, {"5 0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isStorableWholeNumber(c.cell, ChannelValueMax), c.storable)
            << '"' << c.cell << '"';
        if (c.storable) {
            // The promise behind the check: what is stored reads back as the typed number.
            const auto typed = parseDecimal(c.cell, false).value_or(0.0);
            EXPECT_EQ(readWholeNumberLine(c.cell), typed) << '"' << c.cell << '"';
        }
    }
}

TEST(ValueLines, SpecialValuesHoldWhatTheirSevenCharactersWrite) {
    struct Case {
        const char* line;
        std::uint32_t value;
    } cases[] = {
        {"  70000", 70000}, {"9999999", 9999999},        {"  65536", 65536}, {"12.7", 12}, {"", 0},
        {"-5", 0},          {"4294967295", 4294967295u}, {"4294967296", 0}, // beyond 32 bits:
                                                                            // unreadable
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readSpecialValueLine(c.line), c.value) << '"' << c.line << '"';
    }
    EXPECT_TRUE(isStorableWholeNumber("  70000", SpecialValueMax));
    EXPECT_TRUE(isStorableWholeNumber("9999999", SpecialValueMax));
    EXPECT_FALSE(isStorableWholeNumber("10000000", SpecialValueMax));
    EXPECT_FALSE(isStorableWholeNumber("70000", ChannelValueMax));
}

TEST_F(Archives, PipeTableShortFileStillGives624CodesTheMissingOnesEmpty) {
    dir.copyFixture("tubazioni_10.txt", "tubazioni.txt");
    loadPipeTable(state, messages);

    EXPECT_TRUE(messages.messages.empty());
    const auto& pipes = state.SectionTables.pipes;
    ASSERT_EQ(pipes.size(), 624u);
    EXPECT_EQ(pipes[0].name, "PVC 250 SN8");
    EXPECT_DOUBLE_EQ(pipes[0].outerDiameter, 250.0);
    EXPECT_DOUBLE_EQ(pipes[0].innerDiameter, 235.4);
    EXPECT_EQ(pipes[0].series, 1);
    // A Windows-1252 name longer than 20 characters, decimal commas, a unit after the number
    // and a series number beyond 16 bits.
    EXPECT_EQ(pipes[1].name, "Grès DN200 classe 16");
    EXPECT_DOUBLE_EQ(pipes[1].outerDiameter, 315.5);
    EXPECT_DOUBLE_EQ(pipes[1].innerDiameter, 300.2);
    EXPECT_EQ(pipes[1].series, 4464);
    EXPECT_EQ(pipes[9].name, "GS DN600 K9");
    EXPECT_DOUBLE_EQ(pipes[9].innerDiameter, 615.2);
    for (std::size_t i = 10; i < pipes.size(); ++i) {
        EXPECT_TRUE(pipes[i].name.empty()) << "code " << i + 1;
        EXPECT_EQ(pipes[i].outerDiameter, 0.0) << "code " << i + 1;
        EXPECT_EQ(pipes[i].innerDiameter, 0.0) << "code " << i + 1;
        EXPECT_EQ(pipes[i].series, 0) << "code " << i + 1;
    }
}

TEST_F(Archives, PipeTableReadsTheSameWhateverTheLineEndsAndAByteOrderMark) {
    dir.copyFixture("tubazioni_10.txt", "tubazioni.txt");
    const std::string crlf = dir.read("tubazioni.txt");
    loadPipeTable(state, messages);
    const std::vector<PipeSection> expected = state.SectionTables.pipes;
    ASSERT_EQ(expected[1].name, "Grès DN200 classe 16");

    auto replaced = [&](std::string_view by) {
        std::string out;
        for (std::size_t i = 0; i < crlf.size(); ++i) {
            if (crlf.compare(i, 2, "\r\n") == 0) {
                out += by;
                ++i;
            } else {
                out += crlf[i];
            }
        }
        return out;
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"LF", replaced("\n")},
        {"CR", replaced("\r")},
        {"BOM and CR LF, names in UTF-8", "\xEF\xBB\xBF" + cp1252ToUtf8(crlf)},
        {"BOM and LF", "\xEF\xBB\xBF" + cp1252ToUtf8(replaced("\n"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("tubazioni.txt", c.bytes);
        state.SectionTables.pipes.clear();
        loadPipeTable(state, messages);
        EXPECT_TRUE(messages.messages.empty());
        ASSERT_EQ(state.SectionTables.pipes.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(state.SectionTables.pipes[i].name, expected[i].name) << i;
            EXPECT_EQ(state.SectionTables.pipes[i].innerDiameter, expected[i].innerDiameter) << i;
            EXPECT_EQ(state.SectionTables.pipes[i].series, expected[i].series) << i;
        }
    }
}

TEST_F(Archives, PipeWithANegativeDiameterReadsEmptyAndItsLineIsNamed) {
    // Pipe 2's inner diameter, line 7, and pipe 3's outer one, line 10.
    dir.write("tubazioni.txt", "PVC 250\r\n250\r\n235,4\r\n1\r\n"
                               "Guasto\r\n315\r\n-300\r\n2\r\n"
                               "Altro\r\n-1e5\r\n90\r\n3\r\n"
                               "PE 90\r\n90\r\n79.2\r\n2\r\n");
    loadPipeTable(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{dir.file("tubazioni.txt") +
                                       ": dimensione impossibile (negativa o non finita) alla "
                                       "riga 7, la voce resta vuota!"});
    const auto& pipes = state.SectionTables.pipes;
    ASSERT_EQ(pipes.size(), 624u);
    EXPECT_EQ(pipes[0].name, "PVC 250");
    EXPECT_DOUBLE_EQ(pipes[0].innerDiameter, 235.4);
    for (int code : {2, 3}) {
        const PipeSection& bad = pipes[code - 1];
        EXPECT_TRUE(bad.name.empty()) << code;
        EXPECT_EQ(bad.outerDiameter, 0.0) << code;
        EXPECT_EQ(bad.innerDiameter, 0.0) << code;
        EXPECT_EQ(bad.series, 0) << code;
    }
    EXPECT_EQ(pipes[3].name, "PE 90");
    EXPECT_DOUBLE_EQ(pipes[3].innerDiameter, 79.2);
}

TEST_F(Archives, WhatIsNotARegularFileIsRefusedAsMissingWithoutReading) {
    // Reading a FIFO nobody writes would wait for ever; /dev/zero would never end.
    ASSERT_EQ(::mkfifo(dir.file("tubazioni.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("serietubi.txt"));
    std::filesystem::create_symlink("/dev/null", dir.file("speciali.txt"));
    std::filesystem::create_symlink("/dev/zero", dir.file("rettangolari.txt"));
    std::filesystem::create_symlink("/dev/zero", dir.file("rilevate.txt"));
    state.SectionTables.special[0].name = "prima";
    loadArchives(state, messages);
    EXPECT_EQ(messages.messages,
              (std::vector<std::string>{missingMessage("il file:", dir.file("tubazioni.txt")),
                                        missingMessage("il file:", dir.file("serietubi.txt")),
                                        missingMessage("il file:", dir.file("rettangolari.txt")),
                                        missingMessage("il file:", dir.file("speciali.txt")),
                                        missingMessage("il file:", dir.file("rilevate.txt"))}));
    EXPECT_TRUE(state.SectionTables.pipes.empty());
    EXPECT_TRUE(state.SectionTables.series.empty());
    EXPECT_EQ(state.SectionTables.special[0].name, "prima");
}

TEST_F(Archives, AReadThatFailsIsReportedNotTakenAsAnEmptyFile) {
    // A regular file whose reading fails at once: byte 0 of the process's memory.
    std::filesystem::create_symlink("/proc/self/mem", dir.file("speciali.txt"));
    state.SectionTables.special[0].name = "prima";
    loadSpecialSections(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{dir.file("speciali.txt") + ": " +
                                       std::string(text(TextId::SystemIoError))});
    EXPECT_EQ(state.SectionTables.special[0].name, "prima");
}

TEST_F(Archives, PipeSeriesEmptyLineAfterTheLastRecordMakesOneMoreEmptySeries) {
    dir.copyFixture("serietubi_3.txt", "serietubi.txt");
    loadPipeSeries(state, messages);

    const auto& series = state.SectionTables.series;
    ASSERT_EQ(series.size(), 4u);
    EXPECT_EQ(series[0].name, "PVC-U fognatura SN8 SDR 34 EN 1401, tubi"); // first 40
    EXPECT_DOUBLE_EQ(series[0].decimal1, 110.0);
    EXPECT_DOUBLE_EQ(series[0].decimal2, 630.0);
    EXPECT_EQ(series[0].whole1, 8);
    EXPECT_EQ(series[1].whole2, 10);
    EXPECT_EQ(series[2].name, "Ghisa sferoidale K9");
    EXPECT_EQ(series[3].name, "");
    EXPECT_EQ(series[3].decimal1, 0.0);
    EXPECT_EQ(series[3].whole2, 0);
}

TEST_F(Archives, PipeSeriesRecordsBeyondTheHundredthAreNotStored) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 105; ++n) {
        lines.insert(lines.end(), {"serie " + std::to_string(n), "1", "2", "3", "4"});
    }
    dir.write("serietubi.txt", joinCp1252Lines(lines));
    loadPipeSeries(state, messages);

    ASSERT_EQ(state.SectionTables.series.size(), 100u);
    EXPECT_EQ(state.SectionTables.series.back().name, "serie 100");
}

TEST_F(Archives, ChannelFilesEditorRecordsReadAsWholeNumbers) {
    dir.copyFixture("rettangolari_editor.txt", "rettangolari.txt");
    dir.copyFixture("rettangolari_editor.txt", "trapezia.txt");
    loadChannelTables(state, messages);

    EXPECT_TRUE(messages.messages.empty());
    for (const auto* table : {&state.SectionTables.rectangular, &state.SectionTables.trapezoidal}) {
        // Lines are b, alfa, h max: not the order of the record's fields.
        EXPECT_EQ((*table)[0].width, 50.0);
        EXPECT_EQ((*table)[0].sideAngle, 30.0);
        EXPECT_EQ((*table)[0].maxDepth, 80.0);
        EXPECT_EQ((*table)[1].width, 120.0);
        EXPECT_EQ((*table)[1].maxDepth, 200.0);
        EXPECT_EQ((*table)[2].width, 0.0); // past the end of the short file
    }
}

TEST_F(Archives, ChannelFilesSavedGridTextIsWrittenVerbatimAndReadBackByTheLineRules) {
    const auto rows = gridOf({{"  50.0", "  30.0", "  80.0"}, {"12.7", "", "abc"}});
    ASSERT_EQ(saveChannelFile(state, SectionEditorMode::Trapezoidal, rows), std::nullopt);
    ASSERT_EQ(saveChannelFile(state, SectionEditorMode::Rectangular,
                              gridOf({{" 100.0", "   0.0", "  50.0"}})),
              std::nullopt);

    const auto lines = splitLines(dir.read("trapezia.txt"));
    ASSERT_EQ(lines.size(), 300u);
    EXPECT_EQ(lines[0], "  50.0");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "abc");
    EXPECT_EQ(dir.read("trapezia.txt").substr(0, 8), "  50.0\r\n");

    loadChannelTables(state, messages);
    EXPECT_TRUE(messages.messages.empty());
    const auto& trapezoidal = state.SectionTables.trapezoidal;
    EXPECT_EQ(trapezoidal[0].width, 50.0);
    EXPECT_EQ(trapezoidal[0].sideAngle, 30.0);
    EXPECT_EQ(trapezoidal[0].maxDepth, 80.0);
    EXPECT_EQ(trapezoidal[1].width, 12.0); // the fraction typed is lost
    EXPECT_EQ(trapezoidal[1].sideAngle, 0.0);
    EXPECT_EQ(trapezoidal[1].maxDepth, 0.0);
    EXPECT_EQ(state.SectionTables.rectangular[0].width, 100.0);
    EXPECT_EQ(state.SectionTables.rectangular[0].maxDepth, 50.0);
}

TEST_F(Archives, SpecialSectionsWrittenTableReadsBackTheSame) {
    auto& special = state.SectionTables.special;
    special[0].name = "Ferro di cavallo 200"; // 20 characters, kept whole
    special[0].rows[0] = {10, 127, 837};
    special[0].rows[19] = {200, 653, 33173};
    special[7].name = "Sezione è";
    special[7].rows[3] = {65535, 0, 1};
    special[8].rows[0] = {500, 70000, 9999999}; // 999.9999 m², beyond 16 bits
    special[49].name = "ultima";
    special[49].rows[19] = {1, 2, 3};
    ASSERT_EQ(saveSpecialSections(state), std::nullopt);

    const auto lines = splitLines(dir.read("speciali.txt"));
    ASSERT_EQ(lines.size(), 3050u);
    EXPECT_EQ(lines[0], "     10");
    EXPECT_EQ(lines[2], "    837");
    EXPECT_EQ(lines[3000], "Ferro di cavallo 200");
    EXPECT_EQ(lines[3007], utf8ToCp1252("Sezione è"));

    CatalogueState read;
    read.ProgramDirectory = dir.directory();
    loadSpecialSections(read, messages);
    EXPECT_TRUE(messages.messages.empty());
    for (int s = 0; s < SpecialCount; ++s) {
        EXPECT_EQ(read.SectionTables.special[s].name, special[s].name) << "section " << s + 1;
        for (int r = 0; r < SpecialRowCount; ++r) {
            const SpecialPoint& a = read.SectionTables.special[s].rows[r];
            const SpecialPoint& b = special[s].rows[r];
            EXPECT_TRUE(a.depth == b.depth && a.perimeter == b.perimeter && a.area == b.area)
                << "section " << s + 1 << " row " << r + 1;
        }
    }
}

TEST_F(Archives, SpecialSectionsRefuseOnSaveOnlyWhatSevenCharactersCannotHold) {
    state.SectionTables.special[0].name = "prima";
    ASSERT_EQ(saveSpecialSections(state), std::nullopt);
    const std::string before = dir.read("speciali.txt");
    state.SectionTables.special[6].rows[3] = {500, 900, 10000000};
    EXPECT_EQ(saveSpecialSections(state),
              "valore non intero da 0 a 9999999 alla riga 4 della sezione speciale 7!");
    EXPECT_EQ(dir.read("speciali.txt"), before);
}

TEST_F(Archives, ChannelAnglesThatMakeNoSectionAreToldByLineAndKept) {
    std::vector<std::string> lines(300, "0");
    lines[3] = "100"; // code 2: b
    lines[4] = "95";  // alfa
    lines[5] = "50";  // h max
    lines[10] = "90"; // code 4's alfa, a later one
    dir.write("rettangolari.txt", joinCp1252Lines(lines));
    dir.copyFixture("rettangolari_editor.txt", "trapezia.txt");
    loadChannelTables(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{dir.file("rettangolari.txt") +
                                       ": angolo alfa fuori dai limiti alla riga 5!"});
    // kept for the editor to show and mend; the calculation refuses it
    EXPECT_EQ(state.SectionTables.rectangular[1].sideAngle, 95.0);
    EXPECT_EQ(state.SectionTables.trapezoidal[0].sideAngle, 30.0);
}

TEST_F(Archives, SavedIntoTheUsersFolderAndReadFromThereAfterwards) {
    dir.copyFixture("rettangolari_editor.txt", "rettangolari.txt");
    dir.copyFixture("rettangolari_editor.txt", "trapezia.txt");
    const std::string delivered = dir.read("rettangolari.txt");
    ScratchDirectory home;
    state.UserDirectory = home.file("dati/varenzo"); // made by the first save

    ASSERT_EQ(
        saveChannelFile(state, SectionEditorMode::Rectangular, gridOf({{"  77", "  0", "  33"}})),
        std::nullopt);
    state.SectionTables.special[4].name = "dell'utente";
    ASSERT_EQ(saveSpecialSections(state), std::nullopt);

    EXPECT_EQ(dir.read("rettangolari.txt"), delivered);
    EXPECT_FALSE(std::filesystem::exists(dir.file("speciali.txt")));
    CatalogueState read;
    read.ProgramDirectory = state.ProgramDirectory;
    read.UserDirectory = state.UserDirectory;
    loadChannelTables(read, messages);
    loadSpecialSections(read, messages);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(read.SectionTables.rectangular[0].width, 77.0);
    EXPECT_EQ(read.SectionTables.rectangular[0].maxDepth, 33.0);
    EXPECT_EQ(read.SectionTables.trapezoidal[0].width, 50.0); // the program's copy
    EXPECT_EQ(read.SectionTables.special[4].name, "dell'utente");
}

TEST_F(Archives, SpecialSectionsNameWithALineBreakKeepsEveryLaterNameInItsPlace) {
    auto& special = state.SectionTables.special;
    special[4].name = "prima\nseconda";
    special[5].name = "sesta";
    special[49].name = "cinquantesima";
    ASSERT_EQ(saveSpecialSections(state), std::nullopt);
    EXPECT_EQ(splitLines(dir.read("speciali.txt")).size(), 3050u);
    loadSpecialSections(state, messages);
    EXPECT_EQ(special[4].name, "prima seconda");
    EXPECT_EQ(special[5].name, "sesta");
    EXPECT_EQ(special[49].name, "cinquantesima");
}

TEST_F(Archives, SpecialSectionsNamesKeepTheBytesWindows1252LeavesUndefined) {
    state.SectionTables.special[0].name = "uno";
    ASSERT_EQ(saveSpecialSections(state), std::nullopt);
    // Names written by another program with the five bytes that have no character.
    std::string bytes = dir.read("speciali.txt");
    const std::string odd = "x\x81\x8D\x8F\x90\x9D\xE8";
    bytes.replace(bytes.find("uno"), 3, odd);
    ASSERT_EQ(writeFileAtomically(dir.file("speciali.txt"), bytes), std::nullopt);
    loadSpecialSections(state, messages);
    ASSERT_EQ(saveSpecialSections(state), std::nullopt);
    EXPECT_EQ(dir.read("speciali.txt"), bytes);
}

TEST_F(Archives, SpecialSectionsLongNameIsReadAsItsFirst20Characters) {
    state.SectionTables.special[2].name = "Sezione speciale numero 3"; // 25 characters
    ASSERT_EQ(saveSpecialSections(state), std::nullopt);
    loadSpecialSections(state, messages);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(state.SectionTables.special[2].name, "Sezione speciale num");
}

TEST_F(Archives, MissingFilesAreNamedInTheMessageAndLeaveTheTablesAsTheyWere) {
    struct Case {
        const char* missing;
        std::function<void(CatalogueState&, MessageSink&)> load;
        const char* prefix;
    } cases[] = {
        {"tubazioni.txt", loadPipeTable, "il file:"},
        {"serietubi.txt", loadPipeSeries, "il file:"},
        {"speciali.txt", loadSpecialSections, "il file:"},
        {"rettangolari.txt", loadChannelTables, "il file:"},
    };
    for (const auto& c : cases) {
        state.SectionTables.special[0].name = "prima";
        state.SectionTables.rectangular[0].width = 7;
        state.SectionTables.trapezoidal[0].width = 9;
        RecordingMessageSink messages;
        c.load(state, messages);
        EXPECT_EQ(messages.messages,
                  std::vector<std::string>{missingMessage(c.prefix, dir.file(c.missing))});
        EXPECT_TRUE(state.SectionTables.pipes.empty());
        EXPECT_TRUE(state.SectionTables.series.empty());
        EXPECT_EQ(state.SectionTables.special[0].name, "prima");
        EXPECT_EQ(state.SectionTables.rectangular[0].width, 7);
        EXPECT_EQ(state.SectionTables.trapezoidal[0].width, 9);
    }
}

TEST_F(Archives, MissingFilesMissingRectangularFileLeavesTheTrapezoidalOneUnread) {
    dir.copyFixture("rettangolari_editor.txt", "trapezia.txt");
    loadChannelTables(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{missingMessage("il file:", dir.file("rettangolari.txt"))});
    EXPECT_EQ(state.SectionTables.trapezoidal[0].width, 0.0);

    // The other way round the rectangular table is read before the message.
    std::filesystem::rename(dir.file("trapezia.txt"), dir.file("rettangolari.txt"));
    messages.messages.clear();
    loadChannelTables(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{missingMessage("il file:", dir.file("trapezia.txt"))});
    EXPECT_EQ(state.SectionTables.rectangular[0].width, 50.0);
    EXPECT_EQ(state.SectionTables.trapezoidal[0].width, 0.0);
}

TEST_F(Archives, UnreadableFilesAreReportedWithTheSystemsReasonAndLeaveTheTableAlone) {
    // A socket exists but cannot be opened for reading, whoever runs the test.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir.file("tubazioni.txt");
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    loadPipeTable(state, messages);
    ::close(fd);

    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].rfind(path + ": ", 0), 0u) << messages.messages[0];
    EXPECT_GT(messages.messages[0].size(), path.size() + 2);
    EXPECT_TRUE(state.SectionTables.pipes.empty());
}

TEST_F(Archives, WritersReadOnlyFileFailsWithAnErrorAndStaysWhole) {
    state.SectionTables.special[0].name = "nuova";
    struct Case {
        const char* file;
        std::function<std::optional<std::string>()> save;
    } cases[] = {
        {"speciali.txt", [&] { return saveSpecialSections(state); }},
        {"rettangolari.txt",
         [&] { return saveChannelFile(state, SectionEditorMode::Rectangular, gridOf({})); }},
        {"trapezia.txt",
         [&] { return saveChannelFile(state, SectionEditorMode::Trapezoidal, gridOf({})); }},
    };
    for (const auto& c : cases) {
        const std::string old = "contenuto precedente\r\n";
        dir.write(c.file, old);
        ASSERT_EQ(::chmod(dir.file(c.file).c_str(), 0444), 0);
        const auto error = c.save();
        ASSERT_TRUE(error.has_value()) << c.file;
        EXPECT_NE(error->find(dir.file(c.file)), std::string::npos) << *error;
        EXPECT_EQ(dir.read(c.file), old) << c.file;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.directory()),
                                std::filesystem::directory_iterator()),
                  &c - cases + 1)
            << "no temporary file is left behind";
    }
}

// A file far larger than any archive (16 MB) is refused before it is read into memory.
TEST_F(Archives, AFileAboveTheSizeLimitIsRefusedUnread) {
    const std::string path = dir.file("tubazioni.txt");
    { std::ofstream(path, std::ios::binary) << "1\r\n"; }
    std::filesystem::resize_file(path, InputFileLimit + 1); // sparse: no disk is spent on it
    loadPipeTable(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{path + std::string(text(TextId::FileTooLarge))});
    EXPECT_TRUE(state.SectionTables.pipes.empty());
}
