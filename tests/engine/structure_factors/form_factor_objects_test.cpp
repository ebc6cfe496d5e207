// Form factors of atoms with a shape and of user objects: limits at the origin and along axes,
// the models, the box volume, the listing once per cycle and the stop above row 100.
#include "refinement/engine/structure_factors/form_factor_objects.h"

#include <cmath>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/engine_phases.h"
#include "common/tube_lines.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "refinement/engine/structure_factors/scattering_factors.h"

namespace {

using namespace bremtok::engine;

// Atom row 1 of phase 1 (an orthogonal cell) with a type and shape columns; species from the
// X-ray table for the label "Fe1".
Job_Model& Shape_Atom(const char* typ, std::vector<std::pair<int, float>> cols)
{
    Job_Model& m = New_Job_Model();
    m.Phases.Nat(1) = 1;
    bremtok_test::Set_Phase_Cell(m, 1, {10, 10, 10, 90, 90, 90});
    bremtok_test::Set_Atom(m, 1, {"Fe1", typ, {0, 0, 0, 0, 1}, {}});
    for (auto [c, v] : cols) m.Atoms.Atom_Par(1, c) = v;
    Set_Scattering_Factors(1, 1, 1, 0, bremtok_test::Cu_Kalpha1(), 0);
    return m;
}

Real Or_Of(Job_Model& m, Real s2, std::array<Real, 3> hs, Real* oi = nullptr)
{
    Real Or = 0, Oi = 0;
    Object_Form_Factor(1, 1, m.Scattering.Atom_Species(1, 1), 1, s2, hs, Or, Oi, nullptr, nullptr);
    if (oi) *oi = Oi;
    return Or;
}

TEST(FormFactorObjects, ShellsSpheresAndAnomalousTerms)
{
    Job_Model& m = Shape_Atom("SPHS", {{19, 0.0f}, {20, 0.7f}});
    const Real f = Species_Form_Factor(1, 1, 0.04f, false);
    Real oi = 0;
    EXPECT_FLOAT_EQ(Or_Of(m, 0.04f, {1, 1, 0}, &oi), f * 0.7f);  // r = 0: f s
    EXPECT_EQ(oi, m.Scattering.Scatt_Imag(1, 1));
    for (float model : {1.0f, 2.0f}) {
        Job_Model& s = Shape_Atom("SPHE", {{19, 2.0f}, {20, 0.6f}, {21, model}});
        EXPECT_FLOAT_EQ(Or_Of(s, 0.0f, {0, 0, 0}), 0.6f);  // x = 0: s
        // Near the origin both profiles fall as 1 - x^2/10 and 1 - x^2/21.
        const Real x = 4.0f * 3.14159265f * 0.01f * 2.0f;
        EXPECT_NEAR(Or_Of(s, 1e-4f, {0.1f, 0, 0}), 0.6f * (1.0f - x * x / (model == 1 ? 10.0f : 21.0f)), 1e-5f);
    }
    EXPECT_EQ(Or_Of(Shape_Atom("SPHE", {{19, 2.0f}, {20, 0.6f}, {21, 3.0f}}), 0.05f, {1, 0, 0}), 1.0f);
    // ANOM: f0 plus column 19, column 20 as f''; the table's f' and the electron rule ignored.
    Job_Model& a = Shape_Atom("ANOM", {{19, -2.0f}, {20, 1.5f}});
    a.Phases.Jtyp(1, 1) = 4;
    const Real f0 = Species_Form_Factor(1, 1, 0.1f, false) - a.Scattering.Scatt_Real(1, 1);
    EXPECT_NEAR(Or_Of(a, 0.1f, {1, 2, 0}, &oi), f0 - 2.0f, 1e-5f);
    EXPECT_EQ(oi, 1.5f);
    for (const char* code : {"TORE", "MPOL", "DIPO", "MULT"}) {
        Job_Model& t = Shape_Atom("TORE", {{19, 1.0f}});
        t.Atoms.Typ(1) = code;  // the magnetic and orbital codes have no X-ray species
        EXPECT_EQ(Or_Of(t, 0.1f, {1, 0, 0}, &oi), 1.0f) << code;
        EXPECT_EQ(oi, 0.0f);
    }
}

TEST(FormFactorObjects, UserObjectsAlongTheirAxes)
{
    // A cylinder seen along its axis (no rotation: the axis is z): Or = 0.
    Job_Model& c = Shape_Atom("CYLI", {{19, 1.0f}, {20, 2.0f}, {21, 3.0f}, {29, 1.0f}, {30, 1.0f}});
    EXPECT_EQ(Or_Of(c, 0.01f, {0, 0, 1}), 0.0f);
    // A pair of boxes with the scattering vector along x: each box gives 1.
    Job_Model& p = Shape_Atom("PARA", {{19, 1}, {20, 1}, {21, 1}, {22, 2}, {23, 2}, {24, 2}, {29, 0.3f}, {30, 0.7f}});
    EXPECT_FLOAT_EQ(Or_Of(p, 0.01f, {1, 0, 0}), 1.0f);
    // Small Q off the axes: the box tends to its volume 8abc.
    Real F, da, db, dc, dt, dp;
    Box_Factor(F, 0.02f, 1.0f, 2.0f, 3.0f, 0.9f, 0.6f, da, db, dc, dt, dp, true);
    EXPECT_NEAR(F, 48.0f, 0.05f);
    EXPECT_NEAR(da, 48.0f, 0.05f);  // d(8abc)/da = 8bc
    // Below the denominator's limit the box is 1.
    Box_Factor(F, 1e-3f, 1.0f, 2.0f, 3.0f, 0.9f, 0.6f, da, db, dc, dt, dp, true);
    EXPECT_EQ(F, 1.0f);
    // The spheroid of axial ratio 1 is the sphere profile at Q R.
    Real S, dR, dnu, dth;
    Spheroid_Factor(S, 2.0f, 1.5f, 1.0f, 0.4f, dR, dnu, dth, true);
    const double x = 3.0;
    EXPECT_NEAR(S, 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x), 1e-6);
    EXPECT_NEAR(dth, 0.0f, 1e-6f);
}

