// The .prf profile files: the columns of Prf 3 and -3 against the numpy fixture, the column layout of their edit descriptors, the header lines, and the Prf 1 layout line by line.
#include "refinement/engine/output/profile_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "engine/cycle_job.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/open_files.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Directory_Names;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
namespace io = halvane::io;

namespace {

// Nine phases are one more than the eight that fit on the first counts record of the header, so
// the expected header also covers the continuation record. Npts and Nref are also the array
// dimensions given to the job, so a count of Nref + 1 is already out of range.
constexpr Integer Npts = 60, Nref = 5, Nph = 9;

// The expected side of one pattern. The scalars serve twice: Fixture_Job puts zero, sycos, sysin
// and perp into the job, while ymax and bmin go to the writers as arguments. decimals sets the
// tolerance of Check_Columns.
struct Pattern_Fixture {
    Real zero = 0, sycos = 0, sysin = 0, ymax = 0, bmin = 0;
    bool perp = false;
    int decimals = 0;
    std::vector<std::vector<double>> points;       // x yobs ycal diff back, scaled
    std::vector<std::vector<double>> reflections;  // pos posr h k l ihkl wavelength
};

// refl is shared by both patterns. The maps are keyed by the 1-based pattern number, as the job
// arrays are.
struct Fixture {
    Real low = 0, high = 0;
    std::vector<std::vector<double>> refl;          // phase code 2theta d ihkl
    std::map<int, std::vector<std::vector<double>>> input;  // per pattern: x yobs ycal bk
    std::map<int, Pattern_Fixture> patterns;
};

const Fixture& Loaded()
{
    // The function-local static is parsed on the first call and then shared by the tests, so it is
    // handed out as const. Fixture_Job copies from it into a new job and leaves the fixture itself
    // unchanged.
    static const Fixture f = [] {
        Fixture r;
        for (const std::string& line : bremtok_test::Fixture_Lines("profile_file.txt")) {
            std::istringstream s(line);
            std::string kind;
            s >> kind;
            std::vector<double> v;
            // The loop stops at the end of the line or at the first token that does not read as a
            // number, so a record may have any number of values.
            for (double x; s >> x;) v.push_back(x);
            if (kind == "excluded") {
                r.low = static_cast<Real>(v[0]);
                r.high = static_cast<Real>(v[1]);
            } else if (kind == "refl") {
                r.refl.push_back(v);
            } else {
                // The remaining kinds carry the pattern number first. It is taken off so that the
                // indices below count from the values proper: after "point 2", v[0] is x and not
                // 2.
                const int n = static_cast<int>(v[0]);
                v.erase(v.begin());
                // operator[] creates the entry when the pattern is first met, so the records of a
                // pattern may come in any order in the file.
                Pattern_Fixture& p = r.patterns[n];
                if (kind == "pattern") {
                    p.zero = static_cast<Real>(v[0]);
                    p.sycos = static_cast<Real>(v[1]);
                    p.sysin = static_cast<Real>(v[2]);
                    p.perp = v[3] != 0;
                    p.ymax = static_cast<Real>(v[4]);
                    p.bmin = static_cast<Real>(v[5]);
                    p.decimals = static_cast<int>(v[8]);
                } else if (kind == "point") {
                    r.input[n].push_back(v);
                } else if (kind == "expect_point") {
                    p.points.push_back(v);
                } else if (kind == "expect_refl") {
                    p.reflections.push_back(v);
                }
            }
        }
        // Fixture_Job and Check_Columns index these rows up to Nref and Npts without a test of
        // their own, which is why the counts are checked at loading.
        bremtok_test::Expect_Cases(r.refl, Nref, "profile_file.txt");
        for (int n = 1; n <= 2; ++n) {
            bremtok_test::Expect_Cases(r.input[n], Npts, "profile_file.txt");
            bremtok_test::Expect_Cases(r.patterns[n].points, Npts, "profile_file.txt");
            bremtok_test::Expect_Cases(r.patterns[n].reflections, Nref, "profile_file.txt");
        }
        return r;
    }();
    return f;
}

// The job of the fixture: two patterns of 60 points, nine phases (reflections in 1, 2 and 9,
// a propagation vector in phase 2), file names with the pattern suffix.
Job_Model& Fixture_Job(Integer prf)
{
    const Fixture& f = Loaded();
    Job_Model& m = New_Job_Model();
    // The dimensions and the number of patterns have to stand before Allocate_Job_Arrays, and the
    // element assignments to the arrays have to come after it.
    m.Dimensions.MaxPOINT = Npts;
    m.Dimensions.MaxREFLX = Nref;
    m.Dimensions.MaxPARAM = 1;
    m.Flags.N_Patterns = 2;
    m.Flags.Nph = Nph;
    Allocate_Job_Arrays();
    m.Patterns.Data_File_Name(0) = "job";
    m.Flags.Title = "PbSO4-like test";
    m.Phases.Spg_Symbol(1) = "P n m a";
    const Real cell[6] = {8.478f, 5.397f, 6.959f, 90.0f, 90.0f, 90.0f};
    for (int k = 1; k <= 6; ++k) m.Phase_Params.Cell_Pattern(k, 1, 1) = cell[k - 1];
    m.Patterns.TSAMP(1) = 295.0f;
    m.Patterns.TSAMP(2) = 10.0f;  // the header shows pattern 1's temperature for every pattern
    // One vector in phase 2 gives the 1 in the tenth field of the counts record and adds one
    // record to the header. Its second component is not set here and is expected as 0.00000.
    m.Phases.Nvk(2) = 1;
    m.Phases.Kvec(2, 1, 1) = 0.5f;
    m.Phases.Kvec(2, 1, 3) = 0.25f;
    for (Integer n = 1; n <= 2; ++n) {
        const Pattern_Fixture& p = f.patterns.at(static_cast<int>(n));
        Pattern_Setup& ps = m.Patterns;
        ps.Prf(n) = prf;
        ps.NPTS(n) = Npts;
        ps.Uni(n) = 0;
        ps.Lambda1(n) = 1.54056f;
        ps.Lambda2(n) = 1.54439f;
        ps.Ds_Geometry_Flag(n) = p.perp;
        ps.Nex(n) = 1;
        ps.Excl_Low(1, n) = f.low;
        ps.Excl_High(1, n) = f.high;
        // For pattern 1 these three are the 0.02000, 0.01000 and -0.00500 in the second header
        // record. TimeOfFlightAndEnergy overwrites the first of them.
        m.Globals.Pattern_Par(1, n) = p.zero;
        m.Globals.Pattern_Par(2, n) = p.sycos;
        m.Globals.Pattern_Par(3, n) = p.sysin;
        m.Phase_Params.Phase_Par(2, 95, n) = 0.003f;
        m.Phase_Params.Phase_Par(2, 96, n) = 0.002f;
        m.Phase_Params.Phase_Par(2, 97, n) = 0.001f;
        const auto& in = f.input.at(static_cast<int>(n));
        for (Integer i = 1; i <= Npts; ++i) {
            // The job arrays count from 1 and the fixture vectors from 0, so point 1 comes from
            // in[0].
            const auto& v = in[static_cast<std::size_t>(i - 1)];
            m.Points.TXV(i, n) = static_cast<Real>(v[0]);
            m.Points.Y(i, n) = static_cast<Real>(v[1]);
            m.Points.YC(i, n) = static_cast<Real>(v[2]);
            m.Points.BK(i, n) = static_cast<Real>(v[3]);
        }
        for (Integer j = 1; j <= Nref; ++j) {
            const auto& r = f.refl[static_cast<std::size_t>(j - 1)];
            m.Reflections.IREFS(j, n) = static_cast<Integer>(r[1]);
            m.Reflections.REFS(j, 2, n) = static_cast<Real>(r[2]);
            m.Reflections.REFS(j, 4, n) = static_cast<Real>(r[3]);
            m.Reflections.IHKL(j, n) = static_cast<Integer>(r[4]);
        }
        // The counts per phase have to add up to Nref: 2 + 2 + 1 = 5. They are set by hand; the
        // phase in r[0] is not used for them.
        m.Reflections.Nref_Phase(1, n) = 2;
        m.Reflections.Nref_Phase(2, n) = 2;
        m.Reflections.Nref_Phase(9, n) = 1;
    }
    // With the suffix on, the base name "job" becomes job_1.prf and job_2.prf, the names that the
    // tests read back.
    m.Flags.Pattern_Suffix_On = true;
    return m;
}

std::vector<std::string> Split_Tabs(const std::string& s)
{
    std::vector<std::string> v;
    std::size_t from = 0;
    // Neighbouring TABs give empty fields and the text after the last TAB is a field too, so a
    // line with n TABs gives n + 1 fields. The checks on the number of fields depend on this.
    for (std::size_t at; (at = s.find('\t', from)) != std::string::npos; from = at + 1) v.push_back(s.substr(from, at - from));
    v.push_back(s.substr(from));
    return v;
}

// Writes the profile file of pattern n the way the end of the run does and returns its records.
std::vector<std::string> Written(Integer n)
{
    const Pattern_Fixture& p = Loaded().patterns.at(static_cast<int>(n));
    // The job must have been set up by Fixture_Job before this. The error flag is looked at
    // straight after opening, so that a failed open shows here and not as a puzzling difference in
    // the records.
    Open_Files(11, n, 0);
    EXPECT_FALSE(Job().Error.Error_Flag);
    EXPECT_TRUE(Write_PRF_3(n, Nref, 1, p.bmin, p.ymax));
    io::Close_Unit(Profile_Unit);
    return Lines_Of(Read_File("job_" + std::to_string(n) + ".prf"));
}

// Compares the point and reflection columns with the fixture; col is the index of the first
// record of the points.
void Check_Columns(const std::vector<std::string>& r, std::size_t col, Integer n, bool long_lines)
{
    const Pattern_Fixture& p = Loaded().patterns.at(static_cast<int>(n));
    // Half a unit of the last printed decimal, plus a little for single precision. Without
    // decimals the tolerance is 0.501, with four decimals it is 0.00105.
    const double tol = 0.5 * std::pow(10.0, -p.decimals) + 1e-3;
    ASSERT_GE(r.size(), col + Npts);
    for (Integer i = 0; i < Npts; ++i) {
        const std::vector<std::string> f = Split_Tabs(r[col + static_cast<std::size_t>(i)]);
        // At least five fields and not exactly five: on the long lines of Prf -3 the reflection
        // columns follow the same five.
        ASSERT_GE(f.size(), 5u);
        const auto& want = p.points[static_cast<std::size_t>(i)];
        EXPECT_NEAR(std::atof(f[0].c_str()), want[0], 1e-4) << "pattern " << n << " point " << i + 1;
        for (int c = 1; c <= 4; ++c)
            EXPECT_NEAR(std::atof(f[static_cast<std::size_t>(c)].c_str()), want[static_cast<std::size_t>(c)], tol)
                << "pattern " << n << " point " << i + 1 << " column " << c;
    }
    for (Integer j = 0; j < Nref; ++j) {
        // Where reflection j stands depends on the layout. With col = 7, the first one shares
        // record 7 with the first point on long lines, but has record 67 to itself, after the 60
        // points, in the Prf 3 layout.
        const std::string& line = r[col + static_cast<std::size_t>(long_lines ? j : Npts + j)];
        std::vector<std::string> f = Split_Tabs(line);
        ASSERT_EQ(f.size(), long_lines ? 9u : 8u) << line;
        // A reflection line of Prf 3 has its position in the first field and four blank fields
        // after it. Moving fields 0, 5, 6 and 7 to places 5 to 8 lets one set of checks serve both
        // layouts.
        if (!long_lines) f = {"", "", "", "", "", f[0], f[5], f[6], f[7]};  // the columns of a long line
        const auto& want = p.reflections[static_cast<std::size_t>(j)];
        EXPECT_NEAR(std::atof(f[5].c_str()), want[0], 1e-4) << line;
        EXPECT_EQ(std::atoi(f[6].c_str()), static_cast<int>(want[1])) << line;
        // The parentheses are cut off before reading, so "( -3  1  0)" is read as -3, 1, 0. The
        // last field holds two integers, ihkl and the wavelength number.
        std::istringstream hkl(f[7].substr(1, f[7].size() - 2)), k(f[8]);
        int h = 0, kk = 0, l = 0, ihkl = 0, w = 0;
        hkl >> h >> kk >> l;
        k >> ihkl >> w;
        EXPECT_EQ((std::vector<int>{h, kk, l, ihkl, w}),
                  (std::vector<int>{static_cast<int>(want[2]), static_cast<int>(want[3]), static_cast<int>(want[4]),
                                    static_cast<int>(want[5]), static_cast<int>(want[6])}))
            << line;
    }
}

// The 13 blanks fill the seven characters of the space group symbol up to 20, which keeps the
// temperature in a fixed column whatever the symbol. Prf1Layout has an eight-character symbol and
// 12 blanks.
const std::string Title_Line =
    std::string("PbSO4-like test") + "  " + "  CELL: " + "   8.47800" + "   5.39700" + "   6.95900" + "   90.0000" +
    "   90.0000" + "   90.0000" + "   SPGR: " + "P n m a" + std::string(13, ' ') + "   TEMP:  " + "  295.00";

}  // namespace

