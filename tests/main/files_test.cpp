// Screenshot numbering and writing, the sound-effect lookup and the sound
// set-up text, the search for a patch set that is no regular file, the
// names the library tries for its allegro.cfg, and the packfile password
// after a failed datafile load.
#include <gtest/gtest.h>

#include <allegro.h>
#include <allegro/platform/aintunix.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "file.h"
#include "libraryopens.h"
#include "main/entry.h"
#include "main/graphics.h"
#include "main/screenshot.h"
#include "main/settings.h"
#include "main/sound.h"
#include "main/test_support.h"
#include "packedfile.h"
#include "screen/pixels.h"
#include "save_failures.h"

using namespace entrytest;

namespace {

// Every screenshot test gets a headless library, a log in its own temporary folder and its own
// game folder. shot(n) is the full path under that game folder where screenshot n is expected.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAllegroHeadless();
        openTestLog(folder.path());
        // screenshotCount is global and keeps its value between tests; resetting it makes each
        // test's numbering start from 1.
        screenshotCount = 0;
    }
    static std::string shot(int n) { return GameFolder::path(screenshotName(n)); }
    TempFolder folder;
    GameFolder gameFolder;
};

}  // namespace

// Numbers are zero-padded to three digits but not cut: 1000 keeps all four.
TEST_F(ScreenshotTest, NamesHaveAtLeastThreeDigits)
{
    EXPECT_EQ(screenshotName(1), "Tarnix001.tga");
    EXPECT_EQ(screenshotName(42), "Tarnix042.tga");
    EXPECT_EQ(screenshotName(999), "Tarnix999.tga");
    EXPECT_EQ(screenshotName(1000), "Tarnix1000.tga");
}

// Trace: with no files the first call gives 1. After the reset, files 1 to 3 exist, so the search
// moves on to 4. Then 4 and 5 are written and 2 is removed, and the next name is 6, not the freed
// 2, because the search carries on from the count.
TEST_F(ScreenshotTest, NumberingSkipsExistingFilesAndNeverGoesBack)
{
    EXPECT_EQ(nextScreenshotFile(), shot(1));
    // Back to 0 so that the next call has to skip the three existing files itself.
    screenshotCount = 0;
    for (int n : {1, 2, 3})
        writeText(shot(n), "x");
    EXPECT_EQ(nextScreenshotFile(), shot(4));
    writeText(shot(4), "x");
    writeText(shot(5), "x");
    std::filesystem::remove(shot(2));
    EXPECT_EQ(nextScreenshotFile(), shot(6));
    EXPECT_EQ(screenshotCount, 6);
}

// A 64x48 picture is written and read back; the size of what comes back shows the whole bitmap was
// saved.
TEST_F(ScreenshotTest, WritesTheWholePictureAsATga)
{
    BITMAP* picture = create_bitmap_ex(32, 64, 48);
    clear_to_color(picture, makecol32(10, 200, 30));
    writeScreenshot(picture);
    destroy_bitmap(picture);
    ASSERT_TRUE(fileExists(shot(1)));
    PALETTE pal;
    // No colour conversion on load, so load_tga returns the picture as stored instead of
    // converting it to the current colour depth.
    set_color_conversion(COLORCONV_NONE);
    BITMAP* back = load_tga(shot(1).c_str(), pal);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 48);
    destroy_bitmap(back);
}

// Trace: 1 exists and 2 is a folder, so the first shot goes to 2, fails and is logged as a
// warning. The second shot does not retry 2 but takes 3, leaving the count at 3.
TEST_F(ScreenshotTest, UnwritableFileIsAWarningAndItsNumberStaysUsed)
{
    writeText(shot(1), "x");
    // A folder under the next name: exists() does not count it, writing fails.
    std::filesystem::create_directory(shot(2));
    BITMAP* picture = create_bitmap_ex(32, 8, 8);
    writeScreenshot(picture);
    EXPECT_TRUE(logHas("Unable to write screenshot " + shot(2) + "."));
    writeScreenshot(picture);
    destroy_bitmap(picture);
    EXPECT_TRUE(fileExists(shot(3)));
    EXPECT_EQ(screenshotCount, 3);
}

