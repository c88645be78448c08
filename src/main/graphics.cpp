/*
 * Sets the screen mode, creates the back buffer, loads the four graphics datafiles through the
 * check and builds the text palettes. initGraphics chooses and sets the mode first, then sizes the
 * back buffer to it, installs the switch-in repaint and only then loads the datafiles and fills
 * the palettes. reinitGraphics tears things down in the same order as the shut-down (game
 * graphics, back buffer, datafiles) before running initGraphics again and rebuilding the game
 * graphics. screenBitmapMutex is the only state shared with the repaint callback.
 */
#include "main/graphics.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include "LogFile.h"
#include "file.h"
#include "game/layout.h"
#include "main/commandline.h"
#include "main/datacheck.h"
#include "packedfile.h"
#include "main/settings.h"

BITMAP* screenBitmap = nullptr;
DATAFILE* spritesdat = nullptr;
DATAFILE* sprites2dat = nullptr;
DATAFILE* texturesdat = nullptr;
DATAFILE* fontdat = nullptr;

PALETTE yellowPalette;
PALETTE darkYellowPalette;
PALETTE greyPalette;
PALETTE redPalette;
PALETTE messagePalette;
PALETTE cyanPalette;

namespace {

// Held while the back buffer is replaced or destroyed. The switch-in repaint
// runs on the library's window thread and only tries it: when the buffer is
// being replaced it skips the copy (the new screen is drawn right after), so
// it can never wait on the main thread while that waits on the window thread.
std::mutex screenBitmapMutex;

void loadGraphicsData()
{
    vemo::logInfo("Loading graphics data.");
    spritesdat = loadProtectedDatafile('a', "spritesdat", "data/sprites.dat", "src/main:638", "Loading sprites.dat.");
    sprites2dat =
        loadProtectedDatafile('b', "sprites2dat", "data/sprites2.dat", "src/main:641", "Loading sprites2.dat.");
    texturesdat =
        loadProtectedDatafile('t', "texturesdat", "data/textures.dat", "src/main:644", "Loading textures.dat.");
    vemo::logInfo("Loading fonts.");
    fontdat = loadProtectedDatafile('f', "fontdat", "data/fonts.dat", "src/main:653", "Loading fonts.dat.");
}

// The library's text for the last failed call is appended, so the thrown message carries its
// reason.
std::runtime_error modeError(const std::string& text)
{
    return std::runtime_error(text + " Allegro error: " + allegro_error);
}

}  // namespace

DATAFILE* loadProtectedDatafile(char passwordSelector, const char* variable, const char* name, const char* place,
                                const char* explanation)
{
    DATAFILE* data;
    {
        // Cleared again before the assertion can throw, and on every path.
        PackfilePassword password(passwordSelector);
        data = protectedload::loadCheckedDatafile(vemo::fixFileName(name).c_str());
    }
    VEMO_ASSERT_AS(data, "(" + std::string(variable) + " = load_datafile(fixFileName(\"" + name + "\")))", place,
                   explanation);
    return data;
}

// Finds the row whose first entry is `first` and copies the rest, which starts with `first`
// itself: 24 gives 24, 32, 16, 15. An unknown depth such as 8 fills all four slots with 8, so that
// one mode is tried four times before setScreenMode throws.
void depthFallbackOrder(int first, int order[4])
{
    static const int table[][5] = {
        {16, 16, 15, 32, 24},
        {15, 15, 16, 32, 24},
        {24, 24, 32, 16, 15},
        {32, 32, 24, 16, 15},
    };
    for (const auto& row : table) {
        if (row[0] == first) {
            for (int i = 0; i < 4; ++i)
                order[i] = row[i + 1];
            return;
        }
    }
    for (int i = 0; i < 4; ++i)
        order[i] = first;
}

bool setScreenMode(int previousDepth)
{
    // A depth given on the command line is tried alone, with no fallback: if it fails, the run
    // ends.
    if (commandLineBpp != 0) {
        setColorDepth(commandLineBpp);
        if (setGfxMode(gfxDriver, RES_W, RES_H, 0, 0) != 0) {
            throw modeError("Failed to start game using " + std::to_string(commandLineBpp) + " bpp colour depth.");
        }
        settings.bpp = commandLineBpp;
        return true;
    }

    if (previousDepth == -1) {
        // At start-up in a window, a desktop depth above 14 (15, 16, 24 or 32) replaces the stored
        // setting, so the first mode tried matches the desktop.
        if (windowed && desktopColorDepth() > 14)
            settings.bpp = desktopColorDepth();
        int order[4];
        depthFallbackOrder(settings.bpp, order);
        for (int depth : order) {
            // Settings::bpp is stored before each try, so it holds whichever depth worked.
            settings.bpp = depth;
            setColorDepth(depth);
            if (setGfxMode(gfxDriver, RES_W, RES_H, 0, 0) == 0)
                return true;
        }
        throw modeError("Failed to set graphics mode.");
    }

    // After the options menu: the new depth first, then the old one again, and false tells the
    // caller the change was refused.
    setColorDepth(settings.bpp);
    if (setGfxMode(gfxDriver, RES_W, RES_H, 0, 0) == 0)
        return true;
    setColorDepth(previousDepth);
    VEMO_ASSERT_AS(!setGfxMode(gfxDriver, RES_W, RES_H, 0, 0), "!set_gfx_mode(gfxDriver, RES_W, RES_H, 0, 0)",
                   "src/main:616", "Arrgh! This really shouldn't happen. :(");
    settings.bpp = previousDepth;
    return false;
}

