// Nuclear and magnetic F^2 over a magnetic space group: both against sums over the whole
// magnetic cell (cctbx, numpy), the propagation-vector form over the same operators, spherical
// moments, the reflection and atom kinds, centric sums, domains, and every derivative column
// against central differences.
#include "refinement/engine/structure_factors/magnetic_group_structure_factors.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_phases.h"
#include "common/fixture_lines.h"
#include "common/magnetic_vectors.h"
#include "halvane/base/vector_geometry.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"
#include "refinement/engine/structure_factors/scattering_factors.h"

namespace {

using namespace bremtok::engine;
namespace mag = halvane::magnetic;
using M3I = halvane::math3d::Mat3_I;
using Domain = std::array<std::array<Integer, 3>, 3>;
using H3 = std::array<float, 3>;

// One refl line of the fixture: the indices, the reference nuclear and magnetic F^2, and a kind
// word. The derivative test compares the kind with N, M and NM to pick its reflections.
struct Refl {
    int h = 0, k = 0, l = 0;
    double f2n = 0, f2m = 0;
    std::string kind;
};
// Filled in two passes: name to refls, top_n and top_m come from the fixture text, then group and
// atoms from the magnetic CIF that file names.
struct Structure {
    std::string name, file;
    std::array<float, 6> cell{};
    int sites = 0;
    // Isotropic B by element symbol. The loaders look it up with at(), so an element of the CIF
    // without a biso line throws instead of taking B = 0.
    std::map<std::string, float> biso;
    std::vector<Refl> refls;
    mag::Magnetic_Space_Group_Type group;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    // The largest reference F^2 of each sort. They set the absolute part of the tolerances,
    // without which a reflection with F^2 = 0 would have to be met exactly.
    double top_n = 0, top_m = 0;
};

// The fixture, and the group and asymmetric atoms of each structure read by the library's reader.
const std::vector<Structure>& Structures()
{
    // Built on the first call and shared by the tests after that, so nothing may change it: tests
    // that need another group or other moments work on a copy or on the loaded model.
    static const std::vector<Structure> out = [] {
        std::vector<Structure> v;
        for (const std::string& line : bremtok_test::Fixture_Lines("magnetic_group_sf.txt")) {
            std::istringstream in(line);
            std::string w;
            in >> w;
            // A structure line opens a record and the other keywords write into v.back(), so it
            // has to come before them; with an empty vector back() would be undefined.
            if (w == "structure") {
                v.emplace_back();
                in >> v.back().name >> v.back().file;
            } else if (w == "cell") {
                for (float& c : v.back().cell) in >> c;
            } else if (w == "sites") {
                in >> v.back().sites;
            } else if (w == "biso") {
                std::string el;
                float b = 0;
                in >> el >> b;
                v.back().biso[el] = b;
            } else if (w == "refl") {
                Refl r;
                in >> r.h >> r.k >> r.l >> r.f2n >> r.f2m >> r.kind;
                v.back().refls.push_back(r);
                v.back().top_n = std::max(v.back().top_n, r.f2n);
                v.back().top_m = std::max(v.back().top_m, r.f2m);
            }
        }
        // The CIFs are read after the whole fixture is parsed, when each record knows its file
        // name.
        for (Structure& s : v) {
            halvane::cells::Cell_Type cell;
            // The error flag is global state of the library, so it is cleared before each read;
            // the check after the read then speaks of this file alone.
            mag::Clear_Magnetic_Error();
            mag::Read_Magnetic_Cif(bremtok_test::Fixture_Path("../../magnetic/fixtures/mcif/" + s.file), cell, s.group,
                                   s.atoms);
            // A non-fatal check: after a failed read the structure stays in the list with whatever
            // was read, and the tests that use it go on.
            EXPECT_FALSE(mag::Mag_Error) << s.file << ": " << mag::Mag_Error_Message.str();
        }
        return v;
    }();
    return out;
}

// Looks at the first moment vector alone and compares exactly with zero. The answer decides the
// species word, N_t and Mag in the loaders, so an atom listed with a zero moment is loaded as a
// nuclear one.
bool Has_Moment(const halvane::atoms::Magnetic_Atom_Type& a)
{
    return a.SkR[0][0] != 0 || a.SkR[0][1] != 0 || a.SkR[0][2] != 0;
}

// The species word the tables know: the ion of the reference's <j0> for a magnetic atom.
std::string Typ_Of(const std::string& el, bool magnetic)
{
    // Only Ni and Mn have a magnetic word here; another magnetic element gets a question mark, so
    // a new structure needs its ion added. Without a moment the symbol is put in capitals: La
    // becomes LA.
    if (magnetic) return el == "Ni" ? "MNI2" : el == "Mn" ? "MMN3" : "?";
    std::string t = el;
    // toupper is undefined for negative values other than EOF, and char may be signed, hence the
    // cast to unsigned char first.
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}


// The cell is stored twice: for phase 1 through the helper, and as the cell of phase 1 in pattern
// 1. Both have to agree; a test with a second pattern fills that pattern's entry itself.
void Set_Cell(Job_Model& m, const Structure& s)
{
    bremtok_test::Set_Phase_Cell(m, 1, s.cell);
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 1, 1) = s.cell[static_cast<std::size_t>(i)];
}

