// The settings store: registration, lookups with their Error lines,
// conversions and resets.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "LogFile.h"
#include "support.h"

using namespace vemotest;

namespace {

using Lines = std::vector<std::string>;

// A store with a file name no test writes to (it is never saved: the tests
// point it at a temporary folder).
struct Store {
    // dir is declared first, so its folder exists before config is built on a path inside it and
    // is removed only after config's destructor has run.
    TempDir dir;
    vemo::ConfigFile config{dir.file("store.cfg"), "h"};
    Store()
    {
        // Two sections, one entry carrying a comment and one registered from a negative int, give
        // the later tests defaults, comments and an order to check.
        config.addEntry("Graphics", "BPP", 16, "depth");
        config.addEntry("Graphics", "Driver", "auto", "");
        config.addEntry("Sound", "Volume", -1, "");
    }
    // Saves under a second name in the same folder and returns those bytes, so one string compares
    // values, comments and order of the whole store.
    std::string text()
    {
        config.save(dir.file("out.cfg"));
        return readFile(dir.file("out.cfg"));
    }
};

}  // namespace

// Both int and string registration of an existing name return false; the later default does not
// replace the first, since resetEntry restores 16 and the saved comment is still "depth".
TEST(ConfigRegistration, DuplicatesAreRefusedAndTheFirstStays)
{
    Store s;
    EXPECT_FALSE(s.config.addEntry("Graphics", "BPP", 32, "other"));
    EXPECT_FALSE(s.config.addEntry("Graphics", "BPP", "8", ""));
    EXPECT_EQ(s.config.getString("Graphics", "BPP"), "16");
    s.config.setInt("Graphics", "BPP", 24);
    s.config.resetEntry("Graphics", "BPP");
    EXPECT_EQ(s.config.getInt("Graphics", "BPP"), 16);
    EXPECT_EQ(s.text(), "// h\n\n[Graphics]\nBPP = 16 // depth\nDriver = auto\n\n[Sound]\nVolume = -1\n");
}

// New sections go after every existing one, while a new entry in an existing section goes at the
// end of that section; "graphics", " Graphics" and "bpp" each count as new names.
TEST(ConfigRegistration, SectionsAppendInCreationOrderEntriesInRegistrationOrder)
{
    Store s;
    EXPECT_TRUE(s.config.addEntry("Controls", "Up", 84, ""));
    EXPECT_TRUE(s.config.addEntry("Graphics", "Windowed", 0, ""));
    // Names match exactly: case and blanks make other sections and entries.
    EXPECT_TRUE(s.config.addEntry("graphics", "BPP", 8, ""));
    EXPECT_TRUE(s.config.addEntry(" Graphics", "BPP", 15, ""));
    EXPECT_TRUE(s.config.addEntry("Graphics", "bpp", 32, ""));
    EXPECT_TRUE(s.config.addEntry("Sound", "BPP", 1, ""));
    EXPECT_EQ(s.text(), "// h\n"
                        "\n[Graphics]\nBPP = 16 // depth\nDriver = auto\nWindowed = 0\nbpp = 32\n"
                        "\n[Sound]\nVolume = -1\nBPP = 1\n"
                        "\n[Controls]\nUp = 84\n"
                        "\n[graphics]\nBPP = 8\n"
                        "\n[ Graphics]\nBPP = 15\n");
    EXPECT_EQ(s.config.getInt("graphics", "BPP"), 8);
    EXPECT_EQ(s.config.getInt(" Graphics", "BPP"), 15);
}

TEST(ConfigLookup, MissingSectionsAndEntriesGivePlaceholdersAndErrorLines)
{
    // Each run is a capture-free lambda, so it converts to a plain function pointer; lookups leave
    // their answer in result, while setters and resets leave it empty.
    struct Case {
        const char* what;
        void (*run)(vemo::ConfigFile&, std::string& result);
        const char* result;
        const char* line;
    };
    // getString answers "section n/a" or "entry n/a" and getInt answers 0; each Error line names
    // the place in ConfigFile that reports it, and resetEntry on a missing section names the
    // entry.
    const Case cases[] = {
        {"getString, no section", [](vemo::ConfigFile& c, std::string& r) { r = c.getString("Video", "BPP"); },
         "section n/a", "Error---> Section Video not found. (src/ConfigFile:123)"},
        {"getString, no entry", [](vemo::ConfigFile& c, std::string& r) { r = c.getString("Graphics", "Depth"); },
         "entry n/a", "Error---> Entry Depth not found. (src/ConfigFile:375)"},
        {"getInt, no section",
         [](vemo::ConfigFile& c, std::string& r) { r = std::to_string(c.getInt("Video", "BPP")); }, "0",
         "Error---> Section Video not found. (src/ConfigFile:151)"},
        {"getInt, no entry",
         [](vemo::ConfigFile& c, std::string& r) { r = std::to_string(c.getInt("Graphics", "Depth")); }, "0",
         "Error---> Entry Depth not found. (src/ConfigFile:375)"},
        {"setString, no section", [](vemo::ConfigFile& c, std::string&) { c.setString("Video", "BPP", "8"); }, "",
         "Error---> Section Video not found. (src/ConfigFile:169)"},
        {"setString, no entry", [](vemo::ConfigFile& c, std::string&) { c.setString("Graphics", "Depth", "8"); }, "",
         "Error---> Entry Depth not found. (src/ConfigFile:393)"},
        {"setInt, no section", [](vemo::ConfigFile& c, std::string&) { c.setInt("Video", "BPP", 8); }, "",
         "Error---> Section Video not found. (src/ConfigFile:169)"},
        {"setInt, no entry", [](vemo::ConfigFile& c, std::string&) { c.setInt("Graphics", "Depth", 8); }, "",
         "Error---> Entry Depth not found. (src/ConfigFile:393)"},
        {"resetSection, no section", [](vemo::ConfigFile& c, std::string&) { c.resetSection("Video"); }, "",
         "Error---> Section Video not found. (src/ConfigFile:206)"},
        {"resetEntry, no section names the entry",
         [](vemo::ConfigFile& c, std::string&) { c.resetEntry("Video", "BPP"); }, "",
         "Error---> Entry BPP not found. (src/ConfigFile:222)"},
        {"resetEntry, no entry", [](vemo::ConfigFile& c, std::string&) { c.resetEntry("Graphics", "Depth"); }, "",
         "Error---> Entry Depth not found. (src/ConfigFile:419)"},
    };
    // Every case also runs without a log, showing the placeholders and unchanged contents do not
    // depend on one being open.
    for (bool withLog : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withLog ? ", with a log" : ", without a log"));
            Store s;
            // The snapshot is taken before the log is installed, so the only line the log can hold
            // is the one from the call under test.
            const std::string before = s.text();
            std::unique_ptr<TestLog> log;
            if (withLog)
                log.reset(new TestLog);
            std::string result;
            c.run(s.config, result);
            EXPECT_EQ(result, c.result);
            if (withLog) {
                EXPECT_EQ(log->lines(), Lines{c.line});
            }
            // Nothing was created or changed.
            EXPECT_EQ(s.text(), before);
            // The placeholder confirms that the failed setString and setInt calls did not create a
            // "Depth" entry. This lookup comes after the log comparison, so its own Error line is
            // not counted.
            EXPECT_EQ(s.config.getString("Graphics", "Depth"), "entry n/a");
        }
    }
}

