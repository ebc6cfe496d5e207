// The graphics window's dialogs on the headless kit: the adding-layers ranges and the limits'
// steps over tables, the plane frame against numpy (committed fixture), the level density's
// remember and restore, the colours (Set #1 is the start-up table), the line types with the
// contours' line types, and the isosurface limits and level over a mesh the test stands in for.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analytic_map.h"
#include "fourier/gui/atom_cluster.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/view_dialogs.h"
#include "halvane/base/format.h"
#include "kit/model.h"
#include "kit/text_box.h"
#include "quenmap_session.h"
#include "resources/quenmap/graphics_tool_bars.h"
#include "resources/quenmap/view_dialogs.h"

namespace {

namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
namespace script = kit::script;
using quenmap_test::Session;

// Only queues the press. Nothing acts on it until a dialog's take or serve function reads
// messages, so the tests may queue a button before the dialog is even open.
void Press(int dialog, int button) { script::Queue(kit::Push_Button, kit::Message{dialog, button}); }

// Puts an 8 x 8 x 8 map in the given cell and sets back the state that outlives a single test: the
// graphics state to its defaults and the mesh hook to null, so that a hook set by one test is not
// still in place for the next.
void Start(const halvane::cells::Vec3_SP& lengths = {6.0f, 6.0f, 6.0f},
           const halvane::cells::Vec3_SP& angles = {90.0f, 90.0f, 90.0f})
{
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map(lengths, angles, 8, 8, 8);
    q::Graphics() = {};
    q::Isosurface_Mesh() = nullptr;
}

// A redraw of the section samples it afresh.
void Forget_Drawing() { q::View().Section_Size = {0, 0}; }
// Means something only after Forget_Drawing: a positive size then shows that a redraw has happened
// since.
bool Drawn() { return q::View().Section_Size[0] > 0; }

// Takes a field number and no dialog, so the dialog that owns the field has to be open when this
// is called.
std::string Text_Of(int field)
{
    std::string t;
    kit::WDialogGetString(field, t);
    return t;
}

TEST(Quenmap_View_Dialogs, AddingLayersRangesOverTheirCases)
{
    Session s("quenmap_adding_ranges");
    Start();
    struct Case {
        float from, to;
        int n;  // 0: refused
        // The expected ranges in the order they are stored. The second pair is compared only when
        // n is 2.
        float f1, t1, f2, t2;
        const char* message;
    };
    // Both refusals start at -0.5. Up to 1.6 the length is 2.1, more than two units; up to 1.2 it
    // is 1.7, which passes that check but is refused with the other message.
    const Case cases[] = {
        {0.8f, 1.3f, 2, 0.8f, 1.0f, 0.0f, 0.3f, ""},   {1.2f, 1.8f, 1, 0.2f, 0.8f, 0, 0, ""},
        {-0.3f, -0.1f, 1, 0.7f, 0.9f, 0, 0, ""},       {-0.5f, 0.4f, 2, 0.0f, 0.4f, 0.5f, 1.0f, ""},
        {0.6f, 0.2f, 1, 0.2f, 0.6f, 0, 0, ""},         {0.0f, 1.0f, 1, 0.0f, 1.0f, 0, 0, ""},
        {-0.5f, 1.6f, 0, 0, 0, 0, 0, "Interval exceedes 2 units"},
        {-0.5f, 1.2f, 0, 0, 0, 0, 0, "Upper conditions exceedes the unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.to));
        script::Reset();
        q::View_State& v = q::View();
        // No accepted case gives 7, so finding it again after a refusal shows that the count was
        // not touched.
        v.N_Ranges = 7;
        EXPECT_EQ(q::Set_Summing_Ranges(c.from, c.to), c.n > 0);
        if (c.n == 0) {
            EXPECT_EQ(script::Box_Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(v.N_Ranges, 7);
            continue;
        }
        EXPECT_TRUE(script::Boxes().empty());
        // Asserted rather than expected, because the range entries read below have a meaning only
        // when the count is right.
        ASSERT_EQ(v.N_Ranges, c.n);
        EXPECT_NEAR(v.Range_From[0], c.f1, 1e-6f);
        EXPECT_NEAR(v.Range_To[0], c.t1, 1e-6f);
        if (c.n == 2) {
            EXPECT_NEAR(v.Range_From[1], c.f2, 1e-6f);
            EXPECT_NEAR(v.Range_To[1], c.t2, 1e-6f);
        }
    }
}

// The take function returns whether the dialog is finished, not whether the summing was accepted:
// false means it is shown again with its fields, true means it has closed.
TEST(Quenmap_View_Dialogs, AddingLayersDialogChecksItsFieldsAndSums)
{
    Session s("quenmap_adding_dialog");
    Start();
    q::View_State& v = q::View();
    // Cancel: no summing, no redraw.
    v.Add_Layers = true, v.N_Ranges = 2;
    // Clears the trace of earlier drawing, so that the check after the cancel can tell that no
    // redraw took place.
    Forget_Drawing();
    Press(res::Dialog_Adding_Layers, res::View_Cancel);
    q::Adding_Layers_Dialog();
    EXPECT_FALSE(v.Add_Layers);
    EXPECT_EQ(v.N_Ranges, 1);
    EXPECT_FALSE(Drawn());
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Adding_Layers));
    // The values shown, a To beyond 1.999 shown again, then a negative slab of positive values.
    Press(res::Dialog_Adding_Layers, res::View_OK);
    q::Open_Adding_Layers_Dialog();
    EXPECT_EQ(Text_Of(res::Adding_From), "0.0000");
    EXPECT_EQ(Text_Of(res::Adding_To), "1.0000");
    // The kit reports which button of the group is selected, so getting the queried button back
    // means that it is the one chosen on opening.
    int selected = 0;
    kit::WDialogGetRadioButton(res::Sum_All_Button, selected);
    EXPECT_EQ(selected, res::Sum_All_Button);
    script::Type(res::Dialog_Adding_Layers, res::Adding_To, "2.5");
    // Two OK presses are now waiting. The first take spends one on the refused 2.5, and the other
    // is left for the take that follows the corrected fields.
    Press(res::Dialog_Adding_Layers, res::View_OK);
    EXPECT_FALSE(q::Take_Adding_Layers_Dialog());
    EXPECT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_Adding_Layers));
    script::Type(res::Dialog_Adding_Layers, res::Adding_From, "-0.3");
    script::Type(res::Dialog_Adding_Layers, res::Adding_To, "-0.1");
    script::Click(res::Dialog_Adding_Layers, res::Sum_Positive_Button);
    EXPECT_TRUE(q::Take_Adding_Layers_Dialog());
    EXPECT_TRUE(v.Add_Layers);
    EXPECT_TRUE(v.Sum_Positive);
    // The three sums exclude one another: choosing the positive one has to clear the default
    // choice of all values.
    EXPECT_FALSE(v.Sum_All || v.Sum_Negative);
    EXPECT_EQ(v.N_Ranges, 1);
    // The slab from -0.3 to -0.1 is stored as its equivalent inside the cell, which starts at 0.7.
    EXPECT_NEAR(v.Range_From[0], 0.7f, 1e-6f);
    EXPECT_TRUE(Drawn());
    // A refused interval: the message, summing on, no redraw.
    Forget_Drawing();
    Press(res::Dialog_Adding_Layers, res::View_OK);
    q::Open_Adding_Layers_Dialog();
    script::Type(res::Dialog_Adding_Layers, res::Adding_From, "-0.5");
    script::Type(res::Dialog_Adding_Layers, res::Adding_To, "1.6");
    // True although the interval is refused. The bounds pass the dialog's own field check, so it
    // closes, and the refusal comes afterwards from setting the ranges.
    EXPECT_TRUE(q::Take_Adding_Layers_Dialog());
    EXPECT_EQ(script::Box_Texts(), std::vector<std::string>{"Interval exceedes 2 units"});
    EXPECT_TRUE(v.Add_Layers);
    EXPECT_FALSE(Drawn());
}

