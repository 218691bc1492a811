// A plug-in's X11 UI, hosted without a UI library: its binary loaded, the
// parent window, the idle interface and resize offered, its port writes fed
// to the control ports and the ports' changes sent back to it.
#pragma once

#include <lilv/lilv.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sprinz::tool::lv2 {

class Lv2Editor {
public:
    struct Controls {
        std::function<void(std::uint32_t port, float value)> write;
        std::function<float(std::uint32_t port)> read;
        std::vector<std::uint32_t> ports;   // the control ports the UI hears about
        std::vector<std::uint32_t> inputs;  // those of them it may write
        std::function<bool(std::uint32_t port, float value)> inRange;
    };

    // Whether the plug-in has a UI of the X11 kind (on this platform).
    static bool available(const LilvPlugin* plugin);
    static std::unique_ptr<Lv2Editor> open(const LilvPlugin* plugin, void* parent, Controls controls,
                                           std::string& error);
    ~Lv2Editor();
    Lv2Editor(const Lv2Editor&) = delete;
    Lv2Editor& operator=(const Lv2Editor&) = delete;

    // What the UI did through the port protocol and ui:touch.
    struct Stats {
        int writes = 0;         // control values written
        int touches = 0;        // gestures begun
        std::string fault;      // the first write or touch that broke the protocol
        bool held = false;      // a gesture still begun when the UI closed
    };

    // Sends the ports' changes, then the UI's idle.
    void idle();
    bool size(int& width, int& height) const;
    Stats stats() const;

private:
    Lv2Editor() = default;
    static void writeFunction(void* controller, std::uint32_t port, std::uint32_t size, std::uint32_t protocol,
                              const void* buffer);
    static int resizeFunction(void* handle, int width, int height);
    static void touchFunction(void* handle, std::uint32_t port, bool grabbed);
    bool isControlInput(std::uint32_t port) const;
    void sendChanges(bool all);

    struct Opaque;
    std::unique_ptr<Opaque> ui_;
    Controls controls_;
    std::vector<float> sent_;
    int width_ = 0, height_ = 0;
    Stats stats_;
    std::vector<std::uint32_t> grabbed_;
};

}  // namespace sprinz::tool::lv2
