// Labelled point lists: allocation and release, images in a new cell, orbit tags.
#include "halvane/structure/labelled_points.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/integer_arith.h"
#include "halvane/base/small_solvers.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::geometry {

namespace {

using math3d::Mat3_SP;
using math3d::Vec3_SP;

// Far beyond any supercell a caller builds, low enough that a call cannot run for hours.
constexpr double Max_Translations = 1 << 24;

// Points that the list's arrays hold, counted from 1 as Allocate_Labelled_Points makes them.
std::int64_t Held(const Labelled_Points_Type& p)
{
    // The lower bounds must be 1 and the coordinate array must have at least three rows, since
    // Coords and the loops below index from 1. An array missing or laid out otherwise counts as
    // holding no points.
    if (!p.Point_Labels.allocated() || !p.Point_Coords.allocated() || p.Point_Labels.lower(1) != 1 ||
        p.Point_Coords.lower(1) != 1 || p.Point_Coords.lower(2) != 1 || p.Point_Coords.extent(1) < 3)
        return 0;
    // The shorter of the two arrays decides, so a point up to this number has both a label and
    // coordinates.
    return std::min<std::int64_t>(p.Point_Labels.size(), p.Point_Coords.extent(2));
}

Vec3_SP Coords(const Labelled_Points_Type& p, int n) { return {p.Point_Coords(1, n), p.Point_Coords(2, n), p.Point_Coords(3, n)}; }

bool Refuse(std::string_view text, int& status)
{
    // The text goes into the geometry error pair and the status becomes 2. Status 1 stays reserved
    // for a singular matrix, which is reported without this helper.
    Set_Geometry_Error(text);
    status = 2;
    return false;
}

}  // namespace

void Allocate_Labelled_Points(int n, Labelled_Points_Type& points, int& status)
{
    if (n < 1) {
        status = 1;
        return;
    }
    status = 0;
    // An array that is already there keeps its size even when it was made for another n, so the
    // routines below ask Held for the real room.
    if (!points.Point_Labels.allocated() && !points.Point_Labels.allocate(n)) status = 2;
    if (!points.Point_Tags.allocated() && !points.Point_Tags.allocate(n)) status = 2;
    if (!points.Point_Coords.allocated() && !points.Point_Coords.allocate(3, n)) status = 2;
    points.Point_Labels.fill(text::Fixed_Text<12>());
    points.Point_Tags.fill(0);
    points.Point_Coords.fill(0.0f);
    points.Point_Count = 0;
}

void Deallocate_Labelled_Points(Labelled_Points_Type& points)
{
    points.Point_Labels.deallocate();
    points.Point_Tags.deallocate();
    points.Point_Coords.deallocate();
    points.Point_Count = 0;
}

