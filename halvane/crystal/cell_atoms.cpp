// Expansion of atom lists to the unit cell: atom records, cell points and images per atom.
#include "halvane/crystal/cell_atoms.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/tolerance.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::atoms {

namespace {

// No function here clears the error pair, so a caller who must tell a new failure from an old one
// calls Clear_Atom_Error first. The void result lets a check report and leave in one return
// statement.
void Fail(std::string_view text) { Set_Error(Atom_Error, Atom_Error_Message, text); }

void Line(int unit, std::string_view s) { io::Write_Formatted(unit, "(a)", {s}); }

// Operators applied, or -1 when the group does not hold them. Every centrosymmetric group
// takes its inverted half: with the inversion off the origin too, else half the atoms of such
// a setting would be missing from the primitive cell.
int Operator_Count(const symmetry::Space_Group_Type& spg, bool conventional)
{
    // With Num_Reduced_Ops 4, a Centring_Kind of 1 gives 4 operators for the primitive cell and
    // any other value gives 8.
    const int n = conventional ? spg.Multiplicity : (spg.Centring_Kind == 1 ? 1 : 2) * spg.Num_Reduced_Ops;
    // The callers index Ops up to this count without another check, so a count beyond the stored
    // operators has to be refused here.
    if (n < 0 || n > static_cast<int>(spg.Ops.size())) return -1;
    return n;
}

bool Atoms_Held(const Atom_List_Type& atoms)
{
    // A negative Num_Atoms passes this test and is turned into 0 by Atom_Count; a loop needs both
    // to stay inside Atoms.
    return atoms.Num_Atoms <= static_cast<int>(atoms.Atoms.size());
}

int Atom_Count(const Atom_List_Type& atoms) { return std::max(atoms.Num_Atoms, 0); }

// The operator index is not checked here: callers bound j by Operator_Count or by comparing
// Multiplicity with the size of Ops.
Vec3_SP Image(const symmetry::Space_Group_Type& spg, int j, const Vec3_SP& x)
{
    return mathgen::Reduce_Into_Unit_Cell(symmetry::Apply_Symmetry_Operator(spg.Ops[static_cast<std::size_t>(j)], x));
}

// label_k within 20 characters, the suffix kept whole.
std::string Position_Name(std::string_view label, int k)
{
    const std::string suffix = "_" + std::to_string(k);
    std::string base(text::Trimmed(label));
    // A 20-character label with k = 12 has the suffix "_12", so the base is cut to 17 characters
    // and the name stays unique within its atom. The inner test keeps the unsigned subtraction
    // from wrapping.
    if (base.size() + suffix.size() > 20) base.resize(suffix.size() < 20 ? 20 - suffix.size() : 0);
    return base + suffix;
}

Vec3_SP Cartesian(const cells::Cell_Type& cell, const Vec3_SP& x)
{
    Vec3_SP c{};
    for (int i = 0; i < 3; ++i)
        c[i] = cell.Cr_Orth_cel[i][0] * x[0] + cell.Cr_Orth_cel[i][1] * x[1] + cell.Cr_Orth_cel[i][2] * x[2];
    return c;
}

}  // namespace

// Works atom by atom: the reduced position opens a record, then each further operator either adds
// its occupancy to the record it lands on or opens a new one. The output is emptied before the
// input is read, so cell_atoms must not be the same object as atoms.
void Expand_Atom_List_To_Cell(const symmetry::Space_Group_Type& spg, const Atom_List_Type& atoms,
                              Atom_List_Type& cell_atoms, bool conventional)
{
    cell_atoms = Atom_List_Type{};
    const int nops = Operator_Count(spg, conventional);
    if (nops < 0) return Fail(" Expand_Atom_List_To_Cell: the group holds fewer operators than its counts");
    if (!Atoms_Held(atoms)) return Fail(" Expand_Atom_List_To_Cell: the atom list holds fewer atoms than Num_Atoms");

    std::vector<Atom_Type> work;
    for (int i = 0; i < Atom_Count(atoms); ++i) {
        const Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(i)];
        if (!a.Active) continue;
        const Vec3_SP x0 = mathgen::Reduce_Into_Unit_Cell(a.X);
        std::vector<Vec3_SP> found{x0};
        // Maps each entry of found to its index in work, which also holds the records of earlier
        // atoms. The braces make a vector with one element; parentheses would make one of that
        // length.
        std::vector<std::size_t> record{work.size()};
        work.push_back(a);
        work.back().X = x0;
        // Operator 0 is represented by x0 itself, so the loop relies on Ops[0] being the identity.
        // The other loops over operators below do the same.
        for (int j = 1; j < nops; ++j) {
            const Vec3_SP img = Image(spg, j, x0);
            bool same = false;
            for (std::size_t m = 0; m < found.size() && !same; ++m) {
                if (!mathgen::Is_Equal_Vector_R(img, found[m], 3)) continue;
                // An atom on an inversion centre at the origin, with Occ 0.5 and two operators, is
                // produced twice and ends as one record with Occ 1.0. In a general position it
                // gives two records of 0.5.
                work[record[m]].Occ += a.Occ;
                same = true;
            }
            if (same) continue;
            found.push_back(img);
            record.push_back(work.size());
            Atom_Type b = a;
            // The new position is already in found, so the first extra image is numbered 2; the
            // atom's own record keeps its label without a number.
            b.Label = std::string(text::Trimmed(a.Label)) + "_" + std::to_string(found.size());
            b.X = img;
            b.Active = true;
            b.Mult = 1;
            work.push_back(b);
        }
    }
    cell_atoms.Num_Atoms = static_cast<std::int32_t>(work.size());
    cell_atoms.Atoms = std::move(work);
}

