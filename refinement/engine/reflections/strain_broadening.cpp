// Strain broadening: quartic forms, harmonics, the special models and the cell-parameter fluctuations.
#include "refinement/engine/reflections/strain_broadening.h"

#include <cmath>

#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace {

constexpr float Deg = 0.017453292f;  // pi / 180

// Monomials of the quartic form of each Laue index, in parameter order; 0 for an index
// without a form.
int Quartic_Terms(int index, float h, float k, float l, std::array<float, 15>& q)
{
    // For h = k = l = 1, index 7 gives a = 3 and the terms 9, 1, 3 and 1 - 1 + 1/1.5 = 0.667.
    const float h2 = h * h, k2 = k * k, l2 = l * l;
    int n = 0;
    // Appending fixes the numbering: the n-th value put is multiplied by strain parameter n in
    // STRAIN. Reordering a list below would attach stored parameter values to other monomials.
    // Entries of q from n on are left as they were.
    auto put = [&](float v) { q[static_cast<std::size_t>(n++)] = v; };
    switch (index) {
        case 1:
            for (float v : {h2 * h2, k2 * k2, l2 * l2, h2 * k2, h2 * l2, k2 * l2, h2 * k * l, h * k2 * l, h * k * l2,
                            h2 * h * k, h2 * h * l, h * k2 * k, h * l2 * l, k * l2 * l, k2 * k * l})
                put(v);
            break;
        case 2:
            // The terms with odd powers mix h and l here, while index -2 mixes h and k in their
            // place.
            for (float v : {h2 * h2, k2 * k2, l2 * l2, h2 * k2, h2 * l2, k2 * l2, h * k2 * l, h2 * h * l, h * l2 * l})
                put(v);
            break;
        case -2:
            for (float v : {h2 * h2, k2 * k2, l2 * l2, h2 * k2, h2 * l2, k2 * l2, h * k * l2, h2 * h * k, h * k2 * k})
                put(v);
            break;
        case 3:
            for (float v : {h2 * h2, k2 * k2, l2 * l2, h2 * k2, h2 * l2, k2 * l2}) put(v);
            break;
        case 4:
        case 5:
            // Exchanging h and k leaves all four terms unchanged, so such a pair of reflections
            // gets the same width.
            for (float v : {h2 * h2 + k2 * k2, l2 * l2, h2 * k2, (h2 + k2) * l2}) put(v);
            break;
        case 6:
        case 7: {
            const float a = h2 + h * k + k2;
            for (float v : {a * a, l2 * l2, a * l2, h2 * k * l - h * k2 * l + h2 * h * l / 1.5f}) put(v);
            break;
        }
        case 8:
        case 9:
        case 10:
        case 11:
        case 12: {
            // The combination a is equal for (1,0,l), (0,1,l) and (1,-1,l), namely 1, which gives
            // these reflections one common value.
            const float a = h2 + h * k + k2;
            for (float v : {a * a, l2 * l2, a * l2}) put(v);
            break;
        }
        case 13:
        case 14:
            // Both sums are unchanged by any permutation or sign change of the indices; (1,1,0)
            // and (0,1,-1) both give 2 and 1.
            for (float v : {h2 * h2 + k2 * k2 + l2 * l2, h2 * k2 + h2 * l2 + k2 * l2}) put(v);
            break;
        default: break;
    }
    return n;
}

// Must accept the same indices as the switch in Quartic_Terms. With Str 1 and an index refused
// here, STRAIN goes on to its last branch, the cell fluctuations.
bool Is_Quartic_Index(int index) { return index == 1 || index == 2 || index == -2 || (index >= 3 && index <= 14); }

// The common factor c of the strain terms, chosen by the pattern kind. Kind 1 goes with the square
// of dtt1 and kind 2 with its first power: dtt1 = 2000 gives 0.01 and 2e-5. An unknown kind gives
// 0, which removes the terms that are multiplied by c.
float Scale_By_Kind(Integer pattern)
{
    const Job_Model& j = Job();
    const float dtt1 = j.Patterns.Dtt1_Total(pattern);
    switch (j.Patterns.Uni(pattern)) {
        case 0: return 1.8203743e-4f;
        case 1: return 2.5e-9f * dtt1 * dtt1;
        case 2: return 1.0e-8f * dtt1;
        default: return 0.0f;
    }
}

