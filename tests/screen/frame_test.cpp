// One frame of play: the dirty cells are drawn with the right tile, and the
// screen update copies exactly the areas it must and nothing else.
#include "game/draw.h"

#include "playscreen.h"

#include "game/layout.h"
#include "game/loop.h"
#include "game/movement.h"
#include "game/records.h"
#include "main/datafiles.h"
#include "main/graphics.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Which pixels of the screen a frame may write.
class Allowed {
public:
    // One flag per pixel of the 640 x 480 screen, all false until an area is added.
    Allowed() : bits_(640 * 480, false) {}
    // Parts of the rectangle off the screen are dropped, so an area at an edge cannot index
    // outside the flags.
    void add(int x, int y, int w, int h)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (i >= 0 && i < 640 && j >= 0 && j < 480)
                    bits_[j * 640 + i] = true;
    }
    // A sub-bitmap's offset within its parent is taken as its place on the screen.
    void add(BITMAP* sub) { add(sub->x_ofs, sub->y_ofs, sub->w, sub->h); }
    // No bounds check; callers pass x in 0-639 and y in 0-479.
    bool operator()(int x, int y) const { return bits_[y * 640 + x]; }

private:
    std::vector<bool> bits_;
};

// A timer of -1 is not running, 0 has just ended; the icon areas below count any timer at 0 or
// above.
struct FrameCase {
    const char* name;
    int modeId;
    int lives;
    int multiplierTimer, antidoteTimer, poisonTimer, invulnerableTimer;
    bool showFps, fpsShown;
    int dirtyCells;  // -1: all
};

using Param = std::tuple<int /*depth*/, int /*arena size*/, bool /*borders*/>;

// Parameters: colour depth, arena size, and whether the arena has borders (otherwise it wraps).
class Frame : public ::testing::TestWithParam<Param> {
protected:
    int depth() const { return std::get<0>(GetParam()); }
    int size() const { return std::get<1>(GetParam()); }
    bool withBorders() const { return std::get<2>(GetParam()); }
};

// True for cells in the outermost rows and columns of the arena.
bool onRim(int x, int y) { return x == 0 || y == 0 || x == arenaWidth - 1 || y == arenaHeight - 1; }

// Checks the 16 x 16 pixels of cell (x, y) in the back buffer: the tile's
// colour where a sprite exists, else the background; on the outer ring of a
// borderless arena the right half lies under the darkening edge piece.
void expectCellShows(int x, int y, int tile)
{
    const int px = arenaX + 16 * x, py = arenaY + 16 * y;
    // TILE_NONE and the codes outside 0 to TILE_COUNT - 1 must leave the background showing.
    const bool valid = tile >= 0 && tile < TILE_COUNT;
    // This reads the global borders set up by the play screen, not the test's parameter.
    const bool ring = !borders && onRim(x, y);
    int wrong = 0;
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            const int want = valid ? tileColour(tile) : getpixel(bmp_bg, px + i, py + j);
            const int got = getpixel(screenBitmap, px + i, py + j);
            // Under the edge piece a pixel passes only if it has changed and no channel grew
            // brighter.
            if (ring && i >= 8) {
                // Multiplied by mid-grey: each channel darker, none brighter.
                bool darker = getr(got) <= getr(want) && getg(got) <= getg(want) && getb(got) <= getb(want);
                if (!darker || got == want)
                    ++wrong;
            } else if (got != want) {
                ++wrong;
            }
        }
    EXPECT_EQ(wrong, 0) << "cell (" << x << ", " << y << ") with tile " << tile;
}

