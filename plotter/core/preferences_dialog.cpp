// The preferences dialog edits a working copy: colours, line styles and the contour and surface
// choices live there until Apply, every other field is read from its control at Apply.
#include "plotter/core/preferences_dialog.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/preferences_file.h"
#include "plotter/core/profiles.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_state.h"
#include "plotter/plot/quick_view.h"
#include "resources/pendrake/preferences_dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;
namespace boxes = halvane::message_boxes;
using Prefs = Plot_Preferences;

namespace {

// One static copy, built on first use, is shared by each function here and by Working_Preferences.
// Put_Preference_Fields overwrites it from Preferences() and Apply writes it back whole, so edits
// made in between touch only this copy, apart from the two environment check boxes that
// Preferences_Field_Changed also writes straight through.
Prefs& Work()
{
    static Prefs w;
    return w;
}

using Options = std::vector<std::string>;
// The order of entries is part of the stored value: menus count from 1 and a row's Style is the
// entry less 2, so "-None-" is -1 and "Solid" is 0. Inserting or reordering entries would change
// the meaning of saved styles.
const Options Line_Styles = {"-None-", "Solid", "Dotted", "Dashed", "DotDash", "DotDotDash"};
// Without "-None-" the offset is 1 instead of 2: "Solid" is entry 1 and Style 0, so both lists
// give the same number to the same line style.
const Options Curve_Styles = {"Solid", "Dotted", "Dashed", "DotDash", "DotDotDash"};
const Options Pitches = {"1", "2", "3", "4", "5"};
const Options Markers = {"-none-", "circle", "custom1", "custom2", "custom3", "custom4", "custom5", "custom6"};
const Options Fonts = {"Courier", "Helvetica/Arial", "Times Roman", "Symbol"};
const Options Styles = {"Normal", "Bold", "Italic", "Underline", "Opaque", "B+I", "B+I+U", "I+U", "B+U"};
const Options Positions = {"-none-", "Left", "Centre", "Right"};
const Options Y_Positions = {"-none-", "Top/Vert", "Top/Rot-", "Top/Rot+", "Cent/Vert", "Cent/Rot-", "Cent/Rot+",
                             "Bott/Vert", "Bott/Rot-", "Bott/Rot+"};
const Options Legends = {"No leyend", "In left", "In right", "Out right"};
const Options Formats = {"Standard"};
const Options Contour_Types = {"Line base - fine", "Line base - gross", "Fill base - granulated", "Fill base - smooth",
                               "Fill custom - granulated"};
const Options Surface_Types = {"Graduated contouring, smooth shading", "Uniform colour", "Graduated colour", "Variable"};
// Entry k stands for 4 * k levels, which lets the code convert by dividing or multiplying by 4.
const Options Levels = {"4", "8", "12", "16", "20"};

// Putting a neutral entry in front moves each of the others down by one; the handler of the "all
// rows" menus subtracts that extra 1 again.
Options With_First(std::string_view first, const Options& rest)
{
    Options o{std::string(first)};
    o.insert(o.end(), rest.begin(), rest.end());
    return o;
}

// A colour button, its swatch and the working field it sets.
struct Colour_Control {
    // The page must be the one that holds the swatch, because Paint_Page selects that page before
    // painting by number.
    int page, button, swatch;
    // Returns a reference into the record it is given, so Choose_Colour can change the working
    // copy in place through the table.
    int& (*field)(Prefs&);
};
// A new colour needs only a row here: Paint_Page then paints its swatch and Preferences_Button
// then serves its button. The colours of the profile rows and of the contour palette are handled
// apart, by index.
constexpr Colour_Control Colours[] = {
    {res::Page_Graph_2D, 1059, 1057, [](Prefs& p) -> int& { return p.G2D_Background; }},
    {res::Page_Graph_2D, 1060, 1058, [](Prefs& p) -> int& { return p.G2D_Foreground; }},
    {res::Page_Graph_2D, 1078, 1077, [](Prefs& p) -> int& { return p.G2D_Title.Colour; }},
    {res::Page_Graph_2D, 1084, 1083, [](Prefs& p) -> int& { return p.G2D_Label_X.Colour; }},
    {res::Page_Graph_2D, 1090, 1292, [](Prefs& p) -> int& { return p.G2D_Label_Y.Colour; }},
    {res::Page_Graph_2D, 1096, 1095, [](Prefs& p) -> int& { return p.G2D_Scale_X.Colour; }},
    {res::Page_Graph_2D, 1102, 1101, [](Prefs& p) -> int& { return p.G2D_Scale_Y.Colour; }},
    {res::Page_Graph_3D, 1074, 1073, [](Prefs& p) -> int& { return p.G3D_Background; }},
    {res::Page_Quick_View, 1071, 1069, [](Prefs& p) -> int& { return p.QV_Background; }},
    {res::Page_Quick_View, 1072, 1070, [](Prefs& p) -> int& { return p.QV_Foreground; }},
    {res::Page_Surface, 1065, 1061, [](Prefs& p) -> int& { return p.Surf_Background; }},
    {res::Page_Surface, 1066, 1062, [](Prefs& p) -> int& { return p.Surf_Lattice; }},
    {res::Page_Surface, 1067, 1063, [](Prefs& p) -> int& { return p.Surf_Min_Colour; }},
    {res::Page_Surface, 1068, 1064, [](Prefs& p) -> int& { return p.Surf_Max_Colour; }},
    {res::Page_Prf, 1255, 1251, [](Prefs& p) -> int& { return p.Ycalc_Curve.Colour; }},
    {res::Page_Prf, 1254, 1250, [](Prefs& p) -> int& { return p.Ydif_Curve.Colour; }},
    {res::Page_Prf, 1256, 1252, [](Prefs& p) -> int& { return p.Refl_Colour; }},
    {res::Page_Prf, 1398, 1399, [](Prefs& p) -> int& { return p.Excl_Colour; }},
    {res::Page_Contour, 1277, 1273, [](Prefs& p) -> int& { return p.Contour_Background; }},
    {res::Page_Contour, 1278, 1274, [](Prefs& p) -> int& { return p.Contour_Foreground; }},
    {res::Page_Contour, 1279, 1275, [](Prefs& p) -> int& { return p.Contour_Min_Colour; }},
    {res::Page_Contour, 1280, 1276, [](Prefs& p) -> int& { return p.Contour_Max_Colour; }},
};

// A text setting's lists and size spin (0: none).
struct Text_Control {
    int position, font, style, size, low, high;
    // Null for the two scale texts, which have no position menu; both filling and reading test
    // this pointer before they use the position number.
    const Options* positions;
    Text_Pref& (*field)(Prefs&);
};
const Text_Control Texts[] = {
    {1080, 1079, 1081, 1088, 10, 60, &Positions, [](Prefs& p) -> Text_Pref& { return p.G2D_Title; }},
    {1085, 1086, 1087, 1296, 1, 40, &Positions, [](Prefs& p) -> Text_Pref& { return p.G2D_Label_X; }},
    {1091, 1092, 1093, 1298, 1, 40, &Y_Positions, [](Prefs& p) -> Text_Pref& { return p.G2D_Label_Y; }},
    {1302, 1303, 1295, 1297, 1, 30, &Legends, [](Prefs& p) -> Text_Pref& { return p.G2D_Legend; }},
    {0, 1294, 1099, 1100, 1, 30, nullptr, [](Prefs& p) -> Text_Pref& { return p.G2D_Scale_X; }},
    {0, 1104, 1105, 1304, 1, 30, nullptr, [](Prefs& p) -> Text_Pref& { return p.G2D_Scale_Y; }},
};

// The texts of the environment page and the fields they edit.
struct Text_Field {
    int edit;
    std::string& (*field)(Prefs&);
};
// Put_Preference_Fields fills these edits and Apply reads each of them back, so what the user
// types directly is taken as well as what a chooser puts there.
const Text_Field Environment[] = {
    {1232, [](Prefs& p) -> std::string& { return p.Suite_Path.value; }},
    {1563, [](Prefs& p) -> std::string& { return p.Refinement_Exe.value; }},
    {1233, [](Prefs& p) -> std::string& { return p.Text_Editor.value; }},
    {1234, [](Prefs& p) -> std::string& { return p.Web_Navigator.value; }},
    {1387, [](Prefs& p) -> std::string& { return p.PDF_Reader.value; }},
    {1389, [](Prefs& p) -> std::string& { return p.CIF_Viewer.value; }},
    {1391, [](Prefs& p) -> std::string& { return p.PS_Viewer.value; }},
    {1645, [](Prefs& p) -> std::string& { return p.Compression_Program.value; }},
    {1576, [](Prefs& p) -> std::string& { return p.Console_Prefix.value; }},
};

// The choosers of the environment page: button, its edit, title, directory or file.
struct Chooser {
    // The edit number must also occur in Environment, since Choose_Path looks there for the field
    // to fill.
    int button, edit;
    const char* title;
    bool directory;
};
constexpr Chooser Choosers[] = {
    {1237, 1232, "Select Bremtok Directory", true},       {1564, 1563, "Select Bremtok Executable file", false},
    {1238, 1233, "Select text editor program", false},    {1239, 1234, "Select web navigator program", false},
    {1388, 1387, "Select PDF reader program", false},     {1390, 1389, "Select CIF viewer program", false},
    {1392, 1391, "Select PS viewer program", false},      {1646, 1645, "Select Compression program", false},
};

// Each preset holds as many colours as the level count in its name; Preferences_Button picks one
// by the working Contour_Levels.
constexpr int Palette_4[] = {RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0)};
constexpr int Palette_8[] = {RGB(255, 255, 192), RGB(255, 255, 0), RGB(192, 255, 0), RGB(0, 255, 0),
                             RGB(0, 128, 128),   RGB(0, 0, 255),   RGB(128, 0, 128), RGB(255, 0, 0)};
