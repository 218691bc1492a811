// The tail extension, which the CLAP headers we build against (version 1.1)
// do not carry yet; declared here as the format publishes it: the plug-in
// answers in frames how long its output can still sound once the input
// goes quiet, and the host hears of changes through its own half.
#pragma once

#include <clap/plugin.h>

#include <cstdint>

static const char kClapExtTail[] = "clap.tail";

extern "C" {

typedef struct clap_plugin_tail {
    // [main-thread, audio-thread]; UINT32_MAX (or more than INT32_MAX) is endless.
    uint32_t(CLAP_ABI* get)(const clap_plugin_t* plugin);
} clap_plugin_tail_t;

typedef struct clap_host_tail {
    // [audio-thread]
    void(CLAP_ABI* changed)(const clap_host_t* host);
} clap_host_tail_t;

}  // extern "C"
