// The kit's PostScript, DXF and CGM devices read back: each file's records walked, the entity
// kinds of the picture found in it and the curve's vertices where the display list puts them in
// the picture's pixels; and the PCX encoding decoded again over images that test its runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "kit/vector_devices.h"
#include "kit_session.h"

namespace {

namespace fs = std::filesystem;
using namespace kit;

// Read in binary so the bytes arrive unchanged, which the PCX decoder depends on. A file that
// cannot be opened gives an empty string, not an error.
std::string Text_Of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The curve the picture draws and where its points fall in a 200 x 100 picture, y upwards: the
// units 0..10 by 0..5 over the area 0.1..0.9 of each side.
const float curve_x[] = {1, 2, 3, 4}, curve_y[] = {1, 4, 2, 3};
// One unit is 16 pixels on either axis: Px(1) = 20 + 16 = 36 and Py(4) = 10 + 64 = 74. The figures
// repeat the window size in SetUp and the area and units in Draw, so they must change together.
double Px(float x) { return 0.1 * 200 + x / 10 * 0.8 * 200; }
double Py(float y) { return 0.1 * 100 + y / 5 * 0.8 * 100; }

class Vector_Devices : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        dir = kit_tests::Test_Directory("kit_vector_devices");
        kit_tests::Open_Drawing_Window(200, 100);
    }
    void TearDown() override {
        fs::remove_all(dir);
        script::Reset();
    }
    // The expected counts rest on this picture: one filled rectangle, one curve of four points,
    // two markers and one text. The curve is drawn in 0x0000ff and the rectangle in 0x00ff00, so
    // the DXF test can tell the curve by colour. The text holds an apostrophe and brackets because
    // CGM and PostScript must escape them.
    void Draw() {
        IGrArea(0.1f, 0.1f, 0.9f, 0.9f);
        IGrUnits(0, 0, 10, 5);
        IGrColourN(0x00ff00);
        IGrFillPattern(Fill_Solid);
        IGrRectangle(5, 1, 6, 2);
        IGrFillPattern(Fill_Hollow);
        IGrColourN(0x0000ff);
        IGrMoveTo(curve_x[0], curve_y[0]);
        for (int i = 1; i < 4; ++i) IGrLineTo(curve_x[i], curve_y[i]);
        IGrMarker(7, 1, 221);
        IGrMarker(8, 1, 221);
        WGrTextFont("Courier", 0.1f);
        IGrCharOut(1, 4.5f, "Pendrake (it's 1.0)");
    }
    // The device is selected and the file named before Draw, and the file is read only after
    // IGrHardcopyEnd. The checks are EXPECTs, so the text is returned even when one fails.
    std::string Export(int device, const std::string& name) {
        const fs::path file = dir / name;
        Clear_Error();
        IGrHardcopySelect(device);
        IGrHardcopy(file.string());
        Draw();
        IGrHardcopyEnd();
        EXPECT_EQ(Info_Error(), Err_None) << name;
        EXPECT_FALSE(fs::exists(file.string() + ".part"));
        return Text_Of(file);
    }
    fs::path dir;
};

TEST_F(Vector_Devices, DxfEntitiesAndTheCurvesVertices) {
    devices::Register_Devices();
    std::istringstream in(Export(Hardcopy_DXF, "plot.dxf"));
    std::vector<std::pair<int, std::string>> groups;
    // DXF is pairs of lines, a numeric group code and then its value; the value is compared
    // exactly as it stands.
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) groups.emplace_back(std::stoi(code), value);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.back().second, "EOF");
    // Entities and the vertices of the blue polyline (true colour 0x0000ff).
    std::map<std::string, int> kinds;
    std::vector<std::pair<double, double>> vertices;
    bool in_entities = false, in_curve = false;
    std::string kind;
    int colour = -1;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& [c, v] = groups[i];
        if (c == 2 && v == "ENTITIES") in_entities = true;
        if (!in_entities) continue;
        // Code 0 opens a record, so the colour gathered so far belongs to the record before it. A
        // polyline is therefore judged when its first vertex begins, and the colour goes back to
        // -1 so that an entity without code 420 cannot inherit one.
        if (c == 0) {
            if (kind == "POLYLINE") in_curve = colour == 0x0000ff;
            kind = v;
            ++kinds[v];
            colour = -1;
        }
        if (c == 420) colour = std::stoi(v);
        // Code 10 is x, and the group straight after it is taken as y. The polyline's own code 10
        // is passed over because only VERTEX records count.
        if (c == 10 && kind == "VERTEX" && in_curve) vertices.emplace_back(std::stod(v), std::stod(groups[i + 1].second));
        if (c == 0 && v == "SEQEND") in_curve = false;
    }
    // Looking up a kind that never occurred yields 0, so a missing entity fails its count here.
    EXPECT_EQ(kinds["POLYLINE"], 1);
    EXPECT_EQ(kinds["VERTEX"], 4);
    EXPECT_EQ(kinds["SEQEND"], 1);
    EXPECT_EQ(kinds["SOLID"], 1);
    EXPECT_EQ(kinds["CIRCLE"], 2);
    EXPECT_EQ(kinds["TEXT"], 1);
    ASSERT_EQ(vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(vertices[static_cast<std::size_t>(i)].first, Px(curve_x[i]), 1e-3) << i;
        EXPECT_NEAR(vertices[static_cast<std::size_t>(i)].second, Py(curve_y[i]), 1e-3) << i;
    }
}

