// What the generic graphs mode's tests share: a plot session with the mode's resources, its
// state fresh, its window open and selected, a directory of the test's own for files, and lines
// of a file padded as the readers keep them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "plot_session.h"
#include "plotter/generic/generic_mode.h"
#include "plotter/generic/generic_state.h"
#include "resources/pendrake/generic_dialogs.h"

namespace pendrake_test {

namespace gres = bremtok::resources::pendrake;

struct Generic_Session : Plot_Session {
    std::filesystem::path dir;
    Generic_Session()
    {
        pd::Register_Generic_Resources();
        pd::Generic() = pd::Generic_Graph_State{};
        kit::Window_Options o;
        o.width = 1000;
        o.height = 600;
        o.menu = gres::Menu_Generic;
        pd::Generic().WindowHandle = kit::WindowOpenChild(o, kit::Child_Graphics);
        kit::IGrSelect(kit::Target_Window, pd::Generic().WindowHandle);
        const char* tmp = std::getenv("BREMTOK_TEST_TMP");
        dir = std::filesystem::path(tmp ? tmp : "/tmp") /
              ("pendrake_generic_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~Generic_Session() { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::vector<std::string>& lines) const
    {
        std::ofstream out(dir / name);
        for (const std::string& l : lines) out << l << '\n';
        return (dir / name).string();
    }
    static const std::vector<kit::model::Draw_Op>& Ops()
    {
        return kit::model::S().window_surfaces[pd::Generic().WindowHandle].ops;
    }
};

inline std::vector<std::string> Padded(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(text::Pad(l, pd::Generic_Line_Length));
    return out;
}

// The lines as a file read, named t.gdf.
inline halvane::reading::Text_File As_File(const std::vector<std::string>& lines)
{
    return {"t.gdf", lines, false};
}

// The example file of the format: two sets, lines with markers on the second.
inline const std::vector<std::string> Example_Gdf = {
    "TITLE Lattice parameter against temperature",
    "LEGEND_X T (K)",
    "LEGEND_Y a (A)",
    "PLOT_TYPE polyline",
    "N_PLOTS 2",
    "{/ heating",
    "N_POINTS 3",
    "10.0 5.4301 0.0002",
    "100.0 5.4310 0.0002",
    "200.0 5.4335 0.0003",
    "errbar",
    "/}",
    "{/ cooling",
    "marker",
    "N_POINTS 2",
    "150.0 5.4320",
    "50.0 5.4305",
    "/}",
};

}  // namespace pendrake_test
