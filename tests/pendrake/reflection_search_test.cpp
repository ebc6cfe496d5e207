// The reflections under the pointer: over brk2k's PbSO4 profile file those within 2 % of the
// window in the tick band and none above it, at most 28; the unchanged-list rule; the red ticks,
// the magenta markers and the label box on the window, gone when the bitmap is put back; the
// clipboard window's blocks from two clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "labelled_prf.h"
#include "mouse_pixels.h"
#include "plot_session.h"
#include "plotter/core/prf_reader.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_mouse.h"
#include "plotter/plot/reflection_search.h"
#include "plotter/tools/hkl_generator.h"
#include "resources/pendrake/hkl_dialogs.h"

namespace {

using namespace pendrake_test;
using Kind = kit::model::Draw_Op::Kind;
namespace res = bremtok::resources::pendrake;

// Sets the window's size, clears the states a search or click leaves behind and switches the live
// search on, so a test does not start with the list an earlier one found.
struct Search_Session : Plot_Session {
    Search_Session()
    {
        // The resize is settled before the states are cleared, so nothing it sets off can leave
        // marks in them.
        kit::script::Resize_Window(0, Width, Height);
        kit::script::Settle();
        pd::Mouse_State() = pd::Plot_Mouse_State{};
        pd::Searches() = pd::Reflection_Searches{};
        pd::HKLGen() = pd::HKLGen_Settings{};
        pd::HKLGen_List().clear();
        pd::Preferences().Refl_Live = true;
        pd::Start_Config().Line_End = "\r\n";  // as the start-up configures it on every system
    }
};

// An ASSERT in a helper leaves just the helper: after a failed load the calling test still runs
// on.
void Load_PbSO4()
{
    pd::Loaded_Profiles& l = pd::Loaded();
    bool failed = false;
    std::string message(500, ' ');
    pd::Read_Prf_File(std::string(BREMTOK_FIXTURES) + "/prf/pbso4_prf3.prf", l.Profiles[0], l.Profile_Infos[0], failed,
                      message);
    ASSERT_FALSE(failed) << message;
    l.nperfiles = 1;
    // The titles are set before the plot is remade, so that the new plot is drawn with them.
    pd::Set_Axis_Titles(l.Profiles[0].Scattering_Variable.trimmed());
    pd::Plot_ReMake();
    ASSERT_TRUE(pd::Main_Plot().PRF_loaded);
}

// One phase of reflections at the given positions on a line of 0..100.
void Load_Small_Prf(const std::vector<float>& positions)
{
    pd::Diffraction_Pattern_Type p;
    pd::Profile_Info info;
    Labelled_Prf(p, info, 0, 100, 100, positions);
    Load(p, info);
    pd::Set_Axis_Titles("2theta");
    pd::Plot_ReMake();
}

// Halfway between the top of the first phase's ticks and the bottom of the last phase's, measured
// from dif_base. At least one phase must be loaded, or the index of the last one falls outside the
// array.
float Band_Y()
{
    const pd::Main_Plot_Type& m = pd::Main_Plot();
    return m.dif_base + 0.5f * (m.tick_top[0] + m.tick_bot[static_cast<std::size_t>(m.nphases_prf - 1)]);
}

// The list has a fixed size and just its first nfound entries count, so the rest is cut off before
// comparing.
std::vector<int> Found(const pd::Found_Reflections& f) { return {f.found.begin(), f.found.begin() + f.nfound}; }

TEST(Pendrake_Reflection_Search, PbSO4ReflectionsWithinTwoPercentInTheTickBandOnly)
{
    Search_Session s;
    Load_PbSO4();
    const pd::Profile_Info& info = pd::Loaded().Profile_Infos[0];
    pd::Main_Plot_Type& m = pd::Main_Plot();
    struct Case {
        float xmin, xmax, x;
        bool above_band;
        int expected;  // -1: at least one
    };
    const Case cases[] = {
        {20.5f, 21.5f, 20.85f, false, 1},  // zoomed to 1 degree: within 0.02, 0.04 from its Kalpha1 mate
        {20.5f, 21.5f, 20.85f, true, 0},   // the same place above the band
        {20.0f, 22.0f, 20.836f, false, 2}, // 2 degrees: both lines of 011
        {10.0f, 45.0f, 23.977f, false, 4}, // 35 degrees: both lines of 111 and of 201
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        m.xmin_win = c.xmin, m.xmax_win = c.xmax;
        // 2 % of the window's width. The two lines of 011 lie at 20.8099 and 20.8622: over 1
        // degree the tolerance is 0.02, so from 20.85 the second is found, 0.012 away, and the
        // first is not, 0.040 away. Over 2 degrees it is 0.04, and from 20.836 both are 0.026
        // away.
        const float t = 0.02f * (c.xmax - c.xmin);
        const float y = c.above_band ? m.dif_base + m.tick_top[0] + 1.0f : Band_Y();
        // Without this the list of the case before would be remembered, and a list that starts it
        // would not ask for drawing.
        pd::Searches() = pd::Reflection_Searches{};
        bool draw = false, erase = false;
        int n = 0;
        pd::Found_List found{};
        pd::Search_PRF_Refl(c.x, y, draw, erase, n, found);
        std::vector<int> expected;
        // The expected list is worked out directly from the positions, with the same strict limit,
        // in the order of the numbers and cut at 28.
        for (int j = 1; j <= info.Num_Refl && !c.above_band; ++j)
            if (std::abs(info.Refl_Pos(j) - c.x) < t && expected.size() < 28) expected.push_back(j);
        EXPECT_EQ(std::vector<int>(found.begin(), found.begin() + n), expected);
        if (c.expected >= 0) EXPECT_EQ(n, c.expected);
        else EXPECT_GE(n, 1);
        EXPECT_EQ(draw, n >= 1);
    }
}

TEST(Pendrake_Reflection_Search, AtMost28FirstByIndex)
{
    Search_Session s;
    std::vector<float> positions;
    // The positions run from 50.05 to 52.00, all within the tolerance of 2 around 51, so the limit
    // of 28 alone decides. The list keeps numbers 1 to 28, although number 20 is the nearest.
    for (int j = 1; j <= 40; ++j) positions.push_back(50.0f + 0.05f * static_cast<float>(j));
    Load_Small_Prf(positions);
    pd::Found_Reflections f;
    pd::Search_PRF_Refl(51.0f, Band_Y(), f.draw_labels, f.erase_labels, f.nfound, f.found);
    ASSERT_EQ(f.nfound, 28);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(f.found[static_cast<std::size_t>(i)], i + 1);
}

TEST(Pendrake_Reflection_Search, AListThatStartsTheLastOneIsKept)
{
    Search_Session s;
    Load_Small_Prf({10, 20, 30, 40, 50, 51, 52, 70});
    struct Move {
        float x;
        std::vector<int> found;
        bool draw, erase;
    };
    // Tolerance 2 over the window 0..100.
    const Move moves[] = {
        {51.0f, {5, 6, 7}, true, false},
        {49.5f, {5, 6}, false, false},
        {52.5f, {6, 7}, true, false},
        {60.0f, {}, false, true},
        {61.0f, {}, false, false},
        {70.5f, {8}, true, false},
    };
    // The rows depend on their order, as the search remembers its last list. From 49.5 the
    // reflections at 50 and 51 are found, which start the list 5, 6, 7, so nothing is redrawn. The
    // list 6, 7 does not start it and is drawn anew. At 60 the labels are erased, and at 61 there
    // is nothing left to erase.
    for (const Move& mv : moves) {
        SCOPED_TRACE(mv.x);
        // New for each move, so what carries over from one move to the next lies in pd::Searches()
        // and not here.
        pd::Found_Reflections f;
        pd::Search_PRF_Refl(mv.x, Band_Y(), f.draw_labels, f.erase_labels, f.nfound, f.found);
        EXPECT_EQ(Found(f), mv.found);
        EXPECT_EQ(f.draw_labels, mv.draw);
        EXPECT_EQ(f.erase_labels, mv.erase);
    }
}

TEST(Pendrake_Reflection_Search, RedTicksAndTheLabelBoxUntilTheBitmapIsBack)
{
    Search_Session s;
    Load_Small_Prf({10, 50, 51, 52});
    const pd::Main_Plot_Type& m = pd::Main_Plot();
    // Within 2 of the pointer lie 50, 51 and 52; the reflection at 10 must get no red tick.
    Mouse(kit::Mouse_Move, Px(51.0f), Py(Band_Y()));
    const auto red = Lines(Window_Ops(), Shown(255, 0, 0));
    ASSERT_EQ(red.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(red[i]->x1, 50.0f + static_cast<float>(i));
        EXPECT_FLOAT_EQ(red[i]->y1, m.dif_base + m.tick_bot[0]);
        EXPECT_FLOAT_EQ(red[i]->y2, m.dif_base + m.tick_top[0]);
        EXPECT_EQ(red[i]->width, 3.0f);
    }
    const kit::model::Draw_Op* box = nullptr;
    // The loop runs to the end, so the last matching rectangle counts. The pointer refers into the
    // window's list of operations and is used before the next mouse move changes that list.
    for (const auto& op : Window_Ops())
        if (op.kind == Kind::Rectangle && op.fill == kit::Fill_Solid && op.colour == Shown(220, 220, 220)) box = &op;
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(std::abs(box->x2 - box->x1), 180.0f, 1e-3);  // 30 characters of 6 units
    EXPECT_NEAR(std::abs(box->y2 - box->y1), 60.0f, 1e-3);   // three lines of 20
    std::vector<std::pair<std::string, float>> texts;
    // Starts at the box, so just the texts drawn after it are collected and the plot's own titles
    // stay out.
    for (const auto* op = box; op != Window_Ops().data() + Window_Ops().size(); ++op)
        if (op->kind == Kind::Text) texts.emplace_back(op->text, op->y1);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], (std::pair<std::string, float>{" (  2  0  0)", 0.5f}));  // the first found stands lowest
    EXPECT_EQ(texts[2], (std::pair<std::string, float>{" (  4  0  0)", 2.5f}));
    // Nothing found: the bitmap back, the marks gone.
    Mouse(kit::Mouse_Move, Px(80.0f), Py(Band_Y()));
    EXPECT_TRUE(Lines(Window_Ops(), Shown(255, 0, 0)).empty());
    EXPECT_FALSE(pd::Searches().prf_labels.labels_shown);
}

