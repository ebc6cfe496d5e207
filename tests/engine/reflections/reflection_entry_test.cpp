// The entry of one reflection: the window and the skips, the position of each pattern kind,
// the widths of the profile functions, the layer terms, and the start values of a reflection
// file's values.
#include "refinement/engine/reflections/reflection_entry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "halvane/base/program.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"
#include "halvane/fitting/tof/tof_profiles.h"
#include "refinement/engine/reflections/intensity_correction.h"
#include "refinement/engine/reflections/resolution_terms.h"

using namespace bremtok::engine;
using halvane::tof::Erfc_Sp;

namespace {

constexpr double Pi = 3.14159265358979323846;

// One orthorhombic phase (4, 5, 6 angstrom) in one pattern with the reflection arrays.
Job_Model& Start(Integer uni)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = 8;
    m.Dimensions.MaxPOINT = 50;
    m.Dimensions.MaxPARAM = 4;
    m.Dimensions.MaxOVERL = 4;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    Allocate_Job_Arrays();
    halvane::symmetry::Set_SpaceGroup("P m m m", m.Phases.Spg(1));
    halvane::cells::Set_Crystal_Cell({4, 5, 6}, {90, 90, 90}, m.Phases.Phase_Cell(1));
    // Slots 6 to 8 hold the factors of h², k² and l² in 1/d², that is 1/a², 1/b² and 1/c² for
    // edges 4, 5 and 6. D() uses the same three numbers, so a change of the cell has to be made in
    // both places and in Set_Crystal_Cell.
    m.Phase_Params.Phase_Par(1, 6, 1) = 1.0f / 16;
    m.Phase_Params.Phase_Par(1, 7, 1) = 1.0f / 25;
    m.Phase_Params.Phase_Par(1, 8, 1) = 1.0f / 36;
    m.Phase_Params.Phase_Par_Base(1) = 97;
    m.Phases.Npr(1, 1) = 5;
    m.Patterns.Uni(1) = uni;
    m.Patterns.Job(1) = 1;
    m.Patterns.Lambda1(1) = 1.5f;
    m.Patterns.Lambda2(1) = 1.6f;
    m.Patterns.Lambda_Weight(1, 1) = 1.0f;
    m.Patterns.Lambda_Weight(2, 1) = 0.5f;
    m.Patterns.Dtt1_Total(1) = 5000.0f;
    // This 1.8 comes back as the factor of d in the expected rise of profile 13 in
    // WidthsOfTheProfileFunctions.
    m.Globals.Pattern_Par(9, 1) = 1.8f;
    return m;
}

// Looks the model up through Job() on each call, so it writes to the job that the latest Start
// made.
float& Par(Integer slot) { return Job().Phase_Params.Phase_Par(1, slot, 1); }

// The reference d-spacing, worked out in double apart from the engine: D(0, 0, 5) = 6/5 = 1.2. The
// indices 0 0 0 would divide by zero.
double D(double h, double k, double l) { return 1.0 / std::sqrt(h * h / 16 + k * k / 25 + l * l / 36); }

// An offer that passes the window by default, since the limits are a billion on either side; tests
// of the window narrow them. s is 1/(2d), so s times the wavelength is the sine of theta.
Reflection_Offer Offer(int h, int k, int l, Integer G = 1)
{
    Reflection_Offer o;
    o.pattern = 1;
    o.phase = 1;
    o.wavelength = G;
    o.hkl = {h, k, l};
    o.hkl_real = {static_cast<float>(h), static_cast<float>(k), static_cast<float>(l)};
    o.s = static_cast<float>(0.5 / D(h, k, l));
    o.mult = 4;
    o.lower = -1.0e9f;
    o.upper = 1.0e9f;
    return o;
}

// 2theta (degrees) of a d-spacing at a wavelength.
double Two_Theta(double d, double lambda) { return 2.0 * std::asin(lambda / (2.0 * d)) * 180.0 / Pi; }

// Recomputes the intensity factor from what Enter_Reflection stored in row c, so it can be called
// once that row is filled. It reads column 4 as sin² of theta, which holds for constant
// wavelength; for the other abscissas that column holds d.
double Lp_Of(Integer c)
{
    const Job_Model& m = Job();
    const double sin2 = m.Reflections.REFS(c, 4, 1);
    Real lp;
    Intensity_Correction_Factor(1, 1, static_cast<float>(sin2), static_cast<float>(std::sqrt(sin2)),
                                static_cast<float>(std::sqrt(1 - sin2)), m.Reflections.REFS(c, 2, 1), 1, lp);
    return lp;
}

}  // namespace

