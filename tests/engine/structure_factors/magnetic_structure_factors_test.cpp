// Magnetic structure factors: F^2 against supercell sums with the Halpern-Johnson interaction
// vector (numpy, periodictable <j0>), the spherical form, identity domains and the fast form
// giving the same F^2, every derivative column against central differences over a table of
// options, and the rules for atom selection, folding and the kinds with a time-reversed centre.
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "refinement/engine/structure_factors/search_table.h"

#include "common/capture.h"
#include "common/engine_phases.h"
#include "common/fixture_lines.h"
#include "common/magnetic_vectors.h"
#include "common/work_dir.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/output/magnetic_sf_file.h"
#include "refinement/engine/structure_factors/scattering_factors.h"

namespace {

using namespace bremtok::engine;
using M3I = halvane::math3d::Mat3_I;

struct Op {
    M3I rot{}, mag{};
    std::array<float, 3> t{};
    float phase = 0;
};
struct Atom {
    std::string label;
    std::array<float, 13> v{};  // x y z Biso Occ Rx Ry Rz Ix Iy Iz MagPh
};
struct Refl {
    int h, k, l;
    double f2;
};
struct Structure {
    std::string name;
    std::array<float, 6> cell{};
    std::array<float, 3> k{};
    int sigma = -1, half = 0, cen = 1;
    std::vector<Op> ops;
    std::vector<Atom> atoms;
    std::vector<Refl> refls;
};

std::vector<Structure> Read_Fixture()
{
    std::vector<Structure> out;
    for (const std::string& line : bremtok_test::Fixture_Lines("magnetic_sf.txt")) {
        std::istringstream in(line);
        std::string w;
        in >> w;
        if (w == "structure") {
            out.emplace_back();
            in >> out.back().name;
        } else if (w == "cell") {
            for (float& v : out.back().cell) in >> v;
        } else if (w == "k") {
            Structure& s = out.back();
            in >> s.k[0] >> s.k[1] >> s.k[2] >> s.sigma >> s.half >> s.cen;
        } else if (w == "op") {
            Op o;
            for (auto& r : o.rot)
                for (int& e : r) in >> e;
            for (float& e : o.t) in >> e;
            for (auto& r : o.mag)
                for (int& e : r) in >> e;
            in >> o.phase;
            out.back().ops.push_back(o);
        } else if (w == "atom") {
            Atom a;
            in >> a.label;
            for (float& v : a.v) in >> v;
            out.back().atoms.push_back(a);
        } else if (w == "refl") {
            Refl r{};
            in >> r.h >> r.k >> r.l >> r.f2;
            out.back().refls.push_back(r);
        }
    }
    return out;
}

int Code_Of(const M3I& r, bool hexagonal)
{
    int index = 0;
    halvane::symmetry::Find_Rotation_Index(r, hexagonal ? 25 : 1, hexagonal ? 36 : 24, index);
    return index;
}


// Phase 1 of pattern 1 from a fixture structure (kind jbt), magnetic species from the tables.
Job_Model& Load(const Structure& s, int jbt = 1)
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Patterns.Job(1) = 1;
    m.Phases.Jtyp(1, 1) = 1;
    m.Phases.Jbt(1) = jbt < 0 ? -1 : 1;  // the species of the magnetic part alone
    const int nat = static_cast<int>(s.atoms.size());
    m.Phases.Nat(1) = nat;
    bremtok_test::Set_Phase_Cell(m, 1, s.cell);
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 1, 1) = s.cell[static_cast<std::size_t>(i)];
    const bool hex = std::abs(s.cell[5] - 120.0f) < 1e-3f;
    m.Phases.Nsym(1) = static_cast<int>(s.ops.size());
    m.Phases.Cen(1) = s.cen;
    m.Phases.MagMat(1) = 1;
    // Operators listed in the file: the reader leaves the centring factor at 1.
    m.Phases.Symm_Factor(1) = 1.0f;
    m.Phases.Symm_Factor_Sq(1) = 1;
    for (std::size_t i = 0; i < s.ops.size(); ++i) {
        const int op = static_cast<int>(i) + 1;
        m.Phases.Sym_Rot_Index(1, op) = Code_Of(s.ops[i].rot, hex);
        for (int c = 0; c < 3; ++c) m.Phases.Sym_Trans(1, op, c + 1) = s.ops[i].t[static_cast<std::size_t>(c)];
        m.Phases.Mag_Rot_Index(1, 1, op) = Code_Of(s.ops[i].mag, hex);
        m.Phases.Mag_Phase(1, 1, op) = s.ops[i].phase;
    }
    const bool has_k = s.k[0] != 0 || s.k[1] != 0 || s.k[2] != 0;
    m.Phases.Nvk(1) = has_k ? 1 : 0;
    m.Phases.Nvk_Negative(1) = "N";
    for (int c = 0; c < 3; ++c) m.Phases.Kvec(1, 1, c + 1) = s.k[static_cast<std::size_t>(c)];
    m.Phases.Kvec_Minus_Equiv(1, 1) = has_k && !s.half;
    for (int j = 0; j < nat; ++j) {
        const Atom& a = s.atoms[static_cast<std::size_t>(j)];
        const int row = j + 1;
        m.Atoms.Atom(row) = a.label;
        m.Atoms.Typ(row) = "MMN2";
        m.Atoms.N_t(row) = 1;
        m.Atoms.Mag(row) = 1;
        for (int c = 0; c < 13; ++c) m.Atoms.Atom_Par(row, c + 1) = a.v[static_cast<std::size_t>(c)];
        if (jbt <= 0) {
            const auto re = bremtok_test::Unit_Axis_To_Spherical(m, 1, {a.v[5], a.v[6], a.v[7]}), im = bremtok_test::Unit_Axis_To_Spherical(m, 1, {a.v[8], a.v[9], a.v[10]});
            for (int c = 0; c < 3; ++c) {
                m.Atoms.Atom_Par(row, 6 + c) = re[static_cast<std::size_t>(c)];
                m.Atoms.Atom_Par(row, 9 + c) = im[static_cast<std::size_t>(c)];
            }
        }
    }
    Set_Scattering_Factors(1, 1, nat, 0, std::nullopt, 1);
    m.Phases.Jbt(1) = jbt;
    const int nr = static_cast<int>(s.refls.size()) + 2;
    bremtok_test::Allocate_Reflection_Arrays(m, nr, 40);
    m.Reflections.IHKL.deallocate();
    m.Reflections.IHKL.allocate(nr, 1);
    m.Reflections.IHKL.fill(has_k ? 1 : 0);
    m.Reflections.Mhv.deallocate();
    m.Reflections.Mhv.allocate(3, nr, 1);
    return m;
}

