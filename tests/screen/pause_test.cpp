// The pause screen's marks and the game-over curtain.
#include "game/pause.h"
#include "LogFile.h"

#include "fakes/sound_fake.h"
#include "fakes/timers_fake.h"
#include "menu/fakes/keyscript.h"
#include "music/fakes/midi_fake.h"
#include "pixels.h"
#include "playscreen.h"

#include "game/input.h"
#include "game/items.h"
#include "game/layout.h"
#include "game/loop.h"
#include "game/records.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "main/sound.h"
#include "music.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A short snake: head, neck and one more segment to its right, in the
// middle of the arena unless the head's cell is given.
class SnakeOnArena {
public:
    SnakeOnArena() : SnakeOnArena(arenaWidth / 2, arenaHeight / 2) {}
    SnakeOnArena(int x, int y)
    {
        for (int i = 0; i < 3; ++i) {
            segs[i] = Segment{x + i, y, 0, 0, nullptr, nullptr};
            if (i > 0) {
                segs[i - 1].next = &segs[i];
                segs[i].prev = &segs[i - 1];
            }
        }
        savedHead = snakeHead;
        savedTail = snakeTail;
        snakeHead = &segs[0];
        snakeTail = &segs[2];
    }
    // The game's own snake comes back, so that its end frees that one.
    ~SnakeOnArena()
    {
        snakeHead = savedHead;
        snakeTail = savedTail;
    }
    Segment segs[3];
    Segment *savedHead, *savedTail;
};

struct MarkCase {
    const char* name;
    int headTile, neckTile;
    bool headMarked, neckMarked;
    // In the top row and the rightmost columns of an arena without borders,
    // where the columns lie beyond the arena's height.
    bool inTheTopRightCorner = false;
};

TEST(PauseScreen, DarkensHeadAndNeckOnTheScreenOnly)
{
    const std::vector<MarkCase> cases = {
        {"both with sprites", 119, 167, true, true},
        {"a head without a sprite", TILE_NONE, 167, false, true},
        {"a neck without a sprite", 119, TILE_NONE, true, false},
        {"tiles beyond the datafile", TILE_COUNT, 100000, false, false},
        {"in the top right corner", 119, 167, true, true, true},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScreen play(32, 0, !c.inTheTopRightCorner, MODE_DELUXE, 1);
        const bool corner = c.inTheTopRightCorner;
        SnakeOnArena snake(corner ? arenaWidth - 3 : arenaWidth / 2, corner ? 0 : arenaHeight / 2);
        const Segment &head = snake.segs[0], &neck = snake.segs[1], &tail = snake.segs[2];
        arena[head.x][head.y].tile = c.headTile;
        arena[neck.x][neck.y].tile = c.neckTile;
        arena[tail.x][tail.y].tile = 111;
        // The back buffer shows every cell's tile, drawn in earlier frames.
        for (const Segment* s : {&head, &neck, &tail}) {
            int t = arena[s->x][s->y].tile;
            if (t >= 0 && t < TILE_COUNT)
                rectfill(screenBitmap, arenaX + 16 * s->x, arenaY + 16 * s->y, arenaX + 16 * s->x + 15,
                         arenaY + 16 * s->y + 15, tileColour(t));
        }
        playedSounds.clear();

        showPauseScreen();

        EXPECT_EQ(message, MSG_PAUSE);
        EXPECT_EQ(playedSounds, (std::vector<std::pair<int, int>>{{SFX_SELECT, 128}}));
        auto marked = [&](const Segment& s) {
            int differs = 0;
            for (int j = 0; j < 16; ++j)
                for (int i = 0; i < 16; ++i) {
                    int x = arenaX + 16 * s.x + i, y = arenaY + 16 * s.y + j;
                    differs += getpixel(screen, x, y) != getpixel(screenBitmap, x, y);
                }
            return differs == 256;
        };
        EXPECT_EQ(marked(head), c.headMarked);
        EXPECT_EQ(marked(neck), c.neckMarked);
        EXPECT_FALSE(marked(tail));
        // A mark is the cell's sprite burnt into the picture at a quarter.
        auto markedAsBurnt = [&](const Segment& s) {
            BITMAP* cell = create_bitmap(16, 16);
            blit(screenBitmap, cell, arenaX + 16 * s.x, arenaY + 16 * s.y, 0, 0, 16, 16);
            set_burn_blender(0, 0, 0, 64);
            draw_trans_rle_sprite(cell, static_cast<RLE_SPRITE*>(spritesdat[arena[s.x][s.y].tile].dat), 0, 0);
            int wrong = 0;
            for (int j = 0; j < 16; ++j)
                for (int i = 0; i < 16; ++i)
                    wrong += getpixel(cell, i, j) != getpixel(screen, arenaX + 16 * s.x + i, arenaY + 16 * s.y + j);
            destroy_bitmap(cell);
            return wrong == 0;
        };
        if (c.headMarked)
            EXPECT_TRUE(markedAsBurnt(head));
        if (c.neckMarked)
            EXPECT_TRUE(markedAsBurnt(neck));
        // Everything else on the screen is the back buffer's picture.
        int other = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                bool inHeadOrNeck = false;
                for (const Segment* s : {&head, &neck})
                    inHeadOrNeck |= x >= arenaX + 16 * s->x && x < arenaX + 16 * s->x + 16 && y >= arenaY + 16 * s->y &&
                                    y < arenaY + 16 * s->y + 16;
                if (!inHeadOrNeck)
                    other += getpixel(screen, x, y) != getpixel(screenBitmap, x, y);
            }
        EXPECT_EQ(other, 0);
        // The marks are on the screen only, never in the back buffer.
        if (c.headMarked) {
            EXPECT_EQ(getpixel(screenBitmap, arenaX + 16 * head.x + 3, arenaY + 16 * head.y + 3),
                      tileColour(c.headTile));
        }
    }
}

