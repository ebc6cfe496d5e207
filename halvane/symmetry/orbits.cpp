// Point orbits, site orbits split by a subgroup, and site stabilizers.
#include "halvane/symmetry/orbits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/integer_arith.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::symmetry {

namespace {

// Bound on the sum of the three absolute coordinate differences, in fractions of the cell edges,
// not on each difference or on a distance.
constexpr float Stabilizer_Eps = 4.0e-4f;

math3d::Vec3_SP Minus(const math3d::Vec3_SP& a, const math3d::Vec3_SP& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The smaller of the two counts bounds every loop over Ops, so a Multiplicity larger than the
// operator list cannot lead to a read past its end. A result of 0 or 1 leaves only the point x
// itself.
int Operator_Count(const Space_Group_Type& spg)
{
    return std::min<int>(spg.Multiplicity, static_cast<int>(spg.Ops.size()));
}

}  // namespace

void Get_Point_Orbit(const math3d::Vec3_SP& x, const Space_Group_Type& spg, int& n, std::span<math3d::Vec3_SP> orbit,
                     std::span<int> op_index, const Point_Orbit_Options& options)
{
    Clear_Symmetry_Error();
    n = 0;
    const bool want_index = !op_index.empty();
    if (orbit.empty()) {
        return Set_Symmetry_Error(" Get_Point_Orbit: the orbit array has no room");
    }
    const std::string group_letter(spg.Lattice_Letter.trimmed());
    const std::string letter = options.use_group_lattice ? group_letter : std::string("P");
    n = 1;
    orbit[0] = x;
    if (want_index) op_index[0] = 1;
    const int m = Operator_Count(spg);
    for (int j = 1; j < m; ++j) {
        math3d::Vec3_SP y = Apply_Symmetry_Operator(spg.Ops[static_cast<std::size_t>(j)], x);
        if (!options.keep_unreduced) y = mathgen::Reduce_Into_Unit_Cell(y);
        bool repeat = false;
        for (int k = 0; k < n && !repeat; ++k) {
            const math3d::Vec3_SP v = Minus(orbit[static_cast<std::size_t>(k)], y);
            // With the default letter P a difference has to be a whole-cell vector, so in a C
            // lattice two images that differ by (0.5, 0.5, 0) both stay in the orbit. With
            // use_group_lattice both tests use the group's letter and the second image is dropped.
            repeat = Is_Lattice_Vector(v, group_letter) && Is_Lattice_Vector(v, letter);
        }
        if (repeat) continue;
        // Room is checked only once an image has proved new, so arrays of exactly the orbit's
        // length are enough. On failure n still counts the points already stored.
        if (static_cast<std::size_t>(n) >= orbit.size() || (want_index && static_cast<std::size_t>(n) >= op_index.size())) {
            return Set_Symmetry_Error(" Get_Point_Orbit: the orbit array is too small for the orbit");
        }
        orbit[static_cast<std::size_t>(n)] = y;
        if (want_index) op_index[static_cast<std::size_t>(n)] = j + 1;
        ++n;
    }
    // x itself is shifted along with its images: 0.75 becomes -0.25 and 0.5 becomes -0.5.
    if (options.shift_to_half) {
        for (int k = 0; k < n; ++k)
            for (float& c : orbit[static_cast<std::size_t>(k)])
                if (c >= 0.5f) c -= 1.0f;
    }
}

// Works in two stages: the orbit is built first, with x unreduced at element 0, then its points
// are labelled. Labelling needs the complete orbit because it finds each image by searching the
// stored points.
void Get_Site_Orbit(const math3d::Vec3_SP& x, const Space_Group_Type& spg, std::span<const int> sub_ops, int& n,
                    std::span<math3d::Vec3_SP> orbit, std::span<int> classes, bool primitive)
{
    Clear_Symmetry_Error();
    n = 0;
    std::fill(classes.begin(), classes.end(), 0);
    if (orbit.empty()) return Set_Symmetry_Error(" Get_Site_Orbit: the orbit array has no room");
    // This letter serves both stages, so points merged while the orbit is built are also matched
    // as one when the classes are assigned.
    const std::string letter = primitive ? std::string("P") : std::string(spg.Lattice_Letter.trimmed());
    const int m = Operator_Count(spg);
    n = 1;
    orbit[0] = x;
    for (int j = 1; j < m; ++j) {
        const math3d::Vec3_SP y = mathgen::Reduce_Into_Unit_Cell(Apply_Symmetry_Operator(spg.Ops[static_cast<std::size_t>(j)], x));
        bool repeat = false;
        for (int k = 0; k < n && !repeat; ++k) repeat = Is_Lattice_Vector(Minus(orbit[static_cast<std::size_t>(k)], y), letter);
        if (repeat) continue;
        if (static_cast<std::size_t>(n) >= orbit.size()) {
            return Set_Symmetry_Error(" Get_Site_Orbit: the orbit array is too small for the orbit");
        }
        orbit[static_cast<std::size_t>(n++)] = y;
    }
    if (classes.size() < static_cast<std::size_t>(n)) {
        return Set_Symmetry_Error(" Get_Site_Orbit: the class array is smaller than the orbit");
    }
    // At most m entries of the list are read, even when no 0 ends it earlier.
    const std::size_t listed = std::min<std::size_t>(sub_ops.size(), static_cast<std::size_t>(std::max(m, 0)));
    int c = 1;
    for (int k = 0; k < n; ++k) {
        if (classes[static_cast<std::size_t>(k)] != 0) continue;
        // The first point still unlabelled represents a new class. Images are taken from it alone,
        // not from images of images, so the list has to be a whole subgroup, identity included,
        // for the classes to be its sub-orbits.
        const math3d::Vec3_SP y = orbit[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < listed; ++i) {
            const int s = sub_ops[i];
            if (s == 0) break;
            if (s < 1 || s > m) {
                return Set_Symmetry_Error(" Get_Site_Orbit: an operator number is outside the group");
            }
            const math3d::Vec3_SP z =
                mathgen::Reduce_Into_Unit_Cell(Apply_Symmetry_Operator(spg.Ops[static_cast<std::size_t>(s - 1)], y));
            for (int q = 0; q < n; ++q) {
                // Several operators can send y to the same point; once that point is labelled,
                // later hits leave it unchanged.
                if (classes[static_cast<std::size_t>(q)] == 0 &&
                    Is_Lattice_Vector(Minus(orbit[static_cast<std::size_t>(q)], z), letter)) {
                    classes[static_cast<std::size_t>(q)] = c;
                    break;
                }
            }
        }
        ++c;
    }
}

void Get_Site_Stabilizer(const math3d::Vec3_SP& x, const Space_Group_Type& spg, int& n, std::span<int> ops,
                         std::span<math3d::Vec3_SP> translations)
{
    Clear_Symmetry_Error();
    std::fill(ops.begin(), ops.end(), 0);
    std::fill(translations.begin(), translations.end(), math3d::Vec3_SP{});
    n = 0;
    if (ops.empty() || translations.empty()) {
        return Set_Symmetry_Error(" Get_Site_Stabilizer: the arrays have no room");
    }
    // The identity is entered by hand with the zero translation left by the fill. The search
    // starts at j = 1, because the identity with any other shift moves x.
    ops[0] = 1;
    int count = 1;
    const int m = Operator_Count(spg);
    for (int t1 = -1; t1 <= 1; ++t1) {
        for (int t2 = -1; t2 <= 1; ++t2) {
            for (int t3 = -1; t3 <= 1; ++t3) {
                const math3d::Vec3_SP shift = {static_cast<float>(t1), static_cast<float>(t2), static_cast<float>(t3)};
                for (int j = 1; j < m; ++j) {
                    math3d::Vec3_SP y = Apply_Symmetry_Operator(spg.Ops[static_cast<std::size_t>(j)], x);
                    // The image is not reduced into the cell, since the shift that brings it back
                    // is part of the result. For x = (0.5, 0, 0) the inversion -x,-y,-z gives
                    // (-0.5, 0, 0), and the shift (1, 0, 0) restores x. Shifts reach one cell
                    // only, so x = 1.5, whose image -1.5 needs a shift of 3, would not be matched.
                    for (std::size_t i = 0; i < 3; ++i) y[i] += shift[i];
                    const float d = std::fabs(y[0] - x[0]) + std::fabs(y[1] - x[1]) + std::fabs(y[2] - x[2]);
                    if (d > Stabilizer_Eps) continue;
                    if (static_cast<std::size_t>(count) >= ops.size() ||
                        static_cast<std::size_t>(count) >= translations.size()) {
                        // The count lives in a local until the end, so it has to be copied to n
                        // here for the caller to know how many entries are valid.
                        n = count;
                        return Set_Symmetry_Error(" Get_Site_Stabilizer: the arrays are too small for the stabilizer");
                    }
                    ops[static_cast<std::size_t>(count)] = j + 1;
                    translations[static_cast<std::size_t>(count)] = shift;
                    ++count;
                }
            }
        }
    }
    n = count;
}

void Allocate_Integer_Vector_List(Integer_Vector_List_Type& list, int n, bool four_rows)
{
    list = Integer_Vector_List_Type{};
    list.Num_Vectors = n;
    list.Spare_Count = 0;
    list.Rows = four_rows ? 4 : 3;
    // A negative n converted to size_t would become an enormous length, hence the clamp. Four rows
    // and n = 5 give 20 zeros.
    list.Vectors.assign(static_cast<std::size_t>(list.Rows) * static_cast<std::size_t>(std::max(n, 0)), 0);
}

}  // namespace halvane::symmetry
