// The ASCII section export, in the suite's formatter and written whole.
#include "fourier/gui/ascii_section.h"

#include <array>

#include "fourier/gui/map_model.h"
#include "fourier/gui/view_state.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"

namespace bremtok::quenmap {

namespace io = halvane::io;

// Builds the export in memory without touching a file, so Export_Section_Ascii can hand over a
// complete table. Points come out with the inner index running fastest.
std::vector<std::string> Ascii_Section_Records()
{
    const Map_Model& m = Model();
    const View_State& v = View();
    std::string title(80, ' ');
    halvane::text::Assign(title, m.Title);
    std::vector<std::string> records{title};
    const auto& l = m.Cell.Cell_Lengths;
    const auto& a = m.Cell.Cell_Angles;
    records.push_back(io::Format("('CELL ',6f12.5)", {l[0], l[1], l[2], a[0], a[1], a[2]}));
    if (v.View_Axis < 1 || v.View_Axis > 3) return records;
    // Outer and inner map axes (0 x, 1 y, 2 z) and the layer's axis.
    const int outer_axis[4] = {0, 0, 1, 2}, inner_axis[4] = {0, 1, 2, 0}, layer_axis[4] = {0, 2, 0, 1};
    // View_Axis is 1-based, so entry 0 of each table is filler. Axis 2, for example, gives outer 1
    // (y), inner 2 (z) and layer 0 (x).
    const int oa = outer_axis[v.View_Axis], ia = inner_axis[v.View_Axis], la = layer_axis[v.View_Axis];
    const auto& w = m.Work_Map;
    // Map indices and extent numbers both start at 1; a Layer outside the map is caught here too.
    const auto fits = [&](const std::array<int, 3>& p) {
        for (int k = 0; k < 3; ++k)
            if (p[static_cast<std::size_t>(k)] < 1 || p[static_cast<std::size_t>(k)] > w.extent(k + 1)) return false;
        return true;
    };
    // The loops run one past the grid count to include the closing edge: a 40 by 40 section gives
    // 41 x 41 = 1681 points. Index 1 falls on Sec_U_Min, and with a step of 0.025 from 0, index 41
    // falls on 1.0.
    for (int outer = 1; outer <= m.Grid[static_cast<std::size_t>(oa)] + 1; ++outer)
        for (int inner = 1; inner <= m.Grid[static_cast<std::size_t>(ia)] + 1; ++inner) {
            std::array<int, 3> p{};
            p[static_cast<std::size_t>(oa)] = outer;
            p[static_cast<std::size_t>(ia)] = inner;
            p[static_cast<std::size_t>(la)] = v.Layer[static_cast<std::size_t>(la)];
            // A working map smaller than the grid (none built) has no value there.
            if (!w.allocated() || !fits(p)) continue;
            const float u = static_cast<float>(outer - 1) * v.Sec_U_Step + v.Sec_U_Min;
            const float vv = static_cast<float>(inner - 1) * v.Sec_V_Step + v.Sec_V_Min;
            records.push_back(io::Format("(2f10.4,3x,f15.3)", {u, vv, w(p[0], p[1], p[2])}));
        }
    return records;
}

// The records are complete before the write begins. Error_Flag is set on failure but not cleared
// on success.
void Export_Section_Ascii()
{
    Map_Model& m = Model();
    if (io::Write_Whole_File(m.Map_File, Ascii_Section_Records()) != 0) {
        halvane::message_boxes::Error_Message(io::Write_Failure_Message(m.Map_File));
        m.Error_Flag = true;
    }
}

}  // namespace bremtok::quenmap
