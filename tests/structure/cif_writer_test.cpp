// The structural-data CIF writer: exact lines, read back through the CIF reader and checked
// against gemmi's reading of the same file (scripts/make_cif_writer_fixture.py).
#include "halvane/structure/cif_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "common/work_dir.h"
#include "read_structure.h"
#include "halvane/crystal/cell_vectors.h"

using namespace halvane;
using namespace halvane::structure_files;
using namespace bremtok_test;
using namespace structure_fixture;

namespace {


// A C-centred monoclinic structure with a shared first site, a negative coordinate and both
// anisotropic kinds.
const std::string Source =
    "CELL 9.1234 5.4321 7.777 90 104.5 90\nSPGR C 2/c\n"
    "ATOM Fe1 Fe 0.1 0.2 0.3 1.5 0.5\n"
    "ATOM Mg1 Mg 0.1 0.2 0.3 1.5 0.5\n"
    "ATOM O1 O -0.15 0.4 0.05 0.0 1.0\n"
    "U_IJ 0.011 0.012 0.013 0.001 0.002 -0.003\n"
    "ATOM O2 O 0.0 0.35 0.25 0.0 0.4\n"
    "BETA 0.003 0.008 0.004 0.0005 0.001 0.0\n";

const std::string Fixtures = BREMTOK_FIXTURES "/";

Structure Source_Structure()
{
    Write_File("s.kvf", Source);
    Structure s = Read_Back("s.kvf", "KVF");
    s.cell.Cell_Lengths_Std = {0.0003f, 0.0f, 0.0012f};
    s.atoms.Atoms[2].X_Std = {0.0013f, 0.0f, 0.0f};
    return s;
}

}  // namespace

TEST(CifWriter, StructuralDataReadsBack)
{
    Work_Dir dir("cif_writer_back");
    const Structure s = Source_Structure();
    Write_Cif_Submission_Form("w.cif", 2, "written", s.cell, s.spg, s.atoms);
    // The committed copy is the file gemmi read for the reference.
    EXPECT_EQ(Read_File("w.cif"), Read_File(Fixtures + "cif_writer_form2.cif"));
    const Structure r = Read_Back("w.cif", "CIF");
    EXPECT_EQ(r.spg.Multiplicity, 8);
    EXPECT_EQ(r.spg.Spg_Number, 15);
    Expect_Same_Structure(s, r, 2e-3f, 1e-3f);
}

// gemmi's reading of the committed file: cell, operators, and per site x, y, z, Uiso, occupancy
// and (anisotropic sites) the six U.
TEST(CifWriter, AgreesWithGemmi)
{
    Work_Dir dir("cif_writer_gemmi");
    const Structure s = Source_Structure();
    Write_Cif_Submission_Form("w.cif", 2, "written", s.cell, s.spg, s.atoms);
    const Structure r = Read_Back("w.cif", "CIF");
    std::istringstream ref(Read_File(Fixtures + "cif_writer_form2_gemmi.txt"));
    std::string key;
    int sites = 0, anisos = 0;
    while (ref >> key) {
        sites += key == "site" ? 1 : 0;
        anisos += key == "aniso" ? 1 : 0;
        if (key == "cell") {
            for (int i = 0; i < 6; ++i) {
                double v = 0;
                ref >> v;
                EXPECT_NEAR(i < 3 ? r.cell.Cell_Lengths[i] : r.cell.Cell_Angles[i - 3], v, 1e-4) << i;
            }
        } else if (key == "ops") {
            int n = 0;
            ref >> n;
            EXPECT_EQ(r.spg.Multiplicity, n);
        } else if (key == "site") {
            std::string label;
            double x, y, z, uiso, occ;
            ref >> label >> x >> y >> z >> uiso >> occ;
            bool found = false;
            for (int n = 0; n < r.atoms.Num_Atoms; ++n) {
                const atoms::Atom_Type& b = r.atoms.Atoms[n];
                if (b.Label.trimmed() != label) continue;
                found = true;
                EXPECT_NEAR(b.X[0], x, 1e-5);
                EXPECT_NEAR(b.X[1], y, 1e-5);
                EXPECT_NEAR(b.X[2], z, 1e-5);
                // The reader holds Biso and the occupancy weighted by multiplicity over the group's.
                // Isotropic sites: anisotropic ones are compared by their U below.
                if (b.Thermal_Kind.value == "isotr") {
                    EXPECT_NEAR(b.Biso, uiso * 78.95683520871486, 1e-3) << label;
                }
                EXPECT_NEAR(b.Occ, occ * b.Mult / r.spg.Multiplicity, 1e-5) << label;
            }
            EXPECT_TRUE(found) << label;
        } else if (key == "aniso") {
            std::string label;
            double u[6];
            ref >> label;
            for (double& v : u) ref >> v;
            bool found = false;
            for (int n = 0; n < r.atoms.Num_Atoms; ++n) {
                const atoms::Atom_Type& b = r.atoms.Atoms[n];
                if (b.Label.trimmed() != label) continue;
                found = true;
                ASSERT_EQ(b.U_Kind.value, "beta");
                const auto ours = cells::Convert_Beta_To_U(b.U, r.cell);
                for (int k = 0; k < 6; ++k) EXPECT_NEAR(ours[k], u[k], 1e-5) << label << " " << k;
            }
            EXPECT_TRUE(found) << label;
        }
    }
    EXPECT_EQ(sites, 4);
    EXPECT_EQ(anisos, 2);
}

