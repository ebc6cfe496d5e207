// Structure factors of modulated phases: the supercell of the phase's propagation vectors, kept
// per phase until the vectors change; per reflection the operators, displacement matrices and
// wave terms once, then every cell of the supercell summed explicitly for every atom.
#include "refinement/engine/structure_factors/modulated_structure_factors.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/tolerance.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/structure_factors/structure_factor_kernel.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace bremtok::engine {

namespace {

namespace io = halvane::io;
using sf_kernel::Sincos_Cycles;

constexpr Real Two_Pi = 6.2831855f;
constexpr int Wave_Columns = 7;
// Wave v starts at column 19 + 7 (v - 1): three cosine amplitudes, three sine amplitudes, then the
// phase. Wave 2 therefore fills columns 26 to 32.
constexpr int First_Wave_Column = 19;

using Mat = std::array<std::array<Real, 3>, 3>;  // [row][column]

// Sign times standard rotation abs(code); false outside the table.
bool Rotation(Integer code, Mat& r)
{
    // The sign of the code multiplies the whole matrix, so -5 is minus rotation 5. When the code
    // is refused r is left as it was.
    const Integer a = code < 0 ? -code : code;
    if (a < 1 || a > 36) return false;
    const auto& t = halvane::symmetry::Standard_Rotations[static_cast<std::size_t>(a - 1)];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = static_cast<Real>(code < 0 ? -t[i][j] : t[i][j]);
    return true;
}

// h times the matrix (a row vector).
std::array<Real, 3> Row_Times(const std::array<Real, 3>& h, const Mat& r)
{
    std::array<Real, 3> out{};
    for (int c = 0; c < 3; ++c) out[c] = h[0] * r[0][c] + h[1] * r[1][c] + h[2] * r[2][c];
    return out;
}

// The vectors' components that made the order, and the order: the search runs again only when
// a vector has changed.
struct Supercell_Cache {
    std::vector<Real> key;
    std::array<Integer, 3> order{1, 1, 1};
    // A failed search is kept too (valid true, found false), so vectors that are no fractions are
    // not searched again at every reflection.
    bool found = false, valid = false;
};

Supercell_Cache& Cache(Integer phase)
{
    static std::vector<Supercell_Cache> c(static_cast<std::size_t>(NPHT) + 1);
    return c[static_cast<std::size_t>(std::clamp<Integer>(phase, 0, NPHT))];
}

// Vectors 1 to nk define the supercell: every vector held (the -k partners of an augmented list
// have the same denominators as their k), vector 1 when none is.
Integer Vector_Count(const Job_Model& m, Integer phase) { return std::clamp<Integer>(m.Phases.Nvk(phase), 1, N_EQ); }

// Callers return right after this call and do not rely on it to leave the function; F^2 is then
// still 0.
void Refuse_Modulated(Integer phase, const std::string& what)
{
    Error_Stop(io::Format("(a,i2,a)", {" => Modulated phase", phase, ": "}) + what, true);
}

// One displacement wave of an atom: amplitudes, phase (cycles), matrix set and vector.
struct Wave {
    std::array<Real, 3> dc{}, ds{};
    Real phase = 0.0f;
    Integer set = 0;
    std::array<Real, 3> k{};
    bool active = false;
};

}  // namespace

// The smallest numerator that fits wins, then the smallest denominator: 0.4 fails for i = 1 and
// gives 5 from 2/5, and 0.6667 gives 3. Pass q without its sign and not as an integer:
// denominators start at 2, so 1.0 would give 2 from 2/2. A result of 0 means no fraction fits.
Integer Fraction_Denominator(Real q)
{
    for (Integer i = 1; i <= 500; ++i)
        for (Integer j = 2; j <= 1000; ++j)
            if (std::abs(static_cast<Real>(i) / static_cast<Real>(j) - q) < 0.001f) return j;
    return 0;
}

