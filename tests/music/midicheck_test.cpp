// The check a tune passes before the library's player gets it: every way a
// track can run past its end is refused, the game's own tunes pass, and the
// music unit with the real loader leaves a broken tune or a FIFO out of a
// folder of good ones.
#include <gtest/gtest.h>

#include <allegro.h>

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "bytereader.h"
#include "main/settings.h"
#include "platform/platform.h"
#include "main/test_support.h"
#include "midicheck.h"
#include "music.h"
#include "save_failures.h"

using namespace entrytest;
using Bytes = std::vector<unsigned char>;

namespace {

Bytes be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

Bytes header(int tracks, int headerLength = 6, int format = 1, int division = 96)
{
    Bytes h = {'M', 'T', 'h', 'd'};
    for (uint8_t b : be32(uint32_t(headerLength)))
        h.push_back(b);
    for (int v : {format, tracks, division}) {
        h.push_back(uint8_t(v >> 8));
        h.push_back(uint8_t(v));
    }
    for (int i = 6; i < headerLength; ++i)
        h.push_back(0);
    return h;
}

Bytes track(const Bytes& events, int lengthChange = 0)
{
    Bytes t = {'M', 'T', 'r', 'k'};
    for (uint8_t b : be32(uint32_t(int(events.size()) + lengthChange)))
        t.push_back(b);
    t.insert(t.end(), events.begin(), events.end());
    return t;
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

const Bytes END = {0x00, 0xff, 0x2f, 0x00};
// A note on and off, the off by running status, a tempo and a sysex.
const Bytes NOTES = {0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, 0x00, 0xc0, 0x05, 0x00, 0x90,
                     0x3c, 0x64, 0x81, 0x00, 0x3c, 0x00, 0x00, 0xf0, 0x02, 0x7e, 0xf7};
// Every kind of channel message with its own count of data bytes: note off,
// note on, key pressure and controller take two, programme change and
// channel pressure one (channel pressure again by running status), pitch
// bend two.
const Bytes CHANNEL_MESSAGES = {0x00, 0x80, 0x3c, 0x00, 0x00, 0x90, 0x3c, 0x64, 0x00, 0xa0, 0x3c, 0x20, 0x00, 0xb0,
                                0x07, 0x64, 0x00, 0xc0, 0x05, 0x00, 0xd0, 0x40, 0x00, 0x30, 0x00, 0xe0, 0x00, 0x40};

bool sound(const Bytes& b) { return midicheck::midiIsSound(b.data(), b.size()); }

}  // namespace

// Under both checks of outside input: a read that would pass the end of the
// bytes fails and takes nothing, so the next read still starts where it did.
TEST(ByteReaderBounds, AReadPastTheEndFailsAndMovesNothing)
{
    struct Case {
        const char* what;
        std::size_t needs;  // bytes the read takes
        std::function<bool(ByteReader&)> read;
    };
    uint32_t v = 0;
    ByteReader sub(nullptr, 0);
    const Case cases[] = {
        {"byte", 1, [&](ByteReader& r) { return r.byte(v); }},
        {"be16", 2, [&](ByteReader& r) { return r.be16(v); }},
        {"be32", 4, [&](ByteReader& r) { return r.be32(v); }},
        {"le32", 4, [&](ByteReader& r) { return r.le32(v); }},
        {"tag", 4, [&](ByteReader& r) { return r.tag("\x81\x82\x83\x84"); }},
        {"skip", 3, [&](ByteReader& r) { return r.skip(3); }},
        {"sub", 3, [&](ByteReader& r) { return r.sub(3, sub); }},
    };
    const unsigned char bytes[] = {0x81, 0x82, 0x83, 0x84};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteReader whole(bytes, c.needs);
        EXPECT_TRUE(c.read(whole));
        EXPECT_TRUE(whole.atEnd());
        ByteReader shortOfOne(bytes, c.needs - 1);
        EXPECT_FALSE(c.read(shortOfOne));
        EXPECT_EQ(shortOfOne.left(), c.needs - 1);
    }
}

