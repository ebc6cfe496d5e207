// The SHELX-type instruction file and the inputs of the Fourier, charge-flipping and
// maximum-entropy programs of the first phase; the .ins is read back by cctbx's iotbx.shelx
// (fixture from scripts/make_shelx_readings.py).
#include "refinement/engine/output/map_program_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/output/shelx_file.h"

using namespace bremtok::engine;
using bremtok_test::Read_File;

namespace {

struct Atom_In {
    std::string label;
    Integer species;
    Real x, y, z, b, occ;
    Integer mult, n_t;
};

// Phase 1 in pattern 1 with its group, Cen, Nsym, cell and atoms; species 1 FE, 2 O, 3 C.
Job_Model& Map_Job(const std::string& symbol, Integer cen, std::array<Real, 6> cell, const std::vector<Atom_In>& atoms)
{
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "abc";
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    m.Flags.Title = "COMM Iron oxide test";
    m.Patterns.Lambda1(1) = 1.5406f;
    m.Phases.Spg_Symbol(1) = symbol;
    halvane::symmetry::Set_SpaceGroup(symbol, m.Phases.Spg(1));
    m.Phases.Cen(1) = cen;
    m.Phases.Nsym(1) = m.Phases.Spg(1).Num_Reduced_Ops;
    halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, m.Phases.Phase_Cell(1));
    m.Scattering.Species_Name(1, 1) = "FE";
    m.Scattering.Species_Name(2, 1) = "O";
    m.Scattering.Species_Name(3, 1) = "C";
    m.Phases.Nat(1) = static_cast<Integer>(atoms.size());
    for (std::size_t k = 0; k < atoms.size(); ++k) {
        const Integer i = static_cast<Integer>(k) + 1;
        const Atom_In& a = atoms[k];
        m.Atoms.Atom(i) = a.label;
        m.Scattering.Atom_Species(i, 1) = a.species;
        m.Atoms.Atom_Par(i, 1) = a.x;
        m.Atoms.Atom_Par(i, 2) = a.y;
        m.Atoms.Atom_Par(i, 3) = a.z;
        m.Atoms.Atom_Par(i, 4) = a.b;
        m.Atoms.Atom_Par(i, 5) = a.occ;
        m.Atoms.Atom_Mult(i) = a.mult;
        m.Atoms.N_t(i) = a.n_t;
    }
    return m;
}

// Fe on 4a and O on 24e of F m -3 m (as read: occupancies Occ = m / M).
Job_Model& Rock_Salt_Job()
{
    return Map_Job("F m -3 m", 2, {4.3f, 4.3f, 4.3f, 90.0f, 90.0f, 90.0f},
                   {{"Fe1", 1, 0.0f, 0.0f, 0.0f, 0.4f, 1.0f / 48.0f, 1, 0},
                    {"O1", 2, 0.5f, 0.5f, 0.5f, 0.6f, 1.0f / 48.0f, 1, 0}});
}

std::size_t Find(const std::vector<std::string>& r, const std::string& start)
{
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].rfind(start, 0) == 0) return i;
    return r.size();
}

// C 2/c with species 3, 1, 3 and an anisotropic Fe on 4e; read back by iotbx.shelx for the fixture.
void Shelx_Fixture_Job()
{
    Map_Job("C 2/c", 2, {9.0f, 8.0f, 7.0f, 90.0f, 100.0f, 90.0f},
            {{"C1", 3, 0.1f, 0.2f, 0.3f, 1.0f, 0.5f, 4, 0},
             {"Fe1", 1, 0.0f, 0.25f, 0.25f, 0.8f, 0.5f, 4, 2},
             {"C2", 3, 0.3f, 0.1f, 0.2f, 1.0f, 1.0f, 8, 0}});
    Job().Atoms.Atom_Par(2, 13) = 0.002f;
    Job().Atoms.Atom_Par(2, 14) = 0.003f;
    Job().Atoms.Atom_Par(2, 15) = 0.004f;
}

}  // namespace

