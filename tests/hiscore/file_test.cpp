// The hall-of-fame file on disk: the packed file and its password, saving
// through a temporary file, damaged files, and the start-up's load.
#include "hof_fixtures.h"
#include "save_failures.h"

#include "hiscore/file.h"
#include "main/password.h"

#include <gtest/gtest.h>

#include <LogFile.h>
#include <file.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// Adds helpers for a packed sentinel file, which show whether a hall-of-fame operation left an
// Allegro packfile password set.
class HiscoreFile : public HallOfFameFiles {
protected:
    // A packed file without a password, written before and read after the
    // operation under test: it can only be read when no password is left.
    void writePlainPacked(const std::string& path)
    {
        packfile_password(nullptr);
        PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
        ASSERT_NE(f, nullptr);
        // This sentinel value is what readsPlainPacked expects back.
        pack_iputl(0x12345678, f);
        pack_fclose(f);
    }
    // Returns false if the file cannot be opened or holds any other value.
    bool readsPlainPacked(const std::string& path)
    {
        PACKFILE* f = pack_fopen(path.c_str(), F_READ_PACKED);
        if (!f)
            return false;
        const long v = pack_igetl(f);
        pack_fclose(f);
        return v == 0x12345678;
    }
};

TEST_F(HiscoreFile, SavedListsLoadBackTheSame)
{
    // The second fullList call, given lists as its last argument, adds a second list to the same
    // chain.
    HiscoreList* lists = fullList(3, 2, true, 1, 4, 90000);
    fullList(1, 4, false, 3, 2, 5000, lists);
    ASSERT_TRUE(save(lists, dir.file("h.dat")));
    HiscoreList* read = nullptr;
    EXPECT_EQ(load(dir.file("h.dat"), &read), HISCORE_LOAD_OK);
    EXPECT_TRUE(sameChain(read, lists));
    freeHiscoreLists(read);
    freeHiscoreLists(lists);
}

TEST_F(HiscoreFile, NoListsMakeAFileThatLoadsAsNoLists)
{
    ASSERT_TRUE(save(nullptr, dir.file("empty.dat")));
    // read starts as a non-null value, so the test proves load writes nullptr for an empty file.
    HiscoreList* read = reinterpret_cast<HiscoreList*>(1);
    EXPECT_EQ(load(dir.file("empty.dat"), &read), HISCORE_LOAD_OK);
    EXPECT_EQ(read, nullptr);
}

TEST_F(HiscoreFile, TheFileIsProtectedByTheHallOfFamePassword)
{
    HiscoreList* lists = fullList(0, 0, false, 3, 2, 1000);
    ASSERT_TRUE(save(lists, dir.file("h.dat")));
    freeHiscoreLists(lists);

    packfile_password(nullptr);
    // Opening without a password fails, which shows the file is not plain packed.
    EXPECT_EQ(pack_fopen(dir.file("h.dat").c_str(), F_READ_PACKED), nullptr);
    packfile_password(getDataPassword('h'));
    PACKFILE* f = pack_fopen(dir.file("h.dat").c_str(), F_READ_PACKED);
    ASSERT_NE(f, nullptr);
    // Eleven bytes are compared: the ten letters of the tag plus the string literal's terminating
    // NUL.
    char tag[11];
    EXPECT_EQ(pack_fread(tag, 11, f), 11);
    pack_fclose(f);
    packfile_password(nullptr);
    EXPECT_EQ(std::memcmp(tag, "tarnix.hof", 11), 0);
}

TEST_F(HiscoreFile, TheHeaderCarriesTheTimeOfSaving)
{
    HiscoreList* lists = fullList(0, 0, false, 3, 2, 1000);
    // The two readings bracket the save, so the stored time must fall between them.
    const uint32_t before = uint32_t(std::time(nullptr));
    ASSERT_TRUE(save(lists, dir.file("h.dat")));
    const uint32_t after = uint32_t(std::time(nullptr));
    freeHiscoreLists(lists);
    packfile_password(getDataPassword('h'));
    PACKFILE* f = pack_fopen(dir.file("h.dat").c_str(), F_READ_PACKED);
    ASSERT_NE(f, nullptr);
    unsigned char header[HISCORE_HEADER_SIZE];
    EXPECT_EQ(pack_fread(header, HISCORE_HEADER_SIZE, f), HISCORE_HEADER_SIZE);
    pack_fclose(f);
    packfile_password(nullptr);
    // Bytes 11 to 14 hold a little-endian 32-bit time.
    const uint32_t saved =
        uint32_t(header[11]) | uint32_t(header[12]) << 8 | uint32_t(header[13]) << 16 | uint32_t(header[14]) << 24;
    EXPECT_GE(saved, before);
    EXPECT_LE(saved, after);
    // Byte 16 is the format version. A file with 12 there loads as HISCORE_BAD_VERSION. Bytes 17
    // and 18 are a little-endian list count, 1 here.
    EXPECT_EQ(header[16], 11);
    EXPECT_EQ(header[17] | header[18] << 8, 1);
}

