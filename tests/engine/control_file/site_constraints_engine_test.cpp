// Site constraints on an atom's codewords: positions and betas at every Wyckoff site of every
// setting against cctbx's site symmetry, worked sites, numbering and B to betas.
#include "refinement/engine/control_file/site_constraints.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/job/job_model.h"

using namespace bremtok::engine;
namespace symmetry = halvane::symmetry;

namespace {

// One Wyckoff site as cctbx describes it. The basis vectors span the allowed displacements and the
// allowed betas; they may depend on one another, so they are compared by rank and not one by one.
struct Site {
    std::string letter;
    std::array<float, 3> x{};
    std::vector<std::vector<double>> position_basis;  // columns of cctbx's projector
    // Six components each, in the order 11, 22, 33, 12, 13, 23.
    std::vector<std::vector<double>> beta_basis;
};

struct Group {
    int number = 0;
    std::string hall;
    std::vector<Site> sites;
};

// A line tagged G opens a group, and the lines after it are its sites. A G line must come first,
// since a site is added to the last group read.
std::vector<Group> Read_Sites()
{
    std::vector<Group> groups;
    for (const std::string& line : bremtok_test::Fixture_Lines("site_codes.txt")) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "G") {
            Group g;
            in >> g.number >> g.hall;
            // The symbol is stored with underscores because >> would stop at its first blank.
            for (char& c : g.hall)
                if (c == '_') c = ' ';
            groups.push_back(g);
            continue;
        }
        Site s;
        std::string p, b;
        in >> s.letter >> s.x[0] >> s.x[1] >> s.x[2] >> p;
        // Read row by row but used by columns. For a site x,x,z the rows (0.5 0.5 0), (0.5 0.5 0),
        // (0 0 1) give the column (0.5, 0.5, 0) twice and (0, 0, 1) once: three vectors of rank 2.
        double r[3][3];
        for (auto& row : r)
            for (double& v : row) in >> v;
        // The allowed displacements are the image of the projector: its columns.
        for (int j = 0; j < 3; ++j) s.position_basis.push_back({r[0][j], r[1][j], r[2][j]});
        int n = 0;
        in >> b >> n;
        for (int k = 0; k < n; ++k) {
            std::vector<double> v(6);
            for (double& c : v) in >> c;
            s.beta_basis.push_back(v);
        }
        groups.back().sites.push_back(s);
    }
    return groups;
}

// Rank of the rows by elimination with partial pivoting.
int Rank(std::vector<std::vector<double>> a)
{
    // The matrix is taken by value because the elimination overwrites it. Rows (1, 2, 0) and (2,
    // 4, 0): the pivot is 2, the other row loses half of it and becomes zero, and the rank is 1.
    int rank = 0;
    if (a.empty()) return 0;
    const std::size_t cols = a[0].size();
    for (std::size_t c = 0; c < cols && rank < static_cast<int>(a.size()); ++c) {
        std::size_t best = rank;
        for (std::size_t r = rank; r < a.size(); ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[best][c])) best = r;
        // What rounding leaves of a zero must not count as a pivot. The column is passed over and
        // the current row stays free for the next one.
        if (std::fabs(a[best][c]) < 1e-6) continue;
        std::swap(a[best], a[rank]);
        for (std::size_t r = 0; r < a.size(); ++r) {
            if (r == static_cast<std::size_t>(rank)) continue;
            const double f = a[r][c] / a[rank][c];
            for (std::size_t k = 0; k < cols; ++k) a[r][k] -= f * a[rank][k];
        }
        ++rank;
    }
    return rank;
}

