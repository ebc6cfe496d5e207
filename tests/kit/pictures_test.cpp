// Pictures are replays of the display list: pixels of an exported bitmap show what was drawn,
// exclusive-or drawing twice leaves nothing, and a back end without a device says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"
#include "bmp_reader.h"
#include "kit_session.h"

namespace {

namespace fs = std::filesystem;
using namespace kit;

#ifdef KIT_QT_BACKEND
using kit_tests::Bitmap;
using kit_tests::Read_Bmp;
#endif

// Each test starts from the display list SetUp records on a 100 x 50 bitmap: a solid red rectangle
// and a green one drawn twice in exclusive-or. The tests save that list, or draw on a target of
// their own, and read the files back as pixels, markup or signature bytes. Errors pass through the
// kit's shared error state, so a test clears it before a step whose outcome it must tell apart.
// Builds without KIT_QT_BACKEND check instead that saving fails and leaves no file.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        dir = kit_tests::Test_Directory("kit_pictures");
        bitmap = WBitmapCreate(100, 50);
        IGrSelect(Target_Bitmap, bitmap);
        IGrUnits(0, 0, 100, 50);
        IGrFillPattern(Fill_Solid);
        IGrColourN(0xff0000);
        // One unit is one pixel here, and 10..40 lies symmetrically in the height of 50, so the
        // rows are the same whether y is counted from the top or the bottom.
        IGrRectangle(10, 10, 30, 40);  // rows 10..40 from the top, columns 10..30
        IGrPlotMode(Plot_Xor);
        IGrColourN(0x00ff00);
        IGrRectangle(60, 10, 90, 40);
        // On white, one pass of 0x00ff00 leaves 0xff00ff and the second restores 0xffffff.
        IGrRectangle(60, 10, 90, 40);  // twice: gone again
    }
    void TearDown() override {
        WBitmapDestroy(bitmap);
        fs::remove_all(dir);
        script::Reset();
    }
    fs::path dir;
    int bitmap = 0;
};

#ifdef KIT_QT_BACKEND

TEST_F(Pictures, ExportedPixelsShowTheDrawing) {
    IGrSaveImage((dir / "plot.bmp").string());
    ASSERT_EQ(Info_Error(), Err_None);
    const Bitmap b = Read_Bmp(dir / "plot.bmp");
    ASSERT_EQ(b.width, 100);
    ASSERT_EQ(b.height, 50);
    ASSERT_TRUE(b.bpp == 24 || b.bpp == 32);
    EXPECT_EQ(b.Pixel(20, 25), 0xff0000);  // inside the filled rectangle
    EXPECT_EQ(b.Pixel(5, 5), 0xffffff);    // background
    EXPECT_EQ(b.Pixel(75, 25), 0xffffff);  // exclusive-or drawn twice
}

TEST_F(Pictures, EveryFormatIsTheSameReplay) {
    for (const char* name : {"plot.png", "plot.jpg", "plot.svg", "plot.pdf"}) {
        // Cleared for each format, so that a failure is reported under the name that caused it.
        Clear_Error();
        IGrSaveImage((dir / name).string());
        EXPECT_EQ(Info_Error(), Err_None) << name;
        EXPECT_GT(IOsFileSize((dir / name).string()), 0) << name;
    }
    std::ifstream svg(dir / "plot.svg");
    const std::string text((std::istreambuf_iterator<char>(svg)), {});
    EXPECT_NE(text.find("<svg"), std::string::npos);
    std::ifstream png(dir / "plot.png", std::ios::binary);
    char sig[4] = {};
    png.read(sig, 4);
    // A PNG begins with a byte that is no letter, so the name is compared from the second byte on.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    IGrSaveImage((dir / "plot.xyz").string());
    EXPECT_EQ(Info_Error(), Err_Export);
    EXPECT_FALSE(fs::exists(dir / "plot.xyz"));
}

