// The operator-by-atom sums compiled for AVX-512 (chosen at run time where the processor has it).
#define BREMTOK_KERNEL_NAMESPACE avx512
#include "halvane/crystal/structure_factor_kernel.inc"