// The freedoms the codewords leave: one vector per parameter number, the multipliers at the
// components that carry it.
template <std::size_t N>
std::vector<std::vector<double>> Freedoms(const std::array<float, N>& codes)
{
    std::map<int, std::vector<double>> by_number;
    for (std::size_t k = 0; k < N; ++k) {
        // A codeword holds ten times the parameter number plus the multiplier, with the sign
        // applied to the whole. The codes 11, 12, 31 give (1, 2, 0) for number 1 and (0, 0, 1) for
        // number 3.
        const Codeword_Parts d = Decode_Codeword(codes[k]);
        // A component without a number is not refined and adds no freedom.
        if (d.number == 0) continue;
        auto& v = by_number[d.number];
        // Fills with zeros the first time a number is met. Later calls change nothing, so
        // multipliers already stored stay.
        v.resize(N, 0.0);
        v[k] = d.multiplier;
    }
    // The numbers themselves are dropped, so the comparison depends on which components share a
    // parameter and not on how it is numbered.
    std::vector<std::vector<double>> rows;
    for (auto& [n, v] : by_number) rows.push_back(v);
    return rows;
}

// The same space: equal ranks, and together no larger.
bool Same_Space(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    std::vector<std::vector<double>> both = a;
    both.insert(both.end(), b.begin(), b.end());
    // {(1,1,0)} and {(2,2,0)} have rank 1 apart and together, so they match. {(1,1,0)} and
    // {(1,0,0)} have rank 2 together and do not. Two empty sets match as well, which is the case
    // of a fully fixed position.
    const int ra = Rank(a), rb = Rank(b);
    return ra == rb && Rank(both) == ra;
}

symmetry::Space_Group_Type Group_Of(const std::string& hall)
{
    symmetry::Space_Group_Type g;
    symmetry::Set_SpaceGroup(hall, g, std::nullopt, std::nullopt, "HAL");
    // The ASSERT macros need a function returning void, so a bad symbol is recorded here and the
    // group is returned all the same.
    EXPECT_FALSE(symmetry::Symmetry_Error) << hall;
    return g;
}

std::string Codes_Text(const float* c, int n)
{
    std::string s;
    for (int k = 0; k < n; ++k) s += " " + std::to_string(c[k]);
    return s;
}

// The displacements allowed at R x + t are R times those at x; beta goes to R beta R^T.
std::vector<std::vector<double>> Rotated_Positions(const std::vector<std::vector<double>>& basis,
                                                   const halvane::math3d::Mat3_I& r)
{
    std::vector<std::vector<double>> out;
    for (const auto& v : basis) {
        std::vector<double> w(3, 0.0);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) w[i] += r[i][k] * v[k];
        out.push_back(w);
    }
    return out;
}

std::vector<std::vector<double>> Rotated_Betas(const std::vector<std::vector<double>>& basis,
                                               const halvane::math3d::Mat3_I& r)
{
    // Component k of a beta vector is the tensor element (I[k], J[k]). Off-diagonal elements are
    // held once and not doubled.
    static const int I[6] = {0, 1, 2, 0, 0, 1}, J[6] = {0, 1, 2, 1, 2, 2};
    std::vector<std::vector<double>> out;
    for (const auto& v : basis) {
        double t[3][3];
        // Writes both halves of the symmetric tensor, since the product below runs over all nine
        // elements.
        for (int k = 0; k < 6; ++k) t[I[k]][J[k]] = t[J[k]][I[k]] = v[k];
        std::vector<double> w(6, 0.0);
        for (int k = 0; k < 6; ++k)
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) w[k] += r[I[k]][a] * t[a][b] * r[J[k]][b];
        out.push_back(w);
    }
    return out;
}

}  // namespace

