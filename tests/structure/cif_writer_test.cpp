// The structural-data CIF writer: exact lines, read back through the CIF reader and checked
// against gemmi's reading of the same file (scripts/make_cif_writer_fixture.py).
#include "halvane/structure/cif_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <sstream>

#include "common/work_dir.h"
#include "read_structure.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/structure_blocks.h"

using namespace halvane;
using namespace halvane::structure_files;
using namespace bremtok_test;
using namespace read_back_fixture;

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
    // The submission templates too: nothing is left where the file cannot be made.
    Write_Cif_Submission_Form("missing_dir/t.cif", 0, "x", s.cell, s.spg, s.atoms);
    EXPECT_FALSE(std::filesystem::exists("missing_dir/t.cif"));
}

namespace {

// The structure block of a written submission form, read through our reader from its lines.
Structure Structure_Block(const std::string& file)
{
    Structure_Blocks blocks;
    Get_Cif_Data_Blocks(file, blocks);
    EXPECT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_EQ(blocks.N_Blocks, 1);  // data_global is no structure block
    const auto all = Lines_Of(Read_File(file));
    File_Lines_Type given;
    if (blocks.N_Blocks < 1) return {};
    for (int k = blocks.Lines[0][0]; k <= blocks.Lines[0][1]; ++k)
        given.Lines.push_back(text::Pad(all[static_cast<std::size_t>(k - 1)], 256));
    given.Num_Lines = static_cast<int>(given.Lines.size());
    Structure r;
    Read_Structure_File("block.cif", r.cell, r.spg, r.atoms, "CIF", std::nullopt, nullptr, &given);
    EXPECT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    return r;
}

}  // namespace

TEST(CifWriter, SubmissionFormsReadBack)
{
    Work_Dir dir("cif_writer_forms_" + std::to_string(getpid()));
    const Structure s = Source_Structure();
    for (int form : {0, 1}) {
        const std::string name = "form" + std::to_string(form) + ".cif";
        Write_Cif_Submission_Form(name, form, "written", s.cell, s.spg, s.atoms);
        // The committed copies are the files gemmi read for the reference.
        EXPECT_EQ(Read_File(name), Read_File(Fixtures + "cif_writer_" + name)) << form;
        const Structure r = Structure_Block(name);
        EXPECT_EQ(r.spg.Spg_Number, 15) << form;
        Expect_Same_Structure(s, r, 2e-3f, 1e-3f);
    }
}

TEST(CifWriter, SubmissionFormLines)
{
    Work_Dir dir("cif_writer_form_lines_" + std::to_string(getpid()));
    const Structure s = Source_Structure();
    auto lines_of = [&](int form) {
        Write_Cif_Submission_Form("f.cif", form, "", s.cell, s.spg, s.atoms);
        return Lines_Of(Read_File("f.cif"));
    };
    auto index = [](const std::vector<std::string>& v, const std::string& l) {
        const auto it = std::find(v.begin(), v.end(), l);
        return it == v.end() ? -1 : static_cast<int>(it - v.begin());
    };
    const auto f0 = lines_of(0), f1 = lines_of(1), fm = lines_of(-3), f2 = lines_of(2), f7 = lines_of(7);
    EXPECT_EQ(f0[0], std::string(78, '#'));
    EXPECT_EQ(f0[1], "###    CIF submission form for molecular structure report (Acta Cryst. C)  ###");
    EXPECT_EQ(f0[5], "data_global");
    EXPECT_EQ(f1[1], "data_global");
    // Every code above 2 is the structural-data form without its section-6 heading.
    std::vector<std::string> f2_bare = f2;
    f2_bare.erase(std::find(f2_bare.begin(), f2_bare.end(), "# 6. CRYSTAL DATA"));
    EXPECT_EQ(f7, f2_bare);
    EXPECT_GE(index(f0, "# 6. CRYSTAL DATA"), 0);
    EXPECT_GE(index(f1, "# 6. POWDER SPECIMEN AND CRYSTAL DATA"), 0);
    EXPECT_LT(index(fm, "# 6. CRYSTAL DATA"), 0);
    EXPECT_LT(index(fm, "# 6. POWDER SPECIMEN AND CRYSTAL DATA"), 0);
    // The items of each form, with "?" in column 38 or 35.
    EXPECT_GE(index(f0, "_exptl_crystal_F_000" + std::string(17, ' ') + "?"), 0);
    EXPECT_LT(index(f1, "_exptl_crystal_F_000" + std::string(17, ' ') + "?"), 0);
    EXPECT_GE(index(f1, "_pd_prep_temperature" + std::string(14, ' ') + "?"), 0);
    EXPECT_GE(index(f0, "_chemical_formula_sum" + std::string(13, ' ') + "?"), 0);
    EXPECT_GE(index(f0, "_reflns_number_gt" + std::string(20, ' ') + "?  # Not in version 2.0.1"), 0);
    EXPECT_LT(index(fm, "_reflns_number_total" + std::string(17, ' ') + "?"), 0);
    EXPECT_GE(index(fm, "_refine_ls_number_reflns" + std::string(13, ' ') + "?"), 0);
    EXPECT_GE(index(f0, "#" + std::string(78, '=')), 0);
    EXPECT_GE(index(f1, "data_?"), 0);
    // The structure's own lines are those of the structural-data form.
    const int a0 = index(f0, "_symmetry_cell_setting               ?"), a2 = index(f2, "_symmetry_cell_setting               ?");
    ASSERT_GE(a0, 0);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(f0[static_cast<std::size_t>(a0 + k)], f2[static_cast<std::size_t>(a2 + k)]) << k;
    // Both templates end with the character-set lines.
    for (const auto* f : {&f0, &f1, &fm}) {
        EXPECT_EQ(f->back(), "# !@#$%^&*()_+{}:\"~<>?|\\-=[];'`,./ ");
        EXPECT_EQ(f->back().size(), 35u);
    }
}

