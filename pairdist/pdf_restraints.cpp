// Distance, angle and torsion restraint rows of the pair-distribution fit.
#include "pairdist/pdf_restraints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "halvane/codes/refinement_code_tables.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/symmetry/symmetry_codes.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "pairdist/pdf_job.h"

namespace bremtok::pairdist {

namespace cd = halvane::codes;
using halvane::math3d::Vec3_SP;

namespace {

// x is in fractional coordinates. rot is kept because the derivatives need to know how the
// operator turns a shift of the listed atom. atom points into the caller's list, so that list must
// outlive the Placed and not be resized; null means the number was not found.
struct Placed {
    Vec3_SP x{};
    halvane::math3d::Mat3_I rot{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const halvane::atoms::Atom_Type* atom = nullptr;
};

// The atom (from 1) placed by its symmetry code (blank: itself); null for a number outside the list.
Placed Place(const halvane::atoms::Atom_List_Type& atoms, const halvane::symmetry::Space_Group_Type& spg, int number,
             std::string_view code)
{
    Placed p;
    if (number < 1 || number > atoms.Num_Atoms || number > static_cast<int>(atoms.Atoms.size())) return p;
    p.atom = &atoms.Atoms[static_cast<std::size_t>(number - 1)];
    p.x = p.atom->X;
    int op = 1;
    Vec3_SP t{};
    halvane::symmetry::Read_Symmetry_Code(code, op, t);
    // An operator number outside the group falls back to the first operator, while the translation
    // read from the code is still added below.
    if (op < 1 || op > static_cast<int>(spg.Ops.size())) op = 1;
    if (!spg.Ops.empty()) {
        const auto& o = spg.Ops[static_cast<std::size_t>(op - 1)];
        p.x = halvane::symmetry::Apply_Symmetry_Operator(o, p.x);
        p.rot = o.Rot;
    }
    // The code's translation is added after the operator, so it is not rotated. Being constant, it
    // has no part in the derivatives.
    for (int i = 0; i < 3; ++i) p.x[i] += t[i];
    return p;
}

// The atoms of an angle or torsion restraint, the first as it is, the others by their codes.
template <std::size_t N, class Restraint>
std::array<Placed, N> Placed_Atoms(const halvane::atoms::Atom_List_Type& atoms,
                                   const halvane::symmetry::Space_Group_Type& spg, const Restraint& r)
{
    std::array<Placed, N> at;
    at[0] = Place(atoms, spg, r.Atom_Index[0], "");
    // The first atom has no code, so the codes lag the atoms by one: Sym_Codes[0] belongs to
    // Atom_Index[1].
    for (std::size_t k = 1; k < N; ++k) at[k] = Place(atoms, spg, r.Atom_Index[k], r.Sym_Codes[k - 1].str());
    return at;
}

template <std::size_t N>
bool All_Found(const std::array<Placed, N>& at)
{
    return std::all_of(at.begin(), at.end(), [](const Placed& p) { return p.atom != nullptr; });
}

Vec3_SP Rotated_Axis(const halvane::math3d::Mat3_I& r, int i)
{
    // Column i of the rotation is the shift of the placed atom when coordinate i of the listed
    // atom grows by 1. For an operator (-y, x, z) column 0 is (0, 1, 0): a step in x moves the
    // placed atom along y.
    return {static_cast<float>(r[0][i]), static_cast<float>(r[1][i]), static_cast<float>(r[2][i])};
}

float Metric_Dot(const Vec3_SP& u, const halvane::math3d::Mat3_SP& g, const Vec3_SP& v)
{
    // Computes u G v for fractional vectors, which equals the Cartesian dot product without
    // converting to orthogonal axes.
    float s = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) s += u[i] * g[i][j] * v[j];
    return s;
}

float Torsion_Of(const std::array<Vec3_SP, 4>& x, const halvane::cells::Cell_Type& cell)
{
    // The points are converted to Cartesian axes first, because the torsion routine receives no
    // metric.
    const auto c = [&](int k) { return halvane::math3d::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, x[static_cast<std::size_t>(k)]); };
    return halvane::geometry::Torsion_Angle_Points(c(0), c(1), c(2), c(3));
}

// An angle difference in degrees taken into (-180, 180].
float Wrapped_Degrees(float d)
{
    // remainder gives values from -180 to 180 with both ends possible, so the next line turns -180
    // into 180. Observed 175 against calculated -178 differs by 353, which becomes -7.
    d = std::remainder(d, 360.0f);
    return d <= -180.0f ? d + 360.0f : d;
}

void Residual_Row(std::span<float> residuals, int row, float difference, float sigma, float& sum)
{
    // A row outside the span is left out of the sum as well. Otherwise observed 1.50, calculated
    // 1.54 and sigma 0.02 give -2 and add 4 to the sum.
    if (row < 0 || static_cast<std::size_t>(row) >= residuals.size()) return;
    float& f = residuals[static_cast<std::size_t>(row)];
    f = difference / sigma;
    sum += f * f;
}

void Clear_Rows(halvane::mathgen::Matrix_Ref<float>& j, int first_row, int rows)
{
    // Needed before filling, because Subtract adds to what is already in the row.
    for (std::size_t c = 0; c < j.cols; ++c)
        for (int r = first_row; r < first_row + rows && r < static_cast<int>(j.rows); ++r)
            j(static_cast<std::size_t>(r), c) = 0.0f;
}

void Subtract(halvane::mathgen::Matrix_Ref<float>& j, int row, int code, float v)
{
    // Codes count from 1 and columns from 0; a code outside the matrix is skipped. The sign is
    // minus because the residual is observed - calculated, so callers pass the derivative of the
    // calculated value. Accumulating lets several coordinates share one code.
    if (code < 1 || static_cast<std::size_t>(code) > j.cols || row < 0 || static_cast<std::size_t>(row) >= j.rows) return;
    j(static_cast<std::size_t>(row), static_cast<std::size_t>(code - 1)) -= v;
}

// The rows of restraints first..last of a list: residual mode stores each calculated value
// (difference returns observed - calculated), derivative mode clears the rows and lets columns
// fill each from the stored value.
template <class List, class Difference, class Columns>
void Restraint_Rows(List& list, int first, int last, int first_row, std::optional<std::span<float>> residuals,
                    float* sum, std::optional<halvane::mathgen::Matrix_Ref<float>> jacobian, Difference difference,
                    Columns columns)
{
    // The range is cut to the list's length, so rows asked for beyond it receive no residual.
    const int top = std::min(last, static_cast<int>(list.size()));
    // Residual mode wins when both outputs are given, and the matrix is then left untouched.
    if (residuals) {
        float s = 0.0f;
        for (int k = first; k <= top; ++k) {
            auto& r = list(k);
            Residual_Row(*residuals, first_row + k - first, difference(r), r.Sigma, s);
        }
        if (sum) *sum = s;
        return;
    }
    if (!jacobian) return;
    // Clears the whole requested range, including rows beyond top, so no old derivatives remain
    // where there is no restraint.
    Clear_Rows(*jacobian, first_row, last - first + 1);
    // Distance and angle columns read the calculated values in the list, so residual mode must
    // have run before with the same cell and coordinates.
    for (int k = first; k <= top; ++k) columns(list(k), first_row + k - first, *jacobian);
}

}  // namespace

