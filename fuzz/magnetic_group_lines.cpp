// Fuzz target: a magnetic space group from the description lines of a magnetic phase in a
// control file. Input: a first line with the mode ("pcr", "database", ...) and, when it holds
// "uvw", the notation argument; then the lines of the block. A group built is checked whole and
// then used: orbits, the stabiliser and the moment constraints of a site, and a setting change.
//
// Damage table: the magnetic space group lines of a control file's magnetic phase
//   run: brk2k mnx
//   fixture: pcr_magnetic
//   damage: mnx.pcr
//   outputs: mnx.prf
//   texts: 1-28 30 35-56
//   optional: 34:1
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/magnetic/group_from_pcr.h"
#include "halvane/magnetic/magnetic_orbits.h"
#include "halvane/magnetic/magnetic_setting_change.h"
#include "halvane/magnetic/moment_constraints.h"

namespace mag = halvane::magnetic;
using halvane::math3d::Vec3_SP;

namespace {

bool Whole(const mag::Magnetic_Space_Group_Type& g)
{
    const auto n = static_cast<std::size_t>(std::max(g.Multiplicity, 0));
    return g.Multiplicity >= 0 && g.Ops.size() == n && g.MOps.size() == n && g.Op_Symbols.size() == n &&
           g.MOp_Symbols.size() == n && g.Num_Centring >= 0 &&
           g.Centring_Vectors.size() == static_cast<std::size_t>(g.Num_Centring) && g.Num_Anti_Centring >= 0 &&
           g.Anti_Centring_Vectors.size() == static_cast<std::size_t>(g.Num_Anti_Centring);
}

// The uses of a group; the quadratic ones (orbits, the setting change) on groups of the size a
// database group can have.
void Use(const mag::Magnetic_Space_Group_Type& g)
{
    const Vec3_SP position{0.25f, 0.0f, 0.5f};
    Vec3_SP moment{1.0f, 2.0f, 3.0f}, codes{21.0f, 31.0f, 41.0f};
    int code_count = 4;
    mag::Get_Moment_Constraints(position, moment, g, code_count, codes);
    (void)bremtok_fuzz::Written_Bytes(bremtok_fuzz::Fuzz_Unit + 1, [&](int u) {
        Vec3_SP m{0.5f, 0.0f, -1.0f}, c{1.0f, 2.0f, 3.0f};
        int n = 0;
        mag::Get_Moment_Constraints(Vec3_SP{0.0f, 0.0f, 0.0f}, m, g, n, c, std::nullopt, std::nullopt, std::nullopt, u);
    });
    int count = 0;
    std::vector<int> ops;
    std::vector<Vec3_SP> translations;
    mag::Get_Magnetic_Site_Stabilizer(position, g, count, ops, translations);
    bremtok_fuzz::Check(count >= 1 && static_cast<std::size_t>(count) <= std::max<std::size_t>(ops.size(), 1),
                        "a stabiliser beyond its list");
    if (g.Multiplicity > 1536) return;
    std::vector<Vec3_SP> orbit, moments;
    mag::Get_Moment_Orbit(position, moment, g, count, orbit, moments);
    bremtok_fuzz::Check(count >= 1 && count <= std::max(g.Multiplicity, 1), "an orbit beyond the multiplicity");
    mag::Magnetic_Space_Group_Type doubled;
    mag::Set_Magnetic_Space_Group("a,b,2c;0,0,1/4", g, doubled);
    bremtok_fuzz::Check(mag::Mag_Error || Whole(doubled), "a group in a new setting is not whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto all = bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size));
    if (all.empty()) return 0;
    const std::string mode(all[0].substr(0, all[0].find(' ')));
    const bool uvw = all[0].find("uvw") != std::string_view::npos;
    std::vector<std::string> lines;
    for (std::size_t k = 1; k < all.size(); ++k) lines.emplace_back(all[k].substr(0, 256));
    const int last = static_cast<int>(lines.size());
    mag::Magnetic_Space_Group_Type g;
    mag::Clear_Magnetic_Error();
    if (uvw) mag::Set_Magnetic_Group_From_Pcr(lines, 1, last, g, mode, "uvw");
    else mag::Set_Magnetic_Group_From_Pcr(lines, 1, last, g, mode);
    bremtok_fuzz::Check(!mag::Mag_Error || !mag::Mag_Error_Message.trimmed().empty(), "an error without a message");
    if (mag::Mag_Error) return 0;
    bremtok_fuzz::Check(Whole(g), "a group built is not whole");
    Use(g);
    return 0;
}
