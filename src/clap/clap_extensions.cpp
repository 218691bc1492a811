// The extensions' function tables: each thunk finds the instance and asks
// it, or answers the neutral value for a record that is not ours.
#include <clap/ext/audio-ports.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "clap/clap_instance.h"

namespace sprinz::clap {

namespace {

constexpr std::uint32_t kChannels = 2;
// How often the editor is serviced through the host's timer.
constexpr std::uint32_t kIdlePeriodMs = 25;

#if defined(_WIN32)
const char* const kWindowApi = CLAP_WINDOW_API_WIN32;
constexpr bool kNeedsHostTimer = false;  // the editor keeps its own window timer
#else
const char* const kWindowApi = CLAP_WINDOW_API_X11;
constexpr bool kNeedsHostTimer = true;  // no run loop of our own on X
#endif

ClapInstance* self(const clap_plugin_t* plugin) { return ClapInstance::from(plugin); }

// audio-ports: one stereo pair, in place.
std::uint32_t CLAP_ABI portCount(const clap_plugin_t* plugin, bool) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->onMainThread() ? 1 : 0;
}

bool CLAP_ABI portGet(const clap_plugin_t* plugin, std::uint32_t index, bool isInput, clap_audio_port_info_t* info) {
    const ClapInstance* instance = self(plugin);
    if (instance == nullptr || info == nullptr || index != 0 || !instance->onMainThread()) return false;
    std::memset(info, 0, sizeof *info);
    info->id = 0;
    std::snprintf(info->name, sizeof info->name, "%s", isInput ? "Input" : "Output");
    info->flags = CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS;
    info->channel_count = kChannels;
    info->port_type = CLAP_PORT_STEREO;
    info->in_place_pair = 0;
    return true;
}

const clap_plugin_audio_ports_t kAudioPorts = {&portCount, &portGet};

// latency: none.
std::uint32_t CLAP_ABI latencyGet(const clap_plugin_t*) { return 0; }
const clap_plugin_latency_t kLatency = {&latencyGet};

// tail
std::uint32_t CLAP_ABI tailGet(const clap_plugin_t* plugin) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr ? instance->tail() : 0;
}
const clap_plugin_tail_t kTail = {&tailGet};

// params
std::uint32_t CLAP_ABI paramsCount(const clap_plugin_t* plugin) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr ? instance->parameterCount() : 0;
}

bool CLAP_ABI paramsInfo(const clap_plugin_t* plugin, std::uint32_t index, clap_param_info_t* info) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->parameterInfo(index, info);
}

bool CLAP_ABI paramsValue(const clap_plugin_t* plugin, clap_id id, double* value) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->parameterValue(id, value);
}

bool CLAP_ABI paramsValueToText(const clap_plugin_t* plugin, clap_id id, double value, char* display,
                                std::uint32_t size) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->valueToText(id, value, display, size);
}

bool CLAP_ABI paramsTextToValue(const clap_plugin_t* plugin, clap_id id, const char* display, double* value) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->textToValue(id, display, value);
}

void CLAP_ABI paramsFlush(const clap_plugin_t* plugin, const clap_input_events_t* in,
                          const clap_output_events_t* out) {
    if (ClapInstance* instance = self(plugin)) instance->flush(in, out);
}

const clap_plugin_params_t kParams = {&paramsCount,       &paramsInfo,        &paramsValue,
                                      &paramsValueToText, &paramsTextToValue, &paramsFlush};

// state
bool CLAP_ABI stateSave(const clap_plugin_t* plugin, const clap_ostream_t* stream) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->saveState(stream);
}

bool CLAP_ABI stateLoad(const clap_plugin_t* plugin, const clap_istream_t* stream) {
    ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->loadState(stream);
}

const clap_plugin_state_t kState = {&stateSave, &stateLoad};

// gui
bool CLAP_ABI guiIsApiSupported(const clap_plugin_t* plugin, const char* api, bool floating) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->isApiSupported(api, floating);
}

bool CLAP_ABI guiPreferredApi(const clap_plugin_t* plugin, const char** api, bool* floating) {
    const ClapInstance* instance = self(plugin);
    if (instance == nullptr || api == nullptr || floating == nullptr || !instance->isApiSupported(kWindowApi, false))
        return false;
    *api = kWindowApi;
    *floating = false;
    return true;
}