TEST(MidiCheck, WellFormedTunesPass)
{
    EXPECT_TRUE(sound(cat({header(1), track(cat({NOTES, END}))})));
    EXPECT_TRUE(sound(cat({header(2), track(END), track(cat({NOTES, END}))})));
    EXPECT_TRUE(sound(cat({header(1), track(cat({CHANNEL_MESSAGES, END}))})));
    // A sysex in its escaped form, and a tempo of its lowest byte alone.
    EXPECT_TRUE(sound(cat({header(1), track({0x00, 0xf7, 0x01, 0x7e, 0x00, 0xff, 0x2f, 0x00})})));
    EXPECT_TRUE(sound(cat({header(1), track({0x00, 0xff, 0x51, 0x03, 0, 0, 1, 0x00, 0xff, 0x2f, 0x00})})));
    Bytes mostTracks = header(MIDI_TRACKS);
    for (int i = 0; i < MIDI_TRACKS; ++i)
        mostTracks = cat({mostTracks, track(END)});
    EXPECT_TRUE(sound(mostTracks));
    // Bytes after End-of-Track are never read.
    EXPECT_TRUE(sound(cat({header(1), track(cat({END, {0x12, 0x34}}))})));
    // Numbers of four bytes, the longest a file may hold: the largest delta
    // time, and a text of 2^21 bytes, the shortest length that needs four.
    EXPECT_TRUE(sound(cat({header(1), track({0xff, 0xff, 0xff, 0x7f, 0xff, 0x2f, 0x00})})));
    Bytes longText = {0x00, 0xff, 0x01, 0x81, 0x80, 0x80, 0x00};
    longText.resize(longText.size() + (std::size_t(1) << 21), 'a');
    EXPECT_TRUE(sound(cat({header(1), track(cat({longText, END}))})));
}

TEST(MidiCheck, TracksThatRunPastTheirEndAreRefused)
{
    const Bytes good = cat({header(1), track(cat({NOTES, END}))});
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(sound(Bytes(good.begin(), good.begin() + long(n)))) << n;
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"no End-of-Track", cat({header(1), track(NOTES)})},
        {"End-of-Track in the second track only", cat({header(2), track(NOTES), track(END)})},
        {"a track longer than the file", cat({header(1), track(cat({NOTES, END}), 1)})},
        {"End-of-Track beyond the track's length", cat({header(1), track(cat({NOTES, END}), -1), {0}})},
        {"fewer tracks than announced", cat({header(3), track(END), track(END)})},
        {"no tracks", cat({header(0)})},
        {"more tracks than the player holds", cat({header(33), track(END)})},
        {"a header of another length", cat({header(1, 8), track(END)})},
        {"format 2", cat({header(1, 6, 2), track(END)})},
        {"division 0", cat({header(1, 6, 1, 0), track(END)})},
        {"another chunk where a track belongs", cat({header(1), {'X', 'T', 'r', 'k', 0, 0, 0, 4}, END})},
        {"a meta length past the track",
         cat({header(1), track({0x00, 0xff, 0x01, 0x7f, 'a', 0x00, 0xff, 0x2f, 0x00})})},
        {"a meta length of five bytes",
         cat({header(1), track({0x00, 0xff, 0x01, 0x81, 0x81, 0x81, 0x81, 0x01, 0x00, 0xff, 0x2f, 0x00})})},
        // 2^32: the player reads it whole, 32 bits would read it as 0.
        {"a meta length of five bytes that 32 bits wrap to 0",
         cat({header(1), track({0x00, 0xff, 0x01, 0x90, 0x80, 0x80, 0x80, 0x00, 0x00, 0xff, 0x2f, 0x00})})},
        {"a sysex length past the track", cat({header(1), track({0x00, 0xf0, 0x40, 0x7e, 0x00, 0xff, 0x2f, 0x00})})},
        {"running status with no status before", cat({header(1), track({0x00, 0x3c, 0x64, 0x00, 0xff, 0x2f, 0x00})})},
        {"running status after a meta event", cat({header(1), track({0x00, 0x90, 0x3c, 0x64, 0x00, 0xff, 0x01, 0x00,
                                                                     0x00, 0x3c, 0x00, 0x00, 0xff, 0x2f, 0x00})})},
        {"a note cut short by the track's end", cat({header(1), track({0x00, 0x90, 0x3c})})},
        {"a data byte with its top bit set", cat({header(1), track({0x00, 0x90, 0x3c, 0xe4, 0x00, 0xff, 0x2f, 0x00})})},
        {"a data byte with its top bit set after running status",
         cat({header(1), track({0x00, 0x90, 0x3c, 0x64, 0x00, 0x3c, 0xe4, 0x00, 0xff, 0x2f, 0x00})})},
        {"running status after a sysex", cat({header(1), track({0x00, 0x90, 0x3c, 0x64, 0x00, 0xf0, 0x01, 0xf7, 0x00,
                                                                0x3c, 0x00, 0x00, 0xff, 0x2f, 0x00})})},
        {"a meta type with its top bit set", cat({header(1), track({0x00, 0xff, 0x81, 0x00, 0x00, 0xff, 0x2f, 0x00})})},
        {"a system message", cat({header(1), track({0x00, 0xf2, 0x00, 0x00, 0x00, 0xff, 0x2f, 0x00})})},
        {"a tempo of 0", cat({header(1), track({0x00, 0xff, 0x51, 0x03, 0, 0, 0, 0x00, 0xff, 0x2f, 0x00})})},
        {"a tempo of two bytes", cat({header(1), track({0x00, 0xff, 0x51, 0x02, 1, 0, 0x00, 0xff, 0x2f, 0x00})})},
        {"a tempo of four bytes",
         cat({header(1), track({0x00, 0xff, 0x51, 0x04, 1, 0, 0, 0, 0x00, 0xff, 0x2f, 0x00})})},
        {"End-of-Track with a length", cat({header(1), track({0x00, 0xff, 0x2f, 0x01, 0x00})})},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(sound(c.file)) << c.what;
}

