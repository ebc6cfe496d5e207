// The restraint-residual listing and the clearing of codes: distances, angles and torsions of
// symmetry-coded atoms and their costs against numpy, the listing byte for byte against one
// laid out from its columns (scripts/make_restraint_residual_fixtures.py), and what clearing touches.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/codes/code_clearing.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/codes/restraint_residuals.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_codes.h"

using namespace halvane;
using namespace halvane::codes;

namespace {

// Checks the restraint listing and the clearing of codes. A fixture file supplies a cell, atoms,
// restraints and reference values; the tests place the symmetry-coded atoms in Cartesian space,
// recompute the geometry, load the global restraint lists and have Write_Restraint_Residuals write
// them to a file that is read back. The lists and their counts are global, so they have to be
// filled before a listing is written and are emptied around each of these tests. Clearing is
// tested apart from that, on records built in place with codes in their first, last and
// out-of-range entries.
struct Restraint_Row {
    std::vector<int> atoms;
    std::vector<std::string> codes;  // of atoms 2.. ("" for none)
    float obs = 0, sigma = 0, calc = 0;
};

// The costs are in the order distance, angle, torsion, the order in which the listing prints its
// cost lines.
struct Restraint_Fixture {
    cells::Cell_Type cell;
    atoms::Atom_List_Type atoms;
    std::vector<Restraint_Row> dist, angle, torsion;
    float cost[3] = {};
};

Restraint_Fixture Read_Fixture()
{
    Restraint_Fixture f;
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/restraint_geometry.txt");
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    // With no file the loop does not run and the fixture stays empty.
    EXPECT_TRUE(in) << "restraint_geometry.txt";
    // The first word gives the kind of line: C the cell, A an atom, K the costs, D a distance, N
    // an angle. Anything else is read as a torsion, so the fixture must have no comments or blank
    // lines.
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "C") {
            math3d::Vec3_SP l{}, a{};
            s >> l[0] >> l[1] >> l[2] >> a[0] >> a[1] >> a[2];
            cells::Set_Crystal_Cell(l, a, f.cell);
        } else if (kind == "A") {
            atoms::Atom_Type a;
            std::string label;
            s >> label >> a.X[0] >> a.X[1] >> a.X[2];
            a.Label = label;
            f.atoms.Atoms.push_back(a);
        } else if (kind == "K") {
            s >> f.cost[0] >> f.cost[1] >> f.cost[2];
        } else {
            // The number of atoms fixes the rest of the line: n atom numbers, then n - 1 symmetry
            // codes because the first atom has none, then observed value, sigma and calculated
            // value.
            const std::size_t n = kind == "D" ? 2 : kind == "N" ? 3 : 4;
            Restraint_Row r;
            r.atoms.resize(n);
            for (int& a : r.atoms) s >> a;
            for (std::size_t i = 1; i < n; ++i) {
                std::string c;
                s >> c;
                // A dash holds the place of a missing code, since an empty word could not be read
                // from a line split at blanks.
                r.codes.push_back(c == "-" ? "" : c);
            }
            s >> r.obs >> r.sigma >> r.calc;
            (kind == "D" ? f.dist : kind == "N" ? f.angle : f.torsion).push_back(r);
        }
    }
    // Appending to the vector does not update the list's own count, so it is set once all atoms
    // are in.
    f.atoms.Num_Atoms = static_cast<int>(f.atoms.Atoms.size());
    return f;
}

// P 2: operator 1 x,y,z, operator 2 -x,y,-z.
const symmetry::Space_Group_Type& P2()
{
    // Built on first use and then shared, so the group is set up once for all the positions
    // computed.
    static const symmetry::Space_Group_Type g = [] {
        symmetry::Space_Group_Type s;
        symmetry::Set_SpaceGroup("P 2y", s, std::nullopt, std::nullopt, "HAL");
        return s;
    }();
    return g;
}

