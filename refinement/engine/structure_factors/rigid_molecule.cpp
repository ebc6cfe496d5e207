// The engine's molecule record: sizing, conversions, connectivity and the library exchange.
#include "refinement/engine/structure_factors/rigid_molecule.h"

#include <cmath>
#include <string>

#include "halvane/base/trig.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/structure/rotations.h"
#include "halvane/structure/zmatrix_placement.h"

namespace bremtok::engine {

namespace {

namespace m3 = halvane::math3d;

// The constant false lets a caller record the error text and refuse in one statement, as in
// "return Fail(...)". A later failure hands its own text to the same error pair.
bool Fail(std::string_view text)
{
    halvane::Set_Error(Rb_Mol_Error, Rb_Mol_Error_Text, text);
    return false;
}

// The loops index the six atom arrays by one common count, so their sizes must agree with
// Mol_Natoms. A negative Mol_Natoms turns into a huge unsigned number that no array size equals,
// so it gives false as well.
bool Arrays_Match(const Rb_Molecule& mol)
{
    const auto n = static_cast<std::size_t>(mol.Mol_Natoms);
    return mol.At_Name.size() == n && mol.At_Type.size() == n && mol.At_Coor.size() == n && mol.At_Biso.size() == n &&
           mol.At_Occ.size() == n && mol.At_Conn.size() == n;
}

// True means refuse: Fail returns false, and the negation turns that into the answer while the
// text is being set. Three atoms are the minimum because the first three fix the local frame.
bool Too_Small(const Rb_Molecule& mol, std::string_view routine)
{
    if (mol.Mol_Natoms < 3) return !Fail(std::string("Error in ") + std::string(routine) + ": a molecule needs at least three atoms");
    if (!Arrays_Match(mol)) return !Fail(std::string("Error in ") + std::string(routine) + ": the atom arrays do not hold Mol_Natoms atoms");
    return false;
}

std::string Name_Of(const Rb_Molecule& mol, std::size_t i) { return mol.At_Name[i].str(); }

}  // namespace

// The arrays are emptied before the size test, so old atoms go even when n is zero or negative. In
// that case Mol_Natoms is not written here.
void Rb_Allocate_Molecule(Rb_Molecule& mol, Integer n)
{
    mol.At_Name.clear();
    mol.At_Type.clear();
    mol.At_Coor.clear();
    mol.At_Biso.clear();
    mol.At_Occ.clear();
    mol.At_Conn.clear();
    if (n <= 0) return;
    const auto k = static_cast<std::size_t>(n);
    mol.Mol_Natoms = n;
    mol.At_Name.assign(k, Text<6>{});
    mol.At_Type.assign(k, Text<4>{});
    mol.At_Coor.assign(k, Vec3_SP{});
    mol.At_Biso.assign(k, 0.0f);
    mol.At_Occ.assign(k, 0.0f);
    mol.At_Conn.assign(k, std::array<Integer, 3>{});
}

// Assigning a fresh record first also resets the name, centre, orientation, tensors and flags,
// which Rb_Allocate_Molecule leaves alone.
void Rb_Init_Molecule(Rb_Molecule& mol, Integer n)
{
    mol = Rb_Molecule{};
    Rb_Allocate_Molecule(mol, n);
}

// Atom 1 goes to the origin, atom 2 on the +x axis and atom 3 in the xy plane; later atoms are
// placed from three earlier ones. The work is done in x and conn, which replace the record's
// arrays at the end, so a refusal leaves the molecule's own data as it was.
bool Rb_Zmatrix_to_Cartesian(Rb_Molecule& mol)
{
    if (Too_Small(mol, "Rb_Zmatrix_to_Cartesian")) return false;
    const std::size_t n = mol.At_Coor.size();
    std::vector<Vec3_SP> x(n);
    std::vector<std::array<Integer, 3>> conn = mol.At_Conn;
    const Real d2 = mol.At_Coor[1][0];
    x[0] = {0, 0, 0};
    conn[0] = {0, 0, 0};
    x[1] = {d2, 0, 0};
    conn[1] = {1, 0, 0};
    {
        const Real d = mol.At_Coor[2][0], t = mol.At_Coor[2][1];
        // A first reference of 1 measures the angle at atom 1, from the +x direction. Any other
        // value is taken as atom 2.
        if (mol.At_Conn[2][0] == 1) {
            x[2] = {d * halvane::mathgen::Cosd_SP(t), d * halvane::mathgen::Sind_SP(t), 0.0f};
            conn[2] = {1, 2, 0};
        } else {
            // The angle at atom 2 opens from the direction back to atom 1, hence 180 - t. With d2
            // = 1.5, d = 1 and t = 90 the atom lands at (1.5, 1, 0); with t = 180 it lands at
            // (2.5, 0, 0), in line with the first two.
            x[2] = {d2 + d * halvane::mathgen::Cosd_SP(180.0f - t), d * halvane::mathgen::Sind_SP(180.0f - t), 0.0f};
            conn[2] = {2, 1, 0};
        }
    }
    for (std::size_t i = 3; i < n; ++i) {
        const auto& r = mol.At_Conn[i];
        // The index i counts from 0 while references count from 1, so i is also the number of the
        // last earlier atom: the fourth atom has i = 3 and may refer to 1, 2 or 3. The test must
        // precede the lookups into x, whose later entries are not yet placed.
        for (Integer v : r)
            if (v < 0 || v > static_cast<Integer>(i))
                return Fail("Error in Rb_Zmatrix_to_Cartesian: a reference is not an earlier atom for atom: " + Name_Of(mol, i));
        // A zero reference passes the range test and marks an atom whose three numbers are used
        // directly as Cartesian coordinates.
        if (r[0] == 0 || r[1] == 0 || r[2] == 0) {
            x[i] = mol.At_Coor[i];  // its numbers stay as they are
            continue;
        }
        const Vec3_SP& a = x[static_cast<std::size_t>(r[0] - 1)];
        const Vec3_SP& b = x[static_cast<std::size_t>(r[1] - 1)];
        const Vec3_SP& c = x[static_cast<std::size_t>(r[2] - 1)];
        const Vec3_SP ab = m3::Difference_SP(b, a), bc = m3::Difference_SP(c, b);
        const Real lab = m3::Norm_SP(ab), lnv = m3::Norm_SP(m3::Cross_Product_SP(ab, bc));
        // With a bond angle of 0 or 180 degrees the new atom lies on the line through a and b, so
        // the dihedral has no effect and c may lie on that line too. Otherwise a, b and c must
        // span a plane.
        const bool straight = std::fabs(halvane::mathgen::Sind_SP(mol.At_Coor[i][1])) <= 1e-6f;
        if (lab < 1e-5f || (!straight && lnv < 1e-5f * lab * m3::Norm_SP(bc)) ||
            !halvane::molecules::Get_Cartesian_From_Zmat(mol.At_Coor[i], x[i], a, b, c))
            return Fail("Error in Rb_Zmatrix_to_Cartesian: coincident or collinear reference atoms for atom: " + Name_Of(mol, i));
    }
    mol.At_Coor = std::move(x);
    mol.At_Conn = std::move(conn);
    // Just the first character names the coordinate kind; the ones after it carry the TLS kind and
    // must survive.
    mol.Mol_Coor_Kind[0] = 'C';
    return true;
}

// The molecule's local position is rotated by Mol_Euler, turned into fractional form and added to
// Mol_Centre, so an atom at the local origin ends exactly on the centre. Mol_Euler_Set is not
// consulted, so Mol_Euler must already hold the rotation.
void Rb_Cartesian_to_Fractional(Rb_Molecule& mol, const halvane::cells::Cell_Type& cell)
{
    for (Vec3_SP& x : mol.At_Coor) {
        const Vec3_SP f = m3::Matrix_Times_Vector_SP(cell.Orth_Cr_cel, m3::Matrix_Times_Vector_SP(mol.Mol_Euler, x));
        for (int k = 0; k < 3; ++k) x[static_cast<std::size_t>(k)] = mol.Mol_Centre[static_cast<std::size_t>(k)] + f[static_cast<std::size_t>(k)];
    }
    mol.Mol_Coor_Kind[0] = 'F';
}

// Fills At_Conn with three reference atoms per atom, chosen from earlier atoms: the nearest bonded
// one first, then atoms reached along bonds, then plain fallbacks by number. Existing connectivity
// is overwritten, and Mol_Conn_Set is left to the caller.
bool Connectivity(Rb_Molecule& mol, std::optional<Real> dmin, std::optional<Real> dmax)
{
    if (!Arrays_Match(mol)) return Fail("Error in Connectivity: the atom arrays do not hold Mol_Natoms atoms");
    const Integer n = mol.Mol_Natoms;
    const Real lo = dmin.value_or(0.6f), hi = dmax.value_or(3.0f);
    const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    // Both tables by atom numbers from 1; the index table holds the lower number of a bonded pair.
    std::vector<Real> dist(cells, 0.0f);
    std::vector<Integer> index(cells, 0);
    // Turns a row and column counted from 1 into a row-by-row position: with n = 4, row 2 and
    // column 3 give 1 * 4 + 2 = 6.
    auto at = [n](Integer r, Integer c) { return static_cast<std::size_t>((r - 1) * n + (c - 1)); };
    for (Integer j = 1; j <= n; ++j)
        for (Integer k = j + 1; k <= n; ++k) {
            const auto jj = static_cast<std::size_t>(j - 1), kk = static_cast<std::size_t>(k - 1);
            const Real d = halvane::geometry::Distance_By_Coord_Type(mol.At_Coor[jj], mol.At_Coor[kk]);
            // Written as a negated range test, so a distance that is not a number is skipped as
            // well.
            if (!(d >= lo && d <= hi) || (mol.At_Name[jj] == "H" && mol.At_Name[kk] == "H")) continue;
            dist[at(j, k)] = dist[at(k, j)] = d;
            index[at(j, k)] = index[at(k, j)] = j;
        }
    // The smallest value of row r over columns 1 .. last that is positive and none of the others.
    auto smallest = [&](Integer r, Integer last, Integer not1, Integer not2) {
        Integer best = 0;
        for (Integer c = 1; c <= last; ++c) {
            // For a column above r the table holds r itself. Callers that exclude r therefore see
            // its lower-numbered neighbours alone.
            const Integer v = index[at(r, c)];
            if (v > 0 && v != not1 && v != not2 && (best == 0 || v < best)) best = v;
        }
        return best;
    };
    bool failed = false;
    if (n >= 1) mol.At_Conn[0] = {0, 0, 0};
    for (Integer i = 2; i <= n; ++i) {
        std::array<Integer, 3>& r = mol.At_Conn[static_cast<std::size_t>(i - 1)];
        Integer n1 = 0;
        Real dbest = 0.0f;
        for (Integer c = 1; c < i; ++c) {
            const Real d = dist[at(i, c)];
            // The strict comparison keeps the lower-numbered atom when two distances are equal.
            if (d > 0.0f && (n1 == 0 || d < dbest)) {
                n1 = c;
                dbest = d;
            }
        }
        // An atom without a bond to an earlier one is tied to atom 1, so the chain of references
        // never breaks.
        if (n1 == 0) n1 = 1;
        Integer n2 = 0, n3 = 0;
        if (i >= 3) {
            // The search goes to a bonded atom below n1, then to another bonded neighbour of atom
            // i, then to whichever of atoms 1 and 2 is not n1. In a chain 1-2-3-4 atom 4 gets n1 =
            // 3 and n2 = 2.
            n2 = smallest(n1, i - 1, n1, n1);
            if (n2 == 0) n2 = smallest(i, i - 1, n1, n1);
            if (n2 == 0) n2 = n1 == 1 ? 2 : 1;
        }
        if (i >= 4) {
            // The same widening search, excluding both earlier choices. The chain 1-2-3-4 gives
            // atom 4 the references 3, 2, 1. If atoms 2, 3 and 4 are bonded just to atom 1, the
            // bond searches find nothing new and atom 4 gets 1, 2, 3 from the fallbacks.
            n3 = smallest(n2, i - 1, n1, n2);
            if (n3 == 0) n3 = smallest(n1, i - 1, n1, n2);
            if (n3 == 0) n3 = smallest(i, i - 1, n1, n2);
            for (Integer c = 1; n3 == 0 && c < i; ++c)
                if (c != n1 && c != n2) n3 = c;
        }
        r = {n1, n2, n3};
        const bool zero = (i == 2 && n1 == 0) || (i == 3 && (n1 == 0 || n2 == 0)) || (i >= 4 && (n1 == 0 || n2 == 0 || n3 == 0));
        if (zero) {
            Fail("Error in Connectivity: Some Index are zeros");
            failed = true;
        }
    }
    return !failed;
}

// Inverse of Rb_Zmatrix_to_Cartesian: internal coordinates are measured from the references, and
// the position and orientation this drops are moved into Mol_Centre and Mol_Euler. The
// coordinates, centre and orientation are written after the last check, so a refusal leaves them
// unchanged.
bool Cartesian_to_Zmatrix(Rb_Molecule& mol, const halvane::cells::Cell_Type& cell, std::optional<Real> dmin,
                          std::optional<Real> dmax)
{
    if (Too_Small(mol, "Cartesian_to_Zmatrix")) return false;
    if (halvane::text::To_Upper(mol.Mol_Coor_Kind[0]) != 'C')
        return Fail("Error in Cartesian_to_Zmatrix: the molecule is not in Cartesian coordinates");
    // Connectivity already marked as set is kept, and dmin and dmax then have no effect.
    // Connectivity built here stays in the record even if a later step refuses.
    if (!mol.Mol_Conn_Set) {
        if (!Connectivity(mol, dmin, dmax)) return Fail("Error in Cartesian_to_Zmatrix: the connectivity is wrong");
        mol.Mol_Conn_Set = true;
    }
    const std::vector<Vec3_SP>& x = mol.At_Coor;
    const std::size_t n = x.size();
    std::vector<Vec3_SP> z(n);
    std::vector<std::array<Integer, 3>> conn = mol.At_Conn;
    conn[0] = {0, 0, 0};
    conn[1] = {1, 0, 0};
    z[1] = {m3::Norm_SP(m3::Difference_SP(x[1], x[0])), 0.0f, 0.0f};
    const bool on_first = mol.At_Conn[2][0] == 1;
    conn[2] = on_first ? std::array<Integer, 3>{1, 2, 0} : std::array<Integer, 3>{2, 1, 0};
    const Vec3_SP& a3 = on_first ? x[0] : x[1];
    const Vec3_SP& b3 = on_first ? x[1] : x[0];
    // Three atoms define no dihedral, so b3 fills the unused fourth place and the third number is
    // cleared afterwards.
    halvane::molecules::Get_Zmat_From_Cartesian(z[2], x[2], a3, b3, b3);
    z[2][2] = 0.0f;

    // The frame of the first three atoms.
    const Vec3_SP d21 = m3::Difference_SP(x[1], x[0]);
    const Vec3_SP e3r = m3::Cross_Product_SP(d21, m3::Difference_SP(x[2], x[0]));
    const Real l1 = m3::Norm_SP(d21), l3 = m3::Norm_SP(e3r);
    if (l1 < 1e-5f || l3 < 1e-5f * l1 * m3::Norm_SP(m3::Difference_SP(x[2], x[0])))
        return Fail("Error in Cartesian_to_Zmatrix: the first three atoms coincide or lie on one line");
    const Vec3_SP e1{d21[0] / l1, d21[1] / l1, d21[2] / l1};
    const Vec3_SP e3{e3r[0] / l3, e3r[1] / l3, e3r[2] / l3};
    // Taking e3 x e1 makes the frame right-handed and puts atom 3 on the positive y side, where
    // Rb_Zmatrix_to_Cartesian places it for angles between 0 and 180.
    const Vec3_SP e2 = m3::Cross_Product_SP(e3, e1);
    // The axes are the columns, so F turns local coordinates into the input ones. With atom 2 at
    // (0, 2, 0) and atom 3 at (-1, 0, 0) from atom 1, e1 = (0, 1, 0) and e2 = (-1, 0, 0), and F
    // maps the local (2, 0, 0) back to (0, 2, 0).
    const Mat3_SP f{{{e1[0], e2[0], e3[0]}, {e1[1], e2[1], e3[1]}, {e1[2], e2[2], e3[2]}}};

    for (std::size_t i = 3; i < n; ++i) {
        const auto& r = conn[i];
        // Zero references are refused here, as measuring an angle and a dihedral needs three real
        // atoms.
        bool bad = r[0] == 0 || r[1] == 0 || r[2] == 0;
        for (Integer v : r) bad = bad || v < 0 || v > static_cast<Integer>(i);
        if (bad) return Fail("Error in Cartesian_to_Zmatrix: the connectivity is wrong for atom: " + Name_Of(mol, i));
        halvane::molecules::Get_Zmat_From_Cartesian(z[i], x[i], x[static_cast<std::size_t>(r[0] - 1)],
                                                    x[static_cast<std::size_t>(r[1] - 1)], x[static_cast<std::size_t>(r[2] - 1)]);
    }

    // Each atom keeps its place: the old frame (the identity when none was set) times F, the
    // centre moved to atom 1.
    const Mat3_SP old = mol.Mol_Euler_Set ? mol.Mol_Euler : Mat3_SP{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const Mat3_SP euler = m3::Matrix_Product_SP(old, f);
    Real phi = 0.0f, theta = 0.0f, chi = 0.0f;
    // The shared flag is cleared so that an error left by an earlier call is not blamed on this
    // matrix. It is then put back, set if either was set.
    const bool had_error = halvane::geometry::Geometry_Error;
    halvane::geometry::Geometry_Error = false;
    halvane::geometry::Get_PhiTheChi(euler, phi, theta, chi, "D");
    const bool not_orthogonal = halvane::geometry::Geometry_Error;
    halvane::geometry::Geometry_Error = had_error || not_orthogonal;
    if (not_orthogonal) return Fail("Error in Cartesian_to_Zmatrix: the orientation matrix is not orthogonal");
    // An input position is x[0] + F z, so the old rotation of x[0] is what the centre must absorb.
    // This has to run before At_Coor is replaced below, because x refers to that array.
    const Vec3_SP shift = m3::Matrix_Times_Vector_SP(cell.Orth_Cr_cel, m3::Matrix_Times_Vector_SP(old, x[0]));
    for (int k = 0; k < 3; ++k) mol.Mol_Centre[static_cast<std::size_t>(k)] += shift[static_cast<std::size_t>(k)];
    mol.Mol_Euler = euler;
    mol.Mol_Euler_Set = true;
    mol.Mol_Orient = {phi, theta, chi};
    mol.At_Coor = std::move(z);
    mol.At_Conn = std::move(conn);
    mol.Mol_Coor_Kind[0] = 'Z';
    return true;
}

// If the atom arrays disagree with Mol_Natoms, the result has no atoms but still receives the
// name, centre, orientation and tensors.
void Rb_To_Molecule(const Rb_Molecule& mol, halvane::molecules::Molecule_Type& out)
{
    const Integer n = Arrays_Match(mol) ? mol.Mol_Natoms : 0;
    halvane::molecules::Allocate_Molecule(out, n);
    out.Name = mol.Mol_Name.str();
    out.In_Crystal = true;
    out.Has_Rotation = static_cast<bool>(mol.Mol_Euler_Set);
    out.Has_Connectivity = static_cast<bool>(mol.Mol_Conn_Set);
    out.Orient_Kind = "P";
    out.Coord_Kind = std::string(1, halvane::text::To_Upper(mol.Mol_Coor_Kind[0]));
    // Mol_Coor_Kind packs two values: the first character is the coordinate kind and the next
    // three the TLS kind. Rb_From_Molecule joins them again.
    out.TLS_Kind = mol.Mol_Coor_Kind.str().substr(1, 3);
    out.Centre = mol.Mol_Centre;
    out.Orient = mol.Mol_Orient;
    out.T_Tensor = mol.Mol_T;
    out.L_Tensor = mol.Mol_L;
    out.S_Tensor = mol.Mol_S;
    out.Rotation = mol.Mol_Euler;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        out.Atom_Label[i] = mol.At_Name[i].str();
        out.Atom_Symbol[i] = mol.At_Type[i].str();
        out.Coords[i] = mol.At_Coor[i];
        out.Biso[i] = mol.At_Biso[i];
        out.Occ[i] = mol.At_Occ[i];
        out.Connect[i] = {mol.At_Conn[i][0], mol.At_Conn[i][1], mol.At_Conn[i][2]};
    }
}

void Rb_From_Molecule(const halvane::molecules::Molecule_Type& in, Rb_Molecule& mol)
{
    const auto n = static_cast<std::size_t>(std::max(in.N_Atoms, 0));
    // An atom array of the wrong length would be read past its end in the copy loop, so one
    // mismatch drops the whole atom list.
    const bool whole = in.Atom_Label.size() == n && in.Atom_Symbol.size() == n && in.Coords.size() == n &&
                       in.Biso.size() == n && in.Occ.size() == n && in.Connect.size() == n;
    // The record is reset and sized before anything is copied, so nothing of its former content
    // remains.
    Rb_Init_Molecule(mol, whole ? static_cast<Integer>(n) : 0);
    mol.Mol_Name = in.Name.str();
    mol.Mol_Euler_Set = in.Has_Rotation;
    mol.Mol_Conn_Set = in.Has_Connectivity;
    mol.Mol_Coor_Kind = in.Coord_Kind.str() + in.TLS_Kind.str();
    mol.Mol_Centre = in.Centre;
    mol.Mol_Orient = in.Orient;
    mol.Mol_T = in.T_Tensor;
    mol.Mol_L = in.L_Tensor;
    mol.Mol_S = in.S_Tensor;
    mol.Mol_Euler = in.Rotation;
    if (!whole) return;
    for (std::size_t i = 0; i < n; ++i) {
        mol.At_Name[i] = in.Atom_Label[i].str();
        mol.At_Type[i] = in.Atom_Symbol[i].str();
        mol.At_Coor[i] = in.Coords[i];
        mol.At_Biso[i] = in.Biso[i];
        mol.At_Occ[i] = in.Occ[i];
        mol.At_Conn[i] = {in.Connect[i][0], in.Connect[i][1], in.Connect[i][2]};
    }
}

}  // namespace bremtok::engine
