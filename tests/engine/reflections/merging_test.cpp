// Merging of equivalent reflections: the pair of 4.76 %, groups inside an equal-s run, the
// order of equal s, the non-transitive magnetic test, the refusal of sigma 0, the Fourier-file
// merge with and without Friedel's law, and the magnetic merge's files read back by the
// integrated-intensity reader.
#include "refinement/engine/reflections/merging.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/reflections/integrated_data.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

Merge_Record Rec(int h, int k, int l, float Fo, float sig, float s, float Fc = 0.0f)
{
    Merge_Record r;
    r.h = h;
    r.k = k;
    r.l = l;
    r.Fo = Fo;
    r.sig = sig;
    r.s = s;
    r.Fc = Fc;
    return r;
}

// Equivalent when the indices are equal up to order and signs (a cubic-like test of its own).
bool Same_Set(const Merge_Record& a, const Merge_Record& b)
{
    std::array<int, 3> x{std::abs(a.h), std::abs(a.k), std::abs(a.l)}, y{std::abs(b.h), std::abs(b.k), std::abs(b.l)};
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

bool Magnetic(const Merge_Record& a, const Merge_Record& b) { return std::fabs(b.Fc - a.Fc) < 0.0001f; }

Job_Model& Job_Of(const std::string& symbol, Integer max_reflections = 20)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = max_reflections;
    m.Dimensions.MaxPOINT = max_reflections + 10;
    m.Dimensions.MaxPARAM = 10;
    m.Dimensions.MaxOVERL = 10;
    m.Flags.N_Patterns = 1;
    Allocate_Job_Arrays();
    Init_Job();
    m.Flags.Nph = 1;
    m.Patterns.Data_File_Name(0) = "abc";
    m.Flags.Title = "merged test";
    halvane::symmetry::Set_SpaceGroup(symbol, m.Phases.Spg(1));
    halvane::cells::Set_Crystal_Cell({5, 6, 7}, {90, 90, 90}, m.Phases.Phase_Cell(1));
    m.Phases.Irf(1, 1) = 4;
    m.Phases.Jtyp(1, 1) = 1;
    return m;
}

}  // namespace

TEST(Merging, PairOfFourPointSevenSix)
{
    Merge_Outcome o;
    std::string msg;
    ASSERT_TRUE(Merge_Equivalents({Rec(1, 2, 3, 100, 1, 0.3f), Rec(3, 2, 1, 110, 1, 0.3f)}, Same_Set, false, o, msg));
    ASSERT_EQ(o.groups.size(), 1u);
    EXPECT_EQ(o.groups[0].Fm, 105.0f);
    EXPECT_EQ(o.groups[0].Sg, 5.0f);
    EXPECT_EQ(o.groups[0].NEqv, 2);
    EXPECT_NEAR(o.R_internal, 100.0 * 10 / 210, 1e-4);
    EXPECT_NEAR(o.R_weighted, 100.0 * std::sqrt(25.0 / 11050.0), 1e-4);
    EXPECT_EQ(o.Neq, 2);
}

TEST(Merging, NoEquivalentsGiveTheInputInOrderOfS)
{
    Merge_Outcome o;
    std::string msg;
    ASSERT_TRUE(Merge_Equivalents({Rec(2, 0, 0, 5, 0.5f, 0.4f), Rec(1, 0, 0, 7, 0.7f, 0.2f), Rec(1, 1, 0, 9, 0.9f, 0.3f)},
                                  Same_Set, false, o, msg));
    ASSERT_EQ(o.groups.size(), 3u);
    const float want[3] = {7, 9, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o.groups[i].Fm, want[i]);
        EXPECT_EQ(o.groups[i].Sg, want[i] / 10);
    }
    EXPECT_EQ(o.R_internal, 0.0f);
    EXPECT_EQ(o.Neq, 0);
}

