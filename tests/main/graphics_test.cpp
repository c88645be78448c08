// Graphics set-up without a display: which colour depths are tried on which
// card (through a stand-in for the mode setting), the errors when none
// works, and the text palettes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "main/commandline.h"
#include "main/datacheck.h"
#include "main/fakes/gfxmode_fake.h"
#include "main/graphics.h"
#include "main/password.h"
#include "main/settings.h"
#include "LogFile.h"
#include "main/test_support.h"

using namespace entrytest;

namespace {

class ScreenModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        startAllegroHeadless();
        openTestLog(folder.path());
        fakeCard = FakeCard();
        commandLineBpp = 0;
        windowed = false;
        gfxDriver = GFX_AUTODETECT_FULLSCREEN;
    }
    void TearDown() override {
        commandLineBpp = 0;
        windowed = false;
        gfxDriver = GFX_AUTODETECT_FULLSCREEN;
    }
    TempFolder folder;
};

}  // namespace

TEST_F(ScreenModeTest, StartUpFallsBackThroughTheDepthTable) {
    struct Case {
        int setting;
        std::set<int> working;
        std::vector<int> tried;
        int result;
    };
    const Case cases[] = {
        {16, {16}, {16}, 16},
        {16, {24}, {16, 15, 32, 24}, 24},
        {16, {15, 32}, {16, 15}, 15},
        {15, {32, 24}, {15, 16, 32}, 32},
        {24, {15}, {24, 32, 16, 15}, 15},
        {32, {16, 24}, {32, 24}, 24},
        {8, {8}, {8}, 8},
        {8, {16, 32}, {8, 8, 8, 8}, -1},  // any other depth is tried four times
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        fakeCard = FakeCard();
        fakeCard.workingDepths = c.working;
        settings.bpp = c.setting;
        if (c.result == -1) {
            EXPECT_THROW(setScreenMode(-1), std::runtime_error);
        } else {
            EXPECT_TRUE(setScreenMode(-1));
            EXPECT_EQ(settings.bpp, c.result);
        }
        EXPECT_EQ(fakeCard.triedDepths, c.tried);
        for (int card : fakeCard.triedCards) EXPECT_EQ(card, GFX_AUTODETECT_FULLSCREEN);
    }
}

TEST_F(ScreenModeTest, NoDepthAtStartUpIsARunTimeErrorWithTheLibrarysText) {
    settings.bpp = 16;
    try {
        setScreenMode(-1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to set graphics mode. Allegro error: no such mode");
    }
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{16, 15, 32, 24}));
}

TEST_F(ScreenModeTest, WindowedStartBeginsWithTheDesktopDepthAboveFourteen) {
    windowed = true;
    gfxDriver = GFX_AUTODETECT_WINDOWED;
    settings.bpp = 16;
    fakeCard.desktopDepth = 32;
    fakeCard.workingDepths = {16};
    EXPECT_TRUE(setScreenMode(-1));
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{32, 24, 16}));
    EXPECT_EQ(fakeCard.triedCards[0], GFX_AUTODETECT_WINDOWED);
    EXPECT_EQ(settings.bpp, 16);

    fakeCard = FakeCard();
    fakeCard.desktopDepth = 8;
    fakeCard.workingDepths = {15};
    settings.bpp = 16;
    EXPECT_TRUE(setScreenMode(-1));
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{16, 15}));
}

TEST_F(ScreenModeTest, CommandLineDepthHasNoFallbackAndWinsOverTheOptionsMenu) {
    commandLineBpp = 24;
    fakeCard.workingDepths = {16, 32};
    try {
        setScreenMode(-1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Failed to start game using 24 bpp colour depth. Allegro error: no such mode");
    }
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{24}));

    commandLineBpp = 15;
    fakeCard = FakeCard();
    fakeCard.workingDepths = {15, 32};
    settings.bpp = 32;  // the options menu's choice
    EXPECT_TRUE(setScreenMode(16));
    EXPECT_EQ(settings.bpp, 15);
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{15}));
}

TEST_F(ScreenModeTest, FailedChangeFromTheOptionsMenuGoesBackToTheOldDepth) {
    fakeCard.workingDepths = {16};
    settings.bpp = 24;
    EXPECT_FALSE(setScreenMode(16));
    EXPECT_EQ(settings.bpp, 16);
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{24, 16}));

    fakeCard = FakeCard();
    fakeCard.workingDepths = {24};
    settings.bpp = 24;
    EXPECT_TRUE(setScreenMode(16));
    EXPECT_EQ(settings.bpp, 24);
}

