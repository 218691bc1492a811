#include "controls/control_types.h"

#include "controls/drawn_pot.h"
#include "controls/image_pot.h"
#include "controls/image_switch.h"
#include "controls/indicator_switch.h"
#include "controls/page_selector.h"
#include "controls/value_display.h"

namespace sprinz {

namespace {

// A keyword without a factory makes no control, which ends a skin there.
const ControlType kControlTypes[] = {
    {"ZDefPot", 4, &ZDefPot::make},       {"ZKnob", 5, nullptr},         {"ZField", 6, nullptr},
    {"ZDialField", 6, nullptr},    {"ZDefSwitch", 6, &ZDefSwitch::make},    {"ZKnobButton", 6, nullptr},
    {"ZTextButton", 6, nullptr},   {"ZTextCommand", 6, nullptr},  {"ZValue", 2, &ZValue::make},
    {"ZTextPageSel", 7, &ZTextPageSel::make},  {"ZTextSwitch", 7, nullptr},   {"ZImgMeter", 4, nullptr},
    {"ZDefPeak", 6, nullptr},      {"ZImgPot", 2, &ZImgPot::make}, {"ZTextPeak", 3, nullptr},
    {"ZImgSwitch", 2, &ZImgSwitch::make}, {"ZDefMeter", 5, nullptr}, {"ZWave", 6, nullptr},
    {"ZFeatureText", 2, nullptr},  {"ZDefFracMeter", 5, nullptr}, {"ZDefPageSel", 6, &ZDefPageSel::make},
    {"ZKnobCommand", 6, nullptr},  {"ZImgFracMeter", 2, nullptr}, {"ZImgCommand", 2, nullptr},
    {"ZDefRadio", 9, &ZDefRadio::make},     {"ZZoomWave", 9, nullptr},
};

}  // namespace

ControlTable builtInControls() {
    return ControlTable{kControlTypes, static_cast<int>(sizeof kControlTypes / sizeof kControlTypes[0])};
}

}  // namespace sprinz
