// Taking a site stabiliser: the work arrays of the constraint routines hold 48 operators, the
// order of the largest point group, so nothing beyond that, or outside the group, is read.
#include "halvane/codes/site_stabilizer.h"

#include <algorithm>
#include <string>

#include "halvane/codes/codes_error.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::codes {

namespace {

constexpr int Max_Stabilizer = 48;

bool Refuse(std::string_view routine, std::string_view why)
{
    Set_Error(Codes_Error, Codes_Error_Message, " " + std::string(routine) + ": " + std::string(why));
    return false;
}

}  // namespace

bool Take_Stabilizer(std::string_view routine, const math3d::Vec3_SP& x, const symmetry::Space_Group_Type& spg,
                     std::optional<int> order, std::optional<std::span<const int>> ops,
                     std::optional<std::span<const math3d::Vec3_SP>> translations, Stabilizer_Entries& out)
{
    out = Stabilizer_Entries{};
    const int held = static_cast<int>(spg.Ops.size());
    if (order && ops) {
        const int n = *order;
        if (n < 0 || n > Max_Stabilizer) return Refuse(routine, "the stabiliser order lies outside 0..48");
        if (n > static_cast<int>(ops->size()) || (translations && n > static_cast<int>(translations->size())))
            return Refuse(routine, "the stabiliser order exceeds the operators given");
        for (int k = 0; k < n; ++k)
            if ((*ops)[static_cast<std::size_t>(k)] < 1 || (*ops)[static_cast<std::size_t>(k)] > held)
                return Refuse(routine, "a stabiliser operator names no operator of the group");
        out.ops.assign(ops->begin(), ops->begin() + n);
        out.translations.assign(static_cast<std::size_t>(n), math3d::Vec3_SP{});
        if (translations) std::copy_n(translations->begin(), n, out.translations.begin());
        return true;
    }
    // An operator completes to a stabiliser entry with one lattice translation at most.
    const std::size_t room = static_cast<std::size_t>(std::max(held, 1));
    std::vector<int> found(room);
    std::vector<math3d::Vec3_SP> shifts(room);
    int n = 0;
    symmetry::Get_Site_Stabilizer(x, spg, n, found, shifts);
    if (symmetry::Symmetry_Error || n > Max_Stabilizer)
        return Refuse(routine, "the site stabiliser cannot be computed");
    n = std::clamp(n, 0, static_cast<int>(room));
    out.ops.assign(found.begin(), found.begin() + n);
    out.translations.assign(shifts.begin(), shifts.begin() + n);
    return true;
}

}  // namespace halvane::codes
