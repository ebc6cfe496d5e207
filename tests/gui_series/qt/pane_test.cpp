// wbrk2k's output pane on real widgets (the offscreen platform), opened by the program's own
// call: listing lines, the banner and a full 132-column line among them, stand unwrapped in a
// fixed-pitch font, with a horizontal scroll bar to reach their ends.
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/script.h"
#include "kit_session.h"
#include "refinement/engine/job/messages.h"
#include "refinement/gui/gui_state.h"
#include "refinement/gui/main_program.h"

namespace {

using bremtok::gui::GUI;

TEST(Qt_Output_Pane, ListingLinesStandUnwrappedInAFixedFont)
{
    kit_tests::Start_Kit();
    bremtok::gui::GUI_State& state = GUI();
    state.message_unit = bremtok::gui::Pane_Unit;
    bremtok::gui::Open_Main_Window(state);
    for (const std::string& line : bremtok::gui::GUI_Banner_Lines(state)) bremtok::engine::Write_Message(line);
    std::string ruler;
    while (ruler.size() < 128) ruler += std::to_string(ruler.size() / 10 % 10) + "123456789";
    ruler.resize(128);
    bremtok::engine::Write_Message(ruler);  // " => " and the ruler: 132 columns
    const std::string text = kit::Edit_Text(state.output_pane);
    ASSERT_NE(text.find(" => " + ruler + "\r\n"), std::string::npos) << text;

    const kit::script::Editor_View view = kit::script::Look_At_Editor(state.output_pane);
    EXPECT_EQ(view.lines, 8);  // the banner's seven lines with text and the ruler
    EXPECT_EQ(view.visual_lines, view.lines);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_GT(view.horizontal_range, 0);
    kit::script::Reset();
}

}  // namespace
