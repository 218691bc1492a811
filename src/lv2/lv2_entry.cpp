// The two functions an LV2 host looks up in the binary.
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include "lv2/lv2_plugin.h"
#include "lv2/lv2_ui.h"

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? sprinz::lv2::pluginDescriptor() : nullptr;
}

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? sprinz::lv2::uiDescriptor() : nullptr;
}
