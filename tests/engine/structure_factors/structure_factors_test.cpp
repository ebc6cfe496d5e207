// Structure factors of the standard phase: F^2 against cctbx's direct summation with the same
// scattering data, every derivative column against central differences (shared parameters
// with multipliers other than 1 among them), and the rules for stored parts, phases, operator
// ranges, tabulated and electron form factors.
#include "refinement/engine/structure_factors/structure_factors.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <sstream>

#include <gtest/gtest.h>

#include "common/engine_phases.h"
#include "common/tube_lines.h"
#include "halvane/base/vector_exp.h"
#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "refinement/engine/structure_factors/fast_structure_factors.h"
#include "refinement/engine/structure_factors/scattering_factors.h"
#include "refinement/engine/structure_factors/search_table.h"
#include "refinement/engine/structure_factors/structure_factor_kernel.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Atom_Row;

struct Fixture_Reflection {
    int h, k, l;
    double f2_average, f2_plus;
};

struct Fixture_Structure {
    std::string name, hall, radiation;
    std::array<float, 6> cell{};
    int anode = 0;
    std::vector<Atom_Row> atoms;
    std::vector<Fixture_Reflection> refls;
};

std::vector<Fixture_Structure> Read_Fixture()
{
    std::vector<Fixture_Structure> out;
    for (const std::string& line : bremtok_test::Fixture_Lines("structure_factors.txt")) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "structure") {
            out.emplace_back();
            in >> out.back().name;
        } else if (word == "hall") {
            std::getline(in >> std::ws, out.back().hall);
        } else if (word == "cell") {
            for (float& v : out.back().cell) in >> v;
        } else if (word == "radiation") {
            in >> out.back().radiation >> out.back().anode;
        } else if (word == "atom") {
            Atom_Row a;
            in >> a.label >> a.typ;
            for (float& v : a.p) in >> v;
            for (float& v : a.beta) in >> v;
            out.back().atoms.push_back(a);
        } else if (word == "refl") {
            Fixture_Reflection r{};
            in >> r.h >> r.k >> r.l >> r.f2_average >> r.f2_plus;
            out.back().refls.push_back(r);
        }
    }
    return out;
}

// Phase 1 in pattern 1 from a fixture structure, species from the internal tables.
Job_Model& Load(const Fixture_Structure& s)
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Phases.Nat(1) = static_cast<Integer>(s.atoms.size());
    bremtok_test::Set_Phase_Group(m, 1, bremtok_test::Group_From_Hall(s.hall));
    bremtok_test::Set_Phase_Cell(m, 1, s.cell);
    const int jtyp = s.radiation == "neutron" ? 1 : 0;
    m.Phases.Jtyp(1, 1) = jtyp;
    m.Patterns.Job(1) = jtyp;
    for (std::size_t i = 0; i < s.atoms.size(); ++i) bremtok_test::Set_Atom(m, static_cast<int>(i + 1), s.atoms[i]);
    std::optional<Real> lambda;
    if (s.anode > 0) lambda = halvane::scattering::Tube_Wavelength_Table[static_cast<std::size_t>(s.anode - 1)].Kalpha1;
    Set_Scattering_Factors(1, 1, m.Phases.Nat(1), 0, lambda, jtyp);
    bremtok_test::Allocate_Reflection_Arrays(m, static_cast<int>(s.refls.size()) + 1, 64);
    return m;
}

Real F2(Job_Model& m, int reflection, const std::array<float, 3>& h, int phase = 1, int offset = 0)
{
    Real f2 = 0.0f;
    Structure_Factors(1, reflection, phase, m.Phases.Nsym(phase), m.Phases.Nat(phase), offset, m.Phases.Cen(phase), h,
                      bremtok_test::S2_Of(m, phase, h), f2);
    return f2;
}

TEST(StructureFactors, AgreeWithDirectSummation)
{
    const auto structures = Read_Fixture();
    bremtok_test::Expect_Cases(structures, 5, "structure_factors.txt");
    for (const Fixture_Structure& s : structures) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(s.refls.empty());
        Job_Model& m = Load(s);
        double top = 0.0;
        for (const auto& r : s.refls) top = std::max(top, r.f2_average);
        for (int pass = 0; pass < 2; ++pass) {
            // Pass 0: the Friedel pair averaged; pass 1: integrated data, F(h) alone.
            m.Phases.Irf(1, 1) = pass == 0 ? 0 : 4;
            m.Xtal.itypd = 0;
            int n = 0;
            for (const auto& r : s.refls) {
                const std::array<float, 3> h{float(r.h), float(r.k), float(r.l)};
                const double want = pass == 0 ? r.f2_average : r.f2_plus;
                const double got = F2(m, ++n, h);
                EXPECT_NEAR(got, want, 2e-6 * top + 2e-5 * want) << r.h << " " << r.k << " " << r.l << " pass " << pass;
                if (pass == 1) {  // ASFA, BSFA hold F(h) of the whole cell
                    const double a = m.Reflections.ASFA(n, 1), b = m.Reflections.BSFA(n, 1);
                    EXPECT_NEAR(a * a + b * b, want, 2e-6 * top + 2e-5 * want);
                }
            }
        }
    }
}

// The search table of the structure's reflections (slot r holds reflection r, from the top);
// the largest F^2 of the fixture.
double Fill_Search_Table(Job_Model& m, const Fixture_Structure& s)
{
    const int nat = m.Phases.Nat(1), nr = static_cast<int>(s.refls.size());
    auto& table = Search_Table();
    table.generation = 0;  // entries not from Precompute_Search_Tables
    table.nuclear.assign(static_cast<std::size_t>(nat * nr), 0.0f);
    double top = 0.0;
    for (int r = 1; r <= nr; ++r) {
        const auto& f = s.refls[static_cast<std::size_t>(r - 1)];
        top = std::max(top, f.f2_average);
        const std::array<float, 3> h{float(f.h), float(f.k), float(f.l)};
        for (int j = 1; j <= nat; ++j) {
            Real fr = 0, fpp = 0;
            Atom_Scattering(1, 1, m.Scattering.Atom_Species(j, 1), bremtok_test::S2_Of(m, 1, h), fr, fpp);
            table.nuclear[static_cast<std::size_t>((nr - r) * nat + j - 1)] = fr;
        }
    }
    return top;
}

