// What the file system says about a file, and the few calls a safe save
// needs. Every save makes its new content in a MemoryFile first. By a new
// file it then goes: TemporaryFile::claim (with removeLeftover sweeping
// before), writeWhole, setMode, moveOver; in place: FileInPlace's read,
// writeOver and read-back. They come in that order below.
//
// A lock here is taken on a descriptor open for reading and writing, and the
// file it locks is read and written through that one descriptor only: on NFS
// an exclusive lock needs a descriptor open for writing, and on SMB/CIFS a
// lock bars every other descriptor of the file from reading and writing.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace vemo {
namespace platform {

namespace {

std::string errorText(int error) { return std::strerror(error); }

std::string directoryOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Why a new file could not be made, from open's errno.
NewFile refusedNewFile(int code, std::string& error)
{
    error = errorText(code);
    if (code == EEXIST)
        return NewFile::NameTaken;
    if (code == EACCES || code == EPERM || code == EROFS)
        return NewFile::NotAllowed;
    return NewFile::Failed;
}

// Whether the name `path` itself (not a link of that name) leads to the open file `fd`.
bool nameLeadsTo(const std::string& path, int fd)
{
    struct stat byName;
    struct stat opened;
    return lstat(path.c_str(), &byName) == 0 && fstat(fd, &opened) == 0 && byName.st_dev == opened.st_dev &&
           byName.st_ino == opened.st_ino;
}

// What the file system answers a lock of the whole file. Only Granted tells
// anything of other saves: a file system without locks (or one that answers
// something else) cannot say whether another save holds the file.
enum class Lock { Granted, HeldByAnother, NotKept };

Lock lockFile(int fd)
{
    int result;
    while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0)
        return Lock::Granted;
    return errno == EWOULDBLOCK ? Lock::HeldByAnother : Lock::NotKept;
}

// The whole content of the open file, read from its start.
bool readAll(int fd, std::vector<unsigned char>& bytes, std::string& error)
{
    bytes.clear();
    unsigned char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = pread(fd, chunk, sizeof chunk, off_t(bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errorText(errno);
            return false;
        }
        if (n == 0)
            return true;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

// No O_TRUNC: cutting the file first would lose the old bytes for as long
// as the new ones take to write, not for one call.
bool writeOverAll(int fd, const std::vector<unsigned char>& bytes, std::string& error)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = errorText(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += std::size_t(n);
    }
    if (ftruncate(fd, off_t(bytes.size())) != 0 || fsync(fd) != 0) {
        error = errorText(errno);
        return false;
    }
    return true;
}

}  // namespace

FileFacts fileFacts(const std::string& path)
{
    FileFacts facts;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        facts.exists = errno != ENOENT && errno != ENOTDIR;
        facts.error = errorText(errno);
        return facts;
    }
    facts.exists = true;
    facts.regular = S_ISREG(st.st_mode);
    facts.folder = S_ISDIR(st.st_mode);
    facts.mode = unsigned(st.st_mode & 07777);
    facts.device = static_cast<unsigned long long>(st.st_dev);
    facts.inode = static_cast<unsigned long long>(st.st_ino);
    // The effective user decides, as it will when the file is opened.
    facts.readable = faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
    facts.writable = faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    return facts;
}

bool sameFile(const std::string& a, const std::string& b)
{
    const FileFacts fa = fileFacts(a);
    const FileFacts fb = fileFacts(b);
    return fa.exists && fb.exists && fa.error.empty() && fb.error.empty() && fa.device == fb.device &&
           fa.inode == fb.inode;
}

std::string followLinks(const std::string& path)
{
    std::string current = path;
    // As many links as the system itself follows before it gives up.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char buffer[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0)
            return current;
        const std::string target(buffer, std::size_t(n));
        current = target[0] == '/' ? target : directoryOf(current) + target;
    }
    return current;
}

NewFile createNewFile(const std::string& path, std::string& error)
{
    // O_EXCL also refuses a symbolic link of that name, wherever it points.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return refusedNewFile(errno, error);
    close(fd);
    return NewFile::Created;
}

bool setFileMode(const std::string& path, unsigned mode, std::string& error)
{
    if (chmod(path.c_str(), mode_t(mode)) == 0)
        return true;
    error = errorText(errno);
    return false;
}

bool renameFile(const std::string& from, const std::string& to, std::string& error)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = errorText(errno);
    return false;
}

bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool readRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error)
{
    // Without O_NONBLOCK a FIFO would hold the open until a writer came.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errorText(errno);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok)
        error = "not a regular file";
    ok = ok && readAll(fd, bytes, error);
    close(fd);
    return ok;
}

