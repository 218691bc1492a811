// A parsed skin: the editor's size and pages, its background, and the
// resources and controls in the order of their script lines.
#pragma once

#include <memory>
#include <vector>

#include "skin/skin_resource.h"
#include "ui/controls/control.h"

namespace sprinz {

class PluginBase;

class Skin {
public:
    // Far beyond any real skin; keeps a hostile script from sizing the page
    // table without bound.
    static constexpr int kMaxPages = 4096;

    explicit Skin(PluginBase* owner);
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    PluginBase* owner() const { return owner_; }
    ControlHost* window() const { return window_; }
    void setWindow(ControlHost* window) { window_ = window; }

    int width() const { return width_; }
    int height() const { return height_; }
    int pageCount() const { return pageCount_; }
    int startPage() const { return startPage_; }
    SkinResource* background() const { return background_; }

    void setWidth(int w) { width_ = w; }
    void setHeight(int h) { height_ = h; }
    // Resizes the page-frame table, every entry 0; false beyond kMaxPages.
    bool setPageCount(int n);
    void setStartPage(int page) { startPage_ = page; }
    void setBackground(SkinResource* image) { background_ = image; }
    void setPageFrameEntry(int page, int frame) { pageFrames_[page - 1] = frame; }

    // The last resource of that name, in any case; none when nothing matches.
    SkinResource* findResource(const char* name) const;
    // The 0-based background frame of a 1-based page; 0 outside the table.
    int pageFrame(int page) const;

    void addResource(std::unique_ptr<SkinResource> resource);
    void addControl(std::unique_ptr<Control> control);
    const std::vector<std::unique_ptr<SkinResource>>& resources() const { return resources_; }
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    bool isEmpty() const {
        return background_ == nullptr && pageCount_ <= 0 && height_ <= 0 && width_ <= 0;
    }

private:
    PluginBase* owner_;
    ControlHost* window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pageCount_ = 0;
    int startPage_ = 1;
    std::vector<std::unique_ptr<SkinResource>> resources_;
    std::vector<std::unique_ptr<Control>> controls_;
    SkinResource* background_ = nullptr;
    std::vector<int> pageFrames_;
};

}  // namespace sprinz
