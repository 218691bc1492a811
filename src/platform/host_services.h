// Services that only the command-line host needs: loading a plug-in binary,
// the terminal, writing out and replacing a file.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the library; on failure errorText() says why.
    bool open(const char* path);
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;
    // The system's handle of the loaded library (a module handle on Windows).
    void* handle() const { return handle_; }
    const char* errorText() const { return error_; }

private:
    void* handle_ = nullptr;
    char error_[256] = {};
};

bool stderrIsTerminal();

// The processors this process may run on, at least one.
int processorsAvailable();

// Passes what `file` holds back to the system and asks it to begin writing
// out the part from byte `from` to the end of what is written, without
// waiting for that: a file replaced or closed later then has little left to
// write at that moment. Answers where the next call on the file should
// start: where this one's part ended, on a whole page, since the page
// written last is usually written again. Call it on a file written from its
// start, with 0 the first time.
std::int64_t startWriteBack(std::FILE* file, std::int64_t from);

// Moves `from` over `to`, replacing it; false when that fails.
bool replaceFile(const char* from, const char* to);

}  // namespace platform
