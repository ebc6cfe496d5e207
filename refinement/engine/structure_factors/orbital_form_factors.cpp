// Magnetic form factors of the orbital models and of the <j_L> expansion, and their selector.
#include "refinement/engine/structure_factors/orbital_form_factors.h"

#include <cmath>
#include <span>

#include "halvane/base/harmonics.h"
#include "halvane/base/messages.h"
#include "refinement/engine/structure_factors/gaunt_table.h"
#include "refinement/engine/structure_factors/orbital_radial.h"

namespace bremtok::engine {

namespace {

namespace hm = halvane::harmonics;
using V3 = std::array<Real, 3>;

// Kept in double because Four_Pi_Times multiplies in double and rounds to Real once, at the end.
constexpr double Four_Pi = 4.0 * 3.14159265358979;
constexpr Real Deg = 0.017453292f;
// The f shell sets the limit: 2l + 1 = 7 terms for l = 3, whose density reaches multipoles of
// order 2l = 6.
constexpr int Max_Terms = 7;
constexpr int Max_Multipoles = gaunt::Even_Multipole_Count(6);

// Slot k counts from 1, while Atom_Derivatives is indexed from 0, so the derivative by slot k is
// stored at k - 1. The reference is writable: Read_Orbital changes the stored phases through it.
Real& Par(Integer atom, Integer k) { return Job().Atoms.Atom_Par(atom, k); }

// An atom whose row lies outside 1 to N_Local_Frame_Max gets six zeros. Shell_Radial then takes
// the tabulated integrals, since 0 is neither negative nor above l.
std::array<Integer, 6> Row_Exponents(Integer atom)
{
    const Phase_Atoms& at = Job().Atoms;
    const Integer row = at.Spc(atom);
    if (row < 1 || row > N_Local_Frame_Max) return {};
    return at.Local_Frames(row).Exponents;
}

Real Four_Pi_Times(Real x) { return static_cast<Real>(Four_Pi * static_cast<double>(x)); }

// Leaves a zero form factor and zero derivatives, so callers can return straight after it with
// every output defined.
void Zero_Norm(Real& fr, Real& fi, Atom_Derivatives* dr, Atom_Derivatives* di)
{
    halvane::messages::Report_Error("Zero norm of an orbital, nothing is calculated");
    fr = fi = 0.0f;
    if (dr) dr->fill(0.0f);
    if (di) di->fill(0.0f);
}

// Term 0 of an orbital has its coefficient in slot 20 and no phase; term k >= 1 its coefficient
// in slot 2k + 19 and its phase in 2k + 20. The radial parameter follows the last term.
constexpr Integer Coef_Slot(int k) { return k == 0 ? 20 : 2 * k + 19; }
// With n = 3 the coefficients sit in 20, 21, 23, the phases in 22, 24, and the radial parameter in
// 2n + 19 = 25. Term 0 is the exception because 2k + 19 would give slot 19, which holds the
// occupation.
constexpr Integer Phase_Slot(int k) { return 2 * k + 20; }

// After a successful Read_Orbital the squares of a sum to 1. phi[0] stays 0, so the other phases
// are relative to term 0. After a failed read a still holds the raw coefficients and must not be
// used.
struct Orbital {
    int n = 0;
    std::array<Real, Max_Terms> a{}, phi{};  // normalised coefficients, phases in radians
    Real norm = 0.0f;
};

// False when the coefficients have no norm; the phases are reduced and stored back either way.
bool Read_Orbital(Integer atom, int n, Orbital& o)
{
    o.n = n;
    Real ss = 0.0f;
    for (int k = 0; k < n; ++k) {
        const Real A = Par(atom, Coef_Slot(k));
        ss += A * A;
        o.a[static_cast<std::size_t>(k)] = A;
        if (k > 0) {
            // Taken by reference so that the reduced phase goes back into the atom's parameters.
            // fmod keeps the sign: 370 becomes 10 and -370 becomes -10. The stored value stays in
            // degrees, phi is in radians.
            Real& p = Par(atom, Phase_Slot(k));
            p = std::fmod(p, 360.0f);
            o.phi[static_cast<std::size_t>(k)] = p * Deg;
        }
    }
    o.norm = std::sqrt(ss);
    // Must come before the division below, which would otherwise blow up for coefficients that are
    // all zero or nearly so.
    if (o.norm <= 1.0e-5f) return false;
    for (int k = 0; k < n; ++k) o.a[static_cast<std::size_t>(k)] /= o.norm;
    return true;
}

// d/dA_j from d/da_k through a_k = A_k / norm.
std::array<Real, Max_Terms> Through_Norm(const Orbital& o, const std::array<Real, Max_Terms>& d_da)
{
    std::array<Real, Max_Terms> d{};
    for (int j = 0; j < o.n; ++j)
        for (int k = 0; k < o.n; ++k) {
            // da_k/dA_j = (delta - a_k a_j) / norm. For A = (3, 4) the norm is 5 and a = (0.6,
            // 0.8), so da_0/dA_0 = (1 - 0.36) / 5 = 0.128 and da_1/dA_0 = -0.48 / 5 = -0.096.
            // Scaling all A together changes nothing, so the derivatives along A cancel: 3 * 0.128
            // - 4 * 0.096 = 0 for a_0.
            const Real delta = j == k ? 1.0f : 0.0f;
            d[static_cast<std::size_t>(j)] += d_da[static_cast<std::size_t>(k)] *
                                              (delta - o.a[static_cast<std::size_t>(k)] * o.a[static_cast<std::size_t>(j)]) /
                                              o.norm;
        }
    return d;
}

// Multipole populations of the density of terms first..first+count-1 of an orbital:
// C_LM = sum over k, k' of a_k a_k' cos(phi_k - phi_k') G(k, k', LM), with their derivatives by
// each a_k and each phase (radians).
struct Multipoles {
    int nlm = 0;
    std::array<Real, Max_Multipoles> C{};
    // The first index is the term's position in the whole orbital, the second the multipole. One
    // row has the layout of C, so it can be handed to Even_Sum in place of C.
    std::array<std::array<Real, Max_Multipoles>, Max_Terms> dC_da{}, dC_dphi{};
};

void Shell_Multipoles(const Orbital& o, int first, int count, const double* G, int nlm, Multipoles& c)
{
    // The loops below only add, so anything left from an earlier call has to go first.
    c = Multipoles{};
    c.nlm = nlm;
    for (int k = 0; k < count; ++k)
        for (int q = 0; q < count; ++q) {
            const std::size_t K = static_cast<std::size_t>(first + k), P = static_cast<std::size_t>(first + q);
            const Real d = o.phi[K] - o.phi[P];
            const Real cs = std::cos(d), sn = std::sin(d);
            // G is flat, count x count x nlm, with the multipole running fastest. For count = 3
            // and nlm = 6 the pair k = 1, q = 2 starts at (1 * 3 + 2) * 6 = 30.
            const double* g = G + (k * count + q) * nlm;
            for (int i = 0; i < nlm; ++i) {
                const Real gi = static_cast<Real>(g[i]);
                if (gi == 0.0f) continue;
                const std::size_t I = static_cast<std::size_t>(i);
                c.C[I] += o.a[K] * o.a[P] * cs * gi;
                // The loops visit both (k, q) and (q, k), but the derivative is booked on k alone;
                // the factor 2 stands for the other order and relies on G being symmetric in the
                // pair. For k = q it is the plain derivative of a square, and the phase term below
                // vanishes with sn = 0.
                c.dC_da[K][I] += 2.0f * o.a[P] * cs * gi;
                c.dC_dphi[K][I] -= 2.0f * o.a[K] * o.a[P] * sn * gi;
            }
        }
}

// Y follows the same multipole order as C, which lets Even_Sum pair the two by index.
void Even_Harmonics(int nlm, const V3& u, std::array<Real, Max_Multipoles>& Y)
{
    for (int i = 0; i < nlm; ++i) {
        const gaunt::Harmonic h = gaunt::Even_Multipole(i);
        Y[static_cast<std::size_t>(i)] = hm::Real_Spherical_Harmonic(h.l, h.m, h.p, u);
    }
}

// sum over the even L of (+, -, +, -) w_L sum_M c_LM Y_LM.
Real Even_Sum(int nlm, const std::array<Real, Max_Multipoles>& c, const std::array<Real, Max_Multipoles>& Y,
              std::span<const Real> w)
{
    Real s = 0.0f;
    for (int i = 0; i < nlm; ++i) {
        const int L = gaunt::Even_Multipole(i).l;
        // The sign is i^L of the plane wave expansion, real for even L: + for 0, - for 2, + for 4,
        // - for 6. The weights have one entry per even L, so w needs L / 2 + 1 entries up to the
        // highest L.
        const Real sign = (L / 2) % 2 == 0 ? 1.0f : -1.0f;
        s += sign * w[static_cast<std::size_t>(L / 2)] * c[static_cast<std::size_t>(i)] * Y[static_cast<std::size_t>(i)];
    }
    return s;
}

// The radial integrals <j0>, <j2>, ... of a single orbital of order l by the row's radial model v.
void Shell_Radial(Integer pattern, Integer atom, int l, Real zeff, Real Q, Real s2, std::span<Real> jl,
                  std::span<Real> djl)
{
    // For l = 2, v = -4 takes the Slater form with exponent 4, v = 3 the hydrogen form, and v = 0,
    // 1 or 2 the table. The hydrogen form needs v > l, as a principal quantum number does. The
    // table takes s2 and ignores zeff and Q.
    const Integer v = Row_Exponents(atom)[1];
    if (v < 0) Slater_Radial_Integrals(-v, 2 * l, zeff, Q, jl, djl);
    else if (v > l) Hydrogen_Radial_Integrals(v, l, 2 * l, zeff, Q, jl, djl);
    else Tabulated_Radial_Integrals(pattern, -Job().Scattering.Atom_Mag_Species(atom, pattern), s2, jl, djl);
}

// The p, d and f orbitals: n terms of order l, Gaunt table G.
void Shell_Form_Factor(Integer pattern, Integer atom, Real s2, const V3& u, Real& fr, Real& fi,
                       Atom_Derivatives* dr, Atom_Derivatives* di, int l, int n, const double* G)
{
    const Real Q = Scattering_Vector_Length(s2);
    Orbital o;
    if (!Read_Orbital(atom, n, o)) return Zero_Norm(fr, fi, dr, di);
    const int nlm = gaunt::Even_Multipole_Count(2 * l);
    Multipoles c;
    Shell_Multipoles(o, 0, n, G, nlm, c);
    // The slot after the last phase: 25 for p, 29 for d and 33 for f.
    const Integer zslot = 2 * n + 19;
    std::array<Real, 4> jl{}, djl{};
    // One integral per even order 0, 2, ..., 2l.
    const std::size_t nj = static_cast<std::size_t>(l + 1);
    Shell_Radial(pattern, atom, l, Par(atom, zslot), Q, s2, std::span(jl.data(), nj), std::span(djl.data(), nj));
    std::array<Real, Max_Multipoles> Y{};
    Even_Harmonics(nlm, u, Y);
    const Real B = Even_Sum(nlm, c.C, Y, jl);
    const Real occ = Par(atom, 19);
    fr = Four_Pi_Times(occ * B);
    // A single shell has only even multipoles, so the form factor is real. di is not written below
    // either; the caller has to clear it, along with the slots of dr that are not set here.
    fi = 0.0f;
    if (!dr || !di) return;
    (*dr)[18] = Four_Pi_Times(B);
    std::array<Real, Max_Terms> dB_da{};
    for (int k = 0; k < n; ++k) {
        const std::size_t K = static_cast<std::size_t>(k);
        // B is linear in the C_LM, so putting a row of derivatives in place of C gives the
        // derivative of B. The phase derivative also takes Deg, because the parameter is in
        // degrees.
        dB_da[K] = Even_Sum(nlm, c.dC_da[K], Y, jl);
        if (k > 0) (*dr)[static_cast<std::size_t>(Phase_Slot(k) - 1)] = Four_Pi_Times(occ * Even_Sum(nlm, c.dC_dphi[K], Y, jl) * Deg);
    }
    // The sums above are by the normalised a_k, while the refined parameters are the raw
    // coefficients.
    const auto dB_dA = Through_Norm(o, dB_da);
    for (int j = 0; j < n; ++j)
        (*dr)[static_cast<std::size_t>(Coef_Slot(j) - 1)] = Four_Pi_Times(occ * dB_dA[static_cast<std::size_t>(j)]);
    (*dr)[static_cast<std::size_t>(zslot - 1)] = Four_Pi_Times(occ * Even_Sum(nlm, c.C, Y, djl));
}

}  // namespace

void Jl_Form_Factor(Integer pattern, Integer entry, Integer atom, Real s2, Real& f, Real& fi, Atom_Derivatives* df,
                    Atom_Derivatives* dfi)
{
    std::array<Real, 4> jl{}, djl{};
    Tabulated_Radial_Integrals(pattern, entry, s2, jl, djl);
    Real sum = 0.0f;
    for (int i = 0; i < 4; ++i) sum += Par(atom, 19 + i) * jl[static_cast<std::size_t>(i)];
    // The scale is applied here, whereas the orbital models get it in Multipole_Form_Factor. The
    // derivatives below carry the same factor.
    f = Multipole_Form_Factor_Scale * sum;
    fi = 0.0f;
    if (df) {
        df->fill(0.0f);
        // f is linear in slots 19 to 22, so each derivative is simply its <j_L>. Parameters with
        // number 0 keep the zero from the fill.
        for (int i = 0; i < 4; ++i)
            if (Job().Atoms.Atom_Par_Number(atom, 19 + i) != 0)
                (*df)[static_cast<std::size_t>(18 + i)] = Multipole_Form_Factor_Scale * jl[static_cast<std::size_t>(i)];
    }
    if (dfi) dfi->fill(0.0f);
}

void P_Orbital_Form_Factor(Integer pattern, Integer atom, Real s2, const V3& u, Real& fr, Real& fi,
                           Atom_Derivatives* dr, Atom_Derivatives* di)
{
    // Order l = 1 with its 2l + 1 = 3 terms. The table is passed as a flat pointer, so its
    // dimensions must match the strides used in Shell_Multipoles.
    Shell_Form_Factor(pattern, atom, s2, u, fr, fi, dr, di, 1, 3, &gaunt::P_Shell_Gaunt[0][0][0]);
}

void D_Orbital_Form_Factor(Integer pattern, Integer atom, Real s2, const V3& u, Real& fr, Real& fi,
                           Atom_Derivatives* dr, Atom_Derivatives* di)
{
    Shell_Form_Factor(pattern, atom, s2, u, fr, fi, dr, di, 2, 5, &gaunt::D_Shell_Gaunt[0][0][0]);
}

void F_Orbital_Form_Factor(Integer pattern, Integer atom, Real s2, const V3& u, Real& fr, Real& fi,
                           Atom_Derivatives* dr, Atom_Derivatives* di)
{
    Shell_Form_Factor(pattern, atom, s2, u, fr, fi, dr, di, 3, 7, &gaunt::F_Shell_Gaunt[0][0][0]);
}

// Terms 0 to 2 are the p orbital and term 3 is the s orbital, all four sharing one norm. The p and
// s densities give the real part, their overlap the imaginary part. Slots 27 and 28 hold the
// radial parameters of p and s.
void Sp_Hybrid_Form_Factor(Integer atom, Real s2, const V3& u, Real& fr, Real& fi, Atom_Derivatives* dr,
                           Atom_Derivatives* di)
{
    const Real Q = Scattering_Vector_Length(s2);
    Orbital o;
    if (!Read_Orbital(atom, 4, o)) return Zero_Norm(fr, fi, dr, di);
    Multipoles cp;  // the p part: monopole and quadrupoles
    Shell_Multipoles(o, 0, 3, &gaunt::P_Shell_Gaunt[0][0][0], 6, cp);
    const auto e = Row_Exponents(atom);
    const Integer np = std::abs(e[0]), ns = std::abs(e[1]);
    // The sign of the third exponent alone picks the radial form; the signs of the first two are
    // dropped by abs.
    const bool slater = e[2] < 0;
    const Real zp = Par(atom, 27), zs = Par(atom, 28);
    std::array<Real, 2> jp{}, djp{};
    std::array<Real, 1> js{}, djs{};
    Real j1 = 0.0f, dj1_p = 0.0f, dj1_s = 0.0f;  // the s-p overlap <j1>
    if (slater) {
        Slater_Radial_Integrals(np, 2, zp, Q, jp, djp);
        Slater_Radial_Integrals(ns, 0, zs, Q, js, djs);
        // Normalises r^n exp(-z r): the integral of r^(2n+2) exp(-2 z r) is (2n+2)! / (2z)^(2n+3),
        // and N is the inverse square root of it. For n = 1 and z = 1, N = 2^2.5 / sqrt(24) =
        // 1.155.
        auto N = [](Integer n, Real z) {
            return static_cast<Real>(std::pow(2.0 * z, n + 1.5) / std::sqrt(static_cast<double>(Factorial_Real(2 * n + 2))));
        };
        const Real NN = N(np, zp) * N(ns, zs);
        const Real t1 = hm::Slater_Bessel_Transform(np + ns, 1, zp + zs, Q);
        // Differentiating exp(-z r) brings down -r, hence the transform with the power raised by
        // one. The other part of the derivative comes from N, which goes as z^(n + 1.5). For a z
        // near zero the division is skipped and the derivative stays 0.
        const Real t2 = hm::Slater_Bessel_Transform(np + ns + 1, 1, zp + zs, Q);
        j1 = NN * t1;
        if (zp > 1.0e-4f) dj1_p = (static_cast<Real>(np) + 1.5f) * j1 / zp - NN * t2;
        if (zs > 1.0e-4f) dj1_s = (static_cast<Real>(ns) + 1.5f) * j1 / zs - NN * t2;
    } else {
        Hydrogen_Radial_Integrals(np, 1, 2, zp, Q, jp, djp);
        Hydrogen_Radial_Integrals(ns, 0, 0, zs, Q, js, djs);
        std::array<Real, 1> j{};
        std::array<Real, 2> dj{};
        Hydrogen_Pair_Radial_Integral(ns, zp, zs, Q, j, dj);
        j1 = j[0], dj1_p = dj[0], dj1_s = dj[1];
    }
    std::array<Real, Max_Multipoles> Y{};
    Even_Harmonics(6, u, Y);
    std::array<Real, 3> Y1{};
    // Columns 0, 1, 2 are M = -1, 0, 1, the order the overlap table is read in below. A negative M
    // is passed as its absolute value with parity -1.
    for (int M = -1; M <= 1; ++M) Y1[static_cast<std::size_t>(M + 1)] = hm::Real_Spherical_Harmonic(1, M < 0 ? 1 : M, M < 0 ? -1 : 1, u);
    const Real a4 = o.a[3], phi4 = o.phi[3];
    const Real Gs = static_cast<Real>(gaunt::S_Monopole_Gaunt);
    // Dipoles of the overlap: C_1M = 2 sum_k a_k a4 cos(phi_k - phi4) G(k, s, 1M).
    Real S1 = 0.0f;
    std::array<Real, 4> dS1_da{}, dS1_dphi{};
    for (int k = 0; k < 3; ++k) {
        const std::size_t K = static_cast<std::size_t>(k);
        const Real d = o.phi[K] - phi4, cs = std::cos(d), sn = std::sin(d);
        Real g = 0.0f;
        for (int M = 0; M < 3; ++M) g += static_cast<Real>(gaunt::SP_Overlap_Gaunt[k][M]) * Y1[static_cast<std::size_t>(M)];
        S1 += 2.0f * o.a[K] * a4 * cs * g;
        dS1_da[K] += 2.0f * a4 * cs * g;
        // a4 is in all three products, so its derivative gathers a share from every k, as does the
        // derivative by phi4. The latter has the opposite sign to that by phi_k because only the
        // phase difference counts.
        dS1_da[3] += 2.0f * o.a[K] * cs * g;
        dS1_dphi[K] -= 2.0f * o.a[K] * a4 * sn * g;
        dS1_dphi[3] += 2.0f * o.a[K] * a4 * sn * g;
    }
    const std::array<Real, 2> wp{jp[0], jp[1]};
    // The s density is spherical and adds to the monopole Y[0] alone. The overlap has L = 1, where
    // i^L is imaginary, so it goes into Bi.
    const Real Br = Even_Sum(6, cp.C, Y, wp) + js[0] * a4 * a4 * Gs * Y[0];
    const Real Bi = j1 * S1;
    const Real occ = Par(atom, 19);
    fr = Four_Pi_Times(occ * Br);
    fi = Four_Pi_Times(occ * Bi);
    if (!dr || !di) return;
    (*dr)[18] = Four_Pi_Times(Br);
    (*di)[18] = Four_Pi_Times(Bi);
    std::array<Real, Max_Terms> dBr_da{}, dBi_da{};
    for (int k = 0; k < 4; ++k) {
        const std::size_t K = static_cast<std::size_t>(k);
        dBr_da[K] = k < 3 ? Even_Sum(6, cp.dC_da[K], Y, wp) : js[0] * 2.0f * a4 * Gs * Y[0];
        dBi_da[K] = j1 * dS1_da[K];
        if (k > 0) {
            const std::size_t slot = static_cast<std::size_t>(Phase_Slot(k) - 1);
            // The s phase cancels in a4 * a4, so it acts on the imaginary part only.
            const Real dBr = k < 3 ? Even_Sum(6, cp.dC_dphi[K], Y, wp) : 0.0f;
            (*dr)[slot] = Four_Pi_Times(occ * dBr * Deg);
            (*di)[slot] = Four_Pi_Times(occ * j1 * dS1_dphi[K] * Deg);
        }
    }
    const auto dBr_dA = Through_Norm(o, dBr_da), dBi_dA = Through_Norm(o, dBi_da);
    for (int j = 0; j < 4; ++j) {
        const std::size_t slot = static_cast<std::size_t>(Coef_Slot(j) - 1), J = static_cast<std::size_t>(j);
        (*dr)[slot] = Four_Pi_Times(occ * dBr_dA[J]);
        (*di)[slot] = Four_Pi_Times(occ * dBi_dA[J]);
    }
    // The p radial parameter moves the p integrals and the overlap; the s one moves the s monopole
    // and the overlap. That is why slots 27 and 28 each have a real and an imaginary derivative.
    const std::array<Real, 2> dwp{djp[0], djp[1]};
    (*dr)[26] = Four_Pi_Times(occ * Even_Sum(6, cp.C, Y, dwp));
    (*di)[26] = Four_Pi_Times(occ * dj1_p * S1);
    (*dr)[27] = Four_Pi_Times(occ * djs[0] * a4 * a4 * Gs * Y[0]);
    (*di)[27] = Four_Pi_Times(occ * dj1_s * S1);
}

// Here slot 19 is a population, not an overall occupation, and there are no phases or norm: the
// result is linear in the populations. Six independent terms are summed, each with its own
// exponent.
void Slater_Multipole_Form_Factor(Integer atom, Real s2, const V3& u, Real& fr, Real& fi, Atom_Derivatives* dr,
                                  Atom_Derivatives* di)
{
    fr = fi = 0.0f;
    const bool deriv = dr && di;
    // The terms below add into these slots, so they start from zero even when this function is
    // called directly.
    if (dr)
        for (int k = 19; k <= 50; ++k) (*dr)[static_cast<std::size_t>(k - 1)] = 0.0f;
    if (di)
        for (int k = 19; k <= 50; ++k) (*di)[static_cast<std::size_t>(k - 1)] = 0.0f;
    const Real Q = Scattering_Vector_Length(s2);
    const auto e = Row_Exponents(atom);
    // The terms in their order: l, first population slot, exponent slot, power, real or imaginary part, sign.
    struct Term {
        int l;
        Integer first, zslot, n;
        bool imaginary;
        Real sign;
    };
    // Each term owns 2l + 1 population slots followed by its exponent, so l = 2 has 27 to 31 and
    // then 32. The signs and parts are i^L: 1, i, -1, -i, 1 for l = 0 to 4. Changing a slot here
    // means keeping the ranges from overlapping.
    const Term terms[] = {{4, 41, 50, e[5], false, 1.0f}, {3, 33, 40, e[4], true, -1.0f}, {2, 27, 32, e[3], false, -1.0f},
                          {1, 23, 26, e[2], true, 1.0f},  {0, 21, 22, e[1], false, 1.0f}, {0, 19, 20, e[0], false, 1.0f}};
    for (const Term& t : terms) {
        const Real zeta = Par(atom, t.zslot) / Bohr_Radius;
        // Written as a negation so that a NaN is skipped too. A skipped term adds nothing to the
        // value or the derivatives.
        if (!(zeta > 0.0f)) continue;
        // Makes the integral of r^(n+2) exp(-zeta r) equal to 1; for n = 0 the factor is zeta^3 /
        // 2.
        const Real norm = static_cast<Real>(std::pow(static_cast<double>(zeta), t.n + 3)) / Factorial_Real(t.n + 2);
        const Real j = norm * hm::Slater_Bessel_Transform(t.n, t.l, zeta, Q);
        // The derivative by zeta: the first part from zeta^(n+3) in the norm, the second from the
        // exponential, which raises the power by one.
        const Real D = deriv ? static_cast<Real>(t.n + 3) / zeta * j - norm * hm::Slater_Bessel_Transform(t.n + 1, t.l, zeta, Q)
                             : 0.0f;
        Real S = 0.0f;
        std::array<Real, 9> d{};
        for (int M = -t.l; M <= t.l; ++M) {
            const std::size_t i = static_cast<std::size_t>(M + t.l);
            d[i] = hm::Density_Spherical_Harmonic(t.l, M < 0 ? -M : M, M < 0 ? -1 : 1, u);
            S += Par(atom, t.first + M + t.l) * d[i];
        }
        Real& f = t.imaginary ? fi : fr;
        f += t.sign * j * S;
        if (!deriv) continue;
        Atom_Derivatives& a = t.imaginary ? *di : *dr;
        for (int i = 0; i <= 2 * t.l; ++i)
            a[static_cast<std::size_t>(t.first + i - 1)] += t.sign * j * d[static_cast<std::size_t>(i)];
        // The parameter was divided by Bohr_Radius to get zeta, so the chain rule divides once
        // more.
        a[static_cast<std::size_t>(t.zslot - 1)] += t.sign * S * D / Bohr_Radius;
    }
    fr = Four_Pi_Times(fr);
    fi = Four_Pi_Times(fi);
    if (!deriv) return;
    for (int k = 19; k <= 50; ++k) {
        (*dr)[static_cast<std::size_t>(k - 1)] = Four_Pi_Times((*dr)[static_cast<std::size_t>(k - 1)]);
        (*di)[static_cast<std::size_t>(k - 1)] = Four_Pi_Times((*di)[static_cast<std::size_t>(k - 1)]);
    }
}

bool Is_Orbital_Model_Type(const Text<4>& typ)
{
    return typ == "DIPO" || typ == "QUAD" || typ == "HXAP" || typ == "OCTU" || typ == "DISP" || typ == "MULT";
}

void Multipole_Form_Factor(Integer pattern, Integer atom, Real s2, const V3& u, Real& fr, Real& fi,
                           Atom_Derivatives* dr, Atom_Derivatives* di)
{
    // The models fill just their own slots, and the single-shell ones never write di, so both
    // arrays are cleared here first.
    if (dr) dr->fill(0.0f);
    if (di) di->fill(0.0f);
    // The models get both arrays or neither. With only one supplied, that one comes back as zeros.
    Atom_Derivatives* mr = dr && di ? dr : nullptr;
    Atom_Derivatives* mi = dr && di ? di : nullptr;
    const Text<4>& typ = Job().Atoms.Typ(atom);
    bool model = true;
    if (typ == "DIPO") P_Orbital_Form_Factor(pattern, atom, s2, u, fr, fi, mr, mi);
    else if (typ == "QUAD") D_Orbital_Form_Factor(pattern, atom, s2, u, fr, fi, mr, mi);
    else if (typ == "HXAP") F_Orbital_Form_Factor(pattern, atom, s2, u, fr, fi, mr, mi);
    else if (typ == "DISP") Sp_Hybrid_Form_Factor(atom, s2, u, fr, fi, mr, mi);
    else if (typ == "MULT") Slater_Multipole_Form_Factor(atom, s2, u, fr, fi, mr, mi);
    else model = false;
    // The models fill derivatives without asking whether a parameter is refined; in slots 19 to
    // 32, those with number 0 are zeroed here.
    if (model)
        for (Integer k = 19; k <= 32; ++k)
            if (Job().Atoms.Atom_Par_Number(atom, k) == 0) {
                if (dr) (*dr)[static_cast<std::size_t>(k - 1)] = 0.0f;
                if (di) (*di)[static_cast<std::size_t>(k - 1)] = 0.0f;
            }
    fr *= Multipole_Form_Factor_Scale;
    fi *= Multipole_Form_Factor_Scale;
    // The derivatives take the same factor as fr and fi, or they would no longer match the value
    // being refined.
    if (dr)
        for (Real& v : *dr) v *= Multipole_Form_Factor_Scale;
    if (di)
        for (Real& v : *di) v *= Multipole_Form_Factor_Scale;
}

}  // namespace bremtok::engine
