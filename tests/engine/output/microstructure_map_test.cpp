// The size and strain map: the cube of a tilted needle against a direct evaluation of its
// surface, the fold of the lower half onto the antipode, and the three files with the binary
// map's length and layout.
#include "refinement/engine/output/microstructure_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "engine/cycle_job.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_record_io.h"

using namespace bremtok::engine;

namespace {

// 61 points along each edge give 226981 in all, so index 30 is the middle of an edge and (30, 30,
// 30) the centre of the cube.
constexpr std::size_t Cube_Points = 61 * 61 * 61;

// The needle's surface r(u) = 0.25 + 0.65 (u . n)^2 sampled on the one-degree direction grid.
std::vector<Real> Needle_Table()
{
    const double th = 40.0 * M_PI / 180.0, ph = 30.0 * M_PI / 180.0;
    const double n[3] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
    // 91 values of q (0 to 90) by 361 of p (0 to 360), both ends included. Directions with q above
    // 90 are not in the table, so their radius has to come from the opposite direction; the needle
    // allows this because (u . n)^2 is the same for u and -u.
    std::vector<Real> t(91 * 361);
    for (int p = 0; p <= 360; ++p)
        for (int q = 0; q <= 90; ++q) {
            const double a = q * M_PI / 180.0, b = p * M_PI / 180.0;
            const double c = std::sin(a) * std::cos(b) * n[0] + std::sin(a) * std::sin(b) * n[1] + std::cos(a) * n[2];
            // n is a unit vector, so the radius runs from 0.25 across the needle to 0.90 along it,
            // reached at q = 40, p = 30.
            t[Direction_Index(q, p)] = static_cast<Real>(0.25 + 0.65 * c * c);
        }
    return t;
}

// The fixture's marks, k fastest, then j, then i.
std::string Needle_Marks()
{
    std::string marks;
    for (const std::string& line : bremtok_test::Fixture_Lines("microstructure_map.txt")) {
        // Each fixture line is a run, a mark and then its count, so "I 5" would append five marks
        // I.
        std::istringstream in(line);
        char c;
        std::size_t n;
        in >> c >> n;
        marks.append(n, c);
    }
    // ASSERT cannot be used in a function that returns a value, so a wrong length is only recorded
    // here and the caller has to stop on it.
    EXPECT_EQ(marks.size(), Cube_Points);
    return marks;
}

}  // namespace

TEST(MicrostructureMap, TiltedNeedleCubeMatchesTheSurface)
{
    const std::vector<float> cube = Microstructure_Cube(Needle_Table());
    const std::string marks = Needle_Marks();
    // Stops before marks[at] could be read past the end of a short fixture.
    ASSERT_EQ(marks.size(), Cube_Points);
    std::size_t at = 0, checked = 0, inside = 0;
    for (int i = 0; i < 61; ++i)
        for (int j = 0; j < 61; ++j)
            for (int k = 0; k < 61; ++k, ++at) {
                // The marks run with k fastest but the cube with i fastest, so the two need
                // separate indices: the second mark, at = 1, is the point (0, 0, 1), which is
                // cube[3721].
                const float v = cube[std::size_t(i + 61 * (j + 61 * k))];
                // A '?' makes no demand on the cube; 'I' requires 20 and any other mark requires
                // 0.
                if (marks[at] == '?') continue;
                ++checked;
                if (marks[at] == 'I') ++inside;
                ASSERT_EQ(v, marks[at] == 'I' ? 20.0f : 0.0f) << i << " " << j << " " << k;
            }
    // Keeps the comparison from passing on a fixture that is mostly '?' (at least 204283 points
    // must be compared) or that has hardly a point inside.
    EXPECT_GT(checked, Cube_Points * 9 / 10);
    EXPECT_GT(inside, 1000u);
    EXPECT_EQ(cube[std::size_t(30 + 61 * (30 + 61 * 30))], 20.0f);  // the centre
    EXPECT_EQ(cube[0], 0.0f);                                       // a corner
}

TEST(MicrostructureMap, ZeroTableGivesTheCentreAlone)
{
    // With every radius zero the surface has no extent, yet the centre must still be marked.
    const std::vector<float> cube = Microstructure_Cube(std::vector<Real>(91 * 361, 0.0f));
    std::size_t inside = 0;
    for (float v : cube) inside += v > 0.0f;
    EXPECT_EQ(inside, 1u);
    EXPECT_EQ(cube[std::size_t(30 + 61 * (30 + 61 * 30))], 20.0f);
}

