#pragma once
// What the game library would open for a name, walked as the library walks
// it, so that the game refuses what it must not hand over: the "#" route into
// datafiles, the cuts the library makes in the names it builds, the places it
// looks for allegro.cfg as it starts and the steps of its synthesiser's
// search for a patch set. Nothing but regular files is opened to find out.
// Each caller asks its one question: is this packed name safe
// (packfileObstacle), are the config places safe (configPlaceObstacle),
// which patch set (searchPatchSet).
#include <allegro.h>

#include <string>
#include <vector>

// What stops the library's way to a packfile before anything is opened: a
// file on the way that is no regular file (a FIFO, a device; a folder only as
// the whole name), or a datafile on the way whose sizes the library would
// read as negative or as a name longer than its buffer: it would seek
// backwards or write past its buffer, and die; or a name whose first "#"
// lies beyond what the library copies of it, which it dies on too.
struct PackfileObstacle {
    enum class Kind { None, NoRegularFile, DamagedDatafile, NameTooLong };
    Kind kind = Kind::None;
    std::string file;
    explicit operator bool() const { return kind != Kind::None; }
};
// The start of a log line that names the obstacle and what it is.
std::string describe(const PackfileObstacle& obstacle);

// The first obstacle on the way of the library opening the packfile `name`
// for reading; none when there is none. The library reads "a#b" as the
// object b (a "/"-path into nested datafiles) of the datafile "a", which may
// itself be such a name, "#b" as an object of the executable's appended
// data, and opens the whole name only when there is no such object; a folder
// met on the way opens and reads as nothing, so it is passed over. The
// obstacle is `name` itself when only the whole name is no regular file. A
// name with an obstacle is never handed to the library.
PackfileObstacle packfileObstacle(const std::string& name);

// What the library would meet looking for allegro.cfg as it starts that
// would hold its start for ever (a FIFO) or kill it: a name is only looked
// at, but the way to a datafile object is opened. None when there is none.
// Asked before the library starts; it sets the library's text format and
// errno pointer as the started library has them.
PackfileObstacle configPlaceObstacle();

// Where the library's software synthesiser, searching for its patch set the
// way the library does, ends.
struct PatchSet {
    // The index the synthesiser would read (a file, or "datafile#object");
    // "" when it finds none.
    std::string found;
    // The first obstacle that the search, or the first tune reading what it
    // found, would meet (a FIFO, a damaged datafile); none when there is none.
    PackfileObstacle unusable;
};
// Looks without opening anything that is not a regular file, with the
// library's "patches" setting as it stands.
PatchSet searchPatchSet();

// The parts of the model that its tests hold against the library itself.

// A packfile opened on the library's way, or the obstacle that stopped it.
struct RoutedPackfile {
    PACKFILE* file = nullptr;
    PackfileObstacle obstacle;
};
// The packfile `name` opened for reading (F_READ, F_READ_PACKED) exactly as
// the library's pack_fopen opens it, except that nothing is opened past an
// obstacle: then no file, and the obstacle.
RoutedPackfile openPackfileAsLibrary(const std::string& name, const char* mode);

// The names the library tries for its allegro.cfg as it starts, in its
// order: beside the game, in the ALLEGRO variable's folder (each also as an
// object of a datafile when the folder is one), in the home folder, as a
// hidden rc file there. Each is cut where the library's buffer cuts it.
std::vector<std::string> libraryConfigNames();
