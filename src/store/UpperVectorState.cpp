#include "store/UpperVectorState.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZARVO_X86_GNU 1
#endif

namespace zarvo {

#ifdef ZARVO_X86_GNU
namespace {

// Compiled for AVX whatever the build's target; only called once the processor said it has it.
__attribute__((target("avx"))) void zeroUpper() {
    _mm256_zeroupper();
}

bool processorHasAvx() {
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

}  // namespace

void clearUpperVectorState() {
    if (processorHasAvx()) zeroUpper();
}
#else
void clearUpperVectorState() {}
#endif

}  // namespace zarvo
