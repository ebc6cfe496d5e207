// Resolution files: each layout read back field by field, keyword rules, shared files, failures, Count_Items.
#include "refinement/engine/data_files/resolution_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Job;
using bremtok_test::Stops;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

// Pattern p takes its resolution of kind res from file; Uni and Job as given.
void Irf(Integer p, const std::string& file, Integer res, Integer uni = 0, Integer job = 0)
{
    // These settings go into the current job, so Pattern_Job must have been called before.
    Pattern_Setup& ps = Job().Patterns;
    ps.Irf_File(p) = file;
    ps.Res(p) = res;
    ps.Uni(p) = uni;
    ps.Job(p) = job;
}

// All patterns are pointed at the same inst.irf, which makes them share one file when there are
// several. It is written under a relative name, so the caller needs a live Work_Dir first.
Job_Model& Irf_Job(Integer patterns, const std::string& content, Integer res, Integer uni = 0, Integer job = 0)
{
    Job_Model& m = Pattern_Job(patterns);
    Write_File("inst.irf", content);
    for (Integer p = 1; p <= patterns; ++p) Irf(p, "inst.irf", res, uni, job);
    // Two phases let a test see that the profile values of a file reach phases 1 and 2 and stop
    // there.
    m.Flags.Nph = 2;
    return m;
}

}  // namespace

TEST(ResolutionFile, AngleLayoutFieldByField)
{
    Work_Dir dir("irf_angle");
    Job_Model& m = Irf_Job(1,
                           "Instrument of the test\n"
                           "! a comment\n"
                           "# another\n"
                           "JOBT   neutrons\n"
                           "   WAVE  1.5406 1.5444 0.48\n"
                           "THRG 5.0 0.02 120.0\n"
                           "TWOTH 90.5\n"
                           "CTHM 0.8\n"
                           "RKK 0.92\n"
                           "GEOM  sync 0.85\n"
                           "PROF 5 0.3 0.01 0.02\n"
                           "ASYM 0.02 0.03\n"
                           "  0.0100 -0.0200 0.0300 0.0400 0.0500 0.0600\n"
                           "  0.1100 -0.1200 0.1300 0.1400 0.1500 0.1600\n",
                           1);
    Read_Resolution_File(1);
    // Unlike the data file reader, this one returns with an error flag and text. The values below
    // mean nothing after a failure, so the test ends here if the flag is set.
    ASSERT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.str();
    const Pattern_Setup& p = m.Patterns;
    const Resolution_Tables& r = m.Resolution;
    EXPECT_EQ(r.Irf_Title, "Instrument of the test");
    EXPECT_EQ(p.Job(1), 1);
    EXPECT_FLOAT_EQ(p.Lambda1(1), 1.5406f);
    EXPECT_FLOAT_EQ(p.Lambda2(1), 1.5444f);
    // The first wavelength has weight 1 by itself; the third number of the WAVE line is the weight
    // of the second.
    EXPECT_FLOAT_EQ(p.Lambda_Weight(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(p.Lambda_Weight(2, 1), 0.48f);
    EXPECT_TRUE(r.Irf_Lambda(1));
    EXPECT_FLOAT_EQ(p.Thmin(1), 5.0f);
    EXPECT_FLOAT_EQ(p.Step(1), 0.02f);
    EXPECT_FLOAT_EQ(p.Thmax(1), 120.0f);
    EXPECT_TRUE(r.Irf_Range(1));
    EXPECT_FLOAT_EQ(r.Bank_Angle_i(1), 90.5f);
    // The flag tells that the file gave a value, and it stays set even though the value itself is
    // cleared for this job.
    EXPECT_TRUE(r.Irf_Cthm(1));
    EXPECT_EQ(p.Cthm(1), 0.0f);  // a neutron job ends with no monochromator term
    EXPECT_EQ(p.Ilo(1), 3);
    EXPECT_FLOAT_EQ(p.Rpolarz(1), 0.85f);  // the GEOM number comes after RKK
    EXPECT_TRUE(r.Irf_Rpolarz(1));
    EXPECT_TRUE(r.Irf_Geom(1));
    EXPECT_EQ(p.Npr(1), 5);
    for (Integer ph = 1; ph <= 2; ++ph) {
        // The three numbers after the profile code are not stored in parameter order: 0.3 goes to
        // parameter 17, then 0.01 to 15 and 0.02 to 16. Both phases get them, while phase 3,
        // beyond Nph, stays at zero.
        EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par(ph, 17, 1), 0.3f);
        EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par(ph, 15, 1), 0.01f);
        EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par(ph, 16, 1), 0.02f);
    }
    EXPECT_EQ(m.Phase_Params.Phase_Par(3, 17, 1), 0.0f);
    // The ASYM pair is kept as a list of one row, so the count becomes 1 and the values sit in row
    // 1.
    EXPECT_EQ(r.Irf_Npts(1), 1);
    EXPECT_FLOAT_EQ(r.Irf_SL(1, 1), 0.02f);
    EXPECT_FLOAT_EQ(r.Irf_DL(1, 1), 0.03f);
    EXPECT_TRUE(r.Irf_Asym(1));
    // The first index is the wavelength and the second the pattern: the first widths line fills
    // (1, 1) and the second line fills (2, 1), in the order U, V, W, X, Y, Z.
    EXPECT_FLOAT_EQ(r.U_inst(1, 1), 0.01f);
    EXPECT_FLOAT_EQ(r.V_inst(1, 1), -0.02f);
    EXPECT_FLOAT_EQ(r.Z_inst(1, 1), 0.06f);
    EXPECT_FLOAT_EQ(r.U_inst(2, 1), 0.11f);
    EXPECT_FLOAT_EQ(r.Y_inst(2, 1), 0.15f);
    // No later pattern uses the file, so it is closed as soon as its section is read.
    EXPECT_FALSE(r.Irf_Open);
    EXPECT_FALSE(halvane::io::Is_Unit_Open(13));
}

