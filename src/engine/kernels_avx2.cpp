// The grain kernels for x86-64 with AVX2, compiled with -mavx2.
#include "engine/grain_kernels_impl.h"
#include "engine/kernel_forms.h"
#include "engine/lanes_avx2.h"

namespace sprinz {

const GrainKernels kAvx2Kernels = kernelsOf<Avx2Lanes>(KernelForm::Avx2, "AVX2");

}  // namespace sprinz
