#include <signal.h>
#include <sys/resource.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/child_process.h"

extern char** environ;

namespace platform {

std::string ownExecutablePath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    return path;
}

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::start(const std::vector<std::string>& args) {
    kill();
    if (args.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    id_ = pid;
    running_ = true;
    return true;
}

ChildStatus ChildProcess::finished(unsigned rawStatus) {
    running_ = false;
    id_ = -1;
    ChildStatus s;
    const int status = static_cast<int>(rawStatus);
    if (WIFEXITED(status)) {
        s.kind = ChildStatus::Kind::Exited;
        s.code = static_cast<unsigned>(WEXITSTATUS(status));
    } else {
        s.kind = ChildStatus::Kind::Crashed;
        s.code = WIFSIGNALED(status) ? static_cast<unsigned>(WTERMSIG(status)) : 0;
    }
    return s;
}

ChildStatus ChildProcess::wait(unsigned milliseconds) {
    if (!running_) return ChildStatus{};
    // Polled: waitpid has no time limit of its own, and a SIGCHLD handler
    // would be process-wide state.
    const timespec pause{0, 5 * 1000 * 1000};
    for (unsigned waited = 0;; waited += 5) {
        int status = 0;
        const pid_t r = waitpid(static_cast<pid_t>(id_), &status, WNOHANG);
        if (r == static_cast<pid_t>(id_)) return finished(static_cast<unsigned>(status));
        if (r < 0) {
            running_ = false;
            id_ = -1;
            return ChildStatus{};
        }
        if (waited >= milliseconds) break;
        nanosleep(&pause, nullptr);
    }
    kill();
    ChildStatus s;
    s.kind = ChildStatus::Kind::TimedOut;
    return s;
}

void ChildProcess::kill() {
    if (!running_) return;
    ::kill(static_cast<pid_t>(id_), SIGKILL);
    int status = 0;
    waitpid(static_cast<pid_t>(id_), &status, 0);
    running_ = false;
    id_ = -1;
}

void endQuietlyOnCrash() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

std::string crashName(unsigned code) {
    switch (code) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGKILL: return "SIGKILL";
    case SIGTERM: return "SIGTERM";
    case SIGTRAP: return "SIGTRAP";
    default: return "";
    }
}

}  // namespace platform
