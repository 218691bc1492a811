#include "clap/clap_instance.h"

#include <clap/ext/audio-ports.h>

#include <cmath>
#include <cstring>
#include <new>

namespace sprinz::clap {

namespace {

constexpr std::uint32_t kChannels = 2;
// The longest block a host may announce: the stand-in channels for it are
// made at activation (about 48 MB at this length).
constexpr std::uint32_t kMostFrames = 1u << 20;

ClapInstance* self(const clap_plugin_t* plugin) { return ClapInstance::from(plugin); }

bool CLAP_ABI pluginInit(const clap_plugin_t* plugin) {
    ClapInstance* instance = ClapInstance::fromAny(plugin);
    return instance != nullptr && instance->init();
}

void CLAP_ABI pluginDestroy(const clap_plugin_t* plugin) {
    ClapInstance* instance = ClapInstance::fromAny(plugin);
    if (instance == nullptr || !instance->onMainThread()) return;
    delete instance;
}

bool CLAP_ABI pluginActivate(const clap_plugin_t* plugin, double rate, std::uint32_t minFrames,
                             std::uint32_t maxFrames) {
    ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->activate(rate, minFrames, maxFrames);
}

void CLAP_ABI pluginDeactivate(const clap_plugin_t* plugin) {
    if (ClapInstance* instance = self(plugin)) instance->deactivate();
}

bool CLAP_ABI pluginStartProcessing(const clap_plugin_t* plugin) {
    ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->startProcessing();
}

void CLAP_ABI pluginStopProcessing(const clap_plugin_t* plugin) {
    if (ClapInstance* instance = self(plugin)) instance->stopProcessing();
}

void CLAP_ABI pluginReset(const clap_plugin_t* plugin) {
    if (ClapInstance* instance = self(plugin)) instance->reset();
}

clap_process_status CLAP_ABI pluginProcess(const clap_plugin_t* plugin, const clap_process_t* process) {
    ClapInstance* instance = self(plugin);
    return instance != nullptr ? instance->process(process) : CLAP_PROCESS_ERROR;
}

const void* CLAP_ABI pluginExtension(const clap_plugin_t* plugin, const char* id) {
    const ClapInstance* instance = ClapInstance::fromAny(plugin);
    return instance != nullptr ? instance->extension(id) : nullptr;
}

void CLAP_ABI pluginOnMainThread(const clap_plugin_t*) {}

template <typename Sample>
Sample** channelsOf(const clap_audio_buffer_t& buffer);
template <>
float** channelsOf<float>(const clap_audio_buffer_t& buffer) { return buffer.data32; }
template <>
double** channelsOf<double>(const clap_audio_buffer_t& buffer) { return buffer.data64; }

template <typename Sample>
std::vector<Sample>& scratchOf(std::vector<float>& s32, std::vector<double>& s64);
template <>
std::vector<float>& scratchOf<float>(std::vector<float>& s32, std::vector<double>&) { return s32; }
template <>
std::vector<double>& scratchOf<double>(std::vector<float>&, std::vector<double>& s64) { return s64; }

// Both channels of a buffer, when the host gave two with their data.
template <typename Sample>
bool stereo(const clap_audio_buffer_t* buffer) {
    if (buffer == nullptr || buffer->channel_count < kChannels) return false;
    Sample** data = channelsOf<Sample>(*buffer);
    return data != nullptr && data[0] != nullptr && data[1] != nullptr;
}

template <typename Sample>
bool mono(const clap_audio_buffer_t* buffer) {
    if (buffer == nullptr || buffer->channel_count < 1) return false;
    Sample** data = channelsOf<Sample>(*buffer);
    return data != nullptr && data[0] != nullptr;
}

}  // namespace

ClapInstance::ClapInstance(const clap_host_t* host) : host_(host) {
    plugin_.desc = &descriptor();
    plugin_.plugin_data = this;
    plugin_.init = &pluginInit;
    plugin_.destroy = &pluginDestroy;
    plugin_.activate = &pluginActivate;
    plugin_.deactivate = &pluginDeactivate;
    plugin_.start_processing = &pluginStartProcessing;
    plugin_.stop_processing = &pluginStopProcessing;
    plugin_.reset = &pluginReset;
    plugin_.process = &pluginProcess;
    plugin_.get_extension = &pluginExtension;
    plugin_.on_main_thread = &pluginOnMainThread;
}

ClapInstance::~ClapInstance() {
    if (guiCreated_) guiDestroy();
    plugin_.plugin_data = nullptr;
}

ClapInstance* ClapInstance::fromAny(const clap_plugin_t* plugin) {
    return plugin != nullptr ? static_cast<ClapInstance*>(plugin->plugin_data) : nullptr;
}

ClapInstance* ClapInstance::from(const clap_plugin_t* plugin) {
    ClapInstance* instance = fromAny(plugin);
    return instance != nullptr && instance->fx_ ? instance : nullptr;
}

bool ClapInstance::onMainThread() const {
    return threadCheck_ == nullptr || threadCheck_->is_main_thread == nullptr || threadCheck_->is_main_thread(host_);
}

bool ClapInstance::init() {
    if (fx_) return false;  // once only
    if (host_->get_extension != nullptr) {
        threadCheck_ = static_cast<const clap_host_thread_check_t*>(host_->get_extension(host_, CLAP_EXT_THREAD_CHECK));
        if (!onMainThread()) return false;
        hostParams_ = static_cast<const clap_host_params_t*>(host_->get_extension(host_, CLAP_EXT_PARAMS));
        hostState_ = static_cast<const clap_host_state_t*>(host_->get_extension(host_, CLAP_EXT_STATE));
        hostTimers_ =
            static_cast<const clap_host_timer_support_t*>(host_->get_extension(host_, CLAP_EXT_TIMER_SUPPORT));
        if (hostTimers_ != nullptr && (hostTimers_->register_timer == nullptr || hostTimers_->unregister_timer == nullptr))
            hostTimers_ = nullptr;
    }
    fx_ = format::EffectInstance::create(this, true);
    if (!fx_) return false;
    try {
        for (int i = 0; i < fx_->parameterCount(); ++i) startValues_.push_back(fx_->value(i));
    } catch (...) {
        fx_.reset();
        return false;
    }
    return true;
}

bool ClapInstance::activate(double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames) {
    if (active_ || !onMainThread()) return false;
    if (!std::isfinite(sampleRate) || sampleRate < 1.0 || sampleRate > 1.0e7) return false;
    if (maxFrames < 1 || minFrames > maxFrames || maxFrames > kMostFrames) return false;
    try {
        scratch32_.assign(static_cast<std::size_t>(maxFrames) * 2 * kChannels, 0.0f);
        scratch64_.assign(static_cast<std::size_t>(maxFrames) * 2 * kChannels, 0.0);
    } catch (...) {
        return false;
    }
    maxFrames_ = maxFrames;
    fx_->setSampleRate(sampleRate);
    fx_->reset();
    active_ = true;
    return true;
}

void ClapInstance::deactivate() {
    if (!active_ || !onMainThread()) return;
    processing_ = false;
    active_ = false;
}

bool ClapInstance::startProcessing() {
    if (!active_ || processing_) return false;
    processing_ = true;
    return true;
}

void ClapInstance::stopProcessing() { processing_ = false; }

void ClapInstance::reset() {
    if (active_) fx_->reset();
}

clap_process_status ClapInstance::process(const clap_process_t* p) {
    if (!active_ || p == nullptr || p->frames_count > maxFrames_) return CLAP_PROCESS_ERROR;
    if (p->audio_outputs_count < 1 || p->audio_outputs == nullptr) {
        // Nothing to write: the events still count.
        applyEvents(p->in_events);
    } else if (channelsOf<float>(p->audio_outputs[0]) != nullptr) {
        if (!processAudio<float>(p)) return CLAP_PROCESS_ERROR;
    } else if (channelsOf<double>(p->audio_outputs[0]) != nullptr) {
        if (!processAudio<double>(p)) return CLAP_PROCESS_ERROR;
    } else {
        return CLAP_PROCESS_ERROR;
    }
    sendEdits(p->out_events);
    return CLAP_PROCESS_CONTINUE;
}

// The block in pieces at the events' times, each event applied where it
// falls, so automation takes effect at its sample.
template <typename Sample>
bool ClapInstance::processAudio(const clap_process_t* p) {
    const std::uint32_t frames = p->frames_count;
    const clap_audio_buffer_t* inBuffer = p->audio_inputs_count >= 1 ? p->audio_inputs : nullptr;
    clap_audio_buffer_t* outBuffer = p->audio_outputs;
    std::vector<Sample>& scratch = scratchOf<Sample>(scratch32_, scratch64_);
    Sample* s[2 * kChannels];
    for (std::uint32_t c = 0; c < 2 * kChannels; ++c) s[c] = scratch.data() + c * maxFrames_;

    Sample* in[kChannels];
    if (stereo<Sample>(inBuffer)) {
        in[0] = channelsOf<Sample>(*inBuffer)[0];
        in[1] = channelsOf<Sample>(*inBuffer)[1];
    } else {
        // A mono input feeds both sides; no input is silence.
        const bool one = mono<Sample>(inBuffer);
        for (std::uint32_t c = 0; c < kChannels; ++c) {
            if (one) {
                std::memcpy(s[c], channelsOf<Sample>(*inBuffer)[0], frames * sizeof(Sample));
            } else {
                std::memset(s[c], 0, frames * sizeof(Sample));
            }
            in[c] = s[c];
        }
    }
    const bool direct = stereo<Sample>(outBuffer);
    if (!direct && !mono<Sample>(outBuffer)) return false;
    Sample* out[kChannels];
    for (std::uint32_t c = 0; c < kChannels; ++c) out[c] = direct ? channelsOf<Sample>(*outBuffer)[c] : s[kChannels + c];

    const clap_input_events_t* events = p->in_events;
    const std::uint32_t count = events != nullptr && events->size != nullptr && events->get != nullptr
                                    ? events->size(events)
                                    : 0;
    std::uint32_t done = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const clap_event_header_t* event = events->get(events, i);
        if (event == nullptr) continue;
        // Out of order or past the end: applied where the block is now.
        const std::uint32_t at = event->time < frames ? event->time : frames;
        if (at > done) {
            processRange(in, out, done, at);
            done = at;
        }
        applyEvent(event);
    }
    if (done < frames) processRange(in, out, done, frames);
    if (!direct) std::memcpy(channelsOf<Sample>(*outBuffer)[0], out[0], frames * sizeof(Sample));
    return true;
}