TEST(MidiCheck, TheGamesTunesPass)
{
    startAllegroHeadless();
    int seen = 0;
    for (const char* dir : {"/midi", "/test-midi"}) {
        const std::string folder = std::string(TARNIX_RUNTIME_DIR) + dir;
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            EXPECT_FALSE(midicheck::midiFileIsDamaged(e.path().c_str())) << e.path();
            ++seen;
        }
    }
    if (seen == 0)
        GTEST_SKIP() << "the media are not built";
}

// A file that does not open is left for the library's loader to report; one
// larger than any tune is damaged without being read, however good its start.
TEST(MidiCheck, AMissingFileIsNotDamagedAndAnOversizedOneIs)
{
    startAllegroHeadless();
    TempFolder folder;
    EXPECT_FALSE(midicheck::midiFileIsDamaged(folder.file("missing.mid").c_str()));
    const Bytes tune = cat({header(1), track(cat({NOTES, END}))});
    constexpr std::size_t largest = std::size_t(16) << 20;
    for (std::size_t size : {largest, largest + 1}) {
        Bytes padded = tune;
        padded.resize(size, 0);
        const std::string name = folder.file("large.mid");
        FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(padded.data(), 1, padded.size(), f), padded.size());
        std::fclose(f);
        EXPECT_EQ(midicheck::midiFileIsDamaged(name.c_str()), size > largest) << size;
    }
}

// The tunes of the game's midi folder, collected and preloaded in a child
// that is killed should it hang: how many loaded, -1 when it hung or
// crashed, 99 when a slot stayed empty.
static int tunesPreloadedInAChild()
{
    return savetest::runChild({false, -1, 10}, [] {
        findMidiFiles();
        settings.preloadMidis = 3;
        loadMidis();
        for (unsigned i = 0; i < midiCount; ++i)
            if (!midis[i])
                return 99;
        return int(midiCount);
    });
}

