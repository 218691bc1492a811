// The in-process model of the graphics service that the headless drawing
// calls share: what a memory device context holds and the objects it can
// select. Objects selected somewhere are freed only once they are no longer
// selected, so a delete in the wrong order cannot leave a context pointing
// at freed memory.
#pragma once

#include <cstdint>

#include "platform/drawing.h"

namespace platform {

// Selected objects count their selections; a delete while selected is
// carried out when the last selection ends.
struct SelectableObject {
    int selections = 0;
    bool deleted = false;
    bool stock = false;  // the defaults every context starts with; never freed
};

struct BitmapObject : SelectableObject {
    int width = 0;
    int height = 0;
    std::uint32_t* pixels = nullptr;  // null for the stock bitmap
};

struct ClipRegionObject {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct FontObject : SelectableObject {
    LogicalFont logical;
};

struct DrawingContextObject {
    BitmapObject* bitmap = nullptr;  // the stock bitmap until one is selected
    FontObject* font = nullptr;      // the stock font until one is selected
    bool clipped = false;
    ClipRegionObject clip;           // device pixels, when clipped
    bool transparent = false;        // opaque background, as a new context has
    std::uint8_t textRed = 0, textGreen = 0, textBlue = 0;
    std::uint8_t backRed = 255, backGreen = 255, backBlue = 255;
};

// The rectangle of the selected bitmap that drawing may touch: the bitmap
// cut to the clip region. Empty (right <= left) when nothing may be drawn.
ClipRegionObject drawableArea(const DrawingContextObject& context);

}  // namespace platform
