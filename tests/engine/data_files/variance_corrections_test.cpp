// Variance corrections of a pattern (Iwg 3) from generated .wgt files, against numpy; the
// choice of the file, tables too short or unusable, and the diagnostic files.
#include "refinement/engine/data_files/variance_corrections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Lines;
using bremtok_test::Listing_Text;
using bremtok_test::Pattern_Job;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

// Writes small .wgt tables, runs Read_Variance_Corrections on a one-pattern job and compares the
// variances it leaves in Points.VAR with values computed beforehand. Cases() parses the fixture
// into these records, Wgt_File turns a record into the text of a table, and Case_Job loads its
// points into the job model. Case_Job has to come before the table is written, because it deletes
// sample.wgt and corr_var.wgt. The file names are relative, so every test first sets up its own
// Work_Dir.
struct Fixture_Case {
    Integer uni = 0, code = 0;
    double fact = 0, lambda = 0, dtt1 = 0;
    std::vector<std::array<double, 2>> nodes;
    // Abscissa, variance before the correction and variance expected after it.
    std::vector<std::array<double, 3>> points;
};

// Node and point lines belong to the latest "case" line. Those ahead of the first one are ignored,
// since c is still null there.
std::map<std::string, Fixture_Case> Cases()
{
    std::map<std::string, Fixture_Case> out;
    Fixture_Case* c = nullptr;
    for (const std::string& line : Fixture_Lines("variance_corrections.txt")) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "case") {
            std::string name;
            in >> name;
            // The pointer stays valid while further cases are added, because a std::map does not
            // move its elements on insertion.
            c = &out[name];
            in >> c->uni >> c->code >> c->fact >> c->lambda >> c->dtt1;
        } else if (kind == "node" && c) {
            std::array<double, 2> n{};
            in >> n[0] >> n[1];
            c->nodes.push_back(n);
        } else if (kind == "point" && c) {
            std::array<double, 3> p{};
            in >> p[0] >> p[1] >> p[2];
            c->points.push_back(p);
        }
    }
    // Guards the tests that loop over the cases: with an empty fixture they would pass without
    // checking anything.
    EXPECT_EQ(out.size(), 3u);
    return out;
}

// Ten significant digits, where std::to_string would cut at six decimals: sqrt(0.1) is written as
// 0.316227766 and not as 0.316228.
std::string Number(double v)
{
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

// A title line, then the code with the multiplier factor, then one node per line. The optional
// empty line at the end must not count as a node.
std::string Wgt_File(const Fixture_Case& c, bool trailing_empty_line)
{
    std::string f = "generated variance table\n" + std::to_string(c.code) + " " + Number(c.fact) + "\n";
    for (const auto& n : c.nodes) f += Number(n[0]) + " " + Number(n[1]) + "\n";
    return trailing_empty_line ? f + "\n" : f;
}

// Pattern 1 of the case, data file "sample".
Job_Model& Case_Job(const Fixture_Case& c)
{
    Job_Model& m = Pattern_Job(1);
    Pattern_Setup& ps = m.Patterns;
    // Entry 0 names the job and so the diagnostic files (job_1_var.xy); entry 1 names the
    // pattern's data file and so its own table, sample.wgt.
    ps.Data_File_Name(0) = "job";
    ps.Data_File_Name(1) = "sample";
    ps.Uni(1) = c.uni;
    ps.Iwg(1) = 3;
    ps.Lambda1(1) = static_cast<Real>(c.lambda);
    ps.Dtt1_Total(1) = static_cast<Real>(c.dtt1);
    ps.NPTS(1) = static_cast<Integer>(c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        m.Points.TXV(static_cast<Integer>(i + 1), 1) = static_cast<Real>(c.points[i][0]);
        m.Points.VAR(static_cast<Integer>(i + 1), 1) = static_cast<Real>(c.points[i][1]);
    }
    // Tests call this repeatedly in one directory, and a table left by an earlier round would be
    // found in place of the one under test.
    std::filesystem::remove("sample.wgt");
    std::filesystem::remove("corr_var.wgt");
    return m;
}

}  // namespace

