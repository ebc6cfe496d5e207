// Helical and conical magnetic structure factors: main and satellite F^2 against sums over a
// 1 x 1 x 4 supercell of the real moments (numpy), every derivative column against central
// differences, the interaction vector, and the cone's limiting geometries.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "common/engine_phases.h"
#include "common/fixture_lines.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"
#include "refinement/engine/structure_factors/scattering_factors.h"

namespace {

using namespace bremtok::engine;

// n selects the reflection around the lattice point (h, k, l): 0 the main one, 1 the +k satellite,
// another value the -k satellite. f2 is the expected square.
struct Refl {
    int h, k, l, n;
    double f2;
};
// An atom's values stay in the flat order of its fixture line: five general columns first, then
// the magnetic ones. Load needs at least 11 values for a helix and 8 for a cone.
struct Model {
    std::string kind;
    std::array<float, 6> cell{};
    std::array<float, 3> k{};
    float phi = 0, theta = 0;
    std::vector<std::pair<std::string, std::vector<float>>> atoms;
    std::vector<Refl> refls;
};

// The first word of a line says what it holds. A helix or cone line opens a new model and each
// later line fills the last one opened, so it must come first: back() of an empty vector is
// undefined. Lines with another first word are skipped.
std::vector<Model> Read_Fixture()
{
    std::vector<Model> out;
    for (const std::string& line : bremtok_test::Fixture_Lines("magnetic_helix_cone.txt")) {
        std::istringstream in(line);
        std::string w;
        in >> w;
        if (w == "helix" || w == "cone") {
            out.emplace_back();
            out.back().kind = w;
        } else if (w == "cell") {
            for (float& v : out.back().cell) in >> v;
        } else if (w == "k") {
            for (float& v : out.back().k) in >> v;
        } else if (w == "axis") {
            in >> out.back().phi >> out.back().theta;
        } else if (w == "atom") {
            std::string label;
            in >> label;
            std::vector<float> v;
            // Reads until the line runs out, so helix and cone atoms can have different numbers of
            // values.
            for (float x; in >> x;) v.push_back(x);
            out.back().atoms.emplace_back(label, v);
        } else if (w == "refl") {
            Refl r{};
            in >> r.h >> r.k >> r.l >> r.n >> r.f2;
            out.back().refls.push_back(r);
        }
    }
    return out;
}

// Phase 1 in P1 with k and -k (index 1 and 2); helix columns 6-12 Mr Mi Chi Phi Theta - MagPh,
// cone columns 6-8 Mom Phic Phase and the axis in columns 9, 10 of the first atom.
Job_Model& Load(const Model& s)
{
    // Each call starts from a new job model, so nothing a test changed in one model reaches the
    // next.
    Job_Model& m = New_Job_Model();
    const bool helix = s.kind == "helix";
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Patterns.Job(1) = 1;
    m.Phases.Jtyp(1, 1) = 1;
    m.Phases.Jbt(1) = helix ? 1 : 5;
    m.Phases.Hel(1) = helix ? 2 : 0;
    const int nat = static_cast<int>(s.atoms.size());
    m.Phases.Nat(1) = nat;
    bremtok_test::Set_Phase_Cell(m, 1, s.cell);
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 1, 1) = s.cell[static_cast<std::size_t>(i)];
    m.Phases.Nsym(1) = helix ? 1 : 0;
    m.Phases.Cen(1) = 1;
    m.Phases.MagMat(1) = 1;
    m.Phases.Sym_Rot_Index(1, 1) = 1;
    m.Phases.Mag_Rot_Index(1, 1, 1) = 1;
    m.Phases.Symm_Factor(1) = 1.0f;
    m.Phases.Symm_Factor_Sq(1) = 1;
    // Propagation vector 1 is k and vector 2 its negative, the same signs Position gives to n = 1
    // and n = -1.
    m.Phases.Nvk(1) = 2;
    m.Phases.Nvk_Negative(1) = "Y";
    for (int c = 0; c < 3; ++c) {
        m.Phases.Kvec(1, 1, c + 1) = s.k[static_cast<std::size_t>(c)];
        m.Phases.Kvec(1, 2, c + 1) = -s.k[static_cast<std::size_t>(c)];
    }
    for (int j = 0; j < nat; ++j) {
        const auto& [label, v] = s.atoms[static_cast<std::size_t>(j)];
        const int row = j + 1;
        m.Atoms.Atom(row) = label;
        m.Atoms.Typ(row) = "MMN2";
        m.Atoms.N_t(row) = 1;
        m.Atoms.Mag(row) = 1;
        for (int c = 0; c < 5; ++c) m.Atoms.Atom_Par(row, c + 1) = v[static_cast<std::size_t>(c)];
        if (helix) {
            for (int c = 0; c < 5; ++c) m.Atoms.Atom_Par(row, 6 + c) = v[static_cast<std::size_t>(5 + c)];
            // Column 11 is unused, so the eleventh value skips it and lands in column 12, the
            // magnetic phase.
            m.Atoms.Atom_Par(row, 12) = v[10];
        } else {
            for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(row, 6 + c) = v[static_cast<std::size_t>(5 + c)];
        }
    }
    // The cone axis belongs to the phase, not to an atom: it is written once, in row 1. The same
    // columns of other rows are left alone.
    if (!helix) {
        m.Atoms.Atom_Par(1, 9) = s.phi;
        m.Atoms.Atom_Par(1, 10) = s.theta;
    }
    Set_Scattering_Factors(1, 1, nat, 0, std::nullopt, 1);
    bremtok_test::Allocate_Reflection_Arrays(m, 4, 40);
    // The index arrays are released and allocated again for four reflections of one pattern. F2
    // only uses reflection 1.
    m.Reflections.IHKL.deallocate();
    m.Reflections.IHKL.allocate(4, 1);
    m.Reflections.Mhv.deallocate();
    m.Reflections.Mhv.allocate(3, 4, 1);
    return m;
}

