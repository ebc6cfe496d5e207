// Rigid-body phases: one structure as free atoms and as each kind of group gives numpy's
// positions and cctbx's F^2 (neutrons, X-rays with f' and f''); TLS factors against cctbx with
// the U of each atom; every derivative column against central differences; the refusals.
#include "refinement/engine/structure_factors/rigid_groups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/engine_phases.h"
#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "common/tube_lines.h"
#include "halvane/base/format.h"
#include "refinement/engine/structure_factors/scattering_factors.h"

namespace {

using namespace bremtok::engine;

// One atom row of the fixture. The numbers in p are counted from 0, while slots in the model and
// in messages are counted from 1, so p[5] is P6 and p[15] is P16.
struct Atom_Line {
    std::string label, typ;
    int kind = 0;
    std::array<float, 16> p{};
    // Stays all zero unless a "betas" line names this atom. Load takes all zero as "none given"
    // and then leaves P13 to P18 as they came from p.
    std::array<float, 6> beta{};
};
// One expected F^2: average is compared with Irf 0 and plus with Irf 4.
struct Refl {
    std::string radiation;
    int h, k, l;
    double average, plus;
};
// An expected value after set-up. The label "tls" is no atom: slot is then an offset from
// Tls_First_Slot in the phase parameters. With another label, slot is the 1-based slot of that
// atom.
struct Slot_Check {
    std::string label;
    int slot;
    float value;
};
struct Case {
    std::string name;
    std::vector<Atom_Line> atoms;
    // Empty in a case without TLS. Otherwise T comes first (6 values), then L (6), then the
    // remaining 9, 21 in all.
    std::vector<float> tls;
    std::map<std::string, std::array<double, 3>> pos;
    std::vector<Slot_Check> slots;
    std::vector<Refl> refls;
};
struct Fixture {
    std::array<float, 6> cell{};
    std::string hall;
    // Cartesian U in the order 11, 22, 33, 12, 13, 23, paired with the six betas expected from it.
    std::vector<std::pair<std::array<float, 6>, std::array<double, 6>>> betas;
    std::vector<Case> cases;
    std::map<std::string, std::array<double, 3>> eigen;  // T (100 A^2) and L (degrees^2), ascending
};

// The fixture is parsed once, at the first call, and later calls return the same constant object,
// so a test that wants to edit a case has to copy it. The first word of a line selects its
// meaning. Lines that describe atoms, slots, positions or reflections go to the most recent "case"
// line, which therefore has to come before them.
const Fixture& Data()
{
    static const Fixture f = [] {
        Fixture f;
        for (const std::string& line : bremtok_test::Fixture_Lines("rigid_bodies.txt")) {
            std::istringstream in(line);
            std::string w;
            in >> w;
            if (w == "cell") {
                for (float& v : f.cell) in >> v;
            } else if (w == "hall") {
                // The rest of the line is taken, not one word, because a Hall symbol may contain
                // blanks; std::ws drops the separator in front of it.
                std::getline(in >> std::ws, f.hall);
            } else if (w == "beta") {
                f.betas.emplace_back();
                for (float& v : f.betas.back().first) in >> v;
                for (double& v : f.betas.back().second) in >> v;
            } else if (w == "case") {
                f.cases.emplace_back();
                in >> f.cases.back().name;
            } else if (w == "atom") {
                Atom_Line a;
                in >> a.label >> a.typ >> a.kind;
                for (float& v : a.p) in >> v;
                f.cases.back().atoms.push_back(a);
            } else if (w == "betas") {
                std::string label;
                in >> label;
                // Only atoms already read can match, so a "betas" line has to follow the "atom"
                // line it belongs to.
                for (Atom_Line& a : f.cases.back().atoms)
                    if (a.label == label)
                        for (float& v : a.beta) in >> v;
            } else if (w == "tls") {
                float v;
                while (in >> v) f.cases.back().tls.push_back(v);
            } else if (w == "pos") {
                std::string label;
                std::array<double, 3> x{};
                in >> label >> x[0] >> x[1] >> x[2];
                f.cases.back().pos[label] = x;
            } else if (w == "slot") {
                Slot_Check s;
                in >> s.label >> s.slot >> s.value;
                f.cases.back().slots.push_back(s);
            } else if (w == "eigen") {
                std::string which;
                in >> which;
                for (double& v : f.eigen[which]) in >> v;
            } else if (w == "refl") {
                Refl r{};
                in >> r.radiation >> r.h >> r.k >> r.l >> r.average >> r.plus;
                f.cases.back().refls.push_back(r);
            }
        }
        return f;
    }();
    return f;
}

// Returns a reference into the shared fixture. An unknown name marks the test as failed and hands
// back the first case, so the caller still has something valid to work on.
const Case& Find(const std::string& name)
{
    for (const Case& c : Data().cases)
        if (c.name == name) return c;
    ADD_FAILURE() << "no case " << name;
    return Data().cases.front();
}

// Phase 1 in pattern 1 with the case's atoms, neutrons or X-rays at Cu K-alpha.
Job_Model& Load(const Case& c, bool xray)
{
    // The engine calls below take no model argument, yet the tests read their results from this
    // object. The rigid-body state is kept apart from it, in Rigid_State(), and so has its own
    // reset; without that, groups of an earlier case could leak into this one.
    Job_Model& m = New_Job_Model();
    Reset_Rigid_State();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Phases.Nat(1) = static_cast<Integer>(c.atoms.size());
    bremtok_test::Set_Phase_Group(m, 1, bremtok_test::Group_From_Hall(Data().hall));
    bremtok_test::Set_Phase_Cell(m, 1, Data().cell);
    m.Phases.Jbt(1) = 4;
    // Job type 0 stands for X-rays and 1 for neutrons; the phase, the pattern and the scattering
    // factors have to agree on it.
    const int jtyp = xray ? 0 : 1;
    m.Phases.Jtyp(1, 1) = jtyp;
    m.Patterns.Job(1) = jtyp;
    for (std::size_t i = 0; i < c.atoms.size(); ++i) {
        const Atom_Line& a = c.atoms[i];
        const int row = static_cast<int>(i + 1);
        m.Atoms.Atom(row) = a.label;
        m.Atoms.Typ(row) = a.typ;
        m.Atoms.N_t(row) = 2;
        m.Atoms.Mag(row) = a.kind;
        for (int p = 0; p < 16; ++p) m.Atoms.Atom_Par(row, p + 1) = a.p[static_cast<std::size_t>(p)];
        // Has to come after the copy of p, since it overwrites P13 to P18 of the same row.
        if (a.beta != std::array<float, 6>{})
            for (int p = 0; p < 6; ++p) m.Atoms.Atom_Par(row, 13 + p) = a.beta[static_cast<std::size_t>(p)];
    }
    // The 21 values of a TLS case fill phase parameters 98 to 118.
    for (std::size_t k = 0; k < c.tls.size(); ++k) m.Phase_Params.Phase_Par(1, 98 + static_cast<int>(k), 1) = c.tls[k];
    // Comes after the atom loop because it is given the number of atoms, whose types must be in
    // place by then.
    Set_Scattering_Factors(1, 1, m.Phases.Nat(1), 0, bremtok_test::Cu_Kalpha1(), jtyp);
    bremtok_test::Allocate_Reflection_Arrays(m, 4, 200);
    m.Flags.Cycle_Number = 1;
    // The run's .ort file goes to the test's temporary directory.
    m.Patterns.Data_File_Name(0) = bremtok_test::Temp_Dir() + "/rigid_" + std::to_string(::getpid());
    return m;
}

// Gives the 1-based row used by Atom_Par. A caller that indexes c.atoms has to subtract 1, as
// Listing_Of does. An unknown label fails the test and returns row 1, which is still a valid
// index.
int Row_Of(const Case& c, const std::string& label)
{
    for (std::size_t i = 0; i < c.atoms.size(); ++i)
        if (c.atoms[i].label == label) return static_cast<int>(i + 1);
    ADD_FAILURE() << "no atom " << label;
    return 1;
}

// Calculates F^2 of one reflection through the general routine. No Build_Rigid_Groups call is
// needed first, as that routine sets up the groups itself. The tests raise Cycle_Number when they
// change a slot between two calls, so that the positions are built again from the new value.
Real F2(Job_Model& m, const std::array<float, 3>& h, int cen = 1)
{
    Real f2 = 0.0f;
    Structure_Factors_Rigid_Body(1, 1, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, cen, h, bremtok_test::S2_Of(m, 1, h), f2);
    return f2;
}

// Only the length of this list is used, as the number of cases handed to Expect_Cases, so it has
// to grow with the fixture.
const std::vector<std::string> Case_Names = {"free",  "standard_kind0", "standard_kind1", "standard_kind2",
                                             "frame", "satellite_bb3",  "satellite_bb0",  "molecule",
                                             "free_uij", "tls"};

TEST(RigidBodies, PositionsAndRewrittenSlots)
{
    bremtok_test::Expect_Cases(Data().cases, Case_Names.size(), "rigid_bodies.txt");
    for (const Case& c : Data().cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Load(c, false);
        // Asserted, not just expected: after a refused set-up the positions below would have no
        // meaning.
        ASSERT_TRUE(Build_Rigid_Groups(1, 1, m.Phases.Nat(1), 0)) << Rigid_State().Error_Text;
        for (const auto& [label, x] : c.pos) {
            const int row = Row_Of(c, label);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.Atoms.Atom_Par(row, k + 1), x[static_cast<std::size_t>(k)], 2e-6) << label;
        }
        for (const Slot_Check& s : c.slots) {
            // "tls" has to be tested before Row_Of is called, which would report it as a missing
            // atom.
            const float got = s.label == "tls" ? m.Phase_Params.Phase_Par(1, Tls_First_Slot + s.slot, 1)
                                               : m.Atoms.Atom_Par(Row_Of(c, s.label), s.slot);
            EXPECT_NEAR(got, s.value, 2e-5) << s.label << " P" << s.slot;
        }
        // A second set-up from the rewritten slots (a frame group is now a standard one) keeps
        // the positions.
        ++m.Flags.Cycle_Number;
        // This set-up starts from slots that the first one rewrote in single precision, so the
        // tolerance below is 3e-6 and not 2e-6.
        ASSERT_TRUE(Build_Rigid_Groups(1, 1, m.Phases.Nat(1), 0)) << Rigid_State().Error_Text;
        for (const auto& [label, x] : c.pos)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(m.Atoms.Atom_Par(Row_Of(c, label), k + 1), x[static_cast<std::size_t>(k)], 3e-6) << label;
    }
}

