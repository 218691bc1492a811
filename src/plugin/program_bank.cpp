#include "plugin/program_bank.h"

#include <cstring>

#include "plugin/text_util.h"

namespace sprinz {

void ProgramBank::build(int programs) {
    programCount_ = programs;
    parameterCount_ = static_cast<int>(parameters_.size());
    cellCount_ = programCount_ * parameterCount_;
    display_.assign(static_cast<std::size_t>(cellCount_) * kDisplaySize, '\0');
    labelled_.assign(static_cast<std::size_t>(cellCount_) * kLabelledSize, '\0');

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

    for (int program = 0; program < programCount_; ++program) {
        setName(program, "Defaults");
        for (int i = 0; i < parameterCount_; ++i) {
            parameters_[i]->storeDefault(cell(program, i));
            refreshTexts(program, i);
        }
    }
}

void ProgramBank::copyName(int program, char* text) const {
    char name[kNameSize];
    std::memcpy(name, record(program), kNameSize - 1);
    name[kNameSize - 1] = '\0';  // a record from a chunk may lack the terminator
    copyText(text, name, kNameSize);
}

void ProgramBank::setName(int program, const char* name) {
    copyText(reinterpret_cast<char*>(record(program)), name, kNameSize);
}

void ProgramBank::refreshTexts(int program, int parameter) {
    const Parameter& p = *parameters_[parameter];
    const int index = textIndex(program, parameter);
    p.format(&display_[index * kDisplaySize], kTextLimit, cell(program, parameter));
    p.formatWithLabel(&labelled_[index * kLabelledSize], kTextLimit, cell(program, parameter));
}

void ProgramBank::refreshAllTexts() {
    for (int program = 0; program < programCount_; ++program)
        for (int i = 0; i < parameterCount_; ++i) refreshTexts(program, i);
}

}  // namespace sprinz