// Walks the atoms and their images like Expand_Atom_List_To_Cell, but fills a record whose arrays
// the caller has already sized, and compares positions modulo lattice translations. It also writes
// Mult back into atoms, which is why that list is not const.
void Get_Cell_Point_List(int unit, bool listing, bool conventional, const symmetry::Space_Group_Type& spg,
                         Atom_List_Type& atoms, Cell_Atom_Neighbours_Type& points)
{
    // The heading is written before the checks, so refused input still leaves a title in the
    // listing. The refusals below return before points or atoms is changed.
    if (listing) {
        Line(unit, "");
        if (conventional) {
            Line(unit, "     LIST OF ATOMS INSIDE THE CONVENTIONAL UNIT CELL ");
            Line(unit, "     =============================================== ");
        } else {
            Line(unit, "     LIST OF ATOMS CONTAINED IN A PRIMITIVE CELL ");
            Line(unit, "     =========================================== ");
        }
        Line(unit, "");
    }
    const int nops = Operator_Count(spg, conventional);
    if (nops < 0) return Fail(" Get_Cell_Point_List: the group holds fewer operators than its counts");
    if (!Atoms_Held(atoms)) return Fail(" Get_Cell_Point_List: the atom list holds fewer atoms than Num_Atoms");
    // The four arrays are filled in parallel under one index, so the shortest of them sets the
    // limit.
    const std::size_t room =
        std::min({points.Names.size(), points.Coords.size(), points.Charges.size(), points.Moments.size()});
    const std::string_view lattice = spg.Lattice_Letter.str();

    int n = 0;
    // Stores one point and returns false, without advancing n, when the record is full. The loops
    // below use that result to stop.
    auto add = [&](const Atom_Type& a, int k, const Vec3_SP& x) {
        if (static_cast<std::size_t>(n) >= room) {
            Fail(" Get_Cell_Point_List: the cell-point record has no room for every point");
            return false;
        }
        const auto p = static_cast<std::size_t>(n++);
        points.Names[p] = Position_Name(a.Label.str(), k);
        points.Coords[p] = x;
        points.Charges[p] = a.Charge;
        points.Moments[p] = a.Moment;
        if (listing)
            io::Write_Formatted(unit, "(7x,a5,2x,3f10.5,a,f6.3,a,f6.3)",
                                {points.Names[p].str().substr(0, 5), x[0], x[1], x[2], "   M = ", a.Moment, " Q = ",
                                 a.Charge});
        return true;
    };

    for (int i = 0; i < Atom_Count(atoms); ++i) {
        Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(i)];
        // This position stays as given, while images are reduced into the cell. A start at 1.25
        // and its image at 0.25 differ by an integer, so the test below still recognises them as
        // one position.
        const Vec3_SP p1 = a.X;
        if (listing) {
            Line(unit, "");
            Line(unit, " => Equivalent positions of atom: " + a.Label.str().substr(0, 5));
        }
        std::vector<Vec3_SP> found{p1};
        bool ok = add(a, 1, p1);
        for (int j = 1; j < nops && ok; ++j) {
            const Vec3_SP img = Image(spg, j, p1);
            bool same = false;
            for (const Vec3_SP& q : found) {
                const Vec3_SP d = {img[0] - q[0], img[1] - q[1], img[2] - q[2]};
                // For a primitive cell the centring translations count as lattice vectors too, so
                // positions that differ only by one of them give a single point.
                same = conventional ? mathgen::Is_Integer_Vector(d) : symmetry::Is_Lattice_Vector(d, lattice);
                if (same) break;
            }
            if (same) continue;
            found.push_back(img);
            ok = add(a, static_cast<int>(found.size()), img);
        }
        // When add fails, the last entry of found has no stored point and is taken off again. If
        // even the first point does not fit, Mult becomes 0. Atoms after this one keep their old
        // Mult.
        a.Mult = static_cast<std::int32_t>(found.size()) - (ok ? 0 : 1);
        if (!ok) {
            // The points stored so far remain usable, so their number is recorded before leaving.
            points.Num_Atoms = n;
            return;
        }
    }
    points.Num_Atoms = n;
    if (listing) {
        Line(unit, "");
        Line(unit, "");
    }
}