TEST(RigidBodies, SquaredStructureFactorsAgreeWithDirectSummation)
{
    for (const Case& c : Data().cases) {
        for (bool xray : {false, true}) {
            SCOPED_TRACE(c.name + (xray ? " xray" : " neutron"));
            // The tolerance is tied to the strongest reflection, because a weak F^2 is a small
            // remainder of large terms that cancel. With top = 1000 and want = 10 it is 0.02 +
            // 0.001 = 0.021; a purely relative one would be 0.001.
            double top = 0.0;
            for (const Refl& r : c.refls) top = std::max(top, r.average);
            for (int pass = 0; pass < 2; ++pass) {
                Job_Model& m = Load(c, xray);
                m.Phases.Irf(1, 1) = pass == 0 ? 0 : 4;  // the Friedel average, or F(h) alone
                for (const Refl& r : c.refls) {
                    if (r.radiation != (xray ? "xray" : "neutron")) continue;
                    const std::array<float, 3> h{float(r.h), float(r.k), float(r.l)};
                    const double want = pass == 0 ? r.average : r.plus;
                    EXPECT_NEAR(F2(m, h), want, 2e-5 * top + 1e-4 * want) << r.h << " " << r.k << " " << r.l << " pass " << pass;
                    // The fast form is compared with the general one in the cases without TLS
                    // only.
                    if (c.name == "tls") continue;
                    Real fast = 0.0f;
                    Fast_Structure_Factors_Rigid_Body(1, 1, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, 1, h,
                                                      bremtok_test::S2_Of(m, 1, h), fast);
                    EXPECT_NEAR(fast, F2(m, h), 1e-5 * top) << "fast form";
                }
            }
        }
    }
}

