// The CLAP backend of the hosted plug-in interface: loads a .clap module,
// makes the first plug-in of its factory and drives it as a host does,
// offering thread-check, params, state, gui, latency, tail and
// timer-support. The plug-in's calls back are checked against the threads
// the format names, and what goes wrong is kept for the validator.
#include "clap/clap_plugin.h"

#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>
#include <clap/plugin-factory.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/host_services.h"

namespace sprinz::tool {

namespace {

// The tail extension, newer than the headers we build against.
const char kExtTail[] = "clap.tail";
struct PluginTail {
    std::uint32_t(CLAP_ABI* get)(const clap_plugin_t* plugin);
};
struct HostTail {
    void(CLAP_ABI* changed)(const clap_host_t* host);
};

#if defined(_WIN32)
const char* const kWindowApi = CLAP_WINDOW_API_WIN32;
#else
const char* const kWindowApi = CLAP_WINDOW_API_X11;
#endif

// Modules stay loaded once loaded, as most hosts keep them: a module's own
// runtime (the pools of a static C++ library, say) is never handed back on
// unload. clap_entry's init and deinit pair up per module: init before its
// first plug-in opens, deinit after its last one closes.
struct Module {
    std::unique_ptr<platform::DynamicLibrary> library;
    const clap_plugin_entry_t* entry = nullptr;
    int users = 0;
};
std::mutex modulesLock;
std::map<std::string, Module>& modules() {
    static auto* all = new std::map<std::string, Module>;  // outlives every static destructor
    return *all;
}

const clap_plugin_entry_t* acquireModule(const std::string& path, std::string& error) {
    const std::lock_guard<std::mutex> lock(modulesLock);
    Module& m = modules()[path];
    if (!m.library) {
        auto library = std::make_unique<platform::DynamicLibrary>();
        if (!library->open(path.c_str())) {
            error = "cannot load " + path + ": " + library->errorText();
            modules().erase(path);
            return nullptr;
        }
        m.entry = static_cast<const clap_plugin_entry_t*>(library->symbol("clap_entry"));
        m.library = std::move(library);
    }
    const clap_plugin_entry_t* entry = m.entry;
    if (entry == nullptr) {
        error = path + " exports no clap_entry";
        return nullptr;
    }
    if (!clap_version_is_compatible(entry->clap_version) || entry->init == nullptr || entry->deinit == nullptr ||
        entry->get_factory == nullptr) {
        error = path + ": clap_entry is of an incompatible CLAP version or incomplete";
        return nullptr;
    }
    if (m.users == 0 && !entry->init(path.c_str())) {
        error = path + ": clap_entry.init failed";
        return nullptr;
    }
    ++m.users;
    return entry;
}

void releaseModule(const std::string& path) {
    const std::lock_guard<std::mutex> lock(modulesLock);
    auto it = modules().find(path);
    if (it == modules().end() || it->second.users == 0) return;
    if (--it->second.users == 0) it->second.entry->deinit();
}

// Calls the plug-in makes on the audio thread while this is alive on it.
thread_local int audioDepth = 0;
struct AudioScope {
    AudioScope() { ++audioDepth; }
    ~AudioScope() { --audioDepth; }
};

class ClapHosted final : public ClapHostedPlugin {
public:
    ~ClapHosted() override;
    bool open(const std::string& path, std::string& error);

    std::string format() const override { return "CLAP"; }
    std::string identifier() const override { return text(descriptor_->id); }
    std::string name() const override { return text(descriptor_->name); }
    std::string vendor() const override { return text(descriptor_->vendor); }
    std::string version() const override { return text(descriptor_->version); }
    int inputChannels() const override { return inputs_; }
    int outputChannels() const override { return outputs_; }
    int latencyFrames() const override;
    std::optional<int> tailFrames() const override;

    int parameterCount() const override { return static_cast<int>(parameters_.size()); }
    HostedParameter parameter(int index) const override;
    double value(int index) const override;
    void setValue(int index, double value) override;
    std::optional<std::string> valueText(int index, double value) const override;
    std::optional<double> textValue(int index, const std::string& text) const override;

    std::optional<std::vector<std::uint8_t>> saveState() override;
    bool restoreState(const std::vector<std::uint8_t>& bytes) override;

