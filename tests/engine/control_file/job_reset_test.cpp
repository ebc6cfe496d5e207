// The job reset: its defaults over the whole fixed extents, and what it leaves from the previous job.
#include "refinement/engine/control_file/job_reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"

using namespace bremtok::engine;

namespace {

// Makes a fresh model small enough to check cell by cell. The extents and the pattern count go in
// before Allocate_Job_Arrays, which takes no arguments and so has to find its sizes in the current
// model. The tests below write at these limits, for example NAMPAR(4), VAR(8, 2) and reflection 6,
// so a smaller extent here would put those writes outside their tables.
Job_Model& Allocated_Model()
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPARAM = 4;
    m.Dimensions.MaxREFLX = 6;
    m.Dimensions.MaxPOINT = 8;
    m.Dimensions.MaxOVERL = 3;
    m.Flags.N_Patterns = 2;
    Allocate_Job_Arrays();
    return m;
}

}  // namespace

TEST(JobReset, Wavelengths)
{
    Job_Model& m = Allocated_Model();
    // Pattern 2 is dirtied first, so the zeros expected below must come from Init_Job and not from
    // the fresh model.
    m.Patterns.Lambda1(2) = 0.7f;
    m.Patterns.Lambda_Weight(2, 2) = 0.3f;
    Init_Job();
    EXPECT_EQ(m.Patterns.Lambda1(1), 1.54056f);
    EXPECT_EQ(m.Patterns.Lambda2(1), 1.54439f);
    EXPECT_EQ(m.Patterns.Lambda_Weight(1, 1), 1.0f);
    EXPECT_EQ(m.Patterns.Lambda_Weight(2, 1), 0.5f);
    // The wavelengths are a default of pattern 1 alone. Pattern 2 was written above, 3 lies just
    // beyond the two patterns of the job, and 80 lies far beyond them.
    for (Integer p : {2, 3, 80}) {
        EXPECT_EQ(m.Patterns.Lambda1(p), 0.0f);
        EXPECT_EQ(m.Patterns.Lambda2(p), 0.0f);
        EXPECT_EQ(m.Patterns.Lambda_Weight(1, p), 0.0f);
        EXPECT_EQ(m.Patterns.Lambda_Weight(2, p), 0.0f);
    }
    Deallocate_Job_Arrays();
}

TEST(JobReset, PhaseParametersOfPhaseOne)
{
    // The writes go to near and far corners, most of them in pattern 80 although the job has two
    // patterns. A reset that stopped at N_Patterns, or at the phases in use, would leave a 9
    // behind.
    Job_Model& m = Allocated_Model();
    m.Phase_Params.Phase_Par(2, 1, 1) = 9.0f;
    m.Phase_Params.Phase_Par(16, 1800, 80) = 9.0f;
    m.Phase_Params.Phase_Par_Code(1, 1, 1) = 11.0f;
    m.Atoms.Atom_Par(830, 64) = 9.0f;
    m.Globals.Pattern_Par_Number(300, 80) = 9;
    Init_Job();
    // Phase 1 of pattern 1 gets working defaults in a few slots. Slot 2 is among the slots that
    // stay 0, and slot 1 of pattern 2 is 0 as well, so the defaults are not copied from pattern to
    // pattern.
    const auto& pp = m.Phase_Params;
    EXPECT_EQ(pp.Phase_Par(1, 1, 1), 0.001f);
    EXPECT_EQ(pp.Phase_Par(1, 2, 1), 0.0f);
    EXPECT_EQ(pp.Phase_Par(1, 3, 1), 0.004133f);
    EXPECT_EQ(pp.Phase_Par(1, 4, 1), -0.007618f);
    EXPECT_EQ(pp.Phase_Par(1, 5, 1), 0.006255f);
    EXPECT_EQ(pp.Phase_Par(1, 15, 1), 0.018961f);
    EXPECT_EQ(pp.Phase_Par(1, 1, 2), 0.0f);
    // Phase 2 gets none of the phase 1 defaults. Its slot 1 held 9.0 before the reset, and the
    // loop runs over the whole parameter range to show that nothing else was filled.
    for (Integer s = 1; s <= MPAR; ++s) EXPECT_EQ(pp.Phase_Par(2, s, 1), 0.0f);
    EXPECT_EQ(pp.Phase_Par(16, 1800, 80), 0.0f);
    EXPECT_EQ(pp.Phase_Par_Code(1, 1, 1), 0.0f);
    EXPECT_EQ(m.Atoms.Atom_Par(830, 64), 0.0f);
    EXPECT_EQ(m.Globals.Pattern_Par_Number(300, 80), 0);
    EXPECT_EQ(pp.Phase_Par_Base(16), 97);
    Deallocate_Job_Arrays();
}

