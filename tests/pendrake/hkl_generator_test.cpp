// The HKL generator against cctbx (Si, a hexagonal and a monoclinic cell: the hkl set and the
// 2theta of every index), against Bragg's law and the d, q, s and TOF formulas; the s ranges and
// the refused windows as a table; the set-up messages; the window's states, the slider coupling
// and the Fine divisors; the tool-4 markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "plot_session.h"
#include "plotter/tools/hkl_generator.h"
#include "resources/pendrake/hkl_dialogs.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;
using Hkl = std::tuple<int, int, int>;

// One fixture as read from disk. The group, cell, wavelength and 2theta window are the generator's
// inputs, and the two containers are the answers to compare with. Fields that the file does not
// give stay empty or 0.
struct Reference {
    std::string group;
    std::array<float, 6> cell{};
    float lambda = 0, t0 = 0, t1 = 0;
    // One entry per set of equivalent reflections. The generated list is compared with it place by
    // place, so its order matters.
    std::vector<std::pair<Hkl, double>> unique;  // sorted by 2theta
    // Keyed by index, equivalents included, so that whichever member of a set the generator takes
    // for its label can be looked up.
    std::map<Hkl, double> every;
};

// Reads a fixture line by line, the first word telling what the line holds. A file that can't be
// opened gives an empty Reference and no error, so a caller has to check that reflections came in.
Reference Read_Reference(const std::string& name)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/hkl/" + name + ".txt");
    Reference r;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word.empty() || word[0] == '#') continue;
        // The rest of the line is taken whole because a group symbol holds blanks: from "group F d
        // -3 m" a plain >> would keep just "F".
        if (word == "group") std::getline(s >> std::ws, r.group);
        else if (word == "cell") for (float& v : r.cell) s >> v;
        else if (word == "lambda") s >> r.lambda;
        else if (word == "window") s >> r.t0 >> r.t1;
        else {
            // Reflections come in two forms. "u 1 1 1 28.44" goes to the unique list, while "1 1 1
            // 28.44" goes to the map, its h being the word already read. A "u" line does not fill
            // the map too, so the file has to give that index in both forms. An unknown keyword
            // lands here as well, and std::stoi throws on it instead of letting it pass unnoticed.
            const bool u = word == "u";
            int h = 0, k = 0, l = 0;
            double tt = 0;
            if (u) s >> h;
            else h = std::stoi(word);
            s >> k >> l >> tt;
            if (u) r.unique.emplace_back(Hkl{h, k, l}, tt);
            else r.every[{h, k, l}] = tt;
        }
    }
    return r;
}

// Recovers the indices from the label text, leading blanks skipped. A label with fewer than three
// numbers gives 0 for the rest.
Hkl Indices_Of(const pd::HKLGen_Reflection& r)
{
    std::istringstream s(std::string(r.label.trimmed()));
    int h = 0, k = 0, l = 0;
    s >> h >> k >> l;
    return {h, k, l};
}

// Runs the generator's two steps as a pair: the window in x becomes a range of s, and that range
// goes on to the listing of reflections. c1 is the wavelength for 2theta and dtt1 for TOF, with c2
// as dtt2; the other spaces pass 0. A refusal is recorded as a failure with its message, but the
// function still returns whatever list it has.
std::vector<pd::HKLGen_Reflection> Generate(const std::string& group, const std::array<float, 6>& cell,
                                            const std::string& xspace, float xmin, float xmax, float c1, float c2)
{
    float smin = 0, smax = 0;
    std::string message, system;
    EXPECT_TRUE(pd::HKLGen_S_Range(xspace, xmin, xmax, c1, c2, smin, smax, message)) << message;
    std::vector<pd::HKLGen_Reflection> list;
    halvane::cells::Cell_Type built;
    EXPECT_TRUE(pd::HKLGen_Reflections(group, cell, xspace, smin, smax, c1, c2, list, message, system, built)) << message;
    return list;
}

