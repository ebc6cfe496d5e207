// Structure factors of modulated phases: F^2 against cctbx on the explicit supercells (one and
// two operators, the centric pair, two vectors), the standard phase when nothing is modulated,
// the denominators and supercell orders, every derivative column (the waves among them) by
// central differences, the once-per-cycle fold of MagPh and the refused inputs.
#include "refinement/engine/structure_factors/modulated_structure_factors.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "common/engine_phases.h"
#include "common/fixture_lines.h"
#include "halvane/base/program.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace {

using namespace bremtok::engine;
using Mat = halvane::math3d::Mat3_I;

// The components dc and ds and the phase fill seven consecutive atom columns in this order; dep
// and dvek go to the integer arrays Dep and Dvek.
struct Wave_Row {
    float dc[3], ds[3], phase;
    int dep, dvek;
};
struct Atom_Row {
    std::string label;
    float b, x[3], biso, occ;
    std::vector<Wave_Row> waves;
};
// One case block of the fixture. order holds the expected supercell, which is compared and not
// loaded; refls holds the reference F^2 values, and the remaining fields describe the phase.
struct Case {
    std::string name;
    std::array<float, 6> cell{};
    int cen = 1;
    std::array<int, 3> order{};
    std::vector<std::array<float, 3>> k;
    std::vector<std::pair<Mat, std::array<float, 3>>> ops;
    struct Dsym {
        int set, op;
        Mat d;
        float phase;
    };
    std::vector<Dsym> dsym;
    std::vector<Atom_Row> atoms;
    std::vector<std::pair<std::array<float, 3>, double>> refls;
};

Mat Read_Matrix(std::istream& in)
{
    Mat r{};
    for (auto& row : r)
        for (auto& e : row) in >> e;
    return r;
}

// A case line opens a block and the lines after it add to that block until the next one. Waves
// attach to the atom read last, so wave lines must come after their atom and before the next, in
// the order the waves are to be numbered.
std::vector<Case> Read_Cases()
{
    std::vector<Case> out;
    for (const std::string& line : bremtok_test::Fixture_Lines("modulated_structure_factors.txt")) {
        std::istringstream in(line);
        std::string w;
        in >> w;
        if (w == "case") {
            out.emplace_back();
            in >> out.back().name;
            continue;
        }
        // Lines ahead of the first case have no block to go to.
        if (out.empty()) continue;
        Case& c = out.back();
        if (w == "cell") {
            for (float& v : c.cell) in >> v;
        } else if (w == "cen") {
            in >> c.cen;
        } else if (w == "order") {
            in >> c.order[0] >> c.order[1] >> c.order[2];
        } else if (w == "k") {
            std::array<float, 3> k{};
            in >> k[0] >> k[1] >> k[2];
            c.k.push_back(k);
        } else if (w == "op") {
            const Mat r = Read_Matrix(in);
            std::array<float, 3> t{};
            in >> t[0] >> t[1] >> t[2];
            c.ops.push_back({r, t});
        } else if (w == "dsym") {
            Case::Dsym d{};
            in >> d.set >> d.op;
            d.d = Read_Matrix(in);
            in >> d.phase;
            c.dsym.push_back(d);
        } else if (w == "atom") {
            Atom_Row a{};
            // The count on the atom line is not kept; Load takes the number of wave lines instead.
            int nki = 0;
            in >> a.label >> a.b >> a.x[0] >> a.x[1] >> a.x[2] >> a.biso >> a.occ >> nki;
            c.atoms.push_back(a);
        } else if (w == "wave") {
            Wave_Row v{};
            for (float& e : v.dc) in >> e;
            for (float& e : v.ds) in >> e;
            in >> v.phase >> v.dep >> v.dvek;
            c.atoms.back().waves.push_back(v);
        } else if (w == "refl") {
            std::array<float, 3> h{};
            double f2;
            in >> h[0] >> h[1] >> h[2] >> f2;
            c.refls.push_back({h, f2});
        }
    }
    return out;
}

Integer Rotation_Code(const Mat& r)
{
    int index = 0;
    halvane::symmetry::Find_Rotation_Index(r, 1, 24, index);
    return index;
}