TEST(FormFactorObjects, ListedOncePerCycle)
{
    bremtok_test::Work_Dir wd("objects_listing");
    EXPECT_EQ(halvane::io::Open_Unit(7, "job.out", {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    Job_Model& m = Shape_Atom("ELLI", {{19, 1}, {20, 2}, {21, 3}, {22, 1.2f}, {29, 1}, {30, 1}, {31, 1}});
    Or_Of(m, 0.01f, {1, 1, 1});
    Or_Of(m, 0.02f, {1, 2, 1});
    ++m.Flags.Cycle_Number;
    Or_Of(m, 0.02f, {1, 2, 1});
    halvane::io::Close_Unit(7);
    const std::string out = bremtok_test::Read_File("job.out");
    std::size_t n = 0;
    for (std::size_t p = out.find("Form factor option"); p != std::string::npos; p = out.find("Form factor option", p + 1)) ++n;
    EXPECT_EQ(n, 2u);
    EXPECT_NE(out.find(std::string(52, '=')), std::string::npos);
}

TEST(FormFactorObjects, AnObjectAboveRow100Stops)
{
    Job_Model& m = New_Job_Model();
    bremtok_test::Set_Phase_Cell(m, 1, {10, 10, 10, 90, 90, 90});
    m.Atoms.Typ(101) = "ELLI";
    bremtok_test::Console_Capture cap;
    try {
        Real Or = 0, Oi = 0;
        Object_Form_Factor(1, 1, -1, 101, 0.01f, {1, 0, 0}, Or, Oi, nullptr, nullptr);
        ADD_FAILURE() << "no stop";
    } catch (const halvane::program::Program_Stop& stop) {
        EXPECT_NE(stop.status, 0);
    }
    EXPECT_EQ(cap.text(), " => Number of objects greater than the maximum:     100\n =>  Too many form factors\n");
}

}  // namespace
