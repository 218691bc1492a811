#include "vst3/vst3_factory.h"

#include <atomic>

#include "format/effect_instance.h"
#include "vst3/vst3_effect.h"
#include "vst3/vst3_text.h"

namespace sprinz::vst3 {

namespace {

constexpr const char* kCategory = "Audio Module Class";
constexpr const char* kSubCategories = "Fx|Pitch Shift";
constexpr const char* kVersion = format::EffectInstance::kVersion;
constexpr const char* kSdkVersion = "VST 3.7";
constexpr const char* kUrl = "";
constexpr const char* kEmail = "";

// Lives as long as the module; the count is kept so that a host's
// unbalanced releases do no harm.
class Factory final : public IPluginFactory3 {
public:
    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override {
        if (object == nullptr) return kInvalidArgument;
        *object = nullptr;
        if (FUnknown::iid.matches(iid) || IPluginFactory::iid.matches(iid) || IPluginFactory2::iid.matches(iid) ||
            IPluginFactory3::iid.matches(iid)) {
            *object = static_cast<IPluginFactory3*>(this);
            addRef();
            return kResultOk;
        }
        return kNoInterface;
    }
    std::uint32_t SPRINZ_VST3_CALL addRef() override { return references_.fetch_add(1) + 1; }
    std::uint32_t SPRINZ_VST3_CALL release() override {
        std::uint32_t now = references_.load();
        while (now > 0 && !references_.compare_exchange_weak(now, now - 1)) {
        }
        return now > 0 ? now - 1 : 0;
    }

    tresult SPRINZ_VST3_CALL getFactoryInfo(PFactoryInfo* info) override {
        if (info == nullptr) return kInvalidArgument;
        *info = PFactoryInfo{};
        copyAscii(format::EffectInstance::kVendor, info->vendor, sizeof info->vendor);
        copyAscii(kUrl, info->url, sizeof info->url);
        copyAscii(kEmail, info->email, sizeof info->email);
        info->flags = PFactoryInfo::kUnicode;
        return kResultOk;
    }
    std::int32_t SPRINZ_VST3_CALL countClasses() override { return 1; }
    tresult SPRINZ_VST3_CALL getClassInfo(std::int32_t index, PClassInfo* info) override {
        if (index != 0 || info == nullptr) return kInvalidArgument;
        *info = PClassInfo{};
        std::memcpy(info->cid, Vst3Effect::classId.bytes, 16);
        info->cardinality = PClassInfo::kManyInstances;
        copyAscii(kCategory, info->category, sizeof info->category);
        copyAscii(format::EffectInstance::kName, info->name, sizeof info->name);
        return kResultOk;
    }
    tresult SPRINZ_VST3_CALL createInstance(const char* cid, const char* iid, void** object) override {
        if (object == nullptr) return kInvalidArgument;
        *object = nullptr;
        if (cid == nullptr || iid == nullptr) return kInvalidArgument;
        if (!Vst3Effect::classId.matches(cid)) return kNoInterface;
        Vst3Effect* effect = Vst3Effect::create();
        if (effect == nullptr) return kOutOfMemory;
        const tresult result = effect->queryInterface(iid, object);
        effect->release();
        return result;
    }
    tresult SPRINZ_VST3_CALL getClassInfo2(std::int32_t index, PClassInfo2* info) override {
        if (index != 0 || info == nullptr) return kInvalidArgument;
        *info = PClassInfo2{};
        std::memcpy(info->cid, Vst3Effect::classId.bytes, 16);
        info->cardinality = PClassInfo::kManyInstances;
        copyAscii(kCategory, info->category, sizeof info->category);
        copyAscii(format::EffectInstance::kName, info->name, sizeof info->name);
        info->classFlags = 0;
        copyAscii(kSubCategories, info->subCategories, sizeof info->subCategories);
        copyAscii(format::EffectInstance::kVendor, info->vendor, sizeof info->vendor);
        copyAscii(kVersion, info->version, sizeof info->version);
        copyAscii(kSdkVersion, info->sdkVersion, sizeof info->sdkVersion);
        return kResultOk;
    }
    tresult SPRINZ_VST3_CALL getClassInfoUnicode(std::int32_t index, PClassInfoW* info) override {
        if (index != 0 || info == nullptr) return kInvalidArgument;
        *info = PClassInfoW{};
        std::memcpy(info->cid, Vst3Effect::classId.bytes, 16);
        info->cardinality = PClassInfo::kManyInstances;
        copyAscii(kCategory, info->category, sizeof info->category);
        toUtf16(format::EffectInstance::kName, info->name, 64);
        info->classFlags = 0;
        copyAscii(kSubCategories, info->subCategories, sizeof info->subCategories);
        toUtf16(format::EffectInstance::kVendor, info->vendor, 64);
        toUtf16(kVersion, info->version, 64);
        toUtf16(kSdkVersion, info->sdkVersion, 64);
        return kResultOk;
    }
    tresult SPRINZ_VST3_CALL setHostContext(FUnknown*) override { return kResultOk; }

private:
    std::atomic<std::uint32_t> references_{0};
};

}  // namespace

IPluginFactory* pluginFactory() {
    static Factory factory;
    factory.addRef();
    return &factory;
}

}  // namespace sprinz::vst3
