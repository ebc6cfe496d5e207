// Pendrake's main plot under the mouse on real widgets: one Gaussian peak (height 1000 at 2theta
// 25, FWHM 0.5, on 100 counts) from 10 to 40 drawn as the program draws it after loading, then
// the message loop handing the plot's mouse messages to the mouse routine. Each drawing says its
// drawn limits on the output: "drawn" at the start, "released" after a left release, "restored"
// after a right click, with the tick band's bottom and top. The profile is drawn without markers.
// With the argument "labels" the pattern is a profile file's instead, a line from 10 to 40 with one
// phase of reflections at 20, 25, 25.3, 25.6 and 35, and the reflections are labelled live.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "first_resize.h"
#include "../labelled_prf.h"
#include "halvane/base/program.h"
#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_mouse.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace pd = bremtok::pendrake;
namespace res = bremtok::resources::pendrake;

namespace {

void Say(const char* what)
{
    const pd::Main_Plot_Type& m = pd::Main_Plot();
    std::printf("%s %.6f %.6f %.6f %.6f %.6f %.6f\n", what, m.xmin_drawn, m.xmax_drawn, m.ymin_drawn, m.ymax_drawn,
                m.dif_base + m.tick_bot[0], m.dif_base + m.tick_top[0]);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        pendrake_test::Open_Plot_Window(argc, argv, "Pendrake mouse");
        pd::Preferences().Profile_Line[0].Marker = 1;  // the line alone: its top is the maximum
        pd::Diffraction_Pattern_Type& p = pd::Loaded().Profiles[0];
        p.Scattering_Variable = "2theta";
        for (int i = 0; i <= 3000; ++i) {
            const float x = 10.0f + 0.01f * static_cast<float>(i);
            p.X.push_back(x);
            p.Y.push_back(100.0f + 1000.0f * std::exp(-4.0f * std::log(2.0f) * std::pow((x - 25.0f) / 0.5f, 2.0f)));
        }
        p.Num_Points = static_cast<int>(p.X.size());
        p.X_Min = p.X.front(), p.X_Max = p.X.back();
        p.X_Allocated = p.Y_Allocated = p.Y_Given = true;
        halvane::patterns::Set_Intensity_Range(p);
        if (argc > 1 && std::string(argv[1]) == "labels") {
            pendrake_test::Labelled_Prf(p, pd::Loaded().Profile_Infos[0], 10, 40, 300, {20.0f, 25.0f, 25.3f, 25.6f, 35.0f});
            pd::Preferences().Refl_Live = true;
        }
        pd::Loaded().nperfiles = 1;
        pd::Set_Axis_Titles("2theta");
        pendrake_test::Wait_For_First_Resize(500);
        pd::Plot_ReMake();
        Say("drawn");
        pendrake_test::Serve_Plot_Window([](int kind, const kit::Message& m) {
            if (kind != kit::Mouse_Button_Down && kind != kit::Mouse_Button_Up && kind != kit::Mouse_Move) return;
            pd::MouseMovement_Plot(kind, m);
            if (kind == kit::Mouse_Button_Up && m.button == pd::Left_Button) Say("released");
            if (kind == kit::Mouse_Button_Down && m.button == pd::Right_Button) Say("restored");
        });
    });
}