// soundSample takes an index into sfxdat and returns the sample only when that entry's type is
// DAT_SAMPLE. Entry 1 is DAT_DATA, entry 3 is the DAT_END marker, and -1 and 44 lie outside the
// four entries, so all of these give null.
TEST(SoundEffectLookup, OnlySamplesOfTheDatafileArePlayed)
{
    startAllegroHeadless();
    SAMPLE a{}, b{};
    int notASample = 0;
    DATAFILE data[4] = {};
    data[0].type = DAT_SAMPLE;
    data[0].dat = &a;
    data[1].type = DAT_DATA;
    data[1].dat = &notASample;
    data[2].type = DAT_SAMPLE;
    data[2].dat = &b;
    data[3].type = DAT_END;
    EXPECT_EQ(soundSample(0), nullptr);  // no datafile
    sfxdat = data;
    EXPECT_EQ(soundSample(0), &a);
    EXPECT_EQ(soundSample(2), &b);
    EXPECT_EQ(soundSample(1), nullptr);
    EXPECT_EQ(soundSample(3), nullptr);
    EXPECT_EQ(soundSample(-1), nullptr);
    EXPECT_EQ(soundSample(44), nullptr);
    // With soundInstalled false, playSound has to return without touching any sample; the check is
    // that nothing crashes.
    soundInstalled = false;
    playSound(0, 128);  // no sound installed: silently nothing
    // sfxdat points at an array on this test's stack, so it is cleared before the array goes out
    // of scope and no later test can reach it.
    sfxdat = nullptr;
}

// The [sound] section text handed to the library, with flip_pan set from the reverse-stereo
// choice.
TEST(SoundEffectLookup, StereoSettingTextForTheLibrary)
{
    EXPECT_STREQ(soundConfigText(true), "[sound]\nflip_pan = 1");
    EXPECT_STREQ(soundConfigText(false), "[sound]\nflip_pan = 0");
}

// With no back buffer, the callback still logs the switch-in and then copies nothing.
TEST(SwitchInRepaint, LeavesADestroyedBackBufferAlone)
{
    startAllegroHeadless();
    TempFolder folder;
    openTestLog(folder.path());
    screenBitmap = create_bitmap_ex(32, 16, 16);
    destroyScreenBitmap();
    EXPECT_EQ(screenBitmap, nullptr);
    switchInCallback();  // after the shut-down destroyed it: nothing to copy
    EXPECT_TRUE(logHas("Info----> Switch-in detected. Restoring screen bitmap."));
}

// Back in front, the player sees the back buffer again, every pixel of it.
TEST(SwitchInRepaint, CopiesTheWholeBackBufferOntoTheScreen)
{
    startAllegroHeadless();
    TempFolder folder;
    openTestLog(folder.path());
    FakeScreen fakeScreen;
    fakeScreen.install();
    // The screen starts magenta, so any pixel the callback leaves uncopied differs from the back
    // buffer.
    clear_to_color(screen, makecol32(200, 0, 200));
    screenBitmap = create_bitmap_ex(32, 640, 480);
    // Red and green come from x and y modulo 256, and blue from x / 256 (1, 81 or 161). For
    // example, (300, 10) is (44, 10, 81), so columns 256 apart still differ and a sideways-shifted
    // copy is caught.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            putpixel(screenBitmap, x, y, makecol32(x % 256, y % 256, (x / 256) * 80 + 1));

    switchInCallback();

    EXPECT_EQ(pixelsDiffering(screen, screenBitmap), 0);
    fakeScreen.restore();
    destroyScreenBitmap();
}

TEST(SoundSetUp, WithoutADriverTheGameGoesOnSilentlyAfterTwoWarnings)
{
    startAllegroHeadless();
    TempFolder folder;
    openTestLog(folder.path());
    // These values show up in the log as "Reverse stereo signal: 1" and "SFX 0, MIDI 250", proving
    // the set-up read them.
    settings.reverseStereo = true;
    settings.sfxVolume = 0;
    settings.midiVolume = 250;
    ::testing::internal::CaptureStderr();
    // With no driver, the set-up's warnings to the player end up on stderr here; capturing them
    // lets their text and order be checked.
    initSound();
    const std::string boxes = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(soundInstalled);
    EXPECT_FALSE(midiInstalled);
    EXPECT_EQ(sfxdat, nullptr);
    const std::vector<std::string> expected = {
        "Info----> Initialising sound.", "Info----> Reverse stereo signal: 1",
        "Info----> Reserving voices.",   "Info----> Installing digital sound and MIDI drivers.",
        "Warning-> Allegro error: ",     "Info----> Setting sound volumes. (SFX 0, MIDI 250.)",
    };
    const std::vector<std::string> lines = logLines();
    // An ordered search: at only moves forward, so each expected line must come at or after the
    // previous match. Once one is missing, at reaches the end and every later expectation fails
    // too.
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at].find(want) == std::string::npos)
            ++at;
        EXPECT_LT(at, lines.size()) << "missing or out of order: " << want;
    }
    const size_t digital = boxes.find("Failed to install digital sound driver.");
    const size_t midi = boxes.find("Failed to install MIDI driver.");
    ASSERT_NE(digital, std::string::npos);
    ASSERT_NE(midi, std::string::npos);
    // The digital driver's warning has to come before the MIDI driver's.
    EXPECT_LT(digital, midi);
    cleanupSound();
    EXPECT_TRUE(logHas("Info----> Cleanup sound."));
    // settings is global, so reverseStereo and sfxVolume are put back for the tests that run later
    // in the process.
    settings.reverseStereo = false;
    settings.sfxVolume = 250;
}

