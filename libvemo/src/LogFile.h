#pragma once
// The process log, the library's exception type and the assertion check.
//
// Lifetime contract: `logFile` is empty until Application::openLog (or a test)
// puts a log into it. It is never destroyed by a static destructor of its own:
// the log is closed (its last line written) by an exit handler that libvemo
// registers the first time the Application record is used. Every ConfigFile
// and every LogFile touches the record while it is being built, so any global
// settings store of the game is destroyed - and writes its file - before the
// log writes "Log closed at ...", and the record outlives the log.
#include <memory>
#include <mutex>
#include <fstream>
#include <string>

namespace vemo {

// What a failed check or a user-facing error travels in; only the entry
// routine catches it.
class ExceptionBase {
public:
    explicit ExceptionBase(const std::string& message) : message(message) {}
    std::string message;
};

class LogFile {
public:
    // The log beside the executable, named after it with ".log".
    explicit LogFile(const std::string& title);
    // The same with the file name used as given.
    LogFile(const std::string& fileName, const std::string& title);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::string& getFileName() const { return fileName; }

    // One line each at their level; they hand the message back.
    const std::string& info(const std::string& message);
    const std::string& warning(const std::string& message);
    const std::string& error(const std::string& message);
    const std::string& fatal(const std::string& message);
    // One line with a prefix of the caller's choice.
    void write(const std::string& prefix, const std::string& message);

    // False: a Fatal line "Assertion failed: " + text, then ExceptionBase with
    // that very text. The log's lock is not held when it throws.
    void assertion(bool condition, const std::string& text);
    // False: an Error line; never throws. Returns what happened as text.
    std::string check(bool condition, const std::string& text);

private:
    void init(const std::string& title);
    void writeLine(const char* prefix, const std::string& message);

    std::string fileName;
    std::ofstream ofs;
    std::mutex lock;
};

// The one log of the process (see the lifetime contract above). A reference to
// storage that is never torn down, so it is usable from any static
// initialiser or destructor of any translation unit.
extern std::unique_ptr<LogFile>& logFile;

// One line in the one log, from any unit; nothing is logged while `logFile`
// is empty (before the log opens, after it closed, in tests without one).
void logInfo(const std::string& message);
void logWarning(const std::string& message);
void logError(const std::string& message);
void logFatal(const std::string& message);

namespace detail {
// "src/x/y:LINE" from __FILE__: the path from its last "src" folder on (or
// below the project root), without the extension.
std::string sourcePlace(const char* file, int line);
// Builds the assertion text and fails: Fatal line when a log is open, and in
// every case ExceptionBase("Assertion failed: " + text).
[[noreturn]] void assertionFailed(const std::string& expression, const std::string& place,
                                  const std::string& explanation);
}  // namespace detail

}  // namespace vemo

// The one check of library and game: the expression is evaluated exactly
// once, whether or not a log exists, and the check is part of every build.
#define VEMO_ASSERT(expression, explanation)                                                                           \
    do {                                                                                                               \
        if (!static_cast<bool>(expression))                                                                            \
            ::vemo::detail::assertionFailed(#expression, ::vemo::detail::sourcePlace(__FILE__, __LINE__),              \
                                            (explanation));                                                            \
    } while (false)

// The same with a fixed place text such as "src/main:638", for the checks
// whose wording the players' log readers already know.
#define VEMO_ASSERT_AT(expression, place, explanation) VEMO_ASSERT_AS(expression, #expression, place, explanation)

// The same with the expression's text given apart, where the text the log
// readers know names a library call that the code makes through a routine of
// ours (the set-up's "!allegro_init()", say).
#define VEMO_ASSERT_AS(expression, expressionText, place, explanation)                                                 \
    do {                                                                                                               \
        if (!static_cast<bool>(expression))                                                                            \
            ::vemo::detail::assertionFailed((expressionText), (place), (explanation));                                 \
    } while (false)
