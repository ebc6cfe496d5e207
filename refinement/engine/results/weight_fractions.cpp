// Weight fractions of the phases of a pattern (scale x volume x cell mass / Brindley, normalised)
// and the end-of-run table of Bragg R-factors and fractions.
#include "refinement/engine/results/weight_fractions.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "halvane/base/format.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

constexpr int Results_Unit = 2, Listing = 7, Summary = 8;

// The one result object of the program, shared by Weight_Fractions and Last_Weight_Fractions.
Phase_Fractions& Store()
{
    static Phase_Fractions f;
    return f;
}

// Only the size of jbt counts, not its sign. The calculation and the table both use this test, so
// a phase left out of the fractions here is also printed without one.
bool Magnetic_Only(Integer jbt) { return std::abs(jbt) == 1 || std::abs(jbt) == 5; }

}  // namespace

// The returned reference points at the shared store, so the next call, for whatever pattern,
// overwrites it; copy the result to keep it.
const Phase_Fractions& Weight_Fractions(Integer n)
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    Phase_Fractions& f = Store();
    // Clearing first gives every phase skipped below a term of 0, and so a fraction and sigma of
    // 0, not leftovers of an earlier pattern.
    f = Phase_Fractions{};
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT);
    double sum = 0.0;
    for (Integer t = 1; t <= nph; ++t) {
        if (ph.Phase_Excluded(t)) continue;
        // Counted before the magnetic test, so reflections of purely magnetic phases are in the
        // total although those phases have no weight fraction.
        f.reflections += m.Reflections.Nref_Phase(t, n);
        const Integer jbt = ph.Jbt(t), a = std::abs(jbt);
        if (Magnetic_Only(jbt)) continue;
        // An unset Brindley factor becomes 1 in the job model itself, which also keeps the
        // division below away from zero.
        if (ph.Brind(t, n) < 1.0e-4f) ph.Brind(t, n) = 1.0f;
        if (ph.Contributes(t, n) != 1 || !(jbt == 0 || a == 3 || a == 4 || a == 6 || a == 10)) continue;
        const Real S = m.Phase_Params.Phase_Par(t, 1, n), V = ph.Cell_Volume(t, n);
        f.term[t] = S * V * ph.ATZ(t) / ph.Brind(t, n);
        // Relative variance: a scale of 2 with variance 0.0004 gives 0.0001, that is 1 % relative
        // sigma. A zero scale or volume contributes 0.
        const Real rs = S != 0.0f ? ph.Scale_Variance(t, n) / (S * S) : 0.0f;
        const Real rv = V != 0.0f ? ph.Cell_Volume_Variance(t, n) / (V * V) : 0.0f;
        // The absolute values keep the sum from going negative, so the square root taken for sigma
        // stays real.
        f.relative_variance[t] = std::abs(rs) + std::abs(rv);
        sum += f.term[t];
    }
    // When no phase contributes, dividing by 1 leaves all fractions at 0 instead of dividing zero
    // by zero.
    if (sum < 1.0e-11) sum = 1.0;
    // var(w_t) = sum_j (dw_t/dT_j)^2 T_j^2 r_j with w_t = T_t / sum: the own term weighs
    // (1 - w_t)^2, every other phase w_j^2.
    for (Integer t = 1; t <= nph; ++t) {
        const double w = f.term[t] / sum;
        // For terms 3 and 1, each with relative variance 0.0001, the first phase has w = 0.75 and
        // rel = 0.0625 x 0.0001 x 2 = 0.0000125, so 75 % with sigma 0.27. The second gets 25 %
        // with the same sigma, as two shares of a fixed total must. A lone phase has w = 1 and
        // sigma 0.
        double rel = (1.0 - w) * (1.0 - w) * f.relative_variance[t];
        for (Integer j = 1; j <= nph; ++j) {
            if (j == t) continue;
            const double wj = f.term[j] / sum;
            rel += wj * wj * f.relative_variance[j];
        }
        f.fraction[t] = static_cast<Real>(100.0 * w);
        f.sigma[t] = static_cast<Real>(100.0 * w * std::sqrt(rel));
    }
    return f;
}

const Phase_Fractions& Last_Weight_Fractions() { return Store(); }

// n selects the R-factors and volumes while f is taken as given, so f must come from a
// Weight_Fractions call for the same n.
void List_Bragg_Fraction_Table(Integer n, const Phase_Fractions& f)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Bragg_Statistics& bs = m.Bragg_Statistics;
    const std::string rule = "     " + std::string(53, '-');
    for (int unit : {Listing, Summary}) {
        io::Write_Formatted(unit, "(/,A)", {rule});
        io::Write_Formatted(unit, "(A,I3)", {"     BRAGG R-Factors and weight fractions for Pattern #", n});
        io::Write_Formatted(unit, "(A)", {rule});
    }
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT);
    for (Integer t = 1; t <= nph; ++t) {
        // These phases are missing from the table only; the fractions of the others were still
        // normalised with any term they had.
        if (std::abs(ph.Irf(t, n)) == 4) continue;
        const std::string name(ph.Phase_Name(t).trimmed());
        const Real V = ph.Cell_Volume(t, n), sV = std::sqrt(std::abs(ph.Cell_Volume_Variance(t, n)));
        // Repeats the default of Weight_Fractions without storing it, because that function skips
        // excluded and magnetic phases before it sets theirs.
        const Real B = ph.Brind(t, n) < 1.0e-4f ? 1.0f : ph.Brind(t, n);
        for (int unit : {Listing, Summary}) {
            if (Magnetic_Only(ph.Jbt(t)))
                io::Write_Formatted(unit, "(/,' => Phase:',I3,5X,A,/,' => Magnetic R-factor: ',G10.3)",
                                    {t, name, bs.R_Bragg(n, t)});
            else
                io::Write_Formatted(unit,
                                    "(/,' => Phase:',I3,5X,A,/,' => Bragg R-factor: ',G10.3,'   Vol:',F9.3,'(',F6.3,')  "
                                    "Fract(%): ',F7.2,'(',F5.2,')',/,' => Rf-factor=',G10.3,'         ATZ:',F16.3,'   "
                                    "Brindley: ',F7.4)",
                                    {t, name, bs.R_Bragg(n, t), V, sV, f.fraction[t], f.sigma[t], bs.R_F(n, t), ph.ATZ(t), B});
        }
        // Outside the loop over units, so each listed phase gets one compact row here, purely
        // magnetic ones included, with a fraction of 0.
        if (m.Flags.Rpa > 0)
            io::Write_Formatted(Results_Unit, "('BRAG',I1,2F9.3,4F12.3)",
                                {t, bs.R_Bragg(n, t), bs.R_F(n, t), V, f.fraction[t], ph.ATZ(t), B});
    }
}

}  // namespace bremtok::engine
