// Reference atoms to the head of a molecule, and the frame they define.
#include "halvane/structure/molecule_reference.h"

#include <cmath>
#include <numeric>
#include <vector>

#include "halvane/structure/conversion_frame.h"

namespace halvane::molecules {

namespace {

using math3d::Dot_Product_SP;

// Brings three chosen atoms to the head of a molecule and, on request, expresses the coordinates
// in the frame they define. Both routines work on a copy and write the result at the end, so a
// failure leaves the input as it was, while a separate output is already emptied.
// Fix_Orient_Cartesian builds on Fix_Reference, which also clears the error pair for it, and
// expects coordinates that are already Cartesian.
constexpr std::string_view Same_Origin_Axis = "The atom defining origin and X axis is the same";
constexpr std::string_view Same_Plane =
    "The atom defining the Plane XY is equal to the origin or that define the X axis";
constexpr std::string_view Outside = "Error in Fix_Reference: a reference atom lies outside the molecule";
constexpr std::string_view Reference_Not_Dimensioned =
    "Error in Fix_Reference: The optional variable was not dimensioned!";
constexpr std::string_view Orient_Not_Dimensioned =
    "Error in Fix_Orient_Cartesian: The optional variable was not dimensioned!";
constexpr std::string_view Too_Few = "Error in Fix_Orient_Cartesian: You need at least three atoms";
constexpr std::string_view No_Frame = "Error in Fix_Orient_Cartesian: the reference atoms coincide or lie on one line";

// Atom m to position k, the atoms k..m-1 one place up; Connect entries follow their atoms.
void Move_To(Molecule_Type& w, int m, int k)
{
    std::vector<std::int32_t> order(static_cast<std::size_t>(w.N_Atoms));
    std::iota(order.begin(), order.end(), 1);
    // With five atoms, m = 4 and k = 2 the order is 1 4 2 3 5.
    for (int j = k; j <= m; ++j) order[static_cast<std::size_t>(j - 1)] = j == k ? m : j - 1;
    Reorder_Atoms(w, order);
    if (!w.Has_Connectivity) return;
    for (Vec3_I& r : w.Connect)
        for (std::int32_t& c : r) {
            // The same mapping for the references, needed because Reorder_Atoms leaves them alone.
            // In that example 4 becomes 2, 2 becomes 3 and 3 becomes 4; 0, 1 and 5 stay.
            if (c == m)
                c = k;
            else if (c >= k && c < m)
                ++c;
        }
}

}  // namespace

void Fix_Reference(Molecule_Type& in, Molecule_Type* out, std::optional<int> origin, std::optional<int> x_axis,
                   std::optional<int> xy_plane)
{
    // Emptying out would otherwise destroy the input, so this case is handled as a change in
    // place.
    if (out == &in) out = nullptr;
    if (out) Allocate_Molecule(*out);
    int pos[3] = {origin.value_or(1), x_axis.value_or(2), xy_plane.value_or(3)};
    Clear_Molecule_Error();
    if (pos[0] == pos[1]) return Set_Molecule_Error(Same_Origin_Axis);
    if (pos[2] == pos[0] || pos[2] == pos[1]) return Set_Molecule_Error(Same_Plane);
    if (!detail::Atom_Arrays_Match(in, "Fix_Reference")) return;
    for (int k = 1; k <= 3; ++k) {
        const int p = pos[k - 1];
        // A position beyond the molecule passes if it needs no move, so the defaults work for a
        // molecule of one or two atoms.
        if (p < 1 || (p > in.N_Atoms && p != k)) return Set_Molecule_Error(Outside);
    }

    Molecule_Type work = in;
    for (int k = 1; k <= 3; ++k) {
        const int m = pos[k - 1];
        if (m == k) continue;
        if (m > work.N_Atoms) return Set_Molecule_Error(Outside);
        Move_To(work, m, k);
        // Atoms below m have moved up one place, so later references must follow. For {3, 1, 2},
        // the first move turns the others into 2 and 3, and nothing more has to move.
        for (int later = k; later < 3; ++later)
            if (pos[later] < m) ++pos[later];
    }

    if (!out) {
        in = std::move(work);
        return;
    }
    Allocate_Molecule(*out, work.N_Atoms);
    if (out->N_Atoms <= 0) return Set_Molecule_Error(Reference_Not_Dimensioned);
    *out = std::move(work);
}

void Fix_Orient_Cartesian(Molecule_Type& in, Molecule_Type* out, std::optional<int> origin, std::optional<int> x_axis,
                          std::optional<int> xy_plane, Mat3_SP* frame)
{
    if (out == &in) out = nullptr;
    if (out) Allocate_Molecule(*out);
    Molecule_Type work;
    Fix_Reference(in, &work, origin.value_or(1), x_axis.value_or(2), xy_plane.value_or(3));
    if (Err_Molecule) return;
    if (work.N_Atoms < 3) return Set_Molecule_Error(Too_Few);

    std::vector<Vec3_SP>& x = work.Coords;
    // Atom 1 is subtracted from the others before it is zeroed; the other way round nothing would
    // shift.
    for (std::size_t i = 1; i < x.size(); ++i)
        for (int k = 0; k < 3; ++k) x[i][k] -= x[0][k];
    x[0] = {0, 0, 0};
    // Must precede the divisions below: coinciding or collinear atoms would make nu or nw vanish.
    if (!detail::Spans_Plane(x[1], x[2])) return Set_Molecule_Error(No_Frame);
    const float nu = std::sqrt(Dot_Product_SP(x[1], x[1]));
    const Vec3_SP u = {x[1][0] / nu, x[1][1] / nu, x[1][2] / nu};
    // With atom 2 at (0, 2, 0) and atom 3 at (-3, 0, 0), u is (0, 1, 0), w is (0, 0, 1) and v is
    // (-1, 0, 0). The atoms end at (2, 0, 0) and (0, 3, 0).
    Vec3_SP w = math3d::Cross_Product_SP(u, x[2]);
    const float nw = std::sqrt(Dot_Product_SP(w, w));
    for (float& e : w) e /= nw;
    const Vec3_SP v = math3d::Cross_Product_SP(w, u);
    if (frame)
        for (int r = 0; r < 3; ++r) (*frame)[r] = {u[r], v[r], w[r]};
    for (std::size_t i = 1; i < x.size(); ++i)
        x[i] = {Dot_Product_SP(u, x[i]), Dot_Product_SP(v, x[i]), Dot_Product_SP(w, x[i])};

    if (!out) {
        in = std::move(work);
        return;
    }
    if (work.N_Atoms <= 0) return Set_Molecule_Error(Orient_Not_Dimensioned);
    *out = std::move(work);
}

}  // namespace halvane::molecules
