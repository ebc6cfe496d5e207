// Pair kinds and weights (rock salt against periodictable's Z and b_c, long labels, an empty
// phase), the pair displacement tensors (against cctbx and the pair loop's widths) and the
// sharpened-pair marks of each class with their report and their effect on G(r).
#include "pairdist/pair_weights.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "pairdist/kvf_reader.h"
#include "pairdist/pair_peaks.h"
#include "pairdist/pdf_job.h"
#include "pairdist/phase_pdf.h"
#include "pairdist/sharpened_pairs.h"
#include "pdf_test_job.h"

using namespace bremtok::pairdist;

namespace {

// Replaces the program-wide job with one read from the given text. The text goes to job.kvf in the
// current directory, so callers set up a Work_Dir first. Console output is captured and dropped; a
// failed read shows only as false.
bool Read_Job(const std::string& kvf)
{
    bremtok_test::Write_File("job.kvf", kvf);
    bremtok_test::Console_Capture console;
    New_PDF_Job();
    bool ok = false;
    Read_PDF_Kvf("job", "KVF", ok);
    return ok;
}

TEST(PairdistPairWeights, RockSaltKindsAndWeightsForBothRadiations)
{
    bremtok_test::Work_Dir dir("pairdist_weights_nacl");
    // The columns used are the radiation (0 or 1), the pair kind counted from 1, the pair name and
    // the expected weight.
    const auto rows = bremtok_test::Fixture_Words("nacl_weights.txt", 6);
    for (const std::string radiation : {"X-rays", "Neutrons"}) {
        SCOPED_TRACE(radiation);
        ASSERT_TRUE(Read_Job("PATTERN_1 1.0\nJOBTYPE " + radiation +
                             "\nPDF_RANGE 1.0 0.01 10.0\nPHASE_1 1.0\nCell 5.64 5.64 5.64 90 90 90\nSpgr F m -3 m\n"
                             "Atom Na1 Na 0 0 0 0.5 1.0\nAtom Cl1 Cl 0.5 0.5 0.5 0.5 1.0\n"));
        Set_Pair_Weights();
        // The first index is the pattern and the second the phase.
        const Pair_Weight_Set& w = Job().Pair_Weights.at(0).at(0);
        const int rad = radiation[0] == 'N' ? 1 : 0;
        // The table is symmetric and holds kinds counted from 1, numbered along the upper
        // triangle: Na-Na 1, Na-Cl 2, Cl-Cl 3. The other arrays of the set are indexed by kind -
        // 1.
        EXPECT_EQ(w.Pair_Index, (std::vector<std::vector<std::int32_t>>{{1, 2}, {2, 3}}));
        for (const auto& row : rows) {
            if (std::stoi(row[0]) != rad) continue;
            const auto k = static_cast<std::size_t>(std::stoi(row[1]) - 1);
            // The expected name passes through the same 20-character text, so both sides are cut
            // and padded alike.
            EXPECT_EQ(w.Pair_Name[k].str(), Fixed_Text<20>(row[2]).str());
            // The tolerance is 0.2 percent of the expected weight, which must therefore be
            // positive.
            EXPECT_NEAR(w.Pair_Weight[k], std::stod(row[3]), 2e-3 * std::stod(row[3]));
        }
        EXPECT_EQ(w.Pair_Tensor.size(), 3u);
        EXPECT_EQ(w.Pair_Power.size(), 3u);
    }
}

// A job of one pattern and phases of the given atoms (label, symbol), each of mean power 1.
void Make_Job(int radiation, const std::vector<std::vector<std::pair<std::string, std::string>>>& phases)
{
    // Builds the job in memory without reading a file, and sets only the fields listed here.
    // Cells, symmetry and cell atoms are not filled in.
    New_PDF_Job();
    PDF_Job& job = Job();
    job.Num_Patterns = 1;
    job.Num_Phases = static_cast<int>(phases.size());
    job.Patterns.assign(1, PDF_Pattern{});
    job.Patterns[0].Radiation = radiation;
    job.Phases.assign(phases.size(), PDF_Phase{});
    job.Asym_Atoms.assign(phases.size(), {});
    for (std::size_t f = 0; f < phases.size(); ++f) {
        // One entry for the single pattern. With a mean power of 1, a pair weight is simply the
        // product of the two atoms' powers.
        job.Phases[f].Mean_Scattering = {1.0f};
        const int n = static_cast<int>(phases[f].size());
        // Unordered pairs including an atom with itself: two atoms give 3 kinds, no atoms give 0.
        job.Phases[f].Num_Pair_Kinds = n * (n + 1) / 2;
        job.Asym_Atoms[f].Num_Atoms = n;
        for (const auto& [label, symbol] : phases[f]) {
            halvane::atoms::Atom_Type a;
            a.Label = label;
            a.Chem_Symbol = symbol;
            job.Asym_Atoms[f].Atoms.push_back(a);
        }
    }
}

TEST(PairdistPairWeights, LongLabelsAnEmptyPhaseAndARefusedRadiation)
{
    Make_Job(0, {{{"ABCDEFGHIJKL", "Fe"}, {"MNOPQRSTUV", "O"}}, {}});
    Set_Pair_Weights();
    const auto& w = Job().Pair_Weights.at(0);
    ASSERT_EQ(w.size(), 2u);
    // The name is cut at 20 characters: 12 of the first label, the hyphen, and the first 7 of the
    // second.
    EXPECT_EQ(w[0].Pair_Name[1].str(), "ABCDEFGHIJKL-MNOPQRS");
    EXPECT_EQ(w[0].Pair_Name[0].str(), "ABCDEFGHIJKL-ABCDEFG");
    // X-ray powers are the atomic numbers, 26 for Fe and 8 for O, so Fe-O weighs 208 and O-O 64.
    EXPECT_FLOAT_EQ(w[0].Pair_Weight[1], 26.0f * 8.0f);
    EXPECT_FLOAT_EQ(w[0].Pair_Weight[2], 64.0f);
    EXPECT_TRUE(w[1].Pair_Weight.empty() && w[1].Pair_Index.empty() && w[1].Pair_Name.empty());

    // No power is needed for a phase without atoms: no stop.
    Make_Job(7, {{}});
    EXPECT_NO_THROW(Set_Pair_Weights());
    // The same radiation code now has an atom whose power must be looked up, and that is what
    // stops the program.
    Make_Job(7, {{{"Fe1", "Fe"}}});
    bremtok_test::Console_Capture console;
    EXPECT_THROW(Set_Pair_Weights(), halvane::program::Program_Stop);
    EXPECT_NE(console.text().find("Don't understand the radiation type"), std::string::npos);
}

// C1 and O1 1 A apart in a 5 A cube; P -1 adds inverted images, P 1 none.
std::string Carbon_Monoxide(const std::string& group, const std::string& extra)
{
    // The x coordinates differ by 0.2 of a 5 A edge, which gives the 1 A distance. extra is
    // inserted as whole lines, so it must end with a newline unless it is empty.
    return "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 0.5 0.01 3.0\nPHASE_1 1.0\nCell 5 5 5 90 90 90\nSpgr " + group +
           "\n" + extra + "Atom C1 C 0.1 0.1 0.1 0.5 1.0\nAtom O1 O 0.3 0.1 0.1 0.5 1.0\n";
}

// Marks of the pairs (asymmetric atom i, cell atom j) of phase 1.
std::vector<std::pair<int, int>> Marked()
{
    // Sharpened_Pairs takes the cell atom first and the asymmetric atom second, both counted from
    // 1, while the result holds them the other way round. The result is ordered by i and then j,
    // and the expected lists must follow that order because vectors are compared element by
    // element.
    std::vector<std::pair<int, int>> out;
    const PDF_Job& job = Job();
    for (int i = 1; i <= job.Asym_Atoms[0].Num_Atoms; ++i)
        for (int j = 1; j <= job.Cell_Atoms[0].Num_Atoms; ++j)
            if (job.Sharpened_Pairs(j, i, 1)) out.push_back({i, j});
    return out;
}

TEST(PairdistSharpenedPairs, EachClassMarksItsPairs)
{
    bremtok_test::Work_Dir dir("pairdist_sharpened_classes");
    ASSERT_TRUE(Read_Job(Carbon_Monoxide("P -1", "SHARPF 0.5\n")));
    const PDF_Job& job = Job();
    ASSERT_EQ(job.Cell_Atoms[0].Num_Atoms, 4);
    // The identity images of C1 and O1 among the four.
    std::vector<int> identity;
    // The order of the cell atoms is not assumed. The identity images are found by their operator
    // number, then told apart by their parent: C1 is asymmetric atom 1 and O1 is atom 2.
    for (int j = 1; j <= 4; ++j)
        if (job.Supercell_Op[0][static_cast<std::size_t>(j - 1)] == 1) identity.push_back(j);
    ASSERT_EQ(identity.size(), 2u);
    const int image_c = Parent_Atom(job.Cell_Atoms[0].Atoms[static_cast<std::size_t>(identity[0] - 1)]) == 1 ? identity[0] : identity[1];
    const int image_o = image_c == identity[0] ? identity[1] : identity[0];

    struct Case {
        int kind;
        std::vector<halvane::codes::Distance_Restraint_Type> restraints;
        std::vector<std::pair<int, int>> marked;
    };
    // Both restraints name the same C1-O1 pair, whose real length is 1 A. The 1.2 A distance is
    // close enough to mark it; the 1.6 A distance is not.
    halvane::codes::Distance_Restraint_Type near, far;
    near.Dobs = 1.2f;
    near.Atom_Index = {1, 2};
    far.Dobs = 1.6f;
    far.Atom_Index = {1, 2};
    std::vector<std::pair<int, int>> all;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 4; ++j) all.push_back({i, j});
    // Class 2 marks the C1-O1 pair within the molecule, class 1 only a pair matched by a
    // restraint, class 3 the whole table and class 4 nothing. The C1-O1 mark has one direction:
    // the same pair seen from O1 stays unmarked.
    const Case cases[] = {
        {2, {}, {{1, image_o}}},
        {1, {near}, {{1, image_o}}},
        {1, {far}, {}},
        {1, {}, {}},
        {3, {}, all},
        {4, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<int> classes(Phase_Table_Size, 2);
        // The table is indexed by phase number, so entry 1 belongs to phase 1.
        classes[1] = c.kind;
        const std::vector<std::vector<halvane::codes::Distance_Restraint_Type>> rest{c.restraints};
        // The job is not read again between cases, so each call must also clear the marks of the
        // one before. The last case shows it: class 4 has to end empty right after class 3 marked
        // everything.
        Mark_Sharpened_Distances(classes, "co", false, rest);
        auto got = Marked();
        EXPECT_EQ(got, c.marked);
    }
    // With the report flag false, none of the calls above may create the file.
    EXPECT_FALSE(std::filesystem::exists("co_dist_sharp.out"));
}

TEST(PairdistSharpenedPairs, ReportListsTheMarkedDistances)
{
    bremtok_test::Work_Dir dir("pairdist_sharpened_report");
    ASSERT_TRUE(Read_Job(Carbon_Monoxide("P 1", "SHARPF 0.5\n")));
    // The old text must disappear: the whole file is compared below, so appending to it would
    // fail.
    bremtok_test::Write_File("co_dist_sharp.out", "an old report\n");
    std::vector<int> classes(Phase_Table_Size, 2);
    Mark_Sharpened_Distances(classes, "co", true);
    const std::string want =
        " DISTANCES TO WHICH A SHARPENING FACTOR IS APPLIED\n"
        " =================================================\n"
        "Mode  :Intra_Dist\n"
        "Model :Factor    \n"
        "   Ndist   Num(i)  Num(j)   Atm(i)-Lab   Atm(j)-Lab    Intra_Dist     rij\n"
        "       1       1       2       C1          O1            1.0000    1.0000  Sharpening Factor:    0.5000\n";
    EXPECT_EQ(bremtok_test::Read_File("co_dist_sharp.out"), want);
    // When the class covers all distances, a single sentence takes the place of the list.
    classes[1] = 3;
    Mark_Sharpened_Distances(classes, "co", true);
    EXPECT_NE(bremtok_test::Read_File("co_dist_sharp.out").find("Mode  :All_Dist  \nModel :Factor    \n"
                                                                 "All interatomic distances are affected by the sharpening factor\n"),
              std::string::npos);
}

TEST(PairdistSharpenedPairs, OnlyTheMarkedPairAtTheOriginIsNarrowed)
{
    // C1-O1 (marked) and O1-C1 (not) both stand at 1 A; with the factor s the peak there is
    // w (g(0, s H) + g(0, H)) / 2 / r - 4 pi rho0 r, w = 6 x 8 / 7^2.
    bremtok_test::Work_Dir dir("pairdist_sharpened_peak");
    // A factor of 1 leaves the marked peak as wide as the unmarked one, so that pass checks the
    // height without any narrowing.
    for (const float s : {0.5f, 1.0f}) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(Read_Job(Carbon_Monoxide("P 1", "SHARPF " + std::to_string(s) + "\n")));
        Set_Pair_Weights();
        std::vector<int> classes(Phase_Table_Size, 2);
        // The marks belong to the job just read, so they have to be set again after each Read_Job
        // and before the calculation.
        Mark_Sharpened_Distances(classes, "co", false);
        PDF_Pattern& p = Job().Patterns[0];
        p.R.resize(static_cast<std::size_t>(p.Num_Points));
        // This test fills the r grid itself. With a start of 0.5 and a step of 0.01, point 50 is r
        // = 1, the top of the C1-O1 peak. The next distance in the cell is 4 A, beyond the range,
        // so no other peak adds to that point.
        for (std::size_t k = 0; k < p.R.size(); ++k) p.R[k] = p.Rmin + static_cast<float>(k) * p.Rstep;
        {
            bremtok_test::Console_Capture console;
            Compute_Phase_PDF(1, 1, p);
        }
        // The 1.0 is the sum of the two atoms' displacement parameters of 0.5. It gives h of about
        // 0.265 and g0 of about 3.545. At r = 1 the expected G is then about 5.01 for s = 0.5 and
        // 3.27 for s = 1.
        const double h = 2.35482 * std::sqrt(1.0 / (8 * M_PI * M_PI));
        const double g0 = 0.93943727 / h;
        const double r = p.R[50];
        const double want = 48.0 / 49.0 * (g0 / s * std::exp(-2.7725887 * (r - 1) * (r - 1) / (s * s * h * h)) +
                                            g0 * std::exp(-2.7725887 * (r - 1) * (r - 1) / (h * h))) /
                                2.0 / r -
                            4 * M_PI * 2.0 / 125.0 * r;
        EXPECT_NEAR(p.G_Calc[50], want, 1e-4 * std::fabs(want));
    }
}

