// Merging two hall-of-fame files into each other.
#include "hof_fixtures.h"
#include "save_failures.h"

#include "hiscore/file.h"
#include "main/password.h"

#include <gtest/gtest.h>

#include <LogFile.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <cstddef>
#include <string>
#include <vector>

namespace {

class MergeFiles : public HallOfFameFiles {
protected:
    // Saves `lists` to `path` and frees them.
    void saveOwn(HiscoreList* lists, const std::string& path)
    {
        EXPECT_TRUE(save(lists, path)) << path;
        freeHiscoreLists(lists);
    }

    HiscoreList* load(const std::string& path)
    {
        HiscoreList* l = nullptr;
        EXPECT_EQ(HallOfFameFiles::load(path, &l), 0) << path;
        return l;
    }

    // `count` empty lists of the keys numbered `firstKey` on (the number as
    // the mode, and past 65,535 other lives), stored as the game's reader
    // takes them but without the packer's compression, which would take half
    // a minute for 65,535 lists.
    static void writeLists(const std::string& path, std::size_t firstKey, std::size_t count)
    {
        HiscoreList* head = nullptr;
        HiscoreList** tail = &head;
        for (std::size_t k = firstKey; k < firstKey + count; ++k) {
            *tail = addHiscoreList(int(k & 0xFFFF), 0, false, k >> 16 ? 1 : 3, 2, nullptr);
            tail = &(*tail)->next;
        }
        std::vector<unsigned char> bytes;
        const bool fits = serializeHiscores(head, 0, bytes);
        freeHiscoreLists(head);
        ASSERT_TRUE(fits);
        packfile_password(getDataPassword('h'));
        PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_NOPACK);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(pack_fwrite(bytes.data(), long(bytes.size()), f), long(bytes.size()));
        pack_fclose(f);
        packfile_password(nullptr);
    }

    int merge(const std::string& a, const std::string& b)
    {
        const int code = mergeHiscoreFiles(a.c_str(), b.c_str());
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = nullptr;
        return code;
    }

    // The merge, with the log it writes left in `log`.
    int mergeLogged(const std::string& a, const std::string& b)
    {
        const std::string name = dir.file("merge.log");
        std::remove(name.c_str());
        vemo::logFile.reset(new vemo::LogFile(name, "test"));
        const int code = merge(a, b);
        vemo::logFile.reset();
        const std::vector<unsigned char> bytes = readBytes(name);
        log.assign(bytes.begin(), bytes.end());
        return code;
    }
    std::string log;
};

TEST_F(MergeFiles, BothFilesEndWithTheSameListsInTheSecondFilesOrder)
{
    // File 1: keys K1 (shared) and K2 (only here); file 2: K3 (only here) and K1.
    HiscoreList* one = fullList(0, 0, false, 3, 2, 1000);  // K1: 1000 .. 810
    fullList(1, 1, true, 1, 1, 700, one);                  // K2
    HiscoreList* two = fullList(2, 4, false, 3, 4, 300);   // K3
    HiscoreList* k1two = fullList(0, 0, false, 3, 2, 0, two);
    k1two->entries[0] = testRow(905, 5, "01.01.2020", "Second");
    k1two->entries[1] = testRow(900, 100 + 10, "07.03.2003", "P0-10", 1010, 2010);  // identical to file 1's row 10
    for (int i = 2; i < HISCORE_ROWS; ++i)
        k1two->entries[i] = testRow(800 - i, 1, "01.01.2020", "Low");  // below file 1's last row
    saveOwn(one, dir.file("a.dat"));
    saveOwn(two, dir.file("b.dat"));

    ASSERT_EQ(mergeLogged(dir.file("a.dat"), dir.file("b.dat")), 0);
    // The first file is written first, each under the name it was given.
    const std::size_t saved1 = log.find("Info----> Saving high-scores lists to " + dir.file("a.dat") + ".\n");
    const std::size_t saved2 = log.find("Info----> Saving high-scores lists to " + dir.file("b.dat") + ".\n");
    ASSERT_NE(saved1, std::string::npos) << log;
    ASSERT_NE(saved2, std::string::npos) << log;
    EXPECT_LT(saved1, saved2);
    HiscoreList* a = load(dir.file("a.dat"));
    HiscoreList* b = load(dir.file("b.dat"));
    EXPECT_TRUE(sameChain(a, b));
    ASSERT_EQ(chainLength(a), 3);
    EXPECT_EQ(a->modeId, 2);  // file 2's lists first...
    EXPECT_EQ(a->next->modeId, 0);
    EXPECT_EQ(a->next->next->modeId, 1);  // ...then what only file 1 had
    const HiscoreList* k1 = a->next;
    EXPECT_EQ(k1->entries[9].score, 910u);
    EXPECT_STREQ(k1->entries[10].name, "Second");  // 905 between 910 and 900
    EXPECT_EQ(k1->entries[11].score, 900u);        // taken once, not twice
    EXPECT_EQ(k1->entries[12].score, 890u);
    EXPECT_EQ(k1->entries[19].score, 820u);
    freeHiscoreLists(a);
    freeHiscoreLists(b);
}