// Adds or subtracts k from the integer indices: (0, 0, 1) with k = (0, 0, 0.25) gives l = 1.25 for
// n = 1 and 0.75 for n = -1.
std::array<float, 3> Position(const Model& s, const Refl& r)
{
    const float f = r.n == 0 ? 0.0f : r.n == 1 ? 1.0f : -1.0f;
    return {float(r.h) + f * s.k[0], float(r.k) + f * s.k[1], float(r.l) + f * s.k[2]};
}

// Computes one reflection in slot 1. The satellite index goes into IHKL before the call, and the
// cone also receives the integer indices beside the shifted position. With refined parameters set,
// the call leaves their derivatives in DERIV. After changing a moment column, reset Moments_Ready
// to 0 before calling this.
Real F2(Job_Model& m, const Model& s, const Refl& r)
{
    m.Reflections.IHKL(1, 1) = r.n;
    const auto h = Position(s, r);
    Real f2 = 0;
    const float s2 = bremtok_test::S2_Of(m, 1, h);
    if (s.kind == "helix")
        Structure_Factors_Helical(1, 1, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h, s2, f2);
    else
        Structure_Factors_Conical(1, 1, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h, {r.h, r.k, r.l}, s2,
                                  f2);
    return f2;
}

// The relative bound governs strong reflections; the absolute 1e-6 leaves room where the expected
// square is 0.
TEST(MagneticHelixCone, AgreeWithSupercellSums)
{
    const auto models = Read_Fixture();
    bremtok_test::Expect_Cases(models, 2, "magnetic_helix_cone.txt");
    for (const Model& s : models) {
        SCOPED_TRACE(s.kind);
        Job_Model& m = Load(s);
        for (const Refl& r : s.refls)
            EXPECT_NEAR(F2(m, s, r), r.f2, 2e-4 * r.f2 + 1e-6) << r.h << " " << r.k << " " << r.l << " n " << r.n;
    }
}

