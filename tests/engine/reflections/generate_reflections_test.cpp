// Reflection generation for powder phases: the lists of cubic, hexagonal, trigonal, monoclinic,
// triclinic and time-of-flight phases, with and without a second wavelength, against cctbx's
// unique sets with multiplicities in the pattern's range; the entry's code, positions and
// widths; the margin, DLIM, layer and satellite rules; capacities, the index range of the
// code, and the refused inputs.
#include "refinement/engine/reflections/generate_reflections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/reflection_list_cases.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/reflections/intensity_correction.h"

using namespace bremtok::engine;
using bremtok_test::Fixture_Lines;
using bremtok_test::Split;
using bremtok_test::Words;

namespace {

constexpr double Pi = 3.14159265358979323846;
using Hkl = std::array<int, 3>;

using Fixture_Ref = bremtok_test::Reflection_List_Ref;
using Fixture_Case = bremtok_test::Reflection_List_Case;

// The order of the cases matters: the tests below pick cases 0, 2, 4, 5 and 6 by index and rely on
// what each holds, such as the m-3m Laue class of case 0 and the 98 entries of case 4. New cases
// belong at the end of the list.
std::vector<Fixture_Case> Read_Cases() { return bremtok_test::Reflection_List_Cases(); }

// A job of one pattern and one phase with its arrays, after the job reset.
Job_Model& Start_Job(Integer max_reflections = 3000)
{
    // The capacities are set before Allocate_Job_Arrays, so that the arrays are made to the test's
    // own size, and the phase count goes in after Init_Job, on top of the reset values. Each call
    // starts a new job, so results of an earlier run must be copied out first.
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = max_reflections;
    m.Dimensions.MaxPOINT = 10;
    m.Dimensions.MaxPARAM = 10;
    m.Dimensions.MaxOVERL = 10;
    m.Flags.N_Patterns = 1;
    Allocate_Job_Arrays();
    Init_Job();
    m.Flags.Nph = 1;
    return m;
}

// The phase: group (built into Spg, or left to the generator through the symbol when isy is
// set), cell, its metric form in slots 6 to 11, Gaussian profile.
void Set_Phase(const std::string& symbol, const std::array<float, 6>& cell, Integer isy = 0)
{
    // Set_Phase comes before the wavelength or time-of-flight setter, because it zeroes slot 5,
    // where Set_Constant_Wavelength then puts W, and sets profile 5, which Set_Time_Of_Flight
    // replaces by 9.
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    ph.Isy(1) = isy;
    ph.Spg_Symbol(1) = symbol;
    halvane::symmetry::Set_SpaceGroup(symbol, ph.Spg(1));
    // ASSERT in a helper returns from the helper only: the test is marked as failed, but its body
    // runs on with a phase that is only partly filled.
    ASSERT_FALSE(halvane::symmetry::Symmetry_Error) << symbol;
    // The cell is held twice, here as parameters and below as the crystal cell with its volume.
    // The bad-cell case further down spoils this copy alone and still expects a stop.
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 1, 1) = cell[i];
    halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, ph.Phase_Cell(1));
    ph.Cell_Volume(1, 1) = ph.Phase_Cell(1).Volume;
    const auto& G = ph.Phase_Cell(1).GR;
    // The mixed terms are doubled because each occurs twice in the quadratic form of the indices.
    // Slots 6 to 8 thus multiply hh, kk and ll, and slots 9, 10 and 11 multiply kl, hl and hk.
    const float slots[] = {G[0][0], G[1][1], G[2][2], 2 * G[1][2], 2 * G[0][2], 2 * G[0][1]};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Phase_Par(1, 6 + i, 1) = slots[i];
    for (Integer slot : {1, 3, 4, 5, 15}) m.Phase_Params.Phase_Par(1, slot, 1) = 0.0f;  // the reset's profile
    ph.Contributes(1, 1) = 1;
    ph.Npr(1, 1) = 5;
    m.Patterns.Npr(1) = 5;
}

