// Graphics set-up without a display: which colour depths are tried on which
// card (through a stand-in for the mode setting), the errors when none
// works, and the text palettes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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

// Fixture for the screen-mode tests. Each test starts Allegro with no display and logs into its
// own temporary folder. It also begins from a fresh fakeCard and the defaults for the command-line
// depth, the windowed flag and the driver, so no setting carries over from an earlier test.
class ScreenModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAllegroHeadless();
        openTestLog(folder.path());
        // fakeCard is reset first so its tried lists start empty; tests that need working depths
        // or a desktop depth set them after SetUp.
        fakeCard = FakeCard();
        commandLineBpp = 0;
        windowed = false;
        gfxDriver = GFX_AUTODETECT_FULLSCREEN;
    }
    void TearDown() override
    {
        // Whatever the depth, every mode tried is the one screen of 640 x 480
        // on the card the command line chose, with no virtual screen.
        for (int card : fakeCard.triedCards)
            EXPECT_EQ(card, gfxDriver);
        for (const std::vector<int>& size : fakeCard.triedSizes)
            EXPECT_EQ(size, (std::vector<int>{640, 480, 0, 0}));
        // Put back after the checks as well, so tests outside this fixture in the same program
        // (TextPalettes, DepthFallback) also see the defaults.
        commandLineBpp = 0;
        windowed = false;
        gfxDriver = GFX_AUTODETECT_FULLSCREEN;
    }
    // Holds the log opened in SetUp; noPasswordLeft and the cut datafile copies also use it as
    // scratch space.
    TempFolder folder;
};

}  // namespace

// Each case gives the options-menu depth, the depths the card accepts, the depths tried in order
// and the depth left in settings.bpp, or -1 when setScreenMode must throw. For example, a setting
// of 16 with only 24 working walks 16, 15, 32, 24 and stops at 24.
TEST_F(ScreenModeTest, StartUpFallsBackThroughTheDepthTable)
{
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
        // Reset for each case so triedDepths holds only this case's attempts.
        fakeCard = FakeCard();
        fakeCard.workingDepths = c.working;
        settings.bpp = c.setting;
        // A result of -1 means nothing in the order worked; with no old depth to return to,
        // setScreenMode(-1) throws instead of returning false.
        if (c.result == -1) {
            EXPECT_THROW(setScreenMode(-1), std::runtime_error);
        } else {
            EXPECT_TRUE(setScreenMode(-1));
            EXPECT_EQ(settings.bpp, c.result);
        }
        // Checked in both branches: the throwing case for 8 must still show its four tries of 8.
        EXPECT_EQ(fakeCard.triedDepths, c.tried);
        for (int card : fakeCard.triedCards)
            EXPECT_EQ(card, GFX_AUTODETECT_FULLSCREEN);
    }
}

// No depth works here, so the whole order for 16 is tried before the error carries the library's
// own text.
TEST_F(ScreenModeTest, NoDepthAtStartUpIsARunTimeErrorWithTheLibrarysText)
{
    settings.bpp = 16;
    try {
        setScreenMode(-1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to set graphics mode. Allegro error: no such mode");
    }
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{16, 15, 32, 24}));
}

// In a window a desktop depth of 32 takes the setting's place: the order for 32 is walked (32, 24,
// 16), and settings.bpp ends at the depth that worked.
TEST_F(ScreenModeTest, WindowedStartBeginsWithTheDesktopDepthAboveFourteen)
{
    windowed = true;
    gfxDriver = GFX_AUTODETECT_WINDOWED;
    settings.bpp = 16;
    fakeCard.desktopDepth = 32;
    fakeCard.workingDepths = {16};
    EXPECT_TRUE(setScreenMode(-1));
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{32, 24, 16}));
    EXPECT_EQ(fakeCard.triedCards[0], GFX_AUTODETECT_WINDOWED);
    EXPECT_EQ(settings.bpp, 16);

    // A desktop depth of 8 is below fifteen and ignored, so the order for the setting 16 applies
    // and stops at 15.
    fakeCard = FakeCard();
    fakeCard.desktopDepth = 8;
    fakeCard.workingDepths = {15};
    settings.bpp = 16;
    EXPECT_TRUE(setScreenMode(-1));
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{16, 15}));
}

