// The unit-cell builder and the metric routines of six cell parameters.
#include "halvane/crystal/cell_type.h"

#include <cmath>
#include <limits>

#include "halvane/base/small_solvers.h"
#include "halvane/base/trig.h"

namespace halvane::cells {

namespace {

using mathgen::Acosd_SP;
using mathgen::Cosd_SP;
using mathgen::Sind_SP;

// Below this the single-precision D = (V / abc)^2 is within a few roundings of zero, so its
// sign, and with it the cell, cannot be trusted; every real cell lies far above it.
constexpr float Min_Volume_Factor = 1.0e-6f;

// Cosines, then sines, of alpha, beta and gamma. Trig_Of fills the fields by position, so their
// order here must match its initialiser.
struct Trig {
    float ca, cb, cg, sa, sb, sg;
};

Trig Trig_Of(const Vec3_SP& angles)
{
    return {Cosd_SP(angles[0]), Cosd_SP(angles[1]), Cosd_SP(angles[2]),
            Sind_SP(angles[0]), Sind_SP(angles[1]), Sind_SP(angles[2])};
}

// D of the volume formula, V = abc sqrt(D).
float Volume_Factor(const Trig& t)
{
    // With angles 90, 90, 120 this is 1 - 0.25 = 0.75, so V = 0.866 abc; three right angles give
    // exactly the box volume abc.
    return 1.0f - t.ca * t.ca - t.cb * t.cb - t.cg * t.cg + 2.0f * t.ca * t.cb * t.cg;
}

// True when the six parameters make a cell with a real, representable volume.
bool Valid_Parameters(const Vec3_SP& lengths, const Vec3_SP& angles)
{
    for (int i = 0; i < 3; ++i) {
        // The comparisons are written negated so that a NaN fails them too.
        if (!std::isfinite(lengths[i]) || !(lengths[i] > 0.0f)) return false;
        if (!(angles[i] > 0.0f && angles[i] < 180.0f)) return false;
    }
    // Angles that are each in range may still not close a cell: 120, 120, 120 gives 1 - 0.75 -
    // 0.25 = 0, three axes in one plane.
    const float d = Volume_Factor(Trig_Of(angles));
    if (!(d > Min_Volume_Factor)) return false;
    // The product can leave the float range although each length is inside it: three lengths of
    // 1e13 overflow. Requiring a normal number also keeps 1 / V finite in Reciprocal_Of.
    const float v = lengths[0] * lengths[1] * lengths[2] * std::sqrt(d);
    return std::isfinite(v) && v >= std::numeric_limits<float>::min();
}

// Only records the error; each caller decides what its outputs hold after a refusal.
void Refuse() { Set_Error(Cell_Error, Cell_Error_Message, Bad_Cell_Message); }

Mat3_SP Transpose(const Mat3_SP& m)
{
    Mat3_SP t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] = m[j][i];
    return t;
}

// Symmetric metric tensor of three lengths and the cosines of the angles between them.
Mat3_SP Metric(const Vec3_SP& l, float ca, float cb, float cg)
{
    Mat3_SP g{};
    g[0][0] = l[0] * l[0];
    g[1][1] = l[1] * l[1];
    g[2][2] = l[2] * l[2];
    // Each cosine belongs to the pair of axes that does not include its own: gamma lies between a
    // and b, hence element (1,2). The same layout serves the direct and the reciprocal tensor.
    g[0][1] = g[1][0] = l[0] * l[1] * cg;
    g[0][2] = g[2][0] = l[0] * l[2] * cb;
    g[1][2] = g[2][1] = l[1] * l[2] * ca;
    return g;
}

bool X_Along_A(std::optional<std::string_view> frame)
{
    // Only the first character counts. An absent, empty or any other code selects the frame with z
    // along c.
    return frame && !frame->empty() && ((*frame)[0] == 'A' || (*frame)[0] == 'a');
}

// Columns are the Cartesian components of a, b, c. The sine of the reciprocal angle is kept
// real when rounding pushes its cosine just past 1.
Mat3_SP Frame_Matrix(const Vec3_SP& l, const Trig& t, bool x_along_a)
{
    Mat3_SP m{};
    // Here a lies on x and b in the xy plane, so the matrix is upper triangular. The divisions
    // rely on angles strictly between 0 and 180, which Valid_Parameters ensures.
    if (x_along_a) {
        const float cas = (t.cb * t.cg - t.ca) / (t.sb * t.sg);
        const float sas = std::sqrt(std::fmax(0.0f, 1.0f - cas * cas));
        m[0][0] = l[0];
        m[0][1] = l[1] * t.cg;
        m[1][1] = l[1] * t.sg;
        m[0][2] = l[2] * t.cb;
        // cas is the cosine of the reciprocal angle alpha*; the minus sign makes this c (cos alpha
        // - cos beta cos gamma) / sin gamma.
        m[1][2] = -l[2] * t.sb * cas;
        m[2][2] = l[2] * t.sb * sas;
    } else {
        // The mirror case: c lies on z and b in the yz plane, which leaves a the only axis with an
        // x component and the matrix lower triangular.
        const float cgs = (t.ca * t.cb - t.cg) / (t.sa * t.sb);
        const float sgs = std::sqrt(std::fmax(0.0f, 1.0f - cgs * cgs));
        m[0][0] = l[0] * t.sb * sgs;
        m[1][0] = -l[0] * t.sb * cgs;
        m[2][0] = l[0] * t.cb;
        m[1][1] = l[1] * t.sa;
        m[2][1] = l[1] * t.ca;
        m[2][2] = l[2];
    }
    return m;
}

struct Reciprocal {
    Vec3_SP lengths{};
    Vec3_SP angles{};
    float volume = 0.0f;
    float recip_volume = 0.0f;
};

// Expects parameters that passed Valid_Parameters. No factor of 2 pi is included: for lengths 5,
// 6, 4 and right angles V = 120 and a* = 6 * 4 / 120 = 0.2 = 1 / a.
Reciprocal Reciprocal_Of(const Vec3_SP& l, const Trig& t)
{
    Reciprocal r;
    const float d = Volume_Factor(t);
    r.volume = l[0] * l[1] * l[2] * std::sqrt(std::fabs(d));
    r.recip_volume = 1.0f / r.volume;
    r.lengths[0] = l[1] * l[2] * t.sa / r.volume;
    r.lengths[1] = l[2] * l[0] * t.sb / r.volume;
    r.lengths[2] = l[0] * l[1] * t.sg / r.volume;
    r.angles[0] = Acosd_SP((t.cb * t.cg - t.ca) / (t.sb * t.sg));
    r.angles[1] = Acosd_SP((t.ca * t.cg - t.cb) / (t.sa * t.sg));
    r.angles[2] = Acosd_SP((t.ca * t.cb - t.cg) / (t.sa * t.sb));
    return r;
}

bool Finite(const Vec3_SP& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }
bool Finite(const Mat3_SP& m) { return Finite(m[0]) && Finite(m[1]) && Finite(m[2]); }

// Catches what the volume test lets through: lengths 1e20, 1e-5, 1e-5 at right angles have a
// volume of 1e10, but the square of the first overflows in GD.
bool Derived_Finite(const Cell_Type& c)
{
    return Finite(c.Recip_Lengths) && Finite(c.Recip_Angles) && Finite(c.GD) && Finite(c.GR) &&
           Finite(c.Cr_Orth_cel) && Finite(c.Orth_Cr_cel) && Finite(c.BL_M) && Finite(c.BL_Minv) &&
           std::isfinite(c.Volume) && std::isfinite(c.Recip_Volume);
}

// The six parameters, their deviations and the frame letter stay as given, so a refused cell still
// shows what was asked for.
void Zero_Derived(Cell_Type& c)
{
    c.Recip_Lengths = {};
    c.Recip_Angles = {};
    c.GD = {};
    c.GR = {};
    c.Cr_Orth_cel = {};
    c.Orth_Cr_cel = {};
    c.BL_M = {};
    c.BL_Minv = {};
    c.Volume = 0.0f;
    c.Recip_Volume = 0.0f;
}

}  // namespace