namespace {

// The library's X system driver, as far as the patch-set search asks it:
// the executable stands in the test's game folder, and the user's and the
// system's folders are searched by the library's own Unix search. The
// headless system driver of the tests has neither.
class SystemDriverAsOnX {
public:
    // Copies the whole driver struct so the destructor can put back both replaced hooks at once.
    // Copying the guard is deleted, so only one object restores the saved driver.
    SystemDriverAsOnX() : saved_(*system_driver)
    {
        system_driver->get_executable_name = executableName;
        system_driver->find_resource = _unix_find_resource;
    }
    ~SystemDriverAsOnX() { *system_driver = saved_; }
    SystemDriverAsOnX(const SystemDriverAsOnX&) = delete;
    SystemDriverAsOnX& operator=(const SystemDriverAsOnX&) = delete;

private:
    // The executable is named "tarnix" inside the test's game folder, so the library takes that
    // folder as the executable's. ustrzcpy cuts the name to the caller's buffer size.
    static void executableName(char* out, int size) { ustrzcpy(out, size, GameFolder::path("tarnix").c_str()); }
    SYSTEM_DRIVER saved_;
};

// A datafile as the library writes it, holding text objects by name.
void writeDatafile(const std::string& path, const std::vector<std::string>& names)
{
    // For each name it writes a DAT_NAME property (12-byte header, then the name) and a DATA
    // object whose two size words are equal, followed by the text. For example, "default_cfg" adds
    // 12 + 11 bytes of property and 12 + 11 bytes of object.
    std::vector<unsigned char> out;
    auto put32 = [&out](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<unsigned char>(v >> shift));
    };
    put32(DAT_MAGIC);
    put32(uint32_t(names.size()));
    for (const std::string& name : names) {
        put32(DAT_PROPERTY);
        put32(DAT_NAME);
        put32(uint32_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        put32(DAT_ID('D', 'A', 'T', 'A'));
        const std::string text = "# an index\n";
        put32(uint32_t(text.size()));
        put32(uint32_t(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    }
    writePacked(path, out);
}

// A folder below `dir` named in exactly `length` bytes, of parts short
// enough for any file system: the names the library cuts.
std::string folderOfLength(std::string dir, std::size_t length)
{
    // Adds '/' plus up to 100 'd's until the path reaches `length`, and the last part takes
    // exactly the remainder. From 20 bytes to 250: +101 gives 121, +101 gives 222, then '/' and 27
    // 'd's give 250.
    while (dir.size() < length)
        dir += "/" + std::string(std::min<std::size_t>(100, length - dir.size() - 1), 'd');
    return dir;
}

// The environment variables the search reads, put back when done.
class SearchVariables {
public:
    // Only variables that are set at construction are saved. The destructor unsets all three
    // before putting those back, so one that was unset stays unset; it also drops any config
    // override a test installed.
    SearchVariables()
    {
        for (const char* v : NAMES)
            if (const char* value = std::getenv(v))
                saved_.emplace_back(v, value);
    }
    ~SearchVariables()
    {
        override_config_file(nullptr);
        for (const char* v : NAMES)
            unsetenv(v);
        for (const auto& [v, value] : saved_)
            setenv(v.c_str(), value.c_str(), 1);
    }

private:
    static constexpr const char* NAMES[] = {"HOME", "ALLEGRO", "ULTRADIR"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace

// The game's copy of the library's patch-set search ends where the library's
// own find_allegro_resource ends, on every layout of regular files and
// folders: G is the game's folder, H the home folder, A and U the folders of
// the ALLEGRO and ULTRADIR variables. /etc and /usr/share/allegro are left
// out: a test may not write there.
TEST(SoundSetUp, ThePatchSetSearchEndsWhereTheLibrarysOwnSearchEnds)
{
    startAllegroHeadless();
    enum Kind { Text, Folder, Datafile };
    struct File {
        const char* path;
        Kind kind;
        std::vector<std::string> objects = {};  // of a datafile
    };
    struct Case {
        const char* what;
        const char* setting;  // "patches" in allegro.cfg; null for none
        std::vector<File> files;
        const char* home = "H";  // "" for a set but empty HOME, null for none
        const char* allegro = "A";
    };
    // M and N are 1014-byte folders, so "/patches." brings a name to 1023 bytes, 1024 with its
    // terminating zero, which is where "patches.dat" is expected to be cut.
    const Case cases[] = {
        {"no patch set anywhere", nullptr, {}},
        {"patches.dat beside the game", nullptr, {{"G/patches.dat", Datafile, {"default_cfg"}}}},
        {"patches.dat without an index, then midi/default.cfg",
         nullptr,
         {{"G/patches.dat", Datafile, {"other"}}, {"G/midi/default.cfg", Text}}},
        {"a folder where an index would be is passed over",
         nullptr,
         {{"G/default.cfg", Folder}, {"G/patches.dat", Folder}, {"A/default.cfg", Text}}},
        {"the ULTRADIR folder", nullptr, {{"U/default.cfg", Text}}},
        {"a name the library tries only inside a datafile is passed over",
         nullptr,
         {{"G/default_cfg", Text}, {"A/default.cfg", Text}}},
        {"patches.dat in the home folder", nullptr, {{"H/patches.dat", Datafile, {"default_cfg"}}}},
        {"only the first patches.dat of the system's folders is looked into",
         nullptr,
         {{"H/patches.dat", Datafile, {"other"}}}},
        {"a bare name beside the game", "pf.cfg", {{"G/pf.cfg", Text}, {"G/default.cfg", Text}}},
        {"a bare name inside patches.dat", "pf.cfg", {{"G/patches.dat", Datafile, {"pf_cfg", "default_cfg"}}}},
        {"a bare name in the home folder", "pf.cfg", {{"H/pf.cfg", Text}}},
        {"a bare name as a hidden rc file of the home folder", "pf.cfg", {{"H/.pfrc", Text}}},
        {"a hidden bare name is not seen", ".pf.cfg", {{"G/.pf.cfg", Text}}},
        {"a bare name inside the home folder's patches.dat", "pf.cfg", {{"H/patches.dat", Datafile, {"pf_cfg"}}}},
        {"a name ending in .dat holds the index", "pf.dat", {{"A/pf.dat", Datafile, {"default_cfg"}}}},
        {"a name ending in .dat beside a patches.dat", "pf.dat", {{"G/patches.dat", Datafile, {"pf_dat"}}}},
        {"a path", "G/sub/pf.cfg", {{"G/sub/pf.cfg", Text}, {"G/default.cfg", Text}}},
        {"a path that is a folder", "G/sub", {{"G/sub", Folder}, {"G/default.cfg", Text}}},
        {"a path to a datafile with the index", "G/sub/pf.dat", {{"G/sub/pf.dat", Datafile, {"default_cfg"}}}},
        {"a path to a datafile without it", "G/sub/pf.dat", {{"G/sub/pf.dat", Datafile, {"other"}}}},
        {"a folder path", "G/sub/", {{"G/sub/midi/default.cfg", Text}}},
        {"a folder path holding patches.dat", "G/sub/", {{"G/sub/patches.dat", Datafile, {"default_cfg"}}}},
        {"a name with # for an object", "G/p.dat#inner", {{"G/p.dat", Datafile, {"inner"}}}},
        {"a name with # in a folder name", "G/p#q/pf.cfg", {{"G/p", Folder}, {"G/p#q/pf.cfg", Text}}},
        {"a name with # and nothing before it", "G/y#z", {{"G/y#z", Text}}},
        {"a folder path into a datafile", "G/p.dat#", {{"G/p.dat", Datafile, {"default_cfg"}}}},
        {"HOME set but empty", "pf.cfg", {{"C/pf.cfg", Text}}, ""},
        {"HOME not set", "pf.cfg", {{"H/pf.cfg", Text}}, nullptr},
        {"ALLEGRO set but empty", nullptr, {{"A/default.cfg", Text}}, "H", ""},
        // L is a folder named in as many bytes as the library copies of a
        // variable, M and N folders that leave room for nine bytes of a name.
        {"ALLEGRO cut where the library cuts it", nullptr, {{"L/more/default.cfg", Text}}, "H", "L/more"},
        {"ALLEGRO cut before the slash the library adds", nullptr, {{"Lx", Text}}, "H", "Lx"},
        {"ALLEGRO kept whole up to where the library cuts it", nullptr, {{"K/p", Text}}, "H", "L"},
        {"a name in ALLEGRO's folder cut where the library cuts it",
         nullptr,
         {{"M/patches.", Text}, {"M/default.cfg", Text}},
         "H",
         "M"},
        {"a name in ULTRADIR's folder cut where the library cuts it",
         nullptr,
         {{"N/patches.", Text}, {"N/default.cfg", Text}},
         "H",
         ""},
    };
    SearchVariables variables;
    // Each case gets fresh temporary folders, a fresh game folder and a fresh driver guard, so one
    // case's files cannot affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        SystemDriverAsOnX driver;
        TempFolder home, allegro, ultra, current;
        const std::string gameDir = vemo::getPath(GameFolder::path("tarnix"));
        // place turns a case's two-character prefix into a real path, and a string with no known
        // prefix, such as a bare setting, stays as it is. The first key that matches wins.
        auto place = [&](std::string p) {
            for (const auto& [key, dir] : {std::pair<std::string, std::string>{"G/", gameDir},
                                           {"H/", home.path() + "/"},
                                           {"A/", allegro.path() + "/"},
                                           {"U/", ultra.path() + "/"},
                                           {"C/", current.path() + "/"},
                                           {"L/", folderOfLength(allegro.path(), 1022) + "/"},
                                           {"Lx", folderOfLength(allegro.path(), 1022) + "x"},
                                           {"K/", folderOfLength(allegro.path(), 1021) + "/"},
                                           {"M/", folderOfLength(allegro.path(), 1014) + "/"},
                                           {"N/", folderOfLength(ultra.path(), 1014) + "/"}})
                if (p.compare(0, 2, key) == 0)
                    return dir + p.substr(2);
            return p;
        };
        for (const File& f : c.files) {
            const std::string path = place(f.path);
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            if (f.kind == Folder)
                std::filesystem::create_directories(path);
            if (f.kind == Text)
                writeText(path, "# an index\n");
            if (f.kind == Datafile)
                writeDatafile(path, f.objects);
        }
        if (c.home)
            setenv("HOME", c.home[0] ? home.path().c_str() : "", 1);
        else
            unsetenv("HOME");
        // The added slash lets a bare letter match its "X/" key and is then dropped. "L" becomes
        // the 1022-byte folder, "Lx" that folder plus "x", and "" gives "/" and so an empty
        // ALLEGRO.
        const std::string allegroValue = c.allegro[0] ? place(c.allegro + std::string("/")) : "/";
        setenv("ALLEGRO", allegroValue.substr(0, allegroValue.size() - 1).c_str(), 1);
        // ULTRADIR points at the long N folder only in a case whose first file lies there;
        // otherwise it points at the case's own folder.
        const bool longUltra = !c.files.empty() && c.files[0].path[0] == 'N';
        setenv("ULTRADIR", longUltra ? place("N/").c_str() : ultra.path().c_str(), 1);
        // With no setting, the [sound] section has no "patches" entry; the text is installed with
        // override_config_data in place of a config file.
        const std::string config = c.setting ? "[sound]\npatches = " + place(c.setting) + "\n" : "[sound]\n";
        override_config_data(config.c_str(), int(config.size()));
        const std::string setting = c.setting ? place(c.setting) : "";
        EXPECT_EQ(savetest::runChild({false, -1, 10},
                                     [&] {
                                         // A fresh, empty current folder where relative lookups
                                         // land; the "HOME set but empty" case places its file
                                         // there.
                                         if (chdir(current.path().c_str()) != 0)
                                             return 2;
                                         char library[1024] = "";
                                         // The library's own search with the game's arguments: the
                                         // setting as name, no extension, patches.dat as datafile,
                                         // default.cfg as object name, ULTRADIR as variable and
                                         // midi as subfolder. A nonzero return counts as nothing
                                         // found and becomes an empty string.
                                         if (find_allegro_resource(library, c.setting ? setting.c_str() : nullptr,
                                                                   nullptr, "patches.dat", "default.cfg", "ULTRADIR",
                                                                   "midi", sizeof library) != 0)
                                             library[0] = 0;
                                         const PatchSet set = searchPatchSet();
                                         const std::string& ours = set.found;
                                         // Passes only when both searches end on the same file and
                                         // the game met no unusable file on the way; otherwise
                                         // both results are printed for the report.
                                         if (ours == library && !set.unusable)
                                             return 0;
                                         std::fprintf(stderr, "ours '%s', the library's '%s', stopped at '%s'\n",
                                                      ours.c_str(), library, set.unusable.file.c_str());
                                         return 1;
                                     }),
                  0);
    }
}

// Where the library's synthesiser would open a FIFO (or another file that is
// no regular file) in its search for a patch set, and where a usable one ends
// that search first. G is the game's folder, H the home folder, A the ALLEGRO
// variable's folder; a link points to a file in a folder of its own.
TEST(SoundSetUp, APatchSetThatIsNoRegularFileIsFoundWhereTheLibraryWouldOpenIt)
{
    startAllegroHeadless();
    // 1100 bytes of 'a' put the '#' beyond what the library copies of a name, so the setting
    // counts as one plain file name, and that name is expected back.
    const std::string longSetting = "G/" + std::string(1100, 'a') + "#x";
    enum Kind { Fifo, Text, LinkToFifo, LinkToText, Folder };
    struct File {
        const char* path;
        Kind kind;
    };
    struct Case {
        const char* what;
        const char* setting;  // "patches" in allegro.cfg; null for none
        std::vector<File> files;
        const char* expected;  // "" for none
    };
    const Case cases[] = {
        {"patches.dat beside the game", nullptr, {{"G/patches.dat", Fifo}}, "G/patches.dat"},
        {"the setting's file beside the game", "pf.dat", {{"G/pf.dat", Fifo}, {"G/patches.dat", Text}}, "G/pf.dat"},
        {"the setting's object inside patches.dat", "pf.dat", {{"G/patches.dat", Fifo}}, "G/patches.dat"},
        {"the setting as a path", "G/sub/pf.dat", {{"G/sub/pf.dat", Fifo}}, "G/sub/pf.dat"},
        {"the setting as an object of a datafile", "G/sub/p.dat#default_cfg", {{"G/sub/p.dat", Fifo}}, "G/sub/p.dat"},
        {"the setting as a folder", "G/sub/", {{"G/sub/default.cfg", Fifo}}, "G/sub/default.cfg"},
        {"midi/default.cfg after a patches.dat that holds no index",
         nullptr,
         {{"G/patches.dat", Text}, {"G/midi/default.cfg", Fifo}},
         "G/midi/default.cfg"},
        {"the ALLEGRO variable's folder", nullptr, {{"A/default.cfg", Fifo}}, "A/default.cfg"},
        {"the home folder", nullptr, {{"H/patches.dat", Fifo}}, "H/patches.dat"},
        {"the setting's file in the home folder", "pf.dat", {{"H/pf.dat", Fifo}}, "H/pf.dat"},
        {"a link to a FIFO", nullptr, {{"G/patches.dat", LinkToFifo}}, "G/patches.dat"},
        {"an index beside the game ends the search", nullptr, {{"G/default.cfg", Text}, {"H/patches.dat", Fifo}}, ""},
        {"a link to an index ends it too", nullptr, {{"G/default.cfg", LinkToText}, {"H/patches.dat", Fifo}}, ""},
        {"the setting as a path ends it", "G/sub/pf.cfg", {{"G/sub/pf.cfg", Text}, {"G/patches.dat", Fifo}}, ""},
        {"no patch set anywhere", nullptr, {}, ""},
        {"a folder where the search looks is passed over",
         nullptr,
         {{"G/default.cfg", Folder}, {"G/patches.dat", Folder}, {"H/patches.dat", Fifo}},
         "H/patches.dat"},
        {"a setting with # that is a FIFO with nothing before the #", "G/y#z", {{"G/y#z", Fifo}}, "G/y#z"},
        {"a setting whose first # the library does not copy", longSetting.c_str(), {}, longSetting.c_str()},
        {"a FIFO before the # of the setting", "G/p#q/pf.cfg", {{"G/p", Fifo}, {"G/p#q/pf.cfg", Text}}, "G/p"},
        {"a folder before the # of the setting",
         "G/p#q/pf.cfg",
         {{"G/p", Folder}, {"G/p#q/pf.cfg", Text}, {"G/patches.dat", Fifo}},
         ""},
        {"only the first patches.dat of the home and system folders is opened", nullptr, {{"H/patches.dat", Text}}, ""},
    };
    // The three variables are saved here and put back at the end, as SearchVariables does in the
    // other tests.
    const char* const variables[] = {"HOME", "ALLEGRO", "ULTRADIR"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* v : variables) {
        if (const char* value = std::getenv(v))
            saved.emplace_back(v, value);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        SystemDriverAsOnX driver;
        TempFolder home, allegro, elsewhere;
        const std::string gameDir = vemo::getPath(GameFolder::path("tarnix"));
        auto place = [&](std::string p) {
            for (const auto& [key, dir] : {std::pair<std::string, std::string>{"G/", gameDir},
                                           {"H/", home.path() + "/"},
                                           {"A/", allegro.path() + "/"}})
                if (p.compare(0, 2, key) == 0)
                    return dir + p.substr(2);
            return p;
        };
        // HOME and ALLEGRO point at this case's empty folders and ULTRADIR is unset, so only files
        // the case places can be found.
        setenv("HOME", home.path().c_str(), 1);
        setenv("ALLEGRO", allegro.path().c_str(), 1);
        unsetenv("ULTRADIR");
        for (const File& f : c.files) {
            const std::string path = place(f.path);
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            // For a link, the real file goes into the separate folder and the searched name
            // becomes a symlink to it.
            const std::string target = f.kind == LinkToFifo || f.kind == LinkToText ? elsewhere.file("target") : path;
            if (f.kind == Folder)
                std::filesystem::create_directories(path);
            else if (f.kind == Fifo || f.kind == LinkToFifo)
                ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
            else
                writeText(target, "# no patches\n");
            if (target != path)
                std::filesystem::create_symlink(target, path);
        }
        const std::string config = c.setting ? "[sound]\npatches = " + place(c.setting) + "\n" : "[sound]\n";
        override_config_data(config.c_str(), int(config.size()));
        // An empty expectation means the search is to report no unusable file at all.
        const std::string expected = c.expected[0] ? place(c.expected) : "";
        // The search must never open what it finds: that would wait for ever.
        EXPECT_EQ(savetest::runChild({false, -1, 10},
                                     [&] {
                                         // Only the first file found that is no regular file is
                                         // compared; the patch set found is not checked here.
                                         const std::string found = searchPatchSet().unusable.file;
                                         if (found == expected)
                                             return 0;
                                         std::fprintf(stderr, "found '%s'\n", found.c_str());
                                         return 1;
                                     }),
                  0)
            << "expected '" << expected << "'; -1: the search hung";
    }
    // The same clean-up SearchVariables does: drop the config override, unset all three variables,
    // then restore the saved ones.
    override_config_file(nullptr);
    for (const char* v : variables)
        unsetenv(v);
    for (const auto& [v, value] : saved)
        setenv(v.c_str(), value.c_str(), 1);
}

// The library names files in the home folder in 256 bytes: a long HOME cuts
// "patches.dat" short, and a FIFO under the cut name is the one it opens.
TEST(SoundSetUp, ALongHomeIsCutWhereTheLibraryCutsIt)
{
    startAllegroHeadless();
    GameFolder game;
    SystemDriverAsOnX driver;
    TempFolder root;
    // The home folder is padded to exactly 250 bytes: root, '/', then 250 minus root's size minus
    // 1 letters 'h'.
    const std::string home = root.path() + "/" + std::string(250 - root.path().size() - 1, 'h');
    ASSERT_EQ(home.size(), 250u);
    std::filesystem::create_directories(home);
    // 250 bytes of HOME plus "/patc" make 255, or 256 with the terminating zero, so "patches.dat"
    // is cut to "patc" and a FIFO under that name is the one to report.
    ASSERT_EQ(mkfifo((home + "/patc").c_str(), 0644), 0);
    const char* saved = std::getenv("HOME");
    const std::string savedHome = saved ? saved : "";
    setenv("HOME", home.c_str(), 1);
    unsetenv("ALLEGRO");
    unsetenv("ULTRADIR");
    const std::string config = "[sound]\n";
    override_config_data(config.c_str(), int(config.size()));
    EXPECT_EQ(
        savetest::runChild({false, -1, 10}, [&] { return searchPatchSet().unusable.file == home + "/patc" ? 0 : 1; }),
        0);
    override_config_file(nullptr);
    // HOME is put back only if it was set before the test.
    if (saved)
        setenv("HOME", savedHome.c_str(), 1);
}

// The first of the names the game checks before the library starts that is
// a file is the allegro.cfg the library's own search reads: G is the game's
// folder, A the ALLEGRO variable's, H the home folder. L is a folder named
// in exactly as many bytes as the library copies of ALLEGRO, and M one
// whose name with "/allegro.cfg" runs past what the library holds of a name.
TEST(StartUp, TheAllegroCfgChecksNameWhatTheLibraryReads)
{
    startAllegroHeadless();
    struct Case {
        const char* what;
        std::vector<const char*> files;
        const char* allegro = "A";  // null for none
    };
    // M is 1013 bytes, so "M/allegro.c" comes to 1023 bytes, 1024 with its terminating zero, which
    // is where "allegro.cfg" is expected to be cut.
    const Case cases[] = {
        {"none anywhere", {}},
        {"beside the game", {"G/allegro.cfg", "A/allegro.cfg", "H/allegro.cfg"}},
        {"a datafile object's name in a plain folder is no allegro.cfg", {"G/allegro_cfg", "A/allegro_cfg"}},
        {"in an ALLEGRO folder named with #", {"A/p/keep", "A/p#q/allegro.cfg"}, "A/p#q"},
        {"in ALLEGRO's folder", {"A/allegro.cfg", "H/allegro.cfg"}},
        {"in ALLEGRO's folder named with its slash", {"A/allegro.cfg"}, "A/"},
        {"in the home folder", {"H/allegro.cfg", "H/.allegrorc"}},
        {"as the home folder's rc file", {"H/.allegrorc"}},
        {"ALLEGRO not set", {"A/allegro.cfg", "H/.allegrorc"}, nullptr},
        {"ALLEGRO cut where the library cuts it", {"L/allegro.cfg"}, "L/more"},
        {"ALLEGRO cut before the slash the library adds", {"Lx"}, "Lx"},
        {"ALLEGRO kept whole up to where the library cuts it", {"K/a"}, "L"},
        {"ALLEGRO's allegro.cfg cut where the library cuts it", {"M/allegro.cfg", "M/allegro.c"}, "M"},
    };
    SearchVariables variables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        SystemDriverAsOnX driver;
        TempFolder home, allegro, current;
        const std::string gameDir = vemo::getPath(GameFolder::path("tarnix"));
        // Keys are compared over their own length and tried in order, so "Lx" has to come before
        // "L", or "Lx" would be read as L followed by x. G drops the game folder's trailing slash
        // because the case paths carry their own.
        auto place = [&](std::string p) {
            for (const auto& [key, dir] :
                 {std::pair<std::string, std::string>{"G", gameDir.substr(0, gameDir.size() - 1)},
                  {"H", home.path()},
                  {"A", allegro.path()},
                  {"Lx", folderOfLength(allegro.path(), 1022) + "x"},
                  {"L", folderOfLength(allegro.path(), 1022)},
                  {"K", folderOfLength(allegro.path(), 1021)},
                  {"M", folderOfLength(allegro.path(), 1013)}})
                if (p.compare(0, key.size(), key) == 0)
                    return dir + p.substr(key.size());
            return p;
        };
        for (const char* f : c.files) {
            const std::string path = place(f);
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            writeText(path, "[system]\n");
        }
        // Unlike the patch-set cases, HOME always points at the case's folder; only ALLEGRO
        // varies.
        setenv("HOME", home.path().c_str(), 1);
        if (c.allegro)
            setenv("ALLEGRO", place(c.allegro).c_str(), 1);
        else
            unsetenv("ALLEGRO");
        EXPECT_EQ(savetest::runChild({false, -1, 10},
                                     [&] {
                                         if (chdir(current.path().c_str()) != 0)
                                             return 2;
                                         char library[1024] = "";
                                         if (find_allegro_resource(library, "allegro.cfg", nullptr, nullptr, nullptr,
                                                                   nullptr, nullptr, sizeof library) != 0)
                                             library[0] = 0;
                                         std::string ours;
                                         // The game's choice is the first of its names that is a
                                         // regular file, compared with the file the library's own
                                         // search picks.
                                         for (const std::string& name : libraryConfigNames())
                                             if (ours.empty() && std::filesystem::is_regular_file(name))
                                                 ours = name;
                                         if (ours == library)
                                             return 0;
                                         std::fprintf(stderr, "ours '%s', the library's '%s'\n", ours.c_str(), library);
                                         return 1;
                                     }),
                  0);
    }
}