// Every Wyckoff site of every setting, at every point of its orbit (where lattice translations
// complete the stabilizer's operators differently).
TEST(SiteConstraints, EveryImageOfEveryWyckoffSiteAgainstCctbx)
{
    int sites = 0, position_misses = 0, beta_misses = 0;
    for (const Group& g : Read_Sites()) {
        const symmetry::Space_Group_Type spg = Group_Of(g.hall);
        for (const Site& s : g.sites) {
            // Sized by the number of operators, which an orbit cannot exceed; n tells how many
            // points are filled.
            std::vector<halvane::math3d::Vec3_SP> orbit(spg.Ops.size());
            std::vector<int> op(spg.Ops.size());
            int n = 0;
            symmetry::Get_Point_Orbit(s.x, spg, n, orbit, op);
            for (int q = 0; q < n; ++q) {
                ++sites;
                // Entries of op count from 1, hence the - 1. The first point is the site itself
                // and takes the first operator. The rotation carries the cctbx basis from the
                // listed site to this image.
                const auto& r = spg.Ops[static_cast<std::size_t>(q == 0 ? 0 : op[q] - 1)].Rot;
                Integer max_code = 0;
                // 1.0 is a multiplier without a number, which asks for the coordinate to be
                // refined and numbered.
                std::array<Real, 3> xyz = {1.0f, 1.0f, 1.0f};
                Get_atompos_ctr(max_code, spg, orbit[q], xyz, nullptr);
                if (!Same_Space(Freedoms(xyz), Rotated_Positions(s.position_basis, r))) {
                    ++position_misses;
                    ADD_FAILURE() << "image position " << g.number << " " << s.letter << " (" << orbit[q][0] << ","
                                  << orbit[q][1] << "," << orbit[q][2] << ") codes" << Codes_Text(xyz.data(), 3);
                }
                // The position call has raised the count, so the betas start again from zero.
                max_code = 0;
                // Six different values, so that a tie the site demands shows only if the call
                // itself makes the values agree.
                std::array<Real, 6> betas = {0.011f, 0.017f, 0.023f, 0.003f, -0.002f, 0.005f};
                std::array<Real, 6> codes = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
                get_atombet_ctr(spg, betas, orbit[q], max_code, codes);
                // The freedoms agree, and the values made to agree are a tensor the site allows.
                const auto allowed = Rotated_Betas(s.beta_basis, r);
                // Adding the betas must not raise the rank, or they lie outside the allowed space.
                // Where that is spanned by (1,1,1,0,0,0), the values 0.011 three times and then
                // zeros keep rank 1; left as 0.011, 0.017, 0.023 they would make it 2.
                auto with_values = allowed;
                with_values.push_back(std::vector<double>(betas.begin(), betas.end()));
                if (!Same_Space(Freedoms(codes), allowed) || Rank(with_values) != Rank(allowed)) {
                    ++beta_misses;
                    ADD_FAILURE() << "image betas " << g.number << " " << s.letter << " codes"
                                  << Codes_Text(codes.data(), 6);
                }
            }
        }
    }
    // The failures above do not stop the loops, so these totals cover the whole table.
    EXPECT_EQ(position_misses, 0) << " of " << sites;
    EXPECT_EQ(beta_misses, 0) << " of " << sites;
}

namespace {

// Codewords and highest parameter number before and after one call.
struct Position_Case {
    const char* group;
    std::array<float, 3> x;
    std::array<Real, 3> codes_in;
    Integer max_in;
    std::array<Real, 3> codes_out;
    Integer max_out;
    const char* what;
};

}  // namespace