// S_j as the tables name them: strain parameter j is slot 17 + j.
struct Strain_Params {
    const Job_Model& j;
    Integer phase, pattern;
    // S(1) reads slot 18 and S(15) slot 32. The parameter numbers start at 1, while the derivative
    // array starts at 0, so the derivative by S(n) is entry n - 1.
    float operator()(int n) const { return j.Phase_Params.Phase_Par(phase, 17 + n, pattern); }
};

// Evaluates one model in closed form, with its derivatives written out beside the value; a change
// to a value formula has to be made in its derivatives too. It writes just the entries of the
// parameters the model uses, so it relies on STRAIN having cleared value and derivatives first. A
// model number outside 1 to 11 leaves both at 0.
void Special_Model(int model, const Strain_Params& S, const Job_Model& j, float h, float k, float l, float m,
                   const Reciprocal_Metric& metric, float c, float& value, Model_Derivatives* d)
{
    const auto& cell = j.Phase_Params.Cell_Pattern;
    const float a = cell(1, S.phase, S.pattern), b = cell(2, S.phase, S.pattern), cc = cell(3, S.phase, S.pattern);
    const float gamma = cell(6, S.phase, S.pattern) * Deg;
    const float m2 = m * m;
    // Takes the parameter number counted from 1 and does nothing when no derivatives are wanted,
    // so the models can call it without a test.
    auto set = [&](int n, float v) {
        if (d) (*d)[static_cast<std::size_t>(n - 1)] = v;
    };
    const float s1 = S(1), s2 = S(2), s3 = S(3);
    switch (model) {
        case 1:
        case 2:
        case 3:
        case 7: {
            // These four models share the form c (s1 x)^2 and differ in the direction factor x.
            // For model 2, h/a is the component of the reciprocal vector along a, so x is twice
            // the squared cosine of its angle to a. In a cubic cell model 1 gives (2,1,0) x = 2 *
            // 3 / 5 = 1.2, and 0 whenever |h| = |k|.
            float x = 0.0f;
            if (model == 1) x = 2.0f * std::abs(h * h - k * k) / (a * a * m);
            if (model == 2) x = 2.0f * h * h / (a * a * m);
            if (model == 3) {
                // With a = b, u is twice the component of the reciprocal vector along a + b. The
                // division by 2m therefore gives twice the squared cosine to that diagonal, the
                // same scale as model 2.
                const float u = std::abs(h + k) / (a * std::cos(0.5f * gamma));
                x = u * u / (2.0f * m);
            }
            if (model == 7) {
                const auto& ax = j.Phase_Params.Strain_Axis;
                const std::array<float, 3> v{ax(1, S.phase), ax(2, S.phase), ax(3, S.phase)};
                const float norm = ax(4, S.phase);
                const float p = Metric_Product(h, k, l, v, metric);
                // A zero m or a zero fourth axis entry would divide by zero; x = 0 then switches
                // the term off.
                x = m * norm != 0.0f ? p * p / (m * norm) : 0.0f;
            }
            // The value depends on s1 squared, so its sign has no effect. At s1 = 0 the derivative
            // vanishes as well, and a refinement started there gets no gradient for it.
            value = c * (s1 * x) * (s1 * x);
            set(1, 2.0f * c * s1 * x * x);
            break;
        }
        case 4: {
            // With a = b, u and v are twice the components along the two diagonals a + b and a -
            // b. The 16 is 2 to the fourth power and cancels that doubling, leaving s1 and s2 each
            // weighted by the fourth power of a direction cosine.
            const float u = std::abs(h + k) / (a * std::cos(0.5f * gamma));
            const float v = std::abs(h - k) / (b * std::sin(0.5f * gamma));
            const float u4 = u * u * u * u, v4 = v * v * v * v;
            value = c * (s1 * s1 * u4 + s2 * s2 * v4) / (16.0f * m2);
            set(1, 2.0f * c * s1 * u4 / (16.0f * m2));
            set(2, 2.0f * c * s2 * v4 / (16.0f * m2));
            break;
        }
        case 5: {
            // The parameter s3 couples the two directions: s3 = 1 makes the bracket the square (s1
            // p^2 + s2 q^2)^2 and s3 = -1 the square (s1 p^2 - s2 q^2)^2. Outside -1..1 the
            // bracket can become negative.
            const float p = h / a, q = k / b;
            const float p4 = p * p * p * p, q4 = q * q * q * q, pq = p * p * q * q;
            const float f = 4.0f * c / m2;
            value = f * (s1 * s1 * p4 + 2.0f * s1 * s2 * s3 * pq + s2 * s2 * q4);
            set(1, f * (2.0f * s1 * p4 + 2.0f * s2 * s3 * pq));
            set(2, f * (2.0f * s1 * s3 * pq + 2.0f * s2 * q4));
            set(3, f * 2.0f * s1 * s2 * pq);
            break;
        }
        case 6: {
            // Unlike model 5 the couplings are not refined: their signs are fixed, minus between
            // s1 and s2, plus between s1 and s3.
            const float p = h / a, q = k / b, r = l / cc;
            const float p2 = p * p, q2 = q * q, r2 = r * r;
            const float f = 4.0f * c / m2;
            value = f * (s1 * s1 * p2 * p2 - 2.0f * s1 * s2 * p2 * q2 + 2.0f * s1 * s3 * p2 * r2 + s2 * s2 * q2 * q2 +
                         s3 * s3 * r2 * r2);
            set(1, f * (2.0f * s1 * p2 * p2 - 2.0f * s2 * p2 * q2 + 2.0f * s3 * p2 * r2));
            set(2, f * (-2.0f * s1 * p2 * q2 + 2.0f * s2 * q2 * q2));
            set(3, f * (2.0f * s1 * p2 * r2 + 2.0f * s3 * r2 * r2));
            break;
        }
        case 8: {
            // Indices enter without cell lengths, so the scale of the cell is absorbed in s1 and
            // s2. A reflection (0,0,l) depends on s2 alone and (h,k,0) on s1 alone; s3 is felt
            // just where both A and l differ from 0.
            const float A = h * h + h * k + k * k, l2 = l * l;
            const float f = c / m2;
            value = f * (s1 * s1 * A * A + 2.0f * s1 * s2 * s3 * A * l2 + s2 * s2 * l2 * l2);
            set(1, f * (2.0f * s1 * A * A + 2.0f * s2 * s3 * A * l2));
            set(2, f * (2.0f * s1 * s3 * A * l2 + 2.0f * s2 * l2 * l2));
            set(3, f * 2.0f * s1 * s2 * A * l2);
            break;
        }
        case 9: {
            const float n = h * h + k * k + l * l;
            // The substitute 1 avoids 0/0 when all indices are 0. This model is linear in its
            // parameters, so each derivative is the function itself, and neither c nor m enters.
            // For (1,1,0), N^2 = 4, t2 = 0, w = 1 and t4 = 1/4, so value = s1 + s3 + s4/4.
            const float n2 = n > 0.0f ? n * n : 1.0f;
            const float t2 = l * l * l * l / n2, t4 = h * h * k * k / n2;
            // The third term as this model has always had it: k^2 l^2 / N^2 + h^2 k^2, the second
            // part not normalised, so that refined values carry over.
            const float w = k * k * l * l / n2 + h * h * k * k;
            value = s1 + s2 * t2 + s3 * w + S(4) * t4;
            set(1, 1.0f);
            set(2, t2);
            set(3, w);
            set(4, t4);
            break;
        }
        case 10: {
            // The parameters s4, s5 and s6 couple the pairs (h,k), (h,l) and (k,l). With all three
            // at 1 the bracket is (s1 h^2 + s2 k^2 + s3 l^2)^2. The derivative by a coupling is 0
            // as long as either of its two strains is 0.
            const float h2 = h * h, k2 = k * k, l2 = l * l;
            const float s4 = S(4), s5 = S(5), s6 = S(6);
            const float f = c / m2;
            value = f * (s1 * s1 * h2 * h2 + s2 * s2 * k2 * k2 + s3 * s3 * l2 * l2 + 2.0f * s1 * s2 * s4 * h2 * k2 +
                         2.0f * s1 * s3 * s5 * h2 * l2 + 2.0f * s2 * s3 * s6 * k2 * l2);
            set(1, f * (2.0f * s1 * h2 * h2 + 2.0f * s2 * s4 * h2 * k2 + 2.0f * s3 * s5 * h2 * l2));
            set(2, f * (2.0f * s2 * k2 * k2 + 2.0f * s1 * s4 * h2 * k2 + 2.0f * s3 * s6 * k2 * l2));
            set(3, f * (2.0f * s3 * l2 * l2 + 2.0f * s1 * s5 * h2 * l2 + 2.0f * s2 * s6 * k2 * l2));
            set(4, f * 2.0f * s1 * s2 * h2 * k2);
            set(5, f * 2.0f * s1 * s3 * h2 * l2);
            set(6, f * 2.0f * s2 * s3 * k2 * l2);
            break;
        }
        case 11: {
            const float h2 = h * h, k2 = k * k, l2 = l * l;
            const float s4 = S(4), s5 = S(5), s6 = S(6), s7 = S(7), s8 = S(8);
            // The one product here that keeps the sign of hk: it is 1 for (1,1,1) and -1 for
            // (-1,1,1). Through s8 these two reflections can therefore get different widths, which
            // the squared indices alone do not allow.
            const float hkl2 = h * k * l2;
            const float f = c / m2;
            value = f * (s1 * s1 * h2 * h2 + s2 * s2 * k2 * k2 + s3 * s3 * l2 * l2 + s4 * s4 * h2 * k2 +
                         2.0f * s1 * s2 * s5 * h2 * k2 + 2.0f * s1 * s3 * s6 * h2 * l2 + 2.0f * s2 * s3 * s7 * k2 * l2 +
                         2.0f * s3 * s4 * s8 * hkl2);
            set(1, f * (2.0f * s1 * h2 * h2 + 2.0f * s2 * s5 * h2 * k2 + 2.0f * s3 * s6 * h2 * l2));
            set(2, f * (2.0f * s2 * k2 * k2 + 2.0f * s1 * s5 * h2 * k2 + 2.0f * s3 * s7 * k2 * l2));
            set(3, f * (2.0f * s3 * l2 * l2 + 2.0f * s1 * s6 * h2 * l2 + 2.0f * s2 * s7 * k2 * l2 + 2.0f * s4 * s8 * hkl2));
            set(4, f * (2.0f * s4 * h2 * k2 + 2.0f * s3 * s8 * hkl2));
            set(5, f * 2.0f * s1 * s2 * h2 * k2);
            set(6, f * 2.0f * s1 * s3 * h2 * l2);
            set(7, f * 2.0f * s2 * s3 * k2 * l2);
            set(8, f * 2.0f * s3 * s4 * hkl2);
            break;
        }
        default: break;
    }
}

