// Background music: which tunes each game preloads, in what order they play,
// the one-at-a-time mode, unreadable files, and collecting the "midi" folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "main/settings.h"
#include "main/sound.h"
#include "main/test_support.h"
#include "music.h"
#include "music/fakes/midi_fake.h"
#include "music/music_game.h"
#include "save_failures.h"

using namespace entrytest;

namespace {

// Each test starts from headless Allegro, a fresh test log in its own temporary folder, a reset
// fake MIDI driver and reset music state.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAllegroHeadless();
        openTestLog(folder.path());
        fakeMidi.reset();
        resetMusic();
        // Any code drawing on std::rand gets the same sequence in every run.
        std::srand(7);
    }
    // Frees whatever tunes a test left loaded, so none count as alive in the next test.
    void TearDown() override { destroyMidis(); }

    // Replaces the file list with "tune0" to "tune{n-1}", so list position i holds the tune named
    // with i; names() builds expected lists in the same form.
    void files(int n)
    {
        midiFileNames.clear();
        for (int i = 0; i < n; ++i)
            midiFileNames.push_back("tune" + std::to_string(i));
    }
    // One game's music: preload, play every tune once, end.
    std::vector<std::string> game(int tunesPlayed)
    {
        playOneGame(tunesPlayed);
        return fakeMidi.loaded;
    }
    // Turns list positions into tune names, keeping order and repeats, as in {0, 1, 2, 0, 1}.
    static std::vector<std::string> names(std::initializer_list<int> positions)
    {
        std::vector<std::string> v;
        for (int p : positions)
            v.push_back("tune" + std::to_string(p));
        return v;
    }

    // The test log is opened in this folder; logHas checks what the music code wrote there.
    TempFolder folder;
};

}  // namespace

// Ten files, three a game: games take positions 0-2, 3-5, 6-8, then 9 and wrap round to 0 and 1.
TEST_F(MusicTest, EachGamePreloadsTheNextWindowOfTheList)
{
    files(10);
    settings.preloadMidis = 3;
    EXPECT_EQ(game(1), names({0, 1, 2}));
    EXPECT_EQ(game(1), names({3, 4, 5}));
    EXPECT_EQ(game(1), names({6, 7, 8}));
    EXPECT_EQ(game(1), names({9, 0, 1}));
    // No fake tune may outlive the end of a game.
    EXPECT_EQ(fakeMidi.alive, 0);
}

// Seven plays of three preloaded tunes: the first three are some ordering of all three, and every
// later play repeats the one three before it.
TEST_F(MusicTest, PreloadedTunesPlayInACircleInAShuffledOrder)
{
    files(3);
    settings.preloadMidis = 3;
    std::set<std::vector<std::string>> orders;
    for (int g = 0; g < 12; ++g) {
        const std::vector<std::string> loaded = game(7);
        EXPECT_EQ(loaded, names({0, 1, 2}));  // with three files every game has all three
        const std::vector<std::string>& played = fakeMidi.played;
        ASSERT_EQ(played.size(), 7u);
        std::vector<std::string> firstRound(played.begin(), played.begin() + 3);
        std::vector<std::string> sorted = firstRound;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, names({0, 1, 2}));
        // With seven plays this checks plays 3 to 6 against plays 0 to 3.
        for (size_t i = 3; i < played.size(); ++i)
            EXPECT_EQ(played[i], played[i - 3]);
        orders.insert(firstRound);
    }
    // Twelve games that all drew the same first round would fail here.
    EXPECT_GT(orders.size(), 1u);  // a new order in some game
}

// Starting at position 1 with two files, loading takes tune1 then wraps to tune0 and stops at two
// instead of filling 25 slots; the next position comes round to 1 again.
TEST_F(MusicTest, FewerFilesThanThePreloadCountLoadsEachOnce)
{
    files(2);
    settings.preloadMidis = 25;
    nextMidiFile = 1;
    loadMidis();
    EXPECT_EQ(midiCount, 2u);
    EXPECT_EQ(fakeMidi.loaded, names({1, 0}));
    EXPECT_EQ(nextMidiFile, 1u);
}