TEST_F(HiscoreFile, ThePasswordIsClearedAfterEveryOperation)
{
    const std::string plain = dir.file("plain.dat");
    HiscoreList* lists = fullList(0, 0, false, 3, 2, 1000);
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"a save", [&] { save(lists, dir.file("h.dat")); }},
        {"a load",
         [&] {
             HiscoreList* r;
             load(dir.file("h.dat"), &r);
             freeHiscoreLists(r);
         }},
        {"a load of a missing file",
         [&] {
             HiscoreList* r;
             load(dir.file("missing.dat"), &r);
         }},
        {"a load of a foreign file",
         [&] {
             HiscoreList* r;
             load(plain, &r);
         }},
        {"a save that cannot open its file", [&] { save(lists, dir.file("no/such/dir/h.dat")); }},
    };
    // The sentinel file is rewritten with no password before each step. It reads back afterwards
    // only if that step, even a failing one, cleared its password.
    for (const Step& s : steps) {
        writePlainPacked(plain);
        s.run();
        EXPECT_TRUE(readsPlainPacked(plain)) << "after " << s.what;
    }
    freeHiscoreLists(lists);
}

TEST_F(HiscoreFile, ResultCodesOfTheLoader)
{
    // The hall-of-fame tag, then zeros, with version 12 at byte 16.
    std::vector<unsigned char> v12 = {'t', 'a', 'r', 'n', 'i', 'x', '.', 'h', 'o', 'f', 0, 0, 0, 0, 0, 0, 12, 0, 0};
    writeProtected(dir.file("v12.dat"), v12);
    // This file is password-protected but lacks the tag, so it is not taken for a hall of fame.
    writeProtected(dir.file("stats.dat"), {3, 'x', 'y'});
    writePlainPacked(dir.file("plain.dat"));
    writeBytes(dir.file("text.dat"), {'h', 'e', 'l', 'l', 'o'});

    struct Case {
        const char* file;
        int code;
    };
    // The plain packed file and the raw text file fail to open at all, because the loader opens
    // with the hall-of-fame password.
    for (const Case& c : {Case{"missing.dat", HISCORE_CANNOT_OPEN}, Case{"plain.dat", HISCORE_CANNOT_OPEN},
                          Case{"text.dat", HISCORE_CANNOT_OPEN}, Case{"stats.dat", HISCORE_NOT_HOF},
                          Case{"v12.dat", HISCORE_BAD_VERSION}}) {
        HiscoreList* read = nullptr;
        EXPECT_EQ(load(dir.file(c.file), &read), c.code) << c.file;
        // On every failure the output pointer stays null.
        EXPECT_EQ(read, nullptr) << c.file;
    }
}

TEST_F(HiscoreFile, ATruncatedOrDamagedFileLoadsWithoutCrashingAndKeepsOnlyWholeLists)
{
    HiscoreList* lists = fullList(3, 2, true, 1, 4, 90000);
    fullList(1, 4, false, 3, 2, 5000, lists);
    ASSERT_TRUE(save(lists, dir.file("h.dat")));
    const std::vector<unsigned char> whole = readBytes(dir.file("h.dat"));
    ASSERT_GT(whole.size(), 8u);

    // Every cut length from 0 to 16 is tried, then every seventh (23, 30, ...). Each cut is
    // shorter than the whole file, so the load must fail. Any lists it still returns must match
    // the saved ones, in order.
    for (std::size_t n = 0; n < whole.size(); n += (n < 16 ? 1 : 7)) {
        writeBytes(dir.file("cut.dat"), std::vector<unsigned char>(whole.begin(), whole.begin() + n));
        HiscoreList* read = nullptr;
        EXPECT_NE(load(dir.file("cut.dat"), &read), HISCORE_LOAD_OK) << n << " bytes";
        for (const HiscoreList *l = read, *want = lists; l; l = l->next, want = want->next)
            EXPECT_TRUE(want && sameList(*l, *want)) << n << " bytes";
        freeHiscoreLists(read);
    }
    // Flipped bytes inside the compressed stream: whatever comes out, the
    // reader stays within its data.
    for (std::size_t at = 8; at < whole.size(); at += 13) {
        std::vector<unsigned char> damaged = whole;
        // XOR with 0x5A flips four bits of every 13th byte from offset 8. Only bounded strings are
        // required, not any particular result.
        damaged[at] ^= 0x5A;
        writeBytes(dir.file("bad.dat"), damaged);
        HiscoreList* read = nullptr;
        load(dir.file("bad.dat"), &read);
        for (const HiscoreList* l = read; l; l = l->next) {
            for (const HiscoreEntry& e : l->entries) {
                // Each name and date must end within its field.
                EXPECT_LT(std::strlen(e.date), sizeof e.date);
                EXPECT_LT(std::strlen(e.name), sizeof e.name);
            }
        }
        freeHiscoreLists(read);
    }
    freeHiscoreLists(lists);
}

