// The per-depth fade arithmetic against a per-channel reference.
#include "fade.h"
#include "LogFile.h"

#include "headless.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// One colour channel of a pixel layout: where it sits and how wide it is.
struct Channel {
    int shift;
    int bits;
};

// Every channel c becomes c * level / 32, in its own width; bits outside the
// channels come out as 0.
uint32_t reference(uint32_t p, int level, const std::vector<Channel>& channels)
{
    uint32_t out = 0;
    for (const Channel& ch : channels) {
        uint32_t mask = (1u << ch.bits) - 1;
        uint32_t c = (p >> ch.shift) & mask;
        out |= (c * static_cast<uint32_t>(level) / 32) << ch.shift;
    }
    return out;
}

struct Layout {
    int depth;
    void (*draw)(BITMAP*, BITMAP*, int);
    std::vector<Channel> channels;
};

uint32_t readPixel(BITMAP* b, int x, int y, int depth)
{
    const uint8_t* row = b->line[y];
    switch (depth) {
    case 15:
    case 16: return reinterpret_cast<const uint16_t*>(row)[x];
    case 24: return row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<uint32_t>(row[3 * x + 2]) << 16);
    default: return reinterpret_cast<const uint32_t*>(row)[x];
    }
}

void writePixel(BITMAP* b, int x, int y, int depth, uint32_t p)
{
    uint8_t* row = b->line[y];
    switch (depth) {
    case 15:
    case 16: reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(p); break;
    case 24:
        row[3 * x] = p & 0xFF;
        row[3 * x + 1] = (p >> 8) & 0xFF;
        row[3 * x + 2] = (p >> 16) & 0xFF;
        break;
    default: reinterpret_cast<uint32_t*>(row)[x] = p;
    }
}

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.depth << " bpp"; }

class FadeArithmetic : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override { startHeadlessAllegro(); }
};

// 256 x 256 source pixels: for the 16-bit layouts every possible value once;
// for 24 and 32 bits the channel extremes and a spread of random values
// (the top byte of a 32-bit pixel set too, which must come out as 0).
BITMAP* makeSource(int depth)
{
    set_color_depth(depth);
    BITMAP* src = create_bitmap(256, 256);
    std::mt19937 rng(12345);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint32_t p;
            if (depth <= 16)
                p = static_cast<uint32_t>(y * 256 + x);
            else if (y == 0)
                p = (x & 1 ? 0xFFFFFFFFu : 0u) ^ (static_cast<uint32_t>(x) * 0x010101u);
            else
                p = rng();
            if (depth == 24)
                p &= 0xFFFFFF;
            writePixel(src, x, y, depth, p);
        }
    return src;
}

