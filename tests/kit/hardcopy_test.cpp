// Graph hard copies: the drawing between start and end goes into the copy and not to the screen,
// each device writes its file or says it cannot (never a half file, never a lost old one), and
// the options reach the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "kit/vector_devices.h"
#include "bmp_reader.h"
#include "kit_session.h"

namespace {

namespace fs = std::filesystem;
using namespace kit;

std::string Text_Of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the test device was given.
int seen_operations = -1;
int seen_width = 0;
bool Test_Device(const model::Surface& picture, const std::string& path) {
    seen_operations = static_cast<int>(picture.ops.size());
    seen_width = picture.width;
    std::ofstream(path) << "0\nSECTION\n";
    return true;
}

class Hardcopy : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        dir = kit_tests::Test_Directory("kit_hardcopy");
        kit_tests::Open_Drawing_Window(100, 50);
        IGrUnits(0, 0, 100, 50);
        IGrAreaClear();
        IGrFillPattern(Fill_Solid);
        IGrColourN(0xff0000);
        IGrRectangle(10, 10, 30, 40);
    }
    void TearDown() override {
        fs::remove_all(dir);
        script::Reset();
    }
    // The program's redraw with a label the screen does not get.
    void Redraw_With_Label() {
        IGrAreaClear();
        IGrColourN(0xff0000);
        IGrRectangle(10, 10, 30, 40);
        IGrColourN(0x0000ff);
        IGrRectangle(60, 5, 95, 15);
    }
    fs::path dir;
};

TEST_F(Hardcopy, TheCopyIsTheRedrawAndTheScreenKeepsItsPicture) {
    model::Register_Hardcopy_Device(Hardcopy_DXF, Test_Device);
    const int on_screen = Display_List_Size();
    const int bitmap = WBitmapCreate(100, 50);
    const std::string file = (dir / "plot.dxf").string();
    IGrHardcopySelect(Hardcopy_DXF);
    IGrHardcopy(file + " ", 400);
    EXPECT_TRUE(Hardcopy_Open());
    Redraw_With_Label();
    WBitmapPut(bitmap, 0);  // the screen is not touched while the copy is made
    IGrHardcopyEnd();
    EXPECT_FALSE(Hardcopy_Open());
    EXPECT_EQ(Info_Error(), Err_None);
    EXPECT_EQ(seen_operations, 3);  // the clear of the whole area forgets nothing drawn before it
    EXPECT_EQ(seen_width, 400);
    EXPECT_EQ(Display_List_Size(), on_screen);
    EXPECT_EQ(Text_Of(file), "0\nSECTION\n");
    EXPECT_FALSE(fs::exists(file + ".part"));
    EXPECT_EQ(script::Calls().back(), "hardcopy 8 " + file);
    WBitmapDestroy(bitmap);
}

TEST_F(Hardcopy, EachDeviceWritesItsFileOrSaysItCannot) {
    struct Case {
        int device;
        const char* file;
        const char* shows;  // in the written file under Qt; blank: no writer here
        bool everywhere = false;  // the kit's own writer, on either back end
    };
    const Case cases[] = {
        {Hardcopy_Printer, "plot.pdf", "%PDF"},          {Hardcopy_SVG, "plot.svg", "<svg"},
        {Hardcopy_Bitmap, "plot.bmp", "BM"},             {Hardcopy_Bitmap, "plot.png", "PNG"},
        {Hardcopy_Bitmap, "plot.pcx", "\x0a\x05\x01\x08"}, {Hardcopy_PostScript, "plot.ps", "%!PS", true},
        {Hardcopy_CGM, "plot.cgm", "BEGMF", true},       {Hardcopy_DXF, "plot.dxf", "ENTITIES", true},
        {Hardcopy_Metafile, "plot.emf", " EMF", true},
    };
    devices::Register_Devices();  // in place of the test device of the other cases
    for (const Case& c : cases) {
        const fs::path file = dir / c.file;
        std::ofstream(file) << "old";
        Clear_Error();
        IGrHardcopySelect(c.device);
        IGrHardcopy(file.string());
        Redraw_With_Label();
        IGrHardcopyEnd();
#ifdef KIT_QT_BACKEND
        const bool written = *c.shows != '\0';
#else
        const bool written = c.everywhere;  // nothing else is written without real widgets
#endif
        EXPECT_EQ(Info_Error(), written ? Err_None : Err_Export) << c.file;
        const std::string text = Text_Of(file);
        if (written) EXPECT_NE(text.find(c.shows), std::string::npos) << c.file;
        else EXPECT_EQ(text, "old") << c.file;
        EXPECT_FALSE(fs::exists(file.string() + ".part")) << c.file;
    }
}

// A writer that says it wrote but left an empty file or none, and one that wrote and says it
// failed: each an export error, the old file kept and nothing left beside it.
TEST_F(Hardcopy, AnEmptyOrMissingCopyIsAnError) {
    struct Case {
        const char* name;
        model::Hardcopy_Writer write;
    };
    const Case cases[] = {
        {"empty", [](const model::Surface&, const std::string& path) { return static_cast<bool>(std::ofstream(path)); }},
        {"none", [](const model::Surface&, const std::string&) { return true; }},
        {"failed", [](const model::Surface&, const std::string& path) {
             std::ofstream(path) << "0\nSECTION\n";
             return false;
         }},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / (std::string(c.name) + ".dxf");
        std::ofstream(file) << "old";
        model::Register_Hardcopy_Device(Hardcopy_DXF, c.write);
        Clear_Error();
        IGrHardcopySelect(Hardcopy_DXF);
        IGrHardcopy(file.string());
        Redraw_With_Label();
        IGrHardcopyEnd();
        EXPECT_EQ(Info_Error(), Err_Export) << c.name;
        EXPECT_EQ(Text_Of(file), "old") << c.name;
        EXPECT_FALSE(fs::exists(file.string() + ".part")) << c.name;
    }
    model::Register_Hardcopy_Device(Hardcopy_DXF, Test_Device);
}

