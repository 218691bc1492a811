#include "skin/script_scanner.h"

#include <cstring>

namespace sprinz {

namespace {
constexpr unsigned char kCR = 13;
constexpr unsigned char kLF = 10;
}  // namespace

ScriptScanner::ScriptScanner(ByteSource* source) : source_(source) {
    std::memset(line_, 0, sizeof line_);
    std::memset(tokens_, 0, sizeof tokens_);
    hadInput_ = fill();
}

bool ScriptScanner::fill() {
    cursor_ = 0;
    bufferEnd_ = 0;
    if (source_ == nullptr || !source_->isOpen()) {
        endOfInput_ = true;
        return false;
    }
    const int n = source_->read(buffer_, kReadSize);
    if (n <= 0) {
        endOfInput_ = true;
        return false;
    }
    bufferEnd_ = n > kReadSize ? kReadSize : n;
    return true;
}

int ScriptScanner::peek() {
    if (endOfInput_) return -1;
    if (cursor_ >= bufferEnd_ && !fill()) return -1;
    return buffer_[cursor_];
}

bool ScriptScanner::readLine() {
    if (endOfInput_) return false;
    lineNumber_ = breaksSeen_ + 1;
    std::memset(line_, 0, sizeof line_);
    int length = 0;
    while (length < kLineSize - 1) {
        const int c = peek();
        if (c < 0 || c == kCR || c == kLF) break;
        line_[length++] = static_cast<char>(c);
        ++cursor_;
    }
    // Every run of CR and LF bytes is one line break for the reader; for
    // the line numbers each LF, and each CR not followed by one, counts.
    int previous = -1;
    for (int c = peek(); c == kCR || c == kLF; c = peek()) {
        if (c == kLF || (previous == kCR)) ++breaksSeen_;
        previous = c;
        ++cursor_;
    }
    if (previous == kCR) ++breaksSeen_;
    return true;
}

int ScriptScanner::tokenize() {
    std::memset(tokens_, 0, sizeof tokens_);
    tokenCount_ = 0;
    if (char* comment = std::strchr(line_, '#')) *comment = '\0';
    char* p = line_;
    while (true) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0') break;
        char* start;
        if (*p == '"') {
            start = ++p;
            while (*p != '\0' && *p != '"') ++p;
        } else {
            start = p;
            while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
        }
        if (*p != '\0') *p++ = '\0';
        // Tokens beyond the slots are dropped; the line keeps the first 32.
        if (tokenCount_ < kMaxTokens) tokens_[tokenCount_++] = start;
    }
    return tokenCount_;
}

}  // namespace sprinz