TEST(Pendrake_HKLGen, EveryReflectionAndPositionAsCctbxGivesThem)
{
    for (const char* name : {"si_cubic", "hexagonal", "monoclinic"}) {
        SCOPED_TRACE(name);
        const Reference ref = Read_Reference(name);
        ASSERT_FALSE(ref.unique.empty());
        const auto list = Generate(ref.group, ref.cell, "2theta", ref.t0, ref.t1, ref.lambda, 0);
        // The sizes must agree before the loop, which indexes the reference with the list's own
        // counter.
        ASSERT_EQ(list.size(), ref.unique.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The lookup goes by index and not by place, since the generator may name a set by
            // another of its equivalents than the reference does.
            const auto it = ref.every.find(Indices_Of(list[i]));
            ASSERT_NE(it, ref.every.end()) << list[i].label.trimmed();
            EXPECT_NEAR(list[i].pos, it->second, 0.002) << list[i].label.trimmed();
            // Sorted by s, one per set of equivalents: the same 2theta sequence as the unique set.
            EXPECT_NEAR(list[i].pos, ref.unique[i].second, 0.002) << i;
        }
    }
}

TEST(Pendrake_HKLGen, SiliconLinesFollowBraggsLaw)
{
    const Reference ref = Read_Reference("si_cubic");
    const auto list = Generate(ref.group, ref.cell, "2theta", 20, 100, ref.lambda, 0);
    const double a = 5.43102, lambda = 1.540593;
    // Seven lines of the diamond structure, looked for by position alone. (1 1 1) has d = 5.43102
    // / sqrt(3) = 3.1356, which puts it near 28.44 degrees. (5 1 1) shares its position with (3 3
    // 3), as both have h^2 + k^2 + l^2 = 27, so this check can't tell those two apart.
    const int lines[][3] = {{1, 1, 1}, {2, 2, 0}, {3, 1, 1}, {4, 0, 0}, {3, 3, 1}, {4, 2, 2}, {5, 1, 1}};
    for (const auto& h : lines) {
        const double tt = 2 * std::asin(lambda * std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]) / (2 * a)) * 180 / std::numbers::pi;
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const auto& r) { return std::abs(r.pos - tt) < 0.002; }))
            << h[0] << h[1] << h[2];
    }
    // The list starts at the lowest angle. The label keeps its leading blank: trimmed() takes off
    // the trailing ones.
    EXPECT_EQ(list.front().label.trimmed(), " 1 1 1");
}

