// The grain kernels for ARM64.
#include "engine/grain_kernels_impl.h"
#include "engine/kernel_forms.h"
#include "engine/lanes_neon.h"

namespace sprinz {

const GrainKernels kNeonKernels = kernelsOf<NeonLanes>(KernelForm::Neon, "NEON");

}  // namespace sprinz
