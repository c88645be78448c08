// The start and the end of a game on the play screen: the background texture
// each game is tiled with, and what puts a game away.
#include "game/loop.h"

#include "main/test_support.h"
#include "menu/fakes/keyscript.h"
#include "music/fakes/midi_fake.h"
#include "pixels.h"
#include "playscreen.h"
#include "fakes/sound_fake.h"
#include "fakes/timers_fake.h"

#include "game/layout.h"
#include "game/records.h"
#include "game/statusline.h"
#include "game/modes.h"
#include "menu/mainmenu.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "main/sound.h"
#include "music.h"
#include "stats.h"
#include "text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The texture tiled over the background, or -1 when it is none of them.
int tiledTexture()
{
    for (int t = 0; t < TEXTURES_COUNT; ++t) {
        bool all = true;
        for (int y = 0; y < 480 && all; y += 7)
            for (int x = 0; x < 640 && all; x += 5)
                all = getpixel(bmp_bg, x, y) == textureColour(t, x % TEXTURE_W, y % TEXTURE_H);
        if (all)
            return t;
    }
    return -1;
}

}  // namespace

// With Random, each game takes the next texture of the order drawn at start-
// up, and the sixth game begins it again.
TEST(GameStart, RandomTexturesFollowTheirOrderRoundAndRound)
{
    PlayScreen play(32, 0, true, MODE_BASIC, 1);
    const int order[TEXTURE_ORDER_SIZE] = {3, 0, 4, 1, 2};
    std::copy(order, order + TEXTURE_ORDER_SIZE, textureOrder);
    textureCycle = 0;
    settings.backgroundTexture = -1;

    std::vector<int> shown, wanted;
    for (int game = 0; game < 2 * TEXTURE_ORDER_SIZE + 1; ++game) {
        tearDownGame();
        startGame();
        endGameTimers();
        shown.push_back(tiledTexture());
        wanted.push_back(order[game % TEXTURE_ORDER_SIZE]);
        tileBackground(TEXTURE_BACKGROUND_FIRST);
    }
    EXPECT_EQ(shown, wanted);
}

// A new game's first picture reaches the screen whole, with the status
// line's labels in yellow at the top: "Score:" at the left, "Hi (..):" at the
// right where the place and the score to beat fill it in.
TEST(GameStart, TheFirstPictureReachesTheScreenWithTheStatusLabels)
{
    PlayScreen play(32, 0, true, MODE_BASIC, 1);
    settings.backgroundTexture = 1;
    tearDownGame();
    select_palette(redPalette);  // whatever the menus drew with last
    startGame();
    endGameTimers();

    EXPECT_EQ(pixelsDiffering(screen, screenBitmap), 0);
    // The game's numbers are drawn in the fonts' own colours from the start.
    BITMAP* drawn = create_bitmap(200, 20);
    BITMAP* wanted = create_bitmap(200, 20);
    clear_bitmap(drawn);
    clear_bitmap(wanted);
    textout_ex(drawn, textFont(), "0123456789", 0, 0, -1, -1);
    select_palette(static_cast<RGB*>(fontdat[FONT_PALETTE].dat));
    textout_ex(wanted, textFont(), "0123456789", 0, 0, -1, -1);
    EXPECT_EQ(pixelsDiffering(drawn, wanted), 0);
    destroy_bitmap(drawn);
    destroy_bitmap(wanted);
    // The arena stands on the game's texture, every pixel of it.
    EXPECT_EQ(pixelsDiffering(screenBitmap, bmp_bg, arenaX, arenaY, arenaX + 16 * arenaWidth - 1,
                              arenaY + 16 * arenaHeight - 1),
              0);

    const FONT* f = textFont();
    const int w = playScreenW();
    const struct {
        const char* text;
        int x;
    } labels[] = {
        {"Score:", 0},
        {"Hi", w - text_length(f, "Hi (00): 00000") + text_length(f, " ") / 2},
        {"(", w - text_length(f, "(00): 00000")},
        {"):", w - text_length(f, "): 00000")},
    };
    BITMAP* glyphs = create_bitmap(640, 480);
    const int none = makecol(255, 0, 255);
    for (const auto& label : labels) {
        SCOPED_TRACE(label.text);
        clear_to_color(glyphs, none);
        select_palette(yellowPalette);
        textout_ex(glyphs, f, label.text, label.x, 0, -1, -1);
        unselect_palette();
        int inked = 0, wrong = 0;
        for (int y = 0; y < text_height(f); ++y)
            for (int x = label.x; x < label.x + text_length(f, label.text); ++x) {
                const int want = getpixel(glyphs, x, y);
                if (want == none)
                    continue;
                ++inked;
                wrong += getpixel(screen, x, y) != want;
            }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(wrong, 0);
    }
    destroy_bitmap(glyphs);
    tileBackground(TEXTURE_BACKGROUND_FIRST);
}