// Sizes the reflection arrays for one pattern, then gives IHKL and Mhv their own shape. IHKL gets
// the same code for each reflection; what the codes switch is tabled in the test of reflection and
// atom kinds.
void Allocate_Arrays(Job_Model& m, const Structure& s, int ihkl)
{
    const int nr = static_cast<int>(s.refls.size());
    bremtok_test::Allocate_Reflection_Arrays(m, nr, 40);
    m.Reflections.IHKL.deallocate();
    m.Reflections.IHKL.allocate(nr, 1);
    m.Reflections.IHKL.fill(ihkl);
    m.Reflections.Mhv.deallocate();
    m.Reflections.Mhv.allocate(3, nr, 1);
}

// Phase 1 of a neutron pattern on the magnetic group g (kind 10 or -10, Isy 2), the atoms as read.
Job_Model& Load(const Structure& s, int jbt, const mag::Magnetic_Space_Group_Type& g)
{
    // The structure-factor calls are not handed this model and work on shared engine state. Take
    // what you need from one loaded model before loading the next, as the tests do by saving their
    // F^2 values in vectors.
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Patterns.Job(1) = 1;
    m.Phases.Jtyp(1, 1) = 1;
    m.Phases.Jbt(1) = jbt;
    m.Phases.Isy(1) = 2;
    m.Phases.MSpg(1) = g;
    // A centring kind of 0 is raised to 1, so the factor passed on to the sums is at least 1; a
    // kind of 2 stays 2.
    m.Phases.Cen(1) = std::max(1, g.Centring_Kind);
    const int nat = s.atoms.Num_Atoms;
    m.Phases.Nat(1) = nat;
    Set_Cell(m, s);
    for (int j = 0; j < nat; ++j) {
        const auto& a = s.atoms.Atoms[static_cast<std::size_t>(j)];
        const int row = j + 1;
        const std::string el(a.Chem_Symbol.trimmed());
        // A moment sets three things that must agree: the magnetic species word, N_t 1 and Mag 1.
        // Atoms without one get 0 for both numbers.
        const bool magnetic = Has_Moment(a);
        m.Atoms.Atom(row) = std::string(a.Label.trimmed());
        m.Atoms.Typ(row) = Typ_Of(el, magnetic);
        m.Atoms.N_t(row) = magnetic ? 1 : 0;
        m.Atoms.Mag(row) = magnetic ? 1 : 0;
        for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(row, c + 1) = a.X[static_cast<std::size_t>(c)];
        m.Atoms.Atom_Par(row, 4) = s.biso.at(el);
        m.Atoms.Atom_Par(row, 5) = a.Occ;
        // A negative kind takes the moment as length and two angles, a positive one as components
        // along unit axes. The conversion is given the model, so the cell has to be set before
        // this loop.
        const auto v = jbt < 0 ? bremtok_test::Unit_Axis_To_Spherical(m, 1, a.SkR[0]) : a.SkR[0];
        // Columns 6 to 8 hold the moment in either form, after position in 1 to 3, B in 4 and
        // occupation in 5. Columns 13 to 18, the betas, are not written here.
        for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(row, 6 + c) = v[static_cast<std::size_t>(c)];
    }
    // Comes after the loop because it works from the species words and atom count stored above.
    Set_Scattering_Factors(1, 1, nat, 0, std::nullopt, 1);
    Allocate_Arrays(m, s, 2);
    return m;
}

Job_Model& Load(const Structure& s, int jbt) { return Load(s, jbt, s.group); }

// An index of 0 counts as no match. The expectation does not stop the test, so after a failure the
// 0 still goes into the operator tables.
int Code_Of(const M3I& r)
{
    int index = 0;
    halvane::symmetry::Find_Rotation_Index(r, 1, 24, index);
    EXPECT_NE(index, 0);
    return index;
}

// The magnetic atoms alone as a kind-1 phase, every operator of the group in the standard
// tables with its moment matrix, no propagation vector, no centring factor.
Job_Model& Load_Kind_1(const Structure& s)
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Patterns.Job(1) = 1;
    m.Phases.Jtyp(1, 1) = 1;
    m.Phases.Jbt(1) = 1;
    Set_Cell(m, s);
    const auto& g = s.group;
    // Nsym is the full multiplicity, so a centre or a centring translation among the operators is
    // summed explicitly. That is why Cen and both symmetry factors are 1: any larger factor would
    // count those operators twice.
    m.Phases.Nsym(1) = g.Multiplicity;
    m.Phases.Cen(1) = 1;
    m.Phases.MagMat(1) = 1;
    m.Phases.Symm_Factor(1) = 1.0f;
    m.Phases.Symm_Factor_Sq(1) = 1;
    for (int i = 0; i < g.Multiplicity; ++i) {
        const auto& op = g.Ops[static_cast<std::size_t>(i)];
        // Ops and MOps run in parallel: entry i of one is the rotation for positions, entry i of
        // the other the matrix for moments of the same operator. Tables count from 1, the vectors
        // from 0.
        m.Phases.Sym_Rot_Index(1, i + 1) = Code_Of(op.Rot);
        for (int c = 0; c < 3; ++c) m.Phases.Sym_Trans(1, i + 1, c + 1) = op.Tr[static_cast<std::size_t>(c)];
        m.Phases.Mag_Rot_Index(1, 1, i + 1) = Code_Of(g.MOps[static_cast<std::size_t>(i)].Rot);
        m.Phases.Mag_Phase(1, 1, i + 1) = 0.0f;
    }
    m.Phases.Nvk(1) = 0;
    m.Phases.Nvk_Negative(1) = "N";
    // Counts the rows filled so far. Atoms without a moment are skipped, so a row here need not be
    // the row the same atom has in the model made by Load.
    int nat = 0;
    for (const auto& a : s.atoms.Atoms) {
        if (!Has_Moment(a)) continue;
        const int row = ++nat;
        const std::string el(a.Chem_Symbol.trimmed());
        m.Atoms.Atom(row) = std::string(a.Label.trimmed());
        m.Atoms.Typ(row) = Typ_Of(el, true);
        m.Atoms.N_t(row) = 1;
        m.Atoms.Mag(row) = 1;
        for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(row, c + 1) = a.X[static_cast<std::size_t>(c)];
        m.Atoms.Atom_Par(row, 4) = s.biso.at(el);
        m.Atoms.Atom_Par(row, 5) = a.Occ;
        for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(row, 6 + c) = a.SkR[0][static_cast<std::size_t>(c)];
    }
    m.Phases.Nat(1) = nat;
    Set_Scattering_Factors(1, 1, nat, 0, std::nullopt, 1);
    // The code is 0 although a magnetic F^2 is wanted: this model is used with
    // Structure_Factors_Mag, while the table that makes 0 mean no magnetic part is about
    // Structure_Factors_Nuc_Mag.
    Allocate_Arrays(m, s, 0);
    return m;
}

