#include "png_command.h"

#include <cstdio>
#include <vector>

#include "image/png_decoder.h"
#include "options.h"
#include "platform/host_services.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "png_writer.h"

namespace sprinz::tool {

namespace {

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::uint8_t chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

bool readResource(const PngOptions& options, platform::DynamicLibrary& library, std::vector<std::uint8_t>& bytes,
                  std::string& error) {
    platform::ModuleHandle module = platform::savedInstanceHandle();
    if (options.plugin) {
#if defined(_WIN32)
        if (!library.open(options.plugin->c_str())) {
            error = "cannot load " + *options.plugin + ": " + library.errorText();
            return false;
        }
        module = library.handle();
#else
        (void)library;
        error = "reading the pictures of a plug-in binary works with Windows DLLs only";
        return false;
#endif
    }
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!platform::findResource(module, "PNG_FILE", options.resource->c_str(), &data, &size)) {
        error = "no picture resource named '" + *options.resource + "'";
        return false;
    }
    bytes.assign(data, data + size);
    return true;
}

}  // namespace

int runPng(const PngOptions& options, std::string& report, std::string& error) {
    std::vector<std::uint8_t> bytes;
    platform::DynamicLibrary library;
    const std::string label = options.resource ? *options.resource : *options.file;
    if (options.resource) {
        if (!readResource(options, library, bytes, error)) return kExitBadInput;
    } else if (!readWholeFile(*options.file, bytes)) {
        error = "cannot read " + *options.file;
        return kExitBadInput;
    }

    PngPixels pixels;
    const PngError code = decodePng(bytes.data(), bytes.size(), pixels);
    if (code != PngError::Ok) {
        report += label + ": error " + std::to_string(static_cast<int>(code)) + "\n";
        return kExitFailed;
    }
    report += label + ": " + std::to_string(pixels.width) + " x " + std::to_string(pixels.height) + "\n";
    if (options.out) {
        if (pixels.width <= 0 || pixels.height <= 0) {
            error = "the picture has no pixels to write";
            return kExitFailed;
        }
        std::string why;
        if (!writeRgbaPng(*options.out, pixels.width, pixels.height, pixels.rgba.data(), why)) {
            error = "cannot write " + *options.out + ": " + why;
            return kExitFailed;
        }
    }
    return kExitOk;
}

}  // namespace sprinz::tool