// The limits and the margin wdt are in the units of the pattern's axis, here degrees of 2 theta.
// An L2 of 0 gives a pattern with a single wavelength, although the second weight is still set to
// 0.5.
void Set_Constant_Wavelength(double L1, double L2, double xmin, double xmax, double W, double wdt)
{
    Pattern_Setup& ps = Job().Patterns;
    ps.Uni(1) = 0;
    ps.Job(1) = 0;
    ps.Lambda1(1) = static_cast<float>(L1);
    ps.Lambda2(1) = static_cast<float>(L2);
    ps.Lambda_Weight(1, 1) = 1.0f;
    ps.Lambda_Weight(2, 1) = 0.5f;
    ps.Thmin(1) = static_cast<float>(xmin);
    ps.Thmax(1) = static_cast<float>(xmax);
    ps.Step(1) = 0.02f;
    ps.Wdt(1) = static_cast<float>(wdt);
    Job().Phase_Params.Phase_Par(1, 5, 1) = static_cast<float>(W);
}

void Set_Time_Of_Flight(double dtt1, double xmin, double xmax)
{
    Job_Model& m = Job();
    Pattern_Setup& ps = m.Patterns;
    ps.Uni(1) = 1;
    ps.Job(1) = 1;
    ps.Npr(1) = 9;
    m.Phases.Npr(1, 1) = 9;
    ps.Dtt1_Total(1) = static_cast<float>(dtt1);
    ps.Thmin(1) = static_cast<float>(xmin);
    ps.Thmax(1) = static_cast<float>(xmax);
    ps.Step(1) = 2.0f;
    ps.Wdt(1) = 8.0f;
    // The angle is turned into radians for std::sin: 2 sin 72.5 degrees is about 1.9074.
    m.Globals.Pattern_Par(9, 1) = 2.0f * std::sin(72.5f * 3.14159265f / 180.0f);
}

void Set_Case(const Fixture_Case& c, Integer isy = 0)
{
    // The meaning of c.pattern depends on the kind. A "cw" case holds both wavelengths, the two
    // limits, W and the margin; any other kind holds Dtt1 and the two limits. So pattern[3] is the
    // upper limit only in a "cw" case.
    Set_Phase(c.symbol, c.cell, isy);
    if (c.kind == "cw") Set_Constant_Wavelength(c.pattern[0], c.pattern[1], c.pattern[2], c.pattern[3], c.pattern[4], c.pattern[5]);
    else Set_Time_Of_Flight(c.pattern[0], c.pattern[1], c.pattern[2]);
}

// G is the number of the wavelength, 1 or 2 in a constant-wavelength pattern, so one hkl can stand
// in the list once for each wavelength.
struct Entry {
    int h, k, l, G, phase;
};

// Takes the one-based position in the list and reads pattern 1 only.
Entry Decode(Integer i)
{
    const Irefs_Fields f = Unpack_Irefs(Job().Reflections.IREFS(i, 1));
    return Entry{f.h, f.k, f.l, f.Wavelength, f.Phase};
}

}  // namespace

