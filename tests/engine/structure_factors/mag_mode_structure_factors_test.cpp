// Structure factors of phases with structural and magnetic symmetry modes over a magnetic space
// group: nuclear F^2 against cctbx and magnetic F^2 against a numpy sum over the expanded cell,
// the reference structure as the nuclear-and-magnetic phase, the rules of reflection kinds and
// moments as a table, moments per pattern, the refusal of a mode number outside the amplitudes,
// and every derivative column by central differences.
#include "refinement/engine/structure_factors/magnetic_group_structure_factors.h"

#include <cmath>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/engine_phases.h"
#include "common/fixture_lines.h"
#include "common/magnetic_vectors.h"
#include "halvane/base/program.h"
#include "refinement/engine/structure_factors/mode_structure_factors.h"

namespace {

using namespace bremtok::engine;
using M3I = halvane::math3d::Mat3_I;
using H3 = std::array<float, 3>;

// Checks the structure factors of a phase with structural and magnetic modes by loading one
// fixture into a new job model and calling the engine reflection by reflection. Read_Fixture
// parses the phase, Load and Load_Phase copy it into the model's tables, and Mag_Modes makes the
// call and returns both F^2, while A, B, the magnetic vectors and DERIV are left in the model for
// the tests to read. Positions and moments worked out from the modes are kept behind two ready
// flags per phase, so a test that changes amplitudes or atom columns after a call must clear them
// first.
struct Op {
    M3I rot{}, mag{};
    std::array<float, 3> t{};
    int theta = 1;
};
// One row of the atom table. In v, indices 0 to 4 go to the position, Biso and occupation, and 5
// to 7 to columns 6 to 8. An nt of 1 marks the atom that Load_Phase gives a magnetic species.
struct Atom {
    std::string label;
    int nt = 0;
    float b = 0;
    std::array<float, 8> v{};  // x y z Biso Occ M1 M2 M3
};
struct Refl {
    H3 h{};
    double f2n, f2m, f2n0, f2m0;  // with the amplitudes of the fixture, then all amplitudes 0
};
// The order of ops and atoms is that of the file. The pairs in amps and mamps are a number and a
// value, and magnetic amplitudes are numbered from 1 in a series of their own; Mag_Amplitude turns
// that number into a slot.
struct Fixture {
    std::array<float, 6> cell{};
    std::vector<Op> ops;
    std::vector<Atom> atoms;
    std::array<float, 7> j0{};
    std::vector<std::pair<int, float>> amps, mamps;
    std::vector<Mode_Vector> vectors, mvectors;
    std::vector<Refl> refls;
};

// Expects the leading keyword to be consumed already. The label goes through a string because the
// stream reads a word into it, and is then assigned to the vector's own label type.
Mode_Vector Read_Vector(std::istringstream& in)
{
    Mode_Vector v;
    std::string label;
    in >> v.Nm >> label >> v.V[0] >> v.V[1] >> v.V[2] >> v.Coeff;
    v.Atm = label;
    return v;
}

// Atom lines must keep their order, since the tests address atoms by row: 1 is Fe1, 2 is O1 and 3
// is O2. A line with a keyword not listed here is skipped without a message.
Fixture Read_Fixture()
{
    Fixture f;
    for (const std::string& line : bremtok_test::Fixture_Lines("mag_mode_sf.txt")) {
        std::istringstream in(line);
        std::string w;
        in >> w;
        if (w == "cell") {
            for (float& v : f.cell) in >> v;
        } else if (w == "op") {
            Op o;
            for (auto& r : o.rot)
                for (auto& e : r) in >> e;
            for (float& e : o.t) in >> e;
            for (auto& r : o.mag)
                for (auto& e : r) in >> e;
            in >> o.theta;
            f.ops.push_back(o);
        } else if (w == "atom") {
            Atom a;
            in >> a.label >> a.nt >> a.b;
            for (float& v : a.v) in >> v;
            f.atoms.push_back(a);
        } else if (w == "j0") {
            std::string label;
            in >> label;
            // The label before the seven coefficients is read and dropped, because this one set
            // serves the single magnetic species.
            for (float& v : f.j0) in >> v;
        } else if (w == "amp" || w == "mamp") {
            std::pair<int, float> a;
            in >> a.first >> a.second;
            (w == "amp" ? f.amps : f.mamps).push_back(a);
        } else if (w == "vector") {
            f.vectors.push_back(Read_Vector(in));
        } else if (w == "mvector") {
            f.mvectors.push_back(Read_Vector(in));
        } else if (w == "refl") {
            Refl r{};
            in >> r.h[0] >> r.h[1] >> r.h[2] >> r.f2n >> r.f2m >> r.f2n0 >> r.f2m0;
            f.refls.push_back(r);
        }
    }
    return f;
}

// Load_Phase numbers the nuclear species by atom from 1, so this number has to stay clear of them;
// 4 lies just above rows 1 to 3 that the tests address.
constexpr int Mag_Species = 4;
// Larger than the highest parameter number in use, 15, so the rules test can also see a stray
// write to an entry that belongs to no parameter.
constexpr int N_Deriv = 40;

// Magnetic amplitude k of the phase: slot N_Amp + k of the amplitudes.
Real& Mag_Amplitude(Integer k, Integer phase = 1) { return Mode_Amplitude(phase, Job().Atoms.N_Amp(phase) + k); }

// The fixture's phase as phase `phase` (kind -6) after `offset` atoms, in `patterns` neutron
// patterns, each with the cell of the phase.
void Load_Phase(Job_Model& m, const Fixture& f, int phase, int offset, int patterns)
{
    const int nat = static_cast<int>(f.atoms.size());
    m.Phases.Jbt(phase) = -6;
    m.Phases.Nat(phase) = nat;
    m.Phases.Cen(phase) = 1;  // the -1 of the group is primed
    // The sums run over the whole group: a lattice factor left in the phase must not enter.
    m.Phases.Symm_Factor(phase) = 2.0f;
    m.Phases.Symm_Factor_Sq(phase) = 4;
    bremtok_test::Set_Phase_Cell(m, phase, f.cell);
    auto& g = m.Phases.MSpg(phase);
    // The fixture lists the operators of the whole group, so the only centring vector is zero and
    // adds no further copies.
    g.Multiplicity = static_cast<std::int32_t>(f.ops.size());
    g.Num_Centring = 1;
    g.Centring_Vectors = {{0.0f, 0.0f, 0.0f}};
    // Ops and MOps are filled in step: entry i of one holds the rotation and translation, and
    // entry i of the other the moment matrix and time-reversal sign of the same operator.
    for (const Op& o : f.ops) {
        g.Ops.push_back({o.rot, {o.t[0], o.t[1], o.t[2]}});
        g.MOps.push_back({o.mag, static_cast<float>(o.theta)});
    }
    for (int j = 0; j < nat; ++j) {
        const Atom& a = f.atoms[static_cast<std::size_t>(j)];
        const int row = offset + j + 1;
        bremtok_test::Set_Atom(m, row,
                               {a.label, a.nt == 1 ? "MFE3" : "O", {a.v[0], a.v[1], a.v[2], a.v[3], a.v[4]}, {}}, a.nt);
        for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(row, 6 + c) = a.v[static_cast<std::size_t>(5 + c)];
    }
    for (int p = 1; p <= patterns; ++p) {
        m.Patterns.Job(p) = 1;
        m.Phases.Jtyp(phase, p) = 1;
        // The cell is stored per pattern as well as for the phase, because the moments that modes
        // add use the cell lengths of the pattern.
        for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, phase, p) = f.cell[static_cast<std::size_t>(i)];
        for (int j = 0; j < nat; ++j) {
            const Atom& a = f.atoms[static_cast<std::size_t>(j)];
            // Species are numbered within the phase, without the offset. A second copy of the
            // phase therefore shares species 1, 2 and so on with the first, and writes the same
            // scattering lengths into them again.
            m.Scattering.Atom_Species(offset + j + 1, p) = j + 1;
            m.Scattering.Scatt_Real(j + 1, p) = a.b;
            m.Scattering.Atom_Mag_Species(offset + j + 1, p) = a.nt == 1 ? Mag_Species : 0;
        }
        for (int c = 0; c < 7; ++c) m.Scattering.Form_Coeff(c + 1, Mag_Species, p) = f.j0[static_cast<std::size_t>(c)];
    }
    m.Atoms.N_vector_modes(phase) = static_cast<Integer>(f.vectors.size());
    m.Atoms.N_Mag_Modes(phase) = static_cast<Integer>(f.mvectors.size());
    // This count must be set before Mag_Amplitude is used below, since it places magnetic
    // amplitude k in slot N_Amp + k. With three structural amplitudes, magnetic amplitude 1 is
    // slot 4.
    m.Atoms.N_Amp(phase) = static_cast<Integer>(f.amps.size());
    m.Atoms.N_Mag_Amp(phase) = static_cast<Integer>(f.mamps.size());
    for (std::size_t l = 0; l < f.vectors.size(); ++l)
        m.Atoms.Pol_Vector(static_cast<int>(l) + 1, phase) = f.vectors[l];
    for (std::size_t l = 0; l < f.mvectors.size(); ++l)
        m.Atoms.Mag_Pol_Vector(static_cast<int>(l) + 1, phase) = f.mvectors[l];
    for (auto [k, v] : f.amps) Mode_Amplitude(phase, k) = v;
    for (auto [k, v] : f.mamps) Mag_Amplitude(k, phase) = v;
    // Makes the next call work out positions and moments from the amplitudes just stored.
    m.Phases.Mode_Positions_Ready(phase) = 0;
    m.Phases.Moments_Ready(phase) = 0;
}

