// The structure-report, powder-profile and magnetic CIF files of the end of a run: the fixed
// columns and value(su) texts of the template, valid block names and loops, and the files read
// back by the library's CIF reader.
#include "refinement/engine/output/structure_cif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/output/cif_rows.h"
#include "refinement/engine/output/magnetic_cif.h"
#include "refinement/engine/output/profile_cif.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

namespace {

// One atom as Set_Phase stores it: occ is the raw occupation number, which includes the site
// multiplicity; mult is the number of equivalent positions; species indexes the job's Species_Name
// table. The tests use n_t 0 for an isotropic atom and 2 for one with betas.
struct Site {
    std::string label, typ;
    Real x, y, z, b, occ;
    Integer n_t, mult, species;
};

Job_Model& Cif_Job()
{
    // The old arrays are released first, so a test can build a job more than once, as the magnetic
    // test does. The dimensions must be set before Allocate_Job_Arrays sizes the new ones.
    Deallocate_Job_Arrays();
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = 8;
    m.Dimensions.MaxREFLX = 4;
    m.Dimensions.MaxPARAM = 12;
    m.Flags.N_Patterns = 1;
    m.Flags.Pattern_Flag(1) = 1;
    Allocate_Job_Arrays();
    m.Flags.Title = "Lead sulphate and magnesium";
    m.Flags.Rpa = -1;
    // Name 0 is the code of the job and name 1 that of the pattern. They differ so that the tests
    // can tell which one a file or block is named after.
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Data_File_Name(1) = "pat1";
    m.Patterns.Lambda1(1) = 1.594f;
    m.Patterns.Thmin(1) = 10.0f;
    m.Patterns.Step(1) = 0.05f;
    m.Patterns.Thmax(1) = 155.0f;
    m.Patterns.NPTS(1) = 8;  // the points the arrays hold (MaxPOINT)
    // This is the zero shift of the pattern; the profile writer subtracts it, so a point at 10.00
    // is written as 9.98.
    m.Globals.Pattern_Par(1, 1) = 0.02f;
    return m;
}

// Phase ph with its group, cell, Laue class and sites, after the atoms of the phases before it.
void Set_Phase(Integer ph, const std::string& name, const std::string& group, std::array<Real, 6> cell,
               Integer laue, const std::vector<Site>& sites, Integer jtyp = 1)
{
    // Phases must be set in ascending order, because the atom offset is summed from the Nat of the
    // earlier phases. The site list must not be empty, since its first entry fixes the occupancy
    // scale.
    Job_Model& m = Job();
    m.Flags.Nph = std::max(m.Flags.Nph, ph);
    m.Phases.Phase_Name(ph) = name;
    halvane::symmetry::Set_SpaceGroup(group, m.Phases.Spg(ph));
    halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, m.Phases.Phase_Cell(ph));
    for (int k = 1; k <= 6; ++k) m.Phase_Params.Cell_Pattern(k, ph, 1) = cell[static_cast<std::size_t>(k - 1)];
    m.Phases.Laue(ph) = laue;
    m.Phases.Jtyp(ph, 1) = jtyp;
    m.Phases.Nat(ph) = static_cast<Integer>(sites.size());
    // Atoms of all phases share one list: with three sites in phase 1, phase 2 starts at atom 4.
    Integer off = 0;
    for (Integer q = 1; q < ph; ++q) off += m.Phases.Nat(q);
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const Integer a = off + static_cast<Integer>(i) + 1;
        const Site& s = sites[i];
        m.Atoms.Atom(a) = s.label;
        m.Atoms.Typ(a) = s.typ;
        m.Atoms.Atom_Par(a, 1) = s.x;
        m.Atoms.Atom_Par(a, 2) = s.y;
        m.Atoms.Atom_Par(a, 3) = s.z;
        m.Atoms.Atom_Par(a, 4) = s.b;
        m.Atoms.Atom_Par(a, 5) = s.occ;
        m.Atoms.N_t(a) = s.n_t;
        m.Atoms.Atom_Mult(a) = s.mult;
        m.Scattering.Atom_Species(a, 1) = s.species;
    }
    const Site& first = sites.front();
    // Scales occupancies so that the first site counts as full when occ matches its multiplicity.
    // For PbSO4 this is 0.5 x 8 / 4 = 1, for Mg 1 x 24 / 2 = 12. A site's occupancy is then occ x
    // group multiplicity / (mult x this factor).
    m.Phases.Occ_Factor(ph) = first.occ * static_cast<Real>(m.Phases.Spg(ph).Multiplicity) / static_cast<Real>(first.mult);
}

// Fills only the value and deviation of a refined parameter. It takes effect for an atom or cell
// entry once the matching Par_Number array holds the same number, which must lie between 1 and
// MaxPARAM.
void Refine(Integer number, Real value, Real sigma)
{
    Job().Refined.VALX(number) = value;
    Job().Refined.SVALX(number) = sigma;
}