TEST(RigidBodies, CartesianUToBetasAsCctbx)
{
    ASSERT_EQ(Data().betas.size(), 2u);
    Job_Model& m = Load(Data().cases.front(), false);
    for (const auto& [u6, want] : Data().betas) {
        // Spreads the six values over a symmetric matrix: u6[3] is U12, u6[4] is U13 and u6[5] is
        // U23, each placed on both sides of the diagonal.
        const Mat3_SP u{{{u6[0], u6[3], u6[4]}, {u6[3], u6[1], u6[5]}, {u6[4], u6[5], u6[2]}}};
        // Only the cell enters the conversion, so it does not matter which case was loaded.
        const auto got = Betas_From_Cartesian_U(m.Phases.Phase_Cell(1).Orth_Cr_cel, u);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], 2e-7) << k;
    }
}

// The origin of a TLS group moved to its centre of mass (IPG 0) scatters as the group with
// IPG 1 at the old origin: TLS offsets are taken from the centre.
TEST(RigidBodies, TlsCentreOfMassMovesTheOffsets)
{
    // A copy, because kinds, coordinates and origin are edited below and the fixture is shared by
    // the tests.
    Case c = Find("tls");
    for (Atom_Line& a : c.atoms) a.kind = a.label[0] == 'M' ? 1 : a.kind;
    // Cartesian internal coordinates, so that a shift of the origin is a shift of each vector.
    const auto& e = Find("tls");
    // The first four atoms form the TLS group; the fifth is the free atom and keeps its slots.
    for (std::size_t i = 0; i < 4; ++i) {
        const Atom_Line& a = e.atoms[i];
        Vec3_SP u{};
        halvane::math3d::Get_Cartesian_From_Spherical_SP(a.p[8], a.p[9], a.p[10], u);
        for (int k = 0; k < 3; ++k) c.atoms[i].p[static_cast<std::size_t>(8 + k)] = u[static_cast<std::size_t>(k)];
    }
    // The whole part of P6 is the option and the hundredths are IPG: 5.01 is option 5 with the
    // centre of mass as TLS origin, 5.0 is option 5 with the group's own origin.
    c.atoms[0].p[5] = 5.01f;  // IPG 1
    Job_Model& m1 = Load(c, true);
    ASSERT_TRUE(Build_Rigid_Groups(1, 1, m1.Phases.Nat(1), 0)) << Rigid_State().Error_Text;
    // Copied by value, since the next Load resets the rigid-body state while Centre and Euler are
    // still needed.
    const Rigid_Group g = Rigid_State().Groups[1];
    EXPECT_GT(g.Mass, 50.0f);
    std::vector<float> with_ipg;
    const std::vector<std::array<float, 3>> hs = {{1, 1, 0}, {2, 1, 3}, {1, 4, -3}, {3, 1, -2}};
    for (const auto& h : hs) with_ipg.push_back(F2(m1, h));
    // Origin at x0 + O c, internal vectors u - E^T c.
    Vec3_SP ec{};
    // Multiplies by the transpose: the sum runs over the rows of Euler, which turns the centre
    // from the crystal's Cartesian axes into the internal axes of the group.
    for (int i = 0; i < 3; ++i)
        ec[static_cast<std::size_t>(i)] = g.Euler[0][i] * g.Centre[0] + g.Euler[1][i] * g.Centre[1] + g.Euler[2][i] * g.Centre[2];
    // The centre is a Cartesian vector, but P12 to P14 are fractional, so it is converted before
    // it is added to the origin.
    const Vec3_SP oc = halvane::math3d::Matrix_Times_Vector_SP(m1.Phases.Phase_Cell(1).Orth_Cr_cel, g.Centre);
    c.atoms[0].p[5] = 5.0f;
    // The two shifts cancel in the positions: x0 + O c + O E (u - E^T c) = x0 + O E u. The atoms
    // stay where they were and only the point from which TLS offsets are measured moves, so F^2
    // has to equal the IPG 1 result.
    for (int k = 0; k < 3; ++k) c.atoms[0].p[static_cast<std::size_t>(11 + k)] += oc[static_cast<std::size_t>(k)];
    for (std::size_t i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) c.atoms[i].p[static_cast<std::size_t>(8 + k)] -= ec[static_cast<std::size_t>(k)];
    Job_Model& m2 = Load(c, true);
    for (std::size_t i = 0; i < hs.size(); ++i) {
        const Real f = F2(m2, hs[i]);
        EXPECT_NEAR(f, with_ipg[i], 2e-5 * with_ipg[i] + 1e-3) << i;
    }
    // And the centre matters: the same group about its origin scatters differently.
    Job_Model& m3 = Load(Find("tls"), true);
    // Guards the comparison above: if IPG had no effect on this structure, agreement there would
    // prove nothing.
    EXPECT_GT(std::abs(F2(m3, hs[2]) - with_ipg[2]), 1e-3f * with_ipg[2]);
}

