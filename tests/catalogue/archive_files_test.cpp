#include "catalogue/archive_files.h"

#include <gmock/gmock.h>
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

    std::optional<std::string> saveChannels(SectionEditorMode mode,
                                            const std::array<ChannelGridRow, ChannelCount>& rows) {
        return saveArchive(state, editorArchive(mode), channelFileLines(rows));
    }
    std::optional<std::string> saveSpecial() {
        return saveArchive(state, texts::SpecialFile,
                           specialFileLines(state.SectionTables.special));
    }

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

// A value line holds its number and nothing else; what is not a number, a fraction where a
// whole number is stored and a number out of range are told apart, never read as another
// number.
TEST(ValueLines, DecimalLinesReadOnlyANumber) {
    const std::string longLine = std::string(79, ' ') + "12";
    struct Case {
        std::string line;
        double value;
        ValueFault fault;
    } cases[] = {
        {"315,5", 315.5, ValueFault::None},   {"  250 ", 250, ValueFault::None},
        {"235.4", 235.4, ValueFault::None},   {"-1.5e2", -150, ValueFault::None},
        {"+3", 3, ValueFault::None},          {".5", 0.5, ValueFault::None},
        {"1,5E+1", 15, ValueFault::None},     {"", 0, ValueFault::None},
        {"   ", 0, ValueFault::None},         {"abc", 0, ValueFault::NotANumber},
        {"B92.2", 0, ValueFault::NotANumber}, {"inf", 0, ValueFault::NotANumber},
        {"nan", 0, ValueFault::NotANumber},   {"12.5 mm", 0, ValueFault::NotANumber},
        {"7e", 0, ValueFault::NotANumber},    {"1e999", 0, ValueFault::OutOfRange},
        {"+-3", 0, ValueFault::NotANumber},   {"1.2.3", 0, ValueFault::NotANumber},
        {longLine, 1, ValueFault::None}, // only the first 80 characters count
    };
    for (const auto& c : cases) {
        const LineValue<double> read = readDecimalLine(c.line);
        EXPECT_DOUBLE_EQ(read.value, c.value) << '"' << c.line << '"';
        EXPECT_EQ(read.fault, c.fault) << '"' << c.line << '"';
    }
}

TEST(ValueLines, WholeNumberLinesAreRefusedRatherThanCutOrWrapped) {
    struct Case {
        const char* line;
        std::uint16_t value;
        ValueFault fault;
    } cases[] = {
        {"70000", 0, ValueFault::OutOfRange},
        {"65536", 0, ValueFault::OutOfRange},
        {"123456789012", 0, ValueFault::OutOfRange},
        {"-5", 0, ValueFault::OutOfRange},
        {"12.7", 0, ValueFault::NotWhole},
        {"7 cm", 0, ValueFault::NotANumber},
        {"abc", 0, ValueFault::NotANumber},
        {"+5", 0, ValueFault::NotANumber},
        {"5 0", 0, ValueFault::NotANumber},
        {"50,0", 0, ValueFault::NotANumber},
        {"50.0", 50, ValueFault::None},
        {"  50.0", 50, ValueFault::None},
        {"  50.00 ", 50, ValueFault::None},
        {"", 0, ValueFault::None},
        {"65535", 65535, ValueFault::None},
        {"\t 42", 42, ValueFault::None},
        {"007", 7, ValueFault::None},
    };
    for (const auto& c : cases) {
        const LineValue<std::uint16_t> read = readWholeNumberLine(c.line);
        EXPECT_EQ(read.value, c.value) << '"' << c.line << '"';
        EXPECT_EQ(read.fault, c.fault) << '"' << c.line << '"';
        // An editor cell is storable exactly when it reads back as typed.
        EXPECT_EQ(isStorableWholeNumber(c.line, ChannelValueMax), c.fault == ValueFault::None)
            << c.line;
        if (c.fault == ValueFault::None) {
            EXPECT_EQ(read.value, parseDecimal(c.line, false).value_or(0.0)) << c.line;
        }
    }
}

