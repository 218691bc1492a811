#include "editor_parent.h"

namespace sprinz::tool {

std::unique_ptr<EditorParent> makeEditorParent(const char*, int, int, std::string& why) {
    why = "no editor window backend in this build";
    return nullptr;
}

}  // namespace sprinz::tool