// A command-line depth is tried once, with no table walk. The error names that depth even though
// 16 and 32 would work.
TEST_F(ScreenModeTest, CommandLineDepthHasNoFallbackAndWinsOverTheOptionsMenu)
{
    commandLineBpp = 24;
    fakeCard.workingDepths = {16, 32};
    try {
        setScreenMode(-1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to start game using 24 bpp colour depth. Allegro error: no such mode");
    }
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{24}));

    commandLineBpp = 15;
    fakeCard = FakeCard();
    fakeCard.workingDepths = {15, 32};
    settings.bpp = 32;  // the options menu's choice
    // Passing 16 as the old depth does not change this: only the command line's 15 is tried, and
    // it replaces the options menu's 32 in settings.bpp.
    EXPECT_TRUE(setScreenMode(16));
    EXPECT_EQ(settings.bpp, 15);
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{15}));
}

// When an old depth is given, a failing new depth is not walked through the table. The new 24
// fails, the old 16 is tried and stored back, and the call returns false.
TEST_F(ScreenModeTest, FailedChangeFromTheOptionsMenuGoesBackToTheOldDepth)
{
    fakeCard.workingDepths = {16};
    settings.bpp = 24;
    EXPECT_FALSE(setScreenMode(16));
    EXPECT_EQ(settings.bpp, 16);
    EXPECT_EQ(fakeCard.triedDepths, (std::vector<int>{24, 16}));

    fakeCard = FakeCard();
    fakeCard.workingDepths = {24};
    settings.bpp = 24;
    // When the new depth works, it stays in settings.bpp and the call returns true.
    EXPECT_TRUE(setScreenMode(16));
    EXPECT_EQ(settings.bpp, 24);
}

// No depth works: the new 24 fails, going back to the old 16 fails too, and the assertion throws
// vemo::ExceptionBase. The same text is written to the log as fatal.
TEST_F(ScreenModeTest, OldDepthFailingTooIsFatal)
{
    settings.bpp = 24;
    try {
        setScreenMode(16);
        FAIL() << "no error";
    } catch (const vemo::ExceptionBase& e) {
        EXPECT_EQ(e.message, "Assertion failed: !set_gfx_mode(gfxDriver, RES_W, RES_H, 0, 0) (src/main:616). "
                             "Arrgh! This really shouldn't happen. :(");
    }
    EXPECT_TRUE(logHas("Fatal---> Assertion failed: !set_gfx_mode(gfxDriver, RES_W, RES_H, 0, 0) "
                       "(src/main:616). Arrgh! This really shouldn't happen. :("));
}