TEST(ReflectionEntry, WindowSkipsAndTheCode)
{
    Job_Model& m = Start(0);
    Integer count = 0;
    // 2theta of (1 1 1) at 1.5 A, against windows around its full position (zero 0.3).
    m.Globals.Pattern_Par(1, 1) = 0.3f;
    const double tth = Two_Theta(D(1, 1, 1), 1.5);
    Reflection_Offer o = Offer(1, 1, 1);
    // The limits sit 0.2 and 0.4 above the unshifted angle, so the reflection gets in just when
    // the zero of 0.3 is added before the comparison.
    o.lower = static_cast<float>(tth + 0.2);
    o.upper = static_cast<float>(tth + 0.4);
    ASSERT_TRUE(Enter_Reflection(o, count));
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(m.Reflections.REFS(1, 2, 1), tth, 1e-4);  // stored without the zero shift
    Integer code = 0;
    ASSERT_TRUE(Pack_Irefs({1, 1, 1, 1, 1}, code));
    EXPECT_EQ(m.Reflections.IREFS(1, 1), code);
    EXPECT_EQ(m.Reflections.MLT(1, 1), 4);
    // The shifted position is now 0.05 past the upper limit. The refusal must leave count at 1,
    // which the later count of 2 depends on.
    o.upper = static_cast<float>(tth + 0.25);
    EXPECT_FALSE(Enter_Reflection(o, count));
    o.keep_outside_window = true;
    EXPECT_TRUE(Enter_Reflection(o, count));
    EXPECT_EQ(count, 2);
    // Beyond backscattering at the second wavelength only.
    m.Patterns.Lambda2(1) = 2.0f * static_cast<float>(D(0, 0, 5)) + 0.1f;
    // Lambda2 is now 2 * 1.2 + 0.1 = 2.5, so the sine for (0 0 5) would be 2.5 / 2.4, above 1, and
    // no angle exists. With 1.5 the sine is 0.625 and the same indices are entered.
    EXPECT_TRUE(Enter_Reflection(Offer(0, 0, 5, 1), count));
    EXPECT_FALSE(Enter_Reflection(Offer(0, 0, 5, 2), count));
    // Indices that do not fit the code.
    EXPECT_FALSE(Enter_Reflection(Offer(128, 0, 0), count));
    // Still 3: (1 1 1) twice and (0 0 5) once. The two refusals in between returned false and used
    // up no row.
    EXPECT_EQ(count, 3);
    // The tables end at MaxREFLX.
    count = 8;
    // With count at MaxREFLX there is no ninth row. This is a stop by exception, unlike the skips
    // above, which return false and let the caller go on.
    EXPECT_THROW(Enter_Reflection(Offer(1, 0, 0), count), halvane::program::Program_Stop);
}

TEST(ReflectionEntry, PositionOfEachKind)
{
    const double d = D(1, 2, 3);
    struct Case { Integer uni, npr; double position; };
    // Share of the first branch in the position of profile 10. Here 1/d is 0.687, so the argument
    // is (0.2 - 0.687) * 3 = -1.46 and nu is about 0.98. The 0.2 and 3 must match the cross-over
    // and width set in the loop.
    const double nu = 0.5 * Erfc_Sp(static_cast<float>((0.2 - 1.0 / d) * 3.0));
    // Profile 9 is stored without the zero of 10, as 2theta is. Profile 10 has both zeros, 10 and
    // 20, inside the mix: their shares change with d, so they are not one constant shift.
    const Case cases[] = {{1, 9, 5000.0 * d},
                          {1, 10, nu * (10.0 + 5000.0 * d) + (1 - nu) * (20.0 + 4000.0 * d - 50.0 / d)},
                          {2, 5, 5000.0 / d},
                          {3, 5, 2.0 * Pi / d},
                          {4, 5, 1.0 / d}};
    for (const Case& c : cases) {
        Job_Model& m = Start(c.uni);
        m.Patterns.Npr(1) = c.npr;
        m.Phases.Npr(1, 1) = c.npr;
        // Given to all cases alike, although none of the expected positions contains these
        // coefficients.
        for (auto* r : {&m.Resolution.Alph0_i, &m.Resolution.Beta0_i, &m.Resolution.Alph0t_i, &m.Resolution.Beta0t_i})
            (*r)(1) = 1.0f;
        m.Globals.Pattern_Par(1, 1) = 10.0f;  // zero
        m.Globals.Pattern_Par(4, 1) = 20.0f;  // thermal zero
        m.Globals.Pattern_Par(7, 1) = 0.2f;   // cross-over
        m.Globals.Pattern_Par(8, 1) = 3.0f;   // its width
        m.Patterns.Dtt1t_Total(1) = 4000.0f;
        m.Patterns.Dtt2t_Total(1) = 50.0f;
        Integer count = 0;
        ASSERT_TRUE(Enter_Reflection(Offer(1, 2, 3), count)) << c.uni;
        // The tolerance is relative because the positions run from below 1 (1/d) to thousands:
        // 5000 * 1.4548 = 7274 is allowed to be off by about 0.015.
        EXPECT_NEAR(m.Reflections.REFS(1, 2, 1), c.position, 2e-6 * c.position) << c.uni << " " << c.npr;
        EXPECT_NEAR(m.Reflections.REFS(1, 4, 1), d, 1e-6);
    }
}

