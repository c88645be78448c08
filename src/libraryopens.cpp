#include "libraryopens.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Application.h"
#include "file.h"
#include "platform/platform.h"

namespace {

// Folder and file names joined as the library joins them where it looks for
// its own files (allegro.cfg, the synthesiser's patch set).

// A folder as the library writes one before a file name: "" is the root,
// and a name ending in "#" is a datafile that holds the file.
std::string asFolder(std::string dir)
{
    if (dir.empty() || (dir.back() != '/' && dir.back() != '#'))
        dir += '/';
    return dir;
}

// A folder and a file name joined as the library joins them in the user's
// and the system's folders: an empty folder leaves the name as it is.
std::string joined(const std::string& dir, const std::string& file)
{
    return dir.empty() || dir.back() == '/' ? dir + file : dir + '/' + file;
}

// The first word of a name cut at its dots ("pf" of "pf.cfg").
std::string firstWord(const std::string& name)
{
    const std::string::size_type from = name.find_first_not_of('.');
    if (from == std::string::npos)
        return "";
    return name.substr(from, name.find('.', from) - from);
}

// The library joins a folder and a file name of its own search in 1,024
// bytes: it keeps 1,022 bytes of a folder it is given, room for the slash
// it may add, and cuts the joined name at 1,023.
constexpr std::size_t SEARCH_NAME_BYTES = 1023;

// A folder named by a variable (ALLEGRO, ULTRADIR) as the library keeps it
// before it joins a file name to it.
std::string variableFolder(const std::string& value) { return asFolder(value.substr(0, SEARCH_NAME_BYTES - 1)); }

// The library's Unix system driver builds its names in the home folder in
// 256 bytes, and cuts them there.
constexpr std::size_t HOME_NAME_BYTES = 255;

// `file` in the home folder `home`, as that driver names it.
std::string inHome(const std::string& home, const std::string& file)
{
    return joined(home.substr(0, 1023), file).substr(0, HOME_NAME_BYTES);
}

// The hidden rc file of the config file `file` ("~/.pfrc" of "pf.cfg").
std::string rcInHome(const std::string& home, const std::string& file)
{
    return (asFolder(home.substr(0, HOME_NAME_BYTES - 1)) + "." + firstWord(file) + "rc").substr(0, HOME_NAME_BYTES);
}

// The "#" route: the library's way to a packfile, walked as it walks it, so
// that what the checks decide on is what the library opens.

// Whether a name is the one asked for or a part on the way to an object.
enum class Role { WholeName, OnTheWay };

// The library's way of opening a packfile for reading, step by step, with
// nothing opened past an obstacle.
RoutedPackfile openAsLibrary(const std::string& name, const char* mode, Role role);

// The library reads a name property into 512 bytes and every other size as
// an int.
constexpr int32_t LIBRARY_NAME_BYTES = 511;
// It copies a name with "#" into 1024 bytes before it cuts it at its last
// "#", and the object's path after that "#" into 512.
constexpr std::size_t LIBRARY_ROUTE_BYTES = 1023;
constexpr std::size_t LIBRARY_OBJECT_PATH_BYTES = 511;

RoutedPackfile stoppedAt(PackfileObstacle::Kind kind, const std::string& file) { return {nullptr, {kind, file}}; }

// The file `name` itself, as the library opens a name when it finds no
// object for it; only a regular file is opened.
RoutedPackfile openWholeFile(const std::string& name, const char* mode, Role role)
{
    const vemo::platform::FileFacts facts = vemo::platform::fileFacts(name);
    if (facts.otherThanRegular()) {
        // A folder on the way opens and reads as nothing; as the whole name
        // it is no file to read.
        if (facts.folder && role == Role::OnTheWay)
            return {};
        return stoppedAt(PackfileObstacle::Kind::NoRegularFile, name);
    }
    // Where the name holds a "#" the library walks its way again before it
    // opens the file; nothing on it has changed since it was decided here.
    return {facts.regular ? pack_fopen(name.c_str(), mode) : nullptr, {}};
}

// The object `path` ("name", or "name/nested/..." through datafiles inside
// datafiles) of the datafile `f` (named `datafile`), read up to its object
// count; `f` is closed when there is none. Names compare as the library
// compares them.
RoutedPackfile openDatafileObject(PACKFILE* f, const char* path, const std::string& datafile)
{
    if (!f)
        return {};
    std::string name;
    bool nested = false;
    while (*path) {
        const char c = *path++;
        if (c == '#' || c == '/') {
            nested = true;
            break;
        }
        name += c;
    }
    const auto damaged = [&] {
        pack_fclose(f);
        return stoppedAt(PackfileObstacle::Kind::DamagedDatafile, datafile);
    };
    pack_mgetl(f);
    bool named = false;
    while (!pack_feof(f)) {
        const long type = pack_mgetl(f);
        if (type == DAT_PROPERTY) {
            const long property = pack_mgetl(f);
            const int32_t size = int32_t(pack_mgetl(f));
            if (size < 0 || (property == DAT_NAME && size > LIBRARY_NAME_BYTES))
                return damaged();
            if (property == DAT_NAME) {
                char text[LIBRARY_NAME_BYTES + 1] = {};
                pack_fread(text, size, f);
                char converted[sizeof text * 4];
                if (ustricmp(uconvert(text, U_UTF8, converted, U_CURRENT, sizeof converted), name.c_str()) == 0)
                    named = true;
            } else {
                pack_fseek(f, size);
            }
        } else if (named) {
            if (!nested)
                return {pack_fopen_chunk(f, FALSE), {}};
            if (type == DAT_FILE)
                return openDatafileObject(pack_fopen_chunk(f, FALSE), path, datafile);
            break;
        } else {
            // The size and the 4 bytes of the unpacked size after it, as the
            // library adds them.
            const int32_t skip = int32_t(uint32_t(pack_mgetl(f)) + 4u);
            if (skip < 0)
                return damaged();
            pack_fseek(f, skip);
        }
    }
    pack_fclose(f);
    return {};
}

// The object `path` of `part` when that is a datafile; `part` is closed
// otherwise.
RoutedPackfile openObjectOf(const RoutedPackfile& part, const std::string& path, const std::string& datafile)
{
    if (!part.file)
        return part;
    if (pack_mgetl(part.file) != DAT_MAGIC) {
        pack_fclose(part.file);
        return {};
    }
    return openDatafileObject(part.file, path.substr(0, LIBRARY_OBJECT_PATH_BYTES).c_str(), datafile);
}

// The data appended to the executable, found where the library finds it.
RoutedPackfile openAppendedData()
{
    char exe[1024];
    get_executable_name(exe, sizeof exe);
    if (!ugetc(get_filename(exe)))
        return {};
    RoutedPackfile f = openAsLibrary(exe, F_READ, Role::OnTheWay);
    if (!f.file)
        return f;
    // The library seeks by the count of bytes left that the opened stream
    // keeps, which for an object inside a datafile only this field holds.
    pack_fseek(f.file, int(f.file->normal.todo - 8));
    if (pack_mgetl(f.file) != F_EXE_MAGIC) {
        pack_fclose(f.file);
        return {};
    }
    const long size = pack_mgetl(f.file);
    pack_fclose(f.file);
    f = openAsLibrary(exe, F_READ, Role::OnTheWay);
    if (!f.file)
        return f;
    pack_fseek(f.file, int(f.file->normal.todo - size));
    return {pack_fopen_chunk(f.file, FALSE), {}};
}

// The object that a name with "#" stands for. After a leading "#" it is
// inside the executable's data. Otherwise the library cuts the name (as far
// as it copies it) at its last "#" and opens the part before it the same
// way, which cuts at the "#" before that, down to a part with none; each
// part is read as a datafile holding the object that follows it up to the
// next "#", and where it holds none, it is opened as a whole file instead.
// So the parts are walked once, from the first "#" on.
RoutedPackfile openNamedObject(const std::string& name)
{
    if (name == "#")
        return openAppendedData();
    if (name[0] == '#')
        return openObjectOf(openAsLibrary("#", F_READ_PACKED, Role::OnTheWay), name.substr(1), "#");
    const std::string copied = name.substr(0, LIBRARY_ROUTE_BYTES);
    std::vector<std::size_t> marks;
    for (std::size_t at = copied.find('#'); at != std::string::npos; at = copied.find('#', at + 1))
        marks.push_back(at);
    // The library finds its "#" beyond what it copied, and dies.
    if (marks.empty())
        return stoppedAt(PackfileObstacle::Kind::NameTooLong, name);
    RoutedPackfile part = openWholeFile(copied.substr(0, marks[0]), F_READ_PACKED, Role::OnTheWay);
    for (std::size_t i = 0;; ++i) {
        if (part.obstacle)
            return part;
        const std::size_t next = i + 1 < marks.size() ? marks[i + 1] : copied.size();
        const RoutedPackfile object =
            openObjectOf(part, copied.substr(marks[i] + 1, next - marks[i] - 1), copied.substr(0, marks[i]));
        if (next == copied.size() || object.obstacle)
            return object;
        part = object.file ? object : openWholeFile(copied.substr(0, next), F_READ_PACKED, Role::OnTheWay);
    }
}

RoutedPackfile openAsLibrary(const std::string& name, const char* mode, Role role)
{
    if (name.find('#') != std::string::npos) {
        const RoutedPackfile object = openNamedObject(name);
        if (object.file || object.obstacle)
            return object;
    }
    return openWholeFile(name, mode, role);
}

// True when a look at `name` that opens only the way to it (the library's
// file_exists) meets `obstacle`: all but the whole name being no regular file.
bool stopsALookAt(const PackfileObstacle& obstacle, const std::string& name)
{
    return obstacle && (obstacle.kind != PackfileObstacle::Kind::NoRegularFile || obstacle.file != name);
}

// Whether `name` ends in `extension`, as the library compares them.
bool hasExtension(const std::string& name, const char* extension)
{
    return ustricmp(get_extension(name.c_str()), extension) == 0;
}

// A file name as the library names an object inside a datafile.
std::string objectNameOf(std::string name)
{
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// The library's search for the synthesiser's patch set, look by look in its
// order, so that nothing it would open is left unlooked at. Each look is the
// library's own test of a name, made only once everything that test opens is
// known to be a regular file.

// Where one look leaves the search.
enum class Look { NotThere, Found, Stopped };

// Found at `place`, or stopped before something the library must not open.
Look look(PatchSet& set, const std::string& place, int attributes = FA_RDONLY | FA_ARCH)
{
    const PackfileObstacle refused = packfileObstacle(place);
    // The test opens the way to an object inside a datafile; the whole name
    // is only looked at, and opened once it is found.
    if (stopsALookAt(refused, place)) {
        set.unusable = refused;
        return Look::Stopped;
    }
    if (!file_exists(place.c_str(), attributes, nullptr))
        return Look::NotThere;
    set.found = place;
    set.unusable = refused;
    return Look::Found;
}

// One place the library tries, where its condition holds.
struct Step {
    bool tried;
    std::string place;
    int attributes = FA_RDONLY | FA_ARCH;
};

// The steps in turn, up to the first look that ends the search. The library
// builds each name in a buffer of its own size and looks at what fits.
Look lookInTurn(PatchSet& set, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (!step.tried)
            continue;
        const Look result = look(set, step.place.substr(0, SEARCH_NAME_BYTES), step.attributes);
        if (result != Look::NotThere)
            return result;
    }
    return Look::NotThere;
}

// One folder, as the library tries it for the "patches" setting `name`.
Look inFolder(PatchSet& set, const std::string& dir, const std::string& name)
{
    const bool named = !name.empty();
    const bool datafile = dir.find('#') != std::string::npos;
    const std::string object = objectNameOf(name);
    return lookInTurn(set, {
                               {named, dir + name},                                       // the setting's file
                               {named && datafile, dir + object},                         // it inside the folder
                               {hasExtension(name, "dat"), dir + name + "#default_cfg"},  // the index in it
                               {named, dir + "patches.dat#" + object},                    // it in patches.dat
                               {true, dir + "patches.dat#default_cfg"},                   // the index there
                               {true, dir + "default.cfg"},                               // the index itself
                               {datafile, dir + "default_cfg"},                           // it inside the folder
                               {true, asFolder(dir + "midi") + "default.cfg"},            // it in midi/
                           });
}

// The user's and the system's folders, as the library's Unix system driver
// looks for `file` in them.
Look systemFile(PatchSet& set, const std::string& file)
{
    const bool config = hasExtension(file, "cfg");
    const bool datafile = hasExtension(file, "dat");
    const std::optional<std::string> home = vemo::platform::environmentValue("HOME");
    const std::string homeDir = home.value_or("");
    return lookInTurn(set, {
                               {bool(home), inHome(homeDir, file)},
                               {home && config, rcInHome(homeDir, file), FA_RDONLY | FA_ARCH | FA_HIDDEN},
                               {true, "/etc/" + file},
                               {config, "/etc/" + firstWord(file) + "rc"},
                               {datafile, "/usr/share/allegro/" + file},
                               {datafile, "/usr/local/share/allegro/" + file},
                           });
}

// The setting's file, else the first patches.dat there, which must hold the
// index (or the setting's object) itself.
void inSystemFolders(PatchSet& set, const std::string& name)
{
    if (!name.empty() && systemFile(set, name) != Look::NotThere)
        return;
    if (systemFile(set, "patches.dat") != Look::Found || set.unusable)
        return;
    const std::string datafile = set.found;
    set.found.clear();
    look(set, datafile + "#" + objectNameOf(name.empty() ? "default.cfg" : name));
}

}  // namespace