// The indices as floats, the form in which the engine takes them.
H3 Indices(const Refl& r) { return {float(r.h), float(r.k), float(r.l)}; }

struct F2s {
    double nuc = 0, mag = 0;
};

// Evaluates one reflection, refl counting from 1. A cen of 0 stands for the phase's own factor;
// another value replaces it for this call. Besides the returned pair the call leaves results in
// the model, such as ASFA, BSFA and Mhv in row refl, which several tests read afterwards.
F2s F2(Job_Model& m, int refl, const H3& h, const Magnetic_Call& call = {}, int cen = 0)
{
    // An F^2 cannot be negative, so a result still at -1 shows that the call did not write it.
    Real n = -1, g = -1;
    Structure_Factors_Nuc_Mag(1, refl, 1, m.Phases.Nat(1), 0, cen != 0 ? cen : m.Phases.Cen(1), h,
                              bremtok_test::S2_Of(m, 1, h), n, g, call);
    return {n, g};
}

TEST(MagneticGroupStructureFactors, AgreeWithWholeCellSums)
{
    const auto& structures = Structures();
    bremtok_test::Expect_Cases(structures, 2, "magnetic_group_sf.txt");
    for (const Structure& s : structures) {
        SCOPED_TRACE(s.name);
        // The reader's orbits cover the cell the reference expanded.
        int sites = 0;
        // Each asymmetric atom stands for Mult atoms of the cell, so the sum has to equal the
        // number of sites the reference summed over.
        for (const auto& a : s.atoms.Atoms) sites += a.Mult;
        EXPECT_EQ(sites, s.sites);
        Job_Model& m = Load(s, 10);
        // Kept because the kind-1 model is loaded before the comparison with these values.
        std::vector<double> mag10;
        for (std::size_t i = 0; i < s.refls.size(); ++i) {
            const Refl& r = s.refls[i];
            const int n = static_cast<int>(i) + 1;
            const auto h = Indices(r);
            const F2s f = F2(m, n, h);
            // Relative plus absolute tolerance. With f2n = 100 and top_n = 1000 it is 0.2 + 0.01 =
            // 0.21; for an absent reflection the 0.01 remains.
            EXPECT_NEAR(f.nuc, r.f2n, 2e-3 * r.f2n + 1e-5 * s.top_n) << r.h << " " << r.k << " " << r.l;
            EXPECT_NEAR(f.mag, r.f2m, 2e-3 * r.f2m + 1e-5 * s.top_m) << r.h << " " << r.k << " " << r.l;
            // Mhv is the whole vector, with no centring factor.
            EXPECT_NEAR(bremtok_test::Mhv_Perpendicular_Squared(m, 1, n, 1, h), f.mag, 1e-4 * f.mag + 1e-6 * s.top_m) << r.h << " " << r.k << " " << r.l;
            mag10.push_back(f.mag);
        }
        Job_Model& k1 = Load_Kind_1(s);
        for (std::size_t i = 0; i < s.refls.size(); ++i) {
            const auto h = Indices(s.refls[i]);
            Real f2 = -1;
            Structure_Factors_Mag(1, static_cast<int>(i) + 1, 1, k1.Phases.Nsym(1), k1.Phases.Nat(1), 0, 1, h,
                                  bremtok_test::S2_Of(k1, 1, h), f2, Magnetic_Call{});
            // Compared with the kind-10 result instead of the fixture, with a relative tolerance
            // of 1e-4 in place of 2e-3. Both forms sum the same operators, so they should differ
            // by little more than float rounding.
            EXPECT_NEAR(f2, mag10[i], 1e-4 * mag10[i] + 1e-6 * s.top_m) << "kind 1, reflection " << i + 1;
        }
    }
}

