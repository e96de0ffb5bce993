#include "base/data_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

#include "support/scratch_directory.h"

using namespace varenzo;

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Archive = "tubazioni.txt";
constexpr std::array<std::string_view, 3> Archives = {Archive, "serietubi.txt", "trapezia.txt"};

bool writable(const fs::path&) {
    return true;
}
bool readOnly(const fs::path&) {
    return false;
}

TEST(DataFolders, ProgramFolderAndUserFolderFollowTheLayoutAndTheEnvironment) {
    // A build (archives beside the executable) and an installation (bin/ without them).
    ScratchDirectory build;
    build.write(Archive, "");
    ScratchDirectory prefix;
    fs::create_directory(prefix.file("bin"));
    const fs::path buildDir = build.directory();
    const fs::path binDir = prefix.file("bin");
    const fs::path installed = prefix.file("share/varenzo");

    struct Case {
        const char* what;
        fs::path executableDirectory;
        DataEnvironment env;
        bool (*writable)(const fs::path&);
        fs::path program;
        fs::path user;
    } cases[] = {
        {"build, writable", buildDir, {"", "/x", "/h"}, writable, buildDir, ""},
        {"build, read-only", buildDir, {"", "/x", "/h"}, readOnly, buildDir, "/x/varenzo"},
        {"installed, writable", binDir, {"", "", "/h"}, writable, installed, ""},
        {"installed, read-only",
         binDir,
         {"", "", "/h"},
         readOnly,
         installed,
         "/h/.local/share/varenzo"},
        {"relative XDG_DATA_HOME ignored",
         binDir,
         {"", "rel", "/h"},
         readOnly,
         installed,
         "/h/.local/share/varenzo"},
        {"no home at all", binDir, {"", "", ""}, readOnly, installed, ""},
        {"VARENZO_DATA_DIR over a build", buildDir, {"/d", "/x", "/h"}, writable, "/d", ""},
        {"VARENZO_DATA_DIR read-only", binDir, {"/d", "/x", "/h"}, readOnly, "/d", "/x/varenzo"},
    };
    for (const Case& c : cases) {
        const DataFolders found =
            findDataFolders(c.executableDirectory, Archives, c.env, c.writable);
        EXPECT_EQ(found.program, c.program) << c.what;
        EXPECT_EQ(found.user, c.user) << c.what;
    }
}

// A build folder whose pipe archive is damaged (a folder, a link leading nowhere) or missing
// is still the data folder when it holds at least as many of the archives as the installed one;
// the loader then tells what is wrong with that file alone.
TEST(DataFolders, TheFolderIsChosenOnAllTheArchivesItHolds) {
    ScratchDirectory prefix;
    const fs::path bin = prefix.file("bin");
    const fs::path installed = prefix.file("share/varenzo");
    fs::create_directories(bin);
    fs::create_directories(installed);
    const auto found = [&] { return findDataFolders(bin, Archives, {}, writable).program; };

    for (std::string_view name : std::span(Archives).subspan(1)) {
        prefix.write("bin/" + std::string(name), "");
    }
    fs::create_directory(bin / Archive); // not a file
    EXPECT_EQ(found(), bin) << "the pipe archive a folder";
    fs::remove(bin / Archive);
    fs::create_symlink(prefix.file("nowhere"), bin / Archive);
    EXPECT_EQ(found(), bin) << "the pipe archive a link leading nowhere";

    // The installed folder holds them all: it wins over two of three, not over a tie.
    for (std::string_view name : Archives) {
        prefix.write("share/varenzo/" + std::string(name), "");
    }
    EXPECT_EQ(found(), bin) << "a tie";
    fs::remove(bin / Archive);
    EXPECT_EQ(found(), installed) << "two of three beside the executable";
}

TEST(DataFolders, TheUsersSavedCopyIsReadBeforeTheProgramsOwn) {
    ScratchDirectory program;
    ScratchDirectory home;
    program.write("speciali.txt", "delivered");
    const DataFolders folders{program.directory(), home.file("varenzo")};

    EXPECT_EQ(fileToRead(folders, "speciali.txt"), program.file("speciali.txt"));
    EXPECT_EQ(fileToSave(folders, "speciali.txt"), home.file("varenzo/speciali.txt"));
    // Missing everywhere: the program's folder is named, where the file is expected.
    EXPECT_EQ(fileToRead(folders, "trapezia.txt"), program.file("trapezia.txt"));

    fs::create_directory(home.file("varenzo"));
    home.write("varenzo/speciali.txt", "saved");
    EXPECT_EQ(fileToRead(folders, "speciali.txt"), home.file("varenzo/speciali.txt"));
}

TEST(DataFolders, WithoutAUserFolderEverythingStaysInTheProgramsFolder) {
    ScratchDirectory program;
    const DataFolders folders{program.directory(), ""};
    EXPECT_EQ(fileToRead(folders, "speciali.txt"), program.file("speciali.txt"));
    EXPECT_EQ(fileToSave(folders, "speciali.txt"), program.file("speciali.txt"));
}

TEST(DataFolders, OnlyAnExistingFolderThatTakesFilesIsWritable) {
    ScratchDirectory dir;
    dir.write("file", "");
    EXPECT_TRUE(isWritableFolder(dir.directory()));
    EXPECT_FALSE(isWritableFolder(dir.file("missing")));
    EXPECT_FALSE(isWritableFolder(dir.file("file")));
    // Permissions bind everyone but root.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.directory().c_str(), 0555), 0);
        EXPECT_FALSE(isWritableFolder(dir.directory()));
        ::chmod(dir.directory().c_str(), 0755);
    }
}

} // namespace