void Set_Crystal_Cell(const Vec3_SP& lengths, const Vec3_SP& angles, Cell_Type& cell,
                      std::optional<std::string_view> frame, std::optional<Vec3_SP> lengths_std,
                      std::optional<Vec3_SP> angles_std)
{
    // Clearing first means the error state afterwards describes this call. The other routines here
    // set the error but do not clear it.
    Clear_Cell_Error();
    // Deviations count only as a pair; one given without the other is dropped.
    if (lengths_std && angles_std) {
        cell.Cell_Lengths_Std = *lengths_std;
        cell.Cell_Angles_Std = *angles_std;
    } else {
        cell.Cell_Lengths_Std = {};
        cell.Cell_Angles_Std = {};
        cell.Cell_Lengths_Aux = {};
        cell.Cell_Angles_Aux = {};
    }
    cell.Cell_Lengths = lengths;
    // An angle left at zero, or negative, is read as a right angle: 0, 0, 120 becomes 90, 90, 120.
    // A NaN is not replaced and is refused below.
    for (int i = 0; i < 3; ++i) cell.Cell_Angles[i] = angles[i] < 1.0e-5f ? 90.0f : angles[i];
    if (frame)
        cell.Frame_Letter = frame->empty() ? std::string_view(" ") : frame->substr(0, 1);
    else
        cell.Frame_Letter = "C";

    // Tests the stored angles, after the 90 degree replacement, and everything derived below
    // starts from them too.
    if (!Valid_Parameters(cell.Cell_Lengths, cell.Cell_Angles)) {
        Zero_Derived(cell);
        Refuse();
        return;
    }

    const Vec3_SP& l = cell.Cell_Lengths;
    const Trig t = Trig_Of(cell.Cell_Angles);
    const Reciprocal r = Reciprocal_Of(l, t);
    cell.Volume = r.volume;
    cell.Recip_Volume = r.recip_volume;
    cell.Recip_Lengths = r.lengths;
    cell.Recip_Angles = r.angles;

    cell.Cr_Orth_cel = Frame_Matrix(l, t, X_Along_A(frame));
    int fail = 0;
    math3d::Invert_Matrix_3x3(cell.Cr_Orth_cel, cell.Orth_Cr_cel, fail);
    if (fail != 0) {
        Refuse();
        return;
    }

    cell.GD = Metric(l, t.ca, t.cb, t.cg);
    const Vec3_SP& ra = cell.Recip_Angles;
    cell.GR = Metric(cell.Recip_Lengths, Cosd_SP(ra[0]), Cosd_SP(ra[1]), Cosd_SP(ra[2]));

    // The match is exact: an absent frame stores "C" and comes here, while "c" or a blank takes
    // the explicit construction below.
    if (cell.Frame_Letter.value[0] == 'C') {
        // In the z-along-c frame x lies along a*: it is the Busing-Levy frame itself.
        cell.BL_M = Transpose(cell.Orth_Cr_cel);
        // BL_M is the inverse transpose of Cr_Orth_cel, so its own inverse is simply the transpose
        // and needs no second inversion.
        cell.BL_Minv = Transpose(cell.Cr_Orth_cel);
    } else {
        const Vec3_SP& rl = cell.Recip_Lengths;
        // Columns are a*, b*, c* with a* on x and b* in the xy plane. The z component of c* is 1 /
        // c because that axis is parallel to c.
        Mat3_SP b{};
        b[0][0] = rl[0];
        b[0][1] = rl[1] * Cosd_SP(ra[2]);
        b[0][2] = rl[2] * Cosd_SP(ra[1]);
        b[1][1] = rl[1] * Sind_SP(ra[2]);
        b[1][2] = -rl[2] * Sind_SP(ra[1]) * t.ca;
        b[2][2] = 1.0f / l[2];
        cell.BL_M = b;
        math3d::Invert_Matrix_3x3(cell.BL_M, cell.BL_Minv, fail);
        if (fail != 0) {
            Refuse();
            return;
        }
    }

    if (!Derived_Finite(cell)) {
        Zero_Derived(cell);
        Refuse();
    }
}