// Two phases: orthorhombic PbSO4 with a refined cell and refined sites, hexagonal Mg (its name
// holds a blank) with a refined a; both hold an O atom.
void Two_Phase_Job()
{
    Job_Model& m = Cif_Job();
    m.Scattering.Species_Name(1, 1) = "PB";
    m.Scattering.Scatt_Real(1, 1) = 9.405f;
    m.Scattering.Species_Name(2, 1) = "O";
    m.Scattering.Scatt_Real(2, 1) = 5.803f;
    m.Scattering.Species_Name(3, 1) = "MG";
    m.Scattering.Scatt_Real(3, 1) = 5.375f;
    Set_Phase(1, "PbSO4", "P n m a", {8.48f, 5.398f, 6.959f, 90.0f, 90.0f, 90.0f}, 3,
              {{"Pb", "PB", 0.1879f, 0.25f, 0.1674f, 1.2f, 0.5f, 0, 4, 1},
               {"O1", "O", -0.1234f, 0.25f, 0.5955f, 0.5f, 0.25f, 0, 2, 2},
               {"O2", "O", 0.0811f, 0.0272f, 0.8086f, 1.4f, 1.0f, 4, 8, 2}});
    m.Atoms.Atom_Par_Number(1, 1) = 1;
    Refine(1, 0.2512f, 0.0003f);
    // The coordinate given in the site list is replaced, so that the model and the refined value
    // agree.
    m.Atoms.Atom_Par(1, 1) = 0.2512f;
    m.Atoms.Atom_Par_Number(2, 1) = 2;
    Refine(2, -0.1234f, 0.0012f);
    // Slot 6 belongs to the a axis. The refined 8.4802 differs from the 8.48 held in the cell, so
    // a test can see which of the two is written.
    m.Phase_Params.Phase_Par_Number(1, 6, 1) = 4;
    Refine(4, 8.4802f, 0.0004f);
    m.Phases.Cell_Volume(1, 1) = 318.55f;
    // A variance, not a deviation: its root 0.03 gives the text 318.55(3).
    m.Phases.Cell_Volume_Variance(1, 1) = 0.0009f;
    Set_Phase(2, "Mg hcp", "P 63/m m c", {3.2094f, 3.2094f, 5.2108f, 90.0f, 90.0f, 120.0f}, 12,
              {{"Mg", "MG", 0.3333333f, 0.6666667f, 0.25f, 0.8f, 1.0f, 0, 2, 3},
               {"O", "O", 0.0f, 0.0f, 0.0f, 0.8f, 0.1f, 0, 2, 2}});
    m.Phase_Params.Phase_Par_Number(2, 6, 1) = 3;
    // Slot 11 belongs to gamma. It gets a refined number and deviation although the hexagonal
    // lattice fixes the angle, which tests that no su is written for it.
    m.Phase_Params.Phase_Par_Number(2, 11, 1) = 5;
    Refine(3, 3.2094f, 0.0003f);
    Refine(5, 120.0f, 0.01f);
}

// Returns the index of the first line at or after from that begins with start, or lines.size() if
// there is none. That result is no valid index, so callers compare it with size() when a line may
// be missing.
std::size_t Find(const std::vector<std::string>& lines, const std::string& start, std::size_t from = 0)
{
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0) return i;
    return lines.size();
}

// A data name of a loop header (its first non-blank character "_").
bool text_begins_name(const std::string& l)
{
    // A blank line gives npos and counts as no data name, which ends a loop header.
    const std::size_t f = l.find_first_not_of(' ');
    return f != std::string::npos && l[f] == '_';
}

