// The LV2 plug-in driven in process through lv2_descriptor, against the
// VST 2.4 entry and the effect's own chunk.
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "format/effect_instance.h"
#include "lv2/lv2_ports.h"
#include "plugin/entry.h"

extern "C" const LV2_Descriptor* lv2_descriptor(uint32_t index);

namespace {

using sprinz::format::EffectInstance;
namespace lv2 = sprinz::lv2;

// A host's URID map.
struct UridMap {
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map map{this, &UridMap::lookUp};
    LV2_Feature feature{LV2_URID__map, &map};
    static LV2_URID lookUp(LV2_URID_Map_Handle h, const char* uri) {
        auto& ids = static_cast<UridMap*>(h)->ids;
        auto it = ids.find(uri);
        if (it != ids.end()) return it->second;
        const LV2_URID id = static_cast<LV2_URID>(ids.size() + 1);
        ids[uri] = id;
        return id;
    }
    LV2_URID operator()(const char* uri) { return lookUp(this, uri); }
};

// State as a host keeps it: the first property stored (the bank) and the
// others by key.
struct Stored {
    LV2_URID type = 0;
    std::uint32_t flags = 0;
    std::vector<unsigned char> value;
};
struct Property {
    LV2_URID key = 0, type = 0;
    std::uint32_t flags = 0;
    std::vector<unsigned char> value;
    bool present = false;
    std::map<LV2_URID, Stored> others;
};
LV2_State_Status store(LV2_State_Handle h, std::uint32_t key, const void* value, std::size_t size,
                       std::uint32_t type, std::uint32_t flags) {
    auto* p = static_cast<Property*>(h);
    const auto* bytes = static_cast<const unsigned char*>(value);
    if (p->present && key != p->key) {
        p->others[key] = {type, flags, std::vector<unsigned char>(bytes, bytes + size)};
        return LV2_STATE_SUCCESS;
    }
    p->key = key;
    p->type = type;
    p->flags = flags;
    p->value.assign(bytes, bytes + size);
    p->present = true;
    return LV2_STATE_SUCCESS;
}
const void* retrieve(LV2_State_Handle h, std::uint32_t key, std::size_t* size, std::uint32_t* type,
                     std::uint32_t* flags) {
    auto* p = static_cast<Property*>(h);
    if (!p->present) return nullptr;
    if (key != p->key) {
        auto other = p->others.find(key);
        if (other == p->others.end()) return nullptr;
        *size = other->second.value.size();
        *type = other->second.type;
        *flags = other->second.flags;
        return other->second.value.data();
    }
    *size = p->value.size();
    *type = p->type;
    *flags = p->flags;
    return p->value.data();
}

// One plug-in instance with its port buffers.
class Instance {
public:
    // The ports start at `values`, the parameters' defaults unless given.
    explicit Instance(UridMap& map, double rate = 44100.0, std::vector<float> values = defaults(-1)) {
        for (unsigned i = 0; i < lv2::kControlPorts; ++i) controls[i] = values[i];
        d_ = lv2_descriptor(0);
        const LV2_Feature* features[] = {&map.feature, nullptr};
        h_ = d_->instantiate(d_, rate, "", features);
    }
    // Every effect made draws from the shared random generator as its
    // grains start waiting, so a seeded render makes none of its own.
    static std::vector<float> defaults(int program = -1) {
        auto fx = EffectInstance::create(nullptr, false);
        std::vector<float> v;
        if (program >= 0) fx->selectProgram(program);
        for (int i = 0; i < fx->parameterCount(); ++i)
            v.push_back(static_cast<float>(program >= 0 ? fx->value(i) : fx->parameterInfo(i).defaultValue));
        return v;
    }
    ~Instance() {
        if (h_ != nullptr) d_->cleanup(h_);
    }
    bool ok() const { return h_ != nullptr; }
    void connectControls() {
        for (unsigned i = 0; i < lv2::kControlPorts; ++i) d_->connect_port(h_, lv2::kFirstControl + i, &controls[i]);
    }
    void connectAudio(float* inL, float* inR, float* outL, float* outR) {
        d_->connect_port(h_, lv2::kInputLeft, inL);
        d_->connect_port(h_, lv2::kInputRight, inR);
        d_->connect_port(h_, lv2::kOutputLeft, outL);
        d_->connect_port(h_, lv2::kOutputRight, outR);
    }
    void activate() { d_->activate(h_); }
    void run(std::uint32_t frames) { d_->run(h_, frames); }
    const LV2_State_Interface* state() const {
        return static_cast<const LV2_State_Interface*>(d_->extension_data(LV2_STATE__interface));
    }
    Property save() const {
        Property p;
        EXPECT_EQ(state()->save(h_, &store, &p, 0, nullptr), LV2_STATE_SUCCESS);
        return p;
    }
    LV2_State_Status restore(Property& p) { return state()->restore(h_, &retrieve, &p, 0, nullptr); }
    // The effect's current values, read from its saved bank.
    std::vector<double> values() const {
        Property p = save();
        auto fx = EffectInstance::create(nullptr, false);
        EXPECT_TRUE(fx->restoreBank(p.value.data(), p.value.size()));
        std::vector<double> v;
        for (int i = 0; i < fx->parameterCount(); ++i) v.push_back(fx->value(i));
        return v;
    }