// Error propagation of m = 1/d^2 from spreads sigma of the cell parameters, with sin(phi) as the
// correlation of a pair, which keeps it within -1..1 for any refined phi. For two parameters with
// sigma D of 3 and 4, v is 25 at phi = 0, 49 at 90 degrees and 1 at -90.
void Cell_Fluctuations(const Strain_Params& S, float h, float k, float l, float m, float c, float& value,
                       Model_Derivatives* d)
{
    std::array<float, 4> D{};
    const int n = Cell_Fluctuation_Gradient(S.phase, S.pattern, h, k, l, m, D);
    // The strain parameter of the coupling angle of each pair (p, q), p < q.
    std::array<std::array<int, 4>, 4> angle{};
    std::array<float, 4> sigma{};
    // The gradient's count decides the parameter layout: two spreads followed by one angle, or
    // four spreads followed by the six pair angles 5 to 10.
    if (n == 2) {
        sigma = {S(1), S(2), 0.0f, 0.0f};
        angle[0][1] = 3;
    } else {
        sigma = {S(1), S(2), S(3), S(4)};
        angle[0][1] = 5;
        angle[0][2] = 6;
        angle[0][3] = 7;
        angle[1][2] = 8;
        angle[1][3] = 9;
        angle[2][3] = 10;
    }
    const float f = c / (m * m);
    float v = 0.0f;
    std::array<float, 4> coupled{};  // sum over q != p of sin(phi_pq) sigma_q D_q
    for (int p = 0; p < n; ++p) {
        v += (sigma[p] * D[p]) * (sigma[p] * D[p]);
        for (int q = p + 1; q < n; ++q) {
            const float phi = S(angle[p][q]) * Deg;
            const float s = std::sin(phi);
            v += 2.0f * sigma[p] * sigma[q] * s * D[p] * D[q];
            // The pair is added to both partners because the derivative by a spread needs its
            // couplings to parameters before and after it.
            coupled[p] += s * sigma[q] * D[q];
            coupled[q] += s * sigma[p] * D[p];
            // The angle parameter is in degrees, hence the final factor Deg. The derivative is 0
            // at phi = 90 or -90, where the correlation is at its limit.
            if (d)
                (*d)[static_cast<std::size_t>(angle[p][q] - 1)] =
                    2.0f * f * sigma[p] * sigma[q] * D[p] * D[q] * std::cos(phi) * Deg;
        }
    }
    value = f * v;
    // Has to follow the double loop, since coupled[p] is complete only after all pairs have been
    // visited.
    if (d)
        for (int p = 0; p < n; ++p) (*d)[static_cast<std::size_t>(p)] = 2.0f * f * D[p] * (sigma[p] * D[p] + coupled[p]);
}

}  // namespace