TEST(Quenmap_View_Dialogs, LimitStepsOverTheirCases)
{
    struct Case {
        float minimum, maximum;
        int grid;
        float step;
    };
    // A step of 1 stands in where a division would be useless: equal limits, limits only 0.0005
    // apart, and a grid count of zero.
    for (const Case& c : {Case{0.0f, 1.0f, 24, 1.0f / 24}, {0.5f, 0.25f, 5, 0.05f}, {0.2f, 0.2f, 10, 1.0f},
                          {0.0f, 0.0005f, 10, 1.0f}, {-1.0f, 2.0f, 30, 0.1f}, {0.0f, 1.0f, 0, 1.0f}})
        EXPECT_FLOAT_EQ(q::Limit_Step(c.minimum, c.maximum, c.grid), c.step) << c.minimum << " " << c.maximum << " " << c.grid;
}

TEST(Quenmap_View_Dialogs, LimitsDialogSetsLimitsStepsAndTheWorkingMap)
{
    Session s("quenmap_limits_dialog");
    Start();
    q::Map_Model& m = q::Model();
    q::View_State& v = q::View();
    // Values away from the defaults, so that the resets made by opening the dialog can be seen.
    v.Layer = {3, 4, 5}, v.Add_Layers = true, v.N_Ranges = 2;
    Press(res::Dialog_Limits, res::View_OK);
    q::Open_Limits_Dialog();
    // Opening alone does this, before any button is read: the layers go back to the first and
    // summing is switched off, since layer numbers counted under the old limits need not fit the
    // new ones.
    EXPECT_EQ(v.Layer, (std::array<int, 3>{1, 1, 1}));
    EXPECT_FALSE(v.Add_Layers);
    EXPECT_EQ(v.N_Ranges, 1);
    EXPECT_EQ(Text_Of(res::Limit_Maximum[0]), "   1.000");
    EXPECT_EQ(kit::script::Dialog_Title(res::Dialog_Limits), "Limits of Fourier Map");
    // Beyond 10: shown again, then taken.
    script::Type(res::Dialog_Limits, res::Limit_Minimum[0], "0.25");
    script::Type(res::Dialog_Limits, res::Limit_Maximum[0], "10.5");
    script::Type(res::Dialog_Limits, res::Limit_Minimum[2], "0.5");
    script::Type(res::Dialog_Limits, res::Limit_Maximum[2], "0.5");
    // Together with the press queued before opening this makes two, one for the refused 10.5 and
    // one for the take after it is corrected.
    Press(res::Dialog_Limits, res::View_OK);
    EXPECT_FALSE(q::Take_Limits_Dialog());
    // A refused take must not store a part of the fields: the valid minimum of 0.25 was typed as
    // well, yet the limits stay as they were.
    EXPECT_FLOAT_EQ(m.X_Lim[1], 1.0f);
    script::Type(res::Dialog_Limits, res::Limit_Maximum[0], "0.75");
    Forget_Drawing();
    EXPECT_TRUE(q::Take_Limits_Dialog());
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Limits));
    EXPECT_EQ(m.X_Lim, (std::array<float, 2>{0.25f, 0.75f}));
    // The grid count of 8 stays while the interval shrinks to 0.25 to 0.75, so the working map is
    // sampled twice as finely along x as the map itself.
    EXPECT_FLOAT_EQ(m.Step[0], 0.5f / 8);
    EXPECT_FLOAT_EQ(m.Step[1], 1.0f / 8);
    EXPECT_FLOAT_EQ(m.Step[2], 1.0f);  // minimum equal to maximum
    // The working map starts at x = 0.25 (grid point 3), z = 0.5 (point 5), x in steps of 1/16.
    EXPECT_FLOAT_EQ(m.Work_Map(1, 1, 1), m.Rho(3, 1, 5));
    // Working point 5 lies four steps of 1/16 past 0.25, at x = 0.5, which is map point 5 counted
    // from one. The y index 2 is 1/8 in both. Points that fall on the map's grid are chosen so
    // that the values can be compared directly.
    EXPECT_FLOAT_EQ(m.Work_Map(5, 2, 1), m.Rho(5, 2, 5));
    EXPECT_TRUE(Drawn());
    // Cancel keeps the limits and redraws.
    Forget_Drawing();
    Press(res::Dialog_Limits, res::View_Cancel);
    // Opens the dialog and serves it in one call, ending on the cancel queued above. Unlike the
    // cancel of the adding-layers dialog, this one redraws.
    q::Limits_Dialog();
    EXPECT_EQ(m.X_Lim, (std::array<float, 2>{0.25f, 0.75f}));
    EXPECT_TRUE(Drawn());
}

