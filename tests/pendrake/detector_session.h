// What the tests of Pendrake's 2D-detector mode share: the main window, the mode entered, a data
// tree of its own (NRFDATA) with an instrument folder, J7 scans written there, and the user's
// acts on the numor panel delivered through the mode's own dispatch.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "halvane/patterns/numor_directories.h"
#include "pendrake/pendrake_session.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/detector_window.h"
#include "pullscan/j7_scan.h"
#include "resources/pendrake/detector_dialogs.h"

namespace pendrake_test {

namespace fs = std::filesystem;
namespace res2d = bremtok::resources::pendrake;

// A tilted J7 omega scan of reflection (1.6, -0.4, 2.5): its hkl end stays zero, as the
// instrument writes an omega scan.
inline bremtok_test::J7_Scan Tilted_Scan(int numor, int frames = 3)
{
    bremtok_test::J7_Scan s;
    s.numor = numor;
    s.frames = frames;
    s.ub = {{{0.101, 0.012, -0.034}, {-0.021, 0.118, 0.027}, {0.041, -0.016, 0.132}}};
    s.wavelength = 1.2;
    s.gamma = 40.0;
    s.omega0 = 10.0;
    s.hkl_min = {1.6, -0.4, 2.5};
    return s;
}

// The numor tree the mode reads ($NRFDATA), no instrument folder chosen yet.
inline void Use_Numor_Tree(const fs::path& tree)
{
    const std::string root = tree.string() + "/";
    halvane::patterns::Set_Numor_Environment([root](std::string_view v) -> std::optional<std::string> {
        if (v == "NRFDATA") return root;
        return std::nullopt;
    });
    halvane::patterns::Initialize_Data_Directory();
    halvane::patterns::Instrument_Dir = "";
}

// The fixtures' J7 numor 4711 read and shown: its spot, 5000 over a ground of 12 at column 20,
// row 12 of 32 in frame 2, the largest count and its frame the one shown.
inline void Expect_The_Fixture_Numor_Read()
{
    const pd::Detector2D_State& s = pd::Detector2D();
    ASSERT_TRUE(s.ReadOK);
    EXPECT_EQ(s.NumorCount, 1);
    EXPECT_EQ(s.NumorShown, 4711);
    EXPECT_EQ(s.MaxFrame, 2);
    EXPECT_EQ(s.MaxPixel, (12 - 1) * 32 + 20);
    EXPECT_EQ(s.FrameShown, 2);
}

// The mode's own loop over what the script queued.
inline void Serve_2D()
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) pd::Detector2D_Message(kind, m);
}

