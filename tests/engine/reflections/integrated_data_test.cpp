// The integrated-intensity reader: the shared thpp data read and merged against cctbx's
// merge, the header and format repair (groups counted), F to F^2, sigma and code rules,
// two phases in one pattern, the per-reflection extinction terms, and the refusals.
#include "refinement/engine/reflections/integrated_data.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/reflections/extinction.h"
#include "refinement/engine/reflections/merging.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Fixture_Lines;
using bremtok_test::Fixture_Path;
using bremtok_test::Words;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

namespace refl = halvane::reflections;

// A job of one single-crystal pattern; the phases share the cell and group; job code "job".
Job_Model& Xtal_Job(Integer max_reflections, const std::string& symbol, const std::array<float, 6>& cell,
                    Integer phases = 1)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = max_reflections;
    m.Dimensions.MaxPOINT = max_reflections + 10;
    m.Dimensions.MaxPARAM = 10;
    m.Dimensions.MaxOVERL = 10;
    m.Flags.N_Patterns = 1;
    Allocate_Job_Arrays();
    Init_Job();
    m.Flags.Nph = phases;
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Job(1) = 1;
    m.Patterns.Uni(1) = 0;
    for (Integer p = 1; p <= phases; ++p) {
        halvane::symmetry::Set_SpaceGroup(symbol, m.Phases.Spg(p));
        halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, m.Phases.Phase_Cell(p));
        m.Phases.Cell_Volume(p, 1) = m.Phases.Phase_Cell(p).Volume;
        m.Phases.Irf(p, 1) = 4;
        m.Phases.Jtyp(p, 1) = 1;
        m.Phases.Contributes(p, 1) = 1;
    }
    return m;
}

Job_Model& Cubic(Integer max_reflections = 20, Integer phases = 1)
{
    return Xtal_Job(max_reflections, "P m -3 m", {5, 5, 5, 90, 90, 90}, phases);
}

std::string Stop_Text(const std::function<void()>& f)
{
    Console_Capture cap;
    try {
        f();
    } catch (const halvane::program::Program_Stop&) {
        return cap.text();
    }
    ADD_FAILURE() << "no stop";
    return cap.text();
}

std::string Pid() { return std::to_string(getpid()); }

// The reflections of phase p of pattern 1 in the order of the file, as merge records.
std::vector<Merge_Record> Records(Integer p = 1)
{
    const Job_Model& m = Job();
    const auto& r = m.Reflections;
    Integer before = 0;
    for (Integer q = 1; q < p; ++q) before += r.Nref_Xtal(q, 1);
    std::vector<Merge_Record> out;
    for (Integer i = 1; i <= r.Nref_Xtal(p, 1); ++i) {
        const Integer e = m.Dimensions.MaxREFLX - before - i + 1;
        const Irefs_Fields f = Unpack_Irefs(r.IREFS(e, 1));
        out.push_back({f.h, f.k, f.l, r.IHKL(e, 1), r.ICOD(e, 1), 0.0f, 0.0f, r.FOBS(e, 1), r.SIGM(e, 1), r.REFS(e, 4, 1)});
    }
    return out;
}

std::array<int, 3> Key(const Merge_Record& r, const halvane::symmetry::Space_Group_Type& spg)
{
    std::vector<refl::Vec3_I> list(96);
    int n = 0;
    refl::Get_Equiv_Hkl_I({r.h, r.k, r.l}, spg, true, n, list);
    std::array<int, 3> key{r.h, r.k, r.l};
    for (int i = 0; i < n; ++i) {
        key = std::max(key, std::array<int, 3>{list[i][0], list[i][1], list[i][2]});
        key = std::max(key, std::array<int, 3>{-list[i][0], -list[i][1], -list[i][2]});
    }
    return key;
}

}  // namespace