TEST(ReflectionEntry, WidthsOfTheProfileFunctions)
{
    const double d = D(1, 1, 2), lambda = 1.5;
    const double th = 0.5 * Two_Theta(d, lambda) * Pi / 180.0, t = std::tan(th);
    // Constant wavelength: U, V, W and the split profile's left and right widths.
    {
        Job_Model& m = Start(0);
        // Slots 3, 4 and 5 are U, V and W. The negative V makes sure that its sign survives; the
        // sum under the root must stay positive.
        Par(3) = 0.01f, Par(4) = -0.005f, Par(5) = 0.004f;
        Par(41) = 0.002f, Par(46) = 0.02f, Par(47) = 0.01f, Par(48) = 0.003f;
        m.Phases.Npr(1, 1) = 11;
        Integer count = 0;
        ASSERT_TRUE(Enter_Reflection(Offer(1, 1, 2), count));
        // Slot 41 enters over tan², so it dominates at this low angle: with tan = 0.3695 the terms
        // are 0.00137 - 0.00185 + 0.004 + 0.01464, and the width is 0.135. Slots 46 to 48 go to
        // HALFL instead and give 0.097.
        EXPECT_NEAR(m.Reflections.REFS(1, 1, 1), std::sqrt(0.01 * t * t - 0.005 * t + 0.004 + 0.002 / (t * t)), 1e-6);
        EXPECT_NEAR(m.Reflections.HALFL(1, 1), std::sqrt(0.02 * t * t + 0.01 * t + 0.003), 1e-6);
        // The second wavelength's own U, V, W with a negative ratio in the file.
        m.Patterns.Ratio_Negative(1) = 1;
        Par(43) = 0.0f, Par(44) = 0.0f, Par(45) = 0.09f;
        m.Phases.Npr(1, 1) = 5;
        ASSERT_TRUE(Enter_Reflection(Offer(1, 1, 2, 2), count));
        // U and V of this wavelength are zero, so the angle drops out and the root of 0.09
        // remains. Slot 41 is still 0.002 from above, and the exact 0.3 shows that it does not
        // enter here.
        EXPECT_NEAR(m.Reflections.REFS(2, 1, 1), 0.3, 1e-6);
    }
    // Time of flight, profile 9: Gaussian variance, Lorentzian width, rise and decay.
    {
        Job_Model& m = Start(1);
        m.Patterns.Npr(1) = 9;
        m.Phases.Npr(1, 1) = 9;
        m.Resolution.Sig2_i(1) = 4.0f, m.Resolution.Sig1_i(1) = 20.0f, m.Resolution.Sig0_i(1) = 1.0f;
        m.Resolution.Gam1_i(1) = 2.0f, m.Resolution.Gam2_i(1) = 0.5f, m.Resolution.Gam0_i(1) = 0.1f;
        m.Resolution.Alph0_i(1) = 0.1f, m.Resolution.Alph1_i(1) = 0.2f, m.Resolution.Beta0_i(1) = 0.03f;
        m.Resolution.Beta1_i(1) = 0.004f;
        Par(5) = 1.0f;  // Sig-0 of the phase
        Par(14) = 0.05f;
        Integer count = 0;
        ASSERT_TRUE(Enter_Reflection(Offer(1, 1, 2), count));
        // HALFG keeps the variance itself, not its root. The leading 2.0 is the instrument's
        // Sig0_i of 1 plus the phase's slot 5 of 1; at d = 2.164 the sum is about 183.3.
        const double sig2 = 2.0 + d * d * (4.0 * d * d + 20.0), gam = 2.0 * d + 0.5 * d * d + 0.1;
        EXPECT_NEAR(m.Reflections.HALFG(1, 1), sig2, 1e-5 * sig2);
        EXPECT_NEAR(m.Reflections.HALFL(1, 1), gam, 1e-5 * gam);
        // 0.15 is Alph0_i of 0.1 plus the phase's slot 14 of 0.05; the rise goes to column 5 and
        // the decay to column 6.
        EXPECT_NEAR(m.Reflections.REFS(1, 5, 1), 0.15 + 0.2 / d, 1e-6);
        EXPECT_NEAR(m.Reflections.REFS(1, 6, 1), 0.03 + 0.004 / std::pow(d, 4), 1e-6);
        // Profile 13 takes inverses; a zero decay has none and is stored as 0.
        m.Patterns.Npr(1) = 13;
        ASSERT_TRUE(Enter_Reflection(Offer(1, 1, 2), count));
        // Just the pattern's profile number was changed to 13, the phase's is still 9, so the
        // pattern's number selects this form. The rise is 1 / (0.15 + 0.36 * 2.164) = 1.077, and
        // Beta1_i has no part in the decay below.
        EXPECT_NEAR(m.Reflections.REFS(2, 5, 1), 1.0 / (0.15 + 0.2 * 1.8 * d), 1e-5);
        EXPECT_NEAR(m.Reflections.REFS(2, 6, 1), 1.0 / 0.03, 1e-3);
        m.Resolution.Beta0_i(1) = 0.0f;
        ASSERT_TRUE(Enter_Reflection(Offer(1, 1, 2), count));
        EXPECT_EQ(m.Reflections.REFS(3, 6, 1), 0.0f);
    }
    // Energy and Q: the widths in the pattern's variable.
    {
        Job_Model& m = Start(2);
        Par(3) = 1e-6f, Par(4) = 1e-4f, Par(5) = 0.01f;
        Integer count = 0;
        ASSERT_TRUE(Enter_Reflection(Offer(1, 1, 2), count));
        const double E = 5000.0 / d;
        // The polynomial in E is a variance here: at E = 2311 it is 0.01 + 0.231 + 5.340, and its
        // root 2.36 is stored.
        EXPECT_NEAR(m.Reflections.REFS(1, 1, 1), std::sqrt(0.01 + E * (1e-4 + E * 1e-6)), 1e-5);
        m.Patterns.Uni(1) = 3;
        ASSERT_TRUE(Enter_Reflection(Offer(1, 1, 2), count));
        const double x = 1.0 / d;
        // On the Q scale the polynomial in 1/d is the width, with no root taken, and 2 pi turns it
        // from 1/d into Q: about 0.0631. The same coefficients therefore mean different things
        // under the two abscissas.
        EXPECT_NEAR(m.Reflections.REFS(2, 1, 1), 2 * Pi * (0.01 + x * (1e-4 + 1e-6 * x)), 1e-6);
        // Column 3 is 1 although the offer has a multiplicity of 4, so the multiplicity is not
        // folded into this column.
        EXPECT_FLOAT_EQ(m.Reflections.REFS(2, 3, 1), 1.0f);  // no angle factor on the Q scale
    }
}