TEST(GenerateReflections, ListsMatchTheUniqueSetsWithMultiplicities)
{
    const auto cases = bremtok_test::Expect_Cases(Read_Cases(), 7, "reflection_lists.txt");
    int which = 0;
    for (const Fixture_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Start_Job();
        Set_Case(c, which++ % 2);  // the group copied, or rebuilt from the symbol
        Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
        const Integer n = m.Reflections.Nref_Phase(1, 1);
        ASSERT_EQ(n, static_cast<Integer>(c.refs.size()));
        // Each expected reflection can be used once. Since the two counts are already known to be
        // equal, finding an unused partner for every entry proves that the lists are the same,
        // with nothing missing or doubled. The generator may choose any member of an orbit as its
        // representative, so the search is by orbit and wavelength and not by exact indices.
        std::vector<bool> used(c.refs.size(), false);
        const bool tof = c.kind == "tof";
        for (Integer i = 1; i <= n; ++i) {
            const Entry e = Decode(i);
            EXPECT_EQ(e.phase, 1);
            std::size_t found = c.refs.size();
            for (std::size_t r = 0; r < c.refs.size(); ++r)
                if (!used[r] && c.refs[r].G == e.G && c.refs[r].orbit.count({e.h, e.k, e.l})) found = r;
            ASSERT_LT(found, c.refs.size()) << e.h << " " << e.k << " " << e.l << " G" << e.G << " not expected";
            used[found] = true;
            const Fixture_Ref& r = c.refs[found];
            EXPECT_EQ(m.Reflections.MLT(i, 1), r.mult) << e.h << " " << e.k << " " << e.l;
            // 0 marks a reflection without a propagation vector; the satellite test below expects
            // 1.
            EXPECT_EQ(m.Reflections.IHKL(i, 1), 0);
            const double pos = m.Reflections.REFS(i, 2, 1);
            EXPECT_NEAR(pos, r.position, tof ? 2e-3 : 2e-4) << e.h << " " << e.k << " " << e.l;
            // Slot 4 of REFS depends on the kind of pattern: it holds d for time of flight and
            // sin^2 theta for constant wavelength.
            if (tof) {
                EXPECT_NEAR(m.Reflections.REFS(i, 4, 1), r.d, 1e-5);
            } else {
                const double lambda = e.G == 1 ? c.pattern[0] : c.pattern[1];
                // From Bragg's law, sin theta = lambda / 2d. For example, lambda 2.4 with d 2.4
                // gives sin^2 theta 0.25, a theta of 30 degrees.
                const double sin2 = std::pow(lambda / (2.0 * r.d), 2);
                EXPECT_NEAR(m.Reflections.REFS(i, 4, 1), sin2, 2e-6);
                // The width does not vary with angle because Set_Phase zeroed the other profile
                // slots: a W of 0.0025 gives 0.05 everywhere.
                EXPECT_NEAR(m.Reflections.REFS(i, 1, 1), std::sqrt(c.pattern[4]), 1e-6);  // the Gaussian width, sqrt(W)
                // The intensity factor is LP of the reflection (no layer, no file value).
                const double th = std::asin(std::sqrt(sin2));
                Real lp;
                // lp has no value until the call succeeds, so a failure has to end the test here,
                // before lp is compared.
                ASSERT_TRUE(Intensity_Correction_Factor(1, 1, static_cast<float>(sin2), static_cast<float>(std::sin(th)),
                                                        static_cast<float>(std::cos(th)), static_cast<float>(pos), e.G, lp));
                EXPECT_NEAR(m.Reflections.REFS(i, 3, 1), lp, 1e-5 * lp);
            }
            // Positions must not decrease, but equal ones are allowed, since different reflections
            // can fall at the same place.
            if (i > 1) {
                EXPECT_LE(m.Reflections.REFS(i - 1, 2, 1), pos);
            }
        }
    }
}