    float controls[lv2::kControlPorts] = {};

private:
    const LV2_Descriptor* d_ = nullptr;
    LV2_Handle h_ = nullptr;
};

vst::IntPtr VST_CALL quietHost(vst::AEffect*, vst::Int32 opcode, vst::Int32, vst::IntPtr, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

struct Stereo {
    std::vector<float> l, r;
};

Stereo noise(int frames) {
    Stereo s{std::vector<float>(frames), std::vector<float>(frames)};
    std::uint32_t x = 12345;
    for (int i = 0; i < frames; ++i) {
        x = x * 1664525u + 1013904223u;
        s.l[i] = static_cast<float>(static_cast<int>(x >> 8) - (1 << 23)) / (1 << 23);
        s.r[i] = s.l[i] * 0.5f;
    }
    return s;
}

// The same program and real values through the VST 2.4 entry, started as
// hosts start it (rate, then resume), as LV2 hosts instantiate and activate.
Stereo renderVst(const Stereo& in, int block, const std::vector<std::pair<int, float>>& normalised) {
    Stereo src = in, out{std::vector<float>(in.l.size()), std::vector<float>(in.l.size())};
    vst::AEffect* e = VSTPluginMain(&quietHost);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    for (const auto& [index, value] : normalised) e->setParameter(e, index, value);
    const int frames = static_cast<int>(in.l.size());
    for (int done = 0; done < frames; done += block) {
        const int n = std::min(block, frames - done);
        float* i[2] = {src.l.data() + done, src.r.data() + done};
        float* o[2] = {out.l.data() + done, out.r.data() + done};
        e->processReplacing(e, i, o, n);
    }
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);
    return out;
}

TEST(Lv2Plugin, SeededOutputEqualsTheVstEntryBitForBit) {
    const int frames = 44100, block = 333;
    const Stereo in = noise(frames);
    sprinz::setRandomSeed(99);
    const Stereo viaVst = renderVst(in, block, {{3, static_cast<float>((-4.5 + 12.0) / 24.0)}, {8, 0.75f}});

    // Separate buffers, then in place: both give the VST 2.4 entry's bits.
    // The ports hold the first program's values, as the VST 2.4 entry starts.
    const std::vector<float> first = Instance::defaults(0);
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "separate buffers");
        UridMap map;
        EffectInstance::seedRandom(99);
        Instance lv(map, 44100.0, first);
        ASSERT_TRUE(lv.ok());
        lv.connectControls();
        lv.controls[3] = -4.5f;
        lv.controls[8] = 75.0f;
        Stereo buf = in, out{std::vector<float>(frames), std::vector<float>(frames)};
        Stereo& dst = inPlace ? buf : out;
        lv.activate();
        for (int done = 0; done < frames; done += block) {
            const int n = std::min(block, frames - done);
            lv.connectAudio(buf.l.data() + done, buf.r.data() + done, dst.l.data() + done, dst.r.data() + done);
            lv.run(static_cast<std::uint32_t>(n));
        }
        EXPECT_EQ(std::memcmp(dst.l.data(), viaVst.l.data(), frames * sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(dst.r.data(), viaVst.r.data(), frames * sizeof(float)), 0);
    }
    double energy = 0.0;
    for (float s : viaVst.l) energy += static_cast<double>(s) * s;
    EXPECT_GT(energy, 1.0);
}

