// Soft and linear restraints of a cycle, each added to the normal equations as one observation.
#include "refinement/engine/cycle/restraints.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/cycle/normal_equations.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace mathgen = halvane::mathgen;

namespace {

using Vec = std::array<Real, 3>;
using Mat = std::array<std::array<Real, 3>, 3>;

// Degrees per radian. Angles needs it because its calculated angle and residual are in degrees
// while the analytic slope of the arc cosine is in radians.
constexpr Real Deg = 57.29578f;

// The message names the restraint by its kind and its number j within the phase (or within the
// linear list). An empty reason leaves off the bracketed part. The caller does the skipping
// itself, with a continue after the call.
void Warn(std::string_view kind, Integer j, std::string_view why)
{
    std::string line = io::Format("(a,a,a,i3,a)", {" => Warning ", kind, " constraint: ", j, " not applied!"});
    if (!why.empty()) line += " (" + std::string(why) + ")";
    Write_Message(line);
}

// The sums of one kind of restraint in one phase.
struct Sums {
    // The sums run in double so that many small squares of single-precision residuals are not lost
    // to rounding.
    double wr2 = 0.0, r2 = 0.0;
    Integer count = 0;
    void Add(Real w, Real r)
    {
        wr2 += static_cast<double>(w) * r * r;
        r2 += static_cast<double>(r) * r;
        ++count;
    }
    // The chi2 stored is a mean over the restraints that were applied, so skipped ones do not
    // dilute it. A count of 0 gives zeros instead of a division by zero.
    void Store(Real& chi2, Real& rms, Integer& n) const
    {
        n = count;
        chi2 = count > 0 ? static_cast<Real>(wr2 / count) : 0.0f;
        rms = count > 0 ? static_cast<Real>(std::sqrt(r2 / count)) : 0.0f;
    }
};

// The metric of a phase on its axes scaled to unit length: cosines off the diagonal.
struct Phase_Metric {
    Mat g{};
    Vec abc{};
};

// The lengths are kept apart from the cosines, so a fractional difference must go through Scaled
// before it meets g. Moment components refer to the unit axes already and are used with g
// directly.
Phase_Metric Metric_Of(Integer k)
{
    const halvane::cells::Cell_Type& c = Job().Phases.Phase_Cell(k);
    Phase_Metric m;
    const Real ca = mathgen::Cosd_SP(c.Cell_Angles[0]), cb = mathgen::Cosd_SP(c.Cell_Angles[1]),
               cg = mathgen::Cosd_SP(c.Cell_Angles[2]);
    m.g = {{{1.0f, cg, cb}, {cg, 1.0f, ca}, {cb, ca, 1.0f}}};
    m.abc = {c.Cell_Lengths[0], c.Cell_Lengths[1], c.Cell_Lengths[2]};
    return m;
}

Vec Times(const Mat& g, const Vec& v)
{
    Vec r{};
    for (int i = 0; i < 3; ++i) r[i] = g[i][0] * v[0] + g[i][1] * v[1] + g[i][2] * v[2];
    return r;
}

// Carries a gradient back through an operator: if x' = R x + t and the gradient by x' is v, the
// gradient by x is R^T v. The translation drops out.
Vec Transposed_Times(const Mat& g, const Vec& v)
{
    Vec r{};
    for (int i = 0; i < 3; ++i) r[i] = g[0][i] * v[0] + g[1][i] * v[1] + g[2][i] * v[2];
    return r;
}

Real Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec Position(Integer atom)
{
    const Phase_Atoms& a = Job().Atoms;
    return {a.Atom_Par(atom, 1), a.Atom_Par(atom, 2), a.Atom_Par(atom, 3)};
}

// The image s R x + t of an atom.
Vec Image(const Mat& sr, Integer atom, const Vec& t)
{
    const Vec x = Times(sr, Position(atom));
    return {x[0] + t[0], x[1] + t[1], x[2] + t[2]};
}

// The derivative vector of one observation over 1..NPAR, built term by term.
struct Derivatives {
    // Set before the constructor body clears the array. With DERIV not allocated it is 0, so
    // nothing is cleared or added and the statistics of the distances, angles and moments are
    // still formed.
    Integer npar = Job().Refined.DERIV.allocated() ? Job().Flags.N_Refined_Params : 0;
    // DERIV is one array shared by the whole job, so build one object per observation and finish
    // it with Add before the next is made. A restraint dropped halfway leaves its terms behind,
    // and the next construction clears them.
    Derivatives()
    {
        for (Integer p = 1; p <= npar; ++p) Job().Refined.DERIV(p) = 0.0f;
    }
    // d(value)/d(slot s of atom) = d(s): each refined slot adds its multiplier times d(s).
    void Atom(Integer atom, Integer first_slot, const Vec& d)
    {
        const Phase_Atoms& a = Job().Atoms;
        for (Integer c = 0; c < 3; ++c) {
            // A slot that is not refined has a parameter number outside 1..npar and is passed
            // over. The terms are added, not assigned, so two atoms tied to one parameter both
            // count: multipliers 1 and -1 with equal slopes cancel to 0.
            const Integer p = a.Atom_Par_Number(atom, first_slot + c);
            if (p >= 1 && p <= npar) Job().Refined.DERIV(p) += a.Atom_Code(atom, first_slot + c) * d[c];
        }
    }
    void Add(Real r, Real w) const
    {
        if (npar >= 1) Add_Observation(r, w);
    }
};

// The highest atom number a restraint may name: atoms of all phases together, held to the array
// size NATS. The numbers are therefore checked against the job, not against the phase that carries
// the restraint.
Integer Atoms_Of_Job()
{
    Integer n = 0;
    for (Integer k = 1; k <= std::min<Integer>(Job().Flags.Nph, NPHT); ++k) n += Job().Phases.Nat(k);
    return std::min<Integer>(n, NATS);
}

bool Atom_Ok(Integer atom, Integer atoms) { return atom >= 1 && atom <= atoms; }

// A difference of fractional vectors with its components scaled to lengths.
Vec Scaled(const Vec& d, const Vec& abc) { return {d[0] * abc[0], d[1] * abc[1], d[2] * abc[2]}; }

// The first atom is taken where it stands and the second through its operator and translation. The
// length is d = sqrt(e g e) with e the scaled difference: in a cubic cell of edge 5 a difference
// of (0.1, 0, 0) gives e = (0.5, 0, 0) and d = 0.5.
void Distances(Integer k, Real chi2, const Phase_Metric& pm, Integer atoms)
{
    Phase_Setup& ph = Job().Phases;
    Sums s;
    for (Integer j = 1; j <= std::min<Integer>(ph.Dis(k), NCONST); ++j) {
        const Integer a1 = ph.Dis_Atoms(1, k, j), a2 = ph.Dis_Atoms(2, k, j);
        Mat sr{};
        if (a1 == 0 || a2 == 0) {
            Warn("distance", j, "");
            continue;
        }
        if (!Atom_Ok(a1, atoms) || !Atom_Ok(a2, atoms)) {
            Warn("distance", j, "atom number out of range");
            continue;
        }
        if (!Restraint_Operator(ph.Dis_Rot(k, j), sr)) {
            Warn("distance", j, "operator number outside 1..36");
            continue;
        }
        const Real sigma = ph.Dis_Sigma(k, j);
        // Written as a negated comparison so that a sigma that is not a number is refused along
        // with 0 and negative values.
        if (!(sigma > 0.0f)) {
            Warn("distance", j, "sigma not positive");
            continue;
        }
        const Vec x1 = Position(a1), x2 = Image(sr, a2, {ph.Dis_Trans(1, k, j), ph.Dis_Trans(2, k, j), ph.Dis_Trans(3, k, j)});
        const Vec e = Scaled({x1[0] - x2[0], x1[1] - x2[1], x1[2] - x2[2]}, pm.abc);
        // Rounding can leave the squared length of a tiny vector slightly below 0, hence the floor
        // before the root.
        const Real d = std::sqrt(std::max(0.0f, Dot(e, Times(pm.g, e))));
        // Stored before the zero test, so the calculated value is there even for a restraint that
        // is then skipped.
        ph.Dis_Calc(k, j) = d;
        if (!(d > 1.0e-6f)) {
            Warn("distance", j, "zero distance");
            continue;
        }
        // The gradient of d by the fractional coordinates of the first atom is abc (g e) / d. It
        // divides by d, which is why a zero distance cannot be used.
        const Vec G = Scaled(Times(pm.g, e), pm.abc);
        const Vec d1 = {G[0] / d, G[1] / d, G[2] / d};
        const Vec d2 = Transposed_Times(sr, d1);
        Derivatives D;
        D.Atom(a1, 1, d1);
        // The second atom enters the difference with a minus sign and through its operator, so its
        // own coordinates get -R^T d1.
        D.Atom(a2, 1, {-d2[0], -d2[1], -d2[2]});
        const Real w = chi2 / (sigma * sigma), r = ph.Dis_Value(k, j) - d;
        D.Add(r, w);
        s.Add(w, r);
    }
    s.Store(ph.Dis_Chi2(k), ph.Dis_Rms(k), ph.Dis_Count(k));
}

// The angle is the one at the second atom: A and B run from it to the first and the third. The
// first atom is used as it stands, while the other two have an operator and a translation each.
void Angles(Integer k, Real chi2, const Phase_Metric& pm, Integer atoms)
{
    Phase_Setup& ph = Job().Phases;
    Sums s;
    for (Integer j = 1; j <= std::min<Integer>(ph.Ang(k), NCONST); ++j) {
        const Integer a1 = ph.Ang_Atoms(1, k, j), a2 = ph.Ang_Atoms(2, k, j), a3 = ph.Ang_Atoms(3, k, j);
        if (a1 == 0 || a2 == 0 || a3 == 0) {
            Warn("angle", j, "");
            continue;
        }
        if (!Atom_Ok(a1, atoms) || !Atom_Ok(a2, atoms) || !Atom_Ok(a3, atoms)) {
            Warn("angle", j, "atom number out of range");
            continue;
        }
        Mat s2{}, s3{};
        if (!Restraint_Operator(ph.Ang_Rot(1, k, j), s2) || !Restraint_Operator(ph.Ang_Rot(2, k, j), s3)) {
            Warn("angle", j, "operator number outside 1..36");
            continue;
        }
        const Real sigma = ph.Ang_Sigma(k, j);
        if (!(sigma > 0.0f)) {
            Warn("angle", j, "sigma not positive");
            continue;
        }
        const Vec x1 = Position(a1);
        const Vec x2 = Image(s2, a2, {ph.Ang_Trans(1, 1, k, j), ph.Ang_Trans(2, 1, k, j), ph.Ang_Trans(3, 1, k, j)});
        const Vec x3 = Image(s3, a3, {ph.Ang_Trans(1, 2, k, j), ph.Ang_Trans(2, 2, k, j), ph.Ang_Trans(3, 2, k, j)});
        const Vec A = Scaled({x1[0] - x2[0], x1[1] - x2[1], x1[2] - x2[2]}, pm.abc);
        const Vec B = Scaled({x3[0] - x2[0], x3[1] - x2[1], x3[2] - x2[2]}, pm.abc);
        const Vec gA = Times(pm.g, A), gB = Times(pm.g, B);
        const Real aa = Dot(A, gA), bb = Dot(B, gB), ab = Dot(A, gB);
        if (!(aa > 1.0e-12f) || !(bb > 1.0e-12f)) {
            Warn("angle", j, "zero distance");
            continue;
        }
        const Real la = std::sqrt(aa), lb = std::sqrt(bb), c = ab / (la * lb);
        // Rounding can push the cosine of a nearly straight angle just beyond 1, where the arc
        // cosine has no value.
        const Real theta = mathgen::Acosd_SP(std::clamp(c, -1.0f, 1.0f));
        ph.Ang_Calc(k, j) = theta;
        const Real sin2 = std::abs(1.0f - c * c);
        // The slope of the arc cosine goes as 1 / sin(theta) and has no finite value at 0 or 180
        // degrees.
        if (!(sin2 > 1.0e-10f)) {
            Warn("angle", j, "angle of 0 or 180 degrees");
            continue;
        }
        // The arc cosine's derivative in radians, turned into degrees like the residual.
        const Real f = -Deg / std::sqrt(sin2);
        Vec dA{}, dB{};
        for (int i = 0; i < 3; ++i) {
            // The slope of c = A.B / (|A| |B|) by A is gB / (|A| |B|) - c gA / |A|^2, then scaled
            // by the axis lengths to act on fractional coordinates.
            dA[i] = f * (gB[i] / (la * lb) - c * gA[i] / aa) * pm.abc[i];
            dB[i] = f * (gA[i] / (la * lb) - c * gB[i] / bb) * pm.abc[i];
        }
        const Vec d3 = Transposed_Times(s3, dB);
        // The second atom is subtracted in both A and B, so it takes minus the sum of their
        // gradients, turned back through its own operator.
        const Vec d2 = Transposed_Times(s2, {dA[0] + dB[0], dA[1] + dB[1], dA[2] + dB[2]});
        Derivatives D;
        D.Atom(a1, 1, dA);
        D.Atom(a3, 1, d3);
        D.Atom(a2, 1, {-d2[0], -d2[1], -d2[2]});
        const Real w = chi2 / (sigma * sigma), r = ph.Ang_Value(k, j) - theta;
        D.Add(r, w);
        s.Add(w, r);
    }
    s.Store(ph.Ang_Chi2(k), ph.Ang_Rms(k), ph.Ang_Count(k));
}

// Restraints are matched to atoms by label, so one restraint acts on every eligible atom of the
// phase that carries the label. Each such atom is its own observation in the count, and Mom_Calc
// keeps the value of the last one.
void Moments(Integer k, Real chi2, const Phase_Metric& pm)
{
    Phase_Setup& ph = Job().Phases;
    const Phase_Atoms& at = Job().Atoms;
    const Integer jbt = ph.Jbt(k);
    const bool along_axes = jbt == 1 || jbt == 10 || jbt == 15;
    const Integer offset = Atom_Offset(k);
    Sums s;
    for (Integer a = offset + 1; a <= std::min<Integer>(offset + ph.Nat(k), NATS); ++a) {
        if (at.N_t(a) == 0 || at.N_t(a) == 2) continue;
        for (Integer j = 1; j <= std::min<Integer>(ph.Mom(k), NCONST); ++j) {
            if (!(ph.Mom_Label(k, j) == at.Atom(a))) continue;
            const Real sigma = ph.Mom_Sigma(k, j);
            if (!(sigma > 0.0f)) {
                Warn("moment", j, "sigma not positive");
                continue;
            }
            const Vec M = {at.Atom_Par(a, 6), at.Atom_Par(a, 7), at.Atom_Par(a, 8)};
            const Real w = chi2 / (sigma * sigma);
            Derivatives D;
            Real r = 0.0f;
            // Here slots 6 to 8 are components along the cell axes and the modulus needs the
            // metric. In the other case slot 6 is itself the restrained value, so its slope is 1
            // and slots 7 and 8 get none.
            if (along_axes) {
                const Vec gM = Times(pm.g, M);
                const Real len = std::sqrt(std::max(0.0f, Dot(M, gM)));
                ph.Mom_Calc(k, j) = len;
                if (!(len > 1.0e-6f)) {
                    Warn("moment", j, "zero moment");
                    continue;
                }
                r = ph.Mom_Value(k, j) - len;
                D.Atom(a, 6, {gM[0] / len, gM[1] / len, gM[2] / len});
            } else {
                ph.Mom_Calc(k, j) = M[0];
                r = ph.Mom_Value(k, j) - M[0];
                D.Atom(a, 6, {1.0f, 0.0f, 0.0f});
            }
            D.Add(r, w);
            s.Add(w, r);
        }
    }
    s.Store(ph.Mom_Chi2(k), ph.Mom_Rms(k), ph.Mom_Count(k));
}

}  // namespace

