#include "packedfile.h"
#include "packfileroute.h"

#include <allegro.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "main/password.h"
#include "platform/platform.h"

PackfilePassword::PackfilePassword(char selector)
{
    if (!selector)
        return;
    char* password = getDataPassword(selector);
    packfile_password(password);   // the library keeps its own copy
    std::memset(password, 0, std::strlen(password));
}

PackfilePassword::~PackfilePassword() { packfile_password(nullptr); }

bool readWholePackfile(const char* name, const char* mode, std::size_t limit,
                       std::vector<unsigned char>& out) {
    out.clear();
    PACKFILE* f = pack_fopen(name, mode);
    if (!f) return false;
    unsigned char chunk[16384];
    long n;
    while ((n = pack_fread(chunk, sizeof chunk, f)) > 0) {
        out.insert(out.end(), chunk, chunk + n);
        if (out.size() > limit) break;
    }
    pack_fclose(f);
    return out.size() <= limit;
}

namespace {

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
RoutedPackfile openWholeFile(const std::string& name, const char* mode, Role role) {
    const vemo::platform::FileFacts facts = vemo::platform::fileFacts(name);
    if (facts.otherThanRegular()) {
        // A folder on the way opens and reads as nothing; as the whole name
        // it is no file to read.
        if (facts.folder && role == Role::OnTheWay) return {};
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
RoutedPackfile openDatafileObject(PACKFILE* f, const char* path, const std::string& datafile) {
    if (!f) return {};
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
            if (size < 0 || (property == DAT_NAME && size > LIBRARY_NAME_BYTES)) return damaged();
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
            if (!nested) return {pack_fopen_chunk(f, FALSE), {}};
            if (type == DAT_FILE) return openDatafileObject(pack_fopen_chunk(f, FALSE), path, datafile);
            break;
        } else {
            // The size and the 4 bytes of the unpacked size after it, as the
            // library adds them.
            const int32_t skip = int32_t(uint32_t(pack_mgetl(f)) + 4u);
            if (skip < 0) return damaged();
            pack_fseek(f, skip);
        }
    }
    pack_fclose(f);
    return {};
}

// The object `path` of `part` when that is a datafile; `part` is closed
// otherwise.
RoutedPackfile openObjectOf(const RoutedPackfile& part, const std::string& path, const std::string& datafile) {
    if (!part.file) return part;
    if (pack_mgetl(part.file) != DAT_MAGIC) {
        pack_fclose(part.file);
        return {};
    }
    return openDatafileObject(part.file, path.substr(0, LIBRARY_OBJECT_PATH_BYTES).c_str(), datafile);
}

// The data appended to the executable, found where the library finds it.
RoutedPackfile openAppendedData() {
    char exe[1024];
    get_executable_name(exe, sizeof exe);
    if (!ugetc(get_filename(exe))) return {};
    RoutedPackfile f = openAsLibrary(exe, F_READ, Role::OnTheWay);
    if (!f.file) return f;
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
    if (!f.file) return f;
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
RoutedPackfile openNamedObject(const std::string& name) {
    if (name == "#") return openAppendedData();
    if (name[0] == '#') return openObjectOf(openAsLibrary("#", F_READ_PACKED, Role::OnTheWay), name.substr(1), "#");
    const std::string copied = name.substr(0, LIBRARY_ROUTE_BYTES);
    std::vector<std::size_t> marks;
    for (std::size_t at = copied.find('#'); at != std::string::npos; at = copied.find('#', at + 1))
        marks.push_back(at);
    // The library finds its "#" beyond what it copied, and dies.
    if (marks.empty()) return stoppedAt(PackfileObstacle::Kind::NameTooLong, name);
    RoutedPackfile part = openWholeFile(copied.substr(0, marks[0]), F_READ_PACKED, Role::OnTheWay);
    for (std::size_t i = 0;; ++i) {
        if (part.obstacle) return part;
        const std::size_t next = i + 1 < marks.size() ? marks[i + 1] : copied.size();
        const RoutedPackfile object =
            openObjectOf(part, copied.substr(marks[i] + 1, next - marks[i] - 1), copied.substr(0, marks[i]));
        if (next == copied.size() || object.obstacle) return object;
        part = object.file ? object : openWholeFile(copied.substr(0, next), F_READ_PACKED, Role::OnTheWay);
    }
}

RoutedPackfile openAsLibrary(const std::string& name, const char* mode, Role role) {
    if (name.find('#') != std::string::npos) {
        const RoutedPackfile object = openNamedObject(name);
        if (object.file || object.obstacle) return object;
    }
    return openWholeFile(name, mode, role);
}

}  // namespace

bool stopsALookAt(const PackfileObstacle& obstacle, const std::string& name) {
    return obstacle && (obstacle.kind != PackfileObstacle::Kind::NoRegularFile || obstacle.file != name);
}

std::string describe(const PackfileObstacle& obstacle) {
    switch (obstacle.kind) {
    case PackfileObstacle::Kind::NoRegularFile: return obstacle.file + " is not a regular file";
    case PackfileObstacle::Kind::DamagedDatafile: return obstacle.file + " is a damaged datafile";
    case PackfileObstacle::Kind::NameTooLong: return obstacle.file + " is too long a name to read";
    case PackfileObstacle::Kind::None: break;
    }
    return "";
}

RoutedPackfile openPackfileAsLibrary(const std::string& name, const char* mode) {
    return openAsLibrary(name, mode, Role::WholeName);
}

PackfileObstacle packfileObstacle(const std::string& name) {
    const RoutedPackfile routed = openPackfileAsLibrary(name, F_READ);
    pack_fclose(routed.file);
    return routed.obstacle;
}

bool writePackedFile(const std::string& path, const std::vector<unsigned char>& bytes, char passwordSelector)
{
    PackfilePassword password(passwordSelector);
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    if (!f)
        return false;
    const long wanted = long(bytes.size());
    const bool written = pack_fwrite(bytes.data(), wanted, f) == wanted && !pack_ferror(f);
    const bool closed = pack_fclose(f) == 0;
    return written && closed;
}

bool packedFileHolds(const std::string& path, const std::vector<unsigned char>& bytes, char passwordSelector)
{
    PackfilePassword password(passwordSelector);
    // A file that goes on past its end holds more than the limit.
    std::vector<unsigned char> read;
    return readWholePackfile(path.c_str(), F_READ_PACKED, bytes.size(), read) && read == bytes;
}

PackedFileSave::PackedFileSave(const std::string& path, const std::string& shownName,
                               const std::vector<unsigned char>& bytes, char passwordSelector)
    : vemo::FileSave(
          path, shownName,
          [&bytes, passwordSelector](const std::string& p) { return writePackedFile(p, bytes, passwordSelector); },
          [&bytes, passwordSelector](const std::string& p) { return packedFileHolds(p, bytes, passwordSelector); })
{
    // Each of the game's packed files says in one line of its own that it
    // could not be opened for writing.
    leaveUnwritableToCaller();
}

bool savePackedFile(const std::string& path, const std::string& shownName, const std::vector<unsigned char>& bytes,
                    char passwordSelector)
{
    PackedFileSave save(path, shownName, bytes, passwordSelector);
    return save.prepare() && save.commit();
}
