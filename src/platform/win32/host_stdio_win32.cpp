#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/host_stdio.h"

namespace platform {

void useBinaryStdout() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace platform