// The pause's waits with a scripted keyboard. Each case starts with the P
// that opened the pause held or already up; the pause must end on the last
// step of its script, with the closing sound only once every key is up.
struct PauseWaitCase {
    const char* name;
    std::vector<KeyStep> steps;
};

std::ostream& operator<<(std::ostream& os, const PauseWaitCase& c) { return os << c.name; }

class PauseWaits : public ::testing::TestWithParam<PauseWaitCase> {};

TEST_P(PauseWaits, EndWhenAFreshPEscOrEnterIsReleased)
{
    const PauseWaitCase& c = GetParam();
    PlayScreen play(32, 0, true, MODE_DELUXE, 1);
    SnakeOnArena snake;
    arena[snake.segs[0].x][snake.segs[0].y].tile = 119;
    arena[snake.segs[1].x][snake.segs[1].y].tile = 167;
    rectfill(screenBitmap, arenaX, arenaY, arenaX + 160, arenaY + 160, makecol(10, 200, 30));
    playedSounds.clear();
    std::vector<std::size_t> soundsAtStep;
    watchKeyScript([&soundsAtStep](int) { soundsAtStep.push_back(playedSounds.size()); });
    startKeyScript(c.steps);
    pauseGame();
    const int ended = keyScriptStep();
    const bool overrun = keyScriptOverrun();
    stopKeyScript();
    EXPECT_FALSE(overrun);
    EXPECT_EQ(ended, static_cast<int>(c.steps.size()) - 1);
    // One sound when the pause opens; the second only after the last step.
    EXPECT_EQ(soundsAtStep, std::vector<std::size_t>(c.steps.size() - 1, 1u));
    EXPECT_EQ(playedSounds, (std::vector<std::pair<int, int>>{{SFX_SELECT, 128}, {SFX_SELECT, 128}}));
    // The marks are gone: the screen is the back buffer again.
    EXPECT_EQ(pixelsDiffering(screen, screenBitmap), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PauseWaits,
    ::testing::Values(
        PauseWaitCase{"the opening P held, then P again", {{{KEY_P}}, {{KEY_P}}, {}, {}, {{KEY_P}}, {{KEY_P}}, {}}},
        PauseWaitCase{"Esc", {{}, {}, {{KEY_ESC}}, {}}},
        PauseWaitCase{"Enter after the opening P", {{{KEY_P}}, {}, {{KEY_ENTER}}, {{KEY_ENTER}}, {}}},
        PauseWaitCase{"other keys do nothing", {{}, {{KEY_SPACE}}, {{KEY_UP, KEY_F8}}, {}, {{KEY_ESC}}, {}}},
        PauseWaitCase{"every key must be up",
                      {{}, {{KEY_ESC}}, {{KEY_ESC, KEY_ENTER}}, {{KEY_ENTER, KEY_P}}, {{KEY_P}}, {}}}),
    [](const ::testing::TestParamInfo<PauseWaitCase>& info) {
        // The case's words run together ("every key must be up" is
        // EveryKeyMustBeUp), so that a failure names what broke.
        std::string name;
        bool wordStart = true;
        for (const char* p = info.param.name; *p; ++p) {
            const unsigned char ch = static_cast<unsigned char>(*p);
            if (!std::isalnum(ch)) {
                wordStart = true;
                continue;
            }
            name += wordStart ? static_cast<char>(std::toupper(ch)) : *p;
            wordStart = false;
        }
        return name;
    });

// The tune rests from the moment the pause shows until it closes, and only
// where there is music to hear.
TEST(PauseScreen, TheTuneRestsWhileThePauseLasts)
{
    const struct {
        const char* name;
        bool installed;
        int volume;
        bool rests;
    } cases[] = {
        {"music playing", true, 100, true},
        {"volume 0", true, 0, false},
        {"no MIDI driver", false, 100, false},
    };
    const int savedVolume = settings.midiVolume;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScreen play(32, 0, true, MODE_BASIC, 1);
        midiInstalled = c.installed;
        midiFilesFound = true;
        settings.midiVolume = c.volume;
        fakeMidi.reset();
        std::vector<std::pair<int, int>> duringWait;
        watchKeyScript([&duringWait](int) { duringWait.emplace_back(fakeMidi.pauses, fakeMidi.resumes); });
        startKeyScript({{}, {{KEY_ESC}}, {}});
        pauseGame();
        stopKeyScript();
        const int rests = c.rests ? 1 : 0;
        EXPECT_EQ(duringWait, (std::vector<std::pair<int, int>>(2, {rests, 0})));
        EXPECT_EQ(fakeMidi.pauses, rests);
        EXPECT_EQ(fakeMidi.resumes, rests);
    }
    midiInstalled = false;
    midiFilesFound = false;
    settings.midiVolume = savedVolume;
    fakeMidi.reset();
}

