// The sound set-up against drivers of the test's own, handed to the game
// library as the only ones it may pick: which MIDI driver is asked for,
// which drivers the game ends up with when one fails, the volumes and the stereo setting the library is given,
// and what a sound effect hands to the mixer.
#include <gtest/gtest.h>

#include <allegro.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "main/settings.h"
#include "main/sound.h"
#include "main/test_support.h"
#include "music.h"

using namespace entrytest;

namespace {

// How the test's MIDI driver fails to start, if it does.
enum class MidiStart { Works, FailsNamingMidi, FailsNamingNoDriver };

// A digital driver that accepts everything and remembers what the mixer was
// last told for a voice, and a MIDI driver that starts or fails as the test
// says. The digital one may also refuse every start after the first.
struct FakeDrivers {
    static inline MidiStart midiStart = MidiStart::Works;
    static inline bool digiFailsAgain = false;
    static inline int digiStarts = 0;
    static inline const SAMPLE* sample = nullptr;
    static inline int volume = -1, pan = -1, frequency = -1, playmode = -1;

    static inline DIGI_DRIVER digi{};
    static inline MIDI_DRIVER midi{};
    // Under the synthesiser's id, taken only when asked for by name.
    static inline MIDI_DRIVER synthesiser{};
    static inline _DRIVER_INFO digiList[2] = {};
    static inline _DRIVER_INFO midiList[3] = {};

    static int digiDetect(int) { return TRUE; }
    static int digiInit(int, int voices)
    {
        if (digiFailsAgain && digiStarts++ > 0) {
            std::strcpy(allegro_error, "the fake card is gone");
            return -1;
        }
        digi.voices = voices;
        return 0;
    }
    static inline bool synthesiserFails = false;
    static int synthesiserInit(int input, int voices)
    {
        if (!synthesiserFails)
            return midiInit(input, voices);
        std::strcpy(allegro_error, "no patches for the fake synthesiser");
        return -1;
    }
    static int midiDetect(int) { return TRUE; }
    static int midiInit(int, int voices)
    {
        switch (midiStart) {
        case MidiStart::FailsNamingMidi: std::strcpy(allegro_error, "fake MIDI synthesiser out of order"); return -1;
        case MidiStart::FailsNamingNoDriver: std::strcpy(allegro_error, "fake synthesiser out of order"); return -1;
        case MidiStart::Works: break;
        }
        midi.voices = voices;
        return 0;
    }
    static void none(int) {}
    static void none2(int, int) {}
    static void none3(int, int, int) {}
    static int zero(int) { return 0; }
    static void initVoice(int, const SAMPLE* s) { sample = s; }
    static void setVolume(int, int v) { volume = v; }
    static void setPan(int, int p) { pan = p; }
    static void setFrequency(int, int f) { frequency = f; }
    static void loopVoice(int, int mode) { playmode = mode; }
    static _DRIVER_INFO* digiDrivers() { return digiList; }
    static _DRIVER_INFO* midiDrivers() { return midiList; }

