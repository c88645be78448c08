// Screen fades. Each step scales the whole picture in software; the 15/16-bit
// routines scale all three channels with one multiplication and the 24/32-bit
// ones with two, by spreading the channels apart so that no product reaches
// its neighbour. A level is 0-32 (level/32 of full brightness).
#include "fade.h"

#include "game/loop.h"
#include "main/settings.h"

#include "LogFile.h"

#include <allegro.h>

#include <cstdint>

namespace {

// Writes every row of dst from the same row of src through `scaleRow`,
// locking dst once for the whole step.
template <typename ScaleRow>
void drawRows(BITMAP* dst, BITMAP* src, ScaleRow scaleRow)
{
    acquire_bitmap(dst);
    for (int y = 0; y < src->h; ++y) {
        auto* out = reinterpret_cast<uint8_t*>(bmp_write_line(dst, y));
        const auto* in = reinterpret_cast<const uint8_t*>(src->line[y]);
        scaleRow(out, in, src->w);
    }
    bmp_unwrite_line(dst);
    release_bitmap(dst);
}

// 5-5-5 and 5-6-5 pixels: p | p << 16 moves the middle channel into the
// upper half, leaving five spare bits above every channel.
template <uint32_t Mask>
void drawFaded16Bit(BITMAP* dst, BITMAP* src, int level)
{
    const uint32_t l = static_cast<uint32_t>(level);
    drawRows(dst, src, [l](uint8_t* out, const uint8_t* in, int w) {
        auto* o = reinterpret_cast<uint16_t*>(out);
        const auto* i = reinterpret_cast<const uint16_t*>(in);
        for (int x = 0; x < w; ++x) {
            uint32_t p = i[x];
            uint32_t q = (p | (p << 16)) & Mask;
            q = ((q * l) >> 5) & Mask;
            o[x] = static_cast<uint16_t>((q >> 16) | q);
        }
    });
}

constexpr uint32_t MASK_15 = 0x0000001Fu | 0x00007C00u | 0x03E00000u;  // bits 0-4, 10-14, 21-25
constexpr uint32_t MASK_16 = 0x0000001Fu | 0x0000F800u | 0x07E00000u;  // bits 0-4, 11-15, 21-26

}  // namespace

void drawFaded8(BITMAP* dst, BITMAP* src, int level)
{
    // One table per step: the nearest palette index of every entry's colour
    // at this brightness.
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) {
        int r = _rgb_scale_6[_current_palette[i].r] * level / 32;
        int g = _rgb_scale_6[_current_palette[i].g] * level / 32;
        int b = _rgb_scale_6[_current_palette[i].b] * level / 32;
        table[i] = static_cast<uint8_t>(makecol8(r, g, b));
    }
    drawRows(dst, src, [&table](uint8_t* out, const uint8_t* in, int w) {
        for (int x = 0; x < w; ++x)
            out[x] = table[in[x]];
    });
}

void drawFaded15(BITMAP* dst, BITMAP* src, int level) { drawFaded16Bit<MASK_15>(dst, src, level); }

void drawFaded16(BITMAP* dst, BITMAP* src, int level) { drawFaded16Bit<MASK_16>(dst, src, level); }

void drawFaded24(BITMAP* dst, BITMAP* src, int level)
{
    const uint32_t l = static_cast<uint32_t>(level);
    drawRows(dst, src, [l](uint8_t* out, const uint8_t* in, int w) {
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            uint32_t outer = ((in[0] | (static_cast<uint32_t>(in[2]) << 16)) * l >> 5) & 0x00FF00FFu;
            uint32_t middle = ((static_cast<uint32_t>(in[1]) << 8) * l >> 5) & 0x0000FF00u;
            out[0] = static_cast<uint8_t>(outer);
            out[1] = static_cast<uint8_t>(middle >> 8);
            out[2] = static_cast<uint8_t>(outer >> 16);
        }
    });
}

void drawFaded32(BITMAP* dst, BITMAP* src, int level)
{
    const uint32_t l = static_cast<uint32_t>(level);
    drawRows(dst, src, [l](uint8_t* out, const uint8_t* in, int w) {
        auto* o = reinterpret_cast<uint32_t*>(out);
        const auto* i = reinterpret_cast<const uint32_t*>(in);
        for (int x = 0; x < w; ++x) {
            uint32_t p = i[x];
            uint32_t outer = ((p & 0x00FF00FFu) * l >> 5) & 0x00FF00FFu;
            uint32_t middle = ((p & 0x0000FF00u) * l >> 5) & 0x0000FF00u;
            o[x] = outer | middle;
        }
    });
}

namespace {

using FadeRoutine = void (*)(BITMAP*, BITMAP*, int);

constexpr int FULL = 32;
constexpr int STEP_MS = 10;  // one level every 10 ms

// The routine for dst's depth, or null when the two bitmaps differ in depth
// or the depth is none the game library offers.
FadeRoutine routineFor(BITMAP* dst, BITMAP* src)
{
    const int depth = bitmap_color_depth(dst);
    if (depth != bitmap_color_depth(src))
        return nullptr;
    switch (depth) {
    case 8: return drawFaded8;
    case 15: return drawFaded15;
    case 16: return drawFaded16;
    case 24: return drawFaded24;
    case 32: return drawFaded32;
    default: return nullptr;
    }
}

void waitForRetrace()
{
    if (settings.vsync)
        vsync();
}

// A fade steps on the play loop's tick counter, so the game's own timers
// must be out of the way.
void checkNoGameTimers()
{
    VEMO_ASSERT(!gameTimersInstalled, "Fades must not run while the game's timers are installed.");
}

// Steps from level `first` towards `last`, one level a timer tick, drawing
// each level on the screen; a level whose tick came while an earlier one was
// drawn is skipped, so a slow machine fades as fast as a quick one. Returns
// with the step timer still installed; the caller draws the final picture
// and removes it.
void stepFade(BITMAP* dst, BITMAP* src, int first, int last, FadeRoutine draw)
{
    checkNoGameTimers();
    const int step = last > first ? 1 : -1;
    const auto notYet = [&](int level) { return step > 0 ? level < last : level > last; };
    int level = first;
    startTimer(incrementTickCounter, MSEC_TO_TIMER(STEP_MS));
    tickCounter = 0;
    while (notYet(level) || tickCounter > 0) {
        if (tickCounter <= 0)
            tickPoll();
        while (tickCounter > 0) {
            level += step;
            if (--tickCounter == 0 && notYet(level)) {
                waitForRetrace();
                draw(dst, src, level);
            }
        }
    }
    waitForRetrace();
}

}  // namespace

void fadeOut(BITMAP* dst, BITMAP* src)
{
    FadeRoutine draw = routineFor(dst, src);
    if (!draw)
        return;
    stepFade(dst, src, FULL, 0, draw);
    clear_bitmap(dst);
    removeTimer(incrementTickCounter);
}

void fadeIn(BITMAP* dst, BITMAP* src)
{
    FadeRoutine draw = routineFor(dst, src);
    if (!draw)
        return;
    stepFade(dst, src, 1, FULL, draw);
    draw(dst, src, FULL);
    removeTimer(incrementTickCounter);
}
