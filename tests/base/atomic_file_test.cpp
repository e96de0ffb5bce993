#include "base/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>

#include "base/system_error.h"
#include "base/texts.h"

using namespace varenzo;
namespace fs = std::filesystem;

namespace {

constexpr uid_t Nobody = 65534; // nobody and nogroup on Debian

class AtomicFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "varenzo-atomic-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), name);
        }
        dir = name;
        // Another user must reach the files inside.
        fs::permissions(dir, fs::perms(0755));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    static void put(const std::string& file, const std::string& bytes, mode_t mode) {
        std::ofstream(file, std::ios::binary) << bytes;
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    }
    static std::string contents(const std::string& file) {
        return readWholeFile(file).value_or("<unreadable>");
    }
    static struct stat statOf(const std::string& file) {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
        return st;
    }

    fs::path dir;
};

// Runs `command` through the shell; its exit status and standard output.
std::pair<int, std::string> run(const std::string& command, const fs::path& outputFile) {
    const int status = std::system((command + " > '" + outputFile.string() + "'").c_str());
    std::string out = readWholeFile(outputFile.string()).value_or("");
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Which write(2) of the writer saving `file` from `input` is its first into the temporary,
// counted from 1 as strace's injection counts: a sanitizer's runtime makes writes of its own
// before the program's.
int firstWriteIntoTheTemporary(const std::string& file, const std::string& input,
                               const fs::path& dir) {
    const fs::path trace = dir / "trace";
    run("ASAN_OPTIONS=detect_leaks=0 strace -o '" + trace.string() + "' -e trace=openat,write '" +
            std::string(VARENZO_ATOMIC_WRITE_HELPER) + "' '" + file + "' < '" + input + "'",
        dir / "output");
    std::ifstream lines(trace);
    std::string line, temporaryFd;
    int writes = 0;
    while (std::getline(lines, line)) {
        if (line.starts_with("openat(") && line.find(".varenzo-part-") != std::string::npos) {
            temporaryFd = line.substr(line.rfind("= ") + 2);
        } else if (line.starts_with("write(")) {
            ++writes;
            if (!temporaryFd.empty() && line.starts_with("write(" + temporaryFd + ",")) {
                return writes;
            }
        }
    }
    return 0;
}

bool canRunAsNobody() {
    return ::geteuid() == 0 &&
           std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true "
                       ">/dev/null 2>&1") == 0;
}