// A new game's clock and tick counters start from nothing, whatever the last
// game left in them: the clock reads 00:00 and no tick of the last game is
// played in this one. They are read as the game's first timer goes in, since
// the timer double ticks the timers installed.
namespace {

struct Counters {
    int playSeconds = -1, tickCounter = -1, frameTicks = -1, lastFrameTicks = -1;
} countersAtTheFirstTimer;

void noteCountersAtTheFirstTimer(const TimerCall& call)
{
    if (call.install && call.callback == &incrementTickCounter)
        countersAtTheFirstTimer = {playSeconds.load(), tickCounter.load(), frameTicks.load(), lastFrameTicks};
}

}  // namespace

TEST(GameStart, TheClockAndTheTickCountersStartFromNothing)
{
    PlayScreen play(32, 0, true, MODE_BASIC, 1);
    tearDownGame();
    playSeconds = 3725;
    tickCounter = 4;
    frameTicks = 900;
    lastFrameTicks = 899;
    timerCallSeen = noteCountersAtTheFirstTimer;
    startGame();
    timerCallSeen = nullptr;
    endGameTimers();
    EXPECT_EQ(countersAtTheFirstTimer.playSeconds, 0);
    EXPECT_EQ(countersAtTheFirstTimer.tickCounter, 0);
    EXPECT_EQ(countersAtTheFirstTimer.frameTicks, 0);
    EXPECT_EQ(countersAtTheFirstTimer.lastFrameTicks, 0);
    tileBackground(TEXTURE_BACKGROUND_FIRST);
}

// During a game the numbers of the status line are drawn over themselves on
// black, so a new score leaves nothing of the digits of the last one.
TEST(GameStart, ScoresDuringTheGameLeaveNothingOfTheLastOne)
{
    PlayScreen play(32, 0, true, MODE_BASIC, 1);
    _textmode = -1;  // as the menus leave it
    tearDownGame();
    startGame();
    endGameTimers();

    score = 888888;
    drawStatusLine();
    BITMAP* expected = create_bitmap(statusbar1->w, statusbar1->h);
    blit(statusbar1, expected, 0, 0, 0, 0, statusbar1->w, statusbar1->h);
    textprintf_right_ex(expected, textFont(), expected->w - 1, 0, -1, makecol(0, 0, 0), "%06u", 111111u);
    score = 111111;
    drawStatusLine();
    EXPECT_EQ(pixelsDiffering(statusbar1, expected), 0);
    destroy_bitmap(expected);
    tileBackground(TEXTURE_BACKGROUND_FIRST);
}

