// The grain kernels for any processor.
#include "engine/grain_kernels_impl.h"
#include "engine/kernel_forms.h"
#include "engine/lanes_scalar.h"

namespace sprinz {

const GrainKernels kScalarKernels = kernelsOf<ScalarLanes>(KernelForm::Scalar, "scalar");

}  // namespace sprinz