bool writeFileInPlace(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error)
{
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errorText(errno);
        return false;
    }
    bool ok = writeOverAll(fd, bytes, error);
    if (close(fd) != 0 && ok) {
        error = errorText(errno);
        ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------- a save by a new file

bool removeLeftover(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return false;
    // No save makes a link, and none writes through one.
    if (S_ISLNK(st.st_mode))
        return unlink(path.c_str()) == 0;
    if (!S_ISREG(st.st_mode))
        return false;
    const int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Holding the lock, and with the name still leading to the file locked,
    // no save that runs can be using the name: a save holds its lock from
    // right after it made the file to its end. Where the lock cannot be had
    // for any other reason, nobody can tell, and the name stays.
    const bool removed = lockFile(fd) == Lock::Granted && nameLeadsTo(path, fd) && unlink(path.c_str()) == 0;
    close(fd);
    return removed;
}

TemporaryFile::~TemporaryFile() { release(); }

void TemporaryFile::release()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    path_.clear();
}

NewFile TemporaryFile::claim(const std::string& path, std::string& error)
{
    release();
    // O_EXCL also refuses a symbolic link of that name, wherever it points.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return refusedNewFile(errno, error);
    // Between the open and the lock, a sweep in another run may have locked
    // the new file and removed its name: the name is then no longer ours.
    // Where the file system keeps no locks, the save goes on without one.
    if (lockFile(fd) == Lock::HeldByAnother || !nameLeadsTo(path, fd)) {
        close(fd);
        error = "another save took the name";
        return NewFile::NameTaken;
    }
    fd_ = fd;
    path_ = path;
    return NewFile::Created;
}

bool TemporaryFile::writeWhole(const std::vector<unsigned char>& bytes, std::string& error) const
{
    std::vector<unsigned char> back;
    if (!writeOverAll(fd_, bytes, error) || !readAll(fd_, back, error))
        return false;
    if (back == bytes)
        return true;
    error = "it did not read back as written";
    return false;
}

bool TemporaryFile::setMode(unsigned mode, std::string& error) const
{
    if (fchmod(fd_, mode_t(mode)) == 0)
        return true;
    error = errorText(errno);
    return false;
}

bool TemporaryFile::moveOver(const std::string& target, std::string& error)
{
    // Whatever else stands under the name now is no file of this save's.
    if (!nameLeadsTo(path_, fd_)) {
        error = "its new file is no longer under its temporary name";
        return false;
    }
    if (std::rename(path_.c_str(), target.c_str()) != 0) {
        error = errorText(errno);
        return false;
    }
    release();
    return true;
}

void TemporaryFile::remove()
{
    // A name that cannot be removed now is a leftover to the next save's sweep.
    if (fd_ >= 0 && nameLeadsTo(path_, fd_))
        unlink(path_.c_str());
    release();
}

// ---------------------------------------------------------------- a save in place

MemoryFile::MemoryFile()
{
    fd_ = memfd_create("tarnix-save", MFD_CLOEXEC);
    if (fd_ < 0) {
        error_ = errorText(errno);
        return;
    }
    // Opening this name opens the memory file anew, with its own offset.
    path_ = "/proc/self/fd/" + std::to_string(fd_);
    if (access(path_.c_str(), R_OK | W_OK) != 0) {
        error_ = "no memory file can be opened by name (" + errorText(errno) + ")";
        close(fd_);
        fd_ = -1;
        path_.clear();
    }
}

MemoryFile::~MemoryFile()
{
    if (fd_ >= 0)
        close(fd_);
}

FileInPlace::FileInPlace(const std::string& path)
{
    fd_ = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errorText(errno);
        return;
    }
    struct stat st;
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "not a regular file";
        close(fd_);
        fd_ = -1;
        return;
    }
    // Another save may hold it for as long as one write and read-back take,
    // but a run stopped inside its save, or a lock server that does not
    // answer, could hold it for ever: after a while the save gives up. Where
    // the file system keeps no locks, the save goes on without.
    // (The steady clock itself: the run time seen by the log may be a test's.)
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(LOCK_WAIT_MILLISECONDS);
    Lock lock;
    while ((lock = lockFile(fd_)) == Lock::HeldByAnother && std::chrono::steady_clock::now() < giveUp)
        usleep(20000);
    if (lock == Lock::HeldByAnother) {
        error_ = "another program has kept it locked for " + std::to_string(LOCK_WAIT_MILLISECONDS / 1000) + " seconds";
        close(fd_);
        fd_ = -1;
    }
}

FileInPlace::~FileInPlace()
{
    if (fd_ >= 0)
        close(fd_);
}

bool FileInPlace::read(std::vector<unsigned char>& bytes, std::string& error) const
{
    return readAll(fd_, bytes, error);
}

bool FileInPlace::writeOver(const std::vector<unsigned char>& bytes, std::string& error) const
{
    return writeOverAll(fd_, bytes, error);
}

}  // namespace platform
}  // namespace vemo