TEST(SiteConstraints, WorkedPositions)
{
    // In the first case -1.0 has no number: it takes the next after 5 and keeps its sign, giving
    // -61, while 0.0 stays fixed. Numbers are handed out before ties are made. In the P 6/m m m
    // case y takes 2 and then follows x as 12, so z is 31 and the count stays 3. In the last case
    // y and z start at 0 and still take x's codeword.
    const Position_Case cases[] = {
        {"P 21/c", {0.13f, 0.29f, 0.41f}, {21.0f, 0.0f, -1.0f}, 5, {21.0f, 0.0f, -61.0f}, 6,
         "general position: kept, the unnumbered one numbered"},
        {"P -1", {0.5f, 0.0f, 0.5f}, {11.0f, 21.0f, 31.0f}, 3, {0.0f, 0.0f, 0.0f}, 3, "inversion centre"},
        {"I -4", {0.0f, 0.0f, 0.5f}, {11.0f, 21.0f, 31.0f}, 3, {0.0f, 0.0f, 0.0f}, 3, "on the -4 inversion point"},
        {"P 4 m m", {0.21f, 0.21f, 0.37f}, {-20.5f, 1.0f, 31.0f}, 3, {-20.5f, -20.5f, 31.0f}, 4,
         "x,x,z: y takes x's codeword"},
        {"P 6/m m m", {0.1457f, 0.2913f, 0.4071f}, {1.0f, 1.0f, 1.0f}, 0, {11.0f, 12.0f, 31.0f}, 3,
         "x,2x,z: y twice x"},
        {"P -6 m 2", {0.1556f, 0.0778f, 0.5f}, {1.0f, 1.0f, 1.0f}, 0, {11.0f, 10.5f, 0.0f}, 3,
         "2x,x,1/2: y half of x, also after the mirror z = 1/2"},
        {"P 42/m n m", {0.9222f, 0.0778f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0, {11.0f, -11.0f, 0.0f}, 3,
         "x,-x,0 far from the origin: the two-fold axis ties y before the mirror frees it"},
        {"F m -3 m", {0.4071f, 0.2135f, 0.2135f}, {1.0f, 1.0f, 1.0f}, 0, {11.0f, 21.0f, 21.0f}, 3,
         "x,y,y: z follows y while x is free"},
        {"P m -3 m", {0.2345f, 0.2345f, 0.2345f}, {1.0f, 0.0f, 0.0f}, 0, {11.0f, 11.0f, 11.0f}, 1, "x,x,x"},
    };
    for (const Position_Case& k : cases) {
        symmetry::Space_Group_Type g;
        symmetry::Set_SpaceGroup(k.group, g);
        ASSERT_FALSE(symmetry::Symmetry_Error) << k.group;
        Integer max_code = k.max_in;
        // A copy, because the call rewrites the codewords in place and the table is const.
        std::array<Real, 3> codes = k.codes_in;
        Get_atompos_ctr(max_code, g, k.x, codes, nullptr);
        // Exact comparison works because whole numbers and halves such as 10.5 have exact float
        // values.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(codes[c], k.codes_out[c]) << k.what << " coordinate " << c + 1;
        EXPECT_EQ(max_code, k.max_out) << k.what;
    }
}

TEST(SiteConstraints, WorkedBetas)
{
    symmetry::Space_Group_Type fm3m, p6;
    symmetry::Set_SpaceGroup("F m -3 m", fm3m);
    symmetry::Set_SpaceGroup("P 6/m m m", p6);
    // The origin carries the full point symmetry in both groups, m-3m and 6/mmm.
    const std::array<float, 3> origin = {0.0f, 0.0f, 0.0f};
    {
        // m-3m: one shared parameter for the diagonal, no off-diagonal terms.
        std::array<Real, 6> b = {0.01f, 0.02f, 0.03f, 0.004f, 0.005f, 0.006f}, c = {1, 1, 1, 1, 1, 1};
        Integer max_code = 0;
        get_atombet_ctr(fm3m, b, origin, max_code, c);
        const std::array<Real, 6> codes = {11.0f, 11.0f, 11.0f, 0.0f, 0.0f, 0.0f};
        const std::array<Real, 6> values = {0.01f, 0.01f, 0.01f, 0.0f, 0.0f, 0.0f};
        EXPECT_EQ(c, codes);
        EXPECT_EQ(b, values);
        // All six betas were numbered before the ties were made, so the count is 6 although only
        // parameter 1 is left in use.
        EXPECT_EQ(max_code, 6);
    }
    {
        // Codewords all 0: nothing changes, whatever the site.
        std::array<Real, 6> b = {0.01f, 0.02f, 0.03f, 0.004f, 0.005f, 0.006f}, c{};
        const std::array<Real, 6> before = b;
        Integer max_code = 4;
        get_atombet_ctr(fm3m, b, origin, max_code, c);
        EXPECT_EQ(b, before);
        EXPECT_EQ(c, (std::array<Real, 6>{}));
        EXPECT_EQ(max_code, 4);
    }
    {
        // A beta whose own multiplier is 0 stays fixed though its label ties it to beta11.
        std::array<Real, 6> b = {0.01f, 0.02f, 0.03f, 0.0f, 0.0f, 0.0f}, c = {21.0f, 0.0f, 31.0f, 0.0f, 0.0f, 0.0f};
        Integer max_code = 3;
        get_atombet_ctr(fm3m, b, origin, max_code, c);
        // beta33 gives up its own parameter 3 for the 21 of beta11. beta22 keeps 0, unlike the
        // coordinates in the x,x,x case above.
        EXPECT_EQ(c, (std::array<Real, 6>{21.0f, 0.0f, 21.0f, 0.0f, 0.0f, 0.0f}));
    }
    {
        // 6/mmm: beta22 = beta11, beta12 = beta11/2, beta13 = beta23 = 0.
        std::array<Real, 6> b = {0.01f, 0.02f, 0.03f, 0.004f, 0.005f, 0.006f}, c = {1, 1, 1, 1, 1, 1};
        Integer max_code = 0;
        get_atombet_ctr(p6, b, origin, max_code, c);
        // 10.5 is parameter 1 with multiplier 0.5, matching the value 0.01 / 2 = 0.005 below.
        // beta33 is tied to nothing and keeps its number 3.
        EXPECT_EQ(c, (std::array<Real, 6>{11.0f, 11.0f, 31.0f, 10.5f, 0.0f, 0.0f}));
        EXPECT_EQ(b, (std::array<Real, 6>{0.01f, 0.01f, 0.03f, 0.005f, 0.0f, 0.0f}));
    }
}

TEST(SiteConstraints, BisoToBetas)
{
    // beta_ij = B/4 a*_i . a*_j: cubic a = 4 gives B/64 on the diagonal; hexagonal a = 3, c = 5
    // gives a*^2 = 4/(3 a^2) and a* . b* = a*^2 / 2.
    Job_Model& m = New_Job_Model();
    // Phases 1 and 2 get the cubic and the hexagonal cell; the first argument of Biso_To_Betas
    // picks between them.
    halvane::cells::Set_Crystal_Cell({4.0f, 4.0f, 4.0f}, {90.0f, 90.0f, 90.0f}, m.Phases.Phase_Cell(1), "A");
    halvane::cells::Set_Crystal_Cell({3.0f, 3.0f, 5.0f}, {90.0f, 90.0f, 120.0f}, m.Phases.Phase_Cell(2), "A");
    std::array<Real, 6> b{}, c{};
    Biso_To_Betas(1, 1.6f, 41.0f, b, c);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(b[k], 1.6 / 64.0, 1e-7);
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(b[k], 0.0, 1e-7);
    // The codeword of B passes to beta11. The others get 1.0, a multiplier without a number, the
    // form that get_atombet_ctr numbers and ties.
    EXPECT_EQ(c, (std::array<Real, 6>{41.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}));
    // The arrays still hold the cubic results, so this also checks that old values and codewords
    // are replaced.
    Biso_To_Betas(2, 2.0f, 0.0f, b, c);
    const double astar2 = 4.0 / (3.0 * 9.0);
    // B/4 = 0.5 and a*^2 = 4/27, so beta11 is about 0.0741 and beta12, at half of that, about
    // 0.0370. beta33 is 0.5 / 25 = 0.02 from c = 5.
    EXPECT_NEAR(b[0], 0.5 * astar2, 1e-6);
    EXPECT_NEAR(b[1], 0.5 * astar2, 1e-6);
    EXPECT_NEAR(b[2], 0.5 / 25.0, 1e-6);
    EXPECT_NEAR(b[3], 0.5 * astar2 / 2.0, 1e-6);
    EXPECT_NEAR(b[4], 0.0, 1e-6);
    EXPECT_NEAR(b[5], 0.0, 1e-6);
    // A fixed B, codeword 0, leaves the six betas fixed too, with no multiplier of 1.0 that could
    // later be numbered.
    EXPECT_EQ(c, (std::array<Real, 6>{}));
}
