// Pseudo-Voigt with the axial-divergence asymmetry of a constant-wavelength peak (single precision).
#include "refinement/engine/peak_shapes/axial_divergence.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "halvane/base/kernel_clones.h"
#include "halvane/base/vector_exp.h"
#include "refinement/engine/peak_shapes/float_lanes.h"
#include "refinement/engine/peak_shapes/profile_state.h"

namespace bremtok::engine {

namespace {

using namespace lanes;

#include "refinement/engine/peak_shapes/axial_quadrature_data.inc"

constexpr float Rad = 0.017453292519943295f;
constexpr float Deg = 57.29577951308232f;
constexpr float Half_Pi = 1.5707964f;
constexpr float Pi = 3.14159265f;

bool Near(float a, float b) { return std::abs(a - b) <= 1e-6f; }

void Compute_Nodes(float x0);

// Steps 3.1 to 3.7: the geometry of the peak at x0 for the internal S and D.
void Compute_Geometry(float x0, float S, float D)
{
    Asymmetry_Cache& c = Asym_Cache;
    c.S = S;
    c.D = D;
    const float c0 = std::cos(x0 * Rad);
    const float a = S + D;
    c.sum_SD = a;
    c.cos_x0 = c0;
    const bool equal = std::abs(S - D) < 1e-5f;

    const float ci = c0 * std::sqrt(1.0f + (S - D) * (S - D));
    float phi_i = x0;
    c.cos_i = c0;
    if (std::abs(ci) <= 1.0f && std::abs(c0) < std::abs(ci)) {
        phi_i = std::acos(ci) * Deg;
        c.cos_i = ci;
    }
    c.phi_infl = (std::abs(S) <= 1e-6f || std::abs(D) <= 1e-6f || equal) ? x0 : phi_i;

    const float cm = c0 * std::sqrt(1.0f + a * a);
    if (std::abs(cm) <= 1.0f)
        c.phi_min = std::acos(cm) * Deg;
    else
        c.phi_min = cm > 0.0f ? 0.0f : 180.0f;

    const float a_min = Asym_Arcsin_Term(c.phi_min * Rad, x0 * Rad);
    const float logs = Asym_Log_Term(c.phi_infl * Rad) - Asym_Log_Term(c.phi_min * Rad);
    // D <= 0 (S_L = D_L = 0 with the asymmetry on) leaves the normalisation undefined; the
    // profile itself is still the plain pseudo-Voigt, and its S and D derivatives are 0.
    c.sd_derivatives = D > 0.0f;
    if (!c.sd_derivatives) {
        c.norm = 1.0f;
        c.dnorm_dS = c.dnorm_dD = 0.0f;
    } else if (equal) {
        c.norm = (Half_Pi - a_min) - (1.0f / D) * logs;
        c.dnorm_dS = (Half_Pi - a_min) / (2.0f * D);
        c.dnorm_dD = c.dnorm_dS - c.norm / D;
    } else {
        const float a_infl = Asym_Arcsin_Term(c.phi_infl * Rad, x0 * Rad);
        c.norm = a * (a_infl - a_min) / (2.0f * D) - (1.0f / D) * logs + (std::min(S, D) / D) * (Half_Pi - a_infl);
        const float e1 = (a_infl - a_min) / (2.0f * D);
        const float e2 = (Pi - a_min - a_infl) / (2.0f * D);
        if (S <= D) {
            c.dnorm_dS = e2;
            c.dnorm_dD = e1 - c.norm / D;
        } else {
            c.dnorm_dS = e1;
            c.dnorm_dD = e2 - c.norm / D;
        }
    }
    if (!(c.norm > 1e-6f)) c.norm = 1.0f;

    const float tail = 1000.0f * (x0 - c.phi_min);
    const int n = std::isfinite(tail) ? static_cast<int>(tail) : 0;
    c.rule = 14;
    for (int k = 1; k <= 13; ++k)
        if (Quad_Points[k - 1] >= n) {
            c.rule = k;
            break;
        }
    c.points = Quad_Points[c.rule - 1];
    c.half_points = c.points / 2;
    Compute_Nodes(x0);
}

// The internal S and D of step 2, and the geometry unless the cache holds this peak.
void Prepare_Peak(float x0, float S_L, float D_L, bool mapped)
{
    if (!Quad_Ready) Init_Asymmetry_Quadrature();
    Asymmetry_Cache& c = Asym_Cache;
    if (c.valid && c.mapped == mapped && Near(c.key_x0, x0) && Near(c.key_SL, S_L) && Near(c.key_DL, D_L))
        return;
    c.valid = true;
    c.mapped = mapped;
    c.key_x0 = x0;
    c.key_SL = S_L;
    c.key_DL = D_L;
    if (mapped)
        Compute_Geometry(x0, (S_L - D_L) / 2.0f, (S_L + D_L) / 2.0f);
    else
        Compute_Geometry(x0, S_L, D_L);
}

struct Sums {
    double W = 0, P = 0, x0 = 0, H = 0, eta = 0, S = 0, D = 0, S0 = 0, D0 = 0;
};

// The quadrature nodes of the cached peak: their angles and weights depend on the peak alone,
// so they are formed once with its geometry and not again at every point. The weight function
// is formed in double precision: near 2theta0 it depends on cos^2(2phi) - cos^2(2theta0), which
// in single precision cancels to nothing for the nodes nearest the square-root end point and
// costs the profile up to several percent of its height at low angles.
// The lists are padded to whole lanes with nodes of no weight.
struct Quadrature_Nodes {
    std::vector<float> phi;     // 2phi of the node, degrees
    // Formed in double, kept in single precision for the lanes (the sums stay double).
    std::vector<float> t;       // W w
    std::vector<float> dS;      // dW/dS w
    std::vector<float> dD;      // dW/dD w
    double sum_t = 0, sum_dS = 0, sum_dD = 0;
    std::size_t used = 0;  // the nodes before the padding
};
Quadrature_Nodes Nodes;

// dW/dS and dW/dD by the same regions as W: R sec for both in the first, 2 R sec for the smaller
// of S and D in the second.
void Compute_Nodes(float x0)
{
    constexpr double rad = 0.017453292519943295;
    const Asymmetry_Cache& c = Asym_Cache;
    Quadrature_Nodes& q = Nodes;
    q.phi.clear();
    q.t.clear();
    q.dS.clear();
    q.dD.clear();
    q.sum_t = q.sum_dS = q.sum_dD = 0.0;
    const double mid = (static_cast<double>(x0) + c.phi_min) / 2.0;
    const double half = (static_cast<double>(x0) - c.phi_min) / 2.0;
    const double infl_span = std::abs(static_cast<double>(c.phi_infl) - c.phi_min);
    const double c0 = std::cos(static_cast<double>(x0) * rad);
    const double s_min = std::min(c.S, c.D);
    for (int j = 1; j <= c.half_points; ++j) {
        const int e = Quad_Offset[c.rule - 1] + j;
        const double w = Quad_Weights[e];
        for (int side = 0; side < 2; ++side) {
            const double phi = side == 0 ? mid + Quad_Nodes[e] * half : mid - Quad_Nodes[e] * half;
            double cp = std::cos(phi * rad);
            if (std::abs(cp) < 1e-15) cp = 1e-15;
            const double sec = std::abs(1.0 / cp);
            const double d = cp * cp - c0 * c0;
            const double R = d > 0.0 ? std::abs(c0) / std::sqrt(d) : 0.0;
            const bool first_region = std::abs(phi - c.phi_min) <= infl_span;
            const double W = first_region ? (c.sum_SD * R - 1.0) * sec : 2.0 * s_min * R * sec;
            const double r0 = R * sec * w;
            double dS = 0.0, dD = 0.0;
            if (first_region) {
                dS = dD = r0;
            } else if (c.D <= c.S) {
                dD = 2.0 * r0;
            } else {
                dS = 2.0 * r0;
            }
            q.phi.push_back(static_cast<float>(phi));
            q.t.push_back(static_cast<float>(W * w));
            q.dS.push_back(static_cast<float>(dS));
            q.dD.push_back(static_cast<float>(dD));
            q.sum_t += W * w;
            q.sum_dS += dS;
            q.sum_dD += dD;
        }
    }
    q.used = q.phi.size();
    while (q.phi.size() % Lanes != 0) {
        q.phi.push_back(static_cast<float>(mid));
        q.t.push_back(0.0f);
        q.dS.push_back(0.0f);
        q.dD.push_back(0.0f);
    }
}

// Step 4 over the cached nodes, for the point x of the peak at x0: the pseudo-Voigt pieces of
// PseudoVoigt_With_Derivs at every node, eight nodes at a time, with the reciprocals of H and of
// the Lorentzian denominator formed once (the inner loop of the low-angle peaks). Each lane
// computes what the scalar form did but for the exponential (halvane::vector_exp, within 1 ulp
// of expf) and the sums: single-precision lanes over a chunk of nodes, added per lane into double
// sums, which keeps the rounding of the float part to a few ulps of the chunk.
constexpr std::size_t Chunk = 8 * Lanes;

// The float sums of a chunk: the profile and its x0, H, eta, S and D terms.
struct Chunk_Sums {
    V8 p, x, h, e, s, d;
};

// One node's pseudo-Voigt pieces at eight (delta, node) pairs, weighted into the chunk's sums. The
// peak's constants are folded into the factors of each term (G = cG exp(-g), L = cL id with id =
// 1 / (H^2 + 4 delta^2)), so that a term takes a product or two instead of a chain of them: within
// a few ulps of the terms formed factor by factor.
[[gnu::always_inline]] inline void Add_Node_Terms(V8 delta, V8 t, V8 dS, V8 dD, float eta, float H, bool derivatives,
                                                  Chunk_Sums& a)
{
    const float invH = 1.0f / H, H2 = H * H;
    const float cG = 0.93943727f * invH, cL = 0.63661975f * H;
    const float pG = (1.0f - eta) * cG, pL = eta * cL;                      // p = pG E + pL id
    const float xG = 5.545178f * invH * invH * pG, xL = eta * 5.092958f * H;  // x0: delta (xG E + xL id^2)
    const float hG = pG * invH, hL = eta * 0.63661975f;                     // H: hG (2g - 1) E + hL (d4 - H^2) id^2
    const V8 u = (1.6651093f * invH) * delta;
    const V8 g = u * u;
    const auto inside = Abs(delta) * invH <= 6.0f;
    // The nodes beyond 6 FWHM have no Gaussian: past the peak's core no exponential at all, and
    // none of the Gaussian's terms. Those are +-0 there, and a +-0 term leaves a sum that starts
    // at +0 as it is (such a sum is never -0), so leaving them out gives the same bits.
    const bool core = Any(inside);
    const V8 d4 = 4.0f * delta * delta;
    const V8 id = 1.0f / (H2 + d4);
    if (!core) {
        const V8 p = pL * id;
        a.p += t * p;
        if (!derivatives) return;
        const V8 id2 = id * id;
        a.x += t * (delta * (xL * id2));
        a.h += t * (hL * ((d4 - H2) * id2));
        a.e += t * (cL * id);
        a.s += dS * p;
        a.d += dD * p;
        return;
    }
    const V8 E = inside ? halvane::vector_exp::Exp_Minus<halvane::vector_exp::Beyond::Zero>(g) : Splat(0.0f);
    const V8 p = pG * E + pL * id;
    a.p += t * p;
    if (!derivatives) return;
    const V8 id2 = id * id;
    a.x += t * (delta * (xG * E + xL * id2));
    a.h += t * (hG * ((2.0f * g - 1.0f) * E) + hL * ((d4 - H2) * id2));
    a.e += t * (cL * id - cG * E);
    a.s += dS * p;
    a.d += dD * p;
}

BREMTOK_WIDE_CLONES
Sums Quadrature(float eta, float H, float x, float x0, bool derivatives)
{
    const Quadrature_Nodes& q = Nodes;
    const V8 zero = Splat(0.0f);
    D4 P[2] = {}, X0[2] = {}, HH[2] = {}, E[2] = {}, S[2] = {}, D[2] = {};
    const std::size_t n = q.phi.size();
    for (std::size_t j0 = 0; j0 < n; j0 += Chunk) {
        Chunk_Sums a{zero, zero, zero, zero, zero, zero};
        const std::size_t end = std::min(n, j0 + Chunk);
        for (std::size_t j = j0; j < end; j += Lanes)
            Add_Node_Terms((Splat(x + x0) - Load8(&q.phi[j])) - x0, Load8(&q.t[j]), Load8(&q.dS[j]), Load8(&q.dD[j]),
                           eta, H, derivatives, a);
        const V8 &p_s = a.p, &x_s = a.x, &h_s = a.h, &e_s = a.e, &s_s = a.s, &d_s = a.d;
        P[0] += Low(p_s);
        P[1] += High(p_s);
        if (!derivatives) continue;
        X0[0] += Low(x_s);
        X0[1] += High(x_s);
        HH[0] += Low(h_s);
        HH[1] += High(h_s);
        E[0] += Low(e_s);
        E[1] += High(e_s);
        S[0] += Low(s_s);
        S[1] += High(s_s);
        D[0] += Low(d_s);
        D[1] += High(d_s);
    }
    Sums s;
    s.W = q.sum_t;
    s.S0 = q.sum_dS;
    s.D0 = q.sum_dD;
    s.P = Sum(P);
    s.x0 = Sum(X0);
    s.H = Sum(HH);
    s.eta = Sum(E);
    s.S = Sum(S);
    s.D = Sum(D);
    if (std::abs(s.W) <= 1e-6) s.W = 1.0;
    return s;
}


// Quadrature at eight points at once (xs[0..8)), each node's terms across the points: lane by
// lane the operations of Quadrature, its float sums per node lane and chunk and their double
// sums in its order, so the same numbers. The padding nodes are left out: their terms are +-0,
// which adds nothing to a sum that cannot be -0. Without derivatives only P is summed.
BREMTOK_WIDE_CLONES
void Quadrature_Points(float eta, float H, const float* xs, float x0, bool derivatives, Sums* out)
{
    const Quadrature_Nodes& q = Nodes;
    const V8 zero = Splat(0.0f);
    const V8 xpx0 = Load8(xs) + x0;
    // The double sums of each node lane (the lanes of Quadrature's D4 pairs), over the points.
    // The first chunk sets them (0 + v is v: a float sum here is never -0), which spares
    // clearing them at every call.
    D4 acc[6][Lanes][2];
    const std::size_t n = q.phi.size(), used = q.used, kinds = derivatives ? 6 : 1;
    for (std::size_t j0 = 0; j0 < n; j0 += Chunk) {
        const std::size_t end = std::min(used, j0 + Chunk);
        for (std::size_t l = 0; l < Lanes; ++l) {
            Chunk_Sums a{zero, zero, zero, zero, zero, zero};
            for (std::size_t j = j0 + l; j < end; j += Lanes)
                Add_Node_Terms((xpx0 - q.phi[j]) - x0, Splat(q.t[j]), Splat(q.dS[j]), Splat(q.dD[j]), eta, H,
                               derivatives, a);
            const V8* sums[6] = {&a.p, &a.x, &a.h, &a.e, &a.s, &a.d};
            for (std::size_t k = 0; k < kinds; ++k) {
                if (j0 == 0) {
                    acc[k][l][0] = Low(*sums[k]);
                    acc[k][l][1] = High(*sums[k]);
                } else {
                    acc[k][l][0] += Low(*sums[k]);
                    acc[k][l][1] += High(*sums[k]);
                }
            }
        }
    }
    // Sum's order: (lane 0 + lane 4) + (lane 1 + lane 5), then lanes 2, 6 and 3, 7.
    double total[6][Lanes] = {};
    for (std::size_t k = 0; k < kinds; ++k)
        for (std::size_t h = 0; h < 2; ++h) {
            const auto& a = acc[k];
            const D4 v = ((a[0][h] + a[4][h]) + (a[1][h] + a[5][h])) + ((a[2][h] + a[6][h]) + (a[3][h] + a[7][h]));
            for (std::size_t i = 0; i < 4; ++i) total[k][h * 4 + i] = v[i];
        }
    for (std::size_t i = 0; i < Lanes; ++i) {
        Sums& s = out[i];
        s.W = q.sum_t;
        s.S0 = q.sum_dS;
        s.D0 = q.sum_dD;
        s.P = total[0][i];
        s.x0 = total[1][i];
        s.H = total[2][i];
        s.eta = total[3][i];
        s.S = total[4][i];
        s.D = total[5][i];
        if (std::abs(s.W) <= 1e-6) s.W = 1.0;
    }
}
// The profile and its derivatives from the quadrature sums of the cached peak.
Axial_Point_Terms Point_Terms_Of(const Sums& s, bool mapped)
{
    const Asymmetry_Cache& c = Asym_Cache;
    Axial_Point_Terms o;
    o.P = static_cast<float>(s.P / s.W);
    o.dP_dx0 = static_cast<float>(s.x0 / s.W);
    o.dP_dH = static_cast<float>(s.H / s.W);
    o.dP_deta = static_cast<float>(s.eta / s.W);
    float dP_dD = 0.0f, dP_dS = 0.0f;
    if (c.sd_derivatives) {
        // The normalisation's derivatives come from the same quadrature as the profile: the
        // analytic Norm differs from the quadrature sum of W by the rule's error on the
        // square-root end point (0.1 to 0.5%), which the difference of the two terms below
        // magnifies into derivative errors of 20% when S or D is small.
        const double p = s.P / s.W;
        dP_dD = static_cast<float>(s.D / s.W - p * s.D0 / s.W);
        dP_dS = static_cast<float>(s.S / s.W - p * s.S0 / s.W);
    }
    if (!mapped) {
        o.dP_dSL = dP_dS;
        o.dP_dDL = dP_dD;
    } else {
        o.dP_dSL = (dP_dS + dP_dD) / 2.0f;
        o.dP_dDL = (dP_dD - dP_dS) / 2.0f;
    }
    return o;
}

}  // namespace

std::array<float, 1884> Quad_Nodes{};
std::array<float, 1884> Quad_Weights{};
bool Quad_Ready = false;
Asymmetry_Cache Asym_Cache;

void Init_Asymmetry_Quadrature()
{
    Quad_Nodes[0] = 0.0f;
    Quad_Weights[0] = 0.0f;
    std::copy(Quad_Node_Values.begin(), Quad_Node_Values.end(), Quad_Nodes.begin() + 1);
    std::copy(Quad_Weight_Values.begin(), Quad_Weight_Values.end(), Quad_Weights.begin() + 1);
    Quad_Ready = true;
}

namespace {

// The scalar routines' exponential: the library's.
struct Libm_Exp_Minus {
    float operator()(float g) const { return std::exp(-g); }
};

}  // namespace

void Gauss_With_Derivs(float x, float x0, float H, float& dG_dx0, float& dG_dH, float& G)
{
    const Peak_Terms<float> t = Gauss_Terms(x - x0, H, Libm_Exp_Minus{});
    G = t.value;
    dG_dx0 = t.d_x0;
    dG_dH = t.d_H;
}

void Lorentz_With_Derivs(float x, float x0, float H, float& dL_dx0, float& dL_dH, float& L)
{
    const Peak_Terms<float> t = Lorentz_Terms(x - x0, H);
    L = t.value;
    dL_dx0 = t.d_x0;
    dL_dH = t.d_H;
}

void PseudoVoigt_With_Derivs(float x, float x0, float eta, float H, float& dP_dx0, float& dP_dH,
                             float& dP_deta, float& P)
{
    const Pseudo_Voigt_Terms<float> t = PV_Terms(x - x0, eta, H, Libm_Exp_Minus{});
    P = t.P;
    dP_dx0 = t.dP_dx0;
    dP_dH = t.dP_dH;
    dP_deta = t.dP_deta;
}

float Asym_Arcsin_Term(float a, float b)
{
    if (std::abs(a - b) < 1e-5f) return Half_Pi;
    const float sa = std::sin(a), sb = std::sin(b);
    const float u = (sa - sb * sb) / std::abs((sa - 1.0f) * sb);
    const float v = -(sb * sb + sa) / std::abs((sa + 1.0f) * sb);
    // Both arguments clamped: rounding can carry either just outside [-1, 1].
    return (std::asin(std::clamp(u, -1.0f, 1.0f)) - std::asin(std::clamp(v, -1.0f, 1.0f))) / 2.0f;
}

float Asym_Log_Term(float a)
{
    const float s = std::sin(a);
    return (std::log(std::abs(1.0f + s)) - std::log(std::abs(s - 1.0f))) / 4.0f;
}

void Axial_Asymmetry_PseudoVoigt(float eta, float H, float S_L, float D_L, float x, float x0,
                                 float& dP_dx0, float& dP_dH, float& dP_deta, float& dP_dSL,
                                 float& dP_dDL, float& P, bool use_asym, bool sum_mode)
{
    if (!use_asym) {
        PseudoVoigt_With_Derivs(x, x0, eta, H, dP_dx0, dP_dH, dP_deta, P);
        dP_dSL = dP_dDL = 0.0f;
        return;
    }
    const bool mapped = sum_mode || D_L < 1e-6f;
    Prepare_Peak(x0, S_L, D_L, mapped);
    const Axial_Point_Terms t = Point_Terms_Of(Quadrature(eta, H, x, x0, true), mapped);
    P = t.P;
    dP_dx0 = t.dP_dx0;
    dP_dH = t.dP_dH;
    dP_deta = t.dP_deta;
    dP_dSL = t.dP_dSL;
    dP_dDL = t.dP_dDL;
}

void Axial_Asymmetry_PseudoVoigt_Points(float eta, float H, float S_L, float D_L, const float* x, std::size_t count,
                                        float x0, bool sum_mode, Axial_Point_Terms* out)
{
    const bool mapped = sum_mode || D_L < 1e-6f;
    Prepare_Peak(x0, S_L, D_L, mapped);
    float xs[Lanes];
    for (std::size_t i = 0; i < Lanes; ++i) xs[i] = x[std::min(i, count - 1)];
    Sums sums[Lanes];
    Quadrature_Points(eta, H, xs, x0, true, sums);
    for (std::size_t i = 0; i < count; ++i) out[i] = Point_Terms_Of(sums[i], mapped);
}

void Axial_Asymmetry_PseudoVoigt_Point_Values(float eta, float H, float S_L, float D_L, const float* x,
                                              std::size_t count, float x0, bool sum_mode, float* out)
{
    Prepare_Peak(x0, S_L, D_L, sum_mode || D_L < 1e-6f);
    float xs[Lanes];
    for (std::size_t i = 0; i < Lanes; ++i) xs[i] = x[std::min(i, count - 1)];
    Sums sums[Lanes];
    Quadrature_Points(eta, H, xs, x0, false, sums);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(sums[i].P / sums[i].W);
}

float Axial_Asymmetry_PseudoVoigt_Value(float eta, float H, float S_L, float D_L, float x, float x0, bool use_asym,
                                        bool sum_mode)
{
    if (!use_asym) {
        float dx0 = 0, dh = 0, de = 0, P = 0;
        PseudoVoigt_With_Derivs(x, x0, eta, H, dx0, dh, de, P);
        return P;
    }
    Prepare_Peak(x0, S_L, D_L, sum_mode || D_L < 1e-6f);
    const Sums s = Quadrature(eta, H, x, x0, false);
    return static_cast<float>(s.P / s.W);
}

void Axial_Asymmetry_PseudoVoigt_Array(std::span<const float> x, std::span<float> y, float x0,
                                       float eta, float H, float S_L, float D_L)
{
    Clear_Profile_Error();
    if (y.size() < x.size()) {
        Set_Profile_Error("Axial_Asymmetry_PseudoVoigt_Array: the value array is shorter than the abscissas");
        return;
    }
    const bool plain = std::abs(S_L) + std::abs(D_L) < 1e-5f;
    if (!plain) Prepare_Peak(x0, S_L, D_L, std::abs(D_L) < 1e-5f || D_L < 1e-6f);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (plain) {
            float dx0 = 0, dh = 0, de = 0;
            PseudoVoigt_With_Derivs(x[i], x0, eta, H, dx0, dh, de, y[i]);
        } else {
            const Sums s = Quadrature(eta, H, x[i], x0, false);
            y[i] = static_cast<float>(s.P / s.W);
        }
    }
}

}  // namespace bremtok::engine
