#include "plugin/parameter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plugin/text_util.h"

namespace sprinz {

// Cells hold little-endian doubles at any alignment; every target is
// little-endian, so a byte copy is the conversion. A cell in the bank is
// written on one thread while others read it, and may be unaligned, so the
// copy goes byte by byte with atomic accesses: release stores and acquire
// loads, so a reader that sees any byte of a write also sees the write's
// start mark in PluginBase's bank sequence and can tell a mixed read.
double Parameter::load(const unsigned char* cell) const {
    unsigned char bytes[sizeof(double)];
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = __atomic_load_n(cell + i, __ATOMIC_ACQUIRE);
    double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

void Parameter::store(unsigned char* cell, double x) const {
    unsigned char bytes[sizeof(double)];
    std::memcpy(bytes, &x, sizeof bytes);
    for (std::size_t i = 0; i < sizeof bytes; ++i) __atomic_store_n(cell + i, bytes[i], __ATOMIC_RELEASE);
}

void Parameter::format(char* text, std::size_t size, const unsigned char* cell) const {
    if (text == nullptr || size == 0) return;
    const double v = loadReal(cell);
    if (std::isinf(v)) {
        copyText(text, v < 0 ? "-Inf" : "Inf", size);
        return;
    }
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, "%%.%df", precision_);
    std::snprintf(text, size, pattern, v);
}

void Parameter::formatWithLabel(char* text, std::size_t size, const unsigned char* cell) const {
    format(text, size, cell);
    if (label_[0] == '\0' || text == nullptr || size == 0) return;
    const std::size_t used = std::strlen(text);
    if (used + 1 < size) std::snprintf(text + used, size - used, " %s", label_);
}

void Parameter::parse(unsigned char* cell, const char* text) const {
    if (text == nullptr) text = "";
    double real;
    if (equalsIgnoringCase(text, "-Inf"))
        real = -INFINITY;
    else if (equalsIgnoringCase(text, "Inf"))
        real = INFINITY;
    else
        real = std::atof(text);
    storeReal(cell, real);
}

void Parameter::setName(const char* name) { copyText(name_, name, sizeof name_); }
void Parameter::setLongName(const char* name) { copyText(longName_, name, sizeof longName_); }
void Parameter::setLabel(const char* label) { copyText(label_, label, sizeof label_); }

double RangeParameter::toReal(double x) const {
    if (steps_ > 0) x = std::floor(x * steps_ + 0.5) / steps_;
    return minimum_ + x * (maximum_ - minimum_);
}

double RangeParameter::toNormalised(double real) const {
    const double x = (real - minimum_) / (maximum_ - minimum_);
    if (x < 0.0) return 0.0;
    if (x > 1.0) return 1.0;
    return x;
}

void SwitchParameter::format(char* text, std::size_t size, const unsigned char* cell) const {
    copyText(text, load(cell) == 0.0 ? "Off" : "On", size);
}

void SwitchParameter::parse(unsigned char* cell, const char* text) const {
    if (text == nullptr) text = "";
    store(cell, equalsIgnoringCase(text, "on") ? 1.0 : 0.0);
}

std::unique_ptr<RangeParameter> makeRangeParameter(const RangeDescription& d) {
    auto p = std::make_unique<RangeParameter>();
    p->setName(d.name);
    p->setLabel(d.label);
    p->setRange(d.minimum, d.maximum);
    p->setSteps(d.steps);
    p->setDefault(d.defaultReal);
    p->setPrecision(d.precision);
    return p;
}

std::unique_ptr<SwitchParameter> makeSwitchParameter(const char* name, const char* longName) {
    auto p = std::make_unique<SwitchParameter>();
    p->setName(name);
    p->setLongName(longName);
    p->setDefault(0.0);
    p->setPrecision(0);
    return p;
}

}  // namespace sprinz