// The fast form of slot r (reflection r of the fixture), its s2 scaled as a new cell scales it.
Real Fast_F2(Job_Model& m, const Fixture_Structure& s, int r, Real s2_scale = 1)
{
    const auto& f = s.refls[static_cast<std::size_t>(r - 1)];
    const std::array<float, 3> h{float(f.h), float(f.k), float(f.l)};
    Real f2 = 0;
    Fast_Structure_Factors(1, static_cast<int>(s.refls.size()), r, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0,
                           m.Phases.Cen(1), h, s2_scale * bremtok_test::S2_Of(m, 1, h), f2);
    return f2;
}

// The searches' one pass over slots nr down to 1: per slot F^2, ASFA and BSFA, from slot 1 up.
std::vector<float> Slots_F2(Job_Model& m, const Fixture_Structure& s, Real s2_scale = 1)
{
    const int nr = static_cast<int>(s.refls.size());
    std::vector<Real> hkl[3], s2, f2(static_cast<std::size_t>(nr));
    for (int r = 1; r <= nr; ++r) {
        const auto& f = s.refls[static_cast<std::size_t>(r - 1)];
        const std::array<float, 3> h{float(f.h), float(f.k), float(f.l)};
        for (int c = 0; c < 3; ++c) hkl[c].push_back(h[static_cast<std::size_t>(c)]);
        s2.push_back(s2_scale * bremtok_test::S2_Of(m, 1, h));
    }
    const Real* const h[3] = {hkl[0].data(), hkl[1].data(), hkl[2].data()};
    EXPECT_TRUE(Fast_Structure_Factors_Slots(1, nr, nr, 1, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h,
                                             s2.data(), f2.data()));
    std::vector<float> v;
    for (int r = 1; r <= nr; ++r)
        v.insert(v.end(), {f2[static_cast<std::size_t>(r - 1)], m.Reflections.ASFA(r, 1), m.Reflections.BSFA(r, 1)});
    return v;
}

// The searches' fast form, slot by slot and in the one pass over the slots, against the same
// direct summation: F(h) alone (Irf 4) and the Friedel average (Irf 0), with the scattering
// factors taken from the search table, and F(h) of the one pass's ASFA and BSFA. Without the
// search table's rows of its slots the one pass declines.
TEST(StructureFactors, FastFormAgreesWithDirectSummation)
{
    const auto structures = Read_Fixture();
    for (const Fixture_Structure& s : structures) {
        SCOPED_TRACE(s.name);
        Job_Model& m = Load(s);
        const int nr = static_cast<int>(s.refls.size());
        const double top = Fill_Search_Table(m, s);
        for (int irf : {4, 0}) {
            m.Phases.Irf(1, 1) = irf;
            Forget_Kept_Operator_Sums();
            const std::vector<float> pass = Slots_F2(m, s);
            for (int r = 1; r <= nr; ++r) {
                const auto& f = s.refls[static_cast<std::size_t>(r - 1)];
                const double want = irf == 4 ? f.f2_plus : f.f2_average, tol = 1e-5 * top + 2e-5 * want;
                const std::size_t i = 3 * static_cast<std::size_t>(r - 1);
                EXPECT_NEAR(Fast_F2(m, s, r), want, tol) << f.h << " " << f.k << " " << f.l << " Irf " << irf;
                EXPECT_NEAR(pass[i], want, tol) << f.h << " " << f.k << " " << f.l << " Irf " << irf << ", one pass";
                const double a = pass[i + 1], b = pass[i + 2];
                if (irf == 4) {  // F(h) of the summed operators, without the symmetry factor
                    EXPECT_NEAR(m.Phases.Symm_Factor_Sq(1) * (a * a + b * b), want, tol) << f.h << " " << f.k << " " << f.l;
                }
            }
        }
        Search_Table().nuclear.resize(Search_Table().nuclear.size() - 1);
        const Real* const h[3] = {};
        Real f2 = 0;
        EXPECT_FALSE(Fast_Structure_Factors_Slots(1, nr, nr, 1, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1),
                                                  h, nullptr, &f2));
    }
}

// A search moves one atom, then another's displacement, an occupation, the cell (every s2 of
// the slots), then makes an atom anisotropic: the fast form's kept sums and weights give, after
// each move, the bits of a form made afresh, slot by slot and in the one pass.
TEST(StructureFactors, FastFormAfterMovesGivesTheFreshFormsBits)
{
    const auto structures = Read_Fixture();
    for (const Fixture_Structure& s : structures) {
        SCOPED_TRACE(s.name);
        Job_Model& m = Load(s);
        const int nat = m.Phases.Nat(1), nr = static_cast<int>(s.refls.size());
        if (nat < 2) continue;
        Fill_Search_Table(m, s);
        m.Phases.Irf(1, 1) = 4;
        Real s2_scale = 1;
        auto all = [&] {
            std::vector<float> v;
            for (int r = 1; r <= nr; ++r) {
                const Real f2 = Fast_F2(m, s, r, s2_scale);
                v.insert(v.end(), {f2, m.Reflections.ASFA(r, 1), m.Reflections.BSFA(r, 1)});
            }
            const std::vector<float> pass = Slots_F2(m, s, s2_scale);
            v.insert(v.end(), pass.begin(), pass.end());
            return v;
        };
        auto& P = m.Atoms.Atom_Par;
        const std::vector<std::function<void()>> moves = {
            [&] { P(2, 1) += 0.0123f; },                    // a coordinate of one atom
            [&] { P(1, 4) += 0.25f; },                      // a Biso
            [&] { P(2, 5) *= 0.75f; },                      // an occupation
            [&] { s2_scale = 1.0625f; },                    // the cell, the atoms as they were
            [&] { P(1, 13) = 0.004f, P(1, 15) = 0.002f; },  // betas: atom 1 in the other block
            [&] { P(nat, 3) -= 0.031f; },                   // a coordinate of an anisotropic phase's atom
        };
        Forget_Kept_Operator_Sums();
        all();
        for (std::size_t k = 0; k < moves.size(); ++k) {
            moves[k]();
            const std::vector<float> kept = all();
            Forget_Kept_Operator_Sums();
            const std::vector<float> fresh = all();
            ASSERT_EQ(kept.size(), fresh.size());
            for (std::size_t i = 0; i < kept.size(); ++i)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(kept[i]), std::bit_cast<std::uint32_t>(fresh[i]))
                    << "move " << k << " value " << i << ": " << kept[i] << " against " << fresh[i];
        }
    }
}

