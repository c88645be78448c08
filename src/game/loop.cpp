// One game from the main menu's "Play" back to the menu: start, the
// fixed-tick loop, and the end sequence.
#include "game/loop.h"

#include <allegro.h>

#include <cstdlib>

#include "LogFile.h"
#include "fade.h"
#include "game/draw.h"
#include "game/input.h"
#include "game/items.h"
#include "game/layout.h"
#include "game/modes.h"
#include "game/movement.h"
#include "game/pause.h"
#include "game/records.h"
#include "game/statusline.h"
#include "hiscore/file.h"
#include "hiscore/lists.h"
#include "hiscore/screen.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/screenshot.h"
#include "main/settings.h"
#include "main/sound.h"
#include "music.h"
#include "seam/menukeys.h"
#include "stats.h"

// Timer callbacks write these and the game loop reads them, so they are atomic.
std::atomic<int> tickCounter{0};
std::atomic<int> playSeconds{0};
std::atomic<int> frameTicks{0};
std::atomic<int> frameCount{0};
std::atomic<int> fps{0};
std::atomic<unsigned int> score{0};

int lastFrameTicks = 0;
// Frame ticks elapsed since the previous logic tick; the message fade steps by it.
int frameDelta = 0;
// Counts logic ticks; every eighth one runs an item step.
int stepCounter = 0;
// Tick periods for game speeds 1 to 4, indexed by gameSpeed - 1. The periods get shorter with
// speed, so speed 4 runs the most ticks.
const int speedTable[4] = {19886, 17045, 14914, 13257};

HiscoreList* currentHiscoreList = nullptr;
// HISCORE_ROWS stands for "below the list".
int hiscorePlace = HISCORE_ROWS;
bool gameTimersInstalled = false;

namespace {

void drawFrame()
{
    drawArena();
    drawStatusLine();
    drawItemBar();
    updateScreen();
}

// Old-style text calls take their background from here; the status line
// redraws its numbers over themselves on black.
void setTextBackground(int mode)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    text_mode(mode);
#pragma GCC diagnostic pop
}

}  // namespace

bool wantsGameOverScreenshot(int screenshotMode, int place)
{
    // Mode 1 shoots only first place, 2 any place on the list, 3 every game over, and any other
    // value none.
    switch (screenshotMode) {
    case 1: return place == 0;
    case 2: return place <= HISCORE_ROWS - 1;
    case 3: return true;
    default: return false;
    }
}

AfterGame afterGame(int place, unsigned int points, bool saveAfterEachHiscore)
{
    // A game with zero points never counts as a hiscore, even on an empty list.
    const bool newHiscore = place <= HISCORE_ROWS - 1 && points != 0;
    return {newHiscore, newHiscore && saveAfterEachHiscore};
}

void incrementTickCounter() { ++tickCounter; }

void incrementPlaySeconds() { ++playSeconds; }

void incrementFrameTicks() { ++frameTicks; }

// exchange reads the second's frame count and resets it in one step, so no frame counted in
// between is lost.
void updateFpsCounter() { fps = frameCount.exchange(0); }

void startTimer(void (*callback)(), long period)
{
    VEMO_ASSERT(installTimer(callback, period) == 0,
                "Installing a timer. Without it the game would wait for ticks that never come.");
}

void removeGameTimers()
{
    // The conditions must match installGameTimers, so showFps and the mode must not change during
    // a game.
    removeTimer(incrementTickCounter);
    if (showFps)
        removeTimer(updateFpsCounter);
    removeTimer(incrementPlaySeconds);
    removeTimer(incrementFrameTicks);
    if (gameModeId() != MODE_ULTRABASIC)
        removeTimer(addSurvivalScore);
    gameTimersInstalled = false;
}

void endGameTimers()
{
    removeGameTimers();
    // The survival point of the last second may have come after the last
    // status-line update; the place taken in the hall of fame is the final
    // score's.
    settleHiscorePlace();
}

