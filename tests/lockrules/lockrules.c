/* A preloaded library that plays the lock rules of the network file systems
 * a player's folder may be on, for the files below one folder, since neither
 * NFS nor SMB/CIFS can be mounted where the tests run. As flock(2) tells them:
 *
 *   LOCK_RULES=nfs  flock is a byte-range lock on the whole file, and an
 *                   exclusive one needs a descriptor open for writing: on any
 *                   other, flock fails with EBADF.
 *   LOCK_RULES=smb  flock is mandatory: while one open file description holds
 *                   it, read and write through any other fail with EACCES (the
 *                   holder's own descriptor and its dups may).
 *   LOCK_RULES=none the file system keeps no locks: flock fails with ENOLCK.
 *
 * LOCK_RULES_DIR names the folder; files elsewhere (the game's media, memory
 * files, pipes) keep the local rules. Whatever of this process holds a lock
 * is known by its descriptors; what another process holds, by /proc/locks. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/kcmp.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <unistd.h>

enum rules { LOCAL, NFS, SMB, NOLOCKS };

static enum rules ruleSet(void)
{
    const char* r = getenv("LOCK_RULES");
    if (!r)
        return LOCAL;
    if (strcmp(r, "nfs") == 0)
        return NFS;
    if (strcmp(r, "smb") == 0)
        return SMB;
    if (strcmp(r, "none") == 0)
        return NOLOCKS;
    return LOCAL;
}

/* Whether the open file `fd` lies below LOCK_RULES_DIR. */
static int governed(int fd)
{
    const char* dir = getenv("LOCK_RULES_DIR");
    if (!dir || !*dir)
        return 0;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    const size_t len = strlen(dir);
    return strncmp(path, dir, len) == 0 && (path[len] == '/' || path[len] == '\0');
}

/* The descriptors of this process through which it took a lock. */
#define HELD_MAX 256
static struct {
    int fd;
    dev_t dev;
    ino_t ino;
} held[HELD_MAX];
static int heldCount;
static pthread_mutex_t heldLock = PTHREAD_MUTEX_INITIALIZER;

static int sameDescription(int a, int b) { return syscall(SYS_kcmp, getpid(), getpid(), KCMP_FILE, a, b) == 0; }

static void forget(int fd)
{
    pthread_mutex_lock(&heldLock);
    for (int i = 0; i < heldCount;) {
        if (held[i].fd == fd)
            held[i] = held[--heldCount];
        else
            ++i;
    }
    pthread_mutex_unlock(&heldLock);
}

static void remember(int fd, const struct stat* st)
{
    forget(fd);
    pthread_mutex_lock(&heldLock);
    if (heldCount < HELD_MAX) {
        held[heldCount].fd = fd;
        held[heldCount].dev = st->st_dev;
        held[heldCount].ino = st->st_ino;
        ++heldCount;
    }
    pthread_mutex_unlock(&heldLock);
}

/* Whether another process holds a flock on the file: a line of /proc/locks
 * such as "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF". */
static int lockedInAnotherProcess(const struct stat* st)
{
    FILE* locks = fopen("/proc/locks", "re");
    if (!locks)
        return 0;
    char line[512];
    int found = 0;
    while (!found && fgets(line, sizeof line, locks)) {
        char kind[16], mode[16], access[16], where[64];
        int pid;
        if (strstr(line, "->"))
            continue;
        if (sscanf(line, "%*s %15s %15s %15s %d %63s", kind, mode, access, &pid, where) != 5)
            continue;
        unsigned maj, min;
        unsigned long long ino;
        if (strcmp(kind, "FLOCK") != 0 || sscanf(where, "%x:%x:%llu", &maj, &min, &ino) != 3)
            continue;
        found = ino == (unsigned long long)st->st_ino && makedev(maj, min) == st->st_dev && pid != getpid();
    }
    fclose(locks);
    return found;
}

/* Under the SMB rules: whether I/O through `fd` must fail, as another open
 * file description holds the file's lock. */
static int barred(int fd)
{
    if (ruleSet() != SMB || !governed(fd))
        return 0;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    int bar = 0;
    pthread_mutex_lock(&heldLock);
    for (int i = 0; i < heldCount && !bar; ++i)
        bar = held[i].dev == st.st_dev && held[i].ino == st.st_ino && !sameDescription(held[i].fd, fd);
    int ours = 0;
    for (int i = 0; i < heldCount && !ours; ++i)
        ours = held[i].dev == st.st_dev && held[i].ino == st.st_ino && sameDescription(held[i].fd, fd);
    pthread_mutex_unlock(&heldLock);
    return bar || (!ours && lockedInAnotherProcess(&st));
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

int flock(int fd, int operation)
{
    const enum rules rules = ruleSet();
    if (rules != LOCAL && governed(fd)) {
        if (rules == NOLOCKS) {
            errno = ENOLCK;
            return -1;
        }
        if (rules == NFS && (operation & LOCK_EX) && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return -1;
        }
    }
    const int result = REAL(flock)(fd, operation);
    if (result == 0 && rules == SMB) {
        struct stat st;
        if (operation & LOCK_UN)
            forget(fd);
        else if (fstat(fd, &st) == 0)
            remember(fd, &st);
    }
    return result;
}

int close(int fd)
{
    forget(fd);
    return REAL(close)(fd);
}

ssize_t read(int fd, void* buffer, size_t count)
{
    if (barred(fd)) {
        errno = EACCES;
        return -1;
    }
    return REAL(read)(fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    if (barred(fd)) {
        errno = EACCES;
        return -1;
    }
    return REAL(write)(fd, buffer, count);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    if (barred(fd)) {
        errno = EACCES;
        return -1;
    }
    return REAL(pread)(fd, buffer, count, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    if (barred(fd)) {
        errno = EACCES;
        return -1;
    }
    return REAL(pwrite)(fd, buffer, count, offset);
}

ssize_t readv(int fd, const struct iovec* iov, int count)
{
    if (barred(fd)) {
        errno = EACCES;
        return -1;
    }
    return REAL(readv)(fd, iov, count);
}

ssize_t writev(int fd, const struct iovec* iov, int count)
{
    if (barred(fd)) {
        errno = EACCES;
        return -1;
    }
    return REAL(writev)(fd, iov, count);
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) { return pread(fd, buffer, count, offset); }

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) { return pwrite(fd, buffer, count, offset); }