Mat3_SP Get_Cartesian_Frame_Matrix(const Vec3_SP& lengths, const Vec3_SP& angles,
                                   std::optional<std::string_view> frame)
{
    // Zero angles are not turned into 90 here as in Set_Crystal_Cell; they are refused and the
    // result is a zero matrix.
    if (!Valid_Parameters(lengths, angles)) {
        Refuse();
        return {};
    }
    return Frame_Matrix(lengths, Trig_Of(angles), X_Along_A(frame));
}

void Get_Reciprocal_Cell(const Vec3_SP& lengths, const Vec3_SP& angles, Vec3_SP& recip_lengths,
                         Vec3_SP& recip_angles, float& volume, float& recip_volume)
{
    // Starts as zeros, which is what the outputs receive on a refusal. They are written only once
    // r is complete, so they may share storage with the inputs.
    Reciprocal r;
    if (Valid_Parameters(lengths, angles))
        r = Reciprocal_Of(lengths, Trig_Of(angles));
    else
        Refuse();
    recip_lengths = r.lengths;
    recip_angles = r.angles;
    volume = r.volume;
    recip_volume = r.recip_volume;
}

Mat3_SP Get_Metric_Tensor(const Vec3_SP& lengths, const Vec3_SP& angles)
{
    // Parameters are not checked here: impossible angles still give a tensor, and no error is set.
    return Metric(lengths, Cosd_SP(angles[0]), Cosd_SP(angles[1]), Cosd_SP(angles[2]));
}

