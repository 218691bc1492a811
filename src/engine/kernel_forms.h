// The kernel tables this build holds: src/engine/kernel_forms.cmake chooses
// the files for the target and defines SPRINZ_KERNELS_<FORM> for each.
#pragma once

#include "engine/grain_kernels.h"

namespace sprinz {

extern const GrainKernels kScalarKernels;
extern const GrainKernels kSse2Kernels;
extern const GrainKernels kAvx2Kernels;
extern const GrainKernels kAvx512Kernels;
extern const GrainKernels kNeonKernels;

}  // namespace sprinz