TEST(Pendrake_Reflection_Search, GeneratorMarkersBelowTheirTopOnly)
{
    Search_Session s;
    Load_Small_Prf({10});
    pd::HKLGen().hkl_window_open = true;
    // The list is filled directly, without running the generator: position, height of the marker's
    // top, label.
    pd::HKLGen_List() = {{30.0f, 100.0f, " 1 0 0"}, {30.5f, 200.0f, " 1 1 0"}, {60.0f, 300.0f, " 1 1 1"}};
    const pd::Main_Plot_Type& m = pd::Main_Plot();
    struct Case {
        float x, y;
        std::vector<int> found;
    };
    // A marker is found when it is near enough and its top is above the pointer. At height 150 the
    // first, which ends at 100, drops out and the second, up to 200, remains; at 250 neither is
    // left.
    const Case cases[] = {{30.2f, 50.0f, {1, 2}}, {30.2f, 150.0f, {2}}, {30.2f, 250.0f, {}}, {45.0f, 50.0f, {}}};
    for (const Case& c : cases) {
        pd::Found_Reflections f;
        pd::Search_HKLGen_Refl(c.x, c.y, f.draw_labels, f.erase_labels, f.nfound, f.found);
        EXPECT_EQ(Found(f), c.found) << c.x << " " << c.y;
    }
    // Cleared so that the mouse move has to find and draw the markers itself, whatever the direct
    // searches left behind.
    pd::Searches() = pd::Reflection_Searches{};
    // The mode is changed before the move, so that the pointer looks for the generator's markers
    // and not for the profile's ticks.
    pd::Main_Plot().mode = "calculation";
    Mouse(kit::Mouse_Move, Px(30.2f), Py(50.0f));
    const auto magenta = Lines(Window_Ops(), Shown(255, 0, 255));
    ASSERT_EQ(magenta.size(), 2u);
    EXPECT_FLOAT_EQ(magenta[1]->x1, 30.5f);
    // A marker is drawn from the bottom of the window up to its own top, here 200.
    EXPECT_FLOAT_EQ(magenta[1]->y1, m.ymin_win);
    EXPECT_FLOAT_EQ(magenta[1]->y2, 200.0f);
    // A box of 12 characters, two lines.
    int boxes = 0;
    // The boxes are counted because a second one, left over or drawn twice, would pass the size
    // checks too.
    for (const auto& op : Window_Ops())
        if (op.kind == Kind::Rectangle && op.colour == Shown(220, 220, 220)) {
            ++boxes;
            // 12 characters of 6 units are 72 wide, and two lines of 20 are 40 high.
            EXPECT_NEAR(std::abs(op.x2 - op.x1), 72.0f, 1e-3);
            EXPECT_NEAR(std::abs(op.y2 - op.y1), 40.0f, 1e-3);
        }
    EXPECT_EQ(boxes, 1);
}