// Phase 1 of the fixture in `patterns` patterns, every reflection of kind 2.
Job_Model& Load(const Fixture& f, int patterns = 1)
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = patterns;
    // The second dimension is 2 so that a second phase can be loaded later without allocating
    // again. This has to come before Load_Phase, which fills the vectors.
    m.Atoms.Pol_Vector.allocate(static_cast<int>(f.vectors.size()), 2);
    m.Atoms.Mag_Pol_Vector.allocate(static_cast<int>(f.mvectors.size()), 2);
    Load_Phase(m, f, 1, 0, patterns);
    const int nr = static_cast<int>(f.refls.size()) + 2;
    auto& r = m.Reflections;
    // The tables are released and allocated anew with a row for each reflection of the fixture,
    // and two to spare, in each pattern.
    for (auto* t : {&r.ASFA, &r.BSFA, &r.FHASEN, &r.FF}) {
        t->deallocate();
        t->allocate(nr, patterns);
    }
    r.IHKL.deallocate();
    r.IHKL.allocate(nr, patterns);
    r.IHKL.fill(2);
    r.Mhv.deallocate();
    r.Mhv.allocate(3, nr, patterns);
    m.Refined.DERIV.deallocate();
    m.Refined.DERIV.allocate(N_Deriv);
    return m;
}

