// A small stereo LV2 plug-in for the LV2 backend's tests: a gain in dB, a
// mute switch, a peak meter and a latency report out, a trim kept in its state:interface and a
// preset. Built twice: well behaved, and with FIXTURE_FAULTY, whose gain
// passes NaN and infinity on and whose restore takes a state cut short.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

namespace {

enum Port : std::uint32_t { kInL, kInR, kOutL, kOutR, kGain, kMute, kPeak, kLatency, kPorts };
constexpr float kLatencyFrames = 64.0f;  // reported only, for the host to read

const char kTrimKey[] = FIXTURE_URI "#trim";
const char kMagic[4] = {'F', 'X', 'S', 'T'};

struct Fixture {
    const float* ports[kPorts] = {};
    float trim = 1.0f;
    LV2_URID trimKey = 0, chunkType = 0;
};

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const* features) {
    const LV2_URID_Map* map = nullptr;
    for (int i = 0; features != nullptr && features[i] != nullptr; ++i)
        if (std::strcmp(features[i]->URI, LV2_URID__map) == 0) map = static_cast<const LV2_URID_Map*>(features[i]->data);
    if (map == nullptr) return nullptr;
    auto* f = new (std::nothrow) Fixture();
    if (f == nullptr) return nullptr;
    f->trimKey = map->map(map->handle, kTrimKey);
    f->chunkType = map->map(map->handle, LV2_ATOM__Chunk);
    return f;
}

void connect(LV2_Handle h, std::uint32_t port, void* data) {
    if (port < kPorts) static_cast<Fixture*>(h)->ports[port] = static_cast<const float*>(data);
}

void run(LV2_Handle h, std::uint32_t frames) {
    Fixture* f = static_cast<Fixture*>(h);
    float db = *f->ports[kGain];
#if !defined(FIXTURE_FAULTY)
    // A port value out of range or NaN is clamped or ignored, never used raw.
    if (!std::isfinite(db)) db = 0.0f;
    db = db < -60.0f ? -60.0f : (db > 12.0f ? 12.0f : db);
#endif
    const float gain = *f->ports[kMute] > 0.5f ? 0.0f : std::pow(10.0f, db / 20.0f) * f->trim;
    float peak = 0.0f;
    for (int c = 0; c < 2; ++c) {
        const float* in = f->ports[kInL + c];
        float* out = const_cast<float*>(f->ports[kOutL + c]);
        for (std::uint32_t k = 0; k < frames; ++k) {
            const float x = std::isfinite(in[k]) ? in[k] : 0.0f;
            out[k] = x * gain;
            peak = std::fabs(out[k]) > peak ? std::fabs(out[k]) : peak;
        }
    }
    if (f->ports[kPeak] != nullptr) *const_cast<float*>(f->ports[kPeak]) = peak;
    if (f->ports[kLatency] != nullptr) *const_cast<float*>(f->ports[kLatency]) = kLatencyFrames;
}

void cleanup(LV2_Handle h) { delete static_cast<Fixture*>(h); }

LV2_State_Status save(LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle handle, std::uint32_t,
                      const LV2_Feature* const*) {
    Fixture* f = static_cast<Fixture*>(h);
    unsigned char chunk[8];
    std::memcpy(chunk, kMagic, 4);
    std::memcpy(chunk + 4, &f->trim, 4);
    return store(handle, f->trimKey, chunk, sizeof chunk, f->chunkType, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status restore(LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, std::uint32_t,
                         const LV2_Feature* const*) {
    Fixture* f = static_cast<Fixture*>(h);
    std::size_t size = 0;
    std::uint32_t type = 0, flags = 0;
    const void* value = retrieve(handle, f->trimKey, &size, &type, &flags);
    if (value == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
    unsigned char chunk[8] = {};
#if defined(FIXTURE_FAULTY)
    // Takes what there is, however short.
    std::memcpy(chunk, value, size < sizeof chunk ? size : sizeof chunk);
    std::memcpy(&f->trim, chunk + 4, 4);
    return LV2_STATE_SUCCESS;
#else
    if (type != f->chunkType || size != sizeof chunk) return LV2_STATE_ERR_BAD_TYPE;
    std::memcpy(chunk, value, sizeof chunk);
    float trim = 0.0f;
    std::memcpy(&trim, chunk + 4, 4);
    if (std::memcmp(chunk, kMagic, 4) != 0 || !(trim >= 0.0f && trim <= 4.0f)) return LV2_STATE_ERR_UNKNOWN;
    f->trim = trim;
    return LV2_STATE_SUCCESS;
#endif
}

const void* extensionData(const char* uri) {
    static const LV2_State_Interface state = {&save, &restore};
    return std::strcmp(uri, LV2_STATE__interface) == 0 ? &state : nullptr;
}

const LV2_Descriptor kDescriptor = {FIXTURE_URI, &instantiate, &connect, nullptr, &run, nullptr, &cleanup,
                                    &extensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}