std::string describe(const PackfileObstacle& obstacle)
{
    switch (obstacle.kind) {
    case PackfileObstacle::Kind::NoRegularFile: return obstacle.file + " is not a regular file";
    case PackfileObstacle::Kind::DamagedDatafile: return obstacle.file + " is a damaged datafile";
    case PackfileObstacle::Kind::NameTooLong: return obstacle.file + " is too long a name to read";
    case PackfileObstacle::Kind::None: break;
    }
    return "";
}

RoutedPackfile openPackfileAsLibrary(const std::string& name, const char* mode)
{
    return openAsLibrary(name, mode, Role::WholeName);
}

PackfileObstacle packfileObstacle(const std::string& name)
{
    const RoutedPackfile routed = openPackfileAsLibrary(name, F_READ);
    pack_fclose(routed.file);
    return routed.obstacle;
}

std::vector<std::string> libraryConfigNames()
{
    std::vector<std::string> names;
    const auto inFolder = [&names](const std::string& dir) {
        names.push_back((dir + "allegro.cfg").substr(0, SEARCH_NAME_BYTES));
        if (dir.find('#') != std::string::npos)
            names.push_back((dir + "allegro_cfg").substr(0, SEARCH_NAME_BYTES));
    };
    inFolder(vemo::getPath(vemo::Application::instance().getExeFileName()));
    if (const std::optional<std::string> allegro = vemo::platform::environmentValue("ALLEGRO"))
        inFolder(variableFolder(*allegro));
    if (const std::optional<std::string> home = vemo::platform::environmentValue("HOME")) {
        names.push_back(inHome(*home, "allegro.cfg"));
        names.push_back(rcInHome(*home, "allegro.cfg"));
    }
    return names;
}

