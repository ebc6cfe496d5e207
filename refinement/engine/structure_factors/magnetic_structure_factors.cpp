// Magnetic structure factors over magnetic operators and Fourier coefficients. The full and the
// fast forms run through one core, so the fast form's F^2 is the full form's; every derivative
// is that of the F^2 returned (with Minus_Flag, centric phases and shifted domains alike).
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "halvane/base/format.h"
#include "refinement/engine/structure_factors/magnetic_frame.h"
#include "refinement/engine/structure_factors/structure_factor_kinds.h"

namespace bremtok::engine {

namespace {

using namespace mag_frame;

// Kind 0 counts as spherical too, so just the strictly positive kinds have columns 6-11 read as
// plain unit-axis components.
bool Spherical_Kind(Integer jbt) { return jbt <= 0; }

// One counter per phase, indexed from 1; slot 0 stays idle because Moment_Generation answers 0
// itself for a phase out of range. Counters only grow, so a store built under an older number can
// never look current again.
std::array<long, NPHT + 1> Generations{};

// Converted moments are held per store kind, phase and pattern. Map nodes do not move when others
// are inserted, so a reference handed out by Fourier_Moments stays valid, though a later rebuild
// of the same entry overwrites its contents.
std::map<std::tuple<int, Integer, Integer>, Converted_Moments>& Stores()
{
    static std::map<std::tuple<int, Integer, Integer>, Converted_Moments> s;
    return s;
}

// One call of the core: what the full, the fast and the helical forms differ in.
enum class Kind { Full, Fast, Helical };
struct Core_Form {
    Kind kind = Kind::Full;
    Integer table_top = 0;
    C3* interaction = nullptr;  // the helical form's optional interaction vector
};

// The helix frame of every atom in unit-axis components: Mom_Re = Mr U, Mom_Im = Mi V and,
// when asked, their derivatives per degree of Chi, Phi and Theta.
struct Helix_Frames {
    std::vector<V3> Re, Im, U, V;
    std::array<std::vector<V3>, 3> dRe, dIm;
    bool With_Derivatives = false;
    // Generations start at 0, so -1 matches none of them and forces a build on first use.
    long Generation = -1;
};

// Builds the helix frames or returns the stored ones. A hit needs the current generation, the same
// atom count and, if derivatives are wanted, a build that had them; a build with derivatives also
// serves calls without. The test does not look at the moment columns, so changed values are picked
// up only after Moments_Ready has been set to 0.
const Helix_Frames& Helix_Moments(Integer pattern, Integer phase, Integer atom_offset, Integer nat, bool derivatives)
{
    static std::map<std::pair<Integer, Integer>, Helix_Frames> stores;
    const long gen = Moment_Generation(phase);
    Helix_Frames& f = stores[{phase, pattern}];
    const std::size_t na = static_cast<std::size_t>(std::max<Integer>(nat, 0));
    if (f.Generation == gen && f.Re.size() == na && (!derivatives || f.With_Derivatives)) return f;
    Job_Model& m = Job();
    const Cell_Terms cell = Pattern_Cell(m, pattern, phase);
    f.With_Derivatives = derivatives;
    for (auto* v : {&f.Re, &f.Im, &f.U, &f.V}) v->assign(na, V3{});
    for (int i = 0; i < 3; ++i) {
        f.dRe[static_cast<std::size_t>(i)].assign(na, V3{});
        f.dIm[static_cast<std::size_t>(i)].assign(na, V3{});
    }
    auto& A = m.Atoms.Atom_Par;
    for (std::size_t j = 0; j < na; ++j) {
        const Integer row = atom_offset + static_cast<Integer>(j) + 1;
        // Column 12 is in turns, since Core multiplies it by 2 pi. When it is refined, whole turns
        // are dropped in the atom table itself, keeping the sign: 2.75 becomes 0.75 and -1.25
        // becomes -0.25.
        if (m.Atoms.Atom_Par_Number(row, 12) != 0) A(row, 12) -= std::trunc(A(row, 12));
        const Real mr = A(row, 6), mi = A(row, 7);
        const Real chi = A(row, 8) * Deg, phi = A(row, 9) * Deg, th = A(row, 10) * Deg;
        const Real c1 = std::cos(phi), s1 = std::sin(phi), c2 = std::cos(th), s2 = std::sin(th), c3 = std::cos(chi),
                   s3 = std::sin(chi);
        // u is (cos chi, sin chi, 0) turned by theta about y and then by phi about z, and v is the
        // same for (-sin chi, cos chi, 0). The two are therefore perpendicular unit vectors: all
        // angles zero give x and y, while theta = 90 alone gives u = (0, 0, -1) and v = (0, 1, 0).
        const V3 u{c1 * c2 * c3 - s1 * s3, s1 * c2 * c3 + c1 * s3, -s2 * c3};
        const V3 v{-c1 * c2 * s3 - s1 * c3, -s1 * c2 * s3 + c1 * c3, s2 * s3};
        f.U[j] = To_Crystal(m, phase, cell, u);
        f.V[j] = To_Crystal(m, phase, cell, v);
        for (int c = 0; c < 3; ++c) {
            f.Re[j][c] = mr * f.U[j][c];
            f.Im[j][c] = mi * f.V[j][c];
        }
        if (!derivatives) continue;
        // The entries run chi, phi, theta, matching columns 8, 9 and 10; Core relies on that order
        // when it indexes dRe and dIm with col - 8. Turning chi carries u into v and v into -u,
        // hence the reuse of both vectors.
        const std::array<V3, 3> du{v, V3{-s1 * c2 * c3 - c1 * s3, c1 * c2 * c3 - s1 * s3, 0.0f},
                                   V3{-c1 * s2 * c3, -s1 * s2 * c3, -c2 * c3}};
        const std::array<V3, 3> dv{V3{-u[0], -u[1], -u[2]}, V3{s1 * c2 * s3 - c1 * c3, -c1 * c2 * s3 - s1 * c3, 0.0f},
                                   V3{c1 * s2 * s3, s1 * s2 * s3, c2 * s3}};
        for (std::size_t a = 0; a < 3; ++a) {
            V3 r{}, i{};
            for (int c = 0; c < 3; ++c) {
                // The angle columns are in degrees, so each radian derivative takes a factor Deg.
                r[c] = mr * du[a][c] * Deg;
                i[c] = mi * dv[a][c] * Deg;
            }
            f.dRe[a][j] = To_Crystal(m, phase, cell, r);
            f.dIm[a][j] = To_Crystal(m, phase, cell, i);
        }
    }
    f.Generation = gen;
    return f;
}

// Scratch arrays kept between calls to save allocations. Core refills them for each reflection,
// and since there is one instance for all callers, two calls of Core must not overlap.
struct Work {
    std::vector<V3> hR;
    std::vector<Real> ht;
    std::vector<M3> mag;  // (set - 1) * n + m - 1
};

Work& W()
{
    static Work w;
    return w;
}

// Sums each selected atom over the operators into cosine and sine moment matrices, applies them to
// the atom's Fourier coefficients to build FM, and takes F^2 from the part of FM that interacts.
// If derivatives are wanted, the per-atom sums are kept and the chain rule is run on them
// afterwards, because dF2/dFM is known only once every atom has been added.
void Core(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat, Integer atom_offset,
          Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2, const Magnetic_Call& call, const Core_Form& form)
{
    // Set before any test, so each early return leaves F^2 at zero. Those returns do not write the
    // helical form's interaction vector, which then keeps what the caller put there.
    f2 = 0.0f;
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    Work& w = W();
    if (phase < 1 || phase > NPHT) return;
    // The offset is limited first and the count against what remains, so that offset + nat never
    // passes the last atom row.
    atom_offset = std::clamp<Integer>(atom_offset, 0, NATS);
    nat = std::clamp<Integer>(nat, 0, NATS - atom_offset);
    nsym = std::clamp<Integer>(nsym, 0, N_EQ);
    const Integer jbt = ph.Jbt(phase), ajbt = std::abs(jbt);
    const bool fast = form.kind == Kind::Fast, helical = form.kind == Kind::Helical;
    // The fast form never produces derivatives, whatever the phase asks for.
    const bool deriv = !fast && Wants_Derivatives(m, phase);

    // 1. k, eps, the domain and its mode.
    const Call_Terms ct = Call_Terms_Of(m, pattern, reflection, hkl, call, fast);
    const Integer k = ct.k;
    const Real eps = ct.eps;
    const bool has_d = ct.has_d;
    const char mode = ct.mode;
    const M3& D = ct.D;
    const V3& h = ct.h;
    // Written as a negation so that a NaN is turned away along with zero and negative values; s2
    // is a divisor further down.
    if (!(s2 > 0.0f)) return;

    // 2-3. Operators, centric flag and the k-factors.
    Integer n = nsym, c = cen == 1 ? 1 : 2;
    Real fk = 1.0f;
    // A time-reversal entry of -1 just past the Nsym operators marks a centre that also reverses
    // the moments, so the cosine doubling does not apply. Its copies are instead listed as
    // operators nsym + 1 onwards, with fk = 0.5 to offset the longer list.
    if ((ajbt == 10 || ajbt == 15) && nsym + 1 <= N_EQ + 1 && ph.Time_Rev(phase, nsym + 1) == -1) {
        c = 1;
        if (!helical) {  // the helical form keeps its Nsym operators
            n = std::min<Integer>(2 * nsym, N_EQ);
            fk = 0.5f;
        }
    }
    const K_Factors kf = K_Factors_Of(m, phase, k);
    const Integer nk = kf.nk;
    // A k-factor other than 1 replaces the 0.5 set above instead of multiplying it; a k-factor of
    // exactly 1 leaves that 0.5 in force.
    if (kf.fk != 1.0f) fk = kf.fk;
    if (helical) fk = 0.5f;  // the helix's 1/2, whatever the vector
    const Real sigma = kf.sigma;
    const Real e = eps * sigma;
    const bool c1 = c == 1;

    // 4. Cell and the form-factor abscissa.
    const Cell_Terms cell = Pattern_Cell(m, pattern, phase);

    // 5. Converted moments.
    static const Converted_Moments none;
    static const Helix_Frames no_frames;
    const Converted_Moments& mom =
        helical ? none : Fourier_Moments(fast ? Moment_Store::Fast : Moment_Store::Full, pattern, phase, atom_offset, nat, deriv);
    const Helix_Frames& hel = helical ? Helix_Moments(pattern, phase, atom_offset, nat, deriv) : no_frames;

    // 6. Operators and magnetic matrices.
    const Integer nset = std::clamp<Integer>(ph.MagMat(phase), 0, NMAGM);
    const std::size_t nn = static_cast<std::size_t>(n);
    w.hR.assign(nn, V3{});
    w.ht.assign(nn, 0.0f);
    w.mag.assign(nn * static_cast<std::size_t>(std::max<Integer>(nset, 1)), M3{});
    for (Integer op = 1; op <= n; ++op) {
        const std::size_t i = static_cast<std::size_t>(op - 1);
        // Copies reuse the rotation and translation of the operator they come from: with nsym = 4,
        // op 6 takes operator 2 with both signs reversed.
        const Integer base = op > nsym ? op - nsym : op;
        const Real sgn = op > nsym ? -1.0f : 1.0f;  // the centre's copy: -R, -t
        // Operator 1 must be the identity, because its rotation index and translation are never
        // looked up.
        if (base == 1) {  // the identity, not read
            w.hR[i] = {sgn * h[0], sgn * h[1], sgn * h[2]};
            w.ht[i] = 0.0f;
        } else {
            bool ok = false;
            const M3 r = Rotation(ph.Sym_Rot_Index(phase, base), ok);
            // h multiplies the rotation from the left, as a row vector. The same vector then
            // serves the position phase, the anisotropic factor and the position derivatives.
            for (int j = 0; j < 3; ++j) w.hR[i][j] = sgn * (h[0] * r[0][j] + h[1] * r[1][j] + h[2] * r[2][j]);
            w.ht[i] = sgn * (h[0] * ph.Sym_Trans(phase, base, 1) + h[1] * ph.Sym_Trans(phase, base, 2) +
                             h[2] * ph.Sym_Trans(phase, base, 3));
        }
        for (Integer s = 1; s <= nset; ++s) {
            bool ok = false;
            // The magnetic matrix is looked up by op, not by base, so the centre's copies have
            // entries of their own and take no sign from sgn.
            const M3 mm = Rotation(ph.Mag_Rot_Index(phase, s, op), ok);
            w.mag[static_cast<std::size_t>(s - 1) * nn + i] =
                has_d && mode != 'T' ? halvane::math3d::Matrix_Product_SP(mm, D) : mm;
        }
    }

    // 7-9. Atoms: selection, sums over operators and the structure-factor vector.
    struct Atom_Sums {
        Integer row = 0;
        Real wt = 0, wt1 = 0;  // weight f_k p, and without Occ
        M3 Acf{}, Asf{};
        std::array<M3, 3> Gc{}, Gs{};
        V3 R{}, I{};
    };
    std::vector<Atom_Sums> kept;
    kept.reserve(static_cast<std::size_t>(nat));
    C3 FM{};
    // For kinds 10 and 15 the half cancels the factor c = 2 on the cosine sums, so a centric phase
    // of these kinds counts its listed operators once. Other kinds keep the doubling.
    const Real p0 = ((ajbt == 10 || ajbt == 15) && c == 2) ? 0.5f * P0 : P0;
    const auto& A = m.Atoms.Atom_Par;
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = atom_offset + j;
        if (!Atom_Selected(m, phase, row, k, nk)) continue;
        const Integer set = m.Atoms.Mag(row);
        if (set < 1 || set > nset) continue;
        Real fm = 0.0f;  // an object form factor has no rule here: the atom gives nothing
        if (!Atom_Form_Factor(m, fast, form.table_top, reflection, nat, j, pattern, row, s2, fm)) continue;
        Atom_Sums a;
        a.row = row;
        V3 x{A(row, 1), A(row, 2), A(row, 3)};
        if (has_d && call.Domain_Shift) {
            const V3 dx = Mul(D, x);
            for (int i = 0; i < 3; ++i) x[i] = dx[i] + (*call.Domain_Shift)[i];
        }
        const Real b[6] = {A(row, 13), A(row, 14), A(row, 15), A(row, 16), A(row, 17), A(row, 18)};
        const Real magph = A(row, 12);
        const std::size_t soff = static_cast<std::size_t>(set - 1) * nn;
        for (std::size_t i = 0; i < nn; ++i) {
            const V3& q = w.hR[i];
            // Columns 13-18 hold the 11, 22, 33, 12, 13 and 23 terms; the mixed ones are doubled
            // because each stands for two symmetric elements. An atom with all six at zero gets T
            // = 1.
            const Real T = std::exp(-(b[0] * q[0] * q[0] + b[1] * q[1] * q[1] + b[2] * q[2] * q[2] +
                                      2.0f * b[3] * q[0] * q[1] + 2.0f * b[4] * q[0] * q[2] + 2.0f * b[5] * q[1] * q[2]));
            // Everything in the bracket is in turns. sigma acts only on the magnetic phases, not
            // on h.t or h.x.
            const Real arg = Two_Pi * (sigma * (ph.Mag_Phase(phase, set, static_cast<Integer>(i) + 1) + magph) + w.ht[i] +
                                       q[0] * x[0] + q[1] * x[1] + q[2] * x[2]);
            const Real C = T * std::cos(arg), S = T * std::sin(arg);
            const M3& mm = w.mag[soff + i];
            Add_Scaled(a.Acf, mm, C);
            Add_Scaled(a.Asf, mm, S);
            if (deriv)
                for (int jj = 0; jj < 3; ++jj) {
                    Add_Scaled(a.Gc[jj], mm, q[jj] * C);
                    Add_Scaled(a.Gs[jj], mm, q[jj] * S);
                }
        }
        const Real tb = std::exp(-A(row, 4) * s2);
        // The weight without occupancy is kept so that the derivative by occupancy needs no
        // division and still holds when the occupancy is 0.
        a.wt1 = fk * p0 * tb * fm;
        a.wt = a.wt1 * A(row, 5);
        const std::size_t ia = static_cast<std::size_t>(j - 1);
        a.R = helical ? hel.Re[ia] : mom.Re[ia];
        a.I = helical ? hel.Im[ia] : mom.Im[ia];
        // Re = wt (c Acf R + e As I), Im = wt (As R - e c Acf I), As = Asf when acentric, else 0.
        const V3 acr = Mul(a.Acf, a.R), asi = Mul(a.Asf, a.I), asr = Mul(a.Asf, a.R), aci = Mul(a.Acf, a.I);
        // Example with c = 1, e = 1, Acf the identity and Asf zero: R = (1, 0, 0) and I = (0, 1,
        // 0) add wt (1, 0, 0) to the real part and -wt (0, 1, 0) to the imaginary part.
        for (int i = 0; i < 3; ++i) {
            const Real re = a.wt * (static_cast<Real>(c) * acr[i] + (c1 ? e * asi[i] : 0.0f));
            const Real im = c1 ? a.wt * (asr[i] - e * aci[i]) : 0.0f;
            FM[i] += std::complex<Real>(re, im);
        }
        if (deriv) kept.push_back(a);
    }