TEST(CifWriter, LinesOfTheForm)
{
    Work_Dir dir("cif_writer_lines");
    Structure s = Source_Structure();
    Write_Cif_Submission_Form("w.cif", 2, "  ", s.cell, s.spg, s.atoms);
    const auto lines = Lines_Of(Read_File("w.cif"));
    EXPECT_EQ(lines[4], "data_?");
    Write_Cif_Submission_Form("w.cif", 2, " name ", s.cell, s.spg, s.atoms);
    const auto named = Lines_Of(Read_File("w.cif"));
    EXPECT_EQ(named[4], "data_ name");
    bool cell_a = false, volume = false;
    for (const auto& l : named) {
        if (l.rfind("_cell_length_a", 0) == 0) cell_a = (l == "_cell_length_a" + std::string(23, ' ') + "9.1234(3)");
        if (l.rfind("_cell_volume", 0) == 0) volume = l.size() == 45 && l[31] == ' ';
    }
    EXPECT_TRUE(cell_a);
    EXPECT_TRUE(volume);
    // Isotropic atoms only: the file ends with the last atom-site row.
    for (auto& a : s.atoms.Atoms) a.Thermal_Kind = "isotr";
    Write_Cif_Submission_Form("w.cif", 2, "x", s.cell, s.spg, s.atoms);
    const auto iso = Lines_Of(Read_File("w.cif"));
    EXPECT_EQ(iso.back().substr(0, 4), " O2 ");
    // Negative coordinates get one blank, others two; Biso 1.5 is U 0.01900 without brackets.
    EXPECT_NE(iso[iso.size() - 2].find(" O1 -0.1500(13)  0.40000  0.05000"), std::string::npos) << iso[iso.size() - 2];
    EXPECT_NE(iso[iso.size() - 4].find(" 0.01900  0.50000 Uiso Fe  "), std::string::npos) << iso[iso.size() - 4];
}

TEST(CifWriter, PowderProfileSkeleton)
{
    Work_Dir dir("cif_writer_profile");
    Write_File("p.cif", std::string(5000, 'x') + "\n");
    Write_Cif_Powder_Profile("p.cif", 1);
    // The committed copy is the file gemmi parsed (its profile loop is in the reference).
    EXPECT_EQ(Read_File("p.cif"), Read_File(Fixtures + "cif_writer_profile.cif"));
    auto lines = Lines_Of(Read_File("p.cif"));
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[2], "_pd_block_id" + std::string(9, ' ') + "1");
    EXPECT_EQ(lines[6].size(), 47u);
    EXPECT_EQ(lines[6].substr(38), "# one of ");
    for (int i = 14; i < 17; ++i) EXPECT_EQ(lines[i].size(), 78u) << i;
    EXPECT_EQ(lines[17].size(), 35u);
    const struct {
        int block;
        std::string line;
    } cases[] = {{0, "_pd_block_id      ?"}, {12, "_pd_block_id" + std::string(8, ' ') + "12"},
                 {1000, "_pd_block_id       ***"}, {-100, "_pd_block_id       ***"}};
    for (const auto& c : cases) {
        Write_Cif_Powder_Profile("p.cif", c.block);
        lines = Lines_Of(Read_File("p.cif"));
        EXPECT_EQ(lines[2], c.line) << c.block;
    }
}

TEST(CifWriter, GemmiReadsTheProfileLoop)
{
    std::istringstream ref(Read_File(Fixtures + "cif_writer_form2_gemmi.txt"));
    std::string key;
    int items = 0;
    while (ref >> key)
        if (key == "profile_loop") ref >> items;
    EXPECT_EQ(items, 7);
}

TEST(CifWriter, FailedOpenLeavesNoFile)
{
    Work_Dir dir("cif_writer_fail");
    const Structure s = Source_Structure();
    Write_Cif_Submission_Form("missing_dir/w.cif", 2, "x", s.cell, s.spg, s.atoms);
    EXPECT_FALSE(std::filesystem::exists("missing_dir/w.cif"));
    // The submission templates are refused, and an existing file stays as it was.
    Write_File("t.cif", "kept\n");
    Write_Cif_Submission_Form("t.cif", 0, "x", s.cell, s.spg, s.atoms);
    EXPECT_EQ(Read_File("t.cif"), "kept\n");
}