TEST(ProfileFile, Prf3HeaderLines)
{
    Work_Dir dir("prf3_header");
    Fixture_Job(3);
    const std::vector<std::string> r = Written(1);
    // The header has seven records here because there is one propagation vector and one excluded
    // region, each with a record of its own. The 7 used as the index of the first point throughout
    // these tests rests on that.
    const std::vector<std::string> header = {
        Title_Line,
        "  9     60     1.54056     1.54439     0.02000     0.01000    -0.00500    0",
        // Nine phases: the counts and Nvk of phases 1 to 8, then those of phase 9 with Nex.
        "     2     2     0     0     0     0     0     0     0     1     0     0     0     0     0     0",
        "     1     0     1",
        "   0.50000   0.00000   0.25000",
        "      21.60000      21.75000",
        " 2Theta\tYobs\tYcal\tYobs-Ycal\tBackg\tPosr\t(hkl)\tK",
    };
    // 7 + 60 + 5 = 72 records: in this layout the reflections come after the points on lines of
    // their own.
    ASSERT_EQ(r.size(), header.size() + Npts + Nref);
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 7), header);
    // Pattern 2 shows the cell and temperature of pattern 1 too.
    EXPECT_EQ(Written(2)[0], Title_Line);
    EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"job_1.prf", "job_2.prf"}));
}

