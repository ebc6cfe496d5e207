// Flipping ratios: the one-atom ferromagnet against its closed form, the extinction factors and
// every derivative of R against central differences, and the stored values and edge cases.
#include "refinement/engine/reflections/flipping_structure_factors.h"

#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/engine_phases.h"
#include "halvane/base/program.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/reflections/flipping_ratios.h"
#include "refinement/engine/reflections/integrated_slots.h"
#include "refinement/engine/reflections/integrated_structure_factors.h"

namespace {

using namespace bremtok::engine;
using V3 = std::array<Real, 3>;

// Also the MaxPARAM the arrays are allocated with, so no parameter number a test hands out may
// exceed it. The largest use is the derivative test with extinction model 4: 9 atom parameters and
// 7 phase slots, numbers 1 to 16.
constexpr Integer NP = 40;  // refined parameters of the test jobs

// One flipping-ratio phase in one pattern: cell, operators of P-1 (Cen 2) or P1 (Cen 1),
// reflection slot 1 with q2 and scale code 1, scale 1.
Job_Model& Flipping_Job(Integer cen, Integer ext_model)
{
    Job_Model& m = New_Job_Model();
    // The limits and counts are set before Allocate_Job_Arrays, and array elements are written
    // only after it. A test that needs a higher slot, point or parameter number has to raise the
    // limit here.
    m.Dimensions.MaxREFLX = 4;
    m.Dimensions.MaxPOINT = 10;
    m.Dimensions.MaxPARAM = NP;
    m.Dimensions.MaxOVERL = 4;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    Allocate_Job_Arrays();
    // Beta is 97, so the metric has a non-zero a-c cross term and the relative sign of h and l
    // changes s2.
    bremtok_test::Set_Phase_Cell(m, 1, {4.1f, 5.2f, 6.3f, 90, 97, 90});
    m.Phases.Nsym(1) = 1;
    m.Phases.Sym_Rot_Index(1, 1) = 1;
    m.Phases.Cen(1) = cen;
    m.Phase_Params.Ext_Model(1) = ext_model;
    m.Phase_Params.Phase_Par(1, 1, 1) = 1.0f;
    m.Reflections.ICOD(1, 1) = 1;
    m.Reflections.GAM(1, 1) = 0.7f;
    // The two polarisations differ, so a routine that swapped the spin-up and spin-down values
    // would miss the closed form.
    m.Xtal.Polarp = 0.95f;
    m.Xtal.Polarm = 0.9f;
    m.Xtal.Phase_Lambda(1, 1) = 0.84f;
    m.Scattering.Scatt_Real(1, 1) = 0.954f;  // the nuclear species of every atom
    m.Scattering.Scatt_Imag(1, 1) = 0.01f;
    // Magnetic species 2: a <j0> fit.
    const float j0[7] = {0.3972f, 13.2442f, 0.6295f, 4.9034f, -0.0314f, 0.3496f, 0.0044f};
    // Coefficients 1 to 6 are three pairs of amplitude and exponent and coefficient 7 is a
    // constant, the order in which the closed-form test writes out its own j0.
    for (int i = 0; i < 7; ++i) m.Scattering.Form_Coeff(i + 1, 2, 1) = j0[i];
    m.Scattering.Form_Coeff(8, 2, 1) = 1.0f, m.Scattering.Form_Coeff(9, 2, 1) = 8.0f;  // a <j2>
    return m;
}

// Atom row a: type, position, Biso, Occ, N_t 4, nuclear species -1, magnetic species -2.
void Add_Atom(Job_Model& m, Integer a, const std::string& typ, const std::array<float, 5>& p)
{
    bremtok_test::Set_Atom(m, a, {"Fe" + std::to_string(a), typ, p, {}}, 4);
    // Negative numbers are the setting for the orbital atoms of these tests. Single tests
    // overwrite the nuclear one afterwards: 1 makes the atom an ordinary scatterer, 0 makes it
    // scatter neither way.
    m.Scattering.Atom_Species(a, 1) = -1;
    m.Scattering.Atom_Mag_Species(a, 1) = -2;
    // The atom count grows to the highest row added, so rows can come in any order, but a skipped
    // row would still be counted as an atom.
    m.Phases.Nat(1) = std::max(m.Phases.Nat(1), a);
}

// Runs the flipping routine for slot r and returns R, with s2 taken from h and the phase cell.
// Console output is discarded, so tests that look for a message call the routine directly. The
// call also leaves its structure factors in the slot and adds to DERIV, which tests clear before
// they read derivatives.
Real Ratio(Job_Model& m, const V3& h, Integer r = 1)
{
    Real R = 0.0f;
    bremtok_test::Console_Capture quiet;
    Structure_Factors_Flipping(1, r, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h,
                               bremtok_test::S2_Of(m, 1, h), R);
    return R;
}

TEST(FlippingRatios, OneAtomFerromagnetFollowsTheClosedForm)
{
    for (Integer cen : {1, 2}) {
        Job_Model& m = Flipping_Job(cen, 0);
        Add_Atom(m, 1, "MPOL", {0, 0, 0, 0.3f, 1.0f});
        m.Atoms.Atom_Par(1, 19) = 2.2f;  // W0: the moment
        m.Patterns.Fou(1) = 1;
        // A mark at point 7 of the background column. It has to survive the Ratio calls, which is
        // tested for each reflection below.
        m.Points.BK(10 - 4 + 1, 1) = -7.0f;
        for (V3 h : {V3{1, 0, 0}, V3{1, 1, 2}, V3{0, 3, -1}}) {
            const Real s2 = bremtok_test::S2_Of(m, 1, h);
            Real fm = 0, fi = 0;
            const Real j0 = 0.3972f * std::exp(-13.2442f * s2) + 0.6295f * std::exp(-4.9034f * s2) -
                            0.0314f * std::exp(-0.3496f * s2) + 0.0044f;
            // The temperature factor DW multiplies FN and FM alike and cancels in g. Near s2 = 0,
            // j0 is 0.9997 and fm about 0.593, which gives g of about 0.62.
            fm = 0.269542f * 2.2f * j0;
            const Real DW = std::exp(-0.3f * s2);
            const Real FN = 0.954f * DW, FM = fm * DW, g = FM / FN, q2 = 0.7f;
            const Real R = Ratio(m, h);
            // The imaginary b'' adds |b''|^2 to both channels.
            const Real FN2 = (0.954f * 0.954f + 0.01f * 0.01f) * DW * DW;
            // b'' is a quarter turn out of phase with the real FM, so it enters FN2 but not the
            // interference term, which keeps the plain FN. Spin up uses 0.95 and spin down 0.9.
            EXPECT_NEAR(R, (FN2 + q2 * FM * FM + 2 * 0.95f * q2 * FN * FM) / (FN2 + q2 * FM * FM - 2 * 0.9f * q2 * FN * FM), 1e-5);
            m.Scattering.Scatt_Imag(1, 1) = 0.0f;
            for (Real P : {1.0f, 0.8f}) {
                m.Xtal.Polarp = m.Xtal.Polarm = P;
                EXPECT_NEAR(Ratio(m, h), (1 + 2 * P * q2 * g + q2 * g * g) / (1 - 2 * P * q2 * g + q2 * g * g), 2e-5);
            }
            // Restored for the next reflection, whose first comparison has b'' = 0.01 and the
            // polarisations 0.95 and 0.9 written into its formula.
            m.Scattering.Scatt_Imag(1, 1) = 0.01f, m.Xtal.Polarp = 0.95f, m.Xtal.Polarm = 0.9f;
            // The slot keeps its sums multiplied by Cen: with Cen 2, GGI holds 2 FN and ASFA 2 FM.
            // R and Magnetic_F2 carry no such factor, so their expected values are the same for
            // both settings.
            const Real c = static_cast<Real>(cen);
            EXPECT_NEAR(m.Reflections.GGI(1, 1), c * FN, 1e-6);
            EXPECT_NEAR(m.Reflections.ASFA(1, 1), c * FM, 1e-6);
            EXPECT_NEAR(Magnetic_F2(1, 1), FM * FM, 1e-7);
            EXPECT_EQ(m.Points.BK(10 - 4 + 1, 1), -7.0f) << "the background column is not the magnetic part's store";
            EXPECT_EQ(m.Reflections.FHASEN(1, 1), 0.0f);
            (void)fi;
        }
        // q2 = 0: R = 1 whatever FM; no magnetic atom: R = 1 exactly.
        m.Reflections.GAM(1, 1) = 0.0f;
        EXPECT_EQ(Ratio(m, {1, 0, 0}), 1.0f);
    }
    {
        // An orbital atom whose species number is 0 scatters neither way.
        Job_Model& j = Flipping_Job(1, 0);
        Add_Atom(j, 1, "MPOL", {0.1f, 0.2f, 0.3f, 0.3f, 1.0f});
        j.Atoms.Atom_Par(1, 19) = 2.2f;
        // Reference from the first atom alone. Atom 2 with species 0 must reproduce it exactly,
        // and the last comparison, with species -1, shows that the same atom does change R once it
        // scatters.
        const Real alone = Ratio(j, {1, 1, 2});
        Add_Atom(j, 2, "DIPO", {0.4f, 0.1f, 0.7f, 0.5f, 0.8f});
        // Add_Atom has just set -1 here and raised the atom count to 2. The magnetic species stays
        // -2, so the zero nuclear number by itself has to silence the atom.
        j.Scattering.Atom_Species(2, 1) = 0;
        const float dipo[7] = {1.2f, 0.6f, 0.5f, 40.0f, 0.7f, -75.0f, 3.0f};
        for (int i = 0; i < 7; ++i) j.Atoms.Atom_Par(2, 19 + i) = dipo[i];
        j.Atoms.Spc(2) = 1;
        j.Atoms.Local_Frames(1).Exponents = {0, -2, 0, 0, 0, 0};
        EXPECT_EQ(Ratio(j, {1, 1, 2}), alone);
        j.Scattering.Atom_Species(2, 1) = -1;
        EXPECT_NE(Ratio(j, {1, 1, 2}), alone);
    }
    // Without a magnetic part both spin channels have the same intensity, so R must be exactly 1
    // even though an extinction model is selected.
    Job_Model& m = Flipping_Job(2, 3);
    Add_Atom(m, 1, "FE", {0, 0, 0, 0.3f, 1.0f});
    m.Scattering.Atom_Species(1, 1) = 1;  // ordinary scattering: nuclear only
    EXPECT_EQ(Ratio(m, {1, 1, 0}), 1.0f);
}

// Flipping_Extinction gives the factors yp, ym and ysf, their derivatives by the extinction
// parameters in Dp, Dm and Dsf, and those by the magnetic structure factor in DF. The references
// are differences of the same function, so this tests that derivatives and factors agree; the
// factors themselves are only required to have yp below 1 and yp different from ym.
TEST(FlippingRatios, ExtinctionFactorsAndTheirDerivatives)
{
    const V3 h{1, 2, -1};
    for (Integer model : {1, 2, 3, 4}) {
        Job_Model& m = Flipping_Job(1, model);
        m.Reflections.REFS(1, 1, 1) = 1.3f, m.Reflections.REFS(1, 2, 1) = 0.4f, m.Reflections.REFS(1, 3, 1) = 0.1f;
        const std::array<Real, 6> ext{0.08f, 0.6f, 0.05f, 0.03f, 0.02f, 0.04f};
        for (int k = 0; k < 6; ++k) {
            // The condition covers models 2 and 3 together: they take 0.5 as the first parameter
            // and 0.8 as the second. Models 1 and 4 take the values of ext, of which model 1 uses
            // the first and model 4 all six.
            m.Phase_Params.Phase_Par(1, 13 + k, 1) = model == 2 || model == 3 ? (k == 0 ? 0.5f : 0.8f) : ext[k];
            m.Phase_Params.Phase_Par_Number(1, 13 + k, 1) = 1 + k;
        }
        const Real s2 = bremtok_test::S2_Of(m, 1, h);
        // FN and FM are complex and not in phase, so both components of FM matter. Their
        // interference, 3.0 * 1.1 + 0.4 * (-0.6) = 3.06, is not zero; if it were, the two channels
        // would be equally strong and yp could equal ym.
        const Real FNr = 3.0f, FNi = 0.4f, FMr = 1.1f, FMi = -0.6f;
        Flipping_Extinction_Terms e;
        Flipping_Extinction(1, 1, 1, h, s2, FNr, FNi, FMr, FMi, e);
        EXPECT_LT(e.yp, 1.0f) << model;
        EXPECT_NE(e.yp, e.ym) << model;
        const int nk = model == 4 ? 6 : model == 1 ? 1 : 2;
        for (int k = 0; k < nk; ++k) {
            // v refers to the parameter inside the job, so the calls below see each shift, and it
            // must be put back before the next k. All values here are below 1, so d is 0.001: for
            // 0.08 the factors are taken at 0.081 and 0.079 and divided by 0.002.
            Real& v = m.Phase_Params.Phase_Par(1, 13 + k, 1);
            const Real v0 = v, d = 1e-3f * std::max(1.0f, std::fabs(v0));
            Flipping_Extinction_Terms a, b;
            v = v0 + d;
            Flipping_Extinction(1, 1, 1, h, s2, FNr, FNi, FMr, FMi, a);
            v = v0 - d;
            Flipping_Extinction(1, 1, 1, h, s2, FNr, FNi, FMr, FMi, b);
            v = v0;
            // The tolerance is absolute for small derivatives and relative for large ones: 0.002
            // at 0, 0.022 at 10.
            EXPECT_NEAR(e.Dp[k], (a.yp - b.yp) / (2 * d), 2e-3 * (1 + std::fabs(e.Dp[k]))) << model << " Ext" << k + 1;
            EXPECT_NEAR(e.Dm[k], (a.ym - b.ym) / (2 * d), 2e-3 * (1 + std::fabs(e.Dm[k]))) << model << " Ext" << k + 1;
            EXPECT_NEAR(e.Dsf[k], (a.ysf - b.ysf) / (2 * d), 2e-3 * (1 + std::fabs(e.Dsf[k]))) << model << " Ext" << k + 1;
        }
        // DF is compared for models 1 and 4 only, so a change to DF in models 2 or 3 would not
        // show up here.
        if (model == 1 || model == 4) {
            const Real d = 1e-3f;
            Flipping_Extinction_Terms a, b, c, g;
            Flipping_Extinction(1, 1, 1, h, s2, FNr, FNi, FMr + d, FMi, a);
            Flipping_Extinction(1, 1, 1, h, s2, FNr, FNi, FMr - d, FMi, b);
            Flipping_Extinction(1, 1, 1, h, s2, FNr, FNi, FMr, FMi + d, c);
            Flipping_Extinction(1, 1, 1, h, s2, FNr, FNi, FMr, FMi - d, g);
            // DF holds pairs, the derivative by the real and then by the imaginary part of FM, for
            // yp, ym and ysf in turn. Calls a and b shift the real part, c and g the imaginary
            // part.
            const Real want[6] = {(a.yp - b.yp) / (2 * d), (c.yp - g.yp) / (2 * d), (a.ym - b.ym) / (2 * d),
                                  (c.ym - g.ym) / (2 * d), (a.ysf - b.ysf) / (2 * d), (c.ysf - g.ysf) / (2 * d)};
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(e.DF[i], want[i], 2e-3 * (1 + std::fabs(want[i]))) << model << " DF" << i;
        }
        // hkl 0 0 0 and |ipow| >= 2: no extinction.
        Flipping_Extinction(1, 1, 1, {0, 0, 0}, s2, FNr, FNi, FMr, FMi, e);
        EXPECT_EQ(e.yp, 1.0f);
        m.Xtal.Phase_ipow(1, 1) = 2;
        Flipping_Extinction(1, 1, 1, h, s2, FNr, FNi, FMr, FMi, e);
        EXPECT_EQ(e.ym, 1.0f);
        // e is reused from the calls above, so zeros here also show that derivatives of an earlier
        // reflection do not stay behind when extinction is skipped.
        for (Real d : e.Dp) EXPECT_EQ(d, 0.0f);
    }
}

// dR/dp by central differences over the refined parameters of the job.
void Check_Derivatives(Job_Model& m, const V3& h, const std::vector<std::pair<Integer, Integer>>& atom_slots,
                       const std::vector<Integer>& phase_slots, const std::string& what)
{
    m.Flags.N_Refined_Params = NP;
    m.Refined.DERIV.fill(0.0f);
    Ratio(m, h);
    std::vector<Real> deriv(NP + 1);
    for (Integer p = 1; p <= NP; ++p) deriv[static_cast<std::size_t>(p)] = m.Refined.DERIV(p);
    // Shifts one job parameter both ways and compares the slope of R with the stored derivative.
    // The step follows the size of the value: 0.004 for 2.0, 0.15 for -75. A negative code means
    // that DERIV holds the derivative with its sign reversed, so the slope is reversed too. The
    // Ratio calls made here go on adding to DERIV, which is harmless because deriv is a copy taken
    // before.
    auto check = [&](Real& v, Integer n, Real code, const std::string& name) {
        const Real v0 = v, d = 2e-3f * std::max(1.0f, std::fabs(v0));
        v = v0 + d;
        const Real a = Ratio(m, h);
        v = v0 - d;
        const Real b = Ratio(m, h);
        v = v0;
        const Real want = (code < 0 ? -1.0f : 1.0f) * (a - b) / (2 * d);
        EXPECT_NEAR(deriv[static_cast<std::size_t>(n)], want, 3e-3 * (1 + std::fabs(want))) << what << " " << name;
    };
    Integer n = 0;
    // Numbers run from 1 in list order and the codes alternate: the first slot gets number 1 and
    // code +1, the second number 2 and code -1, so both signs are exercised.
    for (auto [a, k] : atom_slots) {
        m.Atoms.Atom_Par_Number(a, k) = ++n;
        m.Atoms.Atom_Code(a, k) = n % 2 == 0 ? -1.0f : 1.0f;
    }
    for (Integer k : phase_slots) m.Phase_Params.Phase_Par_Number(1, k, 1) = ++n;
    // Cleared after the numbers are assigned, so that the copy below holds the contribution of
    // exactly one call.
    m.Refined.DERIV.fill(0.0f);
    Ratio(m, h);
    for (Integer p = 1; p <= NP; ++p) deriv[static_cast<std::size_t>(p)] = m.Refined.DERIV(p);
    int nonzero = 0;
    for (Integer p = 1; p <= NP; ++p) nonzero += deriv[static_cast<std::size_t>(p)] != 0.0f;
    // Guards against a comparison of zeros with zeros. One derivative may vanish: with 9 atom and
    // 7 phase slots at least 15 must be non-zero.
    EXPECT_GE(nonzero, static_cast<int>(atom_slots.size() + phase_slots.size()) - 1) << what;
    // The lists are walked again in the order used for numbering, so each parameter meets its own
    // number.
    n = 0;
    for (auto [a, k] : atom_slots) {
        ++n;
        check(m.Atoms.Atom_Par(a, k), n, m.Atoms.Atom_Code(a, k), "atom " + std::to_string(a) + " P" + std::to_string(k));
    }
    for (Integer k : phase_slots) check(m.Phase_Params.Phase_Par(1, k, 1), ++n, 1.0f, "slot " + std::to_string(k));
}

// Two atoms away from the origin in P1 give complex structure factors with no symmetry to cancel
// terms. The derivatives are those of the whole path from atom and phase parameters to R, without
// extinction and with models 1 and 4.
TEST(FlippingRatios, DerivativesOfTheRatioEqualCentralDifferences)
{
    for (Integer model : {0, 1, 4}) {
        Job_Model& m = Flipping_Job(1, model);
        m.Reflections.REFS(1, 1, 1) = 1.3f, m.Reflections.REFS(1, 2, 1) = 0.4f, m.Reflections.REFS(1, 3, 1) = 0.1f;
        for (int k = 0; k < 6; ++k) m.Phase_Params.Phase_Par(1, 13 + k, 1) = 0.02f * (k + 1);
        // A scale other than 1, since a missing or extra factor of the scale in a derivative would
        // go unseen at 1.
        m.Phase_Params.Phase_Par(1, 1, 1) = 1.7f;
        Add_Atom(m, 1, "MPOL", {0.1f, 0.2f, 0.3f, 0.3f, 1.0f});
        m.Atoms.Atom_Par(1, 19) = 2.0f, m.Atoms.Atom_Par(1, 20) = 0.5f;
        // A p orbital with a Slater radial function, its frame tilted.
        Add_Atom(m, 2, "DIPO", {0.4f, 0.1f, 0.7f, 0.5f, 0.8f});
        m.Atoms.Spc(2) = 1;
        m.Atoms.Local_Frames(1).Exponents = {0, -2, 0, 0, 0, 0};
        // The rows must stay orthonormal for this to be a rotation: 0.8 and 0.6 give 0.64 + 0.36 =
        // 1.
        m.Atoms.Local_Frames(1).Local_Rotation = {{{0.8f, 0.6f, 0}, {-0.6f, 0.8f, 0}, {0, 0, 1}}};
        const float dipo[7] = {1.2f, 0.6f, 0.5f, 40.0f, 0.7f, -75.0f, 3.0f};
        for (int i = 0; i < 7; ++i) m.Atoms.Atom_Par(2, 19 + i) = dipo[i];
        std::vector<std::pair<Integer, Integer>> slots{{1, 19}, {1, 20}};
        for (Integer k = 19; k <= 25; ++k) slots.push_back({2, k});
        std::vector<Integer> phase{1};
        // Only the extinction slots that the model uses are numbered: slot 13 for model 1, slots
        // 13 to 18 for model 4. Slot 1, the scale, is in every list.
        if (model == 1) phase.push_back(13);
        if (model == 4) phase.insert(phase.end(), {13, 14, 15, 16, 17, 18});
        Check_Derivatives(m, {1, 2, -1}, slots, phase, "model " + std::to_string(model));
    }
}

// The steps share one job and build on each other, so their order matters. Nuclear_SF_Flag stays 1
// to the end, which is why clearing REFS column 5 later is enough to remove the nuclear part.
TEST(FlippingRatios, GivenNuclearFactorsScaleCodesAndEmptyChannels)
{
    Job_Model& m = Flipping_Job(1, 0);
    Add_Atom(m, 1, "MPOL", {0, 0, 0, 0, 1.0f});
    m.Atoms.Atom_Par(1, 19) = 1.0f;
    m.Atoms.Atom_Par_Number(1, 19) = 1;
    m.Flags.N_Refined_Params = NP;
    // The nuclear structure factor from the file: the atoms' nuclear scattering ignored.
    m.Xtal.Nuclear_SF_Flag = 1;
    // The atom sits at the origin with no temperature factor and would itself give 0.954, so the
    // 2.0 found in GGI can only come from this column.
    m.Reflections.REFS(1, 5, 1) = 2.0f, m.Reflections.REFS(1, 6, 1) = 0.0f;
    Ratio(m, {1, 0, 0});
    EXPECT_EQ(m.Reflections.GGI(1, 1), 2.0f);
    // A scale code beyond 6: the warning, no magnetic part.
    m.Reflections.ICOD(1, 1) = 7;
    {
        // Called directly because Ratio would swallow the warning. Without a magnetic part both
        // channels hold the same nuclear intensity, hence R = 1.
        Real R = 0;
        bremtok_test::Console_Capture out;
        Structure_Factors_Flipping(1, 1, 1, 1, 1, 0, 1, {1, 0, 0}, 0.01f, R);
        EXPECT_EQ(R, 1.0f);
        EXPECT_NE(out.text().find("Warning!!, Integer identifying scale factor larger than 6. A zero is assumed."),
                  std::string::npos);
    }
    // No scattering at all: R = 1, the message, nothing added to DERIV.
    m.Reflections.ICOD(1, 1) = 1;
    // The scale code is valid again, so the empty channels come from the zero nuclear factor and
    // the zero moment. The moment still has parameter number 1, and a derivative formed from the
    // zero intensities would land in DERIV(1).
    m.Reflections.REFS(1, 5, 1) = 0.0f;
    m.Atoms.Atom_Par(1, 19) = 0.0f;
    m.Refined.DERIV.fill(0.0f);
    {
        Real R = 0;
        bremtok_test::Console_Capture out;
        Structure_Factors_Flipping(1, 1, 1, 1, 1, 0, 1, {1, 0, 0}, 0.01f, R);
        EXPECT_EQ(R, 1.0f);
        EXPECT_NE(out.text().find("zero intensity with spin down"), std::string::npos);
    }
    for (Integer p = 1; p <= NP; ++p) EXPECT_EQ(m.Refined.DERIV(p), 0.0f);
    // The searches (|Cry| >= 2) add no derivatives.
    m.Atoms.Atom_Par(1, 19) = 1.0f, m.Reflections.REFS(1, 5, 1) = 2.0f;
    // Nuclear factor and moment are non-zero again and the moment is still numbered, so an
    // ordinary run would have a derivative to add. DERIV is still all zero from the step before.
    m.Flags.Cry = -2;
    Ratio(m, {1, 0, 0});
    for (Integer p = 1; p <= NP; ++p) EXPECT_EQ(m.Refined.DERIV(p), 0.0f);
}

// A Jbt 10 phase with flipping-ratio data: the single-crystal F^2 routine gives the flipping
// ratio itself and keeps |FM'|^2 as the magnetic part of the slot.
TEST(FlippingRatios, SingleCrystalRoutineGivesTheRatio)
{
    for (Integer cen : {1, 2}) {
        Job_Model& m = Flipping_Job(cen, 0);
        Add_Atom(m, 1, "MPOL", {0, 0, 0, 0.3f, 1.0f});
        m.Atoms.Atom_Par(1, 19) = 2.2f;
        m.Phases.Jbt(1) = 10;
        m.Xtal.Phase_itypd(1, 1) = 2;
        const V3 h{1, 1, 2};
        // The reference is calculated first. Xtal_Reflection_F2 then works on the same slot, and
        // the values read after it must give the same magnetic part. Equality is exact because R
        // is passed through, not recalculated by another formula.
        const Real R = Ratio(m, h);
        bremtok_test::Console_Capture quiet;
        const Real F2 = Xtal_Reflection_F2(1, 1, 1, Integrated_Phase(1), {1, 1, 2}, h, bremtok_test::S2_Of(m, 1, h));
        EXPECT_EQ(F2, R);
        EXPECT_GT(R, 1.0f);
        // ASFA and BSFA carry the factor Cen and Magnetic_F2 does not. Undivided, the sum of
        // squares would be four times too large for Cen 2.
        const Real c = static_cast<Real>(cen), A = m.Reflections.ASFA(1, 1) / c, B = m.Reflections.BSFA(1, 1) / c;
        EXPECT_NEAR(Magnetic_F2(1, 1), A * A + B * B, 1e-7);
        EXPECT_GT(Magnetic_F2(1, 1), 0.0f);
    }
}

// The simulation of a flipping-ratio block: observations in slots 4 (lambda/2 set 1) and 3
// (none) of the ferromagnet; the one partner lies in slot 1, below the block and slot 2.
struct Half_Lambda_Case {
    // h1 is the observation with a lambda/2 partner and h2 the one without. Job and test both read
    // these defaults, so the expected indices follow a change made here.
    V3 h1{1, 1, 2}, h2{0, 2, 1};
};

Job_Model& Simulation_Job(Real fraction)
{
    Job_Model& m = Flipping_Job(2, 0);
    Add_Atom(m, 1, "MPOL", {0, 0, 0, 0.3f, 1.0f});
    m.Atoms.Atom_Par(1, 19) = 2.2f;
    m.Phases.Jbt(1) = 10;
    // The block starts at slot 4 and its two observations run downwards, to slot 3.
    m.Phases.Irf(1, 1) = 4;
    m.Xtal.Phase_itypd(1, 1) = 2;
    m.Reflections.Nref_Xtal(1, 1) = 2;
    const auto& G = m.Phases.Phase_Cell(1).GR;
    // Off-diagonal elements are doubled so that the quadratic form is a plain sum over slots 6 to
    // 11: h^2, k^2, l^2, kl, hl, hk. They come from the phase cell that Flipping_Job has set, so
    // the simulation and Ratio describe the same lattice.
    const std::array<Real, 6> metric{G[0][0], G[1][1], G[2][2], 2 * G[1][2], 2 * G[0][2], 2 * G[0][1]};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Phase_Par(1, 6 + i, 1) = metric[static_cast<std::size_t>(i)];
    // The scale for code 2, which the observation in slot 3 uses. It differs from the 1.0 of code
    // 1, so a calculation with the wrong code gives another ratio.
    m.Phase_Params.Phase_Par(1, 2, 1) = 0.8f;
    m.Phase_Params.Phase_Par(1, 35, 1) = fraction;
    const Half_Lambda_Case c;
    // Fills one observation: packed indices, scale code, number of the lambda/2 set (0 for none),
    // q2 and the observed ratio with its sigma.
    auto put = [&](Integer r, const V3& h, Integer cod, Integer iww, Real q2, Real fobs) {
        Irefs_Fields f;
        f.h = static_cast<Integer>(h[0]), f.k = static_cast<Integer>(h[1]), f.l = static_cast<Integer>(h[2]);
        Pack_Irefs(f, m.Reflections.IREFS(r, 1));
        m.Reflections.ICOD(r, 1) = cod;
        m.Points.IWW(r, 1) = iww;
        m.Reflections.GAM(r, 1) = q2;
        m.Reflections.FOBS(r, 1) = fobs;
        m.Reflections.SIGM(r, 1) = 0.01f;
    };
    put(4, c.h1, 1, 1, 0.7f, 1.3f);
    put(3, c.h2, 2, 0, 0.4f, 1.1f);
    for (Integer r : {1, 2}) {
        m.Reflections.FF(r, 1) = m.Reflections.CORR(r, 1) = -5.0f;  // untouched marks
        m.Reflections.GAM(r, 1) = 0.0f;
        m.Reflections.ICOD(r, 1) = 0;
    }
    return m;
}

// The simulation of flipping ratios computes the lambda/2 partner of every observation with a
// partner set: the doubled reflection's ratio at the observation's q2 and magnetic scale,
// CORR 1 without extinction; the partner enters neither sum of the scale estimate. Without the
// lambda/2 model no partner slot is touched; with nuclear structure factors read there is none
// to give the partner, and the run stops.
TEST(FlippingRatios, SimulationCalculatesTheHalfLambdaPartners)
{
    const Half_Lambda_Case c;
    const V3 doubled{2 * c.h1[0], 2 * c.h1[1], 2 * c.h1[2]};
    Job_Model& m = Simulation_Job(0.05f);
    // The references, from the flipping routine at slot 2 with the partner's q2 and code.
    m.Reflections.GAM(2, 1) = 0.7f, m.Reflections.ICOD(2, 1) = 1;
    const Real R2 = Ratio(m, doubled, 2);
    m.Reflections.ICOD(2, 1) = 2, m.Reflections.GAM(2, 1) = 0.4f;
    const Real R_3 = Ratio(m, c.h2, 2);
    m.Reflections.ICOD(2, 1) = 1, m.Reflections.GAM(2, 1) = 0.7f;
    const Real R_4 = Ratio(m, c.h1, 2);
    // Slot 2 served for the three references, so it is marked again before the simulation. The
    // mark must still be there afterwards.
    m.Reflections.FF(2, 1) = m.Reflections.CORR(2, 1) = -5.0f;
    EXPECT_NE(R2, 1.0f);
    // The partner's ratio has to differ from 1 and from that of its own observation, or the test
    // of slot 1 could not tell a calculated partner from a default or a copy.
    EXPECT_NE(R2, R_4);

    Table<Real, 1> ratio{NPHT};
    {
        bremtok_test::Console_Capture quiet;
        Simulate_Flipping_Ratios(1, ratio);
    }
    EXPECT_FLOAT_EQ(m.Reflections.FF(4, 1), R_4);
    EXPECT_FLOAT_EQ(m.Reflections.FF(3, 1), R_3);
    EXPECT_FLOAT_EQ(m.Reflections.FF(1, 1), R2);
    EXPECT_EQ(m.Reflections.CORR(1, 1), 1.0f);
    EXPECT_EQ(m.Reflections.GAM(1, 1), 0.7f);
    EXPECT_EQ(m.Reflections.ICOD(1, 1), 1);
    EXPECT_EQ(m.Points.IWW(1, 1), 1);
    EXPECT_EQ(m.Reflections.IHKL(1, 1), 0);
    const Irefs_Fields f = Unpack_Irefs(m.Reflections.IREFS(1, 1));
    // The partner of 1 1 2 is stored under the doubled indices 2 2 4.
    EXPECT_EQ((std::array<Integer, 3>{f.h, f.k, f.l}), (std::array<Integer, 3>{2, 2, 4}));
    EXPECT_EQ(m.Reflections.FF(2, 1), -5.0f) << "one partner only";
    // The estimate is the sum of the observed over the sum of the calculated ratios, 2.4 / (R_4 +
    // R_3). The sigmas do not weight it.
    EXPECT_FLOAT_EQ(ratio(1), (1.3f + 1.1f) / (R_4 + R_3));

    // First pass: fraction 0 and nuclear factors from the atoms, so the run finishes and slot 1
    // keeps its marks. Second pass: fraction 0.05 with nuclear factors given, so the run stops.
    // Each pass builds its own job.
    for (const bool given : {false, true}) {
        Job_Model& j = Simulation_Job(given ? 0.05f : 0.0f);
        j.Xtal.Nuclear_SF_Flag = given ? 1 : 0;
        bremtok_test::Console_Capture quiet;
        if (given) {
            EXPECT_THROW(Simulate_Flipping_Ratios(1, ratio), halvane::program::Program_Stop);
            EXPECT_NE(quiet.text().find("lambda/2 partners of flipping ratios"), std::string::npos) << quiet.text();
            continue;
        }
        Simulate_Flipping_Ratios(1, ratio);
        EXPECT_EQ(j.Reflections.FF(1, 1), -5.0f);
        EXPECT_EQ(j.Reflections.CORR(1, 1), -5.0f);
        // Simulation_Job packs indices into slots 4 and 3 only, so zero here means that no partner
        // was generated.
        EXPECT_EQ(j.Reflections.IREFS(1, 1), 0);
    }
}

}  // namespace
