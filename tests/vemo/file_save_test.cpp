// The one save of every stored file, on its own: what the old file holds
// wherever a save stops, in a folder that takes no new file (the save then
// writes in place) and in one that does.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
        int code;   // of the child: where it stopped, 0 when the save was done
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
    EXPECT_EQ(savetest::runChild({false, 0, 10}, [&] {
                  std::string why;
                  return vemo::platform::writeFileInPlace(file, shorter, why) ? 0 : 1;
              }),
              1);
    EXPECT_EQ(readFile(file), old);
}

// A new file that cannot be put in its place at the last step (the name has
// become a folder since the save began) is a failed save, said so in the
// log, and leaves neither the folder's content nor a temporary file behind.
TEST(PutInPlace, ARenameThatFailsIsAFailedSave)
{
    vemotest::TempDir dir;
    vemotest::TestLog log;
    const std::string file = dir.file("x.dat");
    writeFile(file, "old");
    vemo::FileSave save(
        file, "x.dat", [](const std::string& path) { return writeByName(path, "new"); },
        [](const std::string& path) { return readFile(path) == "new"; });
    ASSERT_TRUE(save.prepare());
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
