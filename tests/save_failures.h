// Ways to make a save fail, for the tests of the files the game keeps.
#pragma once

#include <FileSave.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace savetest {

// Every name a new file beside `path` could take is a folder: the save
// cannot write anywhere, whoever runs it.
inline void takeTemporaryNames(const std::string& path)
{
    for (int i = 1; i <= vemo::FileSave::TEMPORARY_NAMES; ++i)
        mkdir(vemo::FileSave::temporaryName(path, i).c_str(), 0755);
}

inline void freeTemporaryNames(const std::string& path)
{
    for (int i = 1; i <= vemo::FileSave::TEMPORARY_NAMES; ++i)
        rmdir(vemo::FileSave::temporaryName(path, i).c_str());
}

// True when no name a new file beside `path` could take is left behind.
inline bool noTemporaryFileLeft(const std::string& path)
{
    struct stat st;
    for (int i = 1; i <= vemo::FileSave::TEMPORARY_NAMES; ++i)
        if (lstat(vemo::FileSave::temporaryName(path, i).c_str(), &st) == 0)
            return false;
    return true;
}

struct Child {
    bool asNobody = false;    // drop root's rights (CI runs as root)
    long fileSizeLimit = -1;  // bytes a file may grow to; -1 no limit
    unsigned seconds = 10;    // a child that hangs is killed after this
};

// The user id the child runs as when asNobody: nobody's when we are root,
// our own otherwise (a user who is not root already lacks root's rights).
inline uid_t childUser()
{
    const passwd* pw = getpwnam("nobody");
    return geteuid() == 0 && pw ? pw->pw_uid : geteuid();
}

inline bool canDropRoot() { return geteuid() != 0 || getpwnam("nobody") != nullptr; }

// Gives `path` to the child's user, so that it may work in it.
inline void giveToChild(const std::string& path)
{
    const passwd* pw = getpwnam("nobody");
    if (geteuid() == 0 && pw && chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0)
        std::perror("chown");
}

// Starts `body` in a child process under the given limits; its pid, -1
// when none could be started. The child's exit code is body's.
inline pid_t startChild(const Child& how, const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(how.seconds);
        if (how.asNobody && geteuid() == 0) {
            const passwd* pw = getpwnam("nobody");
            if (!pw || setgroups(0, nullptr) != 0 || setresgid(pw->pw_gid, pw->pw_gid, pw->pw_gid) != 0 ||
                setresuid(pw->pw_uid, pw->pw_uid, pw->pw_uid) != 0)
                _exit(125);
        }
        if (how.fileSizeLimit >= 0) {
            // A write past the limit then fails with EFBIG, as one on a full disk does.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit = {rlim_t(how.fileSizeLimit), rlim_t(how.fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(125);
        }
        const int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    return pid;
}

// The exit code of a child started by startChild, once it ended; -1 when it
// crashed or was killed.
inline int childEnd(pid_t pid)
{
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `body` in a child process under the given limits; its exit code, or
// -1 when it crashed or was killed for hanging.
inline int runChild(const Child& how, const std::function<int()>& body) { return childEnd(startChild(how, body)); }

}  // namespace savetest