TEST(ProfileFile, Prf3ColumnsAgainstTheNumpyFixture)
{
    Work_Dir dir("prf3_columns");
    for (Integer n = 1; n <= 2; ++n) {
        Fixture_Job(3);
        Check_Columns(Written(n), 7, n, false);
    }
}

TEST(ProfileFile, PrfMinus3ColumnsAgainstTheNumpyFixture)
{
    Work_Dir dir("prf_minus3_columns");
    for (Integer n = 1; n <= 2; ++n) {
        Fixture_Job(-3);
        const std::vector<std::string> r = Written(n);
        // No records are added for the reflections: they stand at the end of the first five point
        // lines, which leaves 7 + 60 = 67.
        ASSERT_EQ(r.size(), 7u + Npts);
        // The counts are five columns wide here and six in the Prf 3 header.
        EXPECT_EQ(r[2], "    2    2    0    0    0    0    0    0    0    1    0    0    0    0    0    0");
        EXPECT_EQ(r[6], " 2Theta\tYobs\tYcal\tYobs-Ycal\tBackg\tBragg\tPosr\t(hkl)\tK");
        Check_Columns(r, 7, n, true);
        // The writer can change Prf in the job, as the test with more reflections than points
        // shows. With enough points it has to stay at -3.
        EXPECT_EQ(Job().Patterns.Prf(n), -3);
    }
}