// A started game runs its ticks as the timer brings them and draws each
// backlog's last picture, until Esc: it does not end before, and what the
// player sees is the snake where it has gone, and the item bar as it stands
// (a length that the start's picture did not show).
TEST(GameTicks, RunUntilEscWithEachPictureReachingTheScreen)
{
    PlayScreen play(32, 0, true, MODE_BASIC, 1);
    settings.backgroundTexture = 1;
    tearDownGame();
    startGame();
    const int startX = snakeHead->x;
    snakeLength = 42;
    // Three digits' room is copied to the screen; every digit of the game's
    // fonts has one width, but not of the test's.
    const FONT* f = textFont();
    BITMAP* length = create_bitmap(text_length(f, "000"), text_height(f));
    clear_bitmap(length);
    textout_ex(length, f, "042", 0, 0, -1, 0);
    constexpr int ESC_STEP = 30;
    std::vector<KeyStep> steps(ESC_STEP + 2);
    steps[ESC_STEP].down = {KEY_ESC};
    int movedBy = 0, headShown = -1, lengthWrong = -1, scoreWrong = -1;
    constexpr int SCORE_STEP = 10;
    watchKeyScript([&](int step) {
        // A score that changes in play reaches the screen in the frames after.
        if (step == SCORE_STEP)
            score = 4242;
        if (step == ESC_STEP) {
            // The status line drawn now, for the score of now, as the screen
            // should already show it.
            BITMAP* shown = create_bitmap(statusbar1->w, statusbar1->h);
            blit(screen, shown, statusbar1->x_ofs, statusbar1->y_ofs, 0, 0, shown->w, shown->h);
            drawStatusLine();
            scoreWrong = 0;
            for (int sy = 0; sy < shown->h; ++sy)
                for (int sx = 0; sx < shown->w; ++sx)
                    scoreWrong += getpixel(shown, sx, sy) != getpixel(statusbar1, sx, sy);
            destroy_bitmap(shown);
            movedBy = startX - snakeHead->x;
            const int x = arenaX + 16 * snakeHead->x + 8, y = arenaY + 16 * snakeHead->y + 8;
            headShown = getpixel(screen, x, y) == tileColour(arena[snakeHead->x][snakeHead->y].tile);
            lengthWrong = 0;
            for (int ly = 0; ly < length->h; ++ly)
                for (int lx = 0; lx < length->w; ++lx)
                    lengthWrong +=
                        getpixel(length, lx, ly) != getpixel(screen, LENGTH_DIGITS_X + lx, playScreenH() - 16 + ly);
        }
    });
    startKeyScript(steps);
    const bool alive = runGameTicks();
    const int ended = keyScriptStep();
    stopKeyScript();
    endGameTimers();
    EXPECT_TRUE(alive);
    EXPECT_EQ(ended, ESC_STEP);
    EXPECT_GT(movedBy, 0);
    EXPECT_EQ(headShown, 1);
    EXPECT_EQ(lengthWrong, 0);
    EXPECT_EQ(scoreWrong, 0) << "the score on the screen is not the game's";
    destroy_bitmap(length);
}

// A whole game: it runs until Esc, then the hall of fame takes the keys
// until Enter, and the menu gets none of them.
TEST(GameTicks, AGameEndsInTheHallOfFameAndLeavesNoKeyForTheMenu)
{
    entrytest::GameFolder folder;
    PlayScreen play(32, 1, true, MODE_ULTRABASIC, 1);
    settings.backgroundTexture = 1;
    settings.screenshotMode = 0;
    tearDownGame();
    constexpr int ESC_STEP = 10;
    std::vector<KeyStep> steps(ESC_STEP + 5);
    steps[ESC_STEP].down = {KEY_ESC};
    steps[ESC_STEP + 2].down = {KEY_ENTER};
    steps[ESC_STEP + 3].typed = {KEY_X << 8 | 'x'};
    // Each step of the game brings one tick, and none after its Esc.
    watchKeyScript([](int step) {
        if (step <= ESC_STEP && tickCounter.load() <= 0)
            tickCounter = 1;
    });
    startKeyScript(steps);
    playGame();
    const int ended = keyScriptStep();
    const bool overrun = keyScriptOverrun();
    const bool typedLeft = keypressed();
    stopKeyScript();
    EXPECT_FALSE(overrun);
    EXPECT_EQ(ended, ESC_STEP + 3);
    EXPECT_FALSE(typedLeft);
}

namespace {

// What the player has heard and seen as the main menu fades out for the
// screen chosen: the fade timer's second install and removal, the first
// pair being the menu's own fade-in.
struct FadeFromTheMenu {
    int installs = 0, removals = 0;
    std::vector<std::pair<int, int>> heardAsItBegins;
    int litPixelsAsItEnds = -1;
} fadeFromTheMenu;

void watchFadeFromTheMenu(const TimerCall& call)
{
    if (call.callback != &incrementTickCounter)
        return;
    if (call.install && ++fadeFromTheMenu.installs == 2)
        fadeFromTheMenu.heardAsItBegins = playedSounds;
    if (!call.install && ++fadeFromTheMenu.removals == 2)
        fadeFromTheMenu.litPixelsAsItEnds = pixelsLit(screen);
}

}  // namespace

