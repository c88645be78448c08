// mkmedia: makes the game's media at build time.
//
//   mkmedia --out DIR --bold-font TTF --text-font TTF [--contact-sheet PNG]
//       writes DIR/data/{sprites,sprites2,textures,fonts,sfx}.dat, each under
//       its password, and DIR/midi/*.mid; with --contact-sheet also the sheet.
//   mkmedia --short-midi DIR COUNT
//       writes COUNT very short tunes into DIR (for tests).
#include "main/password.h"
#include "media.h"

#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>
#include <sys/stat.h>

using namespace media;

namespace {

// Creates a single directory level, so a parent must already exist; this is why main creates the
// output directory before its data subfolder. An existing directory (EEXIST) counts as success, so
// reruns over old output still work.
void makeDir(const std::string& d)
{
    if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create " + d);
}

// The write counts as failed if fwrite stores fewer bytes than asked or if fclose fails. Buffered
// data can first fail at close, so both results are checked before either one raises the same
// error.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok)
        throw std::runtime_error("cannot write " + path);
}

// Pads the index to at least three digits, e.g. prefix "TILE_" and i = 7 give "TILE_007". Names
// therefore sort in index order up to 999; larger indices just grow wider.
std::string indexName(const char* prefix, size_t i)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%03zu", prefix, i);
    return buf;
}

// The selector character goes to getDataPassword, and main passes a different one for each
// datafile. A failed write or rename throws and may leave the .tmp file behind, but the final path
// is never half-written.
void writeDat(const std::string& path, char selector, const std::vector<DatObject>& objects)
{
    // Written to a temporary name first, so an interrupted build never leaves
    // a half-written datafile that looks finished.
    std::string tmp = path + ".tmp";
    bool ok = writeDatafile(tmp, getDataPassword(selector), objects);
    // The password lives in the shared buffer only as long as needed.
    std::memset(getDataPassword('\0'), 0, 18);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path);
}

void writeTunes(const std::string& dir, const std::vector<Tune>& tunes)
{
    makeDir(dir);
    for (const Tune& t : tunes)
        writeFile(dir + "/" + t.fileName, t.bytes);
}

int usage()
{
    std::fprintf(stderr, "usage: mkmedia --out DIR --bold-font TTF --text-font TTF [--contact-sheet PNG]\n"
                         "       mkmedia --short-midi DIR COUNT\n");
    return 2;
}

}  // namespace

// Flags may come in any order, and a repeated flag overrides the earlier one. If --short-midi is
// given, that mode wins and the other flags are ignored. Exit codes are 0 for success, 2 for bad
// usage and 1 for a failure while building or writing.
int main(int argc, char** argv)
{
    std::string out, bold, textFont, sheet, shortDir;
    int shortCount = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Consumes the following argument by advancing the loop index, so a flag's value is never
        // read again as a flag.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error("missing value after " + a);
            return argv[++i];
        };
        try {
            if (a == "--out")
                out = value();
            else if (a == "--bold-font")
                bold = value();
            else if (a == "--text-font")
                textFont = value();
            else if (a == "--contact-sheet")
                sheet = value();
            else if (a == "--short-midi") {
                shortDir = value();
                // std::stoi throws on text that is not a number, and the catch below turns that
                // into the usage message. A leading number is still accepted, e.g. "12abc" reads
                // as 12.
                shortCount = std::stoi(value());
            } else
                return usage();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "mkmedia: %s\n", e.what());
            return usage();
        }
    }
    try {
        if (!shortDir.empty()) {
            // A zero or negative count is treated as bad usage rather than producing an empty
            // folder.
            if (shortCount < 1)
                return usage();
            writeTunes(shortDir, makeShortTunes(shortCount));
            return 0;
        }
        if (out.empty() || bold.empty() || textFont.empty())
            return usage();
        // The game library is started only in the full mode; the short-tune path above never needs
        // it. A nonzero return means startup failed.
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
            throw std::runtime_error("cannot start the game library");

        // All media are built in memory before any directory is created, so a failure in any maker
        // leaves no partial output tree.
        std::vector<Canvas> tiles = makeArenaTiles();
        std::vector<Canvas> sprites2 = makeSprites2();
        std::vector<Canvas> textures = makeTextures();
        FontSet fonts = makeFonts(bold, textFont);
        std::vector<Sample> sounds = makeSounds();

        makeDir(out);
        makeDir(out + "/data");
        std::vector<DatObject> objs;
        for (size_t i = 0; i < tiles.size(); ++i)
            objs.push_back(rleSprite(indexName("TILE_", i), tiles[i]));
        writeDat(out + "/data/sprites.dat", 'a', objs);

        objs.clear();
        for (size_t i = 0; i < sprites2.size(); ++i)
            objs.push_back(rleSprite(indexName("SPRITE2_", i), sprites2[i]));
        writeDat(out + "/data/sprites2.dat", 'b', objs);

        objs.clear();
        for (size_t i = 0; i < textures.size(); ++i)
            objs.push_back(bitmapObject(indexName("TEXTURE_", i), textures[i]));
        writeDat(out + "/data/textures.dat", 't', objs);

        objs.clear();
        objs.push_back(fontObject("FONT_000_LARGE", fonts.large));
        objs.push_back(fontObject("FONT_001_TITLE", fonts.title));
        objs.push_back(fontObject("FONT_002_TEXT", fonts.text));
        objs.push_back(paletteObject("FONT_003_PALETTE", fonts.palette));
        writeDat(out + "/data/fonts.dat", 'f', objs);

        objs.clear();
        for (size_t i = 0; i < sounds.size(); ++i)
            objs.push_back(sampleObject(indexName("SFX_", i), sounds[i]));
        writeDat(out + "/data/sfx.dat", 's', objs);

        writeTunes(out + "/midi", makeTunes());

        // The contact sheet is written last, so if it fails the datafiles and tunes are already in
        // place even though the exit code is 1.
        if (!sheet.empty() && !writePng(sheet, makeContactSheet(tiles, sprites2, textures, fonts)))
            throw std::runtime_error("cannot write " + sheet);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkmedia: %s\n", e.what());
        return 1;
    }
    return 0;
}
