// The shipped PbSO4 refinement with each Fou value: the files it writes and those it does not,
// each read by its reader. fourier runs every command file unchanged, and its map is cctbx's map
// of the reflection file as the command file's Form names its columns; the SHELX reflection files
// (cctbx's hklf reader reads Fou 2's) give sigma(F) from the listing's sigma(Iobs).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "chains/chain_run.h"

namespace {

using namespace bremtok_test;
using namespace bremtok_test::chains;
namespace fs = std::filesystem;
using Hkl = std::array<int, 3>;

const std::string Output_Line = "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0";

Process_Result Refine_With_Fou(int fou)
{
    char field[8];
    std::snprintf(field, sizeof field, "%4d", fou);
    std::string line = Output_Line;
    line.replace(line.size() - 12, 4, field);
    return Refine_PbSO4_Example({{Output_Line, line}});
}

// The reflection lines of a file: the indices and the other numbers of each line of numbers.
std::map<Hkl, std::vector<double>> Reflection_Lines(const std::string& file, std::size_t columns)
{
    std::map<Hkl, std::vector<double>> rows;
    for (const std::string& line : Lines_Of(Read_File(file))) {
        const auto w = Words(line);
        if (w.size() != columns || w[0].find_first_not_of("-0123456789") != std::string::npos) continue;
        std::vector<double> v;
        for (std::size_t i = 3; i < w.size(); ++i) v.push_back(std::stod(w[i]));
        rows[{std::stoi(w[0]), std::stoi(w[1]), std::stoi(w[2])}] = v;
    }
    return rows;
}

struct Grid_File {
    std::array<std::int32_t, 3> n{};
    std::vector<float> v;  // x fastest
};

// fourier's .pgrid: a 152-byte heading (the extents at byte 112), then the values.
Grid_File Read_Pgrid(const std::string& file)
{
    const std::string bytes = Read_File(file);
    Grid_File g;
    if (bytes.size() < 152) return g;
    std::memcpy(g.n.data(), bytes.data() + 112, sizeof g.n);
    g.v.resize((bytes.size() - 152) / 4);
    std::memcpy(g.v.data(), bytes.data() + 152, g.v.size() * 4);
    return g;
}

}  // namespace

// Each value that asks for a map: its command file run by fourier, the map cctbx's of the same
// reflections. Without a Form line fourier read the columns of 6 and -6 as h k l Fo Fc phase;
// the A and B of 3, -3 and -6 took Pb's f'' into the phases of P n m a, a map off its mirrors.
TEST(FouFiles, EveryCommandFileGivesCctbxsMapOfItsReflections)
{
    for (int fou : {3, -3, 4, -4, 6, -6}) {
        SCOPED_TRACE(fou);
        Work_Dir dir("chain_fou_map_" + std::to_string(fou) + "_" + std::to_string(::getpid()));
        const Process_Result refined = Refine_With_Fou(fou);
        ASSERT_EQ(refined.status, 0) << refined.out << refined.err;
        const std::string inp = Read_File("pbso4.inp");
        EXPECT_NE(inp.find(std::abs(fou) == 3   ? "\nForm    h k l   A  B  fo \n"
                           : std::abs(fou) == 4 ? "\nForm    h k l fo fc phase\n"
                                                : "\nForm    h k l   A  B  si \n"),
                  std::string::npos)
            << inp;
        const Process_Result map = Run_Program(BREMTOK_CHAIN_FOURIER, {"pbso4"});
        ASSERT_EQ(map.status, 0) << map.out << map.err;

        const std::vector<std::string> ref = Fixture_Lines("pbso4_fou_" + std::to_string(fou) + ".ref", 403);
        ASSERT_EQ(ref.size(), 403u);
        const Grid_File g = Read_Pgrid("pbso4.pgrid");
        ASSERT_EQ(Words(ref[0]), (std::vector<std::string>{std::to_string(g.n[0]), std::to_string(g.n[1]),
                                                             std::to_string(g.n[2])}));
        ASSERT_EQ(g.v.size(), static_cast<std::size_t>(g.n[0]) * g.n[1] * g.n[2]);
        EXPECT_EQ(Reflection_Lines("pbso4.fou", std::abs(fou) == 3 ? 7 : 6).size(), std::stoul(ref[1]));
        const double max_abs = std::stod(ref[2]);
        ASSERT_GT(max_abs, 0.0);
        // The reflections as this build refines them, not the fixture's to the last digit.
        const double tolerance = 2e-4 * max_abs;
        double largest = 0;
        for (float v : g.v) largest = std::max(largest, std::abs(static_cast<double>(v)));
        EXPECT_NEAR(largest, max_abs, tolerance);
        for (std::size_t s = 3; s < ref.size(); ++s) {
            const auto w = Words(ref[s]);
            const std::size_t at = std::stoul(w[0]) + g.n[0] * (std::stoul(w[1]) + g.n[1] * std::stoul(w[2]));
            EXPECT_NEAR(g.v[at], std::stod(w[3]), tolerance) << ref[s];
        }
    }
}

