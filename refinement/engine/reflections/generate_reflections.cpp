// Generate_Reflections: symmetry, limits, the library's asymmetric-unit list, satellites, entry.
#include "refinement/engine/reflections/generate_reflections.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/peak_shapes/pseudo_voigt.h"
#include "refinement/engine/reflections/reflection_entry.h"
#include "refinement/engine/reflections/sort_reflections.h"

namespace bremtok::engine {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace refl = halvane::reflections;
namespace sym = halvane::symmetry;
using Vec = std::array<Real, 3>;

constexpr Real Pi = 3.14159265f;
constexpr Real Four_Pi = 12.566371f;
// Multiplies a Gaussian variance to give the square of its full width at half maximum.
constexpr Real Eight_Ln2 = 5.54517744f;
constexpr Real Theta_Cap = 1.5620697f;  // 89.5 degrees
constexpr Integer Listing = 7;

// NaN fails the comparison and infinity the second test, so a value that passes can be divided by.
bool Positive(Real v) { return v > 0.0f && std::isfinite(v); }

// The callers have no branch for the time after it: the code below each call takes the tested
// condition as met.
void Refuse(const char* what)
{
    Error_Stop(std::string(" Reflection generation: ") + what, true);
}

// The centrosymmetric symbol of a lattice and a Laue class (magnetic phases whose symmetry is
// given below: only the lattice conditions count). Symbols Set_SpaceGroup reads; a class it
// cannot pair with the lattice falls back to the lattice with -1.
std::string Laue_Symbol(char lattice, std::string_view laue)
{
    // The class may carry padding blanks, which would defeat the exact comparisons below.
    const std::string_view l = text::Trimmed(laue);
    std::string tail = " -1";
    // Examples: lattice C with 2/m gives "C 2/m"; -3m gives "R -3 m" on an R lattice but "P -3 m
    // 1" on a P lattice, where the direction of the mirror has to be spelled out. An empty or
    // unlisted class keeps " -1".
    if (l == "2/m") tail = " 2/m";
    else if (l == "mmm") tail = " m m m";
    else if (l == "4/m") tail = " 4/m";
    else if (l == "4/mmm") tail = " 4/m m m";
    else if (l == "-3") tail = " -3";
    else if (l == "-3m" || l == "-3m1") tail = lattice == 'R' ? " -3 m" : " -3 m 1";
    else if (l == "-31m") tail = " -3 1 m";
    else if (l == "6/m") tail = " 6/m";
    else if (l == "6/mmm") tail = " 6/m m m";
    else if (l == "m-3") tail = " m -3";
    else if (l == "m-3m") tail = " m -3 m";
    return std::string(1, lattice) + tail;
}

// Builds the group from its symbol and stops the job with the library's message if that fails. For
// a symbol whose failure may be tolerated, call Set_SpaceGroup directly, as the Laue branch of
// Generate_Reflections does.
void Build_Group(std::string_view symbol, sym::Space_Group_Type& group)
{
    // The error flag is shared state of the library; one left over from an earlier call would
    // otherwise be taken for a failure of this symbol.
    sym::Clear_Symmetry_Error();
    sym::Set_SpaceGroup(symbol, group);
    if (sym::Symmetry_Error)
        Error_Stop(std::string(" Reflection generation: ") + std::string(sym::Symmetry_Error_Message.trimmed()), true);
}

// The range of one phase in one pattern, in two scales. smin and smax are sin(theta)/lambda, that
// is 1/(2d), and steer the generation of hkl. lower and upper are in the pattern's own scattering
// variable and are handed on with each reflection offered.
struct Limits {
    Real smin = 0.0f, smax = 0.0f, smin_listed = 0.0f;  // smin_listed: the lower limit the listing shows
    Real lower = 0.0f, upper = 0.0f;
    Real density = 0.0f;
    bool any = false;  // false: no limits for this kind, no reflections
};

Real Par(Integer p, Integer slot, Integer n) { return Job().Phase_Params.Phase_Par(p, slot, n); }

// Mean step of the observed points, or the pattern's step without points.
Real Mean_Step(Integer n)
{
    const Job_Model& m = Job();
    const Integer npts = m.Patterns.NPTS(n);
    // First to last point over the number of intervals: 2001 points from 10 to 110 give 0.05. The
    // bounds are tested first because the point table may be unallocated or smaller than this
    // pattern needs; the nominal step then serves.
    if (npts >= 2 && m.Points.TXV.allocated() && npts <= m.Points.TXV.upper(1) && n <= m.Points.TXV.upper(2))
        return (m.Points.TXV(npts, n) - m.Points.TXV(1, n)) / static_cast<Real>(npts - 1);
    return m.Patterns.Step(n);
}

// Turns the pattern's range into limits of 1/(2d), by the kind of scattering variable in Uni: 0 is
// 2theta, 1 time of flight, 2 energy, 3 and 4 are proportional to 1/d. Where peak widths are
// worked out (0 and 1), the far end is widened so that tails of peaks outside the range are still
// counted.
Limits Pattern_Limits(Integer n, Integer p, Integer J, Real volume)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Real dlim = m.Phases.Dlim(p, n);
    // A Dlim up to 0.001 counts as not given, which also keeps the later divisions by it away from
    // zero.
    const bool user_limit = dlim > 0.001f;
    Real xmin = ps.Thmin(n);
    const Real xmax = ps.Thmax(n), step = Mean_Step(n);
    // Written as a negated comparison so that an empty range and a reversed one are both refused;
    // the finite tests catch NaN and infinity.
    if (!std::isfinite(xmin) || !std::isfinite(xmax) || !(xmax > xmin)) Refuse("the range of the pattern is empty");
    Limits g;
    switch (ps.Uni(n)) {
        case 0: {
            const Real L1 = ps.Lambda1(n), L2 = ps.Lambda2(n);
            if (!Positive(L1)) Refuse("the wavelength must be positive");
            if (!(xmax < 180.0f) || xmin < 0.0f) Refuse("the 2theta range must lie within 0 and 180 degrees");
            // The width at the end of the range; the margin is Wdt widths (three times that for
            // satellites), so that peaks just beyond it still reach into the range.
            const Real t = xmax * Pi / 360.0f;
            const Real ct = std::cos(t), tt = std::tan(t);
            // The Gaussian width squared at the end of the range: a quadratic in tan(theta) plus a
            // term in 1/cos^2(theta).
            const Real hg2 = Par(p, 34, n) / (ct * ct) + tt * (Par(p, 3, n) * tt + Par(p, 4, n)) + Par(p, 5, n);
            // Refined parameters can make the quadratic negative; the tiny floor avoids the square
            // root of a negative number.
            const Real HG = hg2 >= 1.0e-20f ? std::sqrt(hg2) : 1.0e-10f;
            Real fwhm = HG;
            if (m.Phases.Npr(p, n) == 7) {
                const Real HL = std::max(Par(p, 16, n) / ct + Par(p, 15, n) * tt, 1.0e-10f);
                Real eta;
                TCH_FWHM_Eta(HG, HL, fwhm, eta);
            }
            // With a width of 0.1 and Wdt 10 the margin is 2 degrees, or 6 with propagation
            // vectors. Short wavelengths then halve it and long ones triple it.
            Real e = fwhm * ps.Wdt(n) * (m.Phases.Nvk(p) != 0 ? 6.0f : 2.0f);
            if (L1 < 0.5f) e *= 0.5f;
            if (L1 > 2.5f) e *= 3.0f;
            // Phases with Jbt +-2 get no margin, and a width that overflowed or became NaN must
            // not reach the limits.
            if (J == 2 || !std::isfinite(e)) e = 0.0f;
            const Real theta_e = (xmax + e) * Pi / 360.0f;
            // The floor keeps smin above zero, so that a range starting at 0 does not admit the
            // origin and the listing can divide by it.
            g.smin = std::max(std::sin(xmin * Pi / 360.0f) / L1, 0.001f);
            // Past 90 degrees the sine falls again and a wider margin would lower smax; the cap
            // prevents that.
            g.smax = std::sin(std::min(theta_e, Theta_Cap)) / L1;
            g.lower = xmin;
            g.upper = std::min(xmax + e, 179.0f);
            // With two wavelengths the limits must cover both. The longer one reaches the smaller
            // sin(theta)/lambda, so a longer second wavelength lowers smin: 1.5406 and 1.5444
            // scale it by 0.9975. A shorter second wavelength raises smax in the same way.
            if (L1 < L2) g.smin *= L1 / L2;
            if (L2 > 0.0f && L1 > L2) g.smax *= L1 / L2;
            // Since sin(theta)/lambda is 1/(2d), a limit of d = 1.25 caps smax at 0.4. The cap
            // comes after the wavelength scaling, which would otherwise move it.
            if (user_limit) g.smax = std::min(g.smax, 0.5f / dlim);
            g.density = volume * 0.8772982f * step / (L1 * L1 * L1);
            g.smin_listed = g.smin;
            g.any = true;
            break;
        }
        case 1: {
            const Real dtt1 = ps.Dtt1_Total(n);
            if (!Positive(dtt1)) Refuse("the time-of-flight constant Dtt1 must be positive");
            // If the first excluded region covers the start of the range, the range begins where
            // that region ends: an exclusion from 0 to 5000 moves a start of 1000 to 5000, and
            // fewer short-d reflections are generated.
            if (ps.Nex(n) >= 1 && ps.Excl_Low(1, n) <= xmin && xmin < ps.Excl_High(1, n)) xmin = ps.Excl_High(1, n);
            const Real dtt = ps.Npr(n) == 10 ? ps.Dtt1t_Total(n) : dtt1;
            if (!Positive(dtt)) Refuse("the time-of-flight constant Dtt1t must be positive");
            const Real dmax = xmax / dtt;
            const Real d0 = xmin / dtt1;
            // The margin at the short-d end is a step in d that grows with d: 0.65 becomes 0.55,
            // and 1.0 becomes 0.85. The floor of 0.1 below bounds the size of the list and keeps
            // dmin positive for the division.
            Real dmin = d0 < 0.5f ? d0 - 0.05f : d0 < 0.6f ? d0 - 0.08f : d0 < 0.7f ? d0 - 0.1f : d0 - 0.15f;
            dmin = std::max(dmin, 0.1f);
            if (user_limit) dmin = std::max(dmin, dlim);
            g.smin_listed = dmax > 0.0f ? 0.5f / dmax : 0.0f;
            g.smin = 0.0f;  // everything up to smax: the window drops what lies beyond its top
            g.smax = 0.5f / dmin;
            // Computed from dmin after the margin and the user's limit, so the lower time agrees
            // with smax.
            g.lower = dtt1 * dmin;
            // As in 2theta, peaks up to twice Wdt widths beyond the range still reach into it
            // (the width at its end): which are in must not depend on where the cell starts.
            const Resolution_Tables& res = m.Resolution;
            const Real d2 = dmax * dmax;
            // The Gaussian variance is a polynomial in d^2 and the Lorentzian width one in d; each
            // coefficient is the sum of the pattern's instrumental value and the phase's own
            // parameter.
            const Real variance = res.Sig0_i(n) + Par(p, 5, n) + d2 * ((res.Sig2_i(n) + Par(p, 3, n) + Par(p, 34, n)) * d2 +
                                                                        res.Sig1_i(n) + Par(p, 4, n));
            const Real gamma = res.Gam0_i(n) + Par(p, 48, n) + dmax * (res.Gam1_i(n) + Par(p, 47, n)) +
                               d2 * (res.Gam2_i(n) + Par(p, 46, n));
            Real fwhm = 0.0f, eta = 0.0f;
            // The floors guard against a negative variance or Lorentzian width from refined
            // parameters before the two are combined into one width.
            TCH_FWHM_Eta(std::sqrt(std::max(Eight_Ln2 * variance, 1.0e-20f)), std::max(gamma, 1.0e-10f), fwhm, eta);
            Real e = 2.0f * ps.Wdt(n) * fwhm;
            if (J == 2 || !std::isfinite(e)) e = 0.0f;
            g.upper = xmax + e;
            g.density = step * Four_Pi * volume / dtt1;
            g.any = true;
            break;
        }
        case 2: {
            const Real dtt1 = ps.Dtt1_Total(n);
            if (!Positive(dtt1)) Refuse("the energy constant Dtt1 must be positive");
            if (!Positive(xmin)) Refuse("the energy range must start above 0");
            // The count of excluded regions is clamped to the size of their table because it
            // serves as an index just below.
            const Integer nex = std::clamp(ps.Nex(n), 0, IEXCL);
            Real emax = xmax;
            // A last excluded region that spans the top of the range lowers smax to its start. The
            // window's upper end stays at xmax.
            if (nex >= 1 && ps.Excl_Low(nex, n) < xmax && xmax < ps.Excl_High(nex, n)) emax = ps.Excl_Low(nex, n);
            // Energy times d is the constant Dtt1, so d falls as energy rises: Dtt1 = 20 and an
            // energy of 10 give d = 2 and smin = 0.25.
            g.smin = 0.5f / (dtt1 / xmin);
            g.smax = 0.5f / (dtt1 / emax);
            if (user_limit) g.smax = std::min(g.smax, 0.5f / dlim);
            g.lower = xmin;
            g.upper = xmax;
            g.density = step * Four_Pi * volume / dtt1;
            g.smin_listed = g.smin;
            g.any = true;
            break;
        }
        case 3:
        case 4:
            // Kind 3 has the variable 4 pi sin(theta)/lambda and kind 4 has 1/d. No margin is
            // added here, and the density stays 0.
            g.smin = ps.Uni(n) == 3 ? xmin / Four_Pi : 0.5f * xmin;
            g.smax = ps.Uni(n) == 3 ? xmax / Four_Pi : 0.5f * xmax;
            g.lower = xmin;
            g.upper = xmax;
            g.smin_listed = g.smin;
            g.any = true;
            break;
        default:
            break;
    }
    // Also catches a smax that is NaN or infinite, which would make the room estimate and the
    // generation meaningless.
    if (g.any && !(g.smax > 0.0f && std::isfinite(g.smax))) Refuse("no reflection can lie in the range");
    return g;
}

