// Test helper of the molecule tests: molecules built from atom tables, the ASE molecules of
// molecules_ase.txt (scripts/make_molecule_fixtures.py), the rebuilding of Cartesian positions
// from a Z-matrix and small vector checks.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/structure/molecule_type.h"
#include "halvane/structure/zmatrix_placement.h"

namespace molecule_fixture {

using halvane::math3d::Vec3_I;
using halvane::math3d::Vec3_SP;
using halvane::molecules::Molecule_Type;

struct Atom_Row {
    std::string label, symbol;
    Vec3_SP x{};
};

// A molecule of kind `kind` with the given atoms; every other per-atom value distinct per atom
// (Biso = atom number, Occ = 1/atom number ...) so that tests see where each atom went.
inline Molecule_Type Molecule(const std::vector<Atom_Row>& rows, const std::string& kind = "C")
{
    Molecule_Type m;
    halvane::molecules::Allocate_Molecule(m, static_cast<int>(rows.size()));
    m.Name = "test molecule";
    m.Coord_Kind = kind;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const float n = static_cast<float>(k + 1);
        m.Atom_Label[k] = rows[k].label;
        m.Atom_Symbol[k] = rows[k].symbol;
        m.Coords[k] = rows[k].x;
        m.Coords_Mult[k] = {n, 2 * n, 3 * n};
        m.Coords_Codes[k] = {static_cast<int>(k) + 1, 0, 7};
        m.Biso[k] = n;
        m.Biso_Mult[k] = 10 * n;
        m.Biso_Code[k] = static_cast<int>(k) + 100;
        m.Occ[k] = 1.0f / n;
        m.Occ_Mult[k] = -n;
        m.Occ_Code[k] = static_cast<int>(k) + 200;
    }
    return m;
}

// Atom k of `after` is atom order[k-1] of `before`, every per-atom value with it (Connect
// too when connect is set).
inline void Expect_Moved_Atoms(const Molecule_Type& after, const Molecule_Type& before, const std::vector<int>& order,
                               bool connect)
{
    ASSERT_EQ(after.N_Atoms, static_cast<int>(order.size()));
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto o = static_cast<std::size_t>(order[k] - 1);
        EXPECT_TRUE(after.Atom_Label[k] == before.Atom_Label[o]) << "atom " << k + 1;
        EXPECT_TRUE(after.Atom_Symbol[k] == before.Atom_Symbol[o]) << "atom " << k + 1;
        EXPECT_EQ(after.Coords[k], before.Coords[o]) << "atom " << k + 1;
        EXPECT_EQ(after.Coords_Mult[k], before.Coords_Mult[o]) << "atom " << k + 1;
        EXPECT_EQ(after.Coords_Codes[k], before.Coords_Codes[o]) << "atom " << k + 1;
        EXPECT_EQ(after.Biso[k], before.Biso[o]) << "atom " << k + 1;
        EXPECT_EQ(after.Biso_Mult[k], before.Biso_Mult[o]) << "atom " << k + 1;
        EXPECT_EQ(after.Biso_Code[k], before.Biso_Code[o]) << "atom " << k + 1;
        EXPECT_EQ(after.Occ[k], before.Occ[o]) << "atom " << k + 1;
        EXPECT_EQ(after.Occ_Mult[k], before.Occ_Mult[o]) << "atom " << k + 1;
        EXPECT_EQ(after.Occ_Code[k], before.Occ_Code[o]) << "atom " << k + 1;
        if (connect) {
            EXPECT_EQ(after.Connect[k], before.Connect[o]) << "atom " << k + 1;
        }
    }
}

inline Molecule_Type Molecule(const std::vector<Vec3_SP>& xs, const std::string& kind = "C")
{
    std::vector<Atom_Row> rows;
    for (std::size_t k = 0; k < xs.size(); ++k) rows.push_back({"A" + std::to_string(k + 1), "C", xs[k]});
    return Molecule(rows, kind);
}

struct Bond {
    int i = 0, j = 0;
    double d = 0;
};

