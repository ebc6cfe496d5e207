// The graphics window's dialogs, on the view state, the map model and the environment.
#include "fourier/gui/view_dialogs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "fourier/gui/atom_cluster.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_commands.h"
#include "fourier/gui/view_state.h"
#include "fourier/gui/work_map.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/string_error.h"
#include "halvane/base/trig.h"
#include "halvane/base/words.h"
#include "halvane/fitting/message_boxes.h"
#include "resources/quenmap/view_dialogs.h"

namespace bremtok::quenmap {

namespace res = resources::quenmap;
namespace boxes = halvane::message_boxes;

namespace {

// Shared cut-off for numbers that count as zero: a grid step, the length and the components of a
// plane's normal, and the change in an isosurface level.
constexpr float Tolerance = 1.0e-4f;
// Point_Text pads every point to this length, so Plane_Point_Text is trimmed before it goes into a
// field.
constexpr std::size_t Point_Text_Length = 40;

// Each Open_ routine comes through here, so the resource table is registered before any of its
// dialogs is loaded.
void Load(int dialog)
{
    kit::Register_Dialogs(res::View_Dialogs);
    kit::WDialogLoad(dialog);
}

void Show_Modal() { kit::WDialogShow(-1, -1, 0, kit::Modal); }

// Tells OK from every other way of leaving. It reads the kit's exit state, so it belongs directly
// after the dialog was shown.
bool Confirmed() { return kit::Exit_State() == kit::Common_OK; }

// The field check: a field that holds no number, or one outside its range, fails it.
class Field_Check {
public:
    // Clears an error left by earlier kit calls; otherwise Passed would blame it on these fields.
    Field_Check() { kit::Clear_Error(); }
    float Real(int field, float low = -std::numeric_limits<float>::max(), float high = std::numeric_limits<float>::max())
    {
        float value = 0.0f;
        kit::WDialogGetReal(field, value);
        // Written as a negated in-range test so that a NaN, for which every comparison is false,
        // fails as well.
        if (!(value >= low && value <= high)) failed_ = true;
        // The value comes back even when the field failed, so callers must not store it before
        // Passed has returned true.
        return value;
    }
    // Shows the dialog again when a field failed; true when every field passed.
    bool Passed()
    {
        // The kit's error state is looked at once for all fields read since construction, so read
        // every field before calling Passed.
        if (kit::Info_Error() != kit::Err_None) failed_ = true;
        kit::Clear_Error();
        // The dialog is already on screen again when false is returned; the caller only has to
        // return false itself, and Until_Done then reads the new entries.
        if (failed_) Show_Modal();
        return !failed_;
    }

private:
    bool failed_ = false;
};

void Put_Real(int field, float value, std::string_view format) { kit::WDialogPutReal(field, value, format); }

// ---- Level Density: what Cancel gives back.
struct Levels_Memory {
    int n_levels = 20;
    bool in_sigma = false, user_range = false;
    // The density pair also serves Cancel, which writes it back to Level_Min and Level_Max.
    float density_min = 0, density_max = 0, sigma_min = 0, sigma_max = 0;  // the pairs shown
    float old_sigma_min = 0, old_sigma_max = 0;                            // Sigma_Level_* before
};
Levels_Memory Memory;

void Put_Level_Pair(bool sigma)
{
    const View_State& v = View();
    // The numbers come from Memory and not from the fields, so switching between density and sigma
    // shows the pair worked out on opening and drops what was typed.
    const float lo = sigma ? Memory.sigma_min : Memory.density_min, hi = sigma ? Memory.sigma_max : Memory.density_max;
    kit::WDialogPutInteger(res::Levels_Count, v.N_Levels);
    Put_Real(res::Levels_Minimum, lo, "(f14.6)");
    Put_Real(res::Levels_Maximum, hi, "(f14.6)");
    // Spacing of the levels: 0 to 2 with 20 levels shows 0.1. The max with 1 keeps a zero level
    // count from dividing by zero.
    Put_Real(res::Levels_Increment, std::abs(hi - lo) / static_cast<float>(std::max(1, v.N_Levels)), "(f12.6)");
}

// Common end of OK and Cancel. It turns off the Field_Changed messages the opening turned on, and
// redraws only once the caller has settled the view's level values.
void End_Level_Density()
{
    kit::WMessageEnable(kit::Field_Changed, false);
    kit::WDialogUnload(res::Dialog_Level_Density);
    Draw_Section();
}

// ---- Levels Colours: the working user colours and what the dialog began with.
struct Colours_Work {
    // Levels count from 1, hence the extra element; element 0 belongs to no level.
    std::array<int, Levels + 1> red{}, green{}, blue{};
    int mode_before = 1;
    bool edited = false;
};
Colours_Work Colours;

void Paint_Swatch(int level)
{
    Quenmap_Environment& env = Environment();
    const auto l = static_cast<std::size_t>(level);
    // Palette entry 217 is scratch space: every swatch overwrites it and hands the colour to its
    // button at once, so nothing may rely on its value afterwards.
    env.Palette[217] = Pack_RGB(Colours.red[l], Colours.green[l], Colours.blue[l]);
    kit::WDialogColour(res::First_Swatch + level - 1, -1, Kit_Colour(env.Palette[217]));
}

// Runs on every way out of the dialog. It first puts the fill pattern and the drawing target back
// to the window, then decides whether the user colours are kept.
void End_Level_Colours()
{
    Quenmap_Environment& env = Environment();
    kit::IGrFillPattern(kit::Fill_Hollow);
    kit::IGrSelect(kit::Target_Window, 0);
    kit::WDialogUnload(res::Dialog_Level_Colours);
    // The user set is stored only when mode 3 is in force and was either newly chosen or had a
    // swatch edited. Going from mode 3 to mode 3 without edits leaves Settings_Changed alone.
    if (env.Level_Colour_Mode == 3 && (Colours.mode_before != 3 || Colours.edited)) {
        env.Level_Red = Colours.red, env.Level_Green = Colours.green, env.Level_Blue = Colours.blue;
        View().User_Colours_Set = true;
        Main_State().Settings_Changed = true;
    }
}

// ---- Levels Type: the working (width, type) of each level, 0 unchanged.
std::array<std::array<int, 2>, Levels + 1> Types{};

void Take_Level_Type()
{
    int level = 0, width = 0, selected = 0;
    kit::WDialogGetInteger(res::Type_Level, level);
    kit::WDialogGetInteger(res::Type_Width, width);
    kit::WDialogGetRadioButton(res::Type_Buttons[0], selected);
    const auto* button = std::find(std::begin(res::Type_Buttons), std::end(res::Type_Buttons), selected);
    // The button's position in the array gives the type, counted from 1: the third button is type
    // 3. A button not in the array gives 0, which End_Level_Types takes as no change.
    const int type = button == std::end(res::Type_Buttons) ? 0 : static_cast<int>(button - std::begin(res::Type_Buttons)) + 1;
    // Entries are only collected here; a second entry for the same level replaces the first. The
    // bounds test protects the array from a level field out of range.
    if (level >= 1 && level <= Levels) Types[static_cast<std::size_t>(level)] = {width, type};
}

void End_Level_Types()
{
    kit::WDialogUnload(res::Dialog_Level_Types);
    Quenmap_Environment& env = Environment();
    for (int i = 1; i <= Levels; ++i) {
        auto& style = env.Level_Style[static_cast<std::size_t>(i)];
        const auto [width, type] = Types[static_cast<std::size_t>(i)];
        // Comparing with the present style first means that confirming a level with its old values
        // doesn't mark the settings as changed.
        if (width > 0 && width != style.Line_Width) style.Line_Width = width, Main_State().Settings_Changed = true;
        if (type > 0 && type != style.Line_Type) style.Line_Type = type, Main_State().Settings_Changed = true;
    }
}

// A modal dialog, shown until it is done.
void Until_Done(void (*open)(), bool (*take)())
{
    open();
    // The dialog isn't opened again between rounds, so a take routine that returns false must have
    // shown it again itself, or this loop spins on the old exit state.
    while (!take()) {}
}

// Message loop for the semi-modeless dialogs; serve returns false to end it. Loops nest: the
// colours and types dialogs run their own loop inside a call from Serve_Level_Density, and the
// outer one waits until they end.
void Run(bool (*serve)(int, const kit::Message&))
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!serve(kind, m)) return;
    }
}

