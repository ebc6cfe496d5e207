// The operator-by-atom sums for the base instruction set, and the choice among the builds.
#define BREMTOK_KERNEL_NAMESPACE base
#include "refinement/engine/structure_factor_kernel.inc"

namespace bremtok::engine::sf_kernel {

namespace avx2 {
void Accumulate(const Operator_Terms& ops, const Atom_Block& atoms, int flags);
}
namespace avx512 {
void Accumulate(const Operator_Terms& ops, const Atom_Block& atoms, int flags);
}

namespace {

using Entry = void (*)(const Operator_Terms&, const Atom_Block&, int);

struct Choice {
    Entry entry;
    const char* name;
};

Choice Choose()
{
#if defined(BREMTOK_X86_KERNELS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512bw"))
        return {avx512::Accumulate, "avx512"};
    if (__builtin_cpu_supports("avx2")) return {avx2::Accumulate, "avx2"};
#endif
    return {base::Accumulate, "default"};
}

const Choice& Chosen()
{
    static const Choice c = Choose();
    return c;
}

}  // namespace

// The same arithmetic in every build (no contraction): the choice changes speed, not results.
void Accumulate(const Operator_Terms& ops, const Atom_Block& atoms, int flags) { Chosen().entry(ops, atoms, flags); }

const char* Kernel_Target() { return Chosen().name; }

}  // namespace bremtok::engine::sf_kernel