    // 10. F^2 of the interaction vector in the unit-axis metric.
    const Interaction in{cell, h, 0.25f / s2};
    const V3 re = Real_Part(FM), im = Imag_Part(FM);
    const Real L2 = static_cast<Real>(ph.Symm_Factor_Sq(phase));
    f2 = L2 * (in.Bracket(re) + in.Bracket(im));
    Store_Mhv(m, pattern, reflection, ph.Symm_Factor(phase), FM);
    if (form.interaction) {  // L (FM - e (e . FM)), e the unit scattering vector, unit-axis components
        const auto& pc = ph.Phase_Cell(phase);
        const Real L = ph.Symm_Factor(phase), hs = 2.0f * std::sqrt(s2);
        // Dividing FM by the cell lengths gives components on the lattice vectors, which pair with
        // the reciprocal components eh in a plain sum of products. GR carries eh over to the
        // lattice vectors so that it can be subtracted, and the final multiplication by the
        // lengths returns to unit-axis components.
        const V3 eh{h[0] / hs, h[1] / hs, h[2] / hs};
        const V3 E = Mul(pc.GR, eh);
        C3 mk{};
        std::complex<Real> q = 0.0f;
        for (int i = 0; i < 3; ++i) {
            mk[i] = L * FM[i] / pc.Cell_Lengths[i];
            q += mk[i] * eh[i];
        }
        for (int i = 0; i < 3; ++i) (*form.interaction)[i] = pc.Cell_Lengths[i] * (mk[i] - E[i] * q);
    }
    if (!deriv || kept.empty()) return;