TEST_F(HiscoreFile, AFailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    HiscoreList* old = fullList(0, 0, false, 3, 2, 1000);
    ASSERT_TRUE(save(old, dir.file("h.dat")));
    const auto before = readBytes(dir.file("h.dat"));
    // Every name a new file could take is taken: the write cannot start.
    savetest::takeTemporaryNames(dir.file("h.dat"));
    HiscoreList* newer = fullList(0, 0, false, 3, 2, 5000);
    EXPECT_FALSE(save(newer, dir.file("h.dat")));
    // The old file keeps every byte when the write cannot start.
    EXPECT_EQ(readBytes(dir.file("h.dat")), before);
    savetest::freeTemporaryNames(dir.file("h.dat"));
    // A save into a missing folder fails and leaves no .tmp file there.
    EXPECT_FALSE(save(newer, dir.file("no/such/dir/h.dat")));
    EXPECT_FALSE(exists(dir.file("no/such/dir/h.dat.tmp").c_str()));
    // And a save that works leaves no temporary file behind.
    EXPECT_TRUE(save(newer, dir.file("h.dat")));
    EXPECT_TRUE(savetest::noTemporaryFileLeft(dir.file("h.dat")));
    freeHiscoreLists(old);
    freeHiscoreLists(newer);
}

// The start-up load of "hiscores.dat" beside the executable, here a folder
// of the test's own.
class GameHiscoreFile : public HiscoreFile {
protected:
    void SetUp() override
    {
        HiscoreFile::SetUp();
        // The name is resolved beside the executable. gameFolder, set up at construction before
        // SetUp runs, points that at the test's folder.
        path = vemo::fixFileName("hiscores.dat");
    }
    GameFolderIn gameFolder{dir.path()};
    std::string path;
};

TEST_F(GameHiscoreFile, AMissingFileStartsAnEmptyHallOfFame)
{
    initHiscores();
    EXPECT_EQ(hiscoreLists, nullptr);
    // A missing file is not treated as damaged, so nothing is moved aside.
    EXPECT_FALSE(exists((path + ".unreadable").c_str()));
}

TEST_F(GameHiscoreFile, AGoodFileIsLoadedAndStaysInPlace)
{
    HiscoreList* lists = fullList(0, 0, false, 3, 2, 1000);
    ASSERT_TRUE(save(lists, path));
    initHiscores();
    EXPECT_TRUE(sameChain(hiscoreLists, lists));
    EXPECT_TRUE(exists(path.c_str()));
    freeHiscoreLists(lists);
}

// A file from an older release, version 10, is read whole from disk like one
// of today's, and is not taken for a damaged file and moved aside.
TEST_F(GameHiscoreFile, AVersion10FileIsLoadedAndStaysInPlace)
{
    // The expected lists come from parsing the raw version 10 bytes. The packed bytes on disk are
    // kept to show initHiscores leaves the file untouched.
    const Bytes v10 = version10Bytes();
    HiscoreList* lists = nullptr;
    ASSERT_EQ(parseHiscores(v10.data(), v10.size(), &lists), HISCORE_LOAD_OK);
    writeProtected(path, v10);
    const Bytes packed = readBytes(path);
    initHiscores();
    ASSERT_EQ(chainLength(hiscoreLists), 2);
    EXPECT_TRUE(sameChain(hiscoreLists, lists));
    EXPECT_STREQ(hiscoreLists->next->entries[19].name, "Old 19");
    EXPECT_EQ(readBytes(path), packed);
    EXPECT_FALSE(exists((path + ".unreadable").c_str()));
    freeHiscoreLists(lists);
}