// A picture of 200 x 40 pixels drawn in black by draw, saved: its first and last columns with
// a dark pixel in any row.
template <class Draw>
std::pair<int, int> Dark_Columns(const fs::path& file, Draw draw) {
    // The target is a bitmap of its own, and the plot mode is set because SetUp ends in
    // exclusive-or.
    const int b = WBitmapCreate(200, 40);
    IGrSelect(Target_Bitmap, b);
    IGrPlotMode(Plot_Normal);
    IGrColourN(0x000000);
    draw();
    IGrSaveImage(file.string());
    WBitmapDestroy(b);
    const Bitmap picture = Read_Bmp(file);
    // A blank picture returns {200, -1}, a first column beyond the last, which callers can
    // recognise.
    int first = 200, last = -1;
    // The lowest byte is enough for black on white: a smoothed edge pixel counts once it is darker
    // than half.
    for (int x = 0; x < picture.width; ++x)
        for (int y = 0; y < picture.height; ++y)
            if ((picture.Pixel(x, y) & 0xff) < 0x80) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(Pictures, JustifiedTextEndsStartsOrCentresOnItsPoint) {
    // A text drawn at x = 100.
    auto columns = [&](char justify) {
        return Dark_Columns(dir / "text.bmp", [&] {
            IGrUnits(0, 0, 200, 40);
            WGrTextFont("Sans", 0.5f);
            IGrCharJustify(justify);
            IGrCharOut(100, 10, "MMMM");
        });
    };
    const auto [l0, l1] = columns('L');
    const auto [r0, r1] = columns('R');
    const auto [c0, c1] = columns('C');
    // This also stops on a blank picture, where -1 > 210 is false, before the other comparisons
    // could mislead.
    ASSERT_GT(l1, l0 + 10);  // a text was drawn
    EXPECT_NEAR(l0, 100, 3);
    EXPECT_NEAR(r1, 100, 3);
    // Right-justified text starts its own width before the point: if the left-justified one covers
    // 100..150, this one starts near 50.
    EXPECT_NEAR(r0, 100 - (l1 - l0), 3);
    EXPECT_NEAR((c0 + c1) / 2.0, 100, 3);
}

TEST_F(Pictures, ClippedLinesStayInsideTheirArea) {
    // A line across the whole picture, drawn over the middle half of it: clipped and not.
    auto columns = [&](bool clip) {
        return Dark_Columns(dir / "clip.bmp", [&] {
            // The area covers pixels 50 to 150 of the 200, so the line from -1 to 2 would run from
            // -50 to 250, past both sides of the picture.
            IGrArea(0.25f, 0.0f, 0.75f, 1.0f);
            IGrUnits(0, 0, 1, 1);
            IGrLineWidth(3);
            IGrClip(clip);
            IGrMoveTo(-1, 0.5f);
            IGrLineTo(2, 0.5f);
            IGrClip(false);
        });
    };
    EXPECT_EQ(columns(false), (std::pair{0, 199}));
    const auto [first, last] = columns(true);
    EXPECT_NEAR(first, 50, 1);
    EXPECT_NEAR(last, 149, 1);
}

// An SVG, whose painter does not clip, gets a clipped curve cut to its area: one polyline a run,
// every point inside the area.
TEST_F(Pictures, AnSvgKeepsAClippedCurveInItsAreaAsWholePolylines) {
    const fs::path file = dir / "clipped.svg";
    IGrSelect(Target_Bitmap, bitmap);
    IGrHardcopySelect(Hardcopy_SVG);
    IGrHardcopy(file.string(), 200, 100);
    IGrArea(0.25f, 0.0f, 0.75f, 1.0f);
    IGrUnits(0, 0, 10, 10);
    IGrClip(true);
    IGrMoveTo(-5, 2);
    // Only the sides can cut this curve: its y stays between 1.6 and 3.5 in units of 0..10, while
    // x runs from -5 to 15.
    for (int i = -4; i <= 15; ++i) IGrLineTo(static_cast<float>(i), 2 + 0.1f * static_cast<float>(i));
    IGrClip(false);
    IGrHardcopyEnd();
    ASSERT_EQ(Info_Error(), Err_None);
    std::ifstream in(file);
    const std::string svg{std::istreambuf_iterator<char>(in), {}};
    int polylines = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
        ++polylines;
        // The 8 skips points=" itself, so the text taken runs up to the closing quote.
        const std::size_t from = svg.find("points=\"", at) + 8, to = svg.find('"', from);
        std::istringstream points(svg.substr(from, to - from));
        int count = 0;
        for (std::string pair; points >> pair; ++count) {
            const double px = std::stod(pair.substr(0, pair.find(',')));
            EXPECT_GE(px, 50 - 1e-3) << pair;
            EXPECT_LE(px, 150 + 1e-3) << pair;
        }
        // x = 0 and x = 10 are vertices lying on the edges at pixels 50 and 150, so the cuts add
        // no further points: 0..10 makes 11.
        EXPECT_EQ(count, 11);  // the points from the area's left edge to its right
    }
    EXPECT_EQ(polylines, 1);
}

