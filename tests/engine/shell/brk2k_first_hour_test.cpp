// brk2k as a new user meets it, run as a process: help, bad data points, a control file cut short,
// paths with dots, scans from below 0 degrees, and exit statuses a script can trust.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The shipped NaCl control file, optionally edited (each edit's text must occur).
std::string Control_File(const std::vector<std::pair<std::string, std::string>>& edits = {})
{
    std::string pcr = Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr");
    for (const auto& [from, to] : edits) {
        const std::size_t at = pcr.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) pcr.replace(at, from.size(), to);
    }
    return pcr;
}

std::string Shipped_Data() { return Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat"); }

fs::path Fresh_Dir(const std::string& name) { return bremtok_test::Fresh_Dir("brk2k_first_hour", name); }

Process_Result Run_Brk2k(const fs::path& dir, std::vector<std::string> words)
{
    words.insert(words.begin(), BREMTOK_BRK2K);
    Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return Run_Process(words, o);
}

// The shipped data with line k (1-based) replaced.
std::string With_Line(const std::string& data, int k, const std::string& line)
{
    std::size_t start = 0;
    for (int i = 1; i < k; ++i) start = data.find('\n', start) + 1;
    const std::size_t end = data.find('\n', start);
    return data.substr(0, start) + line + data.substr(end);
}

// The NaCl job with fewer cycles (the tests check messages and statuses, not the fit).
const std::pair<std::string, std::string> Two_Cycles = {"\n 15  0.10", "\n  2  0.10"};

}  // namespace

TEST(Brk2kFirstHour, HelpPrintsTheCommandLineForms)
{
    const fs::path dir = Fresh_Dir("help");
    for (const char* word : {"--help", "-h"}) {
        const Process_Result r = Run_Brk2k(dir, {word});
        EXPECT_EQ(r.status, 0) << word;
        EXPECT_TRUE(Has(r.out, "Usage:\n")) << r.out;
        EXPECT_TRUE(Has(r.out, "  brk2k code [data] [log]")) << r.out;
        EXPECT_TRUE(Has(r.out, "  brk2k seq code data first last")) << r.out;
        EXPECT_FALSE(Has(r.out, "Give the code")) << r.out;
    }
    EXPECT_TRUE(fs::is_empty(dir));
}

// A point that cannot be read whole stops the run with its line; the listing and the summary
// say why, and the status is not 0.
TEST(Brk2kFirstHour, DataPointCutShortIsAnErrorNamingItsLine)
{
    struct Case {
        const char* what;
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        {"abscissa only", "   20.100", " => X,Y,sigma data file: a data point without its intensity at line 12"},
        {"sigma lost", "   20.100       118",
         " => X,Y,sigma data file: a data point cut short (2 values, the first point has 3) at line 12"},
    };
    for (const Case& c : cases) {
        const fs::path dir = Fresh_Dir("cut_point");
        Write_File(dir / "nacl.pcr", Control_File());
        Write_File(dir / "nacl.dat", With_Line(Shipped_Data(), 12, c.line));
        const Process_Result r = Run_Brk2k(dir, {"nacl"});
        EXPECT_NE(r.status, 0) << c.what;
        EXPECT_TRUE(Has(r.out, c.message)) << c.what << "\n" << r.out;
        for (const char* file : {"nacl.out", "nacl.sum"})
            EXPECT_TRUE(Has(Read_File(dir / file), c.message)) << c.what << " " << file;
    }
}

// Negative counts are observations: kept, weighted by their size, counted, and the fit is not
// thrown off by them.
TEST(Brk2kFirstHour, NegativeIntensitiesAreCountedAndWeightedByTheirSize)
{
    const fs::path dir = Fresh_Dir("negative");
    Write_File(dir / "nacl.pcr", Control_File({Two_Cycles}));
    std::string data = Shipped_Data();
    // Lines 17, 27, 37 and 47 hold 20.2, 20.4, 20.6 and 20.8 degrees.
    for (const char* x : {"20.200", "20.400", "20.600", "20.800"}) {
        const int k = 7 + static_cast<int>(std::lround((std::stod(x) - 20.0) / 0.02));
        data = With_Line(data, k, std::string("   ") + x + "        -3      1.732");
    }
    Write_File(dir / "nacl.dat", data);
    const Process_Result r = Run_Brk2k(dir, {"nacl"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, " => Pattern 1: 4 points with negative intensity, their variances from |y| or their sigmas"))
        << r.out;
    EXPECT_TRUE(Has(Read_File(dir / "nacl.out"), " => Pattern 1: 4 points with negative intensity"));
}