TEST(TextPalettes, HoldTheirGradients)
{
    // Green and blue are set to 9 in every entry, so the checks below can tell which entries
    // fillTextPalettes leaves alone.
    for (int i = 0; i < 256; ++i)
        messagePalette[i].g = messagePalette[i].b = 9;
    fillTextPalettes();
    // Entries 0 and 255 are black in all five text palettes.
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
    // The values fit a brightness of (i - 1) / 4 for the four-entry gradients and (i - 1) / 8 for
    // the eight-entry ones. For yellow at 254, 253 / 4 gives 63. For dark yellow at 9, 8 / 8 gives
    // 1.
    const Case cases[] = {
        {&yellowPalette, 254, 63, 63, 0},
        {&yellowPalette, 1, 0, 0, 0},
        {&yellowPalette, 5, 1, 1, 0},
        {&darkYellowPalette, 254, 31, 31, 0},
        {&darkYellowPalette, 9, 1, 1, 0},
        {&greyPalette, 254, 31, 31, 31},
        {&redPalette, 254, 63, 0, 0},
        {&cyanPalette, 5, 0, 1, 1},
        {&cyanPalette, 254, 0, 63, 63},
        // Each step of a gradient begins one entry after a multiple of four
        // (or eight): entry 1 is the first of its step, not entry 0.
        {&yellowPalette, 4, 0, 0, 0},
        {&yellowPalette, 8, 1, 1, 0},
        {&darkYellowPalette, 8, 0, 0, 0},
        {&greyPalette, 16, 1, 1, 1},
        {&redPalette, 4, 0, 0, 0},
        {&cyanPalette, 252, 0, 62, 62},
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

// depthFallbackOrder writes exactly four depths, starting with the one given. A depth outside 15,
// 16, 24 and 32 is simply repeated four times, as 12 shows.
TEST(DepthFallback, TableOfOrders)
{
    const struct {
        int first;
        int order[4];
    } cases[] = {{16, {16, 15, 32, 24}},
                 {15, {15, 16, 32, 24}},
                 {24, {24, 32, 16, 15}},
                 {32, {32, 24, 16, 15}},
                 {12, {12, 12, 12, 12}}};
    for (const auto& c : cases) {
        // The order is four depths long: what lies after it stays as it was.
        int order[5] = {0, 0, 0, 0, -7};
        depthFallbackOrder(c.first, order);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(order[i], c.order[i]) << c.first;
        EXPECT_EQ(order[4], -7) << c.first;
    }
}

namespace {

// True when a file written now comes out unencrypted, that is when no
// packfile password is left set.
bool noPasswordLeft(const std::string& folder)
{
    const std::string probe = folder + "/probe.dat";
    PACKFILE* f = pack_fopen(probe.c_str(), "wp");
    if (!f)
        return false;
    // Written with whatever password is set now and read back with none. The value only survives
    // the round trip if the write was unscrambled.
    pack_iputl(0x12345678, f);
    pack_fclose(f);
    // Cleared so the read-back uses no password, whatever the code under test left set.
    packfile_password(nullptr);
    f = pack_fopen(probe.c_str(), "rp");
    if (!f)
        return false;
    const long value = pack_igetl(f);
    pack_fclose(f);
    return value == 0x12345678;
}

// Builds on ScreenModeTest with only 16 working and settings.bpp at 16, so the mode setting in
// initGraphics succeeds on its first try. TearDown frees the screen bitmap and the loaded
// datafiles before the base class checks the tried modes.
class GraphicsDataTest : public ScreenModeTest {
protected:
    void SetUp() override
    {
        ScreenModeTest::SetUp();
        fakeCard.workingDepths = {16};
        settings.bpp = 16;
    }
    void TearDown() override
    {
        destroyScreenBitmap();
        unloadGraphicsData();
        ScreenModeTest::TearDown();
    }
    // GameFolder::path names files under this folder; the built-media test places its data link
    // there.
    GameFolder gameFolder;
};

}  // namespace

// With no data folder, loading sprites.dat fails its assertion. The test then checks that the
// password set for that load was not left behind.
TEST_F(GraphicsDataTest, MissingDatafileFailsItsAssertionAndLeavesNoPassword)
{
    try {
        initGraphics(-1);
        FAIL() << "no error";
    } catch (const vemo::ExceptionBase& e) {
        EXPECT_EQ(e.message, "Assertion failed: (spritesdat = load_datafile(fixFileName(\"data/sprites.dat\"))) "
                             "(src/main:638). Loading sprites.dat.");
    }
    EXPECT_TRUE(noPasswordLeft(folder.path()));
}

TEST_F(GraphicsDataTest, BuiltDatafilesLoadWithTheirPasswords)
{
    // TARNIX_RUNTIME_DIR comes from the build; when the media are not built, the test is skipped
    // rather than failed.
    const std::string built = std::string(TARNIX_RUNTIME_DIR) + "/data";
    if (!fileExists(built + "/fonts.dat"))
        GTEST_SKIP() << "the media are not built";
    // A link to the built data, so initGraphics finds data/ under the game folder without copying
    // the files.
    std::filesystem::create_directory_symlink(built, GameFolder::path("data"));
    EXPECT_TRUE(initGraphics(-1));
    ASSERT_NE(spritesdat, nullptr);
    ASSERT_NE(sprites2dat, nullptr);
    ASSERT_NE(texturesdat, nullptr);
    ASSERT_NE(fontdat, nullptr);
    EXPECT_NE(screenBitmap, nullptr);
    EXPECT_TRUE(logHas("Info----> Initialising graphics."));
    EXPECT_TRUE(logHas("Info----> Graphics driver: "));
    EXPECT_TRUE(logHas("Info----> Loading graphics data."));
    EXPECT_TRUE(logHas("Info----> Loading fonts."));
    EXPECT_TRUE(logHas("Info----> Colour depth: 16"));
    EXPECT_TRUE(noPasswordLeft(folder.path()));
    // initGraphics also fills the text palettes, so yellow reaches 63 at entry 254 here too.
    EXPECT_EQ(yellowPalette[254].r, 63);
}

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, which the
// ASSERT_GT in the caller then catches.
std::vector<unsigned char> readWhole(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Truncates and writes only the first n bytes, which is how each cut-short copy is made.
void writeWhole(const std::string& name, const std::vector<unsigned char>& bytes, std::size_t n)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(n));
}

}  // namespace