bool Restraint_Operator(Integer op, Mat& sr)
{
    // The sign of op means inversion of the rotation: op = -5 takes the fifth table entry, index
    // 4, with its elements negated. An op of 0 is refused, and sr is left untouched on refusal.
    const Integer n = std::abs(op);
    if (n < 1 || n > 36) return false;
    const auto& R = halvane::symmetry::Standard_Rotations[static_cast<std::size_t>(n - 1)];
    const Real sign = op < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) sr[i][j] = sign * static_cast<Real>(R[i][j]);
    return true;
}

void Soft_Restraints(Real& chi2)
{
    Phase_Setup& ph = Job().Phases;
    const Integer atoms = Atoms_Of_Job();
    for (Integer k = 1; k <= std::min<Integer>(Job().Flags.Nph, NPHT); ++k) {
        // Cleared for every phase first, because the angle and moment routines are not called for
        // a phase that has none and would leave the values of the previous cycle.
        ph.Dis_Chi2(k) = ph.Dis_Rms(k) = ph.Ang_Chi2(k) = ph.Ang_Rms(k) = ph.Mom_Chi2(k) = ph.Mom_Rms(k) = 0.0f;
        ph.Dis_Count(k) = ph.Ang_Count(k) = ph.Mom_Count(k) = 0;
        const Phase_Metric pm = Metric_Of(k);
        Distances(k, chi2, pm, atoms);
        if (ph.Ang(k) != 0) Angles(k, chi2, pm, atoms);
        if (ph.Mom(k) != 0) Moments(k, chi2, pm);
    }
}

