// Pendrake's time-of-flight fit of a case (a fixture of tests/pendrake/fixtures/tof_fit by name,
// or a file of that layout by its path ending in .txt), N times
// from the same starts, each showing its iteration lines and its result: built on the headless
// back end (tof_fit_bench) and on real widgets (tof_fit_window_bench, under Xvfb, with the main
// window and the information window repainting at the kit's pace). Prints the process's CPU
// seconds of the N fits (plain timing, no benchmark library), each from a painted window to its
// picture painted; the result box counts until it shows and from the click on, not while it
// waits for the click (here the scripted answer's). bench/tof_fit_bench.sh runs both beside
// scipy's fit of the same pattern.   tof_fit_bench CASE|FILE N
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/cpu_seconds.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "pendrake/tof_fit_case.h"
#include "plotter/fitting/tof_fit.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace pd = bremtok::pendrake;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tof_fit_bench CASE N\n");
        return 2;
    }
    const std::string name = argv[1];
    const pendrake_test::Tof_Case c = name.ends_with(".txt") ? pendrake_test::Read_Tof_Case(name)
                                                             : pendrake_test::Fixture_Case(BREMTOK_FIXTURES, name);
    const int n = std::stoi(argv[2]);
    // The fit's console lines would mix with the seconds this prints.
    (void)halvane::io::Open_Unit(halvane::io::Console_Out, "/dev/null", {halvane::io::Open_Status::Unknown, halvane::io::Open_Action::Write});
    kit::WInitialise(argc, argv);
    kit::Register_Menus(bremtok::resources::pendrake::Menus);
    kit::Register_Dialogs(bremtok::resources::pendrake::Dialogs);
    kit::WindowOpen({.x = 0, .y = 0, .width = 800, .height = 500, .menu = bremtok::resources::pendrake::Menu_Main,
                     .title = "Pendrake"});
    pd::Main_Plot().mode = "calculation";
    double seconds = 0;
    bool reached = true;
    // Fit 0 is not timed: it makes the least squares' workspace, once a program run.
    for (int k = 0; k <= n; ++k) {
        pendrake_test::Load_Tof_Case(c);
        // Every fit shows its own lines in a fresh information window, as the first of a run does.
        pd::Tomvik_Best_Chi2() = 1e30f;
        halvane::message_boxes::Close_Info_Window();
        kit::script::Settle();  // the loaded pattern painted
        kit::script::Answer(kit::Common_OK);  // the closing box, as a user's click
        int failed = 0;
        const double t0 = bench::Cpu_Seconds();
        pd::Run_Tomvik(pd::Loaded().Profile_Infos[0].File_Name.trimmed(), pd::Loaded().Profiles[0], failed);
        kit::script::Settle();  // the fitted picture painted
        if (k > 0) seconds += bench::Cpu_Seconds() - t0;
        reached = reached && failed == 0 && pd::Last_Tomvik_Fit().reached;
        // Each fit writes the next free stem_NN.pik: past 99 of them a fit would stop at a box
        // no one answers.
        if (pd::Last_Tomvik_Fit().pik.written) std::filesystem::remove(pd::Last_Tomvik_Fit().pik.file);
    }
    std::printf("%.6f\n", seconds);
    halvane::message_boxes::Close_Info_Window();
    return reached ? 0 : 1;
}