// The eigen-analysis lists numpy's eigenvalues, and goes to the summary in the last cycle only.
TEST(RigidBodies, TlEigenvaluesAsNumpy)
{
    const Case& c = Find("tls");
    ASSERT_EQ(c.tls.size(), 21u);
    std::array<Real, 6> t{}, l{};
    // Values 0 to 5 are T and 6 to 11 are L; the other nine do not enter the eigen-analysis.
    for (std::size_t k = 0; k < 6; ++k) t[k] = c.tls[k], l[k] = c.tls[6 + k];
    // The last cycle is given as 5 in the call, so 3 is a cycle in the middle of the run and 5 is
    // the final one.
    for (Integer cycle : {3, 5}) {
        std::string listing, summary;
        {
            // Output units 7 and 8 are captured for this block only, so the text has to be copied
            // out before it ends.
            bremtok_test::Unit_Capture lu(7), su(8);
            Tl_Tensor_Analysis("M ", t, l, 1, 7, 8, cycle, 5);
            listing = lu.text();
            summary = su.text();
        }
        std::istringstream in(listing);
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(in, line)) lines.push_back(line);
        ASSERT_EQ(lines.size(), 10u) << listing;
        EXPECT_EQ(lines[0], " => Diagonalization of T-tensor(100xAngstroms**2) of RBG no. 1(M )");
        EXPECT_EQ(lines[1], "    Eigen Value ---->    Eigen vector(Orth. syst.)");
        EXPECT_EQ(lines[5], " => Diagonalization of L-tensor(degrees**2) of RBG no. 1(M )");
        for (const auto& [which, first] : std::vector<std::pair<std::string, int>>{{"T", 2}, {"L", 7}}) {
            std::vector<double> got;
            for (int k = 0; k < 3; ++k) got.push_back(std::stod(lines[static_cast<std::size_t>(first + k)].substr(3, 10)));
            // The fixture lists the eigenvalues in ascending order and the listing need not, so
            // they are compared as sorted sets.
            std::sort(got.begin(), got.end());
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[static_cast<std::size_t>(k)], Data().eigen.at(which)[static_cast<std::size_t>(k)], 2e-4) << which;
        }
        if (cycle == 5)
            EXPECT_NE(summary.find(" => TL-tensors of RBG defined for the refined phase(s) below:"), std::string::npos);
        else
            EXPECT_TRUE(summary.empty()) << summary;
    }
}

// A listed TLS group (P6 = -5) and a listed satellite: their description in the listing.
// The listing of one set-up of a case, with one atom slot changed first.
std::vector<std::string> Listing_Of(Case c, const std::string& label, int slot, float value, Integer cycle = 1)
{
    // The case was passed by value, so this change does not reach the fixture. Both row and slot
    // are counted from 1 and are shifted to index the vectors.
    c.atoms[static_cast<std::size_t>(Row_Of(c, label) - 1)].p[static_cast<std::size_t>(slot - 1)] = value;
    Job_Model& m = Load(c, false);
    // Has to follow Load, which sets the cycle to 1.
    m.Flags.Cycle_Number = cycle;
    // Marks the banner as already written, so that the captured lines can be compared from index
    // 0.
    Rigid_State().Banner_Done = true;
    std::string listing;
    {
        bremtok_test::Console_Capture console;
        bremtok_test::Unit_Capture lu(7), su(8);
        EXPECT_TRUE(Build_Rigid_Groups(1, 1, m.Phases.Nat(1), 0)) << Rigid_State().Error_Text;
        listing = lu.text();
    }
    std::istringstream in(listing);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    return got;
}

TEST(RigidBodies, ListedGroupsGoToTheListing)
{
    // head is the 0-based index of the atom that leads the group, and p6 replaces its P6. The
    // minus sign asks for the listing; the size still gives the option. lines holds only the start
    // of the expected text, and more may follow.
    struct Listed {
        const char* name;
        int head;
        float p6;
        std::vector<std::string> lines;
    };
    const std::vector<Listed> cases = {
        {"tls", 0, -5.0f,
         {"", " ==========> Phase  1", "", " ==> Standard option : rigid-body group M  Nr  1",
          " M  : 0.210 0.330 0.170    Theta : 0.700  Phi :-0.400  Chi : 1.100",
          " ==> TLS option: coord. of centre of mass: 0.210 0.330 0.170",
          "    |0.0120 0.0020 -.0010 |    |  6.57   1.31  -0.98 |    |0.0573 0.0172 -.0115 |",
          " T= |       0.0150 0.0015 | L= |         9.85   0.66 | S= |-.0057 -.0859 0.0229 |",
          "    |              0.0100 |    |                4.92 |    |0.0115 0.0172 0.0286 |",
          " => Diagonalization of T-tensor(100xAngstroms**2) of RBG no. 1(M )"}},
        {"satellite_bb3", 3, -2.01f,
         {"", " ==========> Phase  1", " ==> Satellite group S  Nr  2  -> reference atoms : (M2    ,M3    ) of group Nr  1"}},
    };
    for (const Listed& l : cases) {
        SCOPED_TRACE(l.name);
        const Case& c = Find(l.name);
        const std::vector<std::string> got = Listing_Of(c, c.atoms[static_cast<std::size_t>(l.head)].label, 6, l.p6);
        ASSERT_GE(got.size(), l.lines.size());
        for (std::size_t i = 0; i < l.lines.size(); ++i) EXPECT_EQ(got[i], l.lines[i]) << i;
    }
}

// The run's one .ort file: positions and betas of the free atoms and of the TLS atoms, named
// with every digit of the phase number.
TEST(RigidBodies, ThermalEllipsoidFileOnceARun)
{
    const Case& c = Find("tls");
    Job_Model& m = Load(c, false);
    const std::string code = bremtok_test::Temp_Dir() + "/rigid_ort_" + std::to_string(::getpid());
    // Replaces the name set by Load. The phase number and ".ort" are appended to it, which gives
    // the "1.ort" looked for below.
    m.Patterns.Data_File_Name(0) = code;
    // A file left by an earlier run with the same process id would otherwise pass for the one
    // under test.
    std::remove((code + "1.ort").c_str());
    F2(m, {1, 1, 0});
    std::ifstream in(code + "1.ort");
    ASSERT_TRUE(in.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 10u);  // four TLS atoms and the free atom, two records each
    EXPECT_EQ(lines[0].substr(0, 14), "ATOM      C  1");
    EXPECT_EQ(lines[1].substr(0, 14), "BETA      C  1");
    // There are two records for an atom, so the fifth atom has records 8 and 9.
    EXPECT_EQ(lines[8], "ATOM      Fe 5 0.62000 0.08000 0.71000");
    EXPECT_EQ(lines[9], "BETA      Fe 5  0.00400 0.00300 0.00200 0.00050-0.00040 0.00030");
    const auto& x = c.pos.at("M2");
    // Record 2 is the position of the second atom, M2. Its x stands in the 8 columns after the 14
    // of the name and has five decimals, which sets the tolerance.
    EXPECT_NEAR(std::stod(lines[2].substr(14, 8)), x[0], 1e-5);
    // A later set-up writes no second file.
    std::remove((code + "1.ort").c_str());
    ++m.Flags.Cycle_Number;
    F2(m, {1, 1, 0});
    EXPECT_FALSE(std::ifstream(code + "1.ort").good());
}