TEST(GenerateReflections, ThompsonCoxHastingsWidthsAndListing)
{
    const auto cases = Read_Cases();
    Job_Model& m = Start_Job();
    Set_Case(cases[0]);
    m.Phases.Npr(1, 1) = 7;
    m.Phase_Params.Phase_Par(1, 15, 1) = 0.02f;  // X
    m.Phase_Params.Phase_Par(1, 16, 1) = 0.03f;  // Y
    const std::string listing = std::string(std::getenv("BREMTOK_TEST_TMP")) + "/generate_reflections_listing.out";
    // The generator writes its listing to unit 7, so the unit is first freed and then opened on a
    // file of the test's own. It is closed again before the file is read, so that all the text has
    // been written out.
    halvane::io::Close_Unit(7);
    ASSERT_EQ(halvane::io::Open_Unit(7, listing, {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
    halvane::io::Close_Unit(7);
    const Integer n = m.Reflections.Nref_Phase(1, 1);
    ASSERT_GT(n, 0);
    for (Integer i = 1; i <= n; ++i) {
        // The expected widths are worked out from the stored sin^2 theta. At 0.25, tan theta is
        // 0.577 and cos theta 0.866, so HL is 0.02 * 0.577 + 0.03 / 0.866 = 0.0462; with HG 0.05
        // this gives H 0.0789, q 0.585 and a mixing value of 0.658.
        const double sin2 = m.Reflections.REFS(i, 4, 1), c = std::sqrt(1 - sin2), t = std::sqrt(sin2) / c;
        const double HG = std::sqrt(0.0025), HL = 0.02 * t + 0.03 / c;
        const double S = std::pow(HG, 5) + 2.69269 * std::pow(HG, 4) * HL + 2.42843 * std::pow(HG, 3) * HL * HL +
                         4.47163 * HG * HG * std::pow(HL, 3) + 0.07842 * HG * std::pow(HL, 4) + std::pow(HL, 5);
        const double H = std::pow(S, 0.2), q = HL / H;
        EXPECT_NEAR(m.Reflections.HALFG(i, 1), HG, 1e-6);
        EXPECT_NEAR(m.Reflections.HALFL(i, 1), HL, 1e-6);
        EXPECT_NEAR(m.Reflections.REFS(i, 1, 1), H, 1e-5);
        // The three coefficients add up to 1, so the mixing runs from 0 for a pure Gaussian (q 0)
        // to 1 for a pure Lorentzian (q 1).
        EXPECT_NEAR(m.Reflections.GAM(i, 1), q * (1.36603 - 0.47719 * q + 0.11116 * q * q), 1e-5);
    }
    std::ifstream in(listing);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(" => Laue symmetry m-3m  will be used to generate HKL for pattern#   1"), std::string::npos);
    EXPECT_NE(text.str().find(" => The number of reflections generated is: "), std::string::npos);
}

TEST(GenerateReflections, MarginIsLeftOutForProfileMatchingPhases)
{
    const auto cases = Read_Cases();
    const Fixture_Case& c = cases[5];  // triclinic, with reflections in the margin
    Job_Model& m = Start_Job();
    Set_Case(c);
    m.Phases.Jbt(1) = 2;
    Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
    std::size_t within = 0;
    // pattern[3] is the upper limit of the range. The fixture also lists the reflections between
    // it and the end of the margin, which other phases keep for the tails of their peaks.
    for (const auto& r : c.refs) within += r.position <= c.pattern[3];
    EXPECT_LT(within, c.refs.size());  // the case has reflections in its margin
    EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), static_cast<Integer>(within));
    for (Integer i = 1; i <= m.Reflections.Nref_Phase(1, 1); ++i) EXPECT_GT(m.Reflections.FF(i, 1), 0.0f);
}

TEST(GenerateReflections, UserLimitInD)
{
    const auto cases = Read_Cases();
    for (const Fixture_Case& c : {cases[4], cases[6]}) {
        Job_Model& m = Start_Job();
        Set_Case(c);
        // The limit is kept as a float, slightly above 1.2, while the count below compares doubles
        // with 1.2. The two agree as long as no fixture reflection has a d at the limit itself.
        m.Phases.Dlim(1, 1) = 1.2f;
        Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
        std::size_t expected = 0;
        for (const auto& r : c.refs) expected += r.d > 1.2;
        EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), static_cast<Integer>(expected)) << c.name;
    }
}

TEST(GenerateReflections, LayerOrderAndLayerMultiplicity)
{
    const auto cases = Read_Cases();
    const Fixture_Case& c = cases[2];  // hexagonal
    // Each run builds its own job and returns copies, as the next Start_Job replaces the model
    // that the lists came from.
    auto run = [&](Integer axis, Integer order) {
        Job_Model& m = Start_Job();
        Set_Case(c);
        m.Phases.Layer_Axis(1) = axis;
        m.Phases.Layer_Order(1) = order;
        Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
        std::vector<std::array<float, 3>> out;  // l, G, intensity factor of the 00l reflections
        for (Integer i = 1; i <= m.Reflections.Nref_Phase(1, 1); ++i) {
            const Entry e = Decode(i);
            if (e.h == 0 && e.k == 0) out.push_back({static_cast<float>(e.l), static_cast<float>(e.G), m.Reflections.REFS(i, 3, 1)});
        }
        return std::make_pair(m.Reflections.Nref_Phase(1, 1), out);
    };
    const auto plain = run(0, 0);
    const auto layered = run(3, 4);
    ASSERT_FALSE(plain.second.empty());
    int dropped = 0;
    for (const auto& p : plain.second) {
        const int l = static_cast<int>(p[0]);
        const auto it = std::find_if(layered.second.begin(), layered.second.end(),
                                     [&](const auto& q) { return q[0] == p[0] && q[1] == p[1]; });
        // A negative l is handled as well: the remainder of -6 by 4 is -2 in C++, which is still
        // not zero. With order 4 along axis 3, l = 2 is dropped while l = 4 stays, its intensity
        // factor multiplied by the layer order.
        if (l % 4 != 0) {
            EXPECT_EQ(it, layered.second.end()) << l;
            ++dropped;
        } else {
            ASSERT_NE(it, layered.second.end()) << l;
            EXPECT_NEAR((*it)[2], 4.0f * p[2], 1e-5f * p[2]);
        }
    }
    // Without a dropped reflection the rule would not have been tried at all. The next check then
    // shows that nothing outside the 00l row was lost.
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(layered.first, plain.first - dropped);
}