// Leaves the mode vectors and their counts in place, so the modes are still evaluated, with zero
// weight. The ready flags are cleared because positions and moments may already have been worked
// out from the old amplitudes.
void Zero_Amplitudes(Job_Model& m, const Fixture& f, int phase = 1)
{
    for (auto [k, v] : f.amps) Mode_Amplitude(phase, k) = 0.0f;
    for (auto [k, v] : f.mamps) Mag_Amplitude(k, phase) = 0.0f;
    m.Phases.Mode_Positions_Ready(phase) = 0;
    m.Phases.Moments_Ready(phase) = 0;
}

// Starts at -1, which no squared magnitude can be, so a value the call never wrote fails the
// comparisons with a calculated F^2.
struct F2 {
    Real nuc = -1.0f, mag = -1.0f;
};

// The phase supplies its own atom count, Cen and cell for s^2, so a test changes these in the
// model and not here. The offset must be the number of atom rows before the phase: 0 for phase 1.
F2 Mag_Modes(Job_Model& m, int refl, const H3& h, int pattern = 1, const Magnetic_Call& call = {}, int phase = 1,
             int offset = 0)
{
    F2 r;
    Structure_Factors_Mag_Modes(pattern, refl, phase, m.Phases.Nat(phase), offset, m.Phases.Cen(phase), h,
                                bremtok_test::S2_Of(m, phase, h), r.nuc, r.mag, call);
    return r;
}

TEST(MagModeStructureFactors, AgreeWithTheExpandedCellAndTheReferenceStructure)
{
    const Fixture f = Read_Fixture();
    bremtok_test::Expect_Cases(f.refls, 16, "mag_mode_sf.txt");
    ASSERT_EQ(f.ops.size(), 4u);
    double top_n = 0, top_m = 0;
    // The strongest reflection of each kind sets the absolute part of the tolerance, as a purely
    // relative one would leave no room where F^2 is 0. With a strongest value of 1000, an expected
    // 0 may be off by 0.01 and an expected 1000 by 0.11.
    for (const Refl& r : f.refls) top_n = std::max({top_n, r.f2n, r.f2n0}), top_m = std::max({top_m, r.f2m, r.f2m0});
    std::vector<std::pair<F2, std::array<std::complex<float>, 3>>> reference;
    for (bool zero : {false, true}) {
        SCOPED_TRACE(zero ? "all amplitudes 0" : "amplitudes of the fixture");
        Job_Model& m = Load(f);
        if (zero) Zero_Amplitudes(m, f);
        for (std::size_t i = 0; i < f.refls.size(); ++i) {
            const Refl& r = f.refls[i];
            const int n = static_cast<int>(i) + 1;
            const F2 got = Mag_Modes(m, n, r.h);
            const double want_n = zero ? r.f2n0 : r.f2n, want_m = zero ? r.f2m0 : r.f2m;
            EXPECT_NEAR(got.nuc, want_n, 1e-5 * top_n + 1e-4 * want_n) << r.h[0] << r.h[1] << r.h[2];
            EXPECT_NEAR(got.mag, want_m, 1e-5 * top_m + 1e-4 * want_m) << r.h[0] << r.h[1] << r.h[2];
            // Ties the stored vector to the returned number: the part of it perpendicular to the
            // scattering vector, squared, has to give the same magnetic F^2. The next check does
            // the same for A and B and the nuclear F^2.
            EXPECT_NEAR(bremtok_test::Mhv_Perpendicular_Squared(m, 1, n, 1, r.h), got.mag, 1e-5 * top_m + 1e-4 * want_m);
            EXPECT_NEAR(m.Reflections.ASFA(n, 1) * m.Reflections.ASFA(n, 1) +
                            m.Reflections.BSFA(n, 1) * m.Reflections.BSFA(n, 1),
                        got.nuc, 1e-5 * top_n);
            // An identity domain, on the indices or on the moments, changes nothing.
            Magnetic_Call identity;
            identity.Domain_Matrix = std::array<std::array<Integer, 3>, 3>{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
            for (char mode : {'T', 'N'}) {
                identity.Domain_Mode = mode;
                const F2 d = Mag_Modes(m, n, r.h, 1, identity);
                EXPECT_NEAR(d.nuc, got.nuc, 1e-6 * top_n) << mode;
                EXPECT_NEAR(d.mag, got.mag, 1e-6 * top_m) << mode;
            }
            // Only the pass with zero amplitudes is kept, one entry per reflection in fixture
            // order, for the comparison with the nuclear-and-magnetic phase below.
            if (zero)
                reference.push_back(
                    {got, {m.Reflections.Mhv(1, n, 1), m.Reflections.Mhv(2, n, 1), m.Reflections.Mhv(3, n, 1)}});
        }
        EXPECT_EQ(m.Phases.Mode_Positions_Ready(1), 1);
        EXPECT_EQ(m.Phases.Moments_Ready(1), 1);
    }
    // With no amplitudes the phase is its reference structure: the nuclear-and-magnetic phase
    // over the same group gives the same F^2 and the same magnetic vectors.
    Job_Model& m = Load(f);
    Zero_Amplitudes(m, f);
    m.Phases.Jbt(1) = 10;
    m.Phases.Isy(1) = 2;
    for (std::size_t i = 0; i < f.refls.size(); ++i) {
        const H3& h = f.refls[i].h;
        const int n = static_cast<int>(i) + 1;
        F2 got;
        Structure_Factors_Nuc_Mag(1, n, 1, m.Phases.Nat(1), 0, m.Phases.Cen(1), h, bremtok_test::S2_Of(m, 1, h),
                                  got.nuc, got.mag, Magnetic_Call{});
        EXPECT_NEAR(got.nuc, reference[i].first.nuc, 1e-6 * top_n) << h[0] << h[1] << h[2];
        EXPECT_NEAR(got.mag, reference[i].first.mag, 1e-6 * top_m) << h[0] << h[1] << h[2];
        // The complex difference is compared, so a wrong sign or phase of a component fails even
        // where its magnitude agrees.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(std::abs(m.Reflections.Mhv(c + 1, n, 1) - reference[i].second[static_cast<std::size_t>(c)]),
                        0.0, 1e-5);
    }
}