// Names the directory after the running test, so tests don't share files. It works only inside a
// test, as current_test_info() is null elsewhere.
std::string Work_Name() { return std::string("cif_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

}  // namespace

TEST(StructureCif, TemplateColumnsAndValueTexts)
{
    Two_Phase_Job();
    // The first argument is the number of phases to write and the second the pattern.
    const std::vector<std::string> r = Structure_CIF_Records(2, 1);
    ASSERT_GE(r.size(), 10u);
    EXPECT_EQ(r[0], std::string(78, '#'));
    ASSERT_EQ(r[1].size(), 78u);
    EXPECT_EQ(r[1].substr(75), "###");
    EXPECT_EQ(r[1].rfind("###      Bremtok-generated CIF output file  (version: May 2016)", 0), 0u);
    // Placeholders in column 38, chemical ones in 35.
    const std::string& journal = r[Find(r, "_journal_date_recd_electronic")];
    EXPECT_EQ(journal.find('?'), 37u);
    EXPECT_EQ(r[Find(r, "_chemical_formula_sum")].find('?'), 34u);
    EXPECT_EQ(r[Find(r, "; '")], "; 'Lead sulphate and magnesium'");
    // Refined a with its su; the others as held with five decimals.
    EXPECT_EQ(r[Find(r, "_cell_length_a")], "_cell_length_a                       8.4802(4)");
    EXPECT_EQ(r[Find(r, "_cell_length_b")].substr(37), "5.39800");
    // Without a refined number a cell length keeps five decimals, while the volume takes its su
    // from the variance.
    EXPECT_EQ(r[Find(r, "_cell_volume")].substr(37), "318.55(3)");
    // The sites: refined x with two blanks before a positive text and one before a negative.
    const std::size_t pb = Find(r, " Pb    ");
    ASSERT_LT(pb, r.size());
    // The su counts units of the last digit: 0.2512 with 0.0003 is 0.2512(3), and -0.1234 with
    // 0.0012 is -0.1234(12).
    EXPECT_EQ(r[pb].substr(0, 18), " Pb      0.2512(3)");
    const std::size_t o1 = Find(r, " O1    ");
    EXPECT_EQ(r[o1].substr(0, 19), " O1     -0.1234(12)");
    // B is converted to U by dividing by 8 pi^2 = 78.957: 0.5 / 78.957 = 0.00633.
    EXPECT_NE(r[o1].find(" 0.00633 "), std::string::npos) << r[o1];
    // 0.25 on a site of 2 in a group of 8, the first site 0.5 on 4: occupancy 1.
    EXPECT_NE(r[o1].find(" 1.00000 Uiso O     "), std::string::npos) << r[o1];
    // Hexagonal block: b repeats a, gamma as held without su.
    const std::size_t mg = Find(r, "data_Mg_hcp");
    // The blank in the phase name has become an underscore, since a block name can't contain
    // blanks.
    ASSERT_LT(mg, r.size());
    // The search starts at the second block; from the top it would find the cell of PbSO4.
    EXPECT_EQ(r[Find(r, "_cell_length_a", mg)].substr(37), "3.2094(3)");
    EXPECT_EQ(r[Find(r, "_cell_length_b", mg)].substr(37), "3.2094(3)");
    EXPECT_EQ(r[Find(r, "_cell_angle_gamma", mg)].substr(37), "120.00000");
    EXPECT_EQ(r.back(), "# !@#$%^&*()_+{}:\"~<>?|\\-=[];'`,./ ");
    // The blank at the end of the record is part of its length.
    EXPECT_EQ(r.back().size(), 35u);
}

TEST(StructureCif, BlocksAreNamedAndLoopsHaveRows)
{
    Two_Phase_Job();
    // A name of blanks and the name global are the two cases in which the phase number has to
    // enter the block name.
    Job().Phases.Phase_Name(1) = "   ";
    Job().Phases.Phase_Name(2) = "global";
    const std::vector<std::string> r = Structure_CIF_Records(2, 1);
    std::vector<std::string> blocks;
    for (const std::string& l : r)
        if (l.rfind("data_", 0) == 0) blocks.push_back(l);
    // The whole list is compared, so an additional data_ block would fail as well.
    EXPECT_EQ(blocks, (std::vector<std::string>{"data_phase1", "data_global_2"}));
    // Each block lists the species of its own atoms: O in both.
    std::vector<std::string> types;
    for (const std::string& l : r)
        if (l.rfind("PB  ", 0) == 0 || l.rfind("O   ", 0) == 0 || l.rfind("MG  ", 0) == 0) types.push_back(l.substr(0, 4));
    // The order also shows that species are listed block by block: PB and O for phase 1, then MG
    // and O for phase 2.
    EXPECT_EQ(types, (std::vector<std::string>{"PB  ", "O   ", "MG  ", "O   "}));
    // O2 of N_t 4 alone is not isotropic: no anisotropic loop at all.
    EXPECT_EQ(Find(r, "    _atom_site_aniso_label"), r.size());
    // Every loop_ is followed by its names and at least one row.
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (r[i].rfind("loop_", 0) != 0) continue;
        // Skips the data names after loop_, so that j rests on the first line that should be a
        // row.
        std::size_t j = i + 1;
        while (j < r.size() && text_begins_name(r[j])) ++j;
        ASSERT_LT(j, r.size());
        EXPECT_FALSE(r[j] == " " || r[j].empty() || r[j].rfind("loop_", 0) == 0) << "loop at line " << i + 1;
    }
}

TEST(StructureCif, DisplacementRowsByAtomKind)
{
    Two_Phase_Job();
    Job_Model& m = Job();
    // O2 anisotropic (N_t 2) with refined beta11; Pb of an unknown kind 7.
    m.Atoms.N_t(3) = 2;
    // The order is 11, 22, 33, 12, 13, 23, stored in atom slots 13 to 18; only the first one is
    // refined below.
    const Real betas[6] = {0.0025f, 0.0040f, 0.0030f, 0.0f, 0.0001f, 0.0f};
    for (int k = 0; k < 6; ++k) m.Atoms.Atom_Par(3, 13 + k) = betas[k];
    m.Atoms.Atom_Par_Number(3, 13) = 6;
    Refine(6, 0.0025f, 0.0001f);
    // An atom of an unknown kind gets ? for its displacement and a dot for the type, instead of a
    // made-up value.
    m.Atoms.N_t(1) = 7;
    const std::vector<std::string> r = Structure_CIF_Records(1, 1);
    const std::string& pb = r[Find(r, " Pb    ")];
    EXPECT_NE(pb.find(" ? "), std::string::npos) << pb;
    EXPECT_NE(pb.find(" . Pb    "), std::string::npos) << pb;
    // U = A beta A^T / (2 pi^2) for an orthorhombic cell: U11 = beta11 a^2 / (2 pi^2).
    const double two_pi2 = 2.0 * M_PI * M_PI;
    // U11 is 0.0025 x 71.91 / 19.74 = 0.0091; the axes enter squared, so each component has its
    // own scale.
    const double u11 = 0.0025 * 8.48 * 8.48 / two_pi2, u22 = 0.0040 * 5.398 * 5.398 / two_pi2,
                 u33 = 0.0030 * 6.959 * 6.959 / two_pi2;
    const std::size_t loop = Find(r, "    _atom_site_aniso_label");
    ASSERT_LT(loop, r.size());
    // The header has eight names, the label, six components and the type symbol, and loop points
    // at the first of them, so the row stands eight lines further on.
    const std::string& row = r[loop + 8];
    EXPECT_EQ(row.substr(0, 8), " O2     ");
    EXPECT_EQ(row.substr(row.size() - 8), "  O     ");
    const double u11_sigma = 0.0001 * 8.48 * 8.48 / two_pi2;
    // The expected text is built with the writer's own Value_Su, so this checks the number and its
    // place in the row, not the rounding rule.
    EXPECT_EQ(row.substr(7, Value_Su(static_cast<Real>(u11), static_cast<Real>(u11_sigma)).size() + 1),
              " " + Value_Su(static_cast<Real>(u11), static_cast<Real>(u11_sigma)));
    // The equivalent U is the mean of the three diagonal terms. Only U11 is refined, so the su of
    // the mean is a third of its deviation.
    const std::string& o2 = r[Find(r, " O2    ")];
    EXPECT_NE(o2.find(" " + Value_Su(static_cast<Real>((u11 + u22 + u33) / 3.0), static_cast<Real>(u11_sigma / 3.0)) + " "),
              std::string::npos)
        << o2;
    EXPECT_NE(o2.find(" Uani O     "), std::string::npos);
}