TEST(MagneticGroupStructureFactors, SphericalMomentsAreTheSameMoments)
{
    for (const Structure& s : Structures()) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.cell[3], 90.0f);  // orthogonal cells: the unit c axis is Cartesian z
        ASSERT_EQ(s.cell[5], 90.0f);
        int row = 0;
        // Finds the first atom with a moment and ends there, since row is then no longer 0. Rows
        // count from 1, so the atom list is read at row - 1 below.
        for (int j = 0; j < s.atoms.Num_Atoms && row == 0; ++j)
            if (Has_Moment(s.atoms.Atoms[static_cast<std::size_t>(j)])) row = j + 1;
        ASSERT_GT(row, 0);
        std::vector<F2s> given, along_z;
        Job_Model& m = Load(s, 10);
        const auto& u = s.atoms.Atoms[static_cast<std::size_t>(row - 1)].SkR[0];
        // The length of a vector given along unit axes is this plain root of squares because the
        // axes are at right angles; components (1, 1, 0) give 1.414.
        const float rm = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (std::size_t i = 0; i < s.refls.size(); ++i) given.push_back(F2(m, static_cast<int>(i) + 1, Indices(s.refls[i])));
        // Turns this atom's moment along c with its length unchanged. It is the reference for the
        // spherical moments with Rtheta = 0 further down.
        for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(row, 6 + c) = c == 2 ? rm : 0.0f;
        // After a change of the moment columns the ready flag is cleared, so that the next call
        // forms the moments from the new values and not from those converted before.
        m.Phases.Moments_Ready(1) = 0;
        for (std::size_t i = 0; i < s.refls.size(); ++i) along_z.push_back(F2(m, static_cast<int>(i) + 1, Indices(s.refls[i])));

        Job_Model& ms = Load(s, -10);
        for (std::size_t i = 0; i < s.refls.size(); ++i) {
            const F2s f = F2(ms, static_cast<int>(i) + 1, Indices(s.refls[i]));
            EXPECT_NEAR(f.nuc, given[i].nuc, 1e-5 * given[i].nuc + 1e-7 * s.top_n) << i + 1;
            EXPECT_NEAR(f.mag, given[i].mag, 2e-4 * given[i].mag + 1e-6 * s.top_m) << i + 1;
        }
        // At Rtheta = 0 the moment points along z whatever Rphi is, so three quite different
        // angles must all give the F^2 of the moment along c.
        for (float phi : {0.0f, 37.0f, -160.0f}) {
            ms.Atoms.Atom_Par(row, 6) = rm;
            ms.Atoms.Atom_Par(row, 7) = phi;
            ms.Atoms.Atom_Par(row, 8) = 0.0f;
            ms.Phases.Moments_Ready(1) = 0;
            for (std::size_t i = 0; i < s.refls.size(); ++i) {
                const F2s f = F2(ms, static_cast<int>(i) + 1, Indices(s.refls[i]));
                EXPECT_NEAR(f.mag, along_z[i].mag, 2e-4 * along_z[i].mag + 1e-6 * s.top_m) << "Rphi " << phi << ", " << i + 1;
            }
        }
    }
}

// What a reflection's kind and an atom's kind switch on and off: the nuclear and magnetic parts
// either equal those of a reflection of both kinds or are zero, and what is not formed is not
// written (ASFA, BSFA, FHASEN kept; Mhv cleared).
TEST(MagneticGroupStructureFactors, ReflectionAndAtomKinds)
{
    // The first part of a case is what is set, the last two flags are what is expected: whether
    // the nuclear and the magnetic parts are formed.
    struct Kind_Case {
        const char* name;
        int ihkl, n_t;  // n_t of the atoms with a moment
        bool mag_only, nuclear, magnetic;
    };
    // Read as a rule, the nuclear part is formed unless IHKL is 1 or MAG_ONLY is set, and the
    // magnetic part needs an IHKL other than 0 and atoms with N_t 1 or 3. So MAG_ONLY with IHKL 0
    // leaves neither.
    const std::vector<Kind_Case> cases{
        {"IHKL 2", 2, 1, false, true, true},
        {"IHKL 0", 0, 1, false, true, false},
        {"IHKL 1", 1, 1, false, false, true},
        {"MAG_ONLY", 2, 1, true, false, true},
        {"MAG_ONLY, IHKL 0", 0, 1, true, false, false},
        {"N_t 3, IHKL 0", 0, 3, false, true, false},
        {"N_t 3, IHKL 1", 1, 3, false, false, true},
        {"N_t 3, IHKL 2", 2, 3, false, true, true},
        {"N_t 0", 2, 0, false, true, false},
        {"N_t 2", 2, 2, false, true, false},
    };
    // 1234.5 is exact in binary floating point, so an untouched entry can be tested with
    // EXPECT_EQ.
    const float mark = 1234.5f;
    for (const Structure& s : Structures()) {
        std::vector<F2s> both;
        Job_Model& m = Load(s, 10);
        // The baseline, with IHKL 2 and N_t 1 as Load leaves them: both parts are formed, and each
        // case below is held against it.
        for (std::size_t i = 0; i < s.refls.size(); ++i) both.push_back(F2(m, static_cast<int>(i) + 1, Indices(s.refls[i])));
        for (const Kind_Case& c : cases) {
            SCOPED_TRACE(s.name + ", " + c.name);
            // N_t changes for the atoms with a moment alone, while Mag stays 1. Load writes no
            // betas, so N_t 2 and 3 are expected to give the same nuclear F^2 as N_t 1.
            for (int row = 1; row <= m.Phases.Nat(1); ++row)
                if (m.Atoms.Mag(row) == 1) m.Atoms.N_t(row) = c.n_t;
            m.Phases.Mag_Only(1) = c.mag_only;
            m.Reflections.IHKL.fill(c.ihkl);
            m.Phases.Moments_Ready(1) = 0;
            for (std::size_t i = 0; i < s.refls.size(); ++i) {
                const int n = static_cast<int>(i) + 1;
                const auto h = Indices(s.refls[i]);
                // The row is marked before each call, because the call for the previous case may
                // have written to it.
                m.Reflections.ASFA(n, 1) = m.Reflections.BSFA(n, 1) = m.Reflections.FHASEN(n, 1) = mark;
                for (int k = 1; k <= 3; ++k) m.Reflections.Mhv(k, n, 1) = {mark, -mark};
                const F2s f = F2(m, n, h);
                if (c.nuclear) {
                    EXPECT_NEAR(f.nuc, both[i].nuc, 1e-6 * both[i].nuc + 1e-7 * s.top_n) << n;
                    const double a = m.Reflections.ASFA(n, 1), b = m.Reflections.BSFA(n, 1);
                    // ASFA and BSFA are the real and imaginary parts behind the nuclear F^2: parts
                    // 3 and 4 would have to go with an F^2 of 25.
                    EXPECT_NEAR(a * a + b * b, f.nuc, 1e-5 * f.nuc + 1e-7 * s.top_n) << n;
                } else {
                    // F2 starts its results at -1, so an exact 0 means the engine wrote a zero for
                    // the part it did not form.
                    EXPECT_EQ(f.nuc, 0.0) << n;
                    EXPECT_EQ(m.Reflections.ASFA(n, 1), mark) << n;
                    EXPECT_EQ(m.Reflections.BSFA(n, 1), mark) << n;
                    EXPECT_EQ(m.Reflections.FHASEN(n, 1), mark) << n;
                }
                if (c.magnetic) {
                    EXPECT_NEAR(f.mag, both[i].mag, 1e-6 * both[i].mag + 1e-7 * s.top_m) << n;
                    EXPECT_NEAR(bremtok_test::Mhv_Perpendicular_Squared(m, 1, n, 1, h), f.mag, 1e-4 * f.mag + 1e-6 * s.top_m) << n;
                } else {
                    EXPECT_EQ(f.mag, 0.0) << n;
                    // Unlike ASFA, BSFA and FHASEN, the magnetic vector must not keep its mark: it
                    // has to be exactly zero, so that a reader of Mhv finds no vector from an
                    // earlier call.
                    for (int k = 1; k <= 3; ++k) EXPECT_EQ(m.Reflections.Mhv(k, n, 1), std::complex<float>(0.0f)) << n;
                }
            }
        }
    }
}

