// Standard streams for the command-line host.
#pragma once

namespace platform {

// Makes stdout write "\n" as is, so reports are byte for byte the same on
// every system.
void useBinaryStdout();

}  // namespace platform
