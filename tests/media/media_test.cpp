// The game's media as the game loads them: every datafile under its password
// at every colour depth the game runs in, object by object, and the tunes.
#include "game/tiles.h"
#include "main/datafiles.h"
#include "main/password.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Set when the tests are built; every datafile and tune path below starts here.
const std::string runtimeDir = TARNIX_RUNTIME_DIR;

void startLibrary()
{
    // Set only after a successful start; the ASSERT returns from this helper alone.
    static bool started = false;
    if (!started) {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        started = true;
    }
}

DATAFILE* loadProtected(const std::string& file, const char* password)
{
    // The password is global to the library, so it is set just for this load and cleared after it;
    // a null result means the load failed.
    packfile_password(password);
    DATAFILE* d = load_datafile((runtimeDir + "/" + file).c_str());
    packfile_password(NULL);
    return d;
}

int objectCount(const DATAFILE* d)
{
    int n = 0;
    // Datafile objects end with an entry of type DAT_END, which is not counted.
    while (d[n].type != DAT_END)
        ++n;
    return n;
}

struct FileCase {
    const char* file;
    char selector;
    int count;
};

const FileCase files[] = {
    {"data/sprites.dat", 'a', TILE_COUNT},      {"data/sprites2.dat", 'b', SPRITES2_COUNT},
    {"data/textures.dat", 't', TEXTURES_COUNT}, {"data/fonts.dat", 'f', FONTS_COUNT},
    {"data/sfx.dat", 's', SFX_COUNT},
};

// The type the game expects at each index.
int expectedType(const std::string& file, int i)
{
    // Both sprite files hold only RLE sprites.
    if (file == "data/sprites.dat" || file == "data/sprites2.dat")
        return DAT_RLE_SPRITE;
    if (file == "data/textures.dat")
        return DAT_BITMAP;
    // Only the font palette's index holds a palette; every other index is a font.
    if (file == "data/fonts.dat")
        return i == FONT_PALETTE ? DAT_PALETTE : DAT_FONT;
    // Every other file listed holds samples.
    return DAT_SAMPLE;
}

// ---------------------------------------------------------------- passwords

// Runs first in the file: before any password was built the buffer is empty.
TEST(DataPassword, UnknownSelectorLeavesTheBufferAsItIs)
{
    // '?' is no selector, so it builds nothing and returns the buffer as it is.
    char* before = getDataPassword('?');
    EXPECT_STREQ(before, "") << "nothing was built yet";
    char* sfx = getDataPassword('s');
    std::string built = sfx;
    char* again = getDataPassword('z');
    // The same buffer comes back, with the text the 's' call left in it.
    EXPECT_EQ(again, sfx);
    EXPECT_EQ(std::string(again), built) << "an unknown selector keeps the last password";
    EXPECT_EQ(std::string(getDataPassword('\0')), built);
}

TEST(DataPassword, EachSelectorBuildsItsPasswordOfTheRightLength)
{
    const struct {
        char selector;
        size_t length;
    } cases[] = {{'s', 8}, {'a', 8}, {'b', 8}, {'t', 8}, {'f', 8}, {'h', 17}};
    for (const auto& c : cases) {
        std::string p = getDataPassword(c.selector);
        EXPECT_EQ(p.size(), c.length) << "selector " << c.selector;
        // Every character must be printable ASCII.
        for (char ch : p)
            EXPECT_TRUE(ch >= 32 && ch <= 126) << "selector " << c.selector;
        // Built anew every time: the same text again.
        EXPECT_EQ(std::string(getDataPassword(c.selector)), p);
    }
}

TEST(DataPassword, AllSelectorsShareOneBuffer)
{
    char* first = getDataPassword('h');
    std::string hof = first;
    char* second = getDataPassword('a');
    // One buffer for all selectors: a pointer kept from one call sees the text of the next.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::strlen(first), 8u) << "the longer hall-of-fame text is gone after the next call";
    EXPECT_NE(std::string(first), hof);
}

// ---------------------------------------------------------------- datafiles

class DatafileAtDepth : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        startLibrary();
        // The library converts images to the current colour depth as it loads them, so setting it
        // first makes every load below happen at the parameter's depth.
        set_color_depth(GetParam());
    }
};

TEST_P(DatafileAtDepth, EveryFileHoldsItsObjectsAtTheirIndices)
{
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.file);
        DATAFILE* d = loadProtected(f.file, getDataPassword(f.selector));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(objectCount(d), f.count);
        // Bounded by both counts, so a file with too few or too many objects is not indexed past
        // its end.
        for (int i = 0; i < objectCount(d) && i < f.count; ++i)
            EXPECT_EQ(d[i].type, expectedType(f.file, i)) << "object " << i;
        unload_datafile(d);
    }
}

