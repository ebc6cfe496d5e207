// The 3D graph and the 3D surface of patterns opened together from the File menu, each chosen
// from the Plot menu and turned by a drag: the boxes of the tick labels, the axis titles and the
// graph's title (the back end's font metrics) never meet, at the view they open on and at each
// turn, with tick labels still shown. The pattern axes of the 3D graph, the surface and the
// contour graph are numbered in whole numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "plot_session.h"
#include "plotter/plot/multi_graphs.h"
#include "resources/pendrake/menu_30001.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// Five XY patterns of 2theta 20..50, a peak growing from one to the next.
std::vector<std::string> Growing_Peaks(const User_Session& s, int count = 5)
{
    std::vector<std::string> paths;
    for (int k = 1; k <= count; ++k) {
        paths.push_back((s.Window().Dir() / ("scan" + std::to_string(k) + ".xy")).string());
        std::ofstream file(paths.back());
        for (int i = 0; i <= 120; ++i) {
            const double two_theta = 20 + 0.25 * i, u = (two_theta - 33) / 0.6;
            file << two_theta << " " << 50 + 400 * k * std::exp(-u * u) << " 8\n";
        }
    }
    return paths;
}

// The texts of the picture apart from each other; the tick labels standing for each axis.
void Expect_Texts_Apart(const std::string& view)
{
    SCOPED_TRACE(view);
    const kit::model::Surface& picture = kit::model::S().bitmaps[pd::Main_Plot().plot_bitmap];
    std::vector<Box> boxes;
    std::vector<std::string> texts;
    int numbers = 0;
    for (const kit::model::Draw_Op& op : picture.ops)
        if (op.kind == kit::model::Draw_Op::Kind::Text && !op.text.empty()) {
            boxes.push_back(Text_Box(op, picture.width, picture.height));
            texts.push_back(op.text);
            numbers += op.text.find_first_not_of("-.0123456789") == std::string::npos;
        }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Intensity (arb. units)"), texts.end());
    EXPECT_GE(numbers, 3);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].Meets(boxes[j])) << texts[i] << " / " << texts[j];
}

TEST(Pendrake_Graph_3D_Labels, ApartAtTheOpeningViewAndAtEachTurnOfBothGraphs)
{
    User_Session s("graph3d_labels");
    kit::script::Answer_Files(Growing_Peaks(s));
    Menu(res::Cmd_Open_Pattern);
    ASSERT_EQ(pd::Loaded().nperfiles, 5);
    for (int command : {res::Cmd_Graph_3D, res::Cmd_Graph_Surface}) {
        SCOPED_TRACE(command == res::Cmd_Graph_3D ? "Graph 3D" : "Graph 3D Surface");
        Menu(command);
        ASSERT_EQ(pd::Main_Plot().mode.trimmed(), command == res::Cmd_Graph_3D ? "graph3d" : "graph3dsurf");
        ASSERT_EQ(pd::Angles().rotation_3d, 30);
        ASSERT_EQ(pd::Angles().elevation_3d, 22);
        Expect_Texts_Apart("opening view");
        // Turns of 90 pixels left, then right, the eye raised and lowered; each turns in proportion
        // to the window's width (its whole width 180 degrees).
        Pixel_At p{500, 300};
        Pointer(kit::Mouse_Button_Down, p);
        for (int turn = 0; turn < 14; ++turn) {
            const int dx = turn < 6 ? -3 : 3, dy = turn % 4 < 2 ? -2 : 2;
            for (int k = 0; k < 30; ++k) {
                p.x += dx, p.y += dy;
                Pointer(kit::Mouse_Move, p);
            }
            Expect_Texts_Apart("rotation " + std::to_string(pd::Angles().rotation_3d) + ", elevation " +
                               std::to_string(pd::Angles().elevation_3d));
        }
        Pointer(kit::Mouse_Button_Up, p);
        EXPECT_NEAR(pd::Angles().rotation_3d, 30 + 180.0f * (8 - 6) * 90 / static_cast<float>(kit::Window_Width(0)), 1e-3f);
    }
}

