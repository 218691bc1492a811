#include "platform/drawing_objects.h"

#include <atomic>

#include "platform/drawing.h"

namespace platform {

namespace {
std::atomic<int> liveObjects{0};
}  // namespace

void countCreatedObject() { liveObjects.fetch_add(1, std::memory_order_relaxed); }
void countDeletedObject() { liveObjects.fetch_sub(1, std::memory_order_relaxed); }
int liveDrawingObjects() { return liveObjects.load(std::memory_order_relaxed); }

}  // namespace platform