constexpr int Palette_12[] = {RGB(255, 255, 255), RGB(255, 255, 162), RGB(255, 255, 0), RGB(212, 255, 0),
                              RGB(150, 255, 0),   RGB(0, 255, 0),     RGB(0, 192, 64),  RGB(0, 128, 128),
                              RGB(0, 0, 255),     RGB(64, 0, 192),    RGB(128, 0, 128), RGB(255, 0, 0)};
constexpr int Palette_16[] = {RGB(255, 255, 255), RGB(255, 255, 162), RGB(255, 255, 0), RGB(212, 255, 0),
                              RGB(150, 255, 0),   RGB(0, 255, 0),     RGB(0, 192, 64),  RGB(0, 128, 128),
                              RGB(200, 193, 255), RGB(0, 169, 255),   RGB(0, 0, 255),   RGB(100, 0, 115),
                              RGB(170, 0, 153),   RGB(255, 0, 137),   RGB(100, 0, 115), RGB(255, 0, 0)};
// Completes the 20-level preset: the first 14 colours of Palette_16 are followed by these 6.
constexpr int Palette_20_Tail[] = {RGB(100, 0, 115), RGB(255, 0, 0), RGB(170, 0, 153), RGB(255, 0, 137), RGB(100, 0, 115), RGB(255, 0, 0)};