TEST_F(GameHiscoreFile, AnUnreadableFileIsKeptAsideBeforeTheShutDownSaves)
{
    HiscoreList* lists = fullList(0, 0, false, 3, 2, 1000);
    fullList(1, 0, false, 3, 2, 1000, lists);
    ASSERT_TRUE(save(lists, path));
    const auto whole = readBytes(path);
    // Cutting off the last 40 bytes leaves the second list incomplete.
    const std::vector<unsigned char> cut(whole.begin(), whole.end() - 40);
    writeBytes(path, cut);
    writeBytes(path + ".unreadable", {'o', 'l', 'd'});  // an earlier one is not replaced

    // With a log, to read the warning that tells where the file went and
    // the line of the save that follows.
    const std::string logName = dir.file("test.log");
    vemo::logFile.reset(new vemo::LogFile(logName, "test"));
    initHiscores();
    EXPECT_FALSE(exists(path.c_str()));
    // .unreadable is already taken, so the damaged file goes to .unreadable2.
    EXPECT_EQ(readBytes(path + ".unreadable2"), cut);
    EXPECT_EQ(readBytes(path + ".unreadable"), (std::vector<unsigned char>{'o', 'l', 'd'}));
    // What could be read is still there and is what the shut-down saves.
    EXPECT_LE(chainLength(hiscoreLists), 1);
    // The shut-down save writes a new hiscores.dat and leaves the kept copy alone.
    EXPECT_TRUE(saveHiscores("hiscores.dat"));
    EXPECT_EQ(readBytes(path + ".unreadable2"), cut);
    // Resetting the log closes it, so its text is on disk before it is read.
    vemo::logFile.reset();
    const auto logBytes = readBytes(logName);
    const std::string log(logBytes.begin(), logBytes.end());
    EXPECT_NE(log.find("Info----> Initialising high-scores lists."), std::string::npos) << log;
    EXPECT_NE(log.find("Failed to load hiscores.dat."), std::string::npos) << log;
    EXPECT_NE(log.find("hiscores.dat could not be read; it is kept as hiscores.dat.unreadable2."), std::string::npos)
        << log;
    EXPECT_NE(log.find("Info----> Saving high-scores lists to hiscores.dat."), std::string::npos) << log;
    freeHiscoreLists(lists);
}

// Our writer leaves no byte after the counted lists, so bytes left over mean
// a damaged header (a count cut by a flipped bit, say): the rows beyond the
// count are still in the file and must not be lost to the shut-down's save.
TEST_F(GameHiscoreFile, BytesAfterTheCountedListsKeepTheFileAside)
{
    HiscoreList* lists = fullList(0, 0, false, 3, 2, 1000);
    fullList(1, 0, false, 3, 2, 2000, lists);
    fullList(2, 0, false, 3, 2, 3000, lists);
    std::vector<unsigned char> whole;
    ASSERT_TRUE(serializeHiscores(lists, 0, whole));

    struct Case {
        const char* what;
        unsigned count;
        std::size_t extraBytes;
    };
    for (const Case& c : {Case{"count 0 of 3", 0, 0}, Case{"count 1 of 3", 1, 0}, Case{"count 2 of 3", 2, 0},
                          Case{"one byte more", 3, 1}, Case{"a list more than counted", 3, HISCORE_LIST_SIZE_V11}}) {
        std::vector<unsigned char> bytes = whole;
        // Bytes 17 and 18 are the list count. A count below 3 leaves whole lists after the counted
        // ones. For example, "count 1 of 3" leaves two lists' bytes over.
        bytes[17] = static_cast<unsigned char>(c.count);
        bytes[18] = 0;
        bytes.insert(bytes.end(), c.extraBytes, 0x42);
        writeProtected(path, bytes);
        const std::vector<unsigned char> packed = readBytes(path);
        // The previous case's kept file is removed, so each case moves its file to .unreadable and
        // not to a numbered name.
        std::remove((path + ".unreadable").c_str());

        HiscoreList* read = nullptr;
        // load reports leftover bytes as HISCORE_NOT_HOF, yet initHiscores still keeps the counted
        // lists.
        EXPECT_EQ(load(path, &read), HISCORE_NOT_HOF) << c.what;
        freeHiscoreLists(read);

        initHiscores();
        EXPECT_FALSE(exists(path.c_str())) << c.what;
        EXPECT_EQ(readBytes(path + ".unreadable"), packed) << c.what;
        // The counted lists are what the game goes on with.
        EXPECT_EQ(chainLength(hiscoreLists), int(c.count)) << c.what;
        // The lists are freed and the pointer is nulled, so the next case's initHiscores starts
        // clean.
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = nullptr;
    }
    freeHiscoreLists(lists);
}

}  // namespace
