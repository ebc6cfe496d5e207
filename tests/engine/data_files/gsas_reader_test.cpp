// GSAS reader: the two PbSO4 round-robin patterns against numpy, every data type and binning, banks in turn, refusals.
#include "refinement/engine/data_files/gsas_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common/capture.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/patterns/pattern_file.h"
#include "refinement/engine/data_files/pattern_data.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Job;
using bremtok_test::Stops;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

// "<pattern> <key> <value>" lines of the reference made by scripts/make_pbso4_reference.py.
double Reference(const std::string& pattern, const std::string& key)
{
    // The lambda fills the table on the first call and later calls reuse it, so the reference file
    // is read once per run. If that file cannot be opened the loop never runs, the table stays
    // empty and the lookup below throws.
    static const std::map<std::string, double> values = [] {
        std::map<std::string, double> v;
        std::ifstream in(std::string(BREMTOK_FIXTURES) + "/pbso4_reference.txt");
        std::string line;
        while (std::getline(in, line)) {
            // Blank lines and lines starting with # carry no value; without this skip they would
            // enter the table under meaningless keys.
            if (line.empty() || line[0] == '#') continue;
            std::istringstream s(line);
            std::string p, k;
            double x = 0.0;
            s >> p >> k >> x;
            // Pattern and key are joined by one space, so "xra points 6001" is stored under "xra
            // points". Should a key occur twice, the later line wins.
            v[p + " " + k] = x;
        }
        return v;
    }();
    // A missing key throws instead of giving 0, so a misspelt name fails the test at once and
    // cannot pass as a zero reference value.
    const auto it = values.find(pattern + " " + key);
    if (it == values.end()) throw std::runtime_error("no reference " + pattern + " " + key);
    return it->second;
}

// An ALT bank with RALF binning: times of flight times 32, implied decimals in the fixed columns
// (TOF*32, Y in F7.4, s in F5.4).
constexpr const char* Ralf_Bank = "title\nBANK 1 5 2 RALF 320000 64 0 0 ALT\n"
                                  "  320000   2988 1234  320320   2000 1000  320640   4000 2000  320960   1000 0500\n"
                                  "  321280   3000 1000\n";

// Pattern p of the job reads file name+ext as GSAS data.
void Use_File(Integer p, const std::string& name, const std::string& ext, Integer job = 0)
{
    // The settings go into the current job, so Pattern_Job has to come first. The job argument
    // decides how a bank is read: the tests with -1 expect CONST 1000 to stay 1000 microseconds,
    // while those with 0 expect it to become 10 degrees, the header then being in hundredths of a
    // degree.
    Pattern_Setup& ps = Job().Patterns;
    ps.Data_File_Name(p) = name;
    ps.Data_File_Ext(p) = ext;
    ps.Ins(p) = 12;
    ps.Job(p) = job;
    ps.Ste(p) = 1;
}

// Adds entries 1 to count of column n. The double accumulator keeps sums of whole counts exact
// over thousands of points, which the EXPECT_EQ comparisons with the reference need.
double Sum(const Table<Real, 2>& t, Integer n, Integer count)
{
    double s = 0.0;
    for (Integer i = 1; i <= count; ++i) s += t(i, n);
    return s;
}

}  // namespace