    // 11. Derivatives: dF2/dFM, then each refined column of each kept atom.
    const V3 dR = in.Gradient(re), dI = c1 ? in.Gradient(im) : V3{};
    const Real cr = static_cast<Real>(c);
    // d(F2)/d(parameter) of the atom's contribution with the given derivatives of its factors
    // (dAc is the derivative of the effective cosine sum c Acf, dAs of Asf).
    auto slope = [&](Real wt, const M3& dAc, const M3& dAs, const V3& Rv, const V3& Iv, const M3& Ac, const M3& As,
                     const V3& dRv, const V3& dIv) {
        const V3 t1 = Mul(dAc, Rv), t2 = Mul(Ac, dRv), t3 = Mul(dAs, Iv), t4 = Mul(As, dIv);
        const V3 u1 = Mul(dAs, Rv), u2 = Mul(As, dRv), u3 = Mul(dAc, Iv), u4 = Mul(Ac, dIv);
        Real g = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const Real dre = wt * (t1[i] + t2[i] + (c1 ? e * (t3[i] + t4[i]) : 0.0f));
            const Real dim = c1 ? wt * (u1[i] + u2[i] - e * (u3[i] + u4[i])) : 0.0f;
            g += dR[i] * dre + dI[i] * dim;
        }
        return g;
    };
    const bool spherical = mom.Spherical;
    for (std::size_t ai = 0; ai < kept.size(); ++ai) {
        const Atom_Sums& a = kept[ai];
        const Integer row = a.row;
        const std::size_t ia = static_cast<std::size_t>(row - atom_offset - 1);
        // c is folded into Ac, and As stays zero for a centric phase, so slope needs no factor c
        // of its own.
        M3 Ac{}, As{};
        Add_Scaled(Ac, a.Acf, cr);
        if (c1) As = a.Asf;
        const M3 Z{};
        const V3 z{};
        auto add = [&](Integer col, Real g) { Add_Derivative(m, row, col, L2 * g); };
        auto numbered = [&](Integer col) { return m.Atoms.Atom_Par_Number(row, col) != 0; };
        // Positions, through x' = D x + t when the domain shifts the atoms.
        if (numbered(1) || numbered(2) || numbered(3)) {
            V3 gx{};
            for (int j = 0; j < 3; ++j) {
                M3 dAc{}, dAs{};
                // Differentiating by a coordinate turns a cosine into -2 pi q sin and a sine into
                // 2 pi q cos, hence the swap between Gs and Gc.
                Add_Scaled(dAc, a.Gs[static_cast<std::size_t>(j)], -Two_Pi * cr);
                if (c1) Add_Scaled(dAs, a.Gc[static_cast<std::size_t>(j)], Two_Pi);
                gx[j] = slope(a.wt, dAc, dAs, a.R, a.I, Ac, As, z, z);
            }
            if (has_d && call.Domain_Shift) {
                V3 g{};
                // The chain rule back through D uses its transpose. If row 0 of D is (0, 1, 0),
                // then x'[0] is x[1] plus the shift, and gx[0] is passed to g[1].
                for (int i = 0; i < 3; ++i) g[i] = D[0][i] * gx[0] + D[1][i] * gx[1] + D[2][i] * gx[2];
                gx = g;
            }
            for (int j = 0; j < 3; ++j) add(j + 1, gx[j]);
        }
        // Passing the sums as their own derivatives gives the change of F^2 per relative change of
        // the atom's weight. The isotropic factor exp(-B s2) scales that weight, so its derivative
        // is just -s2 times this.
        const Real whole = slope(a.wt, Ac, As, a.R, a.I, Z, Z, z, z);  // the atom's contribution
        if (numbered(4)) add(4, -s2 * whole);
        if (numbered(5)) add(5, slope(a.wt1, Ac, As, a.R, a.I, Z, Z, z, z));
        // Moment columns: unit vectors, through the spherical conversion, or the helix frame.
        for (Integer col = 6; col <= 11; ++col) {
            if (!numbered(col)) continue;
            if (helical) {
                if (col == 11) continue;  // not a parameter of the helix
                V3 dr{}, di{};
                // The real part is Mr U and the imaginary part Mi V, so each amplitude's
                // derivative is the bare axis, which holds even at zero amplitude.
                if (col == 6) dr = hel.U[ia];
                else if (col == 7) di = hel.V[ia];
                else {
                    dr = hel.dRe[static_cast<std::size_t>(col - 8)][ia];
                    di = hel.dIm[static_cast<std::size_t>(col - 8)][ia];
                }
                add(col, slope(a.wt, Z, Z, a.R, a.I, Ac, As, dr, di));
                continue;
            }
            // Columns 6-8 belong to the real coefficient and 9-11 to the imaginary one; column 10,
            // for example, gives index (10 - 6) % 3 = 1, the second imaginary component.
            const bool imag = col >= 9;
            V3 dm{};
            if (!spherical) {
                dm[static_cast<std::size_t>((col - 6) % 3)] = 1.0f;
            } else {
                const Integer b0 = imag ? 9 : 6;
                const Integer which = col - b0;
                // The vector is linear in its radius, so that derivative is the unit-radius vector
                // at the current angles. The stored angle derivatives are still Cartesian, which
                // is why they are converted here, unlike Re and Im.
                if (which == 0) dm = To_Crystal(m, phase, cell, Spherical(1.0f, A(row, b0 + 1), A(row, b0 + 2)));
                else if (which == 1) dm = To_Crystal(m, phase, cell, imag ? mom.dV_Iphi[ia] : mom.dV_Rphi[ia]);
                else dm = To_Crystal(m, phase, cell, imag ? mom.dV_Itheta[ia] : mom.dV_Rtheta[ia]);
            }
            add(col, imag ? slope(a.wt, Z, Z, a.R, a.I, Ac, As, z, dm) : slope(a.wt, Z, Z, a.R, a.I, Ac, As, dm, z));
        }
        if (numbered(12)) {
            M3 dAc{}, dAs{};
            // The magnetic phase is common to all operators of the atom, so the plain sums Acf and
            // Asf suffice and no separate gradient sums are kept for it.
            Add_Scaled(dAc, a.Asf, -Two_Pi * sigma * cr);
            if (c1) Add_Scaled(dAs, a.Acf, Two_Pi * sigma);
            add(12, slope(a.wt, dAc, dAs, a.R, a.I, Ac, As, z, z));
        }
    }
}

}  // namespace

