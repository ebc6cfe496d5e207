// Metric products, direction cosines and the harmonic function sets of the microstructure models.
#include "refinement/engine/reflections/microstructure_harmonics.h"

#include <cmath>

#include "halvane/crystal/cell_vectors.h"

namespace bremtok::engine {

// Only the upper triangle of g is read, and its off-diagonal elements hold the whole coefficient
// of a cross term. With g[0][1] = 2, the product of (1,0,0) and (0,1,0) is therefore 1. For v
// equal to (h, k, l) the result is the quadratic form itself.
float Metric_Product(float h, float k, float l, const std::array<float, 3>& v, const Reciprocal_Metric& g)
{
    return g[0][0] * h * v[0] + g[1][1] * k * v[1] + g[2][2] * l * v[2] +
           0.5f * (g[1][2] * (k * v[2] + l * v[1]) + g[0][2] * (h * v[2] + l * v[0]) + g[0][1] * (h * v[1] + k * v[0]));
}

// The result has unit length only if m is the squared length of the same vector in the same cell.
// An m of zero or less gives three zeros instead of a division by zero.
std::array<float, 3> Direction_Cosines(Integer phase, float h, float k, float l, float m)
{
    const auto c = halvane::cells::Get_Cartesian_Vector("r", {h, k, l}, Job().Phases.Phase_Cell(phase));
    const float s = m > 0.0f ? 1.0f / std::sqrt(m) : 0.0f;
    return {c[0] * s, c[1] * s, c[2] * s};
}

// The polynomials assume a unit vector. The first function of each set is the constant 1, and the
// order within a set fixes the index in f. At most nine entries are written; those beyond the
// returned count keep what the caller had there.
int Harmonic_Functions(int laue_index, float x, float y, float z, std::array<float, 15>& f)
{
    // These are the Legendre polynomials of order 2, 4 and 6, all equal to 1 at t = 1.
    auto p2 = [](float t) { return 0.5f * (3.0f * t * t - 1.0f); };
    auto p4 = [](float t) {
        const float t2 = t * t;
        return (35.0f * t2 * t2 - 30.0f * t2 + 3.0f) / 8.0f;
    };
    auto p6 = [](float t) {
        const float t2 = t * t;
        return (231.0f * t2 * t2 * t2 - 315.0f * t2 * t2 + 105.0f * t2 - 5.0f) / 16.0f;
    };
    const float x2 = x * x, y2 = y * y, z2 = z * z;
    // The numeric factors bring the largest magnitude of a function to 1. At z2 = 4/7, x2 = 3/7
    // and y = 0, c42 is 0.77778 * 3 = 2.3333, and times x2 - y2 that gives 1.
    const float c42 = 0.77778f * (7.0f * z2 - 1.0f);
    const float c64 = 0.81675f * (11.0f * z2 - 1.0f);
    const float tp = 3.0792f * x * (x2 - 3.0f * y2) * z;
    const float tm = 3.0792f * y * (3.0f * x2 - y2) * z;
    const float qp = x2 * x2 - 6.0f * x2 * y2 + y2 * y2;
    const float qm = 4.0f * x * y * (x2 - y2);
    const float y63 = 1.41685f * y * (3.0f * x2 - y2) * (11.0f * z2 - 3.0f) * z;
    const float y66p = (x2 - y2) * (x2 * x2 - 14.0f * x2 * y2 + y2 * y2);
    const float y66m = 2.0f * x * y * (3.0f * x2 * x2 + 3.0f * y2 * y2 - 10.0f * x2 * y2);
    int n = 0;
    auto put = [&](float v) { f[static_cast<std::size_t>(n++)] = v; };
    switch (laue_index) {
        case 1:
            for (float v : {1.0f, p2(z), 2.0f * x * z, 2.0f * y * z, x2 - y2, 2.0f * x * y}) put(v);
            break;
        // The set of case -2 with its axes cycled: z, x, y take the places of x, y, z. A change to
        // one of the two sets needs the same change in the other.
        case 2: {  // polar axis y
            const float c = 0.77778f * (7.0f * y2 - 1.0f);
            const float d = z2 - x2;
            for (float v : {1.0f, p2(y), d, 2.0f * x * z, p4(y), c * d, c * 2.0f * x * z, d * d - 4.0f * x2 * z2,
                            4.0f * x * z * d})
                put(v);
            break;
        }
        case -2: {
            const float d = x2 - y2;
            for (float v : {1.0f, p2(z), d, 2.0f * x * y, p4(z), c42 * d, c42 * 2.0f * x * y, d * d - 4.0f * x2 * y2,
                            4.0f * x * y * d})
                put(v);
            break;
        }
        case 3: {
            const float d = x2 - y2;
            for (float v : {1.0f, p2(z), d, p4(z), c42 * d, d * d - 4.0f * x2 * y2}) put(v);
            break;
        }
        case 4:
            for (float v : {1.0f, p2(z), p4(z), qp, qm, p6(z), c64 * qp, c64 * qm}) put(v);
            break;
        case 5:
            for (float v : {1.0f, p2(z), p4(z), qp, p6(z), c64 * qp}) put(v);
            break;
        case 6:
        case 8:
            for (float v : {1.0f, p2(z), p4(z), tp, tm}) put(v);
            break;
        case 7:
        case 9:
        case 10:
            for (float v : {1.0f, p2(z), p4(z), tm, p6(z), y63, y66p}) put(v);
            break;
        case 11:
            for (float v : {1.0f, p2(z), p4(z), p6(z), y66p, y66m}) put(v);
            break;
        case 12:
            for (float v : {1.0f, p2(z), p4(z), p6(z), y66p}) put(v);
            break;
        case 13:
        case 14: {
            // The cubic sets use power sums, which do not change when axes are exchanged. Along
            // (1,0,0) k41 and k81 are 1; along (1,1,1) k61 is 1.
            const float s4 = x2 * x2 + y2 * y2 + z2 * z2;
            const float s6 = x2 * x2 * x2 + y2 * y2 * y2 + z2 * z2 * z2;
            const float s8 = x2 * x2 * x2 * x2 + y2 * y2 * y2 * y2 + z2 * z2 * z2 * z2;
            const float k41 = 2.5f * s4 - 1.5f;
            const float k61 = 21.65625f * s6 - 29.53125f * s4 + 8.4375f;
            const float k81 = (97.5f * s8 - 182.0f * s6 + 105.0f * s4 - 17.5f) / 3.0f;
            const float x4 = x2 * x2, y4 = y2 * y2, z4 = z2 * z2;
            // Exchanging two axes reverses the sign of this function, so it appears only in set 13
            // and not in set 14.
            const float k62 = 10.392304f * ((x4 - z4) * y2 + (z4 - y4) * x2 + (y4 - x4) * z2);
            if (laue_index == 13)
                for (float v : {1.0f, k41, k61, k62, k81}) put(v);
            else
                for (float v : {1.0f, k41, k61, k81}) put(v);
            break;
        }
        // An unknown index leaves f untouched, and the caller sees this only from the count 0.
        default: break;
    }
    return n;
}

}  // namespace bremtok::engine
