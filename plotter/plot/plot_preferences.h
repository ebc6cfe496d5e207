// Every preference of Pendrake's windows and graphs, and the paths of the outside programs it
// starts: the record, its defaults, and the fixed tables the drawing turns stored choices into.
#pragma once

#include <array>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "kit/kit.h"

namespace bremtok::pendrake {

namespace text = halvane::text;

constexpr int RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }
// A stored colour as the kit takes it, 0xRRGGBB.
constexpr int Kit_Colour(int rgb) { return kit::Swap_Red_Blue(rgb); }

struct Line_Pref {
    int Colour = 0;
    int Style = 0;  // -1 none, 0 solid .. 4
    int Pitch = 1;
    int Marker_Colour = 0;
    int Marker = 2;
    int Marker_Size = 5;
    bool Match_Colour = true;
};

struct Text_Pref {
    int Colour = 0;
    int Position = 1;
    int Font = 1;
    int Style = 1;
    int Size = 10;
};

struct Curve_Pref {
    int Colour = 0;
    int Style = 0;
    int Pitch = 1;
    int Marker = 2;
    int Marker_Size = 5;
};

inline constexpr int Profile_Line_Styles = 12;
inline constexpr int Contour_Palette_Size = 20;

struct Plot_Preferences {
    // Main window: start-up values, never reset by Set_Default_Preferences.
    int Win_Width = 800, Win_Height = 500;
    int Win_Background = RGB(130, 200, 130), Win_Foreground = RGB(0, 0, 255);
    bool Win_Option = true;
    // Environment.
    bool Always_Save_Context = false;
    bool Internal_Editor = true;
    text::Fixed_Text<512> Suite_Path;
    text::Fixed_Text<30> Refinement_Exe;
    text::Fixed_Text<200> Text_Editor, Web_Navigator, PDF_Reader, CIF_Viewer, PS_Viewer, Compression_Program;
    text::Fixed_Text<30> Console_Prefix;
    std::array<Line_Pref, Profile_Line_Styles> Profile_Line{};
    // Graph 2D.
    text::Fixed_Text<50> G2D_Title_Single, G2D_Title_Multi;
    int G2D_Background = 0, G2D_Foreground = 0;
    Text_Pref G2D_Title, G2D_Label_X, G2D_Label_Y, G2D_Legend, G2D_Scale_X, G2D_Scale_Y;
    // Profile PRF.
    Curve_Pref Ycalc_Curve, Ydif_Curve;
    int Refl_Colour = 0, Refl_Pitch = 1;
    bool Refl_Live = false;
    int Excl_Colour = 0;
    bool Excl_Show = true, Excl_Match_Foreground = true, Excl_Ignore_Sides = false, Hide_Negative_Y = true;
    // Graph 2D contour.
    text::Fixed_Text<120> Contour_Title;
    int Contour_Background = 0, Contour_Foreground = 0, Contour_Min_Colour = 0, Contour_Max_Colour = 0;
    int Contour_Type = 1, Contour_Levels = 20, Contour_Granularity = 30;
    std::array<int, Contour_Palette_Size> Contour_Palette{};
    // Graph 3D and 3D surface.
    text::Fixed_Text<50> G3D_Title;
    int G3D_Background = 0;
    text::Fixed_Text<50> Surf_Title;
    int Surf_Background = 0, Surf_Lattice = 0, Surf_Min_Colour = 0, Surf_Max_Colour = 0, Surf_Type = 1;
    // Quick View window.
    int QV_Background = 0, QV_Foreground = 0;
    bool QV_Show_Excluded = true;
    int QV_Excluded_Colour = 0;
};
Plot_Preferences& Preferences();

// Every field but the main window's and the program paths back to its default.
void Set_Default_Preferences();
// The program paths and the refinement program from the start-up configuration.
void Set_Start_Up_Preferences();

// A stored choice as the drawing uses it; an index outside its list gives the list's first
// entry (the default).
std::string_view Font_Family(int font);       // "Courier", "Helvetica", "Times", "Symbol"
int Font_Style_Bits(int style);               // 0, 1, 2, 4, 8, 3, 7, 6, 5
char Title_Position_Letter(int position);     // 'N', 'L', 'C', 'R'
std::string_view Y_Label_Code(int position);  // "--", "TV", ... "B9"
int Kit_Marker(int marker);                   // 0, 221 .. 227
// A stored line style (0 solid, 1 dotted, 2 dashed, 3 dot-dash, 4 dot-dot-dash) as the kit's.
int Kit_Line_Style(int style);
// Character width and height, in fractions of the drawable, of a size in thousandths.
float Font_Width_From_Size(int size);
float Font_Height_From_Size(int size);

}  // namespace bremtok::pendrake