TEST(Pendrake_HKLGen, PositionsInEveryXSpaceFollowTheirFormulas)
{
    const std::array<float, 6> cell = {5.43102f, 5.43102f, 5.43102f, 90, 90, 90};
    struct Case {
        const char* xspace;
        float xmin, xmax, c1, c2;
        double (*of_d)(double);
    };
    // The four windows cover nearly the same lines, d from about 1 to 3.5: the TOF window starts
    // at 10000 * 1 - 5 * 1 = 9995, and q = 6.2 is d = 1.013. Each lambda states the expected
    // position as a function of d, apart from the generator's own conversion.
    const Case cases[] = {
        {"d-space", 1.0f, 3.5f, 0, 0, [](double d) { return d; }},
        {"q-space", 1.8f, 6.2f, 0, 0, [](double d) { return 2 * std::numbers::pi / d; }},
        {"s-space", 0.29f, 1.0f, 0, 0, [](double d) { return 1 / d; }},
        {"TOF", 9995.0f, 34900.0f, 10000.0f, -5.0f, [](double d) { return 10000 * d - 5 * d * d; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xspace);
        const auto list = Generate("F d -3 m", cell, c.xspace, c.xmin, c.xmax, c.c1, c.c2);
        ASSERT_GE(list.size(), 5u);
        for (const auto& r : list) {
            const auto [h, k, l] = Indices_Of(r);
            const double d = 5.43102 / std::sqrt(h * h + k * k + l * l);
            EXPECT_NEAR(r.pos, c.of_d(d), 2e-5 * std::abs(c.of_d(d))) << r.label.trimmed();
            // The limits are widened by 0.01 %, so that a line at the edge isn't failed for the
            // float rounding on the way from x to s and back.
            EXPECT_GE(r.pos, std::min(c.xmin, c.xmax) * 0.9999f);
            EXPECT_LE(r.pos, std::max(c.xmin, c.xmax) * 1.0001f);
        }
    }
}

TEST(Pendrake_HKLGen, SRangesAndRefusedWindows)
{
    struct Case {
        const char* xspace;
        float xmin, xmax, c1, c2;
        float smin, smax;  // expected, or the message below
        const char* message;
    };
    // The s bounds are 1 / (2d), that is sin(theta) / lambda, while the "s-space" axis is 1 / d;
    // so its window 0.2 to 1 gives 0.1 to 0.5. For 2theta 10 to 60, sin(5) / 1.5406 = 0.0566 and
    // sin(30) / 1.5406 = 0.3245. For TOF 5000 with dtt1 = 10000, d = 0.5 and s = 1. Where larger x
    // means larger d, as in d-space and TOF, the limits change places.
    const Case cases[] = {
        {"2theta", 10, 60, 1.5406f, 0, 0.0566f, 0.3245f, ""},
        {"d-space", 1, 5, 0, 0, 0.1f, 0.5f, ""},
        // With dtt2 = 0 the largest time gives the smallest s.
        {"TOF", 5000, 20000, 10000, 0, 0.25f, 1.0f, ""},
        {"q-space", 1, 4 * std::numbers::pi_v<float>, 0, 0, 0.0796f, 1.0f, ""},
        {"s-space", 0.2f, 1.0f, 0, 0, 0.1f, 0.5f, ""},
        {"2theta", 0, 60, 1.5406f, 0, 0, 0, "Error liminf*limsup < 0.0001"},
        {"d-space", 0, 5, 0, 0, 0, 0, "Bad window limits"},
        {"TOF", 0, 20000, 10000, 0, 0, 0, "Bad window limits"},
        // dtt1^2 + 4 dtt2 t < 0 at the largest time.
        {"TOF", 5000, 30000, 100, -1, 0, 0, "Bad window limits"},
        {"s-space", -1, 0, 0, 0, 0, 0, "Bad window limits"},
        {"energy", 1, 2, 0, 0, 0, 0, "xspace not permited"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xspace) + " " + std::to_string(c.xmin));
        // No expected bound is negative, so a bound left unwritten by a call that reports success
        // shows up as a mismatch.
        float smin = -1, smax = -1;
        std::string message;
        const bool ok = pd::HKLGen_S_Range(c.xspace, c.xmin, c.xmax, c.c1, c.c2, smin, smax, message);
        // Compared for accepted windows too: success has to leave the message empty.
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(ok, std::string_view(c.message).empty());
        if (!ok) continue;
        EXPECT_NEAR(smin, c.smin, 1e-4);
        EXPECT_NEAR(smax, c.smax, 1e-4);
    }
}

// A 2theta profile of 0..120 degrees, y = 10 x + 1, at the given wavelength, drawn in single mode.
struct HKL_Session : Plot_Session {
    // Another x space keeps the same numbers on its axis; just the name and the meaning of the
    // first constant change, lambda then standing for dtt1 in a TOF case.
    explicit HKL_Session(float lambda = 1.540593f, std::string_view xspace = "2theta")
    {
        pd::Diffraction_Pattern_Type p = Pattern(xspace, {});
        // Points lie 0.1 apart, so y rises by 1 from one to the next. That is why the markers'
        // tops are compared with a tolerance of 1.01: a top taken from a neighbouring point may be
        // off by that step.
        for (int i = 0; i <= 1200; ++i) p.X.push_back(0.1f * static_cast<float>(i));
        for (float x : p.X) p.Y.push_back(10.0f * x + 1.0f);
        p.Num_Points = static_cast<int>(p.X.size());
        p.X_Min = 0, p.X_Max = 120;
        p.Conversion_Constants[0] = lambda;
        Ranged(p);
        Load(p, Info("si.dat"));
        pd::Set_Axis_Titles(xspace);
        pd::Plot_ReMake();
        // The generator's settings and list are shared by the whole program, so they are reset
        // here to keep one test's cell and symbol out of the next. A test must therefore set its
        // symbol and cell after making the session.
        pd::HKLGen() = pd::HKLGen_Settings{};
        pd::HKLGen_List().clear();
    }
};

