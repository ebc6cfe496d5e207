// Role factors of the Thompson-Cox-Hastings and pseudo-Voigt paths and their distribution onto DERIV.
#include "refinement/engine/cycle/profile_derivatives.h"

#include <cmath>
#include <cstring>

#include "refinement/engine/job/irefs.h"
#include "refinement/engine/peak_shapes/float_lanes.h"
#include "refinement/engine/peak_shapes/pseudo_voigt.h"

namespace bremtok::engine {

namespace {

using R = Param_Role;

// The asymmetry factor and the profile's derivatives at the point as the profile-argument block
// holds them, for the pairs that evaluate their peaks themselves.
Peak_Point Point_From_Block(Integer n, Integer k, Integer s, Real omega)
{
    const Job_Model& m = Job();
    const Profile_Arguments& a = m.Profile_Args;
    CW_Peak_Shape shape;
    shape.asym_on = static_cast<bool>(a.Prof_Asym_On);
    shape.H = a.Prof_H;
    shape.tan_theta = m.Refined.TANN(s);
    shape.tan_2theta = m.Refined.TANN2(s);
    const Integer p = Irefs_Phase(m.Reflections.IREFS(k, n));
    const Integer slots[4] = {14, 35, 36, 37};
    // The slot order puts Asym1 to Asym4 into asym[0] to asym[3]; the slots themselves are not
    // consecutive.
    for (int j = 0; j < 4; ++j) shape.asym[j] = m.Phase_Params.Phase_Par(p, slots[j], n);
    return Block_Peak_Point(a, omega, a.Prof_H, CW_Asymmetry(shape, a.Prof_Delta));
}

// Adds one point to DERIV in two passes: every parameter first takes the factor of its table role,
// then the parameters of a special reflection are corrected to their own role. Row s of the ring
// must hold the derivatives of reflection k.
void Distribute_From_Ring(Integer n, Integer k, Integer s, Integer K, Real coef, const Role_Factors& g)
{
    Job_Model& m = Job();
    const Integer npar = m.Flags.N_Refined_Params;
    const Integer p = Irefs_Phase(m.Reflections.IREFS(k, n));
    const Param_Role_Table& table = Parameter_Roles(p, n);
    const bool asym_on = static_cast<bool>(m.Profile_Args.Prof_Asym_On);
    const std::vector<Param_Role>& roles = asym_on ? table.Asym_On : table.Asym_Off;
    // A phase whose table was not built has empty role lists; leaving here keeps the loop from
    // reading past their end.
    if (static_cast<Integer>(roles.size()) < npar) return;
    auto& D = m.Refined.DERIV;
    const auto& ring = m.Refined.DERSTO;
    for (Integer q = 1; q <= npar; ++q) D(q) += ring(s, q) * coef * g[static_cast<std::size_t>(roles[q - 1])];
    if (K <= 0) return;
    const Special_Roles sp = Special_Reflection_Roles(table, p, n, K, asym_on);
    for (int j = 0; j < 5; ++j) {
        const Integer q = sp.Param[static_cast<std::size_t>(j)];
        if (q < 1) continue;
        const Real was = g[static_cast<std::size_t>(roles[q - 1])];
        // The loop above has already added the table role's factor, so only the difference goes
        // in. With ring times coef = 3, a table factor of 2 and a special factor of 5, the sum is
        // 6 + 9 = 15, the special factor's full share.
        D(q) += ring(s, q) * coef * (g[static_cast<std::size_t>(sp.Role[static_cast<std::size_t>(j)])] - was);
    }
}

}  // namespace

Peak_Point Block_Peak_Point(const Profile_Arguments& a, Real omega, Real H, const Asymmetry_Terms& asym)
{
    Peak_Point pt;
    pt.omega = omega;
    pt.d_pos = a.Prof_dPos;
    pt.d_h = a.Prof_dH;
    pt.d_eta = a.Prof_dEta;
    pt.d_sl = a.Prof_dSL;
    pt.d_dl = a.Prof_dDL;
    pt.H = H;
    pt.asym = asym;
    return pt;
}

namespace {

// When the asymmetry is floored both paths are zero, and the position and width factors reduce to
// the asymmetry factor times the profile's derivative.
Asymmetry_Paths<Real> Paths_Of(const Peak_Point& pt)
{
    const Asymmetry_Terms& a = pt.asym;
    return Asymmetry_Paths_Of(a.floored, a.dA_dz, a.z, pt.H);
}

}  // namespace

// Product rule on Omega times a: the first term moves the profile at constant asymmetry, the
// second moves the asymmetry at constant profile.
Real Position_Factor(const Peak_Point& pt) { return pt.asym.a * pt.d_pos + pt.omega * Paths_Of(pt).da_pos; }

Real Width_Factor(const Peak_Point& pt) { return pt.asym.a * pt.d_h + pt.omega * Paths_Of(pt).da_h; }

TCH_Strain TCH_Strain_Of(const TCH_Peak_Widths& w, Real xi)
{
    const Real ds = std::sqrt(std::abs(w.S)), t = w.t;
    // Derivative of sqrt|S| by S, with the sign of S: 0.25 for S = 4 and -0.25 for S = -4. At S =
    // 0 it would be infinite, so it is set to 0 and the Lorentzian path of the strain drops out.
    const Real dsqrt = ds > 0.0f ? (w.S >= 0.0f ? 0.5f : -0.5f) / ds : 0.0f;
    TCH_Strain s;
    s.cs1 = (1.0f - xi) * (1.0f - xi) * t * t;
    s.cs2 = xi * t * dsqrt;
    // cl1 and cl2 are the derivatives of HG^2 and HL by xi, as cs1 and cs2 are those by S. For xi
    // = 0.5, S = 4 and t = 0.5, cs1 = cs2 = 0.0625, cl1 = -1 and cl2 = 1.
    s.cl1 = -2.0f * (1.0f - xi) * w.S * t * t;
    s.cl2 = ds * t;
    // TCH_Factors_Of divides by HG, so this flag also guards that division; the negated test
    // catches a NaN width too.
    s.hg_zero = w.HG_fixed || !(w.HG > 0.0f);
    return s;
}

Role_Factors TCH_Role_Factors(const Peak_Point& pt, const TCH_Peak_Widths& w)
{
    // Roles that this path does not set, such as Eta and the right-hand widths, keep the factor 0.
    Role_Factors g{};
    const Asymmetry_Terms& a = pt.asym;
    const Asymmetry_Paths<Real> ap = Paths_Of(pt);
    const TCH_Factors<Real> q = TCH_Factors_Of(TCH_Strain_Of(w, w.xi), w, pt.omega, a.a, pt.d_pos, pt.d_h, pt.d_eta,
                                               pt.d_sl, pt.d_dl, ap.da_h, ap.da_pos);
    Factor(g, R::Intensity) = q.intensity;
    Factor(g, R::Width_UVW) = Factor(g, R::Width_Lam2) = Factor(g, R::G_Size) = q.gHG;
    Factor(g, R::Strain) = q.strain;
    Factor(g, R::X_Tan) = Factor(g, R::Y_Cos) = Factor(g, R::Size) = q.gHL;
    Factor(g, R::Lor_Str) = q.lor_str;
    // Cell and Wavelength receive the position term alone here. Apply_Angle_Chain overwrites both
    // from the single-path factors, so it has to run after this function.
    Factor(g, R::Cell) = Factor(g, R::Wavelength) = Factor(g, R::Position) = q.position;
    Factor(g, R::Param_41) = q.p41;
    Factor(g, R::Param_42) = q.p42;
    Factor(g, R::Asym_Fa) = Asymmetry_Factor_Of(a.floored, pt.omega, a.Fa);
    Factor(g, R::Asym_Fb) = Asymmetry_Factor_Of(a.floored, pt.omega, a.Fb);
    return g;
}

Role_Factors PV_Role_Factors(const Peak_Point& pt, Real lor_str, bool H_fixed)
{
    Role_Factors g{};
    const Asymmetry_Terms& a = pt.asym;
    const Real dEta = a.a * pt.d_eta;
    // The width roles act on H^2, hence the division by 2H. H also moves eta through LorStr, which
    // adds the second term: a width factor of 0.3, LorStr 0.1, dEta 1 and H = 0.2 give 0.4 / 0.4 =
    // 1.
    const Real gH2 = H_fixed || !(pt.H > 0.0f) ? 0.0f : (Width_Factor(pt) + lor_str * dEta) / (2.0f * pt.H);
    Factor(g, R::Intensity) = pt.omega * a.a;
    Factor(g, R::Width_UVW) = Factor(g, R::Width_Lam2) = Factor(g, R::G_Size) = Factor(g, R::Strain) = gH2;
    // These three roles all act on eta; what distinguishes the parameters is in their stored
    // derivatives, so one factor serves them.
    Factor(g, R::Eta) = Factor(g, R::X_Tan) = Factor(g, R::Lor_Str) = dEta;
    Factor(g, R::Cell) = Factor(g, R::Wavelength) = Factor(g, R::Position) = Position_Factor(pt);
    Factor(g, R::Param_41) = a.a * pt.d_sl;
    Factor(g, R::Param_42) = a.a * pt.d_dl;
    Factor(g, R::Asym_Fa) = Asymmetry_Factor_Of(a.floored, pt.omega, a.Fa);
    Factor(g, R::Asym_Fb) = Asymmetry_Factor_Of(a.floored, pt.omega, a.Fb);
    return g;
}

void Reflection_Role_Entries(const Param_Role_Table& table, bool asym_on, const Special_Roles* special,
                             std::span<const Real> stored, std::vector<Role_Entry>& out)
{
    out.clear();
    const std::vector<Param_Role>& roles = asym_on ? table.Asym_On : table.Asym_Off;
    const std::size_t n = std::min(roles.size(), stored.size());
    // Intensity roles need no entry, because Distribute_Role_Factors gives the intensity factor to
    // every parameter; a zero derivative would add nothing.
    for (std::size_t i = 0; i < n; ++i)
        if (roles[i] != R::Intensity && stored[i] != 0.0f) out.push_back({static_cast<Integer>(i + 1), roles[i]});
    if (special == nullptr) return;
    for (int j = 0; j < 5; ++j) {
        const Integer q = special->Param[static_cast<std::size_t>(j)];
        if (q < 1 || static_cast<std::size_t>(q) > n || stored[static_cast<std::size_t>(q - 1)] == 0.0f) continue;
        const Param_Role role = special->Role[static_cast<std::size_t>(j)];
        bool found = false;
        // An existing entry is changed in place, since a second entry for the same q would
        // subtract the intensity factor twice in Add_Role_Term. None is found when the table role
        // is Intensity, and the parameter is then appended.
        for (Role_Entry& e : out)
            if (e.q == q) {
                e.role = role;
                found = true;
            }
        if (!found) out.push_back({q, role});
    }
}

void Distribute_Role_Factors(std::span<const Real> stored, const Real* g, std::span<const Role_Entry> entries,
                             Real* deriv)
{
    using namespace lanes;
    // Param_Role::Intensity is 0, so the first factor is the intensity one; the enum order must
    // keep it there.
    const Real g0 = g[0];
    const std::size_t n = stored.size();
    const Real* d = stored.data();
    // Eight at a time (each element its own product and sum, as the scalar tail does).
    std::size_t i = 0;
    // Whole groups only, so no load or store passes the end: 19 parameters take two groups of
    // eight and leave three to the scalar loop.
    for (; i + Lanes <= n; i += Lanes) {
        const V8 v = Add_Intensity_Term(Load8(deriv + i), Load8(d + i), g0);
        std::memcpy(deriv + i, &v, sizeof v);
    }
    for (; i < n; ++i) deriv[i] = Add_Intensity_Term(deriv[i], d[i], g0);
    // Replaces the intensity factor by the role's own. The entries must come from the same stored
    // vector, as q is not checked against its size here.
    for (const Role_Entry& e : entries) {
        const std::size_t i = static_cast<std::size_t>(e.q - 1);
        deriv[i] = Add_Role_Term(deriv[i], d[i], g[static_cast<std::size_t>(e.role)], g0);
    }
}

void Distribute_Derivs_TCH(Integer n, Integer k, Integer s, Integer K, Real c, Real Omega, Real Af)
{
    const Real v = Omega * Af;
    // Below this limit the division c / v would blow up; the negated form also skips a NaN.
    if (!(v > 1.0e-10f)) return;
    const Job_Model& m = Job();
    const Peak_Point pt = Point_From_Block(n, k, s, Omega);
    TCH_Peak_Widths w;
    w.HG = m.Reflections.HALFG(k, n);
    w.HL = m.Reflections.HALFL(k, n);
    // A width at the repair value counts as fixed, which zeroes its factor and keeps parameters
    // from being driven by a width they no longer control.
    w.HG_fixed = !(w.HG > 1.0e-10f);
    w.HL_fixed = !(w.HL > 1.0e-10f);
    TCH_Derivatives(w.HG, w.HL, pt.H, w.dH_dHG, w.dH_dHL, w.deta_dHG, w.deta_dHL);
    w.t = m.Refined.TANN(s);
    w.S = m.Refined.HSS(s) * m.Refined.HSS(s);  // the ring keeps sqrt|S|: S taken as positive
    w.xi = m.Phase_Params.Phase_Par(Irefs_Phase(m.Reflections.IREFS(k, n)), 33, n);
    // c already contains Omega Af, and so do the role factors through Omega a; dividing by v keeps
    // it from entering twice.
    Distribute_From_Ring(n, k, s, K, c / v, TCH_Role_Factors(pt, w));
}

void Distribute_Derivs_PV(Integer n, Integer k, Integer s, Integer K, Real c, Real Omega, Real Af)
{
    const Real v = Omega * Af;
    if (!(v > 1.0e-10f)) return;
    const Job_Model& m = Job();
    const Peak_Point pt = Point_From_Block(n, k, s, Omega);
    const Real xi = m.Phase_Params.Phase_Par(Irefs_Phase(m.Reflections.IREFS(k, n)), 33, n);
    // An H at or below 1e-10 is passed as fixed, so the width roles get 0 instead of a division by
    // a vanishing 2H.
    Distribute_From_Ring(n, k, s, K, c / v, PV_Role_Factors(pt, xi, !(pt.H > 1.0e-10f)));
}

}  // namespace bremtok::engine