namespace {

// The damage loop starts at the third line, so the title and the comment must remain the first
// two: they hold no number whose damage could be refused. The last line needs its newline, because
// the splitting loop relies on finding one.
const std::string Angle_File = "Instrument of the test\n"
                               "! a comment\n"
                               "JOBT   neutrons\n"
                               "   WAVE  1.5406 1.5444 0.48\n"
                               "THRG 5.0 0.02 120.0\n"
                               "TWOTH 90.5\n"
                               "CTHM 0.8\n"
                               "RKK 0.92\n"
                               "PROF 5 0.3 0.01 0.02\n"
                               "ASYM 0.02 0.03\n"
                               "  0.0100 -0.0200 0.0300 0.0400 0.0500 0.0600\n"
                               "  0.1100 -0.1200 0.1300 0.1400 0.1500 0.1600\n";

}  // namespace

// Every number of every line of a good file given a value the program cannot hold, a word, or
// nothing, and the file cut in the middle of each line: refused, naming the file, the line and
// the value (a keyword line whose numbers did not read was once passed over).
TEST(ResolutionFile, DamageTable)
{
    Work_Dir dir("irf_damage");
    std::vector<std::string> lines;
    // Without a final newline, find would return npos, end + 1 would wrap round to 0, and the loop
    // would start again from the top.
    for (std::size_t at = 0; at < Angle_File.size();) {
        const std::size_t end = Angle_File.find('\n', at);
        lines.push_back(Angle_File.substr(at, end - at));
        at = end + 1;
    }
    auto joined = [](const std::vector<std::string>& l) {
        std::string t;
        for (const std::string& x : l) t += x + "\n";
        return t;
    };
    // The index counts from 0 and the message from 1, hence line + 1. An empty value is found in
    // any text, so for a left-out number or a cut line the checks that count are those of the file
    // name and the line.
    auto refused = [&](const std::string& text, std::size_t line, const std::string& value) {
        Console_Capture cap;
        Job_Model& m = Irf_Job(1, text, 1);
        Read_Resolution_File(1);
        EXPECT_TRUE(m.Error.Error_Flag) << text;
        const std::string e(m.Error.Error_Text.trimmed());
        EXPECT_NE(e.find("inst.irf"), std::string::npos) << e;
        EXPECT_NE(e.find("line " + std::to_string(line + 1)), std::string::npos) << e;
        EXPECT_NE(e.find(value), std::string::npos) << e;
    };
    {
        // The undamaged text must read first; if it were refused as well, the refusals below would
        // prove nothing.
        Job_Model& m = Irf_Job(1, Angle_File, 1);
        Read_Resolution_File(1);
        ASSERT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.str();
    }
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (lines[i].rfind("JOBT", 0) == 0) continue;  // a word, read by its own rules
        // A word starts at a character that is not blank and stands first or after a blank. In
        // "TWOTH 90.5" the starts are 0 and 6.
        std::vector<std::size_t> starts;
        for (std::size_t k = 0; k < lines[i].size(); ++k)
            if (lines[i][k] != ' ' && (k == 0 || lines[i][k - 1] == ' ')) starts.push_back(k);
        // Widths lines begin with a number, so all their words are damaged, while on a keyword
        // line the first word is spared. The cast is needed because isalpha is undefined for
        // negative char values.
        const bool keyword = std::isalpha(static_cast<unsigned char>(lines[i][starts[0]])) != 0;
        for (std::size_t w = keyword ? 1 : 0; w < starts.size(); ++w) {
            // The last word has no blank after it, so find gives npos and the minimum brings that
            // back to the line's length: for "TWOTH 90.5" the end is 10.
            const std::size_t end = std::min(lines[i].find(' ', starts[w]), lines[i].size());
            // 1e308 fits a double but overflows a float, 1.0E39 lies just beyond the float range,
            // and 2147483648 is one more than a signed 32-bit integer can hold.
            for (const std::string value : {"NaN", "Inf", "1e308", "-1e308", "1.0E39", "2147483648", "half", ""}) {
                // Each copy starts from the good lines, so one field is wrong at a time and the
                // positions in starts, taken from the undamaged line, still fit.
                std::vector<std::string> damaged = lines;
                damaged[i].replace(starts[w], end - starts[w], value);
                SCOPED_TRACE(damaged[i]);
                refused(joined(damaged), i, value);
            }
        }
        std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i));
        // The cut keeps the first character of the middle word and adds no newline. "THRG 5.0 0.02
        // 120.0" has four words, so the third is cut and "THRG 5.0 0" remains as the end of the
        // file.
        const std::size_t half = starts[starts.size() / 2] + 1;
        SCOPED_TRACE("cut: " + lines[i].substr(0, half));
        refused(joined(cut) + lines[i].substr(0, half), i, "");
    }
}