// Reads a whole X-ray file and checks three things in turn: the points against the reference
// values, the state of the data file after the read, and the text echoed to the listing.
TEST(GsasReader, XrayRoundRobinPattern)
{
    Work_Dir dir("gsas_xra");
    Console_Capture cap;
    Job_Model& m = Pattern_Job(1);
    Use_File(1, std::string(BREMTOK_FIXTURES) + "/PBSO4", ".XRA");
    Read_Pattern_Data(1);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;

    const Integer n = static_cast<Integer>(Reference("xra", "points"));
    // This has to be an ASSERT: n bounds the sums and loops below, which would mean nothing if the
    // reader had stored a different number of points.
    ASSERT_EQ(p.NPTS(1), n);
    EXPECT_EQ(p.Constant_Step(1), 1);
    EXPECT_FLOAT_EQ(p.Thmin(1), Reference("xra", "thmin"));
    EXPECT_FLOAT_EQ(p.Step(1), Reference("xra", "step"));
    // The BANK line holds, whatever the title line says about the end of the scan.
    EXPECT_NEAR(p.Thmax(1), Reference("xra", "thmax"), 1e-3);
    EXPECT_FLOAT_EQ(pt.Y(1, 1), Reference("xra", "first"));
    EXPECT_FLOAT_EQ(pt.Y(n, 1), Reference("xra", "last"));
    // Exact equality is meant here: the counts are whole numbers, so a single lost, repeated or
    // misread point shows up in the sum.
    EXPECT_EQ(Sum(pt.Y, 1, n), Reference("xra", "sum"));
    EXPECT_EQ(p.Ymax(1), Reference("xra", "max"));
    // One counter per point: the variance is the count.
    EXPECT_EQ(Sum(pt.VAR, 1, n), Reference("xra", "sum"));
    for (Integer i = 1; i <= n; ++i) ASSERT_EQ(pt.IWW(i, 1), 1) << i;
    // Positions follow from start and step: point 3001 lies at 10 + 3000 * 0.025 = 85, and the
    // last one, 6001, at 10 + 6000 * 0.025 = 160, although the title line speaks of 159.00.
    EXPECT_NEAR(pt.TXV(3001, 1), 85.0, 1e-3);
    EXPECT_NEAR(pt.TXV(n + 1, 1), 160.025, 1e-3);  // one step past the last point
    EXPECT_EQ(p.Data_Norm_Factor(1), 1.0f);
    // No other pattern of this job names the file, so the reader must have closed unit 4 and
    // cleared its flag by now; SuccessiveBanksOfOneFile shows the opposite case.
    EXPECT_FALSE(halvane::io::Is_Unit_Open(4));
    EXPECT_FALSE(m.Setup_Work.Data_File_Open);

    const std::string listing = Listing_Text();
    EXPECT_NE(listing.find("\n => Reading Intensity data  =>>\n\n"), std::string::npos);
    EXPECT_NE(listing.find("\n => Heading of GSAS file:\n      10.000   0.025 159.00  CPD RRRR   PbSO4"), std::string::npos);
    EXPECT_NE(listing.find("\n    BANK 1  6001  601 CONST 1000 2.5 0 0 STD      "), std::string::npos);
    // The word BANK itself is not counted: 1, 6001, 601, CONST, 1000, 2.5, 0, 0 and STD make nine
    // items.
    EXPECT_NE(listing.find(" => Number of items read in BANK line:  9\n"), std::string::npos);
    EXPECT_NE(listing.find(" -> IBANK,NCHAN,NREC:     1 6001  601\n"), std::string::npos);
    // The listing shows the coefficients as they stand in the file, in hundredths of a degree:
    // 1000 and 2.5 are the start of 10 and the step of 0.025 checked above.
    EXPECT_NE(listing.find(" -> COEFFS          :       1000.000         2.500         0.000         0.000\n"),
              std::string::npos);
    EXPECT_NE(listing.find(" -> DATTYP          : STD     \n"), std::string::npos);
}

