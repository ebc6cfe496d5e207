// Irreducible representations of a little group built along a composition series of index 2
// and 3 steps: each representation of the subgroup is extended (self-conjugate) or induced.
// Complex numbers are kept as a modulus and a phase in 24ths of a turn.
#pragma once

#include <array>
#include <complex>
#include <memory>

#include "irreps/modegen_state.h"

namespace bremtok::irreps {

inline constexpr int Max_Stage_Reps = 12;
inline constexpr int Max_Stage_Dim = 6;
inline constexpr int Max_Seed_Dim = 3;
inline constexpr int Max_Earlier_Generators = 5;

using Stage_Matrix = std::array<std::array<float, Max_Stage_Dim + 1>, Max_Stage_Dim + 1>;  // [row][col], 1-based

// Two buffers used alternately; indices from 1: [buffer][rep][element].
struct Stage_Buffers {
    std::array<std::array<std::array<Stage_Matrix, Max_Gk_Ops + 1>, Max_Stage_Reps + 1>, 3> rep_mod{};
    std::array<std::array<std::array<Stage_Matrix, Max_Gk_Ops + 1>, Max_Stage_Reps + 1>, 3> rep_phase{};
    std::array<std::array<std::array<float, Max_Gk_Ops + 1>, Max_Stage_Reps + 1>, 3> chi_mod{};
    std::array<std::array<std::array<float, Max_Gk_Ops + 1>, Max_Stage_Reps + 1>, 3> chi_phase{};
    std::array<std::array<int, Max_Stage_Reps + 1>, 3> rep_dim{};
    std::array<int, 3> nrep{};
};

// Conjugation tables of one step: [c][j], c = 1 .. 3.
struct Conjugation_Tables {
    std::array<std::array<int, Max_Gk_Ops + 1>, 4> conj_index{};
    // Kept unrounded: k.L in 24ths is integral only for k in 24ths of the reciprocal lattice.
    std::array<std::array<float, Max_Gk_Ops + 1>, 4> conj_phase{};
};

struct Polar_Value {
    float modulus = 0.0f;
    float phase = 0.0f;  // 24ths, in [0, 24)
};

// Modulus and phase (24ths) of z; the sign of the phase is that of Im z (a phase within
// 1e-4 of the modulus of the real axis is taken on it).
Polar_Value Polar24(std::complex<float> z);

// The phase in 24ths, in [0, 24), of exp(2 pi i k.(t_a - t_b)) (a value within 1e-4 below 24 is 0).
float Translation_Phase24(const Vec3_SP& k, const Seitz24& a, const Seitz24& b);

// exp(2 pi i phase / 24) times the modulus.
std::complex<float> From_Polar24(float modulus, float phase);

struct Intertwining_Result {
    std::array<std::array<float, 4>, 4> u_mod{};
    std::array<std::array<float, 4>, 4> u_phase{};
    int r0 = 1;
    int c0 = 1;
    float ph0 = 0.0f;
};

// U with Delta(s) U = U Delta(g^-1 s g) for the earlier generators s, unitary, and the first
// entry of U^p that is not zero (modulus 1e-4 and above). Stops the program when the system
// has no free variable or U^p no such entry (the representation was not irreducible).
Intertwining_Result Intertwining_Matrix(int earlier, int d, int rep, const std::array<int, Max_Gk_Ops + 2>& gen_pos,
                                        const Conjugation_Tables& tables, const Stage_Buffers& buffers, int buffer, int p);

struct Construction_Result {
    int order_built = 1;
    int buffer = 1;
};

// The representations of the group in gk_ops (composition-series order, gen_pos[0] = 1 and
// gen_pos[m] the position of generator m, m = 1 .. n). The caller sets buffer 1's trivial
// matrix at the identity. Stops the program when a limit of the buffers is exceeded.
Construction_Result Construct_Irreps(const Vec3_SP& k, const std::array<int, Max_Gk_Ops + 2>& gen_pos, int n, int order,
                                     int ngen, const Seitz24_Table& gk_ops, Stage_Buffers& buffers);

}  // namespace bremtok::irreps