TEST(ResolutionFile, AngleLayoutKeywordWords)
{
    Work_Dir dir("irf_words");
    struct Case {
        std::string line;
        Integer job_before;
        Integer job, ilo;
        float rpolarz, psd;
        Integer npr = 7;
        bool polar_flag = false;
    };
    // Case matters for JOBT: a job of 3 stays 3 under NEUT but becomes 1 under neut, and a job of
    // 2 stays 2 under XRAY but becomes 0 under xray. The number after GEOM goes to Rpolarz for
    // SYNC, and to PSD for psd and TRMF.
    const Case cases[] = {
        {"JOBT NEUC", 0, 3, 0, 0.0f, 0.0f},          {"JOBT NEUT", 3, 3, 0, 0.0f, 0.0f},
        {"JOBT neut", 3, 1, 0, 0.0f, 0.0f},          {"JOBT xray", 2, 0, 0, 0.0f, 0.0f},
        {"JOBT XRAY", 2, 2, 0, 0.0f, 0.0f},          {"JOBT CRX", 0, 2, 0, 0.0f, 0.0f},
        {"GEOM BRAG", 0, 0, 0, 0.0f, 0.0f},          {"GEOM deby", 0, 0, -2, 0.0f, 0.0f},
        {"GEOM SYNC 0.85", 0, 0, 3, 0.85f, 0.0f, 7, true},
        {"GEOM psd 0.5", 0, 0, 1, 0.0f, 0.5f},       {"GEOM trmb", 0, 0, 2, 0.0f, 0.0f},
        {"GEOM TRMF 0.5", 0, 0, 4, 0.0f, 0.5f},      {"PROF 7 0.3 0.01 0.02", 0, 0, 0, 0.0f, 0.0f, 7},
    };
    for (const Case& c : cases) {
        Job_Model& m = Irf_Job(1, "title\n" + c.line + "\n1 2 3 4 5 6\n1 2 3 4 5 6\n", 2, 0, c.job_before);
        // Cleared before the read, so that a nonzero result can come only from the keyword line
        // under test.
        m.Patterns.Ilo(1) = 0;
        m.Patterns.Rpolarz(1) = 0.0f;
        m.Patterns.PSD(1) = 0.0f;
        Read_Resolution_File(1);
        ASSERT_FALSE(m.Error.Error_Flag) << c.line << m.Error.Error_Text.str();
        EXPECT_EQ(m.Patterns.Job(1), c.job) << c.line;
        EXPECT_EQ(m.Patterns.Ilo(1), c.ilo) << c.line;
        EXPECT_FLOAT_EQ(m.Patterns.Rpolarz(1), c.rpolarz) << c.line;
        EXPECT_FLOAT_EQ(m.Patterns.PSD(1), c.psd) << c.line;
        EXPECT_EQ(m.Patterns.Npr(1), c.npr) << c.line;
        EXPECT_EQ(static_cast<bool>(m.Resolution.Irf_Rpolarz(1)), c.polar_flag) << c.line;
        // Even the PROF 7 row, whose line carries 0.3, leaves parameter 17 at zero, whereas PROF 5
        // in the angle test stores its numbers.
        EXPECT_EQ(m.Phase_Params.Phase_Par(1, 17, 1), 0.0f) << c.line;
    }
}