// Covers standard data whose points carry different numbers of counters, where the variance is no
// longer simply the count, and a BANK line that leaves the data type out.
TEST(GsasReader, NeutronRoundRobinCounters)
{
    Work_Dir dir("gsas_cwn");
    Console_Capture cap;
    Job_Model& m = Pattern_Job(1);
    Use_File(1, std::string(BREMTOK_FIXTURES) + "/PBSO4", ".CWN", 1);
    Read_Pattern_Data(1);
    const Pattern_Setup& p = m.Patterns;
    const Pattern_Points& pt = m.Points;

    const Integer n = static_cast<Integer>(Reference("cwn", "points"));
    ASSERT_EQ(p.NPTS(1), n);  // the record after the bank's last one is not read
    EXPECT_NEAR(p.Thmax(1), Reference("cwn", "thmax"), 1e-3);
    EXPECT_FLOAT_EQ(pt.Y(1, 1), Reference("cwn", "first"));
    EXPECT_FLOAT_EQ(pt.Y(n, 1), Reference("cwn", "last"));
    EXPECT_EQ(Sum(pt.Y, 1, n), Reference("cwn", "sum"));

    // Each count is the mean over its counters, so its variance is the count over their number.
    Integer above_1 = 0, max_counters = 0;
    // Three figures of the counter numbers are gathered in one pass: their sum, how many exceed 1,
    // and the largest. Together they catch counter digits that are read from the wrong columns or
    // taken as part of the count.
    double counters = 0.0;
    for (Integer i = 1; i <= n; ++i) {
        counters += pt.IWW(i, 1);
        above_1 += pt.IWW(i, 1) > 1;
        max_counters = std::max(max_counters, pt.IWW(i, 1));
        // The relation holds for non-zero counts only, since a zero count is given variance 1, as
        // the next test shows.
        ASSERT_FLOAT_EQ(pt.VAR(i, 1), pt.Y(i, 1) / static_cast<float>(pt.IWW(i, 1))) << i;
    }
    EXPECT_EQ(counters, Reference("cwn", "counters_sum"));
    EXPECT_EQ(above_1, Reference("cwn", "counters_above_1"));
    EXPECT_EQ(max_counters, Reference("cwn", "counters_max"));
    // The tolerance is relative because the variances are rounded single-precision quotients,
    // whose sum cannot match the reference exactly.
    EXPECT_NEAR(Sum(pt.VAR, 1, n), Reference("cwn", "variance_sum"), 1e-6 * Reference("cwn", "variance_sum"));
    // The BANK line has no data type: standard data.
    EXPECT_NE(Listing_Text().find(" => Number of items read in BANK line:  8\n"), std::string::npos);
}

