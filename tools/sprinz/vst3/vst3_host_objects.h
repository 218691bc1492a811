// The host's side of the VST 3 contract, as small objects the tool's
// backend and the tests share: the host application, a component handler
// that records edits, a memory stream, parameter change lists of fixed
// capacity (so that filling them during processing allocates nothing) and,
// for views on Linux, a run loop the host drives.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "vst3/vst3_interfaces.h"

namespace sprinz::tool::vst3host {

using namespace sprinz::vst3;

void countHostObject(int delta);
int liveHostObjects();

// The counting common to every host object. Objects start with one
// reference; a live count lets tests see that every one was given back.
template <typename... Interfaces>
class Object : public Interfaces... {
public:
    std::uint32_t SPRINZ_VST3_CALL addRef() override { return references_.fetch_add(1) + 1; }
    std::uint32_t SPRINZ_VST3_CALL release() override {
        const std::uint32_t left = references_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }
    std::uint32_t references() const { return references_.load(); }

protected:
    Object() { countHostObject(1); }
    virtual ~Object() { countHostObject(-1); }

private:
    std::atomic<std::uint32_t> references_{1};
};

class HostApplication final : public Object<IHostApplication> {
public:
    static HostApplication* create() { return new HostApplication(); }
    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override;
    tresult SPRINZ_VST3_CALL getName(String128 name) override;
    tresult SPRINZ_VST3_CALL createInstance(char* cid, char* iid, void** object) override;
};

// Records the edits the plug-in reports, from any thread.
class ComponentHandler final : public Object<IComponentHandler> {
public:
    struct Edit {
        char kind;  // 'b'egin, 'p'erform, 'e'nd, 'r'estart
        ParamID id;
        double value;
    };
    static ComponentHandler* create() { return new ComponentHandler(); }
    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override;
    tresult SPRINZ_VST3_CALL beginEdit(ParamID id) override;
    tresult SPRINZ_VST3_CALL performEdit(ParamID id, ParamValue value) override;
    tresult SPRINZ_VST3_CALL endEdit(ParamID id) override;
    tresult SPRINZ_VST3_CALL restartComponent(std::int32_t flags) override;
    std::vector<Edit> edits();

private:
    std::mutex mutex_;
    std::vector<Edit> edits_;
};

// A stream over bytes in memory; `failAfter` makes reads and writes fail
// once that many bytes have passed, as a broken disk would.
class MemoryStream final : public Object<IBStream> {
public:
    static MemoryStream* create(std::vector<std::uint8_t> bytes = {}) { return new MemoryStream(std::move(bytes)); }
    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override;
    tresult SPRINZ_VST3_CALL read(void* buffer, std::int32_t bytes, std::int32_t* done) override;
    tresult SPRINZ_VST3_CALL write(void* buffer, std::int32_t bytes, std::int32_t* done) override;
    tresult SPRINZ_VST3_CALL seek(std::int64_t position, std::int32_t mode, std::int64_t* result) override;
    tresult SPRINZ_VST3_CALL tell(std::int64_t* position) override;
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t position() const { return position_; }
    void failAfter(std::size_t bytes) { failAfter_ = bytes; }

private:
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::size_t failAfter_ = SIZE_MAX;
};

class ValueQueue final : public Object<IParamValueQueue> {
public:
    static constexpr int kCapacity = 512;
    static ValueQueue* create() { return new ValueQueue(); }
    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override;
    ParamID SPRINZ_VST3_CALL getParameterId() override { return id_; }
    std::int32_t SPRINZ_VST3_CALL getPointCount() override { return count_; }
    tresult SPRINZ_VST3_CALL getPoint(std::int32_t index, std::int32_t& offset, ParamValue& value) override;
    tresult SPRINZ_VST3_CALL addPoint(std::int32_t offset, ParamValue value, std::int32_t& index) override;
    void reset(ParamID id) {
        id_ = id;
        count_ = 0;
    }

private:
    ParamID id_ = 0;
    std::int32_t count_ = 0;
    std::int32_t offsets_[kCapacity] = {};
    double values_[kCapacity] = {};
};

// Parameter changes for one process call: up to kQueues queues, made once.
class ParameterChanges final : public Object<IParameterChanges> {
public:
    static constexpr int kQueues = 64;
    static ParameterChanges* create() { return new ParameterChanges(); }
    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override;
    std::int32_t SPRINZ_VST3_CALL getParameterCount() override { return used_; }
    IParamValueQueue* SPRINZ_VST3_CALL getParameterData(std::int32_t index) override;
    IParamValueQueue* SPRINZ_VST3_CALL addParameterData(const ParamID& id, std::int32_t& index) override;
    void clear() { used_ = 0; }
    // Adds a point to the queue of `id`, making the queue when needed.
    bool add(ParamID id, std::int32_t offset, double value);

private:
    ParameterChanges();
    ~ParameterChanges() override;
    ValueQueue* queues_[kQueues] = {};
    std::int32_t used_ = 0;
};

// The frame of a view on Linux, with the run loop the view asks it for.
// The host calls runTimers() from its user-interface thread.
class PlugFrame final : public Object<IPlugFrame, IRunLoop> {
public:
    static PlugFrame* create() { return new PlugFrame(); }
    tresult SPRINZ_VST3_CALL queryInterface(const Tuid iid, void** object) override;
    tresult SPRINZ_VST3_CALL resizeView(IPlugView* view, ViewRect* size) override;
    tresult SPRINZ_VST3_CALL registerEventHandler(IEventHandler* handler, int fd) override;
    tresult SPRINZ_VST3_CALL unregisterEventHandler(IEventHandler* handler) override;
    tresult SPRINZ_VST3_CALL registerTimer(ITimerHandler* handler, std::uint64_t milliseconds) override;
    tresult SPRINZ_VST3_CALL unregisterTimer(ITimerHandler* handler) override;
    void runTimers();
    std::size_t timerCount() const { return timers_.size(); }
    std::size_t handlerCount() const { return handlers_.size(); }

private:
    ~PlugFrame() override;
    std::vector<ITimerHandler*> timers_;
    std::vector<std::pair<IEventHandler*, int>> handlers_;
};

// Helpers over FUnknown.
template <typename Interface>
Interface* queryInterface(FUnknown* object) {
    void* out = nullptr;
    if (object == nullptr || object->queryInterface(Interface::iid.bytes, &out) != kResultOk) return nullptr;
    return static_cast<Interface*>(out);
}

std::string fromString128(const TChar* text);

}  // namespace sprinz::tool::vst3host
