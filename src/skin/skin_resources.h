// Makes the resource of an "AddResource" line from its kind keyword and
// arguments: images, colours and fonts.
#pragma once

#include <memory>

#include "skin/skin_factory.h"
#include "skin/skin_resource.h"

namespace sprinz {

std::unique_ptr<SkinResource> createSkinResource(Skin& skin, const char* kind, SkinArguments args);

}  // namespace sprinz