TEST(VarianceCorrections, CorrectedVariancesAgainstNumpy)
{
    Work_Dir dir("varcorr_numpy");
    for (const auto& [name, c] : Cases())
        for (bool trailing : {false, true}) {
            // The job is built again for each round because the corrections overwrite VAR in
            // place; a second call on the same job would correct variances already corrected.
            Job_Model& m = Case_Job(c);
            Write_File("sample.wgt", Wgt_File(c, trailing));
            Read_Variance_Corrections(1, m.Patterns.NPTS(1));
            for (std::size_t i = 0; i < c.points.size(); ++i)
                EXPECT_NEAR(m.Points.VAR(static_cast<Integer>(i + 1), 1), c.points[i][2], 2e-5 * c.points[i][2])
                    << name << " point " << i + 1 << (trailing ? " (trailing empty line)" : "");
            const std::string out = Listing_Text();
            EXPECT_NE(out.find(" => File for modifying variances => sample.wgt"), std::string::npos) << name;
            EXPECT_NE(out.find("    Multiplier factor: "), std::string::npos) << name;
        }
}

TEST(VarianceCorrections, VariableOfTheTable)
{
    // Nodes whose squares are their abscissae make corr the point's own variable: at 2theta 30
    // with lambda 1.5, s = 2 sin(15 deg) / 1.5 = 0.34509 and Q = 2.16828.
    Work_Dir dir("varcorr_variable");
    struct Case {
        Integer code;
        double want;
    };
    // Code 2 makes the variable s and code 3 makes it Q = 2 pi s: 6.28319 * 0.34509 = 2.16828.
    for (const Case k : {Case{2, 0.34509206}, Case{3, 2.16827736}}) {
        Fixture_Case c;
        c.code = k.code;
        c.fact = 1.0;
        c.lambda = 1.5;
        for (int i = 0; i <= 6; ++i) {
            // The seven abscissae run from 0.1 to 0.7 for code 2 and from 0.6 to 4.2 for code 3,
            // so the wanted variable lies inside the table both times.
            const double x = (k.code == 2 ? 0.1 : 0.6) * (i + 1);
            c.nodes.push_back({x, std::sqrt(x)});
        }
        // The table is read up to as many lines as the pattern has points.
        for (int i = 0; i < 10; ++i) c.points.push_back({30.0 + i, 100.0, 0.0});
        Job_Model& m = Case_Job(c);
        Write_File("sample.wgt", Wgt_File(c, false));
        Read_Variance_Corrections(1, m.Patterns.NPTS(1));
        // The correction is subtracted: 100 - 0.34509 = 99.65491 for code 2.
        EXPECT_NEAR(m.Points.VAR(1, 1), 100.0 - k.want, 2e-4) << k.code;
        std::istringstream values(Read_File("job_1_var.xy"));
        // Starting from zero makes a missing or unreadable row fail the comparisons below.
        double x = 0, old = 0, corr = 0, updated = 0;
        values >> x >> old >> corr >> updated;
        EXPECT_NEAR(corr, k.want, 1e-4) << k.code;
        EXPECT_NEAR(old, 100.0, 1e-9);
        std::istringstream ratios(Read_File("job_1_var2.xy"));
        double d = 0, tx = 0, ratio = 0;
        ratios >> d >> tx >> ratio;
        // The third column is the old variance over the correction, 100 / 0.34509 = 289.78 for
        // code 2 and 100 / 2.16828 = 46.12 for code 3.
        EXPECT_NEAR(ratio, 100.0 / k.want, 1e-2) << k.code;
    }
}

