// The preferences record, its defaults and the option tables of its choices.
#include "plotter/plot/plot_preferences.h"

#include "plotter/core/start_config.h"

namespace bremtok::pendrake {

// Keeps the single preferences record, fills it in two separate parts and turns stored choice
// numbers into the values drawing needs. The defaults routine and the start-up routine write
// different fields of the same static record, so they may run in either order and a reset to
// defaults leaves the window size and program paths alone. The lookup functions depend only on
// their argument and the constant tables, never on the record.
Plot_Preferences& Preferences()
{
    static Plot_Preferences p;
    return p;
}

namespace {

// Stored choices count from 1, so index 3 in Fonts reads slot 2, "Times". The range test comes
// before the subtraction, so 0, a negative number or 5 gives "Courier" instead of reading outside
// the table.
template <typename T, std::size_t N>
T Entry(const std::array<T, N>& table, int index)
{
    return index >= 1 && index <= static_cast<int>(N) ? table[static_cast<std::size_t>(index - 1)] : table[0];
}

constexpr std::array<std::string_view, 4> Fonts = {"Courier", "Helvetica", "Times", "Symbol"};
// The place in the list is the stored style number, so reordering entries changes what existing
// choices mean. The later entries combine bits: style 6 gives 3, which is 1 and 2 together.
constexpr std::array<int, 9> Style_Bits = {0, 1, 2, 4, 8, 3, 7, 6, 5};
constexpr std::array<char, 4> Title_Letters = {'N', 'L', 'C', 'R'};
constexpr std::array<std::string_view, 10> Y_Codes = {"--", "TV", "TR", "T9", "CV", "CR", "C9", "BV", "BR", "B9"};
constexpr std::array<int, 8> Markers = {0, 221, 222, 223, 224, 225, 226, 227};

// Dark enough to read on the plot's light area (yellow, green and cyan are not); the legend's
// names on the frame take a readable shade of their own.
constexpr std::array<int, 6> Line_Colours = {RGB(255, 0, 0),   RGB(0, 0, 255),   RGB(0, 128, 0),
                                             RGB(170, 0, 170), RGB(160, 80, 0),  RGB(0, 100, 120)};

// A list shorter than Contour_Palette_Size would still compile, with the remaining entries 0,
// which is black.
constexpr std::array<int, Contour_Palette_Size> Palette = {
    RGB(0, 0, 191),     RGB(0, 0, 251),    RGB(23, 23, 255),   RGB(62, 62, 255),   RGB(31, 131, 184),
    RGB(78, 176, 214),  RGB(128, 128, 255), RGB(3, 222, 222),  RGB(103, 254, 213), RGB(10, 245, 169),
    RGB(10, 245, 128),  RGB(16, 248, 33),  RGB(135, 222, 18),  RGB(199, 247, 53),  RGB(234, 234, 0),
    RGB(255, 255, 0),   RGB(255, 62, 62),  RGB(255, 60, 60),   RGB(255, 0, 0),     RGB(223, 0, 0)};

}  // namespace

std::string_view Font_Family(int font) { return Entry(Fonts, font); }
int Font_Style_Bits(int style) { return Entry(Style_Bits, style); }
char Title_Position_Letter(int position) { return Entry(Title_Letters, position); }
std::string_view Y_Label_Code(int position) { return Entry(Y_Codes, position); }
int Kit_Marker(int marker) { return Entry(Markers, marker); }

// Styles count from 0 here, so they cannot go through Entry. A style of -1 (none) also comes out
// as solid, so the difference is lost after this call.
int Kit_Line_Style(int style)
{
    switch (style) {
    case 1: return kit::Line_Dotted;
    case 2: return kit::Line_Dashed;
    case 3: return kit::Line_Dash_Dot;
    case 4: return kit::Line_Dash_Dot_Dot;
    default: return kit::Line_Solid;
    }
}
float Font_Width_From_Size(int size) { return static_cast<float>(size) / 1000.0f; }
// Twice the width: size 15 gives 0.03 high and 0.015 wide.
float Font_Height_From_Size(int size) { return 2.0f * static_cast<float>(size) / 1000.0f; }

// Fields are assigned one by one, so a new preference keeps its old value on a reset unless it is
// added here.
void Set_Default_Preferences()
{
    Plot_Preferences& p = Preferences();
    p.Always_Save_Context = false;
    p.Internal_Editor = true;
    for (std::size_t i = 0; i < p.Profile_Line.size(); ++i) {
        // Twelve lines share six colours, so the seventh (i = 6) is red again, like the first.
        const int colour = Line_Colours[i % Line_Colours.size()];
        p.Profile_Line[i] = Line_Pref{colour, 0, 1, colour, 2, 5, true};
    }
    p.G2D_Title_Single = "";
    p.G2D_Title_Multi = "Plot multi file";
    p.G2D_Background = RGB(150, 200, 150);
    p.G2D_Foreground = RGB(235, 235, 235);
    // Values follow the field order of Text_Pref: position 3 is 'C', font 1 Courier, style 1 no
    // style bits, size 20.
    p.G2D_Title = {RGB(128, 0, 64), 3, 1, 1, 20};
    p.G2D_Label_X = {RGB(0, 64, 128), 3, 1, 1, 15};
    // Position 7 is looked up in the Y codes, where it means "C9".
    p.G2D_Label_Y = {RGB(0, 64, 128), 7, 1, 1, 15};
    p.G2D_Legend = {0, 3, 1, 1, 10};
    p.G2D_Scale_X = {RGB(0, 0, 0), 0, 1, 1, 12};
    p.G2D_Scale_Y = p.G2D_Scale_X;
    p.Ycalc_Curve = {RGB(0, 0, 0), 0, 1, 2, 5};
    p.Ydif_Curve = {RGB(0, 0, 255), 0, 1, 2, 5};
    p.Refl_Colour = RGB(0, 128, 0);
    p.Refl_Pitch = 1;
    p.Refl_Live = false;
    p.Excl_Colour = RGB(192, 192, 192);
    p.Excl_Show = true;
    p.Excl_Match_Foreground = true;
    p.Excl_Ignore_Sides = false;
    p.Hide_Negative_Y = true;
    p.Contour_Title = "Plot 2D contour multi file";
    p.Contour_Background = RGB(214, 214, 214);
    p.Contour_Foreground = RGB(255, 255, 202);
    p.Contour_Min_Colour = RGB(50, 50, 235);
    p.Contour_Max_Colour = RGB(235, 50, 50);
    p.Contour_Type = 1;
    p.Contour_Levels = 20;
    p.Contour_Granularity = 30;
    p.Contour_Palette = Palette;
    p.G3D_Title = "Plot 3D multi file";
    p.G3D_Background = RGB(220, 200, 253);
    p.Surf_Title = "Plot 3D surface multi file";
    p.Surf_Background = RGB(193, 193, 132);
    p.Surf_Lattice = RGB(198, 255, 198);
    p.Surf_Min_Colour = RGB(128, 0, 0);
    p.Surf_Max_Colour = RGB(255, 255, 0);
    p.Surf_Type = 1;
    p.QV_Background = RGB(164, 202, 246);
    p.QV_Foreground = RGB(255, 255, 255);
    p.QV_Show_Excluded = true;
    p.QV_Excluded_Colour = RGB(192, 192, 192);
}

// Win_Background, Win_Foreground and Win_Option are set neither here nor by the defaults, so they
// keep their initial values from the record until other code writes them.
void Set_Start_Up_Preferences()
{
    const Start_Config_Type& c = Start_Config();
    Plot_Preferences& p = Preferences();
    p.Win_Width = c.Window_Width;
    p.Win_Height = c.Window_Height;
    p.Suite_Path = c.Suite_Directory;
    p.Refinement_Exe = c.Refinement_GUI;
    p.Text_Editor = c.Editor;
    p.Web_Navigator = c.Browser;
    p.PDF_Reader = c.PDF_Reader;
    p.CIF_Viewer = c.CIF_Viewer;
    p.PS_Viewer = c.PS_Viewer;
    p.Compression_Program = c.Compression;
    p.Console_Prefix = c.Prefix;
}

}  // namespace bremtok::pendrake