// The fields of each kind of line where the edit descriptors put them: f12.4, then TAB and f8.d
// four times; a reflection line of Prf 3 with its 37 characters of empty columns; the long line
// of Prf -3 with f12.4, i8, 3i3 and 2i3.
TEST(ProfileFile, ColumnLayoutOfTheEditDescriptors)
{
    Work_Dir dir("prf_layout");
    struct Case {
        const char* what;
        Integer prf;
        std::size_t record;  // from the first point
        std::size_t length;
        std::vector<std::size_t> tabs;  // 1-based columns of the TABs
        bool intensities = true;        // the four intensity fields stand in columns 14 to 48
    };
    // The lengths follow from the fields. A point line is 12 + 4 * (1 + 8) = 48. A reflection line
    // of Prf 3 is 12 + 37 + 8 + 1 + 11 + 1 + 6 = 76. A long line is 48 + 1 + 12 + 1 + 8 + 1 + 11 +
    // 1 + 6 = 89. Record Nref of Prf -3 is the sixth point, the first one without a reflection
    // beside it.
    const Case cases[] = {
        {"point line", 3, 0, 48, {13, 22, 31, 40}},
        {"reflection line of Prf 3", 3, Npts, 76, {13, 22, 31, 40, 49, 58, 70}, false},
        {"long line of Prf -3", -3, 0, 89, {13, 22, 31, 40, 49, 62, 71, 83}},
        {"short line of Prf -3", -3, Nref, 48, {13, 22, 31, 40}},
    };
    for (const Case& c : cases) {
        Fixture_Job(c.prf);
        const std::vector<std::string> r = Written(1);
        const std::string& line = r[7 + c.record];
        EXPECT_EQ(line.size(), c.length) << c.what << ": " << line;
        std::vector<std::size_t> tabs;
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] == '\t') tabs.push_back(i + 1);
        EXPECT_EQ(tabs, c.tabs) << c.what << ": " << line;
        // Pattern 1 has no decimals: every intensity field ends with its decimal point.
        if (c.intensities) {
            // These are the last columns of the four f8 fields: the first TAB is in column 13, so
            // its field ends in column 21, and the others follow nine columns apart.
            for (std::size_t t : {21u, 30u, 39u, 48u}) EXPECT_EQ(line[t - 1], '.') << c.what;
        }
    }
    Fixture_Job(3);
    const std::vector<std::string> r = Written(1);
    // Five TABs with four blocks of eight blanks between them make the 37 characters. They keep
    // the reflection columns clear of the intensity columns.
    EXPECT_EQ(r[7 + Npts].substr(12, 37), "\t        \t        \t        \t        \t");
    EXPECT_EQ(r[7 + Npts + 2].substr(48), "\t -131200\t( -3  1  0)\t  0  1");
}

