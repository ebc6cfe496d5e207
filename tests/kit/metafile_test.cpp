// The kit's enhanced metafile read back: its records walked (the header's signature, byte and
// record counts and bounds, every record's size, the end record last), the curve's polyline
// where the display list puts it in the picture's pixels (y downwards), and the same file
// converted by emf2svg-conv, whose SVG draws the curve through those points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"
#include "kit/vector_devices.h"
#include "kit_session.h"

namespace {

namespace fs = std::filesystem;
using namespace kit;

std::string Bytes_Of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
    return v;
}
std::int32_t I32(const std::string& b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

// A 300 x 200 picture: units 0..10 by 0..5 over the area 0.1..0.9 of each side.
const float curve_x[] = {1, 2, 3, 4, 8}, curve_y[] = {1, 4, 2, 3, 0.5f};
long Px(float x) { return std::lround(0.1 * 300 + x / 10 * 0.8 * 300); }
long Py(float y) { return std::lround(200 - (0.1 * 200 + y / 5 * 0.8 * 200)); }

struct Record {
    std::uint32_t type;
    std::size_t at, size;
};

class Metafile : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        dir = kit_tests::Test_Directory("kit_metafile");
        kit_tests::Open_Drawing_Window(300, 200);
        devices::Register_Devices();
    }
    void TearDown() override {
        fs::remove_all(dir);
        script::Reset();
    }
    std::string Export() {
        Clear_Error();
        IGrHardcopySelect(Hardcopy_Metafile);
        IGrHardcopyOptions(Hardcopy_Metafile_Kind, Metafile_Enhanced);
        IGrHardcopy(file.string());
        IGrAreaClear();
        IGrArea(0.1f, 0.1f, 0.9f, 0.9f);
        IGrUnits(0, 0, 10, 5);
        IGrColourN(0xff0000);
        IGrFillPattern(Fill_Solid);
        IGrRectangle(5, 1, 6, 2);
        IGrFillPattern(Fill_Hollow);
        IGrColourN(0x0000ff);
        IGrLineWidth(2);
        IGrMoveTo(curve_x[0], curve_y[0]);
        for (int i = 1; i < 5; ++i) IGrLineTo(curve_x[i], curve_y[i]);
        IGrMarker(7, 1, 221);
        IGrMarker(8, 1, 221);
        WGrTextFont("Helvetica", 0.05f);
        IGrCharJustify('C');
        IGrCharOut(5, 4.5f, "T (K) \xc3\x85");
        IGrHardcopyEnd();
        EXPECT_EQ(Info_Error(), Err_None);
        EXPECT_FALSE(fs::exists(file.string() + ".part"));
        return Bytes_Of(file);
    }
    fs::path dir, file;
};

TEST_F(Metafile, RecordsWalkFromTheHeaderToTheEndAndHoldTheCurve) {
    file = dir / "plot.emf";
    const std::string b = Export();
    ASSERT_GE(b.size(), 108u + 20u);
    EXPECT_EQ(U32(b, 0), 1u);
    EXPECT_EQ(U32(b, 40), 0x464D4520u);  // " EMF"
    EXPECT_EQ(U32(b, 48), b.size());
    EXPECT_EQ(I32(b, 16), 299);  // the bounds, inclusive
    EXPECT_EQ(I32(b, 20), 199);
    EXPECT_EQ(I32(b, 72), 300);  // the reference device in pixels
    EXPECT_EQ(I32(b, 76), 200);
    std::vector<Record> records;
    for (std::size_t at = 0; at + 8 <= b.size();) {
        const std::size_t size = U32(b, at + 4);
        ASSERT_GE(size, 8u) << at;
        ASSERT_EQ(size % 4, 0u) << at;
        ASSERT_LE(at + size, b.size()) << at;
        records.push_back({U32(b, at), at, size});
        at += size;
    }
    EXPECT_EQ(records.size(), U32(b, 52));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().type, 14u);
    EXPECT_EQ(records.back().size, 20u);
    std::map<std::uint32_t, int> kinds;
    std::vector<std::vector<std::pair<long, long>>> polylines;
    for (const Record& r : records) {
        ++kinds[r.type];
        if (r.type != 4) continue;
        std::vector<std::pair<long, long>> points;
        const std::uint32_t n = U32(b, r.at + 24);
        EXPECT_EQ(r.size, 28 + 8 * n);
        for (std::uint32_t k = 0; k < n; ++k) points.emplace_back(I32(b, r.at + 28 + 8 * k), I32(b, r.at + 32 + 8 * k));
        polylines.push_back(points);
    }
    EXPECT_EQ(kinds[1], 1);
    EXPECT_EQ(kinds[42], 2);  // the two markers
    EXPECT_EQ(kinds[43], 2);  // the clear and the filled rectangle
    EXPECT_EQ(kinds[84], 1);  // the text
    ASSERT_EQ(polylines.size(), 1u);
    ASSERT_EQ(polylines[0].size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(polylines[0][static_cast<std::size_t>(i)].first, Px(curve_x[i])) << i;
        EXPECT_EQ(polylines[0][static_cast<std::size_t>(i)].second, Py(curve_y[i])) << i;
    }
}

TEST_F(Metafile, TheConvertersSvgDrawsTheCurveAtThePicturesPixels) {
    file = dir / "plot.emf";
    Export();
    const fs::path svg = dir / "plot.svg";
    const std::string command = "emf2svg-conv -i '" + file.string() + "' -o '" + svg.string() + "' -w 300 -h 200";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << " (Debian's emf2svg)";
    const std::string text = Bytes_Of(svg);
    // The blue curve's path: its points in order, after a move to the first.
    std::smatch m;
    const std::regex path("<path[^>]*d=\"M ([^\"]*)\"[^>]*stroke=\"#0000[Ff][Ff]\"");
    ASSERT_TRUE(std::regex_search(text, m, path)) << text;
    const std::regex number("-?[0-9]+(\\.[0-9]+)?");
    std::vector<double> v;
    const std::string d = m[1];
    for (auto it = std::sregex_iterator(d.begin(), d.end(), number); it != std::sregex_iterator(); ++it)
        v.push_back(std::stod(it->str()));
    ASSERT_EQ(v.size(), 10u) << d;
    // The converter stretches the inclusive bounds, 0..299 wide, over the width asked, keeping the
    // picture's aspect.
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(v[static_cast<std::size_t>(2 * i)] * 299 / 300, Px(curve_x[i]), 0.01) << i;
        EXPECT_NEAR(v[static_cast<std::size_t>(2 * i + 1)] * 299 / 300, Py(curve_y[i]), 0.01) << i;
    }
    EXPECT_NE(text.find("T (K)"), std::string::npos);
}

// A file that cannot be written leaves nothing and says so.
TEST_F(Metafile, AnUnwritableTargetIsAnExportError) {
    file = dir / "missing" / "plot.emf";
    Clear_Error();
    IGrHardcopySelect(Hardcopy_Metafile);
    IGrHardcopy(file.string());
    IGrRectangle(0, 0, 1, 1);
    IGrHardcopyEnd();
    EXPECT_EQ(Info_Error(), Err_Export);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
}

}  // namespace