TEST_F(Vector_Devices, DxfCutsClippedCurvesToTheirAreaInWholeRuns) {
    devices::Register_Devices();
    const fs::path file = dir / "clipped.dxf";
    IGrHardcopySelect(Hardcopy_DXF);
    IGrHardcopy(file.string());
    IGrArea(0.1f, 0.1f, 0.9f, 0.9f);
    IGrUnits(0, 0, 10, 5);
    IGrClip(true);
    IGrColourN(0x0000ff);
    // In, out over the top, in again, out on the right; then a line across the whole picture.
    const float x[] = {1, 2, 3, 4, 5, 6, 12}, y[] = {1, 2, 8, 2, 1, 2, 2};
    IGrMoveTo(x[0], y[0]);
    for (int i = 1; i < 7; ++i) IGrLineTo(x[i], y[i]);
    IGrMoveTo(-2, 1);
    IGrLineTo(12, 1);
    IGrClip(false);
    IGrHardcopyEnd();
    ASSERT_EQ(Info_Error(), Err_None);
    std::istringstream in(Text_Of(file));
    std::vector<std::vector<std::pair<double, double>>> runs;
    std::vector<double> line_x;
    std::string code, value, kind;
    // vx outlives each pass because x (code 10) and y (code 20) come in separate groups; the
    // vertex is stored when y arrives.
    for (double vx = 0; std::getline(in, code) && std::getline(in, value);) {
        const int c = std::stoi(code);
        if (c == 0) kind = value;
        if (c == 0 && value == "POLYLINE") runs.emplace_back();
        if (c == 10) vx = std::stod(value);
        if (c == 20 && kind == "VERTEX") runs.back().emplace_back(vx, std::stod(value));
        // Codes 10 and 11 are the x of a line's two ends, so one LINE adds two values.
        if ((c == 10 || c == 11) && kind == "LINE") line_x.push_back(std::stod(value));
    }
    ASSERT_EQ(runs.size(), 2u);
    // The curve leaves through y = 5 halfway from (2,2) to (3,8), at x = 2.5, and returns halfway
    // to (4,2), at x = 3.5. The first run is (1,2), (2,2), (2.5,5); the second is (3.5,5), (4,2),
    // (5,1), (6,2), (10,2).
    EXPECT_EQ(runs[0].size(), 3u);
    EXPECT_EQ(runs[1].size(), 5u);
    EXPECT_NEAR(runs[0].back().first, Px(2.5f), 1e-3);
    EXPECT_NEAR(runs[0].back().second, Py(5), 1e-3);
    EXPECT_NEAR(runs[1].front().first, Px(3.5f), 1e-3);
    EXPECT_NEAR(runs[1].back().first, Px(10), 1e-3);
    EXPECT_EQ(line_x.size(), 2u);
    // Either end may come first; both must lie on the area's sides, at pixels 20 and 180.
    for (double lx : line_x) EXPECT_TRUE(std::abs(lx - Px(0)) < 1e-3 || std::abs(lx - Px(10)) < 1e-3) << lx;
}

TEST_F(Vector_Devices, CgmElementsAndTheCurvesPoints) {
    devices::Register_Devices();
    const std::string text = Export(Hardcopy_CGM, "plot.cgm");
    // Elements end at a semicolon outside quotes.
    std::vector<std::string> elements;
    std::string e;
    bool quoted = false;
    for (char c : text) {
        // A doubled apostrophe inside a text flips the flag twice and leaves it as it was, so
        // it''s does not end the quotes. Anything after the last semicolon is dropped, so ENDMF
        // needs its own.
        if (c == '\'') quoted = !quoted;
        if (c == ';' && !quoted) {
            const std::size_t start = e.find_first_not_of(" \n");
            elements.push_back(start == std::string::npos ? "" : e.substr(start));
            e.clear();
        } else {
            e += c;
        }
    }
    ASSERT_GE(elements.size(), 4u);
    EXPECT_EQ(elements.front().substr(0, 5), "BEGMF");
    EXPECT_EQ(elements.back(), "ENDMF");
    std::map<std::string, int> kinds;
    std::vector<std::string> lines;
    std::string text_element;
    for (const std::string& x : elements) {
        const std::string name = x.substr(0, x.find(' '));
        ++kinds[name];
        if (name == "LINE") lines.push_back(x);
        if (name == "TEXT") text_element = x;
    }
    EXPECT_EQ(kinds["RECT"], 1);
    EXPECT_EQ(kinds["CIRCLE"], 2);
    EXPECT_EQ(kinds["TEXT"], 1);
    EXPECT_NE(text_element.find("'Pendrake (it''s 1.0)'"), std::string::npos) << text_element;
    ASSERT_EQ(lines.size(), 1u);
    // The name LINE is cut off and each point is read as (x,y). If the element holds too few
    // points, x and y stay 0, which no expected point has.
    std::istringstream points(lines[0].substr(4));
    for (int i = 0; i < 4; ++i) {
        char open = 0, comma = 0, close = 0;
        double x = 0, y = 0;
        points >> open >> x >> comma >> y >> close;
        EXPECT_NEAR(x, Px(curve_x[i]), 0.01) << i;
        EXPECT_NEAR(y, Py(curve_y[i]), 0.01) << i;
    }
}

