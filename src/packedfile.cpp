#include "packedfile.h"

#include <allegro.h>

#include <cstdint>
#include <cstring>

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

using Obstacle = PackfileObstacle;

// The library's way of opening a packfile for reading, step by step, with
// nothing opened past an obstacle: that one is named in `stop` instead.
// `whole` is false on the way to an object inside a datafile.
PACKFILE* openAsLibrary(const std::string& name, const char* mode, bool whole, Obstacle& stop);

// The library reads a name property into 512 bytes and every other size as
// an int.
constexpr int32_t LIBRARY_NAME_BYTES = 511;

// The object `path` ("name", or "name/nested/..." through datafiles inside
// datafiles) of the datafile `f` (named `datafile`), read up to its object
// count; `f` is closed when there is none. Names compare as the library
// compares them.
PACKFILE* openDatafileObject(PACKFILE* f, const char* path, const std::string& datafile, Obstacle& stop) {
    if (!f) return nullptr;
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
        stop = {Obstacle::Kind::DamagedDatafile, datafile};
        pack_fclose(f);
        return nullptr;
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
            if (!nested) return pack_fopen_chunk(f, FALSE);
            if (type == DAT_FILE) return openDatafileObject(pack_fopen_chunk(f, FALSE), path, datafile, stop);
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
    return nullptr;
}

// The data appended to the executable, found where the library finds it.
PACKFILE* openAppendedData(Obstacle& stop) {
    char exe[1024];
    get_executable_name(exe, sizeof exe);
    if (!ugetc(get_filename(exe))) return nullptr;
    PACKFILE* f = openAsLibrary(exe, F_READ, false, stop);
    if (!f) return nullptr;
    pack_fseek(f, int(f->normal.todo - 8));
    if (pack_mgetl(f) != F_EXE_MAGIC) {
        pack_fclose(f);
        return nullptr;
    }
    const long size = pack_mgetl(f);
    pack_fclose(f);
    f = openAsLibrary(exe, F_READ, false, stop);
    if (!f) return nullptr;
    pack_fseek(f, int(f->normal.todo - size));
    return pack_fopen_chunk(f, FALSE);
}

// The object that a name with "#" stands for: what follows its last "#"
// inside the datafile before it, or, after a leading "#", inside the
// executable's data.
PACKFILE* openNamedObject(const std::string& name, Obstacle& stop) {
    if (name == "#") return openAppendedData(stop);
    const std::string::size_type mark = name[0] == '#' ? 0 : name.rfind('#');
    const std::string datafile = mark == 0 ? "#" : name.substr(0, mark);
    PACKFILE* f = openAsLibrary(datafile, F_READ_PACKED, false, stop);
    if (!f) return nullptr;
    if (pack_mgetl(f) != DAT_MAGIC) {
        pack_fclose(f);
        return nullptr;
    }
    return openDatafileObject(f, name.c_str() + mark + 1, datafile, stop);
}

PACKFILE* openAsLibrary(const std::string& name, const char* mode, bool whole, Obstacle& stop) {
    if (name.find('#') != std::string::npos) {
        PACKFILE* object = openNamedObject(name, stop);
        if (object || stop) return object;
    }
    const vemo::platform::FileFacts facts = vemo::platform::fileFacts(name);
    if (facts.otherThanRegular()) {
        // A folder on the way opens and reads as nothing; as the whole name
        // it is no file to read.
        if (!facts.folder || whole) stop = {Obstacle::Kind::NoRegularFile, name};
        return nullptr;
    }
    return pack_fopen(name.c_str(), mode);
}

}  // namespace

std::string describe(const PackfileObstacle& obstacle) {
    switch (obstacle.kind) {
    case PackfileObstacle::Kind::NoRegularFile: return obstacle.file + " is not a regular file";
    case PackfileObstacle::Kind::DamagedDatafile: return obstacle.file + " is a damaged datafile";
    case PackfileObstacle::Kind::None: break;
    }
    return "";
}

PACKFILE* openPackfileAsLibrary(const std::string& name, const char* mode, PackfileObstacle& obstacle) {
    obstacle = {};
    return openAsLibrary(name, mode, true, obstacle);
}

PackfileObstacle packfileObstacle(const std::string& name) {
    PackfileObstacle obstacle;
    pack_fclose(openPackfileAsLibrary(name, F_READ, obstacle));
    return obstacle;
}

bool packfileIsNoRegularFile(const char* name) { return bool(packfileObstacle(name)); }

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