// Draws a sprite over two different fills: a pixel that keeps the fill both
// times is transparent; every other pixel must be the same both times.
struct Drawn {
    int transparent = 0;
    int opaque = 0;
    int inconsistent = 0;
    // Pixels that read as the mask colour after drawing over the first fill.
    int maskColoured = 0;
};

Drawn drawOverFills(RLE_SPRITE* s)
{
    Drawn r;
    BITMAP* a = create_bitmap(s->w, s->h);
    BITMAP* b = create_bitmap(s->w, s->h);
    // Two fills that differ in every channel, so a pixel showing both fills is transparent in the
    // sprite.
    int fa = makecol(12, 200, 40), fb = makecol(200, 12, 160);
    clear_to_color(a, fa);
    clear_to_color(b, fb);
    draw_rle_sprite(a, s, 0, 0);
    draw_rle_sprite(b, s, 0, 0);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            int pa = getpixel(a, x, y), pb = getpixel(b, x, y);
            // A pixel that differs between the two but is not both fills, for example one blended
            // with them, counts as inconsistent.
            if (pa == fa && pb == fb)
                ++r.transparent;
            else if (pa == pb)
                ++r.opaque;
            else
                ++r.inconsistent;
            // A sprite pixel in the mask colour would read as it even over a fill.
            if (pa == bitmap_mask_color(a))
                ++r.maskColoured;
        }
    destroy_bitmap(a);
    destroy_bitmap(b);
    return r;
}

enum class Clear { Some, None, Any };

Clear tileTransparency(int tile)
{
    if (tile == TILE_GREY_WALL || tile == TILE_BLUE_WALL || tile == TILE_EXPLOSION_FIRST)
        return Clear::None;  // whole walls fill their cell
    if (tile == TILE_CANDY_CANE || (tile >= TILE_DIET_FOOD_FIRST && tile <= TILE_DIET_FOOD_LAST) ||
        (tile >= TILE_FOOD_FIRST && tile <= TILE_POISON_MUSHROOM))
        return Clear::Some;  // food, boxes, snake, mushrooms show the ground around them
    return Clear::Any;       // explosion frames and wall seeds may fill the cell
}

TEST_P(DatafileAtDepth, TilesAreSixteenSquareAndKeepTheirTransparency)
{
    DATAFILE* d = loadProtected("data/sprites.dat", getDataPassword('a'));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(objectCount(d), TILE_COUNT);
    for (int i = 0; i < TILE_COUNT; ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        RLE_SPRITE* s = static_cast<RLE_SPRITE*>(d[i].dat);
        EXPECT_EQ(s->w, 16);
        EXPECT_EQ(s->h, 16);
        // Proves the load converted the sprite to the depth SetUp chose.
        EXPECT_EQ(s->color_depth, GetParam());
        Drawn r = drawOverFills(s);
        EXPECT_EQ(r.inconsistent, 0);
        EXPECT_EQ(r.maskColoured, 0) << "magic pink must never be drawn as a colour";
        EXPECT_GT(r.opaque, 0) << "every tile shows something";
        switch (tileTransparency(i)) {
        case Clear::Some: EXPECT_GT(r.transparent, 0); break;
        case Clear::None: EXPECT_EQ(r.transparent, 0); break;
        case Clear::Any: break;
        }
    }
    // The last explosion frame is nearly gone.
    Drawn last = drawOverFills(static_cast<RLE_SPRITE*>(d[TILE_EXPLOSION_LAST].dat));
    EXPECT_GT(last.transparent, 200);
    unload_datafile(d);
}

TEST_P(DatafileAtDepth, IconsAndEdgePiecesFitTheItemBarSlots)
{
    DATAFILE* d = loadProtected("data/sprites2.dat", getDataPassword('b'));
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < SPRITES2_COUNT; ++i) {
        SCOPED_TRACE("object " + std::to_string(i));
        RLE_SPRITE* s = static_cast<RLE_SPRITE*>(d[i].dat);
        EXPECT_EQ(s->w, 16);
        EXPECT_EQ(s->h, 16);
        Drawn r = drawOverFills(s);
        EXPECT_EQ(r.inconsistent, 0);
        EXPECT_EQ(r.maskColoured, 0);
        EXPECT_GT(r.opaque, 0);
        EXPECT_GT(r.transparent, 0) << "icons and edge pieces leave what is under them in places";
    }
    unload_datafile(d);
}

