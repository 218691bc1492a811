// The LV2 plug-in over the one effect.
//
// Control ports carry the parameters in real units. Each run applies only
// the ports whose value changed since the last run, through setValue,
// which clamps values out of range and ignores NaN, as the VST 2.4 entry
// does for the same real value.
//
// A host cannot read input control ports back, so after a state restore
// the ports still hold what the host wrote before it. Those old values
// must not undo the restore: a restore takes each port's value at that
// moment as seen, and a port that is not connected yet has its first value
// taken as seen without applying it. The restored values then stay until
// the host writes a new value to a port.
//
// The other way round, a save must not miss what the host wrote since the
// last run (a host may set a port and save at once): it applies such port
// values first. A save may overlap a run; the effect takes parameter writes
// from any thread, and the bookkeeping here is atomic.
#include "lv2/lv2_plugin.h"

#include <lv2/core/lv2.h>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <atomic>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "format/effect_instance.h"
#include "lv2/lv2_ports.h"

namespace sprinz::lv2 {

namespace {

using format::EffectInstance;

// The sample rates the effect is built for; hosts have been seen to pass
// anything, and the grains' buffers grow with the rate.
constexpr double kLowestRate = 1.0;
constexpr double kHighestRate = 768000.0;

struct ControlState {
    std::atomic<const float*> port{nullptr};
    std::atomic<float> seen{0.0f};   // the port's value when last looked at
    std::atomic<bool> known{false};  // `seen` holds something
    std::atomic<bool> adopt{false};  // take the next value as seen, without applying it
};
static_assert(std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<const float*>::is_always_lock_free,
              "the audio thread never locks");

// Bitwise, so that a NaN the host keeps writing counts as unchanged.
bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Plugin {
public:
    explicit Plugin(std::unique_ptr<EffectInstance> effect, LV2_URID_Map* map) : effect_(std::move(effect)) {
        if (map != nullptr) {
            bankKey_ = map->map(map->handle, kBankKeyUri);
            chunkType_ = map->map(map->handle, LV2_ATOM__Chunk);
            programKey_ = map->map(map->handle, kProgramKeyUri);
            intType_ = map->map(map->handle, LV2_ATOM__Int);
        }
    }

    EffectInstance& effect() { return *effect_; }

    void connect(std::uint32_t port, void* data) {
        if (port < kAudioPorts) {
            audio_[port] = static_cast<float*>(data);
        } else if (port < kPortCount) {
            controls_[port - kFirstControl].port.store(static_cast<const float*>(data), std::memory_order_relaxed);
        }
    }

    void run(std::uint32_t frames) {
        for (unsigned i = 0; i < kControlPorts; ++i) applyControl(i);
        if (frames == 0) return;
        float* in[2] = {audio_[kInputLeft], audio_[kInputRight]};
        float* out[2] = {audio_[kOutputLeft], audio_[kOutputRight]};
        if (in[0] == nullptr || in[1] == nullptr || out[0] == nullptr || out[1] == nullptr) {
            // Not every buffer is there yet: silence where there is one.
            for (float* o : out) {
                if (o != nullptr) std::memset(o, 0, sizeof(float) * frames);
            }
            return;
        }
        // Blocks of at most INT_MAX frames, as the effect counts them.
        constexpr std::uint32_t kMaxBlock = 1u << 30;
        for (std::uint32_t done = 0; done < frames;) {
            const std::uint32_t n = frames - done < kMaxBlock ? frames - done : kMaxBlock;
            float* const i2[2] = {in[0] + done, in[1] + done};
            float* const o2[2] = {out[0] + done, out[1] + done};
            effect_->process(i2, o2, static_cast<int>(n));
            done += n;
        }
    }

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle) {
        if (store == nullptr) return LV2_STATE_ERR_UNKNOWN;
        if (bankKey_ == 0 || chunkType_ == 0) return LV2_STATE_ERR_NO_FEATURE;
        for (unsigned i = 0; i < kControlPorts; ++i) {
            ControlState& c = controls_[i];
            const float* port = c.port.load(std::memory_order_relaxed);
            if (port == nullptr || c.adopt.load(std::memory_order_relaxed)) continue;
            const float v = *port;
            if (!c.known.load(std::memory_order_relaxed) || !same(v, c.seen.load(std::memory_order_relaxed)))
                effect_->setValue(static_cast<int>(i), static_cast<double>(v));
        }
        const std::vector<unsigned char> bank = effect_->saveBank();
        if (bank.empty()) return LV2_STATE_ERR_UNKNOWN;
        const LV2_State_Status status = store(handle, bankKey_, bank.data(), bank.size(), chunkType_,
                                              LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
        if (status != LV2_STATE_SUCCESS) return status;
        const std::int32_t program = effect_->currentProgram();
        return store(handle, programKey_, &program, sizeof program, intType_,
                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    }

    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
        if (retrieve == nullptr) return LV2_STATE_ERR_UNKNOWN;
        if (bankKey_ == 0 || chunkType_ == 0) return LV2_STATE_ERR_NO_FEATURE;
        std::size_t size = 0;
        std::uint32_t type = 0, flags = 0;
        const void* data = retrieve(handle, bankKey_, &size, &type, &flags);
        if (data == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
        if (type != chunkType_) return LV2_STATE_ERR_BAD_TYPE;
        // The program is optional (a state from before it was saved has
        // none), but when it is there it must be one of ours.
        std::int32_t program = -1;
        std::size_t programSize = 0;
        std::uint32_t programType = 0;
        const void* programData = retrieve(handle, programKey_, &programSize, &programType, &flags);
        if (programData != nullptr) {
            if (programType != intType_) return LV2_STATE_ERR_BAD_TYPE;
            if (programSize != sizeof program) return LV2_STATE_ERR_UNKNOWN;
            std::memcpy(&program, programData, sizeof program);
            if (program < 0 || program >= effect_->programCount()) return LV2_STATE_ERR_UNKNOWN;
        }
        if (!effect_->restoreBank(data, size)) return LV2_STATE_ERR_UNKNOWN;  // not our bank
        if (program >= 0) effect_->selectProgram(program);
        // The ports' present values are old news now (see the top).
        for (ControlState& c : controls_) {
            const float* port = c.port.load(std::memory_order_relaxed);
            if (port != nullptr) c.seen.store(*port, std::memory_order_relaxed);
            c.known.store(port != nullptr, std::memory_order_relaxed);
            c.adopt.store(port == nullptr, std::memory_order_relaxed);
        }
        return LV2_STATE_SUCCESS;
    }

private:
    void applyControl(unsigned i) {
        ControlState& c = controls_[i];
        const float* port = c.port.load(std::memory_order_relaxed);
        if (port == nullptr) return;
        const float v = *port;
        if (c.known.load(std::memory_order_relaxed) && same(v, c.seen.load(std::memory_order_relaxed))) return;
        c.seen.store(v, std::memory_order_relaxed);
        c.known.store(true, std::memory_order_relaxed);
        if (c.adopt.exchange(false, std::memory_order_relaxed)) return;
        effect_->setValue(static_cast<int>(i), static_cast<double>(v));
    }

    std::unique_ptr<EffectInstance> effect_;
    float* audio_[kAudioPorts] = {};
    ControlState controls_[kControlPorts];
    LV2_URID bankKey_ = 0;
    LV2_URID chunkType_ = 0;
    LV2_URID programKey_ = 0;
    LV2_URID intType_ = 0;
};

Plugin* self(LV2_Handle h) { return static_cast<Plugin*>(h); }

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features) {
    if (!(rate >= kLowestRate && rate <= kHighestRate)) return nullptr;
    LV2_URID_Map* map = nullptr;
    for (int i = 0; features != nullptr && features[i] != nullptr; ++i) {
        if (features[i]->URI != nullptr && std::strcmp(features[i]->URI, LV2_URID__map) == 0)
            map = static_cast<LV2_URID_Map*>(features[i]->data);
    }
    std::unique_ptr<EffectInstance> effect = EffectInstance::create(nullptr, false);
    if (!effect) return nullptr;
    effect->setSampleRate(rate);
    return new (std::nothrow) Plugin(std::move(effect), map);
}

void connectPort(LV2_Handle h, std::uint32_t port, void* data) { self(h)->connect(port, data); }

void activate(LV2_Handle h) { self(h)->effect().reset(); }

void run(LV2_Handle h, std::uint32_t frames) { self(h)->run(frames); }

void deactivate(LV2_Handle) {}

void cleanup(LV2_Handle h) { delete self(h); }

LV2_State_Status saveState(LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle handle, std::uint32_t,
                           const LV2_Feature* const*) {
    return self(h)->save(store, handle);
}

LV2_State_Status restoreState(LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                              std::uint32_t, const LV2_Feature* const*) {
    return self(h)->restore(retrieve, handle);
}

const void* extensionData(const char* uri) {
    static const LV2_State_Interface state = {&saveState, &restoreState};
    if (uri != nullptr && std::strcmp(uri, LV2_STATE__interface) == 0) return &state;
    return nullptr;
}

const LV2_Descriptor kDescriptor = {
    kPluginUri, &instantiate, &connectPort, &activate, &run, &deactivate, &cleanup, &extensionData,
};

}  // namespace

const LV2_Descriptor* pluginDescriptor() { return &kDescriptor; }

}  // namespace sprinz::lv2
