// The global slots of a Laue pattern in the cycle results: incident spectrum, absorption
// correction and detector efficiency, listed in place of zero point and background.
#include <algorithm>
#include <array>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

using Items = std::vector<io::Out_Item>;

// Prints the global slots of one Laue pattern without moving them, so the shifts must have been
// applied beforehand. List_Laue_Globals bundles the pattern number with the caller's shift and
// sigma arrays in a Laue_Work, and Spectrum, Absorption and Detector each look up their own model
// flag and print their slots, or nothing. Values come live from the job's globals, shifts and
// sigmas from the arrays, all under the same slot number. The sections share one numbering:
// detector 1 to 12, absorption 13 to 40, spectrum from 41 on.
struct Laue_Work {
    Integer n = 0;
    // Borrowed from the caller and read without a null check, so both pointers must be set before
    // d or sd is called.
    const std::array<Real, NGL + 1>* shift = nullptr;
    const std::array<Real, NGL + 1>* sigma = nullptr;
    Real v(Integer s) const { return Job().Globals.Pattern_Par(s, n); }
    Real d(Integer s) const { return (*shift)[static_cast<std::size_t>(s)]; }
    Real sd(Integer s) const { return (*sigma)[static_cast<std::size_t>(s)]; }
};

// " Values: ", " Shifts: " and " Sigmas: " of six slots from first; the first line opens
// with an empty one when asked.
void Three_Rows(const Laue_Work& w, Integer first, bool blank_first)
{
    Items values{" Values: "}, shifts{" Shifts: "}, sigmas{" Sigmas: "};
    // Six consecutive slots: first = 35 prints 35 to 40, ending just below the spectrum's first
    // slot.
    for (Integer s = first; s < first + 6; ++s) {
        values.emplace_back(w.v(s));
        shifts.emplace_back(w.d(s));
        sigmas.emplace_back(w.sd(s));
    }
    io::Write_Formatted(Listing_Unit, blank_first ? "(/,A,6F12.5)" : "(A,6F12.5)", values);
    io::Write_Formatted(Listing_Unit, "(A,6F12.5)", shifts);
    io::Write_Formatted(Listing_Unit, "(A,6F12.5)", sigmas);
}

void Spectrum(const Laue_Work& w, bool last)
{
    const Pattern_Setup& p = Job().Patterns;
    const Integer model = p.Inc_Spect(w.n);
    // Inc_Spect is both a selector and a count: 0 and 2 print no spectrum, 1 is the Chebychev
    // series, and another value is taken as the number of histogram points.
    if (model == 0 || model == 2) return;
    if (model == 1) {
        const char* head = " => Chebychev coefficients for modelling the incident spectrum (up to 60 values) ";
        Items out, sum;
        for (Integer s = 41; s <= 100; ++s) {
            // Three numbers per slot for the listing, two for the summary, which leaves out the
            // shift; the formats below take them in the same groups.
            out.insert(out.end(), {w.v(s), w.d(s), w.sd(s)});
            sum.insert(sum.end(), {w.v(s), w.sd(s)});
        }
        io::Write_Formatted(Listing_Unit, "(A)", {head});
        io::Write_Formatted(Listing_Unit, "((1X,3F12.5,/))", out);
        if (last) {
            io::Write_Formatted(Summary_Unit, "(A)", {head});
            io::Write_Formatted(Summary_Unit, "((1X,2F12.5,/))", sum);
        }
        return;
    }
    // A histogram: its points are slots 41 on, so never more than the slots up to 300.
    const Table<Real, 2>& hist = p.Spectrum_Histogram;
    const bool stored = hist.allocated() && w.n <= hist.upper(2);
    // Limited by both the slots available and the rows of the table, so that neither is read past
    // its end. With 120 points and room for them, slots 41 to 160 are listed. If the table is not
    // allocated or has no column for the pattern, the count is 0 and the headings stand without
    // rows.
    const Integer count = stored ? std::clamp<Integer>(model, 0, std::min<Integer>(N_Spectrum_Points, static_cast<Integer>(hist.upper(1)))) : 0;
    const char* head = " =>  Histogram coefficients for interpolating the incident spectrum ";
    io::Write_Formatted(Listing_Unit, "(A)", {head});
    io::Write_Formatted(Listing_Unit, "(A)", {"    Wavelength       Flux          Shift          Sigma "});
    Items sum;
    for (Integer i = 1; i <= count; ++i) {
        const Integer s = 40 + i;
        const Real lambda = hist(i, w.n);
        io::Write_Formatted(Listing_Unit, "(4F15.5)", {lambda, w.v(s), w.d(s), w.sd(s)});
        sum.insert(sum.end(), {lambda, w.v(s), w.sd(s)});
    }
    if (last) {
        io::Write_Formatted(Summary_Unit, "(A)", {head});
        // The heading is written even for an empty histogram; the data record is skipped when
        // there is nothing to put in it.
        if (count > 0) io::Write_Formatted(Summary_Unit, "(3F15.5,/)", sum);
    }
}

