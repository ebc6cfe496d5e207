// Whole-cell neighbour lists with distinct distances per species pair, and the operator-numbered
// distance listing.
#include "halvane/structure/cell_distances.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/structure/neighbour_search.h"

namespace halvane::geometry {

namespace {

using detail::Line;
using detail::Verdict;

// Finds the contacts of each atom by testing images against one distance cutoff, either for a cell
// record that holds its atoms explicitly or for an atom list expanded by the group's operators.
// Both routes build a search plan first, then give the search a callback that measures each
// candidate and answers with a verdict. P1_dist stores what it accepts in the caller's record,
// with one table of distinct distances shared by the whole cell, while the symmetry listing only
// writes lines. Checks on the input come before the first store or the first line written.
constexpr std::string_view Cell_Columns =
    " Orig. extr.                    Distance     tx   ty   tz       x_ext   y_ext   z_ext";
constexpr std::string_view Symmetry_Columns =
    " Orig. extr. p.equiv.           Distance     tx   ty   tz       x_ext   y_ext   z_ext";
// The matrix of contact counts is listed only for cells a listing can show.
constexpr std::size_t Max_Listed_Atoms = 10000;

// The record holds what its counts say.
bool Record_Held(const atoms::Cell_Atom_Neighbours_Type& c)
{
    // Sizes are multiplied as size_t because 50000 atoms with 50000 neighbours would overflow an
    // int. A negative count only wraps here, and the sign tests that open the condition below
    // reject it.
    const std::size_t n = static_cast<std::size_t>(c.Num_Atoms);
    const std::size_t nm = n * static_cast<std::size_t>(c.Max_Neighbours);
    return c.Num_Atoms >= 0 && c.Max_Neighbours >= 0 && c.Names.size() >= n && c.Coords.size() >= n &&
           c.Num_Neighbours.size() >= n && c.Neighbour_Index.size() >= nm && c.Neighbour_Distance.size() >= nm &&
           c.Neighbour_Translation.size() >= nm && c.Distances.size() >= nm && c.Distance_Labels.size() >= nm;
}

// Row i, column k holds the contacts from atom i to atom k, stored row after row in counts.
void List_Matrix(int u, int n, const std::vector<int>& counts)
{
    Line(u, "");
    Line(u, "");
    Line(u, " -------------------");
    Line(u, " Neighbouring matrix");
    Line(u, " -------------------");
    Line(u, "");
    // The repeat count is written into the format text: n = 12 gives "(a,  12i3)" for the heading.
    const std::string repeat = io::Format("(i4)", {n});
    // Five blanks match the i3 and two blanks that open each row, so the column numbers stand over
    // their counts.
    std::vector<io::Out_Item> items{"     "};
    for (int k = 1; k <= n; ++k) items.emplace_back(k);
    // With no atoms the repeat count would be 0, which a format does not allow, so only the blanks
    // are written.
    io::Write_Formatted(u, n > 0 ? "(a," + repeat + "i3)" : "(a)", items);
    Line(u, "");
    for (int i = 1; i <= n; ++i) {
        items.assign({i, "  "});
        for (int k = 1; k <= n; ++k) items.emplace_back(counts[static_cast<std::size_t>((i - 1) * n + (k - 1))]);
        io::Write_Formatted(u, "(i3,a," + repeat + "i3)", items);
    }
    Line(u, "");
}

}  // namespace

void P1_dist(float dmax, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& group,
             atoms::Cell_Atom_Neighbours_Type& cell_atoms, std::optional<int> lun)
{
    Clear_Geometry_Error();
    atoms::Cell_Atom_Neighbours_Type& c = cell_atoms;
    if (!Record_Held(c)) {
        Set_Geometry_Error(" => P1_dist: the cell atom record holds fewer entries than its counts");
        return;
    }
    const int n = c.Num_Atoms;
    detail::Search_Plan plan;
    if (!detail::Plan_Search(dmax, cell, group, std::span<const Vec3_SP>(c.Coords.data(), static_cast<std::size_t>(n)),
                             detail::Operator_Scheme::Reduced_With_Centring, plan))
        return;
    // Applying the group's other operators to a full cell would produce its atoms again, so the
    // operator loop is cut to one after planning.
    plan.num_ops = 1;  // the cell holds every atom: translations and centring only
    const bool printing = lun && *lun >= 1;
    const int u = printing ? *lun : 0;
    // The count matrix takes n * n integers, so the size is tested before it is allocated; a call
    // without a listing has no such limit.
    if (printing && static_cast<std::size_t>(n) > Max_Listed_Atoms) {
        Set_Geometry_Error(" => P1_dist: too many atoms in the cell for the listing");
        return;
    }
    // For dmax = 3.3, q is 3, the product is 0.74048 * 27 = 19.99, rounded to 20, and the limit is
    // 60 neighbours.
    const float q = dmax / 1.1f;
    const float close_packed = 0.74048f * (q * q * q);
    // A limit beyond the record's capacity is the capacity, however far beyond.
    const long limit = close_packed < 1.0e9f ? 3 * std::lround(close_packed) : std::numeric_limits<long>::max();
    const int max_neighbours = static_cast<int>(std::min<long>(limit, c.Max_Neighbours));
    // The stride between atoms is the record's capacity, not the smaller limit: with m = 100, the
    // third neighbour of atom 2 goes to slot 102.
    const std::size_t m = static_cast<std::size_t>(c.Max_Neighbours);
    std::vector<int> counts(printing ? static_cast<std::size_t>(n) * static_cast<std::size_t>(n) : 0, 0);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(c.Names[static_cast<std::size_t>(i)].str().substr(0, 6));
    // The operator number is ignored since the stored coordinates already are the positions to
    // translate.
    const auto image = [&](int k, int) { return c.Coords[static_cast<std::size_t>(k - 1)]; };
    std::size_t distinct = 0;
    detail::Position_Set found;
    std::string vector_text(40, ' ');
    for (int i = 1; i <= n; ++i) {
        const Vec3_SP xo = c.Coords[static_cast<std::size_t>(i - 1)];
        const std::string& ni = names[static_cast<std::size_t>(i - 1)];
        if (printing) detail::Atom_Heading(u, dmax, ni, xo, Cell_Columns);
        int count = 0;
        const std::size_t base = static_cast<std::size_t>(i - 1) * m;
        const bool done = detail::Search_Images(plan, n, image, xo, found, [&](int k, int, const Vec3_SP& tr, const Vec3_SP& x1) {
            const float d = Distance_In_Cell(xo, x1, cell);
            // The lower bound removes the atom itself at zero translation. Its own lattice images
            // lie farther off and are kept, so k may equal i.
            if (d > dmax || d < 0.001f) return Verdict::Reject;
            const std::string& nk = names[static_cast<std::size_t>(k - 1)];
            if (printing) {
                strings::Get_Vector_Text_Denom9(tr, vector_text);
                io::Write_Formatted(u, "(a,2i4,a,a,a,a,a,f10.4,a,t62,3F8.4)",
                                    {" ", i, k, "   (", ni, ")-(", nk, "):", d, "  " + vector_text, x1[0], x1[1], x1[2]});
                ++counts[static_cast<std::size_t>((i - 1) * n + (k - 1))];
            }
            // The test precedes the store, so count - 1 stays below m and the slot within this
            // atom's block. The contact that breaks the limit has already been listed by then.
            if (++count > max_neighbours) {
                Set_Geometry_Error("Too many connected atoms! in sub. P1_dist");
                return Verdict::Stop;
            }
            const std::size_t slot = base + static_cast<std::size_t>(count - 1);
            c.Neighbour_Index[slot] = k;
            c.Neighbour_Distance[slot] = d;
            c.Neighbour_Translation[slot] = tr;
            // Distance and species pair must match in the same entry. The comparison is with the
            // first distance stored, not a mean: after 2.0000, a contact at 2.0008 joins it but
            // one at 2.0016 opens a new entry.
            bool known = false;
            for (std::size_t l = 0; l < distinct && !known; ++l)
                known = std::fabs(d - c.Distances[l]) <= 0.001f && atoms::Match_Species_Pair(ni, nk, c.Distance_Labels[l]);
            if (!known) {
                // No bound test is needed: at most one entry is added per stored neighbour, and
                // the record was checked to hold n * m of them.
                c.Distances[distinct] = d;
                c.Distance_Labels[distinct] = atoms::Get_Species_Pair(ni, nk).str();
                ++distinct;
            }
            return Verdict::Accept;
        });
        // Atoms finished earlier keep their new lists and counts, but the matrix is not printed.
        if (!done) return;
        c.Num_Neighbours[static_cast<std::size_t>(i - 1)] = count;
    }
    c.Num_Distances = static_cast<std::int32_t>(distinct);
    if (printing) List_Matrix(u, n, counts);
}

// Works like P1_dist with the operators left in the plan, so each contact also carries the number
// p of the operator that made it. It makes no call of its own to clear the error pair.
void List_Distances_Symmetry(int lun, float dmax, const cells::Cell_Type& cell,
                             const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list)
{
    detail::Search_Plan plan;
    if (!detail::Plan_Search(dmax, cell, group, atom_list, detail::Operator_Scheme::Reduced_With_Centring, plan))
        return;
    // Tested before the first line is written, so a group that fails leaves no partial listing.
    if (!detail::Symbols_Held(group, plan.num_ops)) return;
    if (detail::Centrosymmetric(group)) detail::List_Inverted_Operators(lun, group, false);
    detail::Position_Set found;
    std::string vector_text(40, ' ');
    for (int i = 1; i <= atom_list.Num_Atoms; ++i) {
        const Vec3_SP xo = atom_list.Atoms[static_cast<std::size_t>(i - 1)].X;
        const std::string ni = atom_list.Atoms[static_cast<std::size_t>(i - 1)].Label.str().substr(0, 5);
        detail::Atom_Heading(lun, dmax, ni, xo, Symmetry_Columns);
        detail::Search_Around(plan, group, atom_list, xo, found, [&](int k, int p, const Vec3_SP& tr, const Vec3_SP& x1) {
            const float d = Distance_In_Cell(xo, x1, cell);
            // An atom on a symmetry element is carried onto itself by some operators; the lower
            // bound drops those images as well as the atom itself.
            if (d > dmax || d < 0.001f) return Verdict::Reject;
            strings::Get_Vector_Text_Denom9(tr, vector_text);
            // The operator number takes four more columns than in the P1_dist line, hence t66 here
            // against t62 there.
            io::Write_Formatted(lun, "(a,3i4,a,a,a,a,a,f10.4,a,t66,3F8.4)",
                                {" ", i, k, p, "   (", ni, ")-(",
                                 atom_list.Atoms[static_cast<std::size_t>(k - 1)].Label.str().substr(0, 5), "):", d,
                                 "  " + vector_text, x1[0], x1[1], x1[2]});
            return Verdict::Accept;
        });
    }
}

}  // namespace halvane::geometry