TEST(JobReset, PatternsBeyondTheJobGetTheDefaults)
{
    Job_Model& m = Allocated_Model();
    // Fills all NPATT patterns with values that differ from the defaults, so a pattern the reset
    // skipped would show up below.
    for (Integer p = 1; p <= NPATT; ++p) {
        m.Patterns.Job(p) = 4;
        m.Patterns.Npr(p) = 5;
        m.Patterns.Int(p) = true;
        m.Patterns.Bkg_Pos(277, p) = 3.0f;
    }
    Init_Job();
    // Samples both patterns of the job, the first one after them and two far ones. All must carry
    // the same defaults, since a later job may use more patterns than this one.
    for (Integer p : {1, 2, 3, 79, 80}) {
        EXPECT_EQ(m.Patterns.Job(p), 2);
        EXPECT_EQ(m.Patterns.Npr(p), 7);
        EXPECT_EQ(m.Patterns.Prf(p), 1);
        EXPECT_EQ(m.Patterns.Ioc(p), 1);
        EXPECT_EQ(m.Patterns.Iabscor(p), 2);
        EXPECT_EQ(m.Patterns.Thmin(p), 1.0f);
        EXPECT_EQ(m.Patterns.Step(p), 0.02f);
        EXPECT_EQ(m.Patterns.Thmax(p), 150.0f);
        EXPECT_EQ(m.Patterns.Cthm(p), 0.91f);
        EXPECT_EQ(m.Patterns.Bkpos(p), 40.0f);
        EXPECT_EQ(m.Patterns.Wdt(p), 8.0f);
        EXPECT_EQ(m.Patterns.Data_Norm_Factor(p), 1.0f);
        EXPECT_FALSE(m.Patterns.Int(p));
        EXPECT_EQ(m.Patterns.Bkg_Pos(277, p), 0.0f);
        EXPECT_EQ(m.Setup_Work.Cor_Kind(p), 1);
        EXPECT_EQ(m.Setup_Work.Cor_Value(150, p), 1.0f);
    }
    const Job_Flags& f = m.Flags;
    EXPECT_EQ(f.Nph, 1);
    EXPECT_EQ(f.Pcr, 1);
    EXPECT_EQ(f.NCY, 1);
    EXPECT_EQ(f.Pattern_To_Plot, 1);
    EXPECT_EQ(f.Eps, 0.1f);
    EXPECT_EQ(f.R_at, 1.0f);
    EXPECT_EQ(f.R_gl, 1.0f);
    // The default 2 belongs to entry (1, 1); the neighbouring entry (2, 1) is cleared to 0.
    EXPECT_EQ(m.Phases.Jtyp(1, 1), 2);
    EXPECT_EQ(m.Phases.Jtyp(2, 1), 0);
    EXPECT_EQ(m.Phases.Max_Dist(16), 2.5f);
    EXPECT_EQ(m.Atoms.Max_Amplitude(16), 2.0f);
    EXPECT_FALSE(m.Atoms.Max_Amplitude_Given(16));
    Deallocate_Job_Arrays();
}