TEST(Lv2Plugin, PortValuesAreClampedOrIgnoredAsTheVstEntryDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        unsigned port;
        float first, then;
        double expected;
    };
    const Case cases[] = {
        {1, 1000.0f, 1000.0f, 60.0},  // above the range: the maximum
        {1, 42.0f, -5.0f, 10.0},      // below: the minimum
        {3, -6.0f, nan, -6.0},        // NaN: the value before stays
        {5, 3.0f, -inf, -12.0},       // infinities clamp too
        {8, 20.0f, 250.0f, 100.0},
        {7, 0.0f, 0.7f, 1.0},         // a toggle: as VST 2.4 reads 0.7
    };
    UridMap map;
    Instance lv(map);
    lv.connectControls();
    for (const Case& c : cases) {
        lv.controls[c.port] = c.first;
        lv.run(0);
        lv.controls[c.port] = c.then;
        lv.run(0);
        auto fx = EffectInstance::create(nullptr, false);
        fx->setValue(static_cast<int>(c.port), c.first);
        fx->setValue(static_cast<int>(c.port), c.then);
        EXPECT_EQ(lv.values()[c.port], c.expected) << c.port;
        EXPECT_EQ(fx->value(static_cast<int>(c.port)), c.expected) << c.port;
    }
}

TEST(Lv2Plugin, StateIsTheBankChunkAndGarbageIsRefused) {
    UridMap map;
    Instance a(map), b(map);
    a.connectControls();
    a.controls[1] = 42.0f;
    a.controls[4] = 7.5f;
    a.run(0);
    Property saved = a.save();
    EXPECT_EQ(saved.key, map(lv2::kBankKeyUri));
    EXPECT_EQ(saved.type, map(LV2_ATOM__Chunk));
    EXPECT_TRUE(saved.flags & LV2_STATE_IS_POD);
    EXPECT_EQ(saved.value.size(), 970u);

    const std::vector<unsigned char> before = b.save().value;
    Property truncated = saved;
    truncated.value.pop_back();
    Property longer = saved;
    longer.value.push_back(0);
    Property wrongType = saved;
    wrongType.type = map(LV2_ATOM__String);
    Property missing;
    EXPECT_NE(b.restore(truncated), LV2_STATE_SUCCESS);
    EXPECT_NE(b.restore(longer), LV2_STATE_SUCCESS);
    EXPECT_EQ(b.restore(wrongType), LV2_STATE_ERR_BAD_TYPE);
    EXPECT_EQ(b.restore(missing), LV2_STATE_ERR_NO_PROPERTY);
    EXPECT_EQ(b.save().value, before);  // every refusal left it as it was

    ASSERT_EQ(b.restore(saved), LV2_STATE_SUCCESS);
    EXPECT_EQ(b.save().value, saved.value);
    EXPECT_EQ(b.values()[1], 42.0);
    EXPECT_EQ(b.values()[4], 7.5);
}

TEST(Lv2Plugin, StateBringsBackTheCurrentProgram) {
    UridMap map;
    Instance a(map), b(map);
    a.connectControls();
    a.controls[1] = 42.0f;  // an edit of the current program's values
    a.run(0);
    const std::vector<double> edited = a.values();
    Property saved = a.save();
    Stored& program = saved.others.at(map(lv2::kProgramKeyUri));
    EXPECT_EQ(program.type, map(LV2_ATOM__Int));
    ASSERT_EQ(program.value.size(), sizeof(std::int32_t));

    // Saved with program 2 current, restored into an instance on program 0.
    std::int32_t two = 2;
    std::memcpy(program.value.data(), &two, sizeof two);
    ASSERT_EQ(b.restore(saved), LV2_STATE_SUCCESS);
    Property again = b.save();
    std::int32_t current = -1;
    std::memcpy(&current, again.others.at(map(lv2::kProgramKeyUri)).value.data(), sizeof current);
    EXPECT_EQ(current, 2);

    // A program out of range, cut or of another type is refused whole; a
    // state without one keeps the program the instance is on.
    Instance c(map);
    const std::vector<unsigned char> before = c.save().value;
    for (int damage = 0; damage < 3; ++damage) {
        Property broken = saved;
        Stored& p = broken.others.at(map(lv2::kProgramKeyUri));
        if (damage == 0) std::memset(p.value.data(), 0x7f, p.value.size());
        if (damage == 1) p.value.pop_back();
        if (damage == 2) p.type = map(LV2_ATOM__Float);
        EXPECT_NE(c.restore(broken), LV2_STATE_SUCCESS) << "damage " << damage;
        EXPECT_EQ(c.save().value, before) << "damage " << damage;
    }
    Property bankOnly = a.save();
    bankOnly.others.clear();
    ASSERT_EQ(c.restore(bankOnly), LV2_STATE_SUCCESS);
    EXPECT_EQ(c.values(), edited);
}

