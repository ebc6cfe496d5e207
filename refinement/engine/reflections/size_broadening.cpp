// Size broadening: quadratic form, reflection classes, selective conditions, platelets and harmonics.
#include "refinement/engine/reflections/size_broadening.h"

#include <cmath>

namespace bremtok::engine {

namespace {

// Halves round away from zero: 0.5 gives 1 and -0.5 gives -1.
int Nint(float v) { return static_cast<int>(std::lround(v)); }
// Compared with 0 rather than 1 because the remainder of a negative odd number is -1.
bool Odd(int v) { return v % 2 != 0; }
int Sign(int v) { return (v > 0) - (v < 0); }

// Factor from a size parameter to a width in the pattern's variable. Any other Uni gives 0, and
// with it no size broadening whatever the model.
float Scale_By_Kind(Integer pattern, Integer wavelength)
{
    const Job_Model& j = Job();
    switch (j.Patterns.Uni(pattern)) {
        case 0: return 0.036475625f * (wavelength == 2 ? j.Patterns.Lambda2(pattern) : j.Patterns.Lambda1(pattern));
        case 1: return 0.00063661975f * j.Patterns.Dtt1_Total(pattern);
        case 2: return 0.00063661975f * j.Globals.Pattern_Par(2, pattern);
        default: return 0.0f;
    }
}

// Whether a class model broadens the reflection (H, K, L nearest integers); -1 for a model that
// is not a class model.
int Class_Match(int model, int H, int K, int L, Integer ihkl)
{
    switch (model) {
        case 2: return H == 0 && K == 0 && L != 0;
        case 3: return H == 0 && K != 0 && L == 0;
        case 4: return H != 0 && K == 0 && L == 0;
        case 5: return H != 0 && K != 0 && L == 0;
        case 6: return H != 0 && K == 0 && L != 0;
        case 7: return H == 0 && K != 0 && L != 0;
        case 8: return ihkl != 0;
        case 9: return Odd(H) && Odd(K);
        case 10: return K == 0 && !Odd(H + L);
        case 11: return H != K;
        case 12: return Odd(H);
        case 13: return !Odd(H) && Odd(K);
        case 14: return Odd(L) && (Odd(H) || Odd(K));
        case -14: {
            // Matches mixed parity only: 1 0 0 has one odd index and matches, while 2 0 0 with
            // none and 1 1 1 with three do not.
            const int odd = Odd(H) + Odd(K) + Odd(L);
            return odd != 0 && odd != 3;
        }
        default: return -1;
    }
}

// The selective condition i of the phase matches the reflection.
bool Size_Condition_Matches(const Job_Model& j, Integer phase, int i, float h, float k, float l, int H, int K, int L)
{
    const auto& s = j.Phase_Params.Size_Condition_Int;
    const auto& c = j.Phase_Params.Size_Condition_Real;
    const int s1 = s(1, i, phase), s2 = s(2, i, phase), s3 = s(3, i, phase);
    // Three zeros set no sign condition. Otherwise the signs are coded 1, 2, 3 by axis: (1, -2, 0)
    // asks for H > 0, K < 0 and L = 0, so a single zero demands a zero index.
    const bool signs = (s1 == 0 && s2 == 0 && s3 == 0) || (s1 == Sign(H) && s2 == 2 * Sign(K) && s3 == 3 * Sign(L));
    if (!signs) return false;
    const int t = Nint(c(1, i, phase) * h + c(2, i, phase) * k + c(3, i, phase) * l);
    const int q = Nint(c(4, i, phase)), r = Nint(c(5, i, phase));
    // Tests t = q n + r for an integer n. Coefficients 1 1 1 with q = 2 and r = 0 match 1 1 0 (t =
    // 2) but not 1 0 0 (t = 1). With q = r = 0 only t = 0 matches, and q = 0 with another r
    // matches nothing; the test on q also prevents a remainder by zero.
    return (r == q && t == 0) || (q != 0 && (t - r) % q == 0);
}

// Laue index of the harmonic functions of size models 15 to 22.
constexpr int Harmonic_Set[8] = {2, 7, 13, 3, 11, 6, 4, 1};

}  // namespace

void Size_Broadening(Integer pattern, Integer reflection, Integer wavelength, Real h, Real k, Real l, Integer phase,
                     Real& value, Real m, const Reciprocal_Metric& metric, Model_Derivatives* derivatives)
{
    const Job_Model& j = Job();
    const float p = Scale_By_Kind(pattern, wavelength);
    // Cleared first, so each early return below means no size broadening and zero derivatives.
    value = 0.0f;
    if (derivatives) derivatives->fill(0.0f);
    auto set = [&](int n, float v) {
        if (derivatives) (*derivatives)[static_cast<std::size_t>(n - 1)] = v;
    };
    // The size parameters start at slot 51 of Phase_Par; z counts from 1, as set does for the
    // derivatives.
    auto z = [&](int n) { return j.Phase_Params.Phase_Par(phase, 50 + n, pattern); };
    const int H = Nint(h), K = Nint(k), L = Nint(l);
    const int str = j.Phases.Str(phase);
    const int model = j.Phase_Params.Size_Model(phase);

    // Takes precedence over the other size models. The width is linear in its parameters, so each
    // derivative is just the factor times its term. For 1 1 0 with z(1) = z(2) = 1, z(6) = 0.5 and
    // the rest 0, the sum is 1 + 1 + 0.5 * 2 = 3.
    if (str == 2 || str == 3 || model == 30) {
        const float f = m != 0.0f ? p / m : 0.0f;
        const float t[6] = {h * h, k * k, l * l, 2.0f * k * l, 2.0f * h * l, 2.0f * h * k};
        float s = 0.0f;
        for (int i = 0; i < 6; ++i) {
            s += z(i + 1) * t[i];
            set(i + 1, f * t[i]);
        }
        value = f * s;
        return;
    }
    if (model == 0) return;

    if (model == 1 || model == -1) {
        const auto& pv = j.Phase_Params.Platelet_Vector;
        const std::array<float, 3> v{pv(1, phase), pv(2, phase), pv(3, phase)};
        const float den = m * pv(4, phase);
        // Cosine of the angle between the reflection and the platelet vector. Model 1 uses its
        // size and model -1 the sine: 0.6 gives 0.6 or 0.8. The inner abs guards the root against
        // a cosine rounded above 1.
        float c = den > 0.0f ? Metric_Product(h, k, l, v, metric) / std::sqrt(den) : 0.0f;
        const float f = model == 1 ? std::abs(c) : std::sqrt(std::abs(1.0f - c * c));
        value = p * z(1) * f;
        set(1, p * f);
        return;
    }
    const auto& ihkl = j.Reflections.IHKL;
    // A reflection without a table entry is passed on with vector number 0, so model 8 does not
    // broaden it and nothing is read out of bounds.
    const bool listed = ihkl.allocated() && reflection >= 1 && reflection <= ihkl.upper(1) && pattern <= ihkl.upper(2);
    const int cls = Class_Match(model, H, K, L, listed ? ihkl(reflection, pattern) : 0);
    // Class 0 also ends here, with the width left at 0; only -1 goes on to the other models.
    if (cls >= 0) {
        if (cls == 1) {
            value = p * z(1);
            set(1, p);
        }
        return;
    }
    if (model >= -9 && model <= -2) {
        // The model number gives the count of conditions, less the zero ones: -5 with two of those
        // leaves 3. The first match wins and takes the parameter of its own number, so the order
        // of the conditions matters.
        const int n = -model - j.Phase_Params.N_Size_Zero_Cond(phase);
        for (int i = 1; i <= n && i <= N_Cond_Max; ++i)
            if (Size_Condition_Matches(j, phase, i, h, k, l, H, K, L)) {
                value = p * z(i);
                set(i, p);
                return;
            }
        return;
    }
    if (model >= 15 && model <= 22) {
        const auto x = Direction_Cosines(phase, h, k, l, m);
        std::array<float, 15> fn{};
        const int n = Harmonic_Functions(Harmonic_Set[model - 15], x[0], x[1], x[2], fn);
        // A sum of harmonics weighted by the parameters; it relies on value having been cleared at
        // the start.
        for (int i = 0; i < n; ++i) {
            value += p * z(i + 1) * fn[static_cast<std::size_t>(i)];
            set(i + 1, p * fn[static_cast<std::size_t>(i)]);
        }
        return;
    }
    // Every other model broadens all reflections alike.
    value = p * z(1);
    set(1, p);
}

}  // namespace bremtok::engine