PackfileObstacle configPlaceObstacle()
{
    // Names read as the started library reads them, and its packfile calls
    // report failures through errno, as they will once it is started (until
    // then they write through a null pointer).
    set_uformat(U_ASCII);
    allegro_errno = &errno;
    for (const std::string& name : libraryConfigNames()) {
        const PackfileObstacle obstacle = packfileObstacle(name);
        if (stopsALookAt(obstacle, name))
            return obstacle;
    }
    return {};
}

PatchSet searchPatchSet()
{
    PatchSet set;
    const char* setting = get_config_string("sound", "patches", nullptr);
    const std::string name = setting ? setting : "";
    if (!name.empty() && name.back() == '/') {
        inFolder(set, name, "");
    } else if (name.find_first_of("\\/#") != std::string::npos) {
        // A path is taken as it stands; a datafile there must hold the index.
        if (look(set, name) == Look::Found && !set.unusable && hasExtension(name, "dat")) {
            set.found.clear();
            look(set, name + "#default_cfg");
        }
    } else {
        char dir[1024];
        get_executable_name(dir, sizeof dir);
        *get_filename(dir) = 0;
        if (inFolder(set, dir, name) != Look::NotThere)
            return set;
        for (const char* variable : {"ALLEGRO", "ULTRADIR"}) {
            const std::optional<std::string> value = vemo::platform::environmentValue(variable);
            if (value && inFolder(set, variableFolder(*value), name) != Look::NotThere)
                return set;
        }
        if (system_driver && system_driver->find_resource)
            inSystemFolders(set, name);
    }
    return set;
}