// The shared structure data (14,205 intensities, P 21/n) read as an .int file and merged: the
// unique count, every weighted mean and its multiplicity, and R-internal agree with cctbx.
TEST(IntegratedData, ThppReadAndMergedAgainstCctbx)
{
    Work_Dir dir("intdata_thpp_" + Pid());
    std::filesystem::copy_file(Fixture_Path("thpp.int"), "job1.int");
    Job_Model& m = Xtal_Job(15000, "P 1 21/n 1", {6.9196f, 14.5749f, 9.7248f, 90, 90.637f, 90});
    {
        Console_Capture cap;
        Read_Integrated_Data(1, 1);
    }
    ASSERT_EQ(m.Reflections.Nref_Xtal(1, 1), 14205);
    // First line "   0   0  -1    0.01    0.02   1": at the top, absent in P 21/n (h0l, h + l odd).
    const Irefs_Fields f = Unpack_Irefs(m.Reflections.IREFS(15000, 1));
    EXPECT_EQ(f.l, -1);
    EXPECT_EQ(m.Reflections.FOBS(15000, 1), 0.01f);
    EXPECT_EQ(m.Reflections.SIGM(15000, 1), 0.02f);
    EXPECT_EQ(m.Reflections.ICOD(15000, 1), 0);
    EXPECT_NEAR(m.Reflections.REFS(15000, 4, 1), 0.5 / 9.7248 * 1.00006, 2e-5);

    const auto records = Records();
    Merge_Outcome o;
    std::string message;
    const auto& spg = m.Phases.Spg(1);
    ASSERT_TRUE(Merge_Equivalents(
        records,
        [&](const Merge_Record& a, const Merge_Record& b) {
            return refl::Is_Hkl_Equivalent_I({a.h, a.k, a.l}, {b.h, b.k, b.l}, spg, true);
        },
        false, o, message));
    std::map<std::array<int, 3>, std::pair<int, double>> want;
    int unique = 0;
    double r_int = 0;
    for (const std::string& line : Fixture_Lines("thpp_merged.txt")) {
        const auto w = Words(line);
        if (w[0] == "summary") {
            unique = std::stoi(w[1]);
            r_int = std::stod(w[2]);
        } else {
            want[{std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3])}] = {std::stoi(w[4]), std::stod(w[5])};
        }
    }
    ASSERT_EQ(static_cast<int>(o.groups.size()), unique);
    EXPECT_NEAR(o.R_internal, r_int, 0.01);
    int matched = 0;
    for (const Merge_Group& g : o.groups) {
        const Merge_Record& h = o.sorted[static_cast<std::size_t>(g.Ini - 1)];
        const auto it = want.find(Key(h, spg));
        ASSERT_NE(it, want.end()) << h.h << " " << h.k << " " << h.l;
        EXPECT_EQ(g.NEqv, it->second.first) << h.h << " " << h.k << " " << h.l;
        EXPECT_NEAR(g.Fm, it->second.second, 1e-4 * std::fabs(it->second.second) + 2e-4) << h.h << " " << h.k << " " << h.l;
        ++matched;
    }
    EXPECT_EQ(matched, unique);
}

// Format repair: a format of two reals gets three f8.0 fields and the warnings; repeat counts
// of groups count (2(f8.2) is two reals); a format with five reals is kept.
TEST(IntegratedData, FormatRepairCountsGroups)
{
    EXPECT_EQ(Real_Field_Count("(3i4,2f8.2,i4)"), 2);
    EXPECT_EQ(Real_Field_Count("(3i4,2(f8.2),i4,3f8.2)"), 5);
    EXPECT_EQ(Real_Field_Count("(3i4,2(f8.2,1x),i4,e12.3,2g10.3)"), 5);
    EXPECT_EQ(Real_Field_Count("(3i4,(f8.2"), -1);
    Work_Dir dir("intdata_repair_" + Pid());
    Write_File("job1.int", "title\n! a comment\n\n(3i4,2f8.2,i4)\n1.0 0 0 0 0 0 0 0\n   1   0   0  100.00    2.00   1\n");
    Cubic();
    Console_Capture cap;
    Read_Integrated_Data(1, 1);
    EXPECT_NE(cap.text().find("WARNING: For integrated intensity data the program expect to read 3 final real numbers"),
              std::string::npos);
    EXPECT_NE(cap.text().find("WARNING: The format has been changed accordingly to: (3i4,2f8.2,i4,3f8.0)"),
              std::string::npos);
    Write_File("job1.int", "title\n(3i4,2(f8.2),i4,3f8.2)\n1.0 0 0 0 0 0 0 0\n   1   0   0  100.00    2.00   1\n");
    Cubic();
    Console_Capture quiet;
    Read_Integrated_Data(1, 1);
    EXPECT_EQ(quiet.text().find("WARNING"), std::string::npos);
}