// The set-up's OK (or Cancel) pressed before the modal call that waits for it.
void Answer_Setup(int button = kit::Common_OK)
{
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_HKLGen_Setup, button});
}

// Hands the press straight to the window's handler, without passing through the message queue.
void Button(int id)
{
    pd::ihand_winhklgen(kit::Push_Button, kit::Message{res::Dialog_HKLGen, id});
}

// The message names the field but not its value, so the position has to be put into the trackbar
// before the handler is called. k runs from 0 to 5: a, b, c, alpha, beta, gamma.
void Slide(int k, int p)
{
    kit::WDialogSelect(res::Dialog_HKLGen);
    kit::WDialogPutTrackbar(res::HKLGen_Slider[static_cast<std::size_t>(k)], p);
    const int id = res::HKLGen_Slider[static_cast<std::size_t>(k)];
    pd::ihand_winhklgen(kit::Field_Changed, kit::Message{res::Dialog_HKLGen, id, id});
}

// Reads the number shown in the window and not the stored setting, so a comparison also covers the
// refresh of the field. The dialog is selected first because the read names no dialog.
float Field(int k)
{
    kit::WDialogSelect(res::Dialog_HKLGen);
    float v = 0;
    kit::WDialogGetReal(res::HKLGen_Cell[static_cast<std::size_t>(k)], v);
    return v;
}

int Slider(int k)
{
    kit::WDialogSelect(res::Dialog_HKLGen);
    int v = 0;
    kit::WDialogGetTrackbar(res::HKLGen_Slider[static_cast<std::size_t>(k)], v);
    return v;
}

std::string Label(int id)
{
    kit::WDialogSelect(res::Dialog_HKLGen);
    std::string t;
    kit::WDialogGetString(id, t);
    return t;
}

TEST(Pendrake_HKLGen, SetUpMessagesByXSpace)
{
    struct Case {
        const char* xspace;
        const char* symbol;
        float c1, c2;
        int button;
        const char* message;  // "" accepted
        const char* system;
    };
    // For TOF, c1 and c2 are dtt1 and dtt2. The pair 0 and 0 is refused, while 0 and 3 passes,
    // since dtt1 must be positive just when dtt2 is 0. Cancel is reported through the same failed
    // flag and message as a real error.
    const Case cases[] = {
        {"2theta", "F d -3 m", 1.540593f, 0, kit::Common_OK, "", "Cubic"},
        {"2theta", "P 63/m m c", -1.5f, 0, kit::Common_OK, "Bad wavelength", ""},
        {"2theta", " ", 1.5f, 0, kit::Common_OK, "Empty SPGR field", ""},
        {"2theta", "Q 7 7", 1.5f, 0, kit::Common_OK, "Bad SPGR, unknow CrystalSys", ""},
        {"2theta", "F d -3 m", 1.5f, 0, kit::Common_Cancel, "Cancelled", ""},
        {"TOF", "P 1 21/c 1", 0, 0, kit::Common_OK, "Error: if dtt2=0 then dtt1 must be > 0", ""},
        {"TOF", "P 1 21/c 1", 0, 3, kit::Common_OK, "", "Monoclinic"},
        {"d-space", "R -3 m", 0, 0, kit::Common_OK, "", "Trigonal"},
        {"----", "P 1", 0, 0, kit::Common_OK, "xspace not permitted for this operation", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xspace) + " " + c.symbol);
        HKL_Session s(c.c1, c.xspace);
        pd::Loaded().Profiles[0].Conversion_Constants[1] = c.c2;
        pd::HKLGen().hkl_spg_symbol = c.symbol;
        // The "----" space is to be refused without a set-up being shown, so no answer is queued
        // for it.
        if (std::string_view(c.xspace) != "----") Answer_Setup(c.button);
        else pd::Plot_State().XSpace = "----";
        bool failed = false;
        std::string message;
        pd::HKLGen_Dialog(failed, message);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(failed, !std::string_view(c.message).empty());
        // The set-up has to be gone after a refusal or a cancel as well as after an acceptance.
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_HKLGen_Setup));
        if (!failed) {
            EXPECT_EQ(pd::HKLGen().hkl_crystal_system.trimmed(), c.system);
        }
        kit::script::Settle();
    }
}