// Each block takes its own job from Pattern_Job and writes its own small file, so the expected
// numbers can be worked out by hand from the text of that block.
TEST(GsasReader, DataTypesAndBinnings)
{
    Work_Dir dir("engine_gsas_types");
    Console_Capture cap;

    // STD for time of flight: microseconds, ten counts a record, every counter number 1.
    {
        Job_Model& m = Pattern_Job(1);
        Write_File("tof.gsa", "title\nBANK 1 12 2 CONST 1000 2 0 0 STD\n"
                              "      10      20      30      40      50      60      70      80      90     100\n"
                              "     110       0\n");
        Use_File(1, "tof", ".gsa", -1);
        Read_Pattern_Data(1);
        // Twelve points need two records, as a record holds ten fields of eight columns. The last
        // point is at 1000 + 11 * 2 = 1022, with no division by 100 for time of flight.
        EXPECT_EQ(m.Patterns.NPTS(1), 12);
        EXPECT_EQ(m.Patterns.Thmin(1), 1000.0f);
        EXPECT_EQ(m.Patterns.Step(1), 2.0f);
        EXPECT_EQ(m.Patterns.Thmax(1), 1022.0f);
        EXPECT_EQ(m.Points.Y(11, 1), 110.0f);
        EXPECT_EQ(m.Points.Y(12, 1), 0.0f);  // a zero count stays, with variance 1
        EXPECT_EQ(m.Points.VAR(12, 1), 1.0f);
        EXPECT_EQ(m.Points.IWW(12, 1), 1);
    }
    // STD in centidegrees with counter number 0 and a zero count.
    {
        Job_Model& m = Pattern_Job(1);
        // In this layout each eight-column field is two columns of counter number and six of
        // count: " 2   400" is 400 counts averaged over 2 counters.
        Write_File("std.gsa", "title\nBANK 1 3 1 CONST 1000 2\n 2   400 0   300 1     0\n");
        Use_File(1, "std", ".gsa");
        Read_Pattern_Data(1);
        EXPECT_FLOAT_EQ(m.Patterns.Thmin(1), 10.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Step(1), 0.02f);
        // The variance is the count over its counters: 400 / 2 = 200.
        EXPECT_FLOAT_EQ(m.Points.VAR(1, 1), 200.0f);
        // A counter number of 0 is taken as 1, so the variance below is 300 / 1 and nothing is
        // divided by zero.
        EXPECT_EQ(m.Points.IWW(2, 1), 1);
        EXPECT_FLOAT_EQ(m.Points.VAR(2, 1), 300.0f);
        EXPECT_FLOAT_EQ(m.Points.Y(3, 1), 0.0f);
        // A count of 0 gets variance 1, not 0, which keeps any weight formed as the inverse of the
        // variance finite.
        EXPECT_FLOAT_EQ(m.Points.VAR(3, 1), 1.0f);
    }
    // ESD: intensity and standard deviation pairs, five a record.
    {
        Job_Model& m = Pattern_Job(1);
        Write_File("esd.gsa", "title\nBANK 1 6 2 CONST 2000 5 0 0 ESD\n"
                              "   400.0    20.0   100.0    10.0     9.0     3.0    16.0     4.0    25.0     5.0\n"
                              "    36.0     6.0\n");
        Use_File(1, "esd", ".gsa");
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.NPTS(1), 6);
        // The file gives standard deviations and the job keeps variances, so the second value of a
        // pair is squared: 20 gives 400, and 6 gives 36 for the point in the second record.
        EXPECT_FLOAT_EQ(m.Points.VAR(1, 1), 400.0f);
        EXPECT_FLOAT_EQ(m.Points.VAR(6, 1), 36.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Data_Norm_Factor(1), 1.0f);  // every variance equals its intensity
        // Header values are in hundredths of a degree: 20 + 5 * 0.05 = 20.25.
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 20.25f);
    }
    // ALT with RALF binning: times of flight times 32, implied decimals in the fixed columns.
    {
        Job_Model& m = Pattern_Job(1);
        //                       TOF*32  Y(F7.4) s(F5.4)
        Write_File("ralf.gsa", Ralf_Bank);
        Use_File(1, "ralf", ".gsa", -1);
        Read_Pattern_Data(1);
        const Pattern_Points& pt = m.Points;
        EXPECT_EQ(m.Patterns.NPTS(1), 4);  // the last point has no next one
        EXPECT_EQ(m.Patterns.Constant_Step(1), 0);
        // 320000 / 32 = 10000 and 320320 / 32 = 10010 microseconds. The step of the header is
        // scaled alike, 64 / 32 = 2.
        EXPECT_FLOAT_EQ(pt.TXV(1, 1), 10000.0f);
        EXPECT_FLOAT_EQ(pt.TXV(2, 1), 10010.0f);
        // The intensity is turned into a density: times 1000, then divided by the distance to the
        // next point, here 10010 - 10000 = 10. That is why the last point, which has no successor,
        // cannot be kept. The standard deviation is scaled the same way before it is squared.
        EXPECT_FLOAT_EQ(pt.Y(1, 1), 1000.0f * 0.2988f / 10.0f);  // "2988" in F7.4 is 0.2988
        EXPECT_FLOAT_EQ(pt.VAR(1, 1), (1000.0f * 0.1234f / 10.0f) * (1000.0f * 0.1234f / 10.0f));
        EXPECT_FLOAT_EQ(m.Patterns.Thmin(1), 10000.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Step(1), 2.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 10030.0f);
        float s = 0.0f;
        for (Integer i = 1; i <= 4; ++i) s += pt.VAR(i, 1) / pt.Y(i, 1);
        EXPECT_FLOAT_EQ(m.Patterns.Data_Norm_Factor(1), s / 5.0f);  // over the points before the drop
        EXPECT_NE(Listing_Text().find(" => Input Data for format RALF are internally modified\n"), std::string::npos);
    }
    // ALT with CONST binning, cut to the time-of-flight window of the resolution file.
    {
        Job_Model& m = Pattern_Job(1);
        Write_File("alt.gsa", "title\nBANK 1 4 1 CONST 1000 10 0 0 ALT\n"
                              "   32000   1000 0100   32320   2000 0200   32640   3000 0300   32960   4000 0400\n");
        Use_File(1, "alt", ".gsa", -1);
        // The window must be set before the read, which applies it. The times are 1000, 1010, 1020
        // and 1030, so 1005 to 1025 keeps the middle two, and the pattern's limits move to 1010
        // and 1020.
        m.Resolution.Tof_Range_Min(1) = 1005.0f;
        m.Resolution.Tof_Range_Max(1) = 1025.0f;
        Read_Pattern_Data(1);
        const Pattern_Points& pt = m.Points;
        EXPECT_EQ(m.Patterns.NPTS(1), 2);
        EXPECT_FLOAT_EQ(pt.TXV(1, 1), 1010.0f);
        // With CONST binning the values are taken unscaled, unlike RALF: 2000 with four implied
        // decimals is 0.2, and the deviation 0200 is 0.02, squared to 0.0004.
        EXPECT_FLOAT_EQ(pt.Y(1, 1), 0.2f);
        EXPECT_FLOAT_EQ(pt.VAR(1, 1), 0.0004f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmin(1), 1010.0f);
        EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 1020.0f);
    }
}

