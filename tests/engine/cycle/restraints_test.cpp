// Soft and linear restraints: values, the normal-equation terms against finite differences made
// independently, the per-phase sums and the restraints that are skipped with a warning.
#include "refinement/engine/cycle/restraints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "engine/cycle_job.h"
#include "halvane/crystal/cell_type.h"
#include "refinement/engine/cycle/normal_equations.h"

using namespace bremtok::engine;
using bremtok_test::Console_Capture;
using bremtok_test::Small_Job;

namespace {

// Checks the restraint routines against stored numbers and against small jobs built by hand.
// Read_Cases splits restraints.txt into named cases, and Load turns one case into the current job
// plus an Expected record. The tests then read results back through Job(), so the model is shared
// global state and the last job set up is the one examined. Clear_Normal_Equations has to run
// between setting up a job and calling a restraint routine, because the terms are added into VX
// and RJAC. The later tests skip the fixture and set one unusable restraint at a time to see that
// it leaves the equations at zero.
struct Restraint_Case {
    std::string name;
    std::vector<std::string> lines;
};

// A "case" line opens a new entry and is not stored itself; each later line is kept whole, key
// included, because Load parses the key again. Lines before the first "case" are dropped.
std::vector<Restraint_Case> Read_Cases()
{
    std::vector<Restraint_Case> cases;
    for (const std::string& line : bremtok_test::Fixture_Lines("restraints.txt")) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "case") {
            cases.push_back({});
            in >> cases.back().name;
        } else if (!cases.empty()) {
            cases.back().lines.push_back(line);
        }
    }
    return cases;
}

// Reads until an extraction fails, so the stream is used up afterwards and anything wanted before
// the numbers, such as a row index, must be taken first.
std::vector<double> Numbers(std::istringstream& in)
{
    std::vector<double> v;
    double x;
    while (in >> x) v.push_back(x);
    return v;
}

// Fills a one-phase job from the case's lines and returns the expectations by key.
struct Expected {
    // For soft cases the values run distances, then angles, then moments; for the linear case
    // there is one value per linear restraint.
    std::vector<double> values, vx;
    // Keyed by the one-based row and holding the upper triangle from the diagonal on, so element
    // (p, q) sits at index q - p: with three parameters, row 2 holds (2,2) and (2,3).
    std::map<int, std::vector<double>> rjac;
    // chi2 is an input, the factor handed to the restraint routines, while chi2_linear is an
    // expected result.
    double chi2 = 0, chi2_linear = 0;
    int npar = 0, nlin = 0;
    std::vector<double> target, sigma;
};

