// hkl-dependent peak shifts: axial, phase-angle, symmetry-adapted quadratic and quartic, selective.
#include "refinement/engine/reflections/bragg_shift.h"

#include <cmath>

namespace bremtok::engine {

namespace {

// Computes the shift of one reflection and, on request, its derivatives with respect to the
// model's coefficients. Bragg_Shift zeroes both outputs, then lets the phase's ModS choose one
// branch; a code that no branch takes keeps the zero shift. The symmetry branch pairs the index
// products from Class_Terms with the phase parameters by position. That branch and the selective
// one multiply by the factor from Scale_By_Kind, while the axial and phase-angle branches do not
// use it. The job model is only read.
int Nint(float v) { return static_cast<int>(std::lround(v)); }

// The factor depends on the pattern's Uni code, and an unlisted code gives 0, hence no shift. Case
// 2 divides by x, so x = 0 is caught first; with x = 2 and a pattern parameter of 4 it gives 0.01.
float Scale_By_Kind(Integer pattern, float x, float m)
{
    const Job_Model& j = Job();
    switch (j.Patterns.Uni(pattern)) {
        case 0: return 0.02f * x / m;
        case 1: return -0.01f * x * j.Patterns.Dtt1_Total(pattern) / m;
        case 2: return x != 0.0f ? 0.005f * j.Globals.Pattern_Par(2, pattern) / x : 0.0f;
        default: return 0.0f;
    }
}

// Quadratic terms (slots 64 ...) and quartic terms (slots 70 ...) of the class index.
void Class_Terms(int index, float h, float k, float l, std::array<float, 6>& q2, int& n2, std::array<float, 15>& q4,
                 int& n4)
{
    const float h2 = h * h, k2 = k * k, l2 = l * l;
    n2 = n4 = 0;
    // The order of each list decides which parameter slot multiplies a term, so reordering one
    // changes the meaning of stored coefficients. Nothing checks the bounds: class 1 fills both
    // arrays exactly, with 6 and 15 terms.
    auto put2 = [&](float v) { q2[static_cast<std::size_t>(n2++)] = v; };
    auto put4 = [&](float v) { q4[static_cast<std::size_t>(n4++)] = v; };
    switch (index) {
        case 1:
            for (float v : {h2, k2, l2, k * l, h * l, h * k}) put2(v);
            for (float v : {h2 * h2, k2 * k2, l2 * l2, h2 * k2, h2 * l2, k2 * l2, h2 * k * l, h * k2 * l, h * k * l2,
                            h2 * h * k, h2 * h * l, h * k2 * k, h * l2 * l, k * l2 * l, k2 * k * l})
                put4(v);
            break;
        case 2:
            for (float v : {h2, k2, l2, h * l}) put2(v);
            for (float v : {h2 * h2, k2 * k2, l2 * l2, h2 * k2, h2 * l2, k2 * l2, h * k2 * l, h2 * h * l, h * l2 * l})
                put4(v);
            break;
        // Case 2 with k and l exchanged in the cross terms; the squares keep their places.
        case -2:
            for (float v : {h2, k2, l2, h * k}) put2(v);
            for (float v : {h2 * h2, k2 * k2, l2 * l2, h2 * k2, h2 * l2, k2 * l2, h * k * l2, h2 * h * k, h * k2 * k})
                put4(v);
            break;
        case 3:
            for (float v : {h2, k2, l2}) put2(v);
            for (float v : {h2 * h2, k2 * k2, l2 * l2, h2 * k2, h2 * l2, k2 * l2}) put4(v);
            break;
        case 4:
        case 5:
            // Only sums symmetric in h and k appear, so (2,1,l) and (1,2,l) both give 5 here and
            // get the same shift.
            for (float v : {h2 + k2, l2}) put2(v);
            for (float v : {h2 * h2 + k2 * k2, l2 * l2, h2 * k2, (h2 + k2) * l2}) put4(v);
            break;
        case 6:
        case 7: {
            const float a = h2 + h * k + k2;
            for (float v : {a, l2}) put2(v);
            for (float v : {a * a, l2 * l2, a * l2, h2 * k * l - h * k2 * l + h2 * h * l / 1.5f}) put4(v);
            break;
        }
        case 8:
        case 9:
        case 10:
        case 11:
        case 12: {
            // This form is unchanged when (h, k) becomes (k, -h-k): (2,1) and (1,-3) both give 7.
            const float a = h2 + h * k + k2;
            for (float v : {a, l2}) put2(v);
            for (float v : {a * a, l2 * l2, a * l2}) put4(v);
            break;
        }
        case 13:
        case 14:
            // The one quadratic invariant of the cubic classes; cross terms hk, hl, kl would give
            // equivalent reflections different shifts.
            put2(h2 + k2 + l2);
            for (float v : {h2 * h2 + k2 * k2 + l2 * l2, h2 * k2 + h2 * l2 + k2 * l2}) put4(v);
            break;
        default: break;
    }
}

}  // namespace

void Bragg_Shift(Integer pattern, Integer reflection, Integer wavelength, Real h, Real k, Real l, Integer phase,
                 Real x, Real& value, Real m, const Reciprocal_Metric& metric, Model_Derivatives* derivatives)
{
    const Job_Model& j = Job();
    value = 0.0f;
    if (derivatives) derivatives->fill(0.0f);
    const int model = j.Phase_Params.ModS(phase);
    if (model == 0) return;
    // n counts from 1; without a derivative array the call does nothing.
    auto set = [&](int n, float v) {
        if (derivatives) (*derivatives)[static_cast<std::size_t>(n - 1)] = v;
    };
    auto slot = [&](int s) { return j.Phase_Params.Phase_Par(phase, s, pattern); };
    const float b = Scale_By_Kind(pattern, x, m);

    if (model == 1 || model == -1) {
        const auto& ax = j.Phase_Params.Shift_Axis;
        const std::array<float, 3> v{ax(1, phase), ax(2, phase), ax(3, phase)};
        const float den = m * ax(4, phase);
        float c = den > 0.0f ? std::abs(Metric_Product(h, k, l, v, metric)) / std::sqrt(den) : 0.0f;
        // Turns a cosine into the sine, 0.6 into 0.8; the abs keeps the root real when rounding
        // takes c just above 1.
        if (model == -1) c = std::sqrt(std::abs(1.0f - c * c));
        value = c * slot(38);
        set(1, c);
        return;
    }
    if (model == 2) {
        const auto& p = j.Patterns;
        const float lambda = wavelength == 2 ? p.Lambda2(pattern) : p.Lambda1(pattern);
        const float s = m * lambda * lambda / 4.0f;
        // Tangent of the angle whose squared sine is s: s = 0.2 gives 0.5. s = 1 would divide by
        // zero and gives 0 instead.
        const float t = s != 1.0f ? std::sqrt(std::abs(s / (1.0f - s))) : 0.0f;
        const auto& fh = j.Reflections.FHASEN;
        // allocated() must come first, before the bounds are asked for; an unlisted reflection
        // gets no shift.
        const bool listed = fh.allocated() && reflection >= 1 && reflection <= fh.upper(1) && pattern <= fh.upper(2);
        const float f = listed ? fh(reflection, pattern) : 0.0f;
        value = slot(38) * t * f;
        set(1, t * f);
        return;
    }
    if ((model >= 101 && model <= 114) || model == -102) {
        std::array<float, 6> q2{};
        std::array<float, 15> q4{};
        int n2 = 0, n4 = 0;
        Class_Terms(model == -102 ? -2 : model - 100, h, k, l, q2, n2, q4, n4);
        float s = 0.0f;
        for (int i = 0; i < n2; ++i) {
            s += slot(64 + i) * q2[static_cast<std::size_t>(i)];
            set(1 + i, b * q2[static_cast<std::size_t>(i)]);
        }
        // Quartic derivatives start at entry 7 however few quadratic terms there are: class 4
        // writes entries 1, 2 and 7 to 10, and the gap stays zero.
        for (int i = 0; i < n4; ++i) {
            s += slot(70 + i) * q4[static_cast<std::size_t>(i)];
            set(7 + i, b * q4[static_cast<std::size_t>(i)]);
        }
        value = b * s;
        return;
    }
    if (model >= -10 && model <= -2) {
        const auto& c = j.Phase_Params.Shift_Condition;
        // Conditions without indices (n1 = n2 = n3 = 0) are not tried.
        int zero = 0;
        for (int i = 1; i <= -model && i <= N_Cond_Max; ++i)
            if (c(1, i, phase) == 0 && c(2, i, phase) == 0 && c(3, i, phase) == 0) ++zero;
        const int n = -model - zero;
        for (int i = 1; i <= n; ++i) {
            const int t = Nint(static_cast<float>(c(1, i, phase)) * h + static_cast<float>(c(2, i, phase)) * k +
                               static_cast<float>(c(3, i, phase)) * l);
            const int n4 = c(4, i, phase), n5 = c(5, i, phase);
            bool match = false;
            if (t == 0) {
                if (n5 != n4) return;
                match = true;
            } else {
                // With n4 = 3 and n5 = 1, t = 4 and t = -2 both match. Testing n4 first avoids a
                // remainder by zero.
                match = n4 != 0 && (t - n5) % n4 == 0;
            }
            if (match) {
                // The first matching condition decides; later ones are not tried.
                value = b * slot(63 + i);
                set(i, b);
                return;
            }
        }
    }
}

}  // namespace bremtok::engine
