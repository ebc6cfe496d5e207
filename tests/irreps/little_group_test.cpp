// The little group of k and its irreducible representations against outside references
// (spglib's operators with numpy's rule for G_k, cctbx's star: fixtures/little_groups.txt from
// scripts/make_irreps_fixtures.py) and against group theory (dimensions, orthogonality of
// characters, unitarity, the multiplication rule with the phases of the lattice parts).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "halvane/crystal/propagation_vectors.h"
#include "irreps/irreps_symbolic.h"
#include "irreps/little_group.h"
#include "irreps/modegen_state.h"

namespace {

using namespace bremtok::irreps;
using Cd = std::complex<double>;
using Cm = std::vector<std::vector<Cd>>;

// Fills the shared Modegen() state for one group and k; the tests then read gk_irreps from there,
// so each call replaces the result of the one before. k is stored in the state as well as passed
// on. A stop of the program becomes a test failure that does not end the caller.
void Build(const std::string& symbol, Vec3_SP k)
{
    Reset_Modegen();
    Modegen().k = k;
    try {
        Build_Little_Group_Irreps(Listing_Unit, k, " X   ", symbol, false);
    } catch (const halvane::program::Program_Stop&) {
        ADD_FAILURE() << "the construction stopped";
    }
}

// Matrix of representation j at operator n as complex numbers. The record holds modulus and phase,
// the phase in turns: modulus 1 with phase 0.25 gives i. Its rows and columns count from 1, those
// of the result from 0.
Cm Matrix(const Gk_Irreps_Type& gk, int j, int n)
{
    const int d = gk.irrep_dim[j];
    Cm m(d, std::vector<Cd>(d));
    for (int r = 0; r < d; ++r)
        for (int c = 0; c < d; ++c)
            m[r][c] = std::polar(static_cast<double>(gk.mat_mod[j][n][r + 1][c + 1]), 2.0 * M_PI * gk.mat_phase[j][n][r + 1][c + 1]);
    return m;
}

// Product of two square matrices of equal size; the sums build on elements that start at zero.
Cm Times(const Cm& a, const Cm& b)
{
    const std::size_t d = a.size();
    Cm c(d, std::vector<Cd>(d));
    for (std::size_t r = 0; r < d; ++r)
        for (std::size_t s = 0; s < d; ++s)
            for (std::size_t l = 0; l < d; ++l) c[r][s] += a[r][l] * b[l][s];
    return c;
}

// The largest difference of any one element, so the limits used by the checks do not grow with the
// dimension.
double Distance(const Cm& a, const Cm& b)
{
    double e = 0.0;
    for (std::size_t r = 0; r < a.size(); ++r)
        for (std::size_t s = 0; s < a.size(); ++s) e = std::max(e, std::abs(a[r][s] - b[r][s]));
    return e;
}

// Trace of the matrix, summed straight from the diagonal of the record.
Cd Character(const Gk_Irreps_Type& gk, int j, int n)
{
    Cd t = 0.0;
    for (int q = 1; q <= gk.irrep_dim[j]; ++q)
        t += std::polar(static_cast<double>(gk.mat_mod[j][n][q][q]), 2.0 * M_PI * gk.mat_phase[j][n][q][q]);
    return t;
}

// Every check of group theory on the representations held now; returns "" or the first failure.
std::string Check_Representations(const Gk_Irreps_Type& gk, const Vec3_SP& k)
{
    const int n = gk.nops;
    int sum = 0;
    for (int j = 1; j <= gk.nirreps; ++j) sum += gk.irrep_dim[j] * gk.irrep_dim[j];
    // The squared dimensions of a full set add up to the order of the group: two representations
    // of dimension 2 fit order 8. A missing or repeated one breaks the sum.
    if (sum != n) return "sum of squared dimensions " + std::to_string(sum) + " for order " + std::to_string(n);
    for (int a = 1; a <= gk.nirreps; ++a)
        for (int b = 1; b <= gk.nirreps; ++b) {
            Cd s = 0.0;
            for (int g = 1; g <= n; ++g) s += Character(gk, a, g) * std::conj(Character(gk, b, g));
            s /= static_cast<double>(n);
            // The mean product is 1 for a representation with itself and 0 for two inequivalent
            // ones. A sum of two different irreducible parts would give 2 with itself, and an
            // equivalent pair 1 where 0 is due.
            if (std::abs(s - Cd(a == b ? 1.0 : 0.0)) > 1e-3) return "characters of " + std::to_string(a) + ", " + std::to_string(b);
        }
    for (int j = 1; j <= gk.nirreps; ++j)
        for (int g = 1; g <= n; ++g) {
            const Cm m = Matrix(gk, j, g);
            // Conjugate transpose, which must be the inverse: m times mh is compared with the
            // identity.
            Cm mh = m;
            for (std::size_t r = 0; r < m.size(); ++r)
                for (std::size_t c = 0; c < m.size(); ++c) mh[r][c] = std::conj(m[c][r]);
            Cm id(m.size(), std::vector<Cd>(m.size()));
            for (std::size_t r = 0; r < m.size(); ++r) id[r][r] = 1.0;
            if (Distance(Times(m, mh), id) > 1e-3) return "unitarity of " + std::to_string(j) + " at " + std::to_string(g);
        }
    // D(a) D(b) = exp(2 pi i s k.L) D(c), {R_a|t_a}{R_b|t_b} = {R_c|t_c + L}, one sign s.
    for (const int s : {1, -1}) {
        // Starts afresh for each sign, since one sign has to fit all pairs and all
        // representations; the first mismatch ends the loops for that sign.
        bool all = true;
        for (int a = 1; a <= n && all; ++a)
            for (int b = 1; b <= n && all; ++b) {
                // The product operator: rotation R_a R_b and translation t_a + R_a t_b, not
                // reduced into the cell.
                Mat3_I r{};
                std::array<double, 3> t{};
                for (int i = 0; i < 3; ++i) {
                    t[i] = gk.op_trans[a][i];
                    for (int j = 0; j < 3; ++j) {
                        for (int l = 0; l < 3; ++l) r[i][j] += gk.op_rot[a][i][l] * gk.op_rot[b][l][j];
                        t[i] += gk.op_rot[a][i][j] * gk.op_trans[b][j];
                    }
                }
                // Operators count from 1, so 0 means not found. The match goes by rotation alone,
                // because the translation may differ from the stored one by the lattice part
                // handled next.
                int c = 0;
                for (int q = 1; q <= n; ++q)
                    if (gk.op_rot[q] == r) c = q;
                if (c == 0) return "product outside the group";
                // k.L, with L the product's translation less the stored one. A twofold screw along
                // z applied twice gives the identity with L = (0, 0, 1); at k = (0, 0, 0.5) kl is
                // 0.5 and the factor is -1.
                double kl = 0.0;
                for (int i = 0; i < 3; ++i) kl += k[i] * (t[i] - gk.op_trans[c][i]);
                const Cd f = std::polar(1.0, 2.0 * M_PI * s * kl);
                for (int j = 1; j <= gk.nirreps && all; ++j) {
                    Cm dc = Matrix(gk, j, c);
                    for (auto& row : dc)
                        for (auto& v : row) v *= f;
                    if (Distance(Times(Matrix(gk, j, a), Matrix(gk, j, b)), dc) > 2e-3) all = false;
                }
            }
        if (all) return "";
    }
    return "the multiplication rule holds for neither sign";
}

// One line of the reference file: group number, k, order of the little group, number of arms of
// the star, then as many rotations as the order says.
struct Reference_Gk {
    int number = 0;
    Vec3_SP k{};
    int order = 0;
    int star = 0;
    std::vector<Mat3_I> rotations;
};

std::vector<Reference_Gk> Load_References()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/little_groups.txt");
    std::vector<Reference_Gk> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        Reference_Gk r;
        ss >> r.number >> r.k[0] >> r.k[1] >> r.k[2] >> r.order >> r.star;
        // Nine integers per rotation, row by row. A line that ends early leaves zeros in the
        // remaining elements, which then show in the comparison of the rotations.
        for (int q = 0; q < r.order; ++q) {
            Mat3_I m{};
            for (auto& row : m)
                for (auto& v : row) ss >> v;
            r.rotations.push_back(m);
        }
        out.push_back(r);
    }
    return out;
}

