// The operator-by-atom sums for the base instruction set, and the choice among the builds.
#define BREMTOK_KERNEL_NAMESPACE base
#include "halvane/crystal/structure_factor_kernel.inc"

#include <cstdlib>
#include <string_view>

namespace halvane::sf_kernel {

// Sends each kernel call to one of up to three builds of the same code, through a table of
// function pointers. Build makes the table for a named target, Choose picks one, and the static in
// Chosen keeps it for the process. The public functions only forward through it. Use_Kernel_Target
// replaces the table as a whole, so that the functions and the reported name belong to the same
// build.
#define BREMTOK_KERNEL_ENTRIES                                                                            \
    void Accumulate(const Operator_Terms& ops, const Atom_Block& atoms, int flags);                         \
    void Weights(const Weight_Terms& t);                                                                   \
    void Scan_Atoms(Atom_Scan& s);                                                                         \
    void Phase_Sums(int n, const float* w, const float* w2, const float* cr, const float* sr, bool sine, float out[4]); \
    void Derivative_Values(const Value_Terms& t);                                                         \
    void Exp_Minus_Scaled(int n, const float* g, float scale, float* out);                                \
    bool Same_Columns(int n, int columns, const std::uint32_t* const* cols, const std::uint32_t* kept);
namespace avx2 {
// Declared whether or not BREMTOK_X86_KERNELS is set; Build names these functions inside its
// guards, so nothing here needs their definitions when it is not.
BREMTOK_KERNEL_ENTRIES
}
namespace avx512 {
BREMTOK_KERNEL_ENTRIES
}

namespace {

// A null name marks a target that cannot run, and the pointers are then null too. Build fills the
// members by position, so a new kernel takes the same place here and in its lists.
struct Choice {
    void (*accumulate)(const Operator_Terms&, const Atom_Block&, int);
    void (*weights)(const Weight_Terms&);
    void (*scan)(Atom_Scan&);
    void (*phase_sums)(int, const float*, const float*, const float*, const float*, bool, float*);
    void (*values)(const Value_Terms&);
    void (*exp_scaled)(int, const float*, float, float*);
    bool (*same_columns)(int, int, const std::uint32_t* const*, const std::uint32_t*);
    const char* name;
};

// The build for a target name, or none (name null when the processor lacks it).
Choice Build(std::string_view target)
{
#if defined(BREMTOK_X86_KERNELS)
    __builtin_cpu_init();
#if !defined(BREMTOK_NO_WIDE_KERNELS)
    // All four extensions are required: a processor with AVX-512F alone falls through to the null
    // result, and Choose goes on to avx2.
    if (target == "avx512" && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw"))
        return {avx512::Accumulate, avx512::Weights, avx512::Scan_Atoms, avx512::Phase_Sums, avx512::Derivative_Values, avx512::Exp_Minus_Scaled, avx512::Same_Columns, "avx512"};
#endif
    if (target == "avx2" && __builtin_cpu_supports("avx2"))
        return {avx2::Accumulate, avx2::Weights, avx2::Scan_Atoms, avx2::Phase_Sums, avx2::Derivative_Values, avx2::Exp_Minus_Scaled, avx2::Same_Columns, "avx2"};
#endif
    if (target == "default") return {base::Accumulate, base::Weights, base::Scan_Atoms, base::Phase_Sums, base::Derivative_Values, base::Exp_Minus_Scaled, base::Same_Columns, "default"};
    return {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}

// The best build the processor runs; BREMTOK_SF_KERNEL=avx2 or =default holds it lower (to
// measure the other builds).
Choice Choose()
{
    const char* asked = std::getenv("BREMTOK_SF_KERNEL");
    if (asked) {
        // A name that is unknown or that the processor cannot run is ignored: avx512 asked for on
        // an AVX2 machine ends with avx2 from the loop below.
        const Choice c = Build(asked);
        if (c.name) return c;
    }
    for (const char* t : {"avx512", "avx2"}) {
        const Choice c = Build(t);
        if (c.name) return c;
    }
    return Build("default");
}

Choice& Chosen()
{
    // Set up on the first call, so the environment variable is read once and later changes to it
    // have no effect.
    static Choice c = Choose();
    return c;
}

}  // namespace

// The same arithmetic in every build (no contraction): the choice changes speed, not results.
void Accumulate(const Operator_Terms& ops, const Atom_Block& atoms, int flags) { Chosen().accumulate(ops, atoms, flags); }
void Weights(const Weight_Terms& t) { Chosen().weights(t); }
void Scan_Atoms(Atom_Scan& s) { Chosen().scan(s); }
void Phase_Sums(int n, const float* w, const float* w2, const float* cr, const float* sr, bool sine, float out[4])
{
    Chosen().phase_sums(n, w, w2, cr, sr, sine, out);
}

void Derivative_Values(const Value_Terms& t) { Chosen().values(t); }
void Exp_Minus_Scaled(int n, const float* g, float scale, float* out) { Chosen().exp_scaled(n, g, scale, out); }
bool Same_Columns(int n, int columns, const std::uint32_t* const* cols, const std::uint32_t* kept)
{
    return Chosen().same_columns(n, columns, cols, kept);
}

const char* Kernel_Target() { return Chosen().name; }

bool Use_Kernel_Target(std::string_view target)
{
    const Choice c = Build(target);
    if (!c.name) return false;
    // A first use of Chosen here still runs Choose before the assignment, so an explicit switch
    // wins over the environment variable.
    Chosen() = c;
    return true;
}

}  // namespace halvane::sf_kernel
