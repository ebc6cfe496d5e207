// Fuzz target: the raw two-axis reader. The first byte gives the number of detectors (1 to 70),
// the rest is the file. Whatever it holds, the profile count rises by that number or stays, and
// every new profile keeps X and Y the size of its point count.
// Header lines 6 to 9 (divergence, monitor, omega, temperature) are passed over by the plotter.
//
// Damage table: Pendrake's raw two-axis file (.h93, .9k5, .9k5p)
//   run: pendrake_read raw r.raw
//   fixture: pendrake_raw
//   damage: r.raw
//   texts: 1 3 6-12
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "plotter/core/profiles.h"
#include "plotter/core/raw_two_axis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pendrake;
    using bremtok_fuzz::Check;
    if (size == 0) return 0;
    const int n = 1 + data[0] % 70;
    const std::string name = bremtok_fuzz::Input_File(data + 1, size - 1, ".h93") + ".h93";
    pd::Loaded_Profiles& l = pd::Loaded();
    l.nperfiles = data[0] >= 128 ? pd::Max_Profiles - 30 : 0;
    pd::Efficiency_Correction() = (data[0] & 64) != 0;
    const int before = l.nperfiles;
    bool failed = false;
    std::string message(200, ' ');
    pd::Read_Raw_Two_Axis_File(name, n, l.nperfiles, failed, message);
    Check(message.size() == 200, "the message changed its length");
    Check(l.nperfiles == (failed ? before : before + n), "the profile count moved by another number");
    Check(l.nperfiles <= pd::Max_Profiles, "more profiles than their slots");
    Check(failed != halvane::text::Is_Blank(message), "a failure without its message, or the reverse");
    if (failed) return 0;
    for (int d = before; d < l.nperfiles; ++d) {
        const pd::Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(d)];
        const auto points = static_cast<std::size_t>(p.Num_Points);
        Check(p.Num_Points >= 0 && p.X.size() == points && p.Y.size() == points, "X or Y of another size");
        Check(!p.Ycalc_Allocated && !p.Sigma_Allocated && !p.Background_Allocated, "an array besides X and Y");
    }
    return 0;
}