// A case as phase 1 of pattern 1: neutrons, one species per atom.
Job_Model& Load(const Case& c)
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Patterns.Job(1) = 1;
    Phase_Setup& ph = m.Phases;
    ph.Jbt(1) = 15;
    ph.Jtyp(1, 1) = 1;
    ph.Nat(1) = static_cast<Integer>(c.atoms.size());
    ph.Nsym(1) = static_cast<Integer>(c.ops.size());
    ph.Cen(1) = c.cen;
    // For cen 2 these are 2 and 4. The comparison with the standard phase divides by the squared
    // one.
    ph.Symm_Factor(1) = static_cast<Real>(c.cen);
    ph.Symm_Factor_Sq(1) = c.cen * c.cen;
    for (std::size_t s = 0; s < c.ops.size(); ++s) {
        const Integer op = static_cast<Integer>(s) + 1;
        ph.Sym_Rot_Index(1, op) = Rotation_Code(c.ops[s].first);
        for (int i = 0; i < 3; ++i) ph.Sym_Trans(1, op, i + 1) = c.ops[s].second[static_cast<std::size_t>(i)];
    }
    ph.DepMat(1) = 1;
    for (const auto& d : c.dsym) {
        ph.Dep_Rot_Index(1, d.set, d.op) = Rotation_Code(d.d);
        ph.Dep_Phase(1, d.set, d.op) = d.phase;
    }
    ph.Nvk(1) = static_cast<Integer>(c.k.size());
    for (std::size_t v = 0; v < c.k.size(); ++v)
        for (int i = 0; i < 3; ++i) ph.Kvec(1, static_cast<Integer>(v) + 1, i + 1) = c.k[v][static_cast<std::size_t>(i)];
    bremtok_test::Set_Phase_Cell(m, 1, c.cell);
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 1, 1) = c.cell[static_cast<std::size_t>(i)];
    for (std::size_t i = 0; i < c.atoms.size(); ++i) {
        const Integer row = static_cast<Integer>(i) + 1;
        const Atom_Row& a = c.atoms[i];
        bremtok_test::Set_Atom(m, row, {a.label, "", {a.x[0], a.x[1], a.x[2], a.biso, a.occ}, {}}, 0);
        m.Atoms.Nki(row) = static_cast<Integer>(a.waves.size());
        for (std::size_t v = 0; v < a.waves.size(); ++v) {
            // Seven columns per wave from column 19: wave 1 takes 19 to 25, wave 2 takes 26 to 32.
            // Within a wave the offsets are 0 to 2 for dc, 3 to 5 for ds and 6 for the phase.
            const Integer w = static_cast<Integer>(v) + 1, c0 = 19 + 7 * (w - 1);
            for (int e = 0; e < 3; ++e) {
                m.Atoms.Atom_Par(row, c0 + e) = a.waves[v].dc[e];
                m.Atoms.Atom_Par(row, c0 + 3 + e) = a.waves[v].ds[e];
            }
            m.Atoms.Atom_Par(row, c0 + 6) = a.waves[v].phase;
            m.Atoms.Dep(row, w) = a.waves[v].dep;
            m.Atoms.Dvek(row, w) = a.waves[v].dvek;
        }
        m.Scattering.Atom_Species(row, 1) = row;
        m.Scattering.Scatt_Real(row, 1) = a.b;
    }
    bremtok_test::Allocate_Reflection_Arrays(m, 4, 80);
    return m;
}

// F^2 in reflection slot 1 of pattern 1, phase 1. h is in indices of the parent cell and may be
// fractional: with a vector component of 1/3, a satellite can sit at h = 4/3. As side effects the
// A and B parts are stored and, with parameters refined, DERIV is written.
Real Modulated_F2(Job_Model& m, const std::array<float, 3>& h)
{
    Real f2 = 0.0f;
    Structure_Factors_Modulated(1, 1, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h,
                                bremtok_test::S2_Of(m, 1, h), f2);
    return f2;
}

// Returns a reference into cases, so the vector has to outlive it. An unknown name fails the test
// yet still yields the first case, which lets the caller go on.
const Case& Named(const std::vector<Case>& cases, const std::string& name)
{
    for (const Case& c : cases)
        if (c.name == name) return c;
    ADD_FAILURE() << "no case " << name;
    return cases.front();
}