// The field helpers below take a number but no page and act on the page selected last, so this
// call has to come before them whenever the page may have changed.
void On(int page) { kit::WDialogSelect(page); }

// Preferences keep colours in RGB order; Kit_Colour swaps red and blue for the kit.
void Paint(int swatch, int colour) { kit::WDialogColour(swatch, -1, Kit_Colour(colour)); }

// Gives the entry number counted from 1, not a stored value; callers subtract the offset of their
// own list.
int Menu(int field)
{
    int k = 0;
    kit::WDialogGetMenu(field, k);
    return k;
}

int Spin(int field)
{
    int v = 0;
    kit::WDialogGetInteger(field, v);
    return v;
}

bool Check(int field)
{
    bool on = false;
    kit::WDialogGetCheckBox(field, on);
    return on;
}

// Leaves the given page selected, so a caller working on another page must select its own again
// afterwards.
bool Check_On(int page, int field)
{
    On(page);
    return Check(field);
}

void State(int field, bool enabled) { kit::WDialogFieldState(field, enabled ? kit::Field_Enabled : kit::Field_Disabled); }

// The range goes in first, so that the value is not put against limits left from an earlier
// filling.
void Spinner(int field, int value, int low, int high)
{
    kit::WDialogRangeInteger(field, low, high);
    kit::WDialogPutInteger(field, value);
}

// Shows the working copy, not the applied preferences. It selects the page itself and leaves it
// selected.
void Paint_Page(int page)
{
    On(page);
    for (const Colour_Control& c : Colours)
        if (c.page == page) Paint(c.swatch, c.field(Work()));
    if (page == res::Page_Profiles)
        for (std::size_t r = 0; r < Profile_Line_Styles; ++r) {
            Paint(res::Row_Swatch[r], Work().Profile_Line[r].Colour);
            Paint(res::Row_Marker_Swatch[r], Work().Profile_Line[r].Marker_Colour);
        }
    if (page == res::Page_Contour) {
        const int levels = Work().Contour_Levels;
        for (int k = 0; k < Contour_Palette_Size; ++k) {
            // Palette entries open in groups of four. With 12 levels, k = 8 to 11 gives 12 > 8 and
            // is open, while k = 12 to 15 gives 12 > 12 and is closed. The first group is open at
            // any level count.
            const bool open = k < 4 || levels > 4 * (k / 4);
            // A closed entry is only shown grey; its colour stays in the working palette and
            // reappears when the level count is raised.
            Paint(res::Palette_Swatch_1 + k, open ? Work().Contour_Palette[static_cast<std::size_t>(k)] : RGB(192, 192, 192));
            State(res::Palette_Button_1 + k, open);
        }
    }
}

// The selection ends on the last page of the list, whatever was selected before, so code that goes
// on to use fields must select its page again.
void Paint_All()
{
    for (int page : res::Preference_Pages) Paint_Page(page);
}

