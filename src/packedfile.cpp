#include "packedfile.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>

#include "main/password.h"

PackfilePassword::PackfilePassword(char selector)
{
    if (!selector)
        return;
    char* password = getDataPassword(selector);
    packfile_password(password);   // the library keeps its own copy
    std::memset(password, 0, std::strlen(password));
}

PackfilePassword::~PackfilePassword() { packfile_password(nullptr); }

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
    PACKFILE* f = pack_fopen(path.c_str(), F_READ_PACKED);
    if (!f)
        return false;
    // One byte more than meant shows a file that goes on past its end.
    std::vector<unsigned char> read(bytes.size() + 1);
    const long got = pack_fread(read.data(), long(read.size()), f);
    pack_fclose(f);
    return got == long(bytes.size()) && std::equal(bytes.begin(), bytes.end(), read.begin());
}

PackedFileSave::PackedFileSave(const std::string& path, const std::string& shownName,
                               const std::vector<unsigned char>& bytes, char passwordSelector)
    : vemo::FileSave(
          path, shownName,
          [&bytes, passwordSelector](const std::string& p) { return writePackedFile(p, bytes, passwordSelector); },
          [&bytes, passwordSelector](const std::string& p) { return packedFileHolds(p, bytes, passwordSelector); })
{
}

bool savePackedFile(const std::string& path, const std::string& shownName, const std::vector<unsigned char>& bytes,
                    char passwordSelector)
{
    PackedFileSave save(path, shownName, bytes, passwordSelector);
    return save.prepare() && save.commit();
}