// Gives each tested column its own parameter number, takes all derivatives from one F2 call, then
// shifts the columns one at a time for the numerical values.
TEST(MagneticHelixCone, DerivativesAreCentralDifferences)
{
    const auto models = Read_Fixture();
    ASSERT_EQ(models.size(), 2u);
    for (const Model& s : models) {
        SCOPED_TRACE(s.kind);
        Job_Model& m = Load(s);
        // Atom 1: columns 1-12 (helix; 11 unused) or 1-10 (cone); atom 2's cone axis columns
        // are not the axis and must get nothing.
        std::vector<std::pair<int, int>> places;
        const int last = s.kind == "helix" ? 12 : 10;
        for (int col = 1; col <= last; ++col) places.emplace_back(1, col);
        // The cone then has 13 parameters: 11 and 12 are the axis columns of atom 2, and 13 is its
        // phase, which does act on the satellites.
        if (s.kind == "cone") places.insert(places.end(), {{2, 9}, {2, 10}, {2, 8}});
        // Clearing both tables first leaves only the listed places refined.
        m.Atoms.Atom_Par_Number.fill(0);
        m.Atoms.Atom_Code.fill(0.0f);
        for (std::size_t i = 0; i < places.size(); ++i) {
            m.Atoms.Atom_Par_Number(places[i].first, places[i].second) = static_cast<int>(i) + 1;
            // Parameters 4, 8 and 12 get the multiplier -0.5, so a derivative that ignores the
            // size or sign of the code fails.
            m.Atoms.Atom_Code(places[i].first, places[i].second) = i % 4 == 3 ? -0.5f : 1.0f;
        }
        m.Flags.N_Refined_Params = static_cast<int>(places.size());
        for (const Refl& r : s.refls) {
            // Cleared for each reflection so that no derivative of the one before is read as this
            // one's.
            m.Refined.DERIV.fill(0.0f);
            m.Phases.Moments_Ready(1) = 0;
            const double f2 = F2(m, s, r);
            // Copied before the shifted F2 calls below; entry i belongs to parameter i + 1.
            std::vector<float> d(m.Refined.DERIV.begin(), m.Refined.DERIV.end());
            for (std::size_t i = 0; i < places.size(); ++i) {
                // Not a structured binding: clang 14 (CI's sanitizer build) captures no binding.
                const int row = places[i].first, col = places[i].second;
                const float mult = m.Atoms.Atom_Code(row, col);
                // Angles are in degrees and take a larger step than the moments. The phases, helix
                // column 12 and cone column 8, are fractions of a turn and keep the small one.
                const bool angle = s.kind == "helix" ? (col >= 8 && col <= 11) : (col == 7 || col >= 9);
                const float step = col <= 3 ? 1e-3f : angle ? 0.05f : 2e-3f;
                // Returns F^2 with the parameter moved by the given amount, then puts the column
                // back. The column itself moves by the multiplier times that amount: a step of
                // 0.05 with code -0.5 moves it by -0.025, so the difference is per parameter, as
                // in DERIV. The parameter count is 0 during the call and restored afterwards.
                auto at = [&](float by) {
                    const float keep = m.Atoms.Atom_Par(row, col);
                    m.Atoms.Atom_Par(row, col) = keep + mult * by;
                    m.Phases.Moments_Ready(1) = 0;
                    const int saved = m.Flags.N_Refined_Params;
                    m.Flags.N_Refined_Params = 0;
                    const double v = F2(m, s, r);
                    m.Flags.N_Refined_Params = saved;
                    m.Atoms.Atom_Par(row, col) = keep;
                    return v;
                };
                const double num = (at(step) - at(-step)) / (2.0 * step);
                // A derivative near 0 comes from two nearly equal float values, so the bound also
                // grows with F^2 and does not rest on the derivative alone.
                EXPECT_NEAR(d[i], num, 3e-3 * std::abs(num) + 2e-3 * f2 + 1e-5)
                    << "row " << row << " column " << col << " at " << r.h << " " << r.k << " " << r.l << " n " << r.n;
            }
        }
    }
}

// The helix's interaction vector is perpendicular to the scattering vector and its square is
// the F^2 returned.
TEST(MagneticHelixCone, InteractionVector)
{
    const auto models = Read_Fixture();
    ASSERT_EQ(models.size(), 2u);
    // The helix has to be the first model of the fixture, since the helical routine is called
    // directly here.
    const Model& s = models[0];
    Job_Model& m = Load(s);
    for (const Refl& r : s.refls) {
        m.Reflections.IHKL(1, 1) = r.n;
        const auto h = Position(s, r);
        std::array<std::complex<Real>, 3> mp{};
        Real f2 = 0;
        Structure_Factors_Helical(1, 1, 1, 1, m.Phases.Nat(1), 0, 1, h, bremtok_test::S2_Of(m, 1, h), f2, Magnetic_Call{}, &mp);
        const auto& c = m.Phases.Phase_Cell(1);
        std::array<std::complex<double>, 3> v{};
        double q[3] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // The components lie along unit vectors of the cell axes, so each is divided by
                // its cell length before the matrix takes it to Cartesian axes.
                v[i] += double(c.Cr_Orth_cel[i][j]) * std::complex<double>(mp[j]) / double(c.Cell_Lengths[j]);
                // The indices are reciprocal components, hence the transposed order [j][i] here
                // against [i][j] for the moment.
                q[i] += double(c.Orth_Cr_cel[j][i]) * h[j];
            }
        // q is real, so no conjugate is needed; real and imaginary parts must both vanish.
        std::complex<double> dot = v[0] * q[0] + v[1] * q[1] + v[2] * q[2];
        double n2 = std::norm(v[0]) + std::norm(v[1]) + std::norm(v[2]);
        EXPECT_NEAR(std::abs(dot), 0.0, 1e-5);
        EXPECT_NEAR(n2, f2, 1e-4 * f2 + 1e-7);
    }
}