TEST(ModulatedStructureFactors, AgreeWithTheExplicitSupercell)
{
    const auto cases = Read_Cases();
    bremtok_test::Expect_Cases(cases, 4, "modulated_structure_factors.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this an empty list would pass with nothing compared.
        ASSERT_FALSE(c.refls.empty());
        Job_Model& m = Load(c);
        std::array<Integer, 3> order{};
        EXPECT_TRUE(Supercell_Order(1, order));
        EXPECT_EQ(order[0], c.order[0]);
        EXPECT_EQ(order[1], c.order[1]);
        EXPECT_EQ(order[2], c.order[2]);
        double top = 0.0;
        for (const auto& r : c.refls) top = std::max(top, r.second);
        for (int irf : {0, 4}) {
            m.Phases.Irf(1, 1) = irf;
            for (const auto& [h, want] : c.refls) {
                const double got = Modulated_F2(m, h);
                // The first term follows the strongest reflection and carries the weak ones: top
                // 100 and want 1 allow 1e-3 + 1e-4 = 1.1e-3.
                EXPECT_NEAR(got, want, 1e-5 * top + 1e-4 * want) << h[0] << " " << h[1] << " " << h[2] << " Irf " << irf;
                // The stored A and B must be on the same scale as F^2; a factor for the lattice or
                // the centre applied to one alone would break the sum.
                const double a = m.Reflections.ASFA(1, 1), b = m.Reflections.BSFA(1, 1);
                EXPECT_NEAR(a * a + b * b, got, 1e-6 * top);
            }
        }
    }
}

TEST(ModulatedStructureFactors, WithoutModulationTheStandardPhasePerLatticeFactor)
{
    const auto cases = Read_Cases();
    for (const std::string name : {"P2y_two_operators", "Pm1_centric_pair"}) {
        SCOPED_TRACE(name);
        Job_Model& m = Load(Named(cases, name));
        for (Integer j = 1; j <= m.Phases.Nat(1); ++j) m.Atoms.Nki(j) = 0;
        m.Phases.Nvk(1) = 0;
        m.Phases.Kvec(1, 1, 1) = 0.0f;
        for (const std::array<float, 3> h : {std::array<float, 3>{1, 2, 3}, {2, 0, 1}, {1, 1, 1}}) {
            const Real mod = Modulated_F2(m, h);
            Real std_f2 = 0.0f;
            Structure_Factors(1, 2, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h,
                              bremtok_test::S2_Of(m, 1, h), std_f2);
            // The standard sum contains the centre factor and the modulated one does not: with cen
            // 2 a standard F^2 of 400 stands against 100. The 1 added to std_f2 keeps the
            // tolerance above zero for an extinct reflection.
            EXPECT_NEAR(mod, std_f2 / static_cast<Real>(m.Phases.Symm_Factor_Sq(1)), 1e-5f * (1.0f + std_f2));
        }
    }
}

TEST(ModulatedStructureFactors, DenominatorsAndSupercells)
{
    struct Denominator_Case {
        float q;
        Integer j;
    };
    // 0.3333 is accepted as a third although it is rounded, 1.5 shows that the whole part does not
    // matter, and 300.5 returns 0, the sign that no fraction was found.
    for (const Denominator_Case d : {Denominator_Case{0.3333f, 3}, {0.7f, 10}, {1.5f, 2}, {0.5f, 2}, {0.25f, 4},
                                     {0.125f, 8}, {300.5f, 0}})
        EXPECT_EQ(Fraction_Denominator(d.q), d.j) << d.q;
    struct Order_Case {
        std::vector<std::array<float, 3>> k;
        std::vector<int> magnetic;
        std::array<Integer, 3> order;
        bool found;
    };
    // Along each axis the order is the smallest number of cells after which the counted vectors
    // repeat: 1/2 and 1/4 need 4, -1/2 needs 2, and whole or zero components need 1. If one
    // component has no fraction the call returns false and the order is 1, 1, 1, even on the axis
    // where 0.5 alone would give 2.
    const std::vector<Order_Case> orders{
        {{{1.0f / 3, 0, 0.5f}}, {0}, {3, 1, 2}, true},
        {{{0.5f, 0, 0}, {0.25f, 0, 0}}, {0, 0}, {4, 1, 1}, true},
        {{{0.5f, 0, 0}, {0, 1.0f / 3, 0}}, {0, 1}, {2, 1, 1}, true},  // the magnetic vector does not count
        {{{-0.5f, 1, 2}}, {0}, {2, 1, 1}, true},
        {{{0, 0, 0}}, {0}, {1, 1, 1}, true},
        {{{0.5f, 300.5f, 0}}, {0}, {1, 1, 1}, false},
    };
    for (const Order_Case& c : orders) {
        Job_Model& m = New_Job_Model();
        m.Phases.Nvk(1) = static_cast<Integer>(c.k.size());
        for (std::size_t v = 0; v < c.k.size(); ++v) {
            for (int i = 0; i < 3; ++i) m.Phases.Kvec(1, static_cast<Integer>(v) + 1, i + 1) = c.k[v][static_cast<std::size_t>(i)];
            m.Atoms.Mag_Vector_Used(1, static_cast<Integer>(v) + 1) = c.magnetic[v];
        }
        std::array<Integer, 3> order{};
        EXPECT_EQ(Supercell_Order(1, order), c.found);
        EXPECT_EQ(order, c.order) << c.k[0][0];
    }
}