int Cell_Fluctuation_Gradient(Integer phase, Integer pattern, Real h, Real k, Real l, Real m, std::array<float, 4>& d)
{
    const Job_Model& j = Job();
    const auto& cell = j.Phase_Params.Cell_Pattern;
    const float a = cell(1, phase, pattern), b = cell(2, phase, pattern), c = cell(3, phase, pattern);
    const int laue = j.Phases.Laue(phase);
    // Clears entries 2 and 3 too, which the two-parameter case does not set.
    d = {};
    if (laue >= 6 && laue <= 12) {
        // Derivatives of m = 4(h^2 + hk + k^2)/(3a^2) + l^2/c^2. For (1,0,0) and a = 2, m = 1/3
        // and d[0] = -8/24 = -1/3, which equals -2m/a.
        d[0] = -8.0f * (h * h + h * k + k * k) / (3.0f * a * a * a);
        d[1] = -2.0f * l * l / (c * c * c);
        return 2;
    }
    const float beta = cell(5, phase, pattern) * Deg;
    const float sb = std::sin(beta), cb = std::cos(beta);
    const float s2 = sb * sb;
    // Derivatives of m = (h^2/a^2 + l^2/c^2 - 2hl cos(beta)/(ac))/sin^2(beta) + k^2/b^2. Alpha and
    // gamma do not enter, so they are taken as 90 degrees. At beta = 90 the hl parts drop out and
    // the first three reduce to -2h^2/a^3, -2k^2/b^3 and -2l^2/c^3.
    d[0] = (-2.0f * h * h / (a * a * a) + 2.0f * h * l * cb / (a * a * c)) / s2;
    d[1] = -2.0f * k * k / (b * b * b);
    d[2] = (-2.0f * l * l / (c * c * c) + 2.0f * h * l * cb / (a * c * c)) / s2;
    // dm/dbeta = -2 cot(beta) (m - k^2/b^2) + 2 hl / (a c sin(beta)), per degree.
    d[3] = 2.0f * Deg * ((k * k / (b * b) - m) * cb / sb + h * l / (a * c * sb));
    return 4;
}