// ---- Rules ------------------------------------------------------------------------------

enum class Want { Fixture, Zero, Other };

// One row of the table: set changes a freshly loaded model before its first call. Fixture asks for
// the fixture's F^2, Zero for none, and Other, used for the magnetic part, for a value that
// departs from the fixture in at least one reflection.
struct Rule_Case {
    std::string name;
    int ihkl;
    std::function<void(Job_Model&)> set;
    Want nuc, mag;
    bool refined = false;  // moments, magnetic amplitudes, a coordinate and Biso refined: all derivatives must vanish
};

TEST(MagModeStructureFactors, ReflectionKindsAndMomentRules)
{
    const Fixture f = Read_Fixture();
    // Removes both sources of the moment on row 1, its own columns and the magnetic amplitudes. It
    // does not clear the ready flags, so it has to run on a model just loaded, before a structure
    // factor is calculated.
    const auto no_moments = [&f](Job_Model& m) {
        for (int c = 6; c <= 8; ++c) m.Atoms.Atom_Par(1, c) = 0.0f;
        for (auto [k, v] : f.mamps) Mag_Amplitude(k) = 0.0f;
    };
    // O1 is named by a magnetic entry; with a magnetic species of its own only N_t keeps it out.
    const auto o1_species = [](int nt) {
        // The number is captured by value because the returned function is kept in the table and
        // runs after this one has returned.
        return [nt](Job_Model& m) {
            m.Scattering.Atom_Mag_Species(2, 1) = Mag_Species;
            m.Atoms.N_t(2) = nt;
        };
    };
    const std::vector<Rule_Case> cases{
        {"IHKL 0: nuclear only", 0, [](Job_Model&) {}, Want::Fixture, Want::Zero},
        {"IHKL 1: magnetic only", 1, [](Job_Model&) {}, Want::Zero, Want::Fixture},
        {"IHKL 3: magnetic only", 3, [](Job_Model&) {}, Want::Zero, Want::Fixture},
        {"MAG_ONLY", 2, [](Job_Model& m) { m.Phases.Mag_Only(1) = true; }, Want::Zero, Want::Fixture},
        {"N_t 0 atom named by magnetic entries", 2, o1_species(0), Want::Fixture, Want::Fixture},
        {"N_t 2 atom named by magnetic entries", 2, o1_species(2), Want::Fixture, Want::Fixture},
        {"N_t 1 atom named by magnetic entries (control)", 2, o1_species(1), Want::Fixture, Want::Other},
        {"no moments, no magnetic amplitudes", 2, no_moments, Want::Fixture, Want::Zero},
        {"no moments, no magnetic amplitudes, refined", 1, no_moments, Want::Zero, Want::Zero, true},
    };
    // An unlikely value written before each call, which tells a result left untouched from one
    // written as 0.
    const Real mark = 123.0f;
    for (const Rule_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Load(f);
        c.set(m);
        if (c.refined) {
            m.Atoms.Atom_Par_Number.fill(0);
            int n = 0;
            // Numbers run on without gaps: 1 to 5 for the five columns, then the magnetic
            // amplitudes, then structural amplitude 1. With two magnetic amplitudes these are 6
            // and 7, and the last is 8, which becomes the count of refined parameters.
            for (int col : {6, 7, 8, 1, 4}) m.Atoms.Atom_Par_Number(1, col) = ++n, m.Atoms.Atom_Code(1, col) = 1.0f;
            for (auto [k, v] : f.mamps)
                Mode_Parameter_Number(1, m.Atoms.N_Amp(1) + k) = ++n, Mode_Multiplier(1, m.Atoms.N_Amp(1) + k) = 1.0f;
            Mode_Parameter_Number(1, 1) = ++n;
            Mode_Multiplier(1, 1) = 1.0f;
            m.Flags.N_Refined_Params = n;
        }
        for (std::size_t i = 0; i < f.refls.size(); ++i) {
            const Refl& r = f.refls[i];
            const int n = static_cast<int>(i) + 1;
            m.Reflections.IHKL(n, 1) = c.ihkl;
            m.Reflections.ASFA(n, 1) = m.Reflections.BSFA(n, 1) = m.Reflections.FHASEN(n, 1) = mark;
            // Preset to a non-zero value, because a reflection without a magnetic part must have
            // its vectors written as 0 and not merely left alone.
            for (int k = 1; k <= 3; ++k) m.Reflections.Mhv(k, n, 1) = {9.0f, 9.0f};
            m.Refined.DERIV.fill(0.0f);
            const F2 got = Mag_Modes(m, n, r.h);
            const std::string at =
                std::to_string(int(r.h[0])) + " " + std::to_string(int(r.h[1])) + " " + std::to_string(int(r.h[2]));
            if (c.nuc == Want::Zero) {
                // A skipped nuclear part returns 0 but leaves A, B and the phase as they were, so
                // the marks must survive. The magnetic vectors below follow the opposite rule and
                // are cleared.
                EXPECT_EQ(got.nuc, 0.0f) << at;
                EXPECT_EQ(m.Reflections.ASFA(n, 1), mark) << at;
                EXPECT_EQ(m.Reflections.BSFA(n, 1), mark) << at;
                EXPECT_EQ(m.Reflections.FHASEN(n, 1), mark) << at;
            } else {
                EXPECT_NEAR(got.nuc, r.f2n, 1e-5 * r.f2n + 1e-5) << at;
            }
            if (c.mag == Want::Zero) {
                EXPECT_NEAR(got.mag, 0.0f, 1e-10f) << at;
                for (int k = 1; k <= 3; ++k)
                    EXPECT_EQ(m.Reflections.Mhv(k, n, 1), std::complex<float>(0.0f, 0.0f)) << at;
            } else {
                if (c.mag == Want::Fixture) {
                    EXPECT_NEAR(got.mag, r.f2m, 1e-4 * r.f2m + 1e-5) << at;
                }
                // Applies to Other too: whatever the moment is, the stored vector and the returned
                // F^2 have to agree.
                EXPECT_NEAR(bremtok_test::Mhv_Perpendicular_Squared(m, 1, n, 1, r.h), got.mag, 1e-4 * got.mag + 1e-6) << at;
            }
            if (c.refined) {
                // Runs over the whole array and not only the refined numbers, so a term written to
                // a wrong entry is caught as well.
                for (int k = 1; k <= N_Deriv; ++k)
                    EXPECT_EQ(m.Refined.DERIV(k), 0.0f) << "parameter " << k << " at " << at;
            }
        }
        if (c.mag == Want::Other) {  // the control: the atom does pick up its moment
            double differs = 0;
            // Not every reflection needs to feel the extra moment, so the largest departure is
            // taken. Without this control, the N_t 0 and N_t 2 rows could pass merely because the
            // added species had no effect.
            for (std::size_t i = 0; i < f.refls.size(); ++i)
                differs = std::max(differs, std::abs(double(Mag_Modes(m, static_cast<int>(i) + 1, f.refls[i].h).mag) -
                                                     f.refls[i].f2m));
            EXPECT_GT(differs, 0.01);
        }
    }
    // A single moment along b, parallel to the scattering vector of 0 2 0 (b* is along b in
    // this cell): nothing is seen although the magnetic vector is there.
    Job_Model& m = Load(f);
    no_moments(m);
    m.Atoms.Atom_Par(1, 7) = 2.0f;
    // The magnetic part alone is computed; the reflection 0 2 0 reuses row 1 of the reflection
    // tables, whatever that row holds in the fixture.
    m.Reflections.IHKL(1, 1) = 1;
    const F2 along = Mag_Modes(m, 1, {0, 2, 0});
    EXPECT_NEAR(along.mag, 0.0f, 1e-6f);
    EXPECT_GT(std::abs(m.Reflections.Mhv(2, 1, 1)), 0.1f);
    EXPECT_NEAR(std::abs(m.Reflections.Mhv(1, 1, 1)) + std::abs(m.Reflections.Mhv(3, 1, 1)), 0.0f, 1e-6f);

    // Cen 2: the magnetic F^2 keeps the cosine part alone while the vector keeps both parts; the
    // nuclear sine sums of this group vanish anyway.
    Job_Model& mc = Load(f);
    for (std::size_t i = 0; i < f.refls.size(); ++i) {
        const Refl& r = f.refls[i];
        const int n = static_cast<int>(i) + 1;
        mc.Phases.Cen(1) = 1;
        const F2 one = Mag_Modes(mc, n, r.h);
        const std::array<std::complex<float>, 3> v{mc.Reflections.Mhv(1, n, 1), mc.Reflections.Mhv(2, n, 1),
                                                   mc.Reflections.Mhv(3, n, 1)};
        mc.Phases.Cen(1) = 2;
        const F2 two = Mag_Modes(mc, n, r.h);
        EXPECT_NEAR(two.nuc, one.nuc, 1e-5 * one.nuc + 1e-5) << r.h[0] << r.h[1] << r.h[2];
        EXPECT_NEAR(two.mag, bremtok_test::Mhv_Perpendicular_Squared(mc, 1, n, 1, r.h, true), 1e-4 * one.mag + 1e-6)
            << r.h[0] << r.h[1] << r.h[2];
        // Exact equality is asked for, since Cen may change how F^2 is formed from the vector but
        // not the vector itself.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(mc.Reflections.Mhv(k + 1, n, 1), v[static_cast<std::size_t>(k)]);
    }
}

