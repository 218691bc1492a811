// A named thing a skin's controls refer to: an image, a colour or a font.
// Kinds are told apart by their type name, compared without regard to case.
#pragma once

namespace sprinz {

class SkinResource {
public:
    static constexpr int kNameSize = 25;

    SkinResource() = default;
    virtual ~SkinResource() = default;
    SkinResource(const SkinResource&) = delete;
    SkinResource& operator=(const SkinResource&) = delete;

    virtual const char* typeName() const = 0;

    const char* name() const { return name_; }
    // Keeps the first 24 characters.
    void setName(const char* name);
    bool isA(const char* type) const;

private:
    char name_[kNameSize] = {};
};

constexpr const char* kImageResourceType = "ZImageResource";
constexpr const char* kColourResourceType = "ZColourResource";
constexpr const char* kFontResourceType = "ZFontResource";

}  // namespace sprinz