// The same structure written with basis functions: C1-C3 real coefficients on M_m e_i
// exp(2 pi i sigma phi_m), C4-C6 imaginary ones on the same functions, so that the coefficients
// are the columns Rx..Iz themselves.
Job_Model& Load_Basis(const Structure& s)
{
    Job_Model& m = Load(s, 1);
    m.Phases.Isy(1) = -2;
    m.Phases.N_Bas(1) = 6;
    for (int b = 1; b <= 6; ++b) m.Phases.Bas_Imag_Flag(b, 1) = b > 3 ? 1 : 0;
    for (std::size_t i = 0; i < s.ops.size(); ++i) {
        const int op = static_cast<int>(i) + 1;
        const double a = 2.0 * std::numbers::pi * s.ops[i].phase;
        for (int b = 1; b <= 6; ++b)
            for (int c = 1; c <= 3; ++c) {
                const float e = float(s.ops[i].mag[c - 1][(b - 1) % 3]);
                m.Phases.Bas_Real(c, b, 1, op) = e * float(std::cos(a));
                m.Phases.Bas_Imag(c, b, 1, op) = -e * float(std::sin(a));
            }
    }
    return m;
}

std::array<float, 3> Position(const Structure& s, const Refl& r)
{
    return {float(r.h) + s.k[0], float(r.k) + s.k[1], float(r.l) + s.k[2]};
}

Real F2(Job_Model& m, int refl, const std::array<float, 3>& h, const Magnetic_Call& call = {})
{
    Real f2 = 0;
    const float s2 = bremtok_test::S2_Of(m, 1, h);
    if (m.Phases.Isy(1) == -2)
        Structure_Factors_Mag_Basis(1, refl, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h, s2, f2, call);
    else
        Structure_Factors_Mag(1, refl, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h, s2, f2, call);
    return f2;
}

