// A small CLAP host for the tests: the host record with thread-check,
// params, state and timer-support, event lists, and streams that deliver
// a few bytes per call or fail on purpose.
#pragma once

#include <clap/entry.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>
#include <clap/plugin-factory.h>

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" const clap_plugin_entry_t clap_entry;

namespace sprinz::test {

struct TestHost {
    clap_host_t host{};
    bool mainThread = true;
    bool offerTimers = true;
    int flushRequests = 0;
    int rescans = 0;
    int dirty = 0;
    std::vector<clap_id> timers;

    clap_host_thread_check_t threadCheck{};
    clap_host_params_t params{};
    clap_host_state_t state{};
    clap_host_timer_support_t timerSupport{};

    static TestHost* of(const clap_host_t* h) { return static_cast<TestHost*>(h->host_data); }

    TestHost() {
        host.clap_version = CLAP_VERSION_INIT;
        host.host_data = this;
        host.name = "test";
        host.vendor = "test";
        host.url = "";
        host.version = "1";
        host.get_extension = [](const clap_host_t* h, const char* id) -> const void* {
            TestHost* self = of(h);
            if (std::strcmp(id, CLAP_EXT_THREAD_CHECK) == 0) return &self->threadCheck;
            if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &self->params;
            if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &self->state;
            if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0 && self->offerTimers) return &self->timerSupport;
            return nullptr;
        };
        host.request_restart = [](const clap_host_t*) {};
        host.request_process = [](const clap_host_t*) {};
        host.request_callback = [](const clap_host_t*) {};
        threadCheck.is_main_thread = [](const clap_host_t* h) { return of(h)->mainThread; };
        threadCheck.is_audio_thread = [](const clap_host_t* h) { return !of(h)->mainThread; };
        params.rescan = [](const clap_host_t* h, clap_param_rescan_flags) { ++of(h)->rescans; };
        params.clear = [](const clap_host_t*, clap_id, clap_param_clear_flags) {};
        params.request_flush = [](const clap_host_t* h) { ++of(h)->flushRequests; };
        state.mark_dirty = [](const clap_host_t* h) { ++of(h)->dirty; };
        timerSupport.register_timer = [](const clap_host_t* h, std::uint32_t, clap_id* id) {
            TestHost* self = of(h);
            *id = static_cast<clap_id>(100 + self->timers.size());
            self->timers.push_back(*id);
            return true;
        };
        timerSupport.unregister_timer = [](const clap_host_t* h, clap_id id) {
            auto& t = of(h)->timers;
            for (auto it = t.begin(); it != t.end(); ++it)
                if (*it == id) {
                    t.erase(it);
                    return true;
                }
            return false;
        };
    }

    // A plug-in made through clap_entry's factory, initialised.
    const clap_plugin_t* create() {
        if (!clap_entry.init("")) return nullptr;
        const auto* factory =
            static_cast<const clap_plugin_factory_t*>(clap_entry.get_factory(CLAP_PLUGIN_FACTORY_ID));
        if (factory == nullptr || factory->get_plugin_count(factory) != 1) return nullptr;
        const clap_plugin_t* plugin = factory->create_plugin(factory, &host, "com.orva.sprinz");
        if (plugin == nullptr || !plugin->init(plugin)) return nullptr;
        return plugin;
    }
};

template <typename T>
const T* extension(const clap_plugin_t* plugin, const char* id) {
    return static_cast<const T*>(plugin->get_extension(plugin, id));
}

// Incoming events, kept in time order by the caller.
struct InputEvents {
    std::vector<clap_event_param_value_t> values;
    std::vector<const clap_event_header_t*> extra;  // headers of other kinds, listed after the values
    clap_input_events_t list{};

    InputEvents() {
        list.ctx = this;
        list.size = [](const clap_input_events_t* l) {
            const auto* self = static_cast<const InputEvents*>(l->ctx);
            return static_cast<std::uint32_t>(self->values.size() + self->extra.size());
        };
        list.get = [](const clap_input_events_t* l, std::uint32_t i) -> const clap_event_header_t* {
            const auto* self = static_cast<const InputEvents*>(l->ctx);
            if (i < self->values.size()) return &self->values[i].header;
            i -= static_cast<std::uint32_t>(self->values.size());
            return i < self->extra.size() ? self->extra[i] : nullptr;
        };
    }

    void add(std::uint32_t time, clap_id id, double value) {
        clap_event_param_value_t e{};
        e.header = {sizeof e, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
        e.param_id = id;
        e.note_id = -1;
        e.port_index = e.channel = e.key = -1;
        e.value = value;
        values.push_back(e);
    }
};

struct OutputEvents {
    struct Seen {
        std::uint16_t type;
        clap_id id;
        double value;
    };
    std::vector<Seen> seen;
    std::size_t room = 1000;
    clap_output_events_t list{};

    OutputEvents() {
        list.ctx = this;
        list.try_push = [](const clap_output_events_t* l, const clap_event_header_t* e) {
            auto* self = static_cast<OutputEvents*>(l->ctx);
            if (self->seen.size() >= self->room) return false;
            if (e->type == CLAP_EVENT_PARAM_VALUE) {
                const auto* v = reinterpret_cast<const clap_event_param_value_t*>(e);
                self->seen.push_back({e->type, v->param_id, v->value});
            } else {
                const auto* g = reinterpret_cast<const clap_event_param_gesture_t*>(e);
                self->seen.push_back({e->type, g->param_id, 0.0});
            }
            return true;
        };
    }
};

// Writes into `bytes`, at most `piece` bytes a call; fails (-1) once
// `failAfter` bytes are written.
struct OutStream {
    std::vector<unsigned char> bytes;
    std::uint64_t piece = ~0ull;
    std::size_t failAfter = ~std::size_t{0};
    clap_ostream_t stream{};

    OutStream() {
        stream.ctx = this;
        stream.write = [](const clap_ostream_t* s, const void* data, std::uint64_t size) -> std::int64_t {
            auto* self = static_cast<OutStream*>(s->ctx);
            if (self->bytes.size() >= self->failAfter) return -1;
            const std::uint64_t n = size < self->piece ? size : self->piece;
            const auto* p = static_cast<const unsigned char*>(data);
            self->bytes.insert(self->bytes.end(), p, p + n);
            return static_cast<std::int64_t>(n);
        };
    }
};

// Reads from `bytes`, at most `piece` a call; `failAt` gives -1 at that
// offset; `liar` answers more than was asked.
struct InStream {
    std::vector<unsigned char> bytes;
    std::size_t at = 0;
    std::uint64_t piece = ~0ull;
    std::size_t failAt = ~std::size_t{0};
    bool liar = false;
    clap_istream_t stream{};

    explicit InStream(std::vector<unsigned char> b = {}) : bytes(std::move(b)) {
        stream.ctx = this;
        stream.read = [](const clap_istream_t* s, void* data, std::uint64_t size) -> std::int64_t {
            auto* self = static_cast<InStream*>(s->ctx);
            if (self->at >= self->failAt) return -1;
            if (self->liar) return static_cast<std::int64_t>(size + 1);
            std::uint64_t n = self->bytes.size() - self->at;
            if (n > size) n = size;
            if (n > self->piece) n = self->piece;
            if (n > 0) std::memcpy(data, self->bytes.data() + self->at, n);
            self->at += n;
            return static_cast<std::int64_t>(n);
        };
    }
};

}  // namespace sprinz::test
