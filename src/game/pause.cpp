// The pause screen and the game-over curtain. Both talk to the screen
// directly instead of through the frame update.
#include "game/pause.h"

#include "game/items.h"
#include "game/layout.h"
#include "game/loop.h"
#include "game/movement.h"
#include "game/modes.h"
#include "game/records.h"
#include "game/statusline.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "main/sound.h"
#include "music.h"
#include "seam/menukeys.h"
#include "text.h"

#include <allegro.h>

#include <algorithm>

namespace {

constexpr int CELL = 16;
constexpr int CURTAIN_TICKS_PER_SECOND = 240;

// Darkens on the screen the sprite of the cell under `segment`. A missing
// segment, or a cell whose tile is -1 or beyond the datafile, is left alone.
void markSegment(const Segment* segment)
{
    if (!segment || segment->x < 0 || segment->x >= arenaWidth || segment->y < 0 || segment->y >= arenaHeight)
        return;
    const auto* sprite = static_cast<const RLE_SPRITE*>(datafileObject(spritesdat, arena[segment->x][segment->y].tile));
    if (sprite)
        draw_trans_rle_sprite(screen, sprite, arenaX + CELL * segment->x, arenaY + CELL * segment->y);
}

bool anyResumeKeyDown() { return key[KEY_P] || key[KEY_ESC] || key[KEY_ENTER]; }

void copyWholeScreen()
{
    if (settings.vsync)
        vsync();
    blit(screenBitmap, screen, 0, 0, 0, 0, screenBitmap->w, screenBitmap->h);
}

const FONT* titleFont() { return static_cast<const FONT*>(fontdat[FONT_LARGE].dat); }

}  // namespace

void showPauseScreen()
{
    showMessage(MSG_PAUSE);
    playSound(SFX_SELECT, PAN_CENTRE);
    if (musicAudible())
        pauseMidiPlayer();
    updateStatusLine();
    drawStatusLine();
    copyWholeScreen();

    set_burn_blender(0, 0, 0, 64);
    markSegment(snakeHead);
    markSegment(snakeHead ? snakeHead->next : nullptr);
}

void pauseGame()
{
    showPauseScreen();
    // The press that opened the pause must not close it.
    while (key[KEY_P])
        menuPoll();
    while (!anyResumeKeyDown())
        menuRest();
    while (anyResumeKeyDown())
        menuPoll();

    playSound(SFX_SELECT, PAN_CENTRE);
    if (musicAudible())
        resumeMidiPlayer();
    blit(screenBitmap, screen, 0, 0, 0, 0, screenBitmap->w, screenBitmap->h);
}

void paintCurtain(int unpainted, int depth)
{
    const int l = arenaX;
    const int t = arenaY;
    const int r = playScreenW() - arenaX - 1;
    const int b = playScreenH() - arenaY - 1;
    const int start = borders ? 16 : 0;
    const int black = makecol(0, 0, 0);
    // The curtain runs on to 8 * arenaWidth - 16, past the middle of an arena
    // that is wider than high; in the smallest arena the top and bottom bands
    // would then reach into the opposite border row. Clipping to the inside
    // keeps the ring of border walls whole.
    int cl, ct, cr, cb;
    get_clip_rect(screenBitmap, &cl, &ct, &cr, &cb);
    set_clip_rect(screenBitmap, l + start, t + start, r - start, b - start);
    rectfill(screenBitmap, l + unpainted, t + unpainted, r - unpainted, t + depth, black);
    rectfill(screenBitmap, l + unpainted, b - unpainted, r - unpainted, b - depth, black);
    rectfill(screenBitmap, l + unpainted, t + unpainted, l + depth, b - unpainted, black);
    rectfill(screenBitmap, r - unpainted, t + unpainted, r - depth, b - unpainted, black);
    set_clip_rect(screenBitmap, cl, ct, cr, cb);
}

void drawCurtainStep(int unpainted, int depth)
{
    const int w = playScreenW();
    const int h = playScreenH();
    paintCurtain(unpainted, depth);
    textout_centre_ex(screenBitmap, titleFont(), "GAME OVER!", w / 2, h / 2 - 10, -1, _textmode);
    if (settings.vsync)
        vsync();
    blit(screenBitmap, screen, 16, 32, 16, 32, w - 32, h - 64);
}

void gameOverAnimation()
{
    const int w = playScreenW();
    const int h = playScreenH();
    const int start = borders ? 16 : 0;
    const int last = 8 * arenaWidth - 16;
    int unpainted = start;
    int depth = start;

    playSound(SFX_GAME_OVER, PAN_CENTRE);
    select_palette(redPalette);
    textoutCentreShadow(screenBitmap, titleFont(), "GAME OVER!", w / 2, h / 2 - 10, 2, 2, -1);
    if (settings.vsync)
        vsync();
    blit(screenBitmap, screen, 16, 16, 16, 16, w - 32, h - 32);

    startTimer(incrementTickCounter, BPS_TO_TIMER(CURTAIN_TICKS_PER_SECOND));
    tickCounter = 0;
    for (;;) {
        while (tickCounter <= 0 && depth <= last)
            tickPoll();
        if (tickCounter <= 0)
            break;
        // Ticks that came while a step was drawn are painted together. A
        // backlog that carries the depth past the end still paints what is
        // left up to the end, so even a machine that draws far slower than
        // the ticks come ends with the arena covered.
        while (tickCounter > 0) {
            ++depth;
            --tickCounter;
            if (tickCounter == 0 && unpainted <= last) {
                const int paintedTo = std::min(depth, last);
                drawCurtainStep(unpainted, paintedTo);
                unpainted = paintedTo + 1;
            }
        }
    }
    removeTimer(incrementTickCounter);
}