TEST_F(ScreenModeTest, OldDepthFailingTooIsFatal) {
    settings.bpp = 24;
    try {
        setScreenMode(16);
        FAIL() << "no error";
    } catch (const vemo::ExceptionBase& e) {
        EXPECT_EQ(e.message,
                  "Assertion failed: !set_gfx_mode(gfxDriver, RES_W, RES_H, 0, 0) (src/main:616). "
                  "Arrgh! This really shouldn't happen. :(");
    }
    EXPECT_TRUE(logHas("Fatal---> Assertion failed: !set_gfx_mode(gfxDriver, RES_W, RES_H, 0, 0) "
                       "(src/main:616). Arrgh! This really shouldn't happen. :("));
}

TEST(TextPalettes, HoldTheirGradients) {
    for (int i = 0; i < 256; ++i) messagePalette[i].g = messagePalette[i].b = 9;
    fillTextPalettes();
    for (const PALETTE* p : {&yellowPalette, &darkYellowPalette, &greyPalette, &redPalette, &cyanPalette}) {
        for (int i : {0, 255}) {
            EXPECT_EQ((*p)[i].r, 0);
            EXPECT_EQ((*p)[i].g, 0);
            EXPECT_EQ((*p)[i].b, 0);
        }
    }
    struct Case {
        const PALETTE* palette;
        int index;
        int r, g, b;
    };
    const Case cases[] = {
        {&yellowPalette, 254, 63, 63, 0},   {&yellowPalette, 1, 0, 0, 0},
        {&yellowPalette, 5, 1, 1, 0},       {&darkYellowPalette, 254, 31, 31, 0},
        {&darkYellowPalette, 9, 1, 1, 0},   {&greyPalette, 254, 31, 31, 31},
        {&redPalette, 254, 63, 0, 0},       {&cyanPalette, 5, 0, 1, 1},
        {&cyanPalette, 254, 0, 63, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ((*c.palette)[c.index].r, c.r);
        EXPECT_EQ((*c.palette)[c.index].g, c.g);
        EXPECT_EQ((*c.palette)[c.index].b, c.b);
    }
    // The message palette's green and blue belong to the message fade.
    EXPECT_EQ(messagePalette[100].r, 0);
    EXPECT_EQ(messagePalette[100].g, 9);
    EXPECT_EQ(messagePalette[100].b, 9);
    EXPECT_EQ(messagePalette[0].g, 0);
}

TEST(DepthFallback, TableOfOrders) {
    const struct {
        int first;
        int order[4];
    } cases[] = {{16, {16, 15, 32, 24}}, {15, {15, 16, 32, 24}}, {24, {24, 32, 16, 15}},
                 {32, {32, 24, 16, 15}}, {12, {12, 12, 12, 12}}};
    for (const auto& c : cases) {
        int order[4];
        depthFallbackOrder(c.first, order);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(order[i], c.order[i]) << c.first;
    }
}

namespace {

// True when a file written now comes out unencrypted, that is when no
// packfile password is left set.
bool noPasswordLeft(const std::string& folder) {
    const std::string probe = folder + "/probe.dat";
    PACKFILE* f = pack_fopen(probe.c_str(), "wp");
    if (!f) return false;
    pack_iputl(0x12345678, f);
    pack_fclose(f);
    packfile_password(nullptr);
    f = pack_fopen(probe.c_str(), "rp");
    if (!f) return false;
    const long value = pack_igetl(f);
    pack_fclose(f);
    return value == 0x12345678;
}

class GraphicsDataTest : public ScreenModeTest {
protected:
    void SetUp() override {
        ScreenModeTest::SetUp();
        fakeCard.workingDepths = {16};
        settings.bpp = 16;
    }
    void TearDown() override {
        destroyScreenBitmap();
        unloadGraphicsData();
        ScreenModeTest::TearDown();
    }
    GameFolder gameFolder;
};

}  // namespace

TEST_F(GraphicsDataTest, MissingDatafileFailsItsAssertionAndLeavesNoPassword) {
    try {
        initGraphics(-1);
        FAIL() << "no error";
    } catch (const vemo::ExceptionBase& e) {
        EXPECT_EQ(e.message, "Assertion failed: (spritesdat = load_datafile(fixFileName(\"data/sprites.dat\"))) "
                             "(src/main:638). Loading sprites.dat.");
    }
    EXPECT_TRUE(noPasswordLeft(folder.path()));
}

TEST_F(GraphicsDataTest, BuiltDatafilesLoadWithTheirPasswords) {
    const std::string built = std::string(TARNIX_RUNTIME_DIR) + "/data";
    if (!fileExists(built + "/fonts.dat")) GTEST_SKIP() << "the media are not built";
    std::filesystem::create_directory_symlink(built, GameFolder::path("data"));
    EXPECT_TRUE(initGraphics(-1));
    ASSERT_NE(spritesdat, nullptr);
    ASSERT_NE(sprites2dat, nullptr);
    ASSERT_NE(texturesdat, nullptr);
    ASSERT_NE(fontdat, nullptr);
    EXPECT_NE(screenBitmap, nullptr);
    EXPECT_TRUE(logHas("Info----> Loading graphics data."));
    EXPECT_TRUE(logHas("Info----> Loading fonts."));
    EXPECT_TRUE(logHas("Info----> Colour depth: 16"));
    EXPECT_TRUE(noPasswordLeft(folder.path()));
    EXPECT_EQ(yellowPalette[254].r, 63);
}

namespace {

std::vector<unsigned char> readWhole(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void writeWhole(const std::string& name, const std::vector<unsigned char>& bytes, std::size_t n) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(n));
}

}  // namespace