    static void install()
    {
        digi = DIGI_DRIVER{};
        digi.id = AL_ID('T', 'D', 'I', 'G');
        digi.ascii_name = digi.name = digi.desc = "Test digital driver";
        digi.max_voices = digi.def_voices = 8;
        digi.detect = digiDetect;
        digi.init = digiInit;
        digi.exit = none;
        digi.init_voice = initVoice;
        digi.release_voice = digi.start_voice = digi.stop_voice = digi.stop_volume_ramp = digi.stop_frequency_sweep =
            digi.stop_pan_sweep = none;
        digi.loop_voice = loopVoice;
        digi.get_position = digi.get_volume = digi.get_frequency = digi.get_pan = zero;
        digi.set_position = none2;
        digi.set_volume = setVolume;
        digi.set_frequency = setFrequency;
        digi.set_pan = setPan;
        digi.ramp_volume = digi.sweep_frequency = digi.sweep_pan = none3;
        midi = MIDI_DRIVER{};
        midi.id = AL_ID('T', 'M', 'I', 'D');
        midi.ascii_name = midi.name = midi.desc = "Test MIDI driver";
        midi.max_voices = midi.def_voices = 16;
        midi.xmin = midi.xmax = -1;
        midi.detect = midiDetect;
        midi.init = midiInit;
        midi.exit = none;
        synthesiser = midi;
        synthesiser.id = MIDI_DIGMID;
        synthesiser.ascii_name = synthesiser.name = synthesiser.desc = "Test synthesiser";
        // The synthesiser's voices are the digital driver's: it asks for none of its own.
        synthesiser.max_voices = 0xFFFF;
        synthesiser.def_voices = 0;
        synthesiser.init = synthesiserInit;
        digiList[0] = {digi.id, &digi, TRUE};
        midiList[0] = {midi.id, &midi, TRUE};
        midiList[1] = {synthesiser.id, &synthesiser, FALSE};
        system_driver->digi_drivers = digiDrivers;
        system_driver->midi_drivers = midiDrivers;
        digiStarts = 0;
        sample = nullptr;
        volume = pan = frequency = playmode = -1;
    }
};

class SoundSetUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAllegroHeadless();
        openTestLog(folder.path());
        FakeDrivers::install();
        FakeDrivers::midiStart = MidiStart::Works;
        FakeDrivers::digiFailsAgain = false;
        allegro_error[0] = '\0';
        soundInstalled = midiInstalled = false;
        settings.sfxVolume = 250;
        settings.midiVolume = 250;
        settings.reverseStereo = false;
        const std::string built = std::string(TARNIX_RUNTIME_DIR) + "/data/sfx.dat";
        haveEffects = fileExists(built);
        if (haveEffects) {
            std::filesystem::create_directories(GameFolder::path("data"));
            std::filesystem::copy_file(built, GameFolder::path("data/sfx.dat"));
        }
    }
    void TearDown() override
    {
        cleanupSound();
        remove_sound();
        soundInstalled = midiInstalled = false;
        settings.sfxVolume = 250;
        settings.midiVolume = 250;
        settings.reverseStereo = false;
    }
    // Runs the set-up; the message boxes it showed, in order.
    std::string initSoundShowingBoxes()
    {
        ::testing::internal::CaptureStderr();
        initSound();
        return ::testing::internal::GetCapturedStderr();
    }
    static int warningsNaming(const std::string& text)
    {
        int n = 0;
        for (const std::string& line : logLines())
            n += line.find("Warning-> Allegro error: " + text) != std::string::npos;
        return n;
    }

    bool haveEffects = false;
    TempFolder folder;
    GameFolder gameFolder;
};

const char* const DIGITAL_BOX = "Failed to install digital sound driver.";
const char* const MIDI_BOX = "Failed to install MIDI driver.";

