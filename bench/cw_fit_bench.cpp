// The plotting program's constant-wavelength fit, headless, on the tests' Ka1/Ka2 pattern of
// three pseudo-Voigt peaks (1499 observations, 12 free parameters, from the fixture's start): the
// whole run (set-up of the observations, least squares, listing, report, job file, result drawn
// on the kit's back end), the best of RUNS. Built twice: cw_fit_bench on the headless back end,
// cw_fit_window_bench on Qt (its windows shown, the repaints served during the fit). Each fit
// starts from a painted window, as a user's does, and its time ends once its picture is painted.
// The process's CPU time: the result box is timed until it shows and from the click on, not
// while it waits for the click (here the scripted answer's).
// bench/cw_fit_bench.sh runs both beside scipy's least squares on the same model and data.
//   cw_fit_bench [runs]    cw_fit_window_bench [runs]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/cpu_seconds.h"
#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "pendrake/cw_fit_job.h"
#include "plotter/fitting/cw_fit.h"
#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

// Which build this is, for the script's reading.
#ifndef CW_FIT_LABEL
#define CW_FIT_LABEL "ours"
#endif

int main(int argc, char** argv)
{
    namespace pd = bremtok::pendrake;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cw_fit_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    (void)halvane::io::Open_Unit(halvane::io::Console_Out, "/dev/null", {halvane::io::Open_Status::Unknown, halvane::io::Open_Action::Write});
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    kit::WInitialise();
    kit::Register_Menus(bremtok::resources::pendrake::Menus);
    kit::Register_Dialogs(bremtok::resources::pendrake::Dialogs);
    kit::WindowOpen({.menu = bremtok::resources::pendrake::Menu_Main, .title = "Pendrake"});
    pd::Set_Default_Preferences();
    double best = 1e30;
    int nfev = 0, failed = 0;
    for (int r = 0; r < runs; ++r) {
        pendrake_test::Load_Cw_Doublet(BREMTOK_FIXTURES, (dir / "cw_doublet.dat").string());
        halvane::message_boxes::Close_Info_Window();  // each fit opens it afresh, as a first fit does
        pd::Peklor_Best_Chi2() = 1.0e30f;  // every run prints its iteration lines
        kit::script::Settle();  // the loaded pattern painted
        kit::script::Answer(kit::Common_OK);  // the closing box, as a user's click
        const int before = pd::Fit_Conditions().Fun_Calls;
        const double t0 = bench::Cpu_Seconds();
        pd::Run_Peklor(pd::Loaded().Profile_Infos[0].File_Name.str(), pd::Loaded().Profiles[0], failed);
        kit::script::Settle();  // the fitted picture painted
        best = std::min(best, bench::Cpu_Seconds() - t0);
        nfev = pd::Fit_Conditions().Fun_Calls - before;
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    std::printf("%-6s CW fit %8.2f ms  (best of %d; %d iteration lines, converged %d, failed %d)\n", CW_FIT_LABEL, 1e3 * best, runs, nfev,
                pd::Fit_Conditions().Reached ? 1 : 0, failed);
    return failed;
}
