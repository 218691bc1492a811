#include <windows.h>

#include "platform/child_process.h"

namespace platform {

namespace {

// One argument as the C runtime's command-line parser reads it back:
// quoted, with backslashes doubled only where they precede a quote.
void appendQuoted(std::string& line, const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
        line += arg;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') line.append(backslashes * 2 + 1, '\\');
        else line.append(backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');
    line += '"';
}

LONG WINAPI endWithCode(EXCEPTION_POINTERS* info) {
    TerminateProcess(GetCurrentProcess(), info != nullptr && info->ExceptionRecord != nullptr
                                              ? info->ExceptionRecord->ExceptionCode
                                              : 0xC0000001u);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

std::string ownExecutablePath() {
    char path[MAX_PATH + 1];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return "";
    path[n] = '\0';
    return path;
}

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::start(const std::vector<std::string>& args) {
    kill();
    if (args.empty()) return false;
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) line += ' ';
        appendQuoted(line, args[i]);
    }
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info;
    ZeroMemory(&info, sizeof info);
    if (!CreateProcessA(args[0].c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &info))
        return false;
    CloseHandle(info.hThread);
    handle_ = info.hProcess;
    running_ = true;
    return true;
}

ChildStatus ChildProcess::finished(unsigned rawStatus) {
    running_ = false;
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    ChildStatus s;
    // Unhandled exceptions end a process with their code, all of which
    // have the top bit set.
    s.kind = rawStatus >= 0x80000000u ? ChildStatus::Kind::Crashed : ChildStatus::Kind::Exited;
    s.code = rawStatus;
    return s;
}

ChildStatus ChildProcess::wait(unsigned milliseconds) {
    if (!running_) return ChildStatus{};
    if (WaitForSingleObject(static_cast<HANDLE>(handle_), milliseconds) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(static_cast<HANDLE>(handle_), &code);
        return finished(static_cast<unsigned>(code));
    }
    kill();
    ChildStatus s;
    s.kind = ChildStatus::Kind::TimedOut;
    return s;
}

void ChildProcess::kill() {
    if (!running_) return;
    TerminateProcess(static_cast<HANDLE>(handle_), 1);
    WaitForSingleObject(static_cast<HANDLE>(handle_), INFINITE);
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    running_ = false;
}

void endQuietlyOnCrash() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&endWithCode);
}

std::string crashName(unsigned code) {
    switch (code) {
    case 0xC0000005u: return "access violation";
    case 0xC0000094u: return "integer divide by zero";
    case 0xC00000FDu: return "stack overflow";
    case 0xC000001Du: return "illegal instruction";
    case 0xC0000409u: return "stack buffer overrun";
    case 0xC0000374u: return "heap corruption";
    case 0x80000003u: return "breakpoint";
    default: return "";
    }
}

}  // namespace platform