// getInt parses the way a stream reads an int: it skips leading whitespace and stops at the first
// non-digit, so "3.9" gives 3. A read that fails or overflows gives 0, as for "0x1F" or
// "2147483648".
TEST(ConfigConversion, IntegersReadAsAStreamReadsThem)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"  -7", -7},
        {" -7", -7},
        {"+5", 5},
        {"3.9", 3},
        {"0x1F", 0},
        {"", 0},
        {"entry n/a", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
        {"- 5", 0},
        {"\t\n42", 42},
    };
    for (const Case& c : cases) {
        // A default-constructed store is used, so registering from text stores it unchanged
        // whatever it holds, placeholders such as "entry n/a" included.
        vemo::ConfigFile config;
        config.addEntry("S", "N", c.text, "");
        EXPECT_EQ(config.getInt("S", "N"), c.value) << '"' << c.text << '"';
        // Reading never changes the stored text.
        EXPECT_EQ(config.getString("S", "N"), c.text);
    }
}

// Registration from an int and setInt both store plain decimal text, down to the minimum written
// as -2147483647 - 1 to avoid an out-of-range literal.
TEST(ConfigConversion, IntegersWriteAsPlainDecimal)
{
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {
        {250, "250"}, {-1, "-1"}, {0, "0"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        vemo::ConfigFile config;
        config.addEntry("S", "Registered", c.value, "");
        config.addEntry("S", "Set", "x", "");
        config.setInt("S", "Set", c.value);
        EXPECT_EQ(config.getString("S", "Registered"), c.text);
        EXPECT_EQ(config.getString("S", "Set"), c.text);
    }
}

TEST(ConfigReset, ValuesReturnToTheirRegisteredDefaults)
{
    Store s;
    // The snapshot of the store just after registration is what resetAll must bring back.
    const std::string registered = s.text();
    s.config.setInt("Graphics", "BPP", 250);
    s.config.setString("Graphics", "Driver", "x11");
    s.config.setInt("Sound", "Volume", 9);
    EXPECT_EQ(s.config.getString("Graphics", "BPP"), "250");

    // resetSection touches only the named section: the Sound value set to 9 stays.
    s.config.resetSection("Graphics");
    EXPECT_EQ(s.config.getString("Graphics", "BPP"), "16");
    EXPECT_EQ(s.config.getString("Graphics", "Driver"), "auto");
    EXPECT_EQ(s.config.getInt("Sound", "Volume"), 9);

    s.config.setString("Graphics", "Driver", "x11");
    s.config.resetEntry("Graphics", "Driver");
    EXPECT_EQ(s.config.getString("Graphics", "Driver"), "auto");

    s.config.setInt("Graphics", "BPP", 250);
    s.config.resetAll();
    // Values, comments and order are all back to what registration made.
    EXPECT_EQ(s.text(), registered);
}

// An entry writes no line end, and adds " // note" only when its comment is non-empty; an empty
// value still leaves "Name = ". The section adds its header and a newline after each entry, and
// refuses a second "BPP".
TEST(ConfigEntryAndSection, StreamWriters)
{
    std::ostringstream entry;
    vemo::ConfigEntry("Name", "v", "note").write(entry);
    EXPECT_EQ(entry.str(), "Name = v // note");
    std::ostringstream bare;
    vemo::ConfigEntry("Name", "", "").write(bare);
    EXPECT_EQ(bare.str(), "Name = ");

    vemo::ConfigSection section("Graphics");
    EXPECT_TRUE(section.addEntry("BPP", "16", ""));
    EXPECT_FALSE(section.addEntry("BPP", "32", ""));
    EXPECT_TRUE(section.addEntry("Mode", "1", "full"));
    std::ostringstream text;
    section.write(text);
    EXPECT_EQ(text.str(), "[Graphics]\nBPP = 16\nMode = 1 // full\n");
}