bool CLAP_ABI guiCreate(const clap_plugin_t* plugin, const char* api, bool floating) {
    ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->guiCreate(api, floating);
}

void CLAP_ABI guiDestroy(const clap_plugin_t* plugin) {
    if (ClapInstance* instance = self(plugin)) instance->guiDestroy();
}

bool CLAP_ABI guiSetScale(const clap_plugin_t*, double) { return false; }  // fixed pixels

bool CLAP_ABI guiGetSize(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->guiSize(width, height);
}

bool CLAP_ABI guiCanResize(const clap_plugin_t*) { return false; }

// Some hosts ask even when can_resize says no, and give up on a refusal.
bool CLAP_ABI guiResizeHints(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints) {
    if (self(plugin) == nullptr || hints == nullptr) return false;
    *hints = clap_gui_resize_hints_t{false, false, false, 0, 0};
    return true;
}

bool CLAP_ABI guiAdjustSize(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height) {
    // Whatever is asked, the editor's own size is the nearest.
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->guiSize(width, height);
}

bool CLAP_ABI guiSetSize(const clap_plugin_t* plugin, std::uint32_t width, std::uint32_t height) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->guiSetSize(width, height);
}

bool CLAP_ABI guiSetParent(const clap_plugin_t* plugin, const clap_window_t* window) {
    ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->guiSetParent(window);
}

bool CLAP_ABI guiSetTransient(const clap_plugin_t*, const clap_window_t*) { return false; }  // embedded only

void CLAP_ABI guiSuggestTitle(const clap_plugin_t*, const char*) {}

bool CLAP_ABI guiShow(const clap_plugin_t* plugin) {
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->guiShow();
}

bool CLAP_ABI guiHide(const clap_plugin_t* plugin) {
    // The embedded window goes with its parent; nothing of ours to hide.
    const ClapInstance* instance = self(plugin);
    return instance != nullptr && instance->guiShow();
}

const clap_plugin_gui_t kGui = {&guiIsApiSupported, &guiPreferredApi, &guiCreate,     &guiDestroy,
                                &guiSetScale,       &guiGetSize,      &guiCanResize,  &guiResizeHints,
                                &guiAdjustSize,     &guiSetSize,      &guiSetParent,  &guiSetTransient,
                                &guiSuggestTitle,   &guiShow,         &guiHide};

// timer-support
void CLAP_ABI timerFired(const clap_plugin_t* plugin, clap_id timer) {
    if (ClapInstance* instance = self(plugin)) instance->onTimer(timer);
}

const clap_plugin_timer_support_t kTimer = {&timerFired};

void copyText(char* to, std::size_t size, const std::string& text) {
    std::snprintf(to, size, "%s", text.c_str());
}

}  // namespace

const void* ClapInstance::extension(const char* id) const {
    if (id == nullptr) return nullptr;
    if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return &kAudioPorts;
    if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &kLatency;
    if (std::strcmp(id, kClapExtTail) == 0) return &kTail;
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &kParams;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &kState;
    if (std::strcmp(id, CLAP_EXT_GUI) == 0) return &kGui;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0) return &kTimer;
    return nullptr;
}

// --- params ---------------------------------------------------------------

std::uint32_t ClapInstance::parameterCount() const { return static_cast<std::uint32_t>(fx_->parameterCount()); }

bool ClapInstance::parameterInfo(std::uint32_t index, clap_param_info_t* info) const {
    if (info == nullptr || index >= parameterCount() || !onMainThread()) return false;
    const format::ParameterInfo p = fx_->parameterInfo(static_cast<int>(index));
    std::memset(info, 0, sizeof *info);
    info->id = index;  // the VST 2.4 index: stable, and the same in every format
    info->flags = CLAP_PARAM_IS_AUTOMATABLE;
    if (p.integer || p.toggle) info->flags |= CLAP_PARAM_IS_STEPPED;
    info->cookie = nullptr;
    copyText(info->name, sizeof info->name, p.name);
    info->min_value = p.minimum;
    info->max_value = p.maximum;
    info->default_value = startValues_[index];
    return true;
}

bool ClapInstance::parameterValue(clap_id id, double* value) const {
    if (value == nullptr || id >= parameterCount()) return false;
    *value = fx_->value(static_cast<int>(id));
    return true;
}