// A point's text from its three numbers, as the plane dialog keeps it.
std::string Point_Text(const Point3& p)
{
    // Each number is formatted to four decimals, trimmed and joined by three blanks, so 0.5, 0.25,
    // 0 gives "0.5000   0.2500   0.0000". Point_Of can read this form back when the dialog opens
    // next time.
    std::string t;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) t += "   ";
        t += halvane::text::Trimmed(halvane::io::Format("(f12.4)", {p[i]}));
    }
    return halvane::text::Pad(halvane::text::Trimmed(halvane::text::Adjust_Left(t)), Point_Text_Length);
}

}  // namespace

Mesh_Routine& Isosurface_Mesh()
{
    // Handed out by reference so that Install_View_Dialogs can fill it. It is null until then,
    // which is why callers test it before calling.
    static Mesh_Routine routine = nullptr;
    return routine;
}

int Kit_Line_Type(int line_type)
{
    switch (line_type) {
    case 2: return kit::Line_Dotted;
    case 3: return kit::Line_Dashed;
    case 4: return kit::Line_Dash_Dot;
    // Type 1 and any unknown number are drawn solid.
    default: return kit::Line_Solid;
    }
}

float Limit_Step(float minimum, float maximum, int grid)
{
    const float step = grid > 0 ? std::abs(maximum - minimum) / static_cast<float>(grid) : 0.0f;
    // Limits 0 to 1 on a grid of 50 give 0.02. Equal limits, or a grid of 0, would give a step of
    // 0; they get 1 instead, so the result can be divided by.
    return step <= Tolerance ? 1.0f : step;
}

