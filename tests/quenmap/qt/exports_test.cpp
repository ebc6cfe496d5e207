// Quenmap's graphics window on real widgets (the offscreen platform): the print of the view into
// a PDF file, drawn by Ghostscript with the section's contour colours on its black, and the export
// selectors, which list the files of their own extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/process.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_commands.h"
#include "fourier/gui/view_state.h"
#include "kit/bmp_reader.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "kit_session.h"
#include "quenmap/analytic_map.h"
#include "resources/quenmap/graphics_tool_bars.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;

class Qt_Quenmap_Exports : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("quenmap_qt_exports");
        fs::current_path(dir_);
        setenv("HOME", dir_.c_str(), 1);
        q::Reset_Map_Model();
        q::Start_Up(0, nullptr);
        quenmap_test::Set_Map({7.0f, 5.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, 24, 20, 8);
        q::Main_State().Code_Name = "sample";
        q::View().N_Levels = 5;
        q::Install_View_Commands();
        q::Enter_Graphics_Window();
        kit::script::Settle();
    }
    void TearDown() override
    {
        q::Leave_Graphics_Window();
        kit::script::Reset();
    }
    void Command(int command)
    {
        kit::Message m;
        m.value1 = command;
        ASSERT_TRUE(q::Serve_Graphics_Message(kit::Menu_Select, m));
    }
    fs::path dir_;
};

TEST_F(Qt_Quenmap_Exports, PrintWritesAPdfOfTheView)
{
    const fs::path pdf = dir_ / "view.pdf";
    kit::script::Answer(kit::Common_OK, pdf.string());
    Command(res::Cmd_Print_View);
    EXPECT_TRUE(kit::script::Boxes().empty());
    ASSERT_TRUE(fs::exists(pdf));
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, ' ');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    if (!fs::exists("/usr/bin/gs")) GTEST_SKIP() << "no ghostscript here";
    const fs::path page = dir_ / "page.bmp";
    const auto r = bremtok_test::Run_Process({"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bmp16m", "-r50",
                                              "-sOutputFile=" + page.string(), pdf.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const kit_tests::Bitmap b = kit_tests::Read_Bmp(page);
    ASSERT_GT(b.width, 100);
    // Each level's colour on the page, and the black background around them.
    std::set<int> levels;
    const q::Quenmap_Environment& env = q::Environment();
    for (int l = 1; l <= 5; ++l) levels.insert(q::Kit_Colour(env.Palette[env.Level_Style[l].Colour]));
    std::set<int> seen;
    long black = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const int p = b.Pixel(x, y);
            if (levels.count(p)) seen.insert(p);
            black += p == 0;
        }
    EXPECT_EQ(seen, levels);
    EXPECT_GT(black, static_cast<long>(b.width) * b.height / 10);
    // Cancelled options: nothing printed.
    fs::remove(pdf);
    kit::script::Answer(kit::Common_Cancel);
    Command(res::Cmd_Print_View);
    EXPECT_FALSE(fs::exists(pdf));
}

// One file of each extension in a folder: each export's selector lists its own, and takes a name
// of no file.
TEST_F(Qt_Quenmap_Exports, ExportSelectorsListTheirOwnExtension)
{
    const fs::path folder = dir_ / "files";
    fs::create_directories(folder);
    for (const char* ext : {"wmf", "emf", "ps", "eps", "asc", "txt"}) std::ofstream(folder / (std::string("x.") + ext)) << "x\n";
    fs::current_path(folder);
    kit::script::Look_At_Selectors();
    for (int command : {res::Cmd_Metafile, res::Cmd_PostScript, res::Cmd_Ascii}) {
        kit::script::Answer(kit::Exit_Cancelled);
        Command(command);
    }
    const auto& shown = kit::script::Selectors();
    ASSERT_EQ(shown.size(), 3u);
    const std::vector<std::string> listed[] = {{"x.emf"}, {"x.ps"}, {"x.asc"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].title, "Graphics File");
        ASSERT_FALSE(shown[i].listed.empty());
        EXPECT_EQ(shown[i].listed[0], listed[i]);
        EXPECT_FALSE(shown[i].existing_only);
    }
    // A new name is taken and mended: its base's extension becomes the export's.
    kit::script::Answer(kit::Common_OK, (folder / "new.old.out").string());
    Command(res::Cmd_PostScript);
    EXPECT_TRUE(fs::exists(folder / "new.ps"));
}

}  // namespace