// Lists count as one only when all five settings agree: a list that
// differs from another in one setting alone keeps its own rows.
TEST_F(MergeFiles, ListsThatDifferInOneSettingStayApart)
{
    struct Key {
        const char* differs;
        int modeId, arenaSize;
        bool borders;
        int lives, speed;
    };
    const Key base{"", 0, 0, false, 3, 2};
    const Key others[] = {
        {"mode", 1, 0, false, 3, 2},  {"arena size", 0, 1, false, 3, 2}, {"borders", 0, 0, true, 3, 2},
        {"lives", 0, 0, false, 1, 2}, {"speed", 0, 0, false, 3, 1},
    };
    for (const Key& k : others) {
        SCOPED_TRACE(std::string("only the ") + k.differs + " differs");
        HiscoreList* one = fullList(base.modeId, base.arenaSize, base.borders, base.lives, base.speed, 1000);
        HiscoreList* two = fullList(k.modeId, k.arenaSize, k.borders, k.lives, k.speed, 2000);
        HiscoreList* expected = copyChain(two);
        expected->next = copyChain(one);
        saveOwn(one, dir.file("a.dat"));
        saveOwn(two, dir.file("b.dat"));
        ASSERT_EQ(merge(dir.file("a.dat"), dir.file("b.dat")), 0);
        for (const char* f : {"a.dat", "b.dat"}) {
            HiscoreList* l = load(dir.file(f));
            EXPECT_TRUE(sameChain(l, expected)) << f;
            freeHiscoreLists(l);
        }
        freeHiscoreLists(expected);
    }
}

TEST_F(MergeFiles, AmongEqualScoresTheSecondFilesRowsComeFirst)
{
    HiscoreList* one = addHiscoreList(0, 0, false, 3, 2, nullptr);
    one->entries[0] = testRow(500, 1, "01.01.2001", "First file");
    HiscoreList* two = addHiscoreList(0, 0, false, 3, 2, nullptr);
    two->entries[0] = testRow(500, 2, "02.02.2002", "Second file");
    saveOwn(one, dir.file("a.dat"));
    saveOwn(two, dir.file("b.dat"));
    ASSERT_EQ(merge(dir.file("a.dat"), dir.file("b.dat")), 0);
    for (const char* f : {"a.dat", "b.dat"}) {
        HiscoreList* l = load(dir.file(f));
        EXPECT_STREQ(l->entries[0].name, "Second file") << f;
        EXPECT_STREQ(l->entries[1].name, "First file") << f;
        freeHiscoreLists(l);
    }
}

