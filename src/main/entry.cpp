#include "main/entry.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>

#include "Application.h"
#include "LogFile.h"
#include "MessageBox.h"
#include "OsInfo.h"
#include "file.h"
#include "game/layout.h"
#include "game/modes.h"
#include "hiscore/file.h"
#include "hiscore/lists.h"
#include "libraryopens.h"
#include "main/commandline.h"
#include "main/graphics.h"
#include "main/settings.h"
#include "main/sound.h"
#include "menu/mainmenu.h"
#include "platform/platform.h"
#include "stats.h"

vemo::ConfigFile configFile(vemo::fixFileName("tarnix.cfg"), "Morvane's Tarnix Configuration File.\n"
                                                             "Don't edit unless you know what you're doing!");

const char* const tarnixVersion = "1.1.0";

int joystickInstalled = 0;

namespace {

// Set once the game library runs, so that the error path knows whether there
// is a display mode to leave.
bool allegroInitialised = false;

// The library's own start, and where no display can be opened (a plain
// terminal) its start without one: help and merge then still work, and a
// normal start ends at the keyboard or graphics set-up with their own texts.
int installAllegroOrHeadless()
{
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) == 0)
        return 0;
    // A display that was named and did not open is told apart from none at
    // all, so that a server that went away or refused us is seen at once.
    const std::string display = vemo::platform::environmentValue("DISPLAY").value_or("");
    if (!display.empty())
        vemo::logWarning("Unable to open display " + display + ": " +
                         (allegro_error[0] ? allegro_error : "the library gave no reason") + ".");
    vemo::logWarning("No display available. Going on without one.");
    return install_allegro(SYSTEM_NONE, &errno, atexit);
}

void startAllegro()
{
    vemo::logInfo("Initialising Allegro.");
    set_uformat(U_ASCII);
    VEMO_ASSERT_AS(!installAllegroOrHeadless(), "!allegro_init()", "src/main:128", "Initialising Allegro.");
    allegroInitialised = true;
    // Allegro 4 on X11 hands out no handle of its window, so message boxes keep
    // Application::window at 0 and show without an owner.
    set_window_title(vemo::Application::instance().getTitle().c_str());
}

void logBanner()
{
    vemo::logInfo(std::string("Tarnix version: ") + tarnixVersion);
    vemo::logInfo("libvemo version: " + vemo::version);
    vemo::logInfo("Operating system: " + vemo::OsInfo().getDescription());
    vemo::logInfo("Path to executable: " + vemo::getPath(vemo::Application::instance().getExeFileName()));
    vemo::logInfo(std::string("Allegro version: ") + allegro_id);
}

void shutDown()
{
    vemo::logInfo("Preparing to exit program.");
    saveHiscores("hiscores.dat");
    writeSettings();
    saveStatistics();
    freeHiscoreLists(hiscoreLists);
    destroyGameModes();
    destroyGameGraphics();
    vemo::logInfo("Cleanup graphics.");
    destroyScreenBitmap();
    unloadGraphicsData();
    cleanupSound();
}

// One failed run: back to text mode so the box is seen, the log line where
// there is a log, then the box.
int fail(const std::string& text, bool logIt)
{
    if (allegroInitialised)
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    if (logIt)
        vemo::logFatal(text);
    vemo::messageBox(text, vemo::MessageType::Error);
    return 1;
}

}  // namespace

void initSubsystems()
{
    vemo::logInfo("Initialising keyboard.");
    VEMO_ASSERT_AT(!install_keyboard(), "src/main:312", "Initialising keyboard.");
    set_keyboard_rate(0, 0);

    vemo::logInfo("Initialising timer.");
    install_timer();

    std::srand(unsigned(std::time(nullptr)));

    vemo::logInfo("Initialising joystick.");
    // On Linux the library also starts with no joystick plugged in, then with
    // none found; that is no joystick to the player either.
    if (install_joystick(JOY_TYPE_AUTODETECT) == 0 && num_joysticks > 0) {
        joystickInstalled = 1;
    } else {
        joystickInstalled = 0;
        vemo::logInfo("No joysticks detected.");
    }
    checkDeviceSetting();

    loadStatistics();
    initSound();
    initGraphics(-1);
    // Only the library's old text functions read this; ours pass it themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    text_mode(-1);
#pragma GCC diagnostic pop
}

int runTarnix(int argc, char** argv)
{
    try {
        vemo::Application& application = vemo::Application::instance();
        application.setName("Morvane's Tarnix");
        application.openLog();
        logBanner();
        if (const PackfileObstacle obstacle = configPlaceObstacle())
            return fail(describe(obstacle) + ". Unable to initialise Allegro, which looks for allegro.cfg through it.",
                        true);
        startAllegro();
        loadSettings();
        if (!parseCommandLine(argc, argv))
            return 0;
        initSubsystems();
        initGame();
        initHiscores();
        vemo::logInfo("Starting menu system.");
        mainMenu();
        shutDown();
        return 0;
    } catch (const vemo::ExceptionBase& e) {
        return fail("Error: " + e.message, false);
    } catch (const std::logic_error& e) {
        return fail(std::string("Logic error: ") + e.what(), true);
    } catch (const std::runtime_error& e) {
        return fail(std::string("Run-time error: ") + e.what(), true);
    } catch (const std::exception& e) {
        return fail(std::string("Exception: ") + e.what(), true);
    } catch (...) {
        return fail("Unknown exception caught.", true);
    }
}
