#pragma once
// Saving a file so that its old content gives way only to a new content that
// was proved whole. The game library reports success on a full disk, so a
// written file is flushed and read back before it may replace anything.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vemo {

namespace platform {
class TemporaryFile;
class FileInPlace;
enum class NewFile;
}  // namespace platform

class FileSave {
public:
    // Writes the whole new content to the given path; false when it knows it failed.
    using Writer = std::function<bool(const std::string& path)>;
    // True when the given path holds exactly what the writer meant to write.
    using Checker = std::function<bool(const std::string& path)>;

    // `target` is the file as the program names it; a symbolic link is
    // followed to the file it names. `shownName` is the name in log lines.
    FileSave(const std::string& target, const std::string& shownName, Writer write, Checker check);
    // A temporary file that was not put in place is removed.
    ~FileSave();
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;

    // The caller has its own one line for a target that cannot be opened
    // for writing (one that may not be written, read or looked at, or is
    // missing where no file may be made): the save then logs none for it.
    void leaveUnwritableToCaller() { callerReportsUnwritable_ = true; }

    // Makes and proves the new content in memory, then writes and proves it
    // in a new file beside the target (or, where the folder allows no new
    // file but the target may be written, keeps it in memory and holds the
    // target locked until commit: with a Warning line). Nothing of the
    // target changes. False when the save cannot go on, with an Error line that
    // says why; for a target that cannot be opened for writing, none when
    // the caller reports that itself (leaveUnwritableToCaller).
    bool prepare();
    // Puts the new content in place, keeping the old file's mode: by a
    // rename, or by one write over the old file of bytes made in prepare.
    // False, with an Error line, when the target keeps its old content.
    bool commit();

    // The names a new file beside `file` may take, tried in order: ".tmp",
    // ".tmp2", ...; one that is taken (a merged file, a stale file, a link)
    // is never written through.
    static constexpr int TEMPORARY_NAMES = 99;
    static std::string temporaryName(const std::string& file, int i);

    // The file that is written: the target with its links followed.
    const std::string& file() const { return file_; }

private:
    // The steps of prepare, in their order.
    bool mayReplaceTarget();
    void sweepLeftovers();
    platform::NewFile claimTemporaryName(std::string& why);
    // False, with `line` logged unless the caller reports it in its own words.
    bool refuseUnwritable(const std::string& line);
    bool makeInMemory(std::string& why);
    bool prepareInPlace();
    bool commitInPlace();
    void discard();

    std::string file_;
    std::string shown_;
    Writer write_;
    Checker check_;
    std::unique_ptr<platform::TemporaryFile> temporary_;
    std::unique_ptr<platform::FileInPlace> target_;  // a save in place holds it from prepare on
    std::vector<unsigned char> ready_;               // the new content of a save in place
    bool inPlace_ = false;
    bool existed_ = false;
    unsigned mode_ = 0;
    bool prepared_ = false;
    bool callerReportsUnwritable_ = false;
};

// prepare and commit in one.
bool saveFile(const std::string& target, const std::string& shownName, const FileSave::Writer& write,
              const FileSave::Checker& check);

// How a file the program could not read is kept from its next save: moved
// away (the save then makes a new file), or copied (the program goes on with
// what it could read of it, and the save replaces it).
enum class Aside { Move, Copy };

// Keeps the file at `path` under the first free name of the form
// path + ".unreadable", ".unreadable2", ..., never taking a name that is
// there, and says so in a Warning line that names it `shownName`. A copy is
// proved whole before it counts. The new name, or "" when the file could not
// be kept aside: it is then left alone for the rest of the run (no FileSave
// replaces it), with a Warning line that says so.
std::string keepFileAside(const std::string& path, const std::string& shownName, Aside how);

}  // namespace vemo
