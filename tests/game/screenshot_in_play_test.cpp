// F11 in play: a picture for every tick it is held, with the game's timers
// stopped while the file is written, so the clock and the ticks stand still.
#include "game_fixture.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "game/loop.h"
#include "main/screenshot.h"
#include "main/test_support.h"

namespace {

class ScreenshotInPlay : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        entrytest::startAllegroHeadless();
        fakeScreen.install();
        clear_to_color(screen, makecol32(30, 60, 90));
        screenshotCount = 0;
    }
    void TearDown() override
    {
        fakeScreen.restore();
        GameTest::TearDown();
    }
    entrytest::GameFolder gameFolder;
    entrytest::FakeScreen fakeScreen;
};

}  // namespace

TEST_F(ScreenshotInPlay, EachTickWithF11HeldSavesAPictureWithTheTimersStopped)
{
    startGame(MODE_BASIC);
    installGameTimers();
    std::set<TimerCallback> running;
    for (const auto& t : installedTimers)
        running.insert(t.first);
    ASSERT_FALSE(running.empty());

    std::fill(std::begin(fakeKeys), std::end(fakeKeys), false);
    fakeKeys[KEY_F11] = true;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        timerEvents.clear();
        handleInput();
        EXPECT_TRUE(entrytest::fileExists(entrytest::GameFolder::path(screenshotName(n))));
        // Every running timer removed, and only then all of them again.
        ASSERT_EQ(timerEvents.size(), 2 * running.size());
        std::set<TimerCallback> removed, installed;
        for (size_t i = 0; i < running.size(); ++i) {
            EXPECT_EQ(timerEvents[i].first, '-');
            removed.insert(timerEvents[i].second);
            EXPECT_EQ(timerEvents[running.size() + i].first, '+');
            installed.insert(timerEvents[running.size() + i].second);
        }
        EXPECT_EQ(removed, running);
        EXPECT_EQ(installed, running);
    }
    fakeKeys[KEY_F11] = false;
    timerEvents.clear();
    handleInput();
    EXPECT_TRUE(timerEvents.empty());
    EXPECT_FALSE(entrytest::fileExists(entrytest::GameFolder::path(screenshotName(4))));
    removeGameTimers();
}
