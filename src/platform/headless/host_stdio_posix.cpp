#include "platform/host_stdio.h"

namespace platform {

void useBinaryStdout() {}  // POSIX streams never translate line ends

}  // namespace platform