Expected Load(const Restraint_Case& c)
{
    Expected e;
    int npar = 0;
    // A first pass looks just for npar, since Small_Job needs it before any other line can be
    // stored; npar may therefore stand anywhere in the case.
    for (const std::string& line : c.lines) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "npar") in >> npar;
    }
    Job_Model& m = Small_Job(4, 4, npar);
    e.npar = npar;
    Phase_Setup& ph = m.Phases;
    Phase_Atoms& at = m.Atoms;
    int natom = 0, ndis = 0, nang = 0, nmom = 0;
    for (const std::string& line : c.lines) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "cell") {
            const std::vector<double> v = Numbers(in);
            halvane::cells::Set_Crystal_Cell({float(v[0]), float(v[1]), float(v[2])},
                                             {float(v[3]), float(v[4]), float(v[5])}, ph.Phase_Cell(1));
        } else if (key == "jbt") {
            in >> ph.Jbt(1);
        } else if (key == "chi2") {
            in >> e.chi2;
        } else if (key == "atom") {
            ++natom;
            // Nineteen numbers are needed: N_t, three values for parameters 1-3, three (number,
            // code) pairs for them, then the same three values and three pairs for parameters 6-8.
            // The indexing is unchecked, so a change of layout must be made here and in the
            // fixture together.
            const std::vector<double> v = Numbers(in);
            // Atoms are named by their order in the case, A1, A2 and so on; the labels in "mom"
            // lines have to follow this numbering.
            at.Atom(natom) = "A" + std::to_string(natom);
            at.N_t(natom) = int(v[0]);
            for (int k = 0; k < 3; ++k) {
                at.Atom_Par(natom, 1 + k) = float(v[1 + k]);
                at.Atom_Par_Number(natom, 1 + k) = int(v[4 + 2 * k]);
                at.Atom_Code(natom, 1 + k) = float(v[5 + 2 * k]);
                at.Atom_Par(natom, 6 + k) = float(v[10 + k]);
                at.Atom_Par_Number(natom, 6 + k) = int(v[13 + 2 * k]);
                at.Atom_Code(natom, 6 + k) = float(v[14 + 2 * k]);
            }
        } else if (key == "dis") {
            ++ndis;
            // Eight numbers: two atoms, the operator, three translations, the target and its
            // sigma.
            const std::vector<double> v = Numbers(in);
            ph.Dis_Atoms(1, 1, ndis) = int(v[0]);
            ph.Dis_Atoms(2, 1, ndis) = int(v[1]);
            ph.Dis_Rot(1, ndis) = int(v[2]);
            for (int k = 0; k < 3; ++k) ph.Dis_Trans(1 + k, 1, ndis) = float(v[3 + k]);
            ph.Dis_Value(1, ndis) = float(v[6]);
            ph.Dis_Sigma(1, ndis) = float(v[7]);
        } else if (key == "ang") {
            ++nang;
            // Thirteen numbers: three atoms, two operators, two translations of three components
            // each, the target and its sigma.
            const std::vector<double> v = Numbers(in);
            for (int k = 0; k < 3; ++k) ph.Ang_Atoms(1 + k, 1, nang) = int(v[k]);
            ph.Ang_Rot(1, 1, nang) = int(v[3]);
            ph.Ang_Rot(2, 1, nang) = int(v[4]);
            for (int k = 0; k < 3; ++k) {
                ph.Ang_Trans(1 + k, 1, 1, nang) = float(v[5 + k]);
                ph.Ang_Trans(1 + k, 2, 1, nang) = float(v[8 + k]);
            }
            ph.Ang_Value(1, nang) = float(v[11]);
            ph.Ang_Sigma(1, nang) = float(v[12]);
        } else if (key == "mom") {
            ++nmom;
            // The label comes first and is not a number, so Numbers would stop at once and return
            // nothing; the fields are extracted one by one instead.
            std::string label;
            double target, sigma;
            in >> label >> target >> sigma;
            ph.Mom_Label(1, nmom) = label;
            ph.Mom_Value(1, nmom) = float(target);
            ph.Mom_Sigma(1, nmom) = float(sigma);
        } else if (key == "valx") {
            const std::vector<double> v = Numbers(in);
            for (std::size_t k = 0; k < v.size(); ++k) m.Refined.VALX(int(k) + 1) = float(v[k]);
        } else if (key == "lin") {
            ++e.nlin;
            // The term count, the target and sigma come first, then (coefficient, parameter)
            // pairs. With two terms the pairs are v[3], v[4] and v[5], v[6].
            const std::vector<double> v = Numbers(in);
            m.Flags.Lres_Count(e.nlin) = int(v[0]);
            m.Flags.Lres_Value(e.nlin) = float(v[1]);
            m.Flags.Lres_Sigma(e.nlin) = float(v[2]);
            for (int t = 0; t < int(v[0]); ++t) {
                m.Flags.Lres_Coef(t + 1, e.nlin) = float(v[3 + 2 * t]);
                m.Flags.Lres_Par(t + 1, e.nlin) = int(v[4 + 2 * t]);
            }
        } else if (key == "values") {
            e.values = Numbers(in);
        } else if (key == "vx") {
            e.vx = Numbers(in);
        } else if (key == "rjac") {
            int row;
            in >> row;
            e.rjac[row] = Numbers(in);
        } else if (key == "chi2_linear") {
            in >> e.chi2_linear;
        }
    }
    // The counts are known once every line has been read; a kind without lines gets 0, which its
    // loops in the tests rely on.
    ph.Nat(1) = natom;
    ph.Dis(1) = ndis;
    ph.Ang(1) = nang;
    ph.Mom(1) = nmom;
    m.Flags.NLI = e.nlin;
    return e;
}

