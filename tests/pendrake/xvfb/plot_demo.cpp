// Pendrake's main plot on real widgets: a profile file drawn as the program draws it after
// loading, redrawn in single mode after its second tool bar shrank the drawing area, then
// exported in every format the kit writes into a directory, then the message loop (an expose
// puts the bitmap back) until the window is closed.
//   pendrake_plot_demo PRF_FILE EXPORT_DIRECTORY
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "first_resize.h"
#include "halvane/base/program.h"
#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/prf_reader.h"
#include "plotter/core/start_config.h"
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: pendrake_plot_demo PRF_FILE EXPORT_DIRECTORY\n");
        return 2;
    }
    return halvane::program::Run_Program([&] {
        pendrake_test::Open_Plot_Window(argc, argv, "Pendrake plot");
        pd::Loaded_Profiles& l = pd::Loaded();
        bool failed = false;
        std::string message(500, ' ');
        pd::Read_Prf_File(argv[1], l.Profiles[0], l.Profile_Infos[0], failed, message);
        if (failed) {
            std::fprintf(stderr, "%s\n", message.c_str());
            halvane::program::Stop_Program(1);
        }
        l.nperfiles = 1;
        pd::Set_Axis_Titles(l.Profiles[0].Scattering_Variable.trimmed());
        pendrake_test::Wait_For_First_Resize(500);
        pd::Plot_ReMake();
        // Single mode adds the navigation bar in a row of its own after the first plot: the
        // drawing area shrinks, and its resize redraws the plot as the program's loop does.
        const int before = kit::Window_Height(0);
        pd::Set_Mode_Single();
        for (int i = 0; i < 300 && kit::Window_Height(0) == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            kit::Serve_Repaints();
            int kind = 0;
            kit::Message m;
            while (kit::WMessagePeek(kind, m))
                if (kind == kit::Resize) pd::Plot_Redraw();
        }
        if (kit::Window_Height(0) == before) {
            std::fprintf(stderr, "the navigation bar left the drawing area as it was\n");
            halvane::program::Stop_Program(1);
        }
        pd::Plot_Redraw();
        const std::string dir = argv[2];
        for (const auto& [device, name] : {std::pair{kit::Hardcopy_Bitmap, "plot.png"}, std::pair{kit::Hardcopy_Bitmap, "plot.bmp"},
                                           std::pair{kit::Hardcopy_Bitmap, "plot.pcx"}, std::pair{kit::Hardcopy_SVG, "plot.svg"},
                                           std::pair{kit::Hardcopy_PostScript, "plot.ps"}, std::pair{kit::Hardcopy_DXF, "plot.dxf"},
                                           std::pair{kit::Hardcopy_CGM, "plot.cgm"}})
            pd::Export_Plot_To(device, dir + "/" + name);
        std::printf("drawn %d %d\n", kit::Window_Width(0), kit::Window_Height(0));
        std::fflush(stdout);
        pendrake_test::Serve_Plot_Window([](int, const kit::Message&) {});
    });
}
