// Pendrake's main window showing six patterns together; a click on it opens the OpenGL 3D model
// of them through the View menu's command "OpenGL 3D model", and after the model window is left the view's
// rotation and elevation are written, then "left". The main window's close box ends the program.
//   pendrake_model3d_demo
#include <cmath>
#include <cstdio>
#include <string>

#include "halvane/base/program.h"
#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/profiles.h"
#include "plotter/core/start_config.h"
#include "plotter/core/win_root.h"
#include "plotter/model3d/model3d.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace pd = bremtok::pendrake;
namespace res = bremtok::resources::pendrake;

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        kit::WInitialise(argc, argv);
        kit::Register_Menus(res::Menus);
        kit::Register_Dialogs(res::Dialogs);
        pd::init_configure();
        pd::Set_Default_Preferences();
        kit::WindowOpen({.x = 0, .y = 0, .width = 800, .height = 500, .menu = res::Menu_Main, .title = "Pendrake"});
        pd::Set_Mode_None();
        pd::Draw_Welcome_Screen();
        // Six patterns of one Gaussian peak moving along 2theta, shown together.
        pd::Loaded_Profiles& l = pd::Loaded();
        for (int j = 0; j < 6; ++j) {
            pd::Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(j)];
            p.Scattering_Variable = "2theta";
            for (int i = 0; i < 60; ++i) {
                const float d = (static_cast<float>(i) - 20 - 3 * static_cast<float>(j)) / 4;
                p.X.push_back(10 + 0.5f * static_cast<float>(i));
                p.Y.push_back(100 + 900 * std::exp(-d * d));
                p.Sigma.push_back(10);
            }
            p.Ycalc = p.Y;
            p.Num_Points = 60;
            p.X_Min = 10, p.X_Max = 39.5f, p.Y_Min = 100, p.Y_Max = 1000;
            p.X_Allocated = p.Y_Allocated = p.Ycalc_Allocated = p.Sigma_Allocated = true;
            p.Y_Given = p.Sigma_Given = true;
            l.Profile_Infos[static_cast<std::size_t>(j)].File_Name = "p" + std::to_string(j + 1) + ".dat";
        }
        l.nperfiles = 6;
        pd::Plot_State().XSpace = "2theta";
        pd::Set_Axis_Titles("2theta");
        pd::Set_Mode_Multi();
        pd::Plot_ReMake();
        kit::WMessageEnable(kit::Mouse_Button_Down, true);
        std::printf("drawn\n");
        std::fflush(stdout);
        for (;;) {
            int kind = 0;
            kit::Message m;
            kit::WMessage(kind, m);
            if (kind == kit::Close_Request && m.win == 0) break;
            if (kind == kit::Expose) pd::Restore_Plot_Bitmap();
            if (kind == kit::Mouse_Button_Down && m.win == 0) {
                std::printf("entering\n");
                std::fflush(stdout);
                pd::Dispatch_Command(res::Cmd_OpenGL_Model);
                kit::WMessageEnable(kit::Mouse_Button_Down, true);
                std::printf("left %.2f %.2f\n", pd::Model3D_State().view_rotation, pd::Model3D_State().view_elevation);
                std::fflush(stdout);
            }
        }
        kit::WindowClose();
    });
}