void STRAIN(Integer pattern, Integer reflection, Real h, Real k, Real l, Integer phase, Real& value, Real m,
            const Reciprocal_Metric& metric, Model_Derivatives* derivatives)
{
    const Job_Model& j = Job();
    const float c = Scale_By_Kind(pattern);
    // The reflection number serves this check alone; the result depends on the indices, m and the
    // phase.
    if (reflection > j.Dimensions.MaxREFLX) Error_Stop(Strain_Reflection_Stop_Text, true);
    // The branches fill just the entries of their own parameters, so a caller that reuses the
    // array would otherwise see derivatives of the previous reflection's model.
    if (derivatives) derivatives->fill(0.0f);
    value = 0.0f;
    const Strain_Params S{j, phase, pattern};
    const int str = j.Phases.Str(phase);
    const int model = j.Phase_Params.Strain_Model(phase);
    if (str == 1 && Is_Quartic_Index(model)) {
        std::array<float, 15> q{};
        const int n = Quartic_Terms(model, h, k, l, q);
        // This form is linear in the parameters, so the derivatives do not depend on their values,
        // and negative coefficients can make the term negative. m must not be 0 here.
        const float f = c / (m * m);
        float s = 0.0f;
        for (int i = 0; i < n; ++i) {
            s += S(i + 1) * q[static_cast<std::size_t>(i)];
            if (derivatives) (*derivatives)[static_cast<std::size_t>(i)] = f * q[static_cast<std::size_t>(i)];
        }
        value = f * s;
    } else if (str == 4) {
        const auto x = Direction_Cosines(phase, h, k, l, m);
        std::array<float, 15> fn{};
        const int n = Harmonic_Functions(model, x[0], x[1], x[2], fn);
        // The harmonic sum is squared, so the sign of the term is that of c. With all parameters
        // at 0 the sum is 0 and the derivatives vanish with it.
        float s = 0.0f;
        for (int i = 0; i < n; ++i) s += S(i + 1) * fn[static_cast<std::size_t>(i)];
        value = c * s * s;
        if (derivatives)
            for (int i = 0; i < n; ++i) (*derivatives)[static_cast<std::size_t>(i)] = 2.0f * c * s * fn[static_cast<std::size_t>(i)];
    } else if (str == 0) {
        Special_Model(model, S, j, h, k, l, m, metric, c, value, derivatives);
    } else {
        Cell_Fluctuations(S, h, k, l, m, c, value, derivatives);
    }
}

}  // namespace bremtok::engine
