#include "controls/control_types.h"

#include "controls/command_button.h"
#include "controls/drawn_pot.h"
#include "controls/feature_text.h"
#include "controls/image_meter.h"
#include "controls/image_pot.h"
#include "controls/image_switch.h"
#include "controls/composite.h"
#include "controls/indicator_switch.h"
#include "controls/page_selector.h"
#include "controls/peak_display.h"
#include "controls/segment_meter.h"
#include "controls/text_switch.h"
#include "controls/value_display.h"
#include "controls/wave_display.h"

namespace sprinz {

namespace {

// A keyword without a factory makes no control, which ends a skin there.
const ControlType kControlTypes[] = {
    {"ZDefPot", 4, &ZDefPot::make},       {"ZKnob", 5, &CompositeControl::makeKnob},         {"ZField", 6, &CompositeControl::makeField},
    {"ZDialField", 6, &CompositeControl::makeDialField},    {"ZDefSwitch", 6, &ZDefSwitch::make},    {"ZKnobButton", 6, &CompositeControl::makeKnobButton},
    {"ZTextButton", 6, &ZTextButton::make},   {"ZTextCommand", 6, &ZTextCommand::make},  {"ZValue", 2, &ZValue::make},
    {"ZTextPageSel", 7, &ZTextPageSel::make},  {"ZTextSwitch", 7, &ZTextSwitch::make},   {"ZImgMeter", 4, &ZImgMeter::make},
    {"ZDefPeak", 6, &ZDefPeak::make},      {"ZImgPot", 2, &ZImgPot::make}, {"ZTextPeak", 3, &ZTextPeak::make},
    {"ZImgSwitch", 2, &ZImgSwitch::make}, {"ZDefMeter", 5, &ZDefMeter::make}, {"ZWave", 6, &ZWave::make},
    {"ZFeatureText", 2, &ZFeatureText::make},  {"ZDefFracMeter", 5, &ZDefFracMeter::make}, {"ZDefPageSel", 6, &ZDefPageSel::make},
    {"ZKnobCommand", 6, &CompositeControl::makeKnobCommand},  {"ZImgFracMeter", 2, &ZImgFracMeter::make}, {"ZImgCommand", 2, &ZImgCommand::make},
    {"ZDefRadio", 9, &ZDefRadio::make},     {"ZZoomWave", 9, &ZZoomWave::make},
};

}  // namespace

ControlTable builtInControls() {
    return ControlTable{kControlTypes, static_cast<int>(sizeof kControlTypes / sizeof kControlTypes[0])};
}

}  // namespace sprinz
