// The atom-coordinate file: every image of an atom over the operators, the orbit it covers
// against cctbx's site multiplicities (fixture from scripts/make_atom_file_orbits.py), the
// numbered labels and the magnetic lines.
#include "refinement/engine/output/atom_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"

using namespace bremtok::engine;

namespace {

// Phase 1 of a fresh job: group, cell and one atom at x.
Job_Model& Atom_Job(const std::string& symbol, std::array<Real, 6> cell, std::array<Real, 3> x, Integer jdi,
                    const std::string& label = "Fe1")
{
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "abc";
    m.Flags.Nph = 1;
    m.Phases.Spg_Symbol(1) = symbol;
    halvane::symmetry::Set_SpaceGroup(symbol, m.Phases.Spg(1));
    m.Phases.Cen(1) = m.Phases.Spg(1).Centring_Kind == 2 ? 2 : 1;
    halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, m.Phases.Phase_Cell(1));
    m.Phases.Jdi(1) = jdi;
    m.Phases.Nat(1) = 1;
    m.Atoms.Atom(1) = label;
    m.Atoms.Typ(1) = "FE";
    for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(1, 1 + c) = x[static_cast<std::size_t>(c)];
    m.Atoms.Atom_Par(1, 4) = 0.5f;
    return m;
}

// The positions of the ordinary lines (after the three header lines).
std::vector<std::array<double, 3>> Positions(const std::vector<std::string>& r)
{
    std::vector<std::array<double, 3>> p;
    for (std::size_t i = 3; i < r.size(); ++i) {
        std::istringstream w(r[i].substr(9));
        std::array<double, 3> x{};
        w >> x[0] >> x[1] >> x[2];
        p.push_back(x);
    }
    return p;
}

std::size_t Distinct_In_Cell(const std::vector<std::array<double, 3>>& p)
{
    std::set<std::tuple<long, long, long>> seen;
    for (const auto& x : p) {
        long k[3];
        for (int c = 0; c < 3; ++c) {
            double f = x[static_cast<std::size_t>(c)] - std::floor(x[static_cast<std::size_t>(c)]);
            k[c] = std::lround(f * 1000.0) % 1000;
        }
        seen.insert({k[0], k[1], k[2]});
    }
    return seen.size();
}

}  // namespace

TEST(AtomFile, ImagesCoverTheOrbitOfCctbx)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/atom_file_orbits.txt");
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t bar = line.find('|');
        const std::string symbol = line.substr(0, bar - 1);
        std::istringstream w(line.substr(bar + 1));
        std::array<Real, 3> x{};
        std::size_t multiplicity = 0;
        w >> x[0] >> x[1] >> x[2] >> multiplicity;
        const bool hexagonal = symbol.find("63") != std::string::npos;
        Atom_Job(symbol, {5.0f, 5.0f, hexagonal ? 8.0f : 5.0f, 90.0f, 90.0f, hexagonal ? 120.0f : 90.0f}, x, 2);
        const std::vector<std::string> r = Atom_File_Records(1, 0);
        ASSERT_GE(r.size(), 4u);
        EXPECT_EQ(Distinct_In_Cell(Positions(r)), multiplicity) << line;
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

TEST(AtomFile, HeaderLabelsAndRawImages)
{
    Atom_Job("P m -3 m", {5.0f, 5.0f, 5.0f, 90.0f, 90.0f, 90.0f}, {0.1f, 0.2f, 0.3f}, 1);
    const std::vector<std::string> r = Atom_File_Records(1, 0);
    EXPECT_EQ(r[0], "TITLE  Atom coordinates of phase no:  1");
    EXPECT_EQ(r[1], "CELL    5.000000   5.000000   5.000000  90.000000  90.000000  90.000000");
    EXPECT_EQ(r[2], "SPGR P m -3 m            ");
    // Jdi 1: the 24 reduced operators; labels with all their digits, the raw image unreduced.
    ASSERT_EQ(r.size(), 27u);
    // A blank before every coordinate, so that negative ones stand apart.
    EXPECT_EQ(r[3], "Fe1_1     0.10000  0.20000  0.30000");
    EXPECT_EQ(r[12].substr(0, 8), "Fe1_10  ");
    EXPECT_NE(r[4].find("-0."), std::string::npos) << r[4];
    // A 6-character label with a 3-digit number shows its first 8 characters.
    Atom_Job("F m -3 m", {5.6f, 5.6f, 5.6f, 90.0f, 90.0f, 90.0f}, {0.11f, 0.22f, 0.33f}, 2, "Abcdef");
    const std::vector<std::string> f = Atom_File_Records(1, 0);
    ASSERT_EQ(f.size(), 3u + 192u);
    EXPECT_EQ(f.back().substr(0, 9), "Abcdef_1 ");
}

TEST(AtomFile, MagneticLinesWithRotatedMoments)
{
    Job_Model& m = Atom_Job("P -1", {5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f}, {-0.3f, 0.2f, 0.1f}, 1);
    m.Phases.Jbt(1) = 1;
    m.Phases.Nvk(1) = 1;
    m.Phases.Kvec(1, 1, 1) = 0.5f;
    m.Atoms.Mag_Vector_Used(1, 1) = 1;
    m.Atoms.Mag(1) = 1;
    m.Atoms.N_t(1) = 1;
    m.Atoms.Atom_Par(1, 8) = 3.0f;
    m.Phases.Mag_Rot_Index(1, 1, 1) = 1;  // the identity: the moment as given
    const Integer saved = m.Phases.Spg(1).Multiplicity;
    const std::vector<std::string> r = Atom_File_Records(1, 0);
    EXPECT_EQ(r[3], "JBTV   1");
    EXPECT_EQ(r[4], "VECK   1");
    EXPECT_EQ(r[5], "Vk_1   0.50000  0.00000  0.00000     MAG           ");
    // One reduced operator of P -1 rebuilt with the inversion: two images, four lines each.
    ASSERT_EQ(r.size(), 6u + 8u);
    EXPECT_EQ(r[6].substr(0, 20), "Fe1    FE    1  0  0");
    // x = -0.3 is written 0.7 (one cell added), its moment phase 1 x 0.5.
    EXPECT_NE(r[6].find(" 0.70000"), std::string::npos) << r[6];
    EXPECT_EQ(r[8].substr(r[8].size() - 8), " 0.50000");
    EXPECT_NE(r[6].find("   3.000"), std::string::npos) << r[6];
    // The inverted image takes the code of its operator, on a copy: the phase is left as read.
    EXPECT_EQ(r[10].substr(r[10].size() - 24), "   0.000   0.000   3.000");
    EXPECT_EQ(m.Phases.Spg(1).Multiplicity, saved);
    EXPECT_EQ(m.Phases.Mag_Rot_Index(1, 1, 2), 0);
    // Code 0 gives zero moments.
    m.Phases.Mag_Rot_Index(1, 1, 1) = 0;
    const std::vector<std::string> z = Atom_File_Records(1, 0);
    EXPECT_EQ(z[6].substr(z[6].size() - 24), "   0.000   0.000   0.000");
}
