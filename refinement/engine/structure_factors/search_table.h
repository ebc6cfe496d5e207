// The scattering factors of every atom of a phase for every reflection of a slot range, tabulated
// once for the searches and the simulation of integrated intensities: entry n = (top - r) x nat
// + i for slot r and atom i of the phase. The magnetic form factors have a table of their own
// (a background column of a second pattern is not there in a one-pattern job).
#pragma once

#include <cstdint>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

struct Search_Form_Table {
    Integer top = 0, first = 0, nat = 0, phase = 0;
    // Which filling of the table its entries are, never the same number twice
    // (Precompute_Search_Tables numbers each); 0 is not counted. The searches' one pass takes the
    // entries as those it kept while the number is the one it kept, and compares every entry
    // under 0, so a writer of entries other than Precompute_Search_Tables sets it to 0.
    std::uint64_t generation = 0;
    std::vector<Real> nuclear;   // f + f' (0 for species 0)
    std::vector<Real> magnetic;  // magnetic form factor (0 without a magnetic species)
    std::vector<Real> fpp;       // f'' of each atom's species (nat entries)
};

// The table of the run (one: the searches and the simulation treat one phase at a time).
Search_Form_Table& Search_Table();

// Entry n (1-based) of the nuclear or magnetic table; false and 0 outside it.
inline bool Search_Table_Entry(const std::vector<Real>& t, Integer n, Real& v)
{
    v = 0.0f;
    if (n < 1 || n > static_cast<Integer>(t.size())) return false;
    v = t[static_cast<std::size_t>(n - 1)];
    return true;
}

}  // namespace bremtok::engine
