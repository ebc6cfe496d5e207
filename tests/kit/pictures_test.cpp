// Pictures are replays of the display list: pixels of an exported bitmap show what was drawn,
// exclusive-or drawing twice leaves nothing, and a back end without a device says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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
        IGrRectangle(10, 10, 30, 40);  // rows 10..40 from the top, columns 10..30
        IGrPlotMode(Plot_Xor);
        IGrColourN(0x00ff00);
        IGrRectangle(60, 10, 90, 40);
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
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    IGrSaveImage((dir / "plot.xyz").string());
    EXPECT_EQ(Info_Error(), Err_Export);
    EXPECT_FALSE(fs::exists(dir / "plot.xyz"));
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
    std::ofstream(page) << "<html><body><a name=\"cell\">Cell</a></body></html>";
    WHelpFile(page.string(), "cell");
    EXPECT_EQ(Info_Error(), Err_None);
    WHelpFile((dir / "none.html").string());
    EXPECT_EQ(Info_Error(), Err_File);
    EXPECT_EQ(script::Calls().back(), "help " + (dir / "none.html").string());
}

TEST_F(Pictures, TextHardCopyOptionsAndPrint) {
    std::ofstream(dir / "run.red") << "TITLE  reduction\nFILE   a.dat\n";
    const std::string pdf = (dir / "run.pdf").string();
    script::Answer(Common_Cancel);
    WHardcopyOptionsText();
    EXPECT_NE(Exit_State(), Common_OK);
    EXPECT_EQ(Hardcopy_File(), "");
    IGrHardcopyOptions(5, 2);
    IGrHardcopyOptions(101, 85);
    EXPECT_EQ(Hardcopy_Option(5), 2);
    EXPECT_EQ(Hardcopy_Option(101), 85);
    EXPECT_EQ(Hardcopy_Option(6), 0);
    script::Answer(Common_OK, pdf + "  ");
    WHardcopyOptionsText();
    EXPECT_EQ(Exit_State(), Common_OK);
    EXPECT_EQ(Hardcopy_File(), pdf);

    Clear_Error();
    IGrHardcopyTextFile((dir / "run.red").string() + " ");
    EXPECT_EQ(script::Calls().back(), "print " + (dir / "run.red").string() + " to " + pdf);
    EXPECT_FALSE(fs::exists(pdf + ".part"));
#ifdef KIT_QT_BACKEND
    EXPECT_EQ(Info_Error(), Err_None);
    std::ifstream in(pdf, std::ios::binary);
    char sig[5] = {};
    in.read(sig, 4);
    EXPECT_EQ(std::string(sig), "%PDF");
#else
    EXPECT_EQ(Info_Error(), Err_Export);  // nothing is written without real widgets
    EXPECT_FALSE(fs::exists(pdf));
#endif

    Clear_Error();
    const std::size_t calls = script::Calls().size();
    IGrHardcopyTextFile((dir / "none.red").string());
    EXPECT_EQ(Info_Error(), Err_File);
    EXPECT_EQ(script::Calls().size(), calls);
}

}  // namespace