TEST(StructureCif, RunFilesReadBackByTheCifReader)
{
    // The files are written under relative names, so the working directory has to exist before the
    // writer runs.
    Work_Dir dir(Work_Name());
    Two_Phase_Job();
    Write_Run_CIF_Files();
    EXPECT_TRUE(std::filesystem::exists("job.cif"));
    EXPECT_TRUE(std::filesystem::exists("job_prof.cif"));  // the job's code, not the data file's
    for (int phase : {1, 2}) {
        halvane::cells::Cell_Type cell;
        halvane::symmetry::Space_Group_Type spg;
        halvane::atoms::Atom_List_Type atoms;
        // The last argument picks the phase block, so both blocks of the one file are read.
        halvane::structure_files::Read_Structure_File("job.cif", cell, spg, atoms, "cif", phase);
        ASSERT_EQ(atoms.Num_Atoms, phase == 1 ? 3 : 2) << "phase " << phase;
        const Job_Model& m = Job();
        EXPECT_EQ(spg.Multiplicity, m.Phases.Spg(phase).Multiplicity);
        // The tolerance is below the 0.0002 between the refined 8.4802 and the held 8.48, so only
        // the refined length passes.
        EXPECT_NEAR(cell.Cell_Lengths[0], phase == 1 ? 8.4802f : 3.2094f, 1e-4f);
        // The first atom of phase 2 is number 4 in the shared list.
        EXPECT_NEAR(atoms.Atoms[0].X[0], m.Atoms.Atom_Par(phase == 1 ? 1 : 4, 1), 1e-4f);
    }
    // Rpa -4 names the file after the data file; several patterns add _p.
    Job().Flags.Rpa = -4;
    Write_Run_CIF_Files();
    EXPECT_TRUE(std::filesystem::exists("pat1.cif"));
    Job().Flags.Rpa = 0;
    // The file of the previous call is removed first; otherwise the check below would find it and
    // say nothing about Rpa 0.
    std::filesystem::remove("pat1.cif");
    Write_Run_CIF_Files();
    EXPECT_FALSE(std::filesystem::exists("pat1.cif"));
}

