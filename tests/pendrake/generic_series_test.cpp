// A sequential refinement read by the generic graphs mode: brk2k refines three PbSO4 patterns
// (the shipped GSAS pattern as X, Y, sigma files at 100, 200 and 300 K, counts scaled by 1.00,
// 1.02 and 1.04) in its sequential mode; its .seq opened in the mode, Temperature as X and every
// other quantity as Y with error bars, gives curves equal, block by block in order, to the
// numbers the .seq prints, read here by the test's own reading of the block layout, to the
// precision the file prints them with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// A number as the file prints it: its value and half a unit of its last printed digit.
struct Printed {
    double value = 0, half_unit = 0;
};

Printed Printed_Number(const std::string& text)
{
    const std::size_t e = text.find_first_of("eEdD");
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
    std::string number = text;
    if (e != std::string::npos) number[e] = 'e';
    return {std::stod(number), 0.5 * std::pow(10.0, exponent - decimals)};
}

struct Expected {
    Printed value, deviation;
};

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

// The .seq as the refinement program lays out its blocks, read here on its own: a block opens at
// its "NEW_REF" line; its fourth line gives the number of phases, its fifth the temperature as
// third word, its sixth the global chi2 as second; three lines per phase give "name: value
// deviation"; then one line per parameter, its number (I6), its name (A20), its value and
// deviation. Block, quantity name: its value and deviation as printed.
std::map<std::pair<int, std::string>, Expected> Blocks_Of(const fs::path& seq)
{
    const std::vector<std::string> lines = Lines_Of(seq);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t a = lines[i].find_first_not_of(' ');
        std::string head = a == std::string::npos ? "" : lines[i].substr(a, 7);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
        if (head == "new_ref") starts.push_back(i);
    }
    starts.push_back(lines.size());
    std::map<std::pair<int, std::string>, Expected> v;
    for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
        const std::vector<std::string> block(lines.begin() + static_cast<std::ptrdiff_t>(starts[b]),
                                             lines.begin() + static_cast<std::ptrdiff_t>(starts[b + 1]));
        const int key = static_cast<int>(b) + 1;
        if (block.size() < 6) ADD_FAILURE() << "block " << key << " has " << block.size() << " lines";
        if (block.size() < 6) return v;
        const int phases = std::stoi(Words(block[3]).at(1));
        v[{key, "Temperature"}] = {Printed_Number(Words(block[4]).at(2)), {}};
        v[{key, "Global Chi**2"}] = {Printed_Number(Words(block[5]).at(1)), {}};
        const std::size_t first = 6 + 3 * static_cast<std::size_t>(phases);
        for (std::size_t i = 6; i < std::min(first, block.size()); ++i) {
            const std::vector<std::string> w = Words(block[i]);
            v[{key, w.at(1).substr(0, w.at(1).find(':'))}] = {Printed_Number(w.at(2)), Printed_Number(w.at(3))};
        }
        for (std::size_t i = first; i < block.size(); ++i) {
            const std::string& l = block[i];
            const std::vector<std::string> w = Words(l.size() > 26 ? l.substr(26) : "");
            if (w.size() != 2) ADD_FAILURE() << "not a parameter line: " << l;
            if (w.size() != 2) continue;
            const std::string name = l.substr(6, 20);
            const std::size_t a = name.find_first_not_of(' '), z = name.find_last_not_of(' ');
            v[{key, name.substr(a, z - a + 1)}] = {Printed_Number(w[0]), Printed_Number(w[1])};
        }
    }
    return v;
}

// Pendrake keeps the curves as floats: a value equals the printed one within half its last
// printed digit and the float's own rounding of it.
bool As_Printed(float got, const Printed& p)
{
    const float nearest = static_cast<float>(p.value);
    const double rounding = 0.5 * (std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest));
    return std::fabs(static_cast<double>(got) - p.value) <= p.half_unit + rounding;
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

    halvane::reading::Text_File f;
    std::string message;
    ASSERT_TRUE(pd::Read_Generic_Text((s.dir / "series.seq").string(), f, message)) << message;
    pd::Generic_Graph_State& g = pd::Generic();
    ASSERT_TRUE(pd::Read_Sequential_Lines_Into(f, g, message)) << message;
    ASSERT_EQ(g.BlockCount, 3);
    ASSERT_EQ(g.QuantityCount, 28 + 5);
    // Every quantity but the temperature as a curve with its error bars; the temperature as X.
    pd::Open_Curve_Dialog(g);
    for (int row = 2; row <= g.QuantityCount; ++row)
        for (int column : {1, 3}) kit::script::Click_Cell(gres::Dialog_Generic_Plots, gres::Generic_Y_Grid, column, row);
    kit::script::Click(gres::Dialog_Generic_Plots, 1);
    ASSERT_TRUE(pd::Serve_Curve_Dialog(g));
    ASSERT_EQ(g.CurveCount, 32);

    const auto expected = Blocks_Of(s.dir / "series.seq");
    ASSERT_EQ(expected.size(), 3u * 33u);
    for (int block = 1; block <= 3; ++block) {
        const Printed& t = expected.at({block, "Temperature"}).value;
        for (int j = 1; j <= g.CurveCount; ++j) {
            const std::string name(g.CurveNames[static_cast<std::size_t>(j - 1)].trimmed());
            ASSERT_TRUE(expected.count({block, name})) << name;
            const Expected& e = expected.at({block, name});
            EXPECT_TRUE(As_Printed(g.XValues(block, j), t)) << name << " block " << block << ": " << g.XValues(block, j);
            EXPECT_TRUE(As_Printed(g.YValues(block, j), e.value)) << name << " block " << block << ": " << g.YValues(block, j);
            EXPECT_TRUE(As_Printed(g.ErrValues(block, j), e.deviation)) << name << " block " << block << ": " << g.ErrValues(block, j);
            EXPECT_TRUE(g.ErrorBarFlags[static_cast<std::size_t>(j - 1)]);
        }
    }
    EXPECT_EQ(expected.at({1, "Temperature"}).value.value, 100);
    EXPECT_EQ(expected.at({3, "Temperature"}).value.value, 300);
}

}  // namespace
