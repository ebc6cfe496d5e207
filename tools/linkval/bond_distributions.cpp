// The bond-length distributions of the coordination lists, per ordered pair of species.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/format.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/structure/coordination.h"
#include "tools/linkval/linkval_reports.h"

namespace bremtok::linkval {

namespace {

namespace io = halvane::io;

// Distinct chemical symbols the report accepts; the 21st ends it with a message before any bond
// block is written.
constexpr std::size_t Max_Bond_Species = 20;
// Distances one ordered pair may gather. The limit applies per pair, since the buffer is emptied
// before each one.
constexpr int Max_Pair_Distances = 8000;

}  // namespace

// Reads the global Coordination_Info, which must already be filled for these same atoms in the
// same order. A first pass over its neighbour lists marks the species pairs that occur, a second
// gathers, sorts and groups the distances of each marked pair. dmax is printed in the heading and
// filters nothing here.
void Bond_Distributions(const halvane::atoms::Atom_List_Type& atoms, float dmax, int unit)
{
    const auto& list = atoms.Atoms;
    if (list.empty()) return;
    io::Write_Record(unit, "");
    io::Write_Record(unit, "  ---------------------------------------------");
    io::Write_Record(unit, io::Format("(a,f6.3,a)", {"  {--- BONDS DISTRIBUTIONS (UP TO ", dmax, " ) ---}"}));
    io::Write_Record(unit, "  ---------------------------------------------");
    // Species by chemical symbol alone, in order of first occurrence; the caller's list keeps its Ind.
    std::vector<std::string> species;
    std::vector<int> species_of(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string s = halvane::strings::U_Case(list[i].Chem_Symbol.str());
        std::size_t k = 0;
        while (k < species.size() && species[k] != s) ++k;
        if (k == species.size()) {
            if (species.size() == Max_Bond_Species) {
                io::Write_Record(unit, "");
                io::Write_Record(unit, "Overflow the number of different species the program can use");
                return;
            }
            species.push_back(s);
        }
        species_of[i] = static_cast<int>(k);
    }
    const auto& ci = halvane::geometry::Coordination_Info;
    // Atom i of the coordination lists is element i - 1 of the atom list, so the smaller count
    // keeps species_of within bounds.
    const int covered = std::min(static_cast<int>(ci.Atom_Count), static_cast<int>(list.size()));
    const std::size_t ns = species.size();
    // Gives the 1-based atom number of neighbour j of atom i, or 0 when the stored number lies
    // outside the atom list; callers skip on 0.
    const auto neighbour = [&](int j, int i) {
        const int k = ci.Coord_Atom(j, i);
        return k >= 1 && k <= static_cast<int>(list.size()) ? k : 0;
    };
    // A flattened ns by ns table, used later just as zero or non-zero. With ns = 3, a bond between
    // species 1 and 2 marks cells 5 and 7, so both orders of the pair get a block.
    std::vector<int> pairs(ns * ns, 0);
    for (int i = 1; i <= covered; ++i)
        for (int j = 1; j <= ci.Coordination_Number(i); ++j)
            if (const int k = neighbour(j, i)) {
                const std::size_t a = static_cast<std::size_t>(species_of[static_cast<std::size_t>(i - 1)]);
                const std::size_t b = static_cast<std::size_t>(species_of[static_cast<std::size_t>(k - 1)]);
                ++pairs[a * ns + b];
                ++pairs[b * ns + a];
            }
    std::vector<float> dist;
    std::vector<int> order;
    for (std::size_t a = 0; a < ns; ++a)
        for (std::size_t b = 0; b < ns; ++b) {
            if (pairs[a * ns + b] == 0) continue;
            dist.clear();
            for (int i = 1; i <= covered; ++i) {
                if (species_of[static_cast<std::size_t>(i - 1)] != static_cast<int>(a)) continue;
                for (int j = 1; j <= ci.Coordination_Number(i); ++j) {
                    const int k = neighbour(j, i);
                    if (k == 0 || species_of[static_cast<std::size_t>(k - 1)] != static_cast<int>(b)) continue;
                    // Tested before the push: 8000 distances fit and the next one ends the report,
                    // leaving the blocks already written in place.
                    if (static_cast<int>(dist.size()) == Max_Pair_Distances) {
                        io::Write_Record(unit, io::Format("(a,i6)", {"Overflow the number of distances the program can handle: ",
                                                                     Max_Pair_Distances}));
                        io::Write_Record(unit, "");
                        return;
                    }
                    dist.push_back(ci.Coord_Distance(j, i));
                }
            }
            const int c = static_cast<int>(dist.size());
            order.assign(dist.size(), 0);
            // The distances are read through order, which holds 1-based positions in dist, hence
            // the - 1 at each lookup below.
            halvane::mathgen::SORT_R(dist, c, order);
            io::Write_Record(unit, "");
            io::Write_Record(unit, io::Format("(a,a2,a,a2,a,i4)", {" Bond type: ", species[a], " - ", species[b], "      Num: ", c}));
            io::Write_Record(unit, "  Num. Bonds         Distance");
            // Each group is measured from its first distance, not from the previous one.
            for (int g = 0; g < c;) {
                // Sorted distances 2.0000, 2.0008 and 2.0016 give two rows: 2 bonds at 2.0000,
                // then 1 at 2.0016, which is 0.0016 from the first.
                const float first = dist[static_cast<std::size_t>(order[static_cast<std::size_t>(g)] - 1)];
                int h = g + 1;
                while (h < c && dist[static_cast<std::size_t>(order[static_cast<std::size_t>(h)] - 1)] - first <= 0.001f) ++h;
                io::Write_Record(unit, io::Format("(3x,i3,12x,f12.4)", {h - g, first}));
                g = h;
            }
        }
}

}  // namespace bremtok::linkval