// In a run of equal s the first and third are equivalent, the second not: the group spans 1..3
// with two members, and its deviation counts the second's sigma; equal s keep the input order.
TEST(Merging, GroupsInsideAnEqualSRun)
{
    Merge_Outcome o;
    std::string msg;
    ASSERT_TRUE(Merge_Equivalents({Rec(3, 0, 0, 10, 1, 0.5f), Rec(2, 2, 1, 50, 4, 0.5f), Rec(0, 3, 0, 12, 1, 0.5f)},
                                  Same_Set, false, o, msg));
    ASSERT_EQ(o.groups.size(), 2u);
    EXPECT_EQ(o.groups[0].Ini, 1);
    EXPECT_EQ(o.groups[0].Fin, 3);
    EXPECT_EQ(o.groups[0].NEqv, 2);
    EXPECT_EQ(o.groups[0].Sg, 3.0f);  // (1 + 4 + 1) / (3 - 1) against sqrt(D2) = 1
    EXPECT_EQ(o.sorted[1].h, 2);
    EXPECT_EQ(o.groups[1].Ini, 2);
    // The detailed lines: head, member, result, then the second group.
    ASSERT_GE(o.detail.size(), 5u);
    EXPECT_EQ(o.detail[0], "    1   3   0   0" + std::string(18, ' ') + "      10.000       1.000" + std::string(12, ' ') +
                               "    0.5000");
    EXPECT_EQ(o.detail[1], "    3   0   3   0" + std::string(18, ' ') + "      12.000       1.000" + std::string(12, ' ') +
                               "    0.5000");
    EXPECT_EQ(o.detail[2], "   =>   3   0   0     2     1     3      11.000       3.000");
    EXPECT_EQ(o.detail[3], "");
}

TEST(Merging, MagneticTestIsNotTransitive)
{
    Merge_Outcome o;
    std::string msg;
    ASSERT_TRUE(Merge_Equivalents({Rec(1, 0, 0, 10, 1, 0.2f, 1.0f), Rec(0, 1, 0, 20, 1, 0.2f, 1.00015f),
                                   Rec(0, 0, 1, 30, 1, 0.2f, 1.00008f)},
                                  Magnetic, false, o, msg));
    ASSERT_EQ(o.groups.size(), 2u);
    EXPECT_EQ(o.groups[0].NEqv, 2);
    EXPECT_EQ(o.groups[0].Fm, 20.0f);  // listed and averaged with the third
    EXPECT_EQ(o.groups[1].NEqv, 2);
    EXPECT_EQ(o.idx[3], 2);            // the third now names the second group
    EXPECT_EQ(o.Neq, 3);               // statistics: the first group keeps only its head
    // Differences of 0.00005 merge, of 0.0002 do not.
    ASSERT_TRUE(Merge_Equivalents({Rec(1, 0, 0, 10, 1, 0.2f, 1.0f), Rec(0, 1, 0, 20, 1, 0.2f, 1.00005f)}, Magnetic, false,
                                  o, msg));
    EXPECT_EQ(o.groups.size(), 1u);
    ASSERT_TRUE(Merge_Equivalents({Rec(1, 0, 0, 10, 1, 0.2f, 1.0f), Rec(0, 1, 0, 20, 1, 0.2f, 1.0002f)}, Magnetic, false,
                                  o, msg));
    EXPECT_EQ(o.groups.size(), 2u);
}

TEST(Merging, SigmaZeroIsRefused)
{
    Merge_Outcome o;
    std::string msg;
    EXPECT_FALSE(Merge_Equivalents({Rec(1, 0, 0, 10, 1, 0.2f), Rec(0, 1, 0, 20, 0, 0.2f)}, Same_Set, false, o, msg));
    EXPECT_EQ(msg, " => Merging: reflection 2 (0 1 0) has no positive sigma and cannot be weighted");
}