// ---- Derivatives ------------------------------------------------------------------------

// One refined quantity: the atom columns it moves, each by its multiplier.
struct Parameter {
    int number;
    std::vector<std::tuple<int, int, float>> places;  // row, column, multiplier
    float step;
};

void Assign_Codes(Job_Model& m, const std::vector<Parameter>& params)
{
    m.Atoms.Atom_Par_Number.fill(0);
    m.Atoms.Atom_Code.fill(0.0f);
    for (const Parameter& p : params)
        for (auto [row, col, mult] : p.places) {
            m.Atoms.Atom_Par_Number(row, col) = p.number;
            m.Atoms.Atom_Code(row, col) = mult;
        }
    m.Flags.N_Refined_Params = static_cast<Integer>(params.size());
}

// DERIV of every parameter against the central difference of F^2 with each place moved by
// multiplier times the step (the way the cycle applies a shift).
void Check_Derivatives(Job_Model& m, const std::vector<Parameter>& params, const std::vector<std::array<float, 3>>& hkls,
                       int phase = 1, int offset = 0)
{
    for (std::size_t r = 0; r < hkls.size(); ++r) {
        const auto& h = hkls[r];
        m.Refined.DERIV.fill(0.0f);
        const Real f2 = F2(m, 1, h, phase, offset);
        std::vector<float> deriv(m.Refined.DERIV.begin(), m.Refined.DERIV.end());
        double scale = 0.0;
        std::vector<double> numeric;
        for (const Parameter& p : params) {
            auto shift = [&](float by) {
                for (auto [row, col, mult] : p.places) m.Atoms.Atom_Par(row, col) += mult * by;
                ++m.Flags.Cycle_Number;  // the model changed: objects are set up again
            };
            const int saved = m.Flags.N_Refined_Params;
            m.Flags.N_Refined_Params = 0;
            shift(p.step);
            const double up = F2(m, 1, h, phase, offset);
            shift(-2.0f * p.step);
            const double down = F2(m, 1, h, phase, offset);
            shift(p.step);
            m.Flags.N_Refined_Params = saved;
            numeric.push_back((up - down) / (2.0 * p.step));
            scale = std::max(scale, std::abs(numeric.back()) * p.step);
        }
        for (std::size_t i = 0; i < params.size(); ++i) {
            const double tol = 3e-3 * std::abs(numeric[i]) + 2e-3 * (scale + 1e-4 * f2) / params[i].step;
            EXPECT_NEAR(deriv[static_cast<std::size_t>(params[i].number - 1)], numeric[i], tol)
                << "parameter " << params[i].number << " at " << h[0] << " " << h[1] << " " << h[2];
        }
    }
}

// An acentric orthorhombic phase (P 21 21 21) with anomalous scatterers and anisotropic atoms.
Job_Model& Acentric_Phase()
{
    Job_Model& m = New_Job_Model();
    m.Phases.Nat(1) = 3;
    bremtok_test::Set_Phase_Group(m, 1, bremtok_test::Group_From_Hall("P 2ac 2ab"));
    bremtok_test::Set_Phase_Cell(m, 1, {7.1f, 8.3f, 9.2f, 90, 90, 90});
    bremtok_test::Set_Atom(m, 1, {"Fe1", "Fe", {0.11f, 0.23f, 0.37f, 0.6f, 0.9f}, {0.004f, 0.003f, 0.002f, 0.0005f, -0.0004f, 0.0003f}});
    bremtok_test::Set_Atom(m, 2, {"O1", "O", {0.31f, 0.07f, 0.62f, 1.1f, 1.0f}, {}}, 0);
    bremtok_test::Set_Atom(m, 3, {"S1", "S", {0.71f, 0.44f, 0.15f, 0.8f, 0.7f}, {0.006f, 0.005f, 0.004f, -0.001f, 0.0006f, 0.0008f}});
    Set_Scattering_Factors(1, 1, 3, 0, bremtok_test::Cu_Kalpha1(), 0);  // Cu: f'' of Fe and S are large
    bremtok_test::Allocate_Reflection_Arrays(m, 4, 40);
    return m;
}

std::vector<Parameter> Every_Column_Parameters()
{
    std::vector<Parameter> p;
    int n = 0;
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 3; ++col) p.push_back({++n, {{row, col, 1.0f}}, 2e-4f});
        p.push_back({++n, {{row, 4, 1.0f}}, 2e-2f});
        p.push_back({++n, {{row, 5, 1.0f}}, 2e-3f});
    }
    for (int row : {1, 3})
        for (int col = 13; col <= 18; ++col) p.push_back({++n, {{row, col, 1.0f}}, 2e-5f});
    return p;
}

TEST(StructureFactors, EveryColumnAgainstCentralDifferences)
{
    for (int irf : {0, 4}) {
        SCOPED_TRACE(irf);
        Job_Model& m = Acentric_Phase();
        m.Phases.Irf(1, 1) = irf;
        const auto params = Every_Column_Parameters();
        Assign_Codes(m, params);
        Check_Derivatives(m, params, {{1, 2, 3}, {3, 0, 1}, {2, 5, 4}});
    }
}

TEST(StructureFactors, SharedParametersCarryTheirMultipliers)
{
    // x of Fe and z of S moved together (0.5, -0.25), Biso of O and Fe (2, 0.5), Occ of all three
    // (1, -0.25, 2), beta11 of Fe with beta22 of S (-0.25, 2).
    Job_Model& m = Acentric_Phase();
    const std::vector<Parameter> params{{1, {{1, 1, 0.5f}, {3, 3, -0.25f}}, 2e-4f},
                                        {2, {{2, 4, 2.0f}, {1, 4, 0.5f}}, 1e-2f},
                                        {3, {{1, 5, 1.0f}, {2, 5, -0.25f}, {3, 5, 2.0f}}, 1e-3f},
                                        {4, {{1, 13, -0.25f}, {3, 14, 2.0f}}, 2e-5f}};
    Assign_Codes(m, params);
    for (int irf : {0, 4}) {
        m.Phases.Irf(1, 1) = irf;
        Check_Derivatives(m, params, {{1, 2, 3}, {4, 1, 2}});
    }
    // The same parameter with multiplier 2 gives twice the derivative of multiplier 1.
    const std::array<float, 3> h{1, 2, 3};
    Assign_Codes(m, {{1, {{2, 4, 1.0f}}, 0}});
    m.Refined.DERIV.fill(0.0f);
    F2(m, 1, h);
    const float one = m.Refined.DERIV(1);
    Assign_Codes(m, {{1, {{2, 4, 2.0f}}, 0}});
    m.Refined.DERIV.fill(0.0f);
    F2(m, 1, h);
    EXPECT_FLOAT_EQ(m.Refined.DERIV(1), 2.0f * one);
}

