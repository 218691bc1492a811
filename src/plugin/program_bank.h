// Where all parameter values live: ten program records of a name and one
// little-endian double per parameter, back to back in one block. The
// records are also the chunk format. Every byte of the block is read and
// written with atomic accesses (release stores, acquire loads), since the
// bank is written on one thread while others read it; PluginBase makes the
// writes one at a time and tells readers when one is under way. Texts are
// made from the values when asked for; the bank keeps none.
#pragma once

#include <memory>
#include <vector>

#include "plugin/parameter.h"

namespace sprinz {

class ProgramBank {
public:
    static constexpr int kNameSize = 25;        // 24 characters and the terminator
    static constexpr int kDisplaySize = 276;    // display text buffer
    static constexpr int kLabelledSize = 285;   // labelled text buffer
    static constexpr int kTextLimit = 276;      // limit both texts are written with
    static constexpr int kAllPrograms = -1;     // copyOut/copyIn: the whole bank

    using ParameterList = std::vector<std::unique_ptr<Parameter>>;

    explicit ProgramBank(const ParameterList& parameters) : parameters_(parameters) {}
    ProgramBank(const ProgramBank&) = delete;
    ProgramBank& operator=(const ProgramBank&) = delete;

    // Builds the records for `programs` programs once the parameters exist,
    // every program named "Defaults" and holding the defaults.
    void build(int programs);

    int programCount() const { return programCount_; }
    int parameterCount() const { return parameterCount_; }
    int stride() const { return stride_; }
    int totalSize() const { return totalSize_; }
    int offset(int parameter) const { return offsets_[parameter]; }

    unsigned char* record(int program) { return data_.get() + program * stride_; }
    const unsigned char* record(int program) const { return data_.get() + program * stride_; }
    unsigned char* data() { return data_.get(); }
    unsigned char* cell(int program, int parameter) { return record(program) + offsets_[parameter]; }
    const unsigned char* cell(int program, int parameter) const {
        return record(program) + offsets_[parameter];
    }

    // The name of a program, at most 24 characters whatever the record holds.
    void copyName(int program, char* text) const;
    void setName(int program, const char* name);

    // One program's record (stride() bytes) or, for kAllPrograms, the whole
    // bank (totalSize() bytes), out of or into plain memory.
    void copyOut(int program, unsigned char* out) const;
    void copyIn(int program, const unsigned char* in);
    // Plain memory of the bank's size that chunks are handed out in.
    unsigned char* chunkBuffer() { return chunk_.get(); }

private:
    const ParameterList& parameters_;
    int programCount_ = 0;
    int parameterCount_ = 0;
    std::unique_ptr<unsigned char[]> data_;
    std::unique_ptr<unsigned char[]> chunk_;
    int stride_ = 0;
    int totalSize_ = 0;
    std::vector<int> offsets_;
};

}  // namespace sprinz