// Turns the phase's one-shot Moments_Ready flag into a number that many stores can compare with.
// The first query after the flag is cleared raises the counter, say from 3 to 4, and sets the flag
// again; each store still stamped 3 then rebuilds at its own next use. The flag alone would be
// spent by whichever store asked first.
long Moment_Generation(Integer phase)
{
    if (phase < 1 || phase > NPHT) return 0;
    Phase_Setup& ph = Job().Phases;
    if (ph.Moments_Ready(phase) == 0) {
        ++Generations[static_cast<std::size_t>(phase)];
        ph.Moments_Ready(phase) = 1;
    }
    return Generations[static_cast<std::size_t>(phase)];
}

// Returns the phase's Fourier coefficients in unit-axis components, rebuilding them under the same
// conditions as Helix_Moments. The cell is the pattern's, so each pattern has an entry of its own.
const Converted_Moments& Fourier_Moments(Moment_Store store, Integer pattern, Integer phase, Integer atom_offset,
                                         Integer nat, bool derivatives)
{
    const long gen = Moment_Generation(phase);
    Converted_Moments& cm = Stores()[{static_cast<int>(store), phase, pattern}];
    const std::size_t na = static_cast<std::size_t>(std::max<Integer>(nat, 0));
    if (cm.Generation == gen && cm.Re.size() == na && (!derivatives || cm.With_Derivatives)) return cm;
    Job_Model& m = Job();
    const Cell_Terms cell = Pattern_Cell(m, pattern, phase);
    cm.Spherical = Spherical_Kind(m.Phases.Jbt(phase));
    cm.With_Derivatives = derivatives;
    // Clearing all six arrays leaves the angle derivatives at zero when they are not asked for or
    // the kind is not spherical.
    for (auto* v : {&cm.Re, &cm.Im, &cm.dV_Rphi, &cm.dV_Rtheta, &cm.dV_Iphi, &cm.dV_Itheta}) v->assign(na, V3{});
    auto& A = m.Atoms.Atom_Par;
    for (std::size_t j = 0; j < na; ++j) {
        const Integer row = atom_offset + static_cast<Integer>(j) + 1;
        // Done before the early continue below, so phases of both the component and the spherical
        // kinds are reduced.
        if (m.Atoms.Atom_Par_Number(row, 12) != 0) A(row, 12) -= std::trunc(A(row, 12));
        if (!cm.Spherical) {
            cm.Re[j] = {A(row, 6), A(row, 7), A(row, 8)};
            cm.Im[j] = {A(row, 9), A(row, 10), A(row, 11)};
            continue;
        }
        cm.Re[j] = To_Crystal(m, phase, cell, Spherical(A(row, 6), A(row, 7), A(row, 8)));
        cm.Im[j] = To_Crystal(m, phase, cell, Spherical(A(row, 9), A(row, 10), A(row, 11)));
        if (!derivatives) continue;
        // Derivatives of r (sin theta cos phi, sin theta sin phi, cos theta) per degree, in
        // Cartesian axes. For r = 2, phi = 0 and theta = 90, d_phi gives (0, 2 Deg, 0), about (0,
        // 0.035, 0).
        auto d_phi = [](Real r, Real phi, Real theta) {
            const Real p = phi * Deg, t = theta * Deg;
            return V3{-r * std::sin(t) * std::sin(p) * Deg, r * std::sin(t) * std::cos(p) * Deg, 0.0f};
        };
        auto d_theta = [](Real r, Real phi, Real theta) {
            const Real p = phi * Deg, t = theta * Deg;
            return V3{r * std::cos(t) * std::cos(p) * Deg, r * std::cos(t) * std::sin(p) * Deg, -r * std::sin(t) * Deg};
        };
        cm.dV_Rphi[j] = d_phi(A(row, 6), A(row, 7), A(row, 8));
        cm.dV_Rtheta[j] = d_theta(A(row, 6), A(row, 7), A(row, 8));
        cm.dV_Iphi[j] = d_phi(A(row, 9), A(row, 10), A(row, 11));
        cm.dV_Itheta[j] = d_theta(A(row, 9), A(row, 10), A(row, 11));
    }
    cm.Generation = gen;
    return cm;
}

