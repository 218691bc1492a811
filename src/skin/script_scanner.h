// Reads a skin script or a font description line by line from a byte
// source and cuts each line into tokens. Tokens point into the line buffer,
// so nothing is allocated while reading.
#pragma once

#include "skin/byte_source.h"

namespace sprinz {

class ScriptScanner {
public:
    static constexpr int kReadSize = 2048;
    static constexpr int kLineSize = 256;  // 255 characters and the terminator
    static constexpr int kMaxTokens = 32;

    // Reads the first block; a missing or closed source is at once at its end.
    explicit ScriptScanner(ByteSource* source);
    ScriptScanner(const ScriptScanner&) = delete;
    ScriptScanner& operator=(const ScriptScanner&) = delete;

    // True when the first read delivered bytes.
    bool hadInput() const { return hadInput_; }
    bool atEnd() const { return endOfInput_; }

    // The next line into the line buffer; false when there is none.
    bool readLine();
    // Splits the current line; answers the token count.
    int tokenize();

    const char* line() const { return line_; }
    // The 1-based line of the input the current line starts on, counting
    // CR LF, LF and a lone CR as one break each.
    int lineNumber() const { return lineNumber_; }
    int tokenCount() const { return tokenCount_; }
    const char* token(int i) const { return i >= 0 && i < tokenCount_ ? tokens_[i] : nullptr; }
    const char* const* tokens() const { return tokens_; }

private:
    bool fill();
    // The byte at the cursor, refilling as needed; -1 at the end of input.
    int peek();

    ByteSource* source_;
    unsigned char buffer_[kReadSize];
    int bufferEnd_ = 0;
    int cursor_ = 0;
    bool endOfInput_ = false;
    bool hadInput_ = false;
    char line_[kLineSize];
    const char* tokens_[kMaxTokens];
    int tokenCount_ = 0;
    int lineNumber_ = 0;
    int breaksSeen_ = 0;
};

}  // namespace sprinz
