// The profile-parameter derivatives of one peak at one point: the derivative of the peak's
// contribution by the quantity each parameter role stands for, and their distribution onto the
// derivative vector through the stored per-reflection derivatives.
//
// Convention of the per-reflection vector: entry q is the integrated intensity (or I times any
// common factor) times the derivative by parameter q of the one peak quantity its role acts on:
// the intensity itself, the position, HG^2 (Gaussian variance; H^2 of the pseudo-Voigt and of
// the single-width shapes), HL, the strain variance S, LorStr, eta, S_L, D_L, an asymmetry
// parameter, the right-hand H^2 or eta, or the three-peak arguments. The factor of the role at
// the point is then d(Omega a)/d(quantity), Omega the profile and a the asymmetry factor, so that
// the sum is the derivative of the contribution itself.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/parameter_roles.h"

// Its templates also run on eight lanes, in registers of inline code only: the ABI note does not
// apply.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace bremtok::engine {

inline constexpr int N_Param_Roles = static_cast<int>(Param_Role::Conversion) + 1;

// d(Omega a)/d(quantity) of each role; entry Intensity is Omega a itself.
using Role_Factors = std::array<Real, N_Param_Roles>;

// The roles of the constant-wavelength tables come first: the pair keeps only these per window
// point, so that the points read no more memory than they use.
inline constexpr int N_CW_Roles = static_cast<int>(Param_Role::Wavelength) + 1;
using CW_Role_Factors = std::array<Real, N_CW_Roles>;

inline Real& Factor(Role_Factors& g, Param_Role r) { return g[static_cast<std::size_t>(r)]; }

// The profile at the point with its derivatives by position, total FWHM, eta, S_L and D_L, and the
// asymmetry factor there.
struct Peak_Point {
    Real omega = 0.0f, d_pos = 0.0f, d_h = 0.0f, d_eta = 0.0f, d_sl = 0.0f, d_dl = 0.0f;
    Real H = 0.0f;
    Asymmetry_Terms asym;
};

// The profile's derivatives as its evaluation left them in the profile-argument block.
Peak_Point Block_Peak_Point(const Profile_Arguments& a, Real omega, Real H, const Asymmetry_Terms& asym);

// The two widths of a Thompson-Cox-Hastings peak with the partial derivatives of (H, eta) by them
// and the strain terms (t = tan theta or the energy term, S the strain variance, xi = LorStr).
// A width repaired to 1e-10 no longer depends on its parameters.
struct TCH_Peak_Widths {
    Real HG = 0.0f, HL = 0.0f;
    Real dH_dHG = 0.0f, dH_dHL = 0.0f, deta_dHG = 0.0f, deta_dHL = 0.0f;
    bool HG_fixed = false, HL_fixed = false;
    Real t = 0.0f, S = 0.0f, xi = 0.0f;
};

// The asymmetry's parts of the width and position paths, and its factor omega F of the Fa or Fb
// role (each 0 where the asymmetry is floored), at one point or eight lanes (T = Real or V8, the
// condition bool or I8). Their divisions by the peak's constants are products with the reciprocals,
// one division a window in the lanes.
template <class T>
struct Asymmetry_Paths {
    T da_h, da_pos;
};
template <class M, class T>
[[gnu::always_inline]] inline Asymmetry_Paths<T> Asymmetry_Paths_Of(M floored, T dz, T z, Real H)
{
    const Real inv_H = 1.0f / H;
    return {floored ? T{} : dz * z * inv_H, floored ? T{} : dz * inv_H};
}
template <class M, class T>
[[gnu::always_inline]] inline T Asymmetry_Factor_Of(M floored, T omega, T F)
{
    return floored ? T{} : omega * F;
}

// The position and the width terms of the asymmetry factor: d(Omega a)/d pos and / dH from the
// profile's own derivatives and a's.
Real Position_Factor(const Peak_Point& pt);
Real Width_Factor(const Peak_Point& pt);

// The strain coefficients of the Thompson-Cox-Hastings factors, each the product the factor
// forms: S enters HG^2 as (1 - xi)^2 S t^2 and HL as xi sqrt|S| t.
struct TCH_Strain {
    Real cs1 = 0.0f, cs2 = 0.0f, cl1 = 0.0f, cl2 = 0.0f;
    bool hg_zero = false;  // gHG is 0: HG fixed or not positive
};
TCH_Strain TCH_Strain_Of(const TCH_Peak_Widths& w, Real xi);

// The Thompson-Cox-Hastings factors at one point or eight lanes (T = Real or V8) from the
// profile's derivatives, its asymmetry factor aa and the asymmetry's parts of the width and
// position paths: TCH_Role_Factors and the cycle's windows compute by these.
template <class T>
struct TCH_Factors {
    T intensity, gHG, gHL, strain, lor_str, position, p41, p42;
};
template <class T>
[[gnu::always_inline]] inline TCH_Factors<T> TCH_Factors_Of(const TCH_Strain& s, const TCH_Peak_Widths& w, T omega,
                                                            T aa, T d_pos, T d_h, T d_eta, T d_sl, T d_dl, T da_h,
                                                            T da_pos)
{
    const T dH = aa * d_h + omega * da_h;
    const T dEta = aa * d_eta;
    const T gHG = s.hg_zero ? T{} : (dH * w.dH_dHG + dEta * w.deta_dHG) * (0.5f / w.HG);
    const T gHL = w.HL_fixed ? T{} : dH * w.dH_dHL + dEta * w.deta_dHL;
    return {omega * aa, gHG, gHL, s.cs1 * gHG + s.cs2 * gHL, s.cl1 * gHG + s.cl2 * gHL, aa * d_pos + omega * da_pos,
            aa * d_sl, aa * d_dl};
}

