// The files a run writes for other programs, read back: the structure CIF of the shipped PbSO4
// example by the library's CIF reader, against gemmi's reading of the CIF the same job wrote
// and that is committed (fixture from scripts/make_chain_fixtures.py); the magnetic CIF of a
// phase on a magnetic space group (an antiferromagnet in P_c-1, tests/chains/fixtures/mnx_calc.pcr)
// by the library's magnetic CIF reader, against the control file's cell, sites and moment; each
// VESTA file imports its CIF by a name that is there.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "chains/chain_run.h"
#include "common/fixture_lines.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"
#include "halvane/structure/structure_file_dispatch.h"

namespace {

using namespace bremtok_test;
using namespace bremtok_test::chains;

// The file a VESTA project imports its structure from.
std::string Vesta_Import(const std::string& vesta_file)
{
    const auto vesta = Lines_Of(Read_File(vesta_file));
    for (std::size_t at = 0; at + 1 < vesta.size(); ++at)
        if (vesta[at] == "IMPORT_STRUCTURE") return vesta[at + 1];
    return "";
}

struct Gemmi_Atom {
    std::string element;
    double x[3]{}, occ = 0;
};

TEST(RunFilesReadBack, ExampleCifReadsAsGemmiReadsTheCommittedOne)
{
    Work_Dir dir("chain_read_back_" + std::to_string(::getpid()));
    const Process_Result run = Refine_PbSO4_Example();
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    double cell[6]{};
    std::map<std::string, Gemmi_Atom> gemmi;
    for (const std::string& line : Fixture_Lines("pbso4_refined_gemmi.txt")) {
        const auto w = Words(line);
        if (w[0] == "CELL")
            for (int i = 0; i < 6; ++i) cell[i] = std::stod(w[static_cast<std::size_t>(i + 1)]);
        if (w[0] == "ATOM") gemmi[w[1]] = {w[2], {std::stod(w[3]), std::stod(w[4]), std::stod(w[5])}, std::stod(w[6])};
    }
    Expect_Cases(gemmi, 5, "pbso4_refined_gemmi.txt");

    namespace sf = halvane::structure_files;
    halvane::cells::Cell_Type c;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    sf::Read_Structure_File("pbso4.cif", c, spg, atoms, "cif", 1);
    ASSERT_EQ(atoms.Num_Atoms, 5);
    EXPECT_EQ(spg.Multiplicity, 8);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(c.Cell_Lengths[static_cast<std::size_t>(i)], cell[i], 1e-5);
        EXPECT_NEAR(c.Cell_Angles[static_cast<std::size_t>(i)], cell[i + 3], 1e-4);
    }
    for (int i = 0; i < atoms.Num_Atoms; ++i) {
        const auto& a = atoms.Atoms[static_cast<std::size_t>(i)];
        const std::string label(a.Label.trimmed());
        SCOPED_TRACE(label);
        ASSERT_TRUE(gemmi.count(label));
        const Gemmi_Atom& g = gemmi[label];
        EXPECT_EQ(std::string(a.Chem_Symbol.trimmed()), g.element);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.X[static_cast<std::size_t>(k)], g.x[k], 1e-5);
        // The reader holds the occupancy times the site's share of the general position.
        ASSERT_GT(a.Mult, 0);
        EXPECT_NEAR(a.Occ * static_cast<double>(spg.Multiplicity) / a.Mult, g.occ, 1e-5);
    }

    EXPECT_EQ(Vesta_Import("pbso4.vesta"), "pbso4.cif");
}

TEST(RunFilesReadBack, MagneticGroupPhaseCifReadsAsTheControlFileGaveIt)
{
    Work_Dir dir("chain_read_back_mcif_" + std::to_string(::getpid()));
    Write_File("mnx.pcr", Read_File(Fixture_Path("mnx_calc.pcr")));
    const Process_Result run = Run_Program(BREMTOK_BRK2K, {"mnx"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Vesta_Import("mnx1.vesta"), "mnx1.mcif");

    namespace mag = halvane::magnetic;
    halvane::cells::Cell_Type cell;
    mag::Magnetic_Space_Group_Type g;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    mag::Read_Magnetic_Cif("mnx1.mcif", cell, g, atoms);
    ASSERT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    const float lengths[3] = {4.0f, 4.4f, 7.6f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(cell.Cell_Lengths[i], lengths[i], 1e-5f);
        EXPECT_NEAR(cell.Cell_Angles[i], 90.0f, 1e-4f);
    }
    // P_c-1: 1 and -1, each also with the anti-translation c/2 that reverses the moments.
    EXPECT_EQ(g.BNS_Symbol.trimmed(), "P_c-1");
    EXPECT_EQ(g.Multiplicity, 4);
    ASSERT_EQ(g.Num_Anti_Centring, 1);
    EXPECT_NEAR(g.Anti_Centring_Vectors[0][2], 0.5f, 1e-6f);
    struct Site {
        const char* label;
        std::array<float, 3> x, moment;
    };
    const Site sites[] = {{"Mn", {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 3.0f}}, {"O", {0.5f, 0.5f, 0.25f}, {0.0f, 0.0f, 0.0f}}};
    ASSERT_EQ(atoms.Num_Atoms, 2);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& a = atoms.Atoms[i];
        SCOPED_TRACE(sites[i].label);
        EXPECT_EQ(a.Label.trimmed(), sites[i].label);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(a.X[k], sites[i].x[k], 1e-5f);
        // Each site is half of the general position: the control file's 0.5 is a full site.
        ASSERT_GT(a.Mult, 0);
        EXPECT_NEAR(a.Occ * static_cast<float>(g.Multiplicity) / static_cast<float>(a.Mult), 1.0f, 1e-5f);
        if (i == 0) {
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(a.SkR[0][k], sites[i].moment[k], 1e-5f);
        }
    }
}

}  // namespace
