// What the file system says about a file, and the few calls a safe save
// needs: exclusive creation, flushing to the disk, modes and renames.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    if (fd >= 0) {
        close(fd);
        return NewFile::Created;
    }
    const int code = errno;
    error = errorText(code);
    if (code == EEXIST)
        return NewFile::NameTaken;
    if (code == EACCES || code == EPERM || code == EROFS)
        return NewFile::NotAllowed;
    return NewFile::Failed;
}

bool flushToDisk(const std::string& path, std::string& error)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errorText(errno);
        return false;
    }
    const bool ok = fsync(fd) == 0;
    if (!ok)
        error = errorText(errno);
    close(fd);
    return ok;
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

void removeFileOrLink(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        unlink(path.c_str());
}

bool readRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error)
{
    // Without O_NONBLOCK a FIFO would hold the open until a writer came.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errorText(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        close(fd);
        return false;
    }
    bytes.clear();
    unsigned char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errorText(errno);
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    close(fd);
    return true;
}

bool writeFileInPlace(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error)
{
    // No O_TRUNC: cutting the file first would lose the old bytes for as
    // long as the new ones take to write, not for one call.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errorText(errno);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = errorText(n < 0 ? errno : ENOSPC);
            ok = false;
        } else {
            done += std::size_t(n);
        }
    }
    if (ok && ftruncate(fd, off_t(bytes.size())) != 0) {
        error = errorText(errno);
        ok = false;
    }
    if (ok && fsync(fd) != 0) {
        error = errorText(errno);
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        error = errorText(errno);
        ok = false;
    }
    return ok;
}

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

}  // namespace platform
}  // namespace vemo