void installGameTimers()
{
    // gameSpeed must be 1..4 to stay inside speedTable.
    startTimer(incrementTickCounter, speedTable[gameSpeed - 1]);
    if (showFps)
        startTimer(updateFpsCounter, TIMER_ONE_SECOND);
    startTimer(incrementPlaySeconds, TIMER_ONE_SECOND);
    startTimer(incrementFrameTicks, TIMER_FRAME_PERIOD);
    if (gameModeId() != MODE_ULTRABASIC)
        startTimer(addSurvivalScore, TIMER_ONE_SECOND);
    gameTimersInstalled = true;
}

void setUpGame()
{
    // Only the outer ring is marked dirty here, so the first drawFrame draws it; with borders it
    // is also a blue wall.
    createArena(arenaColumnsFor(arenaSize, borders), arenaRowsFor(arenaSize, borders));

    // The outer ring is drawn once at the start; with borders it is the wall.
    for (int y = 0; y < arenaHeight; ++y) {
        for (int x : {0, arenaWidth - 1}) {
            arena[x][y].dirty = 1;
            if (borders)
                arena[x][y].tile = TILE_BLUE_WALL;
        }
    }
    for (int x = 0; x < arenaWidth; ++x) {
        for (int y : {0, arenaHeight - 1}) {
            arena[x][y].dirty = 1;
            if (borders)
                arena[x][y].tile = TILE_BLUE_WALL;
        }
    }

    generatorActive = false;
    items = nullptr;
    wallCount = 0;
    seedCount = 0;
    mushroomCount = 0;
    score = 0;

    const int mode = gameModeId();
    currentHiscoreList = findHiscoreList(mode, arenaSize, borders, lives, gameSpeed, hiscoreLists);
    // A new list is made for a combination of settings not seen before; an empty global chain
    // takes it as its head.
    if (!currentHiscoreList) {
        currentHiscoreList = addHiscoreList(mode, arenaSize, borders, lives, gameSpeed, hiscoreLists);
        if (!hiscoreLists)
            hiscoreLists = currentHiscoreList;
    }
    hiscorePlace = HISCORE_ROWS;
    // The start place is the first empty row (score 0), or below the list when it is full. For
    // example, rows of 900 and 500 points then 0 give place 2.
    for (int i = 0; i < HISCORE_ROWS; ++i) {
        if (currentHiscoreList->entries[i].score == 0) {
            hiscorePlace = i;
            break;
        }
    }

    snakeHead = snakeTail = nullptr;
    placeStartSnake();
    pendingGrowth = 0;
    foodCount = 0;
    foodCooldown = 0;

    playSeconds = 0;
    direction = nextDirection = DIR_LEFT;
    dying = false;
    // Lives 3 gives two lives beyond the first; the other settings give none.
    extraLives = lives == 3 ? 2 : 0;
    invulnerableTimer = antidoteTimer = poisonTimer = multiplierTimer = -1;
    dietPillTimer = 0;
    multiplier = 1;
    growthFactor = 1.0f;
    bombParts = 0;
    reversePower = 0;
    shields = mode == MODE_DELUXE ? 1 : 0;
    // Only Deluxe Cash pays with coins; the others keep a defined 0.
    cash = mode == MODE_DELUXE_CASH ? 1 : 0;
    reverseRequested = false;
    // Outside the Deluxe modes -1 means no box is ever placed.
    boxCountdown = isDeluxeMode() ? rand() % 100 + 85 : -1;
    message = 0;
    messageFresh = false;
    messageTimer = 0;
    messagePoints = 0;
    youShown = false;
    tickCounter = 0;
    frameTicks = 0;
    lastFrameTicks = 0;
    frameDelta = 0;
    freeCells = 0;

    subStep = 0;
    stepCounter = 0;
}

void tearDownGame()
{
    destroySnake();
    destroyItems();
    destroyArena();
}

bool runLogicTick(bool& quit)
{
    const int ticks = frameTicks.load();
    // The frame delta is taken first so the status line fades by the time that has really passed.
    frameDelta = ticks - lastFrameTicks;
    lastFrameTicks = ticks;
    // Free cells are recounted before the snake moves and items are placed, because both read
    // freeCells.
    countFreeCells();
    quit = handleInput();
    updateTimers();
    const bool alive = moveSnake();
    if (++stepCounter > 7) {
        stepCounter = 0;
        // Items still get their step on the tick the snake dies; only the status line is skipped.
        updateItems();
    }
    if (!alive)
        return false;
    updateStatusLine();
    return true;
}

