// The .pl1 and .pl2 writers: points with the difference and background shifted below the pattern, reflections as ticks with hkl.
#include "refinement/engine/output/plot_files.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/grace_project.h"
#include "refinement/engine/output/profile_file.h"
#include "refinement/engine/output/whole_file.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Composes the points and reflection ticks of one powder pattern in memory, then writes them as a
// pair of files. Write_Plot_Files picks the layout from Prf and takes the counts and extremes from
// Plot_Values; the three numbered writers run one shared routine, told apart by Kind. Kind settles
// the number format, the treatment of excluded points and whether the curves are shifted. The job
// model is only read here.
enum class Kind { Free, Integers, Reals };

// Points b to c of the excluded region r (clamped to the pattern).
std::pair<Integer, Integer> Region_Points(Integer n, Integer r)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Integer npts = ps.NPTS(n);
    Integer b = 1, c = 0;
    // With a constant step the index is the nearest point, counted from 1. Thmin 10, Step 0.05 and
    // a low edge of 20.02 give 200.4 + 1.5 = 201.9, cut to 201, the point at 20.00.
    if (ps.Constant_Step(n) == 1 && ps.Step(n) != 0.0f) {
        b = static_cast<Integer>((ps.Excl_Low(r, n) - ps.Thmin(n)) / ps.Step(n) + 1.5f);
        c = static_cast<Integer>((ps.Excl_High(r, n) - ps.Thmin(n)) / ps.Step(n) + 1.5f);
    } else {
        const std::span<const Real> x(&m.Points.TXV(1, n), static_cast<std::size_t>(npts));
        b = halvane::mathgen::Locate_Interval_N(x, npts, ps.Excl_Low(r, n));
        c = halvane::mathgen::Locate_Interval_N(x, npts, ps.Excl_High(r, n));
    }
    // The max keeps the upper bound from falling below the lower one, which std::clamp requires.
    return {std::clamp<Integer>(b, 1, std::max(npts, 1)), std::clamp<Integer>(c, 1, std::max(npts, 1))};
}

bool Write_Pair(Kind kind, Integer n, Integer nref, Real bmin, Real ymax)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Pattern_Points& pt = m.Points;
    const Pattern_Reflections& rf = m.Reflections;
    if (n < 1 || n > std::min<Integer>(m.Flags.N_Patterns, NPATT) || !pt.TXV.allocated() ||
        n > static_cast<Integer>(pt.TXV.upper(2)))
        return false;
    // Written as a negated comparison so that a NaN range also leaves here; no file is written and
    // the call counts as done.
    if (kind == Kind::Free && !(ymax - bmin > 0.0f)) return true;
    // Counts are cut to the allocated extents, since the loops below index the arrays directly by
    // them.
    const Integer npts = std::clamp<Integer>(ps.NPTS(n), 0, static_cast<Integer>(pt.TXV.upper(1)));
    nref = std::clamp<Integer>(nref, 0, static_cast<Integer>(rf.IREFS.upper(1)));
    const Integer nex = std::clamp<Integer>(ps.Nex(n), 0, IEXCL);

    std::vector<std::string> pl1, pl2;
    // Shifts of the integer layout, cut to whole counts: ymax 10000 and bmin 200 give 2500, 50 and
    // a tick spacing of 625.
    const Integer od = static_cast<Integer>(ymax / 4.0f), ob = static_cast<Integer>(bmin / 4.0f);
    const Integer t = static_cast<Integer>(ymax / 16.0f);
    // Indexed by point number from 1, so slot 0 stays unused.
    std::vector<bool> zeroed(static_cast<std::size_t>(npts) + 1, false);
    if (kind == Kind::Free)
        for (Integer r = 1; r <= nex; ++r) {
            const auto [b, c] = Region_Points(n, r);
            for (Integer i = b; i <= c; ++i) zeroed[static_cast<std::size_t>(i)] = true;
        }
    for (Integer i = 1; i <= npts; ++i) {
        const Real x = pt.TXV(i, n), yo = pt.Y(i, n), yc = pt.YC(i, n), bk = pt.BK(i, n);
        switch (kind) {
        case Kind::Integers: {
            // The difference is cut after the subtraction, so it can disagree with the printed
            // columns: 120.7 and 118.9 print as 120 and 118, but give 1. An excluded point lies on
            // the shifted zero line.
            const Integer d = In_Excluded_Region(n, x) ? 0 : static_cast<Integer>(yo - yc);
            pl1.push_back(io::Format("(f14.4,4(1x,i8))", {x, static_cast<Integer>(yo), static_cast<Integer>(yc), d - od,
                                                           static_cast<Integer>(bk) - ob}));
            break;
        }
        case Kind::Reals: {
            const Real d = In_Excluded_Region(n, x) ? 0.0f : yo - yc;
            pl1.push_back(io::Format("(5f14.4)", {x, yo, yc, d - ymax / 4.0f, bk - bmin / 4.0f}));
            break;
        }
        case Kind::Free: {
            const bool z = zeroed[static_cast<std::size_t>(i)];
            const Real o = z ? 0.0f : yo, c = z ? 0.0f : yc;
            pl1.push_back(io::Format("(4(1x,g15.7))", {x, o, c, o - c}));
            // The profile drawn down to zero at the edges of each region.
            const Integer X = static_cast<Integer>(10.0f * x);
            for (Integer r = 1; r <= nex; ++r) {
                // Edges are matched in whole tenths of x: Excl_Low 30 and Step 0.05 put the edge
                // at 29.95, which becomes 299, so a point at 29.92 matches too.
                if (static_cast<Integer>(10.0f * (ps.Excl_Low(r, n) - ps.Step(n))) == X)
                    pl1.push_back(io::Format("(4(1x,g15.7))", {ps.Excl_Low(r, n) - ps.Step(n), 0.0f, 0.0f, 0.0f}));
                else if (static_cast<Integer>(10.0f * ps.Excl_High(r, n)) == X)
                    pl1.push_back(io::Format("(4(1x,g15.7))", {ps.Excl_High(r, n) + ps.Step(n), 0.0f, 0.0f, 0.0f}));
            }
            break;
        }
        }
    }
    for (Integer j = 1; j <= nref; ++j) {
        const Integer code = rf.IREFS(j, n);
        const Irefs_Fields f = Unpack_Irefs(code);
        const Real pos = Two_Theta_Tick(j, n);
        if (kind == Kind::Free) {
            const Real tt = rf.REFS(j, 2, n);
            bool out = false;
            // The comparison is strict and in whole tenths, on the unshifted position. For a
            // region from 30 to 31 a reflection at 30.05 stays (300 against 300), while one at
            // 30.15 is left out.
            for (Integer r = 1; r <= nex; ++r)
                out = out || (static_cast<Integer>(10.0f * ps.Excl_Low(r, n)) < static_cast<Integer>(10.0f * tt) &&
                              static_cast<Integer>(10.0f * tt) < static_cast<Integer>(10.0f * ps.Excl_High(r, n)));
            if (!out)
                pl2.push_back(io::Format("(3(1x,g15.7))", {pos, 10.0f - static_cast<Real>(code / 140000000), 0.8f}));
            continue;
        }
        // Each phase has its own row below zero. The integer layout cuts the spacing before
        // multiplying, the real one after: with ymax 1000, phase 3 stands at -124 or at -125.
        const Integer height = kind == Kind::Integers ? -(f.Phase - 1) * t
                                                      : static_cast<Integer>(-(ymax / 16.0f) * static_cast<Real>(f.Phase - 1));
        pl2.push_back(io::Format("(f14.4,i8,a,3i3,a,i3)", {pos, height, " (", f.h, f.k, f.l, ") ", rf.IHKL(j, n)}));
    }
    const std::string suffix = m.Flags.N_Patterns > 1 ? io::Format("(a,i0)", {"_", n}) : std::string();
    const std::string base = std::string(ps.Data_File_Name(0).trimmed()) + suffix;
    // Both files are attempted before the results are combined, so a failure of the first does not
    // suppress the second.
    const bool one = Write_Whole_File(base + ".pl1", pl1);
    const bool two = Write_Whole_File(base + ".pl2", pl2);
    return one && two;
}

}  // namespace

