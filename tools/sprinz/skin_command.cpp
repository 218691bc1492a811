#include "skin_command.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "controls/control_types.h"
#include "image/png_loaders.h"
#include "options.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "plugin/entry.h"
#include "plugin/granular_effect.h"
#include "png_writer.h"
#include "skin/bitmap_font.h"
#include "skin/font_resource.h"
#include "skin/image_resource.h"
#include "skin/module_path.h"
#include "skin/skin_interpreter.h"
#include "skin/skin_text.h"
#include "ui/canvas/canvas.h"

namespace sprinz::tool {

namespace {

// A script read from a file takes its pictures ("PngResource" TYPE NAME ...)
// from NAME.png beside it, and its bitmap fonts from the same folder.
class ScriptFolderFactory : public SkinFactory {
public:
    ScriptFolderFactory(PluginBase* owner, std::string folder)
        : SkinFactory(owner, builtInControls()), folder_(std::move(folder)) {}

    std::unique_ptr<SkinResource> createResource(Skin& skin, const char* kind, SkinArguments args) override {
        if (sameWord(kind, "PngResource") && args.count == 5) {
            char path[kMaxPath];
            const std::string file = std::string(args[1]) + ".png";
            if (!folderFilePath(path, folder_.c_str(), file.c_str())) return nullptr;
            std::unique_ptr<Image> image = loadPngFile(path);
            if (!image) return nullptr;
            return std::make_unique<ZImageResource>(std::move(image), readNumber(args[2]), readNumber(args[3]),
                                                    readNumber(args[4]));
        }
        if (sameWord(kind, "SkinFont") && args.count == 2) {
            std::unique_ptr<BitmapFont> font = BitmapFont::loadFrom(folder_.c_str(), args[0], args[1]);
            if (!font) return nullptr;
            return std::make_unique<ZFontResource>(std::move(font));
        }
        return SkinFactory::createResource(skin, kind, args);
    }

private:
    std::string folder_;
};

std::string folderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) return ".";
    return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

void describe(const Skin& skin, std::string& report) {
    char line[512];
    std::snprintf(line, sizeof line, "size %d x %d\npages %d\nstartPage %d\n", skin.width(), skin.height(),
                  skin.pageCount(), skin.startPage());
    report += line;
    for (int page = 1; page <= skin.pageCount(); ++page) {
        std::snprintf(line, sizeof line, "pageFrame %d %d\n", page, skin.pageFrame(page));
        report += line;
    }
    report += std::string("background ") + (skin.background() ? "\"" + std::string(skin.background()->name()) + "\"" : "none") + "\n";
    for (const auto& r : skin.resources()) {
        std::snprintf(line, sizeof line, "resource \"%s\" %s\n", r->name(), r->typeName());
        report += line;
    }
    for (const auto& c : skin.controls()) {
        std::snprintf(line, sizeof line, "control %s page %d x %d y %d width %d height %d\n", c->typeName(), c->page(),
                      c->x(), c->y(), c->width(), c->height());
        report += line;
    }
}

// The background's first frame, then every frame of every picture, each
// picture starting a new row, on a dark ground.
bool drawSkin(const Skin& skin, const std::string& path, std::string& error) {
    constexpr int kGap = 4;
    int width = skin.width() > 640 ? skin.width() : 640;
    std::vector<const ZImageResource*> images;
    for (const auto& r : skin.resources())
        if (r->isA(kImageResourceType)) images.push_back(static_cast<const ZImageResource*>(r.get()));
    for (const ZImageResource* image : images)
        if (image->frameWidth() + 2 * kGap > width) width = image->frameWidth() + 2 * kGap;

    struct Placed {
        const ZImageResource* image;
        int frame, x, y;
    };
    std::vector<Placed> placed;
    int y = kGap;
    if (skin.background() != nullptr) {
        const auto* bg = static_cast<const ZImageResource*>(skin.background());
        placed.push_back({bg, skin.pageFrame(skin.startPage()), kGap, y});
        y += bg->frameHeight() + 3 * kGap;
    }
    for (const ZImageResource* image : images) {
        if (image->frameWidth() <= 0 || image->frameHeight() <= 0) continue;
        int x = kGap;
        for (int frame = 0; frame < image->frameCount(); ++frame) {
            if (x + image->frameWidth() > width - kGap) {
                x = kGap;
                y += image->frameHeight() + kGap;
            }
            placed.push_back({image, frame, x, y});
            x += image->frameWidth() + kGap;
        }
        y += image->frameHeight() + 3 * kGap;
        if (y > 16384) break;  // enough to look at
    }
    const int height = y;
    Canvas canvas(nullptr, width, height);
    if (!canvas.hasPixels()) {
        error = "cannot make a canvas of " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    canvas.fillRect(0, 0, width, height, Colour{40, 40, 44, 255});
    for (const Placed& p : placed) {
        canvas.setClip(p.x, p.y, p.image->frameWidth(), p.image->frameHeight());
        p.image->drawFrame(canvas, p.frame);
        canvas.clearClip();
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        const std::uint32_t px = canvas.pixels()[i];
        rgba[i * 4] = static_cast<std::uint8_t>(px >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(px >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(px);
        rgba[i * 4 + 3] = 255;
    }
    std::string why;
    if (!writeRgbaPng(path, width, height, rgba.data(), why)) {
        error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace

int runSkin(const SkinOptions& options, std::string& report, std::string& error) {
    // The skin's controls bind to the parameters of an effect; a private
    // instance without a host serves for that.
    platform::setModuleHandle(platform::savedInstanceHandle());
    std::unique_ptr<GranularEffect> effect(createEffectInstance(nullptr, false));
    SkinReport outcome;
    std::unique_ptr<Skin> skin;
    if (options.script) {
        FileByteSource source;
        if (!source.open(options.script->c_str())) {
            error = "cannot read " + *options.script;
            return kExitBadInput;
        }
        ScriptFolderFactory factory(effect.get(), folderOf(*options.script));
        skin = interpretSkin(&source, factory, &outcome);
        report += "skin \"" + *options.script + "\"\n";
    } else {
        SkinFactory factory(effect.get(), builtInControls());
        skin = loadSkin(factory, &outcome);
        report += "skin built-in\n";
    }
    if (skin) describe(*skin, report);
    report += "lines " + std::to_string(outcome.linesRead) + "\n";
    if (outcome.stoppedAtLine != 0)
        report += "stopped at line " + std::to_string(outcome.stoppedAtLine) + ": " + outcome.stoppedText + "\n";
    if (!skin) {
        report += "no skin\n";
        return kExitFailed;
    }
    if (options.draw && !drawSkin(*skin, *options.draw, error)) return kExitFailed;
    return kExitOk;
}

}  // namespace sprinz::tool