// Expects the profiles page to be selected already. Each control is set from the working row, with
// the pitch disabled for a row without a line and the marker colour button disabled while the
// marker follows the line.
void Put_Row(std::size_t r)
{
    const Line_Pref& l = Work().Profile_Line[r];
    kit::WDialogPutMenu(res::Row_Style[r], Line_Styles, l.Style + 2);
    kit::WDialogPutMenu(res::Row_Pitch[r], Pitches, l.Pitch);
    State(res::Row_Pitch[r], l.Style != -1);
    kit::WDialogPutMenu(res::Row_Marker[r], Markers, l.Marker);
    Spinner(res::Row_Marker_Size[r], l.Marker_Size, 1, 30);
    kit::WDialogPutCheckBox(res::Row_Match[r], l.Match_Colour);
    State(res::Row_Marker_Colour[r], !l.Match_Colour);
}

// Runs at opening and after loading a local file. It replaces the whole working copy, so edits not
// yet applied are lost, then fills the pages one after another, selecting each page before its
// fields.
void Put_Preference_Fields()
{
    Prefs& record = Preferences();
    // The clamp is made in the live record, before the copy, so it holds even when the user leaves
    // without Apply.
    record.Contour_Granularity = std::clamp(record.Contour_Granularity, 3, 50);
    Work() = record;
    Prefs& w = Work();
    // The level menu has only multiples of 4. The value is limited to 4 to 20 and then rounded
    // down, so 18 becomes 16 and 2 becomes 4; only the working copy is changed here.
    w.Contour_Levels = std::clamp(w.Contour_Levels, 4, 20) / 4 * 4;

    On(res::Page_Environment);
    for (const Text_Field& t : Environment) kit::WDialogPutString(t.edit, text::Trimmed(t.field(w)));
    kit::WDialogPutCheckBox(1235, w.Always_Save_Context);
    kit::WDialogPutCheckBox(1236, w.Internal_Editor);
    // With the internal editor chosen, the external editor's path and its chooser have no use and
    // are disabled.
    State(1233, !w.Internal_Editor);
    State(1238, !w.Internal_Editor);

    On(res::Page_Graph_2D);
    kit::WDialogPutString(1301, w.G2D_Title_Single.trimmed());
    kit::WDialogPutString(1283, w.G2D_Title_Multi.trimmed());
    for (const Text_Control& t : Texts) {
        const Text_Pref& s = t.field(w);
        if (t.positions) kit::WDialogPutMenu(t.position, *t.positions, s.Position);
        kit::WDialogPutMenu(t.font, Fonts, s.Font);
        kit::WDialogPutMenu(t.style, Styles, s.Style);
        Spinner(t.size, s.Size, t.low, t.high);
    }
    // These menus have a single entry, so they are shown but cannot be changed, and Apply does not
    // read them.
    for (int format : {1098, 1103}) {
        kit::WDialogPutMenu(format, Formats, 1);
        State(format, false);
    }

    On(res::Page_Graph_3D);
    kit::WDialogPutString(1284, w.G3D_Title.trimmed());
    kit::WDialogPutMenu(1223, Options{"Lines"}, 1);
    State(1223, false);

    On(res::Page_Surface);
    kit::WDialogPutString(1287, w.Surf_Title.trimmed());
    kit::WDialogPutMenu(1222, Surface_Types, w.Surf_Type);

    On(res::Page_Profiles);
    for (std::size_t r = 0; r < Profile_Line_Styles; ++r) {
        Line_Pref& l = w.Profile_Line[r];
        // A marker set to follow its line takes the line's colour now, so that the swatches
        // painted below agree with the check box.
        if (l.Match_Colour) l.Marker_Colour = l.Colour;
        Put_Row(r);
    }
    // The "all rows" menus start on the neutral entry, which changes nothing, because the rows may
    // differ from one another.
    kit::WDialogPutMenu(res::All_Style, With_First("------", Line_Styles), 1);
    kit::WDialogPutMenu(res::All_Pitch, With_First("---", Pitches), 1);
    kit::WDialogPutMenu(res::All_Marker, With_First("---------", Markers), 1);

    On(res::Page_Prf);
    const Main_Plot_Type& s = Main_Plot();
    const Loaded_Profiles& l = Loaded();
    bool mono = false;
    if (s.PRF_loaded) {
        // ProfilePRFactive counts from 1 and is used as an index less 1. Both limits are tested
        // first, since 0 would turn into a huge unsigned subscript and a number above nperfiles
        // would name no loaded profile.
        if (l.ProfilePRFactive < 1) Plot_Fault("Fault: /pdrk_preferences/PutFieldSubD_Pref_PRF/020 ProfilePRFactive=0");
        if (l.ProfilePRFactive > l.nperfiles) Plot_Fault("Fault: /pdrk_preferences/PutFieldSubD_Pref_PRF/020 ProfilePRFactive>nperfiles");
        const Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(l.ProfilePRFactive - 1)];
        kit::WDialogPutString(1241, info.File_Name.trimmed());
        // The line styles are reused in turn when there are more profiles than styles: the profile
        // just after the last style shows 1 again.
        kit::WDialogPutString(1240, halvane::io::Format("(I5)", {(l.ProfilePRFactive - 1) % Profile_Line_Styles + 1}));
        mono = info.File_Kind.trimmed() == "MONO";
    } else {
        kit::WDialogPutString(1241, "--- No file PRF loaded --");
        kit::WDialogPutString(1240, "---");
    }
    State(1240, false);
    State(1241, false);
    struct Curve {
        const Curve_Pref& c;
        int style, pitch, marker, size;
    };
    // One loop fills both curves; the four numbers are the style, pitch, marker and marker size
    // controls, in the order of the members of Curve.
    for (const Curve& c : {Curve{w.Ycalc_Curve, 1243, 1242, 1244, 1194}, Curve{w.Ydif_Curve, 1249, 1248, 1247, 1245}}) {
        kit::WDialogPutMenu(c.style, Curve_Styles, c.c.Style + 1);
        kit::WDialogPutMenu(c.pitch, Pitches, c.c.Pitch);
        kit::WDialogPutMenu(c.marker, Markers, c.c.Marker);
        Spinner(c.size, c.c.Marker_Size, 1, 30);
        // For a file of kind "MONO" the style and pitch are locked, while the marker and its size
        // stay open.
        State(c.style, !mono);
        State(c.pitch, !mono);
    }
    kit::WDialogPutMenu(1253, Pitches, w.Refl_Pitch);
    kit::WDialogPutCheckBox(1260, w.Refl_Live);
    kit::WDialogPutCheckBox(1394, w.Excl_Show);
    kit::WDialogPutCheckBox(1396, w.Excl_Match_Foreground);
    kit::WDialogPutCheckBox(1395, w.Excl_Ignore_Sides);
    kit::WDialogPutCheckBox(1397, w.Hide_Negative_Y);
    State(1398, !w.Excl_Match_Foreground);

    On(res::Page_Contour);
    kit::WDialogPutString(1286, w.Contour_Title.trimmed());
    kit::WDialogPutMenu(1281, Contour_Types, w.Contour_Type);
    // Works as an entry number only because the levels were rounded to a multiple of 4 above: 12
    // levels select entry 3, "12".
    kit::WDialogPutMenu(1442, Levels, w.Contour_Levels / 4);
    Spinner(1484, record.Contour_Granularity, 3, 50);
    // Comes last because it moves the selection from page to page. It also opens or closes the
    // palette buttons according to the level count just set.
    Paint_All();
}