// Negative intensities are legal in ESD data, for instance after a background subtraction. They
// are kept and reported, and each still needs a positive variance.
TEST(GsasReader, NegativeEsdCountsKeepTheirSigmaOrTheirSize)
{
    Work_Dir dir("gsas_esd_negative");
    Console_Capture cap;
    Job_Model& m = Pattern_Job(1);
    Write_File("neg.gsa", "title\nBANK 1 3 1 CONST 2000 5 0 0 ESD\n"
                          "   -40.0     3.0   -25.0     0.0   100.0    10.0\n");
    Use_File(1, "neg", ".gsa");
    Read_Pattern_Data(1);
    EXPECT_FLOAT_EQ(m.Points.VAR(1, 1), 9.0f);   // the sigma given
    EXPECT_FLOAT_EQ(m.Points.VAR(2, 1), 25.0f);  // no sigma: |y|
    EXPECT_FLOAT_EQ(m.Points.VAR(3, 1), 100.0f);
    // The count covers both negative points, with or without a sigma, and the same message has to
    // reach the console and the listing.
    const std::string line = " => Pattern 1: 2 points with negative intensity";
    EXPECT_NE(cap.text().find(line), std::string::npos) << cap.text();
    EXPECT_NE(Listing_Text().find(line), std::string::npos);
}

// The library reader and the engine reader must agree to the last bit on a RALF bank, hence
// EXPECT_EQ on the floating-point values; a change of scaling or rounding in just one of them
// fails here.
TEST(GsasReader, AltBanksReadAsThePatternLibraryReadsThem)
{
    Work_Dir dir("gsas_alt_shared");
    Job_Model& m = Pattern_Job(1);
    Write_File("ralf.gsa", Ralf_Bank);
    Use_File(1, "ralf", ".gsa", -1);
    Read_Pattern_Data(1);
    halvane::patterns::Diffraction_Pattern_Type lib;
    halvane::patterns::Read_Pattern_File("ralf.gsa", lib, "GSASTOF");
    ASSERT_FALSE(halvane::patterns::Patterns_Error) << halvane::patterns::Patterns_Error_Message.str();
    // Equal counts are asserted before the loop because it indexes both sets of arrays with the
    // library's number of points.
    ASSERT_EQ(lib.Num_Points, m.Patterns.NPTS(1));
    for (Integer i = 1; i <= lib.Num_Points; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        EXPECT_EQ(lib.X[k], m.Points.TXV(i, 1));
        EXPECT_EQ(lib.Y[k], m.Points.Y(i, 1));
        // Despite its name, the library's Sigma is compared with the variance, not with its square
        // root.
        EXPECT_EQ(lib.Sigma[k], m.Points.VAR(i, 1));
    }
}

