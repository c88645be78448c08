#pragma once
// The only place libvemo asks the operating system for anything.
#include <optional>
#include <string>
#include <vector>

#include "MessageBox.h"

namespace vemo {
namespace platform {

// The executable's full path; false when the system cannot tell.
bool executablePath(std::string& path);
// Test seam: from now on executablePath answers `path` (or fails), until
// useRealExecutablePath.
void fakeExecutablePath(const std::string& path);
void fakeExecutablePathFailure();
void useRealExecutablePath();

// Real time since the process started, in milliseconds, from a steady clock.
long long millisecondsSinceStart();
// Test seam: a fixed run time until useRealRunTime.
void fakeRunTime(long long milliseconds);
void useRealRunTime();

// Writes the box to stderr and, where it can and may, shows it in a window
// and waits for the user. Returns 1 when a window was shown and closed.
int showMessageBox(const std::string& caption, const std::string& text, MessageType kind);
// What stderr gets for a box.
std::string messageBoxText(const std::string& caption, const std::string& text, MessageType kind);
// True when a window would be tried: DISPLAY set, VEMO_NO_MESSAGE_BOX unset
// or empty, and xmessage found on PATH (its full path in `program`).
bool messageWindowAvailable(std::string& program);

// The running system's name and version ("Linux", "6.1.0-18-amd64 x86_64").
bool describeSystem(std::string& name, std::string& version);
// An environment variable's value; none when it is not set. A variable set
// to nothing is kept apart from an unset one, as the game library keeps it.
std::optional<std::string> environmentValue(const char* name);

// What stat() says of a path, links followed. `exists` is also true when the
// path is there but cannot be looked at (then `error` says why).
struct FileFacts {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    bool readable = false;
    bool writable = false;
    unsigned mode = 0;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    std::string error;
    // Something that was looked at stands there, and it is no regular file
    // (a FIFO, a folder, a device). The one rule of every file read by name:
    // such a thing is never opened as a file, since a FIFO would hold the
    // open until a writer came and a device or a folder reads as no file.
    bool otherThanRegular() const { return exists && error.empty() && !regular; }
};
FileFacts fileFacts(const std::string& path);
// True when both paths name one existing file (device and inode).
bool sameFile(const std::string& a, const std::string& b);
// The path a chain of symbolic links ends at; the path itself when it is no
// link. A dangling link gives the name it points to.
std::string followLinks(const std::string& path);

enum class NewFile { Created, NameTaken, NotAllowed, Failed };
// Creates an empty file that did not exist before (mode 0666 less umask).
NewFile createNewFile(const std::string& path, std::string& error);
bool setFileMode(const std::string& path, unsigned mode, std::string& error);
bool renameFile(const std::string& from, const std::string& to, std::string& error);
bool removeFile(const std::string& path);

// The new file of a save, under a name of its own beside the file it is to
// replace. It is locked from the moment it is made to the end of the save,
// and a name is only ever removed by whoever holds the lock of the file it
// leads to: so a save in another run, which sweeps away what saves that were
// killed left, never removes the file of a save that runs.
class TemporaryFile {
public:
    TemporaryFile() = default;
    // Lets go of the file; its name stays where it was.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Makes the empty file `path`, which did not exist before (mode 0666
    // less umask), and locks it. NameTaken also when another run's sweep
    // took the new file for a leftover before it was locked.
    NewFile claim(const std::string& path, std::string& error);
    const std::string& path() const { return path_; }
    // Writes `bytes` as the whole file through the descriptor that holds its
    // lock, flushes them to the disk and reads them back through it: true
    // only when the disk holds exactly them.
    bool writeWhole(const std::vector<unsigned char>& bytes, std::string& error) const;
    bool setMode(unsigned mode, std::string& error) const;
    // Renames the file over `target`, and lets go of it; false when its name
    // no longer leads to it or the rename fails.
    bool moveOver(const std::string& target, std::string& error);
    // Removes the file's name, while it still leads to the file, and lets go.
    void remove();

private:
    void release();
    int fd_ = -1;
    std::string path_;
};

// Removes `path` when it is what a save that no longer runs left there: a
// regular file whose lock nobody holds, or a symbolic link (the link itself,
// never what it points to). A folder, a FIFO, a device, a file that may not
// be opened or is locked stay. True when the name was removed.
bool removeLeftover(const std::string& path);
// The whole content of a regular file; anything else (a FIFO, a device) is
// refused without waiting on it.
bool readRegularFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error);
// Overwrites an existing file with `bytes` and flushes it to the disk. The
// old bytes are written over from the start and the file is only then cut
// to the new length: no old byte goes before a new one stands in its place.
bool writeFileInPlace(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);

// How long a save waits for a file that another program holds locked.
constexpr long long LOCK_WAIT_MILLISECONDS = 5000;

// An existing regular file, opened to be read and written over in place and
// locked for as long as this lives: two saves in place take turns, and
// neither writes between the other's write and read-back. The constructor
// waits for the lock LOCK_WAIT_MILLISECONDS at the most; a file still locked
// by another then counts as not opened.
class FileInPlace {
public:
    explicit FileInPlace(const std::string& path);
    ~FileInPlace();
    FileInPlace(const FileInPlace&) = delete;
    FileInPlace& operator=(const FileInPlace&) = delete;
    // False (and `error` says why) when the file could not be opened.
    bool opened() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    // The whole content, from the start.
    bool read(std::vector<unsigned char>& bytes, std::string& error) const;
    // As writeFileInPlace does.
    bool writeOver(const std::vector<unsigned char>& bytes, std::string& error) const;

private:
    int fd_ = -1;
    std::string error_;
};

// A file that lives in memory only and goes with the process however it
// ends, opened by its path like any file on the disk.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    // False (and `error` says why) when the system gave none.
    bool made() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string path_;
    std::string error_;
};

}  // namespace platform
}  // namespace vemo
