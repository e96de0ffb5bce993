// Before an editor saves an archive: a file that another program changed since it was read, or
// that was read with errors, is not overwritten without asking, and the question names the lines
// the save changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/text_encoding.h"
#include "base/texts.h"
#include "catalogue/archive_files.h"
#include "support/scratch_directory.h"

using namespace varenzo;

namespace {

class ArchiveSaveCheck : public ::testing::Test {
  protected:
    ArchiveSaveCheck() {
        state.ProgramDirectory = dir.directory();
        dir.copyFixture("rettangolari_editor.txt", "rettangolari.txt");
        dir.copyFixture("rettangolari_editor.txt", "trapezia.txt");
    }

    // Runs `command` in a shell of its own, in the scratch folder: another program.
    void otherProgram(const std::string& command) const {
        ASSERT_EQ(std::system(("cd '" + dir.directory() + "' && " + command).c_str()), 0)
            << command;
    }

    SaveCheck::Concern concern(const std::vector<std::string>& lines = {"1", "2", "3"}) const {
        return checkArchiveSave(state, texts::RectangularFile, lines).concern;
    }

    ScratchDirectory dir;
    CatalogueState state;
    RecordingMessageSink messages;
};

using Concern = SaveCheck::Concern;

TEST_F(ArchiveSaveCheck, AFileAnotherProgramChangedIsToldWhateverItsSizeAndTime) {
    loadChannelTables(state, messages);
    ASSERT_TRUE(messages.messages.empty());
    EXPECT_EQ(concern(), Concern::None);
    const std::string delivered = dir.read("rettangolari.txt");

    // The same size, written within the same tick of the clock: only the bytes tell.
    otherProgram("cp rettangolari.txt keep && sed -i 's/  50.0/  51.0/' rettangolari.txt && "
                 "touch -r keep rettangolari.txt");
    ASSERT_EQ(dir.read("rettangolari.txt").size(), delivered.size());
    const SaveCheck check = checkArchiveSave(state, texts::RectangularFile, {});
    EXPECT_EQ(check.concern, Concern::ChangedOnDisk);
    EXPECT_EQ(check.question, "il file " + dir.file("rettangolari.txt") +
                                  " è stato cambiato da un altro programma dopo che Varenzo lo "
                                  "ha letto.\nRicaricarlo perde le modifiche fatte qui; "
                                  "sovrascriverlo perde quelle dell'altro programma.");

    // The same bytes again, though written anew: nothing would be lost.
    otherProgram("cp keep rettangolari.txt");
    EXPECT_EQ(concern(), Concern::None);
    otherProgram("rm rettangolari.txt");
    EXPECT_EQ(concern(), Concern::ChangedOnDisk);

    // A save makes what it wrote the file as read.
    otherProgram("cp keep rettangolari.txt && echo 7 >> rettangolari.txt");
    ASSERT_EQ(concern(), Concern::ChangedOnDisk);
    ASSERT_EQ(saveArchive(state, texts::RectangularFile, {"1", "2", "3"}), std::nullopt);
    EXPECT_EQ(concern(), Concern::None);
}

TEST_F(ArchiveSaveCheck, TheFirstSaveIntoTheUsersFolderIsToldWhenAnotherCopyMadeItFirst) {
    ScratchDirectory home;
    state.UserDirectory = home.file("varenzo");
    loadChannelTables(state, messages);
    EXPECT_EQ(concern(), Concern::None);
    std::filesystem::create_directories(home.file("varenzo"));
    home.write("varenzo/rettangolari.txt", "  60.0\r\n");
    EXPECT_EQ(concern(), Concern::ChangedOnDisk);
}

// A "rettangolari.txt" that is a link to a text of another kind: the loader says the file is no
// archive, naming its lines, and a save over it asks first, naming the lines it changes.
TEST_F(ArchiveSaveCheck, AFileThatIsNoArchiveIsToldAndNotOverwrittenWithoutAsking) {
    dir.write("appunti.txt", "Lista della spesa\r\npane\r\nlatte\r\n");
    std::filesystem::remove(dir.file("rettangolari.txt"));
    std::filesystem::create_symlink(dir.file("appunti.txt"), dir.file("rettangolari.txt"));
    loadChannelTables(state, messages);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{
                  "il file " + dir.file("rettangolari.txt") +
                  " non è un archivio valido:\nriga 1, b (cm): \"Lista della spesa\" non è un "
                  "numero\nriga 2, alfa: \"pane\" non è un numero\nriga 3, h max[cm]: \"latte\" "
                  "non è un numero"});
    EXPECT_EQ(state.SectionTables.rectangular[0], ChannelSection{});

