#include "editor_command.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "editor_script.h"
#include "options.h"
#include "platform/host_services.h"
#include "platform/host_window.h"
#include "png_writer.h"

namespace sprinz::tool {

namespace {

// How often the host window's timer sends effEditIdle.
constexpr unsigned kIdlePeriodMs = 20;

// --log taps the callback between the effect and the tool's host: the
// entry point is handed a callback of ours that prints, then forwards to
// the host's. The callback carries no user pointer, so this is file state.
vst::EntryProc tappedEntry = nullptr;
vst::HostCallback hostCallback = nullptr;
bool logCallbacks = false;

const char* opcodeName(vst::Int32 opcode) {
    switch (opcode) {
        case vst::audioMasterAutomate: return "automate";
        case vst::audioMasterVersion: return "version";
        case vst::audioMasterCurrentId: return "currentId";
        case vst::audioMasterIdle: return "idle";
        case vst::audioMasterPinConnected: return "pinConnected";
        case vst::audioMasterWantMidi: return "wantMidi";
        case vst::audioMasterGetTime: return "getTime";
        case vst::audioMasterGetSampleRate: return "getSampleRate";
        case vst::audioMasterGetBlockSize: return "getBlockSize";
        case vst::audioMasterGetVendorString: return "getVendorString";
        case vst::audioMasterGetProductString: return "getProductString";
        case vst::audioMasterGetVendorVersion: return "getVendorVersion";
        case vst::audioMasterCanDo: return "canDo";
        case vst::audioMasterBeginEdit: return "beginEdit";
        case vst::audioMasterEndEdit: return "endEdit";
        default: return nullptr;
    }
}

void printCallback(vst::Int32 opcode, vst::Int32 index, vst::IntPtr value, const void* ptr, float opt) {
    const char* name = opcodeName(opcode);
    if (opcode == vst::audioMasterAutomate) {
        std::printf("automate %d %.6g\n", index, static_cast<double>(opt));
    } else if (opcode == vst::audioMasterBeginEdit || opcode == vst::audioMasterEndEdit ||
               opcode == vst::audioMasterPinConnected) {
        std::printf("%s %d\n", name, index);
    } else if (opcode == vst::audioMasterCanDo) {
        std::printf("canDo \"%s\"\n", ptr != nullptr ? static_cast<const char*>(ptr) : "");
    } else if (name != nullptr) {
        std::printf("%s\n", name);
    } else {
        std::printf("opcode %d %d %lld %.6g\n", opcode, index, static_cast<long long>(value), static_cast<double>(opt));
    }
}

vst::IntPtr VST_CALL tapCallback(vst::AEffect* effect, vst::Int32 opcode, vst::Int32 index, vst::IntPtr value,
                                 void* ptr, float opt) {
    if (logCallbacks) printCallback(opcode, index, value, ptr, opt);
    return hostCallback != nullptr ? hostCallback(effect, opcode, index, value, ptr, opt) : 0;
}

vst::AEffect* VST_CALL tapEntry(vst::HostCallback host) {
    hostCallback = host;
    return tappedEntry != nullptr ? tappedEntry(&tapCallback) : nullptr;
}

// The effect's entry point: the built-in one or the plug-in's, whose
// library stays loaded until the process ends, as the host keeps them.
vst::EntryProc findEntry(const BuiltInEffect& builtIn, const std::optional<std::string>& path,
                         std::string& error) {
    if (!path) return builtIn.entry;
    static auto* library = new platform::DynamicLibrary();
    if (!library->open(path->c_str())) {
        error = "cannot load plug-in " + *path + ": " + library->errorText();
        return nullptr;
    }
    void* symbol = library->symbol("VSTPluginMain");
    if (symbol == nullptr) symbol = library->symbol("main");
    if (symbol == nullptr) error = "cannot load plug-in " + *path + ": it exports neither VSTPluginMain nor main";
    return reinterpret_cast<vst::EntryProc>(symbol);
}

bool readScript(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// The host side of one editor session: the window, the editor's state and
// the script's actions.
class EditorSession {
public:
    explicit EditorSession(EffectHost& host) : host_(host) {}
    ~EditorSession() {
        if (open_) host_.dispatch(vst::effEditClose);
        if (window_ != nullptr) platform::destroyHostWindow(window_);
    }
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // effEditGetRect, a window of that client size, effEditOpen with it.
    int open(std::string& error) {
        if (open_) return kExitOk;
        vst::ERect* rect = nullptr;
        host_.dispatch(vst::effEditGetRect, 0, 0, &rect);
        if (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top) {
            error = "the editor reports no size (effEditGetRect)";
            return kExitBadInput;
        }
        const int width = rect->right - rect->left;
        const int height = rect->bottom - rect->top;
        if (window_ == nullptr) {
            const std::string title = host_.text(vst::effGetEffectName);
            window_ = platform::createHostWindow(title.empty() ? "sprinz editor" : title.c_str(), width, height);
            if (window_ == nullptr) {
                error = "cannot make a window for the editor";
                return kExitFailed;
            }
            platform::setHostTimer(window_, kIdlePeriodMs, &EditorSession::tick, this);
            platform::setHostKeyHandler(window_, &EditorSession::hostKey, this);
        } else if (width != width_ || height != height_) {
            platform::resizeHostWindow(window_, width, height);
        }
        width_ = width;
        height_ = height;
        // An editor with nowhere to show itself (no display) says so.
        if (host_.dispatch(vst::effEditOpen, 0, 0, window_) == 0) {
            error = "the editor did not open (effEditOpen answered 0)";
            return kExitFailed;
        }
        open_ = true;
        settle();
        return kExitOk;
    }

    void close() {
        if (!open_) return;
        host_.dispatch(vst::effEditClose);
        open_ = false;
        settle();
    }

    int run(const Action& a, std::string& error) {
        switch (a.kind) {
            case ActionKind::Down: mouse(platform::MouseAction::LeftDown, a); break;
            case ActionKind::Up: mouse(platform::MouseAction::LeftUp, a); break;
            case ActionKind::Move: mouse(platform::MouseAction::Move, a); break;
            case ActionKind::RightDown: mouse(platform::MouseAction::RightDown, a); break;
            case ActionKind::RightUp: mouse(platform::MouseAction::RightUp, a); break;
            case ActionKind::Key:
                platform::sendHostKey(window_, a.key);
                reportRoute();
                break;
            case ActionKind::Type:
                platform::typeHostText(window_, a.text.c_str());
                reportRoute();
                break;
            case ActionKind::Set: {
                vst::AEffect& e = host_.effect();
                if (e.setParameter != nullptr) e.setParameter(&e, a.index, static_cast<float>(a.value));
                break;
            }
            case ActionKind::Program: host_.dispatch(vst::effSetProgram, 0, a.index); break;
            case ActionKind::Wait: platform::runHostLoop(window_, static_cast<unsigned>(a.milliseconds)); return kExitOk;
            case ActionKind::Close: close(); return kExitOk;
            case ActionKind::Open: return open(error);
            case ActionKind::Shot: return shot(a.text, error);
            case ActionKind::Pixel: settle(); return pixel(a.x, a.y, error);
            case ActionKind::Print: print(); return kExitOk;
        }
        settle();
        return kExitOk;
    }

    int shot(const std::string& path, std::string& error) {
        settle();
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        if (!platform::hostSnapshot(window_, &pixels, &width, &height) || width <= 0 || height <= 0) {
            error = "cannot read what the window shows";
            return kExitFailed;
        }
        std::vector<std::uint8_t> rgba(pixels.size() * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            rgba[i * 4] = static_cast<std::uint8_t>(pixels[i] >> 16);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i]);
            rgba[i * 4 + 3] = 255;
        }
        std::string why;
        if (!writeRgbaPng(path, width, height, rgba.data(), why)) {
            error = "cannot write " + path + ": " + why;
            return kExitFailed;
        }
        return kExitOk;
    }

private:
    static void tick(void* context) {
        auto* session = static_cast<EditorSession*>(context);
        if (session->open_) session->host_.dispatch(vst::effEditIdle);
    }

