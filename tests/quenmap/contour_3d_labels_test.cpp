// The Contour 3D view of a map opened from the File menu, chosen from the graphics window's menu
// and turned by the mouse: the boxes of its tick labels and titles (the replay's font metrics)
// never meet, at the view it opens on and at each turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fourier/gui/graphics_window.h"
#include "fourier/gui/view_commands.h"
#include "fourier/gui/view_dialogs.h"
#include "kit/model.h"
#include "kit/text_box.h"
#include "quenmap_session.h"
#include "resources/quenmap/graphics_tool_bars.h"
#include "resources/quenmap/menu_30001.h"

namespace {

namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
using quenmap_test::Session;

using kit_tests::Text_Box;

void Serve_All()
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) ASSERT_TRUE(q::Serve_Graphics_Message(kind, m));
}

TEST(Quenmap_Contour_3D, LabelsAndTitlesKeepApartAtTheOpeningViewAndEachTurn)
{
    Session s("quenmap_contour_3d_labels");
    const auto data = s.Root() / "data";
    std::filesystem::create_directories(data);
    quenmap_test::Write_Text(data / "map.map", quenmap_test::Density_Map_Text(16, 12, 10));
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    // The window's own loop is served below, message by message.
    q::Routines().Graphics_Window = q::Enter_Graphics_Window;
    q::Install_View_Dialogs();
    q::Install_View_Commands();
    kit::script::Answer(kit::Common_OK, (data / "map.map").string());
    q::Dispatch_Command(res::Cmd_Open);
    ASSERT_EQ(q::Model().Input_Kind, 3);
    kit::script::Choose_Menu(res::Cmd_Contour_3D);
    Serve_All();
    ASSERT_EQ(q::View().Draw_Style, 3);
    const float opening = q::View().View_Angle_1;
    EXPECT_FLOAT_EQ(opening, -90.0f);
    // Each drag step turns the view a degree and raises the eye (pointer going up) or lowers it:
    // thirty steps a turn of the table, the eye between 0 and 45 degrees.
    for (int turn = 0; turn < 12; ++turn) {
        SCOPED_TRACE("view " + std::to_string(q::View().View_Angle_1) + " / " + std::to_string(q::View().View_Angle_2));
        const int w = kit::Window_Width(0), h = kit::Window_Height(0);
        std::vector<kit_tests::Box> boxes;
        std::vector<std::string> texts;
        for (const kit::model::Draw_Op& o : kit::model::S().bitmaps[q::View().View_Bitmap].ops)
            if (o.kind == kit::model::Draw_Op::Kind::Text && !o.text.empty() && o.text != q::Model().Title) {
                boxes.push_back(Text_Box(o, w, h));
                texts.push_back(o.text);
            }
        EXPECT_GE(boxes.size(), 3u * 2u + 3u);  // two labels an axis at least, and the three titles
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Density"), texts.end());
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].Meets(boxes[j])) << texts[i] << " / " << texts[j];
        kit::script::Mouse(0, kit::Mouse_Button_Down, 100, 200, 1);
        for (int k = 1; k <= 30; ++k) kit::script::Mouse(0, kit::Mouse_Move, 100 + 10 * k, turn % 4 < 2 ? 200 - k : 200, 1);
        kit::script::Mouse(0, kit::Mouse_Button_Up, 400, 200, 1);
        Serve_All();
    }
    EXPECT_NE(q::View().View_Angle_1, opening);
}

}  // namespace
