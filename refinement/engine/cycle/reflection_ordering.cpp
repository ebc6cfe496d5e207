// Reflection ordering per point: windows of the reflections mapped onto the points, excluded regions, checks.
#include "refinement/engine/cycle/reflection_ordering.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/reflections/sort_reflections.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Finds, for each point of a pattern, the range of reflections whose window reaches it, and packs
// it into Points.KR for the refinement cycles to unpack. Order_Reflections takes widths and
// positions from REFS, which must be filled beforehand, and turns window ends into point numbers
// through Abscissa_To_Point. It then blanks the excluded regions and stops the job on excessive
// overlap, on an empty map or on parameters that cannot be refined. Lists and error details go to
// unit 7.
constexpr int Listing = 7;
constexpr float Deg = 0.017453292f;

void List_Reflections(Integer n, Integer nr)
{
    const Job_Model& m = Job();
    const auto& r = m.Reflections;
    for (Integer k = 1; k <= nr; ++k) {
        const Irefs_Fields f = Unpack_Irefs(r.IREFS(k, n));
        const bool kvec = m.Phases.Nvk(f.Phase) != 0;
        // The heading returns every 100 rows and follows the phase of the reflection at that row;
        // phases with Nvk set have an extra column.
        if ((k - 1) % 100 == 0)
            io::Write_Formatted(Listing, "(a/)",
                                {kvec ? " No.  Code    H   K   L  IVK   Phase      Hw           2THETA/TOF "
                                      : " No.  Code    H   K   L  Phase      Hw           2THETA/TOF   "});
        if (kvec)
            io::Write_Formatted(Listing, "(1x,2i4,3x,4i4,i8,6f12.3)",
                                {k, f.Wavelength, f.h, f.k, f.l, r.IHKL(k, n), f.Phase, r.REFS(k, 1, n), r.REFS(k, 2, n),
                                 r.REFS(k, 3, n), r.REFS(k, 4, n), r.REFS(k, 5, n), r.REFS(k, 6, n)});
        else
            io::Write_Formatted(Listing, "(1x,2i4,3x,3i4,i6,6f12.3)",
                                {k, f.Wavelength, f.h, f.k, f.l, f.Phase, r.REFS(k, 1, n), r.REFS(k, 2, n),
                                 r.REFS(k, 3, n), r.REFS(k, 4, n), r.REFS(k, 5, n), r.REFS(k, 6, n)});
    }
    io::Flush_Unit(Listing);
}

void List_Points(Integer n, Integer npts, const std::vector<Integer>& first, const std::vector<Integer>& last)
{
    const Job_Model& m = Job();
    const auto& p = m.Patterns;
    static constexpr std::string_view Labels[] = {"  2theta  ", " T.O.F. us", "Energy Kev", "  Q-value ", "  S-value "};
    const Integer uni = p.Uni(n);
    // Units outside 0 to 4 take the first label instead of reading past the array.
    const std::string_view label = uni >= 0 && uni <= 4 ? Labels[uni] : Labels[0];
    if (p.Constant_Step(n) == 1)
        io::Write_Formatted(Listing, "(/a,f15.6,a,f15.6,a,f11.6,a,a10)",
                            {" Pattern from ", p.Thmin(n), " to", p.Thmax(n), " in steps of ", p.Step(n), " ", label});
    else
        io::Write_Formatted(Listing, "(/a,f15.6,a,f15.6,a,1x,a10)",
                            {"Pattern from ", p.Thmin(n), " to ", p.Thmax(n), " in", label});
    io::Write_Formatted(Listing, "(a,a10,a,a)",
                        {"   ", label, "       Ytotal         Backg", "         Ynet      Variance  K11  K21"});
    for (Integer i = 1; i <= npts; ++i) {
        const float bk = Background_At_Point(i, n);
        const float y = m.Points.Y(i, n);
        io::Write_Formatted(Listing, "(1x,f12.3,3f14.2,f12.3,2i5)",
                            {m.Points.TXV(i, n), y, bk, y - bk, m.Points.VAR(i, n), first[static_cast<std::size_t>(i)],
                             last[static_cast<std::size_t>(i)]});
    }
    io::Flush_Unit(Listing);
}

[[noreturn]] void Stop(std::string_view text)
{
    Error_Stop(text, true);
    std::abort();  // Error_Stop with stop set does not return
}

}  // namespace

Integer Abscissa_To_Point(Integer n, Real x)
{
    const Job_Model& m = Job();
    const auto& p = m.Patterns;
    if (p.Constant_Step(n) == 1 && p.Step(n) != 0.0f) {
        // Far ends are held inside the integers (a window end may lie anywhere).
        const float v = std::clamp((x - p.Thmin(n)) / p.Step(n) + 1.5f, -1.0e9f, 1.0e9f);
        // Adding 1.5 and truncating rounds to the nearest point, counted from 1. With Thmin 10 and
        // step 0.02, x = 10.045 gives 2.25 + 1.5 = 3.75, so point 3 at 10.04. The result is not
        // limited to the pattern, so callers must bound it. NaN passes through the clamp and is
        // turned into 0, as its conversion to an integer is undefined.
        return static_cast<Integer>(std::isnan(v) ? 0.0f : v);
    }
    const Integer npts = p.NPTS(n);
    return halvane::mathgen::Locate_Interval_N(std::span<const float>(&m.Points.TXV(1, n), static_cast<std::size_t>(npts)),
                                               npts, x);
}