void Absorption(const Laue_Work& w)
{
    const Integer model = Job().Patterns.Abs_Model(w.n);
    if (model == 1) {
        io::Write_Formatted(Listing_Unit, "(A)", {" => Coefficients for modelling the absorption correction"});
        io::Write_Formatted(Listing_Unit, "(A)", {" ->  A, B, C, D coefficients (exponential) "});
        // These four go out as values only; the Chebychev terms after them also show shifts and
        // sigmas.
        io::Write_Formatted(Listing_Unit, "(4F12.5)", {w.v(13), w.v(14), w.v(15), w.v(16)});
        io::Write_Formatted(Listing_Unit, "(A)", {" -> Absorption Chebychev coefficients for horizontal variable "});
        // Each call covers six slots, so the horizontal terms are 17 to 28 and the vertical ones
        // 29 to 40.
        Three_Rows(w, 17, true);
        Three_Rows(w, 23, true);
        io::Write_Formatted(Listing_Unit, "(A)", {" -> Absorption Chebychev coefficients for vertical variable "});
        Three_Rows(w, 29, true);
        Three_Rows(w, 35, true);
        io::Write_Formatted(Listing_Unit, "(A)", {" "});
    } else if (model == 2) {
        io::Write_Formatted(Listing_Unit, "(A)", {" "});
        io::Write_Formatted(Listing_Unit, "(A)", {" -> Absorption Coefficients for pseudo-spherical correction "});
        // Uses slots 13 to 18, which the other model fills with its exponential and first
        // horizontal terms: what a slot means depends on Abs_Model.
        Three_Rows(w, 13, false);
    }
}

void Detector(const Laue_Work& w)
{
    const Pattern_Setup& p = Job().Patterns;
    if (p.Det_Eff(w.n) != 1) return;
    io::Write_Formatted(Listing_Unit, "(A)", {" "});
    io::Write_Formatted(Listing_Unit, "(A)", {" -> Detector Efficiency correction coefficients "});
    // Only the explanatory line depends on the job type; the twelve coefficients are printed in
    // either case.
    if (p.Job(w.n) == 0 || p.Job(w.n) == 2)
        io::Write_Formatted(Listing_Unit, "(A)", {"    The First coefficient is the synchrotron polarisation: rho "});
    Three_Rows(w, 1, true);
    Three_Rows(w, 7, true);
}

}  // namespace

void List_Laue_Globals(Integer pattern, const std::array<Real, NGL + 1>& shift, const std::array<Real, NGL + 1>& sigma,
                       const Cycle_Results_State& s)
{
    const Pattern_Setup& p = Job().Patterns;
    const Laue_Work w{pattern, &shift, &sigma};
    // With all three flags 0 the header says there are no global parameters, and the sections
    // called later then print nothing, which keeps the two in agreement.
    const bool none = p.Inc_Spect(pattern) == 0 && p.Abs_Model(pattern) == 0 && p.Det_Eff(pattern) == 0;
    auto header = [&](int unit) {
        if (none)
            io::Write_Formatted(unit, "(A)",
                                {" => Information about Monochromatic multiphasic single crystals: NO GLOBAL PARAMETERS"});
        else
            io::Write_Formatted(unit, "(A,/)", {" => Global parameters of Laue pattern"});
    };
    if (s.Listing) header(Listing_Unit);
    if (s.Last) header(Summary_Unit);
    // The sections write to the listing without testing the flag themselves, so this return is
    // what keeps them quiet in cycles that are not listed.
    if (!s.Listing) return;
    Spectrum(w, s.Last);
    Absorption(w);
    Detector(w);
}

}  // namespace bremtok::engine