TEST(ProfileCif, PointsReflectionsAndExcludedRegions)
{
    Two_Phase_Job();
    Job_Model& m = Job();
    Pattern_Setup& ps = m.Patterns;
    // Four of the eight allocated points are used.
    ps.NPTS(1) = 4;
    const Real x[4] = {10.0f, 10.05f, 10.10f, 10.15f};
    for (Integer i = 1; i <= 4; ++i) {
        m.Points.TXV(i, 1) = x[i - 1];
        m.Points.Y(i, 1) = 1234.2f;
        // The root of 1225 is 35, which gives the text 1234(35).
        m.Points.VAR(i, 1) = 1225.0f;
        m.Points.YC(i, 1) = 1200.0f;
        m.Points.BK(i, 1) = 100.0f;
    }
    ps.Nex(1) = 1;
    // The second point lies exactly on the lower limit and counts as excluded, which leaves three
    // of the four points.
    ps.Excl_Low(1, 1) = 10.05f;
    ps.Excl_High(1, 1) = 10.06f;
    m.Reflections.Nref_Phase(1, 1) = 2;
    Integer code = 0;
    // The code stays 0 if packing fails, and both reflections depend on it, so the test stops here
    // in that case.
    ASSERT_TRUE(Pack_Irefs({1, 0, 0, 1, 1}, code));
    m.Reflections.IREFS(1, 1) = code;
    m.Reflections.IREFS(2, 1) = code;
    // Both reflections share the indices 1 0 0, but this one is a satellite of propagation vector
    // 1. With k = (0, 0, 0.5) it is written as 1.00 0.00 0.50.
    m.Reflections.IHKL(2, 1) = 1;
    m.Phases.Nvk(1) = 1;
    m.Phases.Kvec(1, 1, 3) = 0.5f;
    for (Integer k = 1; k <= 2; ++k) {
        m.Reflections.REFS(k, 2, 1) = 20.0f;
        m.Reflections.REFS(k, 4, 1) = 4.24f;
        m.Reflections.MLT(k, 1) = 2;
        m.Reflections.FOBS(k, 1) = 10.0f;
        m.Reflections.FF(k, 1) = 11.0f;
        // Held in radians and written in degrees: pi / 2 becomes 90.00.
        m.Reflections.FHASEN(k, 1) = static_cast<Real>(M_PI / 2.0);
    }
    const std::vector<std::string> r = Profile_CIF_Records(1);
    EXPECT_EQ(r[5], "data_pat1");
    EXPECT_EQ(r[8].size(), 92u);
    const std::size_t first = Find(r, "     1");
    ASSERT_LT(first, r.size());
    EXPECT_EQ(r[first].size(), 132u);
    // The angle is corrected for the zero shift: 10.00 - 0.02 = 9.98.
    EXPECT_EQ(r[first].substr(9, 8), "  9.9800");
    EXPECT_EQ(r[first].substr(20, 9), " 1234(35)");
    // Kept for the energy case below, whose intensity columns must have the same text.
    const std::string row_angle = r[first];
    EXPECT_EQ(Find(r, "     2"), r.size());  // on the limit of the excluded region
    // The count leaves out the excluded point, so it is 3 and not NPTS.
    EXPECT_EQ(r[Find(r, "_pd_proc_number_of_points")], "_pd_proc_number_of_points      3");
    const std::size_t refl = Find(r, "      _refln_d_spacing");
    ASSERT_LT(refl + 2, r.size());
    EXPECT_EQ(r[refl + 1], "   1   0   0  2  1  o         10.0000       11.0000   90.00   4.24000");
    EXPECT_EQ(r[refl + 2].substr(0, 21), "   1.00   0.00   0.50");
    // Time of flight: d from the zero and Dtt1; no bare range items.
    ps.Uni(1) = 1;
    m.Globals.Pattern_Par(1, 1) = 5.0f;
    ps.Dtt1_Total(1) = 5000.0f;
    // With these values d = (10005 - 5) / 5000 = 2.
    m.Points.TXV(1, 1) = 10005.0f;
    const std::vector<std::string> t = Profile_CIF_Records(1);
    EXPECT_EQ(t[Find(t, "     1")].substr(9, 8), "  2.0000");
    EXPECT_EQ(Find(t, "_pd_meas_2theta_range_min"), t.size());
    // Energy: in eV from the zero, in a field of its own before the same intensity columns.
    ps.Uni(1) = 2;
    // The zero is still the 5.0 set for time of flight, so the energy is 5.5 - 5.0 = 0.5, written
    // in eV as 500.
    m.Points.TXV(1, 1) = 5.5f;
    const std::vector<std::string> e = Profile_CIF_Records(1);
    const std::string& row = e[Find(e, "     1")];
    EXPECT_EQ(row.size(), 132u);
    EXPECT_EQ(row.substr(6, 18), "          500.0000");
    EXPECT_EQ(row.substr(25, 9), " 1234(35)");
    // The energy field is wider, so the intensity columns start five characters later than in the
    // angle row but hold the same text.
    EXPECT_EQ(row.substr(34, 36), row_angle.substr(29, 36));
    // A blank code.
    ps.Data_File_Name(1) = " ";
    // A blank code can't name a block, so a fixed name is used and the block id becomes a question
    // mark.
    const std::vector<std::string> b = Profile_CIF_Records(1);
    EXPECT_EQ(b[5], "data_profile");
    EXPECT_EQ(b[7], "_pd_block_id      ?");
}