// P in a game takes the game's timers away for as long as the pause lasts,
// so that no tick, second or survival point piles up behind it, and puts
// every one of them back after.
TEST(PauseScreen, TheGameStandsStillWhileThePauseLasts)
{
    PlayScreen play(32, 0, true, MODE_DELUXE, 1);
    timerCalls.clear();
    installGameTimers();
    const auto running = [] {
        std::set<void (*)()> timers;
        for (const TimerCall& call : timerCalls) {
            if (call.install)
                timers.insert(call.callback);
            else
                timers.erase(call.callback);
        }
        return timers;
    };
    const std::set<void (*)()> game = running();
    ASSERT_FALSE(game.empty());
    std::vector<std::size_t> runningDuringPause;
    watchKeyScript([&](int) { runningDuringPause.push_back(running().size()); });
    startKeyScript({{{KEY_P}}, {{KEY_P}}, {}, {{KEY_ESC}}, {}});
    handleInput();
    const std::set<void (*)()> after = running();
    stopKeyScript();
    endGameTimers();
    EXPECT_EQ(runningDuringPause, std::vector<std::size_t>(4, 0u));
    EXPECT_EQ(after, game);
}

TEST(PauseScreen, CopesWithoutASnake)
{
    PlayScreen play(32, 0, true, MODE_DELUXE, 1);
    Segment* head = snakeHead;
    snakeHead = nullptr;
    playedSounds.clear();
    showPauseScreen();
    snakeHead = head;

    EXPECT_EQ(message, MSG_PAUSE);
    EXPECT_EQ(playedSounds, (std::vector<std::pair<int, int>>{{SFX_SELECT, 128}}));
    // The whole pause screen reached the screen, and with no head to mark
    // the arena is the back buffer's picture.
    int unshown = 0, marked = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            unshown += getpixel(screen, x, y) == play.sentinel();
            const bool inArena =
                x >= arenaX && x < arenaX + 16 * arenaWidth && y >= arenaY && y < arenaY + 16 * arenaHeight;
            marked += inArena && getpixel(screen, x, y) != getpixel(screenBitmap, x, y);
        }
    EXPECT_EQ(unshown, 0);
    EXPECT_EQ(marked, 0);
}