TEST(ProfileFile, PrfMinus3WithMoreReflectionsThanPointsWritesThePrf3Layout)
{
    Work_Dir dir("prf_fallback");
    Job_Model& m = Fixture_Job(-3);
    // Lowered after the arrays were allocated for 60 points, so just the count changes. A long
    // line needs a point for each reflection, and the fifth reflection would have none.
    m.Patterns.NPTS(1) = 4;  // five reflections, four points
    const Pattern_Fixture& p = Loaded().patterns.at(1);
    Open_Files(11, 1, 0);
    EXPECT_TRUE(Write_PRF_3(1, Nref, 1, p.bmin, p.ymax));
    const std::vector<std::string> r = Lines_Of(Read_File("job_1.prf"));
    // The fallback is written back to the job, not just applied to the file. m refers to the same
    // job that the writer works on.
    EXPECT_EQ(m.Patterns.Prf(1), 3);
    // 7 + 4 + 5 = 16 records. The six-column count and the 76-character reflection line below show
    // that header and body both follow the Prf 3 layout.
    ASSERT_EQ(r.size(), 7u + 4 + Nref);
    EXPECT_EQ(r[6], " 2Theta\tYobs\tYcal\tYobs-Ycal\tBackg\tPosr\t(hkl)\tK");
    EXPECT_EQ(r[2].substr(0, 6), "     2");
    EXPECT_EQ(r[7 + 4].size(), 76u);
}