// The real loader behind the music unit, over a midi folder of links to good
// tunes: a tune whose tracks never end, or a FIFO (whose open would wait for
// a writer for ever) as itself or as the datafile its name points into, is
// left out with the damaged tune's warning and the good ones are loaded.
TEST(MidiCheck, ATuneThatCannotBePlayedBesideGoodOnesIsLeftOut)
{
    startAllegroHeadless();
    const std::string tunes = std::string(TARNIX_RUNTIME_DIR) + "/test-midi";
    if (!std::filesystem::is_directory(tunes))
        GTEST_SKIP() << "the media are not built";
    const Bytes broken = cat({header(1), track(NOTES)});
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
    };
    const Case cases[] = {
        {"broken.mid",
         [&](const std::string& path) {
             writeText(path, std::string(broken.begin(), broken.end()));
             MIDI* unchecked = load_midi(path.c_str());
             if (unchecked)
                 destroy_midi(unchecked);
             return unchecked != nullptr;  // the library itself takes it
         }},
        {"fifo.mid", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
        // The library reads "a#b" as the object b of the datafile a.
        {"fifo#tune.mid",
         [](const std::string& path) {
             writeText(path, "");
             return mkfifo(path.substr(0, path.rfind('#')).c_str(), 0644) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder logFolder;
        openTestLog(logFolder.path());
        GameFolder game;
        const std::string midi = GameFolder::path("midi");
        std::filesystem::create_directory(midi);
        int good = 0;
        for (const auto& e : std::filesystem::directory_iterator(tunes)) {
            if (good == 2)
                break;
            std::filesystem::create_symlink(e.path(), midi + "/" + e.path().filename().string());
            ++good;
        }
        ASSERT_EQ(good, 2);
        const std::string bad = midi + "/" + c.name;
        ASSERT_TRUE(c.make(bad)) << "the bad tune could not be made as it should be";
        const int loaded = tunesPreloadedInAChild();
        EXPECT_EQ(loaded, 2) << "-1: the loading hung or crashed; 99: an empty slot";
        EXPECT_TRUE(logHas("Warning-> Skipping damaged MIDI file " + bad + "."));
    }
}

// Tunes of a game that stands in a folder whose name has "#" in it, and tunes
// with "#" in their own names: each is played where the library can read
// it, and one whose reading would open a FIFO (the file before the last "#",
// or the whole name when nothing is before it) is left out unopened.
TEST(MidiCheck, TunesWithHashInTheirPathsPlayWhereTheLibraryReadsThem)
{
    startAllegroHeadless();
    const std::string tunes = std::string(TARNIX_RUNTIME_DIR) + "/test-midi";
    if (!std::filesystem::is_directory(tunes))
        GTEST_SKIP() << "the media are not built";
    const std::string goodTune = std::filesystem::directory_iterator(tunes)->path().string();
    enum Kind { Tune, Fifo, Folder };
    struct Case {
        const char* what;
        const char* folder;                               // the game's folder, under a fresh one
        std::vector<std::pair<const char*, Kind>> files;  // in midi/
        unsigned played;
        const char* skipped;  // the tune left out, or null
    };
    const Case cases[] = {
        {"a folder starting with #", "#g/tarnix", {{"t.mid", Tune}}, 1, nullptr},
        {"# inside a folder name beside a folder p", "p#q/tarnix", {{"t.mid", Tune}}, 1, nullptr},
        {"# twice in the folder's path", "x#y/#tarnix", {{"t.mid", Tune}}, 1, nullptr},
        {"# in the tune's name, nothing before it", "g", {{"a#b.mid", Tune}}, 1, nullptr},
        {"# in the tune's name, a folder before it", "g", {{"a", Folder}, {"a#b.mid", Tune}}, 1, nullptr},
        {"a lone FIFO with # in its name", "#g/tarnix", {{"t.mid", Tune}, {"a#b.mid", Fifo}}, 1, "a#b.mid"},
        {"a FIFO before the # of a tune's name", "g", {{"t.mid", Tune}, {"a", Fifo}, {"a#b.mid", Tune}}, 1, "a#b.mid"},
        {"a tune named with # twice", "g", {{"a#b#c.mid", Tune}}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder root;
        std::filesystem::create_directories(root.file("p"));
        const std::string game = root.file(c.folder);
        std::filesystem::create_directories(game + "/midi");
        for (const auto& [name, kind] : c.files) {
            const std::string path = game + "/midi/" + name;
            if (kind == Tune)
                std::filesystem::copy_file(goodTune, path);
            if (kind == Fifo)
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            if (kind == Folder)
                std::filesystem::create_directory(path);
        }
        TempFolder logFolder;
        openTestLog(logFolder.path());
        vemo::platform::fakeExecutablePath(game + "/tarnix");
        vemo::Application::instance().rereadExeFileName();
        const int played = tunesPreloadedInAChild();
        vemo::platform::useRealExecutablePath();
        vemo::Application::instance().rereadExeFileName();
        EXPECT_EQ(played, int(c.played)) << "-1: the loading hung or crashed; 99: an empty slot";
        if (c.skipped)
            EXPECT_TRUE(logHas("Warning-> Skipping damaged MIDI file " + game + "/midi/" + c.skipped + "."));
        else
            EXPECT_FALSE(logHas("Skipping damaged MIDI file")) << logLines().back();
    }
}