Domain Product(const M3I& a, const Domain& d)
{
    // The zero start matters because the loops add into r. The product is a times d, so applied to
    // a moment d acts first and a second.
    Domain r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * d[k][j];
    return r;
}

// Expansion along the first row. For the rotation part of a symmetry operator it is 1 or -1;
// inversion, with -1 on the diagonal, gives -1 * (1 - 0) = -1 and counts as improper.
int Det(const M3I& r)
{
    return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
}

// The subgroup of the operators with proper rotations: no centre, wherever it was.
mag::Magnetic_Space_Group_Type Proper_Part(const mag::Magnetic_Space_Group_Type& g)
{
    // The copy keeps the remaining fields of g, the centring kind among them; the lists of
    // operators are emptied and refilled. The caller passes its own centring factor, 1 or 2, and
    // does not rely on the one kept here.
    mag::Magnetic_Space_Group_Type p = g;
    p.Ops.clear();
    p.MOps.clear();
    p.Op_Symbols.clear();
    p.MOp_Symbols.clear();
    for (std::size_t i = 0; i < static_cast<std::size_t>(g.Multiplicity); ++i) {
        if (Det(g.Ops[i].Rot) < 0) continue;
        // The four lists are filtered together, so that index i still means one operator in each:
        // its rotation, its moment matrix and its two symbols.
        p.Ops.push_back(g.Ops[i]);
        p.MOps.push_back(g.MOps[i]);
        p.Op_Symbols.push_back(g.Op_Symbols[i]);
        p.MOp_Symbols.push_back(g.MOp_Symbols[i]);
    }
    // The multiplicity bounds the loops over the operators, so it has to follow the shortened
    // lists.
    p.Multiplicity = static_cast<std::int32_t>(p.Ops.size());
    return p;
}