struct Zref {
    int i = 0;
    Vec3_I n{};
    double d = 0, angle = 0, torsion = 0;
};

struct Ase_Molecule {
    std::string name;
    std::vector<Atom_Row> atoms;
    std::vector<Bond> bonds;
    std::vector<Zref> zrefs;
};

struct Cell_Case {
    std::array<float, 6> cell{};
    Vec3_SP angles{}, centre{};
};

struct Fixture {
    std::vector<Ase_Molecule> molecules;
    std::vector<Cell_Case> cells;
};

inline const Fixture& Ase()
{
    static const Fixture f = [] {
        Fixture out;
        Ase_Molecule m;
        for (const std::string& line : bremtok_test::Fixture_Lines("molecules_ase.txt")) {
            std::istringstream in(line);
            std::string key;
            in >> key;
            if (key == "MOLECULE") {
                m = Ase_Molecule{};
                in >> m.name;
            } else if (key == "ATOM") {
                Atom_Row a;
                in >> a.label >> a.symbol >> a.x[0] >> a.x[1] >> a.x[2];
                m.atoms.push_back(a);
            } else if (key == "BOND") {
                Bond b;
                in >> b.i >> b.j >> b.d;
                m.bonds.push_back(b);
            } else if (key == "ZREF") {
                Zref z;
                in >> z.i >> z.n[0] >> z.n[1] >> z.n[2] >> z.d >> z.angle >> z.torsion;
                m.zrefs.push_back(z);
            } else if (key == "END") {
                out.molecules.push_back(m);
            } else if (key == "CELL") {
                Cell_Case c;
                for (float& v : c.cell) in >> v;
                in >> c.angles[0] >> c.angles[1] >> c.angles[2] >> c.centre[0] >> c.centre[1] >> c.centre[2];
                out.cells.push_back(c);
            }
            EXPECT_FALSE(in.fail()) << line;
        }
        bremtok_test::Expect_Cases(out.molecules, 162, "molecules_ase.txt");
        bremtok_test::Expect_Cases(out.cells, 4, "molecules_ase.txt");
        return out;
    }();
    return f;
}

inline double Distance(const Vec3_SP& a, const Vec3_SP& b)
{
    double s = 0;
    for (int k = 0; k < 3; ++k) s += (double(a[k]) - b[k]) * (double(a[k]) - b[k]);
    return std::sqrt(s);
}

// Degrees a - b into (-180, 180].
inline double Angle_Difference(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

// Cartesian positions of a Z-matrix molecule in the frame of its atoms 1 to 3: atom 1 at the
// origin, atom 2 on +x, atom 3 in the xy plane at positive y, the others placed one by one.
inline std::vector<Vec3_SP> Rebuild(const Molecule_Type& z)
{
    std::vector<Vec3_SP> x(static_cast<std::size_t>(z.N_Atoms));
    if (z.N_Atoms >= 2) x[1] = {z.Coords[1][0], 0, 0};
    if (z.N_Atoms >= 3) {
        const float d = z.Coords[2][0], t = z.Coords[2][1] * static_cast<float>(M_PI / 180.0);
        // Seen from its first reference: along +x from atom 1, along -x from atom 2.
        const float dir = z.Connect[2][0] == 1 ? 1.0f : -1.0f;
        const Vec3_SP& a = x[static_cast<std::size_t>(z.Connect[2][0] - 1)];
        x[2] = {a[0] + dir * d * std::cos(t), d * std::sin(t), 0};
    }
    for (int i = 4; i <= z.N_Atoms; ++i) {
        const Vec3_I& r = z.Connect[static_cast<std::size_t>(i - 1)];
        halvane::molecules::Get_Cartesian_From_Zmat(
            z.Coords[static_cast<std::size_t>(i - 1)], x[static_cast<std::size_t>(i - 1)],
            x[static_cast<std::size_t>(r[0] - 1)], x[static_cast<std::size_t>(r[1] - 1)],
            x[static_cast<std::size_t>(r[2] - 1)]);
    }
    return x;
}

}  // namespace molecule_fixture
