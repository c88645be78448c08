/*
 * Helpers for the tests of start-up, settings, statistics and music: starting the library without
 * a display once per process, pointing the game's executable path into a temporary folder,
 * swapping in a fake screen, and reading and writing plain and packed files. The log path is
 * file-scope state: openTestLog sets it and makes the game log there, and logLines and logHas read
 * that file back, so openTestLog must come first. Until then logLines finds no file and returns
 * nothing.
 */
#include "main/test_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Application.h"
#include "LogFile.h"
#include "platform/platform.h"
#include "file.h"

namespace entrytest {

namespace {
// Empty until openTestLog; opening the empty path then fails, so logLines returns no lines.
std::string logPath;
}

void startAllegroHeadless()
{
    // Set only after a successful start, so a failure throws and the next call tries again.
    static bool started = false;
    if (started)
        return;
    set_uformat(U_ASCII);
    // SYSTEM_NONE installs no display or input drivers; the library reports its errors through
    // errno and registers its shutdown with atexit.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        throw std::runtime_error("no Allegro");
    started = true;
}

GameFolder::GameFolder()
{
    // The fake path lies inside the temporary folder, so every name fixFileName resolves lands
    // there until the destructor restores the real path.
    vemo::platform::fakeExecutablePath(folder_.file("tarnix"));
    vemo::Application::instance().rereadExeFileName();
}

GameFolder::~GameFolder()
{
    vemo::platform::useRealExecutablePath();
    vemo::Application::instance().rereadExeFileName();
}

// Resolves against whichever executable path is current, so it means the game folder only while a
// GameFolder lives.
std::string GameFolder::path(const std::string& name) { return vemo::fixFileName(name); }

// The driver always reports 640 x 480, whatever w and h are; the real driver and screen are kept
// for restore().
void FakeScreen::install(int w, int h)
{
    driver_.name = "fake";
    driver_.w = 640;
    driver_.h = 480;
    realDriver_ = gfx_driver;
    realScreen_ = screen;
    gfx_driver = &driver_;
    screen = create_bitmap_ex(32, w, h);
}

void FakeScreen::restore()
{
    // Only valid after install(): it destroys the bitmap install() created.
    destroy_bitmap(screen);
    screen = realScreen_;
    gfx_driver = realDriver_;
}

void openTestLog(const std::string& folder)
{
    logPath = folder + "/test.log";
    // Replaces the game's global log; the one it held before is deleted.
    vemo::logFile.reset(new vemo::LogFile(logPath, "Test"));
}

std::vector<std::string> logLines()
{
    std::vector<std::string> lines;
    // Reads the whole file anew on each call, so lines written by a child process show up.
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool logHas(const std::string& text)
{
    for (const std::string& line : logLines()) {
        if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
            return true;
    }
    return false;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const std::string& text)
{
    // Creates or truncates the file; failures go unreported.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Follows links: a link whose target is missing gives false, and a folder gives true.
bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

void writePacked(const std::string& path, const std::vector<unsigned char>& bytes)
{
    PACKFILE* f = pack_fopen(path.c_str(), "wp");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    // Empty input leaves a packed file with no data.
    if (!bytes.empty())
        pack_fwrite(bytes.data(), long(bytes.size()), f);
    pack_fclose(f);
}

std::vector<unsigned char> readPacked(const std::string& path)
{
    std::vector<unsigned char> bytes;
    // A file that cannot be opened gives an empty vector; otherwise bytes are read one at a time
    // until EOF.
    PACKFILE* f = pack_fopen(path.c_str(), "rp");
    if (!f)
        return bytes;
    for (int c; (c = pack_getc(f)) != EOF;)
        bytes.push_back((unsigned char)c);
    pack_fclose(f);
    return bytes;
}

}  // namespace entrytest