// The Fourier file: (1 2 3) and (-1 -2 -3) of an acentric group stay apart with X-rays and
// merge with neutrons; the file is rewritten with one record per group.
TEST(Merging, FourierFileWithAndWithoutFriedel)
{
    Work_Dir dir("merging_fourier_" + std::to_string(getpid()));
    for (const Integer radiation : {0, 1}) {
        Job_Model& m = Job_Of("P 21 21 21");
        m.Patterns.Job(1) = radiation;
        std::string file;
        for (const auto& [h, Fo] : std::vector<std::pair<int, float>>{{1, 100.0f}, {-1, 110.0f}})
            file += halvane::io::Format("(3i4,5f14.6)", {h, 2 * h, 3 * h, 5.0f, 0.0f, Fo, 1.0f, 0.3f}) + "\n";
        Write_File("four.hkl", file);
        ASSERT_EQ(halvane::io::Open_Unit(9, "four.hkl", {halvane::io::Open_Status::Old, halvane::io::Open_Action::Readwrite}), 0);
        Merge_Reflections(9, 1);
        halvane::io::Close_Unit(9);
        const std::string merged = Read_File("four.hkl");
        const std::string mrg = Read_File("abc.mrg");
        if (radiation == 0) {
            EXPECT_EQ(merged, "   1   2   3  100.00000000    5.00000000      0.0000\n"
                              "  -1  -2  -3  110.00000000    5.00000000      0.0000\n");
            EXPECT_NE(mrg.find(" => Number of valid independent   reflections:      2"), std::string::npos);
        } else {
            EXPECT_EQ(merged, "   1   2   3  105.00000000    5.00000000      0.0000\n");
            EXPECT_NE(mrg.find(" => R-internal for equivalent reflections (%):   4.76"), std::string::npos);
        }
        EXPECT_EQ(mrg.rfind(" DATA REDUCTION FILE \n\n", 0), 0u);
        EXPECT_NE(mrg.find("Information on Space Group"), std::string::npos);
    }
}

