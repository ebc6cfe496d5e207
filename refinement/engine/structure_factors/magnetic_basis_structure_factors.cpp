// Magnetic structure factors of phases whose moments are combinations of the basis functions of
// irreducible representations: the full form with its derivatives and the searches' fast form,
// through one core so the two return the same F^2.
#include <algorithm>
#include <cmath>
#include <vector>

#include "refinement/engine/structure_factors/magnetic_frame.h"
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"
#include "refinement/engine/structure_factors/structure_factor_kinds.h"

namespace bremtok::engine {

namespace {

using namespace mag_frame;
using Cx = std::complex<Real>;

// Basis function i of an atom takes its coefficient from this column (nine coefficients, so
// basis functions 10 to 12 have none and are not used).
Integer Coefficient_Column(Integer i) { return i <= 6 ? 5 + i : 6 + i; }
// Bounds both nb and the local coefficient array, so raising it also needs more parameter columns.
constexpr Integer Max_Coefficients = 9;

// The generation at which each phase was last folded, kept between calls; element 0 is unused
// because phases count from 1.
std::array<long, NPHT + 1> Folded_Generation{};

// h R and h . t of each operator, at index op - 1. They depend on the reflection but not on the
// atom, so one pass serves the whole atom loop.
struct Work {
    std::vector<V3> hR;
    std::vector<Real> ht;
};

Work& W()
{
    // One buffer shared by all calls, which saves reallocating for each reflection; calls must
    // therefore not overlap.
    static Work w;
    return w;
}

// Works in two passes: the atom loop sums FM and keeps each atom's unweighted sums, then the
// derivative loop projects those sums on the gradient of the bracket. The second pass has to wait
// because that gradient needs the finished FM.
void Basis_Core(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat, Integer atom_offset,
                Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2, const Magnetic_Call& call, bool fast,
                Integer table_top)
{
    // Set before any early return, so a rejected phase or s2 gives zero intensity.
    f2 = 0.0f;
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    if (phase < 1 || phase > NPHT) return;
    atom_offset = std::clamp<Integer>(atom_offset, 0, NATS);
    nat = std::clamp<Integer>(nat, 0, NATS - atom_offset);
    nsym = std::clamp<Integer>(nsym, 0, N_EQ);
    const bool deriv = !fast && Wants_Derivatives(m, phase);

    const Call_Terms ct = Call_Terms_Of(m, pattern, reflection, hkl, call, fast);
    const Integer k = ct.k;
    const Real eps = ct.eps;
    // In mode 'T' the matrix has already gone into h, so turning the moments as well would apply
    // it twice.
    const bool has_d = ct.has_d, turn_moments = ct.has_d && ct.mode != 'T';
    const M3& D = ct.D;
    const V3& h = ct.h;
    // Written negated so that a NaN is rejected too; 0.25 / s2 below relies on it.
    if (!(s2 > 0.0f)) return;

    // Basis sets of successive phases lie one after another. If two earlier phases with Isy = -2
    // have MagMat 2 and -3, the offset is 5 and an atom with Mag 1 reads set 6.
    Integer set_offset = 0;
    for (Integer q = 1; q < phase; ++q)
        if (ph.Isy(q) == -2) set_offset += std::abs(ph.MagMat(q));
    const bool acentric = cen == 1;
    const K_Factors kf = K_Factors_Of(m, phase, k);
    const Real sigma = kf.sigma, ep = eps * sigma;
    const Integer ajbt = std::abs(ph.Jbt(phase));
    const Real p0 = ((ajbt == 10 || ajbt == 15) && !acentric) ? 0.5f * P0 : P0;
    const Cell_Terms cell = Pattern_Cell(m, pattern, phase);
    auto& A = m.Atoms.Atom_Par;

    // A refined MagPh is folded once per generation of the phase's parameters.
    const long gen = Moment_Generation(phase);
    if (Folded_Generation[static_cast<std::size_t>(phase)] != gen) {
        // Drops whole turns and keeps the sign: 1.25 becomes 0.25 and -1.25 becomes -0.25. The
        // phase is counted in turns, so E is unchanged. Only numbered columns are touched.
        for (Integer j = 1; j <= nat; ++j)
            if (m.Atoms.Atom_Par_Number(atom_offset + j, 12) != 0)
                A(atom_offset + j, 12) -= std::trunc(A(atom_offset + j, 12));
        Folded_Generation[static_cast<std::size_t>(phase)] = gen;
    }

    Work& w = W();
    const std::size_t nn = static_cast<std::size_t>(nsym);
    w.hR.assign(nn, V3{});
    w.ht.assign(nn, 0.0f);
    for (Integer op = 1; op <= nsym; ++op) {
        const std::size_t i = static_cast<std::size_t>(op - 1);
        // The first operator is taken as the identity without reading the tables; its ht keeps the
        // zero from assign.
        if (op == 1) {
            w.hR[i] = h;
            continue;
        }
        bool ok = false;
        // h . (R x + t) equals (h R) . x + h . t, so the atom loop needs only one dot product per
        // operator.
        w.hR[i] = Row_Mul(h, Rotation(ph.Sym_Rot_Index(phase, op), ok));
        w.ht[i] = h[0] * ph.Sym_Trans(phase, op, 1) + h[1] * ph.Sym_Trans(phase, op, 2) + h[2] * ph.Sym_Trans(phase, op, 3);
    }
    const Integer nb = std::clamp<Integer>(ph.N_Bas(phase), 0, std::min<Integer>(Max_Coefficients, NBASIS));

    // Y, Gx and P are sums over the operators without the atom's weight. wt1 is the weight without
    // column 5, which gives that column's derivative even when its value is zero.
    struct Atom_Sums {
        Integer row = 0;
        Real wt = 0, wt1 = 0;
        C3 Y{};
        std::array<C3, 3> Gx{};
        std::vector<C3> P;
    };
    std::vector<Atom_Sums> kept;
    C3 FM{};
    auto turned = [&](const C3& s) {
        if (!turn_moments) return s;
        C3 r{};
        for (int a = 0; a < 3; ++a) r[a] = D[a][0] * s[0] + D[a][1] * s[1] + D[a][2] * s[2];
        return r;
    };
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = atom_offset + j;
        if (!Atom_Selected(m, phase, row, k, kf.nk)) continue;
        const Integer g = m.Atoms.Mag(row) + set_offset;
        // Mag is tested before the offset is added; otherwise a Mag of 0 could land in an earlier
        // phase's set.
        if (m.Atoms.Mag(row) < 1 || g > NIREPS) continue;
        Real fm = 0.0f;  // an object form factor has no rule here: the atom gives nothing
        if (!Atom_Form_Factor(m, fast, table_top, reflection, nat, j, pattern, row, s2, fm)) continue;
        Atom_Sums a;
        a.row = row;
        a.P.assign(static_cast<std::size_t>(nb), C3{});
        V3 x{A(row, 1), A(row, 2), A(row, 3)};
        // The position follows x' = D x + t. In mode 'T' only the shift is added, since h already
        // carries D.
        if (has_d && call.Domain_Shift) {
            if (turn_moments) x = Mul(D, x);
            for (int c = 0; c < 3; ++c) x[c] += (*call.Domain_Shift)[c];
        }
        std::array<Real, Max_Coefficients> coef{};
        for (Integer i = 1; i <= nb; ++i) coef[static_cast<std::size_t>(i - 1)] = kf.fk * A(row, Coefficient_Column(i));
        a.wt1 = p0 * std::exp(-A(row, 4) * s2) * fm;
        a.wt = a.wt1 * A(row, 5);
        const Real magph = A(row, 12);
        for (std::size_t i = 0; i < nn; ++i) {
            const Integer op = static_cast<Integer>(i) + 1;
            const V3& q = w.hR[i];
            const Real phi = Two_Pi * (q[0] * x[0] + q[1] * x[1] + q[2] * x[2] + sigma * magph + w.ht[i]);
            const Cx E(std::cos(phi), std::sin(phi));
            C3 S{};
            for (Integer b = 1; b <= nb; ++b) {
                const bool imag = ph.Bas_Imag_Flag(b, phase) == 1;
                const Cx u = imag ? Cx(0.0f, -sigma) : Cx(1.0f, 0.0f);
                C3 B{};
                // The minus flag and sigma each reverse the sign of the imaginary part, so
                // together they cancel.
                for (int c = 0; c < 3; ++c)
                    B[c] = Cx(ph.Bas_Real(c + 1, b, g, op), -ep * ph.Bas_Imag(c + 1, b, g, op));
                auto& P = a.P[static_cast<std::size_t>(b - 1)];
                for (int c = 0; c < 3; ++c) {
                    S[c] += coef[static_cast<std::size_t>(b - 1)] * u * B[c];
                    // Left without the coefficient, so the slope is right even where the
                    // coefficient is zero.
                    if (deriv) P[c] += u * B[c] * E;
                }
            }
            const C3 St = turned(S);
            for (int c = 0; c < 3; ++c) {
                const Cx t = St[c] * E;
                a.Y[c] += t;
                // The factor 2 pi i of the position derivative is applied once, after the loop.
                if (deriv)
                    for (int d = 0; d < 3; ++d) a.Gx[static_cast<std::size_t>(d)][c] += q[d] * t;
            }
        }
        for (int c = 0; c < 3; ++c) FM[c] += a.wt * a.Y[c];
        if (deriv) kept.push_back(std::move(a));
    }

