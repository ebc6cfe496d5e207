// Preferred orientation and the per-reflection correction of the three powder pattern kinds.
#include "refinement/engine/reflections/preferred_orientation.h"

#include <algorithm>
#include <cmath>

#include "refinement/engine/job/messages.h"
#include "refinement/engine/reflections/cylinder_transmission.h"

namespace bremtok::engine {

namespace {

using Vec = std::array<Real, 3>;

// This is the capacity of the equivalents array; the factor 2 leaves room for a doubled operator
// list.
constexpr Integer Max_Equivalents = 2 * halvane::symmetry::Max_Work_Operators;
constexpr Real Pi = 3.14159265f;

// h g* u from the quadratic form.
Real Scalar_Product(const Quadratic_Form& M, const Vec& a, const Vec& b)
{
    // The loop visits the upper triangle only. On the diagonal the two equal products times 0.5
    // give M a b; off the diagonal the 0.5 splits the full cross coefficient between both orders.
    Real s = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) s += M[i][j] * (a[i] * b[j] + b[i] * a[j]) * 0.5f;
    return s;
}

// Squared cosine between h and the axis u; false when either has no direction.
bool Cos2(const Quadratic_Form& M, const Vec& h, Real h2, const Vec& u, Real u2, Real& c)
{
    // The negated tests also reject NaN. Both h2 and u2 must be squared lengths in the metric M,
    // otherwise c is no cosine. Rounding can leave c slightly above 1, which the callers absorb
    // with absolute values.
    if (!(h2 > 0.0f) || !(u2 > 0.0f)) return false;
    const Real b = Scalar_Product(M, h, u);
    c = b * b / (h2 * u2);
    return std::isfinite(c);
}

// March function and its derivative in g, g taken by magnitude and kept from 0.
void March(Real g, Real c, Real& D, Real& dD)
{
    // With g = 1 the base is c + (1 - c) = 1, so D = 1 and there is no texture. With g = 0.5, an
    // axis along h (c = 1) gives 0.25^-1.5 = 8 and one at right angles (c = 0) gives 2^-1.5 =
    // 0.354. The sign turns the derivative by the magnitude of g into the one by g itself.
    const Real sign = g < 0.0f ? -1.0f : 1.0f;
    const Real ge = std::max(std::fabs(g), 1.0e-6f);
    const Real q = std::fabs(1.0f - c);
    const Real base = ge * ge * c + q / ge;
    D = std::pow(base, -1.5f);
    dD = sign * -1.5f * (2.0f * ge * c - q / (ge * ge)) * std::pow(base, -2.5f);
}

// The n_eq equivalents h R_k of hkl taken from the start of the operator list.
struct Equivalents {
    std::array<Vec, Max_Equivalents> h{};
    Integer n = 0;
};

void Make_Equivalents(Integer p, bool reduced_only, const Vec& hkl, Equivalents& e)
{
    const auto& spg = Job().Phases.Spg(p);
    const Integer r = spg.Num_Reduced_Ops;
    // A Centring_Kind of 0 doubles the reduced operators; other values multiply them. With 4
    // reduced operators, kinds 0, 1 and 2 use 8, 4 and 8. The limit to the list size and the array
    // capacity keeps the loop below within both.
    Integer n = reduced_only ? r : (spg.Centring_Kind == 0 ? 2 * r : spg.Centring_Kind * r);
    n = std::min({n, static_cast<Integer>(spg.Ops.size()), Max_Equivalents});
    // Without operators the reflection stands for itself, so the averages still divide by 1 and
    // not by 0.
    if (n < 1) {
        e.h[0] = hkl;
        e.n = 1;
        return;
    }
    for (Integer k = 0; k < n; ++k) {
        const auto& R = spg.Ops[static_cast<std::size_t>(k)].Rot;
        // Indices transform as a row vector multiplied from the left, so the sum runs down column
        // j of the rotation matrix.
        for (int j = 0; j < 3; ++j)
            e.h[k][j] = hkl[0] * static_cast<Real>(R[0][j]) + hkl[1] * static_cast<Real>(R[1][j]) +
                        hkl[2] * static_cast<Real>(R[2][j]);
    }
    e.n = n;
}

// Axis j (1-based) of phase p in pattern n and its squared length.
void Axis(Integer p, Integer n, Integer j, Vec& u, Real& u2)
{
    // Elements 1 to 3 hold the axis and element 4 its squared length. The length is stored, not
    // recomputed, so it has to match the current cell metric.
    const auto& dir = Job().Phase_Params.PO_Direction;
    for (int i = 0; i < 3; ++i) u[i] = dir(i + 1, j, p, n);
    u2 = dir(4, j, p, n);
}

// Mean of the March function over the equivalents (and over the cone of v steps when v > 0,
// with t = sin^2 theta), and of its derivative.
void March_Average(const Quadratic_Form& M, const Equivalents& e, Real h2, const Vec& u, Real u2, Real g,
                   Integer v, Real t, Real& P, Real& dP)
{
    P = 0.0f;
    dP = 0.0f;
    for (Integer k = 0; k < e.n; ++k) {
        Real c;
        // One equivalent without a usable cosine makes the whole factor neutral, instead of
        // averaging over the remaining ones.
        if (!Cos2(M, e.h[k], h2, u, u2, c)) {
            P = 1.0f;
            dP = 0.0f;
            return;
        }
        Real D, dD;
        if (v > 0) {
            Real sD = 0.0f, sdD = 0.0f;
            for (Integer l = 1; l <= v; ++l) {
                const Real s = std::sin(2.0f * Pi * static_cast<Real>(l) / static_cast<Real>(v));
                // L is the squared cosine for one step around the cone. With c = 0.5, t = 0.25 and
                // v = 4, the sine is 1, 0, -1, 0 and L alternates between 0.375 + 0.125 = 0.5 and
                // 0.125.
                const Real L = std::fabs(1.0f - c) * std::fabs(1.0f - t) * s * s + c * t;
                March(g, L, D, dD);
                sD += D;
                sdD += dD;
            }
            D = sD / static_cast<Real>(v);
            dD = sdD / static_cast<Real>(v);
        } else {
            March(g, c, D, dD);
        }
        P += D;
        dP += dD;
    }
    P /= static_cast<Real>(e.n);
    dP /= static_cast<Real>(e.n);
}

// The preferred-orientation factor K and what its derivatives need.
struct Orientation {
    // The defaults describe no orientation at all, so a skipped model multiplies by K = 1 without
    // special treatment by the callers.
    bool skipped = false;
    Real K = 1.0f;
    Real P = 1.0f, dP = 0.0f;                   // Nor 0 and 1
    Integer m = 0;                              // Nor 2 and 3
    std::array<Real, 5> Pj{}, dPj{}, fj{};
};

Real Value(Integer p, Integer slot, Integer n) { return Job().Phase_Params.Phase_Par(p, slot, n); }
Integer Number(Integer p, Integer slot, Integer n) { return Job().Phase_Params.Phase_Par_Number(p, slot, n); }

// Zero values alone are not enough: a parameter that is being refined has a nonzero number, and
// its derivative is needed even while its value is 0.
bool Skip_Orientation(Integer p, Integer n)
{
    return std::fabs(Value(p, 12, n)) < 1.0e-7f && Number(p, 12, n) == 0 && std::fabs(Value(p, 13, n)) < 1.0e-7f &&
           Number(p, 13, n) == 0;
}

void Exponential_Model(const Quadratic_Form& M, const Vec& hkl, Real h2, const Vec& u, Real u2, Real eps, Real or1,
                       Real or2, Orientation& o)
{
    Real c;
    Real alpha2 = 0.0f;
    if (Cos2(M, hkl, h2, u, u2, c)) {
        // Since (1 - c) / c is the squared tangent, alpha2 is the squared angle between h and the
        // axis in radians. For c = 0.75 the angle is pi/6 and alpha2 = 0.274. Near c = 0 the
        // quotient would overflow, so the limit (pi/2)^2 is set directly.
        alpha2 = std::fabs(c) < eps ? 2.4674013f : std::pow(std::atan(std::sqrt(std::fabs((1.0f - c) / c))), 2.0f);
        o.P = std::exp(or1 * alpha2);
        o.dP = alpha2 * o.P;
    }
    // When P is 1, K is 1 for any or2. With P = 1.315 and or2 = 0.2, K = 0.8 * 1.315 + 0.2 = 1.25.
    o.K = (1.0f - or2) * o.P + or2;
}

// Nor 2 and 3: the components of the multi-axial model (v the cone steps, 0 for Nor 2).
void Multi_Axial_Model(Integer p, Integer n, const Quadratic_Form& M, const Equivalents& e, Real h2, Integer v, Real t,
                       Orientation& o)
{
    // The upper limit is the size of the arrays in Orientation.
    o.m = std::clamp(Job().Phase_Params.PO_Naxes(p, n), 0, 5);
    o.K = 0.0f;
    Real sum_f = 0.0f;
    for (Integer j = 1; j <= o.m; ++j) {
        Vec u;
        Real u2;
        Axis(p, n, j, u, u2);
        March_Average(M, e, h2, u, u2, Value(p, 85 + 2 * (j - 1), n), v, t, o.Pj[j - 1], o.dPj[j - 1]);
        // The last fraction is not a free parameter but the remainder, so the fractions sum to 1.
        // With three axes and fractions 0.5 and 0.3 in slots 86 and 88, the third is 0.2 and slot
        // 90 is not read.
        o.fj[j - 1] = j < o.m ? Value(p, 86 + 2 * (j - 1), n) : 1.0f - sum_f;
        sum_f += o.fj[j - 1];
        o.K += o.fj[j - 1] * o.Pj[j - 1];
    }
}

bool Wants_Derivatives(Integer deriv) { return deriv != 0 && Job().Flags.N_Refined_Params > 0; }

// DERIV(1..N_Refined_Params) scaled by the factor.
void Scale_Derivatives(Real factor)
{
    auto& d = Job().Refined.DERIV;
    if (!d.allocated()) return;
    const Integer top = std::min<Integer>(Job().Flags.N_Refined_Params, static_cast<Integer>(d.upper(1)));
    for (Integer i = 1; i <= top; ++i) d(i) *= factor;
}

// A derivative by a slot's quantity goes to its parameter times the slot's multiplier.
void Add_Derivative(Integer number, Real multiplier, Real term)
{
    auto& d = Job().Refined.DERIV;
    // A number below 1 means that the slot is not refined. Terms are added, not assigned, because
    // several slots may share one parameter.
    if (number < 1 || !d.allocated() || number > d.upper(1)) return;
    d(number) += multiplier * term;
}

void Add_Phase_Derivative(Integer p, Integer slot, Integer n, Real term)
{
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    Add_Derivative(pp.Phase_Par_Number(p, slot, n), pp.Phase_Par_Code(p, slot, n), term);
}

void Add_Global_Derivative(Integer slot, Integer n, Real term)
{
    const Pattern_Globals& g = Job().Globals;
    Add_Derivative(g.Pattern_Par_Number(slot, n), g.Pattern_Par_Code(slot, n), term);
}

// The orientation terms of DERIV, with out_k = out / K formed without dividing.
void Orientation_Derivatives(Integer p, Integer n, Integer nor, const Orientation& o, Real out_k)
{
    if (o.skipped) return;
    if (nor == 0 || nor == 1) {
        // These are the partial derivatives of K = (1 - or2) P + or2: by the model parameter
        // through dP, and by or2 as 1 - P.
        const Real or2 = Value(p, 13, n);
        Add_Phase_Derivative(p, 12, n, (1.0f - or2) * o.dP * out_k);
        Add_Phase_Derivative(p, 13, n, (1.0f - o.P) * out_k);
        return;
    }
    for (Integer j = 1; j <= o.m; ++j) {
        Add_Phase_Derivative(p, 85 + 2 * (j - 1), n, o.fj[j - 1] * o.dPj[j - 1] * out_k);
        // Raising one fraction lowers the last one by the same amount, hence the difference to the
        // last axis. For the last axis itself the term is 0.
        Add_Phase_Derivative(p, 86 + 2 * (j - 1), n, (o.Pj[j - 1] - o.Pj[o.m - 1]) * out_k);
    }
}

}  // namespace

