#include "skin/skin_factory.h"

#include "skin/skin_resources.h"
#include "skin/skin_text.h"

namespace sprinz {

std::unique_ptr<SkinResource> SkinFactory::createResource(Skin& skin, const char* kind, SkinArguments args) {
    return createSkinResource(skin, kind, args);
}

std::unique_ptr<Control> SkinFactory::createControl(Skin& skin, const char* type, SkinArguments args) {
    for (int i = 0; i < controls_.count; ++i) {
        const ControlType& t = controls_.types[i];
        if (!sameWord(t.keyword, type)) continue;
        if (t.make == nullptr || args.count != t.argumentCount) return nullptr;
        std::unique_ptr<Control> control = t.make(skin, owner_, args);
        if (control) control->setTypeName(t.keyword);
        return control;
    }
    return nullptr;
}

}  // namespace sprinz