// ---- Derivatives ------------------------------------------------------------------------

struct Place {
    bool tls;  // a TLS slot of the phase, else an atom slot
    // row is 0 and unused for a TLS slot; slot is the 1-based index in either array.
    int row, slot;
    // mult is the code that links a slot to its refined parameter: when the parameter moves by
    // step, the slot moves by mult * step.
    float mult, step;
};

// Lists the slots of a case that can be refined. The place at index i becomes parameter i + 1, so
// the order here is also the order of the derivative columns.
std::vector<Place> Refinable_Places(const Case& c)
{
    std::vector<Place> out;
    int n = 0;
    // Set at the first atom of a group and kept for its other members, so it has to live outside
    // the loop.
    bool molecule = false;
    // Alternates the multiplier 1, 0.5, 1, 0.5 and so on, so that a derivative that ignores the
    // code differs by a factor of two in every other column.
    auto add = [&](bool tls, int row, int slot, float step) { out.push_back({tls, row, slot, (n++ % 2) ? 0.5f : 1.0f, step}); };
    for (std::size_t i = 0; i < c.atoms.size(); ++i) {
        const Atom_Line& a = c.atoms[i];
        const int row = static_cast<int>(i + 1);
        std::string sym;
        Integer num = 0;
        Split_Atom_Label(a.label, sym, num);
        add(false, row, 4, 0.05f);
        add(false, row, 5, 0.01f);
        // A label without a number is a free atom: its own position and betas are refinable and it
        // has no group slots.
        if (num == 0) {
            for (int s = 1; s <= 3; ++s) add(false, row, s, 2e-4f);
            for (int s = 13; s <= 18; ++s) add(false, row, s, 2e-4f);
            continue;
        }
        if (num == 1) molecule = std::lround(a.p[5]) == 4;
        // In a molecule group these slots hold Z-matrix values, and set-up refuses a parameter
        // number on them, as the refusal test shows.
        if (!molecule)
            for (int s = 9; s <= 11; ++s) add(false, row, s, 2e-3f);
        if (num == 1) {
            // The absolute value is taken because a negative P6 is the same option with a listing.
            // A satellite is placed on its reference atoms, so P7, P8 and the origin P12 to P14
            // are left out for it.
            const bool satellite = std::abs(std::lround(a.p[5])) == 2;
            add(false, row, 15, 2e-3f);
            if (!satellite) {
                add(false, row, 7, 2e-3f);
                add(false, row, 8, 2e-3f);
                for (int s = 12; s <= 14; ++s) add(false, row, s, 2e-4f);
            }
        }
    }
    if (!c.tls.empty())
        for (int k = 1; k <= 21; ++k) add(true, 0, Tls_First_Slot + k, k <= 6 ? 1e-3f : 2e-4f);
    return out;
}

// Returns a reference, so the same call reads, shifts and restores the slot.
float& Value(Job_Model& m, const Place& p)
{
    return p.tls ? m.Phase_Params.Phase_Par(1, p.slot, 1) : m.Atoms.Atom_Par(p.row, p.slot);
}

TEST(RigidBodies, EveryDerivativeColumnMatchesCentralDifferences)
{
    const std::vector<std::array<float, 3>> hs = {{1, 1, 0}, {2, 1, 3}, {-1, 3, 2}};
    // Satellites of a TLS group (with and without a second reference atom) as well.
    std::vector<Case> cases;
    for (const char* name : {"free", "standard_kind0", "standard_kind1", "standard_kind2", "satellite_bb3",
                                    "satellite_bb0", "molecule", "tls"})
        cases.push_back(Find(name));
    // Builds two further cases by giving the reference group of each satellite case option 5 and
    // the TLS values of the "tls" case.
    for (const char* name : {"satellite_bb3", "satellite_bb0"}) {
        Case c = Find(name);
        c.name += "_tls";
        c.atoms[0].p[5] = 5.0f;
        c.tls = Find("tls").tls;
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        const std::string& name = c.name;
        const auto places = Refinable_Places(c);
        for (bool xray : {false, true})
            for (int irf : {0, 4})
                for (int cen : {1, 2}) {
                    SCOPED_TRACE(name + (xray ? " xray" : " neutron") + " irf " + std::to_string(irf) + " cen " +
                                 std::to_string(cen));
                    Job_Model& m = Load(c, xray);
                    m.Phases.Irf(1, 1) = irf;
                    // Parameter number 0 means "not refined", so everything is cleared before the
                    // chosen places are numbered from 1.
                    m.Atoms.Atom_Par_Number.fill(0);
                    m.Atoms.Atom_Code.fill(0.0f);
                    for (std::size_t i = 0; i < places.size(); ++i) {
                        const Place& p = places[i];
                        if (p.tls) {
                            m.Phase_Params.Phase_Par_Number(1, p.slot, 1) = static_cast<Integer>(i + 1);
                            m.Phase_Params.Phase_Par_Code(1, p.slot, 1) = p.mult;
                        } else {
                            m.Atoms.Atom_Par_Number(p.row, p.slot) = static_cast<Integer>(i + 1);
                            m.Atoms.Atom_Code(p.row, p.slot) = p.mult;
                        }
                    }
                    m.Flags.N_Refined_Params = static_cast<Integer>(places.size());
                    for (const auto& h : hs) {
                        ++m.Flags.Cycle_Number;
                        // Cleared for each reflection, so that a column that is never filled shows
                        // up as 0 and not as the value of the reflection before.
                        m.Refined.DERIV.fill(0.0f);
                        const double f2 = F2(m, h, cen);
                        // Copied at once, because the calls for the differences go through the
                        // same model.
                        std::vector<float> deriv(m.Refined.DERIV.begin(), m.Refined.DERIV.end());
                        // With no refined parameters the calls below are needed for F^2 alone. The
                        // count is put back at the end of the loop, or the next reflection would
                        // have no derivatives to compare.
                        m.Flags.N_Refined_Params = 0;
                        for (std::size_t i = 0; i < places.size(); ++i) {
                            const Place& p = places[i];
                            const float saved = Value(m, p);
                            // The slot moves by mult * step, but the quotient below divides by 2 *
                            // step, so it is the derivative by the refined parameter. With mult
                            // 0.5 and step 2e-3 the slot moves by 1e-3 either way and the divisor
                            // is 4e-3.
                            Value(m, p) = saved + p.mult * p.step;
                            ++m.Flags.Cycle_Number;
                            const double up = F2(m, h, cen);
                            Value(m, p) = saved - p.mult * p.step;
                            ++m.Flags.Cycle_Number;
                            const double down = F2(m, h, cen);
                            // Restored from the saved value; adding the shift back in single
                            // precision could leave a rounding error that grows from place to
                            // place.
                            Value(m, p) = saved;
                            const double num = (up - down) / (2.0 * p.step);
                            // The second term covers single-precision noise in F^2, which the
                            // division by the step magnifies. For f2 = 1000 it is 15 at a step of
                            // 2e-4 but 0.06 at a step of 0.05.
                            const double tol = 5e-3 * std::abs(num) + 3e-6 * f2 / p.step + 1e-4;
                            EXPECT_NEAR(deriv[i], num, tol) << "row " << p.row << " slot " << p.slot << (p.tls ? " tls" : "")
                                                            << " at " << h[0] << " " << h[1] << " " << h[2];
                        }
                        ++m.Flags.Cycle_Number;
                        F2(m, h, cen);  // leave the slots as built from the saved values
                        m.Flags.N_Refined_Params = static_cast<Integer>(places.size());
                    }
                }
    }
}