float Angle_From_Points(const Vec3_SP& x1, const Vec3_SP& x2, const Vec3_SP& x3, const halvane::math3d::Mat3_SP& g)
{
    // Both arms start at x2, the vertex; swapping the argument order changes which angle is
    // measured.
    const Vec3_SP u{x1[0] - x2[0], x1[1] - x2[1], x1[2] - x2[2]};
    const Vec3_SP v{x3[0] - x2[0], x3[1] - x2[1], x3[2] - x2[2]};
    return halvane::geometry::Angle_Between_Vectors(u, v, halvane::mathgen::Matrix_View<float>(g));
}

void Distance_Restraint_Residuals(int first, int last, int first_row, const halvane::cells::Cell_Type& cell,
                                  const halvane::atoms::Atom_List_Type& atoms,
                                  const halvane::symmetry::Space_Group_Type& spg,
                                  std::optional<std::span<float>> residuals, float* sum,
                                  std::optional<halvane::mathgen::Matrix_Ref<float>> jacobian)
{
    const auto ends = [&](const cd::Distance_Restraint_Type& r) {
        return std::array<Placed, 2>{Place(atoms, spg, r.Atom_Index[0], ""),
                                     Place(atoms, spg, r.Atom_Index[1], r.Sym_Code.str())};
    };
    const auto difference = [&](cd::Distance_Restraint_Type& r) {
        const auto at = ends(r);
        // Stored in the shared list through the non-const reference, for use by columns.
        r.Dcalc = halvane::geometry::Distance_In_Cell(at[0].x, at[1].x, cell);
        return r.Dobs - r.Dcalc;
    };
    const auto columns = [&](const cd::Distance_Restraint_Type& r, int row, halvane::mathgen::Matrix_Ref<float>& j) {
        const auto [a, b] = ends(r);
        // A missing atom leaves the row at zero, and so does a zero distance, which would
        // otherwise divide by zero in scale.
        if (!a.atom || !b.atom || r.Dcalc <= 0.0f) return;
        const Vec3_SP d{b.x[0] - a.x[0], b.x[1] - a.x[1], b.x[2] - a.x[2]};
        // The derivative of the distance is d G v / Dcalc, v being the change of d per unit of the
        // parameter. With d = (0.3, 0, 0), a cubic cell of 5, Dcalc 1.5, sigma 0.01 and multiplier
        // 1, the second atom's x gives 7.5 / 0.015 = 500, stored as -500.
        const float scale = r.Dcalc * r.Sigma;
        for (int i = 0; i < 3; ++i) {
            if (const int p = a.atom->X_Codes[i]; p != 0) {
                Vec3_SP v{};
                // Negative because d runs from the first atom to the second, and unrotated because
                // the first atom is taken as listed.
                v[i] = -a.atom->X_Mult[i];
                Subtract(j, row, p, Metric_Dot(d, cell.GD, v) / scale);
            }
            if (const int p = b.atom->X_Codes[i]; p != 0) {
                // The second atom's shift passes through its operator before the multiplier is
                // applied. If both atoms share a code and move alike, the two contributions
                // cancel.
                Vec3_SP v = Rotated_Axis(b.rot, i);
                for (float& e : v) e *= b.atom->X_Mult[i];
                Subtract(j, row, p, Metric_Dot(d, cell.GD, v) / scale);
            }
        }
    };
    Restraint_Rows(cd::Distance_Restraints, first, last, first_row, residuals, sum, jacobian, difference, columns);
}

