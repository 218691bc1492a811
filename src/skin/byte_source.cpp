#include "skin/byte_source.h"

#include <cstring>

namespace sprinz {

bool ResourceByteSource::open(const char* type, const char* name) {
    start_ = end_ = cursor_ = nullptr;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!platform::findResource(platform::moduleHandle(), type, name, &data, &size)) return false;
    start_ = cursor_ = data;
    end_ = data + size;
    return true;
}

int ResourceByteSource::read(void* buffer, int n) {
    if (start_ == nullptr || cursor_ >= end_ || n <= 0) return 0;
    const std::size_t left = static_cast<std::size_t>(end_ - cursor_);
    const std::size_t count = static_cast<std::size_t>(n) < left ? static_cast<std::size_t>(n) : left;
    std::memcpy(buffer, cursor_, count);
    cursor_ += count;
    return static_cast<int>(count);
}

bool FileByteSource::open(const char* path) {
    close();
    handle_ = platform::openFileForReading(path);
    return isOpen();
}

void FileByteSource::close() {
    platform::closeFile(handle_);
    handle_ = platform::kNoFile;
}

int FileByteSource::read(void* buffer, int n) { return isOpen() ? platform::readFile(handle_, buffer, n) : 0; }

}  // namespace sprinz
