#include "vst3_host_objects.h"

#include <algorithm>
#include <cstring>

namespace sprinz::tool::vst3host {

namespace {

template <typename Interface, typename Self>
tresult answer(Self* self, const Tuid iid, void** object) {
    if (object == nullptr) return kInvalidArgument;
    *object = nullptr;
    if (FUnknown::iid.matches(iid) || Interface::iid.matches(iid)) {
        *object = static_cast<Interface*>(self);
        self->addRef();
        return kResultOk;
    }
    return kNoInterface;
}

std::atomic<int> liveObjects{0};

}  // namespace

void countHostObject(int delta) { liveObjects.fetch_add(delta); }
int liveHostObjects() { return liveObjects.load(); }

std::string fromString128(const TChar* text) {
    std::string out;
    for (int i = 0; i < 128 && text[i] != 0; ++i) {
        const char32_t c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

tresult HostApplication::queryInterface(const Tuid iid, void** object) {
    return answer<IHostApplication>(this, iid, object);
}

tresult HostApplication::getName(String128 name) {
    const char* text = "sprinz";
    int i = 0;
    for (; text[i] != '\0'; ++i) name[i] = static_cast<TChar>(text[i]);
    name[i] = 0;
    return kResultOk;
}

tresult HostApplication::createInstance(char*, char*, void** object) {
    if (object != nullptr) *object = nullptr;
    return kResultFalse;  // no messages or attribute lists: a single-component plug-in needs none
}

tresult ComponentHandler::queryInterface(const Tuid iid, void** object) {
    return answer<IComponentHandler>(this, iid, object);
}

tresult ComponentHandler::beginEdit(ParamID id) {
    std::lock_guard<std::mutex> lock(mutex_);
    edits_.push_back({'b', id, 0.0});
    return kResultOk;
}

tresult ComponentHandler::performEdit(ParamID id, ParamValue value) {
    std::lock_guard<std::mutex> lock(mutex_);
    edits_.push_back({'p', id, value});
    return kResultOk;
}

tresult ComponentHandler::endEdit(ParamID id) {
    std::lock_guard<std::mutex> lock(mutex_);
    edits_.push_back({'e', id, 0.0});
    return kResultOk;
}

tresult ComponentHandler::restartComponent(std::int32_t flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    edits_.push_back({'r', 0, static_cast<double>(flags)});
    return kResultOk;
}

std::vector<ComponentHandler::Edit> ComponentHandler::edits() {
    std::lock_guard<std::mutex> lock(mutex_);
    return edits_;
}

tresult MemoryStream::queryInterface(const Tuid iid, void** object) { return answer<IBStream>(this, iid, object); }

tresult MemoryStream::read(void* buffer, std::int32_t bytes, std::int32_t* done) {
    if (done != nullptr) *done = 0;
    if (buffer == nullptr || bytes < 0) return kInvalidArgument;
    if (position_ >= failAfter_) return kResultFalse;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(bytes), bytes_.size() - std::min(position_, bytes_.size()));
    n = std::min(n, failAfter_ - position_);
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    if (done != nullptr) *done = static_cast<std::int32_t>(n);
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, std::int32_t bytes, std::int32_t* done) {
    if (done != nullptr) *done = 0;
    if (buffer == nullptr || bytes < 0) return kInvalidArgument;
    if (position_ >= failAfter_) return kResultFalse;
    const std::size_t n = std::min(static_cast<std::size_t>(bytes), failAfter_ - position_);
    if (bytes_.size() < position_ + n) bytes_.resize(position_ + n);
    std::memcpy(bytes_.data() + position_, buffer, n);
    position_ += n;
    if (done != nullptr) *done = static_cast<std::int32_t>(n);
    return kResultOk;
}

tresult MemoryStream::seek(std::int64_t position, std::int32_t mode, std::int64_t* result) {
    std::int64_t base = mode == kIBSeekSet ? 0
                        : mode == kIBSeekCur ? static_cast<std::int64_t>(position_)
                        : mode == kIBSeekEnd ? static_cast<std::int64_t>(bytes_.size())
                                             : -1;
    if (base < 0 || base + position < 0) return kInvalidArgument;
    position_ = static_cast<std::size_t>(base + position);
    if (result != nullptr) *result = static_cast<std::int64_t>(position_);
    return kResultOk;
}

tresult MemoryStream::tell(std::int64_t* position) {
    if (position == nullptr) return kInvalidArgument;
    *position = static_cast<std::int64_t>(position_);
    return kResultOk;
}

tresult ValueQueue::queryInterface(const Tuid iid, void** object) {
    return answer<IParamValueQueue>(this, iid, object);
}

tresult ValueQueue::getPoint(std::int32_t index, std::int32_t& offset, ParamValue& value) {
    if (index < 0 || index >= count_) return kInvalidArgument;
    offset = offsets_[index];
    value = values_[index];
    return kResultOk;
}

tresult ValueQueue::addPoint(std::int32_t offset, ParamValue value, std::int32_t& index) {
    if (count_ >= kCapacity) return kResultFalse;
    offsets_[count_] = offset;
    values_[count_] = value;
    index = count_++;
    return kResultOk;
}

ParameterChanges::ParameterChanges() {
    for (ValueQueue*& q : queues_) q = ValueQueue::create();
}

ParameterChanges::~ParameterChanges() {
    for (ValueQueue* q : queues_) q->release();
}

tresult ParameterChanges::queryInterface(const Tuid iid, void** object) {
    return answer<IParameterChanges>(this, iid, object);
}

IParamValueQueue* ParameterChanges::getParameterData(std::int32_t index) {
    return index >= 0 && index < used_ ? queues_[index] : nullptr;
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, std::int32_t& index) {
    for (std::int32_t i = 0; i < used_; ++i) {
        if (queues_[i]->getParameterId() == id) {
            index = i;
            return queues_[i];
        }
    }
    if (used_ >= kQueues) return nullptr;
    queues_[used_]->reset(id);
    index = used_;
    return queues_[used_++];
}

bool ParameterChanges::add(ParamID id, std::int32_t offset, double value) {
    std::int32_t index = 0, point = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    return queue != nullptr && queue->addPoint(offset, value, point) == kResultOk;
}

tresult PlugFrame::queryInterface(const Tuid iid, void** object) {
    if (object == nullptr) return kInvalidArgument;
    *object = nullptr;
    if (FUnknown::iid.matches(iid) || IPlugFrame::iid.matches(iid))
        *object = static_cast<IPlugFrame*>(this);
    else if (IRunLoop::iid.matches(iid))
        *object = static_cast<IRunLoop*>(this);
    else
        return kNoInterface;
    addRef();
    return kResultOk;
}

tresult PlugFrame::resizeView(IPlugView*, ViewRect*) { return kResultFalse; }

tresult PlugFrame::registerEventHandler(IEventHandler* handler, int fd) {
    if (handler == nullptr) return kInvalidArgument;
    handler->addRef();
    handlers_.emplace_back(handler, fd);
    return kResultOk;
}

tresult PlugFrame::unregisterEventHandler(IEventHandler* handler) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->first == handler) {
            it->first->release();
            handlers_.erase(it);
            return kResultOk;
        }
    }
    return kInvalidArgument;
}

tresult PlugFrame::registerTimer(ITimerHandler* handler, std::uint64_t) {
    if (handler == nullptr) return kInvalidArgument;
    handler->addRef();
    timers_.push_back(handler);
    return kResultOk;
}

tresult PlugFrame::unregisterTimer(ITimerHandler* handler) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (*it == handler) {
            (*it)->release();
            timers_.erase(it);
            return kResultOk;
        }
    }
    return kInvalidArgument;
}

void PlugFrame::runTimers() {
    const std::vector<ITimerHandler*> now = timers_;
    for (ITimerHandler* t : now) t->onTimer();
    for (const auto& h : std::vector<std::pair<IEventHandler*, int>>(handlers_)) h.first->onFDIsSet(h.second);
}

PlugFrame::~PlugFrame() {
    for (ITimerHandler* t : timers_) t->release();
    for (auto& h : handlers_) h.first->release();
}

}  // namespace sprinz::tool::vst3host