TEST_P(DatafileAtDepth, TexturesTileTheScreen)
{
    DATAFILE* d = loadProtected("data/textures.dat", getDataPassword('t'));
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < TEXTURES_COUNT; ++i) {
        BITMAP* b = static_cast<BITMAP*>(d[i].dat);
        EXPECT_EQ(bitmap_color_depth(b), GetParam());
        // The texture tiles the screen without a partial copy at the edge: a width of 64, for
        // example, gives exactly 10 across.
        EXPECT_EQ(640 % b->w, 0) << "texture " << i;
        EXPECT_EQ(480 % b->h, 0) << "texture " << i;
        // dark enough that sprites stand out: no pixel brighter than mid grey
        int brightest = 0;
        for (int y = 0; y < b->h; ++y)
            for (int x = 0; x < b->w; ++x) {
                int c = getpixel(b, x, y);
                // The brightest of the three channels over every pixel, on the 0 to 255 scale of
                // getr and its kin.
                brightest = std::max({brightest, getr(c), getg(c), getb(c)});
            }
        EXPECT_LT(brightest, 160) << "texture " << i;
    }
    unload_datafile(d);
}

// Draws `text` in colour -1 after selecting `pal` and returns the colours of
// the ink, as (r, g, b) maxima over the ink pixels.
struct Ink {
    int pixels = 0, r = 0, g = 0, b = 0;
};

Ink drawWithPalette(FONT* f, const char* text, const PALETTE pal)
{
    // The selected palette is the one the library uses for the colours of a colour font drawn at
    // depths above 8.
    select_palette(pal);
    BITMAP* bmp = create_bitmap(text_length(f, text) + 2, text_height(f) + 2);
    clear_to_color(bmp, makecol(0, 0, 0));
    // Colour -1 draws the font's own colours; on the black background every pixel that is not
    // black is ink.
    textout_ex(bmp, f, text, 1, 1, -1, -1);
    Ink ink;
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) {
            int c = getpixel(bmp, x, y);
            if (getr(c) || getg(c) || getb(c)) {
                ++ink.pixels;
                ink.r = std::max(ink.r, getr(c));
                ink.g = std::max(ink.g, getg(c));
                ink.b = std::max(ink.b, getb(c));
            }
        }
    destroy_bitmap(bmp);
    return ink;
}

void rampPalette(PALETTE pal, bool r, bool g, bool b)
{
    for (int i = 0; i < 256; ++i) {
        // Entries 1 to 254 climb through the 6-bit values 0 to 63, as i = 254 gives 253 / 4 = 63,
        // while entries 0 and 255 stay black.
        int q = i == 0 || i == 255 ? 0 : (i - 1) / 4;
        pal[i].r = r ? q : 0;
        pal[i].g = g ? q : 0;
        pal[i].b = b ? q : 0;
    }
}

