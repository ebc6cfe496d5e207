// The hkl grid of a cubic crystal (a = 5 angstrom) scanned in omega through (2 0 0): the header
// of Z_hkl_*.bin, the maximum at the integer hkl, the dialogue's warnings and its end of input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/fitting/diffractometer/detector_pixels.h"
#include "halvane/patterns/numor_instrument.h"
#include "pullscan/pullscan_numors.h"
#include "tools/pullscan/hkl_grid.h"

namespace {

namespace pt = halvane::patterns;
namespace sx = halvane::sxtal;
using namespace bremtok::pullscan;
using bremtok_test::Console_Capture;

constexpr double Pi = 3.14159265358979323846;
const halvane::math3d::Mat3_SP UB{{{0.2f, 0.0f, 0.0f}, {0.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.2f}}};

std::array<float, 3> Hkl(const pt::SXTAL_Numor_Type& n, int py, int px, int frame)
{
    halvane::math3d::Vec3_SP z1{};
    int st = 0;
    sx::Get_Z1_From_Pixel(py, px, frame, n, z1, st);
    std::array<float, 3> h{};
    for (int i = 0; i < 3; ++i) h[i] = z1[i] / 0.2f;
    return h;
}

// Bragg peaks 0.03 r.l.u. wide at every integer hkl.
int Peak_Counts(const std::array<float, 3>& h)
{
    double r2 = 0.0;
    for (float c : h) r2 += std::pow(c - std::round(c), 2);
    return static_cast<int>(std::lround(1000.0 * std::exp(-0.5 * r2 / (0.03 * 0.03))));
}

void Set_Geometry()
{
    pt::Set_Current_UB_Matrix(1.0f, UB);
    sx::Set_Detector_Geometry(488.0f, 2.0f, 2.0f, 32, 32, 2);
}

// A J7 omega scan through (2 0 0): the detector at its 2theta, 21 frames 0.2 degrees apart.
pt::SXTAL_Numor_Type Scan(int number, int frames = 21)
{
    Set_Geometry();
    pt::SXTAL_Numor_Type n;
    pt::Init_SXTAL_Numor(n, 4, 1024, 1);
    n.Scan_Type = "omega";
    n.N_Frames = 1;
    n.Angles = {0.0f, 0.0f, 0.0f, static_cast<float>(2.0 * std::asin(0.2) * 180.0 / Pi), 0.0f};
    float best = 1e9f, omega0 = 0.0f;
    for (int i = -1800; i <= 1800; ++i) {
        n.Frame_Values(4, 1) = 0.1f * static_cast<float>(i);
        const auto h = Hkl(n, 16, 16, 1);
        const float e = std::abs(h[0] - 2.0f) + std::abs(h[1]) + std::abs(h[2]);
        if (e < best) best = e, omega0 = n.Frame_Values(4, 1);
    }
    pt::Init_SXTAL_Numor(n, 4, 1024, frames);
    n.Numor = number;
    n.Scan_Type = "omega";
    n.N_Frames = frames;
    n.Angles = {0.0f, 0.0f, 0.0f, static_cast<float>(2.0 * std::asin(0.2) * 180.0 / Pi), 0.0f};
    for (int k = 1; k <= frames; ++k) {
        n.Frame_Values(4, k) = omega0 + 0.2f * static_cast<float>(k - 1 - frames / 2);
        for (int x = 1; x <= 32; ++x)
            for (int y = 1; y <= 32; ++y) n.Counts((x - 1) * 32 + y, k) = static_cast<float>(Peak_Counts(Hkl(n, y, x, k)));
    }
    return n;
}

struct Range {
    std::array<float, 3> min{}, max{};
};

// The reachable box the dialogue prints first.
Range Reachable(const std::string& console)
{
    std::smatch m;
    const std::regex re(R"(hmin=\(([ \-0-9.]{8})([ \-0-9.]{8})([ \-0-9.]{8})\)   hmax=\(([ \-0-9.]{8})([ \-0-9.]{8})([ \-0-9.]{8})\))");
    Range r;
    if (!std::regex_search(console, m, re)) return r;
    for (int i = 0; i < 3; ++i) {
        r.min[i] = std::stof(m[1 + i]);
        r.max[i] = std::stof(m[4 + i]);
    }
    return r;
}

std::vector<float> Reals(const std::string& bytes, std::size_t offset, std::size_t n)
{
    std::vector<float> v(n);
    std::memcpy(v.data(), bytes.data() + offset, 4 * n);
    return v;
}

TEST(HklGrid, CubicCrystalPeakAtTheIntegerHkl)
{
    bremtok_test::Work_Dir dir("pullscan_grid");
    const std::vector<pt::SXTAL_Numor_Type> numors{Scan(12), Scan(3456)};
    int status = 0;
    std::string console;
    {
        Console_Capture cap;  // no answer: the dialogue ends at once
        Construct_Hkl_Grid(status, numors, 2);
        console = cap.text();
    }
    EXPECT_NE(status, 0);
    EXPECT_NE(console.find(" => Cell parameters:     5.0000    5.0000    5.0000   90.00   90.00   90.00\n"), std::string::npos)
        << console;
    EXPECT_FALSE(std::filesystem::exists("Z_hkl_000012_003456.bin"));
    const Range r = Reachable(console);
    ASSERT_LT(r.min[0], 2.0f);
    ASSERT_GT(r.max[0], 2.0f);
    // A box centred on (2 0 0) inside the reach, 4 cells along each axis: (2 0 0) is the centre
    // of cell (2, 2, 2).
    std::array<float, 3> lo{}, hi{};
    const std::array<float, 3> centre{2.0f, 0.0f, 0.0f};
    for (int c = 0; c < 3; ++c) {
        const float w = std::min({0.2f, centre[c] - r.min[c] - 0.002f, r.max[c] - centre[c] - 0.002f});
        lo[c] = centre[c] - w;
        hi[c] = centre[c] + w;
    }
    auto triple = [](const std::array<float, 3>& v) {
        return halvane::io::Format("(3f10.4)", {v[0], v[1], v[2]}) + "\n";
    };
    const std::string answers = "9 9 9\n" + triple(hi) + triple(hi) + triple(lo) + triple(lo) + triple(hi) + "0 5 5\n600 600 600\n4 4 4\n";
    {
        Console_Capture cap(answers);
        Construct_Hkl_Grid(status, numors, 2);
        console = cap.text();
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(console.find(" => Warning! given hmin,hmax out of range!"), std::string::npos);
    EXPECT_NE(console.find(" => Warning! All hmin components have to be lower than hmax components!"), std::string::npos);
    EXPECT_NE(console.find(" => Warning! The number of divisions must be positive!"), std::string::npos);
    EXPECT_NE(console.find(" => Warning! More than 0.5 GigaBytes!, reduce the number of divisions ..."), std::string::npos);

    const std::string bytes = bremtok_test::Read_File("Z_hkl_000012_003456.bin");
    ASSERT_EQ(bytes.size(), 112u + 4u * 64u);
    EXPECT_EQ(bytes.substr(0, 80), halvane::text::Pad("Z_HKL Binary File", 80));
    const auto header = Reals(bytes, 80, 5);
    EXPECT_NEAR(header[0], 20.0f, 1e-3f);
    EXPECT_NEAR(header[2], 20.0f, 1e-3f);
    EXPECT_NEAR(header[3], 90.0f, 1e-3f);
    std::int32_t div[3];
    std::memcpy(div, bytes.data() + 100, 12);
    EXPECT_EQ(div[0], 4);
    EXPECT_EQ(div[2], 4);
    const auto grid = Reals(bytes, 112, 64);
    const auto top = std::max_element(grid.begin(), grid.end()) - grid.begin();
    EXPECT_EQ(top, 1 + 4 * (1 + 4 * 1));
}

TEST(HklGrid, ProgramWritesTheGridOfTheNumors)
{
    bremtok_test::Work_Dir dir("pullscan_grid_program");
    const pt::SXTAL_Numor_Type n = Scan(7, 5);
    bremtok_test::J7_Scan scan;
    scan.numor = 7;
    for (int i = 0; i < 3; ++i) scan.ub[i][i] = 0.2;
    scan.wavelength = 1.0;
    scan.gamma = n.Angles[3];
    scan.omega0 = n.Frame_Values(4, 1);
    scan.step = 0.2;
    scan.frames = 5;
    scan.hkl_min = {1.9, -0.1, -0.1};
    scan.hkl_max = {2.1, 0.1, 0.1};
    bremtok_test::Write_File("data/000007", scan.Text([&](int p, int k) { return static_cast<int>(n.Counts(p, k)); }));
    // Without answers the dialogue ends and no grid is written.
    auto p = bremtok_test::Run_Pullscan({"-ins", "J7", "-num", "7", "-dir", "data"});
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_NE(p.out.find(" => Now we have to construct I(qh,qk,ql)\n"), std::string::npos);
    const Range r = Reachable(p.out);
    const std::string box = halvane::io::Format("(3f10.4)", {r.min[0] + 0.01f, r.min[1] + 0.01f, r.min[2] + 0.01f}) + "\n" +
                            halvane::io::Format("(3f10.4)", {r.max[0] - 0.01f, r.max[1] - 0.01f, r.max[2] - 0.01f}) + "\n";
    // A grid that cannot be written is refused with the system's reason.
    std::filesystem::create_directory("Z_hkl_000007_000007.bin");
    p = bremtok_test::Run_Pullscan({"-ins", "J7", "-num", "7", "-dir", "data"}, box + "2 2 2\n");
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_NE(p.out.find(" => The grid file Z_hkl_000007_000007.bin could not be written: Error writing file: "
                         "Z_hkl_000007_000007.bin ("),
              std::string::npos)
        << p.out;
    std::filesystem::remove("Z_hkl_000007_000007.bin");
    p = bremtok_test::Run_Pullscan({"-ins", "J7", "-num", "7", "-dir", "data"}, box + "2 2 2\n");
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_EQ(std::filesystem::file_size("Z_hkl_000007_000007.bin"), 112u + 32u);
}

}  // namespace
