#include "image/png_loaders.h"

#include <vector>

#include "image/png_image.h"
#include "platform/resources.h"

namespace sprinz {

namespace {

// Files larger than this are no skin picture; reading stops there.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

}  // namespace

std::unique_ptr<Image> loadPngResource(const char* type, const char* name) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!platform::findResource(platform::moduleHandle(), type, name, &data, &size)) return nullptr;
    // Decoding works in place, and the resource's bytes are the module's.
    return imageFromPngCopy(data, size);
}

std::unique_ptr<Image> loadPngFile(const char* path) {
    const platform::FileHandle file = platform::openFileForReading(path);
    if (file == platform::kNoFile) return nullptr;
    std::vector<std::uint8_t> bytes;
    unsigned char chunk[65536];
    for (;;) {
        const int n = platform::readFile(file, chunk, sizeof chunk);
        if (n <= 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
            bytes.clear();
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    platform::closeFile(file);
    if (bytes.empty()) return nullptr;
    return imageFromPng(bytes.data(), bytes.size());
}

}  // namespace sprinz