TEST(ProfileFile, ScaleDecimalsAndOffsets)
{
    struct Case {
        Real ymax;
        std::string first_point;  // x, Yobs, Ycal, difference, background of point 1
    };
    // Point 1: Yobs 30, Ycal 20, background 10, Bmin 8. 5.0e6 scales by 0.1 to m = 5.0e5:
    // no decimals, the difference 1 - 125000, the background 1 - 0.2. 99.9: four decimals.
    const Case cases[] = {
        {5.0e6f, "     20.0000\t      3.\t      2.\t-124999.\t      1."},
        {99.9f, "     20.0000\t 30.0000\t 20.0000\t-14.9750\t  8.0000"},
    };
    for (const Case& c : cases) {
        Work_Dir dir("prf_scale");
        Job_Model& m = Fixture_Job(3);
        m.Points.Y(1, 1) = 30.0f;
        m.Points.YC(1, 1) = 20.0f;
        m.Points.BK(1, 1) = 10.0f;
        Open_Files(11, 1, 0);
        // With a maximum of 99.9 nothing is scaled: the difference is 10 - 99.9 / 4 = -14.975 and
        // the background is 10 - 8 / 4 = 8. The first case follows the same rule after scaling,
        // with 5.0e5 / 4 = 125000 and 0.8 / 4 = 0.2.
        EXPECT_TRUE(Write_PRF_3(1, Nref, 1, 8.0f, c.ymax));
        EXPECT_EQ(Lines_Of(Read_File("job_1.prf"))[7], c.first_point);
    }
}

TEST(ProfileFile, OtherPrfValuesWriteNothing)
{
    Work_Dir dir("prf_other");
    Fixture_Job(1);
    Open_Files(11, 1, 0);
    // A Prf that this writer does not handle counts as success: it returns true and leaves the
    // opened file empty. False is kept for refusals.
    EXPECT_TRUE(Write_PRF_3(1, Nref, 1, 800.0f, 1000.0f));
    io::Close_Unit(Profile_Unit);
    EXPECT_EQ(Read_File("job_1.prf"), "");
}

TEST(ProfileFile, Prf1Layout)
{
    Work_Dir dir("prf1");
    // Nine points are one more than a record of intensities holds, so both the observed and the
    // calculated values must run on to a second record.
    Job_Model& m = bremtok_test::Small_Job(9, 2, 1, 16, 20.0f, 0.05f);  // 20 to 20.4 by 0.05
    m.Patterns.Data_File_Name(0) = "one";
    // The leading COMM is dropped from the title in the file while the blank after it stays, so
    // the expected record starts with a blank.
    m.Flags.Title = "COMM a comment title";
    m.Phases.Spg_Symbol(1) = "F m -3 m";
    const Real cell[6] = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};
    for (int k = 1; k <= 6; ++k) m.Phase_Params.Cell_Pattern(k, 1, 1) = cell[k - 1];
    m.Patterns.TSAMP(1) = 300.0f;
    Pattern_Setup& p = m.Patterns;
    p.Prf(1) = 1;
    p.Lambda1(1) = 1.54056f;
    p.Lambda2(1) = 1.54439f;
    p.Nex(1) = 1;
    p.Excl_Low(1, 1) = 20.1f;
    p.Excl_High(1, 1) = 20.15f;
    m.Globals.Pattern_Par(1, 1) = 0.02f;
    m.Globals.Pattern_Par(2, 1) = 0.01f;
    m.Globals.Pattern_Par(3, 1) = -0.005f;
    for (Integer i = 1; i <= 9; ++i) {
        // Multiples of 10.5 and 10.25 are exact in single precision, so the expected text does not
        // depend on rounding. The ninth value, 94.5, is the maximum passed to the writer.
        m.Points.Y(i, 1) = 10.5f * static_cast<Real>(i);
        m.Points.YC(i, 1) = 10.25f * static_cast<Real>(i);
    }
    m.Reflections.Nref_Phase(1, 1) = 2;
    m.Reflections.IREFS(1, 1) = 159482241;  // (1 1 1), phase 1
    // The minus sign and nine digits fill a ten-column field completely, so the two codes stand in
    // the expected record without a blank between them.
    m.Reflections.IREFS(2, 1) = -159220096;  // (-3 1 0), phase 9
    m.Reflections.REFS(1, 2, 1) = 20.125f;
    m.Reflections.REFS(2, 2, 1) = 20.3f;
    Open_Files(11, 1, 0);
    // The argument order differs from that of Write_PRF_3: the number of reflections comes third
    // and the maximum last, with the zero in front of it.
    EXPECT_TRUE(Write_PRF_1(1, 0, 2, 0.02f, 94.5f));
    const std::vector<std::string> expected = {
        " a comment title    CELL:    5.64000   5.64000   5.64000   90.0000   90.0000   90.0000   SPGR: F m -3 m" +
            std::string(12, ' ') + "   TEMP:    300.00",
        "3111   1.0000   0.0200",
        "  20.400  20.000 0.05000       8       0",
        "  1      9   1.54056   1.54439   0.02000   0.01000  -0.00500",
        "    2    0",
        "10.5000 21.0000 31.5000 42.0000 52.5000 63.0000 73.5000 84.0000",
        "94.5000",
        "10.2500 20.5000 30.7500 41.0000 51.2500 61.5000 71.7500 82.0000",
        "92.2500",
        " 159482241-159220096",
        "  20.125  20.300",
        "       1",
        "   20.10   20.15",
    };
    EXPECT_EQ(Lines_Of(Read_File("one.prf")), expected);
}

