// Pendrake's editing dialogs on real widgets over a two-profile plot: a red peak (height 1000 at
// 2theta 25, FWHM 0.5, on 100 counts) and a blue one at 15 under it, in a fixed window. Each click
// applies the next dialog to the red profile through the kit's script, as a user would fill
// it, and redraws: the offset (3, 200), the y scaling (300 kept, 1300 to 800), the x scaling
// (0 kept, 28 to 30.8). The drawn limits are said at the start ("drawn") and after each step
// ("offset", "scaled_y", "scaled_x").
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "first_resize.h"
#include "halvane/base/program.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "plotter/tools/profile_editing.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/editing_dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace pd = bremtok::pendrake;
namespace res = bremtok::resources::pendrake;

namespace {

void Peak(int slot, float at, float height)
{
    pd::Diffraction_Pattern_Type& p = pd::Loaded().Profiles[static_cast<std::size_t>(slot)];
    p.Scattering_Variable = "2theta";
    for (int i = 0; i <= 3000; ++i) {
        const float x = 10.0f + 0.01f * static_cast<float>(i);
        p.X.push_back(x);
        p.Y.push_back(100.0f + height * std::exp(-4.0f * std::log(2.0f) * std::pow((x - at) / 0.5f, 2.0f)));
    }
    p.Sigma = p.Y;
    p.Num_Points = static_cast<int>(p.X.size());
    p.X_Allocated = p.Y_Allocated = p.Y_Given = p.Sigma_Allocated = p.Sigma_Given = true;
    p.X_Min = p.X.front(), p.X_Max = p.X.back();
    halvane::patterns::Set_Intensity_Range(p);
    pd::Loaded().Profile_Infos[static_cast<std::size_t>(slot)].File_Kind = "DATA";
}

struct Step {
    pd::Selection_Dialog which;
    int dialog, grid, manual;
    std::vector<std::pair<int, double>> values;
    const char* said;
};

void Apply(const Step& s)
{
    pd::Open_Selection_Dialog(s.which);
    kit::script::Click(s.dialog, s.manual);
    for (auto [field, v] : s.values) kit::WDialogPutReal(field, v);
    kit::script::Click_Cell(s.dialog, s.grid, 3, 1);
    kit::script::Queue(kit::Push_Button, kit::Message{s.dialog, 1});
    bool manual = true;
    std::vector<int> selection;
    int status = -1;
    std::string message(500, ' ');
    pd::Serve_Selection_Dialog(s.which, manual, selection, status, message);
    if (status != 0) std::fprintf(stderr, "%s: %s\n", s.said, message.c_str());
    pd::Plot_Redraw();
    const pd::Main_Plot_Type& m = pd::Main_Plot();
    std::printf("%s %.6f %.6f %.6f %.6f\n", s.said, m.xmin_drawn, m.xmax_drawn, m.ymin_drawn, m.ymax_drawn);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        pendrake_test::Open_Plot_Window(argc, argv, "Pendrake editing");
        pd::Preferences().Profile_Line[0].Marker = 1;  // lines alone: a curve's top is its maximum
        pd::Preferences().Profile_Line[1].Marker = 1;
        pd::Preferences().Profile_Line[1].Colour = 255 * 65536;
        pd::Preferences().G2D_Legend.Position = 1;  // no legend: the red curve's top is the highest red
        Peak(0, 25, 1000);
        Peak(1, 15, 400);
        pd::Loaded().nperfiles = 2;
        pd::Set_Axis_Titles("2theta");
        pendrake_test::Wait_For_First_Resize(500);
        pd::Set_Mode_Multi();
        pd::Plot_ReMake();
        // The window stays where the start put it: only the data move.
        pd::Main_Plot_Type& w = pd::Main_Plot();
        w.xmin_win = 10, w.xmax_win = 40, w.ymin_win = 0, w.ymax_win = 1500;
        pd::Plot_Redraw();
        std::printf("drawn %.6f %.6f %.6f %.6f\n", w.xmin_drawn, w.xmax_drawn, w.ymin_drawn, w.ymax_drawn);
        std::fflush(stdout);
        const Step steps[] = {
            {pd::Selection_Dialog::Offset_Align, res::Dialog_Offset_Align, res::Offset_Grid, res::Offset_Manual,
             {{res::Offset_X, 3}, {res::Offset_Y, 200}}, "offset"},
            {pd::Selection_Dialog::Scaling_Y, res::Dialog_Scaling_Y, res::Scaling_Y_Grid, res::Scaling_Y_Manual,
             {{res::Scaling_Y_Reference, 300}, {res::Scaling_Y_Present, 1300}, {res::Scaling_Y_New, 800}}, "scaled_y"},
            {pd::Selection_Dialog::Scaling_X, res::Dialog_Scaling_X, res::Scaling_X_Grid, res::Scaling_X_Manual,
             {{res::Scaling_X_Reference, 0}, {res::Scaling_X_Present, 28}, {res::Scaling_X_New, 30.8}}, "scaled_x"},
        };
        kit::WMessageEnable(kit::Mouse_Button_Down, true);
        std::size_t next = 0;
        pendrake_test::Serve_Plot_Window([&](int kind, const kit::Message&) {
            if (kind == kit::Mouse_Button_Down && next < std::size(steps)) Apply(steps[next++]);
        });
    });
}