// With Mr = Mi, Chi and MagPh are one parameter: delta degrees on Chi and -delta/360 on MagPh
// leave every +k satellite as it was.
TEST(MagneticHelixCone, ChiAndPhaseAreCorrelated)
{
    const auto models = Read_Fixture();
    ASSERT_EQ(models.size(), 2u);
    const Model& s = models[0];
    Job_Model& m = Load(s);
    // The compensation holds only for equal Mr and Mi, so the fixture's second atom must have them
    // equal.
    ASSERT_EQ(m.Atoms.Atom_Par(2, 6), m.Atoms.Atom_Par(2, 7));
    for (const Refl& r : s.refls) {
        if (r.n != 1) continue;
        m.Phases.Moments_Ready(1) = 0;
        const Real before = F2(m, s, r);
        // Only atom 2 is changed. The other atoms keep their phases, so a shift that did not
        // cancel would show in the interference between them. Here 10 degrees is offset by 10/360
        // = 0.0278 of a turn.
        m.Atoms.Atom_Par(2, 8) += 10.0f;
        m.Atoms.Atom_Par(2, 12) -= 10.0f / 360.0f;
        m.Phases.Moments_Ready(1) = 0;
        EXPECT_NEAR(F2(m, s, r), before, 2e-5 * before + 1e-8) << r.h << " " << r.k << " " << r.l;
        // Undone so that the next reflection starts from the fixture's values.
        m.Atoms.Atom_Par(2, 8) -= 10.0f;
        m.Atoms.Atom_Par(2, 12) += 10.0f / 360.0f;
    }
}

// The cone's limits: an axis along the scattering vector kills the main reflection and leaves
// half a satellite; Phic 0 kills the satellites, 90 the main reflections; atoms' phases do not
// touch a main reflection.
TEST(MagneticHelixCone, ConeLimits)
{
    const auto models = Read_Fixture();
    ASSERT_EQ(models.size(), 2u);
    // A copy, since the atoms, cell and axis are changed below; the cone has to be the fixture's
    // second model.
    Model s = models[1];
    s.atoms.resize(1);
    s.cell = {5, 5, 5, 90, 90, 90};
    s.phi = 0;
    s.theta = 0;  // axis along c
    Job_Model& m = Load(s);
    const Refl main{0, 0, 1, 0, 0}, sat{0, 0, 1, 1, 0};
    // With Phic 0 the whole moment lies along the axis: there is no rotating part for the
    // satellite, and (0, 0, 1) is parallel to the axis, so the main reflection vanishes too.
    m.Atoms.Atom_Par(1, 7) = 0.0f;
    EXPECT_NEAR(F2(m, s, main), 0.0f, 1e-7f);
    EXPECT_NEAR(F2(m, s, sat), 0.0f, 1e-7f);
    // With Phic 90 the whole moment rotates in the plane across the axis, so only the satellite is
    // left.
    m.Atoms.Atom_Par(1, 7) = 90.0f;
    m.Phases.Moments_Ready(1) = 0;
    const Real along = F2(m, s, sat);
    m.Phases.Moments_Ready(1) = 0;
    EXPECT_NEAR(F2(m, s, main), 0.0f, 1e-7f);
    EXPECT_GT(along, 0.0f);
    m.Atoms.Atom_Par(1, 7) = 30.0f;
    m.Atoms.Atom_Par(1, 8) = 0.3f;
    m.Phases.Moments_Ready(1) = 0;
    // (1, 0, 0) is at right angles to the axis, so the axial part, cos 30 = 0.87 of the moment,
    // contributes in full and the comparison is not between two zeros.
    const Real main1 = F2(m, s, {1, 0, 0, 0, 0});
    m.Atoms.Atom_Par(1, 8) = -0.1f;
    m.Phases.Moments_Ready(1) = 0;
    EXPECT_FLOAT_EQ(F2(m, s, {1, 0, 0, 0, 0}), main1);
}

}  // namespace