// Which drivers the game goes on with: a MIDI failure that says so costs the
// music only; any other failure of the first attempt costs both.
TEST_F(SoundSetUpTest, AFailureThatNamesMidiCostsTheMusicOnly)
{
    if (!haveEffects)
        GTEST_SKIP() << "the media are not built";
    struct Case {
        const char* what;
        MidiStart midiStart;
        bool digiFailsAgain;
        bool sound, midi;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"both drivers start", MidiStart::Works, false, true, true, {}},
        {"MIDI fails and says so",
         MidiStart::FailsNamingMidi,
         false,
         true,
         false,
         {"fake MIDI synthesiser out of order"}},
        {"MIDI fails and says so, then the digital driver fails too",
         MidiStart::FailsNamingMidi,
         true,
         false,
         false,
         {"fake MIDI synthesiser out of order", "the fake card is gone"}},
        {"a failure that does not name MIDI is not retried",
         MidiStart::FailsNamingNoDriver,
         false,
         false,
         false,
         {"fake synthesiser out of order"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openTestLog(folder.path());
        FakeDrivers::install();
        FakeDrivers::midiStart = c.midiStart;
        FakeDrivers::digiFailsAgain = c.digiFailsAgain;
        const std::string boxes = initSoundShowingBoxes();
        EXPECT_EQ(soundInstalled, c.sound);
        EXPECT_EQ(midiInstalled, c.midi);
        EXPECT_EQ(sfxdat != nullptr, c.sound);
        // Six voices for the effects, whatever more the card could mix.
        if (c.sound)
            EXPECT_EQ(FakeDrivers::digi.voices, 6);
        EXPECT_EQ(boxes.find(DIGITAL_BOX) != std::string::npos, !c.sound);
        EXPECT_EQ(boxes.find(MIDI_BOX) != std::string::npos, !c.midi);
        int warned = 0;
        for (const std::string& w : c.warnings)
            warned += warningsNaming(w);
        EXPECT_EQ(warned, int(c.warnings.size()));
        EXPECT_EQ(warningsNaming(""), int(c.warnings.size()));
        EXPECT_EQ(logHas("Sound driver: Test digital driver"), c.sound);
        EXPECT_EQ(logHas("MIDI driver: Test MIDI driver"), c.midi);
        EXPECT_EQ(logHas("Retrieving MIDI filenames."), c.midi);
        cleanupSound();
        EXPECT_EQ(sfxdat, nullptr);
        remove_sound();
    }
}

// The synthesiser is asked for where a patch set is at hand (the player's
// "patches", or patches.dat beside the game), and no MIDI at all where the
// patch set it would open is no regular file. A MIDI card the player names
// in allegro.cfg wins over both, unless it is the synthesiser itself.
TEST_F(SoundSetUpTest, TheSynthesiserPlaysWhereAPatchSetIsAtHand)
{
    if (!haveEffects)
        GTEST_SKIP() << "the media are not built";
    struct Case {
        const char* what;
        const char* config;  // allegro.cfg's [sound]; P stands for the patch set's name
        bool patchesBesideTheGame, patchesAFifo;
        const char* driver;  // the MIDI driver the game ends up with; null for none
        bool refused;        // "Using no patch set." said
        bool synthesiserFails = false;
    };
    const Case cases[] = {
        {"no patch set", "", false, false, "Test MIDI driver", false},
        {"patches.dat beside the game", "", true, false, "Test synthesiser", false},
        {"the player's patch set", "patches = P\n", false, false, "Test synthesiser", false},
        {"the player's patch set is a FIFO", "patches = P\n", false, true, nullptr, true},
        {"the player names another card", "midi_card = TMID\n", true, false, "Test MIDI driver", false},
        {"another card with a FIFO for a patch set", "midi_card = TMID\npatches = P\n", false, true, "Test MIDI driver",
         false},
        {"the player names the synthesiser", "midi_card = DIGI\n", false, false, "Test synthesiser", false},
        {"the synthesiser named, with a FIFO for a patch set", "midi_card = DIGI\npatches = P\n", false, true, nullptr,
         true},
        {"a synthesiser that will not start leaves the choice to the library", "patches = P\n", false, false,
         "Test MIDI driver", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        TempFolder player;
        openTestLog(folder.path());
        FakeDrivers::install();
        FakeDrivers::synthesiserFails = c.synthesiserFails;
        std::filesystem::create_directories(GameFolder::path("data"));
        std::filesystem::copy_file(std::string(TARNIX_RUNTIME_DIR) + "/data/sfx.dat", GameFolder::path("data/sfx.dat"));
        // A datafile with no object in it: the search passes over it.
        if (c.patchesBesideTheGame)
            writePacked(GameFolder::path("patches.dat"), {'A', 'L', 'L', '.', 0, 0, 0, 0});
        const std::string patches = player.file("pf.cfg");
        if (c.patchesAFifo) {
            ASSERT_EQ(mkfifo(patches.c_str(), 0644), 0);
        } else {
            writeText(patches, "# an index\n");
        }
        std::string config = std::string("[sound]\n") + c.config;
        if (const std::size_t p = config.find("= P"); p != std::string::npos)
            config.replace(p + 2, 1, patches);
        push_config_state();
        set_config_data(config.c_str(), int(config.size()));
        initSoundShowingBoxes();
        pop_config_state();
        EXPECT_EQ(midiInstalled, c.driver != nullptr);
        if (c.driver)
            EXPECT_TRUE(logHas(std::string("MIDI driver: ") + c.driver));
        EXPECT_EQ(logHas("Using no patch set."), c.refused);
        EXPECT_TRUE(logHas("Loading sound effects."));
        EXPECT_EQ(logHas("Warning-> Allegro error: no patches for the fake synthesiser"), c.synthesiserFails);
        cleanupSound();
        remove_sound();
    }
    FakeDrivers::synthesiserFails = false;
}

// The effects volume is the library's digital volume and the music volume
// its MIDI volume, with drivers and without.
TEST_F(SoundSetUpTest, EachVolumeGoesToItsOwnChannel)
{
    struct Case {
        bool drivers;
        int sfx, midi;
    };
    for (const Case& c : {Case{true, 75, 200}, Case{true, 250, 0}, Case{false, 175, 25}}) {
        SCOPED_TRACE(std::to_string(c.sfx) + "/" + std::to_string(c.midi) + (c.drivers ? "" : " without drivers"));
        if (c.drivers && !haveEffects)
            continue;
        openTestLog(folder.path());
        FakeDrivers::install();
        if (!c.drivers)
            FakeDrivers::midiStart = MidiStart::FailsNamingNoDriver;
        settings.sfxVolume = c.sfx;
        settings.midiVolume = c.midi;
        initSoundShowingBoxes();
        int digital = -1, music = -1;
        get_volume(&digital, &music);
        EXPECT_EQ(digital, c.sfx);
        EXPECT_EQ(music, c.midi);
        EXPECT_TRUE(
            logHas("Setting sound volumes. (SFX " + std::to_string(c.sfx) + ", MIDI " + std::to_string(c.midi) + ".)"));
        cleanupSound();
        remove_sound();
        FakeDrivers::midiStart = MidiStart::Works;
    }
}

// The stereo setting reaches the library's sound set-up, so a sound on the
// left is heard on the right when it is on.
TEST_F(SoundSetUpTest, ReverseStereoSwapsLeftAndRightForTheMixer)
{
    if (!haveEffects)
        GTEST_SKIP() << "the media are not built";
    struct Case {
        bool reverse;
        int pan, heard;
    };
    for (const Case& c : {Case{false, 0, 0}, Case{false, 160, 160}, Case{true, 0, 255}, Case{true, 96, 159}}) {
        SCOPED_TRACE(std::string(c.reverse ? "reversed" : "plain") + ", pan " + std::to_string(c.pan));
        openTestLog(folder.path());
        FakeDrivers::install();
        settings.reverseStereo = c.reverse;
        initSoundShowingBoxes();
        ASSERT_TRUE(soundInstalled);
        EXPECT_EQ(get_config_int("sound", "flip_pan", -1), c.reverse ? 1 : 0);
        EXPECT_TRUE(logHas(std::string("Reverse stereo signal: ") + (c.reverse ? "1" : "0")));
        playSound(5, c.pan);
        EXPECT_EQ(FakeDrivers::pan, c.heard);
        cleanupSound();
        remove_sound();
    }
}

// A sound effect is its own sample of sfx.dat, at its own pitch, played once,
// at the effects volume (which the library's digital volume scales again).
TEST_F(SoundSetUpTest, ASoundEffectIsItsSampleAtTheEffectsVolume)
{
    if (!haveEffects)
        GTEST_SKIP() << "the media are not built";
    settings.sfxVolume = 150;
    initSoundShowingBoxes();
    ASSERT_TRUE(soundInstalled);
    for (int n : {0, 7, 43}) {
        SCOPED_TRACE(n);
        FakeDrivers::sample = nullptr;
        playSound(n, PAN_CENTRE);
        const SAMPLE* s = static_cast<const SAMPLE*>(sfxdat[n].dat);
        EXPECT_EQ(FakeDrivers::sample, s);
        EXPECT_EQ(FakeDrivers::frequency, s->freq);
        EXPECT_EQ(FakeDrivers::playmode, PLAYMODE_PLAY);
        EXPECT_EQ(FakeDrivers::volume, 150 * 150 / 255);
        EXPECT_EQ(FakeDrivers::pan, PAN_CENTRE);
    }
    // At volume 0 nothing reaches the mixer.
    settings.sfxVolume = 0;
    FakeDrivers::sample = nullptr;
    playSound(7, PAN_CENTRE);
    EXPECT_EQ(FakeDrivers::sample, nullptr);
}

}  // namespace
