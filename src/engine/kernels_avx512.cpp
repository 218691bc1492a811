// The grain kernels for x86-64 with AVX-512F, compiled with -mavx512f.
#include "engine/grain_kernels_impl.h"
#include "engine/kernel_forms.h"
#include "engine/lanes_avx512.h"

namespace sprinz {

const GrainKernels kAvx512Kernels = kernelsOf<Avx512Lanes>(KernelForm::Avx512, "AVX-512");

}  // namespace sprinz
