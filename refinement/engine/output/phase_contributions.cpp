// One phase's contribution to a constant-wavelength pattern, point by point, and its .sub file.
#include "refinement/engine/output/phase_contributions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "halvane/base/format.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/point_profile.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/point_reflections.h"
#include "refinement/engine/reflections/integrated_slots.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace mathgen = halvane::mathgen;

namespace {

// Rebuilds one phase's peak sum at each point of a pattern and turns it into the text records of a
// file. Write_Phase_Contributions drives the rest: it turns away patterns with Uni other than 0,
// opens the unit, has Phase_Contribution compute the bare sum and hands that to
// Phase_Contribution_Records, which adds the background unless Ipr is 2. The sum rests on job
// state that must already be filled (KR, IREFS, REFS, FF, CORR), and the loop sets the current
// point, reflection range and phase in that state before it asks for a profile.
constexpr Integer Contribution_Unit = 23;
constexpr Integer Contribution_Option = 19;

// The background under point i the file stands on: a background pattern read from a file is
// stretched, shifted and scaled by the transformation coefficients; any other is BK.
Real Background_Under(Integer i, Integer n)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    if (!(ps.Nba(n) == 1 && ps.Bkg_Sign(n) == 1)) return m.Points.BK(i, n);
    const Real T1 = m.Globals.Pattern_Par(14, n), T2 = m.Globals.Pattern_Par(15, n);
    const Real T3 = m.Globals.Pattern_Par(16, n), T4 = m.Globals.Pattern_Par(17, n);
    // xp is where point i falls in the background pattern; c below is that place as a fractional
    // index counted from 1. With Thmin 10, Step 0.05 and xp 10.12, c is 3.4, so the value lies 0.4
    // of the way from BK(3) to BK(4).
    const Real x = m.Points.TXV(i, n), xp = (1.0f + T3) * x + T4;
    Real c = 1.0f;
    if (ps.Constant_Step(n) == 1) {
        c = ps.Step(n) != 0.0f ? (xp - ps.Thmin(n)) / ps.Step(n) + 1.0f : 1.0f;
    } else if (i >= 2 && x != ps.Thmin(n)) {
        // Without a constant step, the mean step from Thmin to x stands in for it. With T3 and T4
        // both 0 this gives c = i. The first point, or x equal to Thmin, keeps c = 1, as the
        // divisor would be 0.
        c = static_cast<Real>(i - 1) * (xp - ps.Thmin(n)) / (x - ps.Thmin(n)) + 1.0f;
    }
    const Integer npts = ps.NPTS(n);
    if (npts < 2) return T1 * m.Points.BK(1, n) + T2;
    // The clamp comes before the cast because converting a float outside the integer range is
    // undefined; a c that is not finite starts from 1.
    Integer j = std::isfinite(c) ? static_cast<Integer>(std::clamp(c, -2.0e9f, 2.0e9f)) : 1;
    // j stops at npts - 1 so that BK(j + 1) exists. c itself is not limited, so places beyond the
    // ends are extrapolated along the end segment: npts 100 and c 102 give j 99 and a weight of 3.
    j = std::max<Integer>(1, std::min<Integer>(j, npts - 1));
    const Real B = m.Points.BK(j, n) + (c - static_cast<Real>(j)) * (m.Points.BK(j + 1, n) - m.Points.BK(j, n));
    return T1 * B + T2;
}

std::int32_t Nint(Real v)
{
    // Written as a negated test so that NaN lands here too, and yields INT32_MAX.
    if (!(std::abs(v) < 2.0e9f)) return v < 0.0f ? INT32_MIN + 1 : INT32_MAX;
    return static_cast<std::int32_t>(std::lround(v));
}

}  // namespace

