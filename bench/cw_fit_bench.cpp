// The plotting program's constant-wavelength fit, headless, on the tests' Ka1/Ka2 pattern of
// three pseudo-Voigt peaks (1499 observations, 12 free parameters, from the fixture's start): the
// whole run (set-up of the observations, least squares, listing, report, job file, result drawn
// on the kit's headless back end), the best of RUNS. bench/cw_fit_bench.sh runs it beside
// scipy's least squares on the same model and data.
//   cw_fit_bench [runs]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "halvane/base/units.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "pendrake/cw_fit_job.h"
#include "plotter/fitting/cw_fit.h"
#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

int main(int argc, char** argv)
{
    namespace pd = bremtok::pendrake;
    using Clock = std::chrono::steady_clock;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cw_fit_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    halvane::io::Open_Unit(halvane::io::Console_Out, "/dev/null", {halvane::io::Open_Status::Unknown, halvane::io::Open_Action::Write});
    kit::WInitialise();
    kit::Register_Menus(bremtok::resources::pendrake::Menus);
    kit::Register_Dialogs(bremtok::resources::pendrake::Dialogs);
    kit::WindowOpen({.menu = bremtok::resources::pendrake::Menu_Main, .title = "Pendrake"});
    pd::Set_Default_Preferences();
    double best = 1e30;
    int nfev = 0, failed = 0;
    for (int r = 0; r < runs; ++r) {
        pendrake_test::Load_Cw_Doublet(BREMTOK_FIXTURES, (dir / "cw_doublet.dat").string());
        halvane::message_boxes::Close_Info_Window();
        pd::Peklor_Best_Chi2() = 1.0e30f;  // every run prints its iteration lines
        const int before = pd::Fit_Conditions().Fun_Calls;
        const auto t0 = Clock::now();
        pd::Run_Peklor(pd::Loaded().Profile_Infos[0].File_Name.str(), pd::Loaded().Profiles[0], failed);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
        nfev = pd::Fit_Conditions().Fun_Calls - before;
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    std::printf("ours   CW fit %8.2f ms  (best of %d; %d iteration lines, converged %d, failed %d)\n", 1e3 * best, runs, nfev,
                pd::Fit_Conditions().Reached ? 1 : 0, failed);
    return failed;
}