// The Cartesian position of atom n under a symmetry code, as the restraint names it.
math3d::Vec3_SP Cartesian(const Restraint_Fixture& f, int n, const std::string& code)
{
    // Restraints number atoms from 1, the vector from 0.
    math3d::Vec3_SP x = f.atoms.Atoms[static_cast<std::size_t>(n - 1)].X;
    if (!code.empty()) {
        // Starting values of the identity and no translation, in case the code leaves either out.
        int op = 1;
        math3d::Vec3_SP t{};
        symmetry::Read_Symmetry_Code(code, op, t);
        const auto& o = P2().Ops[static_cast<std::size_t>(op - 1)];
        math3d::Vec3_SP y{};
        // The image is rotation times x plus the operator's translation plus that of the code.
        // With operator 2 and t = (1,0,0), the point (0.1, 0.2, 0.3) goes to (0.9, 0.2, -0.3). It
        // is built in y because each row still needs all of the old x.
        for (std::size_t i = 0; i < 3; ++i)
            y[i] = static_cast<float>(o.Rot[i][0]) * x[0] + static_cast<float>(o.Rot[i][1]) * x[1] +
                   static_cast<float>(o.Rot[i][2]) * x[2] + o.Tr[i] + t[i];
        x = y;
    }
    math3d::Vec3_SP c{};
    // Fractional to Cartesian through the cell's matrix, after which lengths and angles follow
    // from plain vector arithmetic.
    for (std::size_t i = 0; i < 3; ++i)
        c[i] = f.cell.Cr_Orth_cel[i][0] * x[0] + f.cell.Cr_Orth_cel[i][1] * x[1] + f.cell.Cr_Orth_cel[i][2] * x[2];
    return c;
}

