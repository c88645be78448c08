// The one save of every stored file, on its own: what the old file holds
// wherever a save stops, in a folder that takes no new file (the save then
// writes in place) and in one that does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FileSave.h"
#include "platform/platform.h"
#include "save_failures.h"
#include "support.h"

namespace {

using vemotest::readFile;
using vemotest::writeFile;

// Writes `bytes` the way a stored file's writer does: by name, from the start.
bool writeByName(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return !out.fail();
}

// A save of `file` made by another run of the program (a child process). It
// may stop at a chosen moment and wait there until it is let go.
class SaveInOtherRun {
public:
    enum Stop { Nowhere, InTheWrite, BeforeCommit };

    SaveInOtherRun(const std::string& file, const std::string& bytes, Stop stop, bool asNobody = false)
    {
        signal(SIGPIPE, SIG_IGN);
        if (pipe(stopped_) != 0 || pipe(go_) != 0)
            return;
        pid_ = savetest::startChild({asNobody, -1, 30}, [&] {
            close(stopped_[0]);
            close(go_[1]);
            const auto waitHere = [this] {
                char c = 's';
                if (write(stopped_[1], &c, 1) != 1 || read(go_[0], &c, 1) != 1)
                    _exit(7);
            };
            vemo::FileSave save(
                file, "x.dat",
                [&](const std::string& path) {
                    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
                    out << bytes.substr(0, bytes.size() / 2) << std::flush;
                    if (stop == InTheWrite)
                        waitHere();
                    out << bytes.substr(bytes.size() / 2);
                    out.close();
                    return !out.fail();
                },
                [&](const std::string& path) { return readFile(path) == bytes; });
            if (!save.prepare())
                return 1;
            if (stop == BeforeCommit)
                waitHere();
            return save.commit() ? 0 : 2;
        });
        close(stopped_[1]);
        close(go_[0]);
    }
    ~SaveInOtherRun()
    {
        kill();
        close(stopped_[0]);
        close(go_[1]);
    }
    SaveInOtherRun(const SaveInOtherRun&) = delete;
    SaveInOtherRun& operator=(const SaveInOtherRun&) = delete;

    pid_t pid() const { return pid_; }
    // True once the save has stopped where it was told to; false when it ended first.
    bool stopped()
    {
        char c;
        return pid_ > 0 && read(stopped_[0], &c, 1) == 1;
    }
    // Whether it has stopped, or ended, within `milliseconds`.
    bool stoppedOrEndedWithin(int milliseconds)
    {
        pollfd p = {stopped_[0], POLLIN, 0};
        return pid_ > 0 && poll(&p, 1, milliseconds) > 0;
    }
    // Ends it as a kill would, wherever it is.
    void kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            savetest::childEnd(pid_);
        }
        pid_ = -1;
    }
    // Lets it go on from where it stopped. Its exit code once it ended: 0
    // saved, 1 refused at prepare, 2 refused at commit, -1 killed.
    int end()
    {
        if (pid_ <= 0)
            return -1;
        // (A save that ended early has closed its end: the byte goes nowhere.)
        const char c = 'g';
        if (write(go_[1], &c, 1) != 1) {
        }
        const int code = savetest::childEnd(pid_);
        pid_ = -1;
        return code;
    }

private:
    pid_t pid_ = -1;
    int stopped_[2] = {-1, -1};
    int go_[2] = {-1, -1};
};