TEST(StructureFactors, CentricPhaseDerivatives)
{
    const auto structures = Read_Fixture();
    bremtok_test::Expect_Cases(structures, 5, "structure_factors.txt");
    Job_Model& m = Load(structures[4]);  // PbSO4, Pnma: the cosine sums only
    std::vector<Parameter> params;
    int n = 0;
    for (int row = 1; row <= 5; ++row)
        for (int col : {1, 2, 3, 4, 5})
            if (!(col == 3 && (row == 3 || row == 4))) params.push_back({++n, {{row, col, 1.0f}}, col <= 3 ? 2e-4f : 2e-3f});
    params.push_back({++n, {{3, 3, 0.5f}, {4, 3, -0.25f}}, 2e-4f});  // z of O1 and O2 shared
    // Give O3 anisotropic betas to differentiate.
    for (int col = 13; col <= 18; ++col) {
        m.Atoms.Atom_Par(5, col) = col <= 15 ? 0.003f : 0.0004f;
        params.push_back({++n, {{5, col, 1.0f}}, 2e-5f});
    }
    Assign_Codes(m, params);
    Check_Derivatives(m, params, {{1, 1, 1}, {2, 1, 3}, {4, 2, 1}});
}

TEST(StructureFactors, OperatorRangesAndIsotropicAtoms)
{
    Job_Model& m = Acentric_Phase();
    const std::array<float, 3> h{2, 3, 1};
    const Real all = F2(m, 1, h);
    // Every atom limited to the whole range goes through the plain loop: the same F^2.
    for (int row = 1; row <= 3; ++row) m.Atoms.In(row) = 1, m.Atoms.Fin(row) = m.Phases.Nsym(1);
    EXPECT_NEAR(F2(m, 1, h), all, 2e-6f * all);
    // In = 0 means all operators whatever Fin holds.
    m.Atoms.In(2) = 0;
    m.Atoms.Fin(2) = 1;
    EXPECT_NEAR(F2(m, 1, h), all, 2e-6f * all);
    // In = 3, Fin = 2 for every atom: nothing.
    for (int row = 1; row <= 3; ++row) m.Atoms.In(row) = 3, m.Atoms.Fin(row) = 2;
    EXPECT_EQ(F2(m, 1, h), 0.0f);
    // Derivatives through the plain loop too.
    for (int row = 1; row <= 3; ++row) m.Atoms.In(row) = 1, m.Atoms.Fin(row) = 3;
    const auto params = Every_Column_Parameters();
    Assign_Codes(m, params);
    Check_Derivatives(m, params, {{1, 2, 3}});
    // An isotropic atom (N_t < 2) gets no derivative for its betas.
    m.Atoms.In(1) = m.Atoms.Fin(1) = 0;
    m.Atoms.N_t(1) = 0;
    Assign_Codes(m, {{1, {{1, 13, 1.0f}}, 0}, {2, {{1, 5, -1.0f}}, 0}});
    m.Refined.DERIV.fill(0.0f);
    F2(m, 1, h);
    EXPECT_EQ(m.Refined.DERIV(1), 0.0f);
    EXPECT_LT(m.Refined.DERIV(2), 0.0f);  // a negative code makes the contribution negative
}

TEST(StructureFactors, OneAtomAtTheOriginOfACentricPhase)
{
    Job_Model& m = New_Job_Model();
    m.Phases.Nat(1) = 1;
    m.Phases.Nsym(1) = 1;
    m.Phases.Cen(1) = 2;
    m.Phases.Sym_Rot_Index(1, 1) = 1;
    m.Phases.Symm_Factor(1) = 4.0f;
    m.Phases.Symm_Factor_Sq(1) = 16;
    bremtok_test::Set_Phase_Cell(m, 1, {4, 4, 4, 90, 90, 90});
    bremtok_test::Set_Atom(m, 1, {"Cu", "Cu", {0, 0, 0, 0.7f, 0.5f}, {}});
    Set_Scattering_Factors(1, 1, 1, 0, bremtok_test::Mo_Kalpha1(), 0);
    m.Scattering.Scatt_Imag(1, 1) = 0.0f;
    bremtok_test::Allocate_Reflection_Arrays(m, 2, 4);
    const std::array<float, 3> h{1, 1, 0};
    const float s2 = bremtok_test::S2_Of(m, 1, h);
    const float f = Species_Form_Factor(1, 1, s2, false) * 0.5f * std::exp(-0.7f * s2);
    EXPECT_NEAR(F2(m, 1, h), 16.0f * f * f, 1e-5f * 16.0f * f * f);
    EXPECT_NEAR(m.Reflections.ASFA(1, 1), 4.0f * f, 1e-5f * 4.0f * f);
    EXPECT_EQ(m.Reflections.BSFA(1, 1), 0.0f);
}

