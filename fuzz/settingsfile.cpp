// The settings text file over any bytes, read into the game's 24 settings
// as at start-up: no crash, and every value ends up within its range.
#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <LogFile.h>
#include <file.h>

#include "main/entry.h"
#include "main/settings.h"

namespace {

std::string scratchFile() { return vemo::fixFileName("fuzz-settings.cfg"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    vemo::logFile.reset(new vemo::LogFile("/dev/null", "settings fuzz"));
    // Register the schema once, as the start-up does; the store must then
    // never write over a real settings file at exit.
    configFile.setFileName(scratchFile() + ".out");
    loadSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string name = scratchFile();
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    configFile.resetAll();
    configFile.load(name);
    readSettings();
    for (int row = 0; row < CONTROL_KEY_COUNT; ++row) {
        if (!isValidKeyCode(controlKey(row)))
            abort();
    }
    writeSettings();
    std::remove(name.c_str());
    return 0;
}