void Structure_Factors_Mag(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                           Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2,
                           const Magnetic_Call& call)
{
    Core(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2, f2, call, Core_Form{});
}

void Structure_Factors_Mag(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                           Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2)
{
    Core(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2, f2, Magnetic_Call{}, Core_Form{});
}

// Differs from the full form in using its own moment store, forming no derivatives, and passing
// table_top on to the form-factor lookup.
void Fast_Structure_Factors_Mag(Integer pattern, Integer table_top, Integer reflection, Integer phase, Integer nsym,
                                Integer nat, Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2,
                                Real& f2, const Magnetic_Call& call)
{
    Core(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2, f2, call, Core_Form{Kind::Fast, table_top});
}

// interaction may be null; the vector is then not formed, and F^2 is the same either way.
void Structure_Factors_Helical(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                               Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2,
                               const Magnetic_Call& call, std::array<std::complex<Real>, 3>* interaction)
{
    Core(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2, f2, call,
         Core_Form{Kind::Helical, 0, interaction});
}

void Structure_Factors_Helical(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                               Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2)
{
    Core(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2, f2, Magnetic_Call{},
         Core_Form{Kind::Helical, 0, nullptr});
}

// Converts the spherical columns directly, calling neither Fourier_Moments nor Moment_Generation,
// so a listing neither fills a store nor uses up a cleared Moments_Ready flag.
void List_Moment_Fourier_Coefficients(Integer pattern, Integer phase, Integer atom_offset)
{
    Job_Model& m = Job();
    if (phase < 1 || phase > NPHT) return;
    const Cell_Terms cell = Pattern_Cell(m, pattern, phase);
    const auto& A = m.Atoms.Atom_Par;
    halvane::io::Write_Formatted(7, "(a)", {""});
    halvane::io::Write_Formatted(7, "(a)", {" => Crystallographic components of Fourier Coefficients of Magnetic Moments"});
    halvane::io::Write_Formatted(7, "(a)", {""});
    halvane::io::Write_Formatted(
        7, "(a)", {"    Atom        Rx        Ry        Rz        Ix        Iy        Iz    Phase(mod 2pi)"});
    halvane::io::Write_Formatted(7, "(a)", {""});
    const Integer nat = std::clamp<Integer>(m.Phases.Nat(phase), 0, NATS - std::clamp<Integer>(atom_offset, 0, NATS));
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = atom_offset + j;
        const V3 re = To_Crystal(m, phase, cell, Spherical(A(row, 6), A(row, 7), A(row, 8)));
        const V3 im = To_Crystal(m, phase, cell, Spherical(A(row, 9), A(row, 10), A(row, 11)));
        // The phase is printed as it stands in column 12, in turns and without reduction.
        halvane::io::Write_Formatted(7, "(t6,a,7f10.4)",
                                     {m.Atoms.Atom(row).value, re[0], re[1], re[2], im[0], im[1], im[2], A(row, 12)});
    }
}

}  // namespace bremtok::engine