TEST_F(Vector_Devices, PostScriptStrokesTheCurveAndShowsTheText) {
    devices::Register_Devices();
    const std::string ps = Export(Hardcopy_PostScript, "plot.ps");
    EXPECT_EQ(ps.substr(0, 4), "%!PS");
    EXPECT_NE(ps.find("%%BoundingBox: 0 0 200 100"), std::string::npos);
    char first[64];
    // The numbers are matched as text with two decimals, here "36.00 26.00 moveto". Each search
    // covers the whole file, so the order of the lines is not checked.
    std::snprintf(first, sizeof first, "%.2f %.2f moveto", Px(curve_x[0]), Py(curve_y[0]));
    EXPECT_NE(ps.find(first), std::string::npos) << first;
    for (int i = 1; i < 4; ++i) {
        char b[64];
        std::snprintf(b, sizeof b, "%.2f %.2f lineto", Px(curve_x[i]), Py(curve_y[i]));
        EXPECT_NE(ps.find(b), std::string::npos) << b;
    }
    EXPECT_NE(ps.find("(Pendrake \\(it's 1.0\\)) dup stringwidth"), std::string::npos);
    EXPECT_NE(ps.find("showpage"), std::string::npos);
}

// A PCX file read back: the header's size and planes, and the run-length rows.
std::vector<std::uint32_t> Decode_Pcx(const std::string& f, int& width, int& height) {
    auto Word = [&](int at) { return static_cast<unsigned char>(f[at]) | (static_cast<unsigned char>(f[at + 1]) << 8); };
    width = Word(8) - Word(4) + 1;
    height = Word(10) - Word(6) + 1;
    const int planes = static_cast<unsigned char>(f[65]), line = Word(66);
    std::vector<unsigned char> bytes;
    for (std::size_t i = 128; i < f.size();) {
        const auto b = static_cast<unsigned char>(f[i++]);
        // Two top bits set mark a run: the low six bits give the count, at most 63, and the next
        // byte the value. A single byte of 0xc0 or more must therefore be stored as a run of one,
        // 0xc1 and then the byte.
        if ((b & 0xc0) == 0xc0) bytes.insert(bytes.end(), b & 0x3f, static_cast<unsigned char>(f[i++]));
        else bytes.push_back(b);
    }
    std::vector<std::uint32_t> pixels;
    if (planes != 3 || bytes.size() != static_cast<std::size_t>(3 * line * height)) return pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each row holds a line of red, then green, then blue. A line may be longer than the
            // width, so offsets use line and any padding is skipped.
            const std::size_t row = static_cast<std::size_t>(3 * line * y);
            pixels.push_back((bytes[row + x] << 16) | (bytes[row + line + x] << 8) | bytes[row + 2 * line + x]);
        }
    return pixels;
}

TEST_F(Vector_Devices, PcxRunsDecodeToTheirPixels) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::uint32_t> pixels;
    };
    std::vector<std::uint32_t> long_run(100, 0x102030), bright(6, 0xc1c2ff);
    // Splits the row into 70 equal pixels, one white and 29 more; the 70 need at least two runs,
    // such as 63 and 7.
    long_run[70] = 0xffffff;
    const Case cases[] = {
        {"one pixel", 1, 1, {0x123456}},
        {"odd width", 3, 2, {1, 2, 3, 0xc0c0c0, 5, 6}},
        {"a run longer than 63", 100, 1, long_run},
        {"bytes of 0xc0 and above", 3, 2, bright},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "picture.pcx";
        ASSERT_TRUE(devices::Write_PCX(c.pixels, c.width, c.height, file.string())) << c.name;
        int w = 0, h = 0;
        const auto back = Decode_Pcx(Text_Of(file), w, h);
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
        EXPECT_EQ(back, c.pixels) << c.name;
    }
    EXPECT_FALSE(devices::Write_PCX({1, 2}, 3, 1, (dir / "short.pcx").string())) << "fewer pixels than the size";
    // Zero pixels do match a size of 0 by 0, yet an empty picture is still refused.
    EXPECT_FALSE(devices::Write_PCX({}, 0, 0, (dir / "empty.pcx").string()));
}

}  // namespace
