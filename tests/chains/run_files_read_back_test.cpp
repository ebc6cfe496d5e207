// The files a run of the shipped PbSO4 example writes for other programs, read back: the
// structure CIF by the library's CIF reader, against gemmi's reading of the CIF the same job
// wrote and that is committed (fixture from scripts/make_chain_fixtures.py); the VESTA file
// imports that CIF by a name that is there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "chains/chain_run.h"
#include "common/fixture_lines.h"
#include "halvane/structure/structure_file_dispatch.h"

namespace {

using namespace bremtok_test;
using namespace bremtok_test::chains;

struct Gemmi_Atom {
    std::string element;
    double x[3]{}, occ = 0;
};

TEST(RunFilesReadBack, ExampleCifReadsAsGemmiReadsTheCommittedOne)
{
    Work_Dir dir("chain_read_back_" + std::to_string(::getpid()));
    Copy_In("examples/pbso4/pbso4.dat");
    Copy_In("examples/pbso4/pbso4.pcr");
    const Process_Result run = Run_Program(BREMTOK_BRK2K, {"pbso4"});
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

    // The VESTA file imports the structure CIF of this run by its name in the run's directory.
    const auto vesta = Lines_Of(Read_File("pbso4.vesta"));
    std::size_t at = 0;
    while (at < vesta.size() && vesta[at] != "IMPORT_STRUCTURE") ++at;
    ASSERT_LT(at + 1, vesta.size());
    EXPECT_EQ(vesta[at + 1], "pbso4.cif");
}

}  // namespace