TEST(StructureFactors, StoredPartsAndPhases)
{
    Job_Model& m = Acentric_Phase();
    const std::array<float, 3> h{1, 2, 3};
    m.Reflections.FHASEN(1, 1) = -7.0f;
    F2(m, 1, h);
    EXPECT_EQ(m.Reflections.FHASEN(1, 1), -7.0f);  // neither Fourier output nor phases asked for
    m.Patterns.Fou(1) = 1;
    m.Phases.Irf(1, 1) = 4;
    const Real f2 = F2(m, 1, h);
    const float a = m.Reflections.ASFA(1, 1), b = m.Reflections.BSFA(1, 1);
    const float phase = m.Reflections.FHASEN(1, 1);
    EXPECT_NEAR(a * a + b * b, f2, 1e-5f * f2);
    // The phase written for a map is that of F without f'' (the real density's), here far from
    // the phase of the whole F: Fe and S have large f'' at Cu K-alpha.
    {
        float kept[3];
        for (int sp = 1; sp <= 3; ++sp) {
            kept[sp - 1] = m.Scattering.Scatt_Imag(sp, 1);
            m.Scattering.Scatt_Imag(sp, 1) = 0.0f;
        }
        F2(m, 1, h);
        float want = std::atan2(m.Reflections.BSFA(1, 1), m.Reflections.ASFA(1, 1));
        if (want < 0) want += 2 * std::numbers::pi_v<float>;
        EXPECT_NEAR(phase, want, 1e-5f);
        float whole = std::atan2(b, a);
        if (whole < 0) whole += 2 * std::numbers::pi_v<float>;
        EXPECT_GT(std::abs(phase - whole), 0.05f);
        for (int sp = 1; sp <= 3; ++sp) m.Scattering.Scatt_Imag(sp, 1) = kept[sp - 1];
        F2(m, 1, h);
        ASSERT_EQ(m.Reflections.ASFA(1, 1), a);
    }
    // Irf = -4: the stored A and B are added (here doubling F), and not overwritten.
    m.Phases.Irf(1, 1) = -4;
    EXPECT_NEAR(F2(m, 1, h), 4.0f * f2, 4e-5f * f2);
    EXPECT_EQ(m.Reflections.ASFA(1, 1), a);
    // Irf = 3 with a zero structure: F^2 of the stored part alone, Friedel-averaged form.
    for (int row = 1; row <= 3; ++row) m.Atoms.Atom_Par(row, 5) = 0.0f;
    m.Phases.Irf(1, 1) = 3;
    EXPECT_NEAR(F2(m, 1, h), a * a + b * b, 1e-5f * (a * a + b * b));
}

TEST(StructureFactors, TabulatedAndElectronFormFactors)
{
    Job_Model& m = New_Job_Model();
    m.Phases.Nat(1) = 1;
    bremtok_test::Set_Phase_Group(m, 1, bremtok_test::Group_From_Hall("P 1"));
    bremtok_test::Set_Phase_Cell(m, 1, {5, 6, 7, 90, 90, 90});
    bremtok_test::Set_Atom(m, 1, {"X1", "xx", {0.1f, 0.2f, 0.3f, 0.0f, 1.0f}, {}});
    bremtok_test::Allocate_Reflection_Arrays(m, 2, 4);
    // Species 1, a table of two points: f = 10 at x = 0 falling to 2 at x = 2000.
    m.Patterns.Nsc(1) = -1;
    m.Scattering.Species_Name(1, 1) = "xx";
    m.Scattering.Form_Table_Count(1, 1) = 2;
    m.Scattering.Form_Table_X(1, 1, 1) = 0.0f;
    m.Scattering.Form_Table_X(2, 1, 1) = 2000.0f;
    m.Scattering.Form_Coeff(1, 1, 1) = 10.0f;
    m.Scattering.Form_Coeff(2, 1, 1) = 2.0f;
    m.Scattering.Scatt_Real(1, 1) = 0.5f;
    m.Scattering.Atom_Species(1, 1) = 1;
    const std::array<float, 3> h{1, 1, 1};
    const float x = 2000.0f * std::sqrt(bremtok_test::S2_Of(m, 1, h));
    const float f = 10.0f - 8.0f * x / 2000.0f + 0.5f;
    EXPECT_NEAR(F2(m, 1, h), f * f, 1e-4f * f * f);
    // Electrons: the X-ray value through the Mott-Bethe formula.
    m.Patterns.Nsc(1) = 0;
    m.Atoms.Typ(1) = "Si";
    m.Phases.Jtyp(1, 1) = 4;
    Set_Scattering_Factors(1, 1, 1, 0, bremtok_test::Cu_Kalpha1(), 4);
    const float s2 = bremtok_test::S2_Of(m, 1, h);
    const auto& c = m.Scattering.Form_Coeff;
    const int sp = m.Scattering.Atom_Species(1, 1);
    float fx = c(9, sp, 1);
    for (int k = 0; k < 4; ++k) fx += c(2 * k + 1, sp, 1) * std::exp(-c(2 * k + 2, sp, 1) * s2);
    const float fe = 0.023934f * (14.0f - fx) / s2;
    EXPECT_NEAR(F2(m, 1, h), fe * fe, 1e-4f * fe * fe);
}

// Each kind of atom with a shape alone in an acentric monoclinic phase (P 21, so that the
// sine sums enter): its shape columns, and its position, Biso and Occ through the shape path.
TEST(StructureFactors, ShapeColumnsAgainstCentralDifferences)
{
    struct Shape_Case {
        const char* typ;
        std::vector<std::pair<int, float>> values;  // column, value
        std::vector<int> refined;
    };
    const std::vector<float> angles_weights{0.3f, 0.7f, 1.1f, 0.6f, 0.3f, 0.1f};
    const std::vector<Shape_Case> cases{
        {"SPHS", {{19, 1.3f}, {20, 0.8f}}, {19, 20}},
        {"SPHE", {{19, 1.1f}, {20, 0.9f}, {21, 2.0f}}, {19, 20}},
        {"SPHE", {{19, 0.7f}, {20, 1.2f}, {21, 1.0f}}, {19, 20}},
        {"ANOM", {{19, -0.3f}, {20, 0.2f}}, {19, 20}},
        {"ELLI", {{19, 1.0f}, {20, 1.4f}, {21, 2.1f}, {22, 1.3f}}, {19, 20, 21, 22, 26, 27, 29, 30, 31}},
        {"CYLI", {{19, 0.9f}, {20, 1.6f}, {21, 2.4f}}, {19, 20, 21, 26, 27, 29, 30}},
        {"PARA", {{19, 0.6f}, {20, 0.75f}, {21, 0.9f}, {22, 1.05f}, {23, 1.2f}, {24, 1.35f}},
         {19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30}},
        {"SASH", {{19, 0.4f}, {20, 1.2f}, {21, 0.7f}, {22, 0.5f}}, {19, 20, 21, 22}},
    };
    for (const Shape_Case& c : cases) {
        SCOPED_TRACE(c.typ);
        Job_Model& m = New_Job_Model();
        m.Phases.Nat(1) = 1;
        bremtok_test::Set_Phase_Group(m, 1, bremtok_test::Group_From_Hall("P 2yb"));
        bremtok_test::Set_Phase_Cell(m, 1, {9.0f, 10.0f, 11.0f, 90, 101, 90});
        bremtok_test::Set_Atom(m, 1, {"Fe1", c.typ, {0.13f, 0.21f, 0.34f, 0.5f, 1.0f}, {}});
        auto& P = m.Atoms.Atom_Par;
        for (auto [col, v] : c.values) P(1, col) = v;
        for (int i = 0; i < 6; ++i) P(1, 26 + i) = angles_weights[static_cast<std::size_t>(i)];
        m.Atoms.Spc(1) = 1;
        Sash_Term& t = m.Atoms.Sash_Terms(1);
        t.Type = "ylmp";
        t.N = 2;
        t.Indices[0] = {0, 0, 1};
        t.Indices[1] = {2, 1, 1};
        t.Matrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        Set_Scattering_Factors(1, 1, 1, 0, bremtok_test::Cu_Kalpha1(), 0);
        ASSERT_LT(m.Scattering.Atom_Species(1, 1), 0);
        bremtok_test::Allocate_Reflection_Arrays(m, 2, 40);
        std::vector<Parameter> params;
        int n = 0;
        for (int col : {1, 3, 4, 5}) params.push_back({++n, {{1, col, 1.0f}}, col <= 3 ? 2e-4f : 2e-3f});
        for (int col : c.refined) params.push_back({++n, {{1, col, 1.0f}}, 1e-3f});
        Assign_Codes(m, params);
        Check_Derivatives(m, params, {{1, 2, 3}, {2, 1, -1}, {0, 3, 2}, {3, 1, 1}});
    }
}

