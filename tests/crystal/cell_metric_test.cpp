// The metric a space group keeps: a cell whose lengths or angles its rotations do not keep is
// refused with the group and the values, one rounded in its last digits is not. The amount off
// is against the group's cell of the given one (5 and 6 tied: both sqrt(30.5) = 5.5227).
#include "halvane/crystal/cell_metric.h"

#include <gtest/gtest.h>

#include <string>

#include "halvane/symmetry/set_spacegroup.h"

using namespace halvane;

namespace {

symmetry::Space_Group_Type Group(const std::string& symbol)
{
    symmetry::Space_Group_Type spg;
    symmetry::Set_SpaceGroup(symbol, spg);
    EXPECT_GT(spg.Multiplicity, 0) << symbol;
    return spg;
}

}  // namespace

TEST(CellMetric, CellsThatBreakTheirGroupAndCellsRoundedInTheFile)
{
    const struct {
        const char* symbol;
        math3d::Vec3_SP lengths, angles;
        const char* refusal;  // "" when the cell is one of the group's
    } cases[] = {
        {"P 4/m m m", {5, 6, 4}, {90, 90, 90}, " => The cell 5.0000 6.0000 4.0000 90.000 90.000 90.000 breaks the metric of P 4/m m m (a off by 0.5227 A)"},
        {"P 4/m m m", {5, 5, 4}, {90, 90, 90}, ""},
        {"P 4/m m m", {5.431f, 5.4312f, 4}, {90, 90, 90}, ""},
        {"P 4/m m m", {5, 5, 4}, {90, 90, 91}, " => The cell 5.0000 5.0000 4.0000 90.000 90.000 91.000 breaks the metric of P 4/m m m (gamma off by 1.000 degrees)"},
        {"P 6/m", {5, 5, 7}, {90, 90, 90}, " => The cell 5.0000 5.0000 7.0000 90.000 90.000 90.000 breaks the metric of P 6/m (gamma off by 30.000 degrees)"},
        {"P 6/m", {5, 5, 7}, {90, 90, 120}, ""},
        {"P 6/m", {5, 5, 7}, {90, 90, 119.99f}, ""},
        {"F m -3 m", {5, 6, 7}, {90, 90, 90}, " => The cell 5.0000 6.0000 7.0000 90.000 90.000 90.000 breaks the metric of F m -3 m (a off by 1.0553 A)"},
        {"F m -3 m", {5.4307f, 5.4307f, 5.4307f}, {90, 90, 90}, ""},
        // Rhombohedral axes: a = b = c, alpha = beta = gamma away from 90.
        {"R -3 m:R", {5.1f, 5.1f, 5.1f}, {70, 70, 70}, ""},
        {"R -3 m:R", {5.1f, 5.1f, 5.1f}, {70, 70, 72}, " => The cell 5.1000 5.1000 5.1000 70.000 70.000 72.000 breaks the metric of R -3 m:r (gamma off by 1.331 degrees)"},
        // Monoclinic, unique axis b: alpha and gamma are 90, beta is free.
        {"P 1 21/c 1", {5, 6, 7}, {90, 95, 90}, ""},
        {"P 1 21/c 1", {5, 6, 7}, {93, 95, 90}, " => The cell 5.0000 6.0000 7.0000 93.000 95.000 90.000 breaks the metric of P 1 21/c 1 (alpha off by 3.000 degrees)"},
        {"P -1", {5, 6, 7}, {80, 95, 100}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.lengths[1]) + " " + std::to_string(c.angles[2]));
        const symmetry::Space_Group_Type spg = Group(c.symbol);
        EXPECT_EQ(cells::Cell_Metric_Breach(c.lengths, c.angles, spg), c.refusal);
    }
}

// The cell the group makes of a given one keeps its lengths where the group ties none and makes
// the tied ones equal.
TEST(CellMetric, TheGroupsCellOfAGivenOne)
{
    math3d::Vec3_SP l{}, a{};
    cells::Group_Metric_Cell({5, 6, 4}, {90, 90, 90}, Group("P 4/m m m"), l, a);
    EXPECT_NEAR(l[0], l[1], 1e-5);
    EXPECT_NEAR(l[0], std::sqrt((25.0 + 36.0) / 2.0), 1e-5);
    EXPECT_NEAR(l[2], 4.0, 1e-6);
    for (float x : a) EXPECT_NEAR(x, 90.0, 1e-4);
    // No group built: the cell as given, and no refusal.
    symmetry::Space_Group_Type none;
    EXPECT_EQ(cells::Cell_Metric_Breach({5, 6, 4}, {90, 90, 90}, none), "");
}