TEST(LittleGroupIrreps, LittleGroupsAndIrrepsOfEverySpaceGroup)
{
    const auto refs = Load_References();
    // 230 space groups with nine vectors each. A file that cannot be opened gives an empty list,
    // and without this check the loop would pass having tested nothing.
    ASSERT_EQ(refs.size(), 230u * 9u);
    for (const auto& ref : refs) {
        SCOPED_TRACE("group " + std::to_string(ref.number) + " k " + std::to_string(ref.k[0]) + " " +
                     std::to_string(ref.k[1]) + " " + std::to_string(ref.k[2]));
        Build(std::to_string(ref.number), ref.k);
        const Modegen_State& st = Modegen();
        const Gk_Irreps_Type& gk = st.gk_irreps;
        ASSERT_EQ(gk.nops, ref.order);
        // Element 0 of the record is unused, hence the + 1. Both lists are sorted because the two
        // sources need not list the operators in the same order.
        std::vector<Mat3_I> ours(gk.op_rot.begin() + 1, gk.op_rot.begin() + 1 + gk.nops);
        std::vector<Mat3_I> theirs = ref.rotations;
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        EXPECT_EQ(ours, theirs);
        // The number of arms is the order of the whole group over that of the little group: 48 /
        // 16 = 3 for P m -3 m at k = (0, 0.5, 0). The propagation-vector code below must reach the
        // same count on its own.
        EXPECT_EQ(st.coset_order / gk.nops, ref.star);
        halvane::kvectors::Propagation_Vector_Group_Type pv;
        halvane::kvectors::Set_Group_Of_K(ref.k, st.run_space_group, pv);
        EXPECT_EQ(pv.Num_Arms, ref.star);
        EXPECT_EQ(Check_Representations(gk, ref.k), "");
        // This call changes the shared record. gk is a reference to it, so the second check sees
        // the changed translations and matrices.
        Write_Irreps_Symbolic();
        EXPECT_EQ(Check_Representations(gk, ref.k), "") << "after the reduction into the cell";
        ASSERT_FALSE(HasFailure());
    }
}