TEST(ModulatedStructureFactors, EveryDerivativeColumnAgainstCentralDifferences)
{
    const auto cases = Read_Cases();
    for (const std::string name : {"P2y_two_operators", "Pm1_centric_pair", "P1_two_vectors"}) {
        for (int irf : {0, 4}) {
            SCOPED_TRACE(name + " Irf " + std::to_string(irf));
            Job_Model& m = Load(Named(cases, name));
            m.Phases.Irf(1, 1) = irf;
            m.Scattering.Scatt_Imag(1, 1) = 0.25f;  // f'': the cross terms of the single reflection
            m.Atoms.N_t(1) = 2;
            for (int b = 0; b < 6; ++b) m.Atoms.Atom_Par(1, 13 + b) = b < 3 ? 0.004f : 0.0006f;
            // Every column of atom 1 with waves and betas; multiplier 0.5 on every second one.
            struct P {
                Integer number, col;
                float mult, step;
            };
            std::vector<P> params;
            const Integer nki = m.Atoms.Nki(1);
            std::vector<Integer> cols{1, 2, 3, 4, 5, 13, 14, 15, 16, 17, 18};
            // Seven more columns per wave: one wave ends at 25, two at 32.
            for (Integer c = 19; c < 19 + 7 * nki; ++c) cols.push_back(c);
            for (Integer col : cols) {
                // Steps follow how strongly F^2 reacts: betas are multiplied by products of
                // indices and get 2e-5, while B, multiplied by a small s^2, gets 1e-2.
                const float step = col <= 3 ? 2e-4f : col == 4 ? 1e-2f : col == 5 ? 2e-3f : col <= 18 ? 2e-5f : 3e-4f;
                const Integer n = static_cast<Integer>(params.size()) + 1;
                // Odd numbers get multiplier 1, even ones 0.5, so a multiplier left out of DERIV
                // would show as a factor of 2.
                params.push_back({n, col, n % 2 ? 1.0f : 0.5f, step});
                m.Atoms.Atom_Par_Number(1, col) = n;
                m.Atoms.Atom_Code(1, col) = params.back().mult;
            }
            m.Flags.N_Refined_Params = static_cast<Integer>(params.size());
            for (const std::array<float, 3> h : {std::array<float, 3>{4.0f / 3, 0, 0}, {1, 0.5f, 1}, {2, 1, 1}, {1.0f / 3, 2, 1}}) {
                m.Refined.DERIV.fill(0.0f);
                const Real f2 = Modulated_F2(m, h);
                std::vector<float> deriv(m.Refined.DERIV.begin(), m.Refined.DERIV.end());
                for (const P& p : params) {
                    m.Flags.N_Refined_Params = 0;
                    m.Atoms.Atom_Par(1, p.col) += p.mult * p.step;
                    const double up = Modulated_F2(m, h);
                    m.Atoms.Atom_Par(1, p.col) -= 2.0f * p.mult * p.step;
                    const double down = Modulated_F2(m, h);
                    m.Atoms.Atom_Par(1, p.col) += p.mult * p.step;
                    m.Flags.N_Refined_Params = static_cast<Integer>(params.size());
                    // The column moves by mult * step but the divisor holds step alone, so the
                    // quotient contains the multiplier as DERIV does: mult 0.5 and step 2e-4 move
                    // y by 1e-4 each way and divide by 4e-4.
                    const double numeric = (up - down) / (2.0 * p.step);
                    // The second term covers single-precision rounding of F^2 blown up by the
                    // small step: f2 = 99 and step 2e-4 give 2e-7 * 100 / 2e-4 = 0.1.
                    EXPECT_NEAR(deriv[static_cast<std::size_t>(p.number - 1)], numeric,
                                3e-3 * std::abs(numeric) + 2e-7 * (1.0 + f2) / p.step)
                        << "column " << p.col << " at " << h[0] << " " << h[1] << " " << h[2];
                }
            }
        }
    }
}