Quadratic_Form Metric_Form(Integer p, Integer n)
{
    // The lower triangle stays zero; Scalar_Product and Metric_Product do not read it. Slots 9, 10
    // and 11 are the kl, hl and hk terms, in that order.
    Quadratic_Form M{};
    M[0][0] = Value(p, 6, n);
    M[1][1] = Value(p, 7, n);
    M[2][2] = Value(p, 8, n);
    M[1][2] = Value(p, 9, n);
    M[0][2] = Value(p, 10, n);
    M[0][1] = Value(p, 11, n);
    return M;
}

// The incoming value of out is multiplied by the product of all corrections, which is also kept in
// CORR(c, n) for later users such as the magnetic merge. On entry DERIV must hold the derivatives
// of the uncorrected out.
void Preferred_Orientation_CW(Integer n, Integer G, Integer c, Integer p, Real h2, Real s2, const Vec& hkl,
                              const Quadratic_Form& M, Real T, Real& out, Integer deriv)
{
    Job_Model& m = Job();
    const Integer nor = m.Patterns.Nor(n);
    Orientation o;
    if (nor < 2 && Skip_Orientation(p, n)) {
        o.skipped = true;
    } else {
        if (nor < 0 || nor > 3) Error_Stop(" Illegal value of NORI  ", true);
        Equivalents e;
        Make_Equivalents(p, m.Phases.Fixed_Operators(p), hkl, e);
        if (nor == 0) {
            Vec u;
            Real u2;
            Axis(p, n, 1, u, u2);
            Exponential_Model(M, hkl, h2, u, u2, 1.0e-8f, Value(p, 12, n), Value(p, 13, n), o);
        } else if (nor == 1) {
            Vec u;
            Real u2;
            Axis(p, n, 1, u, u2);
            March_Average(M, e, h2, u, u2, Value(p, 12, n), 0, 0.0f, o.P, o.dP);
            const Real or2 = Value(p, 13, n);
            o.K = (1.0f - or2) * o.P + or2;
        } else {
            Integer v = nor == 3 ? m.Phase_Params.PO_Int_Steps(p, n) : 0;
            if (nor == 3 && v < 1) v = 20;  // the reader's value for steps not given
            Multi_Axial_Model(p, n, M, e, h2, v, T, o);
        }
    }

    // Microabsorption (surface roughness) of X-ray reflection geometries.
    const Pattern_Setup& ps = m.Patterns;
    const Integer ilo = ps.Ilo(n), job = ps.Job(n), more = ps.MORE(n);
    const bool rough = (more == 1 || more == 3) && (ilo == 0 || ilo == 3 || ilo == -1 || ilo == -2) &&
                       (job == 0 || job == 2) && T > 0.0f;
    Real SR = 1.0f, dP0 = 0.0f, dCp = 0.0f, dTau = 0.0f;
    const auto& glb = m.Globals;
    if (rough) {
        const Real u = 1.0f / std::sqrt(T);
        const Real p0 = glb.Pattern_Par(10, n), cp = glb.Pattern_Par(11, n), tau = glb.Pattern_Par(12, n);
        const Real x = tau * u;
        // T is sin^2 theta, so u is 1 / sin theta. With T = 0.25, p0 = 0.1, cp = 0.2 and tau =
        // 0.1, x is 0.2 and SR = 1 - 0.1 - 0.2 * 0.16 = 0.868. The three derivatives that follow
        // are those of SR itself, not of its logarithm.
        SR = 1.0f - p0 - cp * x * (1.0f - x);
        dP0 = -1.0f;
        dCp = -x * (1.0f - x);
        dTau = -cp * u * (1.0f - 2.0f * x);
    }
    const Real ratio = ps.Lambda_Weight(G == 2 ? 2 : 1, n);
    const Real debye = std::exp(-2.0f * Value(p, 2, n) * s2);
    m.Reflections.CORR(c, n) = debye * o.K * SR * ratio;
    // The uncorrected value is kept so that a derivative can be built as the product of the other
    // factors. Dividing out by the factor concerned would fail when that factor is 0.
    const Real out_in = out;
    out = out * m.Reflections.CORR(c, n);
    if (!Wants_Derivatives(deriv)) return;

    // Product rule: the existing derivatives are scaled first, then the terms of the correction
    // parameters are added. In the other order the new terms would be scaled a second time.
    Scale_Derivatives(m.Reflections.CORR(c, n));
    // The weight of the second wavelength is itself the parameter here, so its derivative is the
    // product without ratio. Reflections of the first wavelength have no such term.
    if (G == 2) Add_Global_Derivative(13, n, out_in * debye * o.K * SR);
    Add_Phase_Derivative(p, 2, n, -2.0f * s2 * out);
    Orientation_Derivatives(p, n, nor, o, out_in * debye * SR * ratio);
    if (rough) {
        const Real out_sr = out_in * debye * o.K * ratio;
        Add_Global_Derivative(10, n, dP0 * out_sr);
        Add_Global_Derivative(11, n, dCp * out_sr);
        Add_Global_Derivative(12, n, dTau * out_sr);
    }
}