// The moments a magnetic mode adds scale with the cell lengths of the pattern in which they are
// used: a pattern with a longer a, computed in the same cycle, sees its own moments, and the
// first pattern keeps its own.
TEST(MagModeStructureFactors, MomentsFollowTheCellOfEachPattern)
{
    const Fixture f = Read_Fixture();
    Job_Model& m = Load(f, 2);
    // Only a of pattern 2 changes; the cell stored for the phase and that of pattern 1 stay as
    // loaded.
    m.Phase_Params.Cell_Pattern(1, 1, 2) *= 1.1f;
    // With the atom's own moment gone, the whole vector comes from the mode and must scale fully
    // with the cell length. A fixed moment would add a part that does not scale by 1.1.
    for (int c = 6; c <= 8; ++c) m.Atoms.Atom_Par(1, c) = 0.0f;
    Mag_Amplitude(2) = 0.0f;  // only mode 1 (a and c components) is left
    const int nr = static_cast<int>(f.refls.size());
    std::vector<std::array<std::complex<float>, 3>> first(static_cast<std::size_t>(nr));
    for (int n = 1; n <= nr; ++n) {
        Mag_Modes(m, n, f.refls[static_cast<std::size_t>(n - 1)].h, 1);
        for (int k = 0; k < 3; ++k)
            first[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k)] = m.Reflections.Mhv(k + 1, n, 1);
    }
    // Pattern 1 is computed again after pattern 2, with no flag cleared in between, so moments
    // left over from the longer cell would show as an a component 1.1 times too large.
    for (int pattern : {2, 1}) {
        for (int n = 1; n <= nr; ++n) {
            const H3& h = f.refls[static_cast<std::size_t>(n - 1)].h;
            Mag_Modes(m, n, h, pattern);
            for (int k = 0; k < 3; ++k) {
                const std::complex<float> want = first[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k)] *
                                                 (pattern == 2 && k == 0 ? 1.1f : 1.0f);
                EXPECT_NEAR(std::abs(m.Reflections.Mhv(k + 1, n, pattern) - want), 0.0, 1e-5 + 1e-5 * std::abs(want))
                    << "pattern " << pattern << " component " << k + 1 << " at " << h[0] << h[1] << h[2];
                if (pattern == 2) {  // pattern 1's vectors stay as they were
                    EXPECT_EQ(m.Reflections.Mhv(k + 1, n, 1),
                              first[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k)]);
                }
            }
        }
    }
    // Guards against an empty test: with an a component of 0, the factor 1.1 would be met by
    // anything. The b component is exactly 0 because the remaining mode has no part along b.
    EXPECT_GT(std::abs(first[0][0]), 0.05f);
    EXPECT_EQ(first[0][1], std::complex<float>(0.0f, 0.0f));
}

