// Shared by the tests of start-up, settings, statistics and music: the game
// keeps its files beside its executable, so each test that touches them gives
// the game a temporary folder of its own as the executable's.
#pragma once
#include <allegro.h>

#include <string>
#include <vector>

#include "tempdir.h"

namespace entrytest {

// Starts the game library without a display (once per process).
void startAllegroHeadless();

using TempFolder = testsupport::TempDir;

// The game's folder for one test: a fresh temporary folder that the game
// takes for its executable's, so every file it names through fixFileName
// lands there.
class GameFolder {
public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;
    // The full path of `name` in the game's folder, as the game names it.
    static std::string path(const std::string& name);

private:
    TempFolder folder_;
};

// A graphics driver of the test's own that reports a visible screen of
// 640 x 480, over a 32-bit screen bitmap of w x h (larger: a virtual screen).
// install() puts both in place of the library's; restore() brings those back.
class FakeScreen {
public:
    void install(int w = 640, int h = 480);
    void restore();

private:
    GFX_DRIVER driver_{};
    GFX_DRIVER* realDriver_ = nullptr;
    BITMAP* realScreen_ = nullptr;
};

// Opens a log of its own for this test in `folder`; logLines reads it back.
void openTestLog(const std::string& folder);
std::vector<std::string> logLines();
// True when some log line ends with `text` (after the time stamp and level).
bool logHas(const std::string& text);

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);
// Packed files as the game reads and writes them ("wp"/"rp", no password).
void writePacked(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> readPacked(const std::string& path);

}  // namespace entrytest