namespace {

// A magnetic phase in a centric group (two reduced operators, the inversion at the origin) with
// an anti-centring translation: Mn on a site of 4 of 8, O on the general position.
void Magnetic_Job(Integer jbt)
{
    // Starts from a new job each time, so nothing set for one jbt carries over to the next.
    Job_Model& m = Cif_Job();
    Set_Phase(1, "MnO magnetic", "P m m m", {4.43f, 4.43f, 4.43f, 90.0f, 90.0f, 90.0f}, 3,
              {{"Mn1", "MMN2", 0.0f, 0.0f, 0.0f, 0.3f, 0.4998f, 1, 4, 0},
               {"O1", "O", 0.25f, -0.2f, 0.5f, 0.6f, 0.998f, 0, 8, 0}});
    // Replaces the factor that Set_Phase derived from Mn. That factor would make Mn exactly 1;
    // with 1.0 it is 0.4998 x 8 / 4 = 0.9996, a value close enough to full to test the rounding.
    m.Phases.Occ_Factor(1) = 1.0f;
    // The sign decides where the moments come from: 10 takes the atom parameters and -10 the
    // Moment_Components set at the end.
    m.Phases.Jbt(1) = jbt;
    m.Phases.Mag_Space_Group_Phase(1) = true;
    halvane::magnetic::Magnetic_Space_Group_Type& g = m.Phases.MSpg(1);
    g.Parent_Symbol = "P m m m";
    g.Parent_Number = 47;
    g.BNS_Number = "47.256";
    g.BNS_Symbol = "P_C m m m";
    g.Trn_From_Parent = "2a,2b,c;0,0,0";
    g.Trn_To_Standard = "a,b,c;0,0,0";
    g.Num_Reduced_Ops = 2;
    g.Centring_Kind = 2;
    g.Num_Centring = 1;
    g.Num_Anti_Centring = 1;
    g.Multiplicity = 8;
    // The first four operators are the two reduced ones and their products with the inversion; the
    // last four repeat them with the shift (1/2, 1/2, 0).
    const char* symbols[8] = {"x,y,z", "-x,-y,z", "-x,-y,-z", "x,y,-z", "x+1/2,y+1/2,z", "-x+1/2,-y+1/2,z",
                              "-x+1/2,-y+1/2,-z", "x+1/2,y+1/2,-z"};
    const int diagonal[8][3] = {{1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, 1, -1},
                                {1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, 1, -1}};
    g.Op_Symbols.resize(8);
    g.Ops.resize(8);
    g.MOps.resize(8);
    for (std::size_t k = 0; k < 8; ++k) {
        g.Op_Symbols[k] = symbols[k];
        for (std::size_t i = 0; i < 3; ++i) g.Ops[k].Rot[i][i] = diagonal[k][i];
        g.MOps[k].Phase = k >= 4 || k == 1 ? -1.0f : 1.0f;
    }
    // Slots 6 to 8 hold the moment components along the crystal axes; only the third is non-zero
    // and refined.
    for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(1, 6 + c) = c == 2 ? -4.6f : 0.0f;
    m.Atoms.Atom_Par_Number(1, 8) = 1;
    Refine(1, -4.6f, 0.05f);
    // These values differ from the atom parameters, so the output shows which source was used. The
    // deviation of the third component lies just under the limit of 1e-4.
    m.Phases.Moment_Components(3, 1, 1) = 4.5f;
    m.Phases.Moment_Sigmas(3, 1, 1) = 0.00009f;
    m.Phases.Moment_Components(1, 1, 1) = 0.25f;
    m.Phases.Moment_Sigmas(1, 1, 1) = 0.03f;
}

}  // namespace

TEST(MagneticCif, GroupOperatorsSitesAndMoments)
{
    Magnetic_Job(10);
    const std::vector<std::string> r = Magnetic_CIF_Records(1, 1);
    EXPECT_EQ(r[1], "###      Bremtok-generated mCIF output file  (version: May 2016)          ###");
    EXPECT_EQ(r[12], "data_MnO_magnetic");
    // The blanks of the group symbols are dropped on writing, here and in the BNS name.
    EXPECT_EQ(r[Find(r, "_parent_space_group_name_H-M")], "_parent_space_group_name_H-M  \"Pmmm\"");
    EXPECT_EQ(r[Find(r, "_parent_space_group.IT_number")], "_parent_space_group.IT_number   47");
    EXPECT_EQ(r[Find(r, "_space_group.magn_name_BNS")], "_space_group.magn_name_BNS   P_Cmmm");
    EXPECT_EQ(r[Find(r, "_cell_length_a")], "_cell_length_a     4.43000");
    // Centric: four rows from the two reduced operators; the anti-centring with -1.
    const std::size_t ops = Find(r, "    _space_group_symop.magn_operation_xyz");
    EXPECT_EQ(std::vector<std::string>(r.begin() + static_cast<long>(ops) + 1, r.begin() + static_cast<long>(ops) + 5),
              (std::vector<std::string>{"   1  x,y,z,+1", "   2  -x,-y,z,-1", "   3  -x,-y,-z,+1", "   4  x,y,-z,+1"}));
    const std::size_t cen = Find(r, "    _space_group_symop.magn_centering_xyz");
    // Both centring rows are read below, so the list must reach that far.
    ASSERT_LT(cen + 2, r.size());
    EXPECT_EQ(r[cen + 1], "   1  x,y,z,+1");
    EXPECT_EQ(r[cen + 2], "   2  x+1/2,y+1/2,z,-1");
    // Occupancies: 0.4998 on 4 of 8 normalises to 0.9996, written 1; 0.998 on 8 stays.
    const std::string& mn = r[Find(r, " Mn1 ")];
    // The scattering type MMN2 is written as the element symbol Mn.
    EXPECT_EQ(mn.substr(0, 8), " Mn1 Mn ");
    EXPECT_NE(mn.find(" 1.00000 Uiso"), std::string::npos) << mn;
    const std::string& o = r[Find(r, " O1 ")];
    EXPECT_NE(o.find("  0.25000 -0.20000  0.50000"), std::string::npos) << o;
    EXPECT_NE(o.find(" 0.99800 Uiso"), std::string::npos) << o;
    const std::size_t mom = Find(r, "    _atom_site_moment_crystalaxis_z");
    ASSERT_LT(mom + 1, r.size());
    // Components without a refined number have no su, while -4.6 with 0.05 is written as -4.60(5).
    EXPECT_EQ(r[mom + 1], " Mn1  0.00000  0.00000 -4.60(5)");
    EXPECT_EQ(r.back(), "");
    EXPECT_EQ(Find(r, "loop_\n    _atom_site_aniso_label"), r.size());

    // Moments from the listing: an su of 1e-4 or less is left out.
    Magnetic_Job(-10);
    const std::vector<std::string> l = Magnetic_CIF_Records(1, 1);
    // The first component has a deviation of 0.03 and keeps its su; the third has 0.00009 and is
    // written with five decimals alone.
    EXPECT_EQ(l[Find(l, "    _atom_site_moment_crystalaxis_z") + 1], " Mn1  0.25(3)  0.00000  4.50000");
}