template <typename Sample>
void ClapInstance::processRange(Sample* const* in, Sample* const* out, std::uint32_t from, std::uint32_t to) {
    Sample* inPiece[kChannels] = {in[0] + from, in[1] + from};
    Sample* outPiece[kChannels] = {out[0] + from, out[1] + from};
    fx_->process(inPiece, outPiece, static_cast<int>(to - from));
}

void ClapInstance::applyEvents(const clap_input_events_t* in) {
    if (in == nullptr || in->size == nullptr || in->get == nullptr) return;
    const std::uint32_t count = in->size(in);
    for (std::uint32_t i = 0; i < count; ++i) applyEvent(in->get(in, i));
}

void ClapInstance::applyEvent(const clap_event_header_t* event) {
    if (event == nullptr || event->space_id != CLAP_CORE_EVENT_SPACE_ID || event->type != CLAP_EVENT_PARAM_VALUE ||
        event->size < sizeof(clap_event_param_value_t))
        return;
    const auto* change = reinterpret_cast<const clap_event_param_value_t*>(event);
    if (change->param_id >= parameterCount() || !std::isfinite(change->value)) return;
    fx_->setValue(static_cast<int>(change->param_id), change->value);
}

void ClapInstance::sendEdits(const clap_output_events_t* out) {
    if (out == nullptr || out->try_push == nullptr) return;
    while (const EditEvent* edit = edits_.peek()) {
        bool sent;
        if (edit->kind == EditEvent::Value) {
            clap_event_param_value_t event{};
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
            event.param_id = edit->parameter;
            event.note_id = -1;
            event.port_index = event.channel = event.key = -1;
            event.value = edit->value;
            sent = out->try_push(out, &event.header);
        } else {
            clap_event_param_gesture_t event{};
            const std::uint16_t type = edit->kind == EditEvent::Begin ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                                                      : CLAP_EVENT_PARAM_GESTURE_END;
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
            event.param_id = edit->parameter;
            sent = out->try_push(out, &event.header);
        }
        if (!sent) return;  // the host's list is full: the rest go next time
        edits_.pop();
    }
}

void ClapInstance::flush(const clap_input_events_t* in, const clap_output_events_t* out) {
    if (!active_ && !onMainThread()) return;
    applyEvents(in);
    sendEdits(out);
}

void ClapInstance::queueEdit(const EditEvent& event) {
    if (event.parameter >= parameterCount() || !edits_.push(event)) return;
    if (event.kind == EditEvent::Value && hostState_ != nullptr && hostState_->mark_dirty != nullptr)
        hostState_->mark_dirty(host_);
    // While the host processes, the next block carries the edit out.
    if (!processing_ && hostParams_ != nullptr && hostParams_->request_flush != nullptr)
        hostParams_->request_flush(host_);
}

void ClapInstance::parameterEdited(int index, double, double real) {
    queueEdit({EditEvent::Value, static_cast<std::uint32_t>(index), real});
}

void ClapInstance::beginEdit(int index) { queueEdit({EditEvent::Begin, static_cast<std::uint32_t>(index), 0.0}); }

void ClapInstance::endEdit(int index) { queueEdit({EditEvent::End, static_cast<std::uint32_t>(index), 0.0}); }

std::uint32_t ClapInstance::tail() const { return static_cast<std::uint32_t>(fx_->tailFrames()); }

}  // namespace sprinz::clap