// F data become F^2 (F 10, sigma 0.5 give 100 and 10); sigma 0 becomes 2; a code above 24
// excludes the reflection from the sums; an absent reflection of a nuclear phase gets code 0.
TEST(IntegratedData, ValuesCodesAndSums)
{
    Work_Dir dir("intdata_values_" + Pid());
    Write_File("job1.int", "title\n(3i4,2f8.2,i4)\n1.0 1 0 0 0 0 0 0\n"
                           "   1   0   0   10.00    0.50   1\n"
                           "   1   1   0    5.00    0.00   1\n"
                           "   1   1   1    4.00    0.20  30\n"
                           "   0   0   0    0.00    0.00   0\n"
                           "   2   0   0    9.00    0.10   1\n");
    Job_Model& m = Cubic();
    {
        Console_Capture cap;
        Read_Integrated_Data(1, 1);
    }
    const auto& r = m.Reflections;
    ASSERT_EQ(r.Nref_Xtal(1, 1), 3);  // the 0 0 0 line ends the data
    EXPECT_EQ(r.FOBS(20, 1), 100.0f);
    EXPECT_EQ(r.SIGM(20, 1), 10.0f);
    EXPECT_EQ(r.FOBS(19, 1), 25.0f);
    EXPECT_EQ(r.SIGM(19, 1), 20.0f);  // sigma 0 became 2, then 2 F sigma
    EXPECT_EQ(r.ICOD(18, 1), 0);
    EXPECT_EQ(r.Nobs_Xtal(1, 1), 2);
    EXPECT_EQ(r.SumF_Xtal(1, 1), 15.0f);   // the F values counted
    EXPECT_EQ(r.SumF2_Xtal(1, 1), 125.0f);
    EXPECT_NEAR(r.SumF2w_Xtal(1, 1), 100.0 * 100.0 / 100.0 + 25.0 * 25.0 / 400.0, 1e-3);
    EXPECT_EQ(m.Xtal.Phase_Lambda(1, 1), 1.0f);
    EXPECT_EQ(m.Xtal.Phase_itypd(1, 1), 1);

    // An absent reflection of a nuclear phase is forbidden.
    Write_File("job1.int", "title\n(3i4,2f8.2,i4)\n1.0 0 0 0 0 0 0 0\n   1   0   0  100.00    2.00   1\n"
                           "   2   0   0  100.00    2.00   1\n");
    Job_Model& b = Xtal_Job(20, "I m -3 m", {5, 5, 5, 90, 90, 90});
    Console_Capture cap;
    Read_Integrated_Data(1, 1);
    EXPECT_EQ(b.Reflections.ICOD(20, 1), 0);
    EXPECT_EQ(b.Reflections.ICOD(19, 1), 1);
}

// The extinction switch stores the Becker-Coppens terms Q, A, B of each reflection.
TEST(IntegratedData, ExtinctionTermsOfTheSwitch)
{
    Work_Dir dir("intdata_ext_" + Pid());
    for (const Integer sw : {1, 2}) {
        Write_File("job1.int", "title\n(3i4,2f8.2,i4,3f8.2)\n0.8 0 0 0 0 0 " + std::to_string(sw) +
                                   " 0\n   1   1   0  100.00    2.00   1\n");
        Job_Model& m = Cubic();
        Console_Capture cap;
        Read_Integrated_Data(1, 1);
        const double st = 0.8 * std::sqrt(2.0) / 10.0;  // sin theta = lambda / 2d, d = 5/sqrt(2)
        const double s2t = 2 * st * std::sqrt(1 - st * st), P = std::fabs(1 - 2 * st * st);
        EXPECT_NEAR(m.Reflections.REFS(20, 1, 1), 2000 * 0.512 / (s2t * 125.0 * 125.0), 1e-6);
        EXPECT_NEAR(m.Reflections.REFS(20, 2, 1), sw == 1 ? Extinction_A_Gaussian(P) : Extinction_A_Lorentzian(P), 1e-6);
        EXPECT_NEAR(m.Reflections.REFS(20, 3, 1), sw == 1 ? Extinction_B_Gaussian(P) : Extinction_B_Lorentzian(P), 1e-6);
    }
}

// Two phases in one pattern: the second continues below the first.
TEST(IntegratedData, SecondPhaseBelowTheFirst)
{
    Work_Dir dir("intdata_phases_" + Pid());
    Write_File("job1.int", "title\n(3i4,2f8.2,i4,3f8.2)\n1.0 0 0 0 0 0 0 0\n   1   0   0  100.00    2.00   1\n"
                           "   1   1   0   50.00    2.00   1\n");
    Write_File("job2.int", "title\n(3i4,2f8.2,i4,3f8.2)\n1.0 0 0 0 0 0 0 0\n   1   1   1   70.00    2.00   1\n");
    Job_Model& m = Cubic(20, 2);
    Console_Capture cap;
    Read_Integrated_Data(1, 1);
    Read_Integrated_Data(1, 2);
    EXPECT_EQ(m.Reflections.Nref_Xtal(1, 1), 2);
    EXPECT_EQ(m.Reflections.Nref_Xtal(2, 1), 1);
    EXPECT_EQ(m.Reflections.FOBS(18, 1), 70.0f);
    EXPECT_EQ(Unpack_Irefs(m.Reflections.IREFS(18, 1)).Phase, 2);
}

