// Lodsen's pictures and status bar as its user meets them, on the headless kit and on real
// widgets: the main dialog's picture (the job's own once a job brings one, the default again
// after Close), the About box's, the resolution kinds' radio pictures, and status fields that
// hold their texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "editor/dialogs/pattern_pages.h"
#include "editor/main_program.h"
#include "editor/main_window.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "resources/lodsen/dialogs.h"
#include "resources/lodsen/menu_30001.h"
#include "resources/lodsen/pattern_dialogs.h"
#ifdef KIT_QT_BACKEND
#include "kit_session.h"
#endif

namespace {

namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok_test::Work_Dir;

struct Size {
    bool shown = false;
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// Real widgets need the offscreen platform before the kit starts.
void Start()
{
#ifdef KIT_QT_BACKEND
    kit_tests::Start_Kit();
#endif
    lodsen_tests::Start();
}

bool Load_Example()
{
    Start();
    lodsen_tests::Copy_Example("nacl");
    return Load_Job(State(), "nacl");
}

Size Picture_Of(int dialog, int field)
{
    Size s;
    s.shown = kit::script::Field_Picture(dialog, field, s.width, s.height);
    return s;
}

Size Size_Of(const char* const* xpm)
{
    Size s;
    s.shown = kit::Picture_Size(std::span<const char* const>(xpm, 1), s.width, s.height);
    return s;
}

// An uncompressed 24-bit BMP of w x h pixels, as a job's picture beside its control file.
void Write_Bmp(const std::string& name, int w, int h)
{
    const int row = (3 * w + 3) / 4 * 4;
    const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * h);
    std::vector<unsigned char> b(size, 0);
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<unsigned char>(v >> (8 * k));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, static_cast<std::uint32_t>(w), 4);
    put(22, static_cast<std::uint32_t>(h), 4), put(26, 1, 2), put(28, 24, 2);
    for (std::size_t i = 54; i < b.size(); ++i) b[i] = 0x80;
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

TEST(LodsenPictures, TheMainDialogShowsItsPictureTheJobsAndTheDefaultAgain)
{
    Work_Dir dir("lodsen_pictures_main");
    Start();
    const Size standard = Size_Of(res::Picture_1287);
    EXPECT_EQ(Picture_Of(res::Dialog_Main, res::Main_Picture), standard);
    // A job with a picture of its own: Open shows it.
    lodsen_tests::Copy_Example("nacl");
    Write_Bmp("nacl.bmp", 12, 8);
    kit::script::Answer(kit::Common_OK, (dir.path() / "nacl.pcr").string());
    kit::Message m;
    m.value1 = res::Menu_Open;
    ASSERT_TRUE(Serve_Message(kit::Menu_Select, m));
    const Size job = Picture_Of(res::Dialog_Main, res::Main_Picture);
    EXPECT_TRUE(job.shown);
#ifdef KIT_QT_BACKEND
    EXPECT_EQ(job, (Size{true, 12, 8}));
#endif
    // Close puts the default picture back.
    m.value1 = res::Menu_Close;
    kit::script::Answer(kit::Common_No);
    ASSERT_TRUE(Serve_Message(kit::Menu_Select, m));
    EXPECT_EQ(Picture_Of(res::Dialog_Main, res::Main_Picture), standard);
}

TEST(LodsenPictures, TheAboutBoxShowsItsPicture)
{
    Work_Dir dir("lodsen_pictures_about");
    Start();
    Load_About_Box();
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    EXPECT_EQ(Picture_Of(res::Dialog_About, res::About_Picture), Size_Of(res::Picture_1289));
    EXPECT_GT(Size_Of(res::Picture_1289).width, 0);
    kit::WDialogUnload(res::Dialog_About);
}

TEST(LodsenPictures, TheResolutionKindsShowTheirPictures)
{
    Work_Dir dir("lodsen_pictures_resolution");
    ASSERT_TRUE(Load_Example());
    Show_Geometry_Page(1);
    const std::pair<int, const char* const*> radios[] = {{1295, res::Picture_1295}, {20001, res::Picture_20001},
                                                         {1296, res::Picture_1296}, {20002, res::Picture_20002},
                                                         {1297, res::Picture_1297}};
    for (const auto& [radio, xpm] : radios) EXPECT_EQ(Picture_Of(res::Page_Resolution, radio), Size_Of(xpm)) << radio;
    EXPECT_FALSE(Picture_Of(res::Page_Resolution, res::Resolution_None).shown);
    // A picture radio is chosen as any other.
    kit::script::Click(res::Page_Resolution, 1296);
    int selected = 0;
    kit::WDialogSelect(res::Page_Resolution);
    kit::WDialogGetRadioButton(1296, selected);
    EXPECT_EQ(selected, 1296);
    kit::WDialogUnload(res::Dialog_Geometry);
}

TEST(LodsenPictures, TheStatusFieldsHoldTheirTexts)
{
    Work_Dir dir("lodsen_pictures_status");
    ASSERT_TRUE(Load_Example());
    const auto bar = kit::script::Status_Bar();
    ASSERT_EQ(bar.size(), 5u);
    for (const auto& part : bar) {
        EXPECT_GE(part.width, part.needed) << part.text;
        EXPECT_GT(part.width, 28) << part.text;
    }
    EXPECT_EQ(bar[1].text, "Profiles:  1");
    EXPECT_EQ(bar[2].text, "Phases:  1");
}

}  // namespace
