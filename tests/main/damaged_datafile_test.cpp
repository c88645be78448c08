// Damaged copies of every protected datafile go through the game's checked
// loader and, when it lets one through, are used as the game uses them: each
// object by its index, as the type the game takes it for. Nothing may crash,
// hang or read outside what the library allocated (this runs under the
// sanitizers too); a file that is not fit, or no regular file at all, is
// refused as a missing one is.
#include <gtest/gtest.h>

#include <allegro.h>

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "game/layout.h"
#include "game/tiles.h"
#include "main/datacheck.h"
#include "main/datafile_damage.h"
#include "main/datafiles.h"
#include "main/password.h"
#include "main/test_support.h"
#include "save_failures.h"

using namespace entrytest;
namespace dd = datafiledamage;

namespace {

const char* const FILES[] = {"sprites.dat", "sprites2.dat", "textures.dat", "fonts.dat", "sfx.dat"};

std::string built(const std::string& name) { return std::string(TARNIX_RUNTIME_DIR) + "/data/" + name; }

DATAFILE* loadChecked(const std::string& path)
{
    packfile_password(getDataPassword(dd::selectorFor(path)));
    DATAFILE* dat = protectedload::loadCheckedDatafile(path.c_str());
    packfile_password(nullptr);
    return dat;
}

// What the game does with each file's objects, by index and without asking
// their type.
void useAsTheGameDoes(const std::string& name, DATAFILE* dat, BITMAP* canvas)
{
    if (name == "sprites.dat") {
        for (int i = 0; i < TILE_COUNT; ++i)
            draw_rle_sprite(canvas, static_cast<RLE_SPRITE*>(dat[i].dat), 16 * (i % 40), 16 * (i / 40));
    } else if (name == "sprites2.dat") {
        for (int i = 0; i < SPRITES2_COUNT; ++i) {
            draw_rle_sprite(canvas, static_cast<RLE_SPRITE*>(dat[i].dat), 258, canvas->h - 16);
            draw_rle_sprite(canvas, static_cast<RLE_SPRITE*>(dat[i].dat), canvas->w - 8, -8);
        }
    } else if (name == "textures.dat") {
        for (int i = 0; i < TEXTURES_COUNT; ++i)
            tileTexture(canvas, static_cast<BITMAP*>(dat[i].dat));
    } else if (name == "fonts.dat") {
        select_palette(static_cast<RGB*>(dat[FONT_PALETTE].dat));
        for (int i = 0; i < FONT_PALETTE; ++i) {
            const FONT* f = static_cast<FONT*>(dat[i].dat);
            EXPECT_GE(text_length(f, "You're in the Hall of Fame!"), 0);
            textout_ex(canvas, f, "Score: 000000 ~", 0, 0, -1, -1);
        }
        unselect_palette();
    } else {
        for (int i = 0; i < SFX_COUNT; ++i) {
            const SAMPLE* s = static_cast<SAMPLE*>(dat[i].dat);
            ASSERT_GT(s->len, 0u);
            const unsigned char* d = static_cast<const unsigned char*>(s->data);
            volatile unsigned char edges = d[0] ^ d[s->len * (s->bits / 8) * (s->stereo ? 2 : 1) - 1];
            (void)edges;
        }
    }
}

class DamagedDatafileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAllegroHeadless();
        if (!fileExists(built("sprites.dat")))
            GTEST_SKIP() << "the media are not built";
        set_color_depth(32);
        canvas = create_bitmap(640, 480);
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override
    {
        if (canvas)
            destroy_bitmap(canvas);
    }

    // Loads the copy at `path` (named as the game's file) and uses it if the
    // check let it through. True when it was let through.
    bool tryCopy(const std::string& name, const std::string& path)
    {
        DATAFILE* dat = loadChecked(path);
        if (!dat)
            return false;
        useAsTheGameDoes(name, dat, canvas);
        unload_datafile(dat);
        return true;
    }

    TempFolder folder;
    BITMAP* canvas = nullptr;
};

}  // namespace