TEST(ResolutionFile, SectionsOfOneFileInTurn)
{
    Work_Dir dir("irf_shared");
    // Pattern 1 has a single widths line: the first line of pattern 2's section is taken as its
    // failed second line, so wavelength 2 gets wavelength 1's values.
    Job_Model& m = Irf_Job(2, "shared\n0.1 0.2 0.3 0.4 0.5 0.6\nWAVE 1.0 1.1 0.5\n"
                              "1 2 3 4 5 6\n11 12 13 14 15 16\n", 2);
    Read_Resolution_File(1);
    ASSERT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.str();
    // Pattern 2 names the same file, so unit 13 stays open at the place where pattern 1 stopped.
    EXPECT_TRUE(m.Resolution.Irf_Open);
    EXPECT_TRUE(halvane::io::Is_Unit_Open(13));
    EXPECT_FLOAT_EQ(m.Resolution.W_inst(2, 1), 0.3f);
    // The second read goes on from that place and expects no title, so the patterns must be read
    // in order. It takes the two remaining lines as the widths of its two wavelengths.
    Read_Resolution_File(2);
    ASSERT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.str();
    // Pattern 2 is the last user of the file, so this read closes it.
    EXPECT_FALSE(m.Resolution.Irf_Open);
    EXPECT_FALSE(m.Resolution.Irf_Lambda(2));  // its WAVE line went to pattern 1
    EXPECT_FLOAT_EQ(m.Resolution.U_inst(1, 2), 1.0f);
    EXPECT_FLOAT_EQ(m.Resolution.U_inst(2, 2), 11.0f);

    // Different files: each is opened and closed.
    Job_Model& m2 = Pattern_Job(2);
    Write_File("a.irf", "a\n1 2 3 4 5 6\n");
    Write_File("b.irf", "b\n7 8 9 10 11 12\n");
    Irf(1, "a.irf", 1);
    Irf(2, "b.irf", 1);
    Read_Resolution_File(1);
    EXPECT_FALSE(m2.Resolution.Irf_Open);
    Read_Resolution_File(2);
    // There is one title for the whole job, so the later file replaces the title of the earlier
    // one, while the widths are kept per pattern.
    EXPECT_EQ(m2.Resolution.Irf_Title, "b");
    EXPECT_FLOAT_EQ(m2.Resolution.U_inst(2, 2), 7.0f);  // no second line: wavelength 1's values
    EXPECT_FLOAT_EQ(m2.Resolution.U_inst(1, 1), 1.0f);
}