TEST_P(Frame, DrawsDirtyCellsAndCopiesOnlyWhatChanged)
{
    const std::vector<FrameCase> cases = {
        {"Deluxe, nothing running, no cell dirty", MODE_DELUXE, 1, -1, -1, -1, -1, false, false, 0},
        {"Deluxe, 20 dirty cells, multiplier and antidote running", MODE_DELUXE, 3, 500, 300, -1, -1, false, false, 20},
        {"Deluxe Cash, 200 dirty cells, poison ended", MODE_DELUXE_CASH, 1, -1, -1, 0, -1, true, true, 200},
        {"Basic, every cell dirty, counter switched off", MODE_BASIC, 1, -1, -1, -1, -1, false, true, -1},
        {"UltraBasic, 20 dirty cells, counter on", MODE_ULTRABASIC, 1, -1, -1, -1, -1, true, true, 20},
    };
    // A fixed seed gives the same dirty cells and tiles in every run.
    std::mt19937 rng(7);
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScreen play(depth(), size(), withBorders(), c.modeId, c.lives);
        multiplierTimer = c.multiplierTimer;
        antidoteTimer = c.antidoteTimer;
        poisonTimer = c.poisonTimer;
        invulnerableTimer = c.invulnerableTimer;
        showFps = c.showFps;
        fpsShown = c.fpsShown;

        // Tiles of every kind, and codes outside the datafile that must
        // never be drawn.
        std::vector<int> tiles = {TILE_NONE, 0, 94, 119, 238, TILE_COUNT, 5000, -7};
        // Cells may repeat; a repeated cell just gets a new tile, and the check reads whatever
        // tile it ended with.
        std::vector<std::pair<int, int>> dirty;
        for (int y = 0; y < arenaHeight; ++y)
            for (int x = 0; x < arenaWidth; ++x)
                if (c.dirtyCells < 0)
                    dirty.emplace_back(x, y);
        for (int i = 0; i < c.dirtyCells; ++i)
            dirty.emplace_back(rng() % arenaWidth, rng() % arenaHeight);
        // Corners and edges always, when anything is dirty.
        if (c.dirtyCells != 0) {
            dirty.emplace_back(0, 0);
            dirty.emplace_back(arenaWidth - 1, arenaHeight - 1);
            dirty.emplace_back(arenaWidth / 2, 0);
            dirty.emplace_back(0, arenaHeight / 2);
        }
        for (auto [x, y] : dirty) {
            arena[x][y].dirty = 1;
            // About one cell in three gets one of the odd codes above, the rest a valid tile.
            arena[x][y].tile = (rng() % 3 == 0) ? tiles[rng() % tiles.size()] : static_cast<int>(rng() % TILE_COUNT);
        }

        drawArena();
        updateScreen();

        // Status bars always; the dirty cells; Deluxe's item bars; the life bar at three lives;
        // the icons of running timers; the gold bar in Deluxe Cash; the length digits' three-digit
        // width; the counter block.
        Allowed may;
        for (BITMAP* s : {statusbar1, statusbar2, statusbar3, statusbar4})
            may.add(s);
        for (auto [x, y] : dirty)
            may.add(arenaX + 16 * x, arenaY + 16 * y, 16, 16);
        if (c.modeId == MODE_DELUXE)
            for (BITMAP* s : {shieldbar, dynamitebar, reversebar})
                may.add(s);
        if (c.lives == 3)
            may.add(lifebar);
        const bool deluxe = c.modeId == MODE_DELUXE || c.modeId == MODE_DELUXE_CASH;
        if (deluxe && c.multiplierTimer >= 0)
            may.add(MULTIPLIER_ICON_X, 464, 16, 16);
        if (deluxe && (c.antidoteTimer >= 0 || c.poisonTimer >= 0 || c.invulnerableTimer >= 0))
            may.add(TIMER_ICON_X, 464, 125, 16);
        if (c.modeId == MODE_DELUXE_CASH)
            may.add(goldbar);
        may.add(LENGTH_DIGITS_X, 464, text_length(play.media().textFont(), "000"), 16);
        // A bordered size-0 arena has border cells under the counter block, so a switched-off
        // counter is not erased there.
        const bool counterOverBorder = withBorders() && size() == 0;
        if (c.fpsShown && (c.showFps || !counterOverBorder))
            may.add(608, 448, 32, 16);

        // Pixels outside the allowed areas must still hold the sentinel the play screen filled
        // them with; those inside must match the back buffer.
        int strays = 0, uncopied = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const int got = getpixel(screen, x, y);
                if (!may(x, y))
                    strays += got != play.sentinel();
                else
                    uncopied += got != getpixel(screenBitmap, x, y);
            }
        EXPECT_EQ(strays, 0) << "pixels written outside the areas of the frame";
        EXPECT_EQ(uncopied, 0) << "pixels of the frame's areas not copied";

        // The frame-rate counter is drawn over the cells under its block.
        auto underCounter = [&](int x, int y) {
            const int px = arenaX + 16 * x, py = arenaY + 16 * y;
            // Cells overlapping the block at 608-639 by 448-463 are skipped while the counter is
            // drawn over them.
            return c.fpsShown && (c.showFps || !counterOverBorder) && px + 16 > 608 && py + 16 > 448 && py < 464;
        };
        for (auto [x, y] : dirty)
            if (!underCounter(x, y))
                expectCellShows(x, y, arena[x][y].tile);
        // Drawing and updating must leave no cell marked dirty.
        int stillDirty = 0;
        for (int y = 0; y < arenaHeight; ++y)
            for (int x = 0; x < arenaWidth; ++x)
                stillDirty += arena[x][y].dirty != 0;
        EXPECT_EQ(stillDirty, 0);
    }
}