// One record of the fixture: three cell lengths and three angles, the points, the radius and the
// expected frame. The points are kept as text because that is how the dialog receives them.
struct Plane_Case {
    std::array<float, 6> cell;
    std::array<std::string, 3> points;
    float radius;
    std::array<double, 11> frame;  // theta phi umin umax vmin vmax depth A B C D
};

// A file that cannot be opened gives an empty list and no error here, so the caller has to check
// the number of cases.
std::vector<Plane_Case> Plane_Cases()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/planes.txt");
    std::vector<Plane_Case> cases;
    std::string word;
    // Each record opens with a word that only marks its start. A second word stands between the
    // radius and the frame and is read into the same variable, then dropped.
    while (in >> word) {
        Plane_Case c;
        for (float& x : c.cell) in >> x;
        for (std::string& p : c.points) {
            float x = 0, y = 0, z = 0;
            in >> x >> y >> z;
            // Rebuilt as plain decimals with six places, so a fixture coordinate reaches the
            // dialog rounded to that precision.
            p = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
        }
        in >> c.radius >> word;
        // The order matters to the test: the first two numbers are compared with the plane's
        // angles, and the other nine, in file order, with its limits, depth and coefficients.
        for (double& x : c.frame) in >> x;
        cases.push_back(c);
    }
    return cases;
}

// Drives the plane dialog from opening to closing with a single OK. Should a take leave it open,
// the next one finds no press waiting, and the spent script closes the dialog, so the loop ends
// for refused input too.
void Plane_With(const std::array<std::string, 3>& points, const std::string& radius = "5.0")
{
    Press(res::Dialog_Plane, res::View_OK);
    q::Open_Plane_Dialog();
    for (int i = 0; i < 3; ++i) script::Type(res::Dialog_Plane, res::Plane_Points[i], points[static_cast<std::size_t>(i)]);
    script::Type(res::Dialog_Plane, res::Plane_Radius, radius);
    while (!q::Take_Plane_Dialog()) {}
}

// Each case starts from a fresh map and a forgotten drawing, so the frame and the redraw that are
// checked belong to that case's points and cell.
TEST(Quenmap_View_Dialogs, PlaneFrameAgreesWithNumpy)
{
    Session s("quenmap_plane_frame");
    const std::vector<Plane_Case> cases = Plane_Cases();
    // Without this a missing or shortened fixture would let the loop run over fewer cases, or
    // none, and the test would still pass.
    ASSERT_EQ(cases.size(), 4u);
    for (const Plane_Case& c : cases) {
        SCOPED_TRACE(c.points[0] + " | " + c.points[1] + " | " + c.points[2]);
        Start({c.cell[0], c.cell[1], c.cell[2]}, {c.cell[3], c.cell[4], c.cell[5]});
        Forget_Drawing();
        Plane_With(c.points, std::to_string(c.radius));
        const q::View_State& v = q::View();
        ASSERT_TRUE(v.Plane_Mode);
        EXPECT_TRUE(script::Boxes().empty());
        EXPECT_NEAR(v.Plane_Angle_Y, c.frame[0], 2e-3);
        EXPECT_NEAR(v.Plane_Angle_Z, c.frame[1], 2e-3);
        // Laid out in the fixture's order from its third number on, so got[k] pairs with frame[k +
        // 2].
        const float got[] = {v.Plane_U_Min, v.Plane_U_Max, v.Plane_V_Min, v.Plane_V_Max, v.Plane_Depth,
                             v.Plane_Coef[0], v.Plane_Coef[1], v.Plane_Coef[2], v.Plane_Coef[3]};
        for (int k = 0; k < 9; ++k) {
            const double want = c.frame[static_cast<std::size_t>(k + 2)];
            // The tolerance grows with the size of the number: about 2e-4 near zero, and 2e-4 x 31
            // = 0.0062 for a value of 30. The values are single precision and range from small
            // limits to large products of cell lengths.
            EXPECT_NEAR(got[k], want, 2e-4 * (1.0 + std::abs(want))) << k;
        }
        EXPECT_TRUE(Drawn());
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Plane));
        // The plane's frame bears its limits in angstroms at the ends of its ticked edges.
        std::vector<std::string> texts;
        // Collects every text drawn into the view's bitmap, so the limits are looked for by their
        // printed form and not by their place. Their places have a test of their own.
        for (const auto& o : kit::model::S().bitmaps[v.View_Bitmap].ops)
            if (o.kind == kit::model::Draw_Op::Kind::Text) texts.push_back(o.text);
        for (const float limit : {v.Plane_U_Min, v.Plane_U_Max, v.Plane_V_Min, v.Plane_V_Max})
            EXPECT_NE(std::find(texts.begin(), texts.end(), halvane::io::Format("(f6.1)", {limit})), texts.end()) << limit;
    }
    // The texts rebuilt from the numbers, and shown so the next time.
    const q::View_State& v = q::View();
    // The second point of the last fixture case, so this line depends on the order of the records.
    // The stored text carries four trailing blanks that the field does not show.
    EXPECT_EQ(v.Plane_Point_Text[1], "0.0000         1.0000         0.0000" + std::string(4, ' '));
    Press(res::Dialog_Plane, res::View_Cancel);
    q::Open_Plane_Dialog();
    EXPECT_EQ(Text_Of(res::Plane_Points[1]), "0.0000         1.0000         0.0000");
    EXPECT_EQ(Text_Of(res::Plane_Radius), "    5.00");
    EXPECT_TRUE(q::Take_Plane_Dialog());
}