TEST_F(DamagedDatafileTest, TheGamesOwnFilesLoadAndAreUsable)
{
    for (const char* name : FILES) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(tryCopy(name, built(name)));
    }
}

// Single bytes flipped in the stored (packed) file and in its unpacked
// contents, and the contents cut short, at fixed places over each file.
TEST_F(DamagedDatafileTest, FlippedBytesAndCutsNeverCrashTheLoaderOrTheGame)
{
    for (const char* name : FILES) {
        SCOPED_TRACE(name);
        const std::string copy = folder.file(name);
        const dd::Bytes raw = dd::readRaw(built(name));
        const dd::Bytes contents = dd::readUnpacked(built(name), dd::selectorFor(name));
        int refused = 0, tries = 0;
        for (std::size_t at : dd::sweepPositions(raw.size(), 12)) {
            SCOPED_TRACE("stored byte " + std::to_string(at));
            dd::Bytes b = raw;
            b[at] ^= 0xff;
            dd::writeRaw(copy, b);
            refused += !tryCopy(name, copy);
            ++tries;
        }
        for (std::size_t at : dd::sweepPositions(contents.size(), 24)) {
            SCOPED_TRACE("unpacked byte " + std::to_string(at));
            dd::Bytes b = contents;
            b[at] ^= 0xff;
            dd::writeUnpacked(copy, dd::selectorFor(name), b);
            refused += !tryCopy(name, copy);
            ++tries;
        }
        for (std::size_t n : {contents.size() - 1, contents.size() / 2, std::size_t(30), std::size_t(8)}) {
            SCOPED_TRACE("cut to " + std::to_string(n));
            dd::writeUnpacked(copy, dd::selectorFor(name), dd::Bytes(contents.begin(), contents.begin() + long(n)));
            EXPECT_FALSE(tryCopy(name, copy));
        }
        // Most flips land in pixels or samples and leave a usable file; the
        // ones in counts and sizes must be among those refused.
        EXPECT_GT(refused, 0) << tries << " tries";
    }
}

