// A sequential refinement read by the generic graphs mode: brk2k refines three PbSO4 patterns
// (the shipped GSAS pattern as X, Y, sigma files at 100, 200 and 300 K, counts scaled by 1.00,
// 1.02 and 1.04) in its sequential mode; its .seq opened in the mode, Temperature as X and every
// other quantity as Y with error bars, gives curves equal, block by block in order, to the
// values scripts/make_generic_seq_fixture.py read from such a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "generic_session.h"
#include "plotter/generic/seq_reader.h"

namespace {

namespace fs = std::filesystem;
using namespace pendrake_test;

std::vector<std::string> Lines_Of(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// The shipped pattern's counts: 6001 from 10 degrees in steps of 0.025, eight columns each
// (the last record filled up with zeros).
std::vector<double> Counts()
{
    const std::vector<std::string> lines = Lines_Of(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.dat");
    std::vector<double> c;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::size_t length = text::Len_Trim(lines[i]);
        for (std::size_t k = 0; k < length; k += 8) c.push_back(std::stod(lines[i].substr(k, 8)));
    }
    c.resize(std::min<std::size_t>(c.size(), 6001));
    return c;
}

void Write_Series(const fs::path& dir)
{
    const std::vector<double> counts = Counts();
    ASSERT_EQ(counts.size(), 6001u);
    const double temperatures[] = {100, 200, 300}, scales[] = {1.00, 1.02, 1.04};
    for (int k = 0; k < 3; ++k) {
        std::ofstream out(dir / ("pb" + std::to_string(k + 1) + ".dat"));
        char b[96];
        std::snprintf(b, sizeof b, "TSAMP %.1f", temperatures[k]);
        out << "PbSO4 from PBSO4.XRA\n" << b << "\n!\n!\n!\n!\n";
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const double y = counts[i] * scales[k];
            std::snprintf(b, sizeof b, "%10.4f %12.3f %10.4f\n", 10.0 + 0.025 * static_cast<double>(i), y,
                          std::sqrt(std::max(1.0, y)));
            out << b;
        }
    }
    std::ifstream in(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.pcr");
    std::string pcr((std::istreambuf_iterator<char>(in)), {});
    const std::string old = "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0\n";
    const std::size_t at = pcr.find(old);
    ASSERT_NE(at, std::string::npos);
    pcr.replace(at, old.size(), "   0   0   1   0   1   0   4   0   0   1  10  -3   0   0   0   0   0\n");
    std::ofstream(dir / "series.pcr") << pcr;
}

struct Expected {
    double value, deviation;
};

// Block, quantity name: its value and deviation.
std::map<std::pair<int, std::string>, Expected> Fixture()
{
    std::map<std::pair<int, std::string>, Expected> v;
    for (const std::string& l : Lines_Of(fs::path(BREMTOK_FIXTURES) / "generic" / "pbso4_series_values.txt")) {
        if (l.empty() || l[0] == '#') continue;
        std::istringstream in(l);
        std::vector<std::string> w;
        for (std::string x; in >> x;) w.push_back(x);
        std::string name = w[1];
        for (std::size_t k = 2; k + 2 < w.size(); ++k) name += " " + w[k];
        v[{std::stoi(w[0]), name}] = {std::stod(w[w.size() - 2]), std::stod(w.back())};
    }
    return v;
}

TEST(Pendrake_Generic_Series, CurvesEqualTheBlocksOfABrk2kSequentialRun)
{
    Generic_Session s;
    Write_Series(s.dir);
    bremtok_test::Process_Options o;
    o.directory = s.dir.string();
    o.env["BREMTOK"] = std::nullopt;
    const auto r = bremtok_test::Run_Process({BREMTOK_BRK2K, "seq", "series", "pb", "1", "3", "n", "n", "n", "n", "n", "n"}, o);
    ASSERT_EQ(r.status, 0) << r.out << r.err;

    std::vector<std::string> lines;
    std::string message;
    ASSERT_TRUE(pd::Read_Generic_Lines((s.dir / "series.seq").string(), lines, message)) << message;
    pd::Generic_Graph_State& g = pd::Generic();
    ASSERT_TRUE(pd::Read_Sequential_Lines_Into(lines, g, message)) << message;
    ASSERT_EQ(g.BlockCount, 3);
    ASSERT_EQ(g.QuantityCount, 28 + 5);
    // Every quantity but the temperature as a curve with its error bars; the temperature as X.
    pd::Open_Curve_Dialog(g);
    for (int row = 2; row <= g.QuantityCount; ++row)
        for (int column : {1, 3}) kit::script::Click_Cell(gres::Dialog_Generic_Plots, gres::Generic_Y_Grid, column, row);
    kit::script::Click(gres::Dialog_Generic_Plots, 1);
    ASSERT_TRUE(pd::Serve_Curve_Dialog(g));
    ASSERT_EQ(g.CurveCount, 32);

    const auto expected = Fixture();
    ASSERT_EQ(expected.size(), 3u * 33u);
    // brk2k's refined values differ between builds that fuse multiply-adds and builds that do
    // not (and in the order of their lane sums) by up to about 0.012 of their deviations, which
    // for a poorly determined value is 4e-4 of itself, and the deviations by 2.5e-4 of
    // themselves; a value read from another column or block differs far more.
    const auto Near = [](double a, double b, double deviation = 0.0) {
        return std::fabs(a - b) <= std::max(2e-4 * std::fabs(b), 0.05 * deviation) + 1e-12;
    };
    for (int block = 1; block <= 3; ++block) {
        const double t = expected.at({block, "Temperature"}).value;
        for (int j = 1; j <= g.CurveCount; ++j) {
            const std::string name(g.CurveNames[static_cast<std::size_t>(j - 1)].trimmed());
            ASSERT_TRUE(expected.count({block, name})) << name;
            const Expected& e = expected.at({block, name});
            EXPECT_TRUE(Near(g.XValues(block, j), t)) << name << " block " << block;
            EXPECT_TRUE(Near(g.YValues(block, j), e.value, e.deviation)) << name << " block " << block << ": " << g.YValues(block, j);
            EXPECT_TRUE(std::fabs(g.ErrValues(block, j) - e.deviation) <= 1e-3 * e.deviation + 1e-12) << name << " block " << block;
            EXPECT_TRUE(g.ErrorBarFlags[static_cast<std::size_t>(j - 1)]);
        }
    }
    EXPECT_EQ(expected.at({1, "Temperature"}).value, 100);
    EXPECT_EQ(expected.at({3, "Temperature"}).value, 300);
}

}  // namespace
