// Preloaded into the program to stand in for a stalled disk: every fsync or fdatasync of
// the settings store (its file or its journal) waits 8 s in a state that, like a process
// waiting on a disk, runs no signal handler meanwhile.
#define _GNU_SOURCE
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static int IsStoreFile(int fd)
{
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n < 0)
        return 0;
    target[n] = '\0';
    return strstr(target, "registry.sqlite3") != NULL;
}

static void Stall(void)
{
    // The parent of a vfork waits, killable but deaf to handled signals, until the child
    // ends; the child only sleeps and leaves.
    const pid_t child = vfork();
    if (child == 0) {
        const struct timespec pause = {8, 0};
        syscall(SYS_nanosleep, &pause, NULL);
        syscall(SYS_exit, 0);
    }
}

int fdatasync(int fd)
{
    if (IsStoreFile(fd))
        Stall();
    return (int)syscall(SYS_fdatasync, fd);
}

int fsync(int fd)
{
    if (IsStoreFile(fd))
        Stall();
    return (int)syscall(SYS_fsync, fd);
}