// Every build of the kernel does the same arithmetic: identical F^2 and derivatives.
TEST(StructureFactors, KernelBuildsAgreeBitForBit)
{
    Job_Model& m = Acentric_Phase();
    const auto params = Every_Column_Parameters();
    Assign_Codes(m, params);
    const std::string chosen = sf_kernel::Kernel_Target();
    std::vector<std::vector<float>> results;
    for (const char* target : {"default", "avx2", "avx512"}) {
        if (!sf_kernel::Use_Kernel_Target(target)) continue;
        std::vector<float> r;
        for (const std::array<float, 3>& h : {std::array<float, 3>{1, 2, 3}, {7, 0, 5}, {12, 11, 9}}) {
            m.Refined.DERIV.fill(0.0f);
            r.push_back(F2(m, 1, h));
            r.insert(r.end(), m.Refined.DERIV.begin(), m.Refined.DERIV.end());
        }
        results.push_back(r);
    }
    ASSERT_TRUE(sf_kernel::Use_Kernel_Target(chosen));
    ASSERT_FALSE(results.empty());
    for (const auto& r : results) EXPECT_EQ(r, results.front());
}

// The kernel's helpers in every build: the scaled exponentials are the scalar ones bit for bit,
// a column comparison sees a change in any lane, and short columns (one vector) as long ones.
TEST(StructureFactors, KernelHelpersInEveryBuild)
{
    const std::string chosen = sf_kernel::Kernel_Target();
    std::vector<float> g(40);
    for (std::size_t i = 0; i < g.size(); ++i) g[i] = 0.37f * static_cast<float>(i) - 2.0f;
    for (const char* target : {"default", "avx2", "avx512"}) {
        if (!sf_kernel::Use_Kernel_Target(target)) continue;
        SCOPED_TRACE(target);
        for (int n : {0, 1, 5, 8, 13, 24, 40}) {
            std::vector<float> out(static_cast<std::size_t>(n) + 1, -1.0f);
            sf_kernel::Exp_Minus_Scaled(n, g.data(), 0.8125f, out.data());
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(__builtin_bit_cast(std::uint32_t, out[static_cast<std::size_t>(i)]),
                          __builtin_bit_cast(std::uint32_t, halvane::vector_exp::Exp_Minus(g[static_cast<std::size_t>(i)] * 0.8125f)));
            EXPECT_EQ(out.back(), -1.0f);  // nothing written past n
        }
        for (int n : {1, 3, 8, 9, 20}) {
            std::vector<std::uint32_t> a(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)] = 7u * static_cast<std::uint32_t>(i);
            std::vector<std::uint32_t> kept(a);
            kept.insert(kept.end(), b.begin(), b.end());
            const std::uint32_t* cols[2] = {a.data(), b.data()};
            EXPECT_TRUE(sf_kernel::Same_Columns(n, 2, cols, kept.data()));
            for (int i = 0; i < n; ++i) {
                b[static_cast<std::size_t>(i)] ^= 0x80000000u;  // a sign of zero counts
                EXPECT_FALSE(sf_kernel::Same_Columns(n, 2, cols, kept.data())) << n << " " << i;
                b[static_cast<std::size_t>(i)] ^= 0x80000000u;
            }
        }
    }
    ASSERT_TRUE(sf_kernel::Use_Kernel_Target(chosen));
}

// Rows first..last of the atom tables copied to the rows `by` further down.
void Copy_Rows_Down(Job_Model& m, int first, int last, int by)
{
    for (int r = first; r <= last; ++r) {
        const int to = r + by;
        for (int p = 1; p <= NAT_P; ++p) {
            m.Atoms.Atom_Par(to, p) = m.Atoms.Atom_Par(r, p);
            m.Atoms.Atom_Code(to, p) = m.Atoms.Atom_Code(r, p);
            m.Atoms.Atom_Par_Number(to, p) = m.Atoms.Atom_Par_Number(r, p);
        }
        m.Atoms.Typ(to) = m.Atoms.Typ(r);
        m.Atoms.N_t(to) = m.Atoms.N_t(r);
        m.Atoms.In(to) = m.Atoms.In(r);
        m.Atoms.Fin(to) = m.Atoms.Fin(r);
        m.Scattering.Atom_Species(to, 1) = m.Scattering.Atom_Species(r, 1);
    }
}

// F^2 and every derivative of phase 1 (its atoms after offset) at three reflections.
std::vector<float> F2_And_Derivatives(Job_Model& m, int offset)
{
    std::vector<float> r;
    for (const std::array<float, 3>& h : {std::array<float, 3>{1, 2, 3}, {3, 0, 1}, {2, 5, 4}}) {
        m.Refined.DERIV.fill(0.0f);
        r.push_back(F2(m, 1, h, 1, offset));
        r.insert(r.end(), m.Refined.DERIV.begin(), m.Refined.DERIV.end());
    }
    return r;
}

