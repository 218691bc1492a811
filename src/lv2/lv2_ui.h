// The editor as an LV2 UI (ui:X11UI).
#pragma once

#include <lv2/ui/ui.h>

namespace sprinz::lv2 {

const LV2UI_Descriptor* uiDescriptor();

}  // namespace sprinz::lv2