TEST_P(DatafileAtDepth, FontsAreColourFontsThatThePalettesRecolour)
{
    DATAFILE* d = loadProtected("data/fonts.dat", getDataPassword('f'));
    ASSERT_NE(d, nullptr);
    PALETTE redRamp, cyanRamp;
    rampPalette(redRamp, true, false, false);
    rampPalette(cyanRamp, false, true, true);
    const struct {
        int index;
        int maxHeight;
    } fonts[] = {{FONT_LARGE, 40}, {FONT_TITLE, 80}, {FONT_TEXT, 16}};
    for (const auto& fc : fonts) {
        SCOPED_TRACE("font " + std::to_string(fc.index));
        FONT* f = static_cast<FONT*>(d[fc.index].dat);
        EXPECT_TRUE(is_color_font(f));
        EXPECT_LE(text_height(f), fc.maxHeight);
        // One range of characters, covering at least space to '~'.
        ASSERT_EQ(get_font_ranges(f), 1);
        EXPECT_LE(get_font_range_begin(f, 0), 32);
        EXPECT_GE(get_font_range_end(f, 0), 126);
        // The status line lays its words out with sample texts of digits and
        // spaces: in the text font both must be as wide as a '0'.
        if (fc.index == FONT_TEXT) {
            for (const char* s : {" ", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
                EXPECT_EQ(text_length(f, s), text_length(f, "0")) << "'" << s << "'";
        }

        // Glyph values straight into an 8-bit bitmap: ink is 1-254, never 255.
        BITMAP* raw = create_bitmap_ex(8, 100, text_height(f));
        for (int ch = 32; ch <= 126; ++ch) {
            char s[2] = {char(ch), 0};
            EXPECT_GT(text_length(f, s), 0) << "char " << ch;
            clear_to_color(raw, 255);
            textout_ex(raw, f, s, 0, 0, -1, -1);
            std::set<int> values;
            for (int y = 0; y < raw->h; ++y)
                for (int x = 0; x < raw->w; ++x)
                    if (getpixel(raw, x, y) != 255)
                        values.insert(getpixel(raw, x, y));
            // A space has no ink to check.
            if (ch != ' ') {
                EXPECT_FALSE(values.empty()) << "char " << ch << " has no ink";
                EXPECT_EQ(values.count(0), 0u) << "char " << ch;
            }
        }
        destroy_bitmap(raw);

        Ink red = drawWithPalette(f, "Tarnix 0123", redRamp);
        EXPECT_GT(red.pixels, 0);
        EXPECT_GT(red.r, 200) << "the brightest ink reaches the top of the ramp";
        EXPECT_EQ(red.g, 0);
        EXPECT_EQ(red.b, 0);
        Ink cyan = drawWithPalette(f, "Tarnix 0123", cyanRamp);
        // The same pixels are inked under both ramps, and only the ramp's channels light up, so
        // the glyph colours come from the selected palette.
        EXPECT_EQ(cyan.pixels, red.pixels);
        EXPECT_EQ(cyan.r, 0);
        EXPECT_GT(cyan.g, 200);
        EXPECT_GT(cyan.b, 200);
    }
    RGB* pal = static_cast<RGB*>(d[FONT_PALETTE].dat);
    // The font palette's own entries 0 and 254 are checked as well.
    EXPECT_EQ(pal[0].r + pal[0].g + pal[0].b, 0) << "entry 0 is black";
    EXPECT_GT(pal[254].r + pal[254].g + pal[254].b, 100) << "the top of the ramp is bright";
    unload_datafile(d);
}

// The test names become like 32bpp.
INSTANTIATE_TEST_SUITE_P(GameDepths, DatafileAtDepth, ::testing::Values(15, 16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "bpp"; });

TEST(SoundEffects, FortyFourShortCleanMonoSamples)
{
    startLibrary();
    DATAFILE* d = loadProtected("data/sfx.dat", getDataPassword('s'));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(objectCount(d), SFX_COUNT);
    std::vector<int> peaks(SFX_COUNT);
    for (int i = 0; i < SFX_COUNT; ++i) {
        SCOPED_TRACE("sound " + std::to_string(i));
        SAMPLE* s = static_cast<SAMPLE*>(d[i].dat);
        EXPECT_EQ(s->stereo, 0);
        EXPECT_EQ(s->bits, 16);
        EXPECT_GT(s->len, 0u);
        // Length in seconds is samples divided by rate.
        EXPECT_LT(s->len / double(s->freq), 1.6) << "effects are short";
        // The 16-bit samples are unsigned, with silence at 0x8000, so the peak is the greatest
        // distance from that value.
        const uint16_t* v = static_cast<const uint16_t*>(s->data);
        int peak = 0;
        for (unsigned long k = 0; k < s->len; ++k)
            peak = std::max(peak, std::abs(int(v[k]) - 0x8000));
        EXPECT_GT(peak, 1000) << "audible";
        EXPECT_LT(peak, 32000) << "no clipping";
        peaks[size_t(i)] = peak;
    }
    // The sounds of frequent events stay well below the big moments.
    for (int frequent : {SFX_BOX_MOVES, SFX_FOOD_PLACED, SFX_WALL_SEED_GROWS, SFX_EAT, SFX_TYPE})
        for (int big : {SFX_EXPLOSION, SFX_GAME_OVER, SFX_LIFE_LOST, SFX_FIRST_PLACE})
            EXPECT_LT(peaks[size_t(frequent)] * 2, peaks[size_t(big)]) << frequent << " vs " << big;
    unload_datafile(d);
}

TEST(Datafiles, AWrongOrMissingPasswordGivesNoDatafile)
{
    startLibrary();
    set_color_depth(32);
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.file);
        std::string wrong = getDataPassword(f.selector);
        // Changes the first character to whichever of 'x' and 'y' it is not, so the password is
        // always wrong.
        wrong[0] = wrong[0] == 'x' ? 'y' : 'x';
        EXPECT_EQ(loadProtected(f.file, wrong.c_str()), nullptr);
        // No password at all must fail as well.
        EXPECT_EQ(loadProtected(f.file, NULL), nullptr);
    }
}

// ---------------------------------------------------------------- music

std::vector<std::string> midiFiles(const std::string& dir)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives no names; the order is whatever readdir yields.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.substr(n.size() - 4) == ".mid")
                names.push_back(dir + "/" + n);
        }
        closedir(d);
    }
    return names;
}