// The factors of the Thompson-Cox-Hastings path (profile code 7 and the kinds built like it).
Role_Factors TCH_Role_Factors(const Peak_Point& pt, const TCH_Peak_Widths& w);

// The factors of the pseudo-Voigt path (profile code 12): one width H (its square the quantity of
// the width roles), eta = ... + LorStr H.
Role_Factors PV_Role_Factors(const Peak_Point& pt, Real lor_str, bool H_fixed);

// How the peak quantities of one reflection follow its Bragg angle 2theta (in degrees): the
// Cell and Wavelength roles act through all of these paths at once, their stored entry being I
// times d(2theta)/dq. f2 is d ln F^2 / d 2theta at fixed wavelength (the Cell role only), lp
// d ln LP / d 2theta of the intensity-correction factor (both roles); the others are the
// derivatives of the position, HG^2 (H^2 of the single-width shapes), HL, the right-hand H^2,
// eta, the right-hand eta, the asymmetry coefficients of Fa and Fb (as the asymmetry roles take
// them: minus A's coefficients), and the three-peak offset and W- terms (per unit of their
// role's factor).
struct Angle_Chain {
    Real pos = 1.0f, hg2 = 0.0f, hl = 0.0f, hr2 = 0.0f, eta = 0.0f, eta_r = 0.0f;
    Real fa = 0.0f, fb = 0.0f, off4 = 0.0f, wm4 = 0.0f, f2 = 0.0f, lp = 0.0f;
};

// The chain rule's sum over the single-path factors, at one point or eight lanes.
template <class T>
[[gnu::always_inline]] inline T Chain_Sum(const Angle_Chain& c, T pos, T width, T x_tan, T width_right, T eta,
                                          T eta_right, T fa, T fb, T p41, T y_cos)
{
    return c.pos * pos + c.hg2 * width + c.hl * x_tan + c.hr2 * width_right + c.eta * eta + c.eta_r * eta_right +
           c.fa * fa + c.fb * fb + c.off4 * p41 + c.wm4 * y_cos;
}

// Sets the Cell and Wavelength factors of g from its single-path factors by the chain rule.
inline void Apply_Angle_Chain(Role_Factors& g, const Angle_Chain& c)
{
    using R = Param_Role;
    const Real v = Chain_Sum(c, Factor(g, R::Position), Factor(g, R::Width_UVW), Factor(g, R::X_Tan),
                             Factor(g, R::Width_Right), Factor(g, R::Eta), Factor(g, R::Eta_Right),
                             Factor(g, R::Asym_Fa), Factor(g, R::Asym_Fb), Factor(g, R::Param_41), Factor(g, R::Y_Cos));
    Factor(g, R::Wavelength) = v + c.lp * Factor(g, R::Intensity);
    Factor(g, R::Cell) = v + (c.f2 + c.lp) * Factor(g, R::Intensity);
}

// A parameter of one reflection whose role is not the intensity kind (q from 1).
struct Role_Entry {
    Integer q = 0;
    Param_Role role = Param_Role::Intensity;
};

// The parameters of a reflection with a role other than the intensity kind and a stored
// derivative: the table's roles (with the asymmetry rules when asym_on), those of a special
// reflection overriding them.
void Reflection_Role_Entries(const Param_Role_Table& table, bool asym_on, const Special_Roles* special,
                             std::span<const Real> stored, std::vector<Role_Entry>& out);

// The two terms by which a parameter's derivative gathers a point's factor g of its role (g0
// that of the intensity kind), each rounded on its own: d g0 for every parameter, then
// d (g - g0) for those of another role. One parameter or eight lanes (Distribute_Role_Factors).
template <class T, class S>
[[gnu::always_inline]] inline T Add_Intensity_Term(T acc, T d, S g0)
{
    return acc + d * g0;
}
template <class T, class S>
[[gnu::always_inline]] inline T Add_Role_Term(T acc, T d, T g, S g0)
{
    return acc + d * (g - g0);
}

// deriv(q) += stored(q) g[role(q)] for q = 1..size of stored: the intensity factor for all,
// then the entries' own.
void Distribute_Role_Factors(std::span<const Real> stored, const Real* g, std::span<const Role_Entry> entries,
                             Real* deriv);

// For the pairs that form their peaks through the profile-argument block (energy patterns, the
// fast and the pseudo-Voigt calculation modes): DERIV(1..NPAR) += DERSTO(s, q) c / (Omega Af)
// times the factor of q's role, from the block as the profile evaluation at the point left it
// (Prof_dPos, Prof_dH, Prof_dEta, Prof_dSL, Prof_dDL, Prof_Delta, Prof_H, Prof_Asym_On), the
// phase's asymmetry parameters and the ring (TANN, TANN2). k is the reflection (its HALFG and
// HALFL), s its ring row, K its first special slot (0 when it is not special), c the
// contribution factor of the point (it includes Omega Af). Nothing is added when Omega Af is at
// most 1e-10.
void Distribute_Derivs_TCH(Integer n, Integer k, Integer s, Integer K, Real c, Real Omega, Real Af);
void Distribute_Derivs_PV(Integer n, Integer k, Integer s, Integer K, Real c, Real Omega, Real Af);

}  // namespace bremtok::engine
