// The three files the game keeps (hall of fame, statistics, settings) on an
// unlucky or hostile disk: full, read-only, linked, in a folder that takes no
// new file, not a regular file at all. No stored file is ever replaced by
// defaults, by a file cut short or by one that the player may not write.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Application.h"
#include "FileSave.h"
#include "file.h"
#include "hiscore/file.h"
#include "hiscore/lists.h"
#include "main/entry.h"
#include "main/settings.h"
#include "main/test_support.h"
#include "platform/platform.h"
#include "save_failures.h"
#include "stats.h"

using namespace entrytest;

namespace {

// One of the game's files: how a test makes its old and new content, saves
// it the game's own way and tells the new content from the old.
struct Stored {
    // The file's name as the game names it; inGame turns it into a path in the current game
    // folder, and it heads each SCOPED_TRACE.
    const char* name;
    // Cases that cap the child's writes at the old file's size run only where this holds, since a
    // new content no larger than the old would fit and nothing would fail.
    bool grows;                     // the new content takes more bytes than the old
    std::function<void()> makeOld;  // the state the old file was saved from
    std::function<void()> makeNew;  // the state the save under test writes
    // Writes the current in-memory state to the file through the game's own save, into whatever
    // folder useFolder last chose.
    std::function<void()> save;
    std::function<bool()> holdsNew;  // read back the game's own way
    // The one Error line of a save that cannot open the file for writing;
    // nullptr where the file's save tells more.
    const char* cannotWrite;
};

// Follows next until null, so an empty chain counts 0.
int countLists(const HiscoreList* l)
{
    int n = 0;
    for (; l; l = l->next)
        ++n;
    return n;
}

// Built on the first call and shared by every test; the order is fixed, with the hall of fame at
// 0, statistics at 1 and settings at 2, which the tests that index the vector rely on.
const std::vector<Stored>& storedFiles()
{
    static const std::vector<Stored> files = {
        {"hiscores.dat", true,
         [] {
             // Frees what an earlier case left, then starts a chain of one list whose first entry
             // gets a known score for the old file.
             freeHiscoreLists(hiscoreLists);
             hiscoreLists = addHiscoreList(0, 0, false, 3, 2, nullptr);
             hiscoreLists->entries[0].score = 5000;
         },
         [] {
             // Two more lists go onto the same chain, so the new content holds three lists and
             // more bytes than the old one's single list.
             addHiscoreList(1, 0, false, 3, 2, hiscoreLists);
             addHiscoreList(2, 0, false, 3, 2, hiscoreLists);
         },
         [] { saveHiscores("hiscores.dat"); },
         [] {
             // The test's chain is set aside so loading fills an empty one; what was read is then
             // freed and the test's chain put back, so later saves still see the test's state.
             HiscoreList* kept = hiscoreLists;
             hiscoreLists = nullptr;
             // Both must hold: a clean load, and exactly three lists, a count only the new content
             // has.
             const bool read = loadHiscores("hiscores.dat") == HISCORE_LOAD_OK && countLists(hiscoreLists) == 3;
             freeHiscoreLists(hiscoreLists);
             hiscoreLists = kept;
             return read;
         },
         "Unable to open hiscores.dat for writing."},
        {"stats.dat", false,
         [] {
             // Zeroes every field so the parts not set here have fixed values in the old file.
             std::memset(&statistics, 0, sizeof statistics);
             std::strcpy(statistics.sinceDate, "01.02.2003");
             statistics.gamesPlayed = 123;
         },
         [] { statistics.gamesPlayed = 7; }, [] { saveStatistics(); },
         [] {
             // Loads into the global statistics; 7 can only come from the new save, since the old
             // file held 123.
             loadStatistics();
             return statistics.gamesPlayed == 7;
         },
         "Unable to open stats.dat for writing. Statistics not saved."},
        {"tarnix.cfg", true, [] { configFile.setString("Highscores", "Last Entry Name", "Old"); },
         [] { configFile.setString("Highscores", "Last Entry Name", "A much longer new name"); },
         [] { configFile.save(""); },
         [] {
             // Reads the raw text and looks for the whole line the settings writer produces for
             // the longer name, so a file that kept "Old" does not match.
             return readText(vemo::fixFileName("tarnix.cfg")).find("Last Entry Name = A much longer new name\n") !=
                    std::string::npos;
         },
         nullptr},
    };
    return files;
}

// Each test gets two fresh folders, one for the log and one for the game's files; SetUp points the
// game at the second and TearDown points it back at the real executable.
class StoredFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAllegroHeadless();
        // The log lives outside the game folder, whose owner and mode the cases change.
        openTestLog(logs.path());
        // Another user must be able to reach the folders of the cases.
        chmod(game.path().c_str(), 0755);
        useFolder(game.path());
        // Every test starts from the settings the game reads from an empty folder.
        loadSettings();
    }
    void TearDown() override
    {
        // Without this, later tests would keep resolving names into a folder that TempFolder
        // removes.
        vemo::platform::useRealExecutablePath();
        vemo::Application::instance().rereadExeFileName();
        // Nulling the global after freeing keeps the next makeOld's freeHiscoreLists from freeing
        // the same chain twice.
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = nullptr;
    }
    // The game's files from now on live in `folder`.
    static void useFolder(const std::string& folder)
    {
        // The game keeps its files beside its executable: faking the path and rereading it makes
        // fixFileName resolve names into `folder`.
        vemo::platform::fakeExecutablePath(folder + "/tarnix");
        vemo::Application::instance().rereadExeFileName();
        // The settings keep a file name of their own, which is not derived again from the
        // executable path, so it is set anew.
        configFile.setFileName(vemo::fixFileName("tarnix.cfg"));
    }
    static std::string inGame(const std::string& name) { return vemo::fixFileName(name); }
    // Reads the link itself, not its target, and keeps the setuid, setgid and sticky bits; a path
    // that does not exist gives 0, the same as mode 000.
    static unsigned modeOf(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
    }
    static bool isLinkTo(const std::string& path, const std::string& target)
    {
        char buffer[4096];
        // readlink fails for anything that is not a link and does not end the text with a NUL, so
        // only the returned length is used.
        const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
        return n > 0 && std::string(buffer, std::size_t(n)) == target;
    }
    static bool isRegular(const std::string& path)
    {
        struct stat st;
        // Through lstat, a link to a regular file does not count as one.
        return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    static std::string realPath(const std::string& path)
    {
        char buffer[PATH_MAX];
        // Resolves every link; where that fails, as for a missing file, the path is returned
        // unchanged.
        return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
    }
    // The texts of the Error lines written since the log held `from` lines.
    static std::vector<std::string> errorLinesSince(std::size_t from)
    {
        // Only the text after the mark is kept, so the result compares directly with a Stored's
        // cannotWrite line; a `from` past the log's end gives an empty list.
        const std::string mark = "Error---> ";
        std::vector<std::string> errors;
        const std::vector<std::string> lines = logLines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            const std::string::size_type at = lines[i].find(mark);
            if (at != std::string::npos)
                errors.push_back(lines[i].substr(at + mark.size()));
        }
        return errors;
    }
    static int errorLines()
    {
        int n = 0;
        // Counts lines, not marks, across the whole log.
        for (const std::string& line : logLines())
            n += line.find("Error--->") != std::string::npos;
        return n;
    }

    TempFolder logs;
    TempFolder game;
};

