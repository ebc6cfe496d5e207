// The preferences' defaults: every graph setting back to its table, the main window and the
// program paths left as they were, and stored choices outside their lists read as the default.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "contrast.h"
#include "plot_session.h"

namespace {

using namespace pendrake_test;

TEST(Pendrake_Plot_Preferences, DefaultsLeaveMainWindowAndPaths)
{
    Plot_Session s;
    // A reference to the shared preferences, so the checks below see what the reset wrote.
    pd::Plot_Preferences& p = pd::Preferences();
    // The first four settings must survive the reset. Those after them are moved off their
    // defaults, so that getting them back proves they were rewritten.
    p.Win_Width = 1000;
    p.Win_Background = 7;
    p.Text_Editor = "myeditor";
    p.Refinement_Exe = "brk2k_mine";
    p.Profile_Line[3].Colour = 1;
    p.G2D_Title_Multi = "x";
    p.Contour_Palette[19] = 0;
    p.Internal_Editor = false;
    pd::Set_Default_Preferences();
    EXPECT_EQ(p.Win_Width, 1000);
    EXPECT_EQ(p.Win_Background, 7);
    EXPECT_EQ(p.Text_Editor, "myeditor");
    EXPECT_EQ(p.Refinement_Exe, "brk2k_mine");
    // The choice of the internal editor is reset although the path of the external one is kept.
    EXPECT_TRUE(p.Internal_Editor);
    EXPECT_EQ(p.G2D_Title_Multi, "Plot multi file");
    EXPECT_EQ(p.Contour_Palette[19], pd::RGB(223, 0, 0));
    EXPECT_EQ(p.Contour_Palette[0], pd::RGB(0, 0, 191));
    // Six colours serve all the line styles in turn, so style 6 takes the red of style 0 again.
    const int colours[] = {pd::RGB(255, 0, 0),   pd::RGB(0, 0, 255),  pd::RGB(0, 128, 0),
                           pd::RGB(170, 0, 170), pd::RGB(160, 80, 0), pd::RGB(0, 100, 120)};
    for (int i = 0; i < pd::Profile_Line_Styles; ++i) {
        const pd::Line_Pref& l = p.Profile_Line[static_cast<std::size_t>(i)];
        EXPECT_EQ(l.Colour, colours[i % 6]) << i;
        EXPECT_EQ(l.Marker_Colour, l.Colour) << i;
        EXPECT_EQ(l.Style, 0);
        EXPECT_EQ(l.Pitch, 1);
        EXPECT_EQ(l.Marker, 2);
        EXPECT_EQ(l.Marker_Size, 5);
        EXPECT_TRUE(l.Match_Colour);
    }
    EXPECT_EQ(p.G2D_Label_Y.Position, 7);
    EXPECT_EQ(p.G2D_Legend.Position, 3);
    EXPECT_EQ(p.G2D_Title.Colour, pd::RGB(128, 0, 64));
    EXPECT_EQ(p.Ydif_Curve.Colour, pd::RGB(0, 0, 255));
    EXPECT_EQ(p.Refl_Colour, pd::RGB(0, 128, 0));
    EXPECT_TRUE(p.Hide_Negative_Y);
    EXPECT_FALSE(p.Excl_Ignore_Sides);
    EXPECT_EQ(p.Surf_Max_Colour, pd::RGB(255, 255, 0));
    EXPECT_EQ(p.QV_Background, pd::RGB(164, 202, 246));
}

// Each default profile colour reads on the plot's area: a contrast of 3 or more, the guidelines'
// least for graphics (the legend's names on the frame take a readable shade of their own).
TEST(Pendrake_Plot_Preferences, DefaultProfileColoursReadOnThePlotArea)
{
    Plot_Session s;
    pd::Set_Default_Preferences();
    const pd::Plot_Preferences& p = pd::Preferences();
    for (int i = 0; i < pd::Profile_Line_Styles; ++i) {
        const int c = p.Profile_Line[static_cast<std::size_t>(i)].Colour;
        // Both colours go through Kit_Colour first, so the contrast is taken between two values in
        // the same form. G2D_Foreground is the plot's area, in spite of its name.
        EXPECT_GE(Contrast(pd::Kit_Colour(c), pd::Kit_Colour(p.G2D_Foreground)), 3.0) << i;
    }
}

TEST(Pendrake_Plot_Preferences, ChoicesAndOutOfRangeIndexes)
{
    struct Case {
        // Counted from 1, as stored in the preferences. The lists differ in length: 7 is past the
        // fonts and title letters and reads as Courier and N, yet still selects a style, a y label
        // code and a marker. The rows with 0, -3 and 11 are outside all of them and give the same
        // answers as 1.
        int index;
        std::string_view font;
        int bits;
        char letter;
        std::string_view y_code;
        int marker;
    } cases[] = {
        {1, "Courier", 0, 'N', "--", 0},   {2, "Helvetica", 1, 'L', "TV", 221}, {3, "Times", 2, 'C', "TR", 222},
        {4, "Symbol", 4, 'R', "T9", 223},  {7, "Courier", 7, 'N', "C9", 226},   {8, "Courier", 6, 'N', "BV", 227},
        {0, "Courier", 0, 'N', "--", 0},   {-3, "Courier", 0, 'N', "--", 0},     {11, "Courier", 0, 'N', "--", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pd::Font_Family(c.index), c.font) << c.index;
        EXPECT_EQ(pd::Font_Style_Bits(c.index), c.bits) << c.index;
        EXPECT_EQ(pd::Title_Position_Letter(c.index), c.letter) << c.index;
        EXPECT_EQ(pd::Y_Label_Code(c.index), c.y_code) << c.index;
        // In these rows the marker is 219 plus the index from 2 to 8, for example 222 for 3, while
        // 1 means no offset and gives 0.
        EXPECT_EQ(pd::Kit_Marker(c.index), c.marker) << c.index;
    }
    // Sizes are thousandths: 15 gives a width of 0.015, and the height is twice that.
    EXPECT_FLOAT_EQ(pd::Font_Width_From_Size(15), 0.015f);
    EXPECT_FLOAT_EQ(pd::Font_Height_From_Size(15), 0.03f);
}

}  // namespace
