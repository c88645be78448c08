// Typing a text onto the screen: keys, sounds and what stays on the screen.
#include "text.h"

#include "fakes/sound_fake.h"
#include "headless.h"
#include "media.h"

#include "main/graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Keys handed to readkey, as (scancode << 8) | character.
std::deque<int> pendingKeys;
// Set when fakeReadkey is asked for a key after the queue is empty; type() fails the test on it.
bool ranOutOfKeys = false;

// Reports no key as pending, so the queued keys leave only through fakeReadkey.
int fakeKeypressed()
{
    return 0;  // clear_keybuf must not swallow the keys a test queued
}

// Hands out the queued keys in order; once they run out it returns Enter, so a loop that reads
// until Enter still ends, and records that it had to.
int fakeReadkey()
{
    if (pendingKeys.empty()) {
        ranOutOfKeys = true;
        return KEY_ENTER << 8 | '\r';
    }
    int k = pendingKeys.front();
    pendingKeys.pop_front();
    return k;
}

// The cast to unsigned char keeps a character above 127 in the low byte: ch('\xe9') gives KEY_A <<
// 8 | 233, not a negative value that would run into the scancode bits.
int ch(char c, int scancode = KEY_A) { return scancode << 8 | static_cast<unsigned char>(c); }
const int ENTER = KEY_ENTER << 8 | '\r';
const int BACKSPACE = KEY_BACKSPACE << 8 | 8;
// LEFT and F1 carry a zero character byte, only a scancode.
const int LEFT = KEY_LEFT << 8;
const int F1 = KEY_F1 << 8;

// The point the text is centred on, both in inputText and in the picture the tests expect.
constexpr int X = 320, Y = 200;