TEST(VarianceCorrections, ChoiceOfTheFileAndUnusableTables)
{
    Work_Dir dir("varcorr_files");
    const Fixture_Case base = Cases().at("tth_deg");
    struct Case {
        const char* name;
        std::string own, shared;  // contents of sample.wgt and corr_var.wgt ("" none)
        std::string warning;      // "" when the table is used
    };
    Fixture_Case doubled = base;
    // With another multiplier in the shared file, the resulting variances tell which of the two
    // files was read.
    doubled.fact = 2.0 * base.fact;
    Fixture_Case four = base;
    four.nodes.resize(4);
    Fixture_Case falling = base;
    // Exchanging two neighbouring nodes leaves the count and the values as they were, so the order
    // alone makes this table unusable.
    std::swap(falling.nodes[1], falling.nodes[2]);
    Fixture_Case zero = base;
    zero.fact = 0.0;
    const Case cases[] = {
        {"own file before the shared one", Wgt_File(base, false), Wgt_File(doubled, false), ""},
        {"the shared file", "", Wgt_File(base, false), ""},
        {"neither file", "", "", " => WARNING: File corr_var.wgt, for correcting variances, not found!"},
        {"header only", "only a header\n", "", " => WARNING: error reading file => sample.wgt"},
        {"four nodes", Wgt_File(four, true), "", " => WARNING: too small number of points in file => sample.wgt"},
        {"falling abscissae", Wgt_File(falling, false), "", " => WARNING: the abscissae of file sample.wgt do not increase"},
        {"zero factor", Wgt_File(zero, false), "", " => WARNING: the multiplier factor of file sample.wgt is zero"},
    };
    for (const Case& k : cases) {
        Job_Model& m = Case_Job(base);
        if (!k.own.empty()) Write_File("sample.wgt", k.own);
        if (!k.shared.empty()) Write_File("corr_var.wgt", k.shared);
        // The rounds share one directory, and a diagnostic file from a round that used its table
        // would break the check that a refused table writes none.
        std::filesystem::remove("job_1_var.xy");
        Read_Variance_Corrections(1, m.Patterns.NPTS(1));
        const std::string out = Listing_Text();
        for (std::size_t i = 0; i < base.points.size(); ++i) {
            // A table that cannot be used leaves the variances as they were, so the expected value
            // is then the input column.
            const double want = k.warning.empty() ? base.points[i][2] : base.points[i][1];
            EXPECT_NEAR(m.Points.VAR(static_cast<Integer>(i + 1), 1), want, 2e-5 * want) << k.name << " " << i + 1;
        }
        if (k.warning.empty()) {
            EXPECT_TRUE(std::filesystem::exists("job_1_var.xy")) << k.name;
        } else {
            // Two messages are needed: one giving the reason and one saying that the corrections
            // are dropped.
            EXPECT_NE(out.find(k.warning), std::string::npos) << k.name << "\n" << out;
            EXPECT_NE(out.find(" => WARNING: corrected variances are not used!"), std::string::npos) << k.name;
            EXPECT_FALSE(std::filesystem::exists("job_1_var.xy")) << k.name;
        }
    }
}

TEST(VarianceCorrections, EnergyPatternsGetNoCorrection)
{
    Work_Dir dir("varcorr_energy");
    Fixture_Case c = Cases().at("tth_deg");
    // The unit is the one thing changed: the table stays a usable one, so a correction left out is
    // due to the unit.
    c.uni = 2;
    Job_Model& m = Case_Job(c);
    Write_File("sample.wgt", Wgt_File(c, false));
    Read_Variance_Corrections(1, m.Patterns.NPTS(1));
    // The comparison is exact and repeats the cast made in Case_Job, since untouched values must
    // come back bit for bit.
    for (std::size_t i = 0; i < c.points.size(); ++i)
        EXPECT_EQ(m.Points.VAR(static_cast<Integer>(i + 1), 1), static_cast<Real>(c.points[i][1]));
    EXPECT_EQ(Read_File("job_1_var2.xy"), "");
}
