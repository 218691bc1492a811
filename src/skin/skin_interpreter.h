// Runs a skin script: every accepted line takes effect, the first line with
// tokens that is not an accepted command ends the reading.
#pragma once

#include <memory>

#include "skin/byte_source.h"
#include "skin/skin.h"
#include "skin/skin_factory.h"

namespace sprinz {

struct SkinReport {
    int linesRead = 0;      // the input line the reading ended on
    int stoppedAtLine = 0;  // 1-based line that was rejected, 0 when none was
    char stoppedText[256] = {};  // that line as read
};

// The skin, or none when nothing usable resulted.
std::unique_ptr<Skin> interpretSkin(ByteSource* source, SkinFactory& factory, SkinReport* report = nullptr);

// The skin built into the module.
std::unique_ptr<Skin> loadSkin(SkinFactory& factory, SkinReport* report = nullptr);

}  // namespace sprinz