TEST(Pendrake_Reflection_Search, TwoClicksStackTwoBlocksInTheClipboard)
{
    Search_Session s;
    Load_PbSO4();
    pd::Main_Plot_Type& m = pd::Main_Plot();
    // The window and drawn limits are changed together, before the pixels are worked out from
    // them. Over 2 degrees the tolerance of 0.04 takes in both lines of 011.
    m.xmin_win = m.xmin_drawn = 20.0f, m.xmax_win = m.xmax_drawn = 22.0f;
    const int px = Px(20.836f), py = Py(Band_Y());
    Mouse(kit::Mouse_Move, px, py);
    // The move comes before the clicks, since the block lists the reflections found under the
    // pointer.
    ASSERT_GE(pd::Searches().prf_found.nfound, 1);
    for (int click = 0; click < 2; ++click) {
        Mouse(kit::Mouse_Button_Down, px, py);
        Mouse(kit::Mouse_Button_Up, px, py);
    }
    ASSERT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_Clipboard));
    // The dialog is made the current one first, as WDialogGetString reads from the current dialog.
    kit::WDialogSelect(res::Dialog_Clipboard);
    std::string text;
    kit::WDialogGetString(res::Clipboard_Text, text);
    // The last found first, each position F10.4, the label trimmed, the newest block on top.
    const std::string block = "   2)    20.8622 (  0  1  1) ph: 1  Lambda:  2\r\n"
                              "   1)    20.8099 (  0  1  1) ph: 1  Lambda:  1\r\n---------\r\n";
    EXPECT_EQ(text, block + block);
    // Its columns keep their places: a fixed font, no line wrapped.
    const kit::script::Editor_View view = kit::script::Look_At_Field(res::Dialog_Clipboard, res::Clipboard_Text);
    EXPECT_TRUE(view.fixed_pitch);
    // Two blocks of three lines; the line end after the last rule does not count as a seventh.
    EXPECT_EQ(view.lines, 6);
    EXPECT_EQ(view.visual_lines, view.lines);
    pd::Clipboard_Message(kit::Push_Button, kit::Message{res::Dialog_Clipboard, res::Clipboard_Clear});
    kit::WDialogGetString(res::Clipboard_Text, text);
    // A cleared field holds one blank and not an empty text.
    EXPECT_EQ(text, " ");
    // Closing must both unload the dialog and reset the flag that says it is open.
    pd::Clipboard_Message(kit::Close_Request, kit::Message{res::Dialog_Clipboard});
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Clipboard));
    EXPECT_FALSE(pd::Clipboard_Open());
}

