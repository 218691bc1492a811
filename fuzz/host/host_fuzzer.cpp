// libFuzzer target: the input spells a sequence of hostile but legal host
// calls on a fresh built-in effect: out-of-range indices, NaN, infinite and
// huge values, odd sample rates and block sizes, random chunks, long
// names, with processing blocks in between. No call may touch memory
// outside its buffers, write past a text limit, or turn finite input into
// NaN or infinity.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hostile_calls.h"
#include "plugin/entry.h"
#include "plugin/granular_effect.h"

namespace {

// Enough calls to reach deep states, few enough to keep every input fast.
constexpr int kMaxCalls = 4000;

vst::IntPtr VST_CALL hostCallback(vst::AEffect*, vst::Int32 opcode, vst::Int32, vst::IntPtr, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The same input takes the same grains every time.
    sprinz::setRandomSeed(1);
    sprinz::GranularEffect* instance = sprinz::createEffectInstance(&hostCallback, false);
    if (instance == nullptr) return 0;
    vst::AEffect* effect = instance->getAeffect();
    effect->dispatcher(effect, vst::effOpen, 0, 0, nullptr, 0.0f);
    sprinz::tool::ByteChoices choices(data, size);
    sprinz::tool::HostileCaller caller(*effect);
    std::string fault;
    while (!choices.exhausted() && caller.calls() < kMaxCalls) {
        if (!caller.step(choices, fault)) {
            std::fprintf(stderr, "host call %d: %s\n", caller.calls(), fault.c_str());
            std::abort();
        }
    }
    effect->dispatcher(effect, vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
    return 0;
}
