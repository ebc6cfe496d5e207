// Checks and translation ranges of the shared neighbour search.
#include "halvane/structure/neighbour_search.h"

#include <cmath>

#include "halvane/structure/geometry_state.h"

namespace halvane::geometry::detail {

namespace {

// Far beyond any structure (nint(Dmax / L + 2.5) about 60 along each axis), low enough that
// a search cannot run for hours on a cell of a fraction of an angstrom.
constexpr double Max_Translations = 1 << 21;

bool Fail(std::string_view text)
{
    Set_Geometry_Error(text);
    return false;
}

}  // namespace

bool Symbols_Held(const symmetry::Space_Group_Type& group, int n)
{
    if (n <= static_cast<int>(group.Op_Symbols.size())) return true;
    return Fail(" => Neighbour search: the space group holds fewer operator symbols than operators");
}

bool Plan_Search(float dmax, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& group,
                 const atoms::Atom_List_Type& atom_list, Range_Rule rule, Operator_Scheme scheme, Search_Plan& plan)
{
    if (atom_list.Num_Atoms > static_cast<int>(atom_list.Atoms.size()))
        return Fail(" => Neighbour search: the atom list holds fewer atoms than Num_Atoms");
    if (!std::isfinite(dmax)) return Fail(" => Neighbour search: the maximum distance is not a finite number");
    plan = Search_Plan{};
    plan.dmax = dmax;
    if (scheme == Operator_Scheme::Full_List) {
        plan.num_ops = group.Multiplicity;
        plan.centring.push_back({0, 0, 0});
    } else {
        plan.num_ops = group.Num_Reduced_Ops * (group.Centring_Kind == 2 ? 2 : 1);
        if (group.Num_Centring > static_cast<int>(group.Centring_Vectors.size()))
            return Fail(" => Neighbour search: the space group holds fewer centring vectors than Num_Centring");
        for (int c = 0; c < group.Num_Centring; ++c) plan.centring.push_back(group.Centring_Vectors[static_cast<std::size_t>(c)]);
    }
    if (plan.num_ops < 0 || plan.num_ops > static_cast<int>(group.Ops.size()))
        return Fail(" => Neighbour search: the space group holds fewer operators than its counts");
    double count = 1.0;
    for (int l = 0; l < 3; ++l) {
        const float length = cell.Cell_Lengths[l], recip = cell.Recip_Lengths[l];
        if (!(length > 0.0f) || !std::isfinite(length) || !(recip > 0.0f) || !std::isfinite(recip))
            return Fail(" => Neighbour search: the cell has no valid direct and reciprocal lengths");
        plan.spacing[l] = 1.0f / recip;
        const double t = rule == Range_Rule::Listing ? std::round(static_cast<double>(dmax / length + 2.5f))
                                                     : std::trunc(static_cast<double>(dmax / length)) + 1.0;
        if (t > Max_Translations) return Fail(" => Neighbour search: too many lattice translations for the cell and distance");
        plan.range[l] = static_cast<int>(t);
        count *= plan.range[l] < 0 ? 0.0 : 2.0 * plan.range[l] + 1.0;
    }
    if (count > Max_Translations) return Fail(" => Neighbour search: too many lattice translations for the cell and distance");
    return true;
}

}  // namespace halvane::geometry::detail