// Two depths, two arena sizes, with and without borders: eight screens.
INSTANTIATE_TEST_SUITE_P(Screens, Frame,
                         ::testing::Combine(::testing::Values(16, 32), ::testing::Values(0, 4), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Param>& i) {
                             return std::to_string(std::get<0>(i.param)) + "bpp_size" +
                                    std::to_string(std::get<1>(i.param)) +
                                    (std::get<2>(i.param) ? "_borders" : "_wrapping");
                         });

// Each rim cell of a borderless arena gets the edge piece of its place. The
// pieces are swapped for ones that darken a single pixel of row 0 at a column
// of their own, so the darkened column tells which piece a cell got.
TEST(FrameRim, EachRimCellGetsThePieceOfItsPlace)
{
    struct RimCell {
        const char* where;
        int x, y;   // negative: counted from the last column or row (-1 is the last)
        // A piece of -1 marks an inner cell, which must get no piece at all.
        int piece;  // -1: no piece
    };
    const std::vector<RimCell> cells = {
        {"top-left corner", 0, 0, EDGE_TOP_LEFT},
        {"top-right corner", -1, 0, EDGE_TOP_RIGHT},
        {"bottom-left corner", 0, -1, EDGE_BOTTOM_LEFT},
        {"bottom-right corner", -1, -1, EDGE_BOTTOM_RIGHT},
        {"top edge, first", 1, 0, EDGE_TOP},
        {"top edge, middle", 7, 0, EDGE_TOP},
        {"top edge, last", -2, 0, EDGE_TOP},
        {"bottom edge, first", 1, -1, EDGE_BOTTOM},
        {"bottom edge, middle", 7, -1, EDGE_BOTTOM},
        {"bottom edge, last", -2, -1, EDGE_BOTTOM},
        {"left edge, first", 0, 1, EDGE_LEFT},
        {"left edge, middle", 0, 5, EDGE_LEFT},
        {"left edge, last", 0, -2, EDGE_LEFT},
        {"right edge, first", -1, 1, EDGE_RIGHT},
        {"right edge, middle", -1, 5, EDGE_RIGHT},
        {"right edge, last", -1, -2, EDGE_RIGHT},
        {"inside, by the top-left corner", 1, 1, -1},
        {"inside, by the bottom-right corner", -2, -2, -1},
        {"inside", 7, 5, -1},
    };
    for (int size : {0, 2, 4}) {
        SCOPED_TRACE("arena size " + std::to_string(size));
        PlayScreen play(32, size, false, MODE_BASIC, 1);
        // Each piece is all mask colour but one grey pixel at column p - EDGE_FIRST of row 0; the
        // old sprite is destroyed before its slot takes the new one.
        for (int p = EDGE_FIRST; p <= EDGE_LAST; ++p) {
            BITMAP* b = create_bitmap(16, 16);
            clear_to_color(b, bitmap_mask_color(b));
            putpixel(b, p - EDGE_FIRST, 0, makecol(EDGE_GREY, EDGE_GREY, EDGE_GREY));
            destroy_rle_sprite(static_cast<RLE_SPRITE*>(sprites2dat[p].dat));
            sprites2dat[p].dat = get_rle_sprite(b);
            destroy_bitmap(b);
        }
        for (const RimCell& c : cells) {
            // A negative place counts back from the end: -1 is arenaWidth - 1, -2 is arenaWidth -
            // 2.
            const int x = c.x < 0 ? arenaWidth + c.x : c.x;
            const int y = c.y < 0 ? arenaHeight + c.y : c.y;
            // Every listed cell shows tile 0, so any pixel not of tileColour(0) is a piece's mark.
            arena[x][y].tile = 0;
            arena[x][y].dirty = 1;
        }
        drawArena();
        for (const RimCell& c : cells) {
            const int x = c.x < 0 ? arenaWidth + c.x : c.x;
            const int y = c.y < 0 ? arenaHeight + c.y : c.y;
            int got = -1, marks = 0;
            for (int i = 0; i < 16; ++i)
                for (int j = 0; j < 16; ++j)
                    if (getpixel(screenBitmap, arenaX + 16 * x + i, arenaY + 16 * y + j) != tileColour(0)) {
                        ++marks;
                        // A mark found at column i names piece EDGE_FIRST + i.
                        got = EDGE_FIRST + i;
                    }
            // More than one mark would mean a cell got more than one piece, or a darkening beyond
            // the marks.
            EXPECT_LE(marks, 1) << c.where;
            EXPECT_EQ(got, c.piece) << c.where << " (" << x << ", " << y << ")";
        }
    }
}