    std::vector<std::string> lines(300, "   0.0");
    const SaveCheck check = checkArchiveSave(state, texts::RectangularFile, lines);
    EXPECT_EQ(check.concern, Concern::ReadWithErrors);
    EXPECT_EQ(check.question, "il file " + dir.file("rettangolari.txt") +
                                  " è stato letto con errori alle righe 1–3.\nIl salvataggio "
                                  "cambia le righe 1–3.\nSalvare comunque?");
}

TEST_F(ArchiveSaveCheck, EveryArchiveKeepsTheEntriesItCanReadAndNamesTheOthers) {
    // Special section 2's first depth is damaged; sections 1 and 3 are read.
    std::array<SpecialSection, SpecialCount> table{};
    for (int s = 0; s < 3; ++s) {
        table[s].name = "sezione " + std::to_string(s + 1);
        table[s].rows[0] = {10, 20, static_cast<std::uint16_t>(30 + s)};
    }
    std::vector<std::string> lines = specialFileLines(table);
    lines[60] = "B92";
    std::array<SpecialSection, SpecialCount> read{};
    const ArchiveParse parse = readSpecialSections(joinCp1252Lines(lines), read);
    ASSERT_EQ(parse.problems.size(), 1u);
    EXPECT_EQ(parse.problems[0].line, 61u);
    EXPECT_EQ(parse.problems[0].what, "riga 61, H[cm]: \"B92\" non è un numero");
    EXPECT_EQ(read[0], table[0]);
    EXPECT_EQ(read[1], SpecialSection{});
    EXPECT_EQ(read[2], table[2]);

    // A channel 70000 cm wide is refused, not read as 4464.
    std::array<ChannelSection, ChannelCount> channels{};
    const ArchiveParse wide = readChannelFile("70000\r\n0\r\n50\r\n100\r\n0\r\n50\r\n", channels);
    ASSERT_EQ(wide.problems.size(), 1u);
    EXPECT_EQ(wide.problems[0].what, "riga 1, b (cm): \"70000\" è fuori dall'intervallo 0–65535");
    EXPECT_EQ(channels[0], ChannelSection{});
    EXPECT_EQ(channels[1].width, 100.0);

    // A pipe diameter "B92.2" is named, not read as 0.
    std::vector<PipeSection> pipes;
    const ArchiveParse pipe = readPipeTable("PVC\r\n100\r\nB92.2\r\n1\r\n", pipes);
    ASSERT_EQ(pipe.problems.size(), 1u);
    EXPECT_EQ(pipe.problems[0].what, "riga 3, diametro interno (mm): \"B92.2\" non è un numero");

    // Lines after the last entry of a file of fixed length would be dropped by a save.
    std::vector<std::string> longer = channelFileLines({});
    longer.push_back("nota a mano");
    const ArchiveParse extra = readChannelFile(joinCp1252Lines(longer), channels);
    ASSERT_EQ(extra.problems.size(), 1u);
    EXPECT_EQ(extra.problems[0].what, "riga 301: \"nota a mano\" riga dopo l'ultima voce");
}

TEST(ChangedLines, NameTheOldLinesThatAreReplacedRemovedOrInsertedBefore) {
    using Runs = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        std::vector<std::string> before, after;
        Runs runs;
    } cases[] = {
        {{"a", "b", "c"}, {"a", "b", "c"}, {}},
        {{"a", "b", "c"}, {"a", "x", "c"}, {{2, 2}}},
        {{"a", "b", "c", "d"}, {"a", "d"}, {{2, 3}}},
        {{"a", "b"}, {"a", "x", "b"}, {{2, 2}}},
        {{"a", "b"}, {"a", "b", "c"}, {{2, 2}}},
        {{}, {"a"}, {{1, 1}}},
        {{"n", "13", "p1", "p2", "m", "4", "q"}, {"", "0", "m", "4", "q"}, {{1, 4}}},
        {{"a", "b", "c", "d", "e"}, {"x", "b", "c", "d", "y"}, {{1, 1}, {5, 5}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(changedLines(c.before, c.after), c.runs);
    }
}

} // namespace