TEST(Lv2Plugin, RestoredValuesStayUntilTheHostMovesAPort) {
    UridMap map;
    Instance a(map), b(map);
    a.connectControls();
    a.controls[1] = 42.0f;
    a.controls[8] = 80.0f;
    a.run(0);
    Property saved = a.save();

    // b's ports hold the defaults, connected before and after the restore.
    b.connectControls();
    b.run(0);
    ASSERT_EQ(b.restore(saved), LV2_STATE_SUCCESS);
    b.run(0);
    EXPECT_EQ(b.values()[1], 42.0);
    EXPECT_EQ(b.values()[8], 80.0);
    b.controls[8] = 10.0f;
    b.run(0);
    EXPECT_EQ(b.values()[1], 42.0);
    EXPECT_EQ(b.values()[8], 10.0);

    // Restored before any port is connected: the first values are the host's old ones.
    Instance c(map);
    ASSERT_EQ(c.restore(saved), LV2_STATE_SUCCESS);
    c.connectControls();
    c.run(0);
    EXPECT_EQ(c.values()[1], 42.0);
    c.controls[1] = 20.0f;
    c.run(0);
    EXPECT_EQ(c.values()[1], 20.0);
}

TEST(Lv2Plugin, ASaveTakesPortValuesNoRunHasSeenYet) {
    // A host that sets a port and saves at once gets the value in the state.
    UridMap map;
    Instance a(map), b(map);
    a.connectControls();
    a.run(0);
    a.controls[1] = 42.0f;
    a.controls[3] = -6.0f;
    Property saved = a.save();
    ASSERT_EQ(b.restore(saved), LV2_STATE_SUCCESS);
    EXPECT_EQ(b.values()[1], 42.0);
    EXPECT_EQ(b.values()[3], -6.0);
    a.run(0);  // the same values again: nothing changes
    EXPECT_EQ(a.save().value, saved.value);
}

TEST(Lv2Plugin, LatePortsZeroFramesAndEveryRate) {
    UridMap map;
    for (double rate : {1.0, 22050.0, 768000.0}) {
        SCOPED_TRACE(rate);
        Instance lv(map, rate);
        ASSERT_TRUE(lv.ok());
        lv.activate();
        lv.run(64);  // nothing connected
        std::vector<float> inL(4096), inR(4096), outL(4096, 9.0f), outR(4096, 9.0f);
        for (int i = 0; i < 4096; ++i) inL[i] = inR[i] = std::sin(i * 0.05f);
        lv.connectAudio(nullptr, inR.data(), outL.data(), nullptr);
        lv.run(128);  // half connected: silence where there is an output
        EXPECT_EQ(outL[0], 0.0f);
        EXPECT_EQ(outL[127], 0.0f);
        lv.connectAudio(inL.data(), inR.data(), outL.data(), outR.data());
        lv.run(0);
        lv.connectControls();
        for (int k = 0; k < 16; ++k) lv.run(256);
        for (float s : outL) ASSERT_TRUE(std::isfinite(s));
        for (float s : outR) ASSERT_TRUE(std::isfinite(s));
    }
    const LV2_Descriptor* d = lv2_descriptor(0);
    const LV2_Feature* none[] = {nullptr};
    for (double rate : {0.0, 0.5, -44100.0, 768001.0, std::nan("")})
        EXPECT_EQ(d->instantiate(d, rate, "", none), nullptr) << rate;
    EXPECT_EQ(lv2_descriptor(1), nullptr);
    EXPECT_STREQ(d->URI, "urn:orva:sprinz");

    // Without a URID map there is no state, and saying so is all that happens.
    LV2_Handle h = d->instantiate(d, 48000.0, "", none);
    ASSERT_NE(h, nullptr);
    auto* state = static_cast<const LV2_State_Interface*>(d->extension_data(LV2_STATE__interface));
    Property p;
    EXPECT_EQ(state->save(h, &store, &p, 0, nullptr), LV2_STATE_ERR_NO_FEATURE);
    EXPECT_EQ(state->restore(h, &retrieve, &p, 0, nullptr), LV2_STATE_ERR_NO_FEATURE);
    d->cleanup(h);
}

}  // namespace