void Get_Volume_And_Sigma(const Vec3_SP& lengths, const Vec3_SP& angles, const Vec3_SP& lengths_std,
                          const Vec3_SP& angles_std, float& volume, float& sigma)
{
    volume = 0.0f;
    sigma = 0.0f;
    if (!Valid_Parameters(lengths, angles)) {
        Refuse();
        return;
    }
    const Trig t = Trig_Of(angles);
    const float sqrt_d = std::sqrt(Volume_Factor(t));
    const float a = lengths[0], b = lengths[1], c = lengths[2];
    volume = a * b * c * sqrt_d;
    const float sum_l = std::fabs(lengths_std[0]) + std::fabs(lengths_std[1]) + std::fabs(lengths_std[2]);
    const float sum_a = std::fabs(angles_std[0]) + std::fabs(angles_std[1]) + std::fabs(angles_std[2]);
    // Absolute values keep deviations of opposite sign from cancelling in this test. Without
    // deviations the volume stands and sigma stays zero.
    if (sum_l < 1.0e-5f && sum_a < 1.0e-5f) return;

    const float to_rad = static_cast<float>(mathgen::Deg_To_Rad);
    const float sal = angles_std[0] * to_rad, sbe = angles_std[1] * to_rad, sga = angles_std[2] * to_rad;
    const float abc = a * b * c;
    const float t1 = lengths_std[0] * b * c * sqrt_d;
    const float t2 = lengths_std[1] * a * c * sqrt_d;
    const float t3 = lengths_std[2] * a * b * sqrt_d;
    // The derivative of V by alpha holds per radian, hence the conversion of the deviations above.
    // It vanishes at three right angles, where angle errors add nothing to first order.
    const float t4 = sal * abc * t.sa * (t.ca - t.cb * t.cg) / sqrt_d;
    const float t5 = sbe * abc * t.sb * (t.cb - t.ca * t.cg) / sqrt_d;
    const float t6 = sga * abc * t.sg * (t.cg - t.ca * t.cb) / sqrt_d;
    // The six errors are taken as independent. A cube of 10 with 0.01 on each length gives three
    // terms of 1, so sigma = 1.73 on a volume of 1000.
    sigma = std::sqrt(t1 * t1 + t2 * t2 + t3 * t3 + t4 * t4 + t5 * t5 + t6 * t6);
}

float Volume_Sigma_Of_Cell(const Cell_Type& cell)
{
    const Vec3_SP& sl = cell.Cell_Lengths_Std;
    const Vec3_SP& sa = cell.Cell_Angles_Std;
    const float sum_l = std::fabs(sl[0]) + std::fabs(sl[1]) + std::fabs(sl[2]);
    const float sum_a = std::fabs(sa[0]) + std::fabs(sa[1]) + std::fabs(sa[2]);
    if (sum_l < 1.0e-5f && sum_a < 1.0e-5f) return 0.0f;
    // Unlike Get_Volume_And_Sigma, an impossible cell yields zero here without setting the error.
    if (!Valid_Parameters(cell.Cell_Lengths, cell.Cell_Angles)) return 0.0f;

    const Vec3_SP& l = cell.Cell_Lengths;
    float s = 0.0f;
    for (int i = 0; i < 3; ++i) s += (sl[i] / l[i]) * (sl[i] / l[i]);
    if (sum_a > 1.0e-5f) {
        // Relative first-order terms: (dV/dangle / V)^2 carries D squared.
        const Trig t = Trig_Of(cell.Cell_Angles);
        const float d = Volume_Factor(t);
        const float d2 = d * d;
        const float to_rad = static_cast<float>(mathgen::Deg_To_Rad);
        const float sal = sa[0] * to_rad, sbe = sa[1] * to_rad, sga = sa[2] * to_rad;
        const float ua = t.sa * (t.ca - t.cb * t.cg);
        const float ub = t.sb * (t.cb - t.ca * t.cg);
        const float ug = t.sg * (t.cg - t.ca * t.cb);
        s += sal * sal * ua * ua / d2 + sbe * sbe * ub * ub / d2 + sga * sga * ug * ug / d2;
    }
    // s is the squared relative error, scaled by the volume already stored in the cell. The cube
    // of 10 with 0.01 on each length has s = 3e-6, and 0.00173 * 1000 = 1.73 agrees with
    // Get_Volume_And_Sigma.
    return std::sqrt(s) * cell.Volume;
}

}  // namespace halvane::cells
