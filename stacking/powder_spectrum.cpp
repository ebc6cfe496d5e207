// The unbroadened powder spectrum.
#include "stacking/powder_spectrum.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "stacking/diffraction_symmetry.h"
#include "stacking/form_factors.h"
#include "stacking/intensity.h"
#include "stacking/layer_geometry.h"
#include "stacking/loop_check.h"
#include "stacking/quadrature.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

// Builds the powder pattern rod by rod: GETSPC walks the (h, k) rods within reach of the largest
// angle and cuts each into steps of d_theta. The intensity integrated over the l interval of a
// step is weighted for angle and symmetry, then added to one point of m.spectrum or spread over
// its neighbours by SPREAD_FINITE_WIDTH. L_STEP has to run before the rods, since it sets
// sharp_features, which picks the integrator. Each rod's phases and matrix are set before its
// first integral. Near-integer l values met on the way are recorded by MARK_REFLECTION.
constexpr double ANGLE_TOL = 0.001;

// The l at which rod (h, k) meets the sphere of angle theta.
double L_At(double theta, double Q2hk, const Stacking_Model& m)
{
    const double s = std::sin(theta);
    // Solves (2 sin theta / lambda)^2 = Q2hk + c0 l^2 for l. Below the rod's own lowest angle the
    // radicand is negative and the result is not a number.
    return std::sqrt(((2.0 / m.lambda1) * (2.0 / m.lambda1) * s * s - Q2hk) / m.c0);
}

bool In_Range(int idx, int max_idx) { return idx >= 1 && idx <= max_idx && idx <= MAX_SPEC; }

}  // namespace

void MARK_REFLECTION(int h, int k, double l, Stacking_Model& m)
{
    const long L = std::lround(l);
    // l = 2.995 counts as 3, l = 2.98 is passed over. Written as a negation, the test also turns
    // away an l that is not a number.
    if (!(std::fabs(static_cast<double>(L) - l) < 0.01)) return;
    const std::array<int, 3> hkl{h, k, static_cast<int>(L)};
    // With fine steps several interval ends can fall near the same integer, so a reflection
    // already listed is not added again.
    for (int i = 0; i < m.n_refl_marks; ++i)
        if (m.refl_mark_hkl[static_cast<std::size_t>(i)] == hkl) return;
    m.refl_mark_hkl.push_back(hkl);
    // The angle is that of the exact integer L, not of the l that was met.
    m.refl_mark_2theta.push_back(
        static_cast<float>(2.0 * RAD2DEG * std::asin(m.lambda1 * std::sqrt(Q2_Of(h, k, static_cast<double>(L), m)) / 2.0)));
    ++m.n_refl_marks;
}

void SPREAD_FINITE_WIDTH(int h, int k, double l_lo, double l_hi, double x, int idx, int max_idx, Stacking_Model& m)
{
    max_idx = std::min(max_idx, MAX_SPEC);
    // The 00 rod spreads to one side only, from idx upwards. When its intensity is too small for
    // this test it takes the table branch below.
    if (h == 0 && k == 0 && x > 10.0 * m.tiny_intensity) {
        // Turned over if needed, r is the shorter width over the longer one, whichever of the two
        // is a.
        double r = m.width_a / m.width_b;
        if (r > 1.0) r = 1.0 / r;
        const double s = (l_lo + l_hi) * m.d_theta / (m.lambda1 * m.cell_c * m.fw_hk_const * m.fw_hk_const);
        double sum = 0.0;
        int last = 0;
        for (int n = 1;; ++n) {
            const double D = 1.0 / (1.0 + s * n);
            const double C = D * ((1.0 - r) * D * std::sqrt(static_cast<double>(n)) + r);
            // Terms beyond the last point are not stored but still count in sum, so intensity that
            // runs off the pattern is lost and not piled onto the points that remain.
            if (In_Range(idx + n - 1, max_idx)) {
                m.broadened_spectrum(idx + n - 1) = C;
                last = n;
            }
            sum += C;
            // Without a positive s the terms never fall off.
            if (C < 1e-5 || !(C == C) || n >= 4 * MAX_SPEC) break;
        }
        for (int n = 1; n <= last; ++n)
            if (In_Range(idx + n - 1, max_idx)) m.spectrum(idx + n - 1) += m.broadened_spectrum(idx + n - 1) * x / sum;
        return;
    }
    const double lmid = (l_lo + l_hi) / 2.0;
    const double w = m.fw_rod_const / std::sqrt(Q2_Of(h, k, lmid, m));
    // d is the number of table entries per spectrum point; 201 stands for a profile too narrow to
    // reach a neighbour, and then all of x stays at idx.
    double d = w > 0.0 && m.fw_step > 0.0 ? m.d_theta / (w * m.fw_step) : 201.0;
    if (!(d > 0.0)) d = 201.0;  // a step of 0 would never leave the table
    if (In_Range(idx, max_idx)) m.broadened_spectrum(idx) = 1.0;
    double sum = 1.0;
    int sides = 0;
    if (static_cast<int>(std::min(d, 201.0)) < 100) {
        // With d = 30 the offsets 1, 2 and 3 read at 30, 60 and 90, so sides is 3. Staying below
        // 100 keeps j + 1 at 100 or less.
        for (int n = 1; static_cast<int>(n * d) < 100; ++n) {
            const double p = n * d;
            const int j = static_cast<int>(p);
            const double f = p - j;
            // Linear interpolation: d = 30.5 gives j = 30 and f = 0.5 at the first offset, the
            // mean of entries 30 and 31.
            const double v = (1.0 - f) * m.fw_table(j) + f * m.fw_table(j + 1);
            if (In_Range(idx + n, max_idx)) m.broadened_spectrum(idx + n) = v;
            if (In_Range(idx - n, max_idx)) m.broadened_spectrum(idx - n) = v;
            sum += 2.0 * v;
            sides = n;
        }
    }
    // The shares can be added only now that sum is complete; until then broadened_spectrum holds
    // the unscaled profile of this one step.
    if (In_Range(idx, max_idx)) m.spectrum(idx) += x / sum;
    for (int n = 1; n <= sides; ++n) {
        if (In_Range(idx + n, max_idx)) m.spectrum(idx + n) += m.broadened_spectrum(idx + n) * x / sum;
        if (In_Range(idx - n, max_idx)) m.spectrum(idx - n) += m.broadened_spectrum(idx - n) * x / sum;
    }
}

