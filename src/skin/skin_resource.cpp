#include "skin/skin_resource.h"

#include "skin/skin_text.h"

namespace sprinz {

void SkinResource::setName(const char* name) { copyBounded(name_, name, sizeof name_); }

bool SkinResource::isA(const char* type) const { return sameWord(typeName(), type); }

}  // namespace sprinz