// What a phase keeps between calls follows every change of its tables: a change made after a
// call gives what the same rows give when first seen (a copy of them further down the table).
TEST(StructureFactors, KeptPhaseFollowsTheTables)
{
    using Rows = std::function<void(Job_Model&, int)>;  // applied to the rows after the offset
    struct Case {
        const char* what;
        Rows before, change;
    };
    const Rows none = [](Job_Model&, int) {};
    const Case cases[] = {
        {"number moved to another atom", none,
         [](Job_Model& m, int o) {
             m.Atoms.Atom_Par_Number(o + 1, 1) = 0;
             m.Atoms.Atom_Par_Number(o + 2, 2) = 1;
         }},
        {"multiplier changed", none, [](Job_Model& m, int o) { m.Atoms.Atom_Code(o + 3, 4) = -0.5f; }},
        {"multiplier's zero changes sign", none, [](Job_Model& m, int o) { m.Atoms.Atom_Code(o + 2, 1) = -0.0f; }},
        {"number dropped", none, [](Job_Model& m, int o) { m.Atoms.Atom_Par_Number(o + 1, 5) = 0; }},
        {"betas become non-zero",
         [](Job_Model& m, int o) {
             for (int c = 13; c <= 18; ++c)
                 for (int r = 1; r <= 3; ++r) m.Atoms.Atom_Par(o + r, c) = 0.0f;
         },
         [](Job_Model& m, int o) { m.Atoms.Atom_Par(o + 2, 13) = 0.003f; }},
        {"a beta changed", none, [](Job_Model& m, int o) { m.Atoms.Atom_Par(o + 1, 14) *= 1.5f; }},
        {"betas become zero",
         none,
         [](Job_Model& m, int o) {
             for (int c = 13; c <= 18; ++c)
                 for (int r = 1; r <= 3; ++r) m.Atoms.Atom_Par(o + r, c) = 0.0f;
         }},
        {"N_t below 2", none, [](Job_Model& m, int o) { m.Atoms.N_t(o + 3) = 0; }},
        {"operator range", none,
         [](Job_Model& m, int o) {
             m.Atoms.In(o + 1) = 1;
             m.Atoms.Fin(o + 1) = 2;
         }},
        {"species changed", none,
         [](Job_Model& m, int o) { m.Scattering.Atom_Species(o + 2, 1) = m.Scattering.Atom_Species(o + 1, 1); }},
    };
    const auto run = F2_And_Derivatives;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Job_Model& m = Acentric_Phase();
        Assign_Codes(m, Every_Column_Parameters());
        c.before(m, 0);
        // A cycle scope checks the tables at its first call: the change made between two scopes counts.
        auto scoped = [&](int offset) {
            const Structure_Factor_Cycle scope;
            return run(m, offset);
        };
        const std::vector<float> first = run(m, 0);
        EXPECT_EQ(scoped(0), first);
        c.change(m, 0);
        const std::vector<float> changed = scoped(0);
        EXPECT_NE(changed, first);
        EXPECT_EQ(run(m, 0), changed);
        Copy_Rows_Down(m, 1, 3, 3);
        EXPECT_EQ(changed, run(m, 3));
    }
}

// What a phase keeps of its species and operators follows every change of them: per call and in
// a later cycle scope, a change gives what a fresh evaluation gives (the rows copied further
// down, after a call on another phase has dropped the kept operators), isotropic or not.
TEST(StructureFactors, KeptSpeciesAndOperatorsFollowTheTables)
{
    using Change = std::function<void(Job_Model&)>;
    struct Case {
        const char* what;
        Change change;
    };
    const Case cases[] = {
        {"a Gaussian coefficient a", [](Job_Model& m) { m.Scattering.Form_Coeff(3, m.Scattering.Atom_Species(2, 1), 1) *= 1.3f; }},
        {"a Gaussian coefficient b", [](Job_Model& m) { m.Scattering.Form_Coeff(2, m.Scattering.Atom_Species(1, 1), 1) *= 0.7f; }},
        {"the constant c", [](Job_Model& m) { m.Scattering.Form_Coeff(9, m.Scattering.Atom_Species(3, 1), 1) += 0.5f; }},
        {"f'", [](Job_Model& m) { m.Scattering.Scatt_Real(m.Scattering.Atom_Species(1, 1), 1) -= 0.8f; }},
        {"f''", [](Job_Model& m) { m.Scattering.Scatt_Imag(m.Scattering.Atom_Species(3, 1), 1) += 0.4f; }},
        {"electrons", [](Job_Model& m) { m.Phases.Jtyp(1, 1) = 4; }},
        {"a translation", [](Job_Model& m) { m.Phases.Sym_Trans(1, 2, 1) = 0.0f; }},
        {"a rotation", [](Job_Model& m) { m.Phases.Sym_Rot_Index(1, 3) = m.Phases.Sym_Rot_Index(1, 2); }},
    };
    const auto run = F2_And_Derivatives;
    for (const bool iso : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (iso ? ", isotropic" : ""));
            Job_Model& m = Acentric_Phase();
            Assign_Codes(m, Every_Column_Parameters());
            if (iso)
                for (int p = 13; p <= 18; ++p)
                    for (int r = 1; r <= 3; ++r) m.Atoms.Atom_Par(r, p) = 0.0f;
            auto scoped = [&] {
                const Structure_Factor_Cycle scope;
                return run(m, 0);
            };
            const std::vector<float> first = run(m, 0);
            EXPECT_EQ(scoped(), first);
            c.change(m);
            const std::vector<float> changed = run(m, 0);
            EXPECT_NE(changed, first);
            EXPECT_EQ(scoped(), changed);
            Copy_Rows_Down(m, 1, 3, 3);
            F2(m, 1, {1, 2, 3}, 2);  // another phase's operators (none) replace the kept ones
            EXPECT_EQ(run(m, 3), changed);
        }
}