TEST(JobReset, DynamicTables)
{
    Job_Model& m = Allocated_Model();
    // Marks the last reflection of pattern 80 with phase 5. The loops after the reset take their
    // bounds from extent(), so they cover the whole table as allocated and would find this cell if
    // it survived.
    Set_Reflection_Phase_Code(m.Reflections, 6, 80, 5);
    m.Reflections.SPEC_REF(1, 2) = true;
    m.Refined.NAMPAR(4) = "Scale";
    // VALX is written at index 0, so a clearing loop that began at 1 would miss this value.
    m.Refined.VALX(0) = 3.0f;
    m.Points.VAR(8, 2) = 3.0f;
    // This record is the exception among the writes here: the reset must leave it at 5.0. WGHT(1),
    // which the test does not touch, shows the starting value 0.2.
    m.Patterns.WGHT(2).a = 5.0f;
    Init_Job();
    // An unfilled reflection is of phase 1.
    for (Integer n = 1; n <= m.Reflections.Code_ph.extent(2); ++n)
        for (Integer i = 1; i <= m.Reflections.Code_ph.extent(1); ++i) EXPECT_EQ(Reflection_Phase_Code(m.Reflections, i, n), 1);
    EXPECT_FALSE(m.Reflections.SPEC_REF(1, 2));
    EXPECT_TRUE(m.Refined.NAMPAR(4).blank());
    EXPECT_EQ(m.Refined.VALX(0), 0.0f);
    EXPECT_EQ(m.Points.VAR(8, 2), 0.0f);
    EXPECT_EQ(m.Patterns.WGHT(2).a, 5.0f);  // kept until a WGHT line is read
    EXPECT_EQ(m.Patterns.WGHT(1).a, 0.2f);
    Deallocate_Job_Arrays();
}

// The reset blanks the stored symmetry lines only up to the highest row written since the last
// one: every row of every phase must come out blank all the same, twice over.
TEST(JobReset, StoredSymmetryLinesBlankedAsWritten)
{
    // No job arrays are allocated here, so Init_Job also has to run on a model that has just been
    // made. The stored symmetry lines can be written without that allocation.
    Job_Model& m = New_Job_Model();
    for (int round = 0; round < 2; ++round) {
        Store_Mag_Group_Line(3, 2, "x,y,z");
        // Round 0 writes the last row of the last phase and round 1 the row before it. Row 1 is
        // written afterwards, so the mark must keep the highest row and not the latest one;
        // otherwise the high row would stay filled.
        Store_Mag_Group_Line(NPHT, N_Mag_Group_Line_Max - round, "-x,-y,-z,-1");
        Store_Mag_Group_Line(1, 1, "P 1");
        EXPECT_EQ(m.Phases.Mag_Group_Lines(3, 2), "x,y,z");
        Init_Job();
        // The mark must return to 0 together with the blanking, so that the next round counts its
        // own rows from the start.
        EXPECT_EQ(m.Phases.Mag_Group_Rows_Written, 0);
        // Walks the whole table, whatever the mark was. ASSERT stops at the first filled line
        // instead of reporting a long run of them.
        for (const auto& line : m.Phases.Mag_Group_Lines) ASSERT_TRUE(line.blank());
    }
}