void startGame()
{
    vemo::logInfo("Starting game.");
    clear_bitmap(screenBitmap);
    setUpGame();

    int texture = settings.backgroundTexture;
    // Setting -1 cycles through textureOrder, wrapping to 0 after its last entry.
    if (texture == -1) {
        texture = textureOrder[textureCycle];
        textureCycle = textureCycle >= TEXTURE_ORDER_SIZE - 1 ? 0 : textureCycle + 1;
    }
    tileBackground(texture);
    // Only the arena area of the background is copied; the status rows keep their cleared black.
    blit(bmp_bg, screenBitmap, arenaX, arenaY, arenaX, arenaY, 16 * arenaWidth, 16 * arenaHeight);

    restoreMessageColours();
    select_palette(yellowPalette);
    drawStatusLabels();
    unselect_palette();

    select_palette(static_cast<RGB*>(fontdat[FONT_PALETTE].dat));
    // Colour 0 of the font palette is forced to black for the text background.
    palette_color[0] = makecol(0, 0, 0);
    setTextBackground(0);

    draw_rle_sprite(screenBitmap, static_cast<RLE_SPRITE*>(sprites2dat[ICON_SNAKE_LENGTH].dat), LENGTH_ICON_X,
                    screenBitmap->h - 16);
    // The whole back buffer goes to the screen once; later frames are drawn by drawFrame.
    blit(screenBitmap, screen, 0, 0, 0, 0, screenBitmap->w, screenBitmap->h);

    if (musicAudible())
        loadMidis();

    // The counters start from nothing before their timers run, so no early
    // tick is lost to the reset.
    tickCounter = 0;
    frameTicks = 0;
    lastFrameTicks = 0;
    playSeconds = 0;
    installGameTimers();

    playSound(SFX_GAME_START, PAN_CENTRE);
}

void playGame()
{
    startGame();
    if (musicAudible())
        playNextMidi();
    drawFrame();
    // False when the snake died, true when Esc ended the game.
    const bool alive = runGameTicks();
    finishGame(alive);
    showGameEnd();
    clear_keybuf();
}

bool runGameTicks()
{
    bool alive = true;
    bool quit = false;
    for (;;) {
        // Polled without rest: a tick is due every 11 to 17 ms.
        while (tickCounter.load() <= 0) {
            menuPoll();
            tickPoll();
        }
        // Ticks that piled up are all run, but a frame is drawn only when the backlog reaches 0.
        // Under load frames are dropped while the logic keeps pace.
        while (tickCounter.load() > 0) {
            alive = runLogicTick(quit);
            if (!alive)
                break;
            // A death breaks out before this decrement, leaving the rest of the ticks unrun.
            if (--tickCounter == 0) {
                drawFrame();
                if (musicAudible())
                    updateMusic();
            }
        }
        if (!alive || quit)
            return alive;
    }
}

void finishGame(bool alive)
{
    vemo::logInfo("Ending game.");
    // The timers go first, so the place is settled on the final score before the screenshot choice
    // and the hall of fame use it.
    endGameTimers();
    tearDownGame();
    setTextBackground(-1);
    if (musicAudible()) {
        stopMidiPlayer();
        destroyMidis();
    }
    if (!alive) {
        if (wantsGameOverScreenshot(settings.screenshotMode, hiscorePlace))
            takeScreenshot();
        // Only a death shows the game-over animation; quitting with Esc skips it.
        gameOverAnimation();
    }
    addGameToStatistics(static_cast<unsigned>(playSeconds.load()));
    tileBackground(TEXTURE_BACKGROUND_FIRST);
}

void showGameEnd()
{
    const AfterGame next = afterGame(hiscorePlace, score.load(), settings.saveHighscores);
    if (next.enterName)
        enterHiscore(currentHiscoreList, hiscorePlace);
    // Name entry takes the place of the fade-out; the hall of fame is told which of the two
    // happened.
    const bool fade = !next.enterName;
    if (fade)
        fadeOut(screen, screenBitmap);
    showHallOfFame(fade, hiscorePlace, currentHiscoreList);
    if (next.save)
        saveHiscores("hiscores.dat");
}
