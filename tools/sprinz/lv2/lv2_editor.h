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
        std::vector<std::uint32_t> ports;  // the control ports the UI hears about
    };

    // Whether the plug-in has a UI of the X11 kind (on this platform).
    static bool available(const LilvPlugin* plugin);
    static std::unique_ptr<Lv2Editor> open(const LilvPlugin* plugin, void* parent, Controls controls,
                                           std::string& error);
    ~Lv2Editor();
    Lv2Editor(const Lv2Editor&) = delete;
    Lv2Editor& operator=(const Lv2Editor&) = delete;

    // Sends the ports' changes, then the UI's idle.
    void idle();
    bool size(int& width, int& height) const;
    int writes() const { return writes_; }

private:
    Lv2Editor() = default;
    static void writeFunction(void* controller, std::uint32_t port, std::uint32_t size, std::uint32_t protocol,
                              const void* buffer);
    static int resizeFunction(void* handle, int width, int height);
    void sendChanges(bool all);

    struct Opaque;
    std::unique_ptr<Opaque> ui_;
    Controls controls_;
    std::vector<float> sent_;
    int width_ = 0, height_ = 0;
    int writes_ = 0;
};

}  // namespace sprinz::tool::lv2