// gemmi's reading of the committed submission forms: both blocks by name, every item of each
// block (data items and loop tags) against the item lines of our file, and the structure
// block's cell and sites against our reading of it.
TEST(CifWriter, SubmissionFormsAgreeWithGemmi)
{
    Work_Dir dir("cif_writer_forms_gemmi_" + std::to_string(getpid()));
    std::istringstream ref(Read_File(Fixtures + "cif_writer_forms_gemmi.txt"));
    std::string form, key;
    int checked = 0;
    while (ref >> form >> key) {
        const std::string file = Fixtures + "cif_writer_" + form + ".cif";
        const auto lines = Lines_Of(Read_File(file));
        Structure_Blocks blocks;
        Get_Cif_Data_Blocks(file, blocks);
        if (key == "blocks") {
            std::string first, second;
            ref >> first >> second;
            EXPECT_EQ(first, "global") << form;
            ASSERT_EQ(blocks.N_Blocks, 1) << form;
            EXPECT_EQ(blocks.Names[0], second) << form;
        } else if (key == "items") {
            std::string block;
            int n = 0;
            ref >> block >> n;
            // Our item lines: every line that begins, after blanks, with "_".
            int first = 1, last = blocks.Lines[0][0] - 1;
            if (block != "global") first = blocks.Lines[0][0], last = blocks.Lines[0][1];
            int ours = 0;
            for (int k = first; k <= last; ++k) {
                const std::string l = text::Adjust_Left(lines[static_cast<std::size_t>(k - 1)]);
                ours += !l.empty() && l[0] == '_';
            }
            EXPECT_EQ(ours, n) << form << " " << block;
            ++checked;
        } else if (key == "cell") {
            const Structure r = Structure_Block(file);
            for (int i = 0; i < 6; ++i) {
                double v = 0;
                ref >> v;
                EXPECT_NEAR(i < 3 ? r.cell.Cell_Lengths[i] : r.cell.Cell_Angles[i - 3], v, 1e-4) << form << i;
            }
        } else if (key == "site") {
            const Structure r = Structure_Block(file);
            std::string label;
            double x, y, z, occ;
            ref >> label >> x >> y >> z >> occ;
            bool found = false;
            for (int n = 0; n < r.atoms.Num_Atoms; ++n) {
                const atoms::Atom_Type& b = r.atoms.Atoms[static_cast<std::size_t>(n)];
                if (b.Label.trimmed() != label) continue;
                found = true;
                EXPECT_NEAR(b.X[0], x, 1e-5);
                EXPECT_NEAR(b.X[1], y, 1e-5);
                EXPECT_NEAR(b.X[2], z, 1e-5);
                EXPECT_NEAR(b.Occ, occ * b.Mult / r.spg.Multiplicity, 1e-5) << label;
            }
            EXPECT_TRUE(found) << form << " " << label;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 12);  // two forms: items of both blocks and four sites each
}