// A pattern is counted, never halved: with few patterns (a nice step would fall to 0.5 or 0.2)
// every number of the picture is whole here, for the 2theta and counts axes are whole too.
TEST(Pendrake_Graph_3D_Labels, PatternAxesAreNumberedInWholes)
{
    struct Case {
        int patterns, command;
    };
    for (const Case& c : {Case{2, res::Cmd_Graph_3D}, Case{4, res::Cmd_Graph_3D}, Case{4, res::Cmd_Graph_Surface},
                          Case{4, res::Cmd_Graph_Contour}, Case{5, res::Cmd_Graph_Contour}}) {
        SCOPED_TRACE(std::to_string(c.patterns) + " patterns, command " + std::to_string(c.command));
        User_Session s("graph_wholes");
        kit::script::Answer_Files(Growing_Peaks(s, c.patterns));
        Menu(res::Cmd_Open_Pattern);
        ASSERT_EQ(pd::Loaded().nperfiles, c.patterns);
        const std::size_t boxes = kit::script::Box_Texts().size();
        Menu(c.command);
        ASSERT_EQ(kit::script::Box_Texts().size(), boxes) << kit::script::Box_Texts().back();
        const kit::model::Surface& picture = kit::model::S().bitmaps[pd::Main_Plot().plot_bitmap];
        int numbers = 0;
        for (const kit::model::Draw_Op& op : picture.ops)
            if (op.kind == kit::model::Draw_Op::Kind::Text && !op.text.empty() &&
                op.text.find_first_not_of("-.0123456789") == std::string::npos) {
                ++numbers;
                EXPECT_EQ(op.text.find('.'), std::string::npos) << op.text;
            }
        EXPECT_GE(numbers, 6);
    }
}

// Four patterns: the 3D graph numbers them 1 to 4, as the surface and the contour graph do (the
// numbers below 10 are the pattern axis's: 2theta runs from 20, the counts' ticks from 500).
TEST(Pendrake_Graph_3D_Labels, EveryGraphCountsThePatternsFromOne)
{
    for (int command : {res::Cmd_Graph_3D, res::Cmd_Graph_Surface, res::Cmd_Graph_Contour}) {
        SCOPED_TRACE(command);
        User_Session s("graph_from_one");
        kit::script::Answer_Files(Growing_Peaks(s, 4));
        Menu(res::Cmd_Open_Pattern);
        Menu(command);
        const kit::model::Surface& picture = kit::model::S().bitmaps[pd::Main_Plot().plot_bitmap];
        std::vector<std::string> small;
        for (const kit::model::Draw_Op& op : picture.ops)
            if (op.kind == kit::model::Draw_Op::Kind::Text && !op.text.empty() &&
                op.text.find_first_not_of("-0123456789") == std::string::npos && std::stoi(op.text) < 10)
                small.push_back(op.text);
        EXPECT_EQ(small, (std::vector<std::string>{"1", "2", "3", "4"}));
    }
}

}  // namespace

namespace {

// A 100-pixel drag turns the view by its share of the window: 180 degrees a whole width, 90 a
// whole height; in a window twice as wide the same drag turns half as far.
TEST(Pendrake_Graph_3D_Labels, ADragTurnsInProportionToTheWindow)
{
    User_Session s("graph3d_drag");
    kit::script::Answer_Files(Growing_Peaks(s));
    Menu(res::Cmd_Open_Pattern);
    ASSERT_EQ(pd::Loaded().nperfiles, 5);
    Menu(res::Cmd_Graph_3D);
    for (const int width : {800, 1600}) {
        kit::script::Resize_Window(0, width, 600);
        Pump();
        ASSERT_EQ(kit::Window_Width(0), width);
        Menu(res::Cmd_Graph_3D);  // from the entry angles
        const float rotation = pd::Angles().rotation_3d, elevation = pd::Angles().elevation_3d;
        Pixel_At p{300, 400};
        Pointer(kit::Mouse_Button_Down, p);
        for (int k = 0; k < 10; ++k) {
            p.x += 10, p.y -= 6;
            Pointer(kit::Mouse_Move, p);
        }
        Pointer(kit::Mouse_Button_Up, p);
        EXPECT_NEAR(pd::Angles().rotation_3d - rotation, 180.0f * 100 / static_cast<float>(width), 1e-3f) << width;
        EXPECT_NEAR(pd::Angles().elevation_3d - elevation, 90.0f * 60 / static_cast<float>(kit::Window_Height(0)), 1e-3f) << width;
    }
}

}  // namespace
