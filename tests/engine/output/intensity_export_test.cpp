// Export of extracted intensities: the grouping rules a and b, the rows of each mode (every
// row of the .pow list), the time-of-flight order, the standard-deviation rule, the .cdr
// lattice codes, the grouped file read back by the integrated-intensity reader, and a failed
// open that writes nothing.
#include "refinement/engine/output/intensity_export.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/reflections/integrated_data.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

namespace {

// One extracted reflection (h 0 0): X is its position, H its width, obs and sig the intensity and
// its standard deviation.
struct Peak {
    int h;
    float X, H, obs, sig;
};

// Phase 1 of a 2theta pattern with the extracted reflections (h 0 0) in slots 1..n.
Job_Model& Export_Job(Integer jvi, const std::vector<Peak>& peaks, const std::string& symbol = "P m m m")
{
    Job_Model& m = New_Job_Model();
    // The read-back test depends on this 20, because the reader fills the reflection slots from
    // the top downwards: 20, 19, 18.
    m.Dimensions.MaxREFLX = 20;
    m.Dimensions.MaxPOINT = 30;
    m.Dimensions.MaxPARAM = 4;
    m.Dimensions.MaxOVERL = 4;
    m.Flags.N_Patterns = 1;
    Allocate_Job_Arrays();
    Init_Job();
    m.Flags.Nph = 1;
    m.Flags.Title = "export test";
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Lambda1(1) = 1.5406f;
    m.Patterns.muR(1, 1) = 0.25f;
    m.Phases.Jvi(1) = jvi;
    m.Phases.Jtyp(1, 1) = 1;
    m.Phases.Phase_Name(1) = "the phase";
    halvane::symmetry::Set_SpaceGroup(symbol, m.Phases.Spg(1));
    halvane::cells::Set_Crystal_Cell({4, 5, 6}, {90, 90, 90}, m.Phases.Phase_Cell(1));
    const float cell[6] = {4, 5, 6, 90, 90, 90};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 1, 1) = cell[i];
    auto& r = m.Reflections;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        // Reflection slots count from 1, the vector from 0.
        const Integer e = static_cast<Integer>(i) + 1;
        Irefs_Fields f;
        f.h = peaks[i].h;
        f.Phase = 1;
        Pack_Irefs(f, r.IREFS(e, 1));
        r.MLT(e, 1) = 2;
        r.REFS(e, 1, 1) = peaks[i].H;
        r.REFS(e, 2, 1) = peaks[i].X;
        r.REFS(e, 4, 1) = 0.01f * static_cast<float>(e);
        r.FOBS(e, 1) = peaks[i].obs;
        r.SIGM(e, 1) = peaks[i].sig;
        r.FHASEN(e, 1) = static_cast<float>(e);
    }
    return m;
}

// Splits at newlines only. Text after the last newline is dropped, so a line that was not ended
// does not count.
std::vector<std::string> Lines_Of(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

std::string Pid() { return std::to_string(getpid()); }

// Five peaks forming {1, 2} and {3, 4, 5} with cw = 1.
const std::vector<Peak> Five = {{1, 20.0f, 0.1f, 10, 1}, {2, 20.05f, 0.1f, 20, 2}, {3, 30.0f, 0.1f, 30, 3},
                                {4, 30.05f, 0.1f, 40, 4}, {5, 30.1f, 0.1f, 50, 5}};

}  // namespace