// Two mode phases in one cycle keep their own positions, moments and rows: the second, with
// its amplitudes 0, gives the reference structure, and the first, computed after it without a
// new cycle, still gives its own values.
TEST(MagModeStructureFactors, EachPhaseKeepsItsOwnModes)
{
    const Fixture f = Read_Fixture();
    Job_Model& m = Load(f);
    m.Flags.Nph = 2;
    const int offset = static_cast<int>(f.atoms.size());
    // The atoms of phase 2 follow those of phase 1 in the table, so the same offset has to be
    // given again when its structure factors are asked for.
    Load_Phase(m, f, 2, offset, 1);
    Zero_Amplitudes(m, f, 2);
    // The phases alternate within each reflection, and the second pass starts with phase 1 after
    // phase 2 has gone through the whole list. Values shared between the phases would make one of
    // them return the other's F^2.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < f.refls.size(); ++i) {
            const Refl& r = f.refls[i];
            const int n = static_cast<int>(i) + 1;
            const F2 one = Mag_Modes(m, n, r.h);
            const F2 two = Mag_Modes(m, n, r.h, 1, {}, 2, offset);
            EXPECT_NEAR(one.nuc, r.f2n, 1e-4 * r.f2n + 1e-5) << pass << " " << r.h[0] << r.h[1] << r.h[2];
            EXPECT_NEAR(one.mag, r.f2m, 1e-4 * r.f2m + 1e-5) << pass << " " << r.h[0] << r.h[1] << r.h[2];
            EXPECT_NEAR(two.nuc, r.f2n0, 1e-4 * r.f2n0 + 1e-5) << pass << " " << r.h[0] << r.h[1] << r.h[2];
            EXPECT_NEAR(two.mag, r.f2m0, 1e-4 * r.f2m0 + 1e-5) << pass << " " << r.h[0] << r.h[1] << r.h[2];
        }
}

