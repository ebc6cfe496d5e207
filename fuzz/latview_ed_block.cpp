// Fuzz target: Latview's electron-diffraction block (Read_ED_Lines) and the spots of its planes
// (Generate_ED_Spots). Input: the ELDFIL file. At most 40 planes are counted, every one used; the
// spots stay within the resolution sphere, the table's count is the spot count and the planes'
// first-spot numbers name rows of it (or 0).
//
// Damage table: Latview's electron-diffraction file (ELDFIL)
//   run: latview_open job.kvf
//   fixture: latview_ed
//   damage: ed.eld
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "recipview/ed_planes.h"
#include "recipview/latview_state.h"

namespace lv = bremtok::latview;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> records;
    for (const std::string_view line : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) records.emplace_back(line);
    static const bool quiet = [] {
        halvane::io::Close_Unit(halvane::io::Console_Out);
        return halvane::io::Attach_Unit(halvane::io::Console_Out, std::fopen("/dev/null", "w"), true) == 0;
    }();
    (void)quiet;
    lv::ED() = {};
    lv::Model() = {};
    lv::Reset_Program_State();
    const std::string refusal = lv::Read_ED_Lines(records, "input.eld");
    bremtok_fuzz::Check(refusal.empty() || refusal.find("input.eld, line ") != std::string::npos, "a refusal that names no file and line");
    const lv::ED_State& e = lv::ED();
    bremtok_fuzz::Check(e.N_ED_Planes >= 0 && e.N_ED_Planes <= lv::Max_ED_Planes, "a plane count beyond 0..40");
    for (int p = 0; p < e.N_ED_Planes; ++p) bremtok_fuzz::Check(e.ED_Planes[static_cast<std::size_t>(p)].Used, "an unused plane");
    const float d_min = 0.5f;
    lv::Model().View_Box = {-2, -2, -2, 2, 2, 2};
    lv::Generate_ED_Spots(lv::ED().ED_Planes, e.N_ED_Planes, d_min);
    const lv::Visualiser_Model& m = lv::Model();
    bremtok_fuzz::Check(m.N_Spots == static_cast<int>(m.Spot_Table.size()) && m.Spot_In_Box.size() == m.Spot_Table.size(),
                        "a spot count other than the table's");
    for (const auto& s : m.Spot_Table)
        bremtok_fuzz::Check(std::isfinite(s[4]) && s[4] >= d_min * 0.999f, "a spot beyond the resolution sphere");
    for (int p = 0; p < e.N_ED_Planes; ++p) {
        const lv::ED_Plane& plane = e.ED_Planes[static_cast<std::size_t>(p)];
        bremtok_fuzz::Check(plane.First_U1_Spot >= 0 && plane.First_U1_Spot <= m.N_Spots && plane.First_U2_Spot >= 0 &&
                                plane.First_U2_Spot <= m.N_Spots,
                            "a first spot outside the table");
    }
    return 0;
}