// Counts just above, far above and below the slot count: neither the loaded count nor the loads
// the fake saw may pass MAX_PRELOAD_MIDIS.
TEST_F(MusicTest, PreloadCountNeverOverflowsTheTuneSlots)
{
    files(40);
    for (int n : {26, 28, 29, 1000, -5}) {
        SCOPED_TRACE(n);
        settings.preloadMidis = n;
        fakeMidi.loaded.clear();
        loadMidis();
        EXPECT_LE(midiCount, unsigned(MAX_PRELOAD_MIDIS));
        EXPECT_LE(fakeMidi.loaded.size(), size_t(MAX_PRELOAD_MIDIS));
        // Each count starts with the slots emptied by the round before.
        destroyMidis();
    }
}

// A preload count of 0 loads nothing up front; each finished tune is destroyed as the next one is
// loaded, wrapping after tune2. Four stops after the first play give five plays and four destroyed
// tunes.
TEST_F(MusicTest, OneAtATimeKeepsOneTuneInMemory)
{
    files(3);
    settings.preloadMidis = 0;
    loadMidis();
    EXPECT_TRUE(fakeMidi.loaded.empty());
    playNextMidi();
    for (int i = 0; i < 4; ++i) {
        // Marks the current tune as finished so that updateMusic moves on to the next.
        fakeMidi.stopped = true;
        updateMusic();
        EXPECT_EQ(fakeMidi.alive, 1);
    }
    EXPECT_EQ(fakeMidi.played, names({0, 1, 2, 0, 1}));
    EXPECT_EQ(fakeMidi.destroyed, names({0, 1, 2, 0}));
    destroyMidis();
    EXPECT_EQ(fakeMidi.alive, 0);
}

// While the tune still plays, updateMusic neither starts another nor stops the current one.
TEST_F(MusicTest, NothingHappensWhileATuneIsStillPlaying)
{
    files(3);
    settings.preloadMidis = 3;
    loadMidis();
    playNextMidi();
    fakeMidi.stopped = false;
    updateMusic();
    updateMusic();
    EXPECT_EQ(fakeMidi.played.size(), 1u);
    EXPECT_EQ(fakeMidi.stops, 0);
}

// Position 1 is unreadable: nothing plays then or on the next update, yet the position moves on to
// 2.
TEST_F(MusicTest, AnUnreadableTuneSilencesTheRestOfTheGame)
{
    files(3);
    settings.preloadMidis = 0;
    fakeMidi.unreadable = {"tune1"};
    nextMidiFile = 1;
    playNextMidi();
    EXPECT_TRUE(fakeMidi.played.empty());
    fakeMidi.stopped = true;
    updateMusic();
    EXPECT_TRUE(fakeMidi.played.empty());
    EXPECT_EQ(nextMidiFile, 2u);  // the next game starts with the next file
}

// Shuffling keeps exactly the same names; an empty list stays empty.
TEST_F(MusicTest, ShuffleIsAPermutation)
{
    files(20);
    shuffleMidiFileNames();
    // The shuffled list is copied before files(20) rebuilds the unshuffled one to compare against.
    std::vector<std::string> sorted = midiFileNames, expected;
    files(20);
    expected = midiFileNames;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    midiFileNames.clear();
    shuffleMidiFileNames();
    EXPECT_TRUE(midiFileNames.empty());
}

// Music is enabled only when both the driver and files are present.
TEST_F(MusicTest, MusicPlaysOnlyWithADriverAndFiles)
{
    midiInstalled = true;
    midiFilesFound = true;
    EXPECT_TRUE(isMusicEnabled());
    midiFilesFound = false;
    EXPECT_FALSE(isMusicEnabled());
    midiInstalled = false;
    midiFilesFound = true;
    EXPECT_FALSE(isMusicEnabled());
    // And it is heard only above volume 0.
    struct Case {
        bool installed;
        int volume;
        bool audible;
    };
    for (const Case& c : {Case{true, 25, true}, Case{true, 0, false}, Case{false, 250, false}}) {
        midiInstalled = c.installed;
        settings.midiVolume = c.volume;
        EXPECT_EQ(musicAudible(), c.audible) << c.installed << " " << c.volume;
    }
    // Leaves the driver off and the volume at 250 for whatever runs next.
    midiInstalled = false;
    settings.midiVolume = 250;
}

