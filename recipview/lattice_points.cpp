// Reciprocal-lattice nodes and frames.
#include "recipview/lattice_points.h"

#include <cmath>

#include "halvane/base/tolerance.h"
#include "halvane/fitting/message_boxes.h"

namespace bremtok::latview {

namespace {

namespace mg = halvane::mathgen;
namespace m3 = halvane::math3d;

// Builds reciprocal-lattice nodes and Cartesian frames and stores them in the shared model. Both
// generators check their loop bounds first, then take a matrix from Plane_Frame, collect the nodes
// within the resolution limit and hand them to Take_Nodes. A refused request leaves the earlier
// nodes in place, reports the error and sets Reader_Status. Lengths and angles come from the
// cell's reciprocal metric GR.
constexpr const char* No_Nodes = "Number of estimated reflections was zero!";

float Length(const Vec3_SP& v, const halvane::cells::Cell_Type& cell) { return mg::Metric_Modulus_R(v, cell.GR); }
float Dot(const Vec3_SP& u, const Vec3_SP& v, const halvane::cells::Cell_Type& cell)
{
    return mg::Metric_Dot_Product_R(u, v, cell.GR);
}

Vec3_SP Times(const Mat3_SP& m, const Vec3_SP& v)
{
    Vec3_SP r{};
    for (std::size_t i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

Vec3_I Rounded(const Vec3_SP& v)
{
    return {static_cast<int>(std::lround(v[0])), static_cast<int>(std::lround(v[1])), static_cast<int>(std::lround(v[2]))};
}

// Rounding of a loop bound that must be finite and in range; false refuses the loop.
bool Bound(double x, int& m)
{
    // The range is tested before the conversion because lround has no defined result for NaN,
    // infinity or a value too large; 5000 itself still passes.
    if (!std::isfinite(x) || x < 0.0 || x > 5000.0) return false;
    m = static_cast<int>(std::lround(x));
    return true;
}

void Refuse()
{
    halvane::message_boxes::Error_Message(No_Nodes);
    Model().Reader_Status = -1;
}

void Take_Nodes(std::vector<Vec3_SP> nodes, const std::vector<float>& values, const Mat3_SP& m)
{
    Visualiser_Model& model = Model();
    halvane::reflections::Allocate_Reflection_List(model.Plane_Points, static_cast<int>(nodes.size()));
    model.Plane_Coordinates.assign(nodes.size(), Vec3_SP{});
    // A node, its value and its coordinates share the index k, which Pick relies on. The
    // coordinates use the unrounded vector, so rounding the indices does not move the point.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        model.Plane_Points.Ref[k].Hkl = Rounded(nodes[k]);
        model.Plane_Points.Ref[k].Stl = values[k];
        model.Plane_Coordinates[k] = Times(m, nodes[k]);
    }
}

}  // namespace

void Plane_Frame(const Vec3_SP& u1, const Vec3_SP& u2, const halvane::cells::Cell_Type& cell, Mat3_SP& m)
{
    static constexpr std::array<Vec3_SP, 16> Trials = {{
        {1, 0, 0},  {0, 1, 0},  {0, 0, 1},  {1, 1, 0},   {1, 0, 1},   {0, 1, 1},   {-1, 1, 0},  {-1, 0, 1},
        {0, -1, 1}, {1, 1, 1},  {-1, 1, 1}, {1, -1, 1},  {1, 1, -1},  {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1},
    }};
    const float l1 = Length(u1, cell), l2 = Length(u2, cell);
    const float cos_g = Dot(u1, u2, cell) / (l1 * l2);
    const float sin_g = std::sqrt(1.0f - std::min(1.0f, cos_g * cos_g));
    Model().Symbol_Unit = 0.7f * l1;
    Vec3_SP w = Trials.back();
    float t = m3::Triple_Product_R(u1, u2, w);
    for (const Vec3_SP& trial : Trials) {
        const float p = m3::Triple_Product_R(u1, u2, trial);
        // The first trial clearly out of the plane of u1 and u2 becomes the third axis, negated
        // where needed to keep the frame right-handed. For u1 = (0,1,0) and u2 = (1,0,0) the first
        // two trials give 0 and (0,0,1) gives -1, so w is (0,0,-1).
        if (p > 0.1f || p < -0.1f) {
            w = p > 0.0f ? trial : Vec3_SP{-trial[0], -trial[1], -trial[2]};
            t = std::fabs(p);
            break;
        }
    }
    const float lw = Length(w, cell);
    const float c = Dot(u1, w, cell) / (l1 * lw);
    // The volume spanned by u1, u2 and w, divided by the area of u1, u2 and the length of w, is
    // the cosine between w and the plane's normal.
    const float h = std::fabs(t) * std::sqrt(m3::Determinant_3x3_R(cell.GR)) / (sin_g * l1 * l2 * lw);
    // The part of w along y straight from the metric: sqrt(1 - c^2 - h^2) loses its digits when
    // w is nearly normal to the plane and its sign when w leans away from u2.
    const float y = (Dot(u2, w, cell) - cos_g * l2 * Dot(u1, w, cell) / l1) / (l2 * sin_g);
    const Mat3_SP e = {{{l1, l2 * cos_g, lw * c}, {0.0f, l2 * sin_g, y}, {0.0f, 0.0f, lw * h}}};
    const Mat3_SP a = {{{u1[0], u2[0], w[0]}, {u1[1], u2[1], w[1]}, {u1[2], u2[2], w[2]}}};
    // The columns of e are u1, u2 and w in Cartesian coordinates, those of a the same vectors in
    // indices, so e times the inverse of a carries each onto its column.
    const Mat3_SP ai = m3::Get_Inverse_3x3_SP(a);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) m[i][j] = e[i][0] * ai[0][j] + e[i][1] * ai[1][j] + e[i][2] * ai[2][j];
}

void Generate_Plane_Points(const Vec3_SP& u1, const Vec3_SP& u2, float d_min)
{
    const halvane::cells::Cell_Type& cell = Model().Cells[0];
    const double s = 1.0 / d_min;
    const float l1 = Length(u1, cell), l2 = Length(u2, cell);
    const float cos_g = l1 > 0.0f && l2 > 0.0f ? Dot(u1, u2, cell) / (l1 * l2) : 1.0f;
    const double sin_g = std::sqrt(1.0 - std::min(1.0, static_cast<double>(cos_g) * cos_g));
    int m1 = 0, m2 = 0;
    // A node is at least |i1| l1 sin_g long, so |i1| need not pass 1 / (d_min l1 sin_g). With l1 =
    // 0.1, a right angle and d_min = 1 that is 10, and i1 runs from -11 to 11; the extra step
    // covers a bound that was rounded down. The negated test also refuses NaN.
    if (!(l1 > 0.0f && l2 > 0.0f && sin_g > 1e-6) || !Bound(s / (l1 * sin_g), m1) || !Bound(s / (l2 * sin_g), m2)) return Refuse();
    Mat3_SP m{};
    Plane_Frame(u1, u2, cell, m);
    std::vector<Vec3_SP> nodes;
    std::vector<float> d;
    for (int i1 = -(m1 + 1); i1 <= m1 + 1; ++i1)
        for (int i2 = -(m2 + 1); i2 <= m2 + 1; ++i2) {
            if (i1 == 0 && i2 == 0) continue;
            const Vec3_SP h = {i1 * u1[0] + i2 * u2[0], i1 * u1[1] + i2 * u2[1], i1 * u1[2] + i2 * u2[2]};
            const float length = Length(h, cell);
            if (!(length > 0.0f) || d_min > 1.0f / length) continue;
            nodes.push_back(h);
            d.push_back(1.0f / length);
        }
    Take_Nodes(std::move(nodes), d, m);
}

void Generate_Lattice_Points()
{
    const halvane::cells::Cell_Type& cell = Model().Cells[0];
    const double s = 1.0 / Model().D_Min;
    std::array<int, 3> mx{};
    // |h| is at most the direct axis a divided by D_Min: a = 5 and D_Min = 1 give 5, and h runs
    // from -6 to 6.
    for (std::size_t i = 0; i < 3; ++i)
        if (!(cell.Cell_Lengths[i] > 0.0f) || !Bound(s * cell.Cell_Lengths[i], mx[i])) return Refuse();
    Mat3_SP m{};
    Plane_Frame({1, 0, 0}, {0, 1, 0}, cell, m);
    std::vector<Vec3_SP> nodes;
    std::vector<float> lengths;
    for (int h = -(mx[0] + 1); h <= mx[0] + 1; ++h)
        for (int k = -(mx[1] + 1); k <= mx[1] + 1; ++k)
            for (int l = -(mx[2] + 1); l <= mx[2] + 1; ++l) {
                if (h == 0 && k == 0 && l == 0) continue;
                const Vec3_SP v = {static_cast<float>(h), static_cast<float>(k), static_cast<float>(l)};
                const float length = Length(v, cell);
                if (!(length > 0.0f) || Model().D_Min > 1.0f / length) continue;
                nodes.push_back(v);
                lengths.push_back(length);
            }
    Take_Nodes(std::move(nodes), lengths, m);
}

void Set_Cell_Axes()
{
    Visualiser_Model& model = Model();
    for (int i = 0; i < std::min(model.N_Cells, 3); ++i) {
        Mat3_SP m{};
        Plane_Frame({1, 0, 0}, {0, 1, 0}, model.Cells[static_cast<std::size_t>(i)], m);
        auto& frame = model.Cell_Frames[static_cast<std::size_t>(i)];
        frame[0] = {0, 0, 0};
        // Column a of m is the image of one reciprocal axis, so entries 1 to 3 are the end points
        // of a*, b* and c*.
        for (std::size_t a = 0; a < 3; ++a) frame[a + 1] = {m[0][a], m[1][a], m[2][a]};
        if (i == 0) model.Frame_Inverse = m3::Get_Inverse_3x3_SP(m);
    }
    model.Current_Frames = model.Cell_Frames;
}

}  // namespace bremtok::latview