class Detector_Session : public Session {
public:
    explicit Detector_Session(const std::string& name) : here(fs::current_path())
    {
        const char* tmp = std::getenv("BREMTOK_TEST_TMP");
        tree = fs::path(tmp ? tmp : "/tmp") / ("detector2d_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(tree);
        fs::create_directories(tree / "data" / "J7");
        Use_Numor_Tree(tree);
        kit::Register_Dialogs(res2d::Detector_Dialogs);
        pd::Reset_Detector2D();
        pd::Drawing2D() = pd::Detector2D_Drawing{};
        pd::Drawing2D().Redraw_2D = [this] { ++redraws; };
        pd::Enter_Detector2D();
    }
    // The catalogue scan makes the data directory the current one.
    ~Detector_Session()
    {
        fs::current_path(here);
        halvane::patterns::Set_Numor_Environment({});
        pd::Drawing2D() = pd::Detector2D_Drawing{};
    }

    fs::path Folder() const { return tree / "data" / "J7"; }
    void Write(const std::string& file, const std::string& content) const { std::ofstream(Folder() / file) << content; }
    // A J7 scan of the given numor into the instrument folder, its counts p + 10 k but for one
    // pixel of one frame that counts 5000.
    void Write_Scan(bremtok_test::J7_Scan scan, int peak_pixel = 7, int peak_frame = 2) const
    {
        Write(std::to_string(scan.numor), scan.Text([&](int p, int k) {
            return p == peak_pixel && k == peak_frame ? 5000 : p % 97 + 10 * k;
        }));
    }

    // The user's acts: a list entry chosen, a number typed, a button pressed, each dispatched.
    static void Send(int kind, int field)
    {
        kit::Message m;
        m.win = res2d::Dialog_Numor_Panel;
        m.value1 = m.value2 = field;
        pd::Detector2D_Message(kind, m);
    }
    static void Choose(int field, int entry)
    {
        kit::WDialogSelect(res2d::Dialog_Numor_Panel);
        kit::WDialogPutOption(field, entry);
        Send(kit::Field_Changed, field);
    }
    static void Put(int field, int value)
    {
        kit::WDialogSelect(res2d::Dialog_Numor_Panel);
        kit::WDialogPutInteger(field, value);
        Send(kit::Field_Changed, field);
    }
    static void Press(int field) { Send(kit::Push_Button, field); }
    static int Integer(int field)
    {
        int v = 0;
        kit::WDialogSelect(res2d::Dialog_Numor_Panel);
        kit::WDialogGetInteger(field, v);
        return v;
    }
    static std::string String(int field)
    {
        std::string v;
        kit::WDialogSelect(res2d::Dialog_Numor_Panel);
        kit::WDialogGetString(field, v);
        return v;
    }
    static int State(int field)
    {
        kit::WDialogSelect(res2d::Dialog_Numor_Panel);
        return kit::Field_State(field);
    }
    // Reads the range after choosing J7.
    void Read_J7(int first, int last)
    {
        Choose(res2d::Panel_Instrument, 3);
        Put(res2d::Panel_Read_From, first);
        Put(res2d::Panel_Read_To, last);
        Press(res2d::Panel_Read);
    }

    fs::path here, tree;
    int redraws = 0;
};

// The fixtures' J7 numor copied into a folder of its own under tree, which the panel's "..."
// picks, and read by the panel's Read, each through the mode's own dispatch.
inline void Read_The_Fixture_Numor(const fs::path& tree)
{
    const fs::path folder = tree / "picked";
    fs::create_directories(folder);
    fs::copy_file(fs::path(BREMTOK_FIXTURES) / "numors" / "J7" / "4711", folder / "4711");
    ASSERT_TRUE(kit::Dialog_Is_Loaded(res2d::Dialog_Numor_Panel));
    kit::script::Choose_Option(res2d::Dialog_Numor_Panel, res2d::Panel_Instrument, 3);
    Serve_2D();
    ASSERT_EQ(pd::Detector2D().Instrument2D.trimmed(), "J7");
    kit::script::Answer(kit::Common_OK, folder.string());
    kit::script::Click(res2d::Dialog_Numor_Panel, res2d::Panel_Choose_Directory);
    Serve_2D();
    EXPECT_EQ(Detector_Session::Integer(res2d::Panel_Read_From), 4711);
    EXPECT_EQ(Detector_Session::Integer(res2d::Panel_Read_To), 4711);
    kit::script::Click(res2d::Dialog_Numor_Panel, res2d::Panel_Read);
    Serve_2D();
}

// The graphics window's pixel of a point of the graph last drawn (the picture, or the omega
// scan in its mode), x across and y down as the mouse gives it.
inline std::array<int, 2> Graph_Pixel(float x, float y)
{
    const pd::Detector2D_State& s = pd::Detector2D();
    const pd::View_State_Words v = pd::Get_View_State(s.DisplayMode2D == 1 ? 2 : 1);
    const auto& a = *v.graph_area;
    const auto& u = *v.graph_units;
    const float fx = a[0] + (x - u[0]) / (u[2] - u[0]) * (a[2] - a[0]);
    const float fy = a[1] + (y - u[1]) / (u[3] - u[1]) * (a[3] - a[1]);
    return {static_cast<int>(std::lround(fx * static_cast<float>(kit::Window_Width(s.Window2D)))),
            static_cast<int>(std::lround((1 - fy) * static_cast<float>(kit::Window_Height(s.Window2D))))};
}

}  // namespace pendrake_test
