// The drawing backends' count of the objects they made and have not deleted
// (liveDrawingObjects in drawing.h).
#pragma once

namespace platform {

void countCreatedObject();
void countDeletedObject();

// Counts a made object, when there is one.
template <typename T>
T counted(T object) {
    if (object != nullptr) countCreatedObject();
    return object;
}

inline void uncount() { countDeletedObject(); }

}  // namespace platform
