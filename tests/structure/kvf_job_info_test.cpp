// Job information of the general input file: title, phases, commands and patterns.
#include "halvane/structure/kvf_job_info.h"

#include <gtest/gtest.h>

#include <cmath>

#include "halvane/base/findfmt.h"
#include "halvane/structure/structure_file_state.h"
#include "structure/structure_lines.h"

using namespace halvane::structure_files;
using bremtok_test::Count;
using bremtok_test::Padded_Lines;

namespace {

// Reads the whole vector, since the range is one-based and includes its last line. The reader's
// error flag and message are globals, so a caller checks them after this returns.
Job_Info_Type Read(const std::vector<std::string>& lines)
{
    Job_Info_Type job;
    Read_KVF_Job_Info(lines, 1, Count(lines), job);
    return job;
}

// sin(theta)/lambda of a 2theta in degrees, in double precision as the reference.
double Stl(double two_theta, double lambda) { return std::sin(two_theta * M_PI / 360.0) / lambda; }

}  // namespace

TEST(KvfJobInfo, DefaultsWithoutJobLines)
{
    // Neither line belongs to the job information, so each value below is a default. With 2theta
    // up to 120 and lambda 1.5405, sin(60)/lambda gives 0.56217, Q is 4 pi times that, and the
    // smallest d is 0.5 / 0.56217 = 0.88941. The lower angle of 0 makes the largest d infinite.
    const Job_Info_Type job = Read(Padded_Lines({"CELL 5 5 5 90 90 90", "SPGR P 1"}));
    EXPECT_EQ(job.Title.str(), halvane::text::Pad(" General Job: Halvane", 120));
    EXPECT_EQ(job.Num_Phases, 1);
    EXPECT_EQ(job.Num_Patterns, 1);
    EXPECT_EQ(job.Num_Cmd, 0);
    EXPECT_TRUE(job.Cmd.empty());
    ASSERT_EQ(job.Phase_Name.size(), 1u);
    EXPECT_EQ(job.Phase_Name[0].trimmed(), " General Job: Halvane");
    EXPECT_EQ(job.Pat_Type[0].trimmed(), "XRAY_2THE");
    EXPECT_FLOAT_EQ(job.Lambda[0].Lower, 1.5405f);
    EXPECT_FLOAT_EQ(job.Lambda[0].Upper, 1.5405f);
    EXPECT_FLOAT_EQ(job.Range_2Theta[0].Upper, 120.0f);
    EXPECT_NEAR(job.Range_Stl[0].Upper, 0.56217, 1e-5);
    EXPECT_NEAR(job.Range_Q[0].Upper, 7.0645, 1e-4);
    EXPECT_NEAR(job.Range_D[0].Lower, 0.88941, 1e-5);
    EXPECT_TRUE(std::isinf(job.Range_D[0].Upper));
}

TEST(KvfJobInfo, TitlePhasesAndCommands)
{
    // Keywords match in either case, and an indented phase line counts too. The title comes back
    // in upper case, while phase names keep their case and the blank after the keyword.
    const Job_Info_Type job = Read(Padded_Lines(
        {"Title my oxide", "phase_1 Oxide", "phase_2 Spinel", "  phase_3 Metal", "CMDL abcdef ghi", "cmdl second"}));
    EXPECT_EQ(job.Title.trimmed(), "MY OXIDE");
    ASSERT_EQ(job.Num_Phases, 3);
    EXPECT_EQ(job.Phase_Name[0].trimmed(), " Oxide");
    EXPECT_EQ(job.Phase_Name[1].trimmed(), " Spinel");
    EXPECT_EQ(job.Phase_Name[2].trimmed(), " Metal");
    ASSERT_EQ(job.Num_Cmd, 2);
    // The command text begins at column 8 of its line: "CMDL ab" fills the first seven columns,
    // which leaves "cdef ghi", and "cmdl second" leaves "cond".
    EXPECT_EQ(job.Cmd[0].trimmed(), "cdef ghi");
    EXPECT_EQ(job.Cmd[1].trimmed(), "cond");
}