// Uses one tolerance for the whole case, 2e-4 of the largest expected RJAC element, so small
// elements are not held to a relative precision of their own. With a largest element of 500 each
// term may be off by 0.1. If every expected element were 0, exact zeros would be required.
void Expect_Normal_Terms(const Expected& e, const std::string& name)
{
    const Refined_Parameters& r = Job().Refined;
    double scale = 0;
    for (const auto& [row, v] : e.rjac)
        for (double x : v) scale = std::max(scale, std::abs(x));
    for (int p = 1; p <= e.npar; ++p) {
        EXPECT_NEAR(r.VX(p), e.vx[std::size_t(p - 1)], 2e-4 * scale) << name << " VX " << p;
        // Throws if the fixture lacks a row, so each of 1..npar needs its own "rjac" line.
        const std::vector<double>& row = e.rjac.at(p);
        // Compares from the diagonal rightwards; elements below the diagonal are not looked at.
        for (int q = p; q <= e.npar; ++q)
            EXPECT_NEAR(r.RJAC(p, q), row[std::size_t(q - p)], 2e-4 * scale) << name << " RJAC " << p << "," << q;
    }
}

}  // namespace

TEST(Restraints, SoftRestraintsMatchFiniteDifferences)
{
    const std::vector<Restraint_Case> cases = Read_Cases();
    bremtok_test::Expect_Cases(cases, 6, "restraints.txt");
    for (const Restraint_Case& c : cases) {
        // The values of this case belong to Linear_Restraints, which has its own test below.
        if (c.name == "linear") continue;
        // Capture starts before Load, so the check for empty output covers the setup as well as
        // the restraints.
        Console_Capture console;
        const Expected e = Load(c);
        Clear_Normal_Equations(e.npar);
        Real chi2 = float(e.chi2);
        Soft_Restraints(chi2);
        EXPECT_EQ(console.text(), "") << c.name;
        const Phase_Setup& ph = Job().Phases;
        std::vector<double> got;
        // The three loops must keep the order of the fixture's "values" line. Moments run to
        // Mom_Count, not Mom, because a moment restraint need not apply to an atom.
        for (int j = 1; j <= ph.Dis(1); ++j) got.push_back(ph.Dis_Calc(1, j));
        for (int j = 1; j <= ph.Ang(1); ++j) got.push_back(ph.Ang_Calc(1, j));
        for (int j = 1; j <= ph.Mom_Count(1); ++j) got.push_back(ph.Mom_Calc(1, j));
        ASSERT_EQ(got.size(), e.values.size()) << c.name;
        // The tolerance is relative for values above 1 and absolute, 2e-5, below that.
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], e.values[k], 2e-5 * std::max(1.0, e.values[k])) << c.name << k;
        Expect_Normal_Terms(e, c.name);
        EXPECT_EQ(ph.Dis_Count(1), ph.Dis(1)) << c.name;
        EXPECT_EQ(ph.Ang_Count(1), ph.Ang(1)) << c.name;
        // The per-phase sums from the values and targets.
        double wr2 = 0, r2 = 0;
        for (int j = 1; j <= ph.Dis(1); ++j) {
            const double r = ph.Dis_Value(1, j) - ph.Dis_Calc(1, j);
            // The weight is chi2 / sigma^2: with chi2 2, sigma 0.1 and a difference of 0.05 the
            // term is 200 * 0.0025 = 0.5. The rms below uses the unweighted squares.
            wr2 += e.chi2 / std::pow(ph.Dis_Sigma(1, j), 2) * r * r;
            r2 += r * r;
        }
        if (ph.Dis(1) > 0) {
            EXPECT_NEAR(ph.Dis_Chi2(1), wr2 / ph.Dis(1), 1e-4 * wr2) << c.name;
            EXPECT_NEAR(ph.Dis_Rms(1), std::sqrt(r2 / ph.Dis(1)), 1e-5) << c.name;
        } else {
            // Without distances the averages must come out as 0 and not as a division by a zero
            // count.
            EXPECT_EQ(ph.Dis_Chi2(1), 0.0f);
            EXPECT_EQ(ph.Dis_Rms(1), 0.0f);
        }
    }
}

TEST(Restraints, MomentsOfAtomsWithoutMomentKindAreNotRestrained)
{
    for (const Restraint_Case& c : Read_Cases()) {
        if (c.name != "hexagonal_moments") continue;
        Load(c);
        Clear_Normal_Equations(4);
        Real chi2 = 1.3f;
        Soft_Restraints(chi2);
        EXPECT_EQ(Job().Phases.Mom_Count(1), 2);  // A3 has N_type 0
    }
}

