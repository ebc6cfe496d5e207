// The selected-area pattern: the image of synthetic rows against numpy's, an hcp plane written
// with and without the l mirror (the full plane is mirrored top to bottom), the bound lowered to
// the limiting sphere, a failed scaling that leaves no file, and the output names.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "stacking/sadp.h"
#include "stacking/stacking_model.h"
#include "stacking_model_builders.h"

namespace {

namespace st = bremtok::stacking;
namespace sm = bremtok_test::stacking_models;
namespace io = halvane::io;

// Pixel (line, column) of an image file, 0-based, big-endian for 16 bits.
int Pixel(const std::string& bytes, int bits, int line, int column)
{
    const std::size_t at = static_cast<std::size_t>(line * 256 + column) * (bits / 8);
    // The cast keeps bytes of 128 and above positive where char is signed; 0x01 0x80 then reads as
    // 256 + 128 = 384.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    return bits == 16 ? b(at) * 256 + b(at + 1) : b(at);
}

TEST(StackingSadp, ImageOfSyntheticRowsAgainstNumpy)
{
    bremtok_test::Work_Dir dir("stacking_sadp_rows");
    const auto lines = bremtok_test::Fixture_Lines("sadp_pixels.txt");
    int cases = 0;
    for (std::size_t c = 0; c < lines.size(); ++c) {
        std::istringstream in(lines[c]);
        std::string tag;
        int bits, mirror, hk;
        double scale, u;
        in >> tag;
        if (tag != "pixels") continue;
        in >> bits >> mirror >> hk >> scale >> u;
        st::Stacking_Model& m = st::Model();
        st::Reset_Stacking_Model(m);
        m.bit_depth = bits;
        m.max_sad = bits == 16 ? 32767 : 255;
        m.l_mirror = mirror != 0;
        // A mirrored case supplies only half as many cells per row, 128 in place of 256, yet the
        // image has the same 256 lines.
        m.sad_size = mirror ? 128 : 256;
        m.sad_scale = scale;
        m.c0 = 1.0;
        m.a0 = (u / 128.0) * (u / 128.0);
        m.sad_rows.clear();
        // Rows 0 to hk are laid end to end, sad_size values each. Values grow by 1 per row and by
        // 1/7 per cell, so row 1, cell 14 holds 1 + 1 + 2 = 4, and neighbouring cells and rows
        // differ.
        for (int i = 0; i <= hk; ++i)
            for (int p = 0; p < m.sad_size; ++p) m.sad_rows.push_back(1.0 + i + p / 7.0);
        ASSERT_EQ(io::Open_Unit(14, "rows.sadp", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
        {
            bremtok_test::Console_Capture console;
            EXPECT_TRUE(st::WRTSAD("rows.sadp", 1, 1.0, hk, m));
            const std::string tail = bits == 16 ? "  dividing the file size in bytes by 512.\n   The byte-order is big-endian.)\n"
                                                : "  dividing the file size in bytes by 256.)\n";
            EXPECT_EQ(console.text(), " Writing SADP data to file 'rows.sadp'. . .\n  256 x  256 pixels: " + std::string(bits == 16 ? "16" : " 8") +
                                          " bits deep.\n  (Caution: Because of a compiler-dependent issue\n"
                                          "   the true image width in pixels is found by\n "
                                          + tail);
        }
        const std::string bytes = bremtok_test::Read_File("rows.sadp");
        ASSERT_EQ(bytes.size(), 65536u * (bits / 8));
        // Pixels without a px line must be 0 in the image, so the fixture need not list the dark
        // ones.
        std::vector<int> expected(65536, 0);
        for (std::size_t k = c + 1; k < lines.size() && lines[k].rfind("px ", 0) == 0; ++k) {
            std::istringstream px(lines[k]);
            int r, col, v;
            px >> tag >> r >> col >> v;
            expected[r * 256 + col] = v;
        }
        int wrong = 0;
        for (int r = 0; r < 256; ++r)
            for (int col = 0; col < 256; ++col) wrong += Pixel(bytes, bits, r, col) != expected[r * 256 + col];
        EXPECT_EQ(wrong, 0) << bits;
        ++cases;
    }
    // Guards against a fixture whose tags no longer match, which would pass with nothing compared.
    EXPECT_EQ(cases, 2);
}

// The hcp crystal (6/MMM, so l -> -l is a symmetry) of 2.5 A layers 2.05 A apart.
st::Stacking_Model& Hcp()
{
    static const double ni[9] = {12.8376, 3.8785, 7.292, 0.2565, 4.4438, 12.1763, 2.38, 66.3421, 1.0341};
    std::string console;
    EXPECT_TRUE(sm::Build_Hcp_Model(ni, 10, "6/MMM", 20.0, 100.0, 0.5, console)) << console;
    // The builder takes no model argument: it fills the shared one, which is fetched here. Callers
    // change the fields they need after this returns, since each call builds again.
    st::Stacking_Model& m = st::Model();
    m.i_plane = 1;
    m.loglin = 1;
    m.brightness = 1.0;
    m.integration_mode = 0;
    halvane::text::Assign(m.base_name, "hcp");
    return m;
}

TEST(StackingSadp, PlaneWithAndWithoutTheMirror)
{
    bremtok_test::Work_Dir dir("stacking_sadp_hcp");
    std::string mirrored, full;
    for (const bool mirror : {true, false}) {
        st::Stacking_Model& m = Hcp();
        EXPECT_TRUE(m.l_mirror);
        m.l_mirror = mirror;
        m.bit_depth = mirror ? 8 : 16;
        // Far beyond the limiting sphere, to force the bound down. Layers 2.05 apart make sqrt(c0)
        // 1/2.05, so the limit is 2 * 2.05 / 1.5406 = 2.6613, the figure in the message; the bound
        // stored in the model is half a cell lower, about 2.6509.
        m.l_upper = 10.0;
        std::string out;
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::OPEN_SADP("hcp.lfit", out, ok, m);
        EXPECT_TRUE(ok) << console.text();
        EXPECT_EQ(out, "hcp.sadp");
        const std::string text = console.text();
        const std::string head = std::string("\n File will be saved in unsigned ") + (mirror ? "8" : "16") +
                                 "-bit format.\n Upper bound exceeds 180 degrees!\n  Upper bound reduced to   2.6613    \n h =   0 k =   0          'hcp.lfit'\n";
        EXPECT_EQ(text.substr(0, head.size()), head);
        // The bound is 2/(lambda sqrt(c0)) less half a cell of 1/128 of it.
        EXPECT_NEAR(m.l_upper, 2.0 / (1.5406 * std::sqrt(m.c0)) * (1.0 - 0.5 / 128.0), 1e-9);
        (mirror ? mirrored : full) = bremtok_test::Read_File("hcp.sadp");
    }
    ASSERT_EQ(mirrored.size(), 65536u);
    ASSERT_EQ(full.size(), 131072u);
    int bright = 0, asymmetric = 0, asymmetric_full = 0, lit_full = 0;
    for (int n = 0; n <= 126; ++n)
        for (int col = 0; col < 256; ++col) {
            asymmetric += Pixel(mirrored, 8, n, col) != Pixel(mirrored, 8, 254 - n, col);
            // Cells are tested against the limiting sphere at their upper l, and the cell below
            // the origin is blanked with it, so only pixels lit on both sides must agree.
            const int a = Pixel(full, 16, n, col), b = Pixel(full, 16, 254 - n, col);
            // The two halves come from separate cells here, so a difference of one level is
            // allowed; the mirrored image has to match exactly.
            asymmetric_full += a > 0 && b > 0 && std::abs(a - b) > 1;
            lit_full += a > 0 && b > 0;
            bright += Pixel(mirrored, 8, n, col) > 0;
        }
    EXPECT_EQ(asymmetric, 0);
    EXPECT_EQ(asymmetric_full, 0);
    // Symmetry alone would hold for a black image, so some lit pixels are required in both.
    EXPECT_GT(bright, 20);
    EXPECT_GT(lit_full, 20);
    for (int col = 0; col < 256; ++col) EXPECT_EQ(Pixel(mirrored, 8, 255, col), 0);
    // The left half mirrors the right about column 129 (the Friedel mate of each rod).
    for (int col = 1; col < 128; ++col) EXPECT_EQ(Pixel(mirrored, 8, 40, 128 - col), Pixel(mirrored, 8, 40, 128 + col)) << col;
}

TEST(StackingSadp, FailedScalingLeavesTheOldImage)
{
    bremtok_test::Work_Dir dir("stacking_sadp_fail");
    bremtok_test::Write_File("hcp.sadp", "old");
    st::Stacking_Model& m = Hcp();
    m.l_upper = 1.0;
    m.loglin = 0;
    m.brightness = 1.0;
    // With all nine coefficients at 0 the intensity is 0 everywhere, which gives the scale factor
    // of 0.0000 in the message.
    for (int c = 1; c <= 9; ++c) m.xray_coef(c, 1) = 0.0;  // no scattering at all
    std::string out;
    bool ok = true;
    bremtok_test::Console_Capture console;
    st::OPEN_SADP("hcp.lfit", out, ok, m);
    EXPECT_FALSE(ok);
    const std::string text = console.text();
    EXPECT_NE(text.find(" ERROR in intensity scaling in GETSAD. 'SCALE FACTOR' =   0.0000    \n"), std::string::npos) << text;
    EXPECT_EQ(bremtok_test::Read_File("hcp.sadp"), "old");
    // The directory must hold nothing else, so a temporary file left behind also fails.
    EXPECT_EQ(bremtok_test::Directory_Names(), std::vector<std::string>{"hcp.sadp"});
}

TEST(StackingSadp, OutputNames)
{
    bremtok_test::Work_Dir dir("stacking_sadp_names");
    const bool set = true;
    struct Case {
        const char* in;
        const bool* flag;
        const char* out;
    };
    std::filesystem::create_directories("a.b");
    // x1.sadp is taken, so without a flag x.lfit moves on to x2.sadp, while a.b has no such file
    // and gets x1.sadp. With the flag set the name carries no number. The dots in ./ and a.b must
    // not be taken for the start of an extension.
    bremtok_test::Write_File("x1.sadp", "");
    const Case cases[] = {
        {"./x.lfit", &set, "./x.sadp"},  {"a.b/x.lfit", &set, "a.b/x.sadp"}, {"a.b/x", &set, "a.b/x.sadp"},
        {"x.lfit", nullptr, "x2.sadp"},  {"./x.lfit", nullptr, "./x2.sadp"}, {"a.b/x.lfit", nullptr, "a.b/x1.sadp"},
    };
    for (const Case& c : cases) {
        std::string out;
        bool ok = false;
        st::MAKE_FILE_NAME(c.in, out, ".sadp", ok, c.flag);
        EXPECT_TRUE(ok) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
    std::string out;
    // Names are blank-padded: the blanks after the name and the extension are not part of it, and
    // the result keeps the ten characters of the input.
    st::NAME_WITH_EXT("job.lfit  ", out, "out ");
    EXPECT_EQ(out, "job.out   ");
    st::NAME_WITH_EXT("job       ", out, "sadp");
    EXPECT_EQ(out, "job.sadp  ");
}

}  // namespace
