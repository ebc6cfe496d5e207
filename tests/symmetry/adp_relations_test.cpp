// Symmetry relations of beta: the single operations of the table of cases, and every point group
// of the settings against the free-parameter counts of cctbx, with invariance of the tensor the
// relations build.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "common/fixture_lines.h"
#include "halvane/symmetry/adp_relations.h"
#include "halvane/symmetry/operator_text.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

// Holds the symmetry relations of a six-component tensor and checks them in two ways. The number
// of free components is compared with a stated count, and a tensor built from the relations with
// random values must stay unchanged under the rotations. The count alone would not notice a wrong
// tie, and invariance alone would not notice a component fixed without need. Each derivation is
// followed by a look at the shared flag Symmetry_Error.
struct Relations {
    // Codes are 1-based and run in the order 11, 22, 33, 12, 13, 23. For "y,x,-z" the last code is
    // 5 with multiplier -1, so component 23 is minus component 13. A component forced to zero
    // keeps its own number and gets multiplier 0.
    std::array<int, 6> codes{};
    std::array<float, 6> mult{};
};

Relations Of(std::string_view xyz)
{
    Relations r;
    Get_Beta_Symmetry_Codes_Xyz(xyz, r.codes, r.mult);
    return r;
}

// A tensor obeying the relations, with random free components.
std::array<double, 6> Build(const Relations& r, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0.5, 2.0);
    std::array<double, 6> b{};
    // Free components are filled first because the second pass reads them through their codes. A
    // component fixed at zero also passes here, and its multiplier 0 removes the random value.
    for (int k = 0; k < 6; ++k)
        if (r.codes[k] == k + 1) b[k] = r.mult[k] * u(rng);
    for (int k = 0; k < 6; ++k)
        if (r.codes[k] != k + 1) b[k] = r.mult[k] * b[r.codes[k] - 1];
    return b;
}

bool Invariant(const std::array<double, 6>& b, const math3d::Mat3_I& r)
{
    // The six values are spread into the full symmetric matrix, and the loops form R m R^T element
    // by element. The tensor is invariant when this gives m back.
    const double m[3][3] = {{b[0], b[3], b[4]}, {b[3], b[1], b[5]}, {b[4], b[5], b[2]}};
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) {
            double s = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) s += r[p][i] * r[q][j] * m[i][j];
            if (std::abs(s - m[p][q]) > 1e-9) return false;
        }
    return true;
}

int Free(const Relations& r)
{
    int n = 0;
    // A component counts as free only if it names itself with multiplier 1. For "-y,x-y,z" that
    // leaves 11 and 33: component 12 is tied to 11 by 0.5, and 13 and 23 are zero.
    for (int k = 0; k < 6; ++k) n += (r.codes[k] == k + 1 && r.mult[k] == 1.0f) ? 1 : 0;
    return n;
}

math3d::Mat3_I Read9(std::istringstream& in)
{
    math3d::Mat3_I r{};
    // Reading stops after nine integers, so the caller can take the free count of an S line from
    // the same stream.
    for (auto& row : r)
        for (auto& e : row) in >> e;
    return r;
}

}  // namespace

TEST(AdpRelations, SingleOperations)
{
    struct Case {
        const char* op;
        std::array<int, 6> codes;
        std::array<float, 6> mult;
    };
    const Case cases[] = {
        {"x,y,z", {1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}},
        {"-x,-y,-z", {1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}},
        {"-x,-y,z", {1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 0, 0}},
        {"x,y,-z", {1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 0, 0}},
        {"y,x,-z", {1, 1, 3, 4, 5, 5}, {1, 1, 1, 1, 1, -1}},
        // Every tied component names a free one: beta23 = beta12 directly.
        {"z,x,y", {1, 1, 1, 4, 4, 4}, {1, 1, 1, 1, 1, 1}},
        // The 4-fold and the hexagonal 3-fold: beta12, beta13 and beta23 follow from the system of
        // all six equations, not from one row at a time.
        {"-y,x,z", {1, 1, 3, 4, 5, 6}, {1, 1, 1, 0, 0, 0}},
        {"-y,x-y,z", {1, 1, 3, 1, 5, 6}, {1, 1, 1, 0.5f, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto r = Of(c.op);
        EXPECT_FALSE(Symmetry_Error) << c.op;
        EXPECT_EQ(r.codes, c.codes) << c.op;
        EXPECT_EQ(r.mult, c.mult) << c.op;
    }
    // A text with two components instead of three must raise the flag; the relations returned are
    // not looked at.
    Of("x,y");
    EXPECT_TRUE(Symmetry_Error);
}

TEST(AdpRelations, PointGroupsOfAllSettingsAgainstReference)
{
    const auto lines = bremtok_test::Fixture_Lines("adp_point_groups.txt");
    // The fixed seed gives the same tensors on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::size_t groups = 0, singles = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::string tag;
        in >> tag;
        if (tag == "G") {
            std::string hall;
            int n = 0, free = 0;
            in >> hall >> n >> free;
            std::vector<math3d::Mat3_I> rots;
            for (int k = 0; k < n; ++k) {
                // The bound is tested before the next line is indexed, and a G line that promises
                // more R lines than follow ends the test.
                ASSERT_TRUE(i + 1 < lines.size() && lines[i + 1][0] == 'R')
                    << "adp_point_groups.txt: " << n << " rotations of " << hall << " stated";
                // Advancing the outer index consumes the R line, so the outer loop goes on with
                // the line after the group's last rotation.
                std::istringstream rin(lines[++i]);
                rin >> tag;
                rots.push_back(Read9(rin));
            }
            Relations r;
            Get_Beta_Symmetry_Codes_Group(rots, r.codes, r.mult);
            ASSERT_FALSE(Symmetry_Error) << hall;
            EXPECT_EQ(Free(r), free) << hall;
            const auto b = Build(r, rng);
            // One tensor must survive each rotation of the group, as the relations have to hold
            // for all of them together.
            for (const auto& rot : rots) EXPECT_TRUE(Invariant(b, rot)) << hall;
            ++groups;
        } else if (tag == "S") {
            const auto rot = Read9(in);
            int free = 0;
            in >> free;
            Relations r;
            Get_Beta_Symmetry_Codes(rot, r.codes, r.mult);
            ASSERT_FALSE(Symmetry_Error) << lines[i];
            EXPECT_EQ(Free(r), free) << lines[i];
            EXPECT_TRUE(Invariant(Build(r, rng), rot)) << lines[i];
            ++singles;
        } else {
            ADD_FAILURE() << "adp_point_groups.txt: unexpected line " << lines[i];
        }
    }
    EXPECT_GT(groups, 40u);
    EXPECT_GT(singles, 60u);
    // The exact totals make a shortened fixture fail, where the loop alone would pass with fewer
    // cases.
    EXPECT_EQ(groups, 50u) << "adp_point_groups.txt";
    EXPECT_EQ(singles, 64u) << "adp_point_groups.txt";
}