math3d::Vec3_SP Minus(const math3d::Vec3_SP& a, const math3d::Vec3_SP& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// An angle or torsion restraint from its row.
template <class R>
void Fill_Angle(R& r, const Restraint_Row& x, float calc)
{
    // One body serves both kinds because their fields have the same names. The loops run over the
    // record's own arrays, 3 atoms and 2 codes for an angle, 4 and 3 for a torsion, so the row
    // must have at least as many.
    r.Angobs = x.obs;
    r.Angcalc = calc;
    r.Sigma = x.sigma;
    for (std::size_t i = 0; i < r.Atom_Index.size(); ++i) r.Atom_Index[i] = x.atoms[i];
    for (std::size_t i = 0; i < r.Sym_Codes.size(); ++i) r.Sym_Codes[i] = x.codes[i];
}

// The lists of the code tables filled from the fixture, with these calculated values.
void Fill_Lists(const Restraint_Fixture& f, const std::vector<float>& d, const std::vector<float>& a,
                const std::vector<float>& t)
{
    // Both the room and the count are set here, as allocation alone does not tell the listing how
    // many restraints to print. Each vector passed in needs a value for every row of its kind.
    Distance_Restraints.allocate(static_cast<int>(f.dist.size()));
    Angle_Restraints.allocate(static_cast<int>(f.angle.size()));
    Torsion_Restraints.allocate(static_cast<int>(f.torsion.size()));
    Distance_Restraint_Count = static_cast<int>(f.dist.size());
    Angle_Restraint_Count = static_cast<int>(f.angle.size());
    Torsion_Restraint_Count = static_cast<int>(f.torsion.size());
    for (std::size_t k = 0; k < f.dist.size(); ++k) {
        auto& r = Distance_Restraints(static_cast<int>(k + 1));
        // Positional initialisation: observed, calculated, sigma, the two atoms, the code.
        // Reordering the fields of the record would silently mix up the numbers.
        r = {f.dist[k].obs, d[k], f.dist[k].sigma, {f.dist[k].atoms[0], f.dist[k].atoms[1]}, f.dist[k].codes[0]};
    }
    for (std::size_t k = 0; k < f.angle.size(); ++k) Fill_Angle(Angle_Restraints(static_cast<int>(k + 1)), f.angle[k], a[k]);
    for (std::size_t k = 0; k < f.torsion.size(); ++k)
        Fill_Angle(Torsion_Restraints(static_cast<int>(k + 1)), f.torsion[k], t[k]);
}

// The sum the listing prints as its last line: the number after the "=" of the cost line.
std::vector<float> Listed_Costs(const std::string& listing)
{
    // The rules made of "=" signs do not contain "Cost = " and are skipped. The last "=" is the
    // one used because the label before it has an earlier one.
    std::vector<float> c;
    std::istringstream in(listing);
    for (std::string l; std::getline(in, l);)
        if (l.find("Cost = ") != std::string::npos) c.push_back(std::stof(l.substr(l.rfind('=') + 1)));
    return c;
}

std::string Listing(const std::string& dir, const atoms::Atom_List_Type& atoms)
{
    // Opened first, so that the plain file name used for writing and for reading back refers to
    // this test's own directory.
    bremtok_test::Work_Dir wd(dir);
    EXPECT_EQ(io::Open_Unit(41, "residuals.txt", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    Write_Restraint_Residuals(atoms, 41);
    // Closed before reading, so that everything written has reached the file.
    io::Close_Unit(41);
    return bremtok_test::Read_File("residuals.txt");
}

class RestraintResiduals : public ::testing::Test {
protected:
    // Emptied beforehand for a known start and again afterwards, so that no restraint is left
    // behind for another test in the same program.
    void SetUp() override { codes_tables_test::Fresh_Tables(10); }
    void TearDown() override { codes_tables_test::Fresh_Tables(10); }
};

TEST_F(RestraintResiduals, GeometryAndCostsAgainstNumpy)
{
    const Restraint_Fixture f = Read_Fixture();
    std::vector<float> d, a, t;
    for (const auto& r : f.dist) {
        // The first atom is taken as it stands, in line with the rule that it belongs to the
        // asymmetric unit.
        const auto p1 = Cartesian(f, r.atoms[0], ""), p2 = Cartesian(f, r.atoms[1], r.codes[0]);
        d.push_back(std::sqrt((p2[0] - p1[0]) * (p2[0] - p1[0]) + (p2[1] - p1[1]) * (p2[1] - p1[1]) +
                              (p2[2] - p1[2]) * (p2[2] - p1[2])));
        // The same distance from fractional coordinates through the cell.
        if (r.codes[0].empty()) {
            // Only for pairs without a code, since this routine is given the listed coordinates
            // and knows nothing of the symmetry image.
            EXPECT_NEAR(geometry::Distance_In_Cell(f.atoms.Atoms[static_cast<std::size_t>(r.atoms[0] - 1)].X,
                                                   f.atoms.Atoms[static_cast<std::size_t>(r.atoms[1] - 1)].X, f.cell),
                        r.calc, 1e-4f);
        }
        EXPECT_NEAR(d.back(), r.calc, 1e-4f);
    }
    for (const auto& r : f.angle) {
        const auto p1 = Cartesian(f, r.atoms[0], ""), p2 = Cartesian(f, r.atoms[1], r.codes[0]),
                   p3 = Cartesian(f, r.atoms[2], r.codes[1]);
        // Both vectors start at the second atom, so the angle is the one at the middle of the
        // three.
        const auto u = Minus(p1, p2), v = Minus(p3, p2);
        a.push_back(geometry::Angle_Between_Vectors(u, v));
        EXPECT_NEAR(a.back(), r.calc, 2e-3f);
    }
    for (const auto& r : f.torsion) {
        const auto p1 = Cartesian(f, r.atoms[0], ""), p2 = Cartesian(f, r.atoms[1], r.codes[0]),
                   p3 = Cartesian(f, r.atoms[2], r.codes[1]), p4 = Cartesian(f, r.atoms[3], r.codes[2]);
        t.push_back(geometry::Torsion_Angle_Points(p1, p2, p3, p4));
        EXPECT_NEAR(t.back(), r.calc, 2e-3f);
    }
    // The values just computed go into the lists, not those of the fixture, so the costs test the
    // geometry and the listing together.
    Fill_Lists(f, d, a, t);
    const std::vector<float> costs = Listed_Costs(Listing("restraint_costs", f.atoms));
    // ASSERT because the loop below indexes three entries, one for each kind of restraint.
    ASSERT_EQ(costs.size(), 3u);
    // The tolerance is relative: a cost of 50 may differ by 0.005.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(costs[k], f.cost[k], 1e-4f * f.cost[k]) << k;
}

TEST_F(RestraintResiduals, ListingByteForByte)
{
    const Restraint_Fixture f = Read_Fixture();
    std::vector<float> d, a, t;
    // The reference values are used here, so that a last-digit difference in the geometry above
    // cannot change a printed character.
    for (const auto& r : f.dist) d.push_back(r.calc);
    for (const auto& r : f.angle) a.push_back(r.calc);
    for (const auto& r : f.torsion) t.push_back(r.calc);
    Fill_Lists(f, d, a, t);
    EXPECT_EQ(Listing("restraint_listing", f.atoms),
              bremtok_test::Read_File(std::string(BREMTOK_FIXTURES) + "/restraint_residuals.txt"));
}

TEST_F(RestraintResiduals, SectionsOnlyWhereRestraintsAre)
{
    const Restraint_Fixture f = Read_Fixture();
    // The set-up left no restraints, and then not even a heading is written.
    EXPECT_EQ(Listing("restraint_none", f.atoms), "");
    std::vector<float> d, a, t;
    for (const auto& r : f.dist) d.push_back(r.calc);
    for (const auto& r : f.angle) a.push_back(r.calc);
    for (const auto& r : f.torsion) t.push_back(r.calc);
    Fill_Lists(f, d, a, t);
    // The lists stay allocated and filled; the counts alone decide which sections appear and how
    // many rows they have.
    Distance_Restraint_Count = 0;
    Torsion_Restraint_Count = 0;
    Angle_Restraint_Count = 1;
    const std::string only = Listing("restraint_angles", f.atoms);
    EXPECT_TRUE(only.starts_with("\n " + std::string(61, '=') + "\n   Angle Restraints")) << only;
    EXPECT_EQ(only.find("Distance"), std::string::npos);
    EXPECT_EQ(only.find("Torsion"), std::string::npos);
    // An atom number outside the list shows no name; nothing is read past the list.
    Angle_Restraints(1).Atom_Index = {1, 99, -3};
    Angle_Restraints(1).Sym_Codes = {"", "_2.555"};
    EXPECT_NE(Listing("restraint_outside", f.atoms).find("    C1                          _2.555        "), std::string::npos);
}

TEST(CodeClearing, EveryCodeAndMultiplierOfTheRecordsGiven)
{
    atoms::Atom_List_Type l;
    atoms::Allocate_Atom_List(2, l);
    for (auto& a : l.Atoms) {
        a.X = {0.1f, 0.2f, 0.3f};
        a.X_Codes = {1, 2, 3};
        a.X_Mult = {1, 1, 1};
        a.Occ_Code = 4;
        a.Occ_Mult = 0.5f;
        // The last of the six components, which a loop that stops too early would miss. The
        // indices 11 and 3 in the magnetic atom further down probe deep entries in the same way.
        a.U_Codes[5] = 6;
        a.U_Mult[5] = 1;
        a.Biso_Code = 5;
        a.Biso_Mult = 1;
    }
    atoms::Magnetic_Atom_List_Type ml;
    atoms::Allocate_Mag_Atom_List(1, ml);
    ml.Atoms[0].SkR_Codes[11] = {1, 2, 3};
    ml.Atoms[0].SkR_Mult[11] = {1, 1, 1};
    ml.Atoms[0].Coef_BasF_Codes[3][11] = 7;
    ml.Atoms[0].Mphas_Code[2] = 8;
    ml.Atoms[0].X_Codes = {9, 9, 9};  // not a magnetic code: stays
    magnetic::Magnetic_Domain_Type dm;
    dm.Num_Domains = 2;
    dm.Pop_Codes[1] = {3, 4};  // the second of each whatever the chirality
    dm.Pop_Codes[2] = {5, 6};  // beyond Num_Domains: stays
    // Passing this record shows that clearing copes with arrays that have no elements.
    molecules::Molecular_Crystal_Type never;  // arrays never allocated
    molecules::Molecule_Type m;
    molecules::Allocate_Molecule(m, 2);
    m.Centre_Codes = {1, 2, 3};
    m.S_Codes[2][2] = 4;
    m.Coords_Codes[1] = {5, 6, 7};
    m.Occ_Code[0] = 8;
    NonAtomic_Parameter_List_Type n;
    n.Params.resize(2);
    n.Num_Params = 2;
    n.Params[1].Code = 3;
    n.Params[1].Mult = 2;
    n.Params[1].Value = 4;
    // Raised on purpose: the check after the call shows that clearing codes does not touch the
    // error flag.
    Codes_Error = true;

    Clear_Refinement_Codes(&l, &ml, &dm, &never, &m, &n);
    EXPECT_TRUE(Codes_Error);
    // Lowered again so that the flag set above is not carried into later tests.
    Clear_Codes_Error();
    for (const auto& a : l.Atoms) {
        // The text lists only fields with a code, so an empty one covers positions, occupancy and
        // thermal codes at once. Multipliers are not covered by it and are checked separately.
        EXPECT_EQ(codes_tables_test::Codes_Text(codes_tables_test::List_Of({a})), "");
        EXPECT_EQ(a.X_Mult, (math3d::Vec3_SP{}));
        EXPECT_EQ(a.Occ_Mult, 0.0f);
        // Clearing removes codes and multipliers but must keep the parameter values themselves.
        EXPECT_EQ(a.X[2], 0.3f);
    }
    EXPECT_EQ(ml.Atoms[0].SkR_Codes[11], (math3d::Vec3_I{}));
    EXPECT_EQ(ml.Atoms[0].SkR_Mult[11], (math3d::Vec3_SP{}));
    EXPECT_EQ(ml.Atoms[0].Coef_BasF_Codes[3][11], 0);
    EXPECT_EQ(ml.Atoms[0].Mphas_Code[2], 0);
    EXPECT_EQ(ml.Atoms[0].X_Codes, (math3d::Vec3_I{9, 9, 9}));
    // With two domains, entries 0 and 1 are cleared and entry 2 keeps its 5 and 6.
    EXPECT_EQ(dm.Pop_Codes[1], (std::array<std::int32_t, 2>{}));
    EXPECT_EQ(dm.Pop_Codes[2], (std::array<std::int32_t, 2>{5, 6}));
    EXPECT_EQ(m.Centre_Codes, (math3d::Vec3_I{}));
    EXPECT_EQ(m.S_Codes[2][2], 0);
    EXPECT_EQ(m.Coords_Codes[1], (math3d::Vec3_I{}));
    EXPECT_EQ(m.Occ_Code[0], 0);
    EXPECT_EQ(n.Params[1].Code, 0);
    EXPECT_EQ(n.Params[1].Mult, 0.0f);
    // Code and multiplier are gone, while the value of the non-atomic parameter stays.
    EXPECT_EQ(n.Params[1].Value, 4.0f);
    // Clearing must not allocate anything in the empty record.
    EXPECT_TRUE(never.Free_Atoms.empty());
    Clear_Refinement_Codes();  // nothing given: nothing to do
}

}  // namespace
