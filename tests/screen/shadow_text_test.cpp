// Shadowed text: the shadow under the text, texts drawn as they are, and
// formatted texts kept within their buffer.
#include "text.h"

#include "headless.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test draws into `bmp` with a shadow routine and into `want` with plain textout_ex calls,
// then compares the two pictures in full. Both start blue so that the black shadow pixels show.
class ShadowText : public ::testing::Test {
protected:
    void SetUp() override
    {
        startHeadlessAllegro();
        set_color_depth(32);
        bmp = create_bitmap(640, 40);
        want = create_bitmap(640, 40);
        clear_to_color(bmp, makecol(0, 0, 255));
        clear_to_color(want, makecol(0, 0, 255));
        oldMode = _textmode;
        // Text is drawn with no background during the test, as in the expected pictures, and the
        // old mode is restored in TearDown.
        _textmode = -1;
    }
    void TearDown() override
    {
        _textmode = oldMode;
        destroy_bitmap(bmp);
        destroy_bitmap(want);
    }
    bool same() const
    {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 640; ++x)
                if (getpixel(bmp, x, y) != getpixel(want, x, y))
                    return false;
        return true;
    }

    BITMAP* bmp = nullptr;
    BITMAP* want = nullptr;
    int oldMode = -1;
};

TEST_F(ShadowText, TheShadowIsTheTextInBlackAtTheOffset)
{
    const int white = makecol(255, 255, 255);
    textoutShadow(bmp, font, "Hall", 10, 5, 2, 2, white);
    // The expected shadow is the same text in black, 2 pixels right and 2 down, drawn first so the
    // white text lies over it.
    textout_ex(want, font, "Hall", 12, 7, makecol(0, 0, 0), -1);
    textout_ex(want, font, "Hall", 10, 5, white, -1);
    EXPECT_TRUE(same());
}

TEST_F(ShadowText, CentredTextIsCentredOnX)
{
    const int white = makecol(255, 255, 255);
    textoutCentreShadow(bmp, font, "Fame", 320, 5, 4, 4, white);
    // Allegro's default font is 8 pixels a character, so "Fame" is 32 wide and starts at 320 - 16.
    // Its shadow sits 4 pixels right and 4 down.
    textout_ex(want, font, "Fame", 320 - 16 + 4, 9, makecol(0, 0, 0), -1);
    textout_ex(want, font, "Fame", 320 - 16, 5, white, -1);
    EXPECT_TRUE(same());
}

TEST_F(ShadowText, ATextWithPercentSignsIsDrawnAsItIs)
{
    // A player's name or a date from a file is text, never a format.
    const int white = makecol(255, 255, 255);
    textoutShadow(bmp, font, "%s%n%d 100%", 0, 0, 1, 1, white);
    textout_ex(want, font, "%s%n%d 100%", 1, 1, makecol(0, 0, 0), -1);
    textout_ex(want, font, "%s%n%d 100%", 0, 0, white, -1);
    EXPECT_TRUE(same());
}

TEST_F(ShadowText, FormattedTextsAreFormattedAndCutAt511Characters)
{
    const int white = makecol(255, 255, 255);
    // The centred formatted text must give the same pixels as the already formatted string drawn
    // by the unformatted routine.
    textprintfCentreShadow(bmp, font, 320, 0, 1, 1, white, "%s: %06d", "Score", 42);
    textoutCentreShadow(want, font, "Score: 000042", 320, 0, 1, 1, white);
    EXPECT_TRUE(same());

    // Far longer than the buffer: only the first 511 characters are drawn.
    std::string longName(2000, 'W');
    // At 8 pixels a character, 511 'W's drawn from x -4000 end at x 88, so only the last few land
    // on the bitmap. A 512th character or any of "tail" would show as extra pixels.
    textprintfShadow(bmp, font, -4000, 20, 1, 1, white, "%s%s", longName.c_str(), "tail");
    textoutShadow(want, font, std::string(511, 'W').c_str(), -4000, 20, 1, 1, white);
    EXPECT_TRUE(same());
}

}  // namespace
