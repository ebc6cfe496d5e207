// Fuzz target: the generic data file (.gdf) read from disk into the generic graphs mode, then
// drawn as every plot kind on the headless kit. Whatever the file holds, a read gives its
// message or a state whose counts fit the arrays, a failed read leaves the state as it was, and
// every drawing stays inside the arrays.
//
// Damage table: Pendrake's generic data file (.gdf)
//   run: pendrake_read gdf g.gdf
//   fixture: pendrake_gdf
//   damage: g.gdf
//   texts: 1-3
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "plotter/generic/gdf_reader.h"
#include "plotter/generic/generic_drawing.h"
#include "plotter/generic/generic_mode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pendrake;
    using bremtok_fuzz::Check;
    static const bool ready = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        kit::WInitialise();
        return true;
    }();
    (void)ready;
    kit::script::Reset();
    kit::WindowOpen({.title = "fuzz"});
    kit::IGrSelect(kit::Target_Window, 0);
    pd::Generic() = pd::Generic_Graph_State{};
    pd::Generic().CurveCount = -1;  // a mark a failed read must keep
    const std::string name = bremtok_fuzz::Input_File(data, size, ".gdf") + ".gdf";
    int failure = -1;
    pd::Read_Generic_Data_File(name, failure);
    const pd::Generic_Graph_State& g = pd::Generic();
    Check(failure == 0 || failure == 1, "a failure flag besides 0 and 1");
    // A read may warn of a last line without its line end.
    Check(failure == 1 ? kit::script::Boxes().size() == 1 : kit::script::Boxes().size() <= 1,
          "a failure without its one box, or more than a warning on success");
    if (failure == 1) {
        Check(g.CurveCount == -1 && !g.XValues.allocated(), "a failed read changed the state");
        return 0;
    }
    Check(g.CurveCount >= 1 && g.CurveCount <= pd::Generic_Capacity, "a set count outside 1..40");
    Check(g.XValues.extent(2) == g.CurveCount && g.YValues.extent(2) == g.CurveCount, "arrays not of the set count");
    for (int j = 0; j < g.CurveCount; ++j)
        Check(g.PointCounts[static_cast<std::size_t>(j)] <= g.XValues.extent(1), "a point count beyond the arrays");
    pd::Plot_XY_Graph();
    pd::Plot_Histogram();
    pd::Plot_Polar_Graph();
    pd::Plot_Pie_Chart();
    pd::Redraw_Generic_Graph();
    return 0;
}