// More one-atom phases in one cycle scope than are kept: the one that takes over an entry gets
// its own species terms, not those of the entry's last phase (whose highest species is lower).
TEST(StructureFactors, ReusedEntryMakesItsOwnSpeciesTerms)
{
    Job_Model& m = Acentric_Phase();
    const auto& sp = m.Scattering.Atom_Species;
    int low = 1, high = 1;
    for (int r = 2; r <= 3; ++r) {
        if (sp(r, 1) < sp(low, 1)) low = r;
        if (sp(r, 1) > sp(high, 1)) high = r;
    }
    ASSERT_LT(sp(low, 1), sp(high, 1));
    constexpr int Phases = 12;  // more than are kept
    for (int j = 1; j <= Phases; ++j) {
        const int from = j == Phases ? high : low;
        Copy_Rows_Down(m, from, from, 3 + j - from);
    }
    const std::array<float, 3> h{1, 2, 3};
    auto one = [&](int j) {
        Real f2 = 0.0f;
        Structure_Factors(1, 1, 1, m.Phases.Nsym(1), 1, 2 + j, m.Phases.Cen(1), h, bremtok_test::S2_Of(m, 1, h), f2);
        return f2;
    };
    const Real alone = one(Phases);
    const Structure_Factor_Cycle scope;
    for (int j = 1; j < Phases; ++j) one(j);
    EXPECT_EQ(one(Phases), alone);
}

TEST(StructureFactors, NoDerivativesWhenNotAsked)
{
    Job_Model& m = Acentric_Phase();
    const auto params = Every_Column_Parameters();
    Assign_Codes(m, params);
    const std::array<float, 3> h{1, 2, 3};
    for (int c : {1, 2, 3}) {
        m.Flags.Cry = c == 2 ? 2 : 0;
        m.Phases.No_Atom_Codes(1) = c == 1;
        m.Flags.N_Refined_Params = c == 3 ? 0 : static_cast<Integer>(params.size());
        m.Refined.DERIV.fill(0.0f);
        F2(m, 1, h);
        double sum = 0.0;
        for (float d : m.Refined.DERIV) sum += std::abs(d);
        EXPECT_EQ(sum, 0.0) << c;
    }
}

// Several s2 at once against as many single calls in turn, bit for bit: F^2, the stored parts,
// the phase and DERIV, for plain phases (few isotropic atoms, anisotropic, many atoms) and for
// phases that are not (an operator range), with derivatives, stored parts and phases asked for.
TEST(StructureFactors, SeveralAgreeBitForBitWithSingleCalls)
{
    auto bits = [](float v) { return __builtin_bit_cast(std::uint32_t, v); };
    auto check = [&](Job_Model& m, const std::array<float, 3>& h, const char* what) {
        SCOPED_TRACE(what);
        const float s2 = bremtok_test::S2_Of(m, 1, h), e = 0.01f * s2;
        const std::vector<Real> at{s2 + e, s2 - e, s2};
        const float a0 = m.Reflections.ASFA(1, 1), b0 = m.Reflections.BSFA(1, 1), p0 = m.Reflections.FHASEN(1, 1);
        auto run = [&](bool several) {
            m.Reflections.ASFA(1, 1) = a0, m.Reflections.BSFA(1, 1) = b0, m.Reflections.FHASEN(1, 1) = p0;
            m.Refined.DERIV.fill(0.0f);
            std::vector<Real> f2(at.size(), -1.0f);
            const Integer nsym = m.Phases.Nsym(1), nat = m.Phases.Nat(1), cen = m.Phases.Cen(1);
            if (several)
                Structure_Factors_Several(1, 1, 1, nsym, nat, 0, cen, h, at, f2);
            else
                for (std::size_t i = 0; i < at.size(); ++i)
                    Structure_Factors(1, 1, 1, nsym, nat, 0, cen, h, at[i], f2[i]);
            std::vector<std::uint32_t> out;
            for (float v : f2) out.push_back(bits(v));
            for (float v : {m.Reflections.ASFA(1, 1), m.Reflections.BSFA(1, 1), m.Reflections.FHASEN(1, 1)})
                out.push_back(bits(v));
            for (float v : m.Refined.DERIV) out.push_back(bits(v));
            return out;
        };
        EXPECT_EQ(run(false), run(true));
    };
    for (const Fixture_Structure& s : Read_Fixture()) {
        Job_Model& m = Load(s);
        for (const auto& r : s.refls) check(m, {float(r.h), float(r.k), float(r.l)}, s.name.c_str());
    }
    for (const std::array<float, 3>& h : std::vector<std::array<float, 3>>{{1, 2, 3}, {3, 0, 1}, {0, 0, 2}}) {
        Job_Model& m = Acentric_Phase();
        check(m, h, "anisotropic");
        Assign_Codes(m, Every_Column_Parameters());
        check(m, h, "derivatives");
        m.Patterns.Fou(1) = 1;
        m.Phases.Irf(1, 1) = 4;
        check(m, h, "phases");
        m.Phases.Irf(1, 1) = -4;
        check(m, h, "stored parts");
        m.Phases.Irf(1, 1) = 0;
        m.Atoms.In(2) = 1, m.Atoms.Fin(2) = 2;
        check(m, h, "operator range");
        m.Atoms.In(2) = m.Atoms.Fin(2) = 0;
        for (int row = 1; row <= 3; ++row)
            for (int col = 13; col <= 18; ++col) m.Atoms.Atom_Par(row, col) = 0.0f;
        m.Flags.N_Refined_Params = 0;
        check(m, h, "isotropic");
    }
    // Past the kernel's lanes and past the few atoms that run as images.
    for (int nat : {12, 20}) {
        Job_Model& m = New_Job_Model();
        m.Phases.Nat(1) = nat;
        bremtok_test::Set_Phase_Group(m, 1, bremtok_test::Group_From_Hall("P 2ac 2ab"));
        bremtok_test::Set_Phase_Cell(m, 1, {7.1f, 8.3f, 9.2f, 90, 90, 90});
        const char* const typ[3] = {"Fe", "O", "S"};
        for (int j = 0; j < nat; ++j) {
            const float u = 0.037f * static_cast<float>(j);
            const std::array<float, 5> p{0.11f + u, 0.23f + 1.7f * u, 0.37f + 2.3f * u, 0.5f + u, 1.0f};
            bremtok_test::Set_Atom(m, j + 1, {typ[j % 3], typ[j % 3], p, {}});
        }
        Set_Scattering_Factors(1, 1, nat, 0, bremtok_test::Cu_Kalpha1(), 0);
        bremtok_test::Allocate_Reflection_Arrays(m, 4, 40);
        for (const std::array<float, 3>& h : std::vector<std::array<float, 3>>{{1, 2, 3}, {4, 1, 0}})
            check(m, h, "many atoms");
    }
}

}  // namespace