TEST(ProfileFile, CountsBeyondTheJobAreRefusedAndTheFileIsLeftAsItWas)
{
    Work_Dir dir("prf_refusal");
    Fixture_Job(3);
    // The old file has to exist before Open_Files. Its text must survive both the opening and the
    // refused write, so the counts have to be checked before anything is written.
    bremtok_test::Write_File("job_1.prf", "older\n");
    Open_Files(11, 1, 0);
    Console_Capture console;
    // Nref + 1 = 6 is beyond the MaxREFLX of 5 set by Fixture_Job. The refusal shows in three
    // ways: the result, the error flag and the console message.
    EXPECT_FALSE(Write_PRF_3(1, Nref + 1, 1, 800.0f, 1000.0f));
    EXPECT_TRUE(Job().Error.Error_Flag);
    EXPECT_NE(console.text().find(" => Profile file of pattern 1 not written: more reflections than MaxREFLX"),
              std::string::npos);
    EXPECT_EQ(Read_File("job_1.prf"), "older\n");
    EXPECT_EQ(Directory_Names(), std::vector<std::string>{"job_1.prf"});
}

// Time of flight and energy: the zeros and Dtt2 in the position of a reflection, the
// instrument values of line 2 and the first column heading. Reflection 1 at 20.5 with d = 4.
TEST(ProfileFile, TimeOfFlightAndEnergy)
{
    struct Case {
        const char* what;
        Integer uni, npr, prf;
        std::string line_2, heading, position;
    };
    // For these units the second header record has 6.5 = 5.0 + 1.5, the sum of the two zeros, then
    // Dtt1 and Dtt2, in place of the three 2theta corrections.
    const std::string tof_line = "  9     60     1.54056     1.54439     6.50000 10000.00000     0.80000";
    // With Dtt2 = 0.8 and d = 4, time of flight gives 20.5 + 6.5 + 0.8 * 16 = 39.8. Energy gives
    // 20.5 + 0.8 / 16 = 20.55 in Prf 3, and 5.0 more in Prf -3, where the 1.5 of Zero_i is not
    // added.
    const Case cases[] = {
        {"time of flight: the zeros and Dtt2 d^2", 1, 0, 3, tof_line + "    1", " T.O.F.", "     39.8000"},
        {"time of flight, Npr 10: as stored", 1, 10, 3, tof_line + "    1", " T.O.F.", "     20.5000"},
        {"energy, Prf 3: Dtt2 / d^2 alone", 2, 0, 3, tof_line + "    2", " Energy", "     20.5500"},
        {"energy, Prf -3: the zero as well", 2, 0, -3, tof_line + "    2", " Energy", "     25.5500"},
        // 20.5 + 5 + 0.01 cos(10.25) - 0.005 sin(20.5): the 2theta form.
        {"another unit: no heading", 3, 0, 3, tof_line + "    3", "", "     25.5081"},
    };
    for (const Case& c : cases) {
        Work_Dir dir("prf_units");
        Job_Model& m = Fixture_Job(c.prf);
        m.Patterns.Uni(1) = c.uni;
        m.Patterns.Npr(1) = c.npr;
        // The two zeros differ, so a printed position tells which of them went into it.
        m.Globals.Pattern_Par(1, 1) = 5.0f;
        m.Resolution.Zero_i(1) = 1.5f;
        m.Patterns.Dtt1_Total(1) = 10000.0f;
        m.Patterns.Dtt2_Total(1) = 0.8f;
        m.Reflections.REFS(1, 4, 1) = 4.0f;
        const std::vector<std::string> r = Written(1);
        EXPECT_EQ(r[1], c.line_2) << c.what;
        // Without a heading record the points start one record earlier.
        const std::size_t first = c.heading.empty() ? 6 : 7;
        if (!c.heading.empty()) {
            EXPECT_EQ(r[6].substr(0, 8), c.heading + "\t") << c.what;
        }
        EXPECT_EQ(r.size(), first + Npts + (c.prf == 3 ? Nref : 0)) << c.what;
        const std::string& line = c.prf == 3 ? r[first + Npts] : r[first];
        // The position is the first field of a Prf 3 reflection line. On a long line it is the
        // f12.4 field in columns 50 to 61, behind the TAB in column 49.
        EXPECT_EQ(c.prf == 3 ? line.substr(0, 12) : line.substr(49, 12), c.position) << c.what << ": " << line;
    }
}