// Fills the magnetic search table of reflections 1..nr by the table rule.
void Fill_Form_Factor_Table(Job_Model& m, const Structure& s, int top)
{
    const int nat = m.Phases.Nat(1), nr = static_cast<int>(s.refls.size());
    auto& table = Search_Table().magnetic;
    table.assign(static_cast<std::size_t>(nat * (nr + 1)), 0.0f);
    const auto& F = m.Scattering.Form_Coeff;
    for (int r = 1; r <= nr; ++r) {
        const std::array<float, 3> h{float(s.refls[r - 1].h) + s.k[0], float(s.refls[r - 1].k) + s.k[1],
                                     float(s.refls[r - 1].l) + s.k[2]};
        const float s2 = bremtok_test::S2_Of(m, 1, h);
        for (int j = 1; j <= nat; ++j) {
            const int sp = m.Scattering.Atom_Mag_Species(j, 1);
            table[static_cast<std::size_t>((top - r) * nat + j - 1)] = F(1, sp, 1) * std::exp(-F(2, sp, 1) * s2) +
                                                   F(3, sp, 1) * std::exp(-F(4, sp, 1) * s2) +
                                                   F(5, sp, 1) * std::exp(-F(6, sp, 1) * s2) + F(7, sp, 1);
        }
    }
}