// Writes a filler file until the disk takes no more.
void fillDisk(const std::string& folder)
{
    // Writes 4 KiB blocks until a write or flush fails, stopping after 100000 blocks (409600000
    // bytes) at most; on the 64 KiB tmpfs it stops after a few blocks, and the stream closes on
    // return.
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 100000 && filler.write(block.data(), block.size()).flush(); ++i) {
    }
}

// A tmpfs of 64 KiB mounted for one case, unmounted however the case ends.
struct SmallDisk {
    // Stays empty until a mount succeeds, so the destructor unmounts only what this object
    // mounted.
    std::string at;
    bool mountOn(const std::string& folder)
    {
        // Mounting needs the rights of root; on failure errno is left for the caller's message.
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            return false;
        at = folder;
        return true;
    }
    ~SmallDisk()
    {
        if (!at.empty())
            umount(at.c_str());
    }
};

// Kept: the file's bytes must be unchanged. New: the Stored's holdsNew must read the new content
// back.
enum class Outcome { Kept, New };

struct Case {
    const char* what;
    // The folder and the file are handed to the child's user, and the save runs as that user.
    bool asNobody;
    bool onSmallDisk;                                      // the folder is a tmpfs of 64 KiB
    std::function<void(const std::string& file)> arrange;  // after the old file was saved
    long sizeLimit;                                        // -1 none, 0 the old file's size
    Outcome outcome;
    const char* logLine;  // nullptr: none asked for
    // Extra expectations run after the save, on the file's path as the game names it.
    std::function<void(const std::string& file)> check;
    // Together with a Stored's cannotWrite, this demands that line as the one and only Error line
    // of the save.
    bool cannotBeOpened = false;  // for writing, whoever tries
};