TEST(MagModeStructureFactors, AModeNumberOutsideTheAmplitudesStopsTheRun)
{
    const Fixture f = Read_Fixture();
    const Integer n_amp = static_cast<Integer>(f.amps.size()), n_mag = static_cast<Integer>(f.mamps.size());
    // A structural mode number naming the first magnetic amplitude's slot is outside too.
    for (bool magnetic : {false, true})
        for (Integer nm : {Integer(0), Integer(-1), (magnetic ? n_mag : n_amp) + 1, Integer(2000)}) {
            SCOPED_TRACE((magnetic ? "magnetic mode " : "structural mode ") + std::to_string(nm));
            Job_Model& m = Load(f);
            (magnetic ? m.Atoms.Mag_Pol_Vector(2, 1) : m.Atoms.Pol_Vector(3, 1)).Nm = nm;
            std::string text;
            {
                // The capture lives only in this block: the text is copied out before it ends, and
                // the checks on it run afterwards, when their own messages reach the console
                // again.
                bremtok_test::Console_Capture console;
                EXPECT_THROW(Mag_Modes(m, 1, f.refls[0].h), halvane::program::Program_Stop);
                text = console.text();
            }
            EXPECT_NE(text.find(std::to_string(nm)), std::string::npos) << text;
            // The first letter is left out so that both "Magnetic" and "magnetic" match.
            EXPECT_NE(text.find(magnetic ? "agnetic" : "mode"), std::string::npos) << text;
        }
}

// ---- Derivatives ------------------------------------------------------------------------

// One refined quantity: atom columns (row, column, multiplier) or an amplitude slot with its
// multiplier (magnetic amplitude k is slot N_Amp + k).
struct Parameter {
    // A slot of 0 means that the places are used; otherwise they are empty and the multiplier
    // belongs to the slot. Two places under one number are tied and move together, each by its own
    // multiplier. The step is that of the parameter, not of the column.
    int number;
    std::vector<std::tuple<int, int, float>> places;
    int slot;
    float multiplier;
    float step;
};