void Transform_Labelled_Points(const Mat3_SP& m, const Vec3_SP& origin, const Labelled_Points_Type& in,
                               Labelled_Points_Type& out, int& status)
{
    status = 0;
    Mat3_SP minv{};
    int fail = 0;
    math3d::Invert_Matrix_3x3(m, minv, fail);
    if (fail != 0) {
        status = 1;
        return;
    }
    // Coords does no checking of its own, so the count is compared with the arrays before any
    // point is read.
    if (in.Point_Count < 0 || in.Point_Count > Held(in)) {
        Refuse(" => Transform_Labelled_Points: the input list holds fewer points than its count", status);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        bool finite = std::isfinite(origin[i]);
        // A NaN fails the comparison with 1.0e6 and is refused with the too large values. The
        // bound also keeps the corner sums small enough for lround below.
        for (int j = 0; j < 3; ++j) finite = finite && std::fabs(m[i][j]) <= 1.0e6f && std::isfinite(minv[i][j]);
        if (!finite) {
            Refuse(" => Transform_Labelled_Points: the basis matrix or the origin is not finite or far out", status);
            return;
        }
    }
    // For each old axis, the range of translations spans the new cell's corners, widened to take
    // in at least 0 and 1. With m = diag(2, 1, 1) the first axis runs from 0 to 2 and the others
    // from 0 to 1, which makes box 3 * 2 * 2 = 12.
    std::array<long, 3> lo{}, hi{};
    double box = 1.0;
    for (int c = 0; c < 3; ++c) {
        const float corners[7] = {m[0][c], m[1][c], m[2][c], m[0][c] + m[1][c], m[0][c] + m[2][c],
                                  m[1][c] + m[2][c], m[0][c] + m[1][c] + m[2][c]};
        lo[c] = std::lround(std::min(0.0f, *std::min_element(corners, corners + 7)));
        hi[c] = std::lround(std::max(1.0f, *std::max_element(corners, corners + 7)));
        box *= static_cast<double>(hi[c] - lo[c] + 1);
    }
    // The product is formed in double, so huge ranges are refused here instead of overflowing an
    // integer. An empty list counts as one point.
    if (box * std::max(in.Point_Count, 1) > Max_Translations) {
        Refuse(" => Transform_Labelled_Points: too many lattice translations for the new cell", status);
        return;
    }
    const std::int64_t capacity = Held(out);
    // Images are gathered here and written to the output after the last one is found, so a refusal
    // halfway leaves the output untouched. The vector source remembers which input point each
    // image came from.
    std::vector<Vec3_SP> found;
    std::vector<int> source;
    for (int p = 1; p <= in.Point_Count; ++p) {
        const Vec3_SP xp = Coords(in, p);
        for (long t1 = lo[0]; t1 <= hi[0]; ++t1)
            for (long t2 = lo[1]; t2 <= hi[1]; ++t2)
                for (long t3 = lo[2]; t3 <= hi[2]; ++t3) {
                    const Vec3_SP d{xp[0] + static_cast<float>(t1) - origin[0], xp[1] + static_cast<float>(t2) - origin[1],
                                    xp[2] + static_cast<float>(t3) - origin[2]};
                    Vec3_SP x{};
                    // The rows of m are the new basis vectors, so the inverse is applied
                    // transposed, with its first index running over the sum. For m = diag(2, 1,
                    // 1), a point at x = 0.5 gives 0.25, 0.75 and 1.25, and the last reduces to
                    // 0.25 and is dropped as a repeat.
                    for (int i = 0; i < 3; ++i) x[i] = minv[0][i] * d[0] + minv[1][i] * d[1] + minv[2][i] * d[2];
                    x = mathgen::Reduce_Into_Unit_Cell(x);
                    bool held = false;
                    // The comparison is made modulo whole translations, so an image just below 1
                    // matches one at 0. It covers images of earlier input points too, and of two
                    // coinciding points the first one gives the label.
                    for (std::size_t q = found.size(); q-- > 0 && !held;)
                        held = symmetry::Is_Lattice_Vector({x[0] - found[q][0], x[1] - found[q][1], x[2] - found[q][2]}, "P");
                    if (held) continue;
                    if (static_cast<std::int64_t>(found.size()) >= capacity) {
                        Refuse(" => Transform_Labelled_Points: the output list cannot hold every image", status);
                        return;
                    }
                    found.push_back(x);
                    source.push_back(p);
                }
    }
    for (std::size_t n = 0; n < found.size(); ++n) {
        const int k = static_cast<int>(n) + 1;
        // The number runs through the whole output, not per input point: two images of A followed
        // by one of B become A_1, A_2 and B_3.
        out.Point_Labels(k) =
            std::string(in.Point_Labels(source[n]).trimmed()) + "_" + std::to_string(k);
        for (int i = 1; i <= 3; ++i) out.Point_Coords(i, k) = found[n][static_cast<std::size_t>(i - 1)];
    }
    out.Point_Count = static_cast<std::int32_t>(found.size());
}

void Set_Point_Orbits(const symmetry::Space_Group_Type& group, Labelled_Points_Type& points)
{
    const int n = points.Point_Count;
    if (n < 0 || n > Held(points) || !points.Point_Tags.allocated() || points.Point_Tags.lower(1) != 1 ||
        points.Point_Tags.size() < n) {
        Set_Geometry_Error(" => Set_Point_Orbits: the list holds fewer points than its count");
        return;
    }
    // The loop below indexes Ops up to Multiplicity, so the count must not exceed the operators
    // held.
    if (group.Multiplicity < 0 || group.Multiplicity > static_cast<int>(group.Ops.size())) {
        Set_Geometry_Error(" => Set_Point_Orbits: the space group holds fewer operators than its multiplicity");
        return;
    }
    points.Point_Tags.fill(0);
    const auto tag = [&](int i) -> std::int32_t& { return points.Point_Tags(i); };
    int orbits = 0;
    for (int i = 1; i <= n; ++i) {
        if (tag(i) != 0) continue;
        // The first point of an orbit is tagged before any operator is applied, so it gets its
        // number even if no operator maps it onto itself.
        tag(i) = ++orbits;
        const Vec3_SP xi = Coords(points, i);
        for (int j = 1; j <= group.Multiplicity; ++j) {
            const Vec3_SP q = mathgen::Reduce_Into_Unit_Cell(
                symmetry::Apply_Symmetry_Operator(group.Ops[static_cast<std::size_t>(j - 1)], xi));
            for (int k = 1; k <= n; ++k) {
                if (tag(k) != 0) continue;
                const Vec3_SP xk = Coords(points, k);
                // The lattice letter lets centring translations join points as well. With the
                // operators x and -x on a P lattice, points at 0.1, 0.5 and 0.9 along one axis get
                // tags 1, 2 and 1, because -0.1 reduces to 0.9.
                if (symmetry::Is_Lattice_Vector({xk[0] - q[0], xk[1] - q[1], xk[2] - q[2]}, group.Lattice_Letter.str()))
                    tag(k) = orbits;
            }
        }
    }
}

}  // namespace halvane::geometry