TEST(IntegratedData, RefusalsNameTheLine)
{
    Work_Dir dir("intdata_refusals_" + Pid());
    struct Refusal {
        std::string file;
        Integer capacity;
        std::string text;
    };
    const std::string head = "title\n(3i4,2f8.2,i4,3f8.2)\n";
    const Refusal cases[] = {
        {"title\nno format\n", 20, "Error reading the format item in the integrated intensity file"},
        {head + "1.0 0 0 0 0 2 0 0\n", 20, "job1.int, line 3, item 6 (UB flag): \"2\" is outside its range 0 or 1"},
        {head + "1.0 x 0 0 0 0 0 0\n", 20, "job1.int, line 3, item 2 (itypd): \"x\" is not a number"},
        {head + "1.0 0 0 0 0 0 0 0\n   1   0   0  100.00    2.00   1\n   1   x   0  100.00    2.00   1\n", 20,
         "job1.int, line 5, item 2 (k): \"x\" is not a number"},
        {head + "1.0 0 0 0 0 0 0 0\n 200   0   0  100.00    2.00   1\n", 20, "job1.int, line 4, item 1 (h): \"200\" is outside its range -128 to 127"},
        {head + "1.0 0 0 0 0 0 0 0\n   0   0   0    0.00    0.00   0\n", 20, "Zero reflections!!"},
        {head + "1.0 0 0 0 0 0 0 0\n   1   0   0  100.00    2.00   1\n   1   1   0  100.00    2.00   1\n", 1,
         "Too many reflections"},
    };
    for (const Refusal& c : cases) {
        Write_File("job1.int", c.file);
        Cubic(c.capacity);
        const std::string text = Stop_Text([] { Read_Integrated_Data(1, 1); });
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
    std::filesystem::remove("job1.int");
    Cubic();
    const std::string missing = Stop_Text([] { Read_Integrated_Data(1, 1); });
    EXPECT_NE(missing.find(" => The reflection file of phase 1 does not exist: "), std::string::npos) << missing;
    EXPECT_NE(missing.find("job1.int"), std::string::npos) << missing;
}

// The cluster factor: the cylinder series over 2 sin^2 cos, with the polarisation of X-rays.
TEST(IntegratedData, ClusterIntensityFactor)
{
    const float s = 0.25f, c = std::sqrt(0.75f), mur = 0.3f;
    const double A = std::exp(((0.375 * s + 0.0927) * mur - (1.7133 - 0.0368 * s)) * mur);
    const double base = A / (2 * s * c), pol = (1 - 2 * s) * (1 - 2 * s);
    EXPECT_NEAR(Cluster_Intensity_Factor(1, 0.8f, 0.0f, mur, s, c), base, 1e-5);
    EXPECT_NEAR(Cluster_Intensity_Factor(0, 0.8f, 0.0f, mur, s, c), base * (1 + 0.8 * pol), 1e-5);
    EXPECT_NEAR(Cluster_Intensity_Factor(0, 0.8f, 0.5f, mur, s, c), base * (1 - 0.5 + 0.5 * pol), 1e-5);
}

// Flipping ratios with nuclear structure factors: the format gets the reals it lacks, a
// polarisation of 0 becomes 1, and with a UB matrix GAM is sin^2 of UB h against the third axis.
TEST(IntegratedData, FlippingRatiosWithUb)
{
    Work_Dir dir("intdata_flipping_" + Pid());
    Write_File("job1.int", "title\n(3i4,2f8.4,i4,3f8.2)\n0.84 2 0 0.0 0.9 1 0 1\n1 0 0\n0 1 0\n0 0 1\n"
                           "   0   0   1  1.2000  0.0100   1    1.00    2.00    3.00    4.00    5.00\n"
                           "   1   0   0  0.9000  0.0100   1    1.00    2.00    3.00    4.00    5.00\n");
    Job_Model& m = Cubic();
    Console_Capture cap;
    Read_Integrated_Data(1, 1);
    EXPECT_NE(cap.text().find("WARNING: For flipping ratio data the program expect to read 6 final real numbers"),
              std::string::npos);
    EXPECT_NE(cap.text().find("(3i4,2f8.4,i4,3f8.2,3f8.0)"), std::string::npos);
    EXPECT_EQ(m.Xtal.Polarp, 1.0f);
    EXPECT_EQ(m.Xtal.Polarm, 0.9f);
    const auto& r = m.Reflections;
    ASSERT_EQ(r.Nref_Xtal(1, 1), 2);
    EXPECT_EQ(r.GAM(20, 1), 0.0f);  // (0 0 1) along the third axis
    EXPECT_EQ(r.GAM(19, 1), 1.0f);
    // With the nuclear flag: REFS 5, 6, 1, 2, 3 = M, N, O, T, U.
    EXPECT_EQ(r.REFS(20, 5, 1), 1.0f);
    EXPECT_EQ(r.REFS(20, 6, 1), 2.0f);
    EXPECT_EQ(r.REFS(20, 1, 1), 3.0f);
    EXPECT_EQ(r.REFS(20, 3, 1), 5.0f);
    // Counted where n_s sigma <= |R - 1|: both (n_s 0), SumF2 = 0.2 + 0.1.
    EXPECT_EQ(r.Nobs_Xtal(1, 1), 2);
    EXPECT_NEAR(r.SumF2_Xtal(1, 1), 0.3, 1e-6);
}

// A phase with a propagation vector: the count line, the vectors, satellites at h + k, and a
// 0 0 0 line with ivk 1 read as the satellite of the origin.
TEST(IntegratedData, PropagationVectors)
{
    Work_Dir dir("intdata_vectors_" + Pid());
    const std::string head = "title\n(4i4,2f8.2,i4,3f8.2)\n1.0 0 0 0 0 0 0 0\n";
    Write_File("job1.int", head + "1\n1 0.5 0.0 0.0\n   1   0   0   0  100.00    2.00   1\n"
                                  "   0   0   0   1   10.00    0.00   1\n   0   0   0   0    0.00    0.00   0\n");
    Job_Model& m = Cubic();
    m.Phases.Nvk(1) = 1;
    m.Phases.Kvec(1, 1, 1) = 0.5f;
    {
        Console_Capture cap;
        Read_Integrated_Data(1, 1);
    }
    ASSERT_EQ(m.Reflections.Nref_Xtal(1, 1), 2);
    EXPECT_EQ(m.Reflections.IHKL(19, 1), 1);
    EXPECT_NEAR(m.Reflections.REFS(19, 4, 1), 0.5 * 0.5 / 5.0, 1e-7);  // s of (1/2 0 0)
    EXPECT_EQ(m.Reflections.SIGM(19, 1), 0.001f);                        // sigma 0 with vectors
    EXPECT_EQ(m.Reflections.Nobs_Xtal_Sat(1, 1), 1);
    EXPECT_EQ(m.Reflections.Nobs_Xtal_Nuc(1, 1), 1);
    // A wrong count stops the run.
    Write_File("job1.int", head + "2\n1 0.5 0.0 0.0\n");
    Job_Model& b = Cubic();
    b.Phases.Nvk(1) = 1;
    EXPECT_NE(Stop_Text([] { Read_Integrated_Data(1, 1); }).find("Wrong number of k-vectors!!"), std::string::npos);
}

// Peak clusters of constant-wavelength powder data: the X-ray line, MLT from the group, the
// cluster factor in REFS 3; sin^2 theta beyond 1 stops the run.
TEST(IntegratedData, PeakClusters)
{
    Work_Dir dir("intdata_clusters_" + Pid());
    Write_File("job1.int", "title\n(3i4,2f8.2,i4,3f8.2)\n1.5406 0 2 0.3 0 0 0 0\n0.8 0.0 0.3\n"
                           "   1   1   0  100.00    2.00   0\n");
    Job_Model& m = Cubic();
    m.Phases.Jtyp(1, 1) = 0;
    {
        Console_Capture cap;
        Read_Integrated_Data(1, 1);
    }
    const auto& r = m.Reflections;
    EXPECT_EQ(r.ICOD(20, 1), 1);
    EXPECT_EQ(r.MLT(20, 1), 12);
    const float s = 1.5406f * std::sqrt(2.0f) / 10.0f, s2 = s * s;
    EXPECT_NEAR(r.REFS(20, 3, 1), 12 * Cluster_Intensity_Factor(0, 0.8f, 0.0f, 0.3f, s2, std::sqrt(1 - s2)), 1e-4);
    Write_File("job1.int", "title\n(3i4,2f8.2,i4,3f8.2)\n1.5406 0 2 0.3 0 0 0 0\n0.8 0.0 0.3\n"
                           "   9   9   9  100.00    2.00   0\n");
    Job_Model& b = Cubic();
    b.Phases.Jtyp(1, 1) = 0;
    EXPECT_NE(Stop_Text([] { Read_Integrated_Data(1, 1); }).find("Error in the list of reflections"), std::string::npos);
}