// A fatal assertion inside this helper returns only from the helper; the calling case goes on.
void chmodOrFail(const std::string& path, unsigned mode) { ASSERT_EQ(chmod(path.c_str(), mode), 0) << path; }

// Everything before the last '/'; every path given here has a folder part.
std::string folderOf(const std::string& file) { return file.substr(0, file.rfind('/')); }

// For every stored file and every case: a fresh numbered folder, the old file saved by this
// process, the case's arrangement, the new content saved in a child, then the file's bytes, mode,
// leftover names and log lines checked.
TEST_F(StoredFiles, NoSaveReplacesAFileItMustNotOrCannotWriteWhole)
{
    if (!savetest::canDropRoot())
        GTEST_SKIP() << "no user without root's rights to run as";
    const std::vector<Case> cases = {
        {"a full disk", false, true, [](const std::string& file) { fillDisk(folderOf(file)); }, -1, Outcome::Kept,
         "; the old file is kept.", nullptr},
        {"a file that may not grow", false, false, nullptr, 16, Outcome::Kept, nullptr, nullptr},
        {"/dev/full linked at the temporary name", false, false,
         [](const std::string& file) { ASSERT_EQ(symlink("/dev/full", (file + ".tmp").c_str()), 0); }, -1, Outcome::New,
         nullptr,
         [](const std::string& file) {
             // The link is a leftover name of ours and goes; what it points to stays.
             EXPECT_FALSE(isLinkTo(file + ".tmp", "/dev/full"));
             // The save must not have turned the file itself into a link to the device.
             EXPECT_FALSE(isLinkTo(file, "/dev/full"));
             struct stat st;
             // The device is still a character device: removing the leftover name must not have
             // touched its target.
             EXPECT_TRUE(stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode));
         }},
        {"mode 000", true, false, [](const std::string& file) { chmodOrFail(file, 0); }, -1, Outcome::Kept,
         ": it may not be read.", nullptr, true},
        {"mode 444", true, false, [](const std::string& file) { chmodOrFail(file, 0444); }, -1, Outcome::Kept,
         ": it may not be written.", nullptr, true},
        {"a symbolic link", true, false,
         [](const std::string& file) {
             // Moves the file into a folder of the child's user, makes it private to owner and
             // group, and leaves a relative link at the old name; the save must write through the
             // link and leave the link in place.
             const std::string real = folderOf(file) + "/real";
             ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
             savetest::giveToChild(real);
             ASSERT_EQ(rename(file.c_str(), (real + "/file").c_str()), 0);
             chmodOrFail(real + "/file", 0640);
             ASSERT_EQ(symlink("real/file", file.c_str()), 0);
         },
         -1, Outcome::New, nullptr,
         [](const std::string& file) { EXPECT_TRUE(isLinkTo(file, "real/file")) << "the link was replaced"; }},
        {"a folder that takes no new file", true, false,
         [](const std::string& file) {
             // The file is writable by everyone, but the folder is 555, so no new name can be made
             // beside it and the save can only write the file in place.
             chmodOrFail(file, 0666);
             chmodOrFail(folderOf(file), 0555);
         },
         -1, Outcome::New, "; it is written in place.", nullptr},
        {"a folder that takes no new file, and the write fails", true, false,
         [](const std::string& file) {
             // As above, but the child may not write more bytes than the old file holds, so
             // writing the larger content in place fails partway.
             chmodOrFail(file, 0666);
             chmodOrFail(folderOf(file), 0555);
         },
         0, Outcome::Kept, nullptr, nullptr},
    };

    // Numbers the case folders across all pairs of file and case; a skipped pair takes no number.
    int n = 0;
    for (const Stored& f : storedFiles()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.what);
            // A file whose new content is no larger would fit under the cap, so the case would
            // test nothing.
            if (c.sizeLimit == 0 && !f.grows)
                continue;
            const std::string folder = game.path() + "/" + std::to_string(++n);
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
            // One per pass, so a mounted tmpfs is unmounted when the pass ends, even after a
            // failed ASSERT.
            SmallDisk disk;
            if (c.onSmallDisk) {
                if (!disk.mountOn(folder)) {
                    // Prints a line in gtest's skip style and goes on, instead of failing where
                    // mounting is not allowed.
                    std::cout << "[ SKIPPED  ] " << f.name << ", " << c.what << ": no tmpfs may be mounted here ("
                              << std::strerror(errno) << ")\n";
                    continue;
                }
            }
            useFolder(folder);
            const std::string file = inGame(f.name);
            // The old file is saved by this process, before any change of owner or mode.
            f.makeOld();
            f.save();
            ASSERT_TRUE(isRegular(file)) << "the old file was not written";
            if (c.asNobody) {
                savetest::giveToChild(folder);
                savetest::giveToChild(file);
            }
            if (c.arrange)
                c.arrange(file);
            // From here on the comparisons use the resolved path, so in the link case they look at
            // real/file.
            const std::string real = realPath(file);
            const std::string before = readText(real);
            const unsigned mode = modeOf(real);
            // Counts taken after the arrangement, so only lines the child's save writes are
            // compared.
            const int errorsBefore = errorLines();
            const std::size_t linesBefore = logLines().size();
            // Set before runChild, so the save it runs has the new state.
            f.makeNew();
            // For example, the "may not grow" case caps at 16 bytes, a cap of 0 becomes the old
            // file's size, and -1 passes on as no cap.
            const long limit = c.sizeLimit == 0 ? long(before.size()) : c.sizeLimit;
            const int code = savetest::runChild({c.asNobody, limit, 20}, [&] {
                f.save();
                return 0;
            });
            // Gives the folder back its mode 755, so this process can read it and TempFolder can
            // remove it after the 555 cases.
            chmod(folder.c_str(), 0755);
            EXPECT_EQ(code, 0) << "the save crashed or hung";
            if (c.check)
                c.check(file);
            // The mode must not change, whether the save failed, wrote in place or went through a
            // link.
            EXPECT_EQ(modeOf(real), mode);
            EXPECT_TRUE(savetest::noTemporaryFileLeft(real));
            if (c.outcome == Outcome::Kept) {
                EXPECT_EQ(readText(real), before) << "the old file changed";
                // (A child that may not grow a file cannot add to the log either.)
                if (c.sizeLimit < 0) {
                    EXPECT_GT(errorLines(), errorsBefore) << "no Error line";
                }
            } else {
                EXPECT_TRUE(f.holdsNew()) << "the new content was not saved";
            }
            // Settings have no single line, so they fall through to the case's own log text.
            if (c.cannotBeOpened && f.cannotWrite) {
                EXPECT_EQ(errorLinesSince(linesBefore), std::vector<std::string>{f.cannotWrite});
            } else if (c.logLine) {
                bool found = false;
                // Searches the whole log, for the text anywhere in a line.
                for (const std::string& line : logLines())
                    found = found || line.find(c.logLine) != std::string::npos;
                EXPECT_TRUE(found) << "the log lacks: " << c.logLine;
            }
        }
    }
}

