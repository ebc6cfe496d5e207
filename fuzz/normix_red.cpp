// Fuzz target: Normix's control file (Read_Control_Lines with its TWIN block), then the twin
// listing and the domains of a few reflections when a law was read. Input: a .red file.
//
// Damage table: Normix's control file (.red)
//   run: Normix r
//   fixture: normix
//   damage: r.red
//   outputs: r.out r.int r.rej
//   texts: 1
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tools/normix/control_file.h"

namespace nx = bremtok::normix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)halvane::io::Open_Unit(halvane::io::Console_Out, "/dev/null", {halvane::io::Open_Status::Unknown, halvane::io::Open_Action::Write});
    std::vector<std::string> lines;
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) lines.emplace_back(l);
    nx::Normix_Settings s;
    std::string message;
    if (!nx::Read_Control_Lines(lines, s, message, "r.red")) {
        bremtok_fuzz::Check(!message.empty(), "refusal without message");
        halvane::io::Close_Unit(halvane::io::Console_Out);
        return 0;
    }
    bremtok_fuzz::Check(lines.size() >= 3, "accepted under three lines");
    bremtok_fuzz::Check(s.spg_symbol.size() <= 20, "symbol over 20 characters");
    bremtok_fuzz::Check(s.twin_law.nd >= 0 && s.twin_law.nd <= nx::Max_Domains, "domains outside 0..24");
    bremtok_fuzz::Check(s.twin_law.type != 4, "type 4 accepted");
    if (s.twin) {
        bremtok_fuzz::Check(!s.twin_law.ub_given || s.twin_law.lambda > 0.0f, "UB matrix without a wavelength");
        const int u = 60;
        if (halvane::io::Open_Unit(u, "", {halvane::io::Open_Status::Scratch}) != 0) return 0;
        if (nx::Write_Twin_Law(s.twin_law, u, s.cell_given ? &s.cell : nullptr, message)) {
            std::array<halvane::math3d::Vec3_SP, nx::Max_Domains> hd{};
            std::array<int, nx::Max_Domains> flag{};
            for (const halvane::math3d::Vec3_SP h : {halvane::math3d::Vec3_SP{1, 0, 0}, {1, 2, 3}, {0.5f, 0, -2}}) {
                nx::Twin_Domains_Of_Hkl(s.twin_law, h, {20.0f, 10.0f, 5.0f, -30.0f}, hd, flag);
                for (int f : flag) bremtok_fuzz::Check(f >= -1 && f <= 1, "domain flag outside -1..1");
            }
        } else {
            bremtok_fuzz::Check(!message.empty(), "listing refused without message");
        }
        halvane::io::Close_Unit(u);
    }
    halvane::io::Close_Unit(halvane::io::Console_Out);
    return 0;
}