// A file saved before any game was played holds no list at all: whichever
// side it is on, both files end with the other file's lists.
TEST_F(MergeFiles, AFileWithoutListsEndsWithTheOtherFilesLists)
{
    HiscoreList* lists = fullList(0, 0, false, 3, 2, 1000);
    fullList(1, 1, true, 1, 1, 700, lists);
    ASSERT_TRUE(save(lists, dir.file("lists.dat")));
    ASSERT_TRUE(save(nullptr, dir.file("none.dat")));
    struct Case {
        const char* file1;
        const char* file2;
    };
    const Case cases[] = {{"lists.dat", "none.dat"}, {"none.dat", "lists.dat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file1) + " + " + c.file2);
        ASSERT_EQ(merge(dir.file(c.file1), dir.file(c.file2)), 0);
        for (const char* f : {c.file1, c.file2}) {
            HiscoreList* l = load(dir.file(f));
            EXPECT_TRUE(sameChain(l, lists)) << f;
            freeHiscoreLists(l);
        }
        ASSERT_TRUE(save(nullptr, dir.file("none.dat")));
    }
    freeHiscoreLists(lists);
}

// Two names of one file, whether spelt alike or not: every row of it is
// already there, so no list of it changes.
TEST_F(MergeFiles, AFileMergedWithItselfKeepsItsLists)
{
    GameFolderIn gameFolder{dir.path()};
    const struct {
        const char* how;
        std::string file1, file2;
    } cases[] = {
        {"one name twice", dir.file("a.dat"), dir.file("a.dat")},
        {"named in the game's folder, then in full", "a.dat", dir.file("a.dat")},
        {"in full, then through \"./\"", dir.file("a.dat"), dir.path() + "/./a.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        HiscoreList* one = fullList(0, 0, false, 3, 2, 1000);
        fullList(1, 1, true, 1, 1, 700, one);
        fullList(2, 4, false, 3, 4, 300, one);
        one->next->entries[7] = testRow(640, 7, "01.01.2020", "Twice");  // two rows of one score
        one->next->entries[8] = testRow(640, 7, "01.01.2020", "Twice too");
        HiscoreList* keep = copyChain(one);
        saveOwn(one, dir.file("a.dat"));
        ASSERT_EQ(merge(c.file1, c.file2), 0);
        HiscoreList* a = load(dir.file("a.dat"));
        EXPECT_TRUE(sameChain(a, keep));
        freeHiscoreLists(a);
        freeHiscoreLists(keep);
    }
}

// A file may hold one key twice. The merge, like the game, takes rows into
// the first list of that key, and leaves the other as it was.
TEST_F(MergeFiles, AKeyHeldTwiceTakesTheRowsIntoItsFirstList)
{
    HiscoreList* one = fullList(0, 0, false, 3, 2, 605);                // K: 605 .. 415
    HiscoreList* two = fullList(1, 1, true, 1, 1, 300);                 // Z
    fullList(0, 0, false, 3, 2, 600, two);                              // K, first: 600 .. 410
    fullList(2, 4, false, 3, 4, 200, two);                              // W
    const HiscoreList second = *fullList(0, 0, false, 3, 2, 400, two);  // K, second
    fullList(3, 2, true, 3, 1, 100, two);                               // V
    saveOwn(one, dir.file("a.dat"));
    saveOwn(two, dir.file("b.dat"));
    ASSERT_EQ(merge(dir.file("a.dat"), dir.file("b.dat")), 0);
    for (const char* f : {"a.dat", "b.dat"}) {
        SCOPED_TRACE(f);
        HiscoreList* l = load(dir.file(f));
        ASSERT_EQ(chainLength(l), 5);
        const HiscoreList* first = l->next;
        EXPECT_EQ(first->entries[0].score, 605u);
        EXPECT_EQ(first->entries[1].score, 600u);
        EXPECT_EQ(first->entries[19].score, 510u);
        EXPECT_TRUE(sameList(*first->next->next, second));
        EXPECT_EQ(first->next->next->next->modeId, 3);
        freeHiscoreLists(l);
    }
}

// The file's count has 16 bits: a merge that comes to 65,535 lists goes on
// to write them, and one more is refused. The first file cannot be replaced
// here, so that the test need not wait for the packer to squeeze both.
TEST_F(MergeFiles, AsManyListsAsTheCountCanSayAreWrittenAndOneMoreIsRefused)
{
    writeLists(dir.file("a.dat"), 0, HISCORE_MAX_LISTS - 1);
    const std::vector<unsigned char> a = readBytes(dir.file("a.dat"));
    struct Case {
        std::size_t lists2;
        int code;
    };
    for (const Case& c : {Case{1, MERGE_WRITE_FAILED_1}, Case{2, MERGE_TOO_MANY_LISTS}}) {
        SCOPED_TRACE(std::to_string(HISCORE_MAX_LISTS - 1) + " lists and " + std::to_string(c.lists2) + " more");
        writeLists(dir.file("b.dat"), HISCORE_MAX_LISTS - 1, c.lists2);
        const std::vector<unsigned char> b = readBytes(dir.file("b.dat"));
        savetest::takeTemporaryNames(dir.file("a.dat"));
        EXPECT_EQ(merge(dir.file("a.dat"), dir.file("b.dat")), c.code);
        savetest::freeTemporaryNames(dir.file("a.dat"));
        EXPECT_TRUE(readBytes(dir.file("a.dat")) == a);
        EXPECT_EQ(readBytes(dir.file("b.dat")), b);
    }
}

// Every way a merge can fail, and neither file changed by it.
TEST_F(MergeFiles, EachFailureHasItsCodeAndChangesNeitherFile)
{
    saveOwn(fullList(0, 0, false, 3, 2, 1000), dir.file("good1.dat"));
    saveOwn(fullList(1, 0, false, 3, 2, 2000), dir.file("good2.dat"));
    // Right password, wrong contents; right tag, unknown version.
    writeProtected(dir.file("other.dat"), {'n', 'o', 't', ' ', 'a', ' ', 'h', 'o', 'f', 0, 0, 0, 0, 0, 0, 0, 11, 0, 0});
    writeProtected(dir.file("future.dat"),
                   {'t', 'a', 'r', 'n', 'i', 'x', '.', 'h', 'o', 'f', 0, 0, 0, 0, 0, 0, 12, 0, 0});
    writeBytes(dir.file("text.dat"), {'j', 'u', 'n', 'k'});

    struct Case {
        const char* file1;
        const char* file2;
        const char* blocked;
        int code;
    };
    const std::vector<Case> cases = {
        {"missing.dat", "good2.dat", nullptr, -1},
        {"text.dat", "good2.dat", nullptr, -1},
        {"other.dat", "good2.dat", nullptr, -2},
        {"future.dat", "good2.dat", nullptr, -3},
        {"good1.dat", "missing.dat", nullptr, -4},
        {"good1.dat", "text.dat", nullptr, -4},
        {"good1.dat", "other.dat", nullptr, -5},
        {"good1.dat", "future.dat", nullptr, -6},
        // Every name a new file beside it could take is taken: that file cannot be written.
        {"good1.dat", "good2.dat", "good1.dat", MERGE_WRITE_FAILED_1},
        {"good1.dat", "good2.dat", "good2.dat", MERGE_WRITE_FAILED_2},
    };
    const std::vector<std::string> names = {"good1.dat", "good2.dat", "other.dat", "future.dat", "text.dat"};
    std::vector<std::vector<unsigned char>> before;
    for (const std::string& n : names)
        before.push_back(readBytes(dir.file(n)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file1) + " + " + c.file2);
        if (c.blocked)
            savetest::takeTemporaryNames(dir.file(c.blocked));
        EXPECT_EQ(mergeLogged(dir.file(c.file1), dir.file(c.file2)), c.code);
        if (c.blocked)
            savetest::freeTemporaryNames(dir.file(c.blocked));
        // The log names the file that could not be written, and that one only.
        for (const char* f : {c.file1, c.file2})
            EXPECT_EQ(log.find("Unable to open " + dir.file(f) + " for writing.") != std::string::npos,
                      c.blocked && std::strcmp(c.blocked, f) == 0)
                << f << "\n"
                << log;
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(readBytes(dir.file(names[i])), before[i]) << names[i];
        EXPECT_FALSE(exists(dir.file("missing.dat").c_str()));
        EXPECT_TRUE(savetest::noTemporaryFileLeft(dir.file("good1.dat")));
        EXPECT_TRUE(savetest::noTemporaryFileLeft(dir.file("good2.dat")));
    }
}

// A save that was killed leaves its new file behind under a temporary name;
// killed saves must never add up to saves that cannot start at all.
TEST_F(MergeFiles, LeftoversOfKilledSavesGiveWayToTheNextSave)
{
    saveOwn(fullList(0, 0, false, 3, 2, 1000), dir.file("a.dat"));
    saveOwn(fullList(1, 0, false, 3, 2, 2000), dir.file("b.dat"));
    const std::vector<unsigned char> elsewhere = {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'};
    writeBytes(dir.file("elsewhere"), elsewhere);
    // Every temporary name of both files is taken, as 99 kills would leave them.
    for (const char* file : {"a.dat", "b.dat"}) {
        for (int i = 1; i <= vemo::FileSave::TEMPORARY_NAMES; ++i)
            writeBytes(vemo::FileSave::temporaryName(dir.file(file), i), {'c', 'u', 't'});
    }
    // Among a.dat's: a link to a file that is not the save's, a dangling
    // link, and a folder (none of our saves makes one: it is left alone).
    const std::string link = vemo::FileSave::temporaryName(dir.file("a.dat"), 2);
    const std::string dangling = vemo::FileSave::temporaryName(dir.file("a.dat"), 5);
    const std::string folder = vemo::FileSave::temporaryName(dir.file("a.dat"), 1);
    for (const std::string& name : {link, dangling, folder})
        std::remove(name.c_str());
    ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), link.c_str()), 0);
    ASSERT_EQ(symlink(dir.file("nothing").c_str(), dangling.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    writeBytes(folder + "/inside", {'k', 'e', 'p', 't'});

    ASSERT_EQ(merge(dir.file("a.dat"), dir.file("b.dat")), 0);
    for (const char* file : {"a.dat", "b.dat"}) {
        HiscoreList* lists = load(dir.file(file));
        EXPECT_EQ(chainLength(lists), 2) << file;
        freeHiscoreLists(lists);
    }
    EXPECT_EQ(readBytes(dir.file("elsewhere")), elsewhere);
    EXPECT_EQ(readBytes(folder + "/inside"), (std::vector<unsigned char>{'k', 'e', 'p', 't'}));
    std::remove((folder + "/inside").c_str());
    EXPECT_EQ(rmdir(folder.c_str()), 0) << "the folder did not stay a folder";
    EXPECT_TRUE(savetest::noTemporaryFileLeft(dir.file("a.dat")));
    EXPECT_TRUE(savetest::noTemporaryFileLeft(dir.file("b.dat")));
}

TEST_F(MergeFiles, AMergedFileNamedLikeATemporaryOneIsNoLeftover)
{
    struct Case {
        const char* file1;
        const char* file2;
        bool secondLooksTemporary;
    };
    for (const Case& c : {Case{"a.dat", "a.dat.tmp", true}, Case{"b.dat.tmp2", "b.dat", false}}) {
        SCOPED_TRACE(std::string(c.file1) + " + " + c.file2);
        // (Saved the other way round, the save of the plain name would take the other for a leftover.)
        const char* plain = c.secondLooksTemporary ? c.file1 : c.file2;
        saveOwn(fullList(0, 0, false, 3, 2, 1000), dir.file(plain));
        saveOwn(fullList(1, 0, false, 3, 2, 2000), dir.file(plain == c.file1 ? c.file2 : c.file1));
        const std::vector<unsigned char> before1 = readBytes(dir.file(c.file1));
        const std::vector<unsigned char> before2 = readBytes(dir.file(c.file2));
        // A merge whose first save fails (no file may grow past the larger
        // of the two) must leave both as they were.
        const long larger = long(std::max(before1.size(), before2.size()));
        EXPECT_EQ(savetest::runChild({false, larger, 20}, [&] { return -merge(dir.file(c.file1), dir.file(c.file2)); }),
                  -MERGE_WRITE_FAILED_1);
        EXPECT_EQ(readBytes(dir.file(c.file1)), before1);
        EXPECT_EQ(readBytes(dir.file(c.file2)), before2);

        ASSERT_EQ(merge(dir.file(c.file1), dir.file(c.file2)), 0);
        for (const char* file : {c.file1, c.file2}) {
            HiscoreList* lists = load(dir.file(file));
            EXPECT_EQ(chainLength(lists), 2) << file;
            freeHiscoreLists(lists);
        }
    }
}

}  // namespace