TEST(ResolutionFile, ListLayouts)
{
    Work_Dir dir("irf_lists");
    {
        // The rows are read as one stream of 3 * 3 = 9 numbers, whatever the line ends, with
        // blanks or commas between them. The first line holds four numbers, so its 20.0 is already
        // the position of row 2 and the next line completes that row.
        Job_Model& m = Irf_Job(1, "kind 4\n! positions, HG, HL\nWAVE 0.5 0.5 0\nS2ENRG 0.1 0.002 -0.3\n3\n"
                                  "10.0 0.1 0.01 20.0\n0.2 0.02\n30.0, 0.3, 0.03\n",
                               4, 2);
        Read_Resolution_File(1);
        ASSERT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.str();
        const Resolution_Tables& r = m.Resolution;
        EXPECT_EQ(r.Irf_Npts(1), 3);
        EXPECT_FLOAT_EQ(r.Irf_Pos(2, 1), 20.0f);
        EXPECT_FLOAT_EQ(r.Irf_Sig(2, 1), 0.2f);
        EXPECT_FLOAT_EQ(r.Irf_Gam(3, 1), 0.03f);
        // The S2ENRG numbers are stored in the order Dtt1, Dtt2, zero.
        EXPECT_FLOAT_EQ(r.Dtt1_i(1), 0.1f);
        EXPECT_FLOAT_EQ(r.Dtt2_i(1), 0.002f);
        EXPECT_FLOAT_EQ(r.Zero_i(1), -0.3f);
        EXPECT_TRUE(r.Irf_Lambda(1));
    }
    {
        // Rows of this kind hold five numbers instead of three; the fourth and fifth go to SL and
        // DL.
        Job_Model& m = Irf_Job(1, "kind 8\n2\n10 0.1 0.01 0.02 0.03\n20 0.2 0.02 0.04 0.06\n", 8);
        Read_Resolution_File(1);
        ASSERT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.str();
        EXPECT_EQ(m.Resolution.Irf_Npts(1), 2);
        EXPECT_FLOAT_EQ(m.Resolution.Irf_SL(2, 1), 0.04f);
        EXPECT_FLOAT_EQ(m.Resolution.Irf_DL(2, 1), 0.06f);
    }
}