TEST(ReflectionEntry, LayerMultiplicityAndBroadening)
{
    Job_Model& m = Start(0);
    // Axis 3 ties the layer terms to l, and order 3 makes l divisible by 3 the special case.
    m.Phases.Layer_Axis(1) = 3;
    m.Phases.Layer_Order(1) = 3;
    Par(5) = 0.0025f;
    struct Case { int h, k, l; int mult; bool broadened; };
    // (0 0 6) has l divisible by 3 and gets the factor 3; (0 0 5) gets 1. Neither is broadened, as
    // h and k are both 0. (1 0 5) has an h and gets the extra width.
    const Case cases[] = {{0, 0, 6, 3, false}, {0, 0, 5, 1, false}, {1, 0, 5, 1, true}};
    Integer count = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(Enter_Reflection(Offer(c.h, c.k, c.l), count));
        EXPECT_NEAR(m.Reflections.REFS(count, 3, 1), c.mult * Lp_Of(count), 1e-5 * Lp_Of(count)) << c.l;
        const double x = 1.0 / D(c.h, c.k, c.l);
        const double cos_t = std::sqrt(1 - m.Reflections.REFS(count, 4, 1));
        // For (1 0 5), 5/36 over 1/d = 0.870 is 0.160; turned to degrees, times the wavelength 1.5
        // and over cos = 0.758, it gives about 36.2. It adds in quadrature to W, so the
        // unbroadened rows keep 0.05.
        const double sl = c.broadened ? c.l * (1.0 / 36) / x * (360 / Pi) * 1.5 / cos_t : 0.0;
        EXPECT_NEAR(m.Reflections.REFS(count, 1, 1), std::sqrt(0.0025 + sl * sl), 1e-5) << c.h << c.k << c.l;
    }
}