#else

TEST_F(Pictures, NoDeviceIsAnErrorNotASilentSuccess) {
    IGrSaveImage((dir / "plot.png").string());
    EXPECT_EQ(Info_Error(), Err_Export);
    EXPECT_FALSE(fs::exists(dir / "plot.png"));
}

#endif

TEST_F(Pictures, HelpPagesMustExist) {
    const fs::path page = dir / "help.html";
    // The temporary stream closes at the end of this statement, so the page is complete on disk
    // before it is asked for.
    std::ofstream(page) << "<html><body><a name=\"cell\">Cell</a></body></html>";
    WHelpFile(page.string(), "cell");
    EXPECT_EQ(Info_Error(), Err_None);
    WHelpFile((dir / "none.html").string());
    EXPECT_EQ(Info_Error(), Err_File);
    // The request is recorded even though the page is missing, unlike a refused print below.
    EXPECT_EQ(script::Calls().back(), "help " + (dir / "none.html").string());
}

TEST_F(Pictures, TextHardCopyOptionsAndPrint) {
    std::ofstream(dir / "run.red") << "TITLE  reduction\nFILE   a.dat\n";
    const std::string pdf = (dir / "run.pdf").string();
    // The answer has to be given before the call that opens the dialog, which takes it from the
    // script.
    script::Answer(Common_Cancel);
    WHardcopyOptionsText();
    EXPECT_NE(Exit_State(), Common_OK);
    EXPECT_EQ(Hardcopy_File(), "");
    IGrHardcopyOptions(5, 2);
    IGrHardcopyOptions(101, 85);
    EXPECT_EQ(Hardcopy_Option(5), 2);
    EXPECT_EQ(Hardcopy_Option(101), 85);
    EXPECT_EQ(Hardcopy_Option(6), 0);
    // The trailing blanks must be gone from the file name read back below.
    script::Answer(Common_OK, pdf + "  ");
    WHardcopyOptionsText();
    EXPECT_EQ(Exit_State(), Common_OK);
    EXPECT_EQ(Hardcopy_File(), pdf);

    Clear_Error();
    IGrHardcopyTextFile((dir / "run.red").string() + " ");
    // The listing goes to the file chosen in the options dialog, so that dialog has to be answered
    // first.
    EXPECT_EQ(script::Calls().back(), "print " + (dir / "run.red").string() + " to " + pdf);
    EXPECT_FALSE(fs::exists(pdf + ".part"));
#ifdef KIT_QT_BACKEND
    EXPECT_EQ(Info_Error(), Err_None);
    std::ifstream in(pdf, std::ios::binary);
    // Five zeroed bytes with four read keep the text terminated for the comparison.
    char sig[5] = {};
    in.read(sig, 4);
    EXPECT_EQ(std::string(sig), "%PDF");
#else
    EXPECT_EQ(Info_Error(), Err_Export);  // nothing is written without real widgets
    EXPECT_FALSE(fs::exists(pdf));
#endif

    Clear_Error();
    // The count taken here shows that neither refused file below reaches the recorded print.
    const std::size_t calls = script::Calls().size();
    IGrHardcopyTextFile((dir / "none.red").string());
    EXPECT_EQ(Info_Error(), Err_File);
    EXPECT_EQ(script::Calls().size(), calls);
    // Bytes of no text are no listing to print: refused before any is printed, and said why.
    Clear_Error();
    std::ofstream(dir / "core.red", std::ios::binary) << std::string("TITLE x\n\0\x02\x03", 11);
    IGrHardcopyTextFile((dir / "core.red").string());
    EXPECT_EQ(Info_Error(), Err_File);
    EXPECT_EQ(File_Problem(), "The file " + (dir / "core.red").string() + " is not a text file (line 2 holds the byte 0x00, of no text)");
    EXPECT_EQ(script::Calls().size(), calls);
}

}  // namespace
