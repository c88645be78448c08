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