// Files of the right sizes whose contents the game cannot use.
TEST_F(DamagedDatafileTest, CraftedFilesAreRefused)
{
    struct Case {
        const char* what;
        const char* file;
        void (*damage)(dd::Bytes&);
    };
    const Case cases[] = {
        {"a texture of width 0", "textures.dat", [](dd::Bytes& b) { dd::setWidth(b, 0, 0); }},
        {"a sprite of width 0", "sprites2.dat", [](dd::Bytes& b) { dd::setWidth(b, 5, 0); }},
        {"a tile wider than its runs", "sprites.dat", [](dd::Bytes& b) { dd::setWidth(b, 3, 17); }},
        {"an icon wider than its runs", "sprites2.dat",
         [](dd::Bytes& b) { dd::setWidth(b, 5, dd::widthOf(b, 5) + 1); }},
        {"a texture wider than its pixels", "textures.dat", [](dd::Bytes& b) { dd::setWidth(b, 2, 1000); }},
        {"fonts.dat with two of its four objects", "fonts.dat", [](dd::Bytes& b) { dd::keepObjects(b, 2); }},
        {"fonts.dat without its palette", "fonts.dat", [](dd::Bytes& b) { dd::keepObjects(b, 3); }},
        {"sprites2.dat one icon short", "sprites2.dat", [](dd::Bytes& b) { dd::keepObjects(b, SPRITES2_COUNT - 1); }},
        {"sfx.dat one sound short", "sfx.dat", [](dd::Bytes& b) { dd::keepObjects(b, SFX_COUNT - 1); }},
        {"a texture stored as a sprite", "textures.dat", [](dd::Bytes& b) { dd::setType(b, 0, "RLE "); }},
        {"an icon stored as plain data", "sprites2.dat", [](dd::Bytes& b) { dd::setType(b, 5, "DATA"); }},
        {"a font stored as a palette", "fonts.dat", [](dd::Bytes& b) { dd::setType(b, 2, "PAL "); }},
        {"the palette stored as a bitmap", "fonts.dat", [](dd::Bytes& b) { dd::setType(b, 3, "BMP "); }},
        {"a tile stored as a sound", "sprites.dat", [](dd::Bytes& b) { dd::setType(b, 0, "SAMP"); }},
        {"a palette component above 63", "fonts.dat",
         [](dd::Bytes& b) { b[dd::objectPlaces(b)[3].body + 4 * 200] = 200; }},
        {"a palette red of 64", "fonts.dat", [](dd::Bytes& b) { b[dd::objectPlaces(b)[3].body + 4 * 9] = 64; }},
        {"a palette green of 64", "fonts.dat", [](dd::Bytes& b) { b[dd::objectPlaces(b)[3].body + 4 * 9 + 1] = 64; }},
        {"a palette blue of 64", "fonts.dat", [](dd::Bytes& b) { b[dd::objectPlaces(b)[3].body + 4 * 9 + 2] = 64; }},
        {"a font whose last character comes before its first", "fonts.dat",
         [](dd::Bytes& b) { b[dd::objectPlaces(b)[2].body + 12] = 0; }},
        {"a sound longer than its data", "sfx.dat", [](dd::Bytes& b) { b[dd::objectPlaces(b)[7].body + 4] ^= 0x10; }},
        {"a sprite whose stored size is wrong", "sprites2.dat",
         [](dd::Bytes& b) { b[dd::objectPlaces(b)[0].body + 9] ^= 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dd::Bytes contents = dd::readUnpacked(built(c.file), dd::selectorFor(c.file));
        c.damage(contents);
        const std::string copy = folder.file(c.file);
        dd::writeUnpacked(copy, dd::selectorFor(c.file), contents);
        EXPECT_FALSE(tryCopy(c.file, copy));
    }
}

// A FIFO under a datafile's name is refused as a missing file is, without
// waiting for a writer that never comes.
TEST_F(DamagedDatafileTest, AFifoInPlaceOfADatafileIsRefusedAtOnce)
{
    for (const char* name : FILES) {
        SCOPED_TRACE(name);
        const std::string fifo = folder.file(name);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        EXPECT_EQ(savetest::runChild({false, -1, 10}, [&] { return tryCopy(name, fifo) ? 1 : 0; }), 0)
            << "1: the FIFO was loaded; -1: the loader hung on it";
    }
}

// The game's own datafiles in folders whose names have "#" in them load as
// anywhere else; where the library's way to one passes a FIFO (the file
// before the last "#" of its name) the datafile is refused without waiting.
TEST_F(DamagedDatafileTest, DatafilesInFoldersNamedWithHashLoadUnlessAFifoIsOnTheWay)
{
    struct Case {
        const char* what;
        const char* folder;  // the datafiles' folder
        const char* before;  // made a FIFO, or null
        const char* beside;  // made a folder, or null
        bool loads;
    };
    const Case cases[] = {
        {"a folder starting with #", "#g/tarnix/data", nullptr, nullptr, true},
        {"# inside a folder name beside a folder", "p#q/tarnix/data", nullptr, "p", true},
        {"# in the last folder's name", "x/#tarnix/data", nullptr, nullptr, true},
        {"# twice", "a#b/c#d/data", nullptr, "a#b/c", true},
        {"a FIFO before the last #", "a#b/c#d/data", "a#b/c", nullptr, false},
        {"a FIFO before the only #", "p#q/tarnix/data", "p", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder root;
        const std::string dir = root.file(c.folder);
        std::filesystem::create_directories(dir);
        if (c.beside)
            std::filesystem::create_directories(root.file(c.beside));
        if (c.before)
            ASSERT_EQ(mkfifo(root.file(c.before).c_str(), 0644), 0);
        for (const char* name : FILES) {
            SCOPED_TRACE(name);
            const std::string copy = dir + "/" + name;
            std::filesystem::copy_file(built(name), copy);
            EXPECT_EQ(savetest::runChild({false, -1, 10}, [&] { return tryCopy(name, copy) ? 1 : 0; }), c.loads ? 1 : 0)
                << "-1: the loader hung on a FIFO";
        }
    }
}