class InputText : public ::testing::Test {
protected:
    // The back buffer gets a gradient where each pixel's colour depends on its x and y, so a
    // misplaced or leftover glyph differs from it. screen is swapped for a memory copy of that
    // picture, and the real one is kept for TearDown.
    void SetUp() override
    {
        startHeadlessAllegro();
        install_keyboard_hooks(fakeKeypressed, fakeReadkey);
        media = new FakeMedia(32);
        screenBitmap = create_bitmap(640, 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                putpixel(screenBitmap, x, y, makecol(x & 255, y & 255, 77));
        realScreen = screen;
        screen = create_bitmap(640, 480);
        blit(screenBitmap, screen, 0, 0, 0, 0, 640, 480);
        // Entry i has red i/4 and blue 63 - i/4, so entry 200 is red 50 and blue 13.
        for (int i = 0; i < 256; ++i)
            palette[i] = RGB{static_cast<unsigned char>(i / 4), 0, static_cast<unsigned char>(63 - i / 4), 0};
        playedSounds.clear();
        pendingKeys.clear();
        ranOutOfKeys = false;
    }
    void TearDown() override
    {
        destroy_bitmap(screen);
        screen = realScreen;
        destroy_bitmap(screenBitmap);
        screenBitmap = nullptr;
        delete media;
    }

    // buffer starts zeroed, and copying at most sizeof buffer - 1 bytes leaves its last byte a
    // terminator. After the call, every queued key must have been read, including the final Enter,
    // and no key past them.
    std::string type(const char* start, std::vector<int> keys, int maxChars, int maxWidth)
    {
        std::strncpy(buffer, start, sizeof buffer - 1);
        pendingKeys.assign(keys.begin(), keys.end());
        char* result = inputText(buffer, maxChars, maxWidth, X, Y, palette);
        EXPECT_EQ(result, buffer);
        EXPECT_FALSE(ranOutOfKeys) << "inputText read past the last key";
        EXPECT_TRUE(pendingKeys.empty()) << "inputText returned before Enter";
        return buffer;
    }

    // Keeps only the sample numbers, checking each pan on the way.
    std::vector<int> sounds() const
    {
        std::vector<int> s;
        for (auto& p : playedSounds) {
            EXPECT_EQ(p.second, 128) << "text entry sounds play at the centre";
            s.push_back(p.first);
        }
        return s;
    }

    // The screen as it must look with `text` typed: the back buffer's
    // picture with the shadowed text over it.
    bool screenShowsOnly(const char* text)
    {
        BITMAP* want = create_bitmap(640, 480);
        blit(screenBitmap, want, 0, 0, 0, 0, 640, 480);
        select_palette(palette);
        textoutCentreShadow(want, media->textFont(), text, X, Y, 1, 1, -1);
        // Compares whole rows of 640 four-byte pixels, which matches the 32-bit depth FakeMedia is
        // made with, and stops at the first row that differs.
        bool same = true;
        for (int y = 0; y < 480 && same; ++y)
            same = std::memcmp(want->line[y], screen->line[y], 640 * 4) == 0;
        destroy_bitmap(want);
        return same;
    }

    FakeMedia* media = nullptr;
    BITMAP* realScreen = nullptr;
    PALETTE palette;
    char buffer[64] = {};
};

struct Case {
    const char* name;
    const char* start;
    std::vector<int> keys;
    int maxChars;
    int maxWidth;  // 0: wide enough for anything
    const char* result;
    std::vector<int> sounds;
};

TEST_F(InputText, KeysGiveTheTextAndTheSounds)
{
    const int wide = 10000;
    // Width of "ab" in the fake font: a third character is too wide.
    const int twoGlyphs = glyphWidth('a') + glyphWidth('b');
    // In these cases, 21 follows each accepted character or Backspace, 4 each refused key, and 24
    // the closing Enter.
    const std::vector<Case> cases = {
        {"enter on an empty text", "", {ENTER}, 10, wide, "", {24}},
        {"backspace on an empty text is refused", "", {BACKSPACE, ENTER}, 10, wide, "", {4, 24}},
        {"typing appends with a click",
         "",
         {ch('a'), ch('B'), ch(' '), ch('~'), ENTER},
         10,
         wide,
         "aB ~",
         {21, 21, 21, 21, 24}},
        {"backspace removes the last character",
         "abc",
         {BACKSPACE, BACKSPACE, ch('x'), ENTER},
         10,
         wide,
         "ax",
         {21, 21, 21, 24}},
        {"at the limit every key but Enter and Backspace is refused",
         "ab",
         {ch('c'), LEFT, F1, ch('\x01'), ENTER},
         2,
         wide,
         "ab",
         {4, 4, 4, 4, 24}},
        {"below the limit keys without a printable character are silent",
         "a",
         {LEFT, F1, ch('\x7f'), ch('\xe9'), ch('\t', KEY_TAB), ch('b'), ENTER},
         5,
         wide,
         "ab",
         {21, 24}},
        {"backspace at the limit still works", "ab", {BACKSPACE, ch('z'), ENTER}, 2, wide, "az", {21, 21, 24}},
        {"a character that makes the text too wide is refused",
         "",
         {ch('a'), ch('b'), ch('c'), ENTER},
         10,
         twoGlyphs,
         "ab",
         {21, 21, 4, 24}},
        {"a text exactly as wide as the limit is taken", "a", {ch('b'), ENTER}, 10, twoGlyphs, "ab", {21, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playedSounds.clear();
        EXPECT_EQ(type(c.start, c.keys, c.maxChars, c.maxWidth), c.result);
        EXPECT_EQ(sounds(), c.sounds);
        // Puts the untouched picture back, so the next case starts without this one's text.
        blit(screenBitmap, screen, 0, 0, 0, 0, 640, 480);
    }
}

TEST_F(InputText, TheScreenShowsTheStartingTextCentred)
{
    type("Hello", {ENTER}, 20, 10000);
    EXPECT_TRUE(screenShowsOnly("Hello"));
}

TEST_F(InputText, NoRemnantOfALongerTextStaysAfterBackspace)
{
    // "Wide" plus m and W gives "WidemW", and three Backspaces leave "Wid".
    type("Wide", {ch('m'), ch('W'), BACKSPACE, BACKSPACE, BACKSPACE, ENTER}, 20, 10000);
    EXPECT_TRUE(screenShowsOnly("Wid"));

    blit(screenBitmap, screen, 0, 0, 0, 0, 640, 480);
    type("", {ch('a'), ch('b'), BACKSPACE, BACKSPACE, ENTER}, 20, 10000);
    EXPECT_TRUE(screenShowsOnly(""));
}

TEST_F(InputText, ATextGrowingPastItsOldWidthIsRedrawnWhole)
{
    // Each W and the m widen the text past what "i" covered before.
    type("i", {ch('W'), ch('W'), ch('m'), ENTER}, 20, 10000);
    EXPECT_TRUE(screenShowsOnly("iWWm"));
}

TEST_F(InputText, TheGivenPaletteStaysSelected)
{
    PALETTE other;
    for (int i = 0; i < 256; ++i)
        other[i] = RGB{0, 63, 0, 0};
    // Another palette is selected before the call, so matching entry 200 afterwards shows that
    // inputText leaves the given one selected.
    select_palette(other);
    type("x", {ENTER}, 20, 10000);
    EXPECT_EQ(_current_palette[200].r, palette[200].r);
    EXPECT_EQ(_current_palette[200].b, palette[200].b);
}

}  // namespace