// The library overruns its buffers on a datafile cut short; every such file
// must be refused before it gets there, and the whole one still load.
TEST_F(GraphicsDataTest, DatafilesCutShortAreRefusedBeforeTheLibraryReadsThem)
{
    const std::string built = std::string(TARNIX_RUNTIME_DIR) + "/data";
    if (!fileExists(built + "/sprites.dat"))
        GTEST_SKIP() << "the media are not built";
    struct Case {
        const char* file;
        char selector;
    };
    const Case cases[] = {
        {"sprites.dat", 'a'}, {"sprites2.dat", 'b'}, {"textures.dat", 't'}, {"fonts.dat", 'f'}, {"sfx.dat", 's'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<unsigned char> whole = readWhole(built + "/" + c.file);
        ASSERT_GT(whole.size(), 64u);
        const std::string copy = folder.file(c.file);
        // Cut lengths run from one byte short through three quarters and half down to 64 and 12
        // bytes, so cuts land in the object data and also near the header.
        for (std::size_t n :
             {whole.size() - 1, whole.size() * 3 / 4, whole.size() / 2, std::size_t(64), std::size_t(12)}) {
            writeWhole(copy, whole, n);
            // Each file is read with its own password from getDataPassword, which is cleared
            // straight after so later loads and noPasswordLeft see none.
            packfile_password(getDataPassword(c.selector));
            DATAFILE* dat = protectedload::loadCheckedDatafile(copy.c_str());
            packfile_password(nullptr);
            EXPECT_EQ(dat, nullptr) << "cut to " << n << " bytes";
            if (dat)
                unload_datafile(dat);
        }
        // The whole file must still load from the same copy path, which shows the refusals come
        // from the cuts and not from copying.
        writeWhole(copy, whole, whole.size());
        packfile_password(getDataPassword(c.selector));
        DATAFILE* dat = protectedload::loadCheckedDatafile(copy.c_str());
        packfile_password(nullptr);
        EXPECT_NE(dat, nullptr);
        if (dat)
            unload_datafile(dat);
    }
}

TEST(DatafileWalk, ObjectsMustFitTheirFile)
{
    // magic, count 1, one property "NAME"="ab", an object of 3 bytes
    const std::vector<unsigned char> good = {'A', 'L', 'L', '.', 0, 0, 0, 1,   'p', 'r', 'o', 'p', 'N',
                                             'A', 'M', 'E', 0,   0, 0, 2, 'a', 'b', 'D', 'A', 'T', 'A',
                                             0,   0,   0,   3,   0, 0, 0, 3,   1,   2,   3};
    EXPECT_TRUE(protectedload::datafileIsSound(good.data(), good.size(), {}));
    // Every strict prefix is refused, down to the empty buffer.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(protectedload::datafileIsSound(good.data(), n, {})) << n;
    }
    std::vector<unsigned char> twoAnnounced = good;
    // The count byte now announces two objects where only one follows.
    twoAnnounced[7] = 2;
    EXPECT_FALSE(protectedload::datafileIsSound(twoAnnounced.data(), twoAnnounced.size(), {}));
    std::vector<unsigned char> hugeProperty = good;
    // Byte 16 is the top byte of the property's size, which now claims far more bytes than the
    // file holds.
    hugeProperty[16] = 0xff;
    EXPECT_FALSE(protectedload::datafileIsSound(hugeProperty.data(), hugeProperty.size(), {}));
    // A nested datafile announcing more than it holds.
    const std::vector<unsigned char> nested = {'A', 'L', 'L', '.', 0, 0, 0, 1, 'F', 'I', 'L', 'E',
                                               0,   0,   0,   4,   0, 0, 0, 4, 0,   0,   0,   9};
    // The FILE object's body is its own count of 9 with no objects after it.
    EXPECT_FALSE(protectedload::datafileIsSound(nested.data(), nested.size(), {}));
}