// ---- Limits of Fourier Map (110)

void Open_Limits_Dialog()
{
    View_State& v = View();
    const Map_Model& m = Model();
    // The layer, the adding of layers and the ranges are reset on opening, so this holds even if
    // the dialog is then cancelled.
    v.Layer = {1, 1, 1};
    v.Add_Layers = false;
    v.N_Ranges = 1;
    Load(res::Dialog_Limits);
    const std::array<float, 2>* limits[] = {&m.X_Lim, &m.Y_Lim, &m.Z_Lim};
    for (int i = 0; i < 3; ++i) {
        Put_Real(res::Limit_Minimum[i], (*limits[i])[0], "(f8.3)");
        Put_Real(res::Limit_Maximum[i], (*limits[i])[1], "(f8.3)");
    }
    Show_Modal();
}

bool Take_Limits_Dialog()
{
    if (Confirmed()) {
        Field_Check check;
        std::array<float, 3> lo{}, hi{};
        for (int i = 0; i < 3; ++i) {
            lo[i] = check.Real(res::Limit_Minimum[i], -10.0f, 10.0f);
            hi[i] = check.Real(res::Limit_Maximum[i], -10.0f, 10.0f);
        }
        // Nothing in the model has been touched yet, so a bad entry in one field leaves all three
        // axes as they were.
        if (!check.Passed()) return false;
        Map_Model& m = Model();
        std::array<float, 2>* limits[] = {&m.X_Lim, &m.Y_Lim, &m.Z_Lim};
        for (int i = 0; i < 3; ++i) {
            *limits[i] = {lo[i], hi[i]};
            m.Step[i] = Limit_Step(lo[i], hi[i], m.Grid[i]);
        }
        // Needs the limits and steps of all three axes, hence after the loop.
        Build_Work_Map();
    }
    kit::WDialogHide();
    kit::WDialogUnload(res::Dialog_Limits);
    // Also reached on Cancel, because the opening has already reset the layer state that the
    // drawing shows.
    Draw_Section();
    return true;
}

// ---- IsoSurface Limits (121)

void Open_Iso_Limits_Dialog()
{
    Load(res::Dialog_Iso_Limits);
    for (int field : res::Iso_Centre) Put_Real(field, 0.0f, "(f8.4)");
    Put_Real(res::Iso_Range, 3.0f, "(f4.2)");
    Show_Modal();
}

bool Take_Iso_Limits_Dialog()
{
    if (!Confirmed()) {
        kit::WDialogUnload(res::Dialog_Iso_Limits);
        return true;
    }
    Field_Check check;
    Point3 centre{};
    for (int i = 0; i < 3; ++i) centre[i] = check.Real(res::Iso_Centre[i]);
    const float range = check.Real(res::Iso_Range);
    if (!check.Passed()) return false;
    kit::WDialogUnload(res::Dialog_Iso_Limits);
    View_State& v = View();
    const float h = range / 2.0f;
    std::array<float, 6> box{};
    for (int i = 0; i < 3; ++i) {
        const float length = Model().Cell.Cell_Lengths[i];
        // The range is a full width in the units of the cell lengths, while the box is fractional.
        // With range 3 and a length of 10, half is 0.15, so a centre of 0.5 gives 0.35 to 0.65. An
        // axis without length gets a box of no width.
        const float half = length > 0.0f ? h / length : 0.0f;
        box[2 * i] = centre[i] - half, box[2 * i + 1] = centre[i] + half;
    }
    // Must be set before the mesh is prepared, since the mesh otherwise sets the plot box itself.
    v.Iso_Box_Fixed = true;
    const Point3 cartesian = Map_Frac_To_Cart(centre);
    // A loaded cluster determines the centre through its own placing; the typed centre is used
    // only without one. Either way this comes before the mesh, which is built about
    // Cluster_Centre.
    if (v.Cluster_Loaded) Place_Cluster();
    else v.Cluster_Centre = cartesian;
    if (Isosurface_Mesh()) Isosurface_Mesh()(&box);
    // Keeps the loop below within the stored points, whatever the count says.
    const int count = std::clamp(v.Iso_Count, 0, static_cast<int>(v.Iso_Points.size()));
    if (count == 0) {
        // No points: the unit box about the centre, as the mesh gives one.
        v.Box_U_Min = v.Box_V_Min = -0.5f;
        v.Box_U_Max = v.Box_V_Max = 0.5f;
    }
    for (int i = 0; i < count; ++i) {
        const auto& p = v.Iso_Points[static_cast<std::size_t>(i)];
        // The first point seeds all four bounds, so no values of an earlier box survive; later
        // points can only widen it.
        v.Box_U_Min = i == 0 ? p[0] : std::min(v.Box_U_Min, p[0]), v.Box_U_Max = i == 0 ? p[0] : std::max(v.Box_U_Max, p[0]);
        v.Box_V_Min = i == 0 ? p[1] : std::min(v.Box_V_Min, p[1]), v.Box_V_Max = i == 0 ? p[1] : std::max(v.Box_V_Max, p[1]);
    }
    Draw_Isosurface_View();
    return true;
}

