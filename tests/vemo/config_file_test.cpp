// The settings text file: exact bytes written, what each read line does,
// and that the user's file survives everything short of a clean save.
#include <gtest/gtest.h>

#include "save_failures.h"

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "LogFile.h"
#include "stringutil.h"
#include "support.h"

using namespace vemotest;

namespace {

using Lines = std::vector<std::string>;

const char* const GAME_HEADER = "Morvane's Tarnix Configuration File.\nDon't edit unless you know what you're doing!";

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
    EXPECT_EQ(readFile(dir.file("tarnix.cfg")), "// Morvane's Tarnix Configuration File.\n"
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
    {
        vemo::ConfigFile untouched(name, GAME_HEADER);
    }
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
        // "//" starts a comment at the start of a line or after a blank; the
        // last such one counts, so a value may hold "//" and end with " //".
        {"[Graphics]\nName = a//b\n", "32", "a//b", "200", {}},
        {"[Graphics]\nName = http://x\n", "32", "http://x", "200", {}},
        {"[Graphics]\nName = a // b\n", "32", "a", "200", {}},
        {"[Graphics]\nName = a\t// b\n", "32", "a", "200", {}},
        {"[Graphics]\nName = a // b //\n", "32", "a // b", "200", {}},
        {"[Graphics]\nName = a ///b\n", "32", "a", "200", {}},
        {"[Graphics]\nName = // //\n", "32", "//", "200", {}},
        {"[Graphics]\nName = //\n", "32", "", "200", {}},
        {"[Graphics]\n  // Name = x\n", "32", "player", "200", {}},
        {"[Graphics]\nName = a//b // see http://x\n", "32", "a//b", "200", {}},
        {"[Graphics]\nName = a]b\n", "32", "a]b", "200", {}},
        // A value holding '[' reads back as written: only a line that starts
        // with '[' names a section.
        {"[Graphics]\nName = [x]\n", "32", "[x]", "200", {}},
        {"BPP = 8\n", "32", "player", "200", {}},
        {"[Graphics]\nno equals sign\n", "32", "player", "200", {}},
        {"[Graphics]\n// BPP = 8\n\n   \n", "32", "player", "200", {}},
        {"[Video]\nBPP = 8\n", "32", "player", "200", {"Error---> Section Video not found. (src/ConfigFile:169)"}},
        {"[Graphics]\nDepth = 8\n", "32", "player", "200", {"Error---> Entry Depth not found. (src/ConfigFile:393)"}},
        {"[ Graphics ]\nBPP = 8\n",
         "32",
         "player",
         "200",
         {"Error---> Section  Graphics  not found. (src/ConfigFile:169)"}},
        {"[graphics]\nBPP = 8\n",
         "32",
         "player",
         "200",
         {"Error---> Section graphics not found. (src/ConfigFile:169)"}},
        {"[Graphics\nBPP = 8\n", "32", "player", "200", {"Error---> Section Graphic not found. (src/ConfigFile:169)"}},
        {"[Graphics]\n[\nBPP = 8\n", "32", "player", "200", {}},
        {"[Graphics]\n[]\nBPP = 8\n", "32", "player", "200", {}},
        {"[Graphics]\n[Sound]\nVolume = 7\n", "32", "player", "7", {}},
        {"[Sound]\nVolume=1\n[Graphics]\nBPP=24", "24", "player", "1", {}},
        // Windows line ends read the same as ours.
        {"[Graphics]\r\nBPP = 24\r\nName = Ann\r\n", "24", "Ann", "200", {}},
        // And so do old Mac ones, a lone carriage return, even mixed.
        {"// header\r[Graphics]\rBPP = 24\rName = Ann\r", "24", "Ann", "200", {}},
        {"[Graphics]\rBPP = 24\r\r\nName = Ann\n[Sound]\r\nVolume = 3", "24", "Ann", "3", {}},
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
    // A file read whole is replaced without a copy kept aside or a word.
    ASSERT_TRUE(again.save(""));
    EXPECT_TRUE(log.lines().empty());
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.path().filename() != "tarnix.cfg";
    EXPECT_EQ(files, 0u);
}

// Every name the hall of fame's name entry takes (printable characters 32 to
// 126, at most 29 of them) is saved and read back as typed; only blanks at
// either end are lost, as for every value of the file.
TEST(ConfigRoundTrip, EveryPrintableNameReadsBackAsTyped)
{
    std::vector<std::string> names;
    for (char c = 32; c <= 126; ++c) {
        names.push_back(std::string(1, c));
        names.push_back(std::string(29, c));
        for (char d = 32; d <= 126; ++d)
            names.push_back(std::string("a") + c + d + "b");
    }
    // Blanks and slashes in every order up to six long, where "//" and
    // comments meet.
    std::vector<std::string> mixed = {""};
    for (int length = 1; length <= 6; ++length) {
        std::vector<std::string> longer;
        for (const std::string& m : mixed)
            if (int(m.size()) == length - 1)
                for (char c : {' ', '/', 'x', '='})
                    longer.push_back(m + c);
        mixed.insert(mixed.end(), longer.begin(), longer.end());
    }
    names.insert(names.end(), mixed.begin(), mixed.end());
    for (const char* n : {"Ann//Bob", "http://x", "a // b", "a //", "[Ann] // x", "// note", "x \t// y",
                          "/ / / / / / / / / / / / / / /", "a//b // c //"})
        names.push_back(n);

    TempDir dir;
    auto registerAll = [&](vemo::ConfigFile& config) {
        for (std::size_t i = 0; i < names.size(); ++i)
            config.addEntry("Highscores", "Name " + std::to_string(i), "", "");
    };
    {
        vemo::ConfigFile config(dir.file("tarnix.cfg"), GAME_HEADER);
        registerAll(config);
        for (std::size_t i = 0; i < names.size(); ++i)
            config.setString("Highscores", "Name " + std::to_string(i), names[i]);
    }
    vemo::ConfigFile again(dir.file("tarnix.cfg"), GAME_HEADER);
    registerAll(again);
    TestLog log;
    ASSERT_TRUE(again.load(""));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(again.getString("Highscores", "Name " + std::to_string(i)), vemo::trim(names[i]))
            << "'" << names[i] << "'";
    EXPECT_TRUE(log.lines().empty());
}

// A value that holds no comment-like "//" is written exactly as before, so
// files stay as they were; one that does ends with an empty comment.
TEST(ConfigSave, OnlyValuesThatLookCommentedGetAnEmptyComment)
{
    const struct {
        const char* value;
        const char* comment;
        const char* line;
    } cases[] = {
        {"Ann", "", "Name = Ann\n"},
        {"Ann//Bob", "", "Name = Ann//Bob\n"},
        {"a // b", "", "Name = a // b //\n"},
        {"//", "", "Name = // //\n"},
        {"a // b", "note", "Name = a // b // note\n"},
    };
    for (const auto& c : cases) {
        vemo::ConfigSection section("S");
        section.addEntry("Name", c.value, c.comment);
        std::ostringstream out;
        section.write(out);
        EXPECT_EQ(out.str(), std::string("[S]\n") + c.line) << c.value;
    }
}