TEST(ShelxIns, LatticeSymmetrySpeciesAndAtoms)
{
    // Species numbers 3 and 1: the atoms are numbered by their SFAC places, 1 and 2.
    Shelx_Fixture_Job();
    const std::vector<std::string> r = SHELX_Ins_Records(1);
    EXPECT_EQ(r[0], "TITL  Iron oxide test");
    EXPECT_EQ(r[1], "CELL   1.5406    9.0000    8.0000    7.0000   90.0000  100.0000   90.0000");
    EXPECT_EQ(r[3], "LATT   7");
    EXPECT_EQ(r[4].size(), 55u);
    EXPECT_EQ(r[Find(r, "SFAC")], "SFAC  C  FE");  // each entry joins the trimmed text with two blanks
    // C: Cen 2 x 2 lattice points x Nsym 2 x (0.5 + 1); Fe: 8 x 0.5.
    EXPECT_EQ(r[Find(r, "UNIT")], "UNIT   12   4");
    const std::size_t c1 = Find(r, "C1    ");
    ASSERT_LT(c1, r.size());
    // sof of the first atom: 10 + its site multiplicity over the group's (8).
    EXPECT_EQ(r[c1], "C1      1      0.10000     0.20000     0.30000    10.50000     0.01267");
    EXPECT_EQ(r[c1 + 1].substr(0, 10), "Fe1     2 ");
    EXPECT_EQ(r[c1 + 1].substr(r[c1 + 1].size() - 3), " = ");
    EXPECT_EQ(r[c1 + 2].substr(0, 10), std::string(10, ' '));
    EXPECT_EQ(r[c1 + 3].substr(0, 10), "C2      1 ");
    EXPECT_NE(r[c1 + 3].find("    11.00000"), std::string::npos) << r[c1 + 3];
    EXPECT_EQ(r.back(), "END  ");

    Job().Phases.Cen(1) = 1;
    EXPECT_EQ(SHELX_Ins_Records(1)[3], "LATT  -7");
}

TEST(ShelxIns, EmptyPhaseAndRefusedOccupancy)
{
    Map_Job("P 1", 1, {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f}, {});
    const std::vector<std::string> r = SHELX_Ins_Records(1);
    EXPECT_EQ(Find(r, "SYMM"), r.size());
    EXPECT_EQ(r[Find(r, "SFAC")], "SFAC");
    EXPECT_EQ(r[Find(r, "UNIT")], "UNIT ");
    EXPECT_EQ(r.back(), "END  ");
    Map_Job("P 1", 1, {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f}, {{"Fe1", 1, 0.0f, 0.0f, 0.0f, 0.4f, 0.0f, 1, 0}});
    bremtok_test::Console_Capture console;
    EXPECT_TRUE(SHELX_Ins_Records(1).empty());
    EXPECT_NE(console.text().find("SHELX file not written"), std::string::npos);
}

TEST(FourierTemplate, SynthesisFormatAndNames)
{
    Rock_Salt_Job();
    Job_Model& m = Job();
    m.Patterns.Fou(1) = -4;
    std::vector<std::string> r = Fourier_Template_Records(1);
    EXPECT_EQ(r[2], "Titl   Iron oxide test");
    EXPECT_EQ(r[Find(r, "Atom  Fe1")], "Atom  Fe1      0.00000   0.00000   0.00000   1.00000");
    EXPECT_EQ(r[Find(r, "Atom  O1")], "Atom  O1       0.50000   0.50000   0.50000   1.00000");
    EXPECT_EQ(r[Find(r, "Spgr")], "Spgr F m -3 m            ");
    EXPECT_EQ(r[Find(r, "Fourier")], "Fourier Diff ");
    EXPECT_EQ(r[Find(r, "Form")], "Form    h k l fo fc phase");
    EXPECT_EQ(r[Find(r, "File  fou")], "File  fou abc.fou");
    EXPECT_EQ(r[Find(r, "Scan")], "Scan   5");
    // 6 and -6 write A and B alone: fourier is told so, and maps them as they are.
    for (const int fou : {6, -6}) {
        m.Patterns.Fou(1) = fou;
        r = Fourier_Template_Records(1);
        EXPECT_EQ(r[Find(r, "Fourier")], "Fourier AABB ");
        EXPECT_EQ(r[Find(r, "Form")], "Form    h k l   A  B  si ");
    }
    m.Phases.Jbt(1) = 2;
    r = Fourier_Template_Records(1);
    EXPECT_EQ(r[Find(r, "Fourier")], "Fourier Patt FCSQ");
    m.Patterns.Fou(1) = 5;
    m.Flags.N_Patterns = 3;
    r = Fourier_Template_Records(3);
    EXPECT_EQ(r[Find(r, "Fourier")], "Fourier Patt FOSQ");
    EXPECT_EQ(Find(r, "Form"), r.size());
    EXPECT_EQ(r[Find(r, "File  fou")], "File  fou abc_3.fou");
    // Two atoms on one site share the relative occupancy of 1.
    Map_Job("P 1", 1, {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f},
            {{"Fe1", 1, 0.1f, 0.1f, 0.1f, 0.4f, 0.25f, 1, 0}, {"Co1", 1, 0.1f, 0.1f, 0.1f, 0.4f, 0.75f, 1, 0}});
    r = Fourier_Template_Records(1);
    EXPECT_EQ(r[Find(r, "Atom  Fe1")].substr(r[Find(r, "Atom  Fe1")].size() - 10), "   0.25000");
    EXPECT_EQ(r[Find(r, "Atom  Co1")].substr(r[Find(r, "Atom  Co1")].size() - 10), "   0.75000");
}