void Limits_Dialog()
{
    // Style 4 is the isosurface view, which has a centre and a range instead of limits along three
    // axes.
    if (View().Draw_Style == 4) {
        Until_Done(Open_Iso_Limits_Dialog, Take_Iso_Limits_Dialog);
    } else {
        Until_Done(Open_Limits_Dialog, Take_Limits_Dialog);
    }
}

// ---- Plane defined by 3 points (101)

namespace {

// A point typed: three numbers, or the label of an atom of the job or of the map (a peak's too).
bool Point_Of(const std::string& text, Point3& point)
{
    std::array<float, 10> values{};
    std::array<int, 10> numbers{};
    int count = 0;
    halvane::strings::GETNUM(text, values, numbers, count);
    // Only exactly three numbers make a point. Text such as "0.1 0.2" goes on to the label search,
    // as does a label that contains digits.
    if (!halvane::strings::String_Error && count == 3) {
        point = {values[0], values[1], values[2]};
        return true;
    }
    const std::string label = halvane::strings::U_Case(halvane::text::Trimmed(halvane::text::Adjust_Left(text)));
    // Without this, an empty field would match the first atom whose label is blank.
    if (label.empty()) return false;
    const Map_Model& m = Model();
    // The job's atoms are searched before the map's, and the first match wins when a label occurs
    // twice. Case is ignored on both sides.
    for (const halvane::atoms::Atom_List_Type* list : {&m.Atoms, &m.Map_Atoms})
        for (int a = 0; a < list->Num_Atoms && a < static_cast<int>(list->Atoms.size()); ++a) {
            const auto& atom = list->Atoms[static_cast<std::size_t>(a)];
            if (halvane::strings::U_Case(atom.Label.trimmed()) == label) {
                point = {atom.X[0], atom.X[1], atom.X[2]};
                return true;
            }
        }
    return false;
}

}  // namespace

void Open_Plane_Dialog()
{
    View_State& v = View();
    v.Plane_Angle_Z = v.Plane_Angle_Y = 0.0f;
    Load(res::Dialog_Plane);
    for (int i = 0; i < 3; ++i)
        kit::WDialogPutString(res::Plane_Points[i], halvane::text::Trimmed(v.Plane_Point_Text[static_cast<std::size_t>(i)]));
    Put_Real(res::Plane_Radius, 5.0f, "(f8.2)");
    Show_Modal();
}

