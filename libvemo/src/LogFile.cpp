/*
 * Writes the program's one log file, opened truncated, where each line gets a millisecond stamp
 * and a level prefix and is flushed at once under a mutex. The global log lives in a union whose
 * destructor does nothing, so static destruction never frees it; closeLogAtExit resets it instead,
 * and the free log functions do nothing once it is null. The assertion helpers build a short
 * "path:line" place from a source path, log the failure, and throw.
 */
#include "LogFile.h"

#include "Application.h"
#include "file.h"
#include "platform/platform.h"
#include "timeutil.h"

namespace vemo {

namespace {

// Storage for the one log that no static destructor ever touches: the log
// is closed by closeLogAtExit (registered by the Application record), and the
// pointer stays valid for every destructor that runs after that.
union LogHolder {
    // A union member is not destroyed on its own, and ~LogHolder is empty, so logFile still names
    // a live (possibly null) unique_ptr in any later destructor.
    std::unique_ptr<LogFile> pointer;
    constexpr LogHolder() : pointer() {}
    ~LogHolder() {}
};
LogHolder logHolder;

// Each prefix is nine characters wide, so the messages line up in the file.
const char* const INFO_PREFIX = "Info---->";
const char* const WARNING_PREFIX = "Warning->";
const char* const ERROR_PREFIX = "Error--->";
const char* const FATAL_PREFIX = "Fatal--->";

std::string withoutExtension(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    const std::string::size_type dot = path.rfind('.');
    // Requiring dot > slash + 1 leaves a name that starts with a dot alone ("src/.x" stays whole)
    // and ignores dots in folder names: "src/a.cpp" gives "src/a", "a.b/c" stays.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        return path.substr(0, dot);
    return path;
}

// Position of the first (or last) path component "src".
std::string::size_type srcComponent(const std::string& path, bool last)
{
    std::string::size_type found = std::string::npos;
    // A match counts only as a whole component, at the start or after '/': "mysrc/x" is skipped.
    // With last set the loop goes on, so "src/g/src/x" gives 6.
    for (std::string::size_type pos = path.find("src/"); pos != std::string::npos; pos = path.find("src/", pos + 1)) {
        if (pos == 0 || path[pos - 1] == '/') {
            found = pos;
            if (!last)
                break;
        }
    }
    return found;
}

}  // namespace

std::unique_ptr<LogFile>& logFile = logHolder.pointer;

void closeLogAtExit() { logFile.reset(); }

LogFile::LogFile(const std::string& title)
    : fileName(fixFileName(getBaseName(Application::instance().getExeFileName(), ".exe") + ".log")),
      ofs(fileName.c_str(), std::ios::out | std::ios::trunc)
{
    init(title);
}

LogFile::LogFile(const std::string& fileName, const std::string& title)
    : fileName(fileName), ofs(fileName.c_str(), std::ios::out | std::ios::trunc)
{
    // Makes sure the exit handler that closes logs exists.
    Application::instance();
    init(title);
}

void LogFile::init(const std::string& title)
{
    VEMO_ASSERT_AT(ofs.is_open(), "src/LogFile:127", "Unable to open log file " + fileName + ".");
    info(title + " log opened at " + getDateTime("%F %T") + ".");
}

// The closing line is written while the stream is still open.
LogFile::~LogFile()
{
    info("Log closed at " + getDateTime("%F %T") + ".");
    ofs.close();
}

void LogFile::writeLine(const char* prefix, const std::string& message)
{
    std::lock_guard<std::mutex> guard(lock);
    // The stamp is taken under the lock, so the stamps in the file never go back.
    long long ms = platform::millisecondsSinceStart();
    if (ms > 0x7fffffff)
        ms = 0x7fffffff;
    std::string line = formatMilliseconds(static_cast<int>(ms));
    line += ' ';
    line += prefix;
    line += ' ';
    line += message;
    line += '\n';
    ofs << line;
    // Each line is flushed at once, so lines written before a crash stay in the file.
    ofs.flush();
}

const std::string& LogFile::info(const std::string& message)
{
    writeLine(INFO_PREFIX, message);
    // The message is returned so that a caller can log it and pass it on, as assertion does with
    // fatal.
    return message;
}

const std::string& LogFile::warning(const std::string& message)
{
    writeLine(WARNING_PREFIX, message);
    return message;
}

const std::string& LogFile::error(const std::string& message)
{
    writeLine(ERROR_PREFIX, message);
    return message;
}

const std::string& LogFile::fatal(const std::string& message)
{
    writeLine(FATAL_PREFIX, message);
    return message;
}

void LogFile::write(const std::string& prefix, const std::string& message) { writeLine(prefix.c_str(), message); }

void LogFile::assertion(bool condition, const std::string& text)
{
    if (condition)
        return;
    const std::string line = "Assertion failed: " + text;
    // fatal has let go of the lock by the time it returns.
    throw ExceptionBase(fatal(line));
}

std::string LogFile::check(bool condition, const std::string& text)
{
    // A success is returned but never logged; a failure is logged as an Error line and nothing is
    // thrown.
    if (condition)
        return "Assertion succeeded: " + text;
    return error("Assertion failed: " + text);
}

void logInfo(const std::string& message)
{
    if (logFile)
        logFile->info(message);
}

void logWarning(const std::string& message)
{
    if (logFile)
        logFile->warning(message);
}

void logError(const std::string& message)
{
    if (logFile)
        logFile->error(message);
}

void logFatal(const std::string& message)
{
    if (logFile)
        logFile->fatal(message);
}

namespace detail {

std::string sourcePlace(const char* file, int line)
{
    std::string path = file ? file : "";
    std::string::size_type from = std::string::npos;
#ifdef VEMO_PROJECT_ROOT
    const std::string root = VEMO_PROJECT_ROOT;
    // Under the project root the place starts at the first "src" component, or at the root itself
    // when there is none; elsewhere it starts at the last "src", else at the file name.
    if (!root.empty() && path.compare(0, root.size(), root) == 0) {
        path.erase(0, root.size());
        from = srcComponent(path, false);
        if (from == std::string::npos)
            from = 0;
    }
#endif
    if (from == std::string::npos) {
        from = srcComponent(path, true);
        if (from == std::string::npos) {
            const std::string::size_type slash = path.rfind('/');
            from = slash == std::string::npos ? 0 : slash + 1;
        }
    }
    return withoutExtension(path.substr(from)) + ":" + std::to_string(line);
}

void assertionFailed(const std::string& expression, const std::string& place, const std::string& explanation)
{
    const std::string text = expression + " (" + place + "). " + explanation;
    if (logFile)
        logFile->assertion(false, text);
    // This is reached only without a log, since assertion(false, ...) always throws.
    throw ExceptionBase("Assertion failed: " + text);
}

}  // namespace detail

}  // namespace vemo
