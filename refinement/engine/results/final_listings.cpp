// Inverse matrix, correlations and final values of the refined parameters.
#include "refinement/engine/results/final_listings.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/setup/setup_run.h"

namespace bremtok::engine {

namespace io = halvane::io;

// Writes the closing listings straight from the job's refined state: the count N_Refined_Params
// sets every loop, and RJAC, VX, VALX, SVALX and NAMPAR are read but not changed. The matrix and
// both pair listings take RJAC as the inverted matrix, so they belong after the inversion; before
// it the same arithmetic would not give correlations. Correlation_Percent is the shared step of
// the two pair listings, which differ in threshold and in the units they write to.
// List_Final_Values closes with Unit_Weight_Note, which takes its unit as an argument so that the
// same words can go to another file.
void List_Inverse_Matrix()
{
    const Job_Model& m = Job();
    const Refined_Parameters& r = m.Refined;
    const Integer np = m.Flags.N_Refined_Params;
    io::Write_Formatted(Listing_Unit, "(/,A,/)", {" ==> Inverse of the LSQ matrix and final list of shifts:"});
    std::vector<io::Out_Item> numbers;
    for (Integer k = 1; k <= np; ++k) numbers.emplace_back(k);
    io::Write_Formatted(Listing_Unit, "(4X,50I11)", numbers);
    // The row layout carries the count in three columns; a larger count is written whole.
    std::string row = "(i4,   g11.3,g14.3)";
    // Characters 4 to 6 of the template are the blank count field, and I3 fills exactly that
    // width: 12 parameters give "(i4, 12g11.3,g14.3)". The count must match the row, which is the
    // index, np matrix elements and one solution value.
    if (np <= 999) row.replace(4, 3, io::Format("(I3)", {np}));
    else row = "(i4," + std::to_string(np) + "g11.3,g14.3)";
    for (Integer i = 1; i <= np; ++i) {
        std::vector<io::Out_Item> items{i};
        for (Integer j = 1; j <= np; ++j) items.emplace_back(r.RJAC(i, j));
        items.emplace_back(r.VX(i));
        io::Write_Formatted(Listing_Unit, row, items);
    }
}

// Divides the covariance by the root of the product of the two variances: with diagonals 4 and 9
// and an off-diagonal 3 the result is 100 * 3 / 6 = 50. The diagonals are widened before they are
// multiplied, since in single precision two of about 1e-25 would underflow to 0 and be taken for
// the zero case. The root is drawn from the magnitude, so a negative product yields a number and
// not a NaN.
double Correlation_Percent(Integer i, Integer j)
{
    const Refined_Parameters& r = Job().Refined;
    const double p = static_cast<double>(r.RJAC(j, j)) * static_cast<double>(r.RJAC(i, i));
    if (p == 0.0) return 0.0;
    const double s = p < 0.0 ? -1.0 : 1.0;
    return 100.0 * static_cast<double>(r.RJAC(i, j)) * s / std::sqrt(std::fabs(p));
}

void List_Correlations()
{
    const Job_Model& m = Job();
    const Refined_Parameters& r = m.Refined;
    const Integer np = m.Flags.N_Refined_Params;
    io::Write_Formatted(Listing_Unit, "(/,/,A)", {" => Parameters with Correlation greater that 50% ==>"});
    for (Integer i = 1; i < np; ++i) {
        // Starting at i + 1 visits each pair once and leaves out the diagonal, which would
        // correlate fully with itself.
        for (Integer j = i + 1; j <= np; ++j) {
            const double c = Correlation_Percent(i, j);
            // The cast truncates toward zero, so adding half with the sign of c rounds to nearest:
            // 50.4 becomes 50 and is passed over, 50.5 becomes 51 and is listed.
            const long rounded = static_cast<long>(c + (c < 0.0 ? -0.5 : 0.5));
            if (rounded <= 50) continue;
            io::Write_Formatted(Listing_Unit, "(A,A,A,A,I4,A)",
                                {" -> Correlation of parameter: ", r.NAMPAR(i), "      with: ",
                                 r.NAMPAR(j).str() + "  -> ", static_cast<int>(rounded), "%"});
        }
    }
}

void List_Strong_Correlations()
{
    const Job_Model& m = Job();
    const Refined_Parameters& r = m.Refined;
    const Integer np = m.Flags.N_Refined_Params;
    bool heading = false;
    for (Integer i = 1; i < np; ++i) {
        for (Integer j = i + 1; j <= np; ++j) {
            const double c = Correlation_Percent(i, j);
            // The magnitude is tested, so -99.5 is reported as well as 99.5. In this negated form
            // a NaN also fails the comparison and is skipped.
            if (!(std::fabs(c) > 99.0)) continue;
            // The heading waits for the first pair found, so a run without such pairs adds nothing
            // to the summary or the console.
            if (!heading) {
                io::Write_Formatted(Summary_Unit, "(/,A)", {" => Parameters with correlation greater than 99% ==>"});
                Write_Message(" => Parameters with correlation greater than 99% ==>");
                heading = true;
            }
            const std::string line = io::Format("(A,A,A,A,F6.1,A)", {" -> Correlation of parameter: ", r.NAMPAR(i),
                                                                     "      with: ", r.NAMPAR(j).str() + "  -> ", c, "%"});
            io::Write_Formatted(Summary_Unit, "(A)", {line});
            Write_Message(line);
        }
    }
}

void List_Final_Values()
{
    const Job_Model& m = Job();
    const Refined_Parameters& r = m.Refined;
    const bool annealing = m.Flags.Cry == 3;
    // The rule is as long as the heading it frames, 87 or 65 characters; change the two together.
    const std::string rule(annealing ? 87 : 65, '-');
    io::Write_Formatted(Listing_Unit, "(/,5X,A)", {rule});
    io::Write_Formatted(Listing_Unit, "(5X,A)",
                        {annealing ? " SYMBOLIC NAMES AND AVERAGE VALUES AND SIGMA OF PARAMETERS USED IN SIMULATED ANNEALING:"
                                   : " SYMBOLIC NAMES AND FINAL VALUES AND SIGMA OF REFINED PARAMETERS:"});
    io::Write_Formatted(Listing_Unit, "(5X,A,/)", {rule});
    for (Integer k = 1; k <= m.Flags.N_Refined_Params; ++k)
        io::Write_Formatted(Listing_Unit, "(5X,A,I4,A,A,G18.8,A,G18.8,A)",
                            {" ->  Parameter number ", k, " : ", r.NAMPAR(k), r.VALX(k), "( +/-", r.SVALX(k), " )"});
    Unit_Weight_Note(Listing_Unit);
}

void Unit_Weight_Note(int unit)
{
    // The unit-weight deviations are no measure of the scatter on counts, and the convergence
    // test compared the shifts with them: the reader of the values must know.
    const Job_Model& m = Job();
    for (Integer n = 1; n <= m.Flags.N_Patterns && n <= NPATT; ++n) {
        // Each pattern that passes gets its own note; one that is switched off, has other weights
        // or has Int set is passed over.
        if (m.Flags.Pattern_Flag(n) == 0 || m.Patterns.Iwg(n) != 2 || m.Patterns.Int(n)) continue;
        io::Write_Formatted(unit, "(/,A,I3,A)",
                            {" => Pattern#", n, " has unit weights (Iwg 2): the sigmas above come from the unit-weight formula,"});
        io::Write_Formatted(unit, "(A)",
                            {"    which takes every point to have the same variance, the mean square residual of the fit; on"});
        io::Write_Formatted(unit, "(A)",
                            {"    counts they are not the scatter of the values, and convergence was judged against them"});
    }
}

}  // namespace bremtok::engine