std::vector<std::string> linesWith(const std::vector<std::string>& lines, const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

// Two runs of the program save one file at once. The last to put its file
// in place wins; neither takes the other's new file for a leftover, nor puts
// in place anything but its own new file, whole.
TEST(SavesInTwoRuns, EachPutsItsOwnWholeFileInPlace)
{
    using Stop = SaveInOtherRun::Stop;
    struct Case {
        const char* what;
        Stop first;
        bool killFirst;  // where it stopped
        Stop second;
    };
    const std::vector<Case> cases = {
        {"the second saves whole while the first writes", Stop::InTheWrite, false, Stop::Nowhere},
        {"the second saves whole between the first's prepare and commit", Stop::BeforeCommit, false, Stop::Nowhere},
        {"the first puts its file in place while the second writes", Stop::BeforeCommit, false, Stop::InTheWrite},
        {"both write at once and the first ends first", Stop::InTheWrite, false, Stop::InTheWrite},
        {"the first was killed in its write", Stop::InTheWrite, true, Stop::Nowhere},
        {"the first was killed between prepare and commit", Stop::BeforeCommit, true, Stop::Nowhere},
    };
    const std::string firstBytes = "first " + std::string(300000, 'f');
    const std::string secondBytes = "second " + std::string(200000, 's');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vemotest::TempDir dir;
        vemotest::TestLog log;
        const std::string file = dir.file("x.dat");
        writeFile(file, "old");
        SaveInOtherRun first(file, firstBytes, c.first);
        ASSERT_TRUE(first.stopped());
        if (c.killFirst)
            first.kill();
        SaveInOtherRun second(file, secondBytes, c.second);
        const bool secondStops = c.second != Stop::Nowhere;
        if (secondStops) {
            ASSERT_TRUE(second.stopped());
        } else {
            EXPECT_EQ(second.end(), 0);
        }
        if (!c.killFirst) {
            EXPECT_EQ(first.end(), 0) << "the first save failed";
        }
        if (secondStops) {
            EXPECT_EQ(second.end(), 0) << "the second save failed";
        }

        const std::string now = readFile(file);
        const bool secondLast = c.killFirst || secondStops;
        EXPECT_TRUE(now == (secondLast ? secondBytes : firstBytes))
            << "x.dat holds " << now.size() << " bytes beginning \"" << now.substr(0, 7) << "\"";
        EXPECT_TRUE(savetest::noTemporaryFileLeft(file));
        const std::vector<std::string> removed = linesWith(log.lines(), "Removed ");
        if (c.killFirst) {
            EXPECT_EQ(removed, std::vector<std::string>{"Warning-> Removed x.dat.tmp: the name is kept for saves of "
                                                        "x.dat, and no save was using it."});
        } else {
            EXPECT_EQ(removed, std::vector<std::string>{});
        }
    }
}