TEST(LittleGroupIrreps, SmallKCatchesPhaseFaults)
{
    // Groups given by number, with screw axes along z, the direction of k. At k = 0.5 a whole
    // lattice step gives the factor -1 for either sign, so a wrong sign would not show; at 0.01
    // the two factors for one step differ by about 0.126, well above the limit of 2e-3.
    for (const char* symbol : {"19", "136", "194"}) {
        SCOPED_TRACE(symbol);
        const Vec3_SP k{0.0f, 0.0f, 0.01f};
        Build(symbol, k);
        EXPECT_EQ(Check_Representations(Modegen().gk_irreps, k), "");
        Write_Irreps_Symbolic();
        EXPECT_EQ(Check_Representations(Modegen().gk_irreps, k), "");
    }
}

std::vector<int> Dimensions()
{
    const auto& gk = Modegen().gk_irreps;
    // Skips the unused element 0. The result is sorted, so the expected lists must be written in
    // ascending order.
    std::vector<int> d(gk.irrep_dim.begin() + 1, gk.irrep_dim.begin() + 1 + gk.nirreps);
    std::sort(d.begin(), d.end());
    return d;
}

TEST(LittleGroupIrreps, KnownSetsOfDimensions)
{
    struct Case {
        const char* group;
        Vec3_SP k;
        std::vector<int> dims;
    };
    // The squares again add up to the order of the little group: the second case gives 4 x 1 + 2 x
    // 4 + 4 x 9 = 48, the third 8 x 1 + 2 x 4 = 16. The last is a general k in P 1, where the
    // identity alone leaves one representation.
    const Case cases[] = {
        {"P n m a", {0.5f, 0.0f, 0.0f}, {2, 2}},
        {"P m -3 m", {0.5f, 0.5f, 0.5f}, {1, 1, 1, 1, 2, 2, 3, 3, 3, 3}},
        {"P m -3 m", {0.0f, 0.5f, 0.0f}, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2}},
        {"F d -3 m", {0.0f, 0.0f, 0.0f}, {1, 1, 1, 1, 2, 2, 3, 3, 3, 3}},
        {"P 1", {0.123f, 0.234f, 0.345f}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        Build(c.group, c.k);
        EXPECT_EQ(Dimensions(), c.dims);
    }
}

}  // namespace