// Log lines written since the log held `from` lines.
std::vector<std::string> logSince(std::size_t from)
{
    std::vector<std::string> lines = logLines();
    // A `from` past the log's end is clamped, so it yields an empty list.
    lines.erase(lines.begin(), lines.begin() + std::min(from, lines.size()));
    return lines;
}

// Matches the ends of lines, as logHas does, but over a list already cut to the lines since some
// point.
bool hasLine(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
            return true;
    return false;
}

// A file of mode 000 that exists must be reported as unreadable, not missing, and left with its
// bytes and mode.
TEST_F(StoredFiles, AFileThatCannotBeReadIsNotTakenForAMissingOne)
{
    if (!savetest::canDropRoot())
        GTEST_SKIP() << "no user without root's rights to run as";
    struct Case {
        const Stored* file;
        std::function<void()> loadAndSave;  // a whole run: start-up and shut-down
        const char* warning;
        // A line that must not appear: the unreadable file must not be reported as missing.
        const char* notThere;
    };
    const std::vector<Stored>& files = storedFiles();
    const std::vector<Case> cases = {
        {&files[1],
         [] {
             loadStatistics();
             saveStatistics();
         },
         "stats.dat could not be read; it is left as it is.", nullptr},
        {&files[2],
         [] {
             loadSettings();
             writeSettings();
             configFile.save("");
         },
         "tarnix.cfg could not be read. Using the default settings.", "Configuration file not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file->name);
        const std::string file = inGame(c.file->name);
        c.file->makeOld();
        c.file->save();
        const std::string before = readText(file);
        // Handing both to the child's user before chmod 0 means even the file's owner cannot read
        // it in the child.
        savetest::giveToChild(game.path());
        savetest::giveToChild(file);
        chmodOrFail(file, 0);
        // Marks the log's length so only the child's run is searched.
        const std::size_t from = logLines().size();
        EXPECT_EQ(savetest::runChild({true, -1, 20},
                                     [&] {
                                         c.loadAndSave();
                                         return 0;
                                     }),
                  0);
        const std::vector<std::string> lines = logSince(from);
        EXPECT_TRUE(hasLine(lines, std::string("Warning-> ") + c.warning));
        if (c.notThere) {
            EXPECT_FALSE(hasLine(lines, c.notThere));
        }
        EXPECT_EQ(readText(file), before);
        // Mode 000 again: the run may not have made the file readable or replaced it.
        EXPECT_EQ(modeOf(file), 0u);
    }
}

TEST_F(StoredFiles, StatisticsOfAnotherVersionAreKeptAsideBeforeFreshOnesAreSaved)
{
    // Bytes that this version's statistics reader rejects.
    const std::vector<unsigned char> future = {4, '0', '1', '.', '0', '2', '.', '2', '0', '0', '3', 0, 200, 0};
    writePacked(inGame("stats.dat"), future);
    loadStatistics();
    // Loading alone must already have moved the file aside and logged where it went.
    EXPECT_TRUE(logHas("Warning-> stats.dat could not be read; it is kept as stats.dat.unreadable."));
    saveStatistics();
    // The kept file holds exactly the bytes written, not a copy of the fresh save.
    EXPECT_EQ(readPacked(inGame("stats.dat.unreadable")), future);
    const std::vector<unsigned char> fresh = readPacked(inGame("stats.dat"));
    // The size check guards the index read below; both values pin what the fresh save writes.
    ASSERT_EQ(fresh.size(), 22u);
    EXPECT_EQ(fresh[0], 3);
}

// Keeping a file aside needs a new name in its folder. Where the folder takes
// none, the file is left as it is for the whole run, though the player may
// write to it and the save could write it in place.
TEST_F(StoredFiles, AFileThatCannotBeReadNorKeptAsideIsLeftAsItIs)
{
    if (!savetest::canDropRoot())
        GTEST_SKIP() << "no user without root's rights to run as";
    struct Case {
        const char* what;
        const char* name;
        std::function<void(const std::string& file)> damage;
        std::function<void()> run;  // the start-up's load and the shut-down's save
        const char* warning;
    };
    // The start-up's load and the shut-down's save of the statistics, shared by the two statistics
    // cases.
    const auto loadAndSaveStatistics = [] {
        loadStatistics();
        saveStatistics();
    };
    const char* const statisticsLeft =
        "stats.dat could not be read and could not be moved aside; it will not be overwritten.";
    const std::vector<Case> cases = {
        {"statistics of another version", "stats.dat",
         [](const std::string& file) {
             writePacked(file, {4, '0', '1', '.', '0', '2', '.', '2', '0', '0', '3', 0, 200, 0});
         },
         loadAndSaveStatistics, statisticsLeft},
        {"statistics cut short", "stats.dat",
         [](const std::string& file) {
             // A packed file far shorter than a whole one.
             writePacked(file, {3, '0', '1'});
         },
         loadAndSaveStatistics, statisticsLeft},
        {"a hall of fame cut short", "hiscores.dat",
         [](const std::string& file) {
             // Saves a whole hall of fame, then keeps its first half, so for 40 bytes only 20
             // remain.
             storedFiles()[0].makeOld();
             saveHiscores("hiscores.dat");
             const std::string whole = readText(file);
             writeText(file, whole.substr(0, whole.size() / 2));
         },
         [] {
             initHiscores();
             saveHiscores("hiscores.dat");
         },
         "hiscores.dat could not be read and could not be moved aside; it will not be overwritten."},
        {"settings the reader cannot wholly use", "tarnix.cfg",
         [](const std::string& file) { writeText(file, "[Sound\nMIDI Volume = 100\n"); },
         [] {
             loadSettings();
             writeSettings();
             configFile.save("");
         },
         "tarnix.cfg could not be read whole and could not be copied aside; it will not be overwritten."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder's name joins the file's name and the case's index, so the two statistics
        // cases get stats.dat-0 and stats.dat-1.
        const std::string folder = game.path() + "/" + c.name + "-" + std::to_string(&c - cases.data());
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        useFolder(folder);
        const std::string file = inGame(c.name);
        c.damage(file);
        // The file is the player's and writable; the folder is not: root's of
        // mode 755 where the tests run as root, the tester's own of mode 555
        // where they do not.
        savetest::giveToChild(file);
        chmodOrFail(file, 0644);
        if (geteuid() != 0)
            chmodOrFail(folder, 0555);
        // Another file of the same folder, on the same disk, which the
        // player may write: it is no file left alone and still saves.
        const std::string other = folder + "/other.dat";
        writeText(other, "old");
        savetest::giveToChild(other);
        chmodOrFail(other, 0644);
        const std::string before = readText(file);
        const std::size_t from = logLines().size();
        // The child runs the load and save, then saves the other file through the same saveFile
        // with a writer and a read-back check; exit code 3 tells that that save failed.
        EXPECT_EQ(savetest::runChild({true, -1, 20},
                                     [&] {
                                         c.run();
                                         const bool saved = vemo::saveFile(
                                             other, "other.dat",
                                             [](const std::string& path) {
                                                 writeText(path, "new");
                                                 return true;
                                             },
                                             [](const std::string& path) { return readText(path) == "new"; });
                                         return saved ? 0 : 3;
                                     }),
                  0);
        // Gives the folder back its mode 755 so it can be read and removed.
        chmod(folder.c_str(), 0755);
        EXPECT_EQ(readText(other), "new");
        const std::vector<std::string> lines = logSince(from);
        EXPECT_TRUE(hasLine(lines, std::string("Warning-> ") + c.warning));
        // The save itself must say why it does not write the file.
        EXPECT_TRUE(hasLine(lines, std::string("Error---> Not replacing ") + c.name +
                                       ": it was not read whole and could not be kept aside."));
        EXPECT_EQ(readText(file), before) << "the file was written over";
        // No file was kept aside, and no temporary name remains.
        EXPECT_FALSE(fileExists(file + ".unreadable"));
        EXPECT_TRUE(savetest::noTemporaryFileLeft(file));
    }
}

// A file kept aside holds what the player's file held, and is as private as
// that was: a copy must not become readable by everyone.
TEST_F(StoredFiles, AFileKeptAsideHasTheModeOfTheFileItKeeps)
{
    struct Case {
        const char* name;
        const char* content;        // what the game cannot use whole
        std::function<void()> run;  // the start-up's load and the shut-down's save
    };
    const std::vector<Case> cases = {
        {"tarnix.cfg", "[Sound\nMIDI Volume = 100\n",  // copied aside
         [] {
             loadSettings();
             writeSettings();
             configFile.save("");
         }},
        {"stats.dat", "not packed",
         [] {
             loadStatistics();
             saveStatistics();
         }},  // moved aside
        {"hiscores.dat", "not packed",
         [] {
             initHiscores();
             saveHiscores("hiscores.dat");
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const unsigned mode : {0600u, 0640u, 0604u}) {
            // Shows the mode as three octal digits: 0640 gives 6, 4 and 0.
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode >> 6) + std::to_string(mode >> 3 & 7) +
                         std::to_string(mode & 7));
            const std::string folder = game.path() + "/" + std::to_string(++n);
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
            useFolder(folder);
            const std::string file = inGame(c.name);
            // Written by this process, with no child, and the mode set right after.
            writeText(file, c.content);
            chmodOrFail(file, mode);
            c.run();
            EXPECT_EQ(readText(file + ".unreadable"), c.content);
            // A copy made aside must carry the original's mode, not the default for new files.
            EXPECT_EQ(modeOf(file + ".unreadable"), mode);
        }
    }
}

// Where the folder takes no new file and none exists yet, each save with a single line logs
// exactly that Error line and creates nothing.
TEST_F(StoredFiles, AMissingFileWhereNoFileMayBeMadeGetsItsOneErrorLine)
{
    if (!savetest::canDropRoot())
        GTEST_SKIP() << "no user without root's rights to run as";
    for (const Stored& f : storedFiles()) {
        if (!f.cannotWrite)
            continue;
        SCOPED_TRACE(f.name);
        const std::string folder = game.path() + "/" + f.name + "-folder";
        // Mode 555 from the start, given to the child's user: the child may list the folder but
        // not add to it.
        ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
        savetest::giveToChild(folder);
        useFolder(folder);
        // Only sets the in-memory state; no old file is written.
        f.makeOld();
        const std::size_t from = logLines().size();
        EXPECT_EQ(savetest::runChild({true, -1, 20},
                                     [&] {
                                         f.save();
                                         return 0;
                                     }),
                  0);
        EXPECT_EQ(errorLinesSince(from), std::vector<std::string>{f.cannotWrite});
        // A failed save leaves no file behind.
        EXPECT_FALSE(fileExists(inGame(f.name)));
    }
}

TEST_F(StoredFiles, AFifoInPlaceOfAStoredFileIsLeftAlone)
{
    struct Case {
        const char* name;
        std::function<void()> run;  // the start-up's load and the shut-down's save
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"tarnix.cfg",
         [] {
             loadSettings();
             writeSettings();
             configFile.save("");
         },
         "tarnix.cfg is not a regular file. Using the default settings."},
        {"stats.dat",
         [] {
             loadStatistics();
             saveStatistics();
         },
         "stats.dat could not be read; it is left as it is."},
        {"hiscores.dat",
         [] {
             initHiscores();
             saveHiscores("hiscores.dat");
         },
         "hiscores.dat is not a regular file; it is left as it is."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = inGame(c.name);
        // A FIFO in place of the file, in the fixture's own game folder.
        ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        const std::size_t from = logLines().size();
        // Opening it the ordinary way would wait for a writer for ever.
        EXPECT_EQ(savetest::runChild({false, -1, 10},
                                     [&] {
                                         c.run();
                                         return 0;
                                     }),
                  0)
            << "the start-up or the save hung on the FIFO";
        struct stat st;
        ASSERT_EQ(lstat(file.c_str(), &st), 0);
        // The run must not have removed or replaced the FIFO.
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        const std::vector<std::string> lines = logSince(from);
        EXPECT_TRUE(hasLine(lines, std::string("Warning-> ") + c.warning));
        // A FIFO is there, so it must not be reported as missing.
        EXPECT_FALSE(hasLine(lines, "Configuration file not found."));
        EXPECT_TRUE(savetest::noTemporaryFileLeft(file));
    }
}

}  // namespace