// After a refusal the view must stay off the plane, keep its old depth, remain undrawn and have
// its angles cleared. Only the coefficients may carry the normal that was computed.
TEST(Quenmap_View_Dialogs, PlaneRefusesPointsThatMakeNoPlaneOrAZSection)
{
    Session s("quenmap_plane_refused");
    // With right angles a fraction becomes angstroms by one multiplication per axis, so the
    // expected normals can be worked out by hand.
    Start({5.0f, 6.0f, 7.0f});
    halvane::atoms::Allocate_Atom_List(1, q::Model().Atoms);
    q::Model().Atoms.Atoms[0].Label = "O1";
    q::Model().Atoms.Atoms[0].X = {0.0f, 0.0f, 0.0f};
    q::View_State& v = q::View();
    const std::string not_a_plane = "The points aren't defining a plane";
    const std::string no_plane_needed = "For these points you don't need define a plane";
    struct Case {
        std::array<std::string, 3> points;
        std::string message;
        // The normal expected in the first three coefficients after a refusal. It is zero for
        // points on one line and for unreadable points. For three points at z = 0.5 it is (5, 0,
        // 0) x (0, 6, 0) = (0, 0, 30), along z, so an ordinary section already shows that plane.
        std::array<float, 3> normal;
    };
    // A point of two numbers, or a word that is no atom's label, is refused by its number; an
    // atom's label stands for its place (O1 at the origin: the third case's P1).
    const Case cases[] = {
        {{"0 0 0", "0.5 0.5 0.5", "1 1 1"}, not_a_plane, {0, 0, 0}},
        {{"0.5 0.5", "1 0 0.5", "0 1 0"}, "Point 1: three fractional coordinates or an atom's label, not \"0.5 0.5\"", {0, 0, 0}},
        {{"0 0 0", "Zz9", "0 1 0"}, "Point 2: three fractional coordinates or an atom's label, not \"Zz9\"", {0, 0, 0}},
        {{"o1", "1 0 0.5", "0 1 0"}, "", {0, 0, 0}},
        {{"0 0 0.5", "1 0 0.5", "0 1 0.5"}, no_plane_needed, {0, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points[0]);
        // Clears the message boxes of the previous case, since the comparison below expects
        // exactly one.
        script::Reset();
        // The accepted case turns plane mode on, so it is switched off before each case; otherwise
        // the refusal after it would appear to have set it.
        v.Plane_Mode = false;
        // A marker value: finding it afterwards shows that the refused points did not reach the
        // depth.
        v.Plane_Depth = 9.0f;
        Forget_Drawing();
        Plane_With(c.points);
        // This is the point given as o1, which finds the atom labelled O1, so the label is matched
        // without regard to case.
        if (c.message.empty()) {
            // P1 at the origin: n = (5, 0, 3.5) x (0, 6, 0).
            EXPECT_TRUE(v.Plane_Mode);
            EXPECT_NEAR(v.Plane_Coef[0], -21.0f, 1e-4f);
            EXPECT_NEAR(v.Plane_Coef[2], 30.0f, 1e-4f);
            // The plane passes through the origin, so its constant term vanishes.
            EXPECT_NEAR(v.Plane_Coef[3], 0.0f, 1e-4f);
            continue;
        }
        EXPECT_EQ(script::Box_Texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(v.Plane_Mode);
        EXPECT_FLOAT_EQ(v.Plane_Depth, 9.0f);
        EXPECT_FALSE(Drawn());
        EXPECT_EQ(v.Plane_Angle_Y, 0.0f);
        EXPECT_EQ(v.Plane_Angle_Z, 0.0f);
        // Checked even though the plane was refused, as the normal is worked out before the
        // decision and stays in the view.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(v.Plane_Coef[k], c.normal[k], 1e-4f);
    }
    // A negative radius is shown again; a cancel then stops with the angles cleared.
    v.Plane_Angle_Y = 30.0f;
    Press(res::Dialog_Plane, res::View_OK);
    q::Open_Plane_Dialog();
    script::Type(res::Dialog_Plane, res::Plane_Radius, "-1");
    Press(res::Dialog_Plane, res::View_Cancel);
    // The first take spends the OK on the radius of -1 and leaves the dialog open; the second
    // reads the cancel and closes it.
    EXPECT_FALSE(q::Take_Plane_Dialog());
    EXPECT_TRUE(q::Take_Plane_Dialog());
    EXPECT_EQ(v.Plane_Angle_Y, 0.0f);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Plane));
}

// Runs a dialog's own loop until it ends (the spent script closes it).
void Serve_Until_End(bool (*serve)(int, const kit::Message&))
{
    // The loop has no limit of its own. It ends because the serve function returns false once the
    // dialog is closed, which the kit brings about when no scripted messages are left.
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!serve(kind, m)) return;
    }
}

// Serves the messages waiting up to and with the first of a kind (a user's step at a time).
bool Serve_Next(bool (*serve)(int, const kit::Message&), int until = kit::Push_Button)
{
    // Messages of other kinds on the way are served as well, and those behind the match stay
    // queued for the next call. False means that the dialog closed first, so callers expecting it
    // to stay open check the result.
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!serve(kind, m)) return false;
        // Tested after serving, so the matching message has already taken effect when this
        // returns.
        if (kind == until) return true;
    }
}

