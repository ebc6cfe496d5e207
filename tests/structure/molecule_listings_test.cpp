// Listings of molecules, free atoms and molecular crystals: the layouts line by line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/structure/molecule_conversions.h"
#include "halvane/structure/molecule_listings.h"

using namespace halvane;
using namespace halvane::molecules;
using bremtok_test::Lines_Of;

namespace {

template <class F>
std::vector<std::string> Listing(F&& write)
{
    bremtok_test::Work_Dir wd("molecule_listing_" + std::to_string(getpid()));
    EXPECT_EQ(io::Open_Unit(33, "listing.txt", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    write(33);
    io::Close_Unit(33);
    return Lines_Of(bremtok_test::Read_File("listing.txt"));
}

std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

Molecule_Type Water(bool in_crystal)
{
    Molecule_Type m;
    Allocate_Molecule(m, 2);
    m.Name = "water";
    m.Coord_Kind = "C";
    m.In_Crystal = in_crystal;
    m.Orient_Kind = "E";
    m.TLS_Kind = "T S";
    m.Centre = {0.1f, 0.2f, 0.3f};
    m.Centre_Mult = {1, 0, 0};
    m.Orient = {90, 0, 0};
    m.T_Tensor = {0.01f, 0.02f, 0.03f, 0, 0, 0};
    m.S_Tensor[1] = {4, 5, 6};
    m.S_Mult[2] = {0, 0, 1};
    Angles_To_Rotation_Matrix("P", 90, 0, 0, m.Rotation);
    m.Atom_Label = {"O1", "H1"};
    m.Atom_Symbol = {"O", "H"};
    m.Coords = {{0, 0, 0}, {1, 0, 0}};
    m.Connect = {{0, 0, 0}, {1, 0, 0}};
    m.Biso = {1, 2};
    m.Occ = {1, 0.5f};
    m.Biso_Mult = {0, 11};
    return m;
}

}  // namespace

TEST(MoleculeListings, MoleculeInTheCrystal)
{
    const std::vector<std::string> got = Listing([](int u) { Write_Molecule_Info(Water(true), u); });
    const std::string codes = B(25) + "Refinement codes: ";
    const std::vector<std::string> expected = {
        "",
        "",
        " =>  MOLECULE of name :  water",
        "            Type of Molecular description: CARTESIAN COORDINATES",
        B(26) + "Number of atoms:   2",
        "         Fractional coordinates of centre:     0.10000    0.20000    0.30000",
        codes + "    1.00000    0.00000    0.00000",
        "   Orientation EULER angles (alp,bet,gam):    90.00000    0.00000    0.00000 (radians:  1.57080  0.00000  0.00000)",
        codes + "    0.00000    0.00000    0.00000",
        "       T-tensor (T11,T22,T33,T12,T13,T23):     0.01000    0.02000    0.03000    0.00000    0.00000    0.00000",
        codes + "    0.00000    0.00000    0.00000    0.00000    0.00000    0.00000",
        "       S-tensor             (S11,S12,S13):     0.00000    0.00000    0.00000" + B(5) +
            "    0.00000    0.00000    0.00000",
        "     + Refinement codes     (S21,S22,S23):     4.00000    5.00000    6.00000" + B(5) +
            "    0.00000    0.00000    0.00000",
        "                            (S31,S32,S33):     0.00000    0.00000    0.00000" + B(5) +
            "    0.00000    0.00000    1.00000",
        B(28) + "Atom    Type        XC          YC          ZC    N1  N2  N3      Biso        Occ ",
        B(28) + "O1" + B(18) + B(2) + "O   " + "     0.00000     0.00000     0.00000   0   0   0     1.00000     1.00000",
        B(28) + "H1" + B(18) + B(2) + "H   " + "     1.00000     0.00000     0.00000   1   0   0     2.00000     0.50000",
        B(40) + "     0.00000     0.00000     0.00000" + B(12) + "    11.00000     0.00000",
        "",
        "",
        "  => Geometrical centre of molecule ( water ):   0.50000   0.00000   0.00000",
        "",
        "  => Euler Matrix of molecule ( water ):",
        B(28) + "   0.00000  -1.00000   0.00000",
        B(28) + "   1.00000   0.00000   0.00000",
        B(28) + "  -0.00000   0.00000   1.00000",  // -sin(0) cos(0)
    };
    EXPECT_EQ(got, expected);
}

TEST(MoleculeListings, MoleculeByItself)
{
    Molecule_Type m = Water(false);
    m.Atom_Symbol[1] = "DU";  // left out of the centre, still counted in the divisor
    m.Coords[0] = {3, 0, 0};
    const std::vector<std::string> got = Listing([&](int u) { Write_Molecule_Info(m, u); });
    ASSERT_EQ(got.size(), 16u);
    EXPECT_EQ(got[5], B(28) + "Atom    Type        XC          YC          ZC    N1  N2  N3 ");
    EXPECT_EQ(got[6], B(28) + "O1" + B(20) + "O   " + "     3.00000     0.00000     0.00000   0   0   0");
    EXPECT_EQ(got[10], "  => Geometrical centre of molecule ( water ):   1.50000   0.00000   0.00000");
}

TEST(MoleculeListings, KindsAndHeaders)
{
    struct Case {
        const char* kind;
        bool in_crystal;
        const char* kind_line;
        const char* header;
        bool centre;
    };
    const std::vector<Case> cases = {
        {"f", false, "FRACTIONAL COORDINATES", "Atom    Type        X           Y           Z     N1  N2  N3 ", true},
        {"s", true, "SPHERICAL COORDINATES",
         "Atom    Type    distance      Theta       Phi     N1  N2  N3      Biso        Occ ", false},
        {"Z", false, "Z-MATRIX", "Atom    Type    distance  Bond-Angle Torsion-Ang  N1  N2  N3 ", false},
        {" ", true, "UNKNOWN ", "Atom    Type      Coor1       Coor2       Coor3   N1  N2  N3      Biso        Occ ", false},
    };
    for (const Case& c : cases) {
        Molecule_Type m = Water(c.in_crystal);
        m.Coord_Kind = c.kind;
        m.Orient_Kind = "e";
        m.TLS_Kind = "LS";
        const std::vector<std::string> got = Listing([&](int u) { Write_Molecule_Info(m, u); });
        EXPECT_EQ(got[3], std::string("            Type of Molecular description: ") + c.kind_line) << c.kind;
        const std::size_t header = c.in_crystal ? 9 : 5;  // no tensors for "LS"; POLAR for "e"
        if (c.in_crystal) {
            EXPECT_EQ(got[7].substr(0, 30), "   Orientation POLAR angles (P") << c.kind;
        }
        EXPECT_EQ(got[header], B(28) + c.header) << c.kind;
        bool centre = false;
        for (const std::string& l : got) centre = centre || l.find("Geometrical centre") != std::string::npos;
        EXPECT_EQ(centre, c.centre) << c.kind;
    }
    // A molecule without atoms divides by nothing: no centre line.
    Molecule_Type empty;
    Allocate_Molecule(empty);
    empty.Coord_Kind = "C";
    const std::vector<std::string> got = Listing([&](int u) { Write_Molecule_Info(empty, u); });
    ASSERT_EQ(got.size(), 11u);
    EXPECT_EQ(got[4], B(26) + "Number of atoms:   0");
    EXPECT_EQ(got[7], "  => Euler Matrix of molecule (  ):");
}

TEST(MoleculeListings, FreeAtomsAndCrystal)
{
    std::vector<atoms::Atom_Type> atoms(2);
    atoms[0].Label = "Oxygen_long_label";
    atoms[0].Chem_Symbol = "O";
    atoms[0].X = {0.1f, 0.2f, 0.3f};
    atoms[0].Occ = 1;
    atoms[0].Biso = 0.5f;
    const std::vector<std::string> got = Listing([&](int u) { Write_Free_Atoms(atoms, 1, u); });
    const std::vector<std::string> expected = {
        " ",
        " => Number of Free Atoms:    1",
        " ",
        B(4) + " Atom      Chem        x/a        y/b        z/c       Occ     Biso",
        B(4) + "====================================================================",
        // The symbol and the numbers overwrite the label from columns 16 and 21.
        B(4) + "Oxygen_long" + "O " + "abe" + "     0.1000     0.2000     0.3000     1.0000     0.5000",
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Listing([&](int u) { Write_Free_Atoms(atoms, 0, u); }).size(), 5u);

    Molecular_Crystal_Type crystal;
    Allocate_Molecular_Crystal(crystal, 1, 1);
    crystal.Free_Atoms[0] = atoms[0];
    crystal.Molecules[0] = Water(true);
    const std::vector<std::string> all = Listing([&](int u) { Write_Molecular_Crystal(crystal, u); });
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(all[2], "      Molecular Crystal Information  ");
    EXPECT_EQ(all[4], " ");
    std::size_t free_line = 0, molecule_line = 0, group_line = 0, cell_line = 0;
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (cell_line == 0 && all[k].rfind("        Metric information:", 0) == 0) cell_line = k;
        if (all[k].find("Information on Space Group") != std::string::npos) group_line = k;
        if (all[k] == " => Number of Free Atoms:    1") free_line = k;
        if (all[k] == " =>  MOLECULE of name :  water") molecule_line = k;
    }
    EXPECT_GT(cell_line, 4u);
    EXPECT_GT(group_line, cell_line);
    EXPECT_GT(free_line, group_line);
    EXPECT_GT(molecule_line, free_line);
    EXPECT_EQ(all.back(), " ");
}