// Runs one refined wave component twice on the same reflection, changing nothing but the phase
// flag. The second half matters as much as the first: a nonzero derivative there proves that the
// zero came from the flag and not from a reflection this component does not touch.
TEST(ModulatedStructureFactors, PhasesWithoutAtomCodesGetNoDerivatives)
{
    const auto cases = Read_Cases();
    Job_Model& m = Load(cases.front());
    m.Atoms.Atom_Par_Number(1, 19) = 1;
    m.Atoms.Atom_Code(1, 19) = 1.0f;
    m.Flags.N_Refined_Params = 1;
    m.Phases.No_Atom_Codes(1) = true;
    m.Refined.DERIV.fill(0.0f);
    Modulated_F2(m, {4.0f / 3, 0, 0});
    EXPECT_EQ(m.Refined.DERIV(1), 0.0f);
    m.Phases.No_Atom_Codes(1) = false;
    Modulated_F2(m, {4.0f / 3, 0, 0});
    EXPECT_NE(m.Refined.DERIV(1), 0.0f);
}

// Column 12 is reduced to its fraction with the sign kept, 1.75 to 0.75 and -2.5 to -0.5, for an
// atom whose column is refined. MagPh_Folded marks the phase as done, so a value changed later in
// the cycle stays as it is until the flag is cleared.
TEST(ModulatedStructureFactors, RefinedMagneticPhasesFoldOncePerCycle)
{
    const auto cases = Read_Cases();
    Job_Model& m = Load(cases.front());
    m.Atoms.Atom_Par(1, 12) = 1.75f;
    m.Atoms.Atom_Par_Number(1, 12) = 1;
    m.Atoms.Atom_Par(2, 12) = -1.25f;  // not refined: kept
    Modulated_F2(m, {1, 0, 0});
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 12), 0.75f);
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(2, 12), -1.25f);
    EXPECT_EQ(m.Phases.MagPh_Folded(1), 1);
    EXPECT_EQ(m.Phases.Moments_Ready(1), 0);  // the magnetic member converts its own moments
    m.Atoms.Atom_Par(1, 12) = -2.5f;
    Modulated_F2(m, {1, 0, 0});
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 12), -2.5f);
    // Clearing the flag stands for the start of the next cycle.
    m.Phases.MagPh_Folded(1) = 0;
    Modulated_F2(m, {1, 0, 0});
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 12), -0.5f);
}

TEST(ModulatedStructureFactors, RefusedInputsStopTheRun)
{
    const auto cases = Read_Cases();
    struct Refusal {
        const char* what;
        void (*spoil)(Job_Model&);
    };
    const Refusal refusals[] = {
        {"component with no fraction", [](Job_Model& m) { m.Phases.Kvec(1, 1, 2) = 300.5f; }},
        {"supercell above the limit",
         [](Job_Model& m) {
             // The denominators 7, 11 and 13 give 1001 cells, one more than the 1000 accepted at
             // the end of this test.
             m.Phases.Kvec(1, 1, 1) = 1.0f / 7, m.Phases.Kvec(1, 1, 2) = 1.0f / 11, m.Phases.Kvec(1, 1, 3) = 1.0f / 13;
         }},
        {"seven waves", [](Job_Model& m) { m.Atoms.Nki(1) = 7; }},
        {"object atom", [](Job_Model& m) { m.Scattering.Atom_Species(2, 1) = -1; }},
    };
    for (const Refusal& r : refusals) {
        // Loaded anew for each refusal, so that one spoiled input cannot cause the next stop.
        Job_Model& m = Load(cases.front());
        r.spoil(m);
        EXPECT_THROW(Modulated_F2(m, {1, 0, 0}), halvane::program::Program_Stop) << r.what;
    }
    // 10 x 10 x 10 is the largest supercell taken.
    Job_Model& m = Load(cases.front());
    m.Phases.Kvec(1, 1, 1) = 0.1f, m.Phases.Kvec(1, 1, 2) = 0.1f, m.Phases.Kvec(1, 1, 3) = 0.1f;
    EXPECT_NO_THROW(Modulated_F2(m, {1, 0, 0}));
}

}  // namespace
