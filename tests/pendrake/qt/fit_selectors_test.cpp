// The file selectors of Pendrake's peak fits on real widgets: the job-file chooser of "Load
// PIK/NEW file" and the resolution-file chooser of both set-ups' "Load IRF file", each listing,
// in a folder of one file of every extension the fits meet, the files its filter names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit_session.h"
#include "pendrake/pendrake_session.h"
#include "plotter/core/win_root.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/fitting/fit_setups.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/fitting_dialogs.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/window_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;
namespace pd = bremtok::pendrake;
using Names = std::vector<std::string>;

// Something to fit: two background points and one peak.
void Small_Job()
{
    // The job, peaks, background and fit table are program-wide, so each is replaced by a fresh
    // one. The second set-up then starts from the same data as the first, not from what the first
    // left behind.
    pd::Job() = pd::Fit_Job{};
    pd::Peaks() = pd::Peak_List{};
    pd::Background() = pd::Background_Points{};
    pd::Background().nbkg = 2;
    pd::Fit_Peak_Table& t = pd::Fit_Peaks();
    t = pd::Fit_Peak_Table{};
    // The two ends lie at 1000 and 2000, both with height 10, and the single peak at 1500 stands
    // midway between them with height 100.
    t.region = {1000.0f, 10.0f, true, 2000.0f, 10.0f, true};
    t.npeaks_fit = 1;
    t.peaks[0].x = 1500.0f;
    t.peaks[0].height = 100.0f;
}

// The files listed by the one selector seen. With no selector, several, or one without a listing,
// it gives an empty list, so the comparison fails instead of reading past the end. That list is
// static because a reference to it is returned.
const Names& Seen()
{
    static const Names none;
    const auto& seen = kit::script::Selectors();
    return seen.size() == 1 && !seen[0].listed.empty() ? seen[0].listed[0] : none;
}

TEST(Qt_Pendrake_Fit_Selectors, JobAndResolutionFilesByTheirFilters)
{
    kit_tests::Start_Kit();
    pendrake_test::Session session;
    kit::Register_Dialogs(res::Window_Dialogs);
    const fs::path dir = kit_tests::Test_Directory("pendrake_fit_selectors");
    const fs::path back = fs::current_path();
    fs::current_path(dir);
    // d.dat, e.prf and f.out match neither filter and must stay out of both lists.
    for (const char* f : {"a.pik", "b.new", "c.irf", "d.dat", "e.prf", "f.out"}) std::ofstream(dir / f) << "x\n";
    fs::create_directories(dir / "sub");

    kit::script::Look_At_Selectors();
    // The answer is queued before the command, which raises the selector while it runs. Cancelling
    // means no job is loaded.
    kit::script::Answer(kit::Common_Cancel);
    pd::Dispatch_Command(res::Cmd_Fit_Load_Pik);
    ASSERT_EQ(kit::script::Selectors().size(), 1u);
    EXPECT_EQ(kit::script::Selectors()[0].title, "Select PIK/NEW file to open");
    EXPECT_TRUE(kit::script::Selectors()[0].existing_only);
    EXPECT_EQ(Seen(), (Names{"a.pik", "b.new", "sub/"}));

    for (const bool cw : {true, false}) {
        SCOPED_TRACE(cw ? "constant wavelength" : "time of flight");
        Small_Job();
        bool cancel = true;
        // The presses below need the set-up dialog, so a set-up that does not open ends the test
        // here.
        ASSERT_TRUE(cw ? pd::Open_Peklor_Setup(cancel) : pd::Open_Tomvik_Setup(cancel));
        const int dialog = cw ? res::Dialog_Setup_CW : res::Dialog_Setup_TOF;
        // Each look starts the record afresh: one selector is expected in every pass, although the
        // PIK/NEW chooser came before.
        kit::script::Look_At_Selectors();
        kit::script::Answer(kit::Common_Cancel);
        // The first press raises the resolution-file selector, which takes the queued Cancel. The
        // second cancels the set-up itself, which is why cancel must be true once it has been
        // served.
        pendrake_test::Press(dialog, res::Setup_Load_Irf);
        pendrake_test::Press(dialog, kit::Common_Cancel);
        cw ? pd::Serve_Peklor_Setup(cancel) : pd::Serve_Tomvik_Setup(cancel);
        EXPECT_TRUE(cancel);
        ASSERT_EQ(kit::script::Selectors().size(), 1u);
        // Both set-ups share this title, so it is expected in the constant wavelength pass too.
        EXPECT_EQ(kit::script::Selectors()[0].title, "Pendrake: TOF Fitting Procedure");
        EXPECT_TRUE(kit::script::Selectors()[0].existing_only);
        EXPECT_EQ(Seen(), (Names{"c.irf", "sub/"}));
    }
    fs::current_path(back);
}

}  // namespace
