#pragma once
// The game library's packed files ("wp"/"rp"), written so that a failed write
// is seen: the library itself reports success on a full disk.
#include <FileSave.h>

#include <cstddef>
#include <string>
#include <vector>

// The password of getDataPassword(selector) is the library's global state
// from construction to destruction; selector 0 means no password at all.
class PackfilePassword {
public:
    explicit PackfilePassword(char selector);
    ~PackfilePassword();
    PackfilePassword(const PackfilePassword&) = delete;
    PackfilePassword& operator=(const PackfilePassword&) = delete;
};

// The bytes of `name` opened in packfile mode `mode` (F_READ, F_READ_PACKED)
// under the current password, so that the checks that stand before the
// library's loaders see exactly the bytes those will read. False when it
// cannot be opened or holds more than `limit` bytes.
bool readWholePackfile(const char* name, const char* mode, std::size_t limit, std::vector<unsigned char>& out);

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
// True when a look at `name` that opens only the way to it (the library's
// file_exists) meets `obstacle`: all but the whole name being no regular file.
bool stopsALookAt(const PackfileObstacle& obstacle, const std::string& name);
// The start of a log line that names the obstacle and what it is.
std::string describe(const PackfileObstacle& obstacle);

// The first obstacle on the way of the library opening the packfile `name`
// for reading; none when there is none. The library reads "a#b" as the
// object b (a "/"-path into nested datafiles) of the datafile "a", which may
// itself be such a name, "#b" as an object of the executable's appended
// data, and opens the whole name only when there is no such object; a folder
// met on the way opens and reads as nothing, so it is passed over. Nothing
// but regular files is opened to find this out. The obstacle is `name`
// itself when only the whole name is no regular file. A name with an
// obstacle is never handed to the library.
PackfileObstacle packfileObstacle(const std::string& name);
// Writes `bytes` as a packed file at `path`; false when the library says so.
bool writePackedFile(const std::string& path, const std::vector<unsigned char>& bytes, char passwordSelector);
// True when the packed file at `path` unpacks to exactly `bytes`.
bool packedFileHolds(const std::string& path, const std::vector<unsigned char>& bytes, char passwordSelector);
// A save of `bytes` as the packed file at `path`, proved whole before it
// replaces anything. `bytes` must outlive it.
class PackedFileSave : public vemo::FileSave {
public:
    PackedFileSave(const std::string& path, const std::string& shownName, const std::vector<unsigned char>& bytes,
                   char passwordSelector);
};

// Prepares and commits a PackedFileSave. False, logged, when the old file stays.
bool savePackedFile(const std::string& path, const std::string& shownName, const std::vector<unsigned char>& bytes,
                    char passwordSelector);