// Without a midi folder, and then with an empty one, no files are found. Then of four files and a
// folder all ending in ".mid", plus one ".txt", the four files are taken, the hidden one among
// them, each as the folder path joined to its name with "/".
TEST_F(MusicTest, CollectsTheMidFilesOfTheMidiFolderAndNotItsFolders)
{
    GameFolder gameFolder;
    const std::string dir = GameFolder::path("midi");
    findMidiFiles();
    EXPECT_TRUE(logHas("Retrieving MIDI filenames."));
    EXPECT_TRUE(logHas("No MIDI files found. Disabling MIDI."));
    EXPECT_FALSE(midiFilesFound);

    std::filesystem::create_directory(dir);
    findMidiFiles();
    EXPECT_FALSE(midiFilesFound);  // an empty folder is no better

    // A hidden file (a dot first) plays like any other.
    for (const char* n : {"a.mid", "b.mid", "c.mid", ".hidden.mid", "notes.txt"})
        writeText(dir + "/" + n, "x");
    std::filesystem::create_directory(dir + "/folder.mid");
    openTestLog(folder.path());
    findMidiFiles();
    EXPECT_TRUE(midiFilesFound);
    EXPECT_TRUE(logHas("Found 4 MIDI files."));
    std::vector<std::string> found = midiFileNames;
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{dir + "/.hidden.mid", dir + "/a.mid", dir + "/b.mid", dir + "/c.mid"}));

    findMidiFiles();  // collected again, not added to the old list
    EXPECT_EQ(midiFileNames.size(), 4u);
}

// An unpacked or installed copy often leaves midi/ to its owner: a player who
// may not write the folder still hears every tune in it.
TEST_F(MusicTest, AMidiFolderThePlayerMayNotWriteIsStillSearched)
{
    // Running as root without a "nobody" user, the test cannot drop rights and stops here.
    ASSERT_TRUE(savetest::canDropRoot());
    GameFolder gameFolder;
    const std::string dir = GameFolder::path("midi");
    std::filesystem::create_directory(dir);
    for (const char* n : {"a.mid", "b.mid", "c.mid"})
        writeText(dir + "/" + n, "x");
    // The player (nobody, when the tests run as root) must reach the folder.
    ASSERT_EQ(chmod(std::filesystem::path(dir).parent_path().c_str(), 0755), 0);
    // Searches in a child process, as nobody when the tests run as root, and hands back the count
    // of names found as the child's exit code; -1 if the child crashed or hung.
    const auto tunesFound = [] {
        return savetest::runChild({true}, [] {
            findMidiFiles();
            return int(midiFileNames.size());
        });
    };
    // Writable by all, readable and searchable only, and writable by its owner only: each must
    // still yield the three tunes.
    for (mode_t mode : {0777, 0555, 0755}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(dir.c_str(), mode), 0);
        EXPECT_EQ(tunesFound(), 3);
    }
}

// A damaged tune is left out with a warning naming it, and the others take
// its place, in both ways of loading.
TEST_F(MusicTest, ADamagedTuneIsSkippedAndTheOthersPlay)
{
    // Four files, three preloaded, tune1 damaged: tune3 is loaded in its place, and three tunes
    // still play.
    files(4);
    fakeMidi.damaged = {"tune1"};
    settings.preloadMidis = 3;
    std::vector<std::string> loaded = game(3);
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, names({0, 2, 3}));
    EXPECT_EQ(fakeMidi.played.size(), 3u);
    EXPECT_TRUE(logHas("Warning-> Skipping damaged MIDI file tune1."));

    // One at a time from position 1: tune1 is skipped, tune2 plays, and the next position is 3.
    settings.preloadMidis = 0;
    nextMidiFile = 1;
    fakeMidi.played.clear();
    playNextMidi();
    EXPECT_EQ(fakeMidi.played, names({2}));
    EXPECT_EQ(nextMidiFile, 3u);
    destroyMidis();
}

// For one-at-a-time, exact and oversized preload counts alike, nothing plays, nothing stays alive,
// and the calls return instead of looping over damaged files.
TEST_F(MusicTest, OnlyDamagedTunesLeaveTheGameSilentWithoutHanging)
{
    files(3);
    fakeMidi.damaged = {"tune0", "tune1", "tune2"};
    for (int preload : {0, 3, 25}) {
        SCOPED_TRACE(preload);
        settings.preloadMidis = preload;
        fakeMidi.played.clear();
        loadMidis();
        playNextMidi();
        fakeMidi.stopped = true;
        updateMusic();
        EXPECT_TRUE(fakeMidi.played.empty());
        EXPECT_EQ(fakeMidi.alive, 0);
        destroyMidis();
    }
}