TEST(Pendrake_HKLGen, WindowGeneratesDrawsAndReturnsToSingleMode)
{
    HKL_Session s;
    // The generator works on the range shown. The profile starts at 0, a 2theta limit that the s
    // range refuses, so the window is narrowed before Start.
    pd::Main_Plot().xmin_win = 20, pd::Main_Plot().xmax_win = 100;
    pd::HKLGen().hkl_spg_symbol = "F d -3 m";
    Answer_Setup();
    pd::HKLGen_Open();
    ASSERT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_HKLGen));
    EXPECT_TRUE(pd::HKLGen().hkl_window_open);
    EXPECT_EQ(pd::Main_Plot().mode.trimmed(), "calculation");
    EXPECT_EQ(pd::Main_Plot().calc_tool, 4);
    // Opening the window makes no list; that is left to Start.
    EXPECT_EQ(pd::nhkl_gen(), 0);
    // Idle, cubic: only a is typed; b, c and the angles are read-only; the sliders disabled.
    kit::WDialogSelect(res::Dialog_HKLGen);
    const int idle[6] = {kit::Field_Enabled, kit::Field_Read_Only, kit::Field_Read_Only,
                         kit::Field_Read_Only, kit::Field_Read_Only, kit::Field_Read_Only};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(kit::Field_State(res::HKLGen_Cell[k]), idle[k]) << k;
        EXPECT_EQ(kit::Field_State(res::HKLGen_Slider[k]), kit::Field_Disabled) << k;
    }
    EXPECT_EQ(kit::Field_State(res::HKLGen_Stop), kit::Field_Disabled);
    EXPECT_EQ(Label(res::HKLGen_System), "Cubic");
    kit::WDialogPutReal(res::HKLGen_Cell[0], 5.43102, "(F10.3)");
    Button(res::HKLGen_Start);
    // Nine sets lie between 20 and 100 degrees: the seven lines of the Bragg test, (2 2 2), which
    // the group's conditions allow, and (3 3 3), which falls on (5 1 1) but counts as a set of its
    // own.
    ASSERT_EQ(pd::nhkl_gen(), 9);
    EXPECT_TRUE(kit::script::Boxes().empty());
    // Each marker stands up to the profile at its position.
    for (const auto& r : pd::HKLGen_List()) EXPECT_NEAR(r.top, 10.0f * r.pos + 1.0f, 1.01f) << r.label.trimmed();
    // Tool 4: one green line per reflection from the bottom of the window to its top.
    const auto green = Lines(Window_Ops(), Shown(0, 128, 0));
    ASSERT_EQ(green.size(), 9u);
    for (std::size_t i = 0; i < green.size(); ++i) {
        // The lines are matched by place, so the drawing must keep the order of the list.
        EXPECT_FLOAT_EQ(green[i]->x1, pd::HKLGen_List()[i].pos);
        EXPECT_FLOAT_EQ(green[i]->y1, pd::Main_Plot().ymin_win);
        EXPECT_FLOAT_EQ(green[i]->y2, pd::HKLGen_List()[i].top);
    }
    kit::WDialogSelect(res::Dialog_HKLGen);
    // Once started, the roles are swapped: a is moved by its slider and its typed field is locked,
    // as are Start and Change until Stop. The slider of b stays read-only, because in a cubic cell
    // b follows a.
    EXPECT_EQ(kit::Field_State(res::HKLGen_Slider[0]), kit::Field_Enabled);
    EXPECT_EQ(kit::Field_State(res::HKLGen_Slider[1]), kit::Field_Read_Only);
    EXPECT_EQ(kit::Field_State(res::HKLGen_Cell[0]), kit::Field_Read_Only);
    EXPECT_EQ(kit::Field_State(res::HKLGen_Start), kit::Field_Disabled);
    EXPECT_EQ(kit::Field_State(res::HKLGen_Change), kit::Field_Disabled);
    // The sliders step by 1 and page by 10 within -40 to 40: the user's page step moves a by 5 %
    // (the divisor 200), and back.
    EXPECT_EQ(kit::script::Look_At_Trackbar(res::Dialog_HKLGen, res::HKLGen_Slider[0]),
              (kit::script::Trackbar_Shown{-40, 40, 0, 1, 10, 0}));
    // One page forward puts the slider at 10, so a = 5.43102 * (1 + 10 / 200) = 5.703. The page
    // back must give 5.431 again, which holds because the factor applies to the cell at Start;
    // scaling the last value instead would leave a at 5.703.
    for (const auto& [pages, position] : {std::pair{1, 10}, std::pair{-1, 0}}) {
        kit::script::Step_Trackbar(res::Dialog_HKLGen, res::HKLGen_Slider[0], pages, true);
        for (auto [kind, m] = std::pair{0, kit::Message{}}; kit::WMessagePeek(kind, m);) pd::ihand_winhklgen(kind, m);
        EXPECT_EQ(Slider(0), position);
        EXPECT_NEAR(Field(0), 5.43102f * (1.0f + static_cast<float>(position) / 200.0f), 2e-3f) << position;
    }
    EXPECT_EQ(pd::nhkl_gen(), 9);
    // A slider to a cell that refuses the window stays silent.
    pd::Main_Plot().xmin_win = 0;
    Slide(0, 10);
    EXPECT_TRUE(kit::script::Boxes().empty());
    // The refused move keeps the former nine reflections and does not empty the list.
    EXPECT_EQ(pd::nhkl_gen(), 9);
    pd::Main_Plot().xmin_win = 20;
    Button(res::HKLGen_Stop);
    kit::WDialogSelect(res::Dialog_HKLGen);
    EXPECT_EQ(kit::Field_State(res::HKLGen_Start), kit::Field_Enabled);
    EXPECT_EQ(kit::Field_State(res::HKLGen_Slider[0]), kit::Field_Disabled);
    EXPECT_EQ(pd::nhkl_gen(), 9);  // the last list stays on the plot
    // "Change" then "Cancel" shows nothing.
    Answer_Setup(kit::Common_Cancel);
    Button(res::HKLGen_Change);
    EXPECT_TRUE(kit::script::Boxes().empty());
    // Closing the window has to undo what opening did: the open flag is cleared and the plot
    // leaves the calculation mode.
    pd::ihand_winhklgen(kit::Close_Request, kit::Message{res::Dialog_HKLGen});
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_HKLGen));
    EXPECT_FALSE(pd::HKLGen().hkl_window_open);
    EXPECT_EQ(pd::Main_Plot().mode.trimmed(), "single");
}