TEST(Quenmap_View_Dialogs, LevelDensityShowsItsPairsAndCancelRestoresThem)
{
    Session s("quenmap_level_density");
    Start();
    q::Map_Model& m = q::Model();
    q::View_State& v = q::View();
    // One sigma is half a density unit, so a value in sigma is twice the value in density.
    m.Rho_Sigma = 0.5f;
    // The extremes are taken from the working map itself, as these are the bounds the dialog
    // should offer while no user range is set.
    const float* w = m.Work_Map.data();
    const float lo = *std::min_element(w, w + m.Work_Map.size()), hi = *std::max_element(w, w + m.Work_Map.size());
    v.Draw_Style = 2;
    // An odd pair that the map cannot suggest. It must not be shown, as no user range is set, and
    // it must survive the cancel.
    v.Sigma_Level_Min = 7.0f, v.Sigma_Level_Max = 8.0f;
    // The second round repeats every check, so it fails if the first one's cancel left the sigma
    // choice or the typed -3 behind.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        q::Open_Level_Density_Dialog();
        int n = 0, selected = 0;
        kit::WDialogGetInteger(res::Levels_Count, n);
        kit::WDialogGetRadioButton(res::Density_Values, selected);
        EXPECT_EQ(n, 20);
        EXPECT_EQ(selected, res::Density_Values);
        EXPECT_EQ(Text_Of(res::Levels_Minimum), halvane::io::Format("(f14.6)", {lo}));
        EXPECT_EQ(Text_Of(res::Levels_Maximum), halvane::io::Format("(f14.6)", {hi}));
        EXPECT_EQ(Text_Of(res::Levels_Increment), halvane::io::Format("(f12.6)", {(hi - lo) / 20}));
        // The line style field is open only for drawing style 1; in style 2 it is disabled.
        EXPECT_EQ(kit::Field_State(res::Levels_Style), kit::Field_Disabled);
        // The sigma pair on its button.
        script::Click(res::Dialog_Level_Density, res::Sigma_Values);
        // The click itself only queues a change message. It has to be served before the fields
        // show the values in sigma.
        EXPECT_TRUE(Serve_Next(q::Serve_Level_Density, kit::Field_Changed));
        EXPECT_EQ(Text_Of(res::Levels_Minimum), halvane::io::Format("(f14.6)", {lo / 0.5f}));
        script::Type(res::Dialog_Level_Density, res::Levels_Minimum, "-3");
        Forget_Drawing();
        // The change to sigma has already been served by now, so this cancel has to undo state
        // that was altered while the dialog was open, not merely drop the typed text.
        Press(res::Dialog_Level_Density, res::View_Cancel);
        Serve_Until_End(q::Serve_Level_Density);
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Level_Density));
        EXPECT_TRUE(Drawn());
        EXPECT_FALSE(v.Levels_User_Range || v.Levels_In_Sigma);
        EXPECT_EQ(v.N_Levels, 20);
        EXPECT_FLOAT_EQ(v.Sigma_Level_Min, 7.0f);
        EXPECT_FLOAT_EQ(v.Sigma_Level_Max, 8.0f);
    }
    // OK in sigma values: the pair stored in density units, the user's range.
    v.Draw_Style = 1;
    q::Open_Level_Density_Dialog();
    EXPECT_EQ(kit::Field_State(res::Levels_Style), kit::Field_Enabled);
    script::Click(res::Dialog_Level_Density, res::Sigma_Values);
    EXPECT_TRUE(Serve_Next(q::Serve_Level_Density, kit::Field_Changed));
    // Fifteen steps down from the default of 20 leave 5 levels.
    script::Step_Spinner(res::Dialog_Level_Density, res::Levels_Count, -15);
    script::Type(res::Dialog_Level_Density, res::Levels_Minimum, "-1");
    script::Type(res::Dialog_Level_Density, res::Levels_Maximum, "3");
    Press(res::Dialog_Level_Density, res::View_OK);
    Serve_Until_End(q::Serve_Level_Density);
    EXPECT_TRUE(v.Levels_In_Sigma && v.Levels_User_Range);
    EXPECT_EQ(v.N_Levels, 5);
    // Typed as -1 and 3 sigma, stored times 0.5 as -0.5 and 1.5.
    EXPECT_FLOAT_EQ(v.Sigma_Level_Min, -0.5f);
    EXPECT_FLOAT_EQ(v.Sigma_Level_Max, 1.5f);
    // Five levels split the range into six equal parts, so none lies on a bound: the first is at
    // -0.5 + 2/6, about -0.167.
    EXPECT_FLOAT_EQ(v.Level_Value[0], -0.5f + 2.0f / 6);  // the drawing's levels over that range
    // Now the user's range is shown; a field of no number keeps the dialog open.
    q::Open_Level_Density_Dialog();
    EXPECT_EQ(Text_Of(res::Levels_Minimum), halvane::io::Format("(f14.6)", {v.Level_Min / 0.5f}));
    script::Type(res::Dialog_Level_Density, res::Levels_Maximum, "x");
    Press(res::Dialog_Level_Density, res::View_OK);
    // Stops after the OK press. True means that the dialog refused the x and is still being
    // served.
    EXPECT_TRUE(Serve_Next(q::Serve_Level_Density));
    EXPECT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_Level_Density));
    Serve_Until_End(q::Serve_Level_Density);  // the spent script closes it: a cancel
    // The closing cancel goes back to the state at this opening, which held the 5 levels confirmed
    // before and not the start-up 20.
    EXPECT_EQ(v.N_Levels, 5);
}

// Levels count from 1, so levels 1 to 20 use palette entries 197 to 216. The entry after them,
// 217, is the one the user's swatches are painted through.
int Palette_Of_Level(int level) { return q::Environment().Palette[static_cast<std::size_t>(196 + level)]; }

// The colour level's swatch button shows, RGB.
int Swatch(int level)
{
    // The kit hands back both colours of the button; only the background carries the level's
    // colour.
    int foreground = 0, background = 0;
    script::Field_Colours(res::Dialog_Level_Colours, res::First_Swatch + level - 1, foreground, background);
    return background;
}