// Play, the hall of fame and the credits each sound the choice, then fade the
// main menu out to black before their own screen comes; back from it the
// menu takes the keys again until Esc.
TEST(GameTicks, TheMainMenuSoundsAndFadesOutBeforeTheScreenChosen)
{
    using Sounds = std::vector<std::pair<int, int>>;
    constexpr std::pair<int, int> EAT = {SFX_EAT, PAN_CENTRE}, SELECT = {SFX_SELECT, PAN_CENTRE};
    // Enter on "Play" at step 1; the game, as in a whole game above, until
    // its Esc; Enter closes its hall of fame, and Esc leaves the menu.
    constexpr int GAME_ESC_STEP = 11, MENU_ESC_STEP = GAME_ESC_STEP + 6;
    std::vector<KeyStep> play(MENU_ESC_STEP + 2);
    play[1].down = {KEY_ENTER};
    play[GAME_ESC_STEP].down = {KEY_ESC};
    play[GAME_ESC_STEP + 2].down = {KEY_ENTER};
    play[MENU_ESC_STEP].down = {KEY_ESC};
    const struct {
        const char* what;
        bool game;  // each step until the game's Esc brings a tick
        std::vector<KeyStep> steps;
        Sounds heard;  // as the fade-out begins
    } cases[] = {
        {"Play", true, play, {SELECT}},
        {"Hall of Fame",
         false,
         pressedInTurn({KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_ENTER, KEY_ESC, KEY_ESC}),
         {EAT, EAT, EAT, EAT, SELECT}},
        {"Credits", false, pressedInTurn({KEY_UP, KEY_UP, KEY_ENTER, KEY_ESC, KEY_ESC}), {EAT, EAT, SELECT}},
    };
    entrytest::GameFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScreen screens(32, 1, true, MODE_ULTRABASIC, 1);
        settings.backgroundTexture = 1;
        settings.screenshotMode = 0;
        tearDownGame();
        playedSounds.clear();
        timerCalls.clear();
        fadeFromTheMenu = {};
        watchKeyScript([game = c.game](int step) {
            if (game && step <= GAME_ESC_STEP && tickCounter.load() <= 0)
                tickCounter = 1;
        });
        timerCallSeen = watchFadeFromTheMenu;
        startKeyScript(c.steps);
        mainMenu();
        timerCallSeen = nullptr;
        const int ended = keyScriptStep();
        const bool overrun = keyScriptOverrun();
        stopKeyScript();
        EXPECT_FALSE(overrun);
        // The menu rests once more after the Esc that leaves it.
        EXPECT_EQ(ended, int(c.steps.size()) - 1);
        EXPECT_EQ(fadeFromTheMenu.heardAsItBegins, c.heard);
        EXPECT_EQ(fadeFromTheMenu.litPixelsAsItEnds, 0);
    }
}

// A game with music plays a tune from its start, the next when one ends,
// and puts every tune away when it ends: one tune at a time, or a preloaded
// window of them. At volume 0 it touches none. The hall of fame after the
// game plays none of its own.
TEST(GameTicks, AGamesTunesPlayOneAfterAnotherAndAreAllPutAway)
{
    using Names = std::vector<std::string>;
    const struct {
        const char* name;
        int volume, preload;
        Names loadedAtStart, played, destroyed;
        int stops;
    } cases[] = {
        // One stop for the tune that ended, one for the tune the game ended in.
        {"one at a time", 100, 0, {}, {"a.mid", "b.mid"}, {"a.mid", "b.mid"}, 2},
        {"two preloaded", 100, 2, {"a.mid", "b.mid"}, {"b.mid", "a.mid"}, {"b.mid", "a.mid"}, 2},
        {"volume 0", 0, 2, {}, {}, {}, 0},
    };
    entrytest::GameFolder folder;
    const int savedVolume = settings.midiVolume, savedPreload = settings.preloadMidis;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScreen play(32, 1, true, MODE_ULTRABASIC, 1);
        settings.backgroundTexture = 1;
        settings.screenshotMode = 0;
        settings.midiVolume = c.volume;
        settings.preloadMidis = c.preload;
        midiInstalled = true;
        midiFilesFound = true;
        midiFileNames = {"a.mid", "b.mid", "c.mid"};
        nextMidiFile = 0;
        fakeMidi.reset();
        tearDownGame();
        srand(1);
        constexpr int END_STEP = 4, ESC_STEP = 8;
        std::vector<KeyStep> steps(ESC_STEP + 5);
        steps[ESC_STEP].down = {KEY_ESC};
        steps[ESC_STEP + 2].down = {KEY_ENTER};
        Names loadedAtStart, playedBeforeEnd;
        watchKeyScript([&](int step) {
            if (step == 1)
                loadedAtStart = fakeMidi.loaded;
            if (step == END_STEP) {
                playedBeforeEnd = fakeMidi.played;
                fakeMidi.stopped = true;
            }
            if (step <= ESC_STEP && tickCounter.load() <= 0)
                tickCounter = 1;
        });
        startKeyScript(steps);
        playGame();
        stopKeyScript();
        if (c.preload)
            EXPECT_EQ(loadedAtStart, c.loadedAtStart);
        EXPECT_EQ(playedBeforeEnd, Names(c.played.begin(), c.played.begin() + (c.played.empty() ? 0 : 1)));
        EXPECT_EQ(fakeMidi.played, c.played);
        EXPECT_EQ(fakeMidi.destroyed, c.destroyed);
        EXPECT_EQ(fakeMidi.alive, 0);
        EXPECT_EQ(fakeMidi.stops, c.stops);
        for (MIDI* m : midis)
            EXPECT_EQ(m, nullptr);
    }
    midiInstalled = false;
    midiFilesFound = false;
    midiFileNames.clear();
    settings.midiVolume = savedVolume;
    settings.preloadMidis = savedPreload;
    fakeMidi.reset();
}