TEST(MicrostructureMap, FilesAndTheBinaryLayout)
{
    bremtok_test::Work_Dir dir("microstructure_map_" + std::to_string(getpid()));
    bremtok_test::Console_Capture console;
    Job_Model& m = bremtok_test::Small_Job(4, 4, 0);
    halvane::symmetry::Set_SpaceGroup("P -1", m.Phases.Spg(1));
    m.Flags.Title = "Needle test";
    const std::vector<Real> table = Needle_Table();
    // The trailing blanks of the name must not reach the file name: the file is read back as
    // code_size_1.bin.
    ASSERT_TRUE(Write_Microstructure_Map(1, table, "code_size_1     ", "size"));
    const std::string bin = bremtok_test::Read_File("code_size_1.bin");
    // The length of the space group record is measured by encoding the same group, and every later
    // offset is shifted by it.
    const std::size_t sg = halvane::symmetry::Encode_SpaceGroup(m.Phases.Spg(1)).size();
    // The fixed blocks add up to 1729 bytes, followed by one float32 per point. ASSERT is needed
    // because the reads below copy from raw offsets without a bounds check.
    ASSERT_EQ(bin.size(), 80 + 5 + 297 + sg + 603 + 652 + 28 + 56 + 8 + 4 * Cube_Points);
    EXPECT_EQ(bin.substr(0, 80), "Average-Size Diagram" + std::string(60, ' '));
    EXPECT_EQ(bin.substr(80, 5), "04.06");
    // memcpy is used because the fields lie at offsets such as 85, which are not aligned for a
    // float or an integer.
    auto real_at = [&](std::size_t pos) {
        float v;
        std::memcpy(&v, bin.data() + pos, 4);
        return v;
    };
    auto int_at = [&](std::size_t pos) {
        std::int32_t v;
        std::memcpy(&v, bin.data() + pos, 4);
        return v;
    };
    EXPECT_EQ(real_at(85), 5.0f);                           // a of the map's cell
    EXPECT_EQ(int_at(85 + 297 + sg), 1);                    // one atom
    EXPECT_EQ(bin.substr(85 + 297 + sg + 4, 5), "Fedum");
    const std::size_t grid = 85 + 297 + sg + 603 + 652 + 28;
    EXPECT_EQ(int_at(grid), 61);
    EXPECT_EQ(real_at(grid + 16), 20.0f);
    // 61 points with both ends included have 60 intervals, hence 1/60; the structured grid below
    // steps by 1/61 of the cell instead.
    EXPECT_NEAR(real_at(grid + 44), 1.0f / 60.0f, 1e-9);
    EXPECT_EQ(real_at(grid + 56), 5.0f);
    // The density, k fastest, then j, then i, is the cube.
    const std::vector<float> cube = Microstructure_Cube(table);
    // The density starts after the 56 and 8 byte blocks that follow the grid offset.
    std::size_t at = grid + 64;
    for (int i = 0; i < 61; ++i)
        for (int j = 0; j < 61; ++j)
            for (int k = 0; k < 61; ++k, at += 4) ASSERT_EQ(real_at(at), cube[std::size_t(i + 61 * (j + 61 * k))]);
    // The structured grid's appended arrays as raw little-endian float32: the points (x along a
    // of the 5 A map cell), then the density with i fastest.
    const std::string vts = bremtok_test::Read_File("code_size_1.vts");
    const std::size_t raw = vts.find("<AppendedData encoding=\"raw\">\n_");
    ASSERT_NE(raw, std::string::npos);
    // In VTK's raw appended data the underscore only marks the start; the first array begins at
    // the byte after it, with its length in bytes as an integer.
    std::size_t pos = raw + std::strlen("<AppendedData encoding=\"raw\">\n_");
    auto vts_int = [&](std::size_t p) {
        std::int32_t v;
        std::memcpy(&v, vts.data() + p, 4);
        return v;
    };
    auto vts_real = [&](std::size_t p) {
        float v;
        std::memcpy(&v, vts.data() + p, 4);
        return v;
    };
    // Three float32 coordinates per point make 12 bytes.
    ASSERT_EQ(vts_int(pos), std::int32_t(12 * Cube_Points));
    EXPECT_NEAR(vts_real(pos + 4 + 12), 5.0f / 61.0f, 1e-6);  // the second point's x
    // Steps over the length field and the points to the length field of the density.
    pos += 4 + 12 * Cube_Points;
    ASSERT_EQ(vts_int(pos), std::int32_t(4 * Cube_Points));
    // Not an equality, since the closing XML tags follow the data.
    ASSERT_GE(vts.size(), pos + 4 + 4 * Cube_Points);
    // The density here has the cube's own order, so one index serves both, unlike in the binary
    // map.
    for (std::size_t v = 0; v < Cube_Points; ++v) ASSERT_EQ(vts_real(pos + 4 + 4 * v), cube[v]) << v;
    EXPECT_EQ(std::filesystem::file_size("code_size_1.ggrid"), 152 + 4 * Cube_Points);
    // The strain map has its own title.
    ASSERT_TRUE(Write_Microstructure_Map(1, table, "code_strain_1", "strain"));
    EXPECT_EQ(bremtok_test::Read_File("code_strain_1.bin").substr(0, 21), " Micro-Strain Diagram");
}

TEST(MicrostructureMap, UnwritableFilesAreReported)
{
    bremtok_test::Console_Capture console;
    // The writer takes no job as an argument, so the current job has to be set up before the call.
    bremtok_test::Small_Job(4, 4, 0);
    EXPECT_FALSE(Write_Microstructure_Map(1, Needle_Table(), "/nonexistent_dir_for_maps/x", "size"));
    EXPECT_NE(console.text().find("Error opening file: /nonexistent_dir_for_maps/x.bin"), std::string::npos)
        << console.text();
}