std::string Get_String(int field)
{
    std::string t;
    kit::WDialogGetString(field, t);
    return t;
}

// Gathers the fields that are read only now, page by page, then publishes the working copy. Menus
// such as the line styles, pitches, contour type and surface type are not read here:
// Preferences_Field_Changed has already stored them.
void Apply()
{
    Prefs& w = Work();
    On(res::Page_Profiles);
    for (std::size_t r = 0; r < Profile_Line_Styles; ++r) {
        w.Profile_Line[r].Marker = Menu(res::Row_Marker[r]);
        w.Profile_Line[r].Marker_Size = Spin(res::Row_Marker_Size[r]);
    }
    On(res::Page_Graph_2D);
    w.G2D_Title_Single = Get_String(1301);
    w.G2D_Title_Multi = Get_String(1283);
    for (const Text_Control& t : Texts) {
        Text_Pref& s = t.field(w);
        // The scale texts have no menu for this, so their Position keeps the value it was loaded
        // with.
        if (t.positions) s.Position = Menu(t.position);
        s.Font = Menu(t.font);
        s.Style = Menu(t.style);
        s.Size = Spin(t.size);
    }
    On(res::Page_Prf);
    w.Ycalc_Curve.Marker = Menu(1244), w.Ycalc_Curve.Marker_Size = Spin(1194);
    w.Ydif_Curve.Marker = Menu(1247), w.Ydif_Curve.Marker_Size = Spin(1245);
    w.Excl_Show = Check(1394), w.Excl_Match_Foreground = Check(1396), w.Excl_Ignore_Sides = Check(1395);
    w.Hide_Negative_Y = Check(1397);
    On(res::Page_Graph_3D);
    w.G3D_Title = Get_String(1284);
    On(res::Page_Surface);
    w.Surf_Title = Get_String(1287);
    On(res::Page_Contour);
    w.Contour_Title = Get_String(1286);
    w.Contour_Granularity = Spin(1484);
    On(res::Page_Environment);
    for (const Text_Field& t : Environment) text::Assign(t.field(w), Get_String(t.edit));
    // The record is replaced whole and only after the last field is read, so the redrawing below
    // sees one consistent set of preferences.
    Preferences() = w;
    const Quick_View_State& q = Quick_View();
    // An open quick view is redrawn too, over its full range, so that it shows the new
    // preferences.
    if (q.qv_open) Draw_QuickView_Profile(q.qv_full[0], q.qv_full[1], q.qv_full[2], q.qv_full[3]);
    // The whole pattern in both directions: a zoomed y over the full x would cut its peaks.
    Reset_X_Limits();
    Reset_Y_Limits();
    Plot_Redraw();
}