TEST(ValueLines, SpecialValuesHoldWhatTheirSevenCharactersWrite) {
    struct Case {
        const char* line;
        std::uint32_t value;
        ValueFault fault;
    } cases[] = {
        {"  70000", 70000, ValueFault::None},    {"9999999", 9999999, ValueFault::None},
        {"  65536", 65536, ValueFault::None},    {"", 0, ValueFault::None},
        {"10000000", 0, ValueFault::OutOfRange}, {"4294967296", 0, ValueFault::OutOfRange},
        {"-5", 0, ValueFault::OutOfRange},       {"12.7", 0, ValueFault::NotWhole},
        {"7 cm", 0, ValueFault::NotANumber},
    };
    for (const auto& c : cases) {
        const LineValue<std::uint32_t> read = readSpecialValueLine(c.line);
        EXPECT_EQ(read.value, c.value) << '"' << c.line << '"';
        EXPECT_EQ(read.fault, c.fault) << '"' << c.line << '"';
        EXPECT_EQ(isStorableWholeNumber(c.line, SpecialValueMax), c.fault == ValueFault::None)
            << c.line;
    }
    EXPECT_FALSE(isStorableWholeNumber("70000", ChannelValueMax));
}

TEST_F(Archives, PipeTableShortFileStillGives624CodesTheMissingOnesEmpty) {
    dir.copyFixture("tubazioni_10.txt", "tubazioni.txt");
    loadPipeTable(state, messages);

    // Pipe 2 has a unit after its inner diameter and a series number beyond 16 bits: both lines
    // are named, and the pipe stays empty rather than taking a number nobody wrote.
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{
                  "il file " + dir.file("tubazioni.txt") +
                  " ha righe che non si leggono (le loro voci restano vuote):\n"
                  "riga 7, diametro interno (mm): \" 300,2 mm\" non è un numero\n"
                  "riga 8, numero della serie: \"70000\" è fuori dall'intervallo 0–65535"});
    const auto& pipes = state.SectionTables.pipes;
    ASSERT_EQ(pipes.size(), 624u);
    EXPECT_EQ(pipes[0].name, "PVC 250 SN8");
    EXPECT_DOUBLE_EQ(pipes[0].outerDiameter, 250.0);
    EXPECT_DOUBLE_EQ(pipes[0].innerDiameter, 235.4);
    EXPECT_EQ(pipes[0].series, 1);
    EXPECT_EQ(pipes[1], PipeSection{});
    EXPECT_EQ(pipes[2].name, "PE 90 SDR17");
    EXPECT_EQ(pipes[9].name, "GS DN600 K9");
    EXPECT_DOUBLE_EQ(pipes[9].innerDiameter, 615.2);
    for (std::size_t i = 10; i < pipes.size(); ++i) {
        EXPECT_EQ(pipes[i], PipeSection{}) << "code " << i + 1;
    }
}

TEST_F(Archives, PipeTableReadsTheSameWhateverTheLineEndsAndAByteOrderMark) {
    dir.copyFixture("tubazioni_10.txt", "tubazioni.txt");
    const std::string crlf = dir.read("tubazioni.txt");
    loadPipeTable(state, messages);
    const std::vector<PipeSection> expected = state.SectionTables.pipes;
    ASSERT_EQ(expected[2].name, "PE 90 SDR17");
    messages.messages.clear();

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
        ASSERT_EQ(messages.messages.size(), 1u); // pipe 2, as with CR LF
        messages.messages.clear();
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
              std::vector<std::string>{
                  "il file " + dir.file("tubazioni.txt") +
                  " ha righe che non si leggono (le loro voci restano vuote):\n"
                  "riga 7, diametro interno (mm): \"-300\" dimensione impossibile (negativa o "
                  "non finita)\n"
                  "riga 10, diametro esterno (mm): \"-1e5\" dimensione impossibile (negativa o "
                  "non finita)"});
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