// The end of the run's call for one pattern: the maximum, the smallest background and the
// counts formed from the job, the writer chosen by Prf.
TEST(ProfileFile, ProfileFileOfAPatternByPrf)
{
    struct Case {
        const char* what;
        Integer prf;
        bool integrated;
        bool result;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"Prf 0: none", 0, false, true, {}},
        {"Prf 5: another writer's", 5, false, true, {}},
        {"integrated intensities: none", 3, true, true, {}},
        {"Prf 2: the IGOR layout", 2, false, true, {"job_1.prf"}},
        {"Prf 8: an empty file", 8, false, true, {"job_1.prf"}},
        {"Prf 3", 3, false, true, {"job_1.prf"}},
        {"Prf -3", -3, false, true, {"job_1.prf"}},
        {"Prf 1", 1, false, true, {"job_1.prf"}},
    };
    for (const Case& c : cases) {
        // What the writers give with the fixture's own maximum and background.
        std::string expected;
        // The reference file comes from calling the writer directly with the maximum and
        // background of the fixture. Equal text then shows that Write_Profile_File forms the same
        // values from the job. The block ends the reference directory before the one under test is
        // set up.
        if (c.prf == 3 || c.prf == -3 || c.prf == 1) {
            Work_Dir dir("prf_by_prf_reference");
            Fixture_Job(c.prf);
            const Pattern_Fixture& p = Loaded().patterns.at(1);
            Open_Files(11, 1, 0);
            const bool written = c.prf == 1 ? Write_PRF_1(1, 1, Nref, p.zero, p.ymax) : Write_PRF_3(1, Nref, 1, p.bmin, p.ymax);
            EXPECT_TRUE(written);
            expected = Read_File("job_1.prf");
        }
        Work_Dir dir("prf_by_prf");
        Job_Model& m = Fixture_Job(c.prf);
        m.Patterns.Int(1) = c.integrated;
        // A flag that is already set must not be taken for a failure of this file: the cases that
        // expect a file still have to produce it.
        m.Error.Error_Flag = true;  // left by an earlier file
        Console_Capture console;
        EXPECT_EQ(Write_Profile_File(1), c.result) << c.what;
        EXPECT_EQ(Directory_Names(), c.files) << c.what;
        // For Prf 8 no reference was written, so expected is still empty and the file has to be
        // empty as well. Prf 2 is left out here and checked by its first record below.
        if (!c.files.empty() && c.prf != 2) {
            EXPECT_EQ(Read_File("job_1.prf"), expected) << c.what;
        }
        if (c.prf == 2) {
            EXPECT_EQ(Read_File("job_1.prf").substr(0, 5), "IGOR\n");
        }
    }
}

TEST(ProfileFile, AProfileFileThatCannotBeOpenedStopsTheRun)
{
    Work_Dir dir("prf_open_failure");
    Job_Model& m = Fixture_Job(3);
    // The directory "none" is not created in the work directory, so opening fails. Unlike a
    // refused count, which returns false, this ends in a Program_Stop exception, with the message
    // on the console naming the path with its suffix.
    m.Patterns.Data_File_Name(0) = "none/job";
    Console_Capture console;
    EXPECT_THROW(Write_Profile_File(1), halvane::program::Program_Stop);
    EXPECT_NE(console.text().find(" => Error opening file: none/job_1.prf"), std::string::npos);
}