namespace {

using Bytes = std::vector<unsigned char>;

// put16 and put32 write big-endian, as the datafile headers are stored; putLe32 writes
// little-endian, as the sprite stream below is.
void put16(Bytes& b, uint32_t v)
{
    for (int shift : {8, 0})
        b.push_back(uint8_t(v >> shift));
}
void put32(Bytes& b, uint32_t v)
{
    for (int shift : {24, 16, 8, 0})
        b.push_back(uint8_t(v >> shift));
}
void putLe32(Bytes& b, uint32_t v)
{
    for (int shift : {0, 8, 16, 24})
        b.push_back(uint8_t(v >> shift));
}

// One object as a datafile stores it: type, stored size, unpacked size (the
// stored one unless given; a compressed object's has its top bit set), body.
Bytes object(const char* type, const Bytes& body, int64_t unpacked = -1)
{
    Bytes o(type, type + 4);
    put32(o, uint32_t(body.size()));
    // With no unpacked size given, the stored size is repeated, which marks the body as not
    // compressed.
    put32(o, uint32_t(unpacked < 0 ? int64_t(body.size()) : unpacked));
    o.insert(o.end(), body.begin(), body.end());
    return o;
}

// The objects' count, then the objects: a datafile's contents after the
// magic, and a nested datafile's body.
Bytes objects(std::initializer_list<Bytes> all)
{
    Bytes b;
    put32(b, uint32_t(all.size()));
    for (const Bytes& o : all)
        b.insert(b.end(), o.begin(), o.end());
    return b;
}

// Prefixes the magic to the count and objects, giving a whole datafile.
Bytes datafile(std::initializer_list<Bytes> all)
{
    Bytes b = {'A', 'L', 'L', '.'};
    const Bytes rest = objects(all);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// Writes bits, width and height as 16-bit fields. Then it adds pixelBytes bytes, given apart from
// w and h so that a test can make them disagree.
Bytes bitmapObject(int bits, int w, int h, std::size_t pixelBytes)
{
    Bytes b;
    for (int v : {bits, w, h})
        put16(b, uint32_t(v));
    b.resize(b.size() + pixelBytes, 0x40);
    return object("BMP ", b);
}

// A run-length sprite of `bits` in its header, the given rows of runs (solid
// above 0, skips below) in its stream with 24-bit pixels, and the stored size
// that stream fills; `extra` bytes follow the last row.
Bytes spriteObject(int bits, int w, const std::vector<std::vector<int32_t>>& rows, std::size_t extra = 0)
{
    Bytes stream;
    // words counts one word per run, one per pixel of a solid run and one per row-end marker. Rows
    // {{2, -1}, {-3}} give 5 + 2 = 7 words, so 28 goes in the header while the stream holds 26
    // bytes at three bytes a pixel.
    uint32_t words = 0;
    for (const auto& row : rows) {
        for (int32_t run : row) {
            putLe32(stream, uint32_t(run));
            ++words;
            if (run > 0) {
                stream.resize(stream.size() + 3 * std::size_t(run), 0x40);
                words += uint32_t(run);
            }
        }
        putLe32(stream, MASK_COLOR_24);
        ++words;
    }
    // The extra bytes are not counted in words, so they lie beyond the size the header announces.
    stream.resize(stream.size() + extra, 0);
    Bytes b;
    for (int v : {bits, w, int(rows.size())})
        put16(b, uint32_t(v));
    put32(b, words * 4);
    b.insert(b.end(), stream.begin(), stream.end());
    return object("RLE ", b);
}

// A font of one range of glyphs, all `w` x `h`; mono glyphs take a bit a
// pixel, each row rounded up to whole bytes.
Bytes fontObject(int format, int ranges, bool mono, uint32_t first, uint32_t last, int w, int h, std::size_t extra = 0)
{
    Bytes b;
    put16(b, uint32_t(format));
    put16(b, uint32_t(ranges));
    b.push_back(mono ? 1 : 0);
    put32(b, first);
    put32(b, last);
    // A mono glyph 9 wide and 2 high takes (9 + 7) / 8 = 2 bytes a row, so 4 bytes. A colour glyph
    // takes one byte a pixel.
    const std::size_t glyphBytes = (mono ? (std::size_t(w) + 7) / 8 : std::size_t(w)) * std::size_t(h);
    // Characters run from first to last inclusive. When last is below first, no glyphs are written
    // at all.
    for (uint32_t c = first; c <= last; ++c) {
        put16(b, uint32_t(w));
        put16(b, uint32_t(h));
        b.resize(b.size() + glyphBytes, 1);
    }
    b.resize(b.size() + extra, 0);
    return object("FONT", b);
}

// Bits are negative for stereo.
Bytes sampleObject(int bits, int freq, uint32_t frames, std::size_t dataBytes)
{
    Bytes b;
    // The cast through int16_t stores a negative (stereo) bit count in two's complement in the
    // 16-bit field.
    put16(b, uint32_t(uint16_t(int16_t(bits))));
    put16(b, uint32_t(freq));
    put32(b, frames);
    b.resize(b.size() + dataBytes, 0x80);
    return object("SAMP", b);
}

// `depth` datafiles, each the only object of the one around it.
Bytes nestedFiles(int depth)
{
    // A depth of 0 gives the DATA object itself. Each further level wraps the one inside as the
    // only object of a FILE, so 8 gives eight FILE layers.
    Bytes inner = object("DATA", {1, 2, 3});
    for (int i = 0; i < depth; ++i)
        inner = object("FILE", objects({inner}));
    return inner;
}

}  // namespace

// Single objects of each type the library interprets, as it would read them:
// sizes that match their contents pass, anything it would misread is refused.
TEST(DatafileWalk, ObjectsTheLibraryWouldMisreadAreRefused)
{
    struct Case {
        const char* what;
        Bytes file;
        bool sound;
    };
    // One stray byte follows the nested datafile's single object, inside the FILE body.
    Bytes nestedWithByteAfter = objects({object("DATA", {1})});
    nestedWithByteAfter.push_back(0);
    // Its size is what one row of a solid run across it and the row's end
    // would fill, but the stream stops after the run's three pixels.
    Bytes cutSprite;
    for (int v : {24, 3, 1})
        put16(cutSprite, uint32_t(v));
    // Five words: the run, its three pixels and the row end. Only the run and nine pixel bytes
    // follow, with no row-end marker.
    put32(cutSprite, 4 * (1 + 3 + 1));
    putLe32(cutSprite, 3);
    cutSprite.resize(cutSprite.size() + 9, 0x40);
    const Bytes spriteCutInItsRow = object("RLE ", cutSprite);
    // Each case is one object in a datafile, marked sound or not. The pairs sit on either side of
    // a limit: 32767 against 32768 wide, 65536 against 65537 glyphs, eight against nine levels of
    // nesting. Sound data is frames times bytes per sample times channels; 3 frames of stereo
    // 16-bit take 12 bytes.
    const Case cases[] = {
        {"an 8-bit bitmap", datafile({bitmapObject(8, 2, 3, 6)}), true},
        {"a 24-bit bitmap", datafile({bitmapObject(24, 2, 1, 6)}), true},
        {"a bitmap 32767 wide", datafile({bitmapObject(8, 32767, 1, 32767)}), true},
        {"a bitmap 32768 wide", datafile({bitmapObject(8, 32768, 1, 32768)}), false},
        {"a bitmap 0 wide with no pixels", datafile({bitmapObject(8, 0, 1, 0)}), false},
        {"a bitmap with a byte after its pixels", datafile({bitmapObject(24, 2, 1, 7)}), false},
        {"a sprite of a solid run and a skip", datafile({spriteObject(24, 3, {{2, -1}, {-3}})}), true},
        {"a 32-bit sprite, its pixels stored in three bytes", datafile({spriteObject(32, 3, {{2, -1}, {-3}})}), true},
        {"a 16-bit sprite", datafile({spriteObject(16, 3, {{2, -1}, {-3}})}), false},
        {"a sprite whose stream stops inside a row", datafile({spriteCutInItsRow}), false},
        {"a sprite with a run of 0", datafile({spriteObject(24, 3, {{0, 2, -1}})}), false},
        {"a sprite with a byte after its last row", datafile({spriteObject(24, 3, {{3}}, 1)}), false},
        {"a colour font", datafile({fontObject(0, 1, false, 32, 34, 5, 2)}), true},
        {"a mono font nine pixels wide", datafile({fontObject(0, 1, true, 32, 34, 9, 2)}), true},
        // The library takes last + 1 as a range's end: one character is a whole range.
        {"a font of one character", datafile({fontObject(0, 1, false, 65, 65, 5, 2)}), true},
        {"a font whose last character comes before its first", datafile({fontObject(0, 1, false, 66, 65, 5, 2)}),
         false},
        {"a font of another format", datafile({fontObject(1, 1, false, 32, 34, 5, 2)}), false},
        {"a font of no ranges", datafile({object("FONT", {0, 0, 0, 0})}), false},
        {"a font of 65536 glyphs", datafile({fontObject(0, 1, false, 0, 65535, 1, 1)}), true},
        {"a font of 65537 glyphs", datafile({fontObject(0, 1, false, 0, 65536, 1, 1)}), false},
        {"a font with a byte after its glyphs", datafile({fontObject(0, 1, false, 32, 34, 5, 2, 1)}), false},
        {"a palette", datafile({object("PAL ", Bytes(PAL_SIZE * 4, 0))}), true},
        {"a palette with a byte after it", datafile({object("PAL ", Bytes(PAL_SIZE * 4 + 1, 0))}), false},
        {"an 8-bit sound", datafile({sampleObject(8, 22050, 3, 3)}), true},
        {"a 16-bit sound", datafile({sampleObject(16, 22050, 3, 6)}), true},
        {"a stereo 8-bit sound", datafile({sampleObject(-8, 22050, 3, 6)}), true},
        {"a stereo 16-bit sound", datafile({sampleObject(-16, 22050, 3, 12)}), true},
        {"a sound of frequency 0", datafile({sampleObject(8, 0, 3, 3)}), false},
        {"a sound of no frames", datafile({sampleObject(8, 22050, 0, 0)}), false},
        {"a sound with a byte after its frames", datafile({sampleObject(8, 22050, 3, 4)}), false},
        {"a compressed bitmap", datafile({object("BMP ", {0, 8, 0, 1, 0, 1, 7}, 0x80000007)}), false},
        {"plain data whose unpacked size differs", datafile({object("DATA", {1, 2, 3}, 4)}), false},
        {"a tune", datafile({object("MIDI", {0, 0})}), false},
        {"a patch", datafile({object("PAT ", {0, 0})}), false},
        {"datafiles nested eight deep", datafile({nestedFiles(8)}), true},
        {"datafiles nested nine deep", datafile({nestedFiles(9)}), false},
        {"a nested datafile with a byte after its objects", datafile({object("FILE", nestedWithByteAfter)}), false},
    };
    // Each check passes {} as the third argument, so every file is judged by its bytes alone.
    for (const Case& c : cases)
        EXPECT_EQ(protectedload::datafileIsSound(c.file.data(), c.file.size(), {}), c.sound) << c.what;
}