// Restraints with a parameter in common add into the same VX and RJAC elements, so a routine that
// overwrote instead of adding would fail here.
TEST(Restraints, LinearRestraintsSharingParameters)
{
    for (const Restraint_Case& c : Read_Cases()) {
        if (c.name != "linear") continue;
        const Expected e = Load(c);
        Clear_Normal_Equations(e.npar);
        Real chi2 = float(e.chi2);
        Linear_Restraints(chi2);
        for (int i = 1; i <= e.nlin; ++i) EXPECT_NEAR(Job().Flags.Lres_Calc(i), e.values[std::size_t(i - 1)], 1e-5);
        EXPECT_NEAR(Job().Flags.Chi2_Linear, e.chi2_linear, 1e-5 * e.chi2_linear);
        Expect_Normal_Terms(e, c.name);
    }
}

TEST(Restraints, NoLinearRestraintGivesZeroAndLeavesTheEquations)
{
    Job_Model& m = Small_Job(4, 4, 2);
    Clear_Normal_Equations(2);
    // A stale non-zero value, so the zero expected below proves that the routine resets the sum
    // even with nothing to do.
    m.Flags.Chi2_Linear = 5.0f;
    m.Flags.NLI = 0;
    Real chi2 = 2.0f;
    Linear_Restraints(chi2);
    EXPECT_EQ(m.Flags.Chi2_Linear, 0.0f);
    for (int p = 1; p <= 2; ++p) EXPECT_EQ(m.Refined.VX(p), 0.0f);
    EXPECT_EQ(m.Refined.RJAC(1, 1), 0.0f);
}

// Restraints that cannot be evaluated are skipped with a warning and never index a table; the
// others of the phase still apply, and a kind with none applied averages to 0.
TEST(Restraints, UnusableRestraintsAreSkippedWithAWarning)
{
    struct Row {
        int a1, a2, op;
        float dx, sigma;
        const char* why;
    };
    // Both signs of the operator number are tried beyond the limit, as well as 0. A zero sigma
    // would divide by zero in the weight, and an atom paired with itself has no direction along
    // which to differentiate the distance.
    const Row rows[] = {
        {0, 2, 1, 0.0f, 0.01f, " not applied!"},
        {1, 2, 37, 0.0f, 0.01f, "operator number outside 1..36"},
        {1, 2, -40, 0.0f, 0.01f, "operator number outside 1..36"},
        {1, 2, 0, 0.0f, 0.01f, "operator number outside 1..36"},
        {1, 900, 1, 0.0f, 0.01f, "atom number out of range"},
        {1, 2, 1, 0.0f, 0.0f, "sigma not positive"},
        {1, 1, 1, 0.0f, 0.01f, "zero distance"},
    };
    for (const Row& row : rows) {
        Job_Model& m = Small_Job(4, 4, 3);
        halvane::cells::Set_Crystal_Cell({5, 6, 7}, {90, 90, 90}, m.Phases.Phase_Cell(1));
        m.Phases.Nat(1) = 2;
        for (int a = 1; a <= 2; ++a)
            for (int k = 1; k <= 3; ++k) {
                // Atom 1 lies at (0.2, 0.3, 0.4) and atom 2 at (0.3, 0.4, 0.5), about 1.05 apart
                // in this cell, so a zero distance arises just in the row that names atom 1 twice.
                m.Atoms.Atom_Par(a, k) = 0.1f * float(a + k);
                m.Atoms.Atom_Par_Number(a, k) = k;
                m.Atoms.Atom_Code(a, k) = 1.0f;
            }
        m.Phases.Dis(1) = 1;
        m.Phases.Dis_Atoms(1, 1, 1) = row.a1;
        m.Phases.Dis_Atoms(2, 1, 1) = row.a2;
        m.Phases.Dis_Rot(1, 1) = row.op;
        m.Phases.Dis_Sigma(1, 1) = row.sigma;
        m.Phases.Dis_Value(1, 1) = 2.0f;
        Clear_Normal_Equations(3);
        Console_Capture console;
        Real chi2 = 1.0f;
        Soft_Restraints(chi2);
        const std::string out = console.text();
        EXPECT_NE(out.find(" => Warning distance constraint:   1 not applied!"), std::string::npos) << out;
        EXPECT_NE(out.find(row.why), std::string::npos) << out;
        EXPECT_EQ(m.Phases.Dis_Count(1), 0);
        EXPECT_EQ(m.Phases.Dis_Chi2(1), 0.0f);
        EXPECT_EQ(m.Phases.Dis_Rms(1), 0.0f);
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(m.Refined.VX(p), 0.0f);
        EXPECT_EQ(m.Refined.RJAC(1, 1), 0.0f);
    }
}