TEST(MagneticStructureFactors, AgreeWithSupercellSums)
{
    const auto structures = Read_Fixture();
    bremtok_test::Expect_Cases(structures, 3, "magnetic_sf.txt");
    for (const Structure& s : structures)
        for (int jbt : {1, -1}) {
            SCOPED_TRACE(s.name + " Jbt " + std::to_string(jbt));
            Job_Model& m = Load(s, jbt);
            int n = 0;
            for (const Refl& r : s.refls) {
                const auto h = Position(s, r);
                // The cycle's form, then every optional form that must not change it.
                Real f2 = 0;
                ++n;
                Structure_Factors_Mag(1, n, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h,
                                      bremtok_test::S2_Of(m, 1, h), f2);
                EXPECT_NEAR(f2, r.f2, 2e-4 * r.f2 + 1e-6) << r.h << " " << r.k << " " << r.l;
                Magnetic_Call identity;
                identity.Domain_Matrix = std::array<std::array<Integer, 3>, 3>{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
                for (char mode : {'T', 'N'}) {
                    identity.Domain_Mode = mode;
                    EXPECT_NEAR(F2(m, n, h, identity), f2, 1e-5 * f2 + 1e-8) << mode;
                }
                Magnetic_Call by_index;
                by_index.K_Index = m.Reflections.IHKL(n, 1);
                EXPECT_EQ(F2(m, n, h, by_index), f2);
                // Mhv carries the whole vector: its interaction part gives F^2 back.
                const double perp = bremtok_test::Mhv_Perpendicular_Squared(m, 1, n, 1, h);
                EXPECT_NEAR(perp, f2, 1e-4 * f2 + 1e-7);
            }
        }
}

// The fast form on a form-factor table filled by the table rule gives the full form's F^2 and
// Mhv, also for a kind-10 phase whose centre carries time reversal.
TEST(MagneticStructureFactors, FastFormIsTheFullForm)
{
    const auto structures = Read_Fixture();
    for (const Structure& s : structures)
        for (int jbt : {1, -1, 10}) {
            SCOPED_TRACE(s.name + " Jbt " + std::to_string(jbt));
            Job_Model& m = Load(s, jbt);
            if (jbt == 10) {  // the centre's copies: -R and the time-reversed magnetic matrices
                const int ns = m.Phases.Nsym(1);
                m.Phases.Time_Rev(1, ns + 1) = -1;
                for (int op = 1; op <= ns; ++op) m.Phases.Mag_Rot_Index(1, 1, ns + op) = -m.Phases.Mag_Rot_Index(1, 1, op);
            }
            const int nat = m.Phases.Nat(1), nr = static_cast<int>(s.refls.size()), top = nr;
            Fill_Form_Factor_Table(m, s, top);
            for (int r = 1; r <= nr; ++r) {
                const auto h = Position(s, s.refls[static_cast<std::size_t>(r - 1)]);
                const Real full = F2(m, r, h);
                const auto mhv = m.Reflections.Mhv(1, r, 1);
                Real fast = -1;
                Fast_Structure_Factors_Mag(1, top, r, 1, m.Phases.Nsym(1), nat, 0, m.Phases.Cen(1), h,
                                           bremtok_test::S2_Of(m, 1, h), fast, Magnetic_Call{});
                EXPECT_NEAR(fast, full, 1e-6 * full + 1e-9);
                EXPECT_NEAR(std::abs(m.Reflections.Mhv(1, r, 1) - mhv), 0.0, 1e-6);
            }
        }
}

// Basis functions that spell out the same moments give the same F^2 (a quarter on the centric
// cell, whose cosine sums are not doubled here), in full and fast form, with identity domains.
TEST(MagneticStructureFactors, BasisFunctionsGiveTheSameStructure)
{
    const auto structures = Read_Fixture();
    ASSERT_EQ(structures.size(), 3u);
    for (const Structure& s : structures) {
        SCOPED_TRACE(s.name);
        Job_Model& m = Load_Basis(s);
        const int nr = static_cast<int>(s.refls.size());
        Fill_Form_Factor_Table(m, s, nr);
        const double factor = s.cen == 2 ? 0.25 : 1.0;
        for (int r = 1; r <= nr; ++r) {
            const Refl& ref = s.refls[static_cast<std::size_t>(r - 1)];
            const auto h = Position(s, ref);
            const float s2 = bremtok_test::S2_Of(m, 1, h);
            Real f2 = 0;
            Structure_Factors_Mag_Basis(1, r, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h, s2, f2);
            EXPECT_NEAR(f2, factor * ref.f2, 2e-4 * ref.f2 + 1e-6) << ref.h << " " << ref.k << " " << ref.l;
            Real fast = -1;
            Fast_Structure_Factors_Mag_Basis(1, nr, r, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h, s2,
                                             fast, Magnetic_Call{});
            EXPECT_NEAR(fast, f2, 1e-6 * f2 + 1e-9);
            Magnetic_Call identity;
            identity.Domain_Matrix = std::array<std::array<Integer, 3>, 3>{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
            for (char mode : {'T', 'N'}) {
                identity.Domain_Mode = mode;
                EXPECT_NEAR(F2(m, r, h, identity), f2, 1e-5 * f2 + 1e-8) << mode;
            }
        }
    }
    // Minus_Flag changes only the imaginary parts of the functions: none, no change.
    Structure plain = structures[0];
    Job_Model& m = Load_Basis(plain);
    const auto h = Position(plain, plain.refls[1]);
    Magnetic_Call minus;
    minus.Minus_Flag = true;
    EXPECT_FLOAT_EQ(F2(m, 1, h, minus), F2(m, 1, h));
}

// ---- Derivatives ------------------------------------------------------------------------

struct Option {
    std::string name;
    int structure, jbt;
    bool minus = false, domain = false, shift = false;
    char mode = 'N';
    bool time_reversed = false;
    bool basis = false;
};

TEST(MagneticStructureFactors, DerivativesAreCentralDifferences)
{
    const auto structures = Read_Fixture();
    ASSERT_EQ(structures.size(), 3u);
    const std::vector<Option> options{
        {"acentric", 1, 1},
        {"acentric spherical", 1, -1},
        {"minus flag", 1, 1, true},
        {"minus flag spherical", 1, -1, true},
        {"centric", 2, 1},
        {"centric spherical", 2, -1},
        {"k = -k pair", 0, 1},
        {"domain matrices", 1, 1, false, true},
        {"domain shift", 1, 1, true, true, true},
        {"domain indices", 1, -1, false, true, false, 'T'},
        {"kind 10, centre time-reversed", 2, 10, false, false, false, 'N', true},
        {"kind 10 centric", 2, 10},
        {"basis", 1, 1, false, false, false, 'N', false, true},
        {"basis, minus flag", 1, 1, true, false, false, 'N', false, true},
        {"basis centric", 2, 1, false, false, false, 'N', false, true},
        {"basis domain shift", 1, 1, false, true, true, 'N', false, true},
        {"basis domain indices", 1, 1, true, true, false, 'T', false, true},
    };
    for (const Option& o : options) {
        SCOPED_TRACE(o.name);
        const Structure& s = structures[static_cast<std::size_t>(o.structure)];
        Job_Model& m = o.basis ? Load_Basis(s) : Load(s, o.jbt);
        if (o.time_reversed) {
            const int ns = m.Phases.Nsym(1);
            m.Phases.Time_Rev(1, ns + 1) = -1;
            for (int op = 1; op <= ns; ++op) m.Phases.Mag_Rot_Index(1, 1, ns + op) = -m.Phases.Mag_Rot_Index(1, 1, op);
        }
        // Every column 1 to 12 of atom 1 refined, with multipliers other than 1 among them; the
        // centric structure's moment gets an imaginary part and a phase, which must still count.
        m.Atoms.Atom_Par(1, 12) = 0.13f;
        if (o.structure == 2) {
            m.Atoms.Atom_Par(1, 9) = o.jbt > 0 ? 0.7f : 1.1f;
            m.Atoms.Atom_Par(1, 10) = o.jbt > 0 ? -0.4f : 30.0f;
            m.Atoms.Atom_Par(1, 11) = o.jbt > 0 ? 0.2f : 70.0f;
        }
        m.Atoms.Atom_Par_Number.fill(0);
        m.Atoms.Atom_Code.fill(0.0f);
        for (int col = 1; col <= 12; ++col) {
            m.Atoms.Atom_Par_Number(1, col) = col;
            m.Atoms.Atom_Code(1, col) = col % 3 == 0 ? -0.5f : 1.0f;
        }
        m.Flags.N_Refined_Params = 12;
        Magnetic_Call call;
        call.Minus_Flag = o.minus;
        if (o.domain) {
            call.Domain_Matrix = std::array<std::array<Integer, 3>, 3>{{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}};
            call.Domain_Mode = o.mode;
            if (o.shift) call.Domain_Shift = std::array<Real, 3>{0.1f, 0.25f, -0.05f};
        }
        for (std::size_t r = 0; r < 4 && r < s.refls.size(); ++r) {
            const auto h = Position(s, s.refls[r]);
            m.Refined.DERIV.fill(0.0f);
            m.Phases.Moments_Ready(1) = 0;
            const Real f2 = F2(m, 1, h, call);
            std::vector<float> d(m.Refined.DERIV.begin(), m.Refined.DERIV.end());
            for (int col = 1; col <= 12; ++col) {
                const float mult = m.Atoms.Atom_Code(1, col);
                const float step = col <= 3 ? 1e-3f : (o.jbt < 0 && col != 6 && col != 9 && col <= 11) ? 0.05f : 2e-3f;
                auto at = [&](float by) {
                    const float keep = m.Atoms.Atom_Par(1, col);
                    m.Atoms.Atom_Par(1, col) = keep + mult * by;
                    m.Phases.Moments_Ready(1) = 0;
                    const int saved = m.Flags.N_Refined_Params;
                    m.Flags.N_Refined_Params = 0;
                    const double v = F2(m, 1, h, call);
                    m.Flags.N_Refined_Params = saved;
                    m.Atoms.Atom_Par(1, col) = keep;
                    return v;
                };
                const double num = (at(step) - at(-step)) / (2.0 * step);
                const double tol = 3e-3 * std::abs(num) + 2e-3 * f2 + 1e-5;
                EXPECT_NEAR(d[static_cast<std::size_t>(col - 1)], num, tol) << "column " << col << " refl " << r;
            }
        }
    }
}

// ---- Rules ------------------------------------------------------------------------------

TEST(MagneticStructureFactors, SelectionFoldingAndWeights)
{
    const auto structures = Read_Fixture();
    ASSERT_EQ(structures.size(), 3u);
    const Structure& pair = structures[0];
    const auto h = Position(pair, pair.refls[1]);
    Job_Model& m = Load(pair);
    const Real both = F2(m, 1, h);
    // An atom without a moment (N_t 0 or 2) contributes nothing.
    Structure one = pair;
    one.atoms.resize(1);
    Job_Model& m1 = Load(one);
    const Real first = F2(m1, 1, h);
    Job_Model& m2 = Load(pair);
    for (int nt : {0, 2}) {
        m2.Atoms.N_t(2) = nt;
        EXPECT_NEAR(F2(m2, 1, h), first, 1e-6 * first) << nt;
    }
    EXPECT_GT(std::abs(both - first), 1e-3f);
    // Vek: 0 every vector, v that vector, -v with its partner (v + 1, or v + Nvk/2 with -k added);
    // with -k added, v takes its partner v + Nvk/2 too.
    struct Vek_Case {
        int vek, nvk;
        const char* added;
        int k;
        bool kept;
    };
    for (const Vek_Case& c : std::vector<Vek_Case>{{0, 2, "N", 2, true}, {1, 2, "N", 2, false}, {2, 2, "N", 2, true},
                                                   {-1, 2, "N", 2, true}, {-1, 3, "N", 3, false}, {-1, 4, "Y", 3, true},
                                                   {-1, 4, "Y", 2, false}, {1, 4, "Y", 3, true}, {1, 4, "Y", 2, false},
                                                   {2, 4, "Y", 4, true}, {2, 4, "Y", 3, false}}) {
        Job_Model& mv = Load(pair);
        mv.Phases.Nvk(1) = c.nvk;
        mv.Phases.Nvk_Negative(1) = c.added;
        for (int v = 1; v <= c.nvk; ++v) mv.Phases.Kvec_Minus_Equiv(1, v) = true;
        mv.Atoms.Vek(2) = c.vek;
        Magnetic_Call call;
        call.K_Index = c.k;
        EXPECT_NEAR(F2(mv, 1, h, call), c.kept ? both : first, 1e-5 * both) << c.vek << " " << c.nvk << " " << c.k;
    }
    // A moment along the scattering vector gives nothing; Mhv keeps the vector.
    Structure along = one;
    along.refls = {{0, 0, 0, 0}};
    along.atoms[0].v[5] = 0;
    along.atoms[0].v[6] = 0;
    along.atoms[0].v[7] = 2.0f;
    Job_Model& ma = Load(along);
    EXPECT_NEAR(F2(ma, 1, {0, 0, 0.5f}), 0.0f, 1e-7f);
    EXPECT_GT(std::abs(ma.Reflections.Mhv(3, 1, 1)), 0.1f);
    // A refined MagPh is folded into (-1, 1) once the phase is converted, its sign kept.
    for (float v : {1.3f, -1.3f}) {
        Job_Model& mf = Load(one);
        mf.Atoms.Atom_Par(1, 12) = v;
        mf.Atoms.Atom_Par_Number(1, 12) = 1;
        F2(mf, 1, h);
        EXPECT_NEAR(mf.Atoms.Atom_Par(1, 12), v > 0 ? 0.3f : -0.3f, 1e-5f);
    }
    // Kind 10 on a centric cell: half the scattering length, so a quarter of the kind-1 F^2.
    const Structure& centric = structures[2];
    const auto hc = Position(centric, centric.refls[0]);
    Job_Model& mc1 = Load(centric, 1);
    const Real k1 = F2(mc1, 1, hc);
    Job_Model& mc10 = Load(centric, 10);
    EXPECT_NEAR(F2(mc10, 1, hc), 0.25f * k1, 1e-6f * k1);
    // The stores of the two forms are their own: a full-form call after a fast one in the same
    // generation still converts the moments it has not seen.
    Job_Model& ms = Load(one);
    Fourier_Moments(Moment_Store::Fast, 1, 1, 0, 1, false);
    ms.Atoms.Atom_Par(1, 6) = 5.0f;  // changed without clearing: the fast store keeps its copy
    EXPECT_FLOAT_EQ(Fourier_Moments(Moment_Store::Full, 1, 1, 0, 1, false).Re[0][0], 5.0f);
    EXPECT_FLOAT_EQ(Fourier_Moments(Moment_Store::Fast, 1, 1, 0, 1, false).Re[0][0], 3.0f);
}

// Spherical moments are converted with the cell of each pattern, each pattern its own store:
// the unit-axis components of a Cartesian moment follow the angles of the cell, not its lengths.
TEST(MagneticStructureFactors, MomentsBelongToPhaseAndPattern)
{
    const auto structures = Read_Fixture();
    ASSERT_FALSE(structures.empty());
    Job_Model& m = Load(structures[0], -1);
    for (int p = 2; p <= 3; ++p)
        for (int i = 1; i <= 6; ++i) m.Phase_Params.Cell_Pattern(i, 1, p) = m.Phase_Params.Cell_Pattern(i, 1, 1);
    m.Phase_Params.Cell_Pattern(3, 1, 2) *= 1.1f;   // a longer c in pattern 2
    m.Phase_Params.Cell_Pattern(6, 1, 3) = 115.0f;  // another gamma in pattern 3
    const auto re1 = Fourier_Moments(Moment_Store::Full, 1, 1, 0, 2, false).Re[1];
    const auto re2 = Fourier_Moments(Moment_Store::Full, 2, 1, 0, 2, false).Re[1];
    // Atom 1's moment (3, 2, 0) lies in the ab plane, where gamma acts.
    const auto in_plane = Fourier_Moments(Moment_Store::Full, 1, 1, 0, 2, false).Re[0];
    const auto re3 = Fourier_Moments(Moment_Store::Full, 3, 1, 0, 2, false).Re[0];
    EXPECT_NEAR(re1[2], 1.5f, 1e-4f);  // the unit-axis component given, back from its angles
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(re2[i], re1[i], 1e-5f) << i;
    // Pattern 3: the Cartesian moment of pattern 1 taken to the unit axes of its own cell.
    const auto& c1 = m.Phases.Phase_Cell(1);
    std::array<double, 3> cart{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) cart[i] += double(c1.Cr_Orth_cel[i][j]) * in_plane[j] / c1.Cell_Lengths[j];
    halvane::cells::Cell_Type own;
    halvane::cells::Set_Crystal_Cell({5.0f, 5.0f, 4.0f}, {90.0f, 90.0f, 115.0f}, own, "A");
    ASSERT_FLOAT_EQ(m.Phase_Params.Cell_Pattern(1, 1, 3), 5.0f);
    for (int i = 0; i < 3; ++i) {
        double want = 0;
        for (int j = 0; j < 3; ++j) want += double(own.Orth_Cr_cel[i][j]) * cart[j];
        EXPECT_NEAR(re3[i], own.Cell_Lengths[i] * want, 1e-4) << i;
    }
    EXPECT_NEAR(in_plane[0], 3.0f, 1e-4f);
    EXPECT_GT(std::abs(re3[0] - in_plane[0]) + std::abs(re3[1] - in_plane[1]), 0.05f);
}

// Mhv is kept per pattern: pattern 2 (another gamma, so other unit-axis moments) computed after
// pattern 1 leaves pattern 1's vectors, and the .mstf of pattern 1 written afterwards shows them.
TEST(MagneticStructureFactors, EachPatternKeepsItsVectors)
{
    bremtok_test::Work_Dir dir("magnetic_sf_two_patterns_" + std::to_string(::getpid()));
    const auto structures = Read_Fixture();
    ASSERT_FALSE(structures.empty());
    const Structure& s = structures[0];
    Job_Model& m = Load(s, -1);
    const int nat = m.Phases.Nat(1), nr = static_cast<int>(s.refls.size());
    m.Flags.N_Patterns = 2;
    m.Patterns.Job(2) = 1;
    m.Phases.Jtyp(1, 2) = 1;
    for (int i = 1; i <= 6; ++i) m.Phase_Params.Cell_Pattern(i, 1, 2) = m.Phase_Params.Cell_Pattern(i, 1, 1);
    m.Phase_Params.Cell_Pattern(6, 1, 2) = 115.0f;
    Set_Scattering_Factors(2, 1, nat, 0, std::nullopt, 1);
    auto& rf = m.Reflections;
    for (auto* t : {&rf.IREFS, &rf.IHKL, &rf.MLT}) {
        t->deallocate();
        t->allocate(nr, 2);
    }
    for (auto* t : {&rf.ASFA, &rf.BSFA, &rf.FHASEN, &rf.FF}) {
        t->deallocate();
        t->allocate(nr, 2);
    }
    rf.REFS.deallocate();
    rf.REFS.allocate(nr, 6, 2);
    rf.Mhv.deallocate();
    rf.Mhv.allocate(3, nr, 2);
    rf.IHKL.fill(1);
    std::vector<std::array<std::complex<float>, 3>> first(static_cast<std::size_t>(nr));
    for (int r = 1; r <= nr; ++r) {
        const Refl& e = s.refls[static_cast<std::size_t>(r - 1)];
        const auto h = Position(s, e);
        const float s2 = bremtok_test::S2_Of(m, 1, h);
        Real f2 = 0;
        Structure_Factors_Mag(1, r, 1, m.Phases.Nsym(1), nat, 0, m.Phases.Cen(1), h, s2, f2);
        for (int i = 0; i < 3; ++i) first[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(i)] = rf.Mhv(i + 1, r, 1);
        Pack_Irefs({e.h, e.k, e.l, 1, 1}, rf.IREFS(r, 1));
        rf.MLT(r, 1) = 1;
        rf.FF(r, 1) = f2;
        rf.REFS(r, 2, 1) = 10.0f + r;
        rf.REFS(r, 4, 1) = 0.5f / std::sqrt(s2);
    }
    bool differs = false;
    for (int r = 1; r <= nr; ++r) {
        const auto h = Position(s, s.refls[static_cast<std::size_t>(r - 1)]);
        Real f2 = 0;
        Structure_Factors_Mag(2, r, 1, m.Phases.Nsym(1), nat, 0, m.Phases.Cen(1), h, bremtok_test::S2_Of(m, 1, h), f2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rf.Mhv(i + 1, r, 1), first[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(i)]);
            differs = differs || std::abs(rf.Mhv(i + 1, r, 2) - rf.Mhv(i + 1, r, 1)) > 0.01f;
        }
    }
    EXPECT_TRUE(differs);
    m.Patterns.Data_File_Name(0) = "twopat";
    m.Patterns.Thmin(1) = 1.0f;
    m.Patterns.Thmax(1) = 150.0f;
    m.Phases.Save_Mag_Strf(1) = true;
    Write_MSTF_File(1, nr, 1);
    std::ifstream in("twopat_ph1.mstf");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 5u + static_cast<std::size_t>(nr));
    for (int r = 1; r <= nr; ++r) {
        std::istringstream row(lines[4 + static_cast<std::size_t>(r)]);
        int h, k, l, n;
        double q[3], M[6];
        row >> h >> k >> l >> n >> q[0] >> q[1] >> q[2];
        for (double& v : M) row >> v;
        ASSERT_TRUE(row) << lines[4 + static_cast<std::size_t>(r)];
        const auto& v = first[static_cast<std::size_t>(r - 1)];
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(M[i], v[static_cast<std::size_t>(i)].real(), 1e-5) << r;
            EXPECT_NEAR(M[3 + i], v[static_cast<std::size_t>(i)].imag(), 1e-5) << r;
        }
    }
}