bool Take_Plane_Dialog()
{
    if (!Confirmed()) {
        kit::WDialogUnload(res::Dialog_Plane);
        return true;
    }
    std::array<Point3, 3> p{};
    for (int i = 0; i < 3; ++i) {
        std::string text;
        kit::WDialogGetString(res::Plane_Points[i], text, 80);
        if (!Point_Of(text, p[static_cast<std::size_t>(i)])) {
            boxes::Error_Message("Point " + std::to_string(i + 1) + ": three fractional coordinates or an atom's label, not \"" +
                                 std::string(halvane::text::Trimmed(text)) + "\"");
            // Same contract as Field_Check: shown again before returning false. The points are
            // read afresh on the next round.
            Show_Modal();
            return false;
        }
    }
    Field_Check check;
    const float r = check.Real(res::Plane_Radius, 0.0f);
    if (!check.Passed()) return false;
    kit::WDialogUnload(res::Dialog_Plane);

    View_State& v = View();
    std::array<Point3, 3> c{};
    // The cross product below gives a true normal only on orthogonal axes, so the fractional
    // points are made Cartesian first.
    for (std::size_t i = 0; i < 3; ++i) c[i] = Map_Frac_To_Cart(p[i]);
    const Point3 d1{c[1][0] - c[0][0], c[1][1] - c[0][1], c[1][2] - c[0][2]};
    const Point3 d2{c[2][0] - c[0][0], c[2][1] - c[0][1], c[2][2] - c[0][2]};
    // The normal is d1 x d2. Points at the origin, (1,0,0) and (0,0,1) give (0,-1,0).
    const float a = d1[1] * d2[2] - d1[2] * d2[1], b = d1[2] * d2[0] - d1[0] * d2[2], cc = d1[0] * d2[1] - d1[1] * d2[0];
    const float norm = std::sqrt(a * a + b * b + cc * cc);
    // The plane as a x + b y + c z + d = 0, with d chosen so that the first point satisfies it.
    // The normal is not scaled to unit length, hence the division by norm further down.
    v.Plane_Coef = {a, b, cc, -(a * c[0][0] + b * c[0][1] + cc * c[0][2])};
    // Coinciding points, or three on one line, have a cross product of zero length. The dialog is
    // already unloaded, so the attempt ends here with Plane_Mode untouched.
    if (norm <= Tolerance) {
        boxes::Info_Message("The points aren't defining a plane");
        return true;
    }
    // The normal runs along z, so the plane is parallel to the Cartesian xy plane and needs no
    // turning.
    if (std::abs(a) <= Tolerance && std::abs(b) <= Tolerance && std::abs(cc) >= Tolerance) {
        boxes::Info_Message("For these points you don't need define a plane");
        return true;
    }
    // Brings an angle into 0 up to but not including 360: -90 becomes 270.
    const auto turn = [](float degrees) { return std::fmod(degrees + 360.0f, 360.0f); };
    // Angle_Z is the direction of the normal within the xy plane and Angle_Y its tilt from z. The
    // normal (0,-1,0) gives 270 and 90.
    v.Plane_Angle_Z = turn(halvane::mathgen::Atan2d_SP(b, a));
    v.Plane_Angle_Y = turn(halvane::mathgen::Acosd_SP(cc / norm));
    std::array<Point3, 3> q{};
    for (std::size_t i = 0; i < 3; ++i) q[i] = To_Plane_Frame(c[i]);
    const auto middle = [&](int k) {
        // The midpoint of the extent, not the mean of the points: 0, 1 and 4 give 2. The radius is
        // then laid off to both sides, which makes a square of side 2r.
        const float lo = std::min({q[0][k], q[1][k], q[2][k]}), hi = std::max({q[0][k], q[1][k], q[2][k]});
        return (lo + hi) / 2.0f;
    };
    const float cu = middle(0), cv = middle(1);
    v.Plane_U_Min = cu - r, v.Plane_U_Max = cu + r;
    v.Plane_V_Min = cv - r, v.Plane_V_Max = cv + r;
    v.Plane_Depth = q[2][2];
    v.Plane_Mode = true;
    // Stored only for an accepted plane, and as coordinates: a typed atom label comes back as
    // numbers when the dialog is next opened.
    for (std::size_t i = 0; i < 3; ++i) v.Plane_Point_Text[i] = Point_Text(p[i]);
    Draw_Section();
    return true;
}

void Plane_Dialog()
{
    Until_Done(Open_Plane_Dialog, Take_Plane_Dialog);
}

// ---- Level Density (114)