bool ClapInstance::valueToText(clap_id id, double value, char* display, std::uint32_t size) const {
    if (display == nullptr || size == 0 || id >= parameterCount() || !std::isfinite(value)) return false;
    copyText(display, size, fx_->labelledText(static_cast<int>(id), value));
    return true;
}

bool ClapInstance::textToValue(clap_id id, const char* display, double* value) const {
    if (display == nullptr || value == nullptr || id >= parameterCount()) return false;
    double real = 0.0;
    if (!fx_->textToValue(static_cast<int>(id), display, real)) return false;
    *value = real;
    return true;
}

// --- state ----------------------------------------------------------------

// The bank chunk's bytes, as the VST 2.4 build saves them, so a session
// moves between the formats.
bool ClapInstance::saveState(const clap_ostream_t* stream) const {
    if (stream == nullptr || stream->write == nullptr || !onMainThread()) return false;
    const std::vector<unsigned char> bytes = fx_->saveBank();
    if (bytes.empty()) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::uint64_t left = bytes.size() - done;
        const std::int64_t n = stream->write(stream, bytes.data() + done, left);
        if (n <= 0 || static_cast<std::uint64_t>(n) > left) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads to the stream's end, in whatever pieces it delivers; anything but
// exactly one bank is refused before the effect is touched.
bool ClapInstance::loadState(const clap_istream_t* stream) {
    if (stream == nullptr || stream->read == nullptr || !onMainThread()) return false;
    const std::size_t size = fx_->bankSize();
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(size + 1);  // one more, to see a longer stream
    } catch (...) {
        return false;
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::uint64_t room = bytes.size() - got;
        const std::int64_t n = stream->read(stream, bytes.data() + got, room);
        if (n < 0 || static_cast<std::uint64_t>(n) > room) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got != size || !fx_->restoreBank(bytes.data(), size)) return false;
    if (hostParams_ != nullptr && hostParams_->rescan != nullptr) hostParams_->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
    return true;
}

// --- gui ------------------------------------------------------------------

bool ClapInstance::isApiSupported(const char* api, bool floating) const {
    return api != nullptr && !floating && std::strcmp(api, kWindowApi) == 0 && fx_->hasEditor();
}

// Some hosts ask is_api_supported from a scanner that offers no timers, and
// remember the answer for the instances they make later with timers, so the
// timer is asked for here, where the editor is made.
bool ClapInstance::guiCreate(const char* api, bool floating) {
    if (guiCreated_ || !onMainThread() || !isApiSupported(api, floating)) return false;
    if (kNeedsHostTimer && hostTimers_ == nullptr) return false;
    guiCreated_ = true;
    return true;
}

void ClapInstance::guiDestroy() {
    if (!guiCreated_ || !onMainThread()) return;
    if (timerRegistered_) hostTimers_->unregister_timer(host_, timer_);
    timerRegistered_ = false;
    timer_ = CLAP_INVALID_ID;
    fx_->closeEditor();
    guiCreated_ = false;
}

bool ClapInstance::guiSize(std::uint32_t* width, std::uint32_t* height) const {
    if (width == nullptr || height == nullptr || !fx_->hasEditor()) return false;
    *width = static_cast<std::uint32_t>(fx_->editorWidth());
    *height = static_cast<std::uint32_t>(fx_->editorHeight());
    return true;
}

bool ClapInstance::guiSetSize(std::uint32_t width, std::uint32_t height) const {
    std::uint32_t w = 0, h = 0;
    return guiSize(&w, &h) && width == w && height == h;
}

bool ClapInstance::guiSetParent(const clap_window_t* window) {
    if (!guiCreated_ || window == nullptr || window->api == nullptr || std::strcmp(window->api, kWindowApi) != 0 ||
        fx_->isEditorOpen() || !onMainThread())
        return false;
#if defined(_WIN32)
    void* parent = window->win32;
#else
    void* parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window->x11));
#endif
    if (!fx_->openEditor(parent)) return false;
    if (hostTimers_ != nullptr && !timerRegistered_)
        timerRegistered_ = hostTimers_->register_timer(host_, kIdlePeriodMs, &timer_);
    return true;
}

bool ClapInstance::guiShow() const { return guiCreated_ && fx_->isEditorOpen(); }

void ClapInstance::onTimer(clap_id timer) {
    if (timerRegistered_ && timer == timer_ && onMainThread()) fx_->idleEditor();
}

}  // namespace sprinz::clap
