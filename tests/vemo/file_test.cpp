// File names taken apart and resolved beside the executable, and the
// Application record that knows where the executable is.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "LogFile.h"
#include "file.h"
#include "platform/platform.h"
#include "support.h"

using namespace vemotest;

// Each case checks getFileName and getPath on one path. Only '/' splits a path, so
// "C:\\Games\\X\\Game.exe" is all file name with an empty folder, and "a/b\\c" splits after "a/".
// The folder keeps its trailing slash, so "data/" gives folder "data/" and an empty name.
TEST(FileNameParts, CutAtTheLastSlashOnly)
{
    struct Case {
        const char* path;
        const char* fileName;
        const char* directory;
    };
    const Case cases[] = {
        {"C:/Games/X/Game.exe", "Game.exe", "C:/Games/X/"},
        {"/usr/games/tarnix", "tarnix", "/usr/games/"},
        {"data/", "", "data/"},
        {"plain.dat", "plain.dat", ""},
        {"C:\\Games\\X\\Game.exe", "C:\\Games\\X\\Game.exe", ""},
        {"a/b\\c", "b\\c", "a/"},
        {"", "", ""},
        {"/", "", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vemo::getFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(vemo::getPath(c.path), c.directory) << c.path;
    }
}

// The extension is matched only at the end of the part after the last '/', with A-Z folded. So
// "dir.exe/name" stays "name", "dir/a.exe.exe" loses one ".exe", ".exe" alone gives an empty base
// name, and an empty extension drops nothing.
TEST(FileNameParts, BaseNameDropsTheExtensionWhateverItsCase)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* baseName;
    };
    const Case cases[] = {
        {"C:/Games/X/GAME.EXE", ".exe", "GAME"},
        {"C:/Games/X/game.bin", ".exe", "game.bin"},
        {"/opt/x/Tarnix.eXe", ".exe", "Tarnix"},
        {".exe", ".exe", ""},
        {"exe", ".exe", "exe"},
        {"dir/a.exe.exe", ".exe", "a.exe"},
        {"dir/name", "", "name"},
        {"dir.exe/name", ".exe", "name"},
        // Only A-Z fold: a byte above 127 must match exactly.
        {"x.\xC9XE", ".\xE9xe", "x.\xC9XE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vemo::getBaseName(c.path, c.extension), c.baseName) << c.path;
}

// Each case sets an executable path, then resolves a name against its folder. Each leading "../"
// drops one folder: "../../x.dat" from "C:/Games/X/" gives "C:/x.dat". A "../" after other text, a
// backslash, "./" or "C:" with no slash is appended exactly as written.
TEST(FixFileName, ResolvesAgainstTheExecutableDirectory)
{
    struct Case {
        const char* exe;
        const char* name;
        const char* resolved;
    };
    const Case cases[] = {
        {"C:/Games/X/Game.exe", "data/sprites.dat", "C:/Games/X/data/sprites.dat"},
        {"C:/Games/X/Game.exe", "../scores/hiscores.dat", "C:/Games/scores/hiscores.dat"},
        {"C:/Games/X/Game.exe", "../../x.dat", "C:/x.dat"},
        {"C:/Games/X/Game.exe", "../", "C:/Games/"},
        {"C:/Games/X/Game.exe", "data/../x.dat", "C:/Games/X/data/../x.dat"},
        {"C:/Games/X/Game.exe", "..\\x.dat", "C:/Games/X/..\\x.dat"},
        {"C:/Games/X/Game.exe", "./a//B.dat", "C:/Games/X/./a//B.dat"},
        {"C:/Games/X/Game.exe", "C:x.dat", "C:/Games/X/C:x.dat"},
        {"C:/Games/X/Game.exe", "\\x.dat", "C:/Games/X/\\x.dat"},
        // Names that are already absolute stay as they are.
        {"C:/Games/X/Game.exe", "D:\\saves\\x.dat", "D:\\saves\\x.dat"},
        {"C:/Games/X/Game.exe", "D:/saves/x.dat", "D:/saves/x.dat"},
        {"C:/Games/X/Game.exe", "", ""},
        {"/usr/games/tarnix", "/tmp/a.dat", "/tmp/a.dat"},
        {"/usr/games/tarnix", "tarnix.cfg", "/usr/games/tarnix.cfg"},
        {"/usr/games/tarnix", "../../x", "/x"},
        // Without an executable path, names are relative to the current folder.
        {"", "tarnix.cfg", "tarnix.cfg"},
    };
    for (const Case& c : cases) {
        FakeExecutable exe(c.exe);
        EXPECT_EQ(vemo::fixFileName(c.name), c.resolved) << c.exe << " + " << c.name;
    }
}

// Climbing past the top fails. Three "../" from "C:/Games/X/" reach past "C:/", and with no
// executable path the first "../" already has nowhere to go.
TEST(FixFileName, ClimbingAboveTheTopFailsTheAssertion)
{
    struct Case {
        const char* exe;
        const char* name;
    };
    const Case cases[] = {
        {"C:/Games/X/Game.exe", "../../../x.dat"},
        {"/usr/games/tarnix", "../../../x"},
        {"", "../x"},
    };
    const std::string text = "pos != std::string::npos (src/file:78). Too many '../' sequences in filename argument.";
    // Each case runs first with no log and then with one. The exception message is checked both
    // times, and the run with a log must also write exactly one Fatal line.
    for (bool withLog : {false, true}) {
        for (const Case& c : cases) {
            // The log is made only when withLog is set, and a fresh one is made for each case, so
            // every check sees only its own lines.
            std::unique_ptr<TestLog> log;
            if (withLog)
                log.reset(new TestLog);
            FakeExecutable exe(c.exe);
            try {
                vemo::fixFileName(c.name);
                ADD_FAILURE() << "no exception for " << c.name;
            } catch (const vemo::ExceptionBase& e) {
                EXPECT_EQ(e.message, "Assertion failed: " + text);
            }
            if (withLog) {
                EXPECT_EQ(log->lines(), std::vector<std::string>{"Fatal---> Assertion failed: " + text});
            }
        }
    }
}

// The name is the executable's file name with ".exe" dropped in any case, while getExeFileName
// returns the path unchanged.
TEST(ApplicationRecord, NameComesFromTheExecutable)
{
    struct Case {
        const char* exe;
        const char* name;
    };
    const Case cases[] = {
        {"C:/Games/X/Game.EXE", "Game"},
        {"/usr/games/tarnix", "tarnix"},
        {"/usr/games/game.bin", "game.bin"},
        // A backslash is a legal character in a Linux file name: kept as it is.
        {"/tmp/odd\\name.exe", "odd\\name"},
    };
    for (const Case& c : cases) {
        FakeExecutable exe(c.exe);
        EXPECT_EQ(vemo::Application::instance().getExeFileName(), c.exe);
        EXPECT_EQ(vemo::Application::instance().getName(), c.name);
    }
}

// An empty title counts as unset. getTitle gives the name until a title is set, and setTitle("")
// brings the name back, including a name set later with setName.
TEST(ApplicationRecord, TitleFallsBackToTheName)
{
    FakeExecutable exe("/usr/games/tarnix");
    vemo::Application& app = vemo::Application::instance();
    EXPECT_EQ(app.getTitle(), "tarnix");
    app.setName("Morvane's Tarnix");
    EXPECT_EQ(app.getTitle(), "Morvane's Tarnix");
    app.setTitle("Other");
    EXPECT_EQ(app.getTitle(), "Other");
    app.setTitle("");
    EXPECT_EQ(app.getTitle(), "Morvane's Tarnix");
}

// The real path must be absolute and end in this test program's file name, so the test binary has
// to be called vemo_file_test.
TEST(ApplicationRecord, RealExecutablePathIsThisTestProgram)
{
    const std::string path = vemo::Application::instance().getExeFileName();
    EXPECT_EQ(vemo::getFileName(path), "vemo_file_test");
    EXPECT_EQ(path[0], '/');
}

TEST(ApplicationRecord, UnreadablePathGivesEmptyTextAndAnErrorLine)
{
    for (bool withLog : {false, true}) {
        std::unique_ptr<TestLog> log;
        if (withLog)
            log.reset(new TestLog);
        // While the executable path cannot be read, readExeFileName and rereadExeFileName each log
        // one error. The stored path then becomes empty, so the name is empty and relative names
        // stay relative.
        vemo::platform::fakeExecutablePathFailure();
        EXPECT_EQ(vemo::Application::readExeFileName(), "");
        vemo::Application::instance().rereadExeFileName();
        EXPECT_EQ(vemo::Application::instance().getName(), "");
        EXPECT_EQ(vemo::fixFileName("tarnix.cfg"), "tarnix.cfg");
        // The real path is restored and reread so later tests see it. This reread succeeds and
        // adds no line, which is why exactly two errors are expected.
        vemo::platform::useRealExecutablePath();
        vemo::Application::instance().rereadExeFileName();
        if (withLog) {
            EXPECT_EQ(log->lines(), (std::vector<std::string>{
                                        "Error---> Unable to get filename of executable. (src/Application:150)",
                                        "Error---> Unable to get filename of executable. (src/Application:150)"}));
        }
    }
}