// Returns true only when the user confirms; on a cancel the colour is left untouched and callers
// skip their repainting.
bool Choose_Colour(int& colour)
{
    int rgb = Kit_Colour(colour);
    kit::WSelectColour(rgb);
    if (kit::Exit_State() != kit::Common_OK) return false;
    colour = Kit_Colour(rgb);  // the swap of red and blue is its own inverse
    return true;
}

// Offers the working path as the start, lets the user choose, and stores the result in the working
// copy and in the edit. A cancel changes neither.
void Choose_Path(const Chooser& c)
{
    Prefs& w = Work();
    const Text_Field* target = nullptr;
    for (const Text_Field& t : Environment)
        if (t.edit == c.edit) target = &t;
    // At most the first 180 characters of the stored path are offered as the starting name.
    std::string name(text::Trimmed(target->field(w)).substr(0, 180));
    if (c.directory) kit::WSelectDir(0, name, c.title);
    else kit::WSelectFile(c.button == 1564 ? "Input executable Bremtok File |*.exe|" : "Programs files|*.exe;*|", kit::Load_Dialog, name, c.title);
    if (kit::Exit_State() != kit::Common_OK) return;
    const std::string chosen(text::Trimmed(name));
    // A path cut to the field's 30 characters would later start nothing.
    if (c.button == 1564 && chosen.size() > w.Refinement_Exe.length())
        return boxes::Error_Message("The refinement program's path is longer than 30 characters: it is not taken");
    text::Assign(target->field(w), chosen);
    On(res::Page_Environment);
    // The edit must show the stored path, because Apply reads it back from there and would
    // otherwise restore the old text.
    kit::WDialogPutString(c.edit, text::Trimmed(target->field(w)));
}