TEST(GenerateReflections, SatellitesOfAPropagationVector)
{
    Job_Model& m = Start_Job();
    Set_Phase("P m m m", {4.0f, 5.0f, 6.0f, 90, 90, 90});
    Set_Constant_Wavelength(2.4, 0.0, 5.0, 60.0, 0.01, 4.0);
    m.Phases.Jbt(1) = 1;
    m.Phases.Irf(1, 1) = -1;  // satellites only
    m.Phases.Nvk(1) = 1;
    m.Phases.Nvk_Negative(1) = "N";
    m.Phases.Kvec(1, 1, 1) = 0.0f;
    m.Phases.Kvec(1, 1, 2) = 0.0f;
    // With k = (0 0 1/2), 2k is a reciprocal lattice vector, so k and -k give the same set of
    // satellites. This is what makes duplicates possible and worth checking for.
    m.Phases.Kvec(1, 1, 3) = 0.5f;
    Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
    const Integer n = m.Reflections.Nref_Phase(1, 1);
    ASSERT_GT(n, 2);
    std::set<std::array<float, 3>> seen;
    bool origin = false;
    for (Integer i = 1; i <= n; ++i) {
        const Entry e = Decode(i);
        EXPECT_EQ(m.Reflections.IHKL(i, 1), 1);
        // The satellite lies at H + k or -H + k, H the packed indices: its d fits one of them.
        const double d = 0.5 / std::sqrt(m.Reflections.REFS(i, 4, 1) / (2.4 * 2.4));
        auto d_of = [](double h, double k, double l) { return 1.0 / std::sqrt(h * h / 16 + k * k / 25 + l * l / 36); };
        const double dp = d_of(e.h, e.k, e.l + 0.5), dm = d_of(-e.h, -e.k, -e.l + 0.5);
        EXPECT_TRUE(std::fabs(d - dp) < 1e-3 * d || std::fabs(d - dm) < 1e-3 * d) << e.h << " " << e.k << " " << e.l;
        if (e.h == 0 && e.k == 0 && e.l == 0) {
            origin = true;
            // The two are (0 0 1/2) and its negative, the whole orbit of the origin's satellite.
            EXPECT_EQ(m.Reflections.MLT(i, 1), 2);
        }
        // No satellite twice, nor as its own negative.
        const std::array<float, 3> v = std::fabs(d - dp) < 1e-3 * d
                                           ? std::array<float, 3>{float(e.h), float(e.k), e.l + 0.5f}
                                           : std::array<float, 3>{float(-e.h), float(-e.k), -e.l + 0.5f};
        EXPECT_TRUE(seen.insert(v).second) << v[0] << " " << v[1] << " " << v[2];
        // The multiplicity already counts a satellite together with its negative, so listing both
        // would count the pair twice. As the third index is half-integral, a satellite never
        // equals its own negative.
        EXPECT_FALSE(seen.count({-v[0], -v[1], -v[2]}) && (v[0] != 0 || v[1] != 0 || v[2] != 0));
    }
    EXPECT_TRUE(origin);
}