// Keeps the stored triplets of a phase with propagation vectors for the duplicate test.
struct Satellite_List {
    std::vector<Vec> h;
    Integer capacity = 0;

    void Append(const Vec& v)
    {
        // Tested before the push, so the list holds at most capacity triplets.
        if (static_cast<Integer>(h.size()) >= capacity) Too_Many_Reflections_Stop();
        h.push_back(v);
    }

    // True if v is the opposite of a stored triplet or, unless negatives_only is set, equal to
    // one. Components are compared within tol because sums with fractional propagation vectors are
    // inexact. The search is linear in the number stored.
    bool Duplicate(const Vec& v, bool negatives_only, Real tol) const
    {
        for (const Vec& s : h) {
            const bool negative =
                std::fabs(v[0] + s[0]) < tol && std::fabs(v[1] + s[1]) < tol && std::fabs(v[2] + s[2]) < tol;
            if (negative) return true;
            if (!negatives_only && std::fabs(v[0] - s[0]) < tol && std::fabs(v[1] - s[1]) < tol &&
                std::fabs(v[2] - s[2]) < tol)
                return true;
        }
        return false;
    }
};

}  // namespace

// Generates the reflections of phase p in pattern n and enters them after those of the
// lower-numbered phases. It picks a symmetry group, derives limits, gets the unique hkl, expands
// them by the propagation vectors and wavelengths, then sorts. Phases of a pattern must be handled
// in ascending order, because the starting slot is the sum of the earlier counts.
void Generate_Reflections(Integer n, Integer limit, Integer p)
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    const Pattern_Setup& ps = m.Patterns;
    if (n < 1 || n > std::min(m.Flags.N_Patterns, NPATT) || p < 1 || p > std::min(m.Flags.Nph, NPHT))
        Refuse("no such pattern or phase");
    const Integer capacity = std::min(limit, m.Dimensions.MaxREFLX);
    const Integer J = std::abs(ph.Jbt(p));
    const bool shubnikov = ph.Shubnikov_Group(p);

    // 1. The symmetry that generates the list.
    sym::Space_Group_Type group;
    if (ph.Isy(p) == 0 || shubnikov) {
        if ((J == 10 || J == 15) && ph.Mag_Symmetry_Below(p)) {
            // A group copied from a magnetic one has no lattice letter: its lattice symbol ("P_", "C ") gives it.
            std::string_view letter = ph.Spg(p).Lattice_Letter.trimmed();
            if (letter.empty()) letter = ph.Spg(p).Lattice_Symbol.trimmed();
            // Without a usable letter P is assumed, which has no centring absences and so loses no
            // reflection.
            const char lattice = letter.empty() || !std::isalpha(static_cast<unsigned char>(letter[0]))
                                     ? 'P'
                                     : static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
            std::string symbol = Laue_Symbol(lattice, ph.Spg(p).Laue_Class.value);
            // Build_Group is not used for the first try, since it would stop the job; a class that
            // does not fit the lattice falls back to the lattice with -1, and only a failure of
            // that one stops.
            sym::Clear_Symmetry_Error();
            sym::Set_SpaceGroup(symbol, group);
            if (sym::Symmetry_Error) Build_Group(std::string(1, lattice) + " -1", group);
            io::Write_Formatted(Listing, "(/,a,a5,a,i3)", {" => Laue symmetry ", group.Laue_Class.value,
                                                           " will be used to generate HKL for pattern# ", n});
            io::Write_Formatted(Listing, "(a)", {" => Only Lattice reflection conditions are considered (magnetic phase)"});
        } else if (shubnikov) {
            io::Write_Formatted(Listing, "(/,a,i3)",
                                {" => Full List of symmetry operators for the Shubnikov group " +
                                     std::string(ph.MSpg(p).BNS_Symbol.trimmed()) +
                                     " will be used to generate HKL for pattern# ",
                                 n});
        } else {
            group = ph.Spg(p);
            io::Write_Formatted(Listing, "(/,a,a5,a,i3)", {" => Laue symmetry ", group.Laue_Class.value,
                                                           " will be used to generate HKL for pattern# ", n});
        }
    } else {
        // For these kinds of phase a triclinic symbol without a centre is replaced by the one with
        // it, "C 1" by "C -1", so that hkl and its opposite share one entry. The new symbol is
        // written back to the job and is what later readers of Spg_Symbol find.
        if (J == 1 || J == 5 || J == 10) {
            static constexpr const char* acentric[] = {"P 1", "A 1", "B 1", "C 1", "I 1", "F 1", "R 1"};
            for (const char* s : acentric)
                if (ph.Spg_Symbol(p) == s) ph.Spg_Symbol(p) = std::string(1, s[0]) + " -1";
        }
        Build_Group(ph.Spg_Symbol(p).trimmed(), group);
        io::Write_Formatted(Listing, "(/,a,a5,a,i3)", {" => Laue symmetry ", group.Laue_Class.value,
                                                       " will be used to generate HKL for pattern# ", n});
    }

    // The cell of the phase in this pattern.
    halvane::cells::Cell_Type cell;
    halvane::cells::Clear_Cell_Error();
    const auto& cp = m.Phase_Params.Cell_Pattern;
    halvane::cells::Set_Crystal_Cell({cp(1, p, n), cp(2, p, n), cp(3, p, n)}, {cp(4, p, n), cp(5, p, n), cp(6, p, n)},
                                     cell);
    if (halvane::cells::Cell_Error) Refuse("bad cell parameters of the phase");
    // The volume stored for the phase has priority; the one from the cell parameters fills in
    // while none is stored.
    const Real volume = ph.Cell_Volume(p, n) > 0.0f ? ph.Cell_Volume(p, n) : cell.Volume;

    // 2. Limits.
    const Limits g = Pattern_Limits(n, p, J, volume);
    Integer offset = 0;
    // Slots of a pattern run through its phases in order; this phase starts after all lower ones.
    for (Integer q = 1; q < p; ++q) offset += m.Reflections.Nref_Phase(q, n);
    // The count must be cleared here, or an old value would shift the slots of the following
    // phases.
    if (!g.any) {
        m.Reflections.Nref_Phase(p, n) = 0;
        return;
    }

    // 3. The asymmetric-unit list.
    std::vector<refl::Reflection_Entry_Type> entries;
    Integer count = 0;
    refl::Clear_Reflection_Error();
    if (shubnikov) {
        // This generator takes no lower limit; reflections below smin are dropped by the test on s
        // in the loop over candidates.
        refl::Generate_Mag_Hkl_Entries(cell, ph.MSpg(p), g.smax, count, entries);
    } else {
        // Room first for the lattice nodes inside the sphere of 1/d = 2 smax (and a margin), not
        // for MaxREFLX entries, each written at once; a list that fills it is made again in full.
        const double radius = 2.0 * static_cast<double>(g.smax);
        // Sphere volume times cell volume is the number of lattice nodes: smax 0.5 and a cell of
        // 1000 give 4188, and room for 5491 entries with the margin.
        const double nodes = 4.18879 * radius * radius * radius * static_cast<double>(cell.Volume);
        // The test comes before the cast, so a huge or non-finite estimate takes the full capacity
        // instead of overflowing the integer.
        const Integer room = std::isfinite(nodes) && nodes < 0.5 * static_cast<double>(capacity)
                                 ? static_cast<Integer>(1.25 * nodes) + 256
                                 : capacity;
        // The second, full-size pass runs just when the first filled its room, since a full list
        // cannot be told from a truncated one.
        for (Integer size : {std::min(room, capacity), capacity}) {
            entries.resize(static_cast<std::size_t>(std::max(size, 0)));
            refl::Generate_Hkl_Entries(cell, group, true, g.smin, g.smax, count, entries);
            if (count < size || size >= capacity) break;
        }
        if (count >= capacity) Too_Many_Reflections_Stop();  // a full list may have lost reflections
    }
    if (refl::Reflection_Error)
        Error_Stop(std::string(" Reflection generation: ") + std::string(refl::Reflection_Error_Message.trimmed()), true);
    // The count must not exceed the entries held, as it bounds the indexing below.
    count = std::min<Integer>(count, static_cast<Integer>(entries.size()));

    // 4. Listing.
    const Integer uni = ps.Uni(n);
    const bool no_d = uni == 3 || uni == 4;
    // A dmax of 0 in the listing means that it does not apply or that the lower limit is zero.
    const Real dmax = (no_d || !(g.smin_listed > 0.0f)) ? 0.0f : 0.5f / g.smin_listed;
    const Real dmin = no_d ? 0.0f : 0.5f / g.smax;
    io::Write_Formatted(Listing, "(a,f8.4,a,f8.4,a)", {" => Reflections generated between S(1/d)min:",
                                                       2.0f * g.smin_listed, " A-1 and S(1/d)max:", 2.0f * g.smax, " A-1"});
    io::Write_Formatted(Listing, "(a,f8.4,a,f8.4,a)",
                        {" =>                                    dmax:", dmax, " A   and      dmin:", dmin, " A"});
    io::Write_Formatted(Listing, "(a,i6)", {" => The number of reflections generated is: ", count});
    Real upper = g.upper, lower = g.lower;
    io::Write_Formatted(Listing, "(a,f14.4)", {" => The max. scatt. variable (gen.ref.) is: ", upper});
    const Integer irf = ph.Irf(p, n);
    if (ph.Isy(p) != 0) {
        if (!shubnikov && irf == 0)
            io::Write_Formatted(Listing, "(a,/,a,/)", {" => A new file with relevant HKLs for the present model will be written",
                                                       "    because isym/=0"});
        else if (irf < 0)
            io::Write_Formatted(Listing, "(a,/,a,/,a,/)",
                                {" => (hkl) progenitors generated from space group symbol",
                                 "     a file with hkl-satellites relevant to the present model", "     will be written"});
    }
    const Real dlim = ph.Dlim(p, n);
    const bool user_limit = dlim > 0.001f;
    if (user_limit) {
        io::Write_Formatted(Listing, "(a,f14.6,a)",
                            {" => Generation of reflections limited by user to d > dmin: ", dlim, " Angstroms"});
        if (uni == 0) {
            // Bragg's law at d = dlim: a wavelength of 1.54 and a limit of 1.0 give about 100.7
            // degrees. Here and in the next two branches the narrowed limit is not just printed,
            // it goes into the window of each offer.
            upper = std::min(upper, 2.0f * halvane::mathgen::Asind_SP(0.5f * ps.Lambda1(n) / dlim));
            io::Write_Formatted(Listing, "(a,f14.6,a)",
                                {"                                         2Theta(max) = ", upper, " degrees "});
        } else if (uni == 1) {
            lower = std::max(lower, ps.Dtt1_Total(n) * dlim);
            io::Write_Formatted(Listing, "(a,f14.6,a)",
                                {"                                         T.O.F.(min) = ", lower, " micro-seconds "});
        } else if (uni == 2) {
            upper = std::min(upper, ps.Dtt1_Total(n) / dlim);
            io::Write_Formatted(Listing, "(a,f14.6,a)",
                                {"                                         Energy(max) = ", upper, " KeV "});
        }
    }

    // 5. Entries.
    const Integer nvk = std::clamp(ph.Nvk(p), 0, N_EQ);
    const bool paired = ph.Nvk_Negative(p) == "Y";
    const bool pair_moment = paired && ph.Eff_Moment(p);
    const Real L1 = ps.Lambda1(n), L2 = ps.Lambda2(n);
    // A second wavelength counts if it is neither zero nor practically equal to the first;
    // otherwise each reflection would be entered twice.
    const Integer n_wave = (uni == 0 && std::fabs(L2) >= 0.001f && std::fabs(L2 - L1) >= 1.0e-6f) ? 2 : 1;
    const Integer axis = ph.Layer_Axis(p), order = ph.Layer_Order(p);
    Satellite_List satellites;
    satellites.capacity = m.Dimensions.MaxREFLX;
    Integer counter = offset;
    bool first = true;

    auto kvec = [&](Integer j) { return Vec{ph.Kvec(p, j, 1), ph.Kvec(p, j, 2), ph.Kvec(p, j, 3)}; };
    // Offers the same hkl once per wavelength. The loop does not stop at the first success, as
    // each wavelength needs its own slot; the result tells whether at least one was taken.
    auto offer_all = [&](Reflection_Offer& o) {
        bool entered = false;
        for (Integer G = 1; G <= n_wave; ++G) {
            o.wavelength = G;
            if (Enter_Reflection(o, counter)) entered = true;
        }
        return entered;
    };

    for (Integer e = 0; e < count; ++e) {
        const auto& entry = entries[static_cast<std::size_t>(e)];
        const Integer H = entry.Hkl[0], K = entry.Hkl[1], L = entry.Hkl[2];
        if (std::abs(H) > 128 || std::abs(K) > 128 || std::abs(L) > 128) continue;
        if (axis >= 1 && axis <= 3 && order > 0) {
            const Integer along = axis == 1 ? H : axis == 2 ? K : L;
            const bool only_axis = (axis == 1 ? (K == 0 && L == 0) : axis == 2 ? (H == 0 && L == 0) : (H == 0 && K == 0));
            // Only reflections along the layer axis are affected: with axis 3 and order 2, 0 0 1
            // is dropped while 0 0 2 and 1 0 1 stay. The remainder test works for negative indices
            // too.
            if (only_axis && along % order != 0) continue;
        }
        Reflection_Offer o;
        o.pattern = n;
        o.phase = p;
        o.density = g.density;
        o.lower = lower;
        o.upper = upper;
        o.generated = true;
        o.keep_outside_window = nvk != 0;

        // The satellites of the origin are offered once, with the first entry that passes the
        // filters above, because 0 0 0 is not relied on to be in the list. They are not tested
        // against smin and smax.
        if (first && nvk != 0) {
            for (Integer j = 1; j <= nvk; ++j) {
                const Vec k = kvec(j);
                // A zero propagation vector would give the origin itself.
                if (std::fabs(k[0]) + std::fabs(k[1]) + std::fabs(k[2]) < 1.0e-5f) continue;
                // Two slots must be free, one for each possible wavelength: with a capacity of 100
                // a counter of 98 passes and 99 stops.
                if (counter > capacity - 2) Too_Many_Reflections_Stop();
                o.hkl = {0, 0, 0};
                o.hkl_real = k;
                o.ivk = j;
                o.mult = paired ? 1 : 2;
                o.s = refl::Get_Hkl_S_R(k, cell);
                // Triplets that were not entered stay out of the list, so they cannot suppress a
                // later equivalent.
                if (offer_all(o)) satellites.Append(k);
            }
        }
        first = false;

        // Candidate 0 is H itself (left out when only satellites are wanted), then H + k(j)
        // and -H + k(j).
        const Integer n_cand = 1 + 2 * nvk;
        for (Integer cand = 0; cand < n_cand; ++cand) {
            if (cand == 0 && irf == -1) continue;
            if (cand > 0 && nvk == 0) break;
            const bool minus = cand > nvk;
            // With two vectors, candidates 1 and 2 are H + k1 and H + k2, and 3 and 4 are -H + k1
            // and -H + k2.
            const Integer j = cand == 0 ? 0 : (minus ? cand - nvk : cand);
            const Real sign = minus ? -1.0f : 1.0f;
            Vec v{sign * static_cast<Real>(H), sign * static_cast<Real>(K), sign * static_cast<Real>(L)};
            if (j > 0) {
                const Vec k = kvec(j);
                for (int i = 0; i < 3; ++i) v[i] += k[i];
            }
            if (nvk != 0 && !satellites.h.empty()) {
                // For k = 0.5 0 0 and H = 1 0 0, the candidate -H + k is -0.5 0 0, the opposite of
                // the origin satellite, and is dropped. With pair_moment an equal triplet is let
                // through and just the opposite one counts, with a tighter tolerance.
                const bool dup = pair_moment ? satellites.Duplicate(v, true, 1.0e-5f) : satellites.Duplicate(v, false, 1.0e-4f);
                if (dup) continue;
            }
            const Real s = refl::Get_Hkl_S_R(v, cell);
            // The test uses the shifted position, since adding k can carry a satellite of an
            // accepted H across either limit.
            if (s > g.smax || s < g.smin) continue;
            if (counter > capacity - 2) Too_Many_Reflections_Stop();
            o.hkl = minus ? std::array<Integer, 3>{-H, -K, -L} : std::array<Integer, 3>{H, K, L};
            o.hkl_real = v;
            // For a Shubnikov group the slot for the vector number carries the generator's
            // scattering kind instead.
            o.ivk = shubnikov ? entry.Scatter_Kind : j;
            o.mult = entry.Mult;
            o.s = s;
            // Main reflections are remembered as well as satellites, so a satellite that falls on
            // one is found as a duplicate.
            if (offer_all(o) && nvk != 0) satellites.Append(v);
        }
    }

    // 7. Count and order.
    m.Reflections.Nref_Phase(p, n) = counter - offset;
    if (user_limit)
        io::Write_Formatted(Listing, "(a,i8)", {" => The effective number of generated reflections is: ", counter});
    Sort_Reflections(n, m.Dimensions.MaxREFLX, p);
}

}  // namespace bremtok::engine