TEST_P(FadeArithmetic, EveryChannelScalesToLevelOver32AtAll33Levels)
{
    const Layout& layout = GetParam();
    BITMAP* src = makeSource(layout.depth);
    BITMAP* dst = create_bitmap(256, 256);
    ASSERT_NE(src, nullptr);
    ASSERT_NE(dst, nullptr);
    for (int level = 0; level <= 32; ++level) {
        layout.draw(dst, src, level);
        int mismatches = 0;
        for (int y = 0; y < 256 && mismatches < 5; ++y)
            for (int x = 0; x < 256 && mismatches < 5; ++x) {
                uint32_t p = readPixel(src, x, y, layout.depth);
                uint32_t want = reference(p, level, layout.channels);
                uint32_t got = readPixel(dst, x, y, layout.depth);
                if (got != want) {
                    ADD_FAILURE() << layout.depth << " bpp, level " << level << ", pixel 0x" << std::hex << p
                                  << ": got 0x" << got << ", want 0x" << want;
                    ++mismatches;
                }
            }
    }
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

INSTANTIATE_TEST_SUITE_P(Depths, FadeArithmetic,
                         ::testing::Values(Layout{15, drawFaded15, {{0, 5}, {5, 5}, {10, 5}}},
                                           Layout{16, drawFaded16, {{0, 5}, {5, 6}, {11, 5}}},
                                           Layout{24, drawFaded24, {{0, 8}, {8, 8}, {16, 8}}},
                                           Layout{32, drawFaded32, {{0, 8}, {8, 8}, {16, 8}}}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::to_string(info.param.depth) + "bpp";
                         });

TEST(FadeArithmeticExample, SixteenBitWhiteAtHalfBrightness)
{
    startHeadlessAllegro();
    set_color_depth(16);
    BITMAP* src = create_bitmap(1, 1);
    BITMAP* dst = create_bitmap(1, 1);
    writePixel(src, 0, 0, 16, 0xFFFF);
    drawFaded16(dst, src, 16);
    uint32_t p = readPixel(dst, 0, 0, 16);
    EXPECT_EQ(p & 0x1F, 15u);
    EXPECT_EQ((p >> 5) & 0x3F, 31u);
    EXPECT_EQ((p >> 11) & 0x1F, 15u);
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

// A destination larger than the source: only the source's rectangle is
// written, the rest keeps its picture.
TEST(FadeArithmeticExample, WritesOnlyTheSourceRectangle)
{
    startHeadlessAllegro();
    set_color_depth(32);
    BITMAP* src = create_bitmap(3, 2);
    BITMAP* dst = create_bitmap(5, 4);
    clear_to_color(src, 0x00808080);
    clear_to_color(dst, 0x00123456);
    drawFaded32(dst, src, 32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(readPixel(dst, x, y, 32), (x < 3 && y < 2) ? 0x00808080u : 0x00123456u) << x << "," << y;
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

// 8 bits: each index becomes the palette's nearest index to its colour at
// the level; at 32 a palette of distinct colours maps every index to itself.
TEST(FadeArithmeticExample, EightBitUsesTheNearestPaletteEntry)
{
    startHeadlessAllegro();
    set_color_depth(8);
    PALETTE pal;
    for (int i = 0; i < 256; ++i) {
        pal[i].r = i & 63;
        pal[i].g = (i >> 2) & 63;
        pal[i].b = i >> 6 << 4;
    }
    // Distinct colours, including black at index 0.
    set_palette(pal);
    BITMAP* src = create_bitmap(256, 1);
    BITMAP* dst = create_bitmap(256, 1);
    for (int i = 0; i < 256; ++i)
        src->line[0][i] = static_cast<uint8_t>(i);

    drawFaded8(dst, src, 32);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(dst->line[0][i], makecol8(_rgb_scale_6[pal[i].r], _rgb_scale_6[pal[i].g], _rgb_scale_6[pal[i].b]))
            << i;

    drawFaded8(dst, src, 0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(dst->line[0][i], makecol8(0, 0, 0)) << i;
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

}  // namespace

// The fade loops, stepped by the fake timer.
#include "fakes/timers_fake.h"
#include "game/loop.h"

namespace {

class FadeLoop : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        startHeadlessAllegro();
        set_color_depth(GetParam());
        src = create_bitmap(64, 32);
        dst = create_bitmap(64, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                putpixel(src, x, y, makecol(x * 4, y * 8, 200));
        clear_to_color(dst, makecol(255, 255, 255));
        timerCalls.clear();
        gameTimersInstalled = false;
    }
    void TearDown() override
    {
        destroy_bitmap(src);
        destroy_bitmap(dst);
        ticksPerWakeUp = 1;
    }
    // In 8 bits an index may become another index of the same colour.
    static bool sameColour(int a, int b)
    {
        return a == b || (get_color_depth() == 8 && getr(a) == getr(b) && getg(a) == getg(b) && getb(a) == getb(b));
    }
    bool dstEquals(BITMAP* want)
    {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                if (!sameColour(getpixel(dst, x, y), getpixel(want, x, y)))
                    return false;
        return true;
    }
    void expectTimerInstalledAndRemoved()
    {
        ASSERT_EQ(timerCalls.size(), 2u);
        EXPECT_TRUE(timerCalls[0].install);
        EXPECT_EQ(timerCalls[0].callback, &incrementTickCounter);
        EXPECT_EQ(timerCalls[0].period, 11930);
        EXPECT_FALSE(timerCalls[1].install);
        EXPECT_EQ(timerCalls[1].callback, &incrementTickCounter);
    }

    BITMAP* src = nullptr;
    BITMAP* dst = nullptr;
};

TEST_P(FadeLoop, FadeOutEndsBlack)
{
    fadeOut(dst, src);
    EXPECT_EQ(pixelsLit(dst), 0);
    expectTimerInstalledAndRemoved();
}

TEST_P(FadeLoop, FadeInEndsWithAnExactCopy)
{
    fadeIn(dst, src);
    EXPECT_TRUE(dstEquals(src));
    expectTimerInstalledAndRemoved();
}

TEST_P(FadeLoop, EndsTheSameWhenEveryLevelIsSkipped)
{
    ticksPerWakeUp = 40;  // every step's ticks arrive in one burst
    fadeOut(dst, src);
    EXPECT_EQ(getpixel(dst, 10, 10), 0);
    fadeIn(dst, src);
    EXPECT_TRUE(dstEquals(src));
}

TEST_P(FadeLoop, BitmapsOfDifferentDepthsAreLeftAlone)
{
    const int other = GetParam() == 32 ? 16 : 32;
    set_color_depth(other);
    BITMAP* foreign = create_bitmap(64, 32);
    clear_to_color(foreign, makecol(255, 255, 255));
    fadeOut(foreign, src);
    fadeIn(foreign, src);
    EXPECT_EQ(getpixel(foreign, 5, 5), makecol_depth(other, 255, 255, 255));
    EXPECT_TRUE(timerCalls.empty());
    destroy_bitmap(foreign);
}

// Without its timer a fade would wait for levels that never come.
TEST_P(FadeLoop, ARefusedTimerEndsTheFadeInsteadOfWaitingForever)
{
    timersRefused = true;
    EXPECT_THROW(fadeOut(dst, src), vemo::ExceptionBase);
    EXPECT_THROW(fadeIn(dst, src), vemo::ExceptionBase);
    timersRefused = false;
}

TEST_P(FadeLoop, RefusesToRunBesideTheGamesTimers)
{
    gameTimersInstalled = true;
    EXPECT_ANY_THROW(fadeOut(dst, src));
    EXPECT_ANY_THROW(fadeIn(dst, src));
    gameTimersInstalled = false;
    EXPECT_TRUE(timerCalls.empty());
}

// The brightness of every step a fade draws, read off dst each time a step
// lets go of it: a white source at 32 bits shows level L as 255 * L / 32.
std::vector<int> levelsDrawn;

void noteLevel(BITMAP* bmp)
{
    const int value = getr32(reinterpret_cast<const uint32_t*>(bmp->line[0])[0]);
    int level = 0;
    while (level < 32 && 255 * level / 32 < value)
        ++level;
    levelsDrawn.push_back(255 * level / 32 == value ? level : -value);
}

// A machine that draws slower than the ticks come skips the levels whose
// ticks came during a step: only the level of each step's last tick is drawn.
// Ticks left on the counter from before a fade are not the fade's.
TEST(FadeSteps, OnlyTheLevelOfEachStepsLastTickIsDrawn)
{
    startHeadlessAllegro();
    set_color_depth(32);
    BITMAP* src = create_bitmap(8, 4);
    BITMAP* dst = create_bitmap(8, 4);
    clear_to_color(src, makecol(255, 255, 255));
    GFX_VTABLE noting = *dst->vtable;
    noting.release = noteLevel;
    GFX_VTABLE* own = dst->vtable;
    dst->vtable = &noting;
    gameTimersInstalled = false;
    std::vector<int> everyLevelOut, everyLevelIn;
    for (int level = 31; level >= 1; --level)
        everyLevelOut.push_back(level);
    for (int level = 2; level <= 32; ++level)
        everyLevelIn.push_back(level);
    struct Case {
        int ticksPerStep;
        int ticksBefore;  // left on the counter by whatever ran before the fade
        std::vector<int> out, in;
    };
    const Case cases[] = {
        {1, 0, everyLevelOut, everyLevelIn},
        {1, 50, everyLevelOut, everyLevelIn},
        {5, 0, {27, 22, 17, 12, 7, 2}, {6, 11, 16, 21, 26, 31, 32}},
        {31, 0, {1}, {32}},
        {40, 0, {}, {32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ticksPerStep) + " ticks a step, " + std::to_string(c.ticksBefore) + " before");
        ticksPerWakeUp = c.ticksPerStep;
        levelsDrawn.clear();
        tickCounter = c.ticksBefore;
        fadeOut(dst, src);
        EXPECT_EQ(levelsDrawn, c.out);
        levelsDrawn.clear();
        tickCounter = c.ticksBefore;
        fadeIn(dst, src);
        EXPECT_EQ(levelsDrawn, c.in);
    }
    ticksPerWakeUp = 1;
    dst->vtable = own;
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

INSTANTIATE_TEST_SUITE_P(Depths, FadeLoop, ::testing::Values(8, 15, 16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "bpp"; });

}  // namespace