// A game lost with its last life closes with the curtain and its sound, a
// game left with Esc without. Either way the game counts in the statistics,
// the menus' background is tiled again, and texts drawn next stand on the
// picture, not on black as the numbers of the status line do.
TEST(GameFinish, ALostGameClosesWithTheCurtainAndEveryGameCounts)
{
    for (bool alive : {false, true}) {
        SCOPED_TRACE(alive ? "left with Esc" : "lost");
        PlayScreen play(32, 0, true, MODE_BASIC, 1);
        settings.screenshotMode = 0;
        settings.backgroundTexture = 2;
        tileBackground(settings.backgroundTexture);
        statistics.gamesPlayed = 4;
        playSeconds = 30;
        playedSounds.clear();

        finishGame(alive);

        using Sounds = std::vector<std::pair<int, int>>;
        const Sounds curtain = {{SFX_GAME_OVER, PAN_CENTRE}};
        EXPECT_EQ(playedSounds, alive ? Sounds() : curtain);
        EXPECT_EQ(statistics.gamesPlayed, 5u);
        EXPECT_EQ(tiledTexture(), TEXTURE_BACKGROUND_FIRST);
        // Nothing of the game is kept for the menus: a run of many games
        // holds no more than one.
        EXPECT_EQ(arena, nullptr);
        EXPECT_EQ(snakeHead, nullptr);
        EXPECT_EQ(items, nullptr);

        const int picture = makecol(90, 60, 30);
        clear_to_color(screenBitmap, picture);
        textoutShadow(screenBitmap, textFont(), "Play", 100, 100, 1, 1, -1);
        BITMAP* expected = create_bitmap(640, 480);
        clear_to_color(expected, picture);
        drawShadowedText(expected, textFont(), "Play", 100, 100, 1);
        EXPECT_EQ(pixelsDiffering(screenBitmap, expected, 90, 90, 199, 129), 0);
        destroy_bitmap(expected);
    }
}

// The automatic screenshot of a lost game follows the setting and the place
// the game ended in; a game left with Esc takes none.
TEST(GameFinish, TheGameOverScreenshotFollowsTheSettingAndThePlace)
{
    const struct {
        int setting, place;
        bool lost, taken;
    } cases[] = {
        {1, 0, true, true},  {1, 1, true, false},  {2, 19, true, true}, {2, 20, true, false},
        {3, 20, true, true}, {3, 0, false, false}, {0, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("setting " + std::to_string(c.setting) + ", place " + std::to_string(c.place) +
                     (c.lost ? ", lost" : ", left with Esc"));
        entrytest::GameFolder folder;
        PlayScreen play(32, 0, true, MODE_BASIC, 1);
        settings.screenshotMode = c.setting;
        hiscorePlace = c.place;

        finishGame(!c.lost);

        bool shot = false;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(entrytest::GameFolder::path("tarnix")).parent_path()))
            shot |= entry.path().extension() == ".tga";
        EXPECT_EQ(shot, c.taken);
    }
    settings.screenshotMode = 0;
}
