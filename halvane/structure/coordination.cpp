// The neighbour table: allocation, the silent fill and the update after one atom moved.
#include "halvane/structure/coordination.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/structure/geometry_measures.h"
#include "halvane/structure/neighbour_search.h"

namespace halvane::geometry {

namespace {

// About 470 MB of table: far above any structure of the suite, below what a run can hold.
constexpr double Max_Table_Slots = 1 << 24;

using detail::Verdict;

// Fills the slots of atom i (1-based); false when the table is full (error pair set).
bool Fill_Atom(int i, int capacity, const detail::Search_Plan& plan, const cells::Cell_Type& cell,
               const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list,
               detail::Position_Set& found)
{
    Coordination_Info_Type& c = Coordination_Info;
    const atoms::Atom_Type& centre = atom_list.Atoms[static_cast<std::size_t>(i - 1)];
    // The count stays 0 until the search has ended, so an atom whose slots overflow shows no
    // neighbours although some slots were already written.
    c.Coordination_Number(i) = 0;
    int ic = 0;
    const bool done = detail::Search_Around(plan, group, atom_list, centre.X, found,
                                            [&](int k, int j, const Vec3_SP& tr, const Vec3_SP& x1) {
        const float d = Distance_In_Cell(centre.X, x1, cell);
        // The lower bound drops the central atom itself, whose image under the identity lies at
        // distance 0.
        if (d > plan.dmax || d < 0.001f) return Verdict::Reject;
        // ic is raised before the test and so is the 1-based slot to fill: with capacity 12 the
        // thirteenth neighbour sets the error and stops.
        if (++ic > capacity) {
            Set_Geometry_Error(std::string(detail::Too_Many_Distances) + centre.Label.value.substr(0, 5));
            return Verdict::Stop;
        }
        c.Coord_Distance(ic, i) = d;
        c.Coord_Atom(ic, i) = k;
        c.Coord_Operator(ic, i) = j;
        for (int l = 1; l <= 3; ++l) c.Coord_Translation(l, ic, i) = tr[static_cast<std::size_t>(l - 1)];
        return Verdict::Accept;
    });
    if (!done) return false;
    c.Coordination_Number(i) = ic;
    return true;
}

// The plan and capacity of the two silent routines, or false with the error pair set.
bool Prepare(int max_coordination, float dmax, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& group,
             const atoms::Atom_List_Type& atom_list, detail::Search_Plan& plan, int& capacity)
{
    Clear_Geometry_Error();
    const Coordination_Info_Type& c = Coordination_Info;
    // Only the number of atoms is compared, negative counts taken as 0 as at allocation; a list of
    // equal length passes whatever its atoms are.
    if (!c.Coordination_Number.allocated() || c.Atom_Count != std::max(atom_list.Num_Atoms, 0)) {
        Set_Geometry_Error(" => The neighbour table is not allocated for this atom list");
        return false;
    }
    if (!detail::Plan_Search(dmax, cell, group, atom_list, detail::Operator_Scheme::Full_List, plan))
        return false;
    // The smaller bound wins, so a caller's larger number cannot lead Fill_Atom past the allocated
    // rows.
    capacity = std::min(max_coordination, c.Max_Coordination);
    return true;
}

}  // namespace

void Allocate_Coordination_Info(const atoms::Atom_List_Type& atom_list, int multiplicity, float dmax,
                                int& max_coordination)
{
    Deallocate_Coordination_Info();
    max_coordination = 0;
    const int n = std::max(atom_list.Num_Atoms, 0);
    const float r = dmax / 0.4f;
    const float cube = r * r * r;
    // For dmax 4 the cube is 10^3 = 1000; 5 atoms with multiplicity 8 give only 40, so each atom
    // gets 1000 slots and the table 5000. The product is taken in double, where it cannot overflow
    // as an int would.
    const double m = std::max({static_cast<double>(n) * multiplicity, static_cast<double>(std::trunc(cube)), 0.0});
    // The size is tested before m is cast to int; counting an empty list as one atom keeps the
    // cast in range there too.
    if (!(m * std::max(n, 1) <= Max_Table_Slots)) {
        Set_Geometry_Error(" => The neighbour table would be too large for the atom list and the maximum distance");
        return;
    }
    Coordination_Info_Type& c = Coordination_Info;
    const int mc = static_cast<int>(m);
    // The chain stops at the first array that fails, and the branch frees those already obtained.
    if (!c.Coordination_Number.allocate(n) || !c.Coord_Atom.allocate(mc, n) || !c.Coord_Operator.allocate(mc, n) ||
        !c.Coord_Distance.allocate(mc, n) || !c.Coord_Distance_Sigma.allocate(mc, n) ||
        !c.Coord_Translation.allocate(3, mc, n)) {
        Deallocate_Coordination_Info();
        Set_Geometry_Error(" => The neighbour table cannot be allocated");
        return;
    }
    c.Atom_Count = n;
    c.Max_Coordination = mc;
    max_coordination = mc;
}

void Deallocate_Coordination_Info()
{
    Coordination_Info_Type& c = Coordination_Info;
    c.Coordination_Number.deallocate();
    c.Coord_Atom.deallocate();
    c.Coord_Operator.deallocate();
    c.Coord_Distance.deallocate();
    c.Coord_Distance_Sigma.deallocate();
    c.Coord_Translation.deallocate();
    c.Atom_Count = 0;
    c.Max_Coordination = 0;
}

void Set_Coordination_List(int max_coordination, float dmax, const cells::Cell_Type& cell,
                           const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list)
{
    detail::Search_Plan plan;
    int capacity = 0;
    if (!Prepare(max_coordination, dmax, cell, group, atom_list, plan, capacity)) return;
    detail::Position_Set found;
    // The first failing atom ends the loop; earlier atoms keep their new lists.
    for (int i = 1; i <= Coordination_Info.Atom_Count; ++i)
        if (!Fill_Atom(i, capacity, plan, cell, group, atom_list, found)) return;
}

void Update_Coordination_Atom(int iat, int max_coordination, float dmax, const cells::Cell_Type& cell,
                              const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list)
{
    detail::Search_Plan plan;
    int capacity = 0;
    if (!Prepare(max_coordination, dmax, cell, group, atom_list, plan, capacity)) return;
    Coordination_Info_Type& c = Coordination_Info;
    const int n = c.Atom_Count;
    if (iat < 1 || iat > n) return Set_Geometry_Error(" => Update_Coordination_Atom: no such atom in the list");
    // Marks are indexed by the 1-based atom number, hence one extra element; index 0 stays unused.
    std::vector<char> old_mark(static_cast<std::size_t>(n) + 1, 0), new_mark(old_mark);
    old_mark[static_cast<std::size_t>(iat)] = 1;
    // The old neighbours must be noted before Fill_Atom overwrites the slots of iat.
    for (int s = 1; s <= c.Coordination_Number(iat); ++s) old_mark[static_cast<std::size_t>(c.Coord_Atom(s, iat))] = 1;
    detail::Position_Set found;
    if (!Fill_Atom(iat, capacity, plan, cell, group, atom_list, found)) return;
    for (int s = 1; s <= c.Coordination_Number(iat); ++s) new_mark[static_cast<std::size_t>(c.Coord_Atom(s, iat))] = 1;
    // iat may be its own neighbour through a symmetry image; its list is already new, so its marks
    // are cleared to spare a second fill.
    old_mark[static_cast<std::size_t>(iat)] = 0;
    new_mark[static_cast<std::size_t>(iat)] = 0;
    // Contacts run both ways, so a move of iat touches the lists on either side. If atom 3 had
    // neighbours 1 and 5 and now has 5 and 7, atom 1 must lose it, 7 gain it and 5 take the new
    // distance.
    for (int i = 1; i <= n; ++i)
        if (old_mark[static_cast<std::size_t>(i)] || new_mark[static_cast<std::size_t>(i)])
            if (!Fill_Atom(i, capacity, plan, cell, group, atom_list, found)) return;
}

}  // namespace halvane::geometry
