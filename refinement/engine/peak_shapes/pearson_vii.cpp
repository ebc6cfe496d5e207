// Pearson VII constants of a phase in a pattern and the two peak-asymmetry shape functions.
#include "refinement/engine/peak_shapes/pearson_vii.h"

#include <array>
#include <cmath>

#include "refinement/engine/peak_shapes/profile_state.h"

namespace bremtok::engine {

namespace {

#include "refinement/engine/peak_shapes/pearson_vii_data.inc"

}  // namespace

bool Set_Pearson_VII(float m, Pearson_VII_Constants& out)
{
    Clear_Profile_Error();
    if (!(m >= 0.6f && m <= Pearson_VII_Max_M)) {
        Set_Profile_Error(Pearson_VII_Stop_Text);
        return false;
    }
    const int n = static_cast<int>(m - 0.6f);
    const float f = m - static_cast<float>(n);
    int j = static_cast<int>((f - 0.6f) / 0.02f + 1.0001f);
    j = j < 1 ? 1 : (j > 51 ? 51 : j);  // f reaches 1.6 only by rounding; keep j + 1 in the table
    const float t = (f - (0.58f + 0.02f * static_cast<float>(j))) / 0.02f;
    // Cubic Hermite between the nodes, on the ratios and their derivatives: a ratio with a
    // continuous slope that is its own derivative, where the straight line between nodes would
    // leave the derivative table disagreeing with the ratio it interpolates.
    constexpr float h = 0.02f;
    const float r0 = PVII_GRATIO[j - 1], r1 = PVII_GRATIO[j];
    const float d0 = PVII_DGRATIO[j - 1] * h, d1 = PVII_DGRATIO[j] * h;
    const float t2 = t * t, t3 = t2 * t;
    float r = (2.0f * t3 - 3.0f * t2 + 1.0f) * r0 + (t3 - 2.0f * t2 + t) * d0 + (3.0f * t2 - 2.0f * t3) * r1 +
              (t3 - t2) * d1;
    float dr = ((6.0f * t2 - 6.0f * t) * (r0 - r1) + (3.0f * t2 - 4.0f * t + 1.0f) * d0 + (3.0f * t2 - 2.0f * t) * d1) / h;
    for (int k = 0; k < n; ++k) {
        const float s = f + static_cast<float>(k);
        const float sh = s - 0.5f;
        dr = dr * s / sh - 0.5f * r / (sh * sh);
        r = r * s / sh;
    }
    constexpr float ln2 = 0.693147182f;
    const float u = std::exp2(1.0f / m);
    const float w = std::sqrt(u - 1.0f);
    const float w2 = w * w;
    out.PVII_ROOT = w;
    out.PVII_DLNR = ln2 * u / (2.0f * w2);
    out.PVII_DMCOEF = 4.0f * ln2 * u / m;
    out.PVII_4MW2 = 4.0f * m * w2;
    out.PVII_DLNC = dr / r - out.PVII_DLNR / (m * m);
    out.PVII_4W2 = 4.0f * w2;
    out.PVII_NORM = 2.0f * w * r / 1.7724538f;
    return true;
}

void Asymmetry_Fa_Fb(float z, float& Fa, float& Fb)
{
    Fa = 2.0f * z * std::exp(-z * z);
    Fb = (4.0f * z * z - 3.0f) * Fa;
}

}  // namespace bremtok::engine
