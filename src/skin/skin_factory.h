// How a skin makes its resources and controls. The plug-in instance makes
// one for the length of loading; tests and tools may supply their own.
#pragma once

#include <memory>

#include "skin/skin_resource.h"
#include "ui/controls/control.h"

namespace sprinz {

class PluginBase;
class Skin;

// The strings live in the scanner's line buffer and are valid only during
// the call; whatever is kept must be copied.
struct SkinArguments {
    int count;
    const char* const* items;
    const char* operator[](int i) const { return items[i]; }
};

// A control family's factory: a control bound as its arguments say, or none.
using ControlFactory = std::unique_ptr<Control> (*)(Skin& skin, PluginBase* owner, SkinArguments args);

struct ControlType {
    const char* keyword;
    int argumentCount;
    ControlFactory make;  // none while the family does not exist
};

// The control keywords in the order they are tried.
struct ControlTable {
    const ControlType* types = nullptr;
    int count = 0;
};

class SkinFactory {
public:
    explicit SkinFactory(PluginBase* owner, ControlTable controls = {}) : owner_(owner), controls_(controls) {}
    virtual ~SkinFactory() = default;

    virtual std::unique_ptr<SkinResource> createResource(Skin& skin, const char* kind, SkinArguments args);
    virtual std::unique_ptr<Control> createControl(Skin& skin, const char* type, SkinArguments args);

    PluginBase* owner() const { return owner_; }
    const ControlTable& controls() const { return controls_; }

private:
    PluginBase* owner_;
    ControlTable controls_;
};

}  // namespace sprinz
