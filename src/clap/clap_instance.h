// One CLAP plug-in instance: the clap_plugin record the host holds, over
// one EffectInstance. The record's functions and each extension's are thin
// static thunks (in clap_instance.cpp and clap_extensions.cpp) that find
// the instance through plugin_data and call the members here.
//
// Threads, as the format names them: the main thread creates, activates,
// describes and saves; the audio thread starts, stops and processes. Where
// the host offers thread-check, a main-thread call from another thread is
// refused with the neutral answer. Calls in the wrong state (processing
// before activation, activating twice) are refused the same way.
#pragma once

#include <clap/plugin.h>
#include <clap/events.h>
#include <clap/ext/gui.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>
#include <clap/ext/latency.h>

#include <atomic>
#include <memory>
#include <vector>

#include "clap/clap_event_queue.h"
#include "clap/clap_tail.h"
#include "format/effect_instance.h"

namespace sprinz::clap {

const clap_plugin_descriptor_t& descriptor();

class ClapInstance final : public format::HostEvents {
public:
    explicit ClapInstance(const clap_host_t* host);
    ~ClapInstance() override;

    const clap_plugin_t* plugin() const { return &plugin_; }
    // The instance behind a record the host passes back; null for a null
    // record or one that was never initialised.
    static ClapInstance* from(const clap_plugin_t* plugin);
    static ClapInstance* fromAny(const clap_plugin_t* plugin);  // initialised or not

    bool init();
    bool activate(double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    clap_process_status process(const clap_process_t* process);
    const void* extension(const char* id) const;

    // params
    std::uint32_t parameterCount() const;
    bool parameterInfo(std::uint32_t index, clap_param_info_t* info) const;
    bool parameterValue(clap_id id, double* value) const;
    bool valueToText(clap_id id, double value, char* display, std::uint32_t size) const;
    bool textToValue(clap_id id, const char* display, double* value) const;
    void flush(const clap_input_events_t* in, const clap_output_events_t* out);

    // state
    bool saveState(const clap_ostream_t* stream) const;
    bool loadState(const clap_istream_t* stream);

    // gui
    bool isApiSupported(const char* api, bool floating) const;
    bool guiCreate(const char* api, bool floating);
    void guiDestroy();
    bool guiSize(std::uint32_t* width, std::uint32_t* height) const;
    bool guiSetSize(std::uint32_t width, std::uint32_t height) const;
    bool guiSetParent(const clap_window_t* window);
    bool guiShow() const;
    void onTimer(clap_id timer);

    std::uint32_t tail() const;
    bool onMainThread() const;

    // HostEvents: the editor's edits, on the main thread.
    void parameterEdited(int index, double normalised, double real) override;
    void beginEdit(int index) override;
    void endEdit(int index) override;

private:
    void applyEvents(const clap_input_events_t* in);
    void applyEvent(const clap_event_header_t* event);
    void sendEdits(const clap_output_events_t* out);
    void queueEdit(const EditEvent& event);
    template <typename Sample>
    bool processAudio(const clap_process_t* process);
    template <typename Sample>
    void processRange(Sample* const* in, Sample* const* out, std::uint32_t from, std::uint32_t to);

    clap_plugin_t plugin_{};
    const clap_host_t* host_;
    const clap_host_thread_check_t* threadCheck_ = nullptr;
    const clap_host_params_t* hostParams_ = nullptr;
    const clap_host_state_t* hostState_ = nullptr;
    const clap_host_timer_support_t* hostTimers_ = nullptr;
    std::unique_ptr<format::EffectInstance> fx_;
    // Each parameter's value in a new instance (its first program's): the
    // default a host resets to.
    std::vector<double> startValues_;

    bool active_ = false;
    std::atomic<bool> processing_{false};
    std::uint32_t maxFrames_ = 0;
    // Stand-ins for channels the host leaves out, made at activation.
    std::vector<float> scratch32_;
    std::vector<double> scratch64_;

    bool guiCreated_ = false;
    bool timerRegistered_ = false;
    clap_id timer_ = CLAP_INVALID_ID;
    EditEventQueue edits_;
};

}  // namespace sprinz::clap