void fillTextPalettes()
{
    for (PALETTE* p : {&yellowPalette, &darkYellowPalette, &greyPalette, &redPalette, &messagePalette, &cyanPalette}) {
        (*p)[0].r = (*p)[0].g = (*p)[0].b = 0;
    }
    // Index 0 stays black and index 255 is not written. Entries 1 to 254 form ramps in the
    // library's 0 to 63 range: quarter tops out at 253 / 4 = 63 and eighth at 31, half the
    // brightness. For i = 129, quarter is 32 and eighth is 16.
    for (int i = 1; i < 255; ++i) {
        const unsigned char quarter = (i - 1) / 4;
        const unsigned char eighth = (i - 1) / 8;
        yellowPalette[i].r = quarter;
        yellowPalette[i].g = quarter;
        yellowPalette[i].b = 0;
        darkYellowPalette[i].r = eighth;
        darkYellowPalette[i].g = eighth;
        darkYellowPalette[i].b = 0;
        greyPalette[i].r = eighth;
        greyPalette[i].g = eighth;
        greyPalette[i].b = eighth;
        redPalette[i].r = quarter;
        redPalette[i].g = 0;
        redPalette[i].b = 0;
        // Green and blue of the message palette belong to the message fade.
        messagePalette[i].r = 0;
        cyanPalette[i].r = 0;
        cyanPalette[i].g = quarter;
        cyanPalette[i].b = quarter;
    }
}

bool initGraphics(int previousDepth)
{
    vemo::logInfo("Initialising graphics.");
    const bool result = setScreenMode(previousDepth);
    vemo::logInfo(std::string("Graphics driver: ") + (gfx_driver ? gfx_driver->name : ""));
    vemo::logInfo("Colour depth: " + std::to_string(settings.bpp));

    {
        std::lock_guard<std::mutex> lock(screenBitmapMutex);
        // Created after the mode is set, so SCREEN_W and SCREEN_H are the new mode's size.
        screenBitmap = create_bitmap(SCREEN_W, SCREEN_H);
    }
    VEMO_ASSERT(screenBitmap, "Creating the screen bitmap.");
    clear_bitmap(screenBitmap);

    // SWITCH_AMNESIA is the fallback where pausing on switch-out is refused; the callback then
    // repaints from the back buffer.
    if (set_display_switch_mode(SWITCH_PAUSE) == -1)
        set_display_switch_mode(SWITCH_AMNESIA);
    set_display_switch_callback(SWITCH_IN, switchInCallback);

    // Loaded after the mode is set, since the library converts bitmaps to the colour depth in
    // force; this is why reinitGraphics reloads them.
    loadGraphicsData();
    fillTextPalettes();
    return result;
}

bool reinitGraphics(int previousDepth)
{
    destroyGameGraphics();
    vemo::logInfo("Cleanup graphics.");
    destroyScreenBitmap();
    unloadGraphicsData();
    const bool result = initGraphics(previousDepth);
    initGameGraphics();
    return result;
}

void destroyScreenBitmap()
{
    std::lock_guard<std::mutex> lock(screenBitmapMutex);
    if (screenBitmap)
        destroy_bitmap(screenBitmap);
    screenBitmap = nullptr;
}

void unloadGraphicsData()
{
    unload_datafile(spritesdat);
    unload_datafile(sprites2dat);
    unload_datafile(texturesdat);
    unload_datafile(fontdat);
    // All four are reset together so that no freed pointer stays behind.
    spritesdat = sprites2dat = texturesdat = fontdat = nullptr;
}

void switchInCallback()
{
    vemo::logInfo("Switch-in detected. Restoring screen bitmap.");
    std::unique_lock<std::mutex> lock(screenBitmapMutex, std::try_to_lock);
    // The `screen` test covers the time when no graphics mode is set.
    if (!lock.owns_lock() || !screenBitmap || !screen)
        return;
    acquire_screen();
    blit(screenBitmap, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    release_screen();
}