    bool activate(double sampleRate, int maxFrames) override;
    void deactivate() override;
    bool process(const float* const* inputs, float* const* outputs, int frames,
                 const std::vector<ParameterEvent>& events) override;

    bool hasEditor() const override;
    bool editorSize(int& width, int& height) override;
    bool openEditor(void* parent) override;
    void idleEditor() override;
    void closeEditor() override;

    // CLAP lets the main thread change parameters (queued here for the next
    // block) and save and load state while the audio thread processes.
    ConcurrentCalls concurrentCalls() const override { return {true, true, true, true}; }
    std::vector<FormatCheck> formatChecks() const override { return clapFormatChecks(); }

    std::vector<std::string> problems() const override {
        const std::lock_guard<std::mutex> lock(problemsLock_);
        return problems_;
    }
    std::vector<ClapEdit> edits() const override { return edits_; }
    int flushRequests() const override { return flushRequests_; }
    const clap_plugin_t* plugin() const override { return plugin_; }

private:
    struct Parameter {
        clap_id id;
        HostedParameter info;
    };

    static std::string text(const char* s) { return s != nullptr ? s : ""; }
    static ClapHosted* of(const clap_host_t* host) { return static_cast<ClapHosted*>(host->host_data); }
    template <typename T>
    const T* extension(const char* id) const {
        return static_cast<const T*>(plugin_->get_extension(plugin_, id));
    }
    bool onMainThread() const { return audioDepth == 0 && std::this_thread::get_id() == mainThread_; }
    void expectMain(const char* call) {
        if (!onMainThread()) problem(std::string(call) + " called off the main thread");
    }
    void problem(const std::string& what) {
        const std::lock_guard<std::mutex> lock(problemsLock_);
        if (problems_.size() < 100) problems_.push_back(what);
    }
    int channelsOf(bool input) const;
    void readParameters();
    // Runs `f` as the plug-in's audio thread would, activating it for the
    // call when it is not.
    template <typename F>
    void whileActive(F f) const;
    void sendEvents(const std::vector<ParameterEvent>& events);

    std::string path_;
    const clap_plugin_entry_t* entry_ = nullptr;
    bool entryReady_ = false;
    const clap_plugin_descriptor_t* descriptor_ = nullptr;
    const clap_plugin_t* plugin_ = nullptr;
    std::thread::id mainThread_ = std::this_thread::get_id();

    clap_host_t host_{};
    clap_host_thread_check_t threadCheck_{};
    clap_host_params_t hostParams_{};
    clap_host_state_t hostState_{};
    clap_host_gui_t hostGui_{};
    clap_host_latency_t hostLatency_{};
    clap_host_timer_support_t hostTimers_{};
    clap_host_audio_ports_t hostPorts_{};
    HostTail hostTail_{};

    const clap_plugin_params_t* params_ = nullptr;
    const clap_plugin_state_t* state_ = nullptr;
    const clap_plugin_gui_t* gui_ = nullptr;
    const clap_plugin_timer_support_t* timerSupport_ = nullptr;
    std::vector<Parameter> parameters_;
    int inputs_ = 0, outputs_ = 0;

    bool active_ = false;
    bool processing_ = false;
    int maxFrames_ = 0;
    std::int64_t steadyTime_ = 0;
    bool guiCreated_ = false;
    std::vector<clap_id> timers_;
    clap_id nextTimer_ = 1;