// The magnetic merge writes <code>_<phase>_<pattern>_merged.int and .mrg with every digit; the
// merged file reads back through the integrated-intensity reader with its values; a reflection
// with Ic <= 0.01 is listed but not written.
TEST(Merging, MagneticMergeFilesReadBack)
{
    Work_Dir dir("merging_magnetic_" + std::to_string(getpid()));
    Job_Model& m = Job_Of("P 1", 20);
    auto& r = m.Reflections;
    const int hkl[4][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float Fo[4] = {100, 110, 40, 7}, Ic[4] = {9, 9, 4, 0.005f};
    r.Nref_Xtal(1, 1) = 4;
    for (int i = 0; i < 4; ++i) {
        const Integer e = 20 - i;
        Irefs_Fields f;
        f.h = hkl[i][0];
        f.k = hkl[i][1];
        f.l = hkl[i][2];
        f.Phase = 1;
        Pack_Irefs(f, r.IREFS(e, 1));
        r.FOBS(e, 1) = Fo[i];
        r.SIGM(e, 1) = 1.0f;
        r.ICOD(e, 1) = 1;
        r.FF(e, 1) = Ic[i];
        r.CORR(e, 1) = 1.0f;
        r.REFS(e, 4, 1) = halvane::reflections::Get_Hkl_S_I({f.h, f.k, f.l}, m.Phases.Phase_Cell(1));
    }
    m.Phase_Params.Phase_Par(1, 1, 1) = 1.0f;
    m.Xtal.Phase_Lambda(1, 1) = 0.84f;
    Real rf = -1.0f;
    Merge_Magnetic_Reflections(1, 1, rf);
    EXPECT_EQ(Magnetic_Merge_Name(12, 3), "abc_12_3");
    const std::string merged = Read_File("abc_1_1_merged.int");
    const std::string mrg = Read_File("abc_1_1.mrg");
    EXPECT_EQ(merged.substr(0, merged.find('\n', merged.find('\n') + 1) + 1), "merged test\n(3i4,2f13.4,i3,4f8.4)\n");
    EXPECT_NE(mrg.find("   0   0   1       7.0000       1.0000  1  0.0050"), std::string::npos);
    EXPECT_EQ(merged.find("   0   0   1"), std::string::npos);
    // RF: |105 - 9| + |40 - 4| + |7 - 0.005| over 152.
    EXPECT_NEAR(rf, 100.0 * (96 + 36 + 6.995) / 152.0, 1e-3);

    // Read back as the integrated data of a job "back".
    std::filesystem::copy_file("abc_1_1_merged.int", "back1.int");
    Job_Model& b = Job_Of("P 1", 20);
    b.Patterns.Data_File_Name(0) = "back";
    {
        Console_Capture cap;
        Read_Integrated_Data(1, 1);
    }
    ASSERT_EQ(b.Reflections.Nref_Xtal(1, 1), 2);
    EXPECT_EQ(b.Xtal.Phase_Lambda(1, 1), 0.84f);
    // The order of s: (1 0 0) (d 5) first, then (0 1 0) (d 6)? s(100) = 0.1 > s(010) = 0.0833.
    EXPECT_EQ(Unpack_Irefs(b.Reflections.IREFS(20, 1)).k, 1);
    EXPECT_EQ(b.Reflections.FOBS(20, 1), 40.0f);
    EXPECT_EQ(b.Reflections.FOBS(19, 1), 105.0f);
    EXPECT_EQ(b.Reflections.SIGM(19, 1), 5.0f);
    EXPECT_EQ(b.Reflections.REFS(19, 1, 1), 9.0f);  // Ic in the M column
}

// With a propagation vector the head names the format its records are written in, so every
// field, h3 included, reads back with it.
TEST(Merging, MagneticMergeWithVectorNamesItsRecordFormat)
{
    Work_Dir dir("merging_vector_" + std::to_string(getpid()));
    Job_Model& m = Job_Of("P 1", 20);
    m.Phases.Nvk(1) = 1;
    m.Phases.Kvec(1, 1, 1) = 0.5f;
    m.Phases.Kvec(1, 1, 3) = 0.25f;
    auto& r = m.Reflections;
    r.Nref_Xtal(1, 1) = 1;
    Irefs_Fields f;
    f.h = 1;
    f.l = 2;
    f.Phase = 1;
    Pack_Irefs(f, r.IREFS(20, 1));
    r.IHKL(20, 1) = 1;
    r.FOBS(20, 1) = 12.0f;
    r.SIGM(20, 1) = 0.5f;
    r.ICOD(20, 1) = 1;
    r.FF(20, 1) = 3.0f;
    r.CORR(20, 1) = 1.0f;
    r.REFS(20, 4, 1) = 0.2f;
    m.Phase_Params.Phase_Par(1, 1, 1) = 1.0f;
    Real rf = 0.0f;
    Merge_Magnetic_Reflections(1, 1, rf);
    std::string text = Read_File("abc_1_1_merged.int");
    std::vector<std::string> lines;
    for (std::size_t s = 0, e; (e = text.find('\n', s)) != std::string::npos; s = e + 1) lines.push_back(text.substr(s, e - s));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "(4i4,2f13.4,i3,f8.2,f8.4,3f8.2)");
    EXPECT_EQ(lines[4], "    1");
    int h, k, l, ivk, cod;
    float Fm, Sg, Ic, s, h1, h2, h3 = 0;
    ASSERT_EQ(halvane::io::Read_Internal(lines[6], lines[1], {h, k, l, ivk, Fm, Sg, cod, Ic, s, h1, h2, h3}), 0);
    EXPECT_EQ(Fm, 12.0f);
    EXPECT_EQ(Ic, 3.0f);
    EXPECT_EQ(h1, 1.5f);
    EXPECT_EQ(h3, 2.25f);
}
