// Names with "#" reach the files the library reads for them, and what stands
// on the library's way to a file and is no regular file is named before
// anything opens it: a FIFO there would hold the game for ever.
#include <gtest/gtest.h>

#include <allegro.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "libraryopens.h"
#include "main/test_support.h"
#include "save_failures.h"

using namespace entrytest;

namespace {

using Bytes = std::vector<unsigned char>;

void put32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

// One object of a datafile: its name and type, and its contents as stored.
struct Object {
    std::string name;
    uint32_t type;
    Bytes contents;
};

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The objects of a datafile after its magic: the count, then each object.
Bytes objects(const std::vector<Object>& list)
{
    Bytes out;
    put32(out, uint32_t(list.size()));
    for (const Object& o : list) {
        put32(out, DAT_PROPERTY);
        put32(out, DAT_NAME);
        put32(out, uint32_t(o.name.size()));
        out.insert(out.end(), o.name.begin(), o.name.end());
        put32(out, o.type);
        put32(out, uint32_t(o.contents.size()));
        put32(out, uint32_t(o.contents.size()));
        out.insert(out.end(), o.contents.begin(), o.contents.end());
    }
    return out;
}

Bytes datafile(const std::vector<Object>& list)
{
    Bytes out;
    put32(out, DAT_MAGIC);
    const Bytes rest = objects(list);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// Everything `f` reads, and closes it; null reads as nothing.
std::string drain(PACKFILE* f)
{
    std::string out;
    if (!f)
        return out;
    char chunk[4096];
    long n;
    while ((n = pack_fread(chunk, sizeof chunk, f)) > 0)
        out.append(chunk, std::size_t(n));
    pack_fclose(f);
    return out;
}

enum class Kind { Text, Packed, Folder, Fifo };
struct File {
    std::string path;  // under the test's folder
    Kind kind;
    Bytes contents;
};

// Datafiles, each as the library writes them (packed).
// Another object before b, so that finding b walks past one.
const Bytes holdsB = datafile(
    {{"x", DAT_ID('D', 'A', 'T', 'A'), text("x before b")}, {"b", DAT_ID('D', 'A', 'T', 'A'), text("b inside a")}});
const Bytes holdsBHoldingC =
    datafile({{"b", DAT_ID('D', 'A', 'T', 'A'), datafile({{"c", DAT_ID('D', 'A', 'T', 'A'), text("c inside b")}})}});
const Bytes holdsC = datafile({{"c", DAT_ID('D', 'A', 'T', 'A'), text("c inside a#b")}});
const Bytes holdsNested = datafile({{"n", DAT_FILE, objects({{"c", DAT_ID('D', 'A', 'T', 'A'), text("c in n")}})}});

// A datafile holding itself, as far as one "#" goes.
const Bytes holdsA =
    datafile({{"a", DAT_ID('D', 'A', 'T', 'A'), datafile({{"a", DAT_ID('D', 'A', 'T', 'A'), text("a")}})}});

std::string repeated(const std::string& part, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

struct Layout {
    const char* what;
    std::string name;  // the name opened, under the test's folder
    std::vector<File> files;
};

// Names with "#" in a folder name, in the file name, twice and at the end.
std::vector<Layout> layouts()
{
    return {
        {"a folder starting with #", "#g/tarnix/f", {{"#g/tarnix/f", Kind::Text, text("f")}}},
        {"# inside a folder name, a folder before it",
         "p#q/f",
         {{"p", Kind::Folder, {}}, {"p#q/f", Kind::Text, text("f")}}},
        {"# inside a folder name, a text file before it",
         "p#q/f",
         {{"p", Kind::Text, text("p")}, {"p#q/f", Kind::Text, text("f")}}},
        {"# inside a folder name, nothing before it", "x/#t/f", {{"x/#t/f", Kind::Text, text("f")}}},
        {"an object of a datafile", "a#b", {{"a", Kind::Packed, holdsB}, {"a#b", Kind::Text, text("whole")}}},
        {"an object compared without case", "a#B", {{"a", Kind::Packed, holdsB}}},
        {"an object the datafile lacks", "a#z", {{"a", Kind::Packed, holdsB}, {"a#z", Kind::Text, text("whole")}}},
        {"# in the file name, a folder before it",
         "a#b.mid",
         {{"a", Kind::Folder, {}}, {"a#b.mid", Kind::Text, text("m")}}},
        {"# in the file name, nothing before it", "a#b.mid", {{"a#b.mid", Kind::Text, text("m")}}},
        {"twice: an object of an object",
         "a#b#c",
         {{"a", Kind::Packed, holdsBHoldingC}, {"a#b#c", Kind::Text, text("w")}}},
        {"twice: an object of the file a#b", "a#b#c", {{"a", Kind::Text, text("a")}, {"a#b", Kind::Packed, holdsC}}},
        {"twice: the whole name", "a#b#c", {{"a", Kind::Packed, holdsB}, {"a#b#c", Kind::Text, text("w")}}},
        {"a path into a nested datafile", "a#n/c", {{"a", Kind::Packed, holdsNested}}},
        {"the longest object name the library reads",
         "a#" + std::string(511, 'n'),
         {{"a", Kind::Packed, datafile({{std::string(511, 'n'), DAT_ID('D', 'A', 'T', 'A'), text("long")}})}}},
        // Object names are kept in UTF-8 and compared in the game's 8-bit
        // text format: beyond ASCII each one is converted whole first.
        {"a long object name beyond ASCII",
         "a#" + std::string(250, '\xE9'),
         {{"a", Kind::Packed, datafile({{repeated("\xC3\xA9", 250), DAT_ID('D', 'A', 'T', 'A'), text("e")}})}}},
        // The library copies a name into 1024 bytes and the object's path into
        // 512 before it looks: it walks only what it copied.
        {"an object's path cut as the library cuts it",
         "x#" + std::string(600, 'a') + "#b",
         {{"x", Kind::Packed,
           datafile({{std::string(511, 'a'), DAT_ID('D', 'A', 'T', 'A'),
                      datafile({{"b", DAT_ID('D', 'A', 'T', 'A'), text("b")}})}})}}},
        {"a name cut as the library cuts it",
         "y#" + std::string(1100, 'c') + "#d",
         {{"y", Kind::Packed, datafile({{std::string(511, 'c'), DAT_ID('D', 'A', 'T', 'A'), text("cut")}})}}},
        {"1,600 \"#\"", repeated("a#", 1600), {{"a", Kind::Packed, holdsA}}},
        {"at the end", "f#", {{"f", Kind::Text, text("f")}, {"f#", Kind::Text, text("whole")}}},
        {"no # at all", "plain", {{"plain", Kind::Text, text("plain")}}},
        {"nothing there", "p#q/none", {{"p", Kind::Folder, {}}}},
    };
}

void make(const std::string& root, const std::vector<File>& files)
{
    for (const File& f : files) {
        const std::string path = root + "/" + f.path;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        switch (f.kind) {
        case Kind::Folder: std::filesystem::create_directories(path); break;
        case Kind::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
        case Kind::Text: writeText(path, std::string(f.contents.begin(), f.contents.end())); break;
        case Kind::Packed: writePacked(path, f.contents); break;
        }
    }
}

}  // namespace

// On regular files and folders, where the library itself can be asked, the
// game's way of opening a name reads what the library reads.
TEST(PackfileRoute, NamesWithHashReadWhatTheLibraryReads)
{
    startAllegroHeadless();
    for (const Layout& l : layouts()) {
        SCOPED_TRACE(l.what);
        TempFolder root;
        make(root.path(), l.files);
        const std::string name = root.path() + "/" + l.name;
        for (const char* mode : {F_READ, F_READ_PACKED}) {
            const RoutedPackfile routed = openPackfileAsLibrary(name, mode);
            EXPECT_FALSE(routed.obstacle) << mode << ": " << routed.obstacle.file;
            EXPECT_EQ(drain(routed.file), drain(pack_fopen(name.c_str(), mode))) << mode;
        }
        EXPECT_FALSE(packfileObstacle(name));
    }
}

// A folder under the whole name is no file to read; on the way it is passed
// over, as an open of it reads nothing.
TEST(PackfileRoute, AFolderAsTheWholeNameIsNoRegularFile)
{
    startAllegroHeadless();
    TempFolder root;
    for (const char* folder : {"d", "p#q", "a#b"}) {
        SCOPED_TRACE(folder);
        std::filesystem::create_directories(root.file(folder));
        const PackfileObstacle obstacle = packfileObstacle(root.file(folder));
        EXPECT_EQ(obstacle.kind, PackfileObstacle::Kind::NoRegularFile);
        EXPECT_EQ(obstacle.file, root.file(folder));
        EXPECT_EQ(drain(pack_fopen(root.file(folder).c_str(), F_READ)), "");
    }
}

// Each file the library opens on its way to a name, made a FIFO in turn, is
// the one named, and nothing waits on it. Files the library never opens for
// that layout may be FIFOs without harm.
TEST(PackfileRoute, AFifoOnTheWayIsNamedUnopened)
{
    startAllegroHeadless();
    struct Case {
        const char* what;
        std::string name;
        std::vector<File> files;
        std::string expected;  // "" when nothing is refused
    };
    const Case cases[] = {
        {"the file before a # in a folder name",
         "p#q/f",
         {{"p", Kind::Fifo, {}}, {"p#q/f", Kind::Text, text("f")}},
         "p"},
        {"the whole name, # in a folder name", "p#q/f", {{"p#q/f", Kind::Fifo, {}}}, "p#q/f"},
        {"the file before a # in the file name", "a#b.mid", {{"a", Kind::Fifo, {}}, {"a#b.mid", Kind::Text, {}}}, "a"},
        {"the whole name, # in the file name", "a#b.mid", {{"a#b.mid", Kind::Fifo, {}}}, "a#b.mid"},
        {"the first of two", "a#b#c", {{"a", Kind::Fifo, {}}}, "a"},
        {"the second of two", "a#b#c", {{"a", Kind::Text, text("a")}, {"a#b", Kind::Fifo, {}}}, "a#b"},
        {"the whole name after two", "a#b#c", {{"a#b#c", Kind::Fifo, {}}}, "a#b#c"},
        {"a#b is never opened when a holds b",
         "a#b#c",
         {{"a", Kind::Packed, holdsBHoldingC}, {"a#b", Kind::Fifo, {}}, {"a#b#c", Kind::Fifo, {}}},
         ""},
        {"the whole name when a lacks the object",
         "a#z",
         {{"a", Kind::Packed, holdsB}, {"a#z", Kind::Fifo, {}}},
         "a#z"},
        {"the whole name is never opened when a holds the object",
         "a#b",
         {{"a", Kind::Packed, holdsB}, {"a#b", Kind::Fifo, {}}},
         ""},
        {"a FIFO before the last #, ending in #", "f#", {{"f", Kind::Fifo, {}}}, "f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder root;
        make(root.path(), c.files);
        const std::string name = root.path() + "/" + c.name;
        const std::string expected = c.expected.empty() ? "" : root.path() + "/" + c.expected;
        EXPECT_EQ(savetest::runChild({false, -1, 10},
                                     [&] {
                                         const PackfileObstacle found = packfileObstacle(name);
                                         if (found.file != expected)
                                             return 1;
                                         if (found && found.kind != PackfileObstacle::Kind::NoRegularFile)
                                             return 1;
                                         // Where nothing is refused the library may open the name.
                                         if (expected.empty())
                                             drain(pack_fopen(name.c_str(), F_READ));
                                         return 0;
                                     }),
                  0)
            << "1: another file was named; -1: something waited on a FIFO";
    }
}

// A leading "#" is the data appended to the executable; with none there the
// library opens the file "#" of the current folder.
TEST(PackfileRoute, ALeadingHashIsTheExecutablesDataElseAFileNamedHash)
{
    startAllegroHeadless();
    TempFolder root;
    const auto inFolder = [&](const std::function<int()>& body) {
        return savetest::runChild({false, -1, 10}, [&] { return chdir(root.path().c_str()) == 0 ? body() : 2; });
    };
    writePacked(root.file("#"), holdsB);
    EXPECT_EQ(inFolder([] {
                  const RoutedPackfile routed = openPackfileAsLibrary("#b", F_READ);
                  const std::string ours = drain(routed.file);
                  return ours == "b inside a" && ours == drain(pack_fopen("#b", F_READ)) && !routed.obstacle ? 0 : 1;
              }),
              0);
    std::filesystem::remove(root.file("#"));
    ASSERT_EQ(mkfifo(root.file("#").c_str(), 0644), 0);
    EXPECT_EQ(inFolder([] { return packfileObstacle("#b").file == "#" ? 0 : 1; }), 0);
}

// A datafile before a "#" whose sizes the library reads as negative, or whose
// name property would not fit the library's buffer, is refused as damaged:
// the library would seek backwards, or write past its buffer, and die.
TEST(PackfileRoute, ADamagedDatafileOnTheWayIsRefused)
{
    startAllegroHeadless();
    const auto withRecord = [](const std::vector<uint32_t>& words, std::size_t tail) {
        Bytes out;
        put32(out, DAT_MAGIC);
        put32(out, 1);
        for (uint32_t w : words)
            put32(out, w);
        out.insert(out.end(), tail, 'x');
        return out;
    };
    const uint32_t data = DAT_ID('D', 'A', 'T', 'A');
    struct Case {
        const char* what;
        Bytes contents;
    };
    const Case cases[] = {
        {"a property size of 2^31", withRecord({DAT_PROPERTY, DAT_ID('X', 'X', 'X', 'X'), 0x80000000u}, 64)},
        {"a property size of 2^32 - 1", withRecord({DAT_PROPERTY, DAT_ID('X', 'X', 'X', 'X'), 0xffffffffu}, 64)},
        {"a name one byte longer than the library reads", withRecord({DAT_PROPERTY, DAT_NAME, 512}, 600)},
        {"a name size of 2^31", withRecord({DAT_PROPERTY, DAT_NAME, 0x80000000u}, 64)},
        {"an object size that passes 2^31 with its 4 bytes", withRecord({data, 0x7ffffffcu, 0}, 64)},
        {"an object size of 2^31", withRecord({data, 0x80000000u, 0}, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder root;
        writePacked(root.file("C"), c.contents);
        const PackfileObstacle obstacle = packfileObstacle(root.file("C#x"));
        EXPECT_EQ(obstacle.kind, PackfileObstacle::Kind::DamagedDatafile);
        EXPECT_EQ(obstacle.file, root.file("C"));
        EXPECT_EQ(describe(obstacle), root.file("C") + " is a damaged datafile");
        const RoutedPackfile routed = openPackfileAsLibrary(root.file("C#x/y"), F_READ);
        EXPECT_EQ(routed.file, nullptr);
        EXPECT_EQ(routed.obstacle.file, root.file("C"));
    }
}

// A name whose first "#" lies beyond the 1023 bytes the library copies of it:
// the library finds no "#" in its copy and dies; the name is refused.
TEST(PackfileRoute, ANameWithItsFirstHashBeyondWhatTheLibraryCopiesIsRefused)
{
    startAllegroHeadless();
    TempFolder root;
    for (const std::string& name :
         {root.file(std::string(1100, 'a') + "#x"), root.file(std::string(1030, 'a') + "#x#y")}) {
        const PackfileObstacle obstacle = packfileObstacle(name);
        EXPECT_EQ(obstacle.kind, PackfileObstacle::Kind::NameTooLong);
        EXPECT_EQ(obstacle.file, name);
        // (The sanitizer build would turn the crash into an exit code.)
        EXPECT_EQ(savetest::runChild({false, -1, 10},
                                     [&] {
                                         signal(SIGSEGV, SIG_DFL);
                                         return pack_fopen(name.c_str(), F_READ) ? 0 : 1;
                                     }),
                  -1)
            << "the library's own open dies";
    }
    // The last byte the library copies may be the "#".
    const std::string edge = std::string(1022, 'a') + "#x";
    EXPECT_FALSE(packfileObstacle(edge));
    EXPECT_EQ(savetest::runChild({false, -1, 10}, [&] { return pack_fopen(edge.c_str(), F_READ) ? 0 : 1; }), 1);
}