// Two patterns name the same file, and each takes the next bank from it. The reads must run in
// pattern order, since the second continues from where the first stopped.
TEST(GsasReader, SuccessiveBanksOfOneFile)
{
    Work_Dir dir("gsas_banks");
    Console_Capture cap;
    Job_Model& m = Pattern_Job(2);
    Write_File("two.gsa", "two banks\ncomment\nBANK 1 3 1 CONST 1000 5 0 0 STD\n     100     200     300\n"
                          "BANK 2 2 1 CONST 4000 10 0 0 ESD\n    50.0     5.0    60.0     6.0\n");
    Use_File(1, "two", ".gsa");
    Use_File(2, "two", ".gsa");
    Read_Pattern_Data(1);
    // The file stays open after the first bank because pattern 2 still needs it, and is closed
    // after the second.
    EXPECT_TRUE(m.Setup_Work.Data_File_Open);
    EXPECT_TRUE(halvane::io::Is_Unit_Open(4));
    Read_Pattern_Data(2);
    EXPECT_FALSE(m.Setup_Work.Data_File_Open);
    EXPECT_FALSE(halvane::io::Is_Unit_Open(4));

    EXPECT_EQ(m.Patterns.NPTS(1), 3);
    EXPECT_FLOAT_EQ(m.Points.Y(3, 1), 300.0f);
    EXPECT_EQ(m.Patterns.NPTS(2), 2);
    EXPECT_FLOAT_EQ(m.Patterns.Thmin(2), 40.0f);
    EXPECT_FLOAT_EQ(m.Points.VAR(2, 2), 36.0f);
    const std::string listing = Listing_Text();
    // The first and last occurrence coincide, so the heading is not printed again when the second
    // bank is read.
    EXPECT_EQ(listing.find(" => Heading of GSAS file:"), listing.rfind(" => Heading of GSAS file:"));
    EXPECT_NE(listing.find("    comment"), std::string::npos);
}

// Table of files that must stop the read. Each case gives the file's text and a fragment of the
// message expected, so that a stop for the wrong reason fails as well.
TEST(GsasReader, RefusedFiles)
{
    Work_Dir dir("gsas_refused");
    // The last member has a default, so only the case about too many points sets it: its 20 points
    // do not fit in 10.
    struct Case {
        const char* what;
        std::string content;
        Integer job;
        std::string message;
        Integer max_point = 8000;
    };
    // One full record of ten counts. Two of them supply 20 of the 30 points promised in the case
    // cut short, so the first line found missing is 5, after the title, the BANK line and two
    // records.
    const std::string ten = "     100     100     100     100     100     100     100     100     100     100\n";
    // Item numbers in the messages depend on the layout. With job 0 a point is two items, counters
    // then count, so the fifth point's count is item 10 and the third's is item 6, in columns
    // 19-24. With -1 a point is one item, and the third value is item 3.
    const Case cases[] = {
        {"no BANK line in seven", "t\n1\n2\n3\n4\n5\n6\nBANK 1 1 1 CONST 1 1\n", 0, "BANK not found!"},
        {"empty file", "", 0, "BANK not found!"},
        {"STD with RALF", "t\nBANK 1 1 1 RALF 1 1\n   100\n", 0, " => Only BINTYP=CONST is allowed for standard data"},
        {"ESD with RALF", "t\nBANK 1 1 1 RALF 1 1 0 0 ESD\n", 0, " => Only BINTYP=CONST is allowed for ESD data"},
        {"ALT with LOG6", "t\nBANK 1 2 1 LOG6 1 1 0 0 ALT\n", -1, " => Only BINTYP=RALF or CONST is allowed for ALT data"},
        {"unknown data type", "t\nBANK 1 2 1 CONST 1 1 0 0 FXYE\n", 0, "the data type 'FXYE' is none of STD, ESD and ALT"},
        {"bank cut short", "t\nBANK 1 30 3 CONST 1000 5\n" + ten + ten, 0, "bad.gsa, line 5: the file ends before this line, before the 30 points its header gives (20 read)"},
        {"next bank inside", "t\nBANK 1 20 2 CONST 1000 5\n" + ten + "BANK 2 10 1 CONST 1000 5\n", 0,
         "bad.gsa, line 4, item 1 (counters): \"BANK\" is not a number"},
        // Blanks would read as zero counts: six points of a record cut to four values.
        {"record cut short", "t\nBANK 1 10 1 CONST 1000 5\n     100     100     100     100\n", 0,
         "bad.gsa, line 3: \"100     100     100     100\" ends before item 10 (intensity)"},
        {"no points", "t\nBANK 1 0 0 CONST 1000 5\n", 0, "bad.gsa, line 2, item 2 (points): \"0\" is outside its range 1 or above"},
        {"too many points", "t\nBANK 1 20 2 CONST 1000 5\n" + ten + ten, 0, "Too many points", 10},
        {"short BANK line", "t\nBANK 1 10 1 CONST 1000\n", 0, "the BANK line needs the bank number"},
        {"unreadable item", "t\nBANK 1 1x0 1 CONST 1000 5\n", 0, "bad.gsa, line 2, item 2 (points): \"1x0\" is not a number"},
        {"zero step", "t\nBANK 1 1 1 CONST 1000 0\n   100\n", 0, "the step of a CONST bank must be positive"},
        {"RALF times not increasing",
         "t\nBANK 1 3 1 RALF 320000 64 0 0 ALT\n  320000   2988 1234  320000   2000 1000  320640   4000 2000\n", -1,
         "the times of flight do not increase at point 2 of BANK 1"},
        {"RALF of one point", "t\nBANK 1 1 1 RALF 320000 64 0 0 ALT\n  320000   2988 1234\n", -1,
         "a RALF bank needs at least two points"},
        {"negative counters", "t\nBANK 1 1 1 CONST 1000 5\n-1   100\n", 0, "bad.gsa, line 3, item 1 (counters): \"-1\" is outside its range 0 to 99"},
        {"overflowing count", "t\nBANK 1 1 1 CONST 1000 5\n    1e99\n", -1, "bad.gsa, line 3, item 1 (intensity): \"1e99\" is past the range of a real"},
        {"overflowing count in the second record", "t\nBANK 1 20 2 CONST 1000 5\n" + ten +
             "     100     100     NaN     100     100     100     100     100     100     100\n",
         -1, "bad.gsa, line 4, item 3 (intensity): \"NaN\" is not a finite number"},
        // A blank field inside a record would read as a count of 0.
        {"blank field", "t\nBANK 1 10 1 CONST 1000 5\n     100     100             100     100     100     100     100     100     100\n",
         0, "bad.gsa, line 3, item 6 (intensity): its columns 19-24 are blank"},
    };
    // A fresh capture and job per case keep the message of one refusal from satisfying the check
    // of the next.
    for (const Case& c : cases) {
        Console_Capture cap;
        Job_Model& m = Pattern_Job(1, c.max_point);
        Write_File("bad.gsa", c.content);
        Use_File(1, "bad", ".gsa", c.job);
        EXPECT_TRUE(Stops([] { Read_Pattern_Data(1); })) << c.what;
        EXPECT_NE(cap.text().find(c.message), std::string::npos) << c.what << "\n" << cap.text();
        (void)m;
    }
}