// Keeps the images grouped per input atom, at the same index as in atoms, instead of in one flat
// list. Inactive atoms are expanded as well.
void Get_Atoms_In_Conventional_Cell(const symmetry::Space_Group_Type& spg, const cells::Cell_Type& cell,
                                    const Atom_List_Type& atoms, Atom_Images_List_Type& images,
                                    std::optional<int> unit)
{
    images = Atom_Images_List_Type{};
    if (spg.Multiplicity > static_cast<int>(spg.Ops.size()))
        return Fail(" Get_Atoms_In_Conventional_Cell: the group holds fewer operators than its counts");
    if (!Atoms_Held(atoms))
        return Fail(" Get_Atoms_In_Conventional_Cell: the atom list holds fewer atoms than Num_Atoms");
    const int n_atoms = Atom_Count(atoms);
    images.Atoms.assign(static_cast<std::size_t>(n_atoms), Atom_Images_Type{});
    // The count is copied as it stands, so a negative one stays negative while the Atoms vector is
    // empty.
    images.Num_Atoms = atoms.Num_Atoms;

    if (unit) {
        Line(*unit, "");
        Line(*unit, "     LIST OF ATOMS INSIDE THE CONVENTIONAL UNIT CELL ");
        Line(*unit, "     =============================================== ");
        Line(*unit, "");
    }
    for (int i = 0; i < n_atoms; ++i) {
        const Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(i)];
        Atom_Images_Type& out = images.Atoms[static_cast<std::size_t>(i)];
        out.Chem_Symbol = a.Chem_Symbol;
        if (unit) {
            Line(*unit, "");
            Line(*unit, " => Equivalent positions of atom: " + a.Label.str());
            Line(*unit, "                                    x         y         z          Xc        Yc        Zc");
        }
        // Coords grows before the label is built, so names start at _1 and both vectors keep the
        // same length. The Cartesian values are worked out only for the listing.
        auto add = [&](const Vec3_SP& x) {
            out.Coords.push_back(x);
            out.Labels.push_back(Position_Name(a.Label.str(), static_cast<int>(out.Coords.size())));
            if (!unit) return;
            const Vec3_SP c = Cartesian(cell, x);
            io::Write_Formatted(*unit, "(7x,a20,2x,3f10.5,2x,3f10.5)",
                                {out.Labels.back(), x[0], x[1], x[2], c[0], c[1], c[2]});
        };
        add(mathgen::Reduce_Into_Unit_Cell(a.X));
        // A copy and not a reference, because add appends to Coords and may move its storage.
        const Vec3_SP p1 = out.Coords.front();
        for (int j = 1; j < spg.Multiplicity; ++j) {
            // The differences of the three coordinates are summed: 0.0005 in each gives 0.0015 and
            // the image is dropped, 0.001 in each gives 0.003 and it is kept. The append waits
            // until the loop over Coords has ended, since it would invalidate the iterators.
            const Vec3_SP img = Image(spg, j, p1);
            bool same = false;
            for (const Vec3_SP& q : out.Coords)
                if (std::fabs(img[0] - q[0]) + std::fabs(img[1] - q[1]) + std::fabs(img[2] - q[2]) < 0.002f) {
                    same = true;
                    break;
                }
            if (!same) add(img);
        }
        out.Mult = static_cast<std::int32_t>(out.Coords.size());
    }
    if (unit) {
        Line(*unit, "");
        Line(*unit, "");
    }
}

}  // namespace halvane::atoms
