// The grain kernels for x86 with SSE2.
#include "engine/grain_kernels_impl.h"
#include "engine/kernel_forms.h"
#include "engine/lanes_sse2.h"

namespace sprinz {

const GrainKernels kSse2Kernels = kernelsOf<Sse2Lanes>(KernelForm::Sse2, "SSE2");

}  // namespace sprinz