// What the temporary names hold that no save holds is removed before a save
// claims one, each with a line that names it; what no save ever makes (a
// folder, a FIFO) stays, and a link goes without what it points to.
TEST(SavesInTwoRuns, EachLeftoverRemovedIsNamedInTheLog)
{
    vemotest::TempDir dir;
    vemotest::TestLog log;
    const std::string file = dir.file("x.dat");
    writeFile(file, "old");
    writeFile(dir.file("elsewhere"), "not ours");
    struct Leftover {
        int name;
        std::function<void(const std::string& path)> make;
        bool removed;
    };
    const std::vector<Leftover> leftovers = {
        {1, [](const std::string& path) { writeFile(path, "cut sho"); }, true},
        {2, [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); }, false},
        {3, [](const std::string& path) { writeFile(path, "the player's own"); }, true},
        {4, [&](const std::string& path) { ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), path.c_str()), 0); }, true},
        {5, [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, false},
        {7, [&](const std::string& path) { ASSERT_EQ(symlink(dir.file("nothing").c_str(), path.c_str()), 0); }, true},
    };
    std::vector<std::string> said;
    for (const Leftover& l : leftovers) {
        l.make(vemo::FileSave::temporaryName(file, l.name));
        if (l.removed)
            said.push_back("Warning-> Removed " + vemo::FileSave::temporaryName("x.dat", l.name) +
                           ": the name is kept for saves of x.dat, and no save was using it.");
    }
    ASSERT_TRUE(vemo::saveFile(
        file, "x.dat", [](const std::string& path) { return writeByName(path, "new"); },
        [](const std::string& path) { return readFile(path) == "new"; }));
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(linesWith(log.lines(), "Removed "), said);
    EXPECT_EQ(readFile(dir.file("elsewhere")), "not ours");
    struct stat st;
    EXPECT_TRUE(stat(vemo::FileSave::temporaryName(file, 2).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    EXPECT_TRUE(stat(vemo::FileSave::temporaryName(file, 5).c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
}

// A target that cannot even be looked at (its folder may not be searched)
// is there all the same, and the player is told the system's own reason.
TEST(RefusedTarget, ATargetThatCannotBeLookedAtIsNamedWithTheSystemsReason)
{
    if (!savetest::canDropRoot())
        GTEST_SKIP() << "no user without root's rights to run as";
    vemotest::TempDir dir;
    vemotest::TestLog log;
    chmod(dir.path().c_str(), 0755);
    const std::string closed = dir.file("closed");
    ASSERT_EQ(mkdir(closed.c_str(), 0755), 0);
    const std::string file = closed + "/x.dat";
    writeFile(file, "old");
    ASSERT_EQ(chmod(closed.c_str(), 0600), 0);
    const int code = savetest::runChild({true, -1, 20}, [&] {
        return vemo::saveFile(
                   file, "x.dat", [](const std::string& path) { return writeByName(path, "new"); },
                   [](const std::string& path) { return readFile(path) == "new"; })
                   ? 0
                   : 1;
    });
    chmod(closed.c_str(), 0755);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(linesWith(log.lines(), "Not replacing"),
              std::vector<std::string>{"Error---> Not replacing x.dat: " + std::string(std::strerror(EACCES)) + "."});
}

// A target the save must not replace is refused at prepare already, so that
// a caller that prepares two files before it commits either changes neither.
TEST(RefusedTarget, ATargetThatMustNotBeReplacedIsNeverPrepared)
{
    vemotest::TempDir dir;
    vemotest::TestLog log;
    const std::string file = dir.file("x.dat");
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    vemo::FileSave save(
        file, "x.dat", [](const std::string& path) { return writeByName(path, "new"); },
        [](const std::string& path) { return readFile(path) == "new"; });
    EXPECT_FALSE(save.prepare());
    EXPECT_FALSE(save.commit());
    struct stat st;
    EXPECT_TRUE(lstat(file.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_FALSE(vemotest::exists(vemo::FileSave::temporaryName(file, 1)));
}

// Every reason a save gives up on is its own line in the log, so that a
// player (or whoever reads the log for them) learns what to mend: the file,
// its rights, the folder, the disk. The old file is left as it was in each.
TEST(RefusedSave, EachReasonIsNamedInItsOwnLogLine)
{
    if (!savetest::canDropRoot())
        GTEST_SKIP() << "no user without root's rights to run as";
    const std::string old = "the old content, " + std::string(5000, 'o');
    const std::string fresh = "new content, " + std::string(20000, 'n');
    const std::string noRoom = std::strerror(EACCES);
    enum class Target { File, Fifo, NoTarget };
    enum class Fault { None, WriterFails, CheckRefuses, WriteOverFails };
    struct Case {
        const char* what;
        Target target;
        mode_t mode;        // of the old file
        bool folderClosed;  // the folder takes no new file
        Fault fault;
        int code;                        // 1 when the save gave up at prepare, 2 at commit
        std::vector<std::string> lines;  // the log's warnings and errors
    };
    const std::string inPlace = "Warning-> No new file may be made beside x.dat; it is written in place.";
    const std::vector<Case> cases = {
        {"the name is a FIFO",
         Target::Fifo,
         0644,
         false,
         Fault::None,
         1,
         {"Error---> Not replacing x.dat: it is not a regular file."}},
        {"the file may not be read",
         Target::File,
         0200,
         false,
         Fault::None,
         1,
         {"Error---> Not replacing x.dat: it may not be read."}},
        {"the file may not be written",
         Target::File,
         0444,
         false,
         Fault::None,
         1,
         {"Error---> Not replacing x.dat: it may not be written."}},
        {"the writer fails",
         Target::File,
         0644,
         false,
         Fault::WriterFails,
         1,
         {"Error---> x.dat was not written whole (the write failed); the old file is kept."}},
        {"the new content does not read back",
         Target::File,
         0644,
         false,
         Fault::CheckRefuses,
         1,
         {"Error---> x.dat was not written whole (it did not read back as written); the old file is kept."}},
        {"no file yet, and the folder takes none",
         Target::NoTarget,
         0644,
         true,
         Fault::None,
         1,
         {"Error---> Unable to make a new file beside x.dat (" + noRoom + ")."}},
        {"in place, the writer fails",
         Target::File,
         0644,
         true,
         Fault::WriterFails,
         1,
         {inPlace, "Error---> x.dat was not written whole (the write failed); the old file is kept."}},
        {"in place, the new content does not read back",
         Target::File,
         0644,
         true,
         Fault::CheckRefuses,
         1,
         {inPlace, "Error---> x.dat was not written whole (it did not read back as written); the old file is kept."}},
        {"in place, the write over the old file fails",
         Target::File,
         0644,
         true,
         Fault::WriteOverFails,
         2,
         {inPlace, "Error---> x.dat was not written whole (" + std::string(std::strerror(EFBIG)) +
                       "); its old content was written back."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vemotest::TempDir dir;
        chmod(dir.path().c_str(), 0755);
        const std::string folder = dir.file("game");
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        savetest::giveToChild(folder);
        const std::string file = folder + "/x.dat";
        if (c.target == Target::Fifo) {
            ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        } else if (c.target == Target::File) {
            writeFile(file, old);
            savetest::giveToChild(file);
            ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        }
        if (c.folderClosed)
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        vemotest::TestLog log;
        const int code = savetest::runChild({true, -1, 20}, [&] {
            vemo::FileSave save(
                file, "x.dat",
                [&](const std::string& path) { return c.fault != Fault::WriterFails && writeByName(path, fresh); },
                [&](const std::string& path) { return c.fault != Fault::CheckRefuses && readFile(path) == fresh; });
            if (!save.prepare())
                return 1;
            if (c.fault == Fault::WriteOverFails) {
                // The file may not grow past its old size (the log, far
                // smaller, still may).
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit = {rlim_t(old.size()), rlim_t(old.size())};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            return save.commit() ? 0 : 2;
        });
        chmod(folder.c_str(), 0755);
        chmod(file.c_str(), 0644);
        EXPECT_EQ(code, c.code) << "0: the save was done; -1: it crashed or hung";
        std::vector<std::string> said;
        for (const std::string& line : log.lines())
            if (line.rfind("Warning-> ", 0) == 0 || line.rfind("Error---> ", 0) == 0)
                said.push_back(line);
        EXPECT_EQ(said, c.lines);
        if (c.target == Target::File)
            EXPECT_TRUE(readFile(file) == old) << "the old file was changed";
    }
}

// A folder the child may not add a file to, holding a file it may write: the
// save can only write in place. Root's folder of mode 755 where the tests run
// as root, the tester's own of mode 555 where they do not.
class InPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        chmod(dir.path().c_str(), 0755);
        folder = dir.file("game");
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        file = folder + "/x.dat";
    }
    void TearDown() override { chmod(folder.c_str(), 0755); }
    void makeOld(const std::string& bytes)
    {
        writeFile(file, bytes);
        chmod(file.c_str(), 0644);
        savetest::giveToChild(file);
        if (geteuid() != 0)
            chmod(folder.c_str(), 0555);
    }
    std::vector<std::string> namesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    vemotest::TempDir dir;
    std::string folder;
    std::string file;
};

// Where a save in place is stopped: as a kill would, by leaving the process.
// A writer that fails or a check that refuses stops it too, at prepare.
enum class Stop {
    InTheWrite,
    InTheCheck,
    AfterPrepare,
    WhenTheWriteOverTheOldFileFails,
    WriterFails,
    CheckRefuses,
    Never
};

TEST_F(InPlace, TheOldFileStaysWholeUntilTheNewOneIsWrittenOverItInOneGo)
{
    if (!savetest::canDropRoot())
        GTEST_SKIP() << "no user without root's rights to run as";
    const std::string longer(200000, 'n');
    const std::string shorter = "new and short";
    struct Case {
        const char* what;
        Stop stop;
        std::string newBytes;
        int code;  // of the child: where it stopped, 0 when the save was done
    };
    const std::vector<Case> cases = {
        {"stopped while the new file is written", Stop::InTheWrite, longer, 3},
        {"stopped while it is read back", Stop::InTheCheck, longer, 4},
        {"stopped between prepare and commit", Stop::AfterPrepare, longer, 5},
        {"the write over the old file fails", Stop::WhenTheWriteOverTheOldFileFails, longer, 2},
        {"the writer fails", Stop::WriterFails, longer, 1},
        {"the new file does not read back as written", Stop::CheckRefuses, longer, 1},
        {"a new file that is longer", Stop::Never, longer, 0},
        {"a new file that is shorter", Stop::Never, shorter, 0},
    };
    const std::string old = "the old content, " + std::string(5000, 'o');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeOld(old);
        const std::string& bytes = c.newBytes;
        const int code = savetest::runChild({true, -1, 20}, [&] {
            vemotest::TestLog log;
            vemo::FileSave save(
                file, "x.dat",
                [&](const std::string& path) {
                    if (c.stop == Stop::WriterFails)
                        return false;
                    if (c.stop != Stop::InTheWrite)
                        return writeByName(path, bytes);
                    writeByName(path, bytes.substr(0, bytes.size() / 2));
                    _exit(3);
                },
                [&](const std::string& path) {
                    const bool same = readFile(path) == bytes;
                    if (c.stop == Stop::InTheCheck)
                        _exit(4);
                    return same && c.stop != Stop::CheckRefuses;
                });
            if (!save.prepare()) {
                // A refusal says why, and that the old file stays.
                const std::vector<std::string> lines = log.lines();
                const std::string said = lines.empty() ? "" : lines.back();
                const bool why = said.rfind("Error---> x.dat was not written whole (", 0) == 0 &&
                                 said.find("); the old file is kept.") != std::string::npos;
                return why ? 1 : 6;
            }
            if (c.stop == Stop::AfterPrepare)
                _exit(5);
            if (c.stop == Stop::WhenTheWriteOverTheOldFileFails) {
                // The file may not grow past its old size from here on.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit = {rlim_t(old.size()), rlim_t(old.size())};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            return save.commit() ? 0 : 2;
        });
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(code, c.code);
        const std::string now = readFile(file);
        EXPECT_TRUE(now == (c.code == 0 ? bytes : old))
            << "the file holds " << now.size() << " bytes, " << (now == old ? "the old ones" : "not the old ones");
        EXPECT_EQ(namesInFolder(), std::vector<std::string>{"x.dat"});
    }
}

// Two saves in place take turns: one that comes while another holds the file
// from its write to its read-back waits until that one is done, rather than
// write between (the other would then read back what it did not write, and
// put the old bytes back over this save's). A lock that is never let go (a
// run stopped inside its save, a lock server that does not answer) ends the
// save in a while, before it changed anything, and the log says so.
TEST_F(InPlace, ASaveInPlaceTakesItsTurnAndGivesUpOnALockNeverLetGo)
{
    if (!savetest::canDropRoot())
        GTEST_SKIP() << "no user without root's rights to run as";
    struct Case {
        const char* what;
        bool letGo;
    };
    const std::vector<Case> cases = {
        {"the other save lets go", true},
        {"the other never lets go", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeOld("the old content, " + std::string(5000, 'o'));
        vemotest::TestLog log;
        // The other save, here: it holds the file from its write to its read-back.
        const int other = open(file.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(flock(other, LOCK_EX), 0);
        const std::string othersBytes = "the other save's content";
        ASSERT_EQ(pwrite(other, othersBytes.data(), othersBytes.size(), 0), ssize_t(othersBytes.size()));
        ASSERT_EQ(ftruncate(other, off_t(othersBytes.size())), 0);

        const std::string mine = "this save's content, " + std::string(20000, 'm');
        const auto started = std::chrono::steady_clock::now();
        SaveInOtherRun save(file, mine, SaveInOtherRun::BeforeCommit, true);
        // (A save that does not wait is seen at once; one that waits, never.)
        EXPECT_FALSE(c.letGo && save.stoppedOrEndedWithin(1000)) << "the save went on while another save held the file";
        EXPECT_TRUE(readFile(file) == othersBytes) << "the other save reads back what it did not write";
        if (c.letGo) {
            flock(other, LOCK_UN);
            EXPECT_TRUE(save.stopped());
            EXPECT_EQ(save.end(), 0);
            EXPECT_EQ(readFile(file), mine);
        } else {
            EXPECT_FALSE(save.stopped()) << "the save was prepared while another save held the file";
            EXPECT_EQ(save.end(), 1);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            EXPECT_LT(seconds, 20.0) << "the save waited on and on";
            EXPECT_TRUE(readFile(file) == othersBytes) << "the save changed the file it said it did not replace";
            EXPECT_EQ(linesWith(log.lines(), "Not replacing"),
                      std::vector<std::string>{
                          "Error---> Not replacing x.dat: another program has kept it locked for 5 seconds."});
        }
        close(other);
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(namesInFolder(), std::vector<std::string>{"x.dat"});
    }
}

}  // namespace

// The old bytes give way only to new bytes written over them: a write that
// cannot even begin (here a file that may not grow at all) leaves all of
// them, not a file cut to nothing or to the new length.
TEST(WriteOverAFile, AWriteThatCannotBeginLeavesEveryOldByte)
{
    vemotest::TempDir dir;
    const std::string file = dir.file("x.dat");
    const std::string old = "the old content, longer than the new";
    writeFile(file, old);
    const std::vector<unsigned char> shorter = {'n', 'e', 'w'};
    EXPECT_EQ(savetest::runChild({false, 0, 10},
                                 [&] {
                                     std::string why;
                                     return vemo::platform::writeFileInPlace(file, shorter, why) ? 0 : 1;
                                 }),
              1);
    EXPECT_EQ(readFile(file), old);
}

// A save of "new" over x.dat, which holds "old", made and proved beside it:
// what becomes of it at the last step.
class PutInPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(file, "old");
        ASSERT_TRUE(save.prepare());
    }

    vemotest::TempDir dir;
    vemotest::TestLog log;
    const std::string file = dir.file("x.dat");
    vemo::FileSave save{file, "x.dat", [](const std::string& path) { return writeByName(path, "new"); },
                        [](const std::string& path) { return readFile(path) == "new"; }};
};

// A new file that cannot be put in its place at the last step (the name has
// become a folder since the save began) is a failed save, said so in the
// log, and leaves neither the folder's content nor a temporary file behind.
TEST_F(PutInPlace, ARenameThatFailsIsAFailedSave)
{
    ASSERT_EQ(std::remove(file.c_str()), 0);
    ASSERT_EQ(mkdir(file.c_str(), 0755), 0);
    writeFile(file + "/inside", "kept");

    EXPECT_FALSE(save.commit());
    EXPECT_EQ(readFile(file + "/inside"), "kept");
    EXPECT_FALSE(vemotest::exists(file + ".tmp"));
    const std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("Error---> Unable to put the new x.dat in place (", 0), 0u) << lines.back();
}

// The commit renames only the file the save wrote and proved: whatever else
// has come to stand under its temporary name (here a file of the player's
// put there after the save's own was moved away) is neither put in place of
// the target nor removed.
TEST_F(PutInPlace, AnotherFileUnderTheTemporaryNameIsNeverPutInPlace)
{
    const std::string temporary = vemo::FileSave::temporaryName(file, 1);
    ASSERT_EQ(std::rename(temporary.c_str(), dir.file("moved").c_str()), 0);
    writeFile(temporary, "not the save's");

    EXPECT_FALSE(save.commit());
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(readFile(temporary), "not the save's");
    const std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Error---> Unable to put the new x.dat in place (its new file is no longer under its "
                            "temporary name); the old file is kept.");
}
