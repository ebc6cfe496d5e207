// The sequential summary (.seq): one block of results appended per run of a series of refinements.
#include "refinement/engine/output/sequential_summary.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Writes the results of one run as a block of labelled lines: counts, sample values per pattern,
// the global chi2, three lines per phase and one per refined parameter. The flag Rpa decides
// whether the file is started afresh or extended, and is changed once the file is open. The phase
// fractions come from the caller and are read through a lookup that takes phase numbers from 1 and
// gives 0 outside the span, so short or empty spans are accepted.
Real Entry(std::span<const Real> v, Integer i)
{
    return i >= 1 && static_cast<std::size_t>(i) <= v.size() ? v[static_cast<std::size_t>(i - 1)] : 0.0f;
}

}  // namespace

void Write_Sequential_Summary(std::span<const Real> fraction, std::span<const Real> fraction_sigma)
{
    Job_Model& m = Job();
    Job_Flags& f = m.Flags;
    const Integer u = Sequential_Summary_Unit;
    const std::string name = std::string(m.Patterns.Data_File_Name(0).trimmed()) + ".seq";
    const bool fresh = f.Rpa == -5 || f.Rpa == -3;
    io::Open_Options o{};
    o.status = fresh ? io::Open_Status::Replace : io::Open_Status::Unknown;
    o.action = io::Open_Action::Write;
    o.position = fresh ? io::Open_Position::Rewind : io::Open_Position::Append;
    if (io::Open_Unit(u, name, o) != 0) {
        Error_Stop(" => Error opening file: " + name, true);
        return;
    }
    // Since -2 is neither of the two values that ask for a fresh file, the next call appends
    // instead of replacing this block. The change waits until the open has succeeded.
    if (fresh) f.Rpa = -2;

    const Integer npat = f.N_Patterns, nph = std::min<Integer>(f.Nph, NPHT), np = f.N_Refined_Params;
    io::Write_Formatted(u, "(A)", {"NEW_REFINEMENT       " + std::string(m.Patterns.Data_File_Name(1).trimmed())});
    io::Write_Formatted(u, "(A,I5)", {"NUMPAR ", np});
    io::Write_Formatted(u, "(A,I5)", {"N_PATT ", npat});
    io::Write_Formatted(u, "(A,I5)", {"NPHASE ", f.Nph});
    // One record holds the sequence count and then a pair per pattern, TSAMP and the numor, which
    // the repeated group in the format expects in that order.
    std::vector<io::Out_Item> par{io::Out_Item("PARVAL "), io::Out_Item(f.Seq_Count)};
    for (Integer n = 1; n <= std::min<Integer>(npat, NPATT); ++n) {
        par.emplace_back(m.Patterns.TSAMP(n));
        par.emplace_back(m.Patterns.Pattern_Numor(n));
    }
    io::Write_Formatted(u, "(A,I5,2X,25(F10.4,I9))", par);
    io::Write_Formatted(u, "(A,G17.6)", {"GLOBAL_CHI_2 ", m.Refined.Global_Chi2});
    for (Integer ph = 1; ph <= nph; ++ph) {
        io::Write_Formatted(u, "(I6,A,2G18.8)", {ph, "         R_Bragg(%):", m.Bragg_Statistics.R_Bragg(1, ph),
                                                  m.Bragg_Statistics.R_F(1, ph)});
        // The stored variance becomes a deviation here; the absolute value keeps a slightly
        // negative variance from giving NaN.
        io::Write_Formatted(u, "(I6,A,2G18.8)", {ph, "   Unit_Cell_Volume:", m.Phases.Cell_Volume(ph, 1),
                                                  std::sqrt(std::abs(m.Phases.Cell_Volume_Variance(ph, 1)))});
        io::Write_Formatted(u, "(I6,A,2G18.8)",
                            {ph, "    Weight_Fraction:", Entry(fraction, ph), Entry(fraction_sigma, ph)});
    }
    const Refined_Parameters& r = m.Refined;
    for (Integer k = 1; k <= np; ++k) {
        Real v = r.VALX(k), s = r.SVALX(k);
        // A value smaller than half its deviation is listed as zero within |value|.
        if (s > 2.0f * std::abs(v)) {
            // The deviation is taken from the value before the value is cleared; the other order
            // would list 0 for both. For example 0.01 with deviation 0.05 is listed as 0 and 0.01,
            // while 0.03 with 0.05 stays as it is. Only local copies change, not the refined
            // parameters.
            s = std::abs(v);
            v = 0.0f;
        }
        io::Write_Formatted(u, "(I6,A,2G18.8)", {k, std::string(r.NAMPAR(k).str()), v, s});
    }
    io::Close_Unit(u);
}

}  // namespace bremtok::engine