// Fo and sigma(Fo) of the values that write them (1, 2, 7): sigma(Fo) is sigma(Iobs)'s, as the
// fixture derives it from the listing; it was about 0 (0.0004 for 101, 0.0000 for 011). The SHELX
// files hold reflections alone, the other files they ask for are written and no command file.
TEST(FouFiles, ObservedAmplitudesCarryTheSigmaOfTheirIntensity)
{
    const std::vector<std::vector<std::string>> expected = Fixture_Words("pbso4_fou_2_sigmas.txt", 309);
    struct Case {
        int fou;
        std::size_t columns, fo;  // words a line, the index of Fo among the numbers after h k l
        double rounding;          // of the file's decimals
        std::vector<const char*> files;
    };
    for (const Case& c : {Case{1, 7, 2, 5e-5, {}}, Case{2, 5, 0, 0.005, {"pbso4.ins"}},
                          Case{7, 5, 0, 0.005, {"pbso4.spf", "edma.input"}}}) {
        SCOPED_TRACE(c.fou);
        Work_Dir dir("chain_fou_sigma_" + std::to_string(c.fou) + "_" + std::to_string(::getpid()));
        const Process_Result refined = Refine_With_Fou(c.fou);
        ASSERT_EQ(refined.status, 0) << refined.out << refined.err;
        for (const char* f : c.files) EXPECT_TRUE(fs::exists(f)) << f;
        EXPECT_FALSE(fs::exists("pbso4.inp"));
        const std::map<Hkl, std::vector<double>> rows = Reflection_Lines("pbso4.fou", c.columns);
        if (c.fou != 1) {
            const std::vector<std::string> lines = Lines_Of(Read_File("pbso4.fou"));
            EXPECT_EQ(lines.size(), rows.size());  // no line but reflections
        }
        ASSERT_GT(rows.size(), expected.size());
        for (const auto& w : expected) {
            const Hkl h{std::stoi(w[0]), std::stoi(w[1]), std::stoi(w[2])};
            const auto it = rows.find(h);
            ASSERT_NE(it, rows.end()) << w[0] << " " << w[1] << " " << w[2];
            const double fo = std::stod(w[3]), sigma = std::stod(w[4]), slack = std::stod(w[5]);
            // The fixture's F to two decimals; the refinement of this build, not the fixture's
            // to the last digit.
            EXPECT_NEAR(it->second[c.fo], fo, 0.005 + c.rounding + 2e-4 * fo) << w[0] << " " << w[1] << " " << w[2];
            EXPECT_NEAR(it->second[c.fo + 1], sigma, slack + c.rounding + 2e-3 * sigma)
                << w[0] << " " << w[1] << " " << w[2];
        }
    }
}
