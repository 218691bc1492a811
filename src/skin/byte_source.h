// Byte streams the skin reads its script and font descriptions from: a
// module resource, or a file.
#pragma once

#include <cstddef>

#include "platform/resources.h"

namespace sprinz {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual bool isOpen() const = 0;
    // Copies at most n bytes into buffer; 0 means nothing more can be read.
    virtual int read(void* buffer, int n) = 0;
};

// Reads a resource of the module in place; the bytes stay the module's.
class ResourceByteSource : public ByteSource {
public:
    // Opens on a resource of the current module handle; stays closed when
    // the resource is missing, empty or cannot be loaded.
    bool open(const char* type, const char* name);
    bool isOpen() const override { return start_ != nullptr; }
    int read(void* buffer, int n) override;

private:
    const unsigned char* start_ = nullptr;
    const unsigned char* end_ = nullptr;
    const unsigned char* cursor_ = nullptr;
};

class FileByteSource : public ByteSource {
public:
    FileByteSource() = default;
    ~FileByteSource() override { close(); }
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    // Closes any open file first; a failure leaves the source closed.
    bool open(const char* path);
    void close();
    bool isOpen() const override { return handle_ != platform::kNoFile; }
    int read(void* buffer, int n) override;

private:
    platform::FileHandle handle_ = platform::kNoFile;
};

// The skin script built into the module.
constexpr const char* kSkinResourceType = "SKIN_FILE";
constexpr const char* kSkinResourceName = "ORVA_SKIN";

}  // namespace sprinz