TEST(Pendrake_Reflection_Search, ABlockIsCutAt2000Characters)
{
    Search_Session s;
    // With the 28 at one position the list is as long as it can get.
    std::vector<float> positions(28, 50.0f);
    Load_Small_Prf(positions);
    pd::Profile_Info& info = pd::Loaded().Profile_Infos[0];
    pd::Found_List found{};
    for (int j = 1; j <= 28; ++j) {
        // The bar at the end keeps the label at 80 characters if trailing blanks are trimmed. The
        // 28 lines come to at least 2716 characters, well over the limit.
        info.Refl_Label(j) = std::string(79, 'h') + "|";  // 28 lines of 97 characters
        // The list holds the reflections' numbers, which start at 1, in places that start at 0.
        found[static_cast<std::size_t>(j - 1)] = j;
    }
    pd::Show_Reflection_List(28, found);
    kit::WDialogSelect(res::Dialog_Clipboard);
    std::string text;
    kit::WDialogGetString(res::Clipboard_Text, text);
    const std::size_t rule = text.find("---------");
    ASSERT_NE(rule, std::string::npos);
    // The rule follows right after 2000 characters, so the cut falls inside the twenty-first line
    // and the reflections found first are lost.
    EXPECT_EQ(rule, 2000u);
    EXPECT_EQ(text.substr(0, 5), "  28)");  // the last found on top
}

}  // namespace
