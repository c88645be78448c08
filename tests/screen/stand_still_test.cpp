// What stands still while the game waits on the player or on the disk.
#include "fakes/timers_fake.h"
#include "main/test_support.h"
#include "menu/fakes/keyscript.h"
#include "playscreen.h"

#include "game/input.h"
#include "game/loop.h"
#include "game/modes.h"
#include "main/screenshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A minute goes by while the game waits: every timer still in when the first
// one goes back comes round sixty times.
bool minutePassed = false;

void letAMinutePassAtTheFirstReturn(const TimerCall& call)
{
    if (call.install && !minutePassed) {
        minutePassed = true;
        letTimersRun(60);
    }
}

struct Counters {
    int seconds, backlog, frames;
    unsigned int points;
    bool operator==(const Counters& o) const
    {
        return seconds == o.seconds && backlog == o.backlog && frames == o.frames && points == o.points;
    }
};

std::ostream& operator<<(std::ostream& os, const Counters& c)
{
    return os << "clock " << c.seconds << " s, backlog " << c.backlog << ", frame ticks " << c.frames << ", score "
              << c.points;
}

Counters counters() { return {playSeconds.load(), tickCounter.load(), frameTicks.load(), score.load()}; }

// The pause (P) and the screenshot (F11 held) run inside a tick: however long
// the player leaves the pause open or the disk takes, the clock, the survival
// score, the frame ticks and the backlog of ticks are where they stood, and
// the game's time runs on from there.
TEST(GameWaits, TheClockTheScoreAndTheBacklogStandStill)
{
    const struct {
        const char* name;
        std::vector<KeyStep> steps;
        const char* screenshot;  // the file the wait wrote, or null
    } cases[] = {
        {"pause opened with P, closed with Esc", {{{KEY_P}}, {{KEY_P}}, {}, {{KEY_ESC}}, {}}, nullptr},
        {"F11 held", {{{KEY_F11}}}, "Tarnix001.tga"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        entrytest::GameFolder folder;
        PlayScreen play(32, 0, true, MODE_DELUXE, 1);
        screenshotCount = 0;
        installGameTimers();
        playSeconds = 125;
        tickCounter = 3;
        frameTicks = 777;
        score = 4000;
        const Counters before = counters();
        minutePassed = false;
        timerCallSeen = letAMinutePassAtTheFirstReturn;
        startKeyScript(c.steps);
        handleInput();
        stopKeyScript();
        timerCallSeen = nullptr;
        ASSERT_TRUE(minutePassed);
        EXPECT_EQ(counters(), before);
        if (c.screenshot) {
            EXPECT_TRUE(entrytest::fileExists(entrytest::GameFolder::path(c.screenshot)));
        }

        letTimersRun(1);
        const Counters runOn = counters();
        endGameTimers();
        EXPECT_EQ(runOn.seconds, before.seconds + 1);
        EXPECT_EQ(runOn.backlog, before.backlog + 1);
        EXPECT_EQ(runOn.frames, before.frames + 1);
        EXPECT_GT(runOn.points, before.points);
    }
}

}  // namespace
