#include "skin/skin_factory.h"

#include "skin/skin_resources.h"
#include "skin/skin_text.h"

namespace sprinz {

namespace {

// Families are registered here as they come; a keyword without a factory
// makes no control, which ends a skin at that line.
const ControlType kControlTypes[] = {
    {"ZDefPot", 4, nullptr},       {"ZKnob", 5, nullptr},         {"ZField", 6, nullptr},
    {"ZDialField", 6, nullptr},    {"ZDefSwitch", 6, nullptr},    {"ZKnobButton", 6, nullptr},
    {"ZTextButton", 6, nullptr},   {"ZTextCommand", 6, nullptr},  {"ZValue", 2, nullptr},
    {"ZTextPageSel", 7, nullptr},  {"ZTextSwitch", 7, nullptr},   {"ZImgMeter", 4, nullptr},
    {"ZDefPeak", 6, nullptr},      {"ZImgPot", 2, nullptr},       {"ZTextPeak", 3, nullptr},
    {"ZImgSwitch", 2, nullptr},    {"ZDefMeter", 5, nullptr},     {"ZWave", 6, nullptr},
    {"ZFeatureText", 2, nullptr},  {"ZDefFracMeter", 5, nullptr}, {"ZDefPageSel", 6, nullptr},
    {"ZKnobCommand", 6, nullptr},  {"ZImgFracMeter", 2, nullptr}, {"ZImgCommand", 2, nullptr},
    {"ZDefRadio", 9, nullptr},     {"ZZoomWave", 9, nullptr},
};

}  // namespace

const ControlType* SkinFactory::controlTypes(int* count) {
    if (count != nullptr) *count = static_cast<int>(sizeof kControlTypes / sizeof kControlTypes[0]);
    return kControlTypes;
}

std::unique_ptr<SkinResource> SkinFactory::createResource(Skin& skin, const char* kind, SkinArguments args) {
    return createSkinResource(skin, kind, args);
}

std::unique_ptr<Control> SkinFactory::createControl(Skin& skin, const char* type, SkinArguments args) {
    for (const ControlType& t : kControlTypes) {
        if (!sameWord(t.keyword, type)) continue;
        if (t.make == nullptr || args.count != t.argumentCount) return nullptr;
        std::unique_ptr<Control> control = t.make(skin, owner_, args);
        if (control) control->setTypeName(t.keyword);
        return control;
    }
    return nullptr;
}

}  // namespace sprinz
