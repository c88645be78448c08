// Arena drawing and the screen update: a frame costs what changed.
#include "game/draw.h"

#include "game/items.h"
#include "game/layout.h"
#include "game/loop.h"
#include "game/movement.h"
#include "game/modes.h"
#include "game/records.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "text.h"

#include <allegro.h>

bool fpsShown = false;

namespace {

// The side of an arena cell in pixels. Cell (x, y) starts at (arenaX + 16x, arenaY + 16y), so cell
// 3 of a row starts 48 pixels in.
constexpr int CELL = 16;

// The translucent edge piece of cell (x, y) of a borderless arena, or -1 for
// an inner cell.
int edgePiece(int x, int y)
{
    // Corners are tested before plain edges. On a one-cell-wide row or column, the x == 0 and y ==
    // 0 cases win.
    const int lastX = arenaWidth - 1;
    const int lastY = arenaHeight - 1;
    if (y == 0)
        return x == 0 ? EDGE_TOP_LEFT : x == lastX ? EDGE_TOP_RIGHT : EDGE_TOP;
    if (y == lastY)
        return x == 0 ? EDGE_BOTTOM_LEFT : x == lastX ? EDGE_BOTTOM_RIGHT : EDGE_BOTTOM;
    if (x == 0)
        return EDGE_LEFT;
    if (x == lastX)
        return EDGE_RIGHT;
    return -1;
}

// The frame-rate counter's block lies exactly on the two bottom-right border
// cells of the Large arena with borders; there the cells are repainted
// instead of the block being erased.
bool counterOverBorder() { return borders && arenaSize == 0; }

// The sub-bitmap's offsets within its parent give its place on the screen. It is copied from its
// own origin to that position.
void copyToScreen(BITMAP* sub) { blit(sub, screen, 0, 0, sub->x_ofs, sub->y_ofs, sub->w, sub->h); }

// Copies one rectangle of screenBitmap to the same position on the screen.
void copyArea(int x, int y, int w, int h) { blit(screenBitmap, screen, x, y, x, y, w, h); }

}  // namespace

void drawArena()
{
    // The datafile sizes bound the tile and piece indices. A cell whose index is out of range gets
    // only its background.
    const int tiles = datafileCount(spritesdat);
    const int pieces = datafileCount(sprites2dat);
    for (int y = 0; y < arenaHeight; ++y)
        for (int x = 0; x < arenaWidth; ++x) {
            Cell& cell = arena[x][y];
            if (!cell.dirty)
                continue;
            const int px = arenaX + CELL * x;
            const int py = arenaY + CELL * y;
            // The background is copied first so that a cell whose tile went away is cleared.
            blit(bmp_bg, screenBitmap, px, py, px, py, CELL, CELL);
            if (cell.tile >= 0 && cell.tile < tiles)
                draw_rle_sprite(screenBitmap, static_cast<RLE_SPRITE*>(spritesdat[cell.tile].dat), px, py);
            if (!borders) {
                // The multiply blender is set before every translucent edge piece because
                // draw_trans_rle_sprite uses whatever blender is current.
                set_multiply_blender(0, 0, 0, 255);
                const int piece = edgePiece(x, y);
                if (piece >= 0 && piece < pieces)
                    draw_trans_rle_sprite(screenBitmap, static_cast<RLE_SPRITE*>(sprites2dat[piece].dat), px, py);
            }
        }
}

void updateScreen()
{
    const int w = playScreenW();
    const int h = playScreenH();
    // The counter block is 32 by 16 pixels in the bottom-right corner. The number is drawn 8
    // pixels below the "fps:" label.
    const int counterX = w - 32;
    const int counterY = h - 32;
    const int itemBarY = h - 16;

    if (showFps) {
        ++frameCount;
        textprintf_ex(screenBitmap, font, counterX, h - 24, makecol(0, 255, 255), _textmode, "%4d", fps.load());
    }
    // Once the counter is off, its block is filled black, except over the border cells.
    // toggleFpsCounter marks those cells dirty so they are repainted instead.
    if (fpsShown) {
        if (showFps)
            textout_ex(screenBitmap, font, "fps:", counterX, counterY, makecol(255, 255, 255), _textmode);
        else if (!counterOverBorder())
            rectfill(screenBitmap, counterX, counterY, counterX + 31, counterY + 15, makecol(0, 0, 0));
    }
    if (settings.vsync)
        vsync();

    // The screen is acquired once around all the copies of the frame.
    acquire_screen();
    copyToScreen(statusbar1);
    copyToScreen(statusbar2);
    copyToScreen(statusbar3);
    copyToScreen(statusbar4);

    // drawArena leaves the dirty flags set. Each dirty cell is copied to the screen here and only
    // then cleared.
    for (int y = 0; y < arenaHeight; ++y)
        for (int x = 0; x < arenaWidth; ++x) {
            Cell& cell = arena[x][y];
            if (!cell.dirty)
                continue;
            copyArea(arenaX + CELL * x, arenaY + CELL * y, CELL, CELL);
            cell.dirty = 0;
        }

    const int id = gameModeId();
    if (id == MODE_DELUXE) {
        copyToScreen(shieldbar);
        copyToScreen(dynamitebar);
        copyToScreen(reversebar);
    }
    if (lives == 3)
        copyToScreen(lifebar);
    if (isDeluxeMode()) {
        if (multiplierTimer >= 0) {
            const auto* icon = static_cast<const RLE_SPRITE*>(datafileObject(sprites2dat, ICON_MULTIPLIER_2));
            copyArea(MULTIPLIER_ICON_X, itemBarY, icon ? icon->w : 16, icon ? icon->h : 16);
            // A timer at 0 has its icon area copied one last time. It is then set to -1 so later
            // frames skip the copy.
            if (multiplierTimer == 0)
                multiplierTimer = -1;
        }
        if (antidoteTimer >= 0 || poisonTimer >= 0 || invulnerableTimer >= 0) {
            copyArea(TIMER_ICON_X, itemBarY, TIMER_AREA_W, 16);
            // At most one ended bar timer is switched off per frame.
            if (antidoteTimer == 0)
                antidoteTimer = -1;
            else if (poisonTimer == 0)
                poisonTimer = -1;
            else if (invulnerableTimer == 0)
                invulnerableTimer = -1;
        }
    }
    if (id == MODE_DELUXE_CASH)
        copyToScreen(goldbar);

    // The width of "000" in the text font is the area the length digits occupy.
    copyArea(LENGTH_DIGITS_X, itemBarY, text_length(textFont(), "000"), 16);

    // This uses the same condition as the drawing above. A block over the border is not copied
    // here because its cells reach the screen through the dirty loop.
    if (fpsShown && (showFps || !counterOverBorder()))
        copyArea(counterX, counterY, 32, 16);
    release_screen();
}
