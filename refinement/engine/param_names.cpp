// The names of every refined parameter of a job, from the naming routine of the first place
// that carries each number.
#include "refinement/engine/param_names.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "refinement/engine/codewords.h"

namespace bremtok::engine {

// Walks every place that can carry a refined parameter and lets the first one found for a number
// write its name straight into NAMPAR. The walk order therefore decides the name of a shared
// parameter: a number held by both an atom and a pattern slot is named after the atom. Two small
// helpers do the common work, number finding the parameter of a place and offer refusing repeats,
// so a new kind of place needs only a loop and a naming routine.
void Parameter_Names(Integer n)
{
    Job_Model& m = Job();
    Refined_Parameters& r = m.Refined;
    if (n <= 0 || !r.NAMPAR.allocated()) return;
    const Integer top = std::min<Integer>(n, static_cast<Integer>(r.NAMPAR.upper(1)));
    // One element more than top, so that the parameter number itself is the index.
    std::vector<char> named(static_cast<std::size_t>(top) + 1, 0);
    const bool decoded = m.Flags.Codes_Decoded;
    auto number = [decoded](Integer stored, Real code) { return decoded ? stored : Decode_Codeword(code).number; };
    // Names the parameter at its first place; the mark stays even when the name is blank.
    auto offer = [&](Integer k, auto&& name) {
        // A place with number 0 ends here, as does one above top, before NAMPAR or named is
        // indexed.
        if (k < 1 || k > top || named[static_cast<std::size_t>(k)]) return;
        name(r.NAMPAR(k).value);
        named[static_cast<std::size_t>(k)] = 1;
    };

    const Phase_Setup& phs = m.Phases;
    const Phase_Atoms& at = m.Atoms;
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT);
    Integer atom = 0;
    for (Integer ph = 1; ph <= nph; ++ph) {
        for (Integer i = 1; i <= phs.Nat(ph) && atom < NATS; ++i) {
            // Counts on through all phases and is not reset, since the atom tables are indexed
            // over the whole job; i only counts the atoms of this phase.
            ++atom;
            for (Integer s = 1; s <= NAT_P; ++s)
                offer(number(at.Atom_Par_Number(atom, s), at.Atom_Code(atom, s)),
                      [&](std::string& t) { Atom_Parameter_Name(atom, s, ph, t); });
        }
        for (Integer v = 1; v <= std::min<Integer>(phs.Nvk(ph), N_EQ); ++v)
            for (Integer c = 1; c <= 3; ++c)
                offer(number(phs.Kvec_Number(ph, v, c), phs.Kvec_Code(ph, v, c)),
                      [&](std::string& t) { Propagation_Vector_Parameter_Name(ph, v, c, t); });
        const Integer record = phs.Mag_Domain_Index(ph);
        // The continue leaves the whole phase, so a step added below the domain loop would be
        // skipped for phases without a domain record.
        if (record < 1 || record > static_cast<Integer>(phs.Mag_Domains.size())) continue;
        const Magnetic_Domain_Type& dom = phs.Mag_Domains(record);
        for (Integer d = 1; d <= std::min<Integer>(dom.nd, N_Domain_Max); ++d)
            for (Integer j = 1; j <= 2; ++j) {
                const std::size_t di = static_cast<std::size_t>(d - 1), ji = static_cast<std::size_t>(j - 1);
                const Real stored = dom.Domain_Number[di][ji];
                // The number is stored as a Real, and converting NaN or a value too large for the
                // integer is undefined. Such values become 0, which offer refuses; 12.0 gives 12.
                const Integer k = decoded ? (std::isfinite(stored) && std::fabs(stored) < 1.0e9f
                                                 ? static_cast<Integer>(stored)
                                                 : 0)
                                          : Decode_Codeword(dom.Mpop[di][ji]).number;
                offer(k, [&](std::string& t) { Magnetic_Domain_Parameter_Name(ph, j, d, t); });
            }
    }
    const Phase_Pattern_Params& pp = m.Phase_Params;
    const Pattern_Globals& g = m.Globals;
    for (Integer p = 1; p <= std::min<Integer>(m.Flags.N_Patterns, NPATT); ++p) {
        for (Integer ph = 1; ph <= nph; ++ph)
            for (Integer s = 1; s <= MPAR; ++s)
                offer(number(pp.Phase_Par_Number(ph, s, p), pp.Phase_Par_Code(ph, s, p)),
                      [&](std::string& t) { Phase_Pattern_Parameter_Name(ph, s, p, t); });
        // Runs inside the pattern loop, so a number shared by a global slot of pattern 1 and a
        // phase slot of pattern 2 takes the global name.
        for (Integer s = 1; s <= NGL; ++s)
            offer(number(g.Pattern_Par_Number(s, p), g.Pattern_Par_Code(s, p)),
                  [&](std::string& t) { Pattern_Parameter_Name(s, p, t); });
    }
}

}  // namespace bremtok::engine
