#include "skin/skin.h"

#include "skin/skin_text.h"

namespace sprinz {

namespace {
constexpr std::size_t kListStep = 32;

template <typename T>
void append(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item) {
    if (list.size() == list.capacity()) list.reserve(list.size() + kListStep);
    list.push_back(std::move(item));
}
}  // namespace

Skin::Skin(PluginBase* owner) : owner_(owner) {}

Skin::~Skin() {
    // Resources go first; control destructors must not touch them.
    resources_.clear();
    background_ = nullptr;
    controls_.clear();
}

bool Skin::setPageCount(int n) {
    if (n > kMaxPages) return false;
    pageCount_ = n;
    pageFrames_.assign(n > 0 ? static_cast<std::size_t>(n) : 0, 0);
    return true;
}

SkinResource* Skin::findResource(const char* name) const {
    for (auto it = resources_.rbegin(); it != resources_.rend(); ++it)
        if (sameWord((*it)->name(), name)) return it->get();
    return nullptr;
}

int Skin::pageFrame(int page) const {
    const long index = static_cast<long>(page) - 1;
    if (index < 0 || index >= static_cast<long>(pageFrames_.size())) return 0;
    return pageFrames_[static_cast<std::size_t>(index)];
}

void Skin::addResource(std::unique_ptr<SkinResource> resource) { append(resources_, std::move(resource)); }

void Skin::addControl(std::unique_ptr<Control> control) { append(controls_, std::move(control)); }

}  // namespace sprinz