TEST(Pendrake_HKLGen, SlidersCoupledByCrystalSystemWithFineDivisors)
{
    struct Case {
        const char* symbol;
        std::array<float, 6> cell;
        int k, p;
        bool fine;
        std::array<float, 6> expected;  // the six fields after the move
        std::array<int, 6> sliders;
        const char* range;              // the slider's range labels' percentage
    };
    // The expected values follow from cell * (1 + p / divisor). The divisor is 200 without Fine: 5
    // * (1 + 40 / 200) = 6. With Fine it is 10000 for an edge, 5 * 1.004 = 5.02, and 2000 for an
    // angle, 100 * 1.02 = 102. In the hexagonal cell a takes b along, but moving the slider of b
    // changes no field: b stays equal to a while its slider keeps the 20.
    const Case cases[] = {
        {"F d -3 m", {5, 5, 5, 90, 90, 90}, 0, 40, false, {6, 6, 6, 90, 90, 90}, {40, 40, 40, 0, 0, 0}, "50%"},
        {"F d -3 m", {5, 5, 5, 90, 90, 90}, 0, 40, true, {5.02f, 5.02f, 5.02f, 90, 90, 90}, {40, 40, 40, 0, 0, 0}, "1%"},
        {"P 63/m m c", {3, 3, 5, 90, 90, 120}, 0, -20, false, {2.7f, 2.7f, 5, 90, 90, 120}, {-20, -20, 0, 0, 0, 0}, "50%"},
        {"P 63/m m c", {3, 3, 5, 90, 90, 120}, 1, 20, false, {3, 3, 5, 90, 90, 120}, {0, 20, 0, 0, 0, 0}, "50%"},
        {"P 1 21/c 1", {5, 6, 7, 90, 100, 90}, 4, 40, true, {5, 6, 7, 90, 102, 90}, {0, 0, 0, 0, 40, 0}, "5%"},
        {"P 1 21/c 1", {5, 6, 7, 90, 100, 90}, 2, -40, false, {5, 6, 5.6f, 90, 100, 90}, {0, 0, -40, 0, 0, 0}, "50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.k) + " " + std::to_string(c.p));
        HKL_Session s;
        pd::Main_Plot().xmin_win = 20, pd::Main_Plot().xmax_win = 60;
        pd::HKLGen().hkl_spg_symbol = c.symbol;
        // The cell goes into the settings before the window opens, so the fields show it from the
        // start and Start scales from it.
        for (int k = 0; k < 6; ++k) pd::HKLGen_Value(pd::HKLGen(), k) = c.cell[static_cast<std::size_t>(k)];
        Answer_Setup();
        pd::HKLGen_Open();
        Button(res::HKLGen_Start);
        ASSERT_GT(pd::nhkl_gen(), 0);
        const std::size_t k = static_cast<std::size_t>(c.k);
        if (c.fine) {
            // A real click is used here, because the point is also that the box sends its own
            // change message.
            kit::script::Click(res::Dialog_HKLGen, res::HKLGen_Fine[k]);
            // The box's own change message, as the loop hands it on.
            int kind = 0, changes = 0;
            kit::Message message;
            while (kit::WMessagePeek(kind, message))
                if (kind == kit::Field_Changed && message.win == res::Dialog_HKLGen) ++changes, pd::ihand_winhklgen(kind, message);
            // A single click must give a single change; a second one would have the handler act
            // twice on the same switch.
            EXPECT_EQ(changes, 1);
        }
        EXPECT_EQ(Label(res::HKLGen_Left[k]), std::string("-") + c.range);
        EXPECT_EQ(Label(res::HKLGen_Right[k]), std::string("+") + c.range);
        Slide(c.k, c.p);
        // All six fields and sliders are read, not just the one moved, so that a wrong coupling or
        // a missing one is caught.
        for (int j = 0; j < 6; ++j) {
            EXPECT_NEAR(Field(j), c.expected[static_cast<std::size_t>(j)], 5e-4) << j;
            EXPECT_EQ(Slider(j), c.sliders[static_cast<std::size_t>(j)]) << j;
        }
        pd::ihand_winhklgen(kit::Push_Button, kit::Message{res::Dialog_HKLGen, 2});
        kit::script::Settle();
    }
}

TEST(Pendrake_HKLGen, TrigonalIdleForcesGamma120)
{
    HKL_Session s;
    pd::HKLGen().hkl_spg_symbol = "R -3 m";
    // An angle that the trigonal system does not allow, so the 120 found below must come from
    // opening the window. Start is not pressed in this test.
    pd::HKLGen().hkl_gamma = 100;
    Answer_Setup();
    pd::HKLGen_Open();
    EXPECT_EQ(pd::HKLGen().hkl_crystal_system.trimmed(), "Trigonal");
    EXPECT_NEAR(Field(5), 120.0f, 1e-4);
    // Holds whatever edges the default settings have, since b is made to follow a.
    EXPECT_NEAR(Field(1), Field(0), 1e-4);
}

}  // namespace
