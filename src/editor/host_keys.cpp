#include "editor/host_keys.h"

#include "platform/window_messages.h"

namespace sprinz {

unsigned systemKeyOf(vst::Int32 vstKey) {
    namespace vk = platform::vk;
    switch (vstKey) {
        case vst::VKEY_BACK: return vk::kBack;
        case vst::VKEY_TAB: return vk::kTab;
        case vst::VKEY_RETURN:
        case vst::VKEY_ENTER: return vk::kReturn;
        case vst::VKEY_ESCAPE: return vk::kEscape;
        case vst::VKEY_SPACE: return vk::kSpace;
        case vst::VKEY_END: return vk::kEnd;
        case vst::VKEY_HOME: return vk::kHome;
        case vst::VKEY_LEFT: return vk::kLeft;
        case vst::VKEY_RIGHT: return vk::kRight;
        case vst::VKEY_DELETE: return vk::kDelete;
        default: return 0;
    }
}

}  // namespace sprinz