// The library overruns its buffers on a datafile cut short; every such file
// must be refused before it gets there, and the whole one still load.
TEST_F(GraphicsDataTest, DatafilesCutShortAreRefusedBeforeTheLibraryReadsThem) {
    const std::string built = std::string(TARNIX_RUNTIME_DIR) + "/data";
    if (!fileExists(built + "/sprites.dat")) GTEST_SKIP() << "the media are not built";
    struct Case {
        const char* file;
        char selector;
    };
    const Case cases[] = {{"sprites.dat", 'a'}, {"sprites2.dat", 'b'}, {"textures.dat", 't'},
                          {"fonts.dat", 'f'},   {"sfx.dat", 's'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<unsigned char> whole = readWhole(built + "/" + c.file);
        ASSERT_GT(whole.size(), 64u);
        const std::string copy = folder.file(c.file);
        for (std::size_t n : {whole.size() - 1, whole.size() * 3 / 4, whole.size() / 2, std::size_t(64),
                              std::size_t(12)}) {
            writeWhole(copy, whole, n);
            packfile_password(getDataPassword(c.selector));
            DATAFILE* dat = protectedload::loadCheckedDatafile(copy.c_str());
            packfile_password(nullptr);
            EXPECT_EQ(dat, nullptr) << "cut to " << n << " bytes";
            if (dat) unload_datafile(dat);
        }
        writeWhole(copy, whole, whole.size());
        packfile_password(getDataPassword(c.selector));
        DATAFILE* dat = protectedload::loadCheckedDatafile(copy.c_str());
        packfile_password(nullptr);
        EXPECT_NE(dat, nullptr);
        if (dat) unload_datafile(dat);
    }
}

TEST(DatafileWalk, ObjectsMustFitTheirFile) {
    // magic, count 1, one property "NAME"="ab", an object of 3 bytes
    const std::vector<unsigned char> good = {
        'A', 'L', 'L', '.', 0, 0, 0, 1,
        'p', 'r', 'o', 'p', 'N', 'A', 'M', 'E', 0, 0, 0, 2, 'a', 'b',
        'D', 'A', 'T', 'A', 0, 0, 0, 3, 0, 0, 0, 3, 1, 2, 3};
    EXPECT_TRUE(protectedload::datafileIsSound(good.data(), good.size(), {}));
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(protectedload::datafileIsSound(good.data(), n, {})) << n;
    }
    std::vector<unsigned char> twoAnnounced = good;
    twoAnnounced[7] = 2;
    EXPECT_FALSE(protectedload::datafileIsSound(twoAnnounced.data(), twoAnnounced.size(), {}));
    std::vector<unsigned char> hugeProperty = good;
    hugeProperty[16] = 0xff;
    EXPECT_FALSE(protectedload::datafileIsSound(hugeProperty.data(), hugeProperty.size(), {}));
    // A nested datafile announcing more than it holds.
    const std::vector<unsigned char> nested = {
        'A', 'L', 'L', '.', 0, 0, 0, 1,
        'F', 'I', 'L', 'E', 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 9};
    EXPECT_FALSE(protectedload::datafileIsSound(nested.data(), nested.size(), {}));
}
