// Runs a function in a forked child whose standard output and error are pipes, and gives back
// its exit status and what it wrote: for code that prints, sets the locale or ends the process.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace valdemo {

struct CapturedChild {
    int status = -1;  // as waitpid gives it; -1 when the child could not be started
    std::string out, err;
};

// The child reads standard input from `stdinFd`, or from /dev/null when it is negative; it ends
// with body()'s return value as its exit status.
inline CapturedChild runCaptured(const std::function<int()>& body, int stdinFd = -1) {
    int out[2], err[2];
    if (pipe(out) != 0) return {};
    if (pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        return {};
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = stdinFd >= 0 ? stdinFd : open("/dev/null", O_RDONLY);
        dup2(in, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        const int rc = body();
        std::fflush(nullptr);
        _exit(rc);
    }
    close(out[1]);
    close(err[1]);
    CapturedChild r;
    char buf[1024];
    ssize_t n;
    // Both are short: one is read to its end before the other.
    while ((n = read(out[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<std::size_t>(n));
    while ((n = read(err[0], buf, sizeof buf)) > 0) r.err.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    close(err[0]);
    if (pid > 0) waitpid(pid, &r.status, 0);
    return r;
}

}  // namespace valdemo
