/*
 * Keeps a ranked list of a phase's best configurations and moves parameter values between that
 * list and the phase. A search draws a configuration, asks for the position of its cost, inserts
 * it there and at the end restores the first column. Best_Costs and the columns of SOLUC are
 * shifted together, so entry j of one belongs to column j of the other.
 */
#include "refinement/engine/searches/kept_solutions.h"

#include <algorithm>

#include "halvane/base/format.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/searches/parameter_references.h"
#include "refinement/engine/searches/search_random.h"

namespace bremtok::engine {

namespace io = halvane::io;

Integer Kept_Solution_Count() { return std::clamp<Integer>(Job().Search.Nsolu, 0, NSOL); }

// With kept costs 3, 5, 5, 9 a cost of 5 gets position 4, and 9 gets 0. Unfilled entries must hold
// a huge cost, or nothing could displace them.
Integer Solution_Position(Real cost, Integer count)
{
    const auto& best = Job().Search.Best_Costs;
    for (Integer j = 1; j <= std::min(count, NSOL); ++j)
        if (best[static_cast<std::size_t>(j - 1)] > cost) return j;
    return 0;
}

std::vector<Real> Kept_Values(Integer j)
{
    const Job_Model& m = Job();
    std::vector<Real> v;
    for (Integer i = 1; i <= m.Flags.Nre; ++i) v.push_back(m.Refined.SOLUC(m.Refined.ILI(i), j));
    return v;
}

std::vector<std::string> Parameter_Rows(const std::vector<Real>& values)
{
    const Job_Model& m = Job();
    std::vector<std::string> rows;
    const Integer nre = std::min<Integer>(m.Flags.Nre, static_cast<Integer>(values.size()));
    // Ten values give four strings: numbers 1 to 8, their values, numbers 9 and 10, their values.
    for (Integer i0 = 1; i0 <= nre; i0 += 8) {
        const Integer i1 = std::min(nre, i0 + 7);
        std::string numbers, reals;
        for (Integer i = i0; i <= i1; ++i) {
            numbers += io::Format("(i9)", {m.Refined.ILI(i)});
            reals += io::Format("(f9.4)", {values[static_cast<std::size_t>(i - 1)]});
        }
        rows.push_back(numbers);
        rows.push_back(reals);
    }
    return rows;
}

void Insert_Solution(Integer pattern, Integer position, Integer configuration, Integer phase, Integer atom_offset,
                     Integer nat, Real cost, bool listing)
{
    Job_Model& m = Job();
    const Integer n = Kept_Solution_Count();
    const Integer j = position;
    if (j < 1 || j > n) return;
    Clear_Parameter_Marks(m);
    auto& best = m.Search.Best_Costs;
    Refined_Parameters& rp = m.Refined;
    const Integer np = static_cast<Integer>(rp.SOLUC.allocated() ? rp.SOLUC.upper(1) : 0);
    // Runs from the bottom up, so that each entry is copied before it is overwritten: with n = 5
    // and j = 2, place 4 goes to 5, 3 to 4, then 2 to 3.
    for (Integer q = n - 1; q >= j; --q) {
        best[static_cast<std::size_t>(q)] = best[static_cast<std::size_t>(q - 1)];
        for (Integer k = 1; k <= np; ++k) rp.SOLUC(k, q + 1) = rp.SOLUC(k, q);
    }
    best[static_cast<std::size_t>(j - 1)] = cost;
    Visit_Phase_References(m, pattern, phase, atom_offset, nat, Reference_Kinds::All, [&](Parameter_Reference& r) {
        const Integer k = r.number;
        // The mark in IANA lets only the first place of a number be stored; the later, tied places
        // are skipped.
        if (!Is_Limited_Parameter(m, k) || rp.IANA(k) != 0) return;
        rp.SOLUC(k, j) = *r.value;
        rp.IANA(k) = 1;
    });
    if (!listing) return;
    if (configuration != 1) Write_Message_Value(" -> Parameters of configuration no.: ", configuration, 0.0f, 1);
    for (const std::string& row : Parameter_Rows(Kept_Values(j))) Write_Message(row);
}

void Restore_Best_Solution(Integer pattern, Integer phase, Integer atom_offset, Integer nat)
{
    Job_Model& m = Job();
    Set_Limited_Parameters(m, pattern, phase, atom_offset, nat, Reference_Kinds::All,
                           [&](Integer k) -> std::optional<Real> { return m.Refined.SOLUC(k, 1); });
}

void Random_Configuration(Integer pattern, Integer phase, Integer atom_offset, Integer nat)
{
    Job_Model& m = Job();
    const Refined_Parameters& rp = m.Refined;
    Set_Limited_Parameters(m, pattern, phase, atom_offset, nat, Reference_Kinds::Atoms_And_Slots,
                           [&](Integer k) -> std::optional<Real> {
                               // Limits 0.2 and 0.6 with a draw of 0.25 give 0.3. One draw is made
                               // per parameter, as tied places follow by shift.
                               return rp.VLIM1(k) + (rp.VLIM2(k) - rp.VLIM1(k)) * Search_Uniform();
                           });
}

}  // namespace bremtok::engine