TEST(SuperflipEdma, CompositionAndOperators)
{
    Map_Job("P b n m", 2, {5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f},
            {{"Fe1", 1, 0.0f, 0.0f, 0.0f, 0.4f, 0.5f, 4, 0}, {"O1", 2, 0.1f, 0.2f, 0.25f, 0.4f, 0.75f, 4, 0}});
    const std::vector<std::string> s = Superflip_Input_Records(1);
    EXPECT_EQ(s[2], "title  Iron oxide test");
    EXPECT_EQ(s[Find(s, "composition")], "composition   Fe4  O6");
    const std::size_t sym = Find(s, "symmetry");
    ASSERT_LT(sym + 9, s.size());
    EXPECT_EQ(s[sym + 1], "x  y  z" + std::string(41, ' '));
    EXPECT_EQ(s[sym + 9], "endsymmetry");
    EXPECT_EQ(s.back(), "endf");
    EXPECT_EQ(s[s.size() - 2], "fbegin  abc.fou");
    const std::vector<std::string> e = EDMA_Input_Records(1);
    EXPECT_EQ(e[Find(e, "composition")], "composition   Fe4  O6");
    EXPECT_EQ(std::vector<std::string>(e.end() - 10, e.end()), std::vector<std::string>(s.begin() + static_cast<long>(sym),
                                                                                       s.begin() + static_cast<long>(sym) + 10));
    // Without atoms, the commented example; a second call does not keep the first composition.
    Map_Job("P 1", 1, {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f}, {});
    const std::vector<std::string> n = Superflip_Input_Records(1);
    EXPECT_EQ(n[Find(n, "#composition")], "#composition C62 H46 N14 (cell content !)");
}

TEST(ShelxIns, ReadBackByCctbx)
{
    {
        bremtok_test::Work_Dir dir("shelx_fixture_files");
        Shelx_Fixture_Job();
        Write_SHELX_Ins(1);
        EXPECT_EQ(Read_File("abc.ins"), Read_File(std::string(BREMTOK_FIXTURES) + "/shelx_written.ins"));
    }
    // What cctbx read: "cell a b c alpha beta gamma", "group <Hall symbol> <order>" and per atom
    // "atom label x y z occupancy u_iso u11 u22 u33" (u_ij 0 for isotropic atoms).
    std::map<std::string, std::vector<double>> read;
    std::istringstream in(Read_File(std::string(BREMTOK_FIXTURES) + "/shelx_readings.txt"));
    std::string group;
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string kind, name;
        w >> kind;
        if (kind == "group") {
            std::getline(w, group);
            continue;
        }
        if (kind == "atom") w >> name;
        std::vector<double> v;
        for (double x; w >> x;) v.push_back(x);
        read[kind + " " + name] = v;
    }
    const std::vector<double> cell = read["cell "];
    ASSERT_EQ(cell.size(), 6u);
    EXPECT_NEAR(cell[1], 8.0, 1e-4);
    EXPECT_NEAR(cell[4], 100.0, 1e-4);
    EXPECT_NE(group.find(" 8"), std::string::npos) << group;  // the order of C 2/c
    const std::vector<double> c1 = read["atom C1"];
    ASSERT_EQ(c1.size(), 8u);
    EXPECT_NEAR(c1[0], 0.1, 1e-5);
    EXPECT_NEAR(c1[3], 0.5, 1e-5);  // occupancy: site multiplicity 4 over 8
    EXPECT_NEAR(c1[4], 1.0 / (8.0 * M_PI * M_PI), 1e-5);
    // cctbx upper-cases the labels; Fe1 on the 2-fold site 4e with sof 0.5 fills it.
    const std::vector<double> fe = read["atom FE1"];
    ASSERT_EQ(fe.size(), 8u);
    EXPECT_NEAR(fe[3], 1.0, 1e-5);
    // U11 = beta11 / (2 pi^2 a*^2) of the monoclinic cell, as cctbx converts it back.
    const double astar = 1.0 / (9.0 * std::sin(100.0 * M_PI / 180.0));
    EXPECT_NEAR(fe[5], 0.002 / (2.0 * M_PI * M_PI * astar * astar), 1e-5);
    EXPECT_NEAR(fe[6], 0.003 * 64.0 / (2.0 * M_PI * M_PI), 1e-5);
    EXPECT_NEAR(read["atom C2"][3], 1.0, 1e-5);
}