// All four timers end together: the first frame switches off the multiplier and the antidote, the
// next the poison, the third the invulnerability.
TEST(FrameTimers, EndedTimersAreSwitchedOffOnePerFrameBesideTheMultiplier)
{
    PlayScreen play(32, 0, true, MODE_DELUXE, 1);
    multiplierTimer = 0;
    antidoteTimer = 0;
    poisonTimer = 0;
    invulnerableTimer = 0;
    updateScreen();
    EXPECT_EQ(multiplierTimer, -1);
    EXPECT_EQ(antidoteTimer, -1);
    EXPECT_EQ(poisonTimer, 0);
    EXPECT_EQ(invulnerableTimer, 0);
    updateScreen();
    EXPECT_EQ(poisonTimer, -1);
    EXPECT_EQ(invulnerableTimer, 0);
    updateScreen();
    EXPECT_EQ(invulnerableTimer, -1);
}

// In Basic mode the ended timers stay at 0.
TEST(FrameTimers, BasicModesLeaveTheTimersAlone)
{
    PlayScreen play(32, 0, true, MODE_BASIC, 1);
    multiplierTimer = 0;
    antidoteTimer = 0;
    updateScreen();
    EXPECT_EQ(multiplierTimer, 0);
    EXPECT_EQ(antidoteTimer, 0);
}

TEST(FrameCounter, CountsFramesAndShowsTheLastSecondsRate)
{
    PlayScreen play(32, 1, true, MODE_DELUXE, 1);
    showFps = fpsShown = true;
    fps = 57;
    frameCount = 3;
    updateScreen();
    // One frame drawn adds one to the count: 3 becomes 4.
    EXPECT_EQ(frameCount, 4);
    // The label in white in the upper half, the number in cyan below it.
    bool white = false, cyan = false;
    for (int y = 448; y < 464; ++y)
        for (int x = 608; x < 640; ++x) {
            int p = getpixel(screen, x, y);
            white |= y < 456 && p == makecol(255, 255, 255);
            cyan |= y >= 456 && p == makecol(0, 255, 255);
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(cyan);
}

TEST(FrameCounter, SwitchedOffItIsErasedEveryFrameExceptOverTheLargeArenasBorder)
{
    {
        // A bordered size-1 arena: the switched-off counter's block is cleared to black on the
        // screen, and the frame count is expected at 0 afterwards.
        PlayScreen play(32, 1, true, MODE_DELUXE, 1);
        fpsShown = true;
        showFps = false;
        rectfill(screenBitmap, 608, 448, 639, 463, makecol(255, 255, 255));
        updateScreen();
        for (int y = 448; y < 464; ++y)
            for (int x = 608; x < 640; ++x)
                ASSERT_EQ(getpixel(screen, x, y), 0) << x << "," << y;
        EXPECT_EQ(frameCount, 0);
    }
    {
        PlayScreen play(32, 0, true, MODE_DELUXE, 1);
        fpsShown = true;
        showFps = false;
        // The two border cells under the block, marked dirty by the input
        // step, show their walls again.
        arena[38][27].tile = arena[39][27].tile = TILE_BLUE_WALL;
        arena[38][27].dirty = arena[39][27].dirty = 1;
        rectfill(screenBitmap, 608, 448, 639, 463, makecol(255, 255, 255));
        drawArena();
        updateScreen();
        for (int y = 448; y < 464; ++y)
            for (int x = 608; x < 640; ++x)
                ASSERT_EQ(getpixel(screen, x, y), tileColour(TILE_BLUE_WALL)) << x << "," << y;
    }
}

}  // namespace
