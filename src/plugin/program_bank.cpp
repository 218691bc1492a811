#include "plugin/program_bank.h"

#include <cstring>

#include "plugin/text_util.h"

namespace sprinz {

namespace {

void loadBytes(unsigned char* to, const unsigned char* from, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) to[i] = __atomic_load_n(from + i, __ATOMIC_ACQUIRE);
}

void storeBytes(unsigned char* to, const unsigned char* from, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) __atomic_store_n(to + i, from[i], __ATOMIC_RELEASE);
}

}  // namespace

void ProgramBank::build(int programs) {
    programCount_ = programs;
    parameterCount_ = static_cast<int>(parameters_.size());

    offsets_.clear();
    offsets_.reserve(32);
    int running = kNameSize;
    for (const auto& p : parameters_) {
        offsets_.push_back(running);
        running += p->storageSize();
    }
    stride_ = running;
    totalSize_ = programCount_ * stride_;
    data_.reset(new unsigned char[totalSize_]());
    chunk_.reset(new unsigned char[totalSize_]());

    for (int program = 0; program < programCount_; ++program) {
        setName(program, "Defaults");
        for (int i = 0; i < parameterCount_; ++i) {
            parameters_[i]->storeDefault(cell(program, i));
        }
    }
}

void ProgramBank::copyName(int program, char* text) const {
    char name[kNameSize];
    loadBytes(reinterpret_cast<unsigned char*>(name), record(program), kNameSize - 1);
    name[kNameSize - 1] = '\0';  // a record from a chunk may lack the terminator
    copyText(text, name, kNameSize);
}

void ProgramBank::setName(int program, const char* name) {
    // Only the characters and the terminator, as a plain copy would: the
    // bytes after them stay what they were, and the chunk shows them.
    char text[kNameSize];
    copyText(text, name, kNameSize);
    storeBytes(record(program), reinterpret_cast<const unsigned char*>(text), std::strlen(text) + 1);
}

void ProgramBank::copyOut(int program, unsigned char* out) const {
    if (program == kAllPrograms)
        loadBytes(out, data_.get(), static_cast<std::size_t>(totalSize_));
    else
        loadBytes(out, record(program), static_cast<std::size_t>(stride_));
}

void ProgramBank::copyIn(int program, const unsigned char* in) {
    if (program == kAllPrograms)
        storeBytes(data_.get(), in, static_cast<std::size_t>(totalSize_));
    else
        storeBytes(record(program), in, static_cast<std::size_t>(stride_));
}

}  // namespace sprinz