std::vector<Real> Phase_Contribution(Integer n, Integer iph, bool magnetic)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Pattern_Reflections& rf = m.Reflections;
    Profile_Arguments& a = m.Profile_Args;
    // Points past the extent of KR are not visited, yet y keeps NPTS entries, so they hold 0.
    const Integer npts = std::min<Integer>(ps.NPTS(n), m.Points.KR.allocated() ? m.Points.KR.extent(1) : 0);
    const Integer mr = m.Dimensions.MaxREFLX;
    const Integer nref = rf.IREFS.allocated() ? rf.IREFS.extent(1) : 0;
    const Real scale = m.Phase_Params.Phase_Par(iph, 1, n);
    const Real wdt2 = ps.Wdt(n) * ps.Wdt(n);
    std::vector<Real> y(static_cast<std::size_t>(std::max<Integer>(ps.NPTS(n), 0)), 0.0f);
    for (Integer i = 1; i <= npts; ++i) {
        const Real x = m.Points.TXV(i, n);
        a.Prof_X = x;
        const Integer v = m.Points.KR(i, n);
        if (v == mr || mr <= 0) continue;
        const auto [first, last] = Point_Reflection_Range(v, mr);
        m.Statistics.Refl_First_Cur = first;
        m.Statistics.Refl_Last_Cur = last;
        // An empty or impossible range leaves the point at 0 and keeps r within IREFS.
        if (first == 0 || last == 0 || last < first || last > nref) continue;
        Real s = 0.0f;
        for (Integer r = first; r <= last; ++r) {
            const Integer q = Irefs_Phase(rf.IREFS(r, n));
            a.Prof_Phase = q;
            // The range mixes reflections of all phases; Profile_At_Point is reached only while
            // Prof_Phase equals iph.
            if (q != iph) continue;
            const Point_Profile pp = Profile_At_Point(r, n, x, wdt2);
            if (!pp.inside) continue;
            const Real F = magnetic ? Magnetic_F2(r, n) : rf.FF(r, n);
            s += scale * rf.REFS(r, 3, n) * pp.omega * pp.a * F * rf.CORR(r, n);
        }
        y[static_cast<std::size_t>(i - 1)] = s;
    }
    return y;
}

std::vector<std::string> Phase_Contribution_Records(Integer n, Integer iph, const std::vector<Real>& contribution)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Real zero = m.Globals.Pattern_Par(1, n);
    const std::string name = m.Phases.Phase_Name(iph).value.substr(0, 30);
    std::vector<std::string> out;
    if (ps.Constant_Step(n) == 1)
        out.push_back(io::Format("(f10.4,f10.6,f10.4,a,i3,1x,a30)",
                                 {ps.Thmin(n) - zero, ps.Step(n), ps.Thmax(n) - zero, "   ! Phase No: ", iph, name}));
    else
        out.push_back(io::Format("(a,i3,1x,a30)", {"! Phase No: ", iph, name}));

    std::vector<Real> y(contribution);
    // Works on the copy, so the caller's bare contribution survives. The vector counts from 0, the
    // points from 1.
    if (ps.Ipr(n) != 2)
        for (std::size_t i = 0; i < y.size(); ++i) y[i] += Background_Under(static_cast<Integer>(i + 1), n);

    if (ps.Constant_Step(n) == 1) {
        // The last line may be short: 23 values give lines of 10, 10 and 3.
        for (std::size_t i = 0; i < y.size(); i += 10) {
            std::vector<io::Out_Item> items;
            for (std::size_t j = i; j < std::min(y.size(), i + 10); ++j) items.emplace_back(Nint(y[j]));
            out.push_back(io::Format("(10i8)", items));
        }
    } else if (ps.Uni(n) == 0) {
        const Real sycos = m.Globals.Pattern_Par(2, n), sysin = m.Globals.Pattern_Par(3, n);
        const bool cos2 = Cos2T_Shift(n);
        for (std::size_t i = 0; i < y.size(); ++i) {
            const Real x = m.Points.TXV(static_cast<Integer>(i + 1), n);
            // The cosine term takes the full abscissa or half of it: x = 60 gives c = 60 or c =
            // 30.
            const Real c = cos2 ? x : 0.5f * x;
            const Real xc = x - (zero + sysin * mathgen::Sind_SP(x) + sycos * mathgen::Cosd_SP(c));
            out.push_back(io::Format("(f14.6,f14.4)", {xc, y[i]}));
        }
    }
    return out;
}

void Write_Phase_Contributions(Integer n, Integer iph, bool magnetic)
{
    Job_Model& m = Job();
    if (m.Patterns.Uni(n) != 0) {
        Write_Message(io::Format("(a,i3,a)", {" => Phase-contribution files are written for constant-wavelength patterns only:"
                                              " pattern",
                                              n, " has none"}));
        return;
    }
    // Open_Files reports failure through this flag, so one left over from earlier work would stop
    // the run here.
    m.Error.Error_Flag = false;
    Open_Files(Contribution_Option, n, iph);
    if (m.Error.Error_Flag) Error_Stop(m.Error.Error_Text.trimmed(), true);
    // The name is asked for while the unit is still connected, since the write below closes it.
    const std::string file = io::Unit_File_Name(Contribution_Unit);
    Write_Message_Value(" Contribution to Yi for phase: ", iph, 0.0f, 1);
    const std::vector<Real> y = Phase_Contribution(n, iph, magnetic);
    if (Write_Records_And_Close(Contribution_Unit, Phase_Contribution_Records(n, iph, y)) != 0) Report_Write_Failure(file);
}

}  // namespace bremtok::engine