// Rule a joins 30.00 and 30.05 (H 0.1): the first row -1, the second the sum with the
// quadratic sum of sigmas; the file reads back through the integrated-intensity reader.
TEST(IntensityExport, GroupedFileReadsBack)
{
    Work_Dir dir("export_cltr_" + Pid());
    // The first two peaks are 0.05 apart, less than their width of 0.1, and the third is far away.
    // Its tiny sigma tests the standard-deviation rule.
    Export_Job(11, {{1, 30.0f, 0.1f, 100, 3}, {2, 30.05f, 0.1f, 50, 4}, {3, 40.0f, 0.1f, 0.0005f, 0.0002f}});
    Export_Integrated_Intensities(3, 1, 1);
    const auto lines = Lines_Of(Read_File("job1_cltr.int"));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "! Phase No:   1 the phase                       Overlapped reflections re-grouped  -> Obs = j LP F^2" +
                            std::string(76 - 54, ' '));
    EXPECT_EQ(lines[1], "(3i4,2f16.5,i4,3f14.4)                  ");
    // The wavelength comes from Lambda1 and the 0.2500 from muR.
    EXPECT_EQ(lines[2], "  1.54060   0   2    0.2500");
    // A member before the last of its group is written with -1 as its intensity but keeps its own
    // sigma of 3.
    EXPECT_EQ(lines[3], halvane::io::Format("(3i4,2f16.5,i4,3f14.4)", {1, 0, 0, -1.0f, 3.0f, 1, 0.0f, 0.0f, 30.0f}));
    // The last member carries the group: 100 + 50 = 150, with sigma sqrt(9 + 16) = 5.
    EXPECT_EQ(lines[4], halvane::io::Format("(3i4,2f16.5,i4,3f14.4)", {2, 0, 0, 150.0f, 5.0f, 1, 0.0f, 0.0f, 30.05f}));
    // The sigma of 0.0002 goes out as 1.0, while the intensity of 0.0005 is kept.
    EXPECT_EQ(lines[5], halvane::io::Format("(3i4,2f16.5,i4,3f14.4)", {3, 0, 0, 0.0005f, 1.0f, 1, 0.0f, 0.0f, 40.0f}));

    // Read back as the integrated data of phase 1 of a job "job".
    std::filesystem::copy_file("job1_cltr.int", "job1.int");
    // A fresh job without reflections, so whatever is found in the slots afterwards came from the
    // file.
    Job_Model& b = Export_Job(0, {});
    b.Phases.Irf(1, 1) = 4;
    {
        Console_Capture cap;
        Read_Integrated_Data(1, 1);
    }
    ASSERT_EQ(b.Reflections.Nref_Xtal(1, 1), 3);
    // The second row of the file lands in slot 19, one below the first, so the sum is here and the
    // -1 in slot 20.
    EXPECT_EQ(b.Reflections.FOBS(19, 1), 150.0f);
    EXPECT_EQ(b.Reflections.SIGM(19, 1), 5.0f);
    EXPECT_EQ(b.Reflections.FOBS(20, 1), -1.0f);
    // For (h 0 0) in this right-angled cell s is h / (2a), here 3 / 8 = 0.375.
    EXPECT_EQ(b.Reflections.REFS(18, 4, 1), 0.5f * 3.0f / 4.0f);  // s of (3 0 0)
    // This is the 2 from the wavelength line of the exported file.
    EXPECT_EQ(b.Xtal.Phase_ipow(1, 1), 2);
}

// Rule b: 0.09 apart with H 0.1, cw 0.5, ci 0.2 join only when the second is below 0.2 of the first.
TEST(IntensityExport, RuleB)
{
    Work_Dir dir("export_rule_b_" + Pid());
    for (const auto& [second, joined] : std::vector<std::pair<float, bool>>{{1.0f, true}, {3.0f, false}}) {
        Job_Model& m = Export_Job(11, {{1, 30.0f, 0.1f, 10, 1}, {2, 30.09f, 0.1f, second, 1}});
        // With cw 0.5 the reach of rule a is 0.05, too short for peaks 0.09 apart, so only rule b
        // can join them. Its limit is 0.2 * 10 = 2: an intensity of 1 joins and 3 does not.
        m.Phases.RMub(1, 1) = 0.5f;
        Export_Integrated_Intensities(2, 1, 1);
        // Grouping also changes the job's own arrays: the first member of a group is set to -1,
        // which shows the join without reading the file.
        EXPECT_EQ(m.Reflections.FOBS(1, 1), joined ? -1.0f : 10.0f) << second;
    }
}