    Store_Mhv(m, pattern, reflection, ph.Symm_Factor(phase), FM);
    // With s2 = 1/(4 d^2), 0.25 / s2 is d^2: s2 = 0.01 gives 25.
    const Interaction in{cell, h, 0.25f / s2};
    const V3 re = Real_Part(FM), im = Imag_Part(FM);
    const Real L2 = static_cast<Real>(ph.Symm_Factor_Sq(phase));
    f2 = L2 * (in.Bracket(re) + (acentric ? in.Bracket(im) : 0.0f));
    if (!deriv || kept.empty()) return;

    // dI is zero for a centric phase, matching the imaginary part left out of f2.
    const V3 dR = in.Gradient(re), dI = acentric ? in.Gradient(im) : V3{};
    // Chain rule: the change of the bracket for a complex change dM of FM.
    auto slope = [&](const C3& dM) {
        Real g = 0.0f;
        for (int c = 0; c < 3; ++c) g += dR[c] * dM[c].real() + dI[c] * dM[c].imag();
        return g;
    };
    auto scaled = [](const C3& v, Cx s) {
        C3 r{};
        for (int c = 0; c < 3; ++c) r[c] = s * v[c];
        return r;
    };
    const Cx two_pi_i(0.0f, Two_Pi);
    for (const Atom_Sums& a : kept) {
        const Integer row = a.row;
        // L2 enters here because slope differentiates the bracket, not f2.
        auto add = [&](Integer col, Real g) { Add_Derivative(m, row, col, L2 * g); };
        auto numbered = [&](Integer col) { return m.Atoms.Atom_Par_Number(row, col) != 0; };
        // One numbered coordinate is enough to compute all three, because D mixes them;
        // Add_Derivative skips those without a number.
        if (numbered(1) || numbered(2) || numbered(3)) {
            V3 gx{};
            for (int d = 0; d < 3; ++d) gx[d] = slope(scaled(a.Gx[static_cast<std::size_t>(d)], a.wt * two_pi_i));
            // A row vector times D, the transpose of the map applied to x.
            if (has_d && call.Domain_Shift && turn_moments) gx = Row_Mul(gx, D);  // through x' = D x + t
            for (int d = 0; d < 3; ++d) add(d + 1, gx[d]);
        }
        if (numbered(4)) add(4, -s2 * slope(scaled(a.Y, a.wt)));
        if (numbered(5)) add(5, slope(scaled(a.Y, a.wt1)));
        for (Integer b = 1; b <= nb; ++b) {
            // Basis function 6 uses column 11 and 7 uses column 13; column 12 is the phase handled
            // below.
            const Integer col = Coefficient_Column(b);
            if (numbered(col)) add(col, slope(scaled(turned(a.P[static_cast<std::size_t>(b - 1)]), kf.fk * a.wt)));
        }
        if (numbered(12)) add(12, slope(scaled(a.Y, a.wt * sigma * two_pi_i)));
    }
}

}  // namespace

void Structure_Factors_Mag_Basis(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                                 Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2,
                                 const Magnetic_Call& call)
{
    Basis_Core(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2, f2, call, false, 0);
}

// The default call has no domain and no minus flag, and takes k from IHKL.
void Structure_Factors_Mag_Basis(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                                 Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2)
{
    Basis_Core(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2, f2, Magnetic_Call{}, false, 0);
}

void Fast_Structure_Factors_Mag_Basis(Integer pattern, Integer table_top, Integer reflection, Integer phase,
                                      Integer nsym, Integer nat, Integer atom_offset, Integer cen,
                                      const std::array<Real, 3>& hkl, Real s2, Real& f2, const Magnetic_Call& call)
{
    // Forms no derivatives, ignores K_Index and reads form factors from the search table: with
    // table_top 10, reflection 8, nat 4 and j 3, entry 11.
    Basis_Core(pattern, reflection, phase, nsym, nat, atom_offset, cen, hkl, s2, f2, call, true, table_top);
}

}  // namespace bremtok::engine
