// Running another program as a child process with a time limit: what a
// tool needs to survive the code it tests crashing or hanging.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The path of the running program's own executable; empty when unknown.
std::string ownExecutablePath();

// How a child ended.
struct ChildStatus {
    enum class Kind { Running, Exited, Crashed, TimedOut, NotStarted };
    Kind kind = Kind::NotStarted;
    // Exited: the exit status. Crashed: the signal number (POSIX) or the
    // exception code (Windows, e.g. 0xC0000005).
    unsigned code = 0;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // kills the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts args[0] with the arguments that follow it; standard input,
    // output and error are the caller's.
    bool start(const std::vector<std::string>& args);
    // Waits up to `milliseconds` for the child to end; kills it and reports
    // TimedOut when it has not.
    ChildStatus wait(unsigned milliseconds);
    void kill();

private:
    ChildStatus finished(unsigned rawStatus);
    long long id_ = -1;     // process id (POSIX)
    void* handle_ = nullptr;  // process handle (Windows)
    bool running_ = false;
};

// For a child that may crash: a crash ends the process at once with its
// code, without a crash dialog, debugger or core file.
void endQuietlyOnCrash();

// A short name for a crash code: "SIGSEGV", "access violation"; empty
// when the code has none.
std::string crashName(unsigned code);

}  // namespace platform