// Without its timer the curtain would wait for steps that never come.
TEST(GameOverCurtain, ARefusedTimerEndsItInsteadOfWaitingForever)
{
    PlayScreen play(32, 0, true, MODE_DELUXE, 1);
    gameTimersInstalled = false;
    timersRefused = true;
    EXPECT_THROW(gameOverAnimation(), vemo::ExceptionBase);
    timersRefused = false;
}

struct CurtainCase {
    const char* name;
    int size;
    bool borders;
    int ticksPerWakeUp;
};

// Test names must not carry the bytes of the name pointer.
void PrintTo(const CurtainCase& c, std::ostream* os) { *os << c.name; }

class Curtain : public ::testing::TestWithParam<CurtainCase> {};

TEST_P(Curtain, ClosesOverTheWholeArenaAndKeepsTheBorderRing)
{
    const CurtainCase& c = GetParam();
    PlayScreen play(32, c.size, c.borders, MODE_DELUXE, 1);
    // The last frame of the game: the arena's picture in the back buffer and
    // on the screen.
    const int marker = makecol(10, 200, 30);
    clear_to_color(screenBitmap, marker);
    blit(screenBitmap, screen, 0, 0, 0, 0, 640, 480);
    timerCalls.clear();
    playedSounds.clear();
    ticksPerWakeUp = c.ticksPerWakeUp;
    gameTimersInstalled = false;

    gameOverAnimation();
    ticksPerWakeUp = 1;

    // One tick for each pixel of depth from the start to 8 times the
    // arena's width less 16, in whole bursts: the curtain runs on a while
    // after the arena is covered, and takes no burst once it is past the end.
    const int depths = 8 * arenaWidth - 16 - (c.borders ? 16 : 0) + 1;
    const int burst = c.ticksPerWakeUp;
    const int ticks = (depths + burst - 1) / burst * burst;
    EXPECT_EQ(ticksDelivered, ticks);
    EXPECT_EQ(tickCounter.load(), 0);

    ASSERT_EQ(timerCalls.size(), 2u);
    EXPECT_TRUE(timerCalls[0].install);
    EXPECT_EQ(timerCalls[0].callback, &incrementTickCounter);
    EXPECT_EQ(timerCalls[0].period, BPS_TO_TIMER(240));
    EXPECT_FALSE(timerCalls[1].install);
    EXPECT_EQ(playedSounds, (std::vector<std::pair<int, int>>{{SFX_GAME_OVER, 128}}));

    // Inside the start depth everything is black or the "GAME OVER!" text
    // (drawn over the curtain in the fake font's red ramp); the ring of the
    // start depth keeps its picture.
    const int s = c.borders ? 16 : 0;
    const int l = arenaX, t = arenaY, r = 640 - arenaX - 1, b = 480 - arenaY - 1;
    int uncovered = 0, ringTouched = 0, text = 0;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            const bool inside = x >= l + s && x <= r - s && y >= t + s && y <= b - s;
            const int p = getpixel(screenBitmap, x, y);
            if (!inside)
                ringTouched += p != marker;
            else if (p == marker)
                ++uncovered;
            else if (p != 0)
                ++text;
        }
    EXPECT_EQ(uncovered, 0);
    EXPECT_EQ(ringTouched, 0);
    EXPECT_GT(text, 0);
    // The screen shows the inner part of the largest arena as the back buffer.
    EXPECT_EQ(pixelsDiffering(screen, screenBitmap, 16, 32, 623, 447), 0);
}

INSTANTIATE_TEST_SUITE_P(Arenas, Curtain,
                         ::testing::Values(CurtainCase{"LargeWithBorders", 0, true, 1},
                                           CurtainCase{"LargeWrapping", 0, false, 1},
                                           CurtainCase{"MicroscopicWithBorders", 4, true, 1},
                                           CurtainCase{"LargeOnASlowMachine", 0, true, 13},
                                           CurtainCase{"MicroscopicWrappingOnASlowMachine", 4, false, 7},
                                           CurtainCase{"LargeWhenEveryTickComesAtOnce", 0, true, 400}),
                         [](const ::testing::TestParamInfo<CurtainCase>& i) { return i.param.name; });