// ---- Refusals ---------------------------------------------------------------------------

TEST(RigidBodies, RefusesInputItCannotPlace)
{
    // edit spoils a fresh copy of a good case in one respect, and message is a part of the error
    // text that has to come back.
    struct Refusal {
        const char* what;
        std::function<void(Case&)> edit;
        const char* message;
    };
    const std::vector<Refusal> refusals = {
        {"option 7", [](Case& c) { c.atoms[0].p[5] = 7.0f; }, "unknown option"},
        {"molecule", [](Case& c) { c.atoms[0].p[5] = 4.0f; }, "molecule"},
        {"coordinate kind 3", [](Case& c) { c.atoms[1].kind = 3; }, "coordinate kind 3"},
        {"label of another group", [](Case& c) { c.atoms[2].label = "Q3"; }, "same label"},
        {"member before a head", [](Case& c) { c.atoms[0].label = "M5"; }, "belongs to no group"},
        {"collinear frame points",
         [](Case& c) {
             c.atoms[0].p[5] = 3.0f;
             // Puts the point in P9 to P11 onto the one in P12 to P14. Two coincident points and a
             // third lie on one line, which fixes no set of axes.
             for (int k = 0; k < 3; ++k) c.atoms[0].p[static_cast<std::size_t>(8 + k)] = c.atoms[0].p[static_cast<std::size_t>(11 + k)];
         },
         "collinear"},
        {"undefined mass", [](Case& c) { c.atoms[0].p[5] = 1.01f; }, "centre of mass"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        Case c = Find("standard_kind0");
        r.edit(c);
        Job_Model& m = Load(c, false);
        // Changed after Load, so that the scattering factors are still set with a known element
        // and only the mass is missing at set-up.
        if (std::string(r.what) == "undefined mass") m.Atoms.Typ(2) = "Xx";
        const float before = m.Atoms.Atom_Par(2, 1);
        EXPECT_FALSE(Build_Rigid_Groups(1, 1, m.Phases.Nat(1), 0));
        EXPECT_NE(Rigid_State().Error_Text.find(r.message), std::string::npos) << Rigid_State().Error_Text;
        EXPECT_EQ(m.Atoms.Atom_Par(2, 1), before);  // nothing half-written
    }
    struct Molecule_Refusal {
        const char* what;
        std::function<void(Case&)> edit;
        const char* message;
    };
    // Members of a molecule name their references by atom number in P6, P7 and P8, and these must
    // be earlier atoms. Atom 4 naming 4, or atom 3 naming 3, points at itself. A zero angle in P10
    // of atom 3 puts it on the line through atoms 1 and 2, so it cannot serve to define a torsion
    // for atom 4.
    const std::vector<Molecule_Refusal> molecules = {
        {"two atoms", [](Case& c) { c.atoms.erase(c.atoms.begin() + 2, c.atoms.begin() + 4); }, "at least three atoms"},
        {"reference after the atom", [](Case& c) { c.atoms[3].p[6] = 4.0f; }, "earlier atoms"},
        {"zero reference after the third atom", [](Case& c) { c.atoms[3].p[7] = 0.0f; }, "earlier atoms"},
        {"third atom on atom 3", [](Case& c) { c.atoms[2].p[5] = 3.0f; }, "atom 1 or 2"},
        {"collinear references", [](Case& c) { c.atoms[2].p[9] = 0.0f; }, "collinear"},
    };
    for (const Molecule_Refusal& r : molecules) {
        SCOPED_TRACE(r.what);
        Case c = Find("molecule");
        r.edit(c);
        Job_Model& m = Load(c, false);
        EXPECT_FALSE(Build_Rigid_Groups(1, 1, m.Phases.Nat(1), 0));
        EXPECT_NE(Rigid_State().Error_Text.find(r.message), std::string::npos) << Rigid_State().Error_Text;
    }
    {
        Job_Model& m = Load(Find("molecule"), false);
        m.Atoms.Atom_Par_Number(3, 9) = 1;
        EXPECT_FALSE(Build_Rigid_Groups(1, 1, m.Phases.Nat(1), 0));
        EXPECT_NE(Rigid_State().Error_Text.find("Z-matrix values"), std::string::npos);
    }
    // P16 holds two references, a + bb/100. In 9.03 atom 9 does not exist, in 2.09 the second atom
    // does not, and 2.02 names atom 2 twice, which gives no direction.
    const std::vector<std::pair<float, const char*>> satellites = {
        {9.03f, "reference group"}, {2.09f, "second reference atom"}, {2.02f, "coincide"}};
    for (const auto& [p16, message] : satellites) {
        SCOPED_TRACE(p16);
        Case c = Find("satellite_bb3");
        // Atom 3, counted from 0, is S1, the first atom of the satellite group.
        c.atoms[3].p[15] = p16;
        Job_Model& m = Load(c, false);
        EXPECT_FALSE(Build_Rigid_Groups(1, 1, m.Phases.Nat(1), 0));
        EXPECT_NE(Rigid_State().Error_Text.find(message), std::string::npos) << Rigid_State().Error_Text;
    }
}

// Keeps the lines that begin with start, in their original order; rfind with position 0 can match
// only at the beginning of a line.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& start)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(start, 0) == 0) out.push_back(l);
    return out;
}