// Unlike the constant-wavelength case, the full operator list is used here, and the cone average
// of Nor 3 is refused. D1, D2 and dlnE are logarithmic derivatives, which is why they are simply
// multiplied by the corrected out at the end.
void Preferred_Orientation_TOF(Integer n, Integer c, Integer p, Real h2, Real s2, const Vec& hkl,
                               const Quadratic_Form& M, Real& out, Integer deriv)
{
    Job_Model& m = Job();
    const Integer nor = m.Patterns.Nor(n);
    Orientation o;
    if (nor < 2 && Skip_Orientation(p, n)) {
        o.skipped = true;
    } else {
        if (nor == 3) Error_Stop(" Illegal value of NORI for TOF ", true);
        if (nor < 0 || nor > 3) Error_Stop(" Illegal value of NORI  ", true);
        Equivalents e;
        Make_Equivalents(p, false, hkl, e);
        Vec u;
        Real u2;
        Axis(p, n, 1, u, u2);
        if (nor == 0) {
            Exponential_Model(M, hkl, h2, u, u2, 1.0e-8f, Value(p, 12, n), Value(p, 13, n), o);
        } else if (nor == 1) {
            March_Average(M, e, h2, u, u2, Value(p, 12, n), 0, 0.0f, o.P, o.dP);
            const Real or2 = Value(p, 13, n);
            o.K = (1.0f - or2) * o.P + or2;
        } else {
            Multi_Axial_Model(p, n, M, e, h2, 0, 0.0f, o);
        }
    }

    // Absorption at the reflection's wavelength on the bank.
    const Real two_sin = m.Globals.Pattern_Par(9, n);
    const Real lambda = m.Reflections.REFS(c, 4, n) * two_sin;
    const Real abs1 = Value(p, 41, n), abs2 = Value(p, 42, n);
    Real A = 1.0f, D1 = 0.0f, D2 = 0.0f;
    switch (m.Patterns.Iabscor(n)) {
        case 1: {
            const Real x = abs1 * lambda + abs2;
            // Close to 0 the closed form loses its digits and becomes 0 / 0 at x = 0, so the
            // series 1 - x + 2x^2/3 takes over. For x = 0.5, A = 0.632 and D2 = (0.368 / 0.632 -
            // 1) / 0.5 = -0.836.
            if (x > 0.001f) {
                A = (1.0f - std::exp(-2.0f * x)) / (2.0f * x);
                D2 = (std::exp(-2.0f * x) / A - 1.0f) / x;
            } else {
                A = 1.0f - x + 2.0f * x * x / 3.0f;
                D2 = (4.0f * x / 3.0f - 1.0f) / A;
            }
            // Because x = abs1 * lambda + abs2, the derivative by abs1 is lambda times the one by
            // abs2.
            D1 = lambda * D2;
            break;
        }
        case 2: {
            Real slope;
            A = Low_Absorption_Cylinder_Transmission(abs1 * lambda, 0.25f * two_sin * two_sin, &slope);
            D1 = lambda * slope;
            break;
        }
        case 3:
            A = std::exp(-abs1 * lambda);
            D1 = -lambda;
            break;
        case 4: {
            Real slope;
            A = Cylinder_Transmission(abs1 * lambda, 0.5f * two_sin, &slope);
            D1 = lambda * slope;
            break;
        }
        default:
            break;
    }

    // Sabine extinction.
    const Real ext = Value(p, 17, n);
    Real E = 1.0f, dlnE = 0.0f;
    // With a coefficient of zero or less there is no extinction: E stays 1 and the derivative 0,
    // and the cell volume is not needed.
    if (ext > 0.0f) {
        const Real V = m.Phases.Cell_Volume(p, n);
        if (!(V > 0.0f)) Error_Stop(" Cell volume of the phase not set for the extinction correction ", true);
        const Real q = lambda / V;
        const Real ff = m.Reflections.FF(c, n);
        const Real x = ext * ff * q * q;
        const Real sin2 = two_sin * two_sin / 4.0f;
        const Real EB = 1.0f / std::sqrt(1.0f + x);
        Real EL, dEL;
        // The power series serves small x and the expansion in 1 / x large x. Each branch also
        // sets dEL, the derivative of EL by x, so a change to one formula needs the matching
        // change in the other.
        if (x < 1.0f) {
            EL = 1.0f - x / 2.0f + x * x / 4.0f - 5.0f * x * x * x / 48.0f;
            dEL = -0.5f + x / 2.0f - 5.0f * x * x / 16.0f;
        } else {
            const Real a = std::sqrt(2.0f / Pi);
            const Real r = 1.0f / x;
            const Real sr = std::sqrt(r);
            EL = a * sr * (1.0f - r / 8.0f - 3.0f * r * r / 128.0f - 15.0f * r * r * r / 1024.0f);
            dEL = a * sr * r * (-0.5f + 3.0f * r / 16.0f + 15.0f * r * r / 256.0f + 105.0f * r * r * r / 2048.0f);
        }
        // EL is weighted by cos^2 theta and EB by sin^2 theta. The derivative of EB = (1 + x)^-1/2
        // is -EB^3 / 2, which gives the last term of dE.
        E = EL * (1.0f - sin2) + EB * sin2;
        const Real dE = dEL * (1.0f - sin2) - 0.5f * EB * EB * EB * sin2;
        // The chain rule supplies ff * q * q as the derivative of x by the coefficient; dividing
        // by E makes the result logarithmic.
        dlnE = dE * ff * q * q / E;
    }

    const Real debye = std::exp(-2.0f * Value(p, 2, n) * s2);
    m.Reflections.CORR(c, n) = debye * o.K * A * E;
    const Real out_in = out;
    out = out * m.Reflections.CORR(c, n);
    if (!Wants_Derivatives(deriv)) return;

    Scale_Derivatives(m.Reflections.CORR(c, n));
    Add_Phase_Derivative(p, 2, n, -2.0f * s2 * out);
    Orientation_Derivatives(p, n, nor, o, out_in * debye * A * E);
    Add_Phase_Derivative(p, 41, n, D1 * out);
    Add_Phase_Derivative(p, 42, n, D2 * out);
    Add_Phase_Derivative(p, 17, n, dlnE * out);
}