// The two points lie at 1000 and 1005 microseconds, both below the window of 5000 to 6000. The
// read must stop with a message instead of leaving a pattern without points.
TEST(GsasReader, RangeCutThatKeepsNothingStops)
{
    Work_Dir dir("gsas_cut");
    Console_Capture cap;
    Job_Model& m = Pattern_Job(1);
    Write_File("esd.gsa", "t\nBANK 1 2 1 CONST 1000 5 0 0 ESD\n    50.0     5.0    60.0     6.0\n");
    Use_File(1, "esd", ".gsa", -1);
    m.Resolution.Tof_Range_Min(1) = 5000.0f;
    m.Resolution.Tof_Range_Max(1) = 6000.0f;
    EXPECT_TRUE(Stops([] { Read_Pattern_Data(1); }));
    EXPECT_NE(cap.text().find("no point of BANK 1 lies in the range"), std::string::npos) << cap.text();
}

// The bad line comes after the first bank, so pattern 1 reads normally and leaves the file open.
// The error is raised when pattern 2 looks for its own bank.
TEST(GsasReader, NextBankMustFollowTheLastOne)
{
    Work_Dir dir("gsas_next");
    Console_Capture cap;
    Job_Model& m = Pattern_Job(2);
    Write_File("two.gsa", "t\nBANK 1 1 1 CONST 1000 5\n     100\nnot a bank line\n");
    Use_File(1, "two", ".gsa");
    Use_File(2, "two", ".gsa");
    Read_Pattern_Data(1);
    EXPECT_TRUE(m.Setup_Work.Data_File_Open);
    EXPECT_TRUE(Stops([] { Read_Pattern_Data(2); }));
    EXPECT_NE(cap.text().find(" => Error in the input GSAS-file: BANK not found!"), std::string::npos);
}
