// One reflection's structure factor and derivatives, over the operator-by-atom kernel.
#include "halvane/annealing/structure_factors/hkl_structure_factor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/annealing/structure_factors/scatterer_factors.h"
#include "halvane/base/fixed_text.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/crystal/structure_factor_kernel.h"

namespace halvane::sfac {

namespace {

namespace k = sf_kernel;

// The summed operators of one reflection: h R and h . t (in cycles).
struct Operator_Rows {
    // Element r of all four vectors belongs to the same operator, and the length of ht is taken as
    // the number of operators.
    std::vector<float> h[3], ht;
};

// Per atom: the scattering factor with the symmetry factor (f), f'' likewise (p), the
// temperature factor Occ exp(-Biso s^2) (t) and exp(-Biso s^2) alone (e).
struct Atom_Factors {
    std::vector<float> f, p, t, e;
    // Zero is the working default: with an unknown radiation f and p are never filled, and the
    // reflection comes out as zero without a separate path.
    explicit Atom_Factors(int n) : f(n, 0.0f), p(n, 0.0f), t(n, 0.0f), e(n, 0.0f) {}
};

// The kernel's sums of every atom for one reflection.
struct Sums {
    int n = 0;
    // Slots 0 to 2 of dc and ds serve the x, y, z derivatives and slots 3 to 8 the six betas; the
    // derivative loop of Reflection_Sums relies on this split.
    std::vector<float> cr, sr, dc[9], ds[9];
};

// Turns the atom list into one array per quantity and lets the kernel write straight into the
// vectors of the result. Sums that are not asked for stay at zero.
Sums Kernel_Sums(const Operator_Rows& o, const Atom_List_Type& atoms, int n, bool sine, bool positions, bool betas)
{
    const int no = static_cast<int>(o.ht.size());
    Sums s;
    s.n = n;
    s.cr.assign(n, 0.0f);
    s.sr.assign(n, 0.0f);
    for (int c = 0; c < 9; ++c) {
        s.dc[c].assign(n, 0.0f);
        s.ds[c].assign(n, 0.0f);
    }
    // With no atoms or no operators the sums are rightly zero, and the kernel is not called with
    // empty arrays.
    if (n == 0 || no == 0) return s;
    std::vector<float> x[3], beta[6], q[6];
    bool aniso = betas;  // beta derivatives of isotropic atoms are sums with T = 1
    for (auto& v : x) v.resize(n);
    for (auto& v : beta) v.assign(n, 0.0f);
    for (int a = 0; a < n; ++a) {
        const atoms::Atom_Type& at = atoms.Atoms[a];
        for (int c = 0; c < 3; ++c) x[c][a] = at.X[c];
        // Only anisotropic atoms hand over their U values; for the others beta stays zero, which
        // makes their anisotropic factor 1.
        if (at.Thermal_Kind.value == "aniso")
            for (int b = 0; b < 6; ++b) {
                beta[b][a] = at.U[b];
                aniso = aniso || at.U[b] != 0.0f;
            }
    }
    // Filled before the pointers below are taken, because resizing a vector afterwards would leave
    // them dangling.
    Beta_Terms(no, o.h, q);
    k::Operator_Terms ops;
    ops.n = no;
    for (int c = 0; c < 3; ++c) ops.h[c] = o.h[c].data();
    ops.ht = o.ht.data();
    for (int b = 0; b < 6; ++b) ops.q[b] = q[b].data();
    k::Atom_Block block;
    block.n = n;
    for (int c = 0; c < 3; ++c) block.x[c] = x[c].data();
    for (int b = 0; b < 6; ++b) block.beta[b] = beta[b].data();
    block.Cr = s.cr.data();
    block.Sr = s.sr.data();
    for (int c = 0; c < 9; ++c) {
        block.dC[c] = s.dc[c].data();
        block.dS[c] = s.ds[c].data();
    }
    // Derivative sums are requested only if some atom refines such a parameter, and the
    // anisotropic factor only if a beta is non-zero or beta derivatives are wanted.
    const int flags = (sine ? k::Sine : 0) | (aniso ? k::Aniso : 0) | (positions ? k::Position_Derivatives : 0) |
                      (betas ? k::Beta_Derivatives : 0);
    k::Accumulate(ops, block, flags);
    return s;
}

// One positive code among the first n atoms is enough; otherwise the position sums are skipped for
// the whole reflection.
bool Refines_Positions(const Atom_List_Type& atoms, int n)
{
    for (int j = 0; j < n; ++j)
        for (int c : atoms.Atoms[j].X_Codes)
            if (c > 0) return true;
    return false;
}

bool Refines_Betas(const Atom_List_Type& atoms, int n)
{
    for (int j = 0; j < n; ++j)
        for (int c : atoms.Atoms[j].U_Codes)
            if (c > 0) return true;
    return false;
}

// F^2 (and F) of one reflection from the factors, with the derivatives added by code.
void Reflection_Sums(bool powder, const Operator_Rows& o, const Atom_List_Type& atoms, const Space_Group_Type& spg,
                     const Atom_Factors& af, float s2, float& f2, std::optional<std::span<float>> derivatives,
                     std::complex<float>* f)
{
    // The count comes from the factors, not the atom list, since the table route may cover fewer
    // atoms than the list holds.
    const int n = static_cast<int>(af.f.size());
    const bool sine = spg.Centring_Kind != 2;
    const bool positions = derivatives && Refines_Positions(atoms, n);
    const bool betas = derivatives && Refines_Betas(atoms, n);
    const Sums s = Kernel_Sums(o, atoms, n, sine, positions, betas);
    float a1 = 0.0f, b1 = 0.0f, a2 = 0.0f, b2 = 0.0f;
    std::vector<float> g(n), p(n);
    for (int j = 0; j < n; ++j) {
        g[j] = af.f[j] * af.t[j];
        p[j] = af.p[j] * af.t[j];
        a1 += g[j] * s.cr[j];
        a2 += p[j] * s.cr[j];
        if (sine) {
            b1 += g[j] * s.sr[j];
            b2 += p[j] * s.sr[j];
        }
    }
    // This is the product (g + ip)(C + iS) summed over the atoms. The powder value is the mean of
    // F^2 for h and -h, where the sines change sign and the cross terms cancel: a1 = 3, b1 = 2, a2
    // = 0.5, b2 = 1 give 10.25 for h, 18.25 for -h and 14.25 for powder.
    const float a = a1 - b2, b = b1 + a2;
    f2 = powder ? a1 * a1 + b1 * b1 + a2 * a2 + b2 * b2 : a * a + b * b;
    if (f) *f = {a, b};
    if (!derivatives) return;
    std::span<float> d = *derivatives;
    // Codes count from 1, so code 5 adds to d[4]; code 0 or one past the end adds nothing.
    // Parameters sharing a code add up, and nothing is cleared here, so the caller must zero the
    // span first.
    auto add = [&d](int code, float mult, float term) {
        if (code > 0 && static_cast<std::size_t>(code) <= d.size()) d[code - 1] += mult * term;
    };
    // The 2 of the derivative of a square times the 2 pi of the phase.
    constexpr float Four_Pi = 12.566371f;
    for (int j = 0; j < n; ++j) {
        const atoms::Atom_Type& at = atoms.Atoms[j];
        const float sj = sine ? s.sr[j] : 0.0f;
        // Q (powder) or R (single crystal) of a pair of sums, for the weights gw and pw.
        auto qr = [&](float gw, float pw, float c, float sn) {
            // Half the derivative of F^2 when the atom's contribution changes by these sums, which
            // is why the calls below carry a factor 2.
            return powder ? gw * (a1 * c + b1 * sn) + pw * (a2 * c + b2 * sn)
                          : a * (gw * c - pw * sn) + b * (gw * sn + pw * c);
        };
        for (int c = 0; c < 3; ++c) {
            if (at.X_Codes[c] <= 0) continue;
            const float sh = s.dc[c][j], ch = sine ? s.ds[c][j] : 0.0f;
            // A shift in x turns cosines into minus sines and sines into cosines, each weighted by
            // the operator's index, hence the minus signs on sh and the plus signs on ch.
            const float term = powder ? Four_Pi * (g[j] * (b1 * ch - a1 * sh) + p[j] * (b2 * ch - a2 * sh))
                                      : Four_Pi * (b * (g[j] * ch - p[j] * sh) - a * (g[j] * sh + p[j] * ch));
            add(at.X_Codes[c], at.X_Mult[c], term);
        }
        const float q0 = qr(g[j], p[j], s.cr[j], sj);
        // The temperature factor is exp(-Biso s2), so its derivative brings down -s2; the 2 comes
        // from the square.
        add(at.Biso_Code, at.Biso_Mult, -2.0f * s2 * q0);
        // dT/dOcc = exp(-Biso s^2): defined for a zero occupancy too.
        add(at.Occ_Code, at.Occ_Mult, 2.0f * qr(af.f[j] * af.e[j], af.p[j] * af.e[j], s.cr[j], sj));
        if (betas)
            for (int b6 = 0; b6 < 6; ++b6) {
                if (at.U_Codes[b6] <= 0) continue;
                const float cb = s.dc[3 + b6][j], sb = sine ? s.ds[3 + b6][j] : 0.0f;
                add(at.U_Codes[b6], at.U_Mult[b6], -2.0f * qr(g[j], p[j], cb, sb));
            }
    }
}

// h R and h . t of every summed operator; h may be non-integral.
Operator_Rows Rows_Of(const math3d::Vec3_SP& h, const Space_Group_Type& spg)
{
    // The rotation is applied to h instead of to the atoms, as h . (R x + t) = (h R) . x + h . t,
    // so one set of rows serves all atoms. For h = (1, 2, 3), R = diag(-1, 1, -1) and t = (0, 1/2,
    // 0) the row is (-1, 2, -3) with h . t = 1.
    const int no = Summed_Operators(spg);
    Operator_Rows o;
    for (auto& v : o.h) v.resize(no);
    o.ht.resize(no);
    for (int r = 0; r < no; ++r) {
        const symmetry::Symmetry_Operator_Type& op = spg.Ops[r];
        const math3d::Vec3_SP hr = reflections::Transform_Hkl_R(h, op.Rot);
        for (int c = 0; c < 3; ++c) o.h[c][r] = hr[c];
        o.ht[r] = h[0] * op.Tr[0] + h[1] * op.Tr[1] + h[2] * op.Tr[2];
    }
    return o;
}

// An empty text gives a blank, which is not 'P', so an empty mode is treated as single crystal.
char First_Upper(std::string_view t) { return t.empty() ? ' ' : text::To_Upper(t[0]); }

bool Known_Radiation(char r, std::string_view radiation)
{
    if (r == 'N' || r == 'X' || r == 'E') return true;
    Set_Error(SFac_Error, SFac_Error_Message,
              "Unknown radiation \"" + std::string(text::Trimmed(radiation)) + "\": structure factor set to zero");
    return false;
}

// Indices count from 1. An entry outside the table reads as zero, so an atom without a dispersion
// value simply gets no correction.
float At(const arrays::Array<float, 1>& a, int j) { return j >= 1 && j <= a.extent(1) ? a(j) : 0.0f; }

}  // namespace

void Calc_Hkl_Structure_Factor(std::string_view mode, std::string_view radiation, const math3d::Vec3_I& h, float s2,
                               const Atom_List_Type& atoms, const Space_Group_Type& spg, float& f2,
                               std::optional<std::span<float>> derivatives, std::complex<float>* f)
{
    SFac_Error = false;
    const bool powder = First_Upper(mode) == 'P';
    const char r = radiation.empty() ? ' ' : radiation[0];
    const int n = Atom_Count(atoms);
    Atom_Factors af(n);
    const float factor = static_cast<float>(Symmetry_Factor(spg));
    if (Known_Radiation(r, radiation)) {
        // Factors are worked out once per species and shared by its atoms, since they depend only
        // on the species and s2.
        std::vector<float> fu(std::max(Num_Scatt_Species, 0), 0.0f);
        if (r != 'N')
            for (int u = 1; u <= static_cast<int>(fu.size()) && u <= Xray_C.extent(1); ++u) {
                scattering::Xray_Coeff_Type e;
                for (int q = 0; q < 4; ++q) {
                    e.a[q] = Xray_A(q + 1, u);
                    e.b[q] = Xray_B(q + 1, u);
                }
                e.c = Xray_C(u);
                if (r == 'E') {
                    e.Z = static_cast<std::int32_t>(Species_Z(u));
                    fu[u - 1] = Electron_Form_Factor(e, s2);
                } else {
                    // The usual sum of four Gaussians and a constant; at s2 = 0 it is c plus the
                    // four a values.
                    fu[u - 1] = e.c;
                    for (int q = 0; q < 4; ++q) fu[u - 1] += e.a[q] * std::exp(-e.b[q] * s2);
                }
            }
        for (int j = 0; j < n; ++j) {
            float fj = 0.0f;
            if (r == 'N') {
                fj = At(AFP, j + 1);
            } else {
                const int u = j < Atom_Species.extent(1) ? Atom_Species(j + 1) : 0;
                // An atom whose species number is 0 or beyond the table keeps a zero factor here;
                // for X-rays its f' is still added below.
                if (u >= 1 && u <= static_cast<int>(fu.size())) fj = fu[u - 1];
                if (r == 'X') fj += At(AFP, j + 1);  // f' belongs to the factor as f'' does
            }
            // The symmetry factor multiplies the amplitude, so F^2 grows with its square: a factor
            // of 2 makes F^2 four times larger.
            af.f[j] = fj * factor;
            af.p[j] = At(AFPP, j + 1) * factor;
        }
    }
    for (int j = 0; j < n; ++j) {
        af.e[j] = std::exp(-atoms.Atoms[j].Biso * s2);
        af.t[j] = atoms.Atoms[j].Occ * af.e[j];
    }
    const math3d::Vec3_SP hf{static_cast<float>(h[0]), static_cast<float>(h[1]), static_cast<float>(h[2])};
    Reflection_Sums(powder, Rows_Of(hf, spg), atoms, spg, af, s2, f2, derivatives, f);
}

void Calc_Table_Structure_Factor(std::string_view mode, std::string_view radiation, int n, float s2,
                                 const Atom_List_Type& atoms, const Space_Group_Type& spg, float& f2,
                                 std::optional<std::span<float>> derivatives, std::complex<float>* f)
{
    SFac_Error = false;
    // Cleared before the range test, so a bad reflection number leaves a zero result; the
    // derivatives are then left as they were.
    f2 = 0.0f;
    if (f) *f = {0.0f, 0.0f};
    if (n < 1 || n > AF0.extent(2) || n > HR.extent(2) || n > TJH.extent(2)) {
        Set_Error(SFac_Error, SFac_Error_Message, "Reflection number outside the structure-factor tables");
        return;
    }
    const bool powder = First_Upper(mode) == 'P';
    const char r = radiation.empty() ? ' ' : radiation[0];
    // Atoms beyond the rows of the tables are left out of both the sum and the derivatives.
    const int na = std::min<int>(Atom_Count(atoms), static_cast<int>(std::min(AF0.extent(1), TJH.extent(1))));
    Atom_Factors af(na);
    const bool known = Known_Radiation(r, radiation);
    for (int j = 0; j < na; ++j) {
        if (known) {
            af.f[j] = r == 'N' ? At(AFP, j + 1) : AF0(j + 1, n);
            af.p[j] = At(AFPP, j + 1);
        }
        // The table already holds occupancy and temperature factor together, so it must have been
        // filled from the current atoms; otherwise F^2 and the occupancy derivative, which uses
        // the fresh exponential below, would not agree.
        af.t[j] = TJH(j + 1, n);
        af.e[j] = std::exp(-atoms.Atoms[j].Biso * s2);
    }
    const int no = std::min<int>(Summed_Operators(spg), static_cast<int>(HR.extent(1)));
    Operator_Rows o;
    for (auto& v : o.h) v.resize(no);
    o.ht.resize(no);
    for (int q = 0; q < no; ++q) {
        for (int c = 0; c < 3; ++c) o.h[c][q] = static_cast<float>(HR(q + 1, n)[c]);
        o.ht[q] = HTR(q + 1, n);
    }
    Reflection_Sums(powder, o, atoms, spg, af, s2, f2, derivatives, f);
}

void Calc_Species_Structure_Factors(const math3d::Vec3_SP& h, float s2, const Atom_List_Type& atoms,
                                    const Space_Group_Type& spg, const Species_Scattering_Type& table,
                                    std::complex<float>& fn, std::complex<float>& fx, std::complex<float>& fe)
{
    const int n = Atom_Count(atoms);
    const Operator_Rows o = Rows_Of(h, spg);
    // A centre at the origin pairs every term with its conjugate: the sines cancel.
    const bool sine = spg.Centring_Kind != 2;
    // One pass of the kernel serves all three radiations, because the geometric sums do not depend
    // on the scattering factors.
    const Sums s = Kernel_Sums(o, atoms, n, sine, false, false);
    const int ns = std::min<int>(table.Num_Species, static_cast<int>(table.Xray.size()));
    fn = fx = fe = {0.0f, 0.0f};
    for (int j = 0; j < n; ++j) {
        const atoms::Atom_Type& at = atoms.Atoms[j];
        const int u = at.Ind[0] - 1;
        // Species numbers count from 1; an atom whose number is not in the table adds nothing to
        // any of the three sums.
        if (u < 0 || u >= ns) continue;
        const scattering::Xray_Coeff_Type& x = table.Xray[u];
        float f0 = x.c;
        for (int q = 0; q < 4; ++q) f0 += x.a[q] * std::exp(-x.b[q] * s2);
        const float t = at.Occ * std::exp(-at.Biso * s2);
        const std::complex<float> geo(s.cr[j], sine ? s.sr[j] : 0.0f);
        fn += t * std::complex<float>(table.Br[u], table.Bi[u]) * geo;
        fx += t * std::complex<float>(f0 + table.Dfp[u], table.Dfpp[u]) * geo;
        // Electrons see the nuclear charge less the electron cloud. The division by s^2 of the
        // Mott-Bethe formula is not applied here, so fe is not yet a scattering amplitude.
        fe += t * (static_cast<float>(x.Z) - f0) * geo;
    }
    const float factor = static_cast<float>(Symmetry_Factor(spg));
    fn *= factor;
    fx *= factor;
    fe *= factor;
}

}  // namespace halvane::sfac
