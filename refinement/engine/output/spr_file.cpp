// The .spr writer: point selection by the peaks of profile-matching reflections, and each point's reflection contributions.
#include "refinement/engine/output/spr_file.h"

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
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/profile_function.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/output/plot_files.h"
#include "refinement/engine/output/point_reflections.h"
#include "refinement/engine/peak_shapes/tof_peak_shapes.h"
#include "refinement/engine/output/whole_file.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Lists selected points of one pattern with the contribution of each reflection to them.
// Write_SPR_File first turns the corrected positions of the profile-matching reflections into
// point numbers, then walks the reflection range that KR holds for each chosen point and calls
// Contribution for the reflections it accepts. Contribution passes part of its input through the
// shared Profile_Args, so it changes job state. All records are collected in memory and written in
// one go at the end.
constexpr double Deg = 57.29577951308232;

// The position of reflection j of phase k with the pattern's and the phase's shifts.
Real Corrected_Position(const Job_Model& m, Integer j, Integer k, Integer n)
{
    const Real p = m.Reflections.REFS(j, 2, n);
    const auto& glb = m.Globals.Pattern_Par;
    const auto par = [&](Integer slot) { return m.Phase_Params.Phase_Par(k, slot, n); };
    switch (m.Patterns.Uni(n)) {
    case 0: {
        // p is 2theta in degrees, so p / Deg is 2theta and p / (2 Deg) is theta, in radians. For p
        // = 60 the factor is cos 60 = 0.5 with Cos2T_Shift and cos 30 = 0.866 without.
        const Real c = Cos2T_Shift(n) ? static_cast<Real>(std::cos(p / Deg)) : static_cast<Real>(std::cos(p / (2.0 * Deg)));
        return p + glb(1, n) + par(95) + (glb(2, n) + par(96)) * c +
               (glb(3, n) + par(97)) * static_cast<Real>(std::sin(p / Deg));
    }
    case 1: {
        // Profile 10 uses the stored position as it is, in step with Contribution, which subtracts
        // no shift for it either.
        if (m.Phases.Npr(k, n) == 10) return p;
        const Real d = m.Reflections.REFS(j, 4, n);
        // The second shift grows with the square of d: a Dtt2 total of -2 at d = 1.5 moves the
        // peak by -4.5.
        return p + glb(1, n) + m.Patterns.Dtt2_Total(n) * d * d;
    }
    default: return p + glb(1, n);
    }
}

// Contribution of reflection j (of phase ph) to point i: the profile at the point times the
// asymmetry, the Lorentz factor and the correction.
Real Contribution(Job_Model& m, Integer j, Integer ph, Integer i, Integer n)
{
    Pattern_Reflections& rf = m.Reflections;
    const Real x = m.Points.TXV(i, n);
    if (m.Patterns.Uni(n) == 0) {
        // Half of the stored 2theta, in radians: 60 degrees gives 0.5236.
        const Real theta = rf.REFS(j, 2, n) / static_cast<Real>(2.0 * Deg);
        const CW_Peak_Shape shape = Set_CW_Peak_Shape(j, n, std::tan(theta), std::tan(2.0f * theta));
        Profile_Arguments& a = m.Profile_Args;
        const Real delta = x - shape.pos;
        // Stored before Profile_Value is called, because the argument passed to it is squared and
        // has lost the sign of the distance.
        a.Prof_Delta = delta;
        a.Prof_X = x;
        const Real h = shape.H;
        // The profile takes the squared distance in units of the width: delta 0.1 and h 0.2 give
        // 0.25. A width that is not positive gives no contribution instead of a division by 0.
        const Real omega = h > 0.0f ? Profile_Value(n, shape.code, delta * delta / (h * h), shape.pos) : 0.0f;
        return omega * CW_Asymmetry_Factor(shape, delta) * rf.REFS(j, 3, n) * rf.CORR(j, n);
    }
    const bool lorentz = rf.HALFL(j, n) > 0.001f;
    // The same switch goes into the shared arguments and into the calls below, so the two must be
    // kept equal.
    m.Profile_Args.Tof_Lorentz_On = lorentz;
    const Real d = rf.REFS(j, 4, n);
    const auto& glb = m.Globals.Pattern_Par;
    Real omega = 0.0f;  // a profile other than 9, 10 and 13 has no value here
    switch (m.Phases.Npr(ph, n)) {
    case 10:
        Tof_Back_To_Back(x - rf.REFS(j, 2, n), rf.REFS(j, 5, n), rf.REFS(j, 6, n), rf.REFS(j, 1, n), rf.GAM(j, n), lorentz,
                         omega, nullptr);
        break;
    case 9:
    case 13: {
        // Subtracts from x the shifts that Corrected_Position adds to the peak, and Zero_i
        // besides.
        const Real delta = x - glb(1, n) - m.Patterns.Dtt2_Total(n) * d * d - m.Resolution.Zero_i(n) - rf.REFS(j, 2, n);
        if (m.Phases.Npr(ph, n) == 9)
            Tof_Back_To_Back(delta, rf.REFS(j, 5, n), rf.REFS(j, 6, n), rf.REFS(j, 1, n), rf.GAM(j, n), lorentz, omega,
                             nullptr);
        else
            Tof_Ikeda_Carpenter(delta, d, rf.REFS(j, 5, n), rf.REFS(j, 6, n), rf.REFS(j, 1, n), rf.GAM(j, n),
                                m.Resolution.Beta1_i(n) + m.Phase_Params.Phase_Par(ph, 37, n), glb(9, n), lorentz, omega,
                                nullptr);
        break;
    }
    default: break;
    }
    return omega * rf.CORR(j, n) * rf.REFS(j, 3, n);
}

}  // namespace