// The button number is tried against one group after another, and a group that recognises it
// normally returns. Colour choices change only the working copy and repaint the page; the plot
// follows at Apply.
void Preferences_Button(int page, int button)
{
    Prefs& w = Work();
    for (const Colour_Control& c : Colours) {
        if (c.button != button) continue;
        if (!Choose_Colour(c.field(w))) return;
        // The excluded regions follow the 2D foreground while their box is ticked. The box itself
        // is asked, as the working copy takes its state only at Apply. That selects another page,
        // and the Paint_Page call below selects the right one again.
        if (button == 1060 && Check_On(res::Page_Prf, 1396)) w.Excl_Colour = w.G2D_Foreground;
        return Paint_Page(c.page);
    }
    for (std::size_t r = 0; r < Profile_Line_Styles; ++r) {
        Line_Pref& l = w.Profile_Line[r];
        // The number is compared first, so the colour dialog opens only for the row whose button
        // was pushed.
        if (button == res::Row_Colour[r] && Choose_Colour(l.Colour)) {
            if (l.Match_Colour) l.Marker_Colour = l.Colour;
            return Paint_Page(res::Page_Profiles);
        }
        if (button == res::Row_Marker_Colour[r] && Choose_Colour(l.Marker_Colour)) return Paint_Page(res::Page_Profiles);
    }
    if (button == res::All_Line_Colour || button == res::All_Marker_Colour) {
        // The first row's line colour is the starting colour for both "all rows" buttons; it is a
        // local copy, so a cancel leaves the rows as they were.
        int colour = w.Profile_Line[0].Colour;
        if (!Choose_Colour(colour)) return;
        for (Line_Pref& l : w.Profile_Line) {
            if (button == res::All_Line_Colour) l.Colour = colour;
            // Following markers move with their line. The marker button below skips those rows,
            // which keeps each ticked row's marker equal to its line.
            if (button == res::All_Line_Colour && l.Match_Colour) l.Marker_Colour = colour;
            if (button == res::All_Marker_Colour && !l.Match_Colour) l.Marker_Colour = colour;
        }
        return Paint_Page(res::Page_Profiles);
    }
    if (button >= res::Palette_Button_1 && button < res::Palette_Button_1 + Contour_Palette_Size) {
        if (Choose_Colour(w.Contour_Palette[static_cast<std::size_t>(button - res::Palette_Button_1)])) Paint_Page(res::Page_Contour);
        return;
    }
    if (button == res::Palette_A) {
        std::vector<int> palette;
        switch (w.Contour_Levels) {
        case 4: palette.assign(std::begin(Palette_4), std::end(Palette_4)); break;
        case 8: palette.assign(std::begin(Palette_8), std::end(Palette_8)); break;
        case 12: palette.assign(std::begin(Palette_12), std::end(Palette_12)); break;
        case 16: palette.assign(std::begin(Palette_16), std::end(Palette_16)); break;
        // Levels are multiples of 4 from 4 to 20, so what remains here is 20: 14 colours from the
        // 16-level preset and 6 from the tail.
        default:
            palette.assign(std::begin(Palette_16), std::begin(Palette_16) + 14);
            palette.insert(palette.end(), std::begin(Palette_20_Tail), std::end(Palette_20_Tail));
        }
        // Only as many entries as the preset holds are replaced. With 8 levels, entries 9 onwards
        // keep their colours, though they are shown grey.
        std::copy(palette.begin(), palette.end(), w.Contour_Palette.begin());
        return Paint_Page(res::Page_Contour);
    }
    for (const Chooser& c : Choosers)
        if (c.button == button) return Choose_Path(c);
    if (button == res::Pref_Apply) return Apply();
    if (button == res::Pref_Save_Global || button == res::Pref_Save_Local) {
        int status = 0;
        // The reason comes back in a string prepared with 500 blanks, so it is trimmed before it
        // is shown.
        std::string why(500, ' ');
        Write_Preferences(status, why, button == res::Pref_Save_Global ? "global" : "local");
        if (status != 0) boxes::Error_Message("Trouble saving preferences! Check file!\n" + std::string(text::Trimmed(why)));
        return;
    }
    if (button == res::Pref_Load_Local) {
        const std::string file(Start_Config().Preferences_File.trimmed());
        // A negative size is taken to mean that the file is not there; an empty file, of size 0,
        // goes on to be read.
        if (kit::IOsFileSize(file) < 0) {
            kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1, "ERROR: Local preferences file not found", "Loading preferences file");
        } else {
            int status = 0;
            std::string why(500, ' '), told;
            Read_Preferences(file, status, why, &told);
            // Status 0 with text in told means that the file was read with remarks: the user is
            // warned and the values read are kept.
            if (status == 0 && !told.empty())
                kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1, "WARNING: Reading local preferences file.\r" + told,
                                 "Loading preferences file");
            if (status != 0) {
                kit::WMessageBox(kit::Box_OK, kit::Icon_Exclamation, 1,
                                 "ERROR: Reading local preferences file.\r" + std::string(text::Trimmed(why)) +
                                     " The preferences default will be restore",
                                 "Loading preferences file");
                // After a failed reading the defaults replace whatever the record then held, so
                // the dialog is not refilled from a partly read file.
                Set_Default_Preferences();
            }
        }
        // Done in all cases, even when the file was not found: the dialog returns to the record's
        // values and edits not applied are dropped.
        Put_Preference_Fields();
        Plot_Redraw();
    }
    (void)page;
}

// Stores at once the choices that Apply does not read, and keeps dependent controls enabled or
// disabled to match. A field without a case here is left until Apply.
void Preferences_Field_Changed(int page, int field)
{
    Prefs& w = Work();
    // Needed before anything is read, since painting or an earlier event may have left another
    // page selected.
    On(page);
    for (std::size_t r = 0; r < Profile_Line_Styles; ++r) {
        Line_Pref& l = w.Profile_Line[r];
        if (field == res::Row_Style[r]) {
            // Turns the entry back into a style: "-None-", entry 1, becomes -1 and locks the
            // pitch; "Solid", entry 2, becomes 0.
            l.Style = Menu(field) - 2;
            return State(res::Row_Pitch[r], l.Style != -1);
        }
        if (field == res::Row_Pitch[r]) {
            l.Pitch = Menu(field);
            return;
        }
        if (field == res::Row_Match[r]) {
            l.Match_Colour = Check(field);
            State(res::Row_Marker_Colour[r], !l.Match_Colour);
            if (l.Match_Colour) l.Marker_Colour = l.Colour;
            return Paint_Page(res::Page_Profiles);
        }
    }
    if (field == res::All_Style || field == res::All_Pitch || field == res::All_Marker) {
        const int k = Menu(field);
        // Entry 1 is the neutral one. Stopping here also ends the matter should the reset to entry
        // 1 below report itself as a change.
        if (k <= 1) return;
        for (std::size_t r = 0; r < Profile_Line_Styles; ++r) {
            Line_Pref& l = w.Profile_Line[r];
            // The neutral entry adds 1 to the usual offset of 2: entry 2, "-None-", gives -1 and
            // entry 3, "Solid", gives 0. Pitch and marker values equal their own entry numbers, so
            // 1 is enough for them.
            if (field == res::All_Style) l.Style = k - 3;
            if (field == res::All_Pitch) l.Pitch = k - 1;
            if (field == res::All_Marker) l.Marker = k - 1;
            Put_Row(r);
        }
        if (field == res::All_Style) State(res::All_Pitch, k - 3 != -1);
        // Back to the neutral entry, so that choosing the same value again later counts as a
        // change.
        return kit::WDialogPutOption(field, 1);
    }
    switch (field) {
    case 1243: w.Ycalc_Curve.Style = Menu(field) - 1; return;
    case 1242: w.Ycalc_Curve.Pitch = Menu(field); return;
    case 1249: w.Ydif_Curve.Style = Menu(field) - 1; return;
    case 1248: w.Ydif_Curve.Pitch = Menu(field); return;
    case 1253: w.Refl_Pitch = Menu(field); return;
    case 1260: w.Refl_Live = Check(field); return;
    case 1396:
        State(1398, !Check(field));
        // Ticking the box copies the foreground colour once; later changes of the foreground are
        // carried over by its colour button.
        if (Check(field)) w.Excl_Colour = w.G2D_Foreground;
        return Paint_Page(res::Page_Prf);
    // This box and the next one take effect without Apply: the live record and the working copy
    // are set together, so a later Apply does not bring back the old value.
    case 1235: Preferences().Always_Save_Context = w.Always_Save_Context = Check(field); return;
    case 1236:
        Preferences().Internal_Editor = w.Internal_Editor = Check(field);
        State(1233, !w.Internal_Editor);
        return State(1238, !w.Internal_Editor);
    case 1281: w.Contour_Type = Menu(field); return;
    case 1442:
        // Entry 3 gives 12 levels. The repaint then opens or greys the palette entries for the new
        // count.
        w.Contour_Levels = 4 * Menu(field);
        return Paint_Page(res::Page_Contour);
    case 1222: w.Surf_Type = Menu(field); return;
    default: return;
    }
}

}  // namespace

