// Flush-to-zero and denormals-are-zero for the length of a processing call,
// restoring the caller's mode afterwards, so decaying tails cost no more
// than loud signals.
#pragma once

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>

namespace sprinz {

class DenormalGuard {
public:
    DenormalGuard() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero); }
    ~DenormalGuard() { _mm_setcsr(saved_); }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    unsigned saved_;
};

}  // namespace sprinz
#elif defined(__aarch64__)
#include <cstdint>

namespace sprinz {

// FPCR.FZ flushes denormal inputs and results alike: both halves of the x86
// mode in one bit.
class DenormalGuard {
public:
    DenormalGuard() : saved_(read()) { write(saved_ | kFlushToZero); }
    ~DenormalGuard() { write(saved_); }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    static constexpr std::uint64_t kFlushToZero = std::uint64_t{1} << 24;
    static std::uint64_t read() {
        std::uint64_t v;
        __asm__ __volatile__("mrs %0, fpcr" : "=r"(v));
        return v;
    }
    static void write(std::uint64_t v) { __asm__ __volatile__("msr fpcr, %0" : : "r"(v)); }
    std::uint64_t saved_;
};

}  // namespace sprinz
#else
namespace sprinz {
struct DenormalGuard {};
}  // namespace sprinz
#endif