TEST(KvfJobInfo, PatternKinds)
{
    // One pattern line with the ranges it must give; a range that does not apply to the kind is
    // expected as zeros.
    struct Case {
        const char* line;
        float l1, l2, ratio;
        Value_Pair tt, stl, d, energy, tof;
    };
    // A NaN in d marks a case without its own d values; the loop then derives the lower d from
    // sin(theta)/lambda instead.
    const float nan = std::nanf("");
    // A second wavelength of 0 takes the first and drops the ratio to 0, and a first of 0 gives
    // 1.5405. An angle maximum below the minimum becomes 120. For energies d = 12.4 / E, so 5 to
    // 50 gives 2.48 down to 0.248; a minimum of 0 stays 0 in the energy range, but d ends at 1240,
    // as if E were 0.01.
    const Case cases[] = {
        {"PATT_1 XRAY_2THE 1.5406 1.5444 0.5 5 150", 1.5406f, 1.5444f, 0.5f, {5, 150},
         {float(Stl(5, 1.5406)), float(Stl(150, 1.5444))}, {nan, nan}, {0, 0}, {0, 0}},
        {"PATT_1 NEUT_2THE 1.5406 0 0.5 5 150", 1.5406f, 1.5406f, 0.0f, {5, 150},
         {float(Stl(5, 1.5406)), float(Stl(150, 1.5406))}, {nan, nan}, {0, 0}, {0, 0}},
        {"PATT_1 XRAY_SXTA 0 0 0 10 5", 1.5405f, 1.5405f, 0.0f, {10, 120},
         {float(Stl(10, 1.5405)), float(Stl(120, 1.5405))}, {nan, nan}, {0, 0}, {0, 0}},
        {"PATT_1 XRAY_ENER 12.4 0 5 50 0", 0, 0, 0, {0, 0}, {0.20161f, 2.0161f}, {0.248f, 2.48f}, {5, 50}, {0, 0}},
        {"PATT_1 XRAY_ENER 12.4 0 0 50 0", 0, 0, 0, {0, 0}, {0.5f / 1240.0f, 0.5f / 0.248f}, {0.248f, 1240.0f},
         {0, 50}, {0, 0}},
        {"PATT_1 NEUT_TOF 7000 0 20000 10000 0", 0, 0, 0, {0, 0}, {7000.0f / 80000.0f, 7000.0f / 40000.0f},
         {20000.0f / 7000.0f, 40000.0f / 7000.0f}, {0, 0}, {20000, 40000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Job_Info_Type job = Read(Padded_Lines({c.line}));
        ASSERT_EQ(job.Num_Patterns, 1);
        EXPECT_FLOAT_EQ(job.Lambda[0].Lower, c.l1);
        EXPECT_FLOAT_EQ(job.Lambda[0].Upper, c.l2);
        EXPECT_FLOAT_EQ(job.Ratio[0], c.ratio);
        EXPECT_FLOAT_EQ(job.Range_2Theta[0].Lower, c.tt.Lower);
        EXPECT_FLOAT_EQ(job.Range_2Theta[0].Upper, c.tt.Upper);
        // The absolute 1e-7 matters for the energy minimum of 0: there 2e-5 of 0.5 / 1240 is only
        // about 8e-9.
        EXPECT_NEAR(job.Range_Stl[0].Lower, c.stl.Lower, 2e-5 * std::fabs(c.stl.Lower) + 1e-7);
        EXPECT_NEAR(job.Range_Stl[0].Upper, c.stl.Upper, 2e-5 * std::fabs(c.stl.Upper));
        // Q is compared with the job's own sin(theta)/lambda, so the two ranges must agree for
        // each kind of pattern.
        EXPECT_NEAR(job.Range_Q[0].Upper, 4 * M_PI * job.Range_Stl[0].Upper, 1e-5 * job.Range_Q[0].Upper);
        if (!std::isnan(c.d.Lower)) {
            EXPECT_NEAR(job.Range_D[0].Lower, c.d.Lower, 2e-5 * c.d.Lower);
            EXPECT_NEAR(job.Range_D[0].Upper, c.d.Upper, 2e-5 * c.d.Upper);
        } else {
            EXPECT_NEAR(job.Range_D[0].Lower, 0.5 / job.Range_Stl[0].Upper, 1e-5);
        }
        EXPECT_FLOAT_EQ(job.Range_Energy[0].Lower, c.energy.Lower);
        EXPECT_FLOAT_EQ(job.Range_Energy[0].Upper, c.energy.Upper);
        EXPECT_FLOAT_EQ(job.Range_TOF[0].Lower, c.tof.Lower);
        EXPECT_FLOAT_EQ(job.Range_TOF[0].Upper, c.tof.Upper);
    }
}

TEST(KvfJobInfo, TimeOfFlightWithAQuadraticTerm)
{
    // t = dtt1 d + dtt2 d^2 solved for d; the minimum above the maximum doubles it.
    const Job_Info_Type job = Read(Padded_Lines({"PATT_1 NEUT_TOF 7000 -1.5 20000 10000 0"}));
    EXPECT_FLOAT_EQ(job.Dtt1[0], 7000.0f);
    EXPECT_FLOAT_EQ(job.Dtt2[0], -1.5f);
    EXPECT_FLOAT_EQ(job.Range_TOF[0].Lower, 20000.0f);
    EXPECT_FLOAT_EQ(job.Range_TOF[0].Upper, 40000.0f);
    // Puts each d back into the polynomial rather than repeating the root formula. The quadratic
    // term is visible at this tolerance: at d near 2.859 it takes about 12 from t.
    for (const float d : {job.Range_D[0].Lower, job.Range_D[0].Upper})
        EXPECT_NEAR(7000.0 * d - 1.5 * d * d, d == job.Range_D[0].Lower ? 20000.0 : 40000.0, 0.05);
    EXPECT_NEAR(job.Range_Stl[0].Upper, 0.5 / job.Range_D[0].Lower, 1e-6);
}

TEST(KvfJobInfo, UnknownKindsAndCountsOfPatterns)
{
    // A kind the reader does not know still counts and keeps its name, but its ranges stay 0. It
    // does not stop the reading: the second pattern and the phase after it are filled in.
    const Job_Info_Type job =
        Read(Padded_Lines({"PATT_1 ELEC_2THE 1 2 3 4 5", "PATT_2 XRAY_2THE 1.5406 0 0 5 150", "phase_1 A"}));
    ASSERT_EQ(job.Num_Patterns, 2);
    EXPECT_EQ(job.Pat_Type[0].trimmed(), "ELEC_2THE");
    EXPECT_EQ(job.Range_Stl[0].Upper, 0.0f);
    EXPECT_EQ(job.Range_Q[0].Upper, 0.0f);
    EXPECT_GT(job.Range_Stl[1].Upper, 0.5f);
    EXPECT_EQ(job.Num_Phases, 1);
}

TEST(KvfJobInfo, AnUnmatchedPatternLineStopsTheReading)
{
    // The entries indexed below exist because the counts and allocations do not depend on the
    // pattern line being read; only the contents are missing.
    const Job_Info_Type job = Read(Padded_Lines({"PATT_1 XRAY_2THE abc", "phase_1 Oxide", "CMDL run it"}));
    EXPECT_NE(halvane::strings::FindFMT_Error_Code, 0);
    EXPECT_EQ(job.Num_Patterns, 1);
    EXPECT_EQ(job.Range_Stl[0].Upper, 0.0f);
    // Phase names and command lines keep the blanks they were allocated with.
    EXPECT_TRUE(job.Phase_Name[0].blank());
    EXPECT_TRUE(job.Cmd[0].blank());
}

// A title, phase, command or pattern line past the 120 columns it is read on is refused with its
// number; one of 120 is read.
TEST(KvfJobInfo, LinesPast120ColumnsAreRefused)
{
    for (const char* head : {"TITLE ", "PHASE_1 ", "CMDL ", "PATT_1 "}) {
        // The error state is global, so it is cleared for each keyword; otherwise the first
        // refusal would satisfy the checks of the others.
        Clear_Structure_File_Error();
        // The filler brings the line to exactly 121 characters whatever the length of the keyword,
        // and the CELL line before it makes the reported number 2.
        Read(Padded_Lines({"CELL 5 5 5 90 90 90", std::string(head) + std::string(121 - std::string(head).size(), 'x')}));
        EXPECT_TRUE(Structure_File_Error) << head;
        EXPECT_EQ(Structure_File_Message.trimmed(), " => Line 2 holds more than 120 characters: it is not read cut") << head;
    }
    Clear_Structure_File_Error();
    // Six columns of keyword and blank plus 114 letters make 120, the longest line accepted, and
    // no letter of the title is lost.
    const Job_Info_Type job = Read(Padded_Lines({"TITLE " + std::string(114, 't')}));
    EXPECT_FALSE(Structure_File_Error);
    EXPECT_EQ(job.Title.trimmed(), std::string(114, 'T'));
}