// The derivatives come from one call with refinement on, and are compared with differences from
// calls in which each parameter is moved up and down. Every option starts from a new model and
// reuses row 1 of the reflection tables for its five reflections.
TEST(MagModeStructureFactors, EveryDerivativeColumnAgainstCentralDifferences)
{
    const Fixture f = Read_Fixture();
    // Columns 6-8 of Fe1 have numbers of their own although magnetic modes move them, as y of
    // O1 does under structural mode 2; structural mode 3 moves O2 unrefined.
    const std::vector<Parameter> common{
        {1, {{1, 1, 1.0f}}, 0, 0, 1e-3f}, {2, {{2, 2, 0.5f}}, 0, 0, 1e-3f},
        {3, {{3, 3, 1.0f}}, 0, 0, 1e-3f}, {4, {{1, 4, 1.0f}}, 0, 0, 1e-2f},
        {5, {{1, 5, 0.5f}}, 0, 0, 2e-3f}, {6, {{3, 5, 1.0f}}, 0, 0, 2e-3f},
        {7, {{1, 6, 1.0f}}, 0, 0, 2e-3f}, {8, {{1, 7, 0.5f}}, 0, 0, 2e-3f},
        {9, {{1, 8, 1.0f}}, 0, 0, 2e-3f}, {10, {{3, 13, 1.0f}, {3, 17, 0.5f}}, 0, 0, 2e-5f},
        {11, {}, 1, 1.0f, 1e-3f},         {12, {}, 2, 0.5f, 1e-3f},
        {13, {}, 4, 1.0f, 2e-3f},         {14, {}, 5, 0.5f, 2e-3f}};
    struct Option {
        std::string name;
        int fe_nt, irf;
        float fpp;
        bool m3_numbered;   // else M3 of Fe1 reaches DERIV only through the magnetic amplitudes
        char domain = ' ';  // ' ' none; else the mode of a domain call with a matrix and a shift
        int cen = 1;
        int ihkl = 2;
    };
    const std::vector<Option> options{{"Fe1 N_t 1, Irf 0, M3 without a number", 1, 0, 0.0f, false},
                                      {"Fe1 N_t 3 with betas, Irf 4, f''", 3, 4, 0.2f, true},
                                      {"domain on the moments, shifted", 3, 0, 0.0f, true, 'N'},
                                      {"domain on the indices, shifted", 1, 0, 0.0f, false, 'T'},
                                      {"Cen 2", 3, 0, 0.0f, false, ' ', 2},
                                      {"IHKL 1: magnetic part alone", 3, 4, 0.2f, false, ' ', 1, 1},
                                      {"IHKL 0: nuclear part alone", 3, 4, 0.2f, true, ' ', 1, 0}};
    for (const Option& o : options) {
        SCOPED_TRACE(o.name);
        Magnetic_Call call;
        if (o.domain != ' ') {
            // Exchanges the first and third axes and reverses the second, a proper rotation with
            // determinant 1. The shift next to it has three different non-zero parts, so the phase
            // it adds varies with the indices.
            call.Domain_Matrix = std::array<std::array<Integer, 3>, 3>{{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}};
            call.Domain_Shift = std::array<Real, 3>{0.1f, 0.25f, -0.05f};
            call.Domain_Mode = o.domain;
        }
        std::vector<Parameter> params = common;
        // Without number 9 the column M3 of row 1 is not refined itself, and its effect has to
        // arrive through the magnetic amplitudes alone.
        if (!o.m3_numbered) std::erase_if(params, [](const Parameter& p) { return p.number == 9; });
        if (o.fe_nt == 3) params.push_back({15, {{1, 13, 1.0f}, {1, 18, 0.5f}}, 0, 0, 2e-5f});
        Job_Model& m = Load(f);
        m.Atoms.N_t(1) = o.fe_nt;
        m.Atoms.N_t(3) = 2;
        // The tensor columns moved by parameter 10 start from non-zero values, as do those of
        // parameter 15 below when the first atom has N_t 3.
        m.Atoms.Atom_Par(3, 13) = 0.004f;
        m.Atoms.Atom_Par(3, 17) = 0.0006f;
        if (o.fe_nt == 3) m.Atoms.Atom_Par(1, 13) = 0.003f, m.Atoms.Atom_Par(1, 18) = -0.0004f;
        m.Scattering.Scatt_Imag(1, 1) = o.fpp;
        m.Phases.Irf(1, 1) = o.irf;
        m.Phases.Cen(1) = o.cen;
        m.Reflections.IHKL(1, 1) = o.ihkl;
        m.Atoms.Atom_Par_Number.fill(0);
        m.Atoms.Atom_Code.fill(0.0f);
        for (const Parameter& p : params) {
            if (p.slot > 0) Mode_Parameter_Number(1, p.slot) = p.number, Mode_Multiplier(1, p.slot) = p.multiplier;
            for (auto [row, col, mult] : p.places)
                m.Atoms.Atom_Par_Number(row, col) = p.number, m.Atoms.Atom_Code(row, col) = mult;
        }
        const Integer n_params = 15;
        auto total = [&](const H3& h) {
            // The flags are cleared on every call, because a shifted coordinate, moment or
            // amplitude would otherwise meet positions and moments kept from the call before. The
            // sum of both parts is returned since DERIV is compared with the derivative of that
            // sum.
            m.Phases.Mode_Positions_Ready(1) = 0;
            m.Phases.Moments_Ready(1) = 0;
            const F2 r = Mag_Modes(m, 1, h, 1, call);
            return double(r.nuc) + double(r.mag);
        };
        for (const H3 h : {H3{1, 0, 0}, H3{-1, 1, 1}, H3{2, 1, -1}, H3{0, 1, 0}, H3{1, 2, 3}}) {
            m.Flags.N_Refined_Params = n_params;
            m.Refined.DERIV.fill(0.0f);
            const double f2 = total(h);
            // Copied before the shifted calls, which run with no refined parameters, so the
            // analytic values cannot be disturbed by them.
            std::vector<float> deriv(m.Refined.DERIV.begin(), m.Refined.DERIV.end());
            m.Flags.N_Refined_Params = 0;
            for (const Parameter& p : params) {
                auto shift = [&](float by) {
                    // Applies the same multipliers as the refinement codes, so the difference is
                    // taken with respect to the parameter. For parameter 10 a step of 2e-5 moves
                    // column 13 by 2e-5 and column 17 by 1e-5.
                    if (p.slot > 0) Mode_Amplitude(1, p.slot) += p.multiplier * by;
                    for (auto [row, col, mult] : p.places) m.Atoms.Atom_Par(row, col) += mult * by;
                };
                shift(p.step);
                const double up = total(h);
                shift(-2.0f * p.step);
                const double down = total(h);
                // Up one step, down two and up one returns to the start, apart from
                // single-precision rounding, before the next parameter is moved.
                shift(p.step);
                const double numeric = (up - down) / (2.0 * p.step);
                // The middle term allows for rounding in the difference of two nearly equal F^2,
                // which grows as the step shrinks. For an F^2 of 1000 it is 0.2 at a step of 1e-3
                // and 10 at 2e-5. The copied array counts from 0, hence the number less 1.
                EXPECT_NEAR(deriv[static_cast<std::size_t>(p.number - 1)], numeric,
                            3e-3 * std::abs(numeric) + 2e-3 * (1e-4 * f2) / p.step + 1e-3)
                    << "parameter " << p.number << " at " << h[0] << h[1] << h[2];
            }
        }
    }
}

}  // namespace
