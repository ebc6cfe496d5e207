// Distances and angles around every atom, listed and kept in the neighbour table.
#include "halvane/structure/distance_angle_listing.h"

#include <array>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/trig.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/structure/neighbour_search.h"

namespace halvane::geometry {

namespace {

using detail::Distance_Heading;
using detail::Empty_Lines;
using detail::Line;
using detail::Short_Dashes;
using detail::Verdict;

// Fills the neighbour table around each atom in turn and, when a unit is given, prints the
// neighbours as the search accepts them and the angles afterwards. The search callback writes a
// table slot and appends the image's coordinates to a side vector; the angle loops then read both
// by the same slot number. The table is module state, so each call replaces what another routine
// left there. Allocation comes first because its row count limits the search.
constexpr std::string_view Distance_Format = "(a,3I4,a,a,a,a,a,f9.4,a,3F8.4,a,t85,a)";
// The four lines of an angle triplet; its format is joined from three fragments once per listing.
constexpr std::string_view Angle_Lines_Head = "(4x,'(',a,')-(',a,')-(',a,'):',f8.3";
constexpr std::string_view Angle_Lines_Middle = "/4x,'(',a,')-(',a,')-(',a,'):',f8.3";
constexpr std::string_view Angle_Lines_Tail = "/9x,'(',a,') :',3f8.4,'  (',a,') :',3f8.4)";


std::string Label5(const atoms::Atom_Type& a) { return a.Label.value.substr(0, 5); }

}  // namespace

void List_Distances_Angles(float dmax, float dangl, const cells::Cell_Type& cell,
                           const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list,
                           std::optional<int> lun)
{
    Clear_Geometry_Error();
    int max_coordination = 0;
    Allocate_Coordination_Info(atom_list, group.Multiplicity, dmax, max_coordination);
    if (Geometry_Error) return;
    detail::Search_Plan plan;
    if (!detail::Plan_Search(dmax, cell, group, atom_list, detail::Operator_Scheme::Reduced_With_Centring, plan))
        return;
    // A unit of 0 or below counts as none: the table is filled and nothing printed.
    const bool printing = lun && *lun >= 1;
    const int u = printing ? *lun : 0;
    // Each neighbour line reads the symbol of its operator, so the symbols are checked before the
    // first output.
    if (printing && !detail::Symbols_Held(group, plan.num_ops)) return;
    // Angles are only printed, not stored, so a silent call skips them.
    const bool angles = printing && dangl > 0.001f;
    std::string angle_format;
    if (angles) {
        angle_format = std::string(Angle_Lines_Head);
        angle_format += Angle_Lines_Middle;
        // Added twice, once each for the second and third angle line; the whole format takes 20
        // items, three times three labels and a value, then twice a label and three coordinates.
        angle_format += Angle_Lines_Middle;
        angle_format += Angle_Lines_Tail;
    }
    if (printing && detail::Centrosymmetric(group)) detail::List_Inverted_Operators(u, group, true);

    Coordination_Info_Type& c = Coordination_Info;
    detail::Position_Set found;
    std::vector<Vec3_SP> neighbours;
    std::string vector_text(40, ' ');
    for (int i = 1; i <= c.Atom_Count; ++i) {
        const atoms::Atom_Type& centre = atom_list.Atoms[static_cast<std::size_t>(i - 1)];
        const Vec3_SP& xo = centre.X;
        const std::string li = Label5(centre);
        if (printing) detail::Atom_Heading(u, dmax, li, xo, Distance_Heading);
        c.Coordination_Number(i) = 0;
        neighbours.clear();
        int ic = 0;
        const bool done = detail::Search_Around(plan, group, atom_list, xo, found,
                                                [&](int k, int j, const Vec3_SP& tr, const Vec3_SP& x1) {
            const float d = Distance_In_Cell(xo, x1, cell);
            if (d > dmax || d < 0.001f) return Verdict::Reject;
            if (++ic > max_coordination) {
                Set_Geometry_Error(std::string(detail::Too_Many_Distances) + li);
                return Verdict::Stop;
            }
            c.Coord_Distance(ic, i) = d;
            c.Coord_Atom(ic, i) = k;
            for (int l = 1; l <= 3; ++l) c.Coord_Translation(l, ic, i) = tr[static_cast<std::size_t>(l - 1)];
            // Pushed once per filled slot: neighbours[s - 1] belongs to slot s of atom i, which
            // spares the angle loops from rebuilding the image out of its translation.
            neighbours.push_back(x1);
            if (printing) {
                strings::Get_Vector_Text_Denom9(tr, vector_text);
                io::Write_Formatted(u, Distance_Format,
                                    {" ", i, k, j, "  (", li, ")-(", Label5(atom_list.Atoms[static_cast<std::size_t>(k - 1)]),
                                     "):", d, "   ", x1[0], x1[1], x1[2], "  " + vector_text,
                                     group.Op_Symbols[static_cast<std::size_t>(j - 1)].trimmed()});
            }
            return Verdict::Accept;
        });
        if (!done) return;
        // Reached only when the search ran to its end; after an overflow the 0 set above remains.
        c.Coordination_Number(i) = ic;
        if (!angles) continue;

        Empty_Lines(u, 2);
        Line(u, Short_Dashes);
        io::Write_Formatted(u, "(a,a,3f8.4)", {"   -  Angles around atom: ", li, xo[0], xo[1], xo[2]});
        Line(u, Short_Dashes);
        Empty_Lines(u, 1);
        for (int s1 = 1; s1 <= ic; ++s1) {
            const float r12 = c.Coord_Distance(s1, i);
            // Neighbours beyond dangl stay in the table and the listing but form no arm of an
            // angle.
            if (r12 < 0.001f || r12 > dangl) continue;
            const std::string l1 = Label5(atom_list.Atoms[static_cast<std::size_t>(c.Coord_Atom(s1, i) - 1)]);
            const Vec3_SP& p1 = neighbours[static_cast<std::size_t>(s1 - 1)];
            // Starting after s1 takes each pair once: 4 neighbours within dangl give 6 triplets.
            for (int s2 = s1 + 1; s2 <= ic; ++s2) {
                const float r23 = c.Coord_Distance(s2, i);
                if (r23 < 0.001f || r23 > dangl) continue;
                const std::string l3 = Label5(atom_list.Atoms[static_cast<std::size_t>(c.Coord_Atom(s2, i) - 1)]);
                const Vec3_SP& p2 = neighbours[static_cast<std::size_t>(s2 - 1)];
                const float r13 = Distance_In_Cell(p1, p2, cell);
                // Law of cosines: a2 lies at the central atom, a3 at the second neighbour, a1 at
                // the first. With r12 = r23 = 2 and r13 = 2.8284 the cosines are 0 and 0.7071, so
                // a2 = 90, a3 = 45 and a1 = 45.
                const float a2 = mathgen::Acosd_SP((r12 / r23 + r23 / r12 - r13 * r13 / r12 / r23) / 2.0f);
                const float a3 = mathgen::Acosd_SP((r13 / r23 + r23 / r13 - r12 * r12 / r13 / r23) / 2.0f);
                const float a1 = 180.0f - a2 - a3;
                Empty_Lines(u, 1);
                io::Write_Formatted(u, "(a,f8.4,a,f8.4,a,f8.4)",
                                    {"     Atm-1   Atm-2   Atm-3            d12 =", r12, "  d23 =", r23, "   d13 =", r13});
                io::Write_Formatted(u, angle_format,
                                    {l1, li, l3, a2, li, l3, l1, a3, li, l1, l3, a1, l1, p1[0], p1[1], p1[2], l3,
                                     p2[0], p2[1], p2[2]});
            }
        }
    }
}

}  // namespace halvane::geometry
