// The processing entries allocate nothing: every allocation in this test
// program is counted while the effect processes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "fake_host.h"

// GCC sees the replaced operators pair malloc with delete and warns; here
// that pairing is the point.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};
}  // namespace

void* operator new(std::size_t size) {
    if (counting.load()) allocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load()) allocations.fetch_add(1);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace sprinz_test;

namespace {

TEST(RealtimeTest, ProcessingAllocatesNothing) {
    // The counter itself works.
    counting = true;
    void* volatile probe = ::operator new(16);
    ::operator delete(probe);
    counting = false;
    ASSERT_EQ(allocations.exchange(0), 1);

    Plugin p;
    p.dispatch(vst::effMainsChanged, 0, 1);
    std::vector<float> inL(512), inR(512), outL(512), outR(512);
    std::vector<double> dL(512), dR(512), doL(512), doR(512);
    for (int i = 0; i < 512; ++i) inL[i] = inR[i] = dL[i] = dR[i] = (i % 64) / 64.0f - 0.5f;
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {outL.data(), outR.data()};
    double* dins[2] = {dL.data(), dR.data()};
    double* douts[2] = {doL.data(), doR.data()};

    for (int program : {0, 1, 2}) {
        p.dispatch(vst::effSetProgram, 0, program);
        allocations = 0;
        counting = true;
        // Long enough for every grain to record, shape and play many times.
        for (int block = 0; block < 200; ++block) {
            p.effect()->processReplacing(p.effect(), ins, outs, 512);
            p.effect()->processDoubleReplacing(p.effect(), dins, douts, 512);
            p.effect()->process(p.effect(), ins, outs, 512);
        }
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << "program " << program;
    }
}

}  // namespace
