// The banana detector's integration on a Debye-Scherrer cone at 40 degrees (cos 2theta =
// cos(psi) cos(phi) for a cell at vertical angle psi in a tube at phi): the centroid of the
// integrated peak for several bands, the image file with each tube's cells in place, the band
// limits and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/patterns/numor_records.h"
#include "pullscan/pullscan_numors.h"
#include "tools/pullscan/vertical_integration.h"

namespace {

namespace pt = halvane::patterns;
using namespace bremtok::pullscan;
using bremtok_test::Console_Capture;

constexpr double Pi = 3.14159265358979323846;

// Counts of cell d of tube t with the bank at angle: a cone at 40 degrees, 0.8 degrees wide.
int Cone_Counts(int d, int t, double bank)
{
    const double phi = (bank - 1.25 * (128 - t)) * Pi / 180.0;
    const double psi = std::atan2((d - 1) * 300.0 / 127.0 - 150.0, 1500.0);
    const double two_theta = std::acos(std::cos(psi) * std::cos(phi)) * 180.0 / Pi;
    return static_cast<int>(std::lround(1000.0 * std::exp(-0.5 * std::pow((two_theta - 40.0) / 0.8, 2))));
}

// The pixel (from 1) of cell d of tube t: odd tubes upwards, even tubes downwards.
int Cell_Of_Pixel(int p, int& t)
{
    t = (p - 1) / 128 + 1;
    const int i = (p - 1) % 128 + 1;
    return t % 2 == 1 ? i : 129 - i;
}

pt::Powder_Numor_Type Cone_Numor(const std::vector<double>& banks, float monitor = 1000.0f,
                                 const std::function<int(int, int, double)>& counts = Cone_Counts)
{
    pt::Powder_Numor_Type n;
    const int f = static_cast<int>(banks.size());
    pt::Init_Powder_Numor(n, 4, 16384, f);
    n.Numor = 1;
    n.N_Frames = f;
    n.Title = "cone";
    n.Environment = {300.0f, 300.0f, 299.0f, 0.0f, 0.0f};
    for (int k = 1; k <= f; ++k) {
        n.Frame_Values(2, k) = monitor;
        n.Frame_Values(4, k) = static_cast<float>(banks[static_cast<std::size_t>(k - 1)]);
        for (int p = 1; p <= 16384; ++p) {
            int t = 0;
            const int d = Cell_Of_Pixel(p, t);
            n.Counts(p, k) = static_cast<float>(counts(d, t, banks[static_cast<std::size_t>(k - 1)]));
        }
    }
    return n;
}

TEST(VerticalIntegration, ConeCentroidForEveryBand)
{
    bremtok_test::Work_Dir dir("pullscan_cone");
    Reset_Banana_Tables();
    const std::vector<pt::Powder_Numor_Type> numors{Cone_Numor({50.0, 50.25, 50.5, 50.75, 51.0})};
    const bool active[] = {true};
    for (float per : {100.0f, 50.0f, 10.0f}) {
        Console_Capture cap;
        pt::Diffraction_Pattern_Type pattern;
        Integrate_Vertical_Cells(numors, 1, active, std::vector<bool>(128, false), pattern, std::nullopt, per);
        ASSERT_FALSE(pt::Numor_Error) << pt::Numor_Error_Message.str();
        ASSERT_EQ(pattern.Num_Points, 639);
        EXPECT_FLOAT_EQ(pattern.Step, 0.08f);
        double sum = 0.0, moment = 0.0;
        for (int i = 0; i < pattern.Num_Points; ++i) {
            const double x = pattern.X[static_cast<std::size_t>(i)];
            if (x < 36.0 || x > 44.0) continue;
            sum += pattern.Y[static_cast<std::size_t>(i)];
            moment += x * pattern.Y[static_cast<std::size_t>(i)];
        }
        ASSERT_GT(sum, 0.0);
        EXPECT_NEAR(moment / sum, 40.0, pattern.Step / 2) << per;
        const auto [low, high] = Vertical_Band(per);
        EXPECT_NE(cap.text().find(halvane::io::Format("(a,2i4)", {" => Vertical Integration between cells: ", low, high})),
                  std::string::npos);
    }
    // The image: 128 cells by N points, integers, little-endian.
    const std::string image = bremtok_test::Read_File("h6w.bin");
    ASSERT_EQ(image.size(), 8u + 4u * 128u * 640u);
    auto int_at = [&](std::size_t i) {
        std::int32_t v = 0;
        for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(image[4 * i + static_cast<std::size_t>(b)]);
        return v;
    };
    EXPECT_EQ(int_at(0), 128);
    EXPECT_EQ(int_at(1), 640);
    std::int64_t total = 0;
    for (std::size_t i = 2; i < image.size() / 4; ++i) total += int_at(i);
    EXPECT_GT(total, 0);
}

// Cell d of tube t counts 1000 t + d. One frame at 158.75 degrees puts tube t at 1.25 (t - 1)
// and the grid at 0.05 + 1.25 (i - 1): from tube 3 on, grid point t - 1 holds tube t alone, so
// its column of the image is that tube's cells from bottom to top, each scaled by
// 16384 active cells / 128 entries.
TEST(VerticalIntegration, ImageColumnsHoldEachTubesCellsInHeightOrder)
{
    bremtok_test::Work_Dir dir("pullscan_tube_order");
    Reset_Banana_Tables();
    const auto by_cell = [](int d, int t, double) { return 1000 * t + d; };
    const std::vector<pt::Powder_Numor_Type> numors{Cone_Numor({158.75}, 1000.0f, by_cell)};
    const bool active[] = {true};
    Console_Capture cap;
    pt::Diffraction_Pattern_Type pattern;
    Integrate_Vertical_Cells(numors, 1, active, std::vector<bool>(128, false), pattern);
    ASSERT_FALSE(pt::Numor_Error) << pt::Numor_Error_Message.str();
    EXPECT_FLOAT_EQ(pattern.Step, 1.25f);
    const std::string image = bremtok_test::Read_File("h6w.bin");
    ASSERT_EQ(image.size(), 8u + 4u * 128u * 128u);
    auto cell = [&](int d, int i) {
        std::int32_t v = 0;
        std::memcpy(&v, image.data() + 4 * (2 + 128 * (i - 1) + (d - 1)), 4);
        return v;
    };
    for (int t = 3; t <= 128; ++t)
        for (int d = 1; d <= 128; ++d) ASSERT_EQ(cell(d, t - 1), 128 * (1000 * t + d)) << "tube " << t << " cell " << d;
}

TEST(VerticalIntegration, BandsAndRefusals)
{
    EXPECT_EQ(Vertical_Band(100.0f), (std::pair<int, int>{1, 128}));
    EXPECT_EQ(Vertical_Band(50.0f), (std::pair<int, int>{33, 96}));
    EXPECT_EQ(Vertical_Band(0.5f), (std::pair<int, int>{64, 65}));
    EXPECT_EQ(Vertical_Band(200.0f), (std::pair<int, int>{1, 128}));

    bremtok_test::Work_Dir dir("pullscan_banana_refusals");
    Console_Capture cap;
    pt::Diffraction_Pattern_Type pattern;
    const std::vector<bool> none(128, false);
    struct Case {
        std::vector<double> banks;
        float monitor;
        bool active;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{50.0, 51.25}, 1000.0f, true, ""},
        {{50.0, 51.2501}, 1000.0f, true, " The number of frames and step for each frame are incompatible with this routine!"},
        {{50.0}, 0.0f, true, " Frame 1 of Numor 000001 has a zero monitor!"},
        {{}, 1000.0f, true, " The active Numors hold no frame!"},
        {{50.0}, 1000.0f, false, " Number of active Numors in the List was zero!"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("h6w.bin");
        const std::vector<pt::Powder_Numor_Type> numors{Cone_Numor(c.banks, c.monitor)};
        const bool active[] = {c.active};
        Integrate_Vertical_Cells(numors, 1, active, none, pattern);
        EXPECT_EQ(pt::Numor_Error_Message.trimmed(), std::string(c.message).substr(0, std::string(c.message).find_last_not_of(' ') + 1));
        EXPECT_EQ(std::filesystem::exists("h6w.bin"), std::string(c.message).empty()) << c.message;
        if (*c.message) {
            EXPECT_EQ(pattern.Num_Points, 0);
        }
    }
    // An excluded tube gives nothing to the image; tube 128 holds the cone near the bank angle.
    std::vector<bool> all(128, true);
    const std::vector<pt::Powder_Numor_Type> numors{Cone_Numor({50.0})};
    const bool active[] = {true};
    Integrate_Vertical_Cells(numors, 1, active, all, pattern);
    for (float y : pattern.Y) EXPECT_EQ(y, 0.0f);
}

TEST(VerticalIntegration, ProgramWritesThePatternAndTheImage)
{
    bremtok_test::Work_Dir dir("pullscan_h6w_program");
    bremtok_test::Write_File("data/000001", bremtok_test::H6W_Numor_Text(1, 2, 50.0, 0.625, [](int p, int k) {
                                 int t = 0;
                                 const int d = Cell_Of_Pixel(p, t);
                                 return Cone_Counts(d, t, 50.0 + 0.625 * (k - 1));
                             }));
    // A calibration asked for that cannot be read ends the run with its reason: no pattern
    // without the efficiencies, no image.
    bremtok_test::Write_File("bad.cal", "not a calibration\n");
    const auto bad = bremtok_test::Run_Pullscan({"-ins", "h6w", "-num", "1", "-dir", "data", "-per", "50", "-cal", "bad.cal"});
    EXPECT_EQ(bad.status, 1) << bad.out;
    EXPECT_NE(bad.out.find(" => Message Error:  Problems reading Angles positions for Detectors in H6W Instrument"), std::string::npos)
        << bad.out;
    EXPECT_FALSE(std::filesystem::exists("h6w_000001.xys"));
    EXPECT_FALSE(std::filesystem::exists("h6w.bin"));
    EXPECT_FALSE(std::filesystem::exists("calib_h6w.bin"));
    const auto p = bremtok_test::Run_Pullscan({"-ins", "h6w", "-num", "1", "-dir", "data", "-per", "50"});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find(" => Vertical Integration between cells:   33  96\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("h6w_000001.xys"));
    EXPECT_EQ(std::filesystem::file_size("h6w.bin"), 8u + 4u * 128u * 256u);

    // A calibration at the default tube positions, efficiency 0.5, cells 1 to 9 of tube 1 off.
    std::string cal = "angles\n";
    for (int t = 1; t <= 128; ++t) cal += halvane::io::Format("(f10.3)", {-1.25f * static_cast<float>(128 - t)}) + "\n";
    cal += "zones\n10 128 129 256\n";
    for (int k = 2; k <= 64; ++k) cal += "1 128 129 256\n";
    cal += "efficiencies\n";
    for (int d = 1; d <= 128; ++d) {
        for (int l = 0; l < 21; ++l) cal += "0.5 0.5 0.5 0.5 0.5 0.5\n";
        cal += "0.5 0.5\n";
    }
    bremtok_test::Write_File("h6w.cal", cal);
    const auto q = bremtok_test::Run_Pullscan({"-ins", "h6w", "-num", "1", "-dir", "data", "-cal", "h6w.cal", "-fmt", "2"});
    EXPECT_EQ(q.status, 0) << q.out;
    EXPECT_TRUE(std::filesystem::exists("h6w_000001.dat"));
    const std::string image = bremtok_test::Read_File("calib_h6w.bin");
    ASSERT_EQ(image.size(), 8u + 4u * 128u * 128u);
    auto int_at = [&](std::size_t i) {
        std::int32_t v = 0;
        std::memcpy(&v, image.data() + 4 * i, 4);
        return v;
    };
    EXPECT_EQ(int_at(0), 128);
    EXPECT_EQ(int_at(2 + 8), 0);          // cell 9 of tube 1
    EXPECT_EQ(int_at(2 + 9), 500);        // cell 10 of tube 1
    EXPECT_EQ(int_at(2 + 128 * 127), 500);
}

}  // namespace