// Cartesian distance and angle (degrees) in the fixture's cell, from fractional positions.
struct Cell_Geometry {
    halvane::cells::Cell_Type cell;
    Cell_Geometry()
    {
        const auto& p = Data().cell;
        halvane::cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, cell, "A");
    }
    std::array<double, 3> Cart(const std::array<double, 3>& x) const
    {
        std::array<double, 3> c{};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) c[static_cast<std::size_t>(i)] += cell.Cr_Orth_cel[i][k] * x[static_cast<std::size_t>(k)];
        return c;
    }
    double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) const
    {
        const auto u = Cart(a), v = Cart(b);
        return std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) + (u[2] - v[2]) * (u[2] - v[2]));
    }
};

TEST(RigidBodies, FreeAtomAndConversionLines)
{
    const auto lines = Listing_Of(Find("free"), "Fe", 6, -1.0f);
    EXPECT_EQ(Starting(lines, " Fe"), (std::vector<std::string>{" Fe     0.620 0.080 0.710  Biso: 0.800"}));
    EXPECT_TRUE(Starting(lines, " ==========> Phase").empty());  // no group is listed

    // Cartesian U converted and listed once (P8 < 0); the betas are those cctbx gives.
    const Case& c = Find("free_uij");
    const auto conv = Listing_Of(c, "Fe", 8, -1.0f);
    const auto head = Starting(conv, "==> Converting");
    ASSERT_EQ(head, (std::vector<std::string>{"==> Converting Uij factors into Betaij factors"}));
    const auto betas = Starting(conv, " Betaij: ");
    ASSERT_EQ(betas.size(), 1u);
    // Skips the 9 characters of " Betaij: " and leaves the six numbers.
    std::istringstream in(betas[0].substr(9));
    for (const Slot_Check& s : c.slots) {
        // Position slots are passed over. The numbers are read one after another, so the fixture
        // has to list slots 13 to 18 in ascending order.
        if (s.slot < 13) continue;
        float v = 0.0f;
        in >> v;
        EXPECT_NEAR(v, s.value, 1e-5) << "beta P" << s.slot;
    }
    // Without the sign of P8 nothing is listed.
    EXPECT_TRUE(Starting(Listing_Of(c, "Fe", 8, 0.0f), "==> Converting").empty());
}

// Satellite atoms: the distance to reference atom a and the angle at a towards bb, against the
// fixture's positions.
TEST(RigidBodies, SatelliteGeometryLines)
{
    const Cell_Geometry geo;
    for (const char* name : {"satellite_bb3", "satellite_bb0"}) {
        SCOPED_TRACE(name);
        const Case& c = Find(name);
        const bool bb = std::string(name) == "satellite_bb3";
        // Reverses the sign of P6 to ask for the listing and keeps its size, so option and
        // reference group stay as they were.
        const auto lines = Listing_Of(c, "S1", 6, -c.atoms[3].p[5]);
        std::vector<std::string> atoms;
        // Only the atom lines carry a distance, so this text separates them from the headings.
        for (const std::string& l : lines)
            if (l.find(" D(") != std::string::npos) atoms.push_back(l);
        ASSERT_EQ(atoms.size(), 2u) << "S1 and S2";
        const auto& a = c.pos.at("M2");
        for (int k = 0; k < 2; ++k) {
            const std::string label = k == 0 ? "S1" : "S2";
            const std::string& l = atoms[static_cast<std::size_t>(k)];
            const auto& x = c.pos.at(label);
            EXPECT_EQ(l.substr(0, 3), k == 0 ? "  1" : "  2");
            EXPECT_EQ(l.substr(3, 18), halvane::io::Format("(3F6.3)", {float(x[0]), float(x[1]), float(x[2])}));
            EXPECT_EQ(l.substr(29, 9), k == 0 ? " D( 1- 2)" : " D( 2- 2)");
            EXPECT_NEAR(std::stod(l.substr(40, 6)), geo.Distance(x, a), 1.5e-3) << l;
            if (bb) {
                const auto& b = c.pos.at("M3");
                const double d1 = geo.Distance(x, a), d2 = geo.Distance(b, a), d3 = geo.Distance(x, b);
                // Law of cosines for the angle at a, between the directions to x and to b. Sides 1
                // and 1 with 1.414 opposite give a cosine of 0 and so 90 degrees.
                const double alpha = std::acos((d1 * d1 + d2 * d2 - d3 * d3) / (2 * d1 * d2)) * 180.0 / M_PI;
                EXPECT_EQ(l.substr(46, 13), k == 0 ? " ( 1- 2- 3) :" : " ( 2- 2- 3) :") << l;
                EXPECT_NEAR(std::stod(l.substr(59, 8)), alpha, 2e-3) << l;
                EXPECT_EQ(l.substr(67, 4), " RZ:");
            } else {
                // Without a second reference atom the angle columns are blank but keep their
                // width, so RZ stands in the same place as above.
                EXPECT_EQ(l.substr(46, 25), "                      RZ:") << l;
            }
        }
    }
}

