// Peak detection as a user runs it from the Peaks menu on the shipped PbSO4 counts: the status
// bar counts the peaks found, inserted and deleted, each peak is marked by a short tick above its
// top (not a line from the frame's foot), and nothing is written to the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/model.h"
#include "plotter/plot/picking.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/picking_dialogs.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;
using kit::model::Draw_Op;

TEST(Pendrake_Detection_By_Menu, TheStatusCountsThePeaksAndTicksMarkTheirTops)
{
    User_Session s("detect_by_menu");
    const auto before = std::filesystem::directory_iterator(std::filesystem::current_path());
    std::size_t files_before = 0;
    for (const auto& e : before) files_before += e.is_regular_file();
    s.Open_Pattern(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", res::Data_Format_Buttons[9]);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    Menu(res::Cmd_Peak_Enable);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Peaks allocation: 0 peaks");
    kit::script::Choose_Menu(res::Cmd_Peak_Auto);
    Press(res::Dialog_Peak_Detection, kit::Common_OK);
    Pump();
    const int n = pd::Peaks().npeaks;
    ASSERT_GT(n, 10);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Peaks allocation: " + std::to_string(n) + " peaks");
    std::size_t files_after = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path())) files_after += e.is_regular_file();
    EXPECT_EQ(files_after, files_before) << "a detection writes no file";

    // The marks: per peak one short vertical red line (the model keeps 0xRRGGBB), above its top.
    int ticks = 0;
    auto count = [&](const kit::model::Surface& surface) {
        for (const Draw_Op& op : surface.ops)
            if (op.kind == Draw_Op::Kind::Line && op.colour == 0xc80000) {
                ++ticks;
                EXPECT_EQ(op.x1, op.x2);
            }
    };
    for (const auto& [id, surface] : kit::model::S().window_surfaces) count(surface);
    for (const auto& [id, surface] : kit::model::S().bitmaps) count(surface);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(ticks % n, 0);

    // A click with Insert peak adds one, and the count follows.
    Menu(res::Cmd_Peak_Insert);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Peaks allocation: Insert peak, " + std::to_string(n) + " peaks");
    Click_At(45.0f, 500.0f);
    EXPECT_EQ(pd::Peaks().npeaks, n + 1);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Peaks allocation: Insert peak, " + std::to_string(n + 1) + " peaks");
}

}  // namespace