    // A key no hook took: a host would act on it as a shortcut.
    static void hostKey(void*, unsigned key) {
        if (logCallbacks) std::printf("hostKey %s\n", keyName(key).c_str());
    }

    void settle() { platform::runHostLoop(window_, 0); }

    void mouse(platform::MouseAction action, const Action& a) {
        platform::sendHostMouse(window_, action, a.x, a.y, a.shift, a.control);
        reportRoute();
    }

    // How input reached the editor, whenever that changes.
    void reportRoute() {
        const std::string route = platform::hostInputRoute();
        if (logCallbacks && route != route_) std::printf("input %s\n", route.c_str());
        route_ = route;
    }

    int pixel(int x, int y, std::string& error) {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        if (!platform::hostSnapshot(window_, &pixels, &width, &height)) {
            error = "cannot read what the window shows";
            return kExitFailed;
        }
        if (x < 0 || y < 0 || x >= width || y >= height) {
            error = "pixel " + std::to_string(x) + " " + std::to_string(y) + " lies outside the " +
                    std::to_string(width) + " x " + std::to_string(height) + " window";
            return kExitBadInput;
        }
        std::printf("pixel %d %d %06x\n", x, y, static_cast<unsigned>(pixels[static_cast<std::size_t>(y) * width + x]));
        return kExitOk;
    }