// The reset makes its records afresh in zero pages of its own: each job's pages go back with the
// records the next job's reset replaces, so a session of many jobs holds no more mappings than one.
TEST(JobReset, ManyJobsHoldTheMappingsOfOne)
{
    // Linux lists one mapping per line in /proc/self/maps, so counting line ends counts the
    // mappings. The file is opened again at each call to get the current state.
    const auto mappings = [] {
        std::ifstream maps("/proc/self/maps");
        return std::count(std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>(), '\n');
    };
    Job_Model& m = Allocated_Model();
    Init_Job();
    // The baseline is taken after one reset, so the pages that a single job needs are already in
    // it.
    const auto one = mappings();
    for (int job = 0; job < 300; ++job) {
        Init_Job();
        // Writing into the records makes each job really use its pages. The last pass leaves 299
        // in Cor_Value(2, 1) and 1.5 in Scatt_Real(1, 1), which the final reset must turn into 1.0
        // and 0.0.
        m.Setup_Work.Cor_Value(2, 1) = static_cast<Real>(job);
        m.Scattering.Scatt_Real(1, 1) = 1.5f;
    }
    // Two mappings of slack allow for unrelated changes in the process. One lasting separate
    // mapping per job would add 300 and fail clearly.
    EXPECT_LE(mappings(), one + 2);
    Init_Job();
    EXPECT_EQ(m.Setup_Work.Cor_Value(2, 1), 1.0f);
    EXPECT_EQ(m.Scattering.Scatt_Real(1, 1), 0.0f);
}

// Block fills of all-zero values clear the block; others go element by element (-0.0f is not
// all zero bytes and must stay -0.0f).
TEST(JobReset, ZeroFillsKeepEveryBit)
{
    Table<Real, 3> t{2, 3, 4};
    // -0.0f compares equal to 0.0f, so a fill that chose the clearing path by comparing values
    // would lose the sign. Only signbit tells the two apart, which is why the checks use it.
    t.fill(-0.0f);
    for (Real x : t) EXPECT_TRUE(std::signbit(x));
    t.fill(0.0f);
    for (Real x : t) EXPECT_FALSE(std::signbit(x) || x != 0.0f);
    Table<Logical, 1> l{5};
    l.fill(true);
    for (Logical b : l) EXPECT_TRUE(b);
    l.fill(false);
    for (Logical b : l) EXPECT_FALSE(b);
}

TEST(JobReset, WhatIsNotReset)
{
    // The other side of the reset: the fields set here must come through Init_Job unchanged. A
    // field moved into the reset has to leave this list, and one that must outlive the reset
    // belongs in it.
    Job_Model& m = Allocated_Model();
    m.Flags.Message_Unit = 34;
    m.Flags.Seq_Count = 4;
    m.Flags.Title = "a title";
    m.Flags.N_Patterns = 2;
    // The code and the line number survive, although the same record's Error_Flag and Error_Text
    // are cleared, as the last test of this group shows.
    m.Error.Read_Error_Code = 7;
    m.Error.Line_Number = 12;
    m.Patterns.Data_File_Name(0) = "code";
    m.Patterns.Data_File_Ext(1) = ".uxd";
    m.Patterns.Irf_File(1) = "inst.irf";
    m.Patterns.Vary_Line(3) = "VARY zero";
    m.Patterns.Has_Vary(3) = true;
    m.Patterns.Calc_Mode(2) = 5;
    m.Flags.Lres_Name(1) = "R1";
    m.Patterns.Laue_Sets(1) = 3;
    m.Search.T_ini = 300.0f;
    m.Phases.Ang_Value(1, 1) = 90.0f;
    m.Phase_Params.Ext_Model(1) = 2;
    // Read after the allocation, so it holds the tally for the arrays now in use. The reset keeps
    // those arrays and must not restart the count.
    const std::int64_t memory = m.Dimensions.Allocated_Memory;
    Init_Job();
    EXPECT_EQ(m.Flags.Message_Unit, 34);
    EXPECT_EQ(m.Flags.Seq_Count, 4);
    EXPECT_EQ(m.Flags.Title, "a title");
    EXPECT_EQ(m.Flags.N_Patterns, 2);
    EXPECT_EQ(m.Error.Read_Error_Code, 7);
    EXPECT_EQ(m.Error.Line_Number, 12);
    EXPECT_EQ(m.Patterns.Data_File_Name(0), "code");
    EXPECT_EQ(m.Patterns.Data_File_Ext(1), ".uxd");
    EXPECT_EQ(m.Patterns.Irf_File(1), "inst.irf");
    EXPECT_EQ(m.Patterns.Vary_Line(3), "VARY zero");
    EXPECT_TRUE(m.Patterns.Has_Vary(3));
    EXPECT_EQ(m.Patterns.Calc_Mode(2), 5);
    EXPECT_EQ(m.Flags.Lres_Name(1), "R1");
    EXPECT_EQ(m.Patterns.Laue_Sets(1), 3);
    EXPECT_EQ(m.Search.T_ini, 300.0f);
    EXPECT_EQ(m.Phases.Ang_Value(1, 1), 90.0f);
    EXPECT_EQ(m.Phase_Params.Ext_Model(1), 2);
    EXPECT_EQ(m.Dimensions.Allocated_Memory, memory);
    EXPECT_EQ(m.Dimensions.MaxPARAM, 4);
    Deallocate_Job_Arrays();
}