// The .pow list: every row; counts, group numbers (mode 12) and first-member markers (-12).
TEST(IntensityExport, PowListOfEveryRow)
{
    Work_Dir dir("export_pow_" + Pid());
    for (const Integer jvi : {12, -12}) {
        // The job is set up anew for each mode, because an export can change the intensities it
        // works from.
        Export_Job(jvi, Five);
        Export_Integrated_Intensities(5, 1, 1);
        const auto lines = Lines_Of(Read_File("job.pow"));
        ASSERT_EQ(lines.size(), 5u);
        const int counts[5] = {2, 2, 3, 3, 3};
        const int marks12[5] = {1, 1, 2, 2, 2}, marks_12[5] = {1, 0, 1, 0, 0};
        // Here every row carries its group's sum, 10 + 20 = 30 or 30 + 40 + 50 = 120, unlike the
        // grouped file, where only the last member does.
        const float sums[5] = {30, 30, 120, 120, 120};
        for (int k = 0; k < 5; ++k) {
            int h, kk, l, mult, count, mark;
            float obs, X, R4, H = 0;
            ASSERT_EQ(halvane::io::Read_Internal(lines[k], "(3i4,f16.4,2i3,i5,f12.3,f11.5,f12.5)",
                                                 {h, kk, l, obs, mult, count, mark, X, R4, H}),
                      0);
            EXPECT_EQ(h, k + 1);
            EXPECT_EQ(obs, sums[k]);
            EXPECT_EQ(count, counts[k]);
            // Mode 12 numbers the groups, so all members share a mark. Mode -12 writes 1 on the
            // first member and 0 on the others.
            EXPECT_EQ(mark, jvi == 12 ? marks12[k] : marks_12[k]) << "row " << k + 1 << " mode " << jvi;
        }
        // The .cdr template is written by the same call as the .pow list.
        const auto cdr = Lines_Of(Read_File("job.cdr"));
        ASSERT_GE(cdr.size(), 8u);
        EXPECT_EQ(cdr[0], " Template of CDR-file generated by Bremtok: export test");
        EXPECT_EQ(cdr[2], "  4.0000  5.0000  6.0000   90.00   90.00   90.00");
        EXPECT_EQ(cdr.back(), "&CONTROL  IPOW=1, RVMIN=1 /");
    }
}

// Time of flight: the groups {1, 2} and {3, 4, 5} come in the order 4, 3, 5, 1, 2.
TEST(IntensityExport, TimeOfFlightOrder)
{
    Work_Dir dir("export_tof_" + Pid());
    Job_Model& m = Export_Job(11, Five);
    // Uni 1 makes this a time-of-flight pattern; the peaks are the same as for 2theta.
    m.Patterns.Uni(1) = 1;
    Export_Integrated_Intensities(5, 1, 1);
    const auto lines = Lines_Of(Read_File("job1_cltr.int"));
    ASSERT_EQ(lines.size(), 8u);
    const int order[5] = {4, 3, 5, 1, 2};
    // The sum follows the writing order, not the slot order: it sits on the last row written of
    // each group, 120 on reflection 5 and 30 on reflection 2.
    const float obs[5] = {-1, -1, 120, -1, 30};
    for (int i = 0; i < 5; ++i) {
        int h, k, l, c;
        float o, s;
        // Three heading lines come before the first reflection.
        ASSERT_EQ(halvane::io::Read_Internal(lines[3 + i], "(3i4,2f16.5,i4)", {h, k, l, o, s, c}), 0);
        EXPECT_EQ(h, order[i]);
        EXPECT_EQ(o, obs[i]);
    }
}

TEST(IntensityExport, CdrLatticeCodes)
{
    Work_Dir dir("export_cdr_" + Pid());
    for (const auto& [symbol, code] : std::vector<std::pair<std::string, std::string>>{
             {"I m -3 m", "-6"}, {"P 21 21 21", " 1"}, {"C 1 2/c 1", "-4"}, {"F -4 3 m", " 5"}}) {
        Export_Job(12, Five, symbol);
        Export_Integrated_Intensities(5, 1, 1);
        const auto cdr = Lines_Of(Read_File("job.cdr"));
        EXPECT_EQ(cdr[4], code) << symbol;
    }
}

TEST(IntensityExport, FailedOpenWritesNothing)
{
    Work_Dir dir("export_fail_" + Pid());
    // Mode 11 opens the grouped file and mode 12 the .pow list, so both ways out are tried.
    for (const Integer jvi : {11, 12}) {
        Job_Model& m = Export_Job(jvi, Five);
        m.Patterns.Data_File_Name(0) = "no_such_dir/job";
        Console_Capture cap;
        Export_Integrated_Intensities(5, 1, 1);
        EXPECT_TRUE(m.Error.Error_Flag);
        EXPECT_NE(cap.text().find("Error opening file: no_such_dir/job"), std::string::npos) << cap.text();
        // The file has to be opened before the grouping starts. In the other order mode 11 would
        // already have set this intensity to -1.
        EXPECT_EQ(m.Reflections.FOBS(1, 1), 10.0f);  // nothing grouped
    }
    EXPECT_TRUE(std::filesystem::is_empty("."));
}