TEST_F(Hardcopy, StartsWithoutATargetAndUnknownDevices) {
    IGrHardcopyEnd();
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    Clear_Error();
    IGrHardcopySelect(4);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    EXPECT_EQ(Hardcopy_Device(), Hardcopy_Printer);
    Clear_Error();
    IGrHardcopySelect(Hardcopy_SVG);
    IGrHardcopy("   ");  // a file device and no name anywhere
    EXPECT_EQ(Info_Error(), Err_File);
    EXPECT_FALSE(Hardcopy_Open());
    EXPECT_EQ(Display_List_Size(), 2);
    IGrRectangle(0, 0, 5, 5);  // the screen draws again
    EXPECT_EQ(Display_List_Size(), 3);
}

TEST_F(Hardcopy, OptionsDialogsGiveTheFile) {
    IGrHardcopySelect(Hardcopy_PostScript);
    std::string file = "filename.ps";
    script::Answer(Common_Cancel);
    WHardcopyOptions(file);
    EXPECT_NE(Exit_State(), Common_OK);
    EXPECT_EQ(file, "filename.ps");
    EXPECT_EQ(Hardcopy_File(), "");
    script::Answer(Common_OK, "plot.ps  ");
    WHardcopyOptions(file);
    EXPECT_EQ(Exit_State(), Common_OK);
    EXPECT_EQ(file, "plot.ps");
    EXPECT_EQ(Hardcopy_File(), "plot.ps");
    // The printer's choice without a file: blank, the printer itself.
    IGrHardcopySelect(Hardcopy_Printer);
    script::Answer(Common_OK, "");
    WHardcopyOptions();
    EXPECT_EQ(Exit_State(), Common_OK);
    EXPECT_EQ(Hardcopy_File(), "");
    EXPECT_EQ(script::Calls().back(), "hardcopy options 10");
    Clear_Error();
    IGrHardcopy();
    Redraw_With_Label();
    IGrHardcopyEnd();
    EXPECT_EQ(script::Calls().back(), "hardcopy 10 printer");
#ifndef KIT_QT_BACKEND
    EXPECT_EQ(Info_Error(), Err_None);  // recorded; whether a real printer is there is the system's
#endif
}

#ifdef KIT_QT_BACKEND

// The page's width and height in points from a PDF's first media box.
std::pair<double, double> Media_Box(const fs::path& pdf) {
    const std::string text = Text_Of(pdf);
    const auto at = text.find("/MediaBox [");
    if (at == std::string::npos) return {0, 0};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::sscanf(text.c_str() + at + 11, "%lf %lf %lf %lf", &x0, &y0, &x1, &y1);
    return {x1 - x0, y1 - y0};
}

TEST_F(Hardcopy, TheOrientationReachesTextAndGraphPages) {
    std::ofstream(dir / "run.red") << "TITLE  reduction\n";
    struct Case {
        int orientation;
        bool wide;
    };
    for (const Case c : {Case{Orientation_Landscape, true}, Case{Orientation_Portrait, false}}) {
        IGrHardcopyOptions(Hardcopy_Orientation, c.orientation);
        const fs::path graph = dir / "graph.pdf", text = dir / "text.pdf";
        IGrHardcopySelect(Hardcopy_Printer);
        IGrHardcopy(graph.string());
        Redraw_With_Label();
        IGrHardcopyEnd();
        script::Answer(Common_OK, text.string());
        WHardcopyOptionsText();
        IGrHardcopyTextFile((dir / "run.red").string());
        EXPECT_EQ(Info_Error(), Err_None);
        for (const fs::path& pdf : {graph, text}) {
            const auto [w, h] = Media_Box(pdf);
            EXPECT_GT(w * h, 0) << pdf;
            EXPECT_EQ(w > h, c.wide) << pdf << " " << c.orientation;
        }
    }
}

TEST_F(Hardcopy, TheCopyShowsTheLabelTheScreenDoesNot) {
    IGrHardcopySelect(Hardcopy_Bitmap);
    IGrHardcopy((dir / "copy.bmp").string(), 200, 100);
    Redraw_With_Label();
    IGrHardcopyEnd();
    IGrSaveImage((dir / "screen.bmp").string());
    ASSERT_EQ(Info_Error(), Err_None);
    const kit_tests::Bitmap copy = kit_tests::Read_Bmp(dir / "copy.bmp");
    const kit_tests::Bitmap screen = kit_tests::Read_Bmp(dir / "screen.bmp");
    ASSERT_EQ(copy.width, 200);
    ASSERT_EQ(screen.width, 100);
    EXPECT_EQ(copy.Pixel(40, 50), 0xff0000);   // the plot, at twice the screen's size
    EXPECT_EQ(copy.Pixel(155, 80), 0x0000ff);  // the label
    EXPECT_EQ(screen.Pixel(20, 25), 0xff0000);
    EXPECT_EQ(screen.Pixel(77, 40), 0xffffff);
}

#endif

}  // namespace