namespace {

// The files read by gemmi and PyCifRW for the fixture (scripts/make_cif_readings.py reads them
// from the test's directory cif_fixture_files).
void Write_Fixture_Files()
{
    // The result is compared with stored files character by character, so a change to a value here
    // also calls for new stored files and new parser readings.
    Two_Phase_Job();
    Job_Model& m = Job();
    m.Atoms.N_t(3) = 2;
    const Real betas[6] = {0.0025f, 0.0040f, 0.0030f, 0.0f, 0.0001f, 0.0f};
    for (int k = 0; k < 6; ++k) m.Atoms.Atom_Par(3, 13 + k) = betas[k];
    m.Atoms.Atom_Par_Number(3, 13) = 6;
    Refine(6, 0.0025f, 0.0001f);
    m.Patterns.NPTS(1) = 3;
    for (Integer i = 1; i <= 3; ++i) {
        m.Points.TXV(i, 1) = 10.0f + 0.05f * static_cast<Real>(i - 1);
        m.Points.Y(i, 1) = 1000.0f + 10.0f * static_cast<Real>(i);
        m.Points.VAR(i, 1) = 1000.0f;
        m.Points.YC(i, 1) = 990.0f;
        m.Points.BK(i, 1) = 100.0f;
    }
    m.Statistics.Rp_All(1) = 7.25f;
    Integer code = 0;
    // The last field is the phase, so this reflection belongs to phase 2, matching the count set
    // for that phase below.
    Pack_Irefs({1, 1, 1, 1, 2}, code);
    m.Reflections.Nref_Phase(2, 1) = 1;
    m.Reflections.IREFS(1, 1) = code;
    m.Reflections.REFS(1, 2, 1) = 20.0f;
    m.Reflections.REFS(1, 4, 1) = 3.1f;
    m.Reflections.MLT(1, 1) = 8;
    m.Reflections.FOBS(1, 1) = 100.0f;
    m.Reflections.FF(1, 1) = 98.0f;
    // The angle files must be written before Uni changes, because the next lines turn the same
    // pattern into time of flight.
    Write_Run_CIF_Files();
    // The same points as a time-of-flight pattern: d = (x - Zero - Zero_i) / Dtt1.
    m.Patterns.Uni(1) = 1;
    m.Globals.Pattern_Par(1, 1) = 5.0f;
    m.Patterns.Dtt1_Total(1) = 5000.0f;
    // Gives d = 2.0, 2.1 and 2.2 with the zero of 5 and the factor of 5000 set above.
    for (Integer i = 1; i <= 3; ++i) m.Points.TXV(i, 1) = 10005.0f + 500.0f * static_cast<Real>(i - 1);
    Write_Profile_CIF("tof_prof.cif", 1);
    // Comes last because it replaces the whole job, including the points and phases used by the
    // files above.
    Magnetic_Job(10);
    Write_Magnetic_CIF("job1.mcif", 1, 1);
}

std::string Fixture(const std::string& name) { return Read_File(std::string(BREMTOK_FIXTURES) + "/" + name); }

// The raw text serves the checks on entries that aren't a pair of numbers, such as symmetry
// operators, which Readings drops.
std::string text_of_readings() { return Fixture("cif_readings.txt"); }

// "file block item value su" lines of the readings, by "file block item".
std::map<std::string, std::pair<double, double>> Readings()
{
    std::map<std::string, std::pair<double, double>> r;
    std::istringstream in(Fixture("cif_readings.txt"));
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::vector<std::string> f;
        for (std::string x; w >> x;) f.push_back(x);
        // Comment lines and lines too short to hold a key of three words and two numbers are
        // skipped.
        if (f.size() < 5 || f[0] == "#") continue;
        const std::size_t n = f.size();
        try {
            std::string key = f[0];
            // Joins the words before the last two, so a key may have more than three: in "file
            // block point 1 item value su" the key has five. If the same key comes twice, the
            // later line wins.
            for (std::size_t k = 1; k + 2 < n; ++k) key += " " + f[k];
            // std::stod throws on text that isn't a number, and the handler below then drops the
            // line and goes on with the next.
            r[key] = {std::stod(f[n - 2]), std::stod(f[n - 1])};
        } catch (const std::exception&) {
        }
    }
    return r;
}

}  // namespace

TEST(CifReadings, WrittenFilesAreTheOnesTheParsersRead)
{
    Work_Dir dir("cif_fixture_files");
    Write_Fixture_Files();
    // Ties the two tests together: the readings describe the stored files, so they speak for the
    // writer only while its output equals those files.
    EXPECT_EQ(Read_File("job.cif"), Fixture("cif_written_structure.cif"));
    EXPECT_EQ(Read_File("job_prof.cif"), Fixture("cif_written_profile.cif"));
    EXPECT_EQ(Read_File("job1.mcif"), Fixture("cif_written_magnetic.mcif"));
    EXPECT_EQ(Read_File("tof_prof.cif"), Fixture("cif_written_profile_tof.cif"));
}