bool In_Excluded_Region(Integer n, Real x)
{
    const Pattern_Setup& ps = Job().Patterns;
    for (Integer r = 1; r <= std::min<Integer>(ps.Nex(n), IEXCL); ++r)
        if (ps.Excl_Low(r, n) <= x && x <= ps.Excl_High(r, n)) return true;
    return false;
}

Real Two_Theta_Tick(Integer j, Integer n)
{
    const Job_Model& m = Job();
    const Real tt = m.Reflections.REFS(j, 2, n);
    // The displacement term takes the cosine of the full angle or of half of it: at 60 degrees 0.5
    // or 0.866.
    const Real f = Cos2T_Shift(n) ? std::cos(tt / 57.2958f) : std::cos(tt / 2.0f / 57.2958f);
    const auto& g = m.Globals.Pattern_Par;
    return tt + g(1, n) + g(2, n) * f + g(3, n) * std::sin(tt / 57.2958f);
}

bool Write_PL_Files_4(Integer n, Integer nref, Real bmin, Real ymax) { return Write_Pair(Kind::Free, n, nref, bmin, ymax); }
bool Write_PL_Files_5(Integer n, Integer nref, Real bmin, Real ymax) { return Write_Pair(Kind::Integers, n, nref, bmin, ymax); }
bool Write_PL_Files_6(Integer n, Integer nref, Real bmin, Real ymax) { return Write_Pair(Kind::Reals, n, nref, bmin, ymax); }

bool Write_Plot_Files(Integer p)
{
    const Job_Model& m = Job();
    if (p < 1 || p > std::min<Integer>(m.Flags.N_Patterns, NPATT)) return true;
    const Integer prf = m.Patterns.Prf(p);
    if (m.Patterns.Int(p) || prf < 4 || prf > 7) return true;
    const Pattern_Plot_Values v = Plot_Values(p);
    // Counts_Fit, called by Plot_Values, has already reported the reason.
    if (!v.fits) return false;
    if (prf == 7) return Write_Grace_Project(p, v.nref, v.ymax, m.Patterns.NPTS(p));
    if (prf == 4) return Write_PL_Files_4(p, v.nref, v.bmin, v.ymax);
    if (prf == 5) return Write_PL_Files_5(p, v.nref, v.bmin, v.ymax);
    return Write_PL_Files_6(p, v.nref, v.bmin, v.ymax);
}

}  // namespace bremtok::engine
