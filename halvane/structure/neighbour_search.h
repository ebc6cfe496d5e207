// The neighbour search that the neighbour tables and the distance listings share: images of
// every atom through the group's operators and lattice translations around one central atom.
// Internal to the geometry module.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::geometry::detail {

using math3d::Vec3_SP;

// Operators: the reduced list (doubled by the inversion in a centrosymmetric group, wherever
// its centre lies) with an explicit centring loop, or all Multiplicity operators with the
// centring already in them.
enum class Operator_Scheme { Reduced_With_Centring, Full_List };

// Translations are not a fixed range: for each image every lattice translation that can bring
// it within dmax of the central atom along each axis is tried, so that an operator carrying an
// atom cells away loses no contact.
struct Search_Plan {
    float dmax = 0.0f;
    Vec3_SP spacing{};              // 1 / a*, 1 / b*, 1 / c*
    std::array<double, 3> reach{};  // dmax a*, dmax b*, dmax c* (0 for a negative dmax)
    int num_ops = 0;
    std::vector<Vec3_SP> centring;  // the null vector alone without a centring loop
};

// Whether the group holds the inversion: its reduced operators are then doubled.
inline bool Centrosymmetric(const symmetry::Space_Group_Type& group)
{
    return group.Centring_Kind == 0 || group.Centring_Kind == 2;
}

// Checks what the search reads (atoms held, at finite positions within 10^6 of the origin, at
// least one operator and every operator counted held, a cell with lengths and reciprocal
// lengths, a finite distance, a bounded number of translations per image) and fills the plan;
// a refusal sets the geometry error pair and gives false.
bool Plan_Search(float dmax, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& group,
                 const atoms::Atom_List_Type& atom_list, Operator_Scheme scheme, Search_Plan& plan);
// The same for positions given apart from an atom list.
bool Plan_Search(float dmax, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& group,
                 std::span<const Vec3_SP> positions, Operator_Scheme scheme, Search_Plan& plan);

// The translations t_l = lo[l]..hi[l] worth trying for the image xx of an atom around xo: every
// one that puts xx + t + c within the box of the plane spacings for some centring vector c,
// with a margin for rounding (the box test itself decides).
void Translation_Window(const Search_Plan& plan, const Vec3_SP& xo, const Vec3_SP& xx, std::array<int, 3>& lo,
                        std::array<int, 3>& hi);

// False with the error pair set when the group holds fewer operator texts than n.
bool Symbols_Held(const symmetry::Space_Group_Type& group, int n);

// Positions already accepted for one pair of central and neighbour atom. A test finds a
// position within a summed fractional difference of 0.001 of one held. Short lists are scanned;
// long ones (a large distance in a small cell) are looked up through a grid of 0.002 cells,
// so that the search stays linear in the images it meets.
struct Position_Set {
    std::vector<Vec3_SP> positions;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> grid;
};

void Reset_Positions(Position_Set& set, const Vec3_SP& first);
bool Holds_Position(const Position_Set& set, const Vec3_SP& x);
void Add_Position(Position_Set& set, const Vec3_SP& x);

enum class Verdict { Reject, Accept, Stop };

// Candidates around xo in the order atom k = 1..n, operator j, t1, t2, t3, centring vector c
// (all 1-based but the translations; t_l over the window of the image), image(k, j) giving the
// position that the translations move. A candidate outside the box of the plane spacings, or
// within a summed fractional difference of 0.001 of a position already accepted for atom k
// (the central position included), is skipped; the others go to visit(k, j, tr, x), which judges them. Accept
// records x for the duplicate test; Stop ends the search and gives false.
template <class Image, class Visit>
bool Search_Images(const Search_Plan& plan, int n, Image&& image, const Vec3_SP& xo, Position_Set& found, Visit&& visit)
{
    for (int k = 1; k <= n; ++k) {
        Reset_Positions(found, xo);
        for (int j = 1; j <= plan.num_ops; ++j) {
            const Vec3_SP xx = image(k, j);
            std::array<int, 3> lo{}, hi{};
            Translation_Window(plan, xo, xx, lo, hi);
            for (int t1 = lo[0]; t1 <= hi[0]; ++t1)
                for (int t2 = lo[1]; t2 <= hi[1]; ++t2)
                    for (int t3 = lo[2]; t3 <= hi[2]; ++t3)
                        for (const Vec3_SP& cv : plan.centring) {
                            const Vec3_SP tr{static_cast<float>(t1) + cv[0], static_cast<float>(t2) + cv[1],
                                             static_cast<float>(t3) + cv[2]};
                            const Vec3_SP x1{xx[0] + tr[0], xx[1] + tr[1], xx[2] + tr[2]};
                            bool outside = false;
                            for (int l = 0; l < 3; ++l)
                                if (std::fabs(x1[l] - xo[l]) * plan.spacing[l] > plan.dmax) outside = true;
                            if (outside) continue;
                            if (Holds_Position(found, x1)) continue;
                            const Verdict v = visit(k, j, tr, x1);
                            if (v == Verdict::Stop) return false;
                            if (v == Verdict::Accept) Add_Position(found, x1);
                        }
        }
    }
    return true;
}

// The images of the atoms of a list through the group's operators.
template <class Visit>
bool Search_Around(const Search_Plan& plan, const symmetry::Space_Group_Type& group,
                   const atoms::Atom_List_Type& atom_list, const Vec3_SP& xo, Position_Set& found, Visit&& visit)
{
    const auto image = [&](int k, int j) {
        return symmetry::Apply_Symmetry_Operator(group.Ops[static_cast<std::size_t>(j - 1)],
                                                 atom_list.Atoms[static_cast<std::size_t>(k - 1)].X);
    };
    return Search_Images(plan, std::max(atom_list.Num_Atoms, 0), image, xo, found, std::forward<Visit>(visit));
}

// Pieces of the distance listings. The operators combined with the inversion, two to a line
// (odd numbers in columns 1-34, even ones in 36-70, at most 12 lines), after an empty line when
// asked; the heading of one central atom with the column heading given.
void List_Inverted_Operators(int unit, const symmetry::Space_Group_Type& group, bool empty_line_first);
void Atom_Heading(int unit, float dmax, std::string_view label, const Vec3_SP& xo, std::string_view columns);

// The lines every distance listing shares: one text line, n empty lines, the rules and the
// column heading of a central atom's neighbours.
void Line(int unit, std::string_view text);
void Empty_Lines(int unit, int n);
inline constexpr std::string_view Long_Dashes =
    "    -------------------------------------------------------------------";
inline constexpr std::string_view Short_Dashes = "   -------------------------------------------------------";
inline constexpr std::string_view Distance_Heading =
    " Orig. extr. p.equiv.           Distance      x_ext   y_ext   z_ext  (tx,ty,tz)     Sym. op.";

// The message of an atom with more neighbours than the table holds.
inline constexpr std::string_view Too_Many_Distances = " => Too many distances around atom: ";

}  // namespace halvane::geometry::detail
