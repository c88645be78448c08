// The status line and the item bar: the logic only sets values; these turn
// them into pixels in every frame.
#include "game/statusline.h"

#include "game/layout.h"
#include "game/items.h"
#include "game/loop.h"
#include "game/modes.h"
#include "game/movement.h"
#include "game/records.h"
#include "hiscore/lists.h"
#include "main/datafiles.h"
#include "main/graphics.h"
#include "text.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

bool multiplierIconVisible = false;
// Starts at one full BLINK_PHASE, so the first multiplier gets a phase as long as every later one.
int multiplierBlinkTimer = 32;
int bombPulseLevel = 0;
bool bombPulseRising = true;

namespace {

constexpr int BLINK_PHASE = 32;  // frame ticks per phase of the multiplier icon
constexpr int PULSE_STEP = 5;    // outline brightness per frame tick
constexpr int GHOST_ALPHA = 96;  // icons not (yet) collected
// The bar's first and last columns are both inclusive, hence the +1.
constexpr int MAX_BAR_COLUMNS = TIMER_BAR_LAST_X - TIMER_BAR_X + 1;

const RLE_SPRITE* icon(int index) { return static_cast<const RLE_SPRITE*>(datafileObject(sprites2dat, index)); }

// Translucent icons use whatever blender is selected; drawItemBar sets the GHOST_ALPHA one before
// any of them is drawn. A null sprite draws nothing.
void drawIcon(BITMAP* bmp, int index, int x, int y, bool opaque)
{
    const RLE_SPRITE* s = icon(index);
    if (!s)
        return;
    if (opaque)
        draw_rle_sprite(bmp, s, x, y);
    else
        draw_trans_rle_sprite(bmp, s, x, y);
}

// A row of `count` 16-pixel slots in `bar`, the first `owned` opaque.
void drawSlots(BITMAP* bar, int index, int count, int owned)
{
    // The bar is cleared first because a ghosted icon drawn over a previously opaque one would
    // still show it. With count 5 and owned 2, slots at x 0 and 16 are opaque and those at 32, 48
    // and 64 are ghosted.
    clear_bitmap(bar);
    for (int i = 1; i <= count; ++i)
        drawIcon(bar, index, 16 * (i - 1), 0, i <= owned);
}

void updateBombPulse()
{
    // Below three parts the pulse is reset, so the next assembled bomb starts dark and
    // brightening.
    if (bombParts < 3) {
        bombPulseLevel = 0;
        bombPulseRising = true;
        return;
    }
    if (bombPulseRising) {
        // The step scales with frameDelta to keep the speed per tick. Clamping lets the level
        // reach exactly 255 or 0, which is what flips the direction. For example, 250 plus a step
        // of 10 stops at 255 and turns.
        bombPulseLevel = std::min(bombPulseLevel + PULSE_STEP * frameDelta, 255);
        if (bombPulseLevel == 255)
            bombPulseRising = false;
    } else {
        bombPulseLevel = std::max(bombPulseLevel - PULSE_STEP * frameDelta, 0);
        if (bombPulseLevel == 0)
            bombPulseRising = true;
    }
    // This runs after drawSlots has cleared the bar, so the cyan outline lies over the icons.
    rect(dynamitebar, 0, 0, dynamitebar->w - 1, dynamitebar->h - 1, makecol(0, bombPulseLevel, bombPulseLevel));
}

void drawMultiplierIcon(int y)
{
    const RLE_SPRITE* x2 = icon(ICON_MULTIPLIER_2);
    // Without the x2 icon, the area to blank falls back to 16 x 16.
    const int w = x2 ? x2->w : 16;
    const int h = x2 ? x2->h : 16;
    // There are three cases. A running timer blinks the icon, flipping it after each BLINK_PHASE
    // ticks. A timer of exactly 0 blanks the icon and hides it. A negative timer only rearms the
    // blink counter.
    if (multiplierTimer > 0) {
        if (multiplierIconVisible)
            drawIcon(screenBitmap, multiplier == 2 ? ICON_MULTIPLIER_2 : ICON_MULTIPLIER_3, MULTIPLIER_ICON_X, y, true);
        else
            rectfill(screenBitmap, MULTIPLIER_ICON_X, y, MULTIPLIER_ICON_X + w, y + h, makecol(0, 0, 0));
        multiplierBlinkTimer -= frameDelta;
        if (multiplierBlinkTimer <= 0) {
            multiplierIconVisible = !multiplierIconVisible;
            multiplierBlinkTimer = BLINK_PHASE;
        }
    } else if (multiplierTimer == 0) {
        rectfill(screenBitmap, MULTIPLIER_ICON_X, y, MULTIPLIER_ICON_X + w, y + h, makecol(0, 0, 0));
        multiplierIconVisible = false;
    } else {
        multiplierBlinkTimer = BLINK_PHASE;
    }
}

// One power-up timer: its icon and a bar of one column per 10 ticks left,
// brightening to the right; erased once when the timer has ended.
void drawTimerBar(int timer, int iconIndex, bool blue, int barTop)
{
    const int y = barTop;
    const int screenH = playScreenH();
    if (timer > 0) {
        drawIcon(screenBitmap, iconIndex, TIMER_ICON_X, screenH - 16, true);
        // The bar never leaves its area, whatever the timer holds.
        const int n = std::min(timer / 10, MAX_BAR_COLUMNS);
        for (int i = 0; i < n; ++i) {
            // The min keeps the shade a valid colour component once a bar passes 103 columns.
            int v = std::min(48 + 2 * i, 255);
            vline(screenBitmap, TIMER_BAR_X + i, y, screenH - 4, makecol(0, v, blue ? v : 0));
        }
        // Blacks out the rest of the area so that a shrinking bar leaves no old columns. This is
        // skipped when the bar is full.
        if (TIMER_BAR_X + n <= TIMER_BAR_LAST_X)
            rectfill(screenBitmap, TIMER_BAR_X + n, y, TIMER_BAR_LAST_X, screenH - 4, makecol(0, 0, 0));
    } else if (timer == 0) {
        rectfill(screenBitmap, TIMER_ICON_X, screenH - 16, TIMER_ICON_X + TIMER_AREA_W, screenH - 1, makecol(0, 0, 0));
    }
}

// What the centre texts are made of besides their id.
struct MessageValues {
    bool cash;
    int place, bombParts, points, extraLives, seconds;
};

void formatMessageOf(char* buf, std::size_t size, int id, const MessageValues& v)
{
    const bool cash = v.cash;
    switch (id) {
    case MSG_CLOCK: {
        const int s = v.seconds;
        // For example, 3725 seconds shows as 01:02:05.
        snprintf(buf, size, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        return;
    }
    case MSG_NEW_PLACE:
        // place counts from 0, so place 4 gives "You're in 5th place!".
        switch (v.place) {
        case 0: snprintf(buf, size, "You beat the hiscore!"); return;
        case 1: snprintf(buf, size, "You're in 2nd place!"); return;
        case 2: snprintf(buf, size, "You're in 3rd place!"); return;
        case HISCORE_ROWS - 1: snprintf(buf, size, "You're in the Hall of Fame!"); return;
        default: snprintf(buf, size, "You're in %dth place!", v.place + 1); return;
        }
    case MSG_PAUSE: snprintf(buf, size, "Game paused (press a key...)"); return;
    case MSG_DIET_PILL: snprintf(buf, size, cash ? "Diet Pill purchased!" : "You ate the Diet Pill!"); return;
    // For example, one part collected gives "2 more to go...".
    case MSG_BOMB_PART: snprintf(buf, size, "%d more to go...", 3 - v.bombParts); return;
    case MSG_BOMB_ASSEMBLED: snprintf(buf, size, "Bomb assembled!"); return;
    case MSG_POISONED: snprintf(buf, size, "You've been poisoned!"); return;
    case MSG_SURPRISE_WALLS: snprintf(buf, size, "Mushroom Surprise!"); return;
    case MSG_CANDY_CANES: snprintf(buf, size, "Candy Canes!"); return;
    case MSG_ANTIDOTE: snprintf(buf, size, cash ? "Antidote purchased!" : "You ate the Antidote!"); return;
    case MSG_SHIELD: snprintf(buf, size, "You got a Shield!"); return;
    case MSG_TAIL_BITE: snprintf(buf, size, "Tailbite: %dpts", v.points); return;
    case MSG_MEGAFOOD: snprintf(buf, size, "Megafood: %dpts", v.points); return;
    case MSG_REVERSE_POWER: snprintf(buf, size, "Power to Reverse!"); return;
    case MSG_DOUBLER: snprintf(buf, size, "Doubler!"); return;
    case MSG_NEW_GENERATOR: snprintf(buf, size, "Mushroom generator!"); return;
    case MSG_MUSHROOM_BURST: snprintf(buf, size, "Mushrooms 4ever!"); return;
    case MSG_FPS_ON: snprintf(buf, size, "FPS Counter enabled"); return;
    case MSG_FPS_OFF: snprintf(buf, size, "FPS Counter disabled"); return;
    // Only an extraLives of 1 gives "Two lives left!"; every other value gives "One life left!".
    case MSG_LIFE_LOST: snprintf(buf, size, v.extraLives == 1 ? "Two lives left!" : "One life left!"); return;
    case MSG_LIFE_BOUGHT: snprintf(buf, size, "Life purchased!"); return;
    case MSG_TRIPLER: snprintf(buf, size, "Tripler!"); return;
    default:
        // The check keeps a zero-size buffer from being written.
        if (size > 0)
            buf[0] = '\0';
        return;
    }
}

// The largest numbers the centre texts show in a game: a clock of 99 hours
// and five-digit points.
constexpr int WIDEST_SECONDS = 99 * 3600 + 59 * 60 + 59;
constexpr int WIDEST_POINTS = 99999;
// widestMessageWidth measures every id from 0 up to this one.
constexpr int LAST_MESSAGE_ID = MSG_TRIPLER;

}  // namespace

void formatMessage(char* buf, std::size_t size, int id)
{
    // A snapshot of the current game. playSeconds is atomic and is loaded once here.
    const MessageValues now = {
        gameModeId() == MODE_DELUXE_CASH, hiscorePlace, bombParts, messagePoints, extraLives, playSeconds.load()};
    formatMessageOf(buf, size, id, now);
}

int widestMessageWidth(const FONT* f)
{
    int widest = 0;
    char text[64];
    // Each formatted text is cut short to fit this buffer, and snprintf still terminates it.
    for (int id = 0; id <= LAST_MESSAGE_ID; ++id)
        for (bool cash : {false, true})
            for (int place = 0; place <= HISCORE_ROWS; ++place)
                for (int n = 0; n <= 2; ++n) {
                    // n serves as both the bomb parts and the extra lives. Points and seconds use
                    // their widest values, and place runs one past the last row.
                    formatMessageOf(text, sizeof text, id,
                                    MessageValues{cash, place, n, WIDEST_POINTS, n, WIDEST_SECONDS});
                    widest = std::max(widest, text_length(f, text));
                }
    return widest;
}

void drawStatusLabels()
{
    const FONT* f = textFont();
    const int w = playScreenW();
    textout_ex(screenBitmap, f, "Score:", 0, 0, -1, _textmode);
    // Each label's position is measured from a sample of the full field, so that the values drawn
    // later line up under it. "Hi" is moved half a space right.
    textout_ex(screenBitmap, f, "Hi", w - text_length(f, "Hi (00): 00000") + text_length(f, " ") / 2, 0, -1, _textmode);
    textout_ex(screenBitmap, f, "(", w - text_length(f, "(00): 00000"), 0, -1, _textmode);
    textout_ex(screenBitmap, f, "):", w - text_length(f, "): 00000"), 0, -1, _textmode);
}

void drawStatusLine()
{
    const FONT* f = textFont();
    textprintf_right_ex(statusbar1, f, statusbar1->w - 1, 0, -1, _textmode, "%06u", score.load());

    // A place above 0 shows the place and the score in that row, list row place - 1. For example,
    // place 3 shows "03" and the third row's score.
    if (hiscorePlace > 0 && hiscorePlace <= HISCORE_ROWS && currentHiscoreList) {
        textprintf_right_ex(statusbar4, f, statusbar4->w - 1, 0, -1, _textmode, "%02d", hiscorePlace);
        textprintf_right_ex(statusbar3, f, statusbar3->w - 1, 0, -1, _textmode, "%06u",
                            currentHiscoreList->entries[hiscorePlace - 1].score);
    } else if (hiscorePlace == 0 && !youShown) {
        textout_right_ex(statusbar4, f, "01", statusbar4->w - 1, 0, -1, _textmode);
        clear_bitmap(statusbar3);
        textout_ex(statusbar3, f, "You!", 0, 0, -1, _textmode);
        youShown = true;
    }

    // The centre text is centred on SCREEN_W/2 - 8 in a strip as wide as the
    // widest of them, so every message shows whole and the next clearing
    // takes all of it away.
    char text[64];
    formatMessage(text, sizeof text, message);
    // Subtracting x_ofs turns the screen column into the strip's own x.
    const int centre = playScreenW() / 2 - 8 - statusbar2->x_ofs;
    // A message clears the strip and uses messagePalette. The clock (id 0) is drawn over the strip
    // without clearing it, in cyan.
    if (message != 0) {
        clear_bitmap(statusbar2);
        select_palette(messagePalette);
    } else {
        select_palette(cyanPalette);
    }
    textout_centre_ex(statusbar2, f, text, centre, 0, -1, _textmode);
    unselect_palette();
}

void drawItemBar()
{
    set_trans_blender(0, 0, 0, GHOST_ALPHA);
    const int id = gameModeId();
    const int barY = playScreenH() - 16;

    // The shield, bomb and reverse slots belong only to the plain Deluxe mode. The multiplier and
    // timers appear in every Deluxe mode, and coins only in the cash mode.
    if (id == MODE_DELUXE) {
        drawSlots(shieldbar, ICON_SHIELD, 5, shields);
        drawSlots(dynamitebar, ICON_BOMB_PART, 3, bombParts);
        updateBombPulse();
        clear_bitmap(reversebar);
        drawIcon(reversebar, ICON_REVERSE_POWER, 0, 0, reversePower != 0);
    }
    // With extraLives 1, icons 0 and 1 are opaque and icon 2 is ghosted.
    if (lives == 3) {
        clear_bitmap(lifebar);
        for (int i = 0; i <= 2; ++i)
            drawIcon(lifebar, ICON_EXTRA_LIFE, 16 * i, 0, i <= extraLives);
    }
    if (isDeluxeMode()) {
        drawMultiplierIcon(barY);
        const int top = playScreenH() - 12;
        // All three timers share one icon spot and one bar area. Whatever the last of these calls
        // draws is what stays on screen.
        drawTimerBar(antidoteTimer, ICON_ANTIDOTE, true, top);
        drawTimerBar(invulnerableTimer, ICON_INVULNERABILITY, true, top);
        drawTimerBar(poisonTimer, ICON_POISON, false, top);
    }
    if (id == MODE_DELUXE_CASH)
        drawSlots(goldbar, ICON_COIN, 6, cash);

    // The length is shown as three digits, so 5 shows as "005".
    textprintf_ex(screenBitmap, textFont(), LENGTH_DIGITS_X, barY, -1, _textmode, "%03d", snakeLength.load());
}