TEST(GenerateReflections, TooManyReflectionsStopsBeforeTheTablesEnd)
{
    const auto cases = Read_Cases();
    // 98 entries (both wavelengths): a capacity of 97 or less stops, 98 holds them exactly. The
    // sanitizer build checks every index, so no stop comes after a write past the tables.
    for (Integer capacity : {10, 60, 97}) {
        // The same number sizes the tables and is passed as the limit, so the limit under test is
        // the real end of the arrays.
        Start_Job(capacity);
        Set_Case(cases[4]);
        EXPECT_THROW(Generate_Reflections(1, capacity, 1), halvane::program::Program_Stop) << capacity;
    }
    Job_Model& m = Start_Job(98);
    Set_Case(cases[4]);
    Generate_Reflections(1, 98, 1);
    EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), 98);
}

TEST(GenerateReflections, IndicesBeyondTheCodeAreRefusedNotWrapped)
{
    // A long c axis: 00l runs past 127 inside the range.
    Job_Model& m = Start_Job(20000);
    Set_Phase("P 4/m m m", {3.0f, 3.0f, 300.0f, 90, 90, 90});
    Set_Constant_Wavelength(1.54056, 0.0, 1.0, 60.0, 0.0025, 3.0);
    Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
    const Integer n = m.Reflections.Nref_Phase(1, 1);
    ASSERT_GT(n, 0);
    const auto& cell = m.Phases.Phase_Cell(1);
    int max_l = 0;
    for (Integer i = 1; i <= n; ++i) {
        const Entry e = Decode(i);
        ASSERT_TRUE(Irefs_Fits({e.h, e.k, e.l, e.G, e.phase}));
        // The packed indices are the reflection's own: its sin^2 theta follows from them.
        const float s = halvane::reflections::Get_Hkl_S_I({e.h, e.k, e.l}, cell);
        // The tolerance is tight enough to expose a wrapped index: an l of 130 stored as -126
        // would put sin^2 theta off by about 0.007.
        EXPECT_NEAR(m.Reflections.REFS(i, 4, 1), s * s * 1.54056f * 1.54056f, 1e-5f);
        max_l = std::max(max_l, std::abs(e.l));
    }
    // Equality checks both sides: 127 itself must still be listed, so the cut does not come too
    // early.
    EXPECT_EQ(max_l, 127);  // the range reaches l = 194: 128 and beyond are left out
}

TEST(GenerateReflections, AcentricSymbolOfAMagneticPhaseIsMadeCentric)
{
    Job_Model& m = Start_Job();
    Set_Phase("P 1", {4.0f, 5.0f, 6.0f, 90, 90, 90}, 1);
    Set_Constant_Wavelength(1.54056, 0.0, 10.0, 40.0, 0.0025, 3.0);
    m.Phases.Jbt(1) = 1;
    Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
    // The new symbol is padded with blanks to 20 characters, so the comparison covers the full
    // width of the field.
    EXPECT_EQ(m.Phases.Spg_Symbol(1).value, std::string("P -1") + std::string(16, ' '));
    // In a centric group h and -h belong to the same orbit, which makes every multiplicity even.
    for (Integer i = 1; i <= m.Reflections.Nref_Phase(1, 1); ++i) EXPECT_EQ(m.Reflections.MLT(i, 1) % 2, 0);
}

TEST(GenerateReflections, InputsWithoutLimitsAreRefused)
{
    const auto cases = Read_Cases();
    struct Case { const char* what; void (*spoil)(Job_Model&); };
    // Each entry spoils one value of an otherwise valid job. The no-number range needs a case of
    // its own, because any ordering comparison with NaN is false and a plain test for maximum <=
    // minimum lets it through.
    const Case spoiled[] = {
        {"zero wavelength", [](Job_Model& m) { m.Patterns.Lambda1(1) = 0.0f; }},
        {"empty range", [](Job_Model& m) { m.Patterns.Thmax(1) = m.Patterns.Thmin(1); }},
        {"no-number range", [](Job_Model& m) { m.Patterns.Thmax(1) = std::nanf(""); }},
        {"bad cell", [](Job_Model& m) { m.Phase_Params.Cell_Pattern(2, 1, 1) = 0.0f; }},
        {"time of flight without Dtt1", [](Job_Model& m) {
             m.Patterns.Uni(1) = 1;
             m.Patterns.Dtt1_Total(1) = 0.0f;
         }},
        {"no such phase", [](Job_Model& m) { m.Flags.Nph = 0; }},
    };
    for (const Case& c : spoiled) {
        Job_Model& m = Start_Job();
        Set_Case(cases[0]);
        // Spoiling comes after Set_Case, which would otherwise overwrite the bad value with a good
        // one.
        c.spoil(m);
        EXPECT_THROW(Generate_Reflections(1, m.Dimensions.MaxREFLX, 1), halvane::program::Program_Stop) << c.what;
    }
}

