// Each Pendrake test starts on the program's records as a process just started has them, in the
// working folder and environment the run began with: what one test leaves (a system configured,
// a profile loaded, a line switched on, a variable set) is no other test's start, in any order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "plotter/core/axis_titles.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/preferences_file.h"
#include "plotter/core/prf_reader_parts.h"
#include "plotter/core/profiles.h"
#include "plotter/core/program_starts.h"
#include "plotter/core/raw_two_axis.h"
#include "plotter/core/start_config.h"
#include "plotter/core/win_root.h"
#include "plotter/detector/cross_sections.h"
#include "plotter/detector/detector_mouse.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/frame_image.h"
#include "plotter/detector/reciprocal_grid.h"
#include "plotter/detector/surface3d.h"
#include "plotter/fitting/cw_fit.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/fitting/tof_fit.h"
#include "plotter/generic/generic_state.h"
#include "plotter/model3d/model3d.h"
#include "plotter/plot/efficiency_correction.h"
#include "plotter/plot/mouse_operations.h"
#include "plotter/plot/multi_graphs.h"
#include "plotter/plot/peak_detection.h"
#include "plotter/plot/picking.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_mouse.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "plotter/plot/quick_view.h"
#include "plotter/plot/reflection_search.h"
#include "plotter/tools/hkl_generator.h"
#include "plotter/tools/pdf_input.h"
#include "plotter/tools/profile_views.h"
#include "plotter/tools/refinement_run.h"

namespace {

namespace pd = bremtok::pendrake;

// Puts the program's shared records, its working folder and its environment back to their start
// values before each test. One pass at program start copies each listed record and stores a
// function that writes the copy back; the folder and the variables are saved beside them. The test
// start event then runs those functions and restores the other two, before the test's own object
// is built. The saved values are never changed after that first pass, so tests may run in any
// order.
class Fresh_Program : public ::testing::EmptyTestEventListener {
public:
    // The start values are taken once every object of the program is built, before the first test.
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        // Keep copies the record each accessor gives at this moment. A record that is not in this
        // list keeps what a test leaves in it for the tests after, so a new one that tests can
        // change has to be added here.
        Keep(pd::Loaded), Keep(pd::Start_Config), Keep(pd::Preferences), Keep(pd::Plot_State), Keep(pd::Main_Plot);
        Keep(pd::Background), Keep(pd::Peaks), Keep(pd::Fit_Peaks), Keep(pd::Openers), Keep(pd::Started_Without_Preferences);
        Keep(pd::prf::State), Keep(pd::Editor_Window), Keep(pd::Efficiency_Correction), Keep(pd::Win_Root);
        Keep(pd::Reciprocal_Grid), Keep(pd::Surface_View), Keep(pd::Job), Keep(pd::Fit_Conditions), Keep(pd::Fit_Vector);
        Keep(pd::Tomvik_Observations), Keep(pd::Generic), Keep(pd::Totals), Keep(pd::Profile_Selection);
        Keep(pd::Graph_Grid), Keep(pd::Angles), Keep(pd::Detection), Keep(pd::Picking), Keep(pd::Space);
        Keep(pd::Mouse_State), Keep(pd::Spectral), Keep(pd::Quick_View), Keep(pd::Searches), Keep(pd::HKLGen);
        Keep(pd::HKLGen_List), Keep(pd::Pdf_Input), Keep(pd::Player), Keep(pd::Profile2D), Keep(pd::Drawn_Limits_2D);
        Keep(pd::Detector2D), Keep(pd::Drawing2D), Keep(pd::Mouse2D), Keep(pd::Last_Data_File), Keep(pd::Model3D_State);
        Keep(pd::Cw_Peaks), Keep(pd::Peklor_Best_Chi2), Keep(pd::Tomvik_Peaks), Keep(pd::Tomvik_Best_Chi2);
        std::error_code ec;
        // With the error_code form a failure throws nothing and gives an empty path, which
        // OnTestStart takes as a sign to leave the folder alone.
        folder_ = std::filesystem::current_path(ec);
        environment_ = Environment();
    }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        for (const auto& restore : restore_) restore();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::current_path(folder_, ec);
        // Variables a test added go first, then the saved ones are written over whatever is there.
        // Started with A=1, a test that sets A=2 and B=3 leaves B to be removed here and A to be
        // set back to 1 below. Environment() hands over a copy, so unsetting does not disturb the
        // loop.
        for (const auto& [name, value] : Environment())
            if (!environment_.count(name)) unsetenv(name.c_str());
        for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
    }

private:
    static std::map<std::string, std::string> Environment()
    {
        std::map<std::string, std::string> v;
        // The list ends with a null pointer. Each entry is split at its first equals sign, so
        // "A=b=c" gives the name A and the value "b=c"; an entry without one is skipped.
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::size_t eq = entry.find('=');
            if (eq != std::string::npos) v[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        return v;
    }
    // T is worked out from the accessor's return type and must be copyable, both to be held in the
    // closure and to be assigned back.
    template <class T>
    void Keep(T& (*record)())
    {
        // The capture holds a copy of the record, not a reference to it. The accessor is called
        // again at each restore, so the value goes to the record it gives then.
        restore_.push_back([record, start = record()] { record() = start; });
    }
    std::vector<std::function<void()>> restore_;
    std::filesystem::path folder_;
    std::map<std::string, std::string> environment_;
};

// The initialiser runs while the program's static objects are built, which puts the listener in
// place before the tests are started. Append hands ownership to the test framework, which deletes
// it; the returned value only gives the constant something to hold.
const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Fresh_Program);
    return true;
}();

}  // namespace