// What a job sets only for its own phases and atoms, and its multi-pattern naming, start again
// from a fresh model's values: a later job with fewer phases or atoms finds none of them.
TEST(JobReset, TheLastJobsPhaseAndAtomResultsAndItsNaming)
{
    // Writes results at low phase and atom numbers, as a finished job would leave them. A later
    // job may never compute these entries, so the reset has to clear them.
    Job_Model& m = Allocated_Model();
    m.Flags.Pattern_Suffix_On = true;
    m.Phases.No_Atom_Codes(2) = true;
    m.Phases.Phase_Atom_Param_Count(1) = 3;
    m.Phases.Occ_Factor(1) = 0.5f;
    m.Phases.Cell_Volume(1, 2) = 308.0f;
    m.Phases.Cell_Volume_Variance(1, 2) = 0.1f;
    m.Phases.Scale_Variance(1, 1) = 0.2f;
    m.Phases.R_Bragg(1, 1) = 4.0f;
    m.Phases.Chi2_Xtal(1, 1) = 1.5f;
    m.Atoms.Atom_Mult(5) = 4;
    m.Atoms.Imag(5) = 2;
    m.Atoms.Cov_Radius(5) = 1.4f;
    Init_Job();
    EXPECT_FALSE(m.Flags.Pattern_Suffix_On);
    EXPECT_FALSE(m.Phases.No_Atom_Codes(2));
    EXPECT_EQ(m.Phases.Phase_Atom_Param_Count(1), 0);
    // A failure in this loop prints the value but not the field it came from.
    for (Real v : {m.Phases.Occ_Factor(1), m.Phases.Cell_Volume(1, 2), m.Phases.Cell_Volume_Variance(1, 2),
                   m.Phases.Scale_Variance(1, 1), m.Phases.R_Bragg(1, 1), m.Phases.Chi2_Xtal(1, 1),
                   m.Atoms.Cov_Radius(5)})
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(m.Atoms.Atom_Mult(5), 0);
    EXPECT_EQ(m.Atoms.Imag(5), 0);
    Deallocate_Job_Arrays();
}

TEST(JobReset, ErrorRecordAndLogicals)
{
    Job_Model& m = Allocated_Model();
    m.Error.Error_Flag = true;
    m.Error.Error_Text = "old";
    Init_Job();
    EXPECT_FALSE(m.Error.Error_Flag);
    EXPECT_TRUE(m.Error.Error_Text.blank());
    // A logical is stored with all bits set when true.
    m.Patterns.Int(1) = true;
    // -1 is the two's complement integer with all bits set.
    EXPECT_EQ(m.Patterns.Int(1).bits, -1);
    // Truth is held in the lowest bit and not in being nonzero: 3 is binary 11 and reads as true,
    // 2 is binary 10 and reads as false.
    Logical odd;
    odd.bits = 3;
    EXPECT_TRUE(odd);
    odd.bits = 2;
    EXPECT_FALSE(odd);
    Deallocate_Job_Arrays();
}