void Open_Level_Density_Dialog()
{
    View_State& v = View();
    const Map_Model& m = Model();
    Load(res::Dialog_Level_Density);
    kit::WDialogRangeInteger(res::Levels_Count, 1, Levels);
    // Saved before the lines below overwrite the view's values, so that Cancel can give them back.
    Memory.n_levels = v.N_Levels, Memory.in_sigma = v.Levels_In_Sigma, Memory.user_range = v.Levels_User_Range;
    Memory.old_sigma_min = v.Sigma_Level_Min, Memory.old_sigma_max = v.Sigma_Level_Max;
    if (!v.Levels_User_Range) {
        // Starts with the bounds reversed, so that the first map value replaces both.
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        if (m.Work_Map.allocated())
            for (std::int64_t k = 0; k < static_cast<std::int64_t>(m.Work_Map.size()); ++k)
                lo = std::min(lo, m.Work_Map.data()[k]), hi = std::max(hi, m.Work_Map.data()[k]);
        v.Level_Min = lo, v.Level_Max = hi;
    }
    Memory.density_min = v.Level_Min, Memory.density_max = v.Level_Max;
    // A map without spread has no sigma: its pair is shown as 0.
    const float sigma = m.Rho_Sigma;
    // The same range in multiples of sigma: a density of 1.2 with sigma 0.4 is shown as 3.
    Memory.sigma_min = sigma != 0.0f ? v.Level_Min / sigma : 0.0f;
    Memory.sigma_max = sigma != 0.0f ? v.Level_Max / sigma : 0.0f;
    v.Sigma_Level_Min = Memory.sigma_min, v.Sigma_Level_Max = Memory.sigma_max;
    kit::WDialogPutRadioButton(v.Levels_In_Sigma ? res::Sigma_Values : res::Density_Values);
    Put_Level_Pair(v.Levels_In_Sigma);
    kit::WDialogFieldState(res::Levels_Style, v.Draw_Style == 1 ? kit::Field_Enabled : kit::Field_Disabled);
    // Makes the density and sigma buttons report a change as a message, which Serve_Level_Density
    // answers by swapping the pair. End_Level_Density turns it off again.
    kit::WMessageEnable(kit::Field_Changed, true);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

bool Serve_Level_Density(int kind, const kit::Message& m)
{
    View_State& v = View();
    const bool own = m.win == res::Dialog_Level_Density;
    if (kind == kit::Field_Changed && own && (m.value1 == res::Density_Values || m.value1 == res::Sigma_Values)) {
        Put_Level_Pair(m.value1 == res::Sigma_Values);
    } else if (kind == kit::Push_Button && own && m.value1 == res::Levels_Colours) {
        Level_Colours_Dialog();
        // The colours dialog was loaded and unloaded in between, so this one must be made current
        // again before its fields are read.
        kit::WDialogSelect(res::Dialog_Level_Density);
    } else if (kind == kit::Push_Button && own && m.value1 == res::Levels_Style) {
        Level_Types_Dialog();
        kit::WDialogSelect(res::Dialog_Level_Density);
    } else if (kind == kit::Push_Button && own && m.value1 == res::View_OK) {
        kit::Clear_Error();
        int n = 0, selected = 0;
        float lo = 0.0f, hi = 0.0f;
        kit::WDialogGetInteger(res::Levels_Count, n);
        kit::WDialogGetRadioButton(res::Density_Values, selected);
        kit::WDialogGetReal(res::Levels_Minimum, lo);
        kit::WDialogGetReal(res::Levels_Maximum, hi);
        // A field that holds no number keeps the dialog open.
        if (kit::Info_Error() != kit::Err_None) {
            kit::Clear_Error();
            return true;
        }
        v.N_Levels = std::clamp(n, 1, Levels);
        if (selected == res::Sigma_Values) {
            // Typed multiples of sigma are stored as densities: 3 with sigma 0.4 becomes 1.2.
            v.Sigma_Level_Min = lo * Model().Rho_Sigma, v.Sigma_Level_Max = hi * Model().Rho_Sigma;
            v.Levels_In_Sigma = true;
        } else {
            v.Level_Min = lo, v.Level_Max = hi;
            v.Levels_In_Sigma = false;
        }
        // From now on the opening keeps the stored range instead of scanning the work map.
        v.Levels_User_Range = true;
        End_Level_Density();
        return false;
    } else if ((kind == kit::Push_Button && own && m.value1 == res::View_Cancel) || kind == kit::Close_Request) {
        // For an automatic range, the density pair given back is the one scanned on opening.
        v.N_Levels = Memory.n_levels, v.Levels_In_Sigma = Memory.in_sigma, v.Levels_User_Range = Memory.user_range;
        v.Level_Min = Memory.density_min, v.Level_Max = Memory.density_max;
        v.Sigma_Level_Min = Memory.old_sigma_min, v.Sigma_Level_Max = Memory.old_sigma_max;
        End_Level_Density();
        return false;
    }
    return true;
}

// ---- IsoSurface Level (120)

void Open_Iso_Level_Dialog()
{
    Load(res::Dialog_Iso_Level);
    Put_Real(res::Iso_Level_Field, View().Iso_Sigma, "(f4.1)");
    Show_Modal();
}

bool Take_Iso_Level_Dialog()
{
    if (!Confirmed()) {
        kit::WDialogUnload(res::Dialog_Iso_Level);
        return true;
    }
    Field_Check check;
    const float level = check.Real(res::Iso_Level_Field);
    if (!check.Passed()) return false;
    kit::WDialogUnload(res::Dialog_Iso_Level);
    View_State& v = View();
    // An unchanged level skips the costly rebuilding of the mesh and the redraw.
    if (std::abs(level - v.Iso_Sigma) < Tolerance) return true;
    v.Iso_Sigma = level;
    if (v.Cluster_Loaded) Place_Cluster();
    // With no box passed, the mesh routine picks the extent itself. The mesh has to exist before
    // the scene is rotated and drawn.
    if (Isosurface_Mesh()) Isosurface_Mesh()(nullptr);
    Rotate_Scene();
    Draw_Isosurface_View();
    return true;
}

void Levels_Dialog()
{
    if (View().Draw_Style == 4) {
        Until_Done(Open_Iso_Level_Dialog, Take_Iso_Level_Dialog);
    } else {
        Open_Level_Density_Dialog();
        Run(Serve_Level_Density);
    }
}

// ---- Levels Colours (112)

void Open_Level_Colours_Dialog()
{
    const Quenmap_Environment& env = Environment();
    Load(res::Dialog_Level_Colours);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    constexpr int modes[] = {res::Use_Set_1, res::Use_Set_2, res::Use_Set_User};
    if (env.Level_Colour_Mode >= 1 && env.Level_Colour_Mode <= 3) kit::WDialogPutRadioButton(modes[env.Level_Colour_Mode - 1]);
    // Filled by position, so the order here must follow the fields of Colours_Work. The dialog
    // edits this copy, not the environment.
    Colours = {env.Level_Red, env.Level_Green, env.Level_Blue, env.Level_Colour_Mode, false};
    if (View().User_Colours_Set)
        for (int i = 1; i <= Levels; ++i) Paint_Swatch(i);
}

bool Serve_Level_Colours(int kind, const kit::Message& m)
{
    const bool own = m.win == res::Dialog_Level_Colours;
    if (kind == kit::Close_Request || (kind == kit::Push_Button && own && m.value1 == res::View_Cancel)) {
        End_Level_Colours();
        return false;
    }
    if (kind != kit::Push_Button || !own) return true;
    int selected = 0;
    kit::WDialogGetRadioButton(res::Use_Set_1, selected);
    // The swatch buttons have consecutive numbers, so the offset from the first gives the level.
    // Any other button falls outside 1 to Levels and is handled further down.
    const int level = m.value1 - res::First_Swatch + 1;
    if (level >= 1 && level <= Levels) {
        // Swatches can be edited only while the user set is selected.
        if (selected != res::Use_Set_User) return true;
        const auto l = static_cast<std::size_t>(level);
        // The colour chooser takes red in the high byte: 255, 128, 0 is 0xFF8000. The result is
        // taken apart in the same order below.
        int rgb = (Colours.red[l] << 16) | (Colours.green[l] << 8) | Colours.blue[l];
        kit::WSelectColour(rgb);
        if (kit::Exit_State() == kit::Common_OK) {
            Colours.red[l] = (rgb >> 16) & 0xff, Colours.green[l] = (rgb >> 8) & 0xff, Colours.blue[l] = rgb & 0xff;
            Colours.edited = true;
            // The colour chooser was open in between; the swatch must be painted in this dialog.
            kit::WDialogSelect(res::Dialog_Level_Colours);
            Paint_Swatch(level);
        }
        return true;
    }
    if (m.value1 != res::View_OK) return true;
    Quenmap_Environment& env = Environment();
    // Set before End_Level_Colours runs, which decides by this mode whether the user colours are
    // stored.
    env.Level_Colour_Mode = selected == res::Use_Set_2 ? 2 : selected == res::Use_Set_User ? 3 : 1;
    for (int i = 1; i <= Levels; ++i) {
        const auto l = static_cast<std::size_t>(i);
        const int rgb = env.Level_Colour_Mode == 1   ? Pack_RGB(Level_Table_A[l][0], Level_Table_A[l][1], Level_Table_A[l][2])
                        : env.Level_Colour_Mode == 2 ? Pack_RGB(Level_Table_B[l][0], Level_Table_B[l][1], Level_Table_B[l][2])
                                                     : Pack_RGB(Colours.red[l], Colours.green[l], Colours.blue[l]);
        // Level 1 sits at Level_Palette_Base and the others follow in order. Only OK writes these
        // entries.
        env.Palette[static_cast<std::size_t>(Level_Palette_Base + i - 1)] = rgb;
    }
    End_Level_Colours();
    return false;
}

void Level_Colours_Dialog()
{
    Open_Level_Colours_Dialog();
    Run(Serve_Level_Colours);
}

// ---- Levels Type (117)

void Open_Level_Types_Dialog()
{
    Types = {};
    Load(res::Dialog_Level_Types);
    kit::WDialogRangeInteger(res::Type_Level, 1, Levels);
    kit::WDialogRangeInteger(res::Type_Width, 1, 5);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

bool Serve_Level_Types(int kind, const kit::Message& m)
{
    const bool own = m.win == res::Dialog_Level_Types;
    if (kind == kit::Close_Request || (kind == kit::Push_Button && own && m.value1 == res::View_Cancel)) {
        End_Level_Types();
        return false;
    }
    if (kind != kit::Push_Button || !own) return true;
    // OK records the level on show and leaves the dialog open for the next one; Finish records the
    // fields on show too, then applies everything.
    if (m.value1 == res::View_OK) Take_Level_Type();
    if (m.value1 != res::Type_Finish) return true;
    Take_Level_Type();
    End_Level_Types();
    return false;
}

void Level_Types_Dialog()
{
    Open_Level_Types_Dialog();
    Run(Serve_Level_Types);
}

// ---- Adding Layers (108)

bool Set_Summing_Ranges(float f, float t)
{
    View_State& v = View();
    v.Slab_Below = f, v.Slab_Above = t;
    if (f >= 0.0f && t >= 0.0f) {
        // Both ends beyond the first cell are moved back into it: 1.2 to 1.5 becomes 0.2 to 0.5.
        if (f > 1.0f && t > 1.0f) f -= std::trunc(f), t -= std::trunc(t);
        v.Slab_Below = std::min(f, t), v.Slab_Above = std::max(f, t);
        // Only the upper end passes 1, so the slab wraps round the cell edge: 0.8 to 1.3 becomes
        // 0.8 to 1 and 0 to 0.3.
        if (v.Slab_Above > 1.0f) {
            v.N_Ranges = 2;
            v.Range_From = {v.Slab_Below, 0.0f};
            v.Range_To = {1.0f, v.Slab_Above - std::trunc(v.Slab_Above)};
        } else {
            v.N_Ranges = 1;
            v.Range_From[0] = v.Slab_Below, v.Range_To[0] = v.Slab_Above;
        }
        return true;
    }
    if (f < 0.0f && t < 0.0f) {
        // Both ends lie in the cell below and move up by one: -0.4 to -0.1 becomes 0.6 to 0.9.
        v.Slab_Below = f + 1.0f, v.Slab_Above = t + 1.0f;
        v.N_Ranges = 1;
        v.Range_From[0] = std::min(v.Slab_Below, v.Slab_Above), v.Range_To[0] = std::max(v.Slab_Below, v.Slab_Above);
        return true;
    }
    const float lo = std::min(f, t), hi = std::max(f, t);
    if (hi - lo > 2.0f) {
        boxes::Error_Message("Interval exceedes 2 units");
        return false;
    }
    if (hi > 1.0f) {
        boxes::Error_Message("Upper conditions exceedes the unit");
        return false;
    }
    // The slab crosses 0, and its negative part is taken from the top of the cell: -0.2 to 0.3
    // becomes 0 to 0.3 and 0.8 to 1.
    v.N_Ranges = 2;
    v.Range_From = {0.0f, lo + 1.0f};
    v.Range_To = {hi, 1.0f};
    return true;
}

void Open_Adding_Layers_Dialog()
{
    View_State& v = View();
    v.Range_From = {0.0f, 0.0f}, v.Range_To = {0.0f, 0.0f};
    Load(res::Dialog_Adding_Layers);
    Put_Real(res::Adding_From, 0.0f, "(f6.4)");
    Put_Real(res::Adding_To, 1.0f, "(f6.4)");
    kit::WDialogPutRadioButton(res::Sum_All_Button);
    Show_Modal();
}

bool Take_Adding_Layers_Dialog()
{
    View_State& v = View();
    if (!Confirmed()) {
        v.Add_Layers = false;
        v.N_Ranges = 1;
        kit::WDialogUnload(res::Dialog_Adding_Layers);
        return true;
    }
    Field_Check check;
    // The bounds keep each end within one cell of the unit interval, so the single shift in
    // Set_Summing_Ranges is enough: 1.999 wraps to 0.999.
    const float from = check.Real(res::Adding_From, -1.0f, 1.999f);
    const float to = check.Real(res::Adding_To, -1.0f, 1.999f);
    int selected = 0;
    kit::WDialogGetRadioButton(res::Sum_All_Button, selected);
    if (!check.Passed()) return false;
    v.Sum_All = selected != res::Sum_Positive_Button && selected != res::Sum_Negative_Button;
    v.Sum_Positive = selected == res::Sum_Positive_Button;
    v.Sum_Negative = selected == res::Sum_Negative_Button;
    v.Add_Layers = true;
    kit::WDialogUnload(res::Dialog_Adding_Layers);
    // A refused interval has already shown its message; the dialog closes and the section isn't
    // redrawn.
    if (Set_Summing_Ranges(from, to)) Draw_Section();
    return true;
}

void Adding_Layers_Dialog()
{
    Until_Done(Open_Adding_Layers_Dialog, Take_Adding_Layers_Dialog);
}

void Install_View_Dialogs()
{
    Graphics_Routines& g = Graphics();
    g.Limits_Dialog = Limits_Dialog;
    g.Plane_Dialog = Plane_Dialog;
    g.Levels_Dialog = Levels_Dialog;
    g.Adding_Layers_Dialog = Adding_Layers_Dialog;
    // Lets the isosurface dialogs rebuild the mesh; until this has run they skip that step.
    Isosurface_Mesh() = Prepare_Isosurface_Mesh;
}

}  // namespace bremtok::quenmap