TEST(ResolutionFile, TimeOfFlightLayout)
{
    Work_Dir dir("irf_tof");
    Job_Model& m = Irf_Job(1,
                           "bank 1\n"
                           "JOBT TOF\n"
                           "NPROF 9\n"
                           "TOFRG 2000.0 5.0 18000.0\n"
                           "ZD2TOF -5.0 6000.0 -1.5\n"
                           "D2TOF 6100.0 -1.2 -4.0\n"
                           "D2TOT 6200.0 -1.1 0.3 0.02\n"
                           "ZD2TOT -6.0 6300.0 -1.0 0.4 0.03\n"
                           "TWOTH 145.0\n"
                           "\n"
                           "SIGMA 100.0 20.0 3.0\n"
                           "GAMMA 4.0 5.0 6.0\n"
                           "ALFBE 0.1 0.02 0.3 0.04\n"
                           "ALFBT 0.5 0.06 0.7 0.08\n"
                           "something ignored\n"
                           "LIST_SIG_GAM_ALF_BET_SHIFT 2\n"
                           "  0.5 10.0 1.0 0.1 0.01 2.0\n"
                           "  1.5 20.0 2.0 0.2 0.02 3.0\n"
                           "END\n",
                           5, 1, -3);
    // With the debug flag on, the reader writes to Debug_Unit, so unit 111 has to be open before
    // the read.
    m.Flags.Pcr_Debug = true;
    m.Flags.Debug_Unit = 111;
    EXPECT_EQ(halvane::io::Open_Unit(111, "debug_PCR.lst", {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    Read_Resolution_File(1);
    // Closed before the first check, so that a failed assertion does not leave the unit open and
    // the text is complete on disk when it is compared at the end.
    halvane::io::Close_Unit(111);
    ASSERT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.str();
    const Pattern_Setup& p = m.Patterns;
    const Resolution_Tables& r = m.Resolution;
    EXPECT_EQ(p.Job(1), -3);  // TOF keeps -3
    EXPECT_EQ(p.Npr(1), 9);
    EXPECT_FLOAT_EQ(p.Thmin(1), 2000.0f);
    EXPECT_FLOAT_EQ(p.Step(1), 5.0f);
    EXPECT_FLOAT_EQ(p.Thmax(1), 18000.0f);
    // The limits of TOFRG are kept twice, as the pattern's own range and as the range of the
    // resolution file.
    EXPECT_FLOAT_EQ(r.Tof_Range_Min(1), 2000.0f);
    EXPECT_FLOAT_EQ(r.Tof_Range_Max(1), 18000.0f);
    EXPECT_TRUE(r.Irf_Range(1));
    EXPECT_FLOAT_EQ(r.Dtt1_i(1), 6100.0f);  // D2TOF with three items overrides ZD2TOF
    EXPECT_FLOAT_EQ(r.Dtt2_i(1), -1.2f);
    EXPECT_FLOAT_EQ(r.Zero_i(1), -4.0f);
    // The later line wins here too: ZD2TOT follows D2TOT, so 6300.0 replaces 6200.0 and 0.03
    // replaces 0.02.
    EXPECT_FLOAT_EQ(r.Zerot_i(1), -6.0f);
    EXPECT_FLOAT_EQ(r.Dtt1t_i(1), 6300.0f);
    EXPECT_FLOAT_EQ(r.wcross_i(1), 0.03f);
    EXPECT_FLOAT_EQ(r.Bank_Angle_i(1), 145.0f);
    // SIGMA lists its terms from the highest down: 100.0 is Sig2 and 3.0 is Sig0.
    EXPECT_FLOAT_EQ(r.Sig2_i(1), 100.0f);
    EXPECT_FLOAT_EQ(r.Sig0_i(1), 3.0f);
    EXPECT_FLOAT_EQ(r.Gam1_i(1), 5.0f);
    // The ALFBE and ALFBT lines alternate alpha and beta: in ALFBT, 0.06 is Beta0t and 0.7 is
    // Alph1t. Reading them as two alphas followed by two betas would swap the middle numbers.
    EXPECT_FLOAT_EQ(r.Alph0_i(1), 0.1f);
    EXPECT_FLOAT_EQ(r.Beta1_i(1), 0.04f);
    EXPECT_FLOAT_EQ(r.Alph1t_i(1), 0.7f);
    EXPECT_FLOAT_EQ(r.Beta0t_i(1), 0.06f);
    EXPECT_EQ(r.Irf_Npts(1), 2);
    EXPECT_FLOAT_EQ(r.Irf_Pos(2, 1), 1.5f);
    EXPECT_FLOAT_EQ(r.Irf_Sig(2, 1), 20.0f);
    EXPECT_FLOAT_EQ(r.Irf_Bet(1, 1), 0.01f);
    EXPECT_FLOAT_EQ(r.Irf_Shift(2, 1), 3.0f);
    // A single keyword fills all the columns, so it has to raise the three table flags together.
    EXPECT_TRUE(r.Alf_Bet_Table(1));
    EXPECT_TRUE(r.Sig_Gam_Table(1));
    EXPECT_TRUE(r.Irf_Shift_List(1));
    // The debug text holds the keyword line and its rows, with a row number put before each; the
    // other lines of the file are not repeated.
    EXPECT_EQ(bremtok_test::Read_File("debug_PCR.lst"), "LIST_SIG_GAM_ALF_BET_SHIFT 2\n"
                                                        "       1  0.5 10.0 1.0 0.1 0.01 2.0\n"
                                                        "       2  1.5 20.0 2.0 0.2 0.02 3.0\n");
}

TEST(ResolutionFile, TimeOfFlightKeywordRules)
{
    Work_Dir dir("irf_tof_rules");
    struct Case {
        std::string lines;
        Integer res, job_before;
        Integer job, npr;
        float zero, dtt1, dtt2;
    };
    // What a line does depends on the layout. D2TOF with two numbers is stored under 5 but not
    // under 6, where ZD2TOF with two numbers is; under 7 the three numbers of ZD2TOF change
    // nothing. As for JOBT, lower-case tof turns a job of -3 into -1, while the upper-case TOF of
    // the test above keeps -3.
    const Case cases[] = {
        {"JOBT tof\n", 5, -3, -1, 7, 0, 0, 0},
        {"JOBT tofc\n", 5, 0, -3, 7, 0, 0, 0},
        {"D2TOF 6100.0 -1.2\n", 5, -1, -1, 7, 0, 6100.0f, -1.2f},
        {"ZD2TOF -5.0 6000.0\n", 6, -1, -1, 7, -5.0f, 6000.0f, 0.0f},
        {"D2TOF 6100.0 -1.2\n", 6, -1, -1, 10, 0, 0, 0},
        {"ZD2TOF -5.0 6000.0 -1.5\n", 7, -1, -1, 7, 0, 0, 0},
        {"PROF 12\n", 5, -1, -1, 12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Job_Model& m = Irf_Job(1, "t\n" + c.lines + "END\n", c.res, 1, c.job_before);
        // Zeroed first, so that an expected 0 means the line was passed over and not that an old
        // value happened to fit.
        m.Resolution.Zero_i(1) = m.Resolution.Dtt1_i(1) = m.Resolution.Dtt2_i(1) = 0.0f;
        Read_Resolution_File(1);
        ASSERT_FALSE(m.Error.Error_Flag) << c.lines << m.Error.Error_Text.str();
        EXPECT_EQ(m.Patterns.Job(1), c.job) << c.lines;
        EXPECT_EQ(m.Patterns.Npr(1), c.npr) << c.lines;
        EXPECT_FLOAT_EQ(m.Resolution.Zero_i(1), c.zero) << c.lines;
        EXPECT_FLOAT_EQ(m.Resolution.Dtt1_i(1), c.dtt1) << c.lines;
        EXPECT_FLOAT_EQ(m.Resolution.Dtt2_i(1), c.dtt2) << c.lines;
    }
}

TEST(ResolutionFile, TimeOfFlightStreamLists)
{
    Work_Dir dir("irf_streams");
    Job_Model& m = Irf_Job(1, "t\nLISTALFBET 3\n1.0 0.1 0.01 2.0 0.2\n0.02 3.0 0.3 0.03\n"
                              "LISTSIGGAM 0\nthis line is taken by the empty list\n"
                              "LIST_SHIFT 2\n1.0 5.0 2.0 6.0\nEND\n",
                           5, 1, -1);
    Read_Resolution_File(1);
    ASSERT_FALSE(m.Error.Error_Flag) << m.Error.Error_Text.str();
    const Resolution_Tables& r = m.Resolution;
    EXPECT_TRUE(r.Alf_Bet_Table(1));
    // The nine numbers are split five and four over two lines, so row 2 begins on the first (2.0
    // 0.2) and ends on the second (0.02).
    EXPECT_FLOAT_EQ(r.Irf_Alf(2, 1), 0.2f);
    EXPECT_FLOAT_EQ(r.Irf_Bet(3, 1), 0.03f);
    EXPECT_TRUE(r.Sig_Gam_Table(1));  // an empty stream reads without error
    EXPECT_TRUE(r.Irf_Shift_List(1));
    EXPECT_FLOAT_EQ(r.Irf_Shift(2, 1), 6.0f);
    // The lists of a pattern share one count, so the 2 of LIST_SHIFT, read last, replaces the 3 of
    // LISTALFBET.
    EXPECT_EQ(r.Irf_Npts(1), 2);
    // A word in a stream is refused, naming its line and its place in the list (it once left the
    // rows before it and no flag).
    Job_Model& d = Irf_Job(1, "t\nLIST_SHIFT 2\n1.0 5.0 2.0 x\nEND\n", 5, 1, -1);
    // The stream holds two pairs, so the x in fourth place is the value of the second row.
    Read_Resolution_File(1);
    EXPECT_NE(d.Error.Error_Text.str().find("inst.irf, line 3, item 4 (value): \"x\" is not a number"), std::string::npos)
        << d.Error.Error_Text.str();
}

TEST(ResolutionFile, Failures)
{
    Work_Dir dir("irf_failures");
    struct Case {
        const char* what;
        std::string content;
        Integer res, uni;
        std::string error;
    };
    const Case cases[] = {
        {"missing title", "", 1, 0, "(pattern 1): the file has no title line"},
        {"widths not six numbers", "t\n1 2 3 4 5\n", 1, 0, "inst.irf, line 2: \"1 2 3 4 5\" ends before item 6 (U, V, W, X, Y, Z)"},
        {"empty widths line", "t\n\n", 1, 0, "inst.irf, line 2: \"\" ends before item 1 (U, V, W, X, Y, Z)"},
        {"no widths line", "t\nWAVE 1 1 0\n", 1, 0, "the file ends before the line of U, V, W, X, Y, Z"},
        {"unknown geometry", "t\nGEOM Bragg\n", 1, 0, "the geometry 'Bragg' of the GEOM line is none of"},
        {"list rows unreadable", "t\nabc\n", 4, 0, "inst.irf, line 2, item 1 (rows of the list): \"abc\" is not a number"},
        {"list cut short", "t\n2\n10 0.1 0.01\n", 4, 0, "inst.irf, line 4: the file ends before this line and value 4 of 6 (position) of the list begun at line 3"},
        {"list too long", "t\n401\n", 4, 0, "a list of 401 rows"},
        {"list file ends", "t\n! only\n", 8, 0, "ends before the number of rows"},
        {"lookup row short", "t\nLIST_SIG_GAM_ALF_BET 1\n0.5 10.0 1.0 0.1\n", 5, 1, "inst.irf, line 3: \"0.5 10.0 1.0 0.1\" ends before item 5 (row of the lookup table)"},
        {"lookup too long", "t\nLISTSIGGAM 500\n", 5, 1, "a list of 500 rows, at most 400"},
    };
    for (const Case& c : cases) {
        Job_Model& m = Irf_Job(1, c.content, c.res, c.uni);
        Read_Resolution_File(1);
        EXPECT_TRUE(m.Error.Error_Flag) << c.what;
        EXPECT_NE(m.Error.Error_Text.str().find(c.error), std::string::npos) << c.what << "\n" << m.Error.Error_Text.str();
        EXPECT_NE(m.Error.Error_Text.str().find("Error reading the Instrumental Resolution File inst.irf"),
                  std::string::npos);
        // A failure has to close the file as well, or the next read would find unit 13 still taken
        // and the flag claiming an open file.
        EXPECT_FALSE(m.Resolution.Irf_Open) << c.what;
        EXPECT_FALSE(halvane::io::Is_Unit_Open(13)) << c.what;
    }

    Job_Model& m = Pattern_Job(1);
    Irf(1, "absent.irf", 1);
    Read_Resolution_File(1);
    EXPECT_TRUE(m.Error.Error_Flag);
    // A file that cannot be opened has its own message, compared whole, without the "Error
    // reading" words the cases above share.
    EXPECT_EQ(m.Error.Error_Text, "Error opening Instrumental Resolution File: absent.irf");

    Job_Model& m2 = Pattern_Job(1);
    // The job has one pattern and no file is set for 81, so the limit of 80 must be tested before
    // anything is looked up by pattern number.
    Read_Resolution_File(81);
    EXPECT_TRUE(m2.Error.Error_Flag);
    EXPECT_EQ(m2.Error.Error_Text, "The external instrumental function can be given only for  80 patterns!");
}

// A lookup table whose rows run out stops the program, whereas a short row or a table that is too
// long, in the failures above, sets the error flag and returns.
TEST(ResolutionFile, LookupTableCutShortStops)
{
    Work_Dir dir("irf_lookup");
    for (const bool shift : {false, true}) {
        Console_Capture cap;
        // The keyword announces three rows and the file ends after one, for both forms of the
        // table.
        Irf_Job(1, std::string("t\n") + (shift ? "LIST_SIG_GAM_ALF_BET_SHIFT 3\n" : "LIST_SIG_GAM_ALF_BET 3\n") +
                       "0.5 10.0 1.0 0.1 0.01 2.0\n",
                5, 1);
        EXPECT_TRUE(Stops([] { Read_Resolution_File(1); }));
        const std::string text = shift ? " => Error reading the LOOKUP table with items: d-spacing, sigma^2, gamma, alpha, beta & Shift"
                                       : " => Error reading the LOOKUP table with items: d-spacing, sigma^2, gamma, alpha & beta";
        // Compared whole, so nothing else may be printed, and the listing must carry the same line
        // as the console.
        EXPECT_EQ(cap.text(), text + "\n");
        EXPECT_EQ(Listing_Text(), text + "\n");
    }
}

TEST(ResolutionFile, CountItems)
{
    struct Case {
        std::string text;
        char separator;
        Integer count;
    };
    // Neighbouring separators count as one, so "a,b,,c " has three items, and a closing separator
    // opens no new one. With a comma as separator a blank is ordinary text: "a,b," has two items
    // but "a,b, " has three.
    const Case cases[] = {
        {"", ' ', 0},           {"     ", ' ', 0},        {"6100.0", ' ', 1},     {"  6100.0 -1.2  ", ' ', 2},
        {"1 2   3      ", ' ', 3}, {"a,b,,c ", ',', 3},  {"a,b,", ',', 2},      {"a,b, ", ',', 3},
    };
    for (const Case& c : cases) EXPECT_EQ(Count_Items(c.text, c.separator), c.count) << "'" << c.text << "'";
}