TEST_F(AtomicFile, AnOrdinaryUserIsHeldToTheFilesOwnPermissionAndTheFoldersForNewFiles) {
    if (!canRunAsNobody()) {
        GTEST_SKIP() << "needs root and setpriv to save as the user nobody";
    }
    // The helper runs from a folder nobody may read, whatever the build folder's permissions.
    const std::string helper = path("helper");
    fs::copy_file(VARENZO_ATOMIC_WRITE_HELPER, helper);
    put(path("input"), std::string(1000, 'n'), 0644);

    struct Case {
        const char* what;
        mode_t folderMode;     // root's folder
        const char* oldBytes;  // nullptr: no file yet
        mode_t fileMode;       // root's file
        const char* sizeLimit; // bytes this user's process may write, "" for no limit
        bool saved;
        std::string_view refusal; // text the failure names
    };
    const Case cases[] = {
        {"writable file, read-only folder: never rewritten in place", 0755, "old", 0666, "", false,
         text(TextId::FolderRefusesWrite)},
        {"writable file and folder", 0777, "old", 0666, "", true, ""},
        {"read-only file, writable folder", 0777, "old", 0644, "", false,
         text(TextId::FileRefusesWrite)},
        {"new file, read-only folder", 0755, nullptr, 0, "", false,
         text(TextId::FolderRefusesWrite)},
        {"the write fails: old bytes kept", 0777, "old bytes", 0666, "100", false,
         "archivio.txt: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / "f";
        fs::remove_all(folder);
        fs::create_directory(folder);
        const std::string file = (folder / "archivio.txt").string();
        ino_t inode = 0;
        if (c.oldBytes) {
            put(file, c.oldBytes, c.fileMode);
            inode = statOf(file).st_ino;
        }
        fs::permissions(folder, fs::perms(c.folderMode));
        const auto [status, output] =
            run("setpriv --reuid=nobody --regid=nogroup --clear-groups '" + helper + "' '" + file +
                    "' " + c.sizeLimit + " < '" + path("input") + "'",
                dir / "output");
        EXPECT_EQ(status == 0, c.saved) << output;
        if (c.saved) {
            EXPECT_EQ(contents(file), std::string(1000, 'n'));
            EXPECT_NE(statOf(file).st_ino, inode); // a new file, renamed over the old
            continue;
        }
        EXPECT_NE(output.find(std::string(c.refusal)), std::string::npos) << output;
        if (c.oldBytes) {
            EXPECT_EQ(contents(file), c.oldBytes);
            EXPECT_EQ(statOf(file).st_uid, 0u);
            EXPECT_EQ(statOf(file).st_mode & 07777, c.fileMode);
            EXPECT_EQ(statOf(file).st_ino, inode);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        if (c.refusal == text(TextId::FolderRefusesWrite)) {
            EXPECT_NE(output.find(folder.string() + ": "), std::string::npos) << output;
        }
        fs::permissions(folder, fs::perms(0755));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
                  c.oldBytes || c.saved ? 1 : 0); // no temporary left
    }
}

TEST_F(AtomicFile, WhatIsNoRegularFileIsRefusedAndStaysAsItWas) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0666), 0);
    fs::create_symlink("/dev/null", dir / "null-link");
    std::vector<std::string> targets = {path("fifo"), path("null-link")};
    if (::geteuid() == 0) { // a device of its own, as mknod makes it; and the system's
        ASSERT_EQ(::mknod(path("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        targets.push_back(path("null"));
        targets.push_back("/dev/null");
    }
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const struct stat before = statOf(target);
        for (const auto& error : {checkReplaceable(target), writeFileAtomically(target, "x")}) {
            ASSERT_TRUE(error);
            EXPECT_EQ(*error, target + std::string(text(TextId::NotAFile)));
        }
        const struct stat after = statOf(target);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

TEST_F(AtomicFile, AWriteRemovesOnlyItsOwnTemporariesLeftForOverAnHour) {
    const auto age = [&](const std::string& name, long seconds) {
        put(path(name), "partial", 0644);
        const timespec times[2] = {{std::time(nullptr) - seconds, 0},
                                   {std::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), times, 0), 0);
    };
    const std::string ours = std::string(TemporaryPrefix);
    struct Case {
        std::string name;
        long age;
        bool removed;
    };
    const Case cases[] = {
        {ours + "0123abcd", 2 * StaleTemporaryAge, true},
        {".vz89abcdef", 2 * StaleTemporaryAge, true},      // an earlier version's
        {ours + "0123abce", StaleTemporaryAge / 2, false}, // perhaps a write under way
        {ours + "0123abcdx", 2 * StaleTemporaryAge, false},
        {".vzdata", 2 * StaleTemporaryAge, false},
        {"notes.txt", 2 * StaleTemporaryAge, false},
    };
    for (const Case& c : cases) {
        age(c.name, c.age);
    }
    if (::geteuid() == 0) { // another user's stays
        age(ours + "00000001", 2 * StaleTemporaryAge);
        ASSERT_EQ(::chown(path(ours + "00000001").c_str(), Nobody, Nobody), 0);
    }
    ASSERT_FALSE(writeFileAtomically(path("saved.txt"), "new"));
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    }
    if (::geteuid() == 0) {
        EXPECT_TRUE(fs::exists(dir / (ours + "00000001")));
    }
    EXPECT_EQ(contents(path("saved.txt")), "new");
}

TEST_F(AtomicFile, AKilledWriteLeavesTheOldFileWholeAndATemporaryOfARecognisableName) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    // The writer killed at each of its last steps: the write, the sync, the rename.
    for (const char* call : {"write", "fsync", "rename"}) {
        SCOPED_TRACE(call);
        const std::string file = path("out.dxf");
        put(file, "old drawing", 0644);
        put(path("input"), std::string(1 << 20, 'd'), 0644);
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (isTemporaryName(entry.path().filename().string())) {
                fs::remove(entry.path());
            }
        }
        int when = 1;
        if (std::string_view(call) == "write") {
            when = firstWriteIntoTheTemporary(file, path("input"), dir);
            ASSERT_GT(when, 0);
            put(file, "old drawing", 0644);
            for (const auto& entry : fs::directory_iterator(dir)) {
                if (isTemporaryName(entry.path().filename().string())) {
                    fs::remove(entry.path());
                }
            }
        }
        const auto [status, output] =
            run("ASAN_OPTIONS=detect_leaks=0 strace -o /dev/null -e inject=" + std::string(call) +
                    ":signal=SIGKILL:when=" + std::to_string(when) + " '" +
                    std::string(VARENZO_ATOMIC_WRITE_HELPER) + "' '" + file + "' < '" +
                    path("input") + "'",
                dir / "output");
        EXPECT_NE(status, 0) << output;
        EXPECT_EQ(contents(file), "old drawing");
        int temporaries = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            temporaries += isTemporaryName(entry.path().filename().string());
        }
        EXPECT_EQ(temporaries, 1);
    }
}

TEST_F(AtomicFile, ANewFileTakesTheModeTheUmaskAllows) {
    for (const mode_t mask : {022, 027, 0, 077}) {
        SCOPED_TRACE(mask);
        const std::string file = path("new" + std::to_string(mask));
        const mode_t before = ::umask(mask);
        const auto error = writeFileAtomically(file, "x");
        ::umask(before);
        ASSERT_FALSE(error) << *error;
        EXPECT_EQ(statOf(file).st_mode & 07777, 0666 & ~mask);
    }
}

