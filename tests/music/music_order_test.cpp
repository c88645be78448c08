// The order of the tunes under a fixed seed: the shuffle of the names found,
// the order a game plays its preloaded tunes in, and where the next game
// carries on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "main/settings.h"
#include "main/sound.h"
#include "main/test_support.h"
#include "music.h"
#include "music/fakes/midi_fake.h"
#include "music/music_game.h"

using namespace entrytest;

namespace {

// Where the shuffle puts each of n items under `seed`: every item in turn
// takes the first drawn place rand() % n that is still free.
std::vector<unsigned> placesDrawn(unsigned seed, unsigned n)
{
    std::srand(seed);
    std::vector<unsigned> place(n);
    std::vector<bool> taken(n, false);
    for (unsigned i = 0; i < n; ++i) {
        unsigned j;
        do
            j = unsigned(std::rand()) % n;
        while (taken[j]);
        taken[j] = true;
        place[i] = j;
    }
    return place;
}

std::vector<std::string> shuffled(const std::vector<std::string>& items, unsigned seed)
{
    const std::vector<unsigned> place = placesDrawn(seed, unsigned(items.size()));
    std::vector<std::string> out(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        out[place[i]] = items[i];
    return out;
}

std::vector<std::string> tunes(int n, int first = 0)
{
    std::vector<std::string> v;
    for (int i = first; i < first + n; ++i)
        v.push_back("tune" + std::to_string(i));
    return v;
}

class MusicOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAllegroHeadless();
        openTestLog(folder.path());
        resetMusic();
    }
    void TearDown() override
    {
        destroyMidis();
        midiFileNames.clear();
    }
    // One game: its tunes loaded under `seed`, then `count` of them played
    // one after another.
    std::vector<std::string> gamePlays(unsigned seed, int count)
    {
        std::srand(seed);
        playOneGame(count);
        return fakeMidi.played;
    }
    TempFolder folder;
};

}  // namespace

// Each name in list order takes the first free place that rand() draws.
TEST_F(MusicOrder, TheNamesTakeThePlacesTheSeedDraws)
{
    for (unsigned seed : {1u, 7u, 2024u}) {
        for (int n : {2, 5, 9}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(n) + " names");
            midiFileNames = tunes(n);
            std::srand(seed);
            shuffleMidiFileNames();
            EXPECT_EQ(midiFileNames, shuffled(tunes(n), seed));
        }
    }
    midiFileNames = tunes(1);
    shuffleMidiFileNames();
    EXPECT_EQ(midiFileNames, tunes(1));
}

// The names found in the folder are shuffled once, by the seed in force: the
// order two seeds give is the same listing put in each seed's places.
TEST_F(MusicOrder, TheTunesFoundAreShuffledOnceByTheSeed)
{
    GameFolder gameFolder;
    const std::string dir = GameFolder::path("midi");
    std::filesystem::create_directory(dir);
    for (const char* n : {"a.mid", "b.mid", "c.mid", "d.mid", "e.mid", "f.mid", "g.mid"})
        writeText(dir + "/" + n, "x");
    std::srand(11);
    findMidiFiles();
    const std::vector<std::string> first = midiFileNames;
    ASSERT_EQ(first.size(), 7u);
    // The listing that the first seed's places made `first` of.
    const std::vector<unsigned> place = placesDrawn(11, 7);
    std::vector<std::string> listing(7);
    for (size_t i = 0; i < 7; ++i)
        listing[i] = first[place[i]];

    std::srand(5);
    findMidiFiles();
    EXPECT_EQ(midiFileNames, shuffled(listing, 5));
    EXPECT_NE(midiFileNames, first);
}

// A game plays its preloaded tunes from the first place of their shuffle on,
// round and round; the next game draws a new order for the next tunes.
TEST_F(MusicOrder, AGamePlaysItsTunesInTheOrderTheSeedDrawsThemIn)
{
    midiFileNames = tunes(8);
    settings.preloadMidis = 4;
    const std::vector<std::string> round1 = shuffled(tunes(4), 3);
    std::vector<std::string> expected = round1;
    expected.insert(expected.end(), round1.begin(), round1.begin() + 2);
    EXPECT_EQ(gamePlays(3, 6), expected);

    const std::vector<std::string> round2 = shuffled(tunes(4, 4), 9);
    EXPECT_EQ(gamePlays(9, 4), round2);
}

// One tune at a time, the list is played in its order, round to its start
// after the last name, and the next game goes on where the last one stopped.
TEST_F(MusicOrder, OneAtATimeTheListPlaysOnFromGameToGame)
{
    midiFileNames = tunes(5);
    settings.preloadMidis = 0;
    EXPECT_EQ(gamePlays(1, 3), tunes(3));
    EXPECT_EQ(gamePlays(1, 4), (std::vector<std::string>{"tune3", "tune4", "tune0", "tune1"}));
    EXPECT_EQ(gamePlays(1, 1), (std::vector<std::string>{"tune2"}));
}