// "GAME OVER!" stands in red in the middle of the screen: first with its
// shadow over the last picture of the game, copied once inside the outer
// frame, then without it on the closed curtain.
BITMAP* firstCopy = nullptr;

void keepFirstCopy(const TimerCall& call)
{
    if (call.install && !firstCopy) {
        firstCopy = create_bitmap(640, 480);
        blit(screen, firstCopy, 0, 0, 0, 0, 640, 480);
    }
}

TEST(GameOverCurtain, TheTextStandsInTheMiddleOverThePictureAndThenOnTheCurtain)
{
    PlayScreen play(32, 0, true, MODE_DELUXE, 1);
    _textmode = -1;  // as the end of the game leaves it
    const int marker = makecol(10, 200, 30), stale = makecol(90, 90, 250);
    clear_to_color(screenBitmap, marker);
    clear_to_color(screen, stale);
    gameTimersInstalled = false;
    firstCopy = nullptr;
    timerCallSeen = keepFirstCopy;

    gameOverAnimation();
    timerCallSeen = nullptr;
    ASSERT_NE(firstCopy, nullptr);

    const FONT* f = play.media().textFont();
    const int textX = 320 - text_length(f, "GAME OVER!") / 2;
    BITMAP* expected = create_bitmap(640, 480);
    clear_to_color(expected, marker);
    drawShadowedText(expected, f, "GAME OVER!", textX, 230, 2, redPalette);
    BITMAP* shown = create_bitmap(640, 480);
    clear_to_color(shown, stale);
    blit(expected, shown, 16, 16, 16, 16, 608, 448);
    EXPECT_EQ(pixelsDiffering(firstCopy, shown), 0);
    destroy_bitmap(firstCopy);
    firstCopy = nullptr;

    // Inside the border ring: the curtain, and the text on it.
    clear_to_color(expected, marker);
    rectfill(expected, 16, 32, 623, 447, makecol(0, 0, 0));
    select_palette(redPalette);
    textout_ex(expected, f, "GAME OVER!", textX, 230, -1, -1);
    EXPECT_EQ(pixelsDiffering(screenBitmap, expected, 16, 32, 623, 447), 0);
    // The screen's outer frame still shows the first copy.
    EXPECT_EQ(pixelsDiffering(screen, shown, 0, 0, 639, 31), 0);
    EXPECT_EQ(pixelsDiffering(screen, shown, 0, 448, 639, 479), 0);
    EXPECT_EQ(pixelsDiffering(screen, shown, 0, 32, 15, 447), 0);
    EXPECT_EQ(pixelsDiffering(screen, shown, 624, 32, 639, 447), 0);
    destroy_bitmap(shown);
    destroy_bitmap(expected);
}

TEST(CurtainStep, PaintsTheBandBetweenItsOffsets)
{
    PlayScreen play(32, 0, true, MODE_DELUXE, 1);
    const int marker = makecol(10, 200, 30);
    clear_to_color(screenBitmap, marker);
    paintCurtain(16, 20);
    // Arena (0, 16) to (639, 463): the band from offset 16 to 20 inward.
    auto black = [](int x, int y) { return getpixel(screenBitmap, x, y) == 0; };
    EXPECT_FALSE(black(15, 100));
    EXPECT_TRUE(black(16, 100));
    EXPECT_TRUE(black(20, 100));
    EXPECT_FALSE(black(21, 100));
    EXPECT_TRUE(black(623, 100));
    EXPECT_TRUE(black(619, 100));
    EXPECT_FALSE(black(618, 100));
    EXPECT_FALSE(black(300, 31));
    EXPECT_TRUE(black(300, 32));
    EXPECT_TRUE(black(300, 36));
    EXPECT_FALSE(black(300, 37));
    EXPECT_TRUE(black(300, 447));
    EXPECT_TRUE(black(300, 443));
    EXPECT_FALSE(black(300, 442));
}

}  // namespace