bool Supercell_Order(Integer phase, std::array<Integer, 3>& order)
{
    const Job_Model& m = Job();
    const Integer nk = Vector_Count(m, phase);
    Supercell_Cache& c = Cache(phase);
    std::vector<Real> key;
    key.reserve(static_cast<std::size_t>(4 * nk));
    for (Integer k = 1; k <= nk; ++k) {
        for (Integer i = 1; i <= 3; ++i) key.push_back(m.Phases.Kvec(phase, k, i));
        // The mark belongs to the key because it decides whether the vector counts below; a change
        // of it alone must start a new search.
        key.push_back(m.Atoms.Mag_Vector_Used(phase, k) != 0 ? 1.0f : 0.0f);
    }
    if (!c.valid || key != c.key) {
        c.key = key;
        c.valid = true;
        c.found = true;
        c.order = {1, 1, 1};
        for (Integer i = 1; i <= 3; ++i) {
            int n = 1;
            for (Integer k = 1; k <= nk; ++k) {
                const Real q = std::abs(m.Phases.Kvec(phase, k, i));
                // An integer component repeats in every cell and needs no larger one; vectors
                // marked in Mag_Vector_Used do not enlarge this supercell either.
                if (halvane::mathgen::Is_Integer(q) || m.Atoms.Mag_Vector_Used(phase, k) != 0) continue;
                const Integer d = Fraction_Denominator(q);
                if (d == 0) {
                    c.found = false;
                    c.order = {1, 1, 1};
                    break;
                }
                // The axis must hold whole periods of all its vectors: components 1/2 and 1/3
                // along one axis give an order of 6.
                n = halvane::mathgen::Get_LCM(n, d);
            }
            // The break above leaves only the loop over vectors. Without this one a later axis
            // could write its order into a result already reset to 1, 1, 1.
            if (!c.found) break;
            c.order[static_cast<std::size_t>(i - 1)] = n;
        }
    }
    order = c.order;
    return c.found;
}