// e^T T e of a stored tensor, e = d / |d| in the cell.
double Along(const std::array<float, 6>& t, const halvane::math3d::Vec3_SP& d, float r)
{
    // d is in cell coordinates but r is its length in angstroms, so e is not a unit vector by
    // itself; the tensor has to carry the cell metric. The six components are stored as 11, 22,
    // 33, 12, 13, 23, and the last three count twice because the tensor is symmetric.
    const double e[3] = {d[0] / r, d[1] / r, d[2] / r};
    return t[0] * e[0] * e[0] + t[1] * e[1] * e[1] + t[2] * e[2] * e[2] +
           2.0 * (t[3] * e[0] * e[1] + t[4] * e[0] * e[2] + t[5] * e[1] * e[2]);
}

TEST(PairdistPairTensors, MeanSquareDisplacementsMatchCctbx)
{
    namespace m3 = halvane::math3d;
    for (const std::string& line : bremtok_test::Fixture_Lines("pair_sigma2.txt")) {
        SCOPED_TRACE(line);
        const auto f = bremtok_test::Split(line, '|');
        // The fields are the cell, the six U of each atom, the difference vector in cell
        // coordinates, and the expected mean-square displacement along it.
        ASSERT_EQ(f.size(), 5u);
        const auto nums = [](const std::string& s) {
            std::vector<float> v;
            for (const auto& w : bremtok_test::Words(s)) v.push_back(std::stof(w));
            return v;
        };
        const auto cp = nums(f[0]), u1 = nums(f[1]), u2 = nums(f[2]), dx = nums(f[3]);
        halvane::cells::Cell_Type cell;
        halvane::cells::Set_Crystal_Cell({cp[0], cp[1], cp[2]}, {cp[3], cp[4], cp[5]}, cell);
        halvane::atoms::Atom_List_Type atoms;
        halvane::atoms::Allocate_Atom_List(3, atoms);
        atoms.Atoms[0].U = {u1[0], u1[1], u1[2], u1[3], u1[4], u1[5]};
        atoms.Atoms[1].U = {u2[0], u2[1], u2[2], u2[3], u2[4], u2[5]};
        // The third atom does not vibrate.
        Pair_Weight_Set set;
        // Three atoms give six kinds. Tensor 0 is atom 1 with itself, 1 is atoms 1-2, 2 is 1-3, 4
        // is 2-3 and 5 is atom 3 with itself.
        set.Pair_Index = {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}};
        Set_Pair_Displacement_Tensors(atoms, cell, set);
        ASSERT_EQ(set.Pair_Tensor.size(), 6u);
        const m3::Vec3_SP d{dx[0], dx[1], dx[2]};
        // The length is taken after conversion to Cartesian axes, since the norm of the cell
        // coordinates would be wrong in any cell but a unit cube.
        const float r = m3::Norm_SP(m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, d));
        const double s2 = std::stod(f[4]);
        EXPECT_NEAR(Along(set.Pair_Tensor[1], d, r), s2, 2e-4 * s2);
        // A pair of one atom with itself holds twice its tensor; with the still atom, once.
        for (int c = 0; c < 6; ++c) {
            EXPECT_NEAR(set.Pair_Tensor[0][c], 2.0f * set.Pair_Tensor[2][c], 1e-6f * (1.0f + std::fabs(set.Pair_Tensor[0][c])));
            // Because the third atom adds nothing, tensors 2 and 4 are those of atoms 1 and 2
            // alone, and their sum must be the tensor of the pair.
            EXPECT_NEAR(set.Pair_Tensor[1][c], set.Pair_Tensor[2][c] + set.Pair_Tensor[4][c], 1e-5f);
            EXPECT_EQ(set.Pair_Tensor[5][c], 0.0f);
        }
    }
}

