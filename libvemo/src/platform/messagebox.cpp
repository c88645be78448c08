// Message boxes: always on stderr; in a window through xmessage where there
// is a display. The text can carry command-line input, so xmessage gets it on
// its standard input (never as arguments it could take for options) and is
// started with an argument vector, never through a shell.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>
#include <cstdio>
#include <vector>

#include "platform/platform.h"

namespace vemo {
namespace platform {

namespace {

const char* kindWord(MessageType kind)
{
    switch (kind) {
    case MessageType::Warning: return "Warning";
    case MessageType::Error: return "Error";
    case MessageType::Info:
    default: return "Info";
    }
}

bool isNonEmptyEnv(const char* name) { return !environmentValue(name).value_or("").empty(); }

std::string findOnPath(const std::string& program)
{
    const std::optional<std::string> path = environmentValue("PATH");
    if (!path)
        return "";
    const std::string& dirs = *path;
    std::string::size_type start = 0;
    while (start <= dirs.size()) {
        std::string::size_type end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + program;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

bool writeAll(int fd, const std::string& text)
{
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes the text into the pipe to xmessage. Should xmessage be gone
// already, the write fails with EPIPE; the SIGPIPE it raises is held back
// in this thread and swallowed instead of ending the game.
bool writeToPipe(int fd, const std::string& text)
{
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    const bool written = writeAll(fd, text);
    if (!written && errno == EPIPE) {
        const timespec now = {0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return written;
}

// Runs xmessage, hands it the text on its standard input and waits until the
// user has closed the box. No temporary file, so nothing is left behind when
// the game is killed while a box is up.
int showWindow(const std::string& program, const std::string& caption, const std::string& text)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return 0;
    // Everything the child needs is built before the fork.
    std::vector<std::string> args = {program, "-title",   caption, "-center", "-buttons",
                                     "OK:0",  "-default", "OK",    "-file",   "-"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[0], STDIN_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[0]);
    if (pid < 0) {
        close(fds[1]);
        return 0;
    }
    writeToPipe(fds[1], text);
    close(fds[1]);
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    return (r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ? 1 : 0;
}

}  // namespace

std::string messageBoxText(const std::string& caption, const std::string& text, MessageType kind)
{
    std::string out = caption + " [" + kindWord(kind) + "]\n" + text;
    if (out.empty() || out.back() != '\n')
        out += '\n';
    return out;
}

bool messageWindowAvailable(std::string& program)
{
    if (!isNonEmptyEnv("DISPLAY") || isNonEmptyEnv("VEMO_NO_MESSAGE_BOX"))
        return false;
    program = findOnPath("xmessage");
    return !program.empty();
}

int showMessageBox(const std::string& caption, const std::string& text, MessageType kind)
{
    const std::string out = messageBoxText(caption, text, kind);
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
    std::string program;
    if (!messageWindowAvailable(program))
        return 0;
    return showWindow(program, caption, text);
}

}  // namespace platform
}  // namespace vemo
