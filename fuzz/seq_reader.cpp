// Fuzz target: the sequential summary (.seq) read from disk, its curve dialog answered on the
// headless kit (the first byte picks the X row and every how many rows a Y row is checked,
// with its E, M and L), then the curves drawn. Whatever the file holds, a read gives its message
// or tables whose counts agree, and the curves hold one point a block within the arrays.
//
// Damage table: Pendrake's sequential summary (.seq) in the generic graphs mode
//   run: pendrake_read seq s.seq
//   fixture: pendrake_seq
//   damage: s.seq
//   texts: 1
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "plotter/generic/generic_drawing.h"
#include "plotter/generic/generic_mode.h"
#include "plotter/generic/seq_reader.h"
#include "resources/pendrake/generic_dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pendrake;
    namespace res = bremtok::resources::pendrake;
    using bremtok_fuzz::Check;
    static const bool ready = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        kit::WInitialise();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    kit::script::Reset();
    pd::Register_Generic_Resources();
    kit::WindowOpen({.title = "fuzz"});
    kit::IGrSelect(kit::Target_Window, 0);
    pd::Generic() = pd::Generic_Graph_State{};
    const int pick = data[0];
    const std::string name = bremtok_fuzz::Input_File(data + 1, size - 1, ".seq") + ".seq";
    pd::Generic_Graph_State& g = pd::Generic();
    halvane::reading::Text_File f;
    std::string message;
    if (!pd::Read_Generic_Text(name, f, message) || !pd::Read_Sequential_Lines_Into(f, g, message)) {
        Check(!message.empty(), "a failed read without its message");
        return 0;
    }
    Check(g.BlockCount >= 1 && static_cast<int>(g.BlockTable.size()) == g.BlockCount, "blocks and their table disagree");
    Check(g.QuantityCount >= 5 && static_cast<int>(g.QuantityNames.size()) == g.QuantityCount, "names and their count disagree");
    Check(static_cast<int>(g.YSelect.size()) == g.QuantityCount, "a selection list of another size");
    pd::Open_Curve_Dialog(g);
    const int step = 1 + pick % 7;
    kit::script::Click_Cell(res::Dialog_Generic_Plots, res::Generic_X_Grid, 1, 1 + (pick >> 3) % g.QuantityCount);
    for (int row = 1; row <= g.QuantityCount; row += step)
        for (int column : {1, 3, 4, 5}) kit::script::Click_Cell(res::Dialog_Generic_Plots, res::Generic_Y_Grid, column, row);
    kit::script::Click(res::Dialog_Generic_Plots, (pick & 128) ? res::Generic_Histogram : res::Generic_PolyLine);
    kit::script::Click(res::Dialog_Generic_Plots, 1);
    const bool accepted = pd::Serve_Curve_Dialog(g);
    Check(!kit::Dialog_Is_Loaded(res::Dialog_Generic_Plots), "the dialog stayed loaded");
    if (!accepted) return 0;
    Check(g.CurveCount >= 1 && g.CurveCount <= pd::Generic_Capacity, "a curve count outside 1..40");
    Check(g.XValues.extent(1) == g.BlockCount && g.XValues.extent(2) == g.CurveCount, "arrays not blocks by curves");
    pd::Redraw_Generic_Graph();
    return 0;
}
