#include "FileSave.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "LogFile.h"
#include "file.h"
#include "platform/platform.h"

namespace vemo {

namespace {

// A file this run could not read and could not keep aside either. It is
// known by its inode, whatever name a save reaches it by, but only while its
// own name still leads there: once it is gone, its inode may go to a new file.
struct LeftAlone {
    std::string file;
    unsigned long long device;
    unsigned long long inode;
};
// Never destroyed: a store that saves when it is destroyed at exit may
// outlive any static of this file, and must still find these.
std::vector<LeftAlone>& leftAlone = *new std::vector<LeftAlone>;

bool isLeftAlone(const platform::FileFacts& facts)
{
    for (const LeftAlone& f : leftAlone) {
        if (f.device != facts.device || f.inode != facts.inode)
            continue;
        const platform::FileFacts now = platform::fileFacts(f.file);
        if (now.device == f.device && now.inode == f.inode)
            return true;
    }
    return false;
}

// The copy is proved as a save is: flushed and read back before anyone may
// count on it. It keeps the mode of the file, as a save does.
bool copyWhole(const std::string& from, const std::string& to)
{
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> back;
    std::string why;
    return platform::readRegularFile(from, bytes, why) && platform::writeFileInPlace(to, bytes, why) &&
           platform::readRegularFile(to, back, why) && back == bytes &&
           platform::setFileMode(to, platform::fileFacts(from).mode, why);
}

// The aside name `made` holds nothing yet; true once it holds the file.
bool putAside(const std::string& path, const std::string& made, Aside how)
{
    std::string why;
    const bool done = how == Aside::Move ? platform::renameFile(path, made, why) : copyWhole(path, made);
    if (!done)
        platform::removeFile(made);
    return done;
}

// The saves under way. A name of ours that one of them writes is no
// leftover: the second file of a merge may well be called "x.dat.tmp".
// Never destroyed: a store that saves when it is destroyed at exit may
// outlive any static of this file.
std::vector<const FileSave*>& liveSaves = *new std::vector<const FileSave*>;

bool isSavedNow(const std::string& name)
{
    for (const FileSave* save : liveSaves) {
        if (save->file() == name || platform::sameFile(save->file(), name))
            return true;
    }
    return false;
}

}  // namespace

FileSave::FileSave(const std::string& target, const std::string& shownName, Writer write, Checker check)
    : file_(platform::followLinks(target)), shown_(shownName), write_(std::move(write)), check_(std::move(check)),
      temporary_(new platform::TemporaryFile)
{
    liveSaves.push_back(this);
}

std::string FileSave::temporaryName(const std::string& file, int i)
{
    return file + ".tmp" + (i > 1 ? std::to_string(i) : std::string());
}

FileSave::~FileSave()
{
    discard();
    liveSaves.erase(std::find(liveSaves.begin(), liveSaves.end(), this));
}

void FileSave::discard()
{
    temporary_->remove();
    target_.reset();
    ready_.clear();
}

// The order of a save. By a new file beside the target: refuse a target
// that must not be replaced, sweep away what killed saves left, claim a
// temporary name, make the new content in memory and prove it, write it to
// the new file and read it back (prepare); put in place by a rename
// (commit). Where the folder takes no new file: lock the target, make the
// new content in memory and prove it (prepare); write it over the target and
// read it back (commit).
bool FileSave::prepare()
{
    if (!mayReplaceTarget())
        return false;
    sweepLeftovers();

    std::string why;
    const platform::NewFile made = claimTemporaryName(why);
    if (made == platform::NewFile::NotAllowed && existed_) {
        logWarning("No new file may be made beside " + shown_ + "; it is written in place.");
        inPlace_ = true;
        return prepareInPlace();
    }
    if (made != platform::NewFile::Created) {
        // No file where the folder takes none: it cannot be opened for writing.
        const std::string line = "Unable to make a new file beside " + shown_ + " (" + why + ").";
        if (made == platform::NewFile::NotAllowed)
            return refuseUnwritable(line);
        logError(line);
        return false;
    }

    // The writer and the check never open the new file on the disk: it is
    // written and read back only through the descriptor that holds its lock,
    // which is all that some file systems let through while it is locked.
    if (makeInMemory(why) && temporary_->writeWhole(ready_, why) && (!existed_ || temporary_->setMode(mode_, why))) {
        ready_.clear();
        prepared_ = true;
        return true;
    }
    discard();
    logError(shown_ + " was not written whole (" + why + "); the old file is kept.");
    return false;
}

bool FileSave::commit()
{
    if (!prepared_)
        return false;
    prepared_ = false;
    if (inPlace_)
        return commitInPlace();
    std::string why;
    if (temporary_->moveOver(file_, why))
        return true;
    discard();
    logError("Unable to put the new " + shown_ + " in place (" + why + "); the old file is kept.");
    return false;
}

bool FileSave::mayReplaceTarget()
{
    const platform::FileFacts facts = platform::fileFacts(file_);
    existed_ = facts.exists;
    mode_ = facts.mode;
    if (!facts.exists)
        return true;
    // Scores or settings we could not read, or may not change, are never
    // replaced by what this run made up without them.
    std::string why;
    if (!facts.error.empty())
        why = facts.error;
    else if (facts.otherThanRegular())
        why = "it is not a regular file";
    else if (!facts.readable)
        why = "it may not be read";
    else if (!facts.writable)
        why = "it may not be written";
    if (!why.empty())
        return refuseUnwritable("Not replacing " + shown_ + ": " + why + ".");
    // A file that could be written, but whose content this run only partly
    // knows: that is for the player to hear of, whoever saves.
    if (isLeftAlone(facts)) {
        logError("Not replacing " + shown_ + ": it was not read whole and could not be kept aside.");
        return false;
    }
    return true;
}

void FileSave::sweepLeftovers()
{
    // A save that is killed leaves its new file under one of the temporary
    // names, and nothing else would ever remove it: in time the names would
    // all be taken and no save could start. So each name that no save uses
    // goes before a save claims one. Saves in other runs hold their files
    // locked, which removeLeftover respects; the saves of this run are known
    // by name, since one of them may save a file that is itself called like
    // a temporary name (the second file of a merge may be "x.dat.tmp").
    for (int i = 1; i <= TEMPORARY_NAMES; ++i) {
        const std::string name = temporaryName(file_, i);
        if (!isSavedNow(name) && platform::removeLeftover(name))
            logWarning("Removed " + getFileName(name) + ": the name is kept for saves of " + getFileName(file_) +
                       ", and no save was using it.");
    }
}

platform::NewFile FileSave::claimTemporaryName(std::string& why)
{
    platform::NewFile made = platform::NewFile::NameTaken;
    for (int i = 1; i <= TEMPORARY_NAMES && made == platform::NewFile::NameTaken; ++i)
        made = temporary_->claim(temporaryName(file_, i), why);
    return made;
}

bool FileSave::refuseUnwritable(const std::string& line)
{
    if (!callerReportsUnwritable_)
        logError(line);
    return false;
}

bool FileSave::makeInMemory(std::string& why)
{
    // A file in memory, where a kill loses nothing, opened by name as the
    // writer and the check expect.
    const platform::MemoryFile memory;
    why = memory.error();
    if (!memory.made())
        return false;
    if (!write_(memory.path())) {
        why = "the write failed";
        return false;
    }
    if (!check_(memory.path())) {
        why = "it did not read back as written";
        return false;
    }
    return platform::readRegularFile(memory.path(), ready_, why);
}

bool FileSave::prepareInPlace()
{
    // The target is held from here to the end of the save, so that a lock
    // another program keeps on it ends the save before anything changed: a
    // caller that prepares two files before it commits either then changes
    // neither. The old file only has to stand one write of bytes that are
    // ready.
    target_.reset(new platform::FileInPlace(file_));
    std::string why = target_->error();
    if (!target_->opened()) {
        target_.reset();
        logError("Not replacing " + shown_ + ": " + why + ".");
        return false;
    }
    if (makeInMemory(why)) {
        prepared_ = true;
        return true;
    }
    discard();
    logError(shown_ + " was not written whole (" + why + "); the old file is kept.");
    return false;
}

bool FileSave::commitInPlace()
{
    // There is no second file to fall back on: keep the old bytes at hand
    // and write them back when the new ones do not prove whole.
    const std::unique_ptr<platform::FileInPlace> target = std::move(target_);
    std::vector<unsigned char> old;
    std::string why;
    if (!target->read(old, why)) {
        logError("Not replacing " + shown_ + ": " + why + ".");
        return false;
    }
    std::vector<unsigned char> back;
    if (target->writeOver(ready_, why)) {
        if (target->read(back, why) && back == ready_)
            return true;
        if (why.empty())
            why = "it did not read back as written";
    }
    std::string restoreWhy;
    if (target->writeOver(old, restoreWhy))
        logError(shown_ + " was not written whole (" + why + "); its old content was written back.");
    else
        logError(shown_ + " was not written whole (" + why + ") and its old content could not be written back (" +
                 restoreWhy + ").");
    return false;
}

bool saveFile(const std::string& target, const std::string& shownName, const FileSave::Writer& write,
              const FileSave::Checker& check)
{
    FileSave save(target, shownName, write, check);
    return save.prepare() && save.commit();
}

std::string keepFileAside(const std::string& path, const std::string& shownName, Aside how)
{
    const bool copy = how == Aside::Copy;
    const std::string trouble = shownName + (copy ? " could not be read whole" : " could not be read");
    for (int i = 1; i < 1000; ++i) {
        std::string aside = path + ".unreadable";
        if (i > 1)
            aside += std::to_string(i);
        // Taking the name first, as a new empty file, is what makes sure no
        // earlier one (or what a link of that name points to) is replaced.
        std::string why;
        const platform::NewFile made = platform::createNewFile(aside, why);
        if (made == platform::NewFile::NameTaken)
            continue;
        if (made == platform::NewFile::Created && putAside(path, aside, how)) {
            logWarning(trouble + (copy ? "; a copy of it is kept as " : "; it is kept as ") + getFileName(aside) + ".");
            return aside;
        }
        break;
    }
    const platform::FileFacts facts = platform::fileFacts(path);
    leftAlone.push_back({path, facts.device, facts.inode});
    logWarning(trouble + (copy ? " and could not be copied aside" : " and could not be moved aside") +
               "; it will not be overwritten.");
    return std::string();
}

}  // namespace vemo