void Angle_Restraint_Residuals(int first, int last, int first_row, const halvane::cells::Cell_Type& cell,
                               const halvane::atoms::Atom_List_Type& atoms,
                               const halvane::symmetry::Space_Group_Type& spg,
                               std::optional<std::span<float>> residuals, float* sum,
                               std::optional<halvane::mathgen::Matrix_Ref<float>> jacobian)
{
    const auto ends = [&](const cd::Angle_Restraint_Type& r) { return Placed_Atoms<3>(atoms, spg, r); };
    const auto difference = [&](cd::Angle_Restraint_Type& r) {
        const auto at = ends(r);
        r.Angcalc = Angle_From_Points(at[0].x, at[1].x, at[2].x, cell.GD);
        return r.Angobs - r.Angcalc;
    };
    const auto columns = [&](const cd::Angle_Restraint_Type& r, int row, halvane::mathgen::Matrix_Ref<float>& j) {
        const auto at = ends(r);
        if (!All_Found(at)) return;
        for (int i = 0; i < 3; ++i) {
            // The step of the parameter; the coordinate moves by its multiplier times it.
            const float h = 0.01f / cell.Cell_Lengths[i];
            // h is 0.01 in the cell's length unit along axis i, expressed as a fraction: 0.002 for
            // a length of 5. Dividing by the length keeps the displacement alike on short and long
            // axes.
            for (std::size_t n = 0; n < 3; ++n) {
                const int p = at[n].atom->X_Codes[i];
                if (p == 0) continue;
                const float delta = at[n].atom->X_Mult[i] * h;
                // A fresh copy for each step, so that one place of the restraint moves at a time.
                // An atom occurring twice is moved in each place separately and Subtract adds the
                // parts.
                std::array<Vec3_SP, 3> x = {at[0].x, at[1].x, at[2].x};
                const Vec3_SP e = Rotated_Axis(at[n].rot, i);
                for (int q = 0; q < 3; ++q) x[n][q] += delta * e[q];
                const float moved = Angle_From_Points(x[0], x[1], x[2], cell.GD);
                // A one-sided difference against the stored angle. Dividing by h and not by delta
                // keeps the multiplier in the derivative. A change of 0.1 degrees with h = 0.002
                // and sigma 2 gives 25, stored as -25.
                Subtract(j, row, p, (moved - r.Angcalc) / h / r.Sigma);
            }
        }
    };
    Restraint_Rows(cd::Angle_Restraints, first, last, first_row, residuals, sum, jacobian, difference, columns);
}