struct MidiFacts {
    bool wellFormed = false;
    int tracks = 0;
    int tracksEndingWithEndOfTrack = 0;
    double seconds = 0;
    std::set<int> channels;
};

uint32_t be(const std::vector<uint8_t>& b, size_t at, int n)
{
    // Reads n bytes big-endian: 0x01 then 0xE0 give 480.
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b[at + size_t(i)];
    return v;
}

// Reads just enough of a standard MIDI file to know its length in seconds
// (one tempo for the whole tune), the channels it plays and how its tracks end.
MidiFacts readMidi(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MidiFacts m;
    if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0)
        return m;
    // The header gives the track count at byte 10 and the ticks per quarter note at byte 12.
    int ntracks = int(be(b, 10, 2)), division = int(be(b, 12, 2));
    size_t pos = 14;
    // 500000 microseconds per quarter note until a tempo event is read; the last tempo read
    // anywhere applies to the whole tune.
    double usPerQuarter = 500000;
    uint32_t lastTick = 0;
    for (int t = 0; t < ntracks; ++t) {
        if (pos + 8 > b.size() || std::memcmp(&b[pos], "MTrk", 4) != 0)
            return m;
        size_t len = be(b, pos + 4, 4), p = pos + 8, end = p + len;
        if (end > b.size())
            return m;
        ++m.tracks;
        // A track counts as ended only if its last three bytes are the End-of-Track event FF 2F
        // 00.
        if (len >= 3 && b[end - 3] == 0xFF && b[end - 2] == 0x2F && b[end - 1] == 0x00)
            ++m.tracksEndingWithEndOfTrack;
        uint32_t tick = 0;
        int status = 0;
        while (p < end) {
            uint32_t delta = 0;
            // Delta times use 7 bits per byte, and a set top bit means another byte follows.
            while (p < end && (b[p] & 0x80))
                delta = (delta << 7) | (b[p++] & 0x7F);
            delta = (delta << 7) | b[p++];
            tick += delta;
            if (b[p] == 0xFF) {
                // A meta event: its type, then a length of one byte, then that many data bytes.
                int type = b[p + 1];
                size_t l = b[p + 2];
                if (type == 0x51)
                    usPerQuarter = be(b, p + 3, 3);
                p += 3 + l;
            } else {
                // A data byte where a status byte would be repeats the status before it, so only a
                // status byte moves p on.
                if (b[p] & 0x80)
                    status = b[p++];
                m.channels.insert(status & 0x0F);
                int type = status & 0xF0;
                // Program change and channel pressure carry one data byte; the other channel
                // events carry two.
                p += (type == 0xC0 || type == 0xD0) ? 1 : 2;
            }
        }
        // The tune lasts as long as its longest track.
        lastTick = std::max(lastTick, tick);
        pos = end;
    }
    // For example, 96000 ticks at 480 per quarter note and 500000 microseconds per quarter note
    // give 200 quarters of 0.5 s, that is 100 seconds.
    m.seconds = lastTick / double(division) * usPerQuarter / 1e6;
    m.wellFormed = true;
    return m;
}

// The game's tunes, and the very short ones that tests of the music use.
TEST(Music, EveryTuneLoadsEndsEveryTrackAndHasItsLength)
{
    startLibrary();
    const struct {
        const char* dir;
        size_t atLeast;
        double minSeconds, maxSeconds;
        bool band;  // melody, bass and drums
    } folders[] = {
        {"/midi", 10, 60.0, 180.0, true},
        {"/test-midi", 3, 0.1, 3.0, false},
    };
    for (const auto& folder : folders) {
        std::vector<std::string> tunes = midiFiles(runtimeDir + folder.dir);
        EXPECT_GE(tunes.size(), folder.atLeast) << folder.dir;
        for (const std::string& t : tunes) {
            SCOPED_TRACE(t);
            MIDI* midi = load_midi(t.c_str());
            EXPECT_NE(midi, nullptr);
            if (midi)
                destroy_midi(midi);
            MidiFacts m = readMidi(t);
            ASSERT_TRUE(m.wellFormed);
            EXPECT_EQ(m.tracksEndingWithEndOfTrack, m.tracks) << "the next tune starts only after End-of-Track";
            EXPECT_GE(m.seconds, folder.minSeconds);
            EXPECT_LE(m.seconds, folder.maxSeconds);
            if (folder.band) {
                // Channel index 9 is the drum channel of General MIDI.
                EXPECT_TRUE(m.channels.count(9)) << "drums";
                EXPECT_GE(m.channels.size(), 3u);
            }
        }
    }
}

}  // namespace
