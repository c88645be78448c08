/*
 * Builds and takes down the play screen the tests draw into. The constructor starts Allegro
 * without a display, makes the fake media at the chosen depth and a cleared 640×480 back buffer,
 * and loads the game graphics. It then swaps the global `screen` for a memory bitmap filled with
 * the sentinel, sets the game settings and a mode the object owns, and runs the game's own set-up.
 * The destructor undoes these steps in reverse order.
 */
#include "playscreen.h"

#include "game/draw.h"
#include "game/items.h"
#include "game/layout.h"
#include "game/loop.h"
#include "game/movement.h"
#include "game/records.h"
#include "game/statusline.h"
#include "hiscore/lists.h"
#include "main/graphics.h"
#include "main/settings.h"

PlayScreen::PlayScreen(int depth, int arenaSizeSetting, bool withBorders, int modeId, int livesSetting)
{
    startHeadlessAllegro();
    media_ = std::make_unique<FakeMedia>(depth);
    screenBitmap = create_bitmap(640, 480);
    clear_bitmap(screenBitmap);
    initGameGraphics();
    fillTextPalettes();
    // The real screen is kept so that the destructor can put it back before the game graphics are
    // destroyed.
    realScreen_ = screen;
    screen = create_bitmap(640, 480);
    sentinel_ = makecol(250, 6, 250);
    fillScreenWithSentinel();

    arenaSize = arenaSizeSetting;
    borders = withBorders;
    lives = livesSetting;
    mode_.id = modeId;
    // gameMode points into this object, so the destructor clears it before the object goes.
    gameMode = &mode_;
    // The arena, snake and per-game values of a new game; the background
    // under the arena is in the back buffer and no cell waits to be drawn.
    setUpGame();
    blit(bmp_bg, screenBitmap, arenaX, arenaY, arenaX, arenaY, 16 * arenaWidth, 16 * arenaHeight);
    for (int y = 0; y < arenaHeight; ++y)
        for (int x = 0; x < arenaWidth; ++x)
            arena[x][y].dirty = 0;
    resetDrawnState();
    settings.vsync = false;
    _textmode = 0;  // opaque black behind texts, as during play
}

PlayScreen::~PlayScreen()
{
    tearDownGame();
    // Frees any hiscore lists a test added, then clears both list pointers so nothing points into
    // freed memory.
    freeHiscoreLists(hiscoreLists);
    hiscoreLists = nullptr;
    currentHiscoreList = nullptr;
    gameMode = nullptr;
    destroy_bitmap(screen);
    screen = realScreen_;
    destroyGameGraphics();
    destroy_bitmap(screenBitmap);
    screenBitmap = nullptr;
    _textmode = -1;
}

void PlayScreen::fillScreenWithSentinel() { clear_to_color(screen, sentinel_); }

void resetDrawnState()
{
    hiscorePlace = 0;
    youShown = false;
    message = 0;
    messageTimer = 0;
    messageFresh = false;
    frameDelta = 0;
    showFps = false;
    fpsShown = false;
    fps = 0;
    frameCount = 0;
    multiplierIconVisible = false;
    // The multiplier's blink counter starts at a full 32-tick phase.
    multiplierBlinkTimer = 32;
    bombPulseLevel = 0;
    bombPulseRising = true;
}