// The value of a restraint is the sum of coefficient times parameter. With P3 - P5 = 0, values
// 0.52 and 0.48, sigma 0.01 and chi2 2, the residual is -0.04, the weight 20000 and the
// contribution 32. Chi2_Linear is the plain sum of the contributions, not a mean.
void Linear_Restraints(Real& chi2)
{
    Job_Flags& f = Job().Flags;
    f.Chi2_Linear = 0.0f;
    const Integer npar = f.N_Refined_Params;
    double sum = 0.0;
    for (Integer i = 1; i <= std::min<Integer>(f.NLI, N_LINC); ++i) {
        const Integer terms = std::clamp<Integer>(f.Lres_Count(i), 0, 10);
        Derivatives D;
        Real v = 0.0f;
        bool outside = false;
        for (Integer t = 1; t <= terms; ++t) {
            const Integer p = f.Lres_Par(t, i);
            if (p < 1 || p > npar) {
                outside = true;
                continue;
            }
            // D.npar is 0 when DERIV is not allocated, even if npar is not. This test keeps the
            // addition below from touching the array then.
            if (p > D.npar) {
                outside = true;
                continue;
            }
            v += f.Lres_Coef(t, i) * Job().Refined.VALX(p);
            // Added, so a parameter named in two terms gets the sum of both coefficients.
            Job().Refined.DERIV(p) += f.Lres_Coef(t, i);
        }
        f.Lres_Calc(i) = v;
        const Real sigma = f.Lres_Sigma(i);
        if (outside) {
            Warn("linear", i, "a parameter number outside 1..NPAR");
            continue;
        }
        if (!(sigma > 0.0f)) {
            Warn("linear", i, "sigma not positive");
            continue;
        }
        const Real w = chi2 / (sigma * sigma), r = f.Lres_Value(i) - v;
        D.Add(r, w);
        sum += static_cast<double>(w) * r * r;
    }
    f.Chi2_Linear = static_cast<Real>(sum);
}

}  // namespace bremtok::engine