// A control file cut short says where and what it wanted, on the console and in the listings.
TEST(Brk2kFirstHour, ControlFileCutShortNamesTheLineAndItsItems)
{
    const fs::path dir = Fresh_Dir("cut_pcr");
    const std::string pcr = Control_File();
    Write_File(dir / "nacl.pcr", pcr.substr(0, pcr.find("!  Zero    Code")));
    Write_File(dir / "nacl.dat", Shipped_Data());
    const Process_Result r = Run_Brk2k(dir, {"nacl"});
    EXPECT_NE(r.status, 0);
    const std::string where = " => The control file ends at line 18: the next line was to give the items";
    EXPECT_TRUE(Has(r.out, where)) << r.out;
    for (const char* file : {"nacl.out", "nacl.sum"}) EXPECT_TRUE(Has(Read_File(dir / file), where)) << file;
}

// A tab that indents a line reads as a blank.
TEST(Brk2kFirstHour, TabAtTheStartOfALineIsABlank)
{
    const fs::path dir = Fresh_Dir("tab");
    Write_File(dir / "nacl.pcr", Control_File({Two_Cycles, {"\n   0   7   1   0   0", "\n\t0   7   1   0   0"},
                                               {"\n 1.540560 1.544390", "\n\t1.540560 1.544390"}}));
    Write_File(dir / "nacl.dat", Shipped_Data());
    const Process_Result r = Run_Brk2k(dir, {"nacl"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, " => Normal end, final calculations and writing...")) << r.out;
}

// Only the last path component loses its extension: a dotted directory is no extension.
TEST(Brk2kFirstHour, DottedDirectoryIsNoExtension)
{
    const fs::path dir = Fresh_Dir("dotted");
    fs::create_directories(dir / "v1.2");
    Write_File(dir / "v1.2" / "nacl.pcr", Control_File({Two_Cycles}));
    Write_File(dir / "v1.2" / "nacl.dat", Shipped_Data());
    for (const char* code : {"v1.2/nacl", "./v1.2/nacl.pcr"}) {
        const Process_Result r = Run_Brk2k(dir, {code});
        EXPECT_EQ(r.status, 0) << code << "\n" << r.out;
        EXPECT_TRUE(Has(r.out, " => Normal end, final calculations and writing...")) << code << "\n" << r.out;
    }
    EXPECT_TRUE(fs::exists(dir / "v1.2" / "nacl.out"));
}

// A 2theta scan that starts below 0 degrees refines over its points from 0 on.
TEST(Brk2kFirstHour, ScanStartingBelowZeroDegrees)
{
    const fs::path dir = Fresh_Dir("below_zero");
    Write_File(dir / "nacl.pcr", Control_File({Two_Cycles}));
    std::string data = "XYDATA\nfrom -10 degrees\n!\n!\n!\n!\n";
    for (int i = 0; i < 1500; ++i) data += std::to_string(-10.0 + 0.02 * i) + "  120  10.95\n";
    const std::string shipped = Shipped_Data();
    std::size_t at = 0;
    for (int i = 0; i < 6; ++i) at = shipped.find('\n', at) + 1;
    data += shipped.substr(at);  // the shipped points from 20 degrees on
    Write_File(dir / "nacl.dat", data);
    const Process_Result r = Run_Brk2k(dir, {"nacl"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, " => Pattern 1: the 500 points below 0 degrees 2theta are left out")) << r.out;
    EXPECT_TRUE(Has(r.out, " => Normal end, final calculations and writing...")) << r.out;
}

