// The screens after a game, in the order the player sees them: the name entry
// or the fade out, the hall of fame, the save.
#include "game/loop.h"

#include "hiscore/file.h"
#include "hiscore/lists.h"
#include "hiscore/screen.h"

#include "menu/fakes/keyscript.h"
#include "menu/fakes/sound_fake.h"
#include "menu/menu_screen.h"
#include "screen/pixels.h"
#include "screen/fakes/timers_fake.h"
#include "tempdir.h"

#include "game/modes.h"
#include "main/datafiles.h"
#include "main/settings.h"
#include "main/sound.h"
#include "menu/gamesettings.h"

#include "Application.h"
#include "file.h"
#include "platform/platform.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What the player meets, in order: a sound by its meaning (the New Hiscore
// box's, and the one of Enter that ends the name and leaves the hall of
// fame), and each fade by how it leaves the screen (a fade out black, a fade
// in with its picture).
std::vector<std::string> seen;
std::size_t soundsSeen = 0;

void noteNewSounds()
{
    for (; soundsSeen < playedSounds.size(); ++soundsSeen) {
        const int sample = playedSounds[soundsSeen].first;
        seen.push_back(sample == SFX_CANDY_CANES ? "name entry"
                       : sample == SFX_SELECT    ? "Enter"
                                                 : "sound " + std::to_string(sample));
    }
}

void noteFade(const TimerCall& call)
{
    noteNewSounds();
    if (!call.install && call.callback == incrementTickCounter)
        seen.push_back(pixelsLit(screen) == 0 ? "fade out" : "fade in");
}

class GameEnd : public MenuScreenTest {
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        // The game's folder is a temporary one: the save lands there.
        vemo::platform::fakeExecutablePath(folder.file("tarnix"));
        vemo::Application::instance().rereadExeFileName();
        if (!gameModes)
            createGameModes();
        // The game's list stands between a list of other settings and a
        // second list of its own, as a file may hold them.
        const GameSetup setup = currentGameSetup();
        hiscoreLists =
            addHiscoreList(setup.mode->id, setup.arenaSize, !setup.borders, setup.lives, setup.speed, nullptr);
        currentHiscoreList =
            addHiscoreList(setup.mode->id, setup.arenaSize, setup.borders, setup.lives, setup.speed, hiscoreLists);
        twin = addHiscoreList(setup.mode->id, setup.arenaSize, setup.borders, setup.lives, setup.speed, hiscoreLists);
        gameTimersInstalled = false;
        playedSounds.clear();
        seen.clear();
        soundsSeen = 0;
        timerCallSeen = noteFade;
    }
    void TearDown() override
    {
        timerCallSeen = nullptr;
        EXPECT_FALSE(keyScriptOverrun());
        stopKeyScript();
        freeHiscoreLists(hiscoreLists);
        hiscoreLists = currentHiscoreList = nullptr;
        vemo::platform::useRealExecutablePath();
        vemo::Application::instance().rereadExeFileName();
        MenuScreenTest::TearDown();
    }

    testsupport::TempDir folder;
    HiscoreList* twin = nullptr;
};

TEST_F(GameEnd, TheNameEntryOrTheFadeLeadsIntoTheHallOfFame)
{
    struct Case {
        const char* what;
        int filled;  // rows with scores, from 1000 down in steps of 10
        unsigned finalScore;
        int place;
        bool saveAfterEachHiscore;
        std::vector<int> typed;  // in step 1, for a name entry to take
        std::vector<std::string> seen;
        bool saved;
    };
    const int enter = KEY_ENTER << 8 | '\r';
    const Case cases[] = {
        {"below a full list",
         HISCORE_ROWS,
         5,
         HISCORE_ROWS,
         true,
         {},
         {"fade out", "fade in", "Enter", "fade out"},
         false},
        {"a place in the list", 3, 500, 3, true, {enter}, {"name entry", "Enter", "Enter", "fade out"}, true},
        {"a place in the list, the lists saved only at exit",
         3,
         500,
         3,
         false,
         {enter},
         {"name entry", "Enter", "Enter", "fade out"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < HISCORE_ROWS; ++i)
            currentHiscoreList->entries[i].score = i < c.filled ? 1000u - 10u * i : 0u;
        score = c.finalScore;
        hiscorePlace = c.place;
        settings.saveHighscores = c.saveAfterEachHiscore;
        unlink(vemo::fixFileName("hiscores.dat").c_str());
        seen.clear();
        clear_to_color(screen, makecol(200, 100, 50));  // the last picture of the game
        startKeyScript({{}, {{}, c.typed}, {}, {{KEY_ENTER}}, {}});
        // While the hall of fame waits for its key, the player sees the
        // whole of its picture, however it came onto the screen.
        int differsWhileShown = -1;
        watchKeyScript([&differsWhileShown](int step) {
            if (step == 4)
                differsWhileShown = pixelsDiffering(screen, screenBitmap);
        });

        showGameEnd();
        EXPECT_EQ(differsWhileShown, 0);

        noteNewSounds();
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(access(vemo::fixFileName("hiscores.dat").c_str(), F_OK) == 0, c.saved);
        // The new row went into the game's list, the first of its settings,
        // and the file holds it there.
        if (c.seen.front() == "name entry") {
            EXPECT_EQ(currentHiscoreList->entries[c.place].score, c.finalScore);
        }
        for (const HiscoreList* untouched : {hiscoreLists, twin})
            EXPECT_EQ(untouched->entries[0].score, 0u);
        if (c.saved) {
            HiscoreList* inMemory = hiscoreLists;
            hiscoreLists = nullptr;
            EXPECT_EQ(loadHiscores("hiscores.dat"), 0);
            HiscoreList* inFile = hiscoreLists;
            hiscoreLists = inMemory;
            ASSERT_NE(inFile, nullptr);
            ASSERT_NE(inFile->next, nullptr);
            ASSERT_NE(inFile->next->next, nullptr);
            EXPECT_EQ(inFile->next->entries[c.place].score, c.finalScore);
            EXPECT_EQ(inFile->next->next->entries[0].score, 0u);
            freeHiscoreLists(inFile);
        }
        // The hall of fame is what took the Enter held down in step 3.
        EXPECT_EQ(keyScriptStep(), 4);
        EXPECT_FALSE(keyScriptOverrun());
        // The way back to the menu starts from a cleared back buffer after
        // a name entry; after a fade the hall of fame's picture stays there.
        const bool named = c.seen.front() == "name entry";
        EXPECT_EQ(pixelsLit(screenBitmap) == 0, named);
    }
}

}  // namespace