// The centre of mass of an option-3 group with IPG 1 is listed whether or not the group is.
TEST(RigidBodies, CentreOfMassOfFrameGroups)
{
    const Case& c = Find("frame");
    // Masses of C, O, N, S (standard atomic weights).
    const std::map<std::string, double> mass = {{"M1", 12.011}, {"M2", 15.999}, {"M3", 14.007}, {"M4", 32.06}};
    std::array<double, 3> centre{};
    double total = 0.0;
    for (const auto& [label, w] : mass) {
        // A mass-weighted mean may be taken in fractional coordinates directly, because the change
        // to Cartesian axes is linear.
        for (int k = 0; k < 3; ++k) centre[static_cast<std::size_t>(k)] += w * c.pos.at(label)[static_cast<std::size_t>(k)];
        total += w;
    }
    for (float p6 : {3.01f, -3.01f}) {
        SCOPED_TRACE(p6);
        const auto lines = Listing_Of(c, "M1", 6, p6);
        const auto head = Starting(lines, " => Mass of RBG no.:");
        ASSERT_EQ(head.size(), 1u);
        EXPECT_EQ(head[0].substr(0, 25), " => Mass of RBG no.:  1 i");
        EXPECT_NEAR(std::stod(head[0].substr(27, 8)), total, 0.1);
        const std::string title = " => Fractional coordinates of the Center of Mass:";
        const auto at = Starting(lines, title);
        ASSERT_EQ(at.size(), 1u);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(std::stod(at[0].substr(title.size() + 9 * static_cast<std::size_t>(k), 9)), centre[static_cast<std::size_t>(k)] / total, 2e-4);
        // The sign of P6 decides only whether the conversion heading appears; the mass and the
        // centre are expected with both signs.
        EXPECT_EQ(Starting(lines, " ==> Generating spherical coordinates").size(), p6 < 0 ? 1u : 0u);
    }
}

// The molecule of a molecule group: its record kept in Z-matrix form, and listed as Z-matrix,
// Cartesian and fractional coordinates in the first cycle only.
TEST(RigidBodies, MoleculeRecordAndItsListings)
{
    const Case& c = Find("molecule");
    // P6 of the free atom is set to 0 only because Listing_Of has to set some slot; the molecule
    // group is left as the fixture has it.
    const auto lines = Listing_Of(c, "Fe", 6, 0.0f);
    const auto names = Starting(lines, " =>  MOLECULE of name :  ");
    ASSERT_EQ(names, (std::vector<std::string>(3, " =>  MOLECULE of name :  RGB_M")));
    EXPECT_EQ(Starting(lines, "            Type of Molecular description: "),
              (std::vector<std::string>{"            Type of Molecular description: Z-MATRIX",
                                        "            Type of Molecular description: CARTESIAN COORDINATES",
                                        "            Type of Molecular description: FRACTIONAL COORDINATES"}));
    // The fractional block's atoms stand where the fixture puts them.
    std::vector<std::string> atom_lines = Starting(lines, std::string(28, ' ') + "M");
    ASSERT_EQ(atom_lines.size(), 12u);
    for (int i = 0; i < 4; ++i) {
        const std::string& l = atom_lines[8 + static_cast<std::size_t>(i)];
        const auto& x = c.pos.at("M" + std::to_string(i + 1));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::stod(l.substr(40 + 12 * static_cast<std::size_t>(k), 12)), x[static_cast<std::size_t>(k)], 2e-5) << l;
    }
    // Refers to the state left by the Listing_Of call above. The next one, at the end of the test,
    // loads again and resets that state, so rec has to be read before it.
    const Rb_Molecule& rec = Rigid_State().Molecules.at(0);
    EXPECT_EQ(rec.Mol_Name, "RGB_M");
    EXPECT_EQ(rec.Mol_Coor_Kind.str(), "ZISO");
    EXPECT_EQ(rec.Mol_Natoms, 4);
    EXPECT_EQ(rec.At_Conn[0], (std::array<Integer, 3>{0, 0, 0}));
    // Atom 4 is placed by its distance to atom 3, its angle at 3 towards 2 and its torsion towards
    // 1.
    EXPECT_EQ(rec.At_Conn[3], (std::array<Integer, 3>{3, 2, 1}));
    // The input slots are in radians and the record is in degrees: 1.95476876 becomes 112.0.
    EXPECT_NEAR(rec.At_Coor[2][1], 1.95476876f * 180.0f / M_PI, 1e-3);
    EXPECT_NEAR(rec.Mol_Orient[1], 0.7f * 180.0f / M_PI, 1e-3);  // THE from P7
    // A later cycle lists nothing.
    EXPECT_TRUE(Starting(Listing_Of(c, "Fe", 6, 0.0f, 2), " =>  MOLECULE").empty());
}

// The symbol comes back two characters long, padded with a blank or cut, so "Abc3" gives "Ab" and
// 3. A label without digits gives number 0, the mark of a free atom in Refinable_Places.
TEST(RigidBodies, LabelsSplitIntoSymbolAndNumber)
{
    struct Split {
        const char* label;
        const char* symbol;
        Integer number;
    };
    for (const Split& s : std::vector<Split>{{"C12", "C ", 12}, {"Ox1", "Ox", 1}, {"Fe", "Fe", 0}, {"H", "H ", 0}, {"Abc3", "Ab", 3}}) {
        std::string sym;
        // Starts at a value that no row expects, so a number left unset would be noticed for "Fe"
        // and "H".
        Integer n = -1;
        Split_Atom_Label(s.label, sym, n);
        EXPECT_EQ(sym, s.symbol) << s.label;
        EXPECT_EQ(n, s.number) << s.label;
    }
}

}  // namespace