TEST(CifReadings, ParsersReadTheModel)
{
    const auto r = Readings();
    auto expect = [&](const std::string& key, double value, double su) {
        const auto it = r.find(key);
        // In a lambda a failed ASSERT returns from the lambda alone, so the remaining keys are
        // still checked.
        ASSERT_NE(it, r.end()) << key;
        // The text rounds the value to the last digit of its su, whose unit is at most su / 2;
        // a value without su has five decimals.
        const double half_unit = su > 0.0 ? su / 4.0 : 5e-6;
        // With an su of 0.0004 the value may be off by 0.0001, plus a small relative part for
        // float rounding.
        EXPECT_NEAR(it->second.first, value, half_unit + 1e-6 * std::fabs(value)) << key;
        EXPECT_NEAR(it->second.second, su, su / 4.0 + 1e-12) << key;
    };
    // This is 1 / (8 pi^2).
    const double b_to_u = 1.0 / 78.95683520871486;
    expect("job.cif PbSO4 _cell_length_a", 8.4802, 0.0004);
    expect("job.cif PbSO4 _cell_length_b", 5.398, 0.0);
    expect("job.cif PbSO4 _cell_volume", 318.55, 0.03);
    expect("job.cif PbSO4 Pb _atom_site_fract_x", 0.2512, 0.0003);
    expect("job.cif PbSO4 O1 _atom_site_fract_x", -0.1234, 0.0012);
    expect("job.cif PbSO4 O1 _atom_site_U_iso_or_equiv", 0.00633, 0.0);  // 0.5 / 8 pi^2, five decimals
    EXPECT_NEAR(0.5 * b_to_u, 0.00633, 5e-6);
    expect("job.cif PbSO4 Pb _atom_site_occupancy", 1.0, 0.0);
    expect("job.cif PbSO4 O1 _atom_site_occupancy", 1.0, 0.0);  // 0.25 x 8 / (2 x 1)
    expect("job.cif PbSO4 O2 _atom_site_occupancy", 1.0, 0.0);  // 1 x 8 / (8 x 1)
    expect("job.cif Mg_hcp O _atom_site_occupancy", 0.1, 0.0);  // 0.1 x 24 / (2 x 12)
    const double two_pi2 = 2.0 * M_PI * M_PI;
    expect("job.cif PbSO4 O2 _atom_site_aniso_U_11", 0.0025 * 8.48 * 8.48 / two_pi2, 0.0001 * 8.48 * 8.48 / two_pi2);
    expect("job.cif PbSO4 O2 _atom_site_aniso_U_22", 0.0040 * 5.398 * 5.398 / two_pi2, 0.0);
    // The mixed term scales with both axes: 0.0001 x 8.48 x 6.959 / 19.74 = 0.0003.
    expect("job.cif PbSO4 O2 _atom_site_aniso_U_13", 0.0001 * 8.48 * 6.959 / two_pi2, 0.0);
    expect("job.cif Mg_hcp _cell_length_a", 3.2094, 0.0003);
    expect("job.cif Mg_hcp _cell_length_b", 3.2094, 0.0003);
    // An su of 0 is expected although the angle has a refined number, because the lattice fixes
    // it.
    expect("job.cif Mg_hcp _cell_angle_gamma", 120.0, 0.0);
    expect("pat1_prof.cif pat1 _pd_proc_ls_prof_R_factor", 7.25, 0.0);
    expect("pat1_prof.cif pat1 _pd_proc_number_of_points", 3.0, 0.0);
    EXPECT_NE(text_of_readings().find("pat1_prof.cif pat1 reflections 1"), std::string::npos);
    expect("job1.mcif MnO_magnetic Mn1 _atom_site_moment_crystalaxis_z", -4.6, 0.05);
    expect("job1.mcif MnO_magnetic Mn1 _atom_site_occupancy", 1.0, 0.0);
    expect("job1.mcif MnO_magnetic O1 _atom_site_fract_y", -0.2, 0.0);
    expect("job1.mcif MnO_magnetic O1 _atom_site_occupancy", 0.998, 0.0);
    // The profile columns as numpy arrays: corrected 2theta, counts with sqrt(VAR), net intensity.
    for (Integer i = 1; i <= 3; ++i) {
        const std::string point = "pat1_prof.cif pat1 point " + std::to_string(i);
        expect(point + " _pd_proc_2theta_corrected", 10.0 + 0.05 * (i - 1) - 0.02, 0.0);
        // The root of 1000 is 31.6, written to whole counts as 32.
        expect(point + " observed", 1000.0 + 10.0 * i, std::round(std::sqrt(1000.0)));
        // Calculated minus background: 990 - 100.
        expect(point + " net", 890.0, 0.0);
        expect("tof_prof.cif pat1 point " + std::to_string(i) + " _pd_proc_d_spacing", 2.0 + 0.1 * (i - 1), 0.0);
    }
    // The operators as the parsers read them.
    const std::string text = text_of_readings();
    // Operators have no numeric value, so they are looked up in the text itself.
    EXPECT_NE(text.find("job.cif Mg_hcp _symmetry_equiv_pos_as_xyz x,y,z"), std::string::npos);
    EXPECT_NE(text.find("job1.mcif MnO_magnetic _space_group_symop.magn_centering_xyz x,y,z,+1 x+1/2,y+1/2,z,-1"),
              std::string::npos);
}
