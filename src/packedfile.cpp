/*
 * Wraps the library's packfile layer for the game's packed files. PackfilePassword sets the
 * library's global packfile password for one scope. readWholePackfile loads a file whole under a
 * size cap. writePackedFile writes bytes, and packedFileHolds re-reads them under the same
 * password. PackedFileSave hands these two to vemo::FileSave as its writer and its proof, and
 * savePackedFile only commits after a successful prepare.
 */
#include "packedfile.h"

#include <allegro.h>

#include <cstring>
#include <string>
#include <vector>

#include "main/password.h"

PackfilePassword::PackfilePassword(char selector)
{
    // With selector 0 no password is set, but the destructor still clears whatever password the
    // library holds.
    if (!selector)
        return;
    char* password = getDataPassword(selector);
    packfile_password(password);  // the library keeps its own copy
    // The buffer from getDataPassword is zeroed once the library has the password, so the plain
    // text does not stay in it.
    std::memset(password, 0, std::strlen(password));
}

PackfilePassword::~PackfilePassword() { packfile_password(nullptr); }

bool readWholePackfile(const char* name, const char* mode, std::size_t limit, std::vector<unsigned char>& out)
{
    out.clear();
    PACKFILE* f = pack_fopen(name, mode);
    if (!f)
        return false;
    // The file is read in 16 KiB chunks, stopping at the first chunk that takes the total past
    // limit. On a false return, out is either empty (the open failed) or holds more than limit
    // bytes, so a caller can tell the two apart.
    unsigned char chunk[16384];
    long n;
    while ((n = pack_fread(chunk, sizeof chunk, f)) > 0) {
        out.insert(out.end(), chunk, chunk + n);
        if (out.size() > limit)
            break;
    }
    pack_fclose(f);
    return out.size() <= limit;
}

bool writePackedFile(const std::string& path, const std::vector<unsigned char>& bytes, char passwordSelector)
{
    // The password object lives until after the close, so open, write and close all run under the
    // same password.
    PackfilePassword password(passwordSelector);
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    if (!f)
        return false;
    const long wanted = long(bytes.size());
    const bool written = pack_fwrite(bytes.data(), wanted, f) == wanted && !pack_ferror(f);
    // The close is checked on its own: a close that fails counts as a failed write, even when
    // every byte was accepted.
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

// Both lambdas hold bytes by reference, so the vector must outlive every prepare and commit of
// this save.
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