// A read-only view of the choices not yet applied; it holds the last filling, or default values
// before the first one.
const Plot_Preferences& Working_Preferences() { return Work(); }

// The dialog is loaded first so that its controls exist to be filled, then the starting tab is
// chosen from the kind of plot shown. Serve_Preferences_Dialog must follow to handle its messages
// and unload it.
void Open_Preferences_Dialog()
{
    kit::WDialogLoad(res::Dialog_Preferences);
    Put_Preference_Fields();
    const Main_Plot_Type& s = Main_Plot();
    const std::string_view mode = s.mode.trimmed();
    int page = res::Page_Environment;
    if (mode == "single" || mode == "multi") page = s.PRF_loaded ? res::Page_Prf : res::Page_Graph_2D;
    if (mode == "graph2dcontour") page = res::Page_Contour;
    if (mode == "graph3d") page = res::Page_Graph_3D;
    if (mode == "graph3dsurf") page = res::Page_Surface;
    // Filling the fields left one of the pages selected; the tab calls below address the tab
    // control of the dialog itself.
    kit::WDialogSelect(res::Dialog_Preferences);
    // Profile rows and profile curves do not apply to contour and 3D plots, so those two tabs are
    // closed in these modes.
    if (mode == "graph2dcontour" || mode == "graph3d" || mode == "graph3dsurf")
        for (int p : {res::Page_Profiles, res::Page_Prf}) kit::WDialogTabState(res::Preferences_Tab, p, kit::Field_Disabled);
    // Tested last so that an open quick view decides the page whatever the plot's mode is.
    if (Quick_View().qv_open) page = res::Page_Quick_View;
    // The page is set before the dialog shows, so that it opens on it.
    kit::WDialogSetTab(res::Preferences_Tab, page);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

// Both ways out leave the loop by break, so field messages are switched off and the dialog is
// unloaded on each. Nothing is applied on leaving: pending edits stay in the working copy only
// until the next opening refills it.
void Serve_Preferences_Dialog()
{
    // Without this the menu and check box choices would not reach Preferences_Field_Changed, and
    // those that Apply does not read would be lost.
    kit::WMessageEnable(kit::Field_Changed, true);
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Close_Request) break;
        if (kind == kit::Push_Button && m.value1 == res::Pref_Exit && m.win == res::Dialog_Preferences) break;
        if (kind == kit::Push_Button) Preferences_Button(m.win, m.value1);
        if (kind == kit::Field_Changed) Preferences_Field_Changed(m.win, m.value1);
        if (kind == kit::Expose) {
            // Swatch colours and the plot are drawn by the program, so both are put back when a
            // window is uncovered.
            Paint_All();
            Restore_Plot_Bitmap();
        }
    }
    kit::WMessageEnable(kit::Field_Changed, false);
    kit::WDialogUnload(res::Dialog_Preferences);
}

void Preferences_Dialog()
{
    Open_Preferences_Dialog();
    Serve_Preferences_Dialog();
}

}  // namespace bremtok::pendrake