// Cen 2 keeps the cosine sums alone; an identity domain changes nothing in either mode; a
// domain matrix on the moments is the group whose moment matrices are M_s D.
TEST(MagneticGroupStructureFactors, CentricSumsAndDomains)
{
    const Domain identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // Takes (x, y, z) to (z, -y, x), a half turn about the diagonal between the first and third
    // axes. It is its own transpose and its own inverse.
    const Domain d{{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}};
    for (const Structure& s : Structures()) {
        SCOPED_TRACE(s.name);
        const int nr = static_cast<int>(s.refls.size());
        {
            // The proper rotations alone and the atoms off their sites, so that the sine sums
            // count: cen 2 gives A^2 and the perpendicular real component of Mhv.
            Job_Model& m = Load(s, 10, Proper_Part(s.group));
            // The first and third shifts grow with the row, 0.013 in x for row 1 and 0.026 for row
            // 2, so the atoms also move relative to one another.
            for (int row = 1; row <= m.Phases.Nat(1); ++row) {
                m.Atoms.Atom_Par(row, 1) += 0.013f * row;
                m.Atoms.Atom_Par(row, 2) -= 0.007f;
                m.Atoms.Atom_Par(row, 3) += 0.004f * row;
            }
            bool nuc_differs = false, mag_differs = false;
            for (int n = 1; n <= nr; ++n) {
                const auto h = Indices(s.refls[static_cast<std::size_t>(n - 1)]);
                // The full sums with factor 1 come first. A and the real part of Mhv are read
                // right after, before the call with factor 2 uses the same reflection row.
                const F2s full = F2(m, n, h, {}, 1);
                const double a = m.Reflections.ASFA(n, 1), re = bremtok_test::Mhv_Perpendicular_Squared(m, 1, n, 1, h, true);
                const F2s cos_only = F2(m, n, h, {}, 2);
                EXPECT_NEAR(cos_only.nuc, a * a, 1e-5 * full.nuc + 1e-7 * s.top_n) << n;
                EXPECT_NEAR(cos_only.mag, re, 1e-4 * full.mag + 1e-6 * s.top_m) << n;
                // Guards against an empty test: if the sine sums vanished, both calls would agree
                // and the checks above would pass without showing anything. At least one
                // reflection has to differ in each part.
                nuc_differs = nuc_differs || std::abs(cos_only.nuc - full.nuc) > 1e-3 * full.nuc + 1e-6 * s.top_n;
                mag_differs = mag_differs || std::abs(cos_only.mag - full.mag) > 1e-3 * full.mag + 1e-6 * s.top_m;
            }
            EXPECT_TRUE(nuc_differs);
            EXPECT_TRUE(mag_differs);
        }
        std::vector<F2s> plain, with_d;
        {
            Job_Model& m = Load(s, 10);
            for (int n = 1; n <= nr; ++n) {
                const auto h = Indices(s.refls[static_cast<std::size_t>(n - 1)]);
                plain.push_back(F2(m, n, h));
                // The mode says how the domain matrix is applied; with the identity either way
                // must return the plain result.
                for (char mode : {'T', 'N'}) {
                    Magnetic_Call call;
                    call.Domain_Matrix = identity;
                    call.Domain_Mode = mode;
                    const F2s f = F2(m, n, h, call);
                    EXPECT_NEAR(f.nuc, plain.back().nuc, 1e-6 * plain.back().nuc + 1e-8 * s.top_n) << mode << n;
                    EXPECT_NEAR(f.mag, plain.back().mag, 1e-6 * plain.back().mag + 1e-8 * s.top_m) << mode << n;
                }
                Magnetic_Call call;
                call.Domain_Matrix = d;
                call.Domain_Mode = 'N';
                with_d.push_back(F2(m, n, h, call));
            }
        }
        mag::Magnetic_Space_Group_Type g = s.group;
        // The matrix is put to the right of each moment matrix, so it turns the atom's own moment
        // before the operator acts. Ops stay as they are, which is why the nuclear F^2 must not
        // move.
        for (auto& op : g.MOps) op.Rot = Product(op.Rot, d);
        Job_Model& m = Load(s, 10, g);
        bool changed = false;
        for (int n = 1; n <= nr; ++n) {
            const F2s f = F2(m, n, Indices(s.refls[static_cast<std::size_t>(n - 1)]));
            const F2s& w = with_d[static_cast<std::size_t>(n - 1)];
            EXPECT_NEAR(w.nuc, f.nuc, 1e-6 * f.nuc + 1e-8 * s.top_n) << n;
            EXPECT_NEAR(w.mag, f.mag, 1e-5 * f.mag + 1e-7 * s.top_m) << n;
            // Shows that the matrix really alters some magnetic F^2; otherwise an ignored domain
            // would pass the comparison too.
            changed = changed || std::abs(f.mag - plain[static_cast<std::size_t>(n - 1)].mag) > 1e-3 * s.top_m;
        }
        EXPECT_TRUE(changed);
    }
}