bool Write_SPR_File(Integer n, Integer npts)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    Pattern_Reflections& rf = m.Reflections;
    // An unusable pattern number or missing points return false before anything is written.
    if (n < 1 || n > std::min<Integer>(m.Flags.N_Patterns, NPATT) || !m.Points.TXV.allocated()) return false;
    npts = std::clamp<Integer>(npts, 0, static_cast<Integer>(m.Points.TXV.upper(1)));
    const Integer nph = std::clamp<Integer>(m.Flags.Nph, 0, NPHT);
    const Integer maxr = m.Dimensions.MaxREFLX;
    Integer nref = 0;
    for (Integer k = 1; k <= nph; ++k) nref += rf.Nref_Phase(k, n);
    // The total over the phases is held to the size of IREFS, as every j up to nref is used to
    // index it.
    nref = std::clamp<Integer>(nref, 0, static_cast<Integer>(rf.IREFS.upper(1)));

    // Points at which a reflection of a profile-matching phase (first wavelength) peaks.
    std::vector<Integer> ordinal(static_cast<std::size_t>(nref) + 1, 0);
    // The places found below, in the order in which phases and reflections are visited.
    std::vector<Integer> points;
    Integer listed = 0;
    // Views column n of TXV in place, relying on the first index being contiguous in memory.
    const std::span<const Real> x_values(&m.Points.TXV(1, n), static_cast<std::size_t>(npts));
    for (Integer k = 1; k <= nph; ++k) {
        if (m.Phases.Jbt(k) != 2) continue;
        // Keeps the last phase with Jbt 2. Points are gathered from every such phase, but
        // contributions are listed for this one alone.
        listed = k;
        Integer count = 0;
        for (Integer j = 1; j <= nref; ++j) {
            const Irefs_Fields f = Unpack_Irefs(rf.IREFS(j, n));
            if (f.Phase != k || f.Wavelength != 1) continue;
            // Counted before the range tests, so a reflection that gives no point still has its
            // number within the phase.
            ordinal[static_cast<std::size_t>(j)] = ++count;
            const Real p = Corrected_Position(m, j, k, n);
            if (p > ps.Thmax(n)) continue;
            if (In_Excluded_Region(n, p)) continue;
            Integer q = 0;
            // On a constant step the nearest point is computed: 1 for the 1-based index and 0.5
            // for rounding. With Thmin 10, step 0.05 and p = 10.12, 2.4 + 1.5 = 3.9 is cut to 3,
            // the point at 10.10. Other patterns search the x values.
            if (ps.Constant_Step(n) == 1 && ps.Step(n) != 0.0f)
                q = static_cast<Integer>((p - ps.Thmin(n)) / ps.Step(n) + 1.5f);
            else
                q = halvane::mathgen::Locate_Interval_N(x_values, npts, p);
            // A peak before the first point (or past the last) has no point of its own.
            if (q < 1 || q > npts) continue;
            bool met = false;
            // Looks for a duplicate from the end and stops at the first point below q. With 10,
            // 40, 70 and q = 40 it passes 70, meets 40 and stops at 10.
            for (auto it = points.rbegin(); it != points.rend() && *it >= q; ++it) met = met || *it == q;
            if (!met) points.push_back(q);
        }
    }

    std::vector<std::string> out;
    // The point appended last is not written; fewer than two leave no point at all.
    const Integer npoi = std::max<Integer>(static_cast<Integer>(points.size()) - 1, 0);
    // The last reflection that reaches the last written point, or 0 when there is none.
    const Integer neff =
        npoi > 0 ? Point_Reflection_Range(m.Points.KR(points[static_cast<std::size_t>(npoi - 1)], n), maxr).last : 0;
    out.push_back("! Npoi  Neff x-unit");
    out.push_back(io::Format("(3i6)", {npoi, neff, ps.Uni(n)}));
    // For other units, or without points, the file is still written but holds only its two opening
    // records.
    if ((ps.Uni(n) == 0 || ps.Uni(n) == 1) && npoi > 0) {
        out.push_back("!    N   (i)  NRef1  NRef2   yobs(i)   sigma2(i)     ycal(i)    backg(i)      " +
                      std::string(ps.Uni(n) == 0 ? "2theta     2theta1     2theta2" : "   TOF        TOF1        TOF2"));
        out.push_back("!            jLPC_x_Omega(i)(Nref1:Nref2)   ->       Blocks of eight contributions");
        // These outlive the loop pass, so a point without contributions repeats the values of the
        // point before it.
        Integer nref1 = 0, first_used = 0, last_used = 0;
        // Gives 0 for index 0, the state before any reflection has contributed.
        const auto pos = [&](Integer j) { return j >= 1 && j <= nref ? rf.REFS(j, 2, n) : 0.0f; };
        for (Integer t = 1; t <= npoi; ++t) {
            const Integer i = points[static_cast<std::size_t>(t - 1)];
            const Real bkg = Background_At_Point(i, n);
            // An observation below the background counts as 0, so no negative net intensity is
            // listed.
            const Real ynet = std::max(0.0f, m.Points.Y(i, n) - bkg);
            const Integer kr = m.Points.KR(i, n);
            const auto [first, last] = Point_Reflection_Range(kr, maxr);
            std::vector<io::Out_Item> contributions;
            Real sum = 0.0f;
            Integer count = 0;
            // The range from KR is cut to 1 to nref, the bounds within which ordinal and IREFS may
            // be read.
            for (Integer j = std::max<Integer>(first, 1); j <= std::min(last, nref); ++j) {
                const Irefs_Fields f = Unpack_Irefs(rf.IREFS(j, n));
                // With Uni 0, reflections of further wavelengths are left out; they have no
                // ordinal, since only the first wavelength was numbered above.
                if (f.Phase != listed || (ps.Uni(n) == 0 && f.Wavelength != 1)) continue;
                if (++count == 1) {
                    nref1 = ordinal[static_cast<std::size_t>(j)];
                    first_used = j;
                }
                last_used = j;
                const Real c = Contribution(m, j, listed, i, n);
                contributions.emplace_back(c);
                // The sum weights each contribution by phase parameter 1 and by FF, while the
                // listed contribution carries neither.
                sum += m.Phase_Params.Phase_Par(listed, 1, n) * rf.FF(j, n) * c;
            }
            // Derived from the count: nref1 = 5 with 3 contributions gives 7. Without
            // contributions it is nref1 - 1, an empty range.
            const Integer nref2 = nref1 + count - 1;
            // The last two columns: the positions of the first and last contributing reflections.
            const bool one_phase_tof = ps.Uni(n) == 1 && nph <= 1;
            const Real v1 = one_phase_tof ? ynet : sum, v3 = one_phase_tof ? m.Points.YC(i, n) : ynet;
            out.push_back(io::Format("(4i6,7f12.3)", {t, i, nref1, nref2, v1, m.Points.VAR(i, n), v3, bkg,
                                                      m.Points.TXV(i, n), pos(first_used), pos(last_used)}));
            // Ten contributions take two records, of eight and two values; a point without any
            // gets no such record.
            if (!contributions.empty())
                for (std::string& r : io::Format_Records("(24x,8f12.4)", contributions)) out.push_back(std::move(r));
        }
    }

    std::string name(ps.Spr_File(n).trimmed());
    // Without a name of its own the file takes the job code.
    if (name.empty()) name = std::string(ps.Data_File_Name(0).trimmed());
    // An extension already given is kept: run1 becomes run1.spr, while run1.txt stays.
    if (halvane::strings::Extension_Dot(name) == std::string::npos) name += ".spr";
    return Write_Whole_File(name, out);
}

}  // namespace bremtok::engine