void Torsion_Restraint_Residuals(int first, int last, int first_row, const halvane::cells::Cell_Type& cell,
                                 const halvane::atoms::Atom_List_Type& atoms,
                                 const halvane::symmetry::Space_Group_Type& spg,
                                 std::optional<std::span<float>> residuals, float* sum,
                                 std::optional<halvane::mathgen::Matrix_Ref<float>> jacobian)
{
    const auto ends = [&](const cd::Torsion_Restraint_Type& r) { return Placed_Atoms<4>(atoms, spg, r); };
    const auto difference = [&](cd::Torsion_Restraint_Type& r) {
        const auto at = ends(r);
        r.Angcalc = Torsion_Of({at[0].x, at[1].x, at[2].x, at[3].x}, cell);
        // Only the difference is wrapped; Angcalc keeps the torsion as computed.
        return Wrapped_Degrees(r.Angobs - r.Angcalc);
    };
    const auto columns = [&](const cd::Torsion_Restraint_Type& r, int row, halvane::mathgen::Matrix_Ref<float>& j) {
        const auto at = ends(r);
        if (!All_Found(at)) return;
        for (int i = 0; i < 3; ++i) {
            const float h = 0.01f / cell.Cell_Lengths[i];
            for (std::size_t n = 0; n < 4; ++n) {
                const int p = at[n].atom->X_Codes[i];
                if (p == 0) continue;
                const Vec3_SP e = Rotated_Axis(at[n].rot, i);
                // Displaces atom n from its placed position, and is called with both signs; unlike
                // the angle columns, these do not use the stored Angcalc.
                const auto moved = [&](float delta) {
                    std::array<Vec3_SP, 4> x = {at[0].x, at[1].x, at[2].x, at[3].x};
                    for (int q = 0; q < 3; ++q) x[n][q] += delta * e[q];
                    return Torsion_Of(x, cell);
                };
                const float delta = at[n].atom->X_Mult[i] * h;
                // The two samples can lie on either side of 180: -179.9 and 179.9 differ by
                // -359.8, which wraps to the true change of 0.2. The samples are 2h apart in the
                // parameter, hence the divisor.
                Subtract(j, row, p, Wrapped_Degrees(moved(delta) - moved(-delta)) / (2.0f * h) / r.Sigma);
            }
        }
    };
    Restraint_Rows(cd::Torsion_Restraints, first, last, first_row, residuals, sum, jacobian, difference, columns);
}

float Torsion_Restraint_Sum(const halvane::cells::Cell_Type& cell, const halvane::atoms::Atom_List_Type& atoms,
                            const halvane::symmetry::Space_Group_Type& spg)
{
    // The count is held to the list's length; a count of zero or less gives no rows and a sum of
    // 0.
    const int n = std::min(cd::Torsion_Restraint_Count, static_cast<int>(cd::Torsion_Restraints.size()));
    std::vector<float> rows(static_cast<std::size_t>(std::max(n, 0)));
    float sum = 0.0f;
    // The rows are scratch space that must hold n values, since Residual_Row leaves rows outside
    // the span out of the sum.
    Torsion_Restraint_Residuals(1, n, 0, cell, atoms, spg, std::span<float>(rows), &sum, std::nullopt);
    return sum;
}

void Phase_Pair_Distances(int phase, std::vector<float>& distances, int& count,
                          std::vector<halvane::text::Fixed_Text<20>>& labels_1,
                          std::vector<halvane::text::Fixed_Text<20>>& labels_2)
{
    // Outputs are emptied before the phase is checked, so an invalid phase returns empty lists and
    // count 0, not the previous results.
    distances.clear();
    labels_1.clear();
    labels_2.clear();
    count = 0;
    const PDF_Job& job = Job();
    if (phase < 1 || phase > job.Num_Phases || static_cast<std::size_t>(phase) > job.Asym_Atoms.size()) return;
    const auto fi = static_cast<std::size_t>(phase - 1);
    const auto& list = job.Asym_Atoms[fi];
    const int n = std::min(list.Num_Atoms, static_cast<int>(list.Atoms.size()));
    // Four atoms give 6 pairs; none or one gives 0.
    count = n * (n - 1) / 2;
    distances.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < n; ++i)
        for (int k = i + 1; k < n; ++k) {
            const auto& a = list.Atoms[static_cast<std::size_t>(i)];
            const auto& b = list.Atoms[static_cast<std::size_t>(k)];
            // The three lists grow together, so one index describes one pair. With four atoms
            // counted from 0, pair (1, 3) is at index 4.
            labels_1.push_back(a.Label);
            labels_2.push_back(b.Label);
            distances.push_back(halvane::geometry::Distance_In_Cell(a.X, b.X, job.Cells[fi]));
        }
}

}  // namespace bremtok::pairdist