    void print() {
        const vst::Int32 count = host_.effect().numParams;
        for (vst::Int32 i = 0; i < count; ++i) {
            std::string text = host_.text(vst::effGetParamDisplay, i);
            const std::string label = host_.text(vst::effGetParamLabel, i);
            if (!label.empty()) text += " " + label;
            std::printf("%d %s %s\n", i, host_.text(vst::effGetParamName, i).c_str(), text.c_str());
        }
    }

    EffectHost& host_;
    platform::WindowHandle window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool open_ = false;
    std::string route_;
};

// Finds the parameters and programs the script names, before any window
// opens; answers "" or the first line that names none.
std::string resolveNames(EffectHost& host, std::vector<Action>& actions) {
    for (Action& a : actions) {
        std::string why;
        if (a.kind == ActionKind::Set) {
            a.index = host.findParameter(a.text);
            if (a.index < 0) why = "the effect has no parameter named '" + a.text + "'";
        } else if (a.kind == ActionKind::Program) {
            a.index = host.findProgram(a.text, why);
        }
        if (!why.empty()) return "line " + std::to_string(a.line) + ": " + why;
    }
    return "";
}

}  // namespace

int runEditor(const EditorOptions& options, const BuiltInEffect& builtIn, std::string& error) {
    std::vector<Action> actions;
    const std::string scriptName =
        !options.script ? "" : *options.script == "-" ? std::string("the script") : *options.script;
    if (options.script) {
        std::string text;
        if (!readScript(*options.script, text, error)) return kExitBadInput;
        const std::string why = parseEditorScript(text, actions);
        if (!why.empty()) {
            error = scriptName + ", " + why;
            return kExitBadInput;
        }
    }

    tappedEntry = findEntry(builtIn, options.plugin, error);
    if (tappedEntry == nullptr) return kExitBadInput;
    logCallbacks = options.log;
    EffectHost host;
    if (!host.start(&tapEntry, error)) return kExitBadInput;
    if ((host.effect().flags & vst::effFlagsHasEditor) == 0) {
        error = (options.plugin ? "plug-in " + *options.plugin : std::string("the built-in effect")) +
                " has no editor (effFlagsHasEditor is not set)";
        return kExitBadInput;
    }
    error = resolveNames(host, actions);
    if (!error.empty()) {
        error = scriptName + ", " + error;
        return kExitBadInput;
    }
    host.dispatch(vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    host.dispatch(vst::effSetBlockSize, 0, 512);
    host.setMains(true);

    int status = kExitOk;
    {
        EditorSession session(host);
        status = session.open(error);
        for (std::size_t i = 0; status == kExitOk && i < actions.size(); ++i) {
            status = session.run(actions[i], error);
            if (status != kExitOk) error = scriptName + ", line " + std::to_string(actions[i].line) + ": " + error;
        }
        if (status == kExitOk && options.shot) status = session.shot(*options.shot, error);
        std::fflush(stdout);
    }
    host.close();
    logCallbacks = false;
    std::fflush(stdout);
    return status;
}

}  // namespace sprinz::tool
