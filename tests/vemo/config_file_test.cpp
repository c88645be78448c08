// The settings text file: exact bytes written, what each read line does,
// and that the user's file survives everything short of a clean save.
#include <gtest/gtest.h>

#include "save_failures.h"

#include <unistd.h>

#include <filesystem>

#include "ConfigFile.h"
#include "LogFile.h"
#include "support.h"

using namespace vemotest;

namespace {

using Lines = std::vector<std::string>;

const char* const GAME_HEADER =
    "Morvane's Tarnix Configuration File.\nDon't edit unless you know what you're doing!";

// The game's own shape: a header, two sections.
void registerGameLike(vemo::ConfigFile& config)
{
    config.addEntry("Graphics", "BPP", 16, "");
    config.addEntry("Graphics", "Name", "player", "");
    config.addEntry("Sound", "Volume", 200, "0-255");
}

}  // namespace

TEST(ConfigSave, WritesTheExampleFileByteForByte)
{
    TempDir dir;
    vemo::ConfigFile config(dir.file("tarnix.cfg"), GAME_HEADER);
    registerGameLike(config);
    ASSERT_TRUE(config.save(""));
    EXPECT_EQ(readFile(dir.file("tarnix.cfg")),
              "// Morvane's Tarnix Configuration File.\n"
              "// Don't edit unless you know what you're doing!\n"
              "\n"
              "[Graphics]\n"
              "BPP = 16\n"
              "Name = player\n"
              "\n"
              "[Sound]\n"
              "Volume = 200 // 0-255\n");
    EXPECT_EQ(config.getFileName(), dir.file("tarnix.cfg"));
}