TEST(Restraints, StraightAngleAndZeroMomentAreSkipped)
{
    Job_Model& m = Small_Job(4, 4, 3);
    halvane::cells::Set_Crystal_Cell({5, 5, 5}, {90, 90, 90}, m.Phases.Phase_Cell(1));
    m.Phases.Nat(1) = 3;
    m.Phases.Jbt(1) = 1;
    // Spaced evenly along one axis, the three atoms form a straight line with atom 2 in the
    // middle. The derivative of an angle contains 1/sin, which has no finite value at 180 degrees.
    const float x[3] = {0.1f, 0.2f, 0.3f};
    for (int a = 1; a <= 3; ++a) {
        m.Atoms.Atom(a) = "M" + std::to_string(a);
        // The atom needs a non-zero N_t here: an atom with 0 is passed over as having no moment
        // kind, and the zero-moment warning would not be reached.
        m.Atoms.N_t(a) = 1;
        m.Atoms.Atom_Par(a, 1) = x[a - 1];
        m.Atoms.Atom_Par_Number(a, 1) = 1;
        m.Atoms.Atom_Code(a, 1) = 1.0f;
    }
    m.Phases.Ang(1) = 1;
    for (int k = 1; k <= 3; ++k) m.Phases.Ang_Atoms(k, 1, 1) = k;
    m.Phases.Ang_Rot(1, 1, 1) = m.Phases.Ang_Rot(2, 1, 1) = 1;
    m.Phases.Ang_Sigma(1, 1) = 1.0f;
    m.Phases.Ang_Value(1, 1) = 170.0f;
    m.Phases.Mom(1) = 1;
    m.Phases.Mom_Label(1, 1) = "M1";
    m.Phases.Mom_Sigma(1, 1) = 0.1f;
    m.Phases.Mom_Value(1, 1) = 3.0f;
    Clear_Normal_Equations(3);
    Console_Capture console;
    Real chi2 = 1.0f;
    Soft_Restraints(chi2);
    const std::string out = console.text();
    EXPECT_NE(out.find("angle of 0 or 180 degrees"), std::string::npos) << out;
    EXPECT_NE(out.find("zero moment"), std::string::npos) << out;
    // The calculated angle is still stored for a skipped restraint; it is the count that tells
    // whether it was applied.
    EXPECT_NEAR(m.Phases.Ang_Calc(1, 1), 180.0f, 1e-3);
    EXPECT_EQ(m.Phases.Ang_Count(1), 0);
    EXPECT_EQ(m.Phases.Mom_Count(1), 0);
    EXPECT_EQ(m.Refined.VX(1), 0.0f);
}

TEST(Restraints, LinearTermOutsideTheRefinedParametersIsRefused)
{
    Job_Model& m = Small_Job(4, 4, 2);
    m.Flags.NLI = 1;
    m.Flags.Lres_Count(1) = 2;
    m.Flags.Lres_Coef(1, 1) = 1.0f;
    // This term is valid on its own, so the zeros expected in VX(1) and RJAC(1, 1) show that one
    // bad term refuses the whole restraint and that nothing is added before the check.
    m.Flags.Lres_Par(1, 1) = 1;
    m.Flags.Lres_Coef(2, 1) = 1.0f;
    m.Flags.Lres_Par(2, 1) = 3;  // NPAR is 2
    m.Flags.Lres_Sigma(1) = 0.1f;
    m.Refined.VALX(1) = 0.5f;
    Clear_Normal_Equations(2);
    Console_Capture console;
    Real chi2 = 1.0f;
    Linear_Restraints(chi2);
    EXPECT_NE(console.text().find("outside 1..NPAR"), std::string::npos);
    EXPECT_EQ(m.Flags.Chi2_Linear, 0.0f);
    EXPECT_EQ(m.Refined.VX(1), 0.0f);
    EXPECT_EQ(m.Refined.RJAC(1, 1), 0.0f);
}