void Structure_Factors_Modulated(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                                 Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2)
{
    Job_Model& m = Job();
    f2 = 0.0f;
    atom_offset = std::clamp<Integer>(atom_offset, 0, NATS);
    nat = std::clamp<Integer>(nat, 0, NATS - atom_offset);
    nsym = std::clamp<Integer>(nsym, 0, N_EQ);
    const Phase_Setup& ph = m.Phases;
    Phase_Atoms& at = m.Atoms;
    auto& P = at.Atom_Par;

    // The supercell.
    std::array<Integer, 3> order{};
    // Supercell_Order only tells that some component failed, so its tests are repeated here to
    // name the component in the message.
    if (!Supercell_Order(phase, order)) {
        for (Integer k = 1; k <= Vector_Count(m, phase); ++k)
            for (Integer i = 1; i <= 3; ++i) {
                const Real q = std::abs(ph.Kvec(phase, k, i));
                if (!halvane::mathgen::Is_Integer(q) && at.Mag_Vector_Used(phase, k) == 0 && Fraction_Denominator(q) == 0)
                    Refuse_Modulated(phase, io::Format("(a,i3,a,i1,a,f12.6,a)",
                                                       {"component", i, " of propagation vector", k, " (", ph.Kvec(phase, k, i),
                                                        ") is no fraction i/j with i <= 500, j <= 1000"}));
            }
        Refuse_Modulated(phase, "a propagation-vector component is no fraction");
        return;
    }
    // The first factor is widened so that the whole product is formed in 64 bits: orders of 2000
    // on each axis give 8,000,000,000, too much for 32 bits.
    const std::int64_t cells = std::int64_t{order[0]} * order[1] * order[2];
    if (cells > Max_Supercell_Cells) {
        Refuse_Modulated(phase, io::Format("(a,3i5,a,i5,a)", {"supercell", order[0], order[1], order[2],
                                                             " has more than", Max_Supercell_Cells, " cells"}));
        return;
    }
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = atom_offset + j;
        // The wave arrays below hold N_Harmonic_Max entries. A larger count is refused here,
        // before any sum, since the later clamps would silently drop waves.
        if (at.Nki(row) > N_Harmonic_Max) {
            Refuse_Modulated(phase, io::Format("(a,a,a,i6,a,i2)", {"atom ", at.Atom(row).trimmed(), " has Nki =", at.Nki(row),
                                                                  ", at most", N_Harmonic_Max}));
            return;
        }
        if (m.Scattering.Atom_Species(row, pattern) < 0) {
            Refuse_Modulated(phase, "atom " + std::string(at.Atom(row).trimmed()) +
                                        " is an object: objects have no modulated structure factor");
            return;
        }
    }

    // Refined MagPh folded to its fractional part once per cycle.
    if (m.Phases.MagPh_Folded(phase) == 0) {
        for (Integer j = 1; j <= nat; ++j) {
            const Integer row = atom_offset + j;
            // trunc cuts towards zero, so the sign stays: 1.25 becomes 0.25 and -1.25 becomes
            // -0.25. Whole cycles do not change the wave, and unrefined values are left as given.
            if (at.Atom_Par_Number(row, 12) != 0) P(row, 12) = P(row, 12) - std::trunc(P(row, 12));
        }
        m.Phases.MagPh_Folded(phase) = 1;
    }

    const bool deriv = m.Flags.N_Refined_Params != 0 && std::abs(m.Flags.Cry) < 2 && nat > 0 && !ph.No_Atom_Codes(phase);
    const bool pair = cen == 2;
    // The sums become averages over the cells and, with cen 2, over an atom and its inverted
    // partner, which is summed explicitly. Six cells with pairs give 1/12.
    const Real norm = 1.0f / (static_cast<Real>(cells) * static_cast<Real>(pair ? 2 : 1));
    const Integer depmat = std::clamp<Integer>(ph.DepMat(phase), 0, NMAGM);

    // Cell lengths of the phase in the pattern; the phase's cell where none is held.
    std::array<Real, 3> inv_a{};
    for (Integer c = 1; c <= 3; ++c) {
        Real a = m.Phase_Params.Cell_Pattern(c, phase, pattern);
        // The negated test also catches a length that is not a number. If the phase's own cell has
        // no positive length either, the inverse is 0 and the waves displace nothing along that
        // axis.
        if (!(a > 0.0f)) a = ph.Phase_Cell(phase).Cell_Lengths[static_cast<std::size_t>(c - 1)];
        inv_a[static_cast<std::size_t>(c - 1)] = a > 0.0f ? 1.0f / a : 0.0f;
    }

    // Per operator: h R_m, h . t_m, the anisotropic terms and h D(m, s) of every set.
    const std::size_t ns = static_cast<std::size_t>(nsym);
    std::vector<std::array<Real, 3>> hr(ns);
    std::vector<Real> ht(ns, 0.0f);
    std::vector<std::array<Real, 6>> q(ns);
    std::vector<char> valid(ns, 0);
    std::vector<std::array<std::array<Real, 3>, NMAGM + 1>> hd(ns);
    for (std::size_t s = 0; s < ns; ++s) {
        const Integer op = static_cast<Integer>(s) + 1;
        Mat r{};
        // Operator 1 is taken as the identity without reading its stored code or translation.
        if (op == 1) {
            r = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        } else if (!Rotation(ph.Sym_Rot_Index(phase, op), r)) {
            continue;  // a code outside the table contributes nothing
        }
        valid[s] = 1;
        hr[s] = Row_Times(hkl, r);
        if (op != 1) ht[s] = hkl[0] * ph.Sym_Trans(phase, op, 1) + hkl[1] * ph.Sym_Trans(phase, op, 2) + hkl[2] * ph.Sym_Trans(phase, op, 3);
        const auto& h = hr[s];
        // The order 11, 22, 33, 12, 13, 23 is that of columns 13 to 18, and the factor 2 counts
        // both equal off-diagonal terms. For h = (1, 2, 0) this is 1, 4, 0, 4, 0, 0.
        q[s] = {h[0] * h[0], h[1] * h[1], h[2] * h[2], 2.0f * h[0] * h[1], 2.0f * h[0] * h[2], 2.0f * h[1] * h[2]};
        // A displacement code outside the table leaves a zero row: the operator still scatters,
        // but waves of that set do not shift its atoms.
        for (Integer set = 1; set <= depmat; ++set) {
            Mat d{};
            if (op == 1)
                hd[s][static_cast<std::size_t>(set)] = hkl;
            else if (Rotation(ph.Dep_Rot_Index(phase, set, op), d))
                hd[s][static_cast<std::size_t>(set)] = Row_Times(hkl, d);
            else
                hd[s][static_cast<std::size_t>(set)] = {};
        }
    }

    // Per atom: the sums A, B over operators and cells and their derivatives by column.
    const std::size_t na = static_cast<std::size_t>(nat);
    // A and B are kept per atom without form factor, isotropic factor or occupancy. The
    // derivatives need them again once the totals over all atoms are known.
    std::vector<Real> A(na, 0.0f), B(na, 0.0f), w(na), w2(na), fT(na), f2T(na);
    std::vector<std::array<Real, NAT_P>> dA(deriv ? na : 0), dB(deriv ? na : 0);
    Real FC = 0, FS = 0, F2C = 0, F2S = 0;
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = atom_offset + j;
        const std::size_t a = static_cast<std::size_t>(j - 1);
        Real f = 1.0f, fpp = 0.0f;
        Atom_Scattering(pattern, phase, m.Scattering.Atom_Species(row, pattern), s2, f, fpp);
        const Real t_iso = std::exp(-P(row, 4) * s2);
        const Real x[3] = {P(row, 1), P(row, 2), P(row, 3)};
        Real beta[6];
        for (int b = 0; b < 6; ++b) beta[b] = P(row, 13 + b);
        const Integer nki = std::clamp<Integer>(at.Nki(row), 0, N_Harmonic_Max);
        std::array<Wave, N_Harmonic_Max> waves{};
        for (Integer v = 1; v <= nki; ++v) {
            Wave& wv = waves[static_cast<std::size_t>(v - 1)];
            const Integer c0 = First_Wave_Column + Wave_Columns * (v - 1);
            for (int c = 0; c < 3; ++c) {
                wv.dc[c] = P(row, c0 + c);
                wv.ds[c] = P(row, c0 + 3 + c);
            }
            wv.phase = P(row, c0 + 6);
            wv.set = at.Dep(row, v);
            // A vector number below 1 stands for vector 1.
            const Integer kv = std::clamp<Integer>(at.Dvek(row, v) < 1 ? 1 : at.Dvek(row, v), 1, N_EQ);
            for (int c = 0; c < 3; ++c) wv.k[c] = ph.Kvec(phase, kv, c + 1);
            // A wave without a displacement-matrix set of the phase displaces nothing.
            wv.active = wv.set >= 1 && wv.set <= depmat;
        }
        Real sa = 0.0f, sb = 0.0f;
        std::array<Real, NAT_P> da{}, db{};
        for (std::size_t s = 0; s < ns; ++s) {
            if (!valid[s]) continue;
            const Integer op = static_cast<Integer>(s) + 1;
            const auto& h = hr[s];
            const Real t0 = h[0] * x[0] + h[1] * x[1] + h[2] * x[2] + ht[s];
            // T is quadratic in h, so the inverted partner, which sees -h, has the same value and
            // one T serves both.
            const Real T = std::exp(-(q[s][0] * beta[0] + q[s][1] * beta[1] + q[s][2] * beta[2] + q[s][3] * beta[3] +
                                      q[s][4] * beta[4] + q[s][5] * beta[5]));
            // Per wave and member of the pair: g = (h D)/a, the wave phase psi (cycles), C and S.
            struct Term {
                std::array<Real, 3> g{};
                Real psi = 0.0f, C = 0.0f, S = 0.0f;
            };
            std::array<std::array<Term, 2>, N_Harmonic_Max> terms{};
            for (Integer v = 1; v <= nki; ++v) {
                const Wave& wv = waves[static_cast<std::size_t>(v - 1)];
                if (!wv.active) continue;
                const auto& hdv = hd[s][static_cast<std::size_t>(wv.set)];
                const Real psi = wv.phase + ph.Dep_Phase(phase, wv.set, op);
                for (int p = 0; p < (pair ? 2 : 1); ++p) {
                    Term& t = terms[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(p)];
                    const Real sign = p == 0 ? 1.0f : -1.0f;
                    // The partner's wave runs k . (1, 1, 1) behind: for k = (0.5, 0, 0) its phase
                    // is half a cycle lower.
                    t.psi = p == 0 ? psi : psi - (wv.k[0] + wv.k[1] + wv.k[2]);
                    Real sp, cp;
                    Sincos_Cycles(t.psi, sp, cp);
                    for (int c = 0; c < 3; ++c) {
                        // Dividing by the cell length turns an amplitude given as a length into a
                        // fraction of the axis: 0.05 on an axis of 5 is 0.01. The sign turns the
                        // displacement round for the partner.
                        t.g[c] = sign * hdv[c] * inv_a[c];
                        // With th = k . n, dc cos(psi + th) + ds sin(psi + th) splits into C cos
                        // th + S sin th. Psi is thus settled once per operator, and the cells need
                        // only the sine and cosine of th.
                        t.C += t.g[c] * (wv.dc[c] * cp + wv.ds[c] * sp);
                        t.S += t.g[c] * (wv.ds[c] * cp - wv.dc[c] * sp);
                    }
                }
            }
            for (Integer n1 = 0; n1 < order[0]; ++n1)
                for (Integer n2 = 0; n2 < order[1]; ++n2)
                    for (Integer n3 = 0; n3 < order[2]; ++n3) {
                        const Real n[3] = {static_cast<Real>(n1), static_cast<Real>(n2), static_cast<Real>(n3)};
                        // For a satellite h is fractional, so this term differs from cell to cell:
                        // h = 0.5 turns the phase by half a cycle at n1 = 1. It keeps its sign for
                        // the partner, which lies in the same cell.
                        const Real hn = hkl[0] * n[0] + hkl[1] * n[1] + hkl[2] * n[2];
                        std::array<Real, N_Harmonic_Max> sth{}, cth{};
                        for (Integer v = 1; v <= nki; ++v) {
                            const Wave& wv = waves[static_cast<std::size_t>(v - 1)];
                            const Real th = wv.k[0] * n[0] + wv.k[1] * n[1] + wv.k[2] * n[2];
                            Sincos_Cycles(th, sth[static_cast<std::size_t>(v - 1)], cth[static_cast<std::size_t>(v - 1)]);
                        }
                        for (int p = 0; p < (pair ? 2 : 1); ++p) {
                            Real delta = 0.0f;
                            for (Integer v = 1; v <= nki; ++v) {
                                const Term& t = terms[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(p)];
                                // An inactive wave has C = S = 0 and adds nothing, so no test is
                                // needed here.
                                delta += t.C * cth[static_cast<std::size_t>(v - 1)] + t.S * sth[static_cast<std::size_t>(v - 1)];
                            }
                            const Real phi = (p == 0 ? t0 : -t0) + hn + delta;  // cycles
                            Real si, co;
                            Sincos_Cycles(phi, si, co);
                            const Real ta = T * co * norm, tb = T * si * norm;
                            sa += ta;
                            sb += tb;
                            if (!deriv) continue;
                            // A change of Phi by d moves A by -tb d and B by ta d.
                            auto through_phase = [&](int col, Real d) {
                                da[static_cast<std::size_t>(col - 1)] -= tb * d;
                                db[static_cast<std::size_t>(col - 1)] += ta * d;
                            };
                            const Real sign = p == 0 ? 1.0f : -1.0f;
                            // h is already h R of the operator, so these are derivatives by the
                            // coordinates of the listed atom, not of its image.
                            for (int c = 0; c < 3; ++c) through_phase(c + 1, sign * Two_Pi * h[c]);
                            for (Integer v = 1; v <= nki; ++v) {
                                const Wave& wv = waves[static_cast<std::size_t>(v - 1)];
                                if (!wv.active) continue;
                                const Term& t = terms[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(p)];
                                const std::size_t iv = static_cast<std::size_t>(v - 1);
                                Real su, cu;
                                // The amplitudes need the sine and cosine of the full wave angle
                                // psi + k . n, since the displacement is linear in dc and ds with
                                // these as factors.
                                Sincos_Cycles(t.psi + (wv.k[0] * n[0] + wv.k[1] * n[1] + wv.k[2] * n[2]), su, cu);
                                const Integer c0 = First_Wave_Column + Wave_Columns * (v - 1);
                                for (int c = 0; c < 3; ++c) {
                                    through_phase(c0 + c, Two_Pi * t.g[c] * cu);
                                    through_phase(c0 + 3 + c, Two_Pi * t.g[c] * su);
                                }
                                // Psi and th enter only as a sum, so the derivative of C cos th +
                                // S sin th by th serves for psi. One 2 pi turns the wave phase
                                // from cycles to radians, the other does so for Phi.
                                through_phase(c0 + 6, Two_Pi * Two_Pi * (t.S * cth[iv] - t.C * sth[iv]));
                            }
                            // The anisotropic terms act through T, not through the phase, so they
                            // scale ta and tb. Index 12 + b is column 13 + b.
                            for (int b = 0; b < 6; ++b) {
                                da[static_cast<std::size_t>(12 + b)] -= q[s][b] * ta;
                                db[static_cast<std::size_t>(12 + b)] -= q[s][b] * tb;
                            }
                        }
                    }
        }
        A[a] = sa;
        B[a] = sb;
        if (deriv) {
            dA[a] = da;
            dB[a] = db;
        }
        const Real occ = P(row, 5);
        fT[a] = f * t_iso;
        f2T[a] = fpp * t_iso;
        // w carries the occupancy and fT does not; the derivative by column 5 uses fT and needs no
        // division, so it also works at zero occupancy.
        w[a] = fT[a] * occ;
        w2[a] = f2T[a] * occ;
        FC += w[a] * sa;
        FS += w[a] * sb;
        F2C += w2[a] * sa;
        F2S += w2[a] * sb;
    }

    // The stored part, or the structure factor stored.
    const Integer irf = ph.Irf(phase, pattern);
    Pattern_Reflections& refl = m.Reflections;
    // These two settings add a part stored earlier to the real-form-factor sums. In the other
    // cases the parts of (f + i f'')(A + i B) are stored: real FC - F2S, imaginary FS + F2C.
    if (irf == 3 || irf == -4) {
        FC += refl.ASFA(reflection, pattern);
        FS += refl.BSFA(reflection, pattern);
    } else {
        refl.ASFA(reflection, pattern) = FC - F2S;
        refl.BSFA(reflection, pattern) = FS + F2C;
    }
    const Real qsum = FC * FC + FS * FS + F2C * F2C + F2S * F2S;
    const bool single = std::abs(irf) == 4 && std::abs(m.Xtal.itypd) < 2;
    // The cross term completes |F|^2 of the single reflection; without it F^2 is the mean of hkl
    // and -hkl, where that term cancels. FC = 3, F2S = 1 and the others 0 give 4 = (3 - 1)^2
    // against 10.
    f2 = single ? qsum + 2.0f * (F2C * FS - F2S * FC) : qsum;
    if (m.Patterns.Fou(pattern) != 0) refl.FHASEN(reflection, pattern) = Phase_Of(FC, FS);
    if (!deriv) return;

    // dF^2 by the four phase sums, then by the parameters, each times its multiplier.
    const Real gFC = 2.0f * FC - (single ? 2.0f * F2S : 0.0f), gFS = 2.0f * FS + (single ? 2.0f * F2C : 0.0f);
    const Real g2C = 2.0f * F2C + (single ? 2.0f * FS : 0.0f), g2S = 2.0f * F2S - (single ? 2.0f * FC : 0.0f);
    auto& D = m.Refined.DERIV;
    const Integer n_deriv = D.allocated() ? static_cast<Integer>(D.upper(1)) : 0;
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = atom_offset + j;
        const std::size_t a = static_cast<std::size_t>(j - 1);
        auto add = [&](Integer col, Real d) {
            const Integer n = at.Atom_Par_Number(row, col);
            // Columns that share a parameter number add up in one DERIV entry, each with its own
            // multiplier; number 0 means not refined.
            if (n >= 1 && n <= n_deriv) D(n) += at.Atom_Code(row, col) * d;
        };
        // The change of F^2 per unit of this atom's A and B, through both the real and the
        // imaginary form factor. Positions, waves and anisotropic terms all pass through these
        // two.
        const Real kA = gFC * w[a] + g2C * w2[a], kB = gFS * w[a] + g2S * w2[a];
        auto through_sums = [&](Integer col) {
            add(col, kA * dA[a][static_cast<std::size_t>(col - 1)] + kB * dB[a][static_cast<std::size_t>(col - 1)]);
        };
        for (Integer col = 1; col <= 3; ++col) through_sums(col);
        const Real per_weight = (gFC * A[a] + gFS * B[a]), per_weight2 = (g2C * A[a] + g2S * B[a]);
        // Column 4 enters only as exp(-B s2), so its derivative is -s2 times the atom's whole
        // contribution.
        add(4, -s2 * (w[a] * per_weight + w2[a] * per_weight2));
        add(5, fT[a] * per_weight + f2T[a] * per_weight2);
        const Integer nki = std::clamp<Integer>(at.Nki(row), 0, N_Harmonic_Max);
        for (Integer col = First_Wave_Column; col < First_Wave_Column + Wave_Columns * nki; ++col) through_sums(col);
        // The anisotropic columns enter T for every atom, but pass on derivatives only for these
        // two values of N_t.
        if (at.N_t(row) == 2 || at.N_t(row) == 3)
            for (Integer col = 13; col <= 18; ++col) through_sums(col);
    }
}

}  // namespace bremtok::engine