    mutable std::mutex problemsLock_;
    std::vector<std::string> problems_;
    std::vector<ClapEdit> edits_;
    int flushRequests_ = 0;
    std::vector<clap_event_param_value_t> inEvents_;
    // A change made while another thread is in process waits here for the
    // next block; the lock keeps flush and process apart, as CLAP asks.
    std::mutex processLock_;
    std::mutex pendingLock_;
    std::vector<clap_event_param_value_t> pending_;
};

// --- event lists ------------------------------------------------------------

struct InputList {
    const std::vector<clap_event_param_value_t>* events;
    clap_input_events_t list;
    explicit InputList(const std::vector<clap_event_param_value_t>& e) : events(&e) {
        list.ctx = this;
        list.size = [](const clap_input_events_t* l) {
            return static_cast<std::uint32_t>(static_cast<const InputList*>(l->ctx)->events->size());
        };
        list.get = [](const clap_input_events_t* l, std::uint32_t i) -> const clap_event_header_t* {
            const auto* self = static_cast<const InputList*>(l->ctx);
            return i < self->events->size() ? &(*self->events)[i].header : nullptr;
        };
    }
};

struct OutputList {
    std::vector<ClapEdit>* edits;
    clap_output_events_t list;
    explicit OutputList(std::vector<ClapEdit>& e) : edits(&e) {
        list.ctx = this;
        list.try_push = [](const clap_output_events_t* l, const clap_event_header_t* event) {
            auto* self = static_cast<OutputList*>(l->ctx);
            if (event == nullptr || event->space_id != CLAP_CORE_EVENT_SPACE_ID) return false;
            ClapEdit edit;
            if (event->type == CLAP_EVENT_PARAM_VALUE && event->size >= sizeof(clap_event_param_value_t)) {
                const auto* v = reinterpret_cast<const clap_event_param_value_t*>(event);
                edit = {ClapEdit::Value, v->param_id, v->value};
            } else if ((event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END) &&
                       event->size >= sizeof(clap_event_param_gesture_t)) {
                const auto* g = reinterpret_cast<const clap_event_param_gesture_t*>(event);
                edit = {event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? ClapEdit::Begin : ClapEdit::End, g->param_id, 0.0};
            } else {
                return true;  // not a kind this host keeps
            }
            if (self->edits->size() < 10000) self->edits->push_back(edit);
            return true;
        };
    }
};

clap_event_param_value_t valueEvent(std::uint32_t time, clap_id id, double value) {
    clap_event_param_value_t e{};
    e.header = {sizeof e, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = id;
    e.note_id = -1;
    e.port_index = e.channel = e.key = -1;
    e.value = value;
    return e;
}

// --- open and close -----------------------------------------------------------

ClapHosted::~ClapHosted() {
    if (plugin_ != nullptr) {
        closeEditor();
        deactivate();
        plugin_->destroy(plugin_);
    }
    if (entryReady_) releaseModule(path_);
}

bool ClapHosted::open(const std::string& path, std::string& error) {
    entry_ = acquireModule(path, error);
    if (entry_ == nullptr) return false;
    path_ = path;
    entryReady_ = true;
    const auto* factory = static_cast<const clap_plugin_factory_t*>(entry_->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr || factory->get_plugin_count(factory) < 1 ||
        (descriptor_ = factory->get_plugin_descriptor(factory, 0)) == nullptr || descriptor_->id == nullptr) {
        error = path + ": no plug-in in its factory";
        return false;
    }

    host_.clap_version = CLAP_VERSION_INIT;
    host_.host_data = this;
    host_.name = "sprinz";
    host_.vendor = "ORVA";
    host_.url = "";
    host_.version = "1.0.0";
    host_.get_extension = [](const clap_host_t* h, const char* id) -> const void* {
        ClapHosted* self = of(h);
        if (id == nullptr) return nullptr;
        if (std::strcmp(id, CLAP_EXT_THREAD_CHECK) == 0) return &self->threadCheck_;
        if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &self->hostParams_;
        if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &self->hostState_;
        if (std::strcmp(id, CLAP_EXT_GUI) == 0) return &self->hostGui_;
        if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &self->hostLatency_;
        if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0) return &self->hostTimers_;
        if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return &self->hostPorts_;
        if (std::strcmp(id, kExtTail) == 0) return &self->hostTail_;
        return nullptr;
    };
    host_.request_restart = [](const clap_host_t*) {};
    host_.request_process = [](const clap_host_t*) {};
    host_.request_callback = [](const clap_host_t*) {};
    threadCheck_.is_main_thread = [](const clap_host_t* h) { return of(h)->onMainThread(); };
    threadCheck_.is_audio_thread = [](const clap_host_t*) { return audioDepth > 0; };
    hostParams_.rescan = [](const clap_host_t* h, clap_param_rescan_flags) { of(h)->expectMain("params.rescan"); };
    hostParams_.clear = [](const clap_host_t* h, clap_id, clap_param_clear_flags) { of(h)->expectMain("params.clear"); };
    hostParams_.request_flush = [](const clap_host_t* h) {
        ClapHosted* self = of(h);
        if (audioDepth > 0) self->problem("params.request_flush called on the audio thread");
        ++self->flushRequests_;
    };
    hostState_.mark_dirty = [](const clap_host_t* h) { of(h)->expectMain("state.mark_dirty"); };
    hostGui_.resize_hints_changed = [](const clap_host_t*) {};
    hostGui_.request_resize = [](const clap_host_t*, std::uint32_t, std::uint32_t) { return false; };
    hostGui_.request_show = [](const clap_host_t*) { return false; };
    hostGui_.request_hide = [](const clap_host_t*) { return false; };
    hostGui_.closed = [](const clap_host_t*, bool) {};
    hostLatency_.changed = [](const clap_host_t*) {};
    hostPorts_.is_rescan_flag_supported = [](const clap_host_t*, std::uint32_t) { return false; };
    hostPorts_.rescan = [](const clap_host_t*, std::uint32_t) {};
    hostTail_.changed = [](const clap_host_t*) {};
    hostTimers_.register_timer = [](const clap_host_t* h, std::uint32_t, clap_id* id) {
        ClapHosted* self = of(h);
        self->expectMain("timer-support.register_timer");
        if (id == nullptr || self->timers_.size() >= 16) return false;
        *id = self->nextTimer_++;
        self->timers_.push_back(*id);
        return true;
    };
    hostTimers_.unregister_timer = [](const clap_host_t* h, clap_id id) {
        ClapHosted* self = of(h);
        self->expectMain("timer-support.unregister_timer");
        auto it = std::find(self->timers_.begin(), self->timers_.end(), id);
        if (it == self->timers_.end()) return false;
        self->timers_.erase(it);
        return true;
    };

    plugin_ = factory->create_plugin(factory, &host_, descriptor_->id);
    if (plugin_ == nullptr) {
        error = path + ": the factory made no plug-in";
        return false;
    }
    if (!plugin_->init(plugin_)) {
        plugin_->destroy(plugin_);
        plugin_ = nullptr;
        error = path + ": the plug-in's init failed";
        return false;
    }
    params_ = extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    state_ = extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    gui_ = extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
    timerSupport_ = extension<clap_plugin_timer_support_t>(CLAP_EXT_TIMER_SUPPORT);
    inputs_ = channelsOf(true);
    outputs_ = channelsOf(false);
    readParameters();
    return true;
}

int ClapHosted::channelsOf(bool input) const {
    const auto* ports = extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
    if (ports == nullptr || ports->count(plugin_, input) < 1) return 0;
    clap_audio_port_info_t info{};
    return ports->get(plugin_, 0, input, &info) ? static_cast<int>(info.channel_count) : 0;
}

void ClapHosted::readParameters() {
    if (params_ == nullptr) return;
    const std::uint32_t count = params_->count(plugin_);
    for (std::uint32_t i = 0; i < count && i < 10000; ++i) {
        clap_param_info_t info{};
        if (!params_->get_info(plugin_, i, &info)) continue;
        info.name[sizeof info.name - 1] = '\0';
        Parameter p;
        p.id = info.id;
        p.info.id = std::to_string(info.id);
        p.info.name = info.name;
        p.info.minimum = info.min_value;
        p.info.maximum = info.max_value;
        p.info.defaultValue = info.default_value;
        const bool stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;
        const double span = info.max_value - info.min_value;
        p.info.steps = stepped && span >= 1.0 && span < 1e6 ? static_cast<int>(std::lround(span)) : 0;
        p.info.toggle = stepped && info.min_value == 0.0 && info.max_value == 1.0;
        p.info.automatable = (info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0;
        parameters_.push_back(p);
    }
}

// --- description --------------------------------------------------------------

template <typename F>
void ClapHosted::whileActive(F f) const {
    auto* self = const_cast<ClapHosted*>(this);
    const bool was = active_;
    if (!was && !self->activate(44100.0, 512)) return;
    f();
    if (!was) self->deactivate();
}

int ClapHosted::latencyFrames() const {
    const auto* latency = extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY);
    if (latency == nullptr) return 0;
    std::uint32_t frames = 0;
    whileActive([&] { frames = latency->get(plugin_); });
    return static_cast<int>(std::min<std::uint32_t>(frames, 0x7FFFFFFF));
}

std::optional<int> ClapHosted::tailFrames() const {
    const auto* tail = extension<PluginTail>(kExtTail);
    if (tail == nullptr) return std::nullopt;
    std::uint32_t frames = 0;
    whileActive([&] { frames = tail->get(plugin_); });
    return static_cast<int>(std::min<std::uint32_t>(frames, 0x7FFFFFFF));
}

HostedParameter ClapHosted::parameter(int index) const {
    return index >= 0 && index < parameterCount() ? parameters_[index].info : HostedParameter{};
}

double ClapHosted::value(int index) const {
    double v = 0.0;
    if (params_ == nullptr || index < 0 || index >= parameterCount() ||
        !params_->get_value(plugin_, parameters_[index].id, &v))
        return 0.0;
    return v;
}

// A change outside processing goes through flush: on the main thread
// while inactive, as the audio thread (between blocks) while active.
void ClapHosted::setValue(int index, double value) {
    if (params_ == nullptr || index < 0 || index >= parameterCount()) return;
    const clap_event_param_value_t event = valueEvent(0, parameters_[index].id, value);
    std::unique_lock<std::mutex> lock(processLock_, std::try_to_lock);
    if (!lock.owns_lock()) {
        const std::lock_guard<std::mutex> pending(pendingLock_);
        pending_.push_back(event);
        return;
    }
    const std::vector<clap_event_param_value_t> events = {event};
    InputList in(events);
    OutputList out(edits_);
    if (active_) {
        AudioScope audio;
        params_->flush(plugin_, &in.list, &out.list);
    } else {
        params_->flush(plugin_, &in.list, &out.list);
    }
}

std::optional<std::string> ClapHosted::valueText(int index, double value) const {
    if (params_ == nullptr || index < 0 || index >= parameterCount()) return std::nullopt;
    char display[256] = {};
    if (!params_->value_to_text(plugin_, parameters_[index].id, value, display, sizeof display)) return std::nullopt;
    display[sizeof display - 1] = '\0';
    return std::string(display);
}

std::optional<double> ClapHosted::textValue(int index, const std::string& text) const {
    if (params_ == nullptr || index < 0 || index >= parameterCount()) return std::nullopt;
    double v = 0.0;
    if (!params_->text_to_value(plugin_, parameters_[index].id, text.c_str(), &v)) return std::nullopt;
    return v;
}

// --- state ----------------------------------------------------------------------

std::optional<std::vector<std::uint8_t>> ClapHosted::saveState() {
    if (state_ == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    clap_ostream_t stream{&bytes, [](const clap_ostream_t* s, const void* data, std::uint64_t size) -> std::int64_t {
                              auto* b = static_cast<std::vector<std::uint8_t>*>(s->ctx);
                              if (data == nullptr || size > (1u << 30) || b->size() + size > (1u << 30)) return -1;
                              const auto* p = static_cast<const std::uint8_t*>(data);
                              b->insert(b->end(), p, p + size);
                              return static_cast<std::int64_t>(size);
                          }};
    if (!state_->save(plugin_, &stream)) return std::nullopt;
    return bytes;
}

bool ClapHosted::restoreState(const std::vector<std::uint8_t>& bytes) {
    if (state_ == nullptr) return false;
    struct Reader {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at;
    } reader{&bytes, 0};
    clap_istream_t stream{&reader, [](const clap_istream_t* s, void* data, std::uint64_t size) -> std::int64_t {
                              auto* r = static_cast<Reader*>(s->ctx);
                              const std::uint64_t n = std::min<std::uint64_t>(size, r->bytes->size() - r->at);
                              if (n > 0) std::memcpy(data, r->bytes->data() + r->at, static_cast<std::size_t>(n));
                              r->at += static_cast<std::size_t>(n);
                              return static_cast<std::int64_t>(n);
                          }};
    return state_->load(plugin_, &stream);
}

// --- audio ------------------------------------------------------------------------

bool ClapHosted::activate(double sampleRate, int maxFrames) {
    if (active_ || maxFrames < 1) return false;
    if (!plugin_->activate(plugin_, sampleRate, 1, static_cast<std::uint32_t>(maxFrames))) return false;
    active_ = true;
    maxFrames_ = maxFrames;
    AudioScope audio;
    processing_ = plugin_->start_processing(plugin_);
    return true;
}

void ClapHosted::deactivate() {
    if (!active_) return;
    if (processing_) {
        AudioScope audio;
        plugin_->stop_processing(plugin_);
        processing_ = false;
    }
    plugin_->deactivate(plugin_);
    active_ = false;
}

bool ClapHosted::process(const float* const* inputs, float* const* outputs, int frames,
                         const std::vector<ParameterEvent>& events) {
    if (!active_ || frames < 0) return false;
    const std::lock_guard<std::mutex> lock(processLock_);
    AudioScope audio;
    std::size_t next = 0;
    for (int done = 0; done < frames || (frames == 0 && done == 0);) {
        const int n = std::min(frames - done, maxFrames_);
        // This piece's events, their times made relative to it; changes
        // made during the last block lead the first piece.
        inEvents_.clear();
        if (done == 0) {
            const std::lock_guard<std::mutex> pending(pendingLock_);
            inEvents_.swap(pending_);
        }
        while (next < events.size() && (events[next].frame < done + n || done + n >= frames)) {
            const ParameterEvent& e = events[next++];
            if (e.index < 0 || e.index >= parameterCount()) continue;
            const int at = std::clamp(e.frame - done, 0, n > 0 ? n - 1 : 0);
            inEvents_.push_back(valueEvent(static_cast<std::uint32_t>(at), parameters_[e.index].id, e.value));
        }
        std::vector<float*> in(static_cast<std::size_t>(inputs_)), out(static_cast<std::size_t>(outputs_));
        for (int c = 0; c < inputs_; ++c) in[c] = const_cast<float*>(inputs[c]) + done;
        for (int c = 0; c < outputs_; ++c) out[c] = outputs[c] + done;
        clap_audio_buffer_t inBuffer{in.data(), nullptr, static_cast<std::uint32_t>(inputs_), 0, 0};
        clap_audio_buffer_t outBuffer{out.data(), nullptr, static_cast<std::uint32_t>(outputs_), 0, 0};
        InputList inList(inEvents_);
        OutputList outList(edits_);
        clap_process_t p{};
        p.steady_time = steadyTime_;
        p.frames_count = static_cast<std::uint32_t>(n);
        p.audio_inputs = inputs_ > 0 ? &inBuffer : nullptr;
        p.audio_outputs = outputs_ > 0 ? &outBuffer : nullptr;
        p.audio_inputs_count = inputs_ > 0 ? 1 : 0;
        p.audio_outputs_count = outputs_ > 0 ? 1 : 0;
        p.in_events = &inList.list;
        p.out_events = &outList.list;
        if (plugin_->process(plugin_, &p) == CLAP_PROCESS_ERROR) return false;
        steadyTime_ += n;
        done += n;
        if (frames == 0) break;
    }
    return true;
}

// --- editor -------------------------------------------------------------------------

bool ClapHosted::hasEditor() const { return gui_ != nullptr && gui_->is_api_supported(plugin_, kWindowApi, false); }

bool ClapHosted::editorSize(int& width, int& height) {
    if (!hasEditor()) return false;
    if (!guiCreated_ && !(guiCreated_ = gui_->create(plugin_, kWindowApi, false))) return false;
    std::uint32_t w = 0, h = 0;
    if (!gui_->get_size(plugin_, &w, &h)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ClapHosted::openEditor(void* parent) {
    int width = 0, height = 0;
    if (!editorSize(width, height)) return false;
    clap_window_t window{};
    window.api = kWindowApi;
#if defined(_WIN32)
    window.win32 = parent;
#else
    window.x11 = static_cast<clap_xwnd>(reinterpret_cast<std::uintptr_t>(parent));
#endif
    if (!gui_->set_parent(plugin_, &window)) return false;
    gui_->show(plugin_);
    return true;
}

void ClapHosted::idleEditor() {
    if (timerSupport_ == nullptr) return;
    const std::vector<clap_id> due = timers_;
    for (clap_id id : due) timerSupport_->on_timer(plugin_, id);
}

void ClapHosted::closeEditor() {
    if (!guiCreated_) return;
    gui_->hide(plugin_);
    gui_->destroy(plugin_);
    guiCreated_ = false;
    if (!timers_.empty()) problem("timers still registered after gui.destroy");
}

}  // namespace

std::unique_ptr<HostedPlugin> openClapPlugin(const std::string& path, std::string& error) {
    auto plugin = std::make_unique<ClapHosted>();
    if (!plugin->open(path, error)) return nullptr;
    return plugin;
}

}  // namespace sprinz::tool