TEST_F(Archives, WhatIsNotARegularFileIsRefusedWithoutReading) {
    // Reading a FIFO nobody writes would wait for ever; /dev/zero would never end.
    ASSERT_EQ(::mkfifo(dir.file("tubazioni.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("serietubi.txt"));
    std::filesystem::create_symlink("/dev/null", dir.file("speciali.txt"));
    std::filesystem::create_symlink("/dev/zero", dir.file("rettangolari.txt"));
    std::filesystem::create_symlink("/dev/zero", dir.file("rilevate.txt"));
    dir.copyFixture("rettangolari_editor.txt", "trapezia.txt");
    state.SectionTables.special[0].name = "prima";
    loadArchives(state, messages);
    std::string expected;
    for (const char* name :
         {"tubazioni.txt", "serietubi.txt", "rettangolari.txt", "speciali.txt", "rilevate.txt"}) {
        expected += (expected.empty() ? "" : "\n\n") + dir.file(name) + ": non è un file";
    }
    EXPECT_EQ(messages.messages, std::vector<std::string>{expected});
    EXPECT_TRUE(state.SectionTables.pipes.empty());
    EXPECT_TRUE(state.SectionTables.series.empty());
    EXPECT_EQ(state.SectionTables.special[0].name, "prima");
    EXPECT_EQ(state.SectionTables.trapezoidal[0].width, 50.0);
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
    ASSERT_EQ(saveChannels(SectionEditorMode::Trapezoidal, rows), std::nullopt);
    ASSERT_EQ(
        saveChannels(SectionEditorMode::Rectangular, gridOf({{" 100.0", "   0.0", "  50.0"}})),
        std::nullopt);

    const auto lines = splitLines(dir.read("trapezia.txt"));
    ASSERT_EQ(lines.size(), 300u);
    EXPECT_EQ(lines[0], "  50.0");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "abc");
    EXPECT_EQ(dir.read("trapezia.txt").substr(0, 8), "  50.0\r\n");

    // A cell that does not read back as a whole number is named, and its channel left empty.
    loadChannelTables(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"il file " + dir.file("trapezia.txt") +
                                       " ha righe che non si leggono (le loro voci restano "
                                       "vuote):\nriga 4, b (cm): \"12.7\" non è un numero "
                                       "intero\nriga 6, h max[cm]: \"abc\" non è un numero"});
    const auto& trapezoidal = state.SectionTables.trapezoidal;
    EXPECT_EQ(trapezoidal[0].width, 50.0);
    EXPECT_EQ(trapezoidal[0].sideAngle, 30.0);
    EXPECT_EQ(trapezoidal[0].maxDepth, 80.0);
    EXPECT_EQ(trapezoidal[1], ChannelSection{});
    EXPECT_EQ(state.SectionTables.rectangular[0].width, 100.0);
    EXPECT_EQ(state.SectionTables.rectangular[0].maxDepth, 50.0);
}

TEST_F(Archives, SpecialSectionsWrittenTableReadsBackTheSame) {
    auto& special = state.SectionTables.special;
    special[0].name = "Ferro di cavallo 200"; // 20 characters, kept whole
    special[0].rows[0] = {10, 127, 837};
    special[0].rows[19] = {200, 653, 33173};
    special[7].name = "Sezione è";
    special[7].rows[3] = {65535, 1, 1};
    special[8].rows[0] = {500, 70000, 9999999}; // 999.9999 m², beyond 16 bits
    special[49].name = "ultima";
    special[49].rows[19] = {1, 2, 3};
    ASSERT_EQ(saveSpecial(), std::nullopt);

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

// A row in use with an empty or zero value (a perimeter left out beside an area) makes no
// section: the section is refused naming the line and the column, the others are read.
TEST_F(Archives, ASpecialRowInUseWithAnEmptyValueRefusesItsSection) {
    auto& special = state.SectionTables.special;
    special[1].name = "buona";
    special[1].rows[0] = {10, 127, 837};
    special[2].name = "senza perimetro";
    special[2].rows[0] = {10, 127, 837};
    special[2].rows[4] = {30, 0, 5000};
    ASSERT_EQ(saveSpecial(), std::nullopt);
    CatalogueState read;
    read.ProgramDirectory = dir.directory();
    loadSpecialSections(read, messages);
    ASSERT_EQ(messages.messages.size(), 1u);
    // section 3, row 5, its perimeter: line (2 * 20 + 4) * 3 + 2
    EXPECT_THAT(messages.messages[0], testing::HasSubstr("riga 134, perimetro[cm]: "));
    EXPECT_THAT(messages.messages[0], testing::HasSubstr("valore vuoto o zero"));
    EXPECT_EQ(read.SectionTables.special[1].name, "buona");
    EXPECT_EQ(read.SectionTables.special[2].name, "");
    EXPECT_EQ(read.SectionTables.special[2].rows[0].depth, 0u);
}

TEST_F(Archives, SpecialSectionsRefuseOnSaveOnlyWhatSevenCharactersCannotHold) {
    state.SectionTables.special[6].rows[3] = {500, 900, SpecialValueMax};
    EXPECT_EQ(unstorableSpecialValue(state.SectionTables.special), std::nullopt);
    state.SectionTables.special[6].rows[3] = {500, 900, 10000000};
    EXPECT_EQ(unstorableSpecialValue(state.SectionTables.special),
              "valore non intero da 0 a 9999999 alla riga 4 della sezione speciale 7!");
}

TEST_F(Archives, SpecialValuesBeyondSevenCharactersAreNamedAndTheirSectionLeftEmpty) {
    std::vector<std::string> lines(3050, "      0");
    lines[0] = "  70000"; // section 1, row 1: depth, beyond 16 bits
    lines[1] = "    900"; // its perimeter and area: a row in use holds all three
    lines[2] = "  50000";
    lines[60] = "10000000"; // section 2, row 1: depth, beyond the field
    lines[3000] = "uno";
    lines[3001] = "due";
    dir.write("speciali.txt", joinCp1252Lines(lines));
    loadSpecialSections(state, messages);
    EXPECT_EQ(state.SectionTables.special[0].rows[0].depth, 70000u);
    EXPECT_EQ(state.SectionTables.special[0].name, "uno");
    EXPECT_EQ(state.SectionTables.special[1], SpecialSection{});
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(
        messages.messages[0].find("riga 61, H[cm]: \"10000000\" è fuori dall'intervallo 0–9999999"),
        std::string::npos)
        << messages.messages[0];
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

    ASSERT_EQ(saveChannels(SectionEditorMode::Rectangular, gridOf({{"  77", "  0", "  33"}})),
              std::nullopt);
    state.SectionTables.special[4].name = "dell'utente";
    ASSERT_EQ(saveSpecial(), std::nullopt);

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
    ASSERT_EQ(saveSpecial(), std::nullopt);
    EXPECT_EQ(splitLines(dir.read("speciali.txt")).size(), 3050u);
    loadSpecialSections(state, messages);
    EXPECT_EQ(special[4].name, "prima seconda");
    EXPECT_EQ(special[5].name, "sesta");
    EXPECT_EQ(special[49].name, "cinquantesima");
}

TEST_F(Archives, SpecialSectionsNamesKeepTheBytesWindows1252LeavesUndefined) {
    state.SectionTables.special[0].name = "uno";
    ASSERT_EQ(saveSpecial(), std::nullopt);
    // Names written by another program with the five bytes that have no character.
    std::string bytes = dir.read("speciali.txt");
    const std::string odd = "x\x81\x8D\x8F\x90\x9D\xE8";
    bytes.replace(bytes.find("uno"), 3, odd);
    ASSERT_EQ(writeFileAtomically(dir.file("speciali.txt"), bytes), std::nullopt);
    loadSpecialSections(state, messages);
    ASSERT_EQ(saveSpecial(), std::nullopt);
    EXPECT_EQ(dir.read("speciali.txt"), bytes);
}

TEST_F(Archives, SpecialSectionsLongNameIsReadAsItsFirst20Characters) {
    state.SectionTables.special[2].name = "Sezione speciale numero 3"; // 25 characters
    ASSERT_EQ(saveSpecial(), std::nullopt);
    loadSpecialSections(state, messages);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(state.SectionTables.special[2].name, "Sezione speciale num");
}

TEST_F(Archives, MissingFilesAreNamedInTheMessageAndLeaveTheTablesAsTheyWere) {
    struct Case {
        std::function<void(CatalogueState&, MessageSink&)> load;
        std::string message;
    } cases[] = {
        {loadPipeTable, missingMessage("il file:", dir.file("tubazioni.txt"))},
        {loadPipeSeries, missingMessage("il file:", dir.file("serietubi.txt"))},
        {loadSpecialSections, missingMessage("il file:", dir.file("speciali.txt"))},
        {loadChannelTables,
         "nella cartella dei dati " + dir.directory() + " mancano: rettangolari.txt, trapezia.txt"},
    };
    for (const auto& c : cases) {
        state.SectionTables.special[0].name = "prima";
        state.SectionTables.rectangular[0].width = 7;
        state.SectionTables.trapezoidal[0].width = 9;
        RecordingMessageSink messages;
        c.load(state, messages);
        EXPECT_EQ(messages.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(state.SectionTables.pipes.empty());
        EXPECT_TRUE(state.SectionTables.series.empty());
        EXPECT_EQ(state.SectionTables.special[0].name, "prima");
        EXPECT_EQ(state.SectionTables.rectangular[0].width, 7);
        EXPECT_EQ(state.SectionTables.trapezoidal[0].width, 9);
    }
}

// Each channel file stands on its own: the one there is read whichever is missing.
TEST_F(Archives, MissingFilesOneChannelFileMissingLeavesTheOtherRead) {
    dir.copyFixture("rettangolari_editor.txt", "trapezia.txt");
    loadChannelTables(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{missingMessage("il file:", dir.file("rettangolari.txt"))});
    EXPECT_EQ(state.SectionTables.trapezoidal[0].width, 50.0);
    EXPECT_EQ(state.SectionTables.rectangular[0].width, 0.0);

    std::filesystem::rename(dir.file("trapezia.txt"), dir.file("rettangolari.txt"));
    state.SectionTables = {};
    messages.messages.clear();
    loadChannelTables(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{missingMessage("il file:", dir.file("trapezia.txt"))});
    EXPECT_EQ(state.SectionTables.rectangular[0].width, 50.0);
    EXPECT_EQ(state.SectionTables.trapezoidal[0].width, 0.0);
}

// The archives missing from the data folder are one message that names the folder and lists
// them, whatever else is wrong.
TEST_F(Archives, MissingFilesAreListedInOneMessageNamingTheFolder) {
    dir.copyFixture("rettangolari_editor.txt", "trapezia.txt");
    dir.copyFixture("serietubi_3.txt", "serietubi.txt");
    dir.write("rilevate.txt", "Fosso\r\n2\r\n");
    loadArchives(state, messages);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              "nella cartella dei dati " + dir.directory() +
                  " mancano: tubazioni.txt, rettangolari.txt, speciali.txt\n\nil file " +
                  dir.file("rilevate.txt") +
                  " non è un archivio valido:\nriga 2, numero di punti: \"2\" una sezione "
                  "rilevata ha da 3 a 200 punti!");
    EXPECT_EQ(state.SectionTables.trapezoidal[0].width, 50.0);
    EXPECT_EQ(state.SectionTables.series.size(), 4u);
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
        {"speciali.txt", [&] { return saveSpecial(); }},
        {"rettangolari.txt",
         [&] { return saveChannels(SectionEditorMode::Rectangular, gridOf({})); }},
        {"trapezia.txt", [&] { return saveChannels(SectionEditorMode::Trapezoidal, gridOf({})); }},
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
              std::vector<std::string>{path + ": file troppo grande (oltre 16 MB)"});
    EXPECT_TRUE(state.SectionTables.pipes.empty());
}
