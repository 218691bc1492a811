#include "engine/grain_kernels.h"

#include <atomic>

#include "engine/kernel_forms.h"

namespace sprinz {

namespace grain_kernels {

namespace {

std::atomic<const GrainKernels*> choice{nullptr};

bool runs(KernelForm form) {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_cpu_init();
    switch (form) {
    case KernelForm::Avx512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2");
    case KernelForm::Avx2: return __builtin_cpu_supports("avx2");
    case KernelForm::Sse2: return __builtin_cpu_supports("sse2");
    default: return true;
    }
#else
    (void)form;
    return true;
#endif
}

}  // namespace

int available(const GrainKernels** forms) {
    // Widest first.
    const GrainKernels* held[] = {
#if defined(SPRINZ_KERNELS_AVX512)
        &kAvx512Kernels,
#endif
#if defined(SPRINZ_KERNELS_AVX2)
        &kAvx2Kernels,
#endif
#if defined(SPRINZ_KERNELS_SSE2)
        &kSse2Kernels,
#endif
#if defined(SPRINZ_KERNELS_NEON)
        &kNeonKernels,
#endif
        &kScalarKernels,
    };
    int count = 0;
    for (const GrainKernels* k : held)
        if (count < kMaxForms && runs(k->form)) forms[count++] = k;
    return count;
}

const GrainKernels& chosen() {
    if (const GrainKernels* c = choice.load()) return *c;
    const GrainKernels* forms[kMaxForms];
    available(forms);
    return *forms[0];
}

void choose(const GrainKernels* form) { choice.store(form); }

}  // namespace grain_kernels

}  // namespace sprinz
