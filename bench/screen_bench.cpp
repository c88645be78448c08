// What one frame of play, one fade level and one curtain step cost, drawn
// into memory bitmaps (the visible screen stood in for by a memory bitmap).
#include "fade.h"
#include "game/draw.h"
#include "game/items.h"
#include "game/layout.h"
#include "game/loop.h"
#include "game/modes.h"
#include "game/movement.h"
#include "game/pause.h"
#include "game/records.h"
#include "game/statusline.h"
#include "game/tiles.h"
#include "hiscore/lists.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/settings.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace {

// Datafile-like objects in memory: plain coloured sprites, one texture and
// the library's own font as the text and title fonts.
class BenchMedia {
public:
    // Sets the colour depth, builds the four object arrays, points the game's datafile globals at
    // them, then makes the back buffer and puts a memory bitmap in place of the screen, so that
    // drawing never reaches a display.
    explicit BenchMedia(int depth)
    {
        // Every benchmark builds its own BenchMedia, but the library is installed only once per
        // process.
        static bool started = false;
        if (!started) {
            install_allegro(SYSTEM_NONE, &errno, atexit);
            started = true;
        }
        // Set before any bitmap is made, so that every bitmap and every makecol colour below has
        // the benchmark's depth.
        set_color_depth(depth);
        BITMAP* tile = create_bitmap(16, 16);
        for (int i = 0; i < TILE_COUNT; ++i) {
            clear_to_color(tile, makecol(i, 255 - i, 64));
            // A hole in the mask colour makes each sprite partly transparent, as real sprites are.
            circlefill(tile, 8, 8, 4, bitmap_mask_color(tile));
            // The RLE sprite is a copy, so the one 16×16 bitmap is reused for every sprite and
            // destroyed once all have been made.
            sprites.push_back(object(get_rle_sprite(tile), DAT_RLE_SPRITE));
        }
        // Each array ends in a DAT_END entry, as a loaded datafile does.
        sprites.push_back(object(nullptr, DAT_END));
        for (int i = 0; i < SPRITES2_COUNT; ++i) {
            clear_to_color(tile, makecol(128, 128, 128));
            sprites2.push_back(object(get_rle_sprite(tile), DAT_RLE_SPRITE));
        }
        sprites2.push_back(object(nullptr, DAT_END));
        destroy_bitmap(tile);
        for (int t = 0; t < TEXTURES_COUNT; ++t) {
            BITMAP* b = create_bitmap(64, 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    putpixel(b, x, y, makecol(x * 4, y * 4, t * 40));
            textures.push_back(object(b, DAT_BITMAP));
        }
        textures.push_back(object(nullptr, DAT_END));
        // All three font slots hold the library's own font, which the destructor leaves alone.
        for (int i = 0; i < 3; ++i)
            fonts.push_back(object(font, DAT_FONT));
        fonts.push_back(object(fontPalette, DAT_PALETTE));
        fonts.push_back(object(nullptr, DAT_END));
        spritesdat = sprites.data();
        sprites2dat = sprites2.data();
        texturesdat = textures.data();
        fontdat = fonts.data();

        screenBitmap = create_bitmap(640, 480);
        clear_bitmap(screenBitmap);
        initGameGraphics();
        // The real screen is kept here so the destructor can put it back.
        realScreen = screen;
        screen = create_bitmap(640, 480);
        clear_bitmap(screen);
        settings.vsync = false;
    }
    ~BenchMedia()
    {
        destroy_bitmap(screen);
        screen = realScreen;
        destroyGameGraphics();
        destroy_bitmap(screenBitmap);
        screenBitmap = nullptr;
        for (auto* list : {&sprites, &sprites2})
            for (DATAFILE& d : *list)
                if (d.type == DAT_RLE_SPRITE)
                    destroy_rle_sprite(static_cast<RLE_SPRITE*>(d.dat));
        for (DATAFILE& d : textures)
            if (d.type == DAT_BITMAP)
                destroy_bitmap(static_cast<BITMAP*>(d.dat));
        // The vectors die with this object, so the globals must not keep pointing into them.
        spritesdat = sprites2dat = texturesdat = fontdat = nullptr;
    }

private:
    static DATAFILE object(void* dat, int type)
    {
        // Zero-initialised, so every field not set below is zero or null.
        DATAFILE d{};
        d.dat = dat;
        d.type = type;
        return d;
    }
    std::vector<DATAFILE> sprites, sprites2, textures, fonts;
    PALETTE fontPalette{};
    BITMAP* realScreen = nullptr;
};

// A Deluxe game in the Large arena with a power-up running, so the item bar
// has the most to draw and copy. Some cells hold sprites.
void setUpArena(bool withBorders, GameMode& mode)
{
    // The caller owns the mode, and gameMode points at it until tearDownArena clears the pointer,
    // so it must outlive the game.
    mode.id = MODE_DELUXE;
    gameMode = &mode;
    borders = withBorders;
    arenaSize = 0;
    lives = 3;
    setUpGame();
    // The pattern marks one cell in five. For example, x=1 and y=1 give 10 % 5 == 0, so that cell
    // gets tile 2.
    for (int y = 0; y < arenaHeight; ++y)
        for (int x = 0; x < arenaWidth; ++x)
            if ((x * 7 + y * 3) % 5 == 0)
                arena[x][y].tile = (x + y) % TILE_COUNT;
    // Running timers, a multiplier and bomb parts give the item bar its fullest contents.
    multiplierTimer = 600;
    antidoteTimer = 900;
    multiplier = 2;
    bombParts = 3;
    frameDelta = 1;
    _textmode = 0;
}

void tearDownArena()
{
    tearDownGame();
    // The hall-of-fame lists are freed and the globals set to null, so the next set-up starts
    // without any.
    freeHiscoreLists(hiscoreLists);
    hiscoreLists = nullptr;
    currentHiscoreList = nullptr;
    gameMode = nullptr;
    // Puts the library's text drawing back to transparent, undoing the 0 set in setUpArena.
    _textmode = -1;
}

// args: colour depth, dirty cells (-1 = all), borders
void BM_Frame(benchmark::State& state)
{
    BenchMedia media(static_cast<int>(state.range(0)));
    GameMode mode{};
    setUpArena(state.range(2) != 0, mode);
    std::vector<std::pair<int, int>> cells;
    // -1 stands for every cell, and 0 measures the frame with nothing dirty.
    const int n = state.range(1) < 0 ? arenaWidth * arenaHeight : static_cast<int>(state.range(1));
    std::mt19937 rng(1);
    std::vector<int> order(arenaWidth * arenaHeight);
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        order[i] = i;
    // With a fixed seed, the first n indices of the shuffle are n distinct cells, the same ones on
    // every run. Index i is cell (i % arenaWidth, i / arenaWidth), so index arenaWidth + 3 is (3,
    // 1).
    std::shuffle(order.begin(), order.end(), rng);
    for (int i = 0; i < n; ++i)
        cells.emplace_back(order[i] % arenaWidth, order[i] / arenaWidth);
    for (auto _ : state) {
        // Marked again in every iteration, so each frame starts with the same n cells dirty.
        for (auto [x, y] : cells)
            arena[x][y].dirty = 1;
        drawArena();
        drawStatusLine();
        drawItemBar();
        updateScreen();
    }
    tearDownArena();
}
BENCHMARK(BM_Frame)
    ->ArgNames({"bpp", "dirty", "borders"})
    ->ArgsProduct({{16, 32}, {0, 20, 200, -1}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// The screen update alone (copies only), to compare with a whole-screen copy.
void BM_UpdateScreen(benchmark::State& state)
{
    BenchMedia media(static_cast<int>(state.range(0)));
    GameMode mode{};
    setUpArena(true, mode);
    const int n = state.range(1) < 0 ? arenaWidth * arenaHeight : static_cast<int>(state.range(1));
    for (auto _ : state) {
        // Unlike BM_Frame, the dirty cells here run in row order from the top-left corner rather
        // than being scattered.
        for (int i = 0; i < n; ++i)
            arena[i % arenaWidth][i / arenaWidth].dirty = 1;
        updateScreen();
    }
    tearDownArena();
}
BENCHMARK(BM_UpdateScreen)
    ->ArgNames({"bpp", "dirty"})
    ->ArgsProduct({{16, 32}, {0, 20, 200, -1}})
    ->Unit(benchmark::kMicrosecond);

// The whole back buffer to the screen: what updateScreen avoids.
void BM_WholeScreenCopy(benchmark::State& state)
{
    BenchMedia media(static_cast<int>(state.range(0)));
    for (auto _ : state)
        blit(screenBitmap, screen, 0, 0, 0, 0, 640, 480);
}
BENCHMARK(BM_WholeScreenCopy)->ArgName("bpp")->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_FadeLevel(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    BenchMedia media(depth);
    // Filled once; each fade reads the back buffer and writes the faded picture to the screen.
    blit(bmp_bg, screenBitmap, 0, 0, 0, 0, 640, 480);
    int level = 1;
    for (auto _ : state) {
        switch (depth) {
        case 15: drawFaded15(screen, screenBitmap, level); break;
        case 16: drawFaded16(screen, screenBitmap, level); break;
        case 24: drawFaded24(screen, screenBitmap, level); break;
        // Depth 32, and any depth not listed, uses the 32-bit routine.
        default: drawFaded32(screen, screenBitmap, level); break;
        }
        // Levels cycle through 1 to 31: 30 becomes 31, and 31 wraps to 31 % 31 + 1 = 1.
        level = level % 31 + 1;
    }
}
BENCHMARK(BM_FadeLevel)->ArgName("bpp")->Arg(15)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_CurtainStep(benchmark::State& state)
{
    BenchMedia media(32);
    GameMode mode{};
    setUpArena(true, mode);
    int depth = 16;
    for (auto _ : state) {
        drawCurtainStep(depth, depth + 1);
        // Steps from 16 to 300, then 300 wraps back to 16, so each step draws a different depth.
        depth = depth >= 300 ? 16 : depth + 1;
    }
    tearDownArena();
}
BENCHMARK(BM_CurtainStep)->Unit(benchmark::kMicrosecond);

}  // namespace