// Symmetry equivalents are not averaged here; the factor is that of hkl alone. The skip test comes
// first, so an unsupported Nor stops the run only if an orientation parameter is nonzero or
// refined.
void Preferred_Orientation_Energy(Integer n, Integer c, Integer p, Real h2, Real s2, const Vec& hkl,
                                  const Quadratic_Form& M, Real& out, Integer deriv)
{
    Job_Model& m = Job();
    const Integer nor = m.Patterns.Nor(n);
    Orientation o;
    if (Skip_Orientation(p, n)) {
        o.skipped = true;
    } else {
        if (nor == 2) Error_Stop(" P.Orient. Model not available ", true);
        if (nor != 0 && nor != 1) Error_Stop(" Illegal value of NORI  ", true);
        Vec u;
        Real u2;
        Axis(p, n, 1, u, u2);
        if (nor == 0) {
            Exponential_Model(M, hkl, h2, u, u2, 1.0e-7f, Value(p, 12, n), Value(p, 13, n), o);
        } else {
            Equivalents e;
            // A list of one entry makes March_Average return the plain March function and its
            // derivative for hkl.
            e.h[0] = hkl;
            e.n = 1;
            March_Average(M, e, h2, u, u2, Value(p, 12, n), 0, 0.0f, o.P, o.dP);
            const Real or2 = Value(p, 13, n);
            o.K = (1.0f - or2) * o.P + or2;
        }
    }
    const Real debye = std::exp(-2.0f * Value(p, 2, n) * s2);
    m.Reflections.CORR(c, n) = debye * o.K;
    const Real out_in = out;
    out = out * m.Reflections.CORR(c, n);
    if (!Wants_Derivatives(deriv)) return;

    Scale_Derivatives(m.Reflections.CORR(c, n));
    Add_Phase_Derivative(p, 2, n, -2.0f * s2 * out);
    Orientation_Derivatives(p, n, nor, o, out_in * debye);
}

}  // namespace bremtok::engine