TEST(ReflectionEntry, StartValuesFromAReflectionFile)
{
    struct Case { Integer jbt, irf, sol; const char* what; };
    const Case cases[] = {{2, 2, 0, "F of a profile-matching phase"}, {-3, 2, 0, "F squared"},
                          {3, 2, 0, "F without scale"},               {0, 3, 0, "A and B"},
                          {0, 1, 1, "phase angle"},                   {0, 2, 0, "F of a structure phase"},
                          {2, 1, 0, "from the observed counts"}};
    for (const Case& c : cases) {
        Job_Model& m = Start(0);
        m.Phases.Jbt(1) = c.jbt;
        m.Phases.Irf(1, 1) = c.irf;
        m.Phases.Sol(1) = c.sol;
        Par(1) = 0.5f;  // scale
        // W of 0.04 makes the width 0.2 degrees, the 0.2 in the expected value from the observed
        // counts.
        Par(5) = 0.04f;
        // Observed points every 0.1 degree from 10: 100 counts above a background of 20.
        m.Patterns.NPTS(1) = 50;
        m.Patterns.Constant_Step(1) = 1;
        m.Patterns.Thmin(1) = 10.0f;
        m.Patterns.Step(1) = 0.1f;
        // The points run from 10.0 to 14.9 degrees, so the reflection at 14.36 lies inside the
        // pattern and has counts to start from.
        for (Integer i = 1; i <= 50; ++i) {
            m.Points.TXV(i, 1) = 10.0f + 0.1f * (i - 1);
            m.Points.Y(i, 1) = 120.0f;
            m.Points.BK(i, 1) = 20.0f;
        }
        Reflection_Offer o = Offer(0, 0, 1);  // 2theta 14.4 degrees at 1.5 A
        o.F = 7.0f;
        o.A = 3.0f;
        o.B = -2.0f;
        o.phase_angle = 45.0f;
        o.density = 2.0f;
        Integer count = 0;
        ASSERT_TRUE(Enter_Reflection(o, count));
        const Pattern_Reflections& r = m.Reflections;
        const double lp = Lp_Of(1), corr = r.CORR(1, 1), mult = 4;
        if (c.jbt == 2 && c.irf == 2) {
            // F is taken as an intensity with multiplicity, factor, scale and correction still in
            // it, and all four are divided out.
            EXPECT_NEAR(r.FF(1, 1), 7.0 / (mult * lp * 0.5 * corr), 1e-5) << c.what;
        }
        if (c.jbt == -3) {
            // Here the value is squared, 7 * 7, and neither the scale nor the correction comes in.
            EXPECT_FLOAT_EQ(r.FF(1, 1), 49.0f) << c.what;
        }
        if (c.jbt == 3) {
            // As for Jbt 2, but the scale of 0.5 is left out of the divisor.
            EXPECT_NEAR(r.FF(1, 1), 7.0 / (mult * lp * corr), 1e-5) << c.what;
        }
        if (c.irf == 3) {
            EXPECT_FLOAT_EQ(r.ASFA(1, 1), 3.0f);
            EXPECT_FLOAT_EQ(r.BSFA(1, 1), -2.0f);
        }
        if (c.sol == 1) {
            EXPECT_FLOAT_EQ(r.FHASEN(1, 1), 45.0f) << c.what;
        }
        if (c.jbt == 0 && c.irf == 2) {
            // A structure phase carries F in column 3, multiplied into the factor, without the
            // multiplicity of 4. FF stays 0, as the last check of the loop shows.
            EXPECT_NEAR(r.REFS(1, 3, 1), lp * 7.0, 1e-5 * lp) << c.what;
        }
        if (c.jbt == 2 && c.irf == 1) {
            const double sin2 = r.REFS(1, 4, 1);
            // The divisor is held at 1 from below: with sin² = 0.0156 the product is 0.031, so 1
            // is used. The net 100 counts times the width 0.2 give 20, and over 4 * lp * 0.5 that
            // leaves 10 / lp.
            const double density = std::max(1.0, 2.0 * std::sqrt(1 - sin2) * sin2);
            EXPECT_NEAR(r.FF(1, 1), 100.0 * 0.2 / density / (mult * lp * 0.5), 1e-4) << c.what;
        }
        if (c.jbt != 2 && c.jbt != 3 && c.jbt != -3) {
            EXPECT_EQ(r.FF(1, 1), 0.0f) << c.what;
        }
    }
}