// Spherical moments are converted with the cell of each pattern: a second pattern with a longer
// c gives, call after call in either order, what unit-axis moments converted with its own cell
// (lengths and Cartesian frame together) give there, and the first pattern keeps its own.
TEST(MagneticGroupStructureFactors, MomentsBelongToPhaseAndPattern)
{
    const Structure& s = Structures().at(0);
    const int nr = static_cast<int>(s.refls.size());
    std::array<float, 6> cell2 = s.cell;
    cell2[2] *= 1.1f;
    // Load prepares pattern 1 alone. This adds the job, the type and the cell of pattern 2, then
    // its scattering factors, and replaces the reflection arrays by ones with two pattern columns.
    auto two_patterns = [&](int jbt) -> Job_Model& {
        Job_Model& m = Load(s, jbt);
        m.Flags.N_Patterns = 2;
        m.Patterns.Job(2) = 1;
        m.Phases.Jtyp(1, 2) = 1;
        for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 1, 2) = cell2[static_cast<std::size_t>(i)];
        Set_Scattering_Factors(2, 1, m.Phases.Nat(1), 0, std::nullopt, 1);
        auto& r = m.Reflections;
        // Load sized these arrays for one pattern, so they are released and allocated again before
        // anything is written for pattern 2.
        for (auto* t : {&r.ASFA, &r.BSFA, &r.FHASEN, &r.FF}) {
            t->deallocate();
            t->allocate(nr, 2);
        }
        r.IHKL.deallocate();
        r.IHKL.allocate(nr, 2);
        r.IHKL.fill(2);
        r.Mhv.deallocate();
        r.Mhv.allocate(3, nr, 2);
        return m;
    };
    // Works out (sin theta / lambda)^2 = 1 / (4 d^2) from the cell of the pattern asked for, since
    // S2_Of is not told a pattern. With h = (0, 0, 2) and c = 4 it is 0.25 * 4 / 16 = 0.0625. The
    // sum holds for right angles only.
    auto f2_mag = [&](Job_Model& m, int pattern, int n) {
        const H3 h = Indices(s.refls[static_cast<std::size_t>(n - 1)]);
        const auto& c = pattern == 1 ? s.cell : cell2;  // orthogonal cells
        float s2 = 0;
        for (int i = 0; i < 3; ++i) s2 += 0.25f * h[i] * h[i] / (c[i] * c[i]);
        Real nuc = 0, mag = 0;
        Structure_Factors_Nuc_Mag(pattern, n, 1, m.Phases.Nat(1), 0, m.Phases.Cen(1), h, s2, nuc, mag, {});
        return double(mag);
    };
    // References: unit-axis moments converted by hand with each pattern's cell.
    std::vector<double> ref[3];
    // ref is indexed by the pattern number itself, so its entry 0 stays empty.
    for (int pattern : {1, 2}) {
        Job_Model& m = two_patterns(10);
        const auto& cell = pattern == 1 ? s.cell : cell2;
        // The pattern's own cell: its lengths with its own Cartesian-to-crystal matrix.
        halvane::cells::Cell_Type own;
        halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, own, "A");
        for (int row = 1; row <= m.Phases.Nat(1); ++row) {
            // The spherical values come from the phase's cell in both rounds, so both patterns
            // start from the same length and angles. What differs is the way back to unit-axis
            // components, done with the pattern's own cell.
            const auto sph = bremtok_test::Unit_Axis_To_Spherical(m, 1, s.atoms.Atoms[static_cast<std::size_t>(row - 1)].SkR[0]);
            const auto u = halvane::math3d::Spherical_To_Crystal(sph[0], sph[1], sph[2], own.Orth_Cr_cel,
                                                                 {cell[0], cell[1], cell[2]});
            for (int i = 0; i < 3; ++i) m.Atoms.Atom_Par(row, 6 + i) = u[static_cast<std::size_t>(i)];
        }
        // Set once after the loop, when the moments of all atoms are in place.
        m.Phases.Moments_Ready(1) = 0;
        for (int n = 1; n <= nr; ++n) ref[pattern].push_back(f2_mag(m, pattern, n));
    }
    Job_Model& m = two_patterns(-10);
    bool differs = false;
    // The patterns alternate and the ready flag is not cleared in between, so moments converted
    // for one pattern and used for the other would show as a mismatch.
    for (int n = 1; n <= nr; ++n)
        for (int pattern : {1, 2, 1, 2}) {
            const double want = ref[pattern][static_cast<std::size_t>(n - 1)];
            EXPECT_NEAR(f2_mag(m, pattern, n), want, 2e-4 * want + 1e-6 * s.top_m) << "pattern " << pattern << ", " << n;
            // Compares the two references with each other: unless the longer c changes some F^2
            // clearly, the test could not tell the patterns apart.
            differs = differs || std::abs(ref[1][static_cast<std::size_t>(n - 1)] - ref[2][static_cast<std::size_t>(n - 1)]) >
                                     1e-3 * s.top_m;
        }
    EXPECT_TRUE(differs);
}