TEST_F(AtomicFile, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another owner";
    }
    const std::string file = path("owned.txt");
    put(file, "old", 0640);
    ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0);
    ASSERT_FALSE(writeFileAtomically(file, "new"));
    const struct stat st = statOf(file);
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_gid, Nobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(AtomicFile, ASymbolicLinkIsFollowedAndItsTargetReplaced) {
    fs::create_directory(dir / "real");
    put(path("real/target.txt"), "old", 0644);
    fs::create_symlink("real/target.txt", dir / "link.txt");
    fs::create_symlink("link.txt", dir / "link2.txt"); // a chain, relative at each step
    ASSERT_FALSE(writeFileAtomically(path("link2.txt"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.txt"));
    EXPECT_EQ(contents(path("real/target.txt")), "new");
    EXPECT_EQ(fs::directory_iterator(dir / "real")->path().filename(), "target.txt");
}

TEST_F(AtomicFile, ANameAtTheLengthLimitSavesAndLeavesNoTemporary) {
    const std::string file = path(std::string(255, 'n'));
    for (const char* bytes : {"first", "second"}) { // a new file, then a replaced one
        const auto error = writeFileAtomically(file, bytes);
        ASSERT_FALSE(error) << *error;
        EXPECT_EQ(contents(file), bytes);
        EXPECT_FALSE(checkReplaceable(file));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, TheFolderIsSyncedAfterTheRename) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    put(path("input"), "bytes", 0644);
    const std::string trace = path("trace");
    // LeakSanitizer cannot run under ptrace: the sanitizer build's helper leaves it off here
    const auto [status, output] =
        run("ASAN_OPTIONS=detect_leaks=0 strace -o '" + trace + "' -e trace=openat,rename,fsync '" +
                std::string(VARENZO_ATOMIC_WRITE_HELPER) + "' '" + path("saved.txt") + "' < '" +
                path("input") + "'",
            dir / "output");
    ASSERT_EQ(status, 0) << output;
    // openat(AT_FDCWD, "<dir>", O_RDONLY|O_CLOEXEC|O_DIRECTORY) = 4, after the rename
    const std::string calls = contents(trace);
    const std::size_t rename = calls.find("rename(");
    ASSERT_NE(rename, std::string::npos) << calls;
    const std::size_t open = calls.find("openat(AT_FDCWD, \"" + dir.string() + "\"", rename);
    ASSERT_NE(open, std::string::npos) << calls;
    const std::size_t eq = calls.find("= ", open);
    const std::string fd = calls.substr(eq + 2, calls.find('\n', eq) - eq - 2);
    EXPECT_NE(calls.find("fsync(" + fd + ")", eq), std::string::npos) << calls;
}

TEST_F(AtomicFile, RefusalsNameTheSystemsReasonInItalian) {
    struct Case {
        std::string path;
        std::string_view reason;
    };
    fs::create_directory(dir / "folder");
    const Case cases[] = {
        {path("missing/file.txt"), text(TextId::SystemNoSuchFile)},
        {path("folder"), text(TextId::SystemIsFolder)},
    };
    for (const Case& c : cases) {
        const auto error = writeFileAtomically(c.path, "x");
        ASSERT_TRUE(error) << c.path;
        EXPECT_NE(error->find(std::string(c.reason)), std::string::npos) << *error;
        EXPECT_EQ(error->find(std::strerror(ENOENT)), std::string::npos) << *error;
    }
}

TEST(SystemErrorText, EveryErrorInTheInterfacesLanguageNeverTheSystemsEnglish) {
    const std::pair<int, std::string_view> italian[] = {
        {ENOENT, text(TextId::SystemNoSuchFile)},
        {EACCES, text(TextId::SystemPermissionDenied)},
        {EPERM, text(TextId::SystemPermissionDenied)},
        {EROFS, text(TextId::SystemReadOnly)},
        {ENOSPC, text(TextId::SystemDiskFull)},
        {EISDIR, text(TextId::SystemIsFolder)},
        {ELOOP, text(TextId::SystemLinkLoop)},
        {ENAMETOOLONG, text(TextId::SystemNameTooLong)},
        {ENOTDIR, text(TextId::SystemNotAFolder)},
    };
    for (const auto& [err, text] : italian) {
        EXPECT_EQ(systemErrorText(err), text);
    }
    for (int err = 1; err < 134; ++err) {
        EXPECT_NE(systemErrorText(err), std::strerror(err)) << err;
    }
    EXPECT_EQ(systemErrorText(EHWPOISON),
              std::string(text(TextId::SystemOtherError)) + std::to_string(EHWPOISON));
}

} // namespace
