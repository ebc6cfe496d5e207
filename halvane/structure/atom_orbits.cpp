// Atom orbits in a new setting, with the optional debug file of the positions produced.
#include "halvane/structure/atom_orbits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/small_solvers.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/structure/labelled_points.h"
#include "halvane/symmetry/orbits.h"

namespace halvane::geometry {

namespace {

using math3d::Mat3_SP;
using math3d::Vec3_SP;

// Carries each atom's images into a new cell and origin, then finds which of them the new space
// group no longer links. The images of one atom are transformed, joined by lattice translations
// when the new cell is larger, and sorted into orbits by Set_Point_Orbits; the first position of
// each orbit becomes an atom in temp. One work list serves all atoms in turn. The output list is
// allocated once temp is complete, and multiplicity and occupancy are then computed for each
// entry.
constexpr int Debug_Unit = 93;
// Positions of one atom: far beyond any supercell, within reach of the memory of a call.
constexpr int Max_Positions = 10'000'000;
// Suffixes for the second and later orbits of an atom; the first keeps the bare label.
constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyz";

// Nothing closes the unit by itself: every return after the file is opened has to call Close.
struct Debug_File {
    bool on = false;
    void Line(int n, std::string_view base, const Vec3_SP& old_x, const Vec3_SP& new_x) const
    {
        if (!on) return;
        io::Write_Formatted(Debug_Unit, "(i4,a,a12,a,3f8.4,a,3f8.4,a)",
                            {n, "  Atom: ", base, " at (", old_x[0], old_x[1], old_x[2], ") trasform to (", new_x[0],
                             new_x[1], new_x[2], ")"});
    }
    void Close()
    {
        if (on) io::Close_Unit(Debug_Unit);
        // Makes a second Close do nothing.
        on = false;
    }
};

// The input's counts agree with what it holds.
bool Input_Held(const atoms::Atom_Images_List_Type& orbits)
{
    // These counts bound the loops over Atoms and Coords, and the label test covers the later
    // Labels.front().
    if (orbits.Num_Atoms < 0 || orbits.Num_Atoms > static_cast<int>(orbits.Atoms.size())) return false;
    for (int r = 0; r < orbits.Num_Atoms; ++r) {
        const atoms::Atom_Images_Type& a = orbits.Atoms[static_cast<std::size_t>(r)];
        if (a.Mult < 0 || a.Mult > static_cast<int>(a.Coords.size()) || a.Labels.empty()) return false;
    }
    return true;
}

}  // namespace

// The new coordinates are the inverse of P times (x - origin), where P is m as given for a code
// starting "it" or "IT" and the transpose of m otherwise.
void Transform_Atom_Orbits(const symmetry::Space_Group_Type& group, const atoms::Atom_Images_List_Type& orbits,
                           const Mat3_SP& m, const Vec3_SP& origin, atoms::Atom_List_Type& out,
                           std::optional<std::string_view> code, std::optional<bool> debug)
{
    // Emptied before the checks, so a refused call leaves no atoms from an earlier one.
    atoms::Deallocate_Atom_List(out);
    out.Num_Atoms = 0;
    if (!Input_Held(orbits) || group.Multiplicity < 1 || group.Multiplicity > static_cast<int>(group.Ops.size())) {
        Set_Geometry_Error(" => Transform_Atom_Orbits: the orbits or the space group hold fewer entries than their counts");
        return;
    }
    const std::string_view c2 = code ? code->substr(0, std::min<std::size_t>(code->size(), 2)) : std::string_view();
    Mat3_SP p = m;
    if (c2 != "it" && c2 != "IT")
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) p[i][j] = m[j][i];
    Mat3_SP pinv{};
    int fail = 0;
    math3d::Invert_Matrix_3x3(p, pinv, fail);
    bool finite = fail == 0;
    for (int i = 0; i < 3; ++i) {
        finite = finite && std::isfinite(origin[i]);
        // A NaN fails the comparison too, so it is refused here along with elements beyond 1.0e6.
        for (int j = 0; j < 3; ++j) finite = finite && std::fabs(p[i][j]) <= 1.0e6f && std::isfinite(pinv[i][j]);
    }
    if (!finite) {
        Set_Geometry_Error("Inversion Matrix Failed on: Change_Setting_SG");
        return;
    }
    Debug_File dbg;
    // Asks whether debug was given, not what it holds.
    if (debug) {
        if (io::Open_Whole_File(Debug_Unit, "similar_debug.lis") != 0) {
            Set_Geometry_Error(" => Transform_Atom_Orbits: the debug file similar_debug.lis cannot be opened");
            return;
        }
        dbg.on = true;
        io::Write_Formatted(Debug_Unit, "(a)", {"  Debugging SIMILAR calculations  "});
        io::Write_Formatted(Debug_Unit, "(a/)", {"  ============================== "});
    }
    // Volume of the new cell in units of the old one. Above 1, the given images alone do not fill
    // the new cell.
    const float det = std::fabs(math3d::Determinant_3x3_R(p));
    std::vector<Vec3_SP> translations;
    if (det > 1.0001f) {
        std::array<long, 3> n{};
        for (int k = 0; k < 3; ++k) {
            const float largest = std::max({std::fabs(p[0][k]), std::fabs(p[1][k]), std::fabs(p[2][k])});
            // Translations run from 0 to n[k]: a largest element of 3 gives 0, 1, 2, and one of 1
            // still gives 0 and 1. For a cell doubled along one axis that makes 2 x 2 x 2 - 1 = 7,
            // and those that repeat a position are dropped later.
            n[k] = std::max(std::lround(largest) - 1, 1L);
        }
        for (long t1 = 0; t1 <= n[0]; ++t1)
            for (long t2 = 0; t2 <= n[1]; ++t2)
                for (long t3 = 0; t3 <= n[2]; ++t3)
                    if (t1 != 0 || t2 != 0 || t3 != 0)
                        translations.push_back({static_cast<float>(t1), static_cast<float>(t2), static_cast<float>(t3)});
    }
    int m_max = 0;
    for (int r = 0; r < orbits.Num_Atoms; ++r) m_max = std::max(m_max, orbits.Atoms[static_cast<std::size_t>(r)].Mult);
    // Twice the images expected in the new cell: 8 images and a determinant of 2 give 32.
    const float bound = 2.0f * static_cast<float>(m_max) * det;
    // The test comes before the cast, as a float too large for an int has no defined conversion; 0
    // leads to the refusal below.
    const int n_atom = bound < 2.0e9f ? static_cast<int>(bound) : 0;
    // With |det P| below 1/2 the untranslated images alone outnumber n_atom: the work list holds them all.
    const int room = std::max(n_atom, m_max);
    // Multiplied as double, since the int product could overflow. An empty atom list ends here as
    // well.
    if (static_cast<double>(orbits.Num_Atoms) * n_atom < 1.0 || room > Max_Positions) {
        Set_Geometry_Error(" Error allocating PL for " + io::Format("(i8)", {n_atom}) + " values");
        dbg.Close();
        return;
    }
    std::vector<atoms::Atom_Type> temp;
    Labelled_Points_Type work;
    int status = 0;
    Allocate_Labelled_Points(room, work, status);
    for (int r = 0; r < orbits.Num_Atoms; ++r) {
        const atoms::Atom_Images_Type& a = orbits.Atoms[static_cast<std::size_t>(r)];
        const std::string first = a.Labels.front().str();
        const std::size_t cut = first.find('_');
        // The label up to its first "_", at most 12 characters: "Fe1_3" gives "Fe1", padded to 12.
        const std::string base = text::Pad(first.substr(0, std::min<std::size_t>(cut, 12)), 12);
        work.Point_Coords.fill(0.0f);
        int n = 0;
        // Columns of Point_Coords count from 1, so n is raised before the write and is then the
        // number held.
        const auto hold = [&](const Vec3_SP& x) {
            ++n;
            for (int i = 1; i <= 3; ++i) work.Point_Coords(i, n) = x[static_cast<std::size_t>(i - 1)];
        };
        for (int e = 0; e < a.Mult; ++e) {
            const Vec3_SP& xe = a.Coords[static_cast<std::size_t>(e)];
            const Vec3_SP x = math3d::Matrix_Times_Vector_SP(pinv, {xe[0] - origin[0], xe[1] - origin[1], xe[2] - origin[2]});
            // Logs the position before it is reduced into the cell, with n + 1 because hold has
            // not counted it yet.
            dbg.Line(n + 1, base, xe, x);
            hold(mathgen::Reduce_Into_Unit_Cell(x));
        }
        if (det > 1.0f && !translations.empty()) {
            // Stops the search at n_atom, which also keeps hold within the room allocated.
            bool full = n >= n_atom;
            for (int e = 0; e < a.Mult && !full; ++e) {
                const Vec3_SP& xe = a.Coords[static_cast<std::size_t>(e)];
                for (std::size_t t = 0; t < translations.size() && !full; ++t) {
                    const Vec3_SP& tr = translations[t];
                    const Vec3_SP z = mathgen::Reduce_Into_Unit_Cell(math3d::Matrix_Times_Vector_SP(
                        pinv, {tr[0] - origin[0] + xe[0], tr[1] - origin[1] + xe[1], tr[2] - origin[2] + xe[2]}));
                    bool held = false;
                    // The three differences are summed: 0.0005 on each axis gives 0.0015 and
                    // counts as held, 0.001 on each gives 0.003 and is a new position.
                    for (int l = 1; l <= n && !held; ++l)
                        held = std::fabs(z[0] - work.Point_Coords(1, l)) + std::fabs(z[1] - work.Point_Coords(2, l)) +
                                   std::fabs(z[2] - work.Point_Coords(3, l)) <
                               0.002f;
                    if (held) continue;
                    hold(z);
                    dbg.Line(n, base, xe, z);
                    full = n >= n_atom;
                }
            }
        }
        const auto position = [&](int l) {
            return Vec3_SP{work.Point_Coords(1, l), work.Point_Coords(2, l), work.Point_Coords(3, l)};
        };
        atoms::Atom_Type atom;
        atom.Label = base;
        atom.X = position(1);
        temp.push_back(atom);
        // Set before the call, which works on the list's own count and fills Point_Tags.
        work.Point_Count = n;
        Set_Point_Orbits(group, work);
        std::size_t letter = 0;
        int highest = 1;
        for (int l = 2; l <= n; ++l) {
            // A tag above highest opens a new orbit. Tags 1, 1, 2, 1, 3 give the bare label, then
            // "a" for point 3 and "b" for point 5. Raising highest by one relies on tags being
            // numbered in order of first appearance.
            if (work.Point_Tags(l) <= highest) continue;
            atom.Label = std::string(text::Trimmed(base)) + Letters[letter];
            atom.X = position(l);
            temp.push_back(atom);
            // Starts again at "a" after "z", so labels repeat beyond 26 extra orbits.
            letter = (letter + 1) % Letters.size();
            ++highest;
        }
    }
    int alloc = 0;
    atoms::Allocate_Atom_List(static_cast<std::int32_t>(temp.size()), out, &alloc);
    if (alloc != 0) {
        if (dbg.on)
            io::Write_Formatted(Debug_Unit, "(a,i4,a)", {"  Error on Allocate_Atom_List for ", static_cast<int>(temp.size()), " atoms"});
        atoms::Deallocate_Atom_List(out);
        out.Num_Atoms = 0;
        dbg.Close();
        return;
    }
    // One place for each operator of the group, reused for every atom.
    std::vector<Vec3_SP> orbit(static_cast<std::size_t>(group.Multiplicity));
    for (std::size_t k = 0; k < temp.size(); ++k) {
        atoms::Atom_Type& o = out.Atoms[k];
        o.Label = temp[k].Label;
        o.X = temp[k].X;
        int mult = 0;
        symmetry::Get_Point_Orbit(o.X, group, mult, orbit);
        o.Mult = mult;
        // The share of the general multiplicity: an orbit of 4 in a group of 8 gets 0.5.
        o.Occ = static_cast<float>(mult) / static_cast<float>(group.Multiplicity);
    }
    dbg.Close();
}

}  // namespace halvane::geometry
