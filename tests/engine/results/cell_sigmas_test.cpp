// The direct cell and its standard deviations from the refined reciprocal metric, against a
// numerical Jacobian times the covariance made independently (triclinic, monoclinic, hexagonal).
#include "refinement/engine/results/cell_sigmas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "engine/cycle_job.h"

using namespace bremtok::engine;
using bremtok_test::Small_Job;

// A fixture line holds a name, six metric terms, their parameter numbers and multipliers, the
// number of parameters, the covariance, and then the expected cell and deviations. The reads below
// must keep this order.
TEST(CellSigmas, DeviationsMatchTheJacobianTimesTheCovariance)
{
    const std::vector<std::string> lines = bremtok_test::Fixture_Lines("cell_sigmas.txt", 4);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string name;
        in >> name;
        double q[6], mult[6];
        int number[6], npar;
        for (double& v : q) in >> v;
        for (int& v : number) in >> v;
        for (double& v : mult) in >> v;
        in >> npar;
        Job_Model& m = Small_Job(4, 4, npar);
        // The covariance is given in full, row by row, not as one triangle.
        for (int i = 1; i <= npar; ++i)
            for (int j = 1; j <= npar; ++j) {
                double c;
                in >> c;
                m.Refined.RJAC(i, j) = float(c);
            }
        double cell[6], sigma[6];
        for (double& v : cell) in >> v;
        for (double& v : sigma) in >> v;
        // A failed read makes the later ones fail too, so this single check covers the whole line.
        ASSERT_FALSE(in.fail()) << name;
        for (int i = 0; i < 6; ++i) {
            // Slots 6 to 11 hold the reciprocal metric, not lengths and angles.
            m.Phase_Params.Phase_Par(1, 6 + i, 1) = float(q[i]);
            m.Phase_Params.Phase_Par_Number(1, 6 + i, 1) = number[i];
            m.Phase_Params.Phase_Par_Code(1, 6 + i, 1) = float(mult[i]);
        }
        const Cell_With_Deviations got = Cell_With_Sigmas(1, 1);
        ASSERT_TRUE(got.Valid) << name;
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(got.Cell[std::size_t(i)], cell[i], 2e-5 * cell[i]) << name << " cell " << i;
            // The fixed term keeps the tolerance above zero where the expected deviation is 0.
            EXPECT_NEAR(got.Sigma[std::size_t(i)], sigma[i], 2e-3 * sigma[i] + 1e-7) << name << " sigma " << i;
        }
    }
}

// The parameter numbers stay 0, so the variance below must not leak into the cell.
TEST(CellSigmas, FixedCellHasNoDeviations)
{
    Job_Model& m = Small_Job(4, 4, 1);
    // The last three terms are small beside the first three, so the metric describes a real
    // triclinic cell.
    const float q[6] = {0.04f, 0.03f, 0.02f, 0.001f, -0.002f, 0.003f};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Phase_Par(1, 6 + i, 1) = q[i];
    m.Refined.RJAC(1, 1) = 1.0f;  // a parameter that is not the cell's
    const Cell_With_Deviations got = Cell_With_Sigmas(1, 1);
    ASSERT_TRUE(got.Valid);
    for (float s : got.Sigma) EXPECT_EQ(s, 0.0f);
}
