// Screenshot numbering and writing, the sound-effect lookup and the sound
// set-up text, and the packfile password after a failed datafile load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main/graphics.h"
#include "main/screenshot.h"
#include "main/settings.h"
#include "main/sound.h"
#include "main/test_support.h"

using namespace entrytest;

namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        startAllegroHeadless();
        openTestLog(folder.path());
        screenshotCount = 0;
    }
    static std::string shot(int n) { return GameFolder::path(screenshotName(n)); }
    TempFolder folder;
    GameFolder gameFolder;
};

}  // namespace

TEST_F(ScreenshotTest, NamesHaveAtLeastThreeDigits) {
    EXPECT_EQ(screenshotName(1), "Tarnix001.tga");
    EXPECT_EQ(screenshotName(42), "Tarnix042.tga");
    EXPECT_EQ(screenshotName(999), "Tarnix999.tga");
    EXPECT_EQ(screenshotName(1000), "Tarnix1000.tga");
}

TEST_F(ScreenshotTest, NumberingSkipsExistingFilesAndNeverGoesBack) {
    EXPECT_EQ(nextScreenshotFile(), shot(1));
    screenshotCount = 0;
    for (int n : {1, 2, 3}) writeText(shot(n), "x");
    EXPECT_EQ(nextScreenshotFile(), shot(4));
    writeText(shot(4), "x");
    writeText(shot(5), "x");
    std::filesystem::remove(shot(2));
    EXPECT_EQ(nextScreenshotFile(), shot(6));
    EXPECT_EQ(screenshotCount, 6);
}

TEST_F(ScreenshotTest, WritesTheWholePictureAsATga) {
    BITMAP* picture = create_bitmap_ex(32, 64, 48);
    clear_to_color(picture, makecol32(10, 200, 30));
    writeScreenshot(picture);
    destroy_bitmap(picture);
    ASSERT_TRUE(fileExists(shot(1)));
    PALETTE pal;
    set_color_conversion(COLORCONV_NONE);
    BITMAP* back = load_tga(shot(1).c_str(), pal);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 48);
    destroy_bitmap(back);
}

TEST_F(ScreenshotTest, UnwritableFileIsAWarningAndItsNumberStaysUsed) {
    writeText(shot(1), "x");
    // A folder under the next name: exists() does not count it, writing fails.
    std::filesystem::create_directory(shot(2));
    BITMAP* picture = create_bitmap_ex(32, 8, 8);
    writeScreenshot(picture);
    EXPECT_TRUE(logHas("Unable to write screenshot " + shot(2) + "."));
    writeScreenshot(picture);
    destroy_bitmap(picture);
    EXPECT_TRUE(fileExists(shot(3)));
    EXPECT_EQ(screenshotCount, 3);
}

TEST(SoundEffectLookup, OnlySamplesOfTheDatafileArePlayed) {
    startAllegroHeadless();
    SAMPLE a{}, b{};
    int notASample = 0;
    DATAFILE data[4] = {};
    data[0].type = DAT_SAMPLE;
    data[0].dat = &a;
    data[1].type = DAT_DATA;
    data[1].dat = &notASample;
    data[2].type = DAT_SAMPLE;
    data[2].dat = &b;
    data[3].type = DAT_END;
    EXPECT_EQ(soundSample(0), nullptr);  // no datafile
    sfxdat = data;
    EXPECT_EQ(soundSample(0), &a);
    EXPECT_EQ(soundSample(2), &b);
    EXPECT_EQ(soundSample(1), nullptr);
    EXPECT_EQ(soundSample(3), nullptr);
    EXPECT_EQ(soundSample(-1), nullptr);
    EXPECT_EQ(soundSample(44), nullptr);
    soundInstalled = false;
    playSound(0, 128);  // no sound installed: silently nothing
    sfxdat = nullptr;
}

TEST(SoundEffectLookup, StereoSettingTextForTheLibrary) {
    EXPECT_STREQ(soundConfigText(true), "[sound]\nflip_pan = 1");
    EXPECT_STREQ(soundConfigText(false), "[sound]\nflip_pan = 0");
}

TEST(SwitchInRepaint, LeavesADestroyedBackBufferAlone) {
    startAllegroHeadless();
    TempFolder folder;
    openTestLog(folder.path());
    screenBitmap = create_bitmap_ex(32, 16, 16);
    destroyScreenBitmap();
    EXPECT_EQ(screenBitmap, nullptr);
    switchInCallback();  // after the shut-down destroyed it: nothing to copy
    EXPECT_TRUE(logHas("Info----> Switch-in detected. Restoring screen bitmap."));
}

TEST(SoundSetUp, WithoutADriverTheGameGoesOnSilentlyAfterTwoWarnings) {
    startAllegroHeadless();
    TempFolder folder;
    openTestLog(folder.path());
    settings.reverseStereo = true;
    settings.sfxVolume = 0;
    settings.midiVolume = 250;
    ::testing::internal::CaptureStderr();
    initSound();
    const std::string boxes = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(soundInstalled);
    EXPECT_FALSE(midiInstalled);
    EXPECT_EQ(sfxdat, nullptr);
    const std::vector<std::string> expected = {
        "Info----> Initialising sound.",
        "Info----> Reverse stereo signal: 1",
        "Info----> Reserving voices.",
        "Info----> Installing digital sound and MIDI drivers.",
        "Warning-> Allegro error: ",
        "Info----> Setting sound volumes. (SFX 0, MIDI 250.)",
    };
    const std::vector<std::string> lines = logLines();
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at].find(want) == std::string::npos) ++at;
        EXPECT_LT(at, lines.size()) << "missing or out of order: " << want;
    }
    const size_t digital = boxes.find("Failed to install digital sound driver.");
    const size_t midi = boxes.find("Failed to install MIDI driver.");
    ASSERT_NE(digital, std::string::npos);
    ASSERT_NE(midi, std::string::npos);
    EXPECT_LT(digital, midi);
    cleanupSound();
    EXPECT_TRUE(logHas("Info----> Cleanup sound."));
    settings.reverseStereo = false;
    settings.sfxVolume = 250;
}