TEST(GenerateReflections, SpecialReflectionsTakeTheirParameterSlots)
{
    const auto cases = Read_Cases();
    Job_Model& m = Start_Job();
    Set_Case(cases[0]);
    Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
    // The first run only finds an hkl that is surely in the list. Entry is a copy, so it outlives
    // the job that the next Start_Job replaces.
    const Entry first = Decode(1);
    Start_Job();
    Set_Case(cases[0]);
    auto& special = Job().Phase_Params.Special_Hkl;
    ASSERT_TRUE(special.allocate(4, 200, 1, 1));
    for (Integer j = 1; j <= 2; ++j) {  // the same reflection twice: the later slot wins
        special(1, j, 1, 1) = first.h;
        special(2, j, 1, 1) = first.k;
        special(3, j, 1, 1) = first.l;
        special(4, j, 1, 1) = 0;
    }
    Job().Phases.Nsp_Ref(1, 1) = 2;
    Generate_Reflections(1, Job().Dimensions.MaxREFLX, 1);
    int marked = 0;
    for (Integer i = 1; i <= Job().Reflections.Nref_Phase(1, 1); ++i) {
        const Entry e = Decode(i);
        // The wavelength is left out of the comparison, because a special reflection is named by
        // its indices alone and each of its entries has to be marked.
        const bool same = e.h == first.h && e.k == first.k && e.l == first.l;
        EXPECT_EQ(static_cast<bool>(Job().Reflections.SPEC_REF(i, 1)), same);
        if (same) {
            EXPECT_EQ(Job().Reflections.ICOD(i, 1), 97 + 5 + 1);
            ++marked;
        }
    }
    EXPECT_EQ(marked, 2);  // both wavelengths
}

TEST(GenerateReflections, MagneticPhaseWithSymmetryBelowKeepsOnlyLatticeConditions)
{
    // A magnetic phase of a P n m a cell whose symmetry is given below: its list is that of
    // P m m m (the Laue class with the lattice), the glide and screw absences gone.
    auto count_for = [](const char* symbol, Integer jbt, bool below) {
        Job_Model& m = Start_Job();
        Set_Phase(symbol, {5.49f, 7.69f, 5.41f, 90, 90, 90});
        Set_Constant_Wavelength(2.4, 0.0, 10.0, 90.0, 0.0025, 3.0);
        m.Phases.Jbt(1) = jbt;
        m.Phases.Mag_Symmetry_Below(1) = below;
        Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
        return m.Reflections.Nref_Phase(1, 1);
    };
    // The two checks work together: the first gives the list expected with the symmetry below, and
    // the second shows that the same phase without the flag keeps its absences and has fewer
    // reflections.
    const Integer magnetic = count_for("P n m a", 10, true);
    EXPECT_EQ(magnetic, count_for("P m m m", 0, false));
    EXPECT_GT(magnetic, count_for("P n m a", 10, false));
    // A centred lattice keeps its centring: I m m m, not P m m m.
    Job_Model& m = Start_Job();
    Set_Phase("I b a m", {5.0f, 6.0f, 7.0f, 90, 90, 90});
    Set_Constant_Wavelength(2.4, 0.0, 10.0, 90.0, 0.0025, 3.0);
    m.Phases.Jbt(1) = -10;
    m.Phases.Mag_Symmetry_Below(1) = true;
    Generate_Reflections(1, m.Dimensions.MaxREFLX, 1);
    for (Integer i = 1; i <= m.Reflections.Nref_Phase(1, 1); ++i) {
        const Entry e = Decode(i);
        // Body centring allows only h + k + l even. An odd negative sum leaves -1 and not 1, so
        // the comparison is with 0.
        EXPECT_EQ((e.h + e.k + e.l) % 2, 0) << e.h << " " << e.k << " " << e.l;
    }
}