TEST(PairdistPairTensors, EveryKindGivesTheWidthOfThePairLoop)
{
    // Three anisotropic atoms of a triclinic cell; the inversion leaves every tensor as it is.
    ASSERT_TRUE(bremtok_test::Load_PDF_Job("pairdist_pair_tensors", "PATTERN_1 1.0\nJOBTYPE X-rays\nPDF_RANGE 1.0 0.05 7.0\n"
                                           "PHASE_1 1.0\nCell 5.2 6.3 7.4 78 95 112\nSpgr P -1\n"
                                           "Atom Fe1 Fe 0.11 0.22 0.33 0.5 1.0\nU_IJ 0.011 0.008 0.013 0.002 0.003 -0.001\n"
                                           "Atom O1 O 0.62 0.41 0.18 0.5 1.0\nU_IJ 0.016 0.012 0.009 -0.002 0.004 0.001\n"
                                           "Atom O2 O 0.35 0.81 0.67 0.5 1.0\nU_IJ 0.02 0.014 0.01 0.003 -0.002 0.002\n"));
    PDF_Job& job = Job();
    ASSERT_EQ(job.Asym_Atoms[0].Num_Atoms, 3);
    // The tensors are compared only with anisotropic widths, so an atom read as isotropic would
    // make the test meaningless.
    for (int a = 0; a < 3; ++a) ASSERT_EQ(job.Asym_Atoms[0].Atoms[static_cast<std::size_t>(a)].Thermal_Kind, "aniso");
    Pair_Weight_Set& set = job.Pair_Weights[0][0];
    // The tensors present after loading are overwritten, so the values compared below can come
    // only from the call that follows.
    set.Pair_Tensor.assign(set.Pair_Tensor.size(), {9, 9, 9, 9, 9, 9});
    Set_Pair_Displacement_Tensors(job.Asym_Atoms[0], job.Cells[0], set);
    ASSERT_EQ(set.Pair_Tensor.size(), 6u);

    const PDF_Pattern& pat = job.Patterns[0];
    // The translations have to be stored in the job before their lengths are taken and the loop
    // input is built from them.
    Get_Lattice_Translations(Pair_Cell(1), pat.Rmin, pat.Rmax, job.Num_Translations, job.Translations);
    const std::vector<float> len = Translation_Lengths(Pair_Cell(1), job.Translations);
    // Receiver for the pair loop. It needs nothing at the start of a pair; for each peak it
    // compares the loop's own sigma2 with the value from the stored tensor and counts the kind.
    struct Widths {
        const Pair_Weight_Set* set = nullptr;
        std::vector<int> seen = std::vector<int>(6, 0);
        void Pair(const Pair_Start&) {}
        void Peak(const Pair_Peak& pk)
        {
            ASSERT_FALSE(pk.iso);
            // A failed ASSERT returns from Peak here, which keeps a kind outside 1 to 6 from
            // indexing the two arrays below.
            ASSERT_TRUE(pk.kind >= 1 && pk.kind <= 6);
            ++seen[static_cast<std::size_t>(pk.kind - 1)];
            EXPECT_NEAR(Along(set->Pair_Tensor[static_cast<std::size_t>(pk.kind - 1)], pk.delta, pk.d), pk.sigma2,
                        1e-5 * pk.sigma2);
        }
    } widths;
    // Peak reads the tensors through this pointer, so it must be set before the loop runs.
    widths.set = &set;
    const Pair_Loop_Input in = Phase_Pair_Input(1, 1, pat, Widened_Shell(Pair_Cell(1), pat.Rmin, pat.Rmax), len);
    For_Each_Pair_Peak(in, widths, false);
    // The comparisons run only for peaks that occur. Without this check, a kind with no peak in
    // the range would pass untested.
    for (int k = 0; k < 6; ++k) EXPECT_GT(widths.seen[static_cast<std::size_t>(k)], 0) << k + 1;
}

}  // namespace