// Every refined column of one atom against central differences of f2_nuc + f2_mag, each
// parameter moved by its multiplier times the step (shifts are applied times the multiplier).
TEST(MagneticGroupStructureFactors, DerivativesAreCentralDifferences)
{
    // One atom of one structure, with the parameter form (jbt), its N_t, the multiplier and the
    // columns of Atom_Par to refine. magnetic_atom picks the first row whose Mag agrees.
    struct Deriv_Case {
        const char* name;
        int structure, jbt, n_t;
        bool magnetic_atom;
        float mult;
        std::vector<int> columns;
    };
    const std::vector<int> moment_atom{1, 2, 3, 4, 5, 6, 7, 8};
    // Columns 13 to 18 are the six betas. They are refined here for the atoms with N_t 2 or 3.
    const std::vector<int> anisotropic{1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18};
    const std::vector<int> plain_atom{1, 2, 3, 4, 5, 13, 14, 15, 16, 17, 18};
    const std::vector<Deriv_Case> cases{
        {"NiO, Rx Ry Rz", 0, 10, 1, true, 1.0f, moment_atom},
        {"NiO, Rx Ry Rz, betas, m 0.5", 0, 10, 3, true, 0.5f, anisotropic},
        {"NiO, Rm Rphi Rtheta, m 0.5", 0, -10, 1, true, 0.5f, moment_atom},
        {"NiO, Rm Rphi Rtheta, betas", 0, -10, 3, true, 1.0f, anisotropic},
        {"NiO, oxygen, betas, m 0.5", 0, 10, 2, false, 0.5f, plain_atom},
        {"LaMnO3, Rx Ry Rz, m 0.5", 1, 10, 1, true, 0.5f, moment_atom},
        {"LaMnO3, Rx Ry Rz, betas", 1, 10, 3, true, 1.0f, anisotropic},
        {"LaMnO3, Rm Rphi Rtheta, betas, m 0.5", 1, -10, 3, true, 0.5f, anisotropic},
        {"LaMnO3, lanthanum, betas", 1, 10, 2, false, 1.0f, plain_atom},
    };
    const auto& structures = Structures();
    ASSERT_EQ(structures.size(), 2u);
    for (const Deriv_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Structure& s = structures[static_cast<std::size_t>(c.structure)];
        Job_Model& m = Load(s, c.jbt);
        int row = 0;
        for (int j = 1; j <= m.Phases.Nat(1) && row == 0; ++j)
            if ((m.Atoms.Mag(j) == 1) == c.magnetic_atom) row = j;
        ASSERT_GT(row, 0);
        // Overrides what Load chose: 3 adds betas to a magnetic atom, 2 to one without a moment.
        m.Atoms.N_t(row) = c.n_t;
        // A general point: off the special site, betas of every kind.
        m.Atoms.Atom_Par(row, 1) += 0.011f;
        m.Atoms.Atom_Par(row, 2) -= 0.006f;
        m.Atoms.Atom_Par(row, 3) += 0.008f;
        if (c.magnetic_atom) {  // and a moment in no special direction
            // For spherical moments the second and third entries are changes of angle, hence 17
            // and -23 where the unit-axis form adds -0.2 and 0.1.
            const std::array<float, 3> by = c.jbt < 0 ? std::array<float, 3>{0.3f, 17.0f, -23.0f}
                                                      : std::array<float, 3>{0.3f, -0.2f, 0.1f};
            for (int k = 0; k < 3; ++k) m.Atoms.Atom_Par(row, 6 + k) += by[static_cast<std::size_t>(k)];
        }
        const std::array<float, 6> betas{0.0021f, 0.0017f, 0.0025f, 0.0004f, -0.0003f, 0.0005f};
        if (c.n_t >= 2)
            for (int b = 0; b < 6; ++b) m.Atoms.Atom_Par(row, 13 + b) = betas[static_cast<std::size_t>(b)];
        // Clears the numbers and codes of all atoms, so that the columns set next are the only
        // refined ones.
        m.Atoms.Atom_Par_Number.fill(0);
        m.Atoms.Atom_Code.fill(0.0f);
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            // Parameter numbers follow the order of the columns list, so derivative i belongs to
            // columns[i]. For plain_atom column 13 is the sixth entry: it gets number 6 and is
            // read back as d[5].
            m.Atoms.Atom_Par_Number(row, c.columns[i]) = static_cast<Integer>(i) + 1;
            m.Atoms.Atom_Code(row, c.columns[i]) = c.mult;
        }
        m.Flags.N_Refined_Params = static_cast<Integer>(c.columns.size());
        m.Flags.Cry = 0;
        m.Phases.No_Atom_Codes(1) = false;
        // One reflection of each kind the structure has.
        std::vector<int> refls;
        // Takes the first reflection of each kind; a kind the structure lacks adds nothing.
        for (const char* kind : {"N", "M", "NM"})
            for (std::size_t i = 0; i < s.refls.size(); ++i)
                if (s.refls[i].kind == kind) {
                    refls.push_back(static_cast<int>(i) + 1);
                    break;
                }
        for (int n : refls) {
            const auto h = Indices(s.refls[static_cast<std::size_t>(n - 1)]);
            // Zeroed before the call, so that what is read afterwards comes from this reflection
            // alone.
            m.Refined.DERIV.fill(0.0f);
            m.Phases.Moments_Ready(1) = 0;
            const F2s f = F2(m, n, h);
            const double f2 = f.nuc + f.mag;
            // Copied at once, before the displaced evaluations below call the engine again.
            const std::vector<float> d(m.Refined.DERIV.begin(), m.Refined.DERIV.end());
            for (std::size_t i = 0; i < c.columns.size(); ++i) {
                const int col = c.columns[i];
                // The step suits the size of each column: 1e-3 for positions, 0.02 for B, 0.01 for
                // occupation, 2e-4 for betas. Of the spherical moment columns, 7 and 8 are angles
                // and take 0.5, while the length in 6 takes 0.02 like the unit-axis components.
                const float step = col <= 3 ? 1e-3f : col == 4 ? 0.02f : col == 5 ? 0.01f
                                   : col <= 8 ? (c.jbt < 0 && col != 6 ? 0.5f : 0.02f) : 2e-4f;
                // Returns the summed F^2 with one parameter displaced. The count of refined
                // parameters is 0 during the call, so that no derivatives are wanted, and is put
                // back afterwards. The moments are marked stale twice: for the displaced value and
                // again once the old one is restored.
                auto at = [&](float by) {
                    const float keep = m.Atoms.Atom_Par(row, col);
                    m.Atoms.Atom_Par(row, col) = keep + c.mult * by;
                    m.Phases.Moments_Ready(1) = 0;
                    m.Flags.N_Refined_Params = 0;
                    const F2s v = F2(m, n, h);
                    m.Flags.N_Refined_Params = static_cast<Integer>(c.columns.size());
                    m.Atoms.Atom_Par(row, col) = keep;
                    m.Phases.Moments_Ready(1) = 0;
                    return v.nuc + v.mag;
                };
                // Divides by the step, not by the distance the parameter moved, so the multiplier
                // stays in the result. With multiplier 0.5 and step 0.02 the parameter moves by
                // 0.01 each way and the divisor is 0.04, which gives 0.5 times the plain
                // derivative.
                const double num = (at(step) - at(-step)) / (2.0 * step);
                // The middle term allows for float rounding of F^2, which the division by the step
                // magnifies: for f2 = 1000 and step 1e-3 it is 3. The last term covers columns
                // whose derivative is zero.
                const double tol = 3e-3 * std::abs(num) + 3e-6 * f2 / step + 1e-5;
                EXPECT_NEAR(d[i], num, tol) << "column " << col << ", reflection " << s.refls[static_cast<std::size_t>(n - 1)].h
                                            << " " << s.refls[static_cast<std::size_t>(n - 1)].k << " "
                                            << s.refls[static_cast<std::size_t>(n - 1)].l;
            }
        }
    }
}

}  // namespace