bool GETSPC(Integrator integrator, std::string_view /*infile*/, Stacking_Model& m)
{
    const double th_min = m.th2_min / 2.0, th_max = m.th2_max / 2.0;
    const double count = std::floor((th_max - th_min) / m.d_theta + 1.0);
    int max_idx = 0;
    // The negated test also catches a count that is not a number. The new step divides the range
    // into MAX_SPEC - 1 intervals and stays in the model after the call.
    if (!(count <= MAX_SPEC)) {
        m.d_theta = (th_max - th_min) / (MAX_SPEC - 1);
        max_idx = static_cast<int>((th_max - th_min) / m.d_theta + 1.0);
        io::Write_Record(io::Console_Out, " ");
        io::Write_List(io::Console_Out, {"d_theta is too small and has been adjusted to ", 2.0 * m.d_theta * RAD2DEG});
        m.n_spec_points = max_idx;
    } else {
        max_idx = static_cast<int>(std::max(count, -1.0));
    }
    m.n_spec_points = std::min(m.n_spec_points, MAX_SPEC);
    m.spectrum.fill(0.0);

    bool ok = true;
    L_STEP(ok, m);
    if (!ok) return false;

    const double Q2max = std::pow(2.0 * std::sin(th_max) / m.lambda1, 2);
    const double det = 4.0 * m.a0 * m.b0 - m.d0 * m.d0;
    // The square roots below divide by det, so it must be positive.
    if (det <= 0.0) {
        io::Write_List(io::Console_Out, {"Illegal cell parameters in GETSPC."});
        io::Write_List(io::Console_Out, {"4*a0*b0-d0*d0 = ", det});
        return false;
    }
    const double Qmax = 2.0 * std::sin(th_max) / m.lambda1;
    // This is the largest h on the ellipse a0 h^2 + b0 k^2 + d0 h k = Qmax^2. With a0 = b0 = 1, d0
    // = 0 and Qmax = 3, det is 4 and hmax is 3. Corners of the h, k box outside the ellipse are
    // dropped by the Q2max test.
    const int hmax = static_cast<int>(2.0 * Qmax * std::sqrt(m.b0 / det));
    const int kmax = static_cast<int>(2.0 * Qmax * std::sqrt(m.a0 / det));
    m.refl_mark_hkl.clear();
    m.refl_mark_2theta.clear();
    m.n_refl_marks = 0;
    const double Q2min = std::pow(2.0 * std::sin(th_min) / m.lambda1, 2);

    for (int h = -hmax; h <= hmax; ++h)
        for (int k = -kmax; k <= kmax; ++k) {
            const double Q2hk = Q2_Of(h, k, 0.0, m);
            if (Q2hk > Q2max) continue;
            const bool on_axis = h == 0 && k == 0;
            const double phi = on_axis ? m.wedge_start : Azimuth(h, k, m);
            // Both differences have the same sign only outside the wedge: for a wedge from 0 to 1,
            // phi = 2 gives (-2)(-1) = 2 and is skipped, phi = 0.5 gives -0.25 and stays. Group 1
            // keeps its rods wherever they lie; group 11 keeps only the 00 rod.
            if ((m.wedge_start - phi) * (m.wedge_end - phi) > ANGLE_TOL) {
                if (m.sym_group_no != 1) continue;
            } else if (m.skip_end_edge && m.wedge_end - phi <= ANGLE_TOL) {
                if (m.sym_group_no != 1) continue;
            } else if (m.sym_group_no == 11 && !on_axis) {
                continue;
            }
            const bool on_bndry = std::fabs(m.wedge_start - phi) <= ANGLE_TOL || std::fabs(m.wedge_end - phi) <= ANGLE_TOL;

            SET_ATOM_PHASES(h, k, m);
            SET_HK_MATRIX(h, k, m);
            if (m.finite_width) {
                const double g = PI - m.cell_gamma;
                const double ka = k / m.width_b, ha = (h + k * std::cos(g)) / (m.width_a * std::sin(g));
                m.fw_rod_const = m.lambda1 / 4.0 * std::sqrt(m.b0 * ka * ka + m.a0 * ha * ha);
            }

            double th_start = 0.0, l0 = 0.0;
            if (on_axis) {
                // The 00 rod starts no lower than one step, or at th_max if that is smaller, which
                // leaves out l = 0 at angle zero.
                th_start = std::max(th_min, std::min(m.d_theta, th_max));
                l0 = L_At(th_start, Q2hk, m);
            } else {
                const double th_hk = std::asin(m.lambda1 * std::sqrt(Q2hk) / 2.0);
                // A rod first meets the sphere at th_hk, where l = 0. If the pattern begins above
                // that angle, the rod is entered at the l belonging to th_min.
                if (th_min > th_hk) {
                    l0 = std::sqrt((Q2min - Q2hk) / m.c0);
                    th_start = std::asin(m.lambda1 * std::sqrt(Q2hk + m.c0 * l0 * l0) / 2.0);
                } else {
                    l0 = 0.0;
                    th_start = th_hk;
                }
            }
            MARK_REFLECTION(h, k, l0, m);

            const double steps = std::round((th_max - 1e-10 - th_start) / m.d_theta + 1.0);
            if (!(steps > 0.0)) continue;
            // Only now is th_start a number (a rod beyond the wavelength's reach gives none).
            int idx = static_cast<int>((th_start - th_min) / m.d_theta) + 1;
            // Capping before the conversion keeps a huge step count within the range of long.
            const long nsteps = static_cast<long>(std::min(steps, 2.0 * MAX_SPEC));
            double l_lo = l0;
            for (long i = 0; i < nsteps; ++i) {
                const double th_i = th_start + i * m.d_theta;
                // A step from beyond the largest angle spans no l; it would only land past the
                // last point or hand the integrator a reversed interval.
                if (th_i >= th_max) break;
                // The last step is shortened to end at th_max, so l_hi never lies beyond the
                // largest angle.
                const double dth = std::min(m.d_theta, th_max - th_i);
                const double l_hi = L_At(th_i + dth, Q2hk, m);
                bool step_ok = true;
                double x = m.sharp_features ? AGLQ16(h, k, l_lo, l_hi, step_ok, m) : integrator(h, k, l_lo, l_hi, step_ok, m);
                if (!step_ok) {
                    io::Write_List(io::Console_Out, {"GLQ16 returned error in GETSPC."});
                    return false;
                }
                // The angle factors are taken once, at the middle of the step. At 45 degrees lp is
                // 0.7071 and c2 is 0, so an X-ray intensity x becomes about 2.83 x.
                const double th_m = th_i + dth / 2.0;
                const double lp = std::sin(th_m) * std::sin(2.0 * th_m);
                if (m.rad_type == X_RAY) {
                    const double c2 = std::cos(2.0 * th_m);
                    x = 2.0 * x * (1.0 + c2 * c2) / lp;
                } else if (m.rad_type == NEUTRON || m.rad_type == ELECTRON) {
                    x = 2.0 * x / lp;
                } else {
                    io::Write_List(io::Console_Out, {"ERROR: Radiation type is undefined in GETSPC"});
                    return false;
                }
                // The 00 rod keeps its own weight. Other rods stand for their symmetry copies, and
                // those on a wedge edge take the edge factor on top.
                if (!on_axis) {
                    x *= m.wedge_multiplicity;
                    if (on_bndry) x *= m.wedge_edge_factor;
                }
                MARK_REFLECTION(h, k, l_hi, m);
                if (m.finite_width)
                    SPREAD_FINITE_WIDTH(h, k, l_lo, l_hi, x, idx, max_idx, m);
                else if (In_Range(idx, max_idx))
                    m.spectrum(idx) += x;
                // The index moves on even when the point was out of range, which keeps it in step
                // with the angle. The next interval starts exactly where this one ended, so no l
                // is missed or counted twice.
                ++idx;
                l_lo = l_hi;
            }
        }
    return true;
}

}  // namespace bremtok::stacking