TEST(ConfigSave, HeaderBlocks)
{
    struct Case {
        const char* header;
        const char* target;
        const char* text;
    };
    const Case cases[] = {
        {"a\nb", "x.cfg", "// a\n// b\n"},
        {"", "x.cfg", "// x.cfg\n"},
        {"", "dir/x.cfg", "// x.cfg\n"},
        {"ends with a break\n", "x.cfg", "// ends with a break\n// \n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::filesystem::create_directory(dir.file("dir"));
        vemo::ConfigFile config(dir.file("own.cfg"), c.header);
        ASSERT_TRUE(config.save(dir.file(c.target)));
        EXPECT_EQ(readFile(dir.file(c.target)), c.text) << c.header;
        // Saving under another name leaves the store's own file name alone.
        EXPECT_EQ(config.getFileName(), dir.file("own.cfg"));
        EXPECT_FALSE(exists(dir.file("own.cfg")));
    }
}

TEST(ConfigSave, DestructorSavesOnlyWhenSomethingWasRegistered)
{
    TempDir dir;
    const std::string name = dir.file("tarnix.cfg");
    writeFile(name, "[Graphics]\nBPP = 32\n");
    { vemo::ConfigFile untouched(name, GAME_HEADER); }
    // A run that stopped before its settings were known keeps the user's file.
    EXPECT_EQ(readFile(name), "[Graphics]\nBPP = 32\n");
    {
        vemo::ConfigFile config(name, GAME_HEADER);
        registerGameLike(config);
        ASSERT_TRUE(config.load(""));
        config.setString("Graphics", "Name", "Ann");
    }
    EXPECT_EQ(readFile(name),
              "// Morvane's Tarnix Configuration File.\n// Don't edit unless you know what you're doing!\n\n"
              "[Graphics]\nBPP = 32\nName = Ann\n\n[Sound]\nVolume = 200 // 0-255\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary file left";
}

TEST(ConfigSave, FailuresKeepTheOldFileAndAreLogged)
{
    TempDir dir;
    const std::string name = dir.file("tarnix.cfg");
    writeFile(name, "old\n");
    vemo::ConfigFile config(name, "h");
    registerGameLike(config);
    TestLog log;
    const auto lastLineStarts = [&log](const std::string& text) {
        return !log.lines().empty() && log.lines().back().rfind(text, 0) == 0;
    };

    // The folder of the target cannot take a new file.
    EXPECT_FALSE(config.save(dir.file("missing/x.cfg")));
    EXPECT_TRUE(lastLineStarts("Error---> Unable to write settings file " + dir.file("missing/x.cfg") + "."));

    // No name is left for the new file beside the old one.
    savetest::takeTemporaryNames(name);
    EXPECT_FALSE(config.save(""));
    savetest::freeTemporaryNames(name);
    EXPECT_EQ(readFile(name), "old\n");
    EXPECT_TRUE(lastLineStarts("Error---> Unable to write settings file " + name + ". (src/ConfigFile:"));

    // The disk fills up while the file is written (a file may not grow past 8 bytes).
    const int code = savetest::runChild({false, 8}, [&] { return config.save("") ? 0 : 1; });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(readFile(name), "old\n");
    EXPECT_TRUE(savetest::noTemporaryFileLeft(name));

    // A folder in the file's place is not replaced.
    const std::string folder = dir.file("taken");
    std::filesystem::create_directory(folder);
    writeFile(folder + "/inside", "x");
    EXPECT_FALSE(config.save(folder));
    EXPECT_TRUE(exists(folder + "/inside"));
    EXPECT_TRUE(savetest::noTemporaryFileLeft(folder));
    EXPECT_TRUE(lastLineStarts("Error---> Unable to write settings file " + folder + ". (src/ConfigFile:"));
}

TEST(ConfigLoad, EachLineAndItsEffect)
{
    // Every case starts from the store below and reads "[Graphics]\n" + line
    // (or the line alone where it says so), then compares all values.
    struct Case {
        const char* text;
        const char* bpp;     // Graphics/BPP
        const char* name;    // Graphics/Name
        const char* volume;  // Sound/Volume
        Lines log;
    };
    const Case cases[] = {
        {"[Graphics]\n  BPP=16   // depth\n", "16", "player", "200", {}},
        {"[Graphics]\nBPP = 8 // note\n", "8", "player", "200", {}},
        {"[Graphics]\nName = a = b\n", "32", "a = b", "200", {}},
        {"[Graphics]\nBPP =\n", "", "player", "200", {}},
        {"[Graphics]\n\tName\t=\t x y \t\n", "32", "x y", "200", {}},
        {"[Graphics]\nBPP = 1\nBPP = 2\n", "2", "player", "200", {}},
        {"[Graphics]\nName = a//b\n", "32", "a", "200", {}},
        {"[Graphics]\nName = a]b\n", "32", "a]b", "200", {}},
        // A value holding '[' reads back as written: only a line that starts
        // with '[' names a section.
        {"[Graphics]\nName = [x]\n", "32", "[x]", "200", {}},
        {"BPP = 8\n", "32", "player", "200", {}},
        {"[Graphics]\nno equals sign\n", "32", "player", "200", {}},
        {"[Graphics]\n// BPP = 8\n\n   \n", "32", "player", "200", {}},
        {"[Video]\nBPP = 8\n", "32", "player", "200", {"Error---> Section Video not found. (src/ConfigFile:169)"}},
        {"[Graphics]\nDepth = 8\n", "32", "player", "200", {"Error---> Entry Depth not found. (src/ConfigFile:393)"}},
        {"[ Graphics ]\nBPP = 8\n", "32", "player", "200",
         {"Error---> Section  Graphics  not found. (src/ConfigFile:169)"}},
        {"[graphics]\nBPP = 8\n", "32", "player", "200", {"Error---> Section graphics not found. (src/ConfigFile:169)"}},
        {"[Graphics\nBPP = 8\n", "32", "player", "200", {"Error---> Section Graphic not found. (src/ConfigFile:169)"}},
        {"[Graphics]\n[\nBPP = 8\n", "32", "player", "200", {}},
        {"[Graphics]\n[]\nBPP = 8\n", "32", "player", "200", {}},
        {"[Graphics]\n[Sound]\nVolume = 7\n", "32", "player", "7", {}},
        {"[Sound]\nVolume=1\n[Graphics]\nBPP=24", "24", "player", "1", {}},
        // Windows line ends read the same as ours.
        {"[Graphics]\r\nBPP = 24\r\nName = Ann\r\n", "24", "Ann", "200", {}},
        {"", "32", "player", "200", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        writeFile(dir.file("in.cfg"), c.text);
        vemo::ConfigFile config(dir.file("unused.cfg"));
        config.addEntry("Graphics", "BPP", 32, "");
        config.addEntry("Graphics", "Name", "player", "");
        config.addEntry("Sound", "Volume", 200, "");
        TestLog log;
        EXPECT_TRUE(config.load(dir.file("in.cfg")));
        EXPECT_EQ(log.lines(), c.log);
        EXPECT_EQ(config.getString("Graphics", "BPP"), c.bpp);
        EXPECT_EQ(config.getString("Graphics", "Name"), c.name);
        EXPECT_EQ(config.getString("Sound", "Volume"), c.volume);
        // Loading never changes a default.
        config.resetAll();
        EXPECT_EQ(config.getString("Graphics", "BPP"), "32");
    }
}

TEST(ConfigLoad, MissingFileChangesNothing)
{
    TempDir dir;
    vemo::ConfigFile config(dir.file("tarnix.cfg"));
    config.addEntry("Graphics", "BPP", 16, "");
    config.setInt("Graphics", "BPP", 8);
    TestLog log;
    EXPECT_FALSE(config.load(""));
    EXPECT_FALSE(config.load(dir.file("none.cfg")));
    EXPECT_EQ(config.getInt("Graphics", "BPP"), 8);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ConfigRoundTrip, SavedFileReadsBackToTheSameValues)
{
    TempDir dir;
    const std::string name = dir.file("tarnix.cfg");
    auto registerAll = [](vemo::ConfigFile& config) {
        config.addEntry("Graphics", "BPP", 16, "colour depth");
        config.addEntry("Graphics", "Windowed", 0, "");
        config.addEntry("Hiscores", "Last Name", "", "");
        config.addEntry("Controls", "Up", 84, "");
    };
    const struct {
        const char* section;
        const char* entry;
        const char* value;
    } values[] = {
        {"Graphics", "BPP", "32"},
        {"Graphics", "Windowed", "1"},
        {"Hiscores", "Last Name", "[Ann] = a=b ]x["},
        {"Controls", "Up", "-1"},
    };
    {
        vemo::ConfigFile config(name, GAME_HEADER);
        registerAll(config);
        for (const auto& v : values)
            config.setString(v.section, v.entry, v.value);
    }
    vemo::ConfigFile again(name, GAME_HEADER);
    registerAll(again);
    TestLog log;
    ASSERT_TRUE(again.load(""));
    for (const auto& v : values)
        EXPECT_EQ(again.getString(v.section, v.entry), v.value) << v.entry;
    EXPECT_TRUE(log.lines().empty());
}