// The dialog is walked through its three sources of colours in turn, each opening starting from
// what the one before left in the environment.
TEST(Quenmap_View_Dialogs, LevelColoursSetOneIsTheStartUpTableAndUserSwatchesPaint)
{
    Session s("quenmap_level_colours");
    Start();
    const auto& a = q::Level_Table_A;
    const auto& b = q::Level_Table_B;
    // The steps below rely on starting in mode 1, so the test stops here if the start-up state
    // differs.
    ASSERT_EQ(q::Environment().Level_Colour_Mode, 1);
    ASSERT_EQ(Palette_Of_Level(1), q::Pack_RGB(a[1][0], a[1][1], a[1][2]));
    // OK without a change keeps the start-up colours.
    q::Open_Level_Colours_Dialog();
    int selected = 0;
    kit::WDialogGetRadioButton(res::Use_Set_1, selected);
    EXPECT_EQ(selected, res::Use_Set_1);
    Press(res::Dialog_Level_Colours, res::View_OK);
    Serve_Until_End(q::Serve_Level_Colours);
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(Palette_Of_Level(i), q::Pack_RGB(a[i][0], a[i][1], a[i][2])) << i;
    // An OK that changes nothing must not mark the settings as changed.
    EXPECT_FALSE(q::Main_State().Settings_Changed);
    // Set #2, and a swatch clicked outside the user's set opens no chooser.
    q::Open_Level_Colours_Dialog();
    script::Click(res::Dialog_Level_Colours, res::Use_Set_2);
    // Swatches follow one another from level 1, so an offset of 2 is the button of level 3.
    Press(res::Dialog_Level_Colours, res::First_Swatch + 2);
    Press(res::Dialog_Level_Colours, res::View_OK);
    Serve_Until_End(q::Serve_Level_Colours);
    EXPECT_EQ(q::Environment().Level_Colour_Mode, 2);
    EXPECT_EQ(Palette_Of_Level(20), q::Pack_RGB(b[20][0], b[20][1], b[20][2]));
    // Looks through the kit's record of calls: the swatch press under Set #2 must not have opened
    // the colour chooser.
    for (const std::string& c : script::Calls()) EXPECT_NE(c, "select colour");
    // The user's set: level 3 chosen, its swatch painted through entry 217, stored at the end.
    q::Open_Level_Colours_Dialog();
    script::Click(res::Dialog_Level_Colours, res::Use_Set_User);
    // The answers are used up in order by the choosers that the presses open: the first returns a
    // colour for level 3, the second is cancelled for level 5.
    script::Answer(kit::Common_OK, "10 20 30");
    Press(res::Dialog_Level_Colours, res::First_Swatch + 2);
    script::Answer(kit::Exit_Cancelled);
    Press(res::Dialog_Level_Colours, res::First_Swatch + 4);
    // Serves up to the press on level 3 only. The press on level 5 is still waiting, so the swatch
    // can be checked between the two.
    EXPECT_TRUE(Serve_Next(q::Serve_Level_Colours));
    // 10, 20, 30 in hexadecimal are 0a, 14, 1e, here with red in the highest place.
    EXPECT_EQ(Swatch(3), 0x0a141e);
    EXPECT_EQ(q::Environment().Palette[217], q::Pack_RGB(10, 20, 30));
    // The cancelled chooser for level 5 leaves the dialog open and being served.
    EXPECT_TRUE(Serve_Next(q::Serve_Level_Colours));
    Press(res::Dialog_Level_Colours, res::View_OK);
    Serve_Until_End(q::Serve_Level_Colours);
    const q::Quenmap_Environment& env = q::Environment();
    EXPECT_EQ(env.Level_Colour_Mode, 3);
    EXPECT_EQ(Palette_Of_Level(3), q::Pack_RGB(10, 20, 30));
    // The user's colours are stored per level, with the level number itself as the index.
    EXPECT_EQ((std::array<int, 3>{env.Level_Red[3], env.Level_Green[3], env.Level_Blue[3]}),
              (std::array<int, 3>{10, 20, 30}));
    EXPECT_TRUE(q::View().User_Colours_Set);
    EXPECT_TRUE(q::Main_State().Settings_Changed);
    // Painting the swatches must not leave the kit drawing somewhere other than the window, or
    // later drawing would go astray.
    EXPECT_EQ(kit::model::S().target_kind, kit::Target_Window);
    // Opened again, every user swatch shows its colour.
    q::Open_Level_Colours_Dialog();
    EXPECT_EQ(Swatch(3), 0x0a141e);
    // Level 1 was never painted in this test, so its swatch shows the stored user colour. The
    // palette's packing is converted to the kit's before comparing, as the two order the channels
    // differently.
    EXPECT_EQ(Swatch(1), q::Kit_Colour(q::Pack_RGB(env.Level_Red[1], env.Level_Green[1], env.Level_Blue[1])));
    Serve_Until_End(q::Serve_Level_Colours);
}

// OK stores the shown type and width for the shown level and leaves the dialog open, so several
// levels can be set in one visit. Finish stores the last one and closes.
TEST(Quenmap_View_Dialogs, LevelTypesOkKeepsTheDialogOpenAndFinishApplies)
{
    Session s("quenmap_level_types");
    Start();
    q::Open_Level_Types_Dialog();
    // The level starts at 1, so two steps lead to level 3; the width goes from 1 to 4 in the same
    // way. The buttons count from 0 and the stored types from 1, so button 2 gives type 3.
    script::Step_Spinner(res::Dialog_Level_Types, res::Type_Level, 2);
    script::Step_Spinner(res::Dialog_Level_Types, res::Type_Width, 3);
    script::Click(res::Dialog_Level_Types, res::Type_Buttons[2]);
    Press(res::Dialog_Level_Types, res::View_OK);
    // Serves just the OK press, so that the dialog can be seen to stay open.
    EXPECT_TRUE(Serve_Next(q::Serve_Level_Types));
    EXPECT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_Level_Types));
    // Level 4 dot/dash.
    script::Step_Spinner(res::Dialog_Level_Types, res::Type_Level, 1);
    script::Click(res::Dialog_Level_Types, res::Type_Buttons[3]);
    Press(res::Dialog_Level_Types, res::View_OK);
    EXPECT_TRUE(Serve_Next(q::Serve_Level_Types));
    // Level 5 solid at width 1, its own width already: only the type changes.
    script::Step_Spinner(res::Dialog_Level_Types, res::Type_Level, 1);
    script::Step_Spinner(res::Dialog_Level_Types, res::Type_Width, -3);
    script::Click(res::Dialog_Level_Types, res::Type_Buttons[0]);
    Press(res::Dialog_Level_Types, res::Type_Finish);
    Serve_Until_End(q::Serve_Level_Types);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Level_Types));
    // A reference into the environment, so the checks after the second opening read the new values
    // through it.
    const auto& styles = q::Environment().Level_Style;
    EXPECT_EQ(styles[3].Line_Width, 4);
    EXPECT_EQ(styles[3].Line_Type, 3);
    EXPECT_EQ(styles[5].Line_Width, 1);
    EXPECT_EQ(styles[5].Line_Type, 1);
    EXPECT_EQ(styles[4].Line_Type, 4);
    EXPECT_TRUE(q::Main_State().Settings_Changed);
    // Cancel after an OK keeps what OK confirmed.
    q::Main_State().Settings_Changed = false;
    q::Open_Level_Types_Dialog();
    // Nineteen steps up from level 1 reach the last level, 20.
    script::Step_Spinner(res::Dialog_Level_Types, res::Type_Level, 19);
    script::Click(res::Dialog_Level_Types, res::Type_Buttons[3]);
    Press(res::Dialog_Level_Types, res::View_OK);
    Press(res::Dialog_Level_Types, res::View_Cancel);
    Serve_Until_End(q::Serve_Level_Types);
    EXPECT_EQ(styles[20].Line_Type, 4);
    // The flag was cleared just before, so it is the confirmed OK that raised it again, and the
    // cancel after it did not take it back.
    EXPECT_TRUE(q::Main_State().Settings_Changed);
    // The contours draw level 3 dashed, level 4 dot-dash and level 5 solid.
    q::View().Draw_Style = 1;
    q::Draw_Section();
    // A drawn line does not say which level it belongs to, so contours are recognised by colour,
    // which works because these levels have different palette colours.
    const auto colour_of = [](int level) { return q::Kit_Colour(q::Environment().Palette[static_cast<std::size_t>(196 + level)]); };
    // Collects the levels that were actually met. Without it a level with no contour in the
    // picture would pass unchecked.
    std::set<int> seen;
    for (const auto& o : kit::model::S().bitmaps[q::View().View_Bitmap].ops) {
        if (o.kind != kit::model::Draw_Op::Kind::Polyline && o.kind != kit::model::Draw_Op::Kind::Line) continue;
        for (const auto& [level, line] : {std::pair{3, kit::Line_Dashed}, {4, kit::Line_Dash_Dot}, {5, kit::Line_Solid}})
            if (o.colour == colour_of(level)) {
                EXPECT_EQ(o.line, line) << level;
                seen.insert(level);
            }
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // Dotted is type 2, which the picture above does not cover; 0 is none of the four types and
    // falls back to solid.
    EXPECT_EQ(q::Kit_Line_Type(2), kit::Line_Dotted);
    EXPECT_EQ(q::Kit_Line_Type(0), kit::Line_Solid);
}