void Excluded_Region_Points(Integer n, Integer r, Integer& first, Integer& last)
{
    const auto& p = Job().Patterns;
    // Both ends are returned unbounded and may lie outside the pattern; Order_Reflections limits
    // them before use.
    first = Abscissa_To_Point(n, p.Excl_Low(r, n));
    last = Abscissa_To_Point(n, p.Excl_High(r, n));
}

Integer Pattern_Reflection_Count(Integer n)
{
    const Job_Model& m = Job();
    Integer nr = 0;
    for (Integer p = 1; p <= std::min<Integer>(m.Flags.Nph, NPHT); ++p) nr += m.Reflections.Nref_Phase(p, n);
    // Capped at the table size, so loops over the count cannot leave the reflection tables.
    return std::min(nr, m.Dimensions.MaxREFLX);
}

void Order_Reflections(Integer n, Integer npts)
{
    Job_Model& m = Job();
    const auto& pat = m.Patterns;
    const auto& refl = m.Reflections;
    const auto& glb = m.Globals.Pattern_Par;
    const auto& par = m.Phase_Params.Phase_Par;
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT);
    const Integer max_reflx = m.Dimensions.MaxREFLX, max_overl = m.Dimensions.MaxOVERL;

    const Integer nr = Pattern_Reflection_Count(n);
    Write_Message_Value(" Ordering reflections contributing to each point for pattern:", n, 0.0f, 1);
    // Phases are listed one after another, so several must be merged into one order before ranges
    // of neighbouring reflections mean anything.
    if (nph > 1) Sort_Reflections(n, max_reflx, All_Phases_Selector);

    npts = std::max<Integer>(npts, 0);
    // Indexed by point number from 1, with element 0 spare. A first of 0 means that no reflection
    // reaches the point.
    std::vector<Integer> first(static_cast<std::size_t>(npts) + 1, 0), last(static_cast<std::size_t>(npts) + 1, 0);
    if (pat.Ls2(n) != 0 && nr > 0) List_Reflections(n, nr);

    const float wdt = pat.Wdt(n);
    const Integer uni = pat.Uni(n);
    for (Integer k = 1; k <= nr; ++k) {
        const Integer phase = Irefs_Phase(refl.IREFS(k, n));
        const Integer code = m.Phases.Npr(phase, n);
        const float h = refl.REFS(k, 1, n), t = refl.REFS(k, 2, n), d = refl.REFS(k, 4, n);
        float left = wdt * h;
        // Code 11 has a width of its own on the right side; elsewhere the window starts out
        // symmetric.
        float right = code == 11 ? wdt * refl.HALFL(k, n) : left;
        float offset = 0.0f;
        if (uni == 0) {
            // Moves the window by the zero shift and the sine and cosine terms, pattern and phase
            // parts added. t is in degrees of 2theta, hence the half angle in the cosine.
            offset = glb(1, n) + par(phase, 95, n) + (glb(3, n) + par(phase, 97, n)) * std::sin(t * Deg) +
                     (glb(2, n) + par(phase, 96, n)) * std::cos(0.5f * t * Deg);
        } else if (uni == 1) {
            offset = glb(1, n) + m.Resolution.Zero_i(n) + pat.Dtt2_Total(n) * d * d;
            if (code != 7) {
                // The exponential tails reach 2 ln 2 / rate beyond the width (no tail for a rate
                // that is not positive).
                const float a = refl.REFS(k, 5, n), b = refl.REFS(k, 6, n);
                // With wdt 4, h 10 and a 0.1 the tail adds 13.86, and the window reaches 4 * 23.86
                // = 95.45 to the left.
                left = wdt * (h + (a > 0.0f ? 1.3862944f / a : 0.0f));
                right = wdt * (h + (b > 0.0f ? 1.3862944f / b : 0.0f));
            }
        } else if (uni == 2) {
            // A zero d would divide by zero and leaves only the zero shift.
            offset = glb(1, n) + (d != 0.0f ? pat.Dtt2_Total(n) / (d * d) : 0.0f);
        }
        const Integer lo = std::min(npts, std::max<Integer>(Abscissa_To_Point(n, t - left + offset), 1));
        // Not raised to 1 on purpose of the loop below: a window that ends before the first point
        // gives hi < 1 and marks nothing.
        const Integer hi = std::min(npts, Abscissa_To_Point(n, t + right + offset));
        for (Integer i = lo; i <= hi; ++i) {
            // k rises, so last keeps the highest reflection and first the lowest. The range may
            // hold reflections that miss the point: if 4 and 6 reach it and a narrow 5 does not,
            // it is still 4 to 6.
            last[static_cast<std::size_t>(i)] = k;
            if (first[static_cast<std::size_t>(i)] == 0) first[static_cast<std::size_t>(i)] = k;
        }
    }

    for (Integer r = 1; r <= std::min<Integer>(pat.Nex(n), IEXCL); ++r) {
        // A region that ends at or before the start of the pattern covers no point.
        if (pat.Excl_High(r, n) <= pat.Thmin(n)) continue;
        Integer a = 0, b = 0;
        Excluded_Region_Points(n, r, a, b);
        const Integer lo = std::max<Integer>(a, 1), hi = std::min(npts, b);
        for (Integer i = lo; i <= hi; ++i) {
            // First 0 with last 1 packs to exactly MaxREFLX, the mark by which Calculate_Pattern
            // skips a point. A plain 0 would mean a point without reflections, which can still
            // count for the background.
            first[static_cast<std::size_t>(i)] = 0;
            last[static_cast<std::size_t>(i)] = 1;
        }
        // Regions after one that reaches the last point are not looked at, so they have to be
        // given in ascending order.
        if (hi == npts) break;
    }

    // The first point that starts above reflection 1 starts from it; the reflections it adds do
    // not reach the point, so the overlap check keeps its own first reflection.
    Integer opened = 0, opened_first = 0;
    for (Integer i = 1; i <= npts; ++i)
        if (first[static_cast<std::size_t>(i)] > 1) {
            opened = i;
            // A point with range 3 to 5 becomes 1 to 5, while 3 is remembered so that the overlap
            // check still sees a span of 2.
            opened_first = first[static_cast<std::size_t>(i)];
            first[static_cast<std::size_t>(i)] = 1;
            break;
        }
    for (Integer i = 1; i <= npts; ++i)
        m.Points.KR(i, n) = first[static_cast<std::size_t>(i)] + max_reflx * last[static_cast<std::size_t>(i)];

    if (pat.Ls1(n) == 1) List_Points(n, npts, first, last);

    // Reflections first..last of a point use distinct ring slots only while they are at most
    // MaxOVERL: one more would share the slot of the first.
    for (Integer i = 1; i <= npts; ++i) {
        const Integer own_first = i == opened ? opened_first : first[static_cast<std::size_t>(i)];
        // One less than the number of reflections. With a limit of 200, the range 10 to 209 has
        // span 199 and passes, while 10 to 210 stops the job. Excluded and uncovered points have
        // own_first 0 and are passed over.
        const Integer span = last[static_cast<std::size_t>(i)] - own_first;
        if (own_first == 0 || span < max_overl) continue;
        Write_Message(" Excessive peak overlap! (see *.OUT)");
        io::Write_Formatted(Listing, "(a,i3)", {" => Excessive peak overlap for pattern ", n});
        io::Write_Formatted(Listing, "(2(a,i5),a)", {"    at the ", i, "th step there are ", span, " reflections"});
        io::Write_Formatted(Listing, "(a)", {" => Solutions: "});
        io::Write_Formatted(Listing, "(a,f8.3)", {"    Decrease the value of *WDT* which is now ", wdt});
        io::Write_Formatted(Listing, "(a)", {"    Perhaps the FWHM parameters give too broad peaks"});
        io::Write_Formatted(Listing, "(a)", {"    Change the starting values of FWHM parameters!"});
        io::Write_Formatted(Listing, "(a)", {"    The maximun allowed number of reflections contributing"});
        io::Write_Formatted(Listing, "(a,i6)", {"    to a single point is: ", max_overl});
        Stop(" Excessive peak overlap");
    }

    Integer covered = 0;
    // Looks for the first point that is neither uncovered (0) nor excluded (MaxREFLX); its first
    // reflection is used in the asymmetry check.
    for (Integer i = 1; i <= npts && covered == 0; ++i) {
        const Integer v = m.Points.KR(i, n);
        if (v != 0 && v != max_reflx) covered = i;
    }
    if (covered == 0) Stop(" NO REFLECTIONS FOUND -> Check your input data");

    // In a list of rising positions, a first reflection at or beyond AsyLim means that none lies
    // below it. Refining parameter 14 of phase 1 then stops the job.
    if (uni == 0 && refl.REFS(first[static_cast<std::size_t>(covered)], 2, n) >= pat.AsyLim(n) &&
        m.Phase_Params.Phase_Par_Code(1, 14, n) != 0.0f) {
        io::Write_Formatted(Listing, "(a)", {" => Asymmetry parameters usage invalid !!"});
        Write_Message(" Asymmetry parameters usage invalid !! ... Check RLIM or diminish WDT!");
        Stop(" Asymmetry parameters usage invalid !!");
    }
    for (Integer p = 1; p <= nph; ++p) {
        // A starting value for either parameter is enough to pass. With both practically zero, a
        // refinement code on parameter 13 stops the job.
        if (std::abs(par(p, 12, n)) > 1e-7f || std::abs(par(p, 13, n)) > 1e-7f) continue;
        if (m.Phase_Params.Phase_Par_Code(p, 13, n) == 0.0f) continue;
        io::Write_Formatted(Listing, "(a)", {" => Preferred orientation usage invalid !!"});
        Write_Message(" Preferred orientation usage invalid !!");
        Stop(" Preferred orientation usage invalid !!");
    }
}

}  // namespace bremtok::engine
