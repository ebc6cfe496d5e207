// The magnetic domain populations of a phase in the cycle results: shifted, completed to a sum
// of 1 by the last population, and listed.
#include <algorithm>
#include <array>
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

namespace io = halvane::io;

// Takes one phase's domain record, puts its populations through the shift rule, closes them to a
// sum of 1 and writes them out. The steps must keep this order: the last population is worked out
// from the others after their shifts, and the rows print what is then stored. The listing and the
// summary share one row writer and differ in whether the shift column is shown. A phase whose
// domain index lies outside the table leaves at once and writes nothing, not even a title.
void List_Magnetic_Domains(Integer phase, Cycle_Results_State& s)
{
    Job_Model& m = Job();
    const Integer r = m.Phases.Mag_Domain_Index(phase);
    if (r < 1 || r > static_cast<Integer>(m.Phases.Mag_Domains.size())) return;
    Magnetic_Domain_Type& d = m.Phases.Mag_Domains(r);
    // The clamp keeps the loops inside the fixed arrays, whose first dimension is N_Domain_Max.
    const Integer n = std::clamp<Integer>(d.nd, 0, N_Domain_Max);
    std::array<std::array<Real, 2>, N_Domain_Max> shift{}, sigma{};
    for (Integer j = 0; j < n; ++j)
        for (std::size_t k = 0; k < 2; ++k) {
            const auto q = static_cast<std::size_t>(j);
            // The parameter number is kept as a real, truncated to its number.
            const auto number = static_cast<Integer>(std::trunc(d.Domain_Number[q][k]));
            const Slot_Change c = Apply_Shift_Rule(d.Pop[q][k], number, d.Mpop[q][k], m.Flags.R_pr, s);
            shift[q][k] = c.shift;
            sigma[q][k] = c.sigma;
        }
    if (n >= 1) {
        // The last population completes the others to 1, whatever their codes.
        const bool chiral = d.Chir;
        // Not chiral with populations 0.4 and 0.5: the sum is 0.9 and the last becomes 1 - (0.9 -
        // 0.5) = 0.6.
        Real sum = 0.0f;
        for (Integer j = 0; j < n; ++j) sum += d.Pop[static_cast<std::size_t>(j)][0];
        if (chiral) {
            // The last chiral population is left out of the sum, as it is the one being set: 0.3
            // and 0.2 with a first chiral 0.1 give 1 - 0.6 = 0.4.
            for (Integer j = 0; j + 1 < n; ++j) sum += d.Pop[static_cast<std::size_t>(j)][1];
            d.Pop[static_cast<std::size_t>(n - 1)][1] = 1.0f - sum;
        } else {
            d.Pop[static_cast<std::size_t>(n - 1)][0] = 1.0f - (sum - d.Pop[static_cast<std::size_t>(n - 1)][0]);
        }
    }
    if (s.Listing) io::Write_Formatted(Listing_Unit, "(/,/,A,/)", {" ==>  MAGNETIC DOMAIN POPULATIONS (value, shift, sigma): "});
    if (s.Last) io::Write_Formatted(Summary_Unit, "(/,/,A,/)", {" ==>  MAGNETIC DOMAIN POPULATIONS (value, sigma): "});
    auto rows = [&](int unit, bool with_shift) {
        for (Integer j = 1; j <= n; ++j) {
            const auto q = static_cast<std::size_t>(j - 1);
            // A chiral record prints two rows for each domain, its second population directly
            // below the first.
            for (std::size_t k = 0; k < (d.Chir ? 2u : 1u); ++k) {
                const char* label = k == 0 ? "      Domain #" : " Chir-Domain #";
                if (with_shift)
                    io::Write_Formatted(unit, "(A,I2,A,3F12.5)", {label, j, " Pop:", d.Pop[q][k], shift[q][k], sigma[q][k]});
                else
                    io::Write_Formatted(unit, "(A,I2,A,2F12.5)", {label, j, " Pop:", d.Pop[q][k], sigma[q][k]});
            }
        }
        io::Write_Formatted(unit, "(A)", {" "});
    };
    if (s.Listing) rows(Listing_Unit, true);
    if (s.Last) rows(Summary_Unit, false);
}

}  // namespace bremtok::engine