// The test's mesh: four points of a square of side 2 about (1, 2, 3) angstrom, and the box asked.
std::vector<std::array<float, 6>> Boxes_Asked;
// Counts every call of the square mesh, while Boxes_Asked grows only when a box is given.
// Comparing the two tells a remake with limits from one without.
int Meshes = 0;
void Square_Mesh(const std::array<float, 6>* box)
{
    ++Meshes;
    if (box) Boxes_Asked.push_back(*box);
    q::View_State& v = q::View();
    // The points span 0 to 2 in x and 1 to 3 in y at constant z, which gives the plot bounds
    // expected below. The fourth number is no coordinate and stays as it is when the points are
    // turned.
    v.Iso_Points = {{0, 1, 3, 2}, {2, 1, 3, 0}, {2, 3, 3, 0}, {0, 3, 3, 0}};
    v.Iso_Count = 4;
}
void No_Mesh(const std::array<float, 6>*)
{
    q::View().Iso_Points.clear();
    q::View().Iso_Count = 0;
}

TEST(Quenmap_View_Dialogs, IsosurfaceLimitsFixTheBoxAndTheLevelRemakesTheMesh)
{
    Session s("quenmap_iso_dialogs");
    // Three different lengths, so that a mix-up of the axes shows in the box fractions.
    Start({5.0f, 6.0f, 8.0f});
    q::View_State& v = q::View();
    v.Draw_Style = 4;
    // The hook is called when limits or level ask for a mesh, so the test controls the points and
    // sees the requests.
    q::Isosurface_Mesh() = Square_Mesh;
    Boxes_Asked.clear(), Meshes = 0;
    // Limits: the box about the centre in fractions, the plot bounds of the points without margin.
    Press(res::Dialog_Iso_Limits, res::View_OK);
    q::Open_Iso_Limits_Dialog();
    EXPECT_EQ(Text_Of(res::Iso_Centre[0]), "  0.0000");
    EXPECT_EQ(Text_Of(res::Iso_Range), "3.00");
    for (int field : res::Iso_Centre) script::Type(res::Dialog_Iso_Limits, field, "0.5");
    script::Type(res::Dialog_Iso_Limits, res::Iso_Range, "2.0");
    EXPECT_TRUE(q::Take_Iso_Limits_Dialog());
    ASSERT_EQ(Boxes_Asked.size(), 1u);
    // The range of 2 angstroms is the full side of the box, so it reaches 1 angstrom each way from
    // the centre: 1/5 along x, 1/6 along y and 1/8 along z, the last giving 0.375 to 0.625.
    const std::array<float, 6> box = {0.5f - 0.2f, 0.5f + 0.2f, 0.5f - 1.0f / 6, 0.5f + 1.0f / 6, 0.375f, 0.625f};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(Boxes_Asked[0][k], box[k], 1e-6f) << k;
    EXPECT_TRUE(v.Iso_Box_Fixed);
    // The centre is typed in fractions and stored in angstroms: 0.5 x 5 = 2.5 and 0.5 x 8 = 4.
    EXPECT_NEAR(v.Cluster_Centre[0], 2.5f, 1e-5f);
    EXPECT_NEAR(v.Cluster_Centre[2], 4.0f, 1e-5f);
    // Taken from the points and not from the box that was asked, and compared exactly, so a margin
    // would show.
    EXPECT_EQ((std::array<float, 4>{v.Box_U_Min, v.Box_U_Max, v.Box_V_Min, v.Box_V_Max}), (std::array<float, 4>{0, 2, 1, 3}));
    // A mesh without points: the unit box about the centre.
    q::Isosurface_Mesh() = No_Mesh;
    Press(res::Dialog_Iso_Limits, res::View_OK);
    // The same entry point that served the section's limits before. With drawing style 4 it opens
    // the isosurface limits, which is why the queued press names that dialog.
    q::Limits_Dialog();
    EXPECT_EQ((std::array<float, 4>{v.Box_U_Min, v.Box_U_Max, v.Box_V_Min, v.Box_V_Max}),
              (std::array<float, 4>{-0.5f, 0.5f, -0.5f, 0.5f}));
    // The level: "(f4.1)", the same value remakes nothing, a new one remakes and turns the mesh.
    q::Isosurface_Mesh() = Square_Mesh;
    Meshes = 0;
    Press(res::Dialog_Iso_Level, res::View_OK);
    q::Open_Iso_Level_Dialog();
    EXPECT_EQ(Text_Of(res::Iso_Level_Field), " 1.5");
    EXPECT_TRUE(q::Take_Iso_Level_Dialog());
    EXPECT_EQ(Meshes, 0);
    // A quarter turn about z. Each point becomes the sum of the three axes weighted by its
    // coordinates: for (2, 1, 3) that is 2 x (0, 1, 0) + 1 x (-1, 0, 0) + 3 x (0, 0, 1) = (-1, 2,
    // 3).
    v.Scene_Axis = {{{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    Press(res::Dialog_Iso_Level, res::View_OK);
    q::Open_Iso_Level_Dialog();
    script::Type(res::Dialog_Iso_Level, res::Iso_Level_Field, "2.5");
    EXPECT_TRUE(q::Take_Iso_Level_Dialog());
    EXPECT_FLOAT_EQ(v.Iso_Sigma, 2.5f);
    EXPECT_EQ(Meshes, 1);
    // Still the single box from the limits part: a change of level asks for a mesh with a null
    // box.
    EXPECT_TRUE(Boxes_Asked.size() == 1u);  // no box
    EXPECT_EQ(v.Iso_Points[1], (std::array<float, 4>{-1, 2, 3, 0}));  // (2, 1, 3) turned by the frame
    // Not a number: shown again; Cancel then leaves the level.
    Press(res::Dialog_Iso_Level, res::View_OK);
    q::Open_Iso_Level_Dialog();
    script::Type(res::Dialog_Iso_Level, res::Iso_Level_Field, "one");
    Press(res::Dialog_Iso_Level, res::View_Cancel);
    // The OK is spent on the word that is no number, and the cancel waits for the second take.
    EXPECT_FALSE(q::Take_Iso_Level_Dialog());
    EXPECT_TRUE(q::Take_Iso_Level_Dialog());
    EXPECT_FLOAT_EQ(v.Iso_Sigma, 2.5f);
}

// No buttons are scripted here, so every dialog opened by a command is closed by the spent script,
// as if cancelled.
TEST(Quenmap_View_Dialogs, TheWindowsCommandsOpenTheirDialogs)
{
    Session s("quenmap_view_dialog_slots");
    Start();
    q::Install_View_Dialogs();
    q::View_State& v = q::View();
    // Each dialog shows and, with nothing more to do, is closed: what its opening or its cancel leaves.
    struct Case {
        int command;
        // Puts the view in a state that the dialog's opening or cancel has to change; the function
        // after it checks that the change came about, which proves that the command reached its
        // own dialog.
        void (*before)();
        bool (*after)();
    };
    const Case cases[] = {
        {res::Cmd_Limits, [] { q::View().Layer = {2, 2, 2}; }, [] { return q::View().Layer == std::array<int, 3>{1, 1, 1}; }},
        {res::Cmd_Plane, [] { q::View().Plane_Angle_Y = 5.0f; }, [] { return q::View().Plane_Angle_Y == 0.0f; }},
        {res::Cmd_Levels, Forget_Drawing, Drawn},
        {res::Cmd_Adding_Layers, [] { q::View().Add_Layers = true; }, [] { return !q::View().Add_Layers; }},
    };
    for (const Case& c : cases) {
        c.before();
        kit::Message m;
        m.value1 = c.command;
        // The command travels in value1 of a menu message, the way a user's choice would arrive.
        // True means that it was handled.
        EXPECT_TRUE(q::Serve_Graphics_Message(kit::Menu_Select, m));
        EXPECT_TRUE(c.after()) << c.command;
    }
    // Style 1 is what sends the limits command to the section's dialog and not to the
    // isosurface's, so none of the commands may have changed it.
    EXPECT_EQ(v.Draw_Style, 1);
}

}  // namespace

namespace {

// The plane's limits stand off its frame: the x ones wholly under its lower edge, the y ones
// wholly left of its left edge, as the font draws them.
TEST(Quenmap_View_Dialogs, ThePlanesCornerNumbersStandOffItsFrame)
{
    Session s("quenmap_plane_numbers");
    Start({7.0f, 5.0f, 6.0f});
    Plane_With({"0 0 0", "0.5 0 0.5", "0 0.5 0.3"});
    const q::View_State& v = q::View();
    ASSERT_TRUE(v.Plane_Mode);
    const kit::model::Surface& picture = kit::model::S().bitmaps[v.View_Bitmap];
    const int w = picture.width, h = picture.height;
    // The frame's corners in the section's own units; the first entry is used as its left edge and
    // the second as its lower edge.
    const auto& k = v.Section_Corners;
    int x_numbers = 0, y_numbers = 0;
    for (const auto& o : picture.ops) {
        if (o.kind != kit::model::Draw_Op::Kind::Text) continue;
        // Each text keeps the units and the area that were in force when it was drawn, so a
        // position is first scaled into that area and then to pixels with the bitmap's width.
        const auto pixel_x = [&](float x) { return (o.ax1 + (x - o.ux1) / (o.ux2 - o.ux1) * (o.ax2 - o.ax1)) * w; };
        // The area counts upwards from the bottom and pixels downwards from the top, hence the 1
        // minus. With an area starting at 0.1, its lowest unit lands at 0.9 of the height.
        const auto pixel_y = [&](float y) { return (1 - o.ay1 - (y - o.uy1) / (o.uy2 - o.uy1) * (o.ay2 - o.ay1)) * h; };
        // The extent of the drawn characters in pixels, which the anchor point alone would not
        // give.
        const kit_tests::Box b = kit_tests::Text_Box(o, w, h);
        // The same number may be printed elsewhere, so a text counts as an x limit only if it also
        // starts below the frame; the y limits are told apart by lying left of it.
        for (const float limit : {v.Plane_U_Min, v.Plane_U_Max})
            if (o.text == halvane::io::Format("(f6.1)", {limit}) && o.y1 < k[1]) {
                ++x_numbers;
                // Pixel rows grow downwards, so being under the frame means a larger row; one
                // pixel more is asked for so that the digits do not touch the line.
                EXPECT_GT(b.y0, pixel_y(k[1]) + 1) << o.text << ": its top on or over the frame's lower edge";
            }
        for (const float limit : {v.Plane_V_Min, v.Plane_V_Max})
            if (o.text == halvane::io::Format("(f6.1)", {limit}) && o.x1 < k[0]) {
                ++y_numbers;
                EXPECT_LT(b.x1, pixel_x(k[0]) - 1) << o.text << ": its end on or over the frame's left edge";
            }
    }
    // The checks in the loop run only for texts that were recognised, so these counts make sure
    // that both ends of each edge were found.
    EXPECT_EQ(x_numbers, 2);
    EXPECT_EQ(y_numbers, 2);
}

}  // namespace