// A refinement that cannot go on (a parameter without effect makes the matrix singular) ends
// with a non-zero status; cycles that run out say "not converged" in the summary.
TEST(Brk2kFirstHour, FailedAndUnconvergedRefinementsAreTold)
{
    {
        const fs::path dir = Fresh_Dir("singular");
        // Shape1 has no effect on the Thompson-Cox-Hastings profile (Npr 7).
        Write_File(dir / "nacl.pcr", Control_File({{"      8    !Number", "      9    !Number"},
                                                   {"     21.00000     0.000", "     21.00000    91.000"}}));
        Write_File(dir / "nacl.dat", Shipped_Data());
        const Process_Result r = Run_Brk2k(dir, {"nacl"});
        EXPECT_TRUE(Has(r.out, "Singular")) << r.out;
        EXPECT_NE(r.status, 0) << r.out;
    }
    {
        const fs::path dir = Fresh_Dir("unconverged");
        Write_File(dir / "nacl.pcr", Control_File({{"\n 15  0.10", "\n  1  0.10"}}));
        Write_File(dir / "nacl.dat", Shipped_Data());
        const Process_Result r = Run_Brk2k(dir, {"nacl"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(Has(Read_File(dir / "nacl.sum"), " => Refinement not converged: the    1 cycles ran out"));
    }
}

// The data file named on the command line is the one read, also where the control file names
// its data files (the multi-pattern layout): pbso4_xn.pcr names pbso4.dat, which is not there.
TEST(Brk2kFirstHour, DataFileOfTheCommandLineIsTheOneRead)
{
    const fs::path dir = Fresh_Dir("named_data");
    const fs::path examples = fs::path(BREMTOK_EXAMPLES) / "pbso4";
    std::string pcr = Read_File(examples / "pbso4_xn.pcr");
    const std::size_t ncy = pcr.find("\n 20  0.10");
    ASSERT_NE(ncy, std::string::npos);
    pcr.replace(ncy, 11, "\n  1  0.10");
    Write_File(dir / "pbso4_xn.pcr", pcr);
    fs::copy_file(examples / "pbso4.dat", dir / "xray_copy.dat");
    fs::copy_file(examples / "pbso4_neutron.dat", dir / "pbso4_neutron.dat");
    const Process_Result r = Run_Brk2k(dir, {"pbso4_xn", "xray_copy.dat"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r.out, " =>             - xray_copy.dat\n")) << r.out;
    EXPECT_TRUE(Has(r.out, " =>             - pbso4_neutron.dat\n")) << r.out;
    // The rewritten control file keeps the user's own names, not the one of this run.
    const std::string rewritten = Read_File(dir / "pbso4_xn.pcr");
    EXPECT_TRUE(Has(rewritten, "\npbso4.dat\npbso4_neutron.dat\n")) << rewritten.substr(0, 800);
    EXPECT_FALSE(Has(rewritten, "xray_copy")) << rewritten.substr(0, 800);
}

// Too many points: the counts whole and how to raise the limit.
TEST(Brk2kFirstHour, PointCapacityMessage)
{
    const fs::path dir = Fresh_Dir("capacity");
    Write_File(dir / "nacl.pcr", Control_File());
    std::string data = "XYDATA\nmany points\n!\n!\n!\n!\n";
    for (int i = 0; i < 100001; ++i) data += std::to_string(20.0 + 0.001 * i) + " 100 10\n";
    Write_File(dir / "nacl.dat", data);
    const Process_Result r = Run_Brk2k(dir, {"nacl"});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(Has(r.out, " => Program can handle 70000 points, 100001 points were input")) << r.out;
    EXPECT_TRUE(Has(r.out, "bremtok.dim")) << r.out;
    EXPECT_TRUE(Has(r.out, "MaxPOINT = 120002 !")) << r.out;  // the points and room for every reflection
    // The file read as its layout: no hint that it does not.
    EXPECT_FALSE(Has(r.out, "does not read as Ins=")) << r.out;
}

// A pattern longer than the standard MaxPOINT: the advice names a bremtok.dim line, and that
// one-line file, written as advised, lets the same job run without a warning.
TEST(Brk2kFirstHour, TheMaxPointAdviceWhenFollowedRunsTheJob)
{
    const fs::path dir = Fresh_Dir("max_point");
    Write_File(dir / "nacl.pcr", Control_File({Two_Cycles}));
    // The shipped scan at a sixteenth of its step: 80 001 points over the same 20-120 degrees.
    std::istringstream shipped(Shipped_Data());
    std::string line, data;
    std::vector<double> y;
    for (int k = 0; k < 6 && std::getline(shipped, line); ++k) data += line + "\n";
    for (double t, c, s; shipped >> t >> c >> s;) y.push_back(c);
    ASSERT_EQ(y.size(), 5001u);
    for (int i = 0; i <= 80000; ++i) {
        const int k = std::min(i / 16, 4999);
        const double f = (i - 16.0 * k) / 16.0, c = (1 - f) * y[k] + f * y[k + 1];
        char row[64];
        std::snprintf(row, sizeof row, "%10.5f %10.1f %10.3f\n", 20.0 + 0.00125 * i, c, std::sqrt(std::max(c, 1.0)));
        data += row;
    }
    Write_File(dir / "nacl.dat", data);
    const Process_Result first = Run_Brk2k(dir, {"nacl"});
    EXPECT_NE(first.status, 0) << first.out;
    const std::string key = "whose first line reads: ";
    const std::size_t at = first.out.find(key);
    ASSERT_NE(at, std::string::npos) << first.out;
    const std::string advised = first.out.substr(at + key.size(), first.out.find('\n', at) - at - key.size());
    EXPECT_EQ(advised, "MaxPOINT = 100002 !");  // the points and room for every reflection
    Write_File(dir / "bremtok.dim", advised + "\n");
    const Process_Result second = Run_Brk2k(dir, {"nacl"});
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_FALSE(Has(second.out, "WARNING")) << second.out;
    EXPECT_FALSE(Has(second.out, "Too many")) << second.out;
}