// The listing of the coefficients gives back the unit-axis components the angles were made from.
TEST(MagneticStructureFactors, FourierCoefficientListing)
{
    const auto structures = Read_Fixture();
    ASSERT_FALSE(structures.empty());
    const Structure& s = structures[0];
    Job_Model& m = Load(s, -1);
    m.Atoms.Atom_Par(2, 12) = 0.25f;
    std::string text;
    {
        bremtok_test::Unit_Capture out(7);
        List_Moment_Fourier_Coefficients(1, 1, 0);
        text = out.text();
    }
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], " => Crystallographic components of Fourier Coefficients of Magnetic Moments");
    for (int j = 0; j < 2; ++j) {
        const std::string& l = lines[static_cast<std::size_t>(5 + j)];
        EXPECT_EQ(l.substr(0, 5), "     ");
        EXPECT_EQ(l.substr(5, 3), s.atoms[static_cast<std::size_t>(j)].label);
        std::istringstream v(l.substr(11));
        for (int c = 0; c < 7; ++c) {
            double x = 0;
            v >> x;
            const float want = c < 6 ? s.atoms[static_cast<std::size_t>(j)].v[static_cast<std::size_t>(5 + c)]
                                     : (j == 1 ? 0.25f : 0.0f);
            EXPECT_NEAR(x, want, 2e-4) << l;
        }
    }
}

// The cycle's dispatch reaches the routine (the placeholder is gone).
TEST(MagneticStructureFactors, CycleFormIsTheRoutine)
{
    const auto structures = Read_Fixture();
    ASSERT_FALSE(structures.empty());
    const Structure& s = structures[0];
    Job_Model& m = Load(s);
    const auto h = Position(s, s.refls[0]);
    Real f2 = 0;
    Structure_Factors_Mag(1, 1, 1, m.Phases.Nsym(1), m.Phases.Nat(1), 0, m.Phases.Cen(1), h,
                          bremtok_test::S2_Of(m, 1, h), f2);
    EXPECT_NEAR(f2, 0.5313f, 1e-3f);
}

}  // namespace
