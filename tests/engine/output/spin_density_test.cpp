// The spin-density map: the grid sizes, the map of one atom in P 1 21/c 1 against numpy's
// inverse FFT of the same reflections (cctbx), its symmetry, its peak, its mean and F(000).
#include "refinement/engine/output/spin_density.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_phases.h"
#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "common/work_dir.h"
#include "refinement/engine/structure_factors/orbital_structure_factors.h"

namespace {

using namespace bremtok::engine;

// In atom the first five numbers go to the atom's ordinary parameters and the sixth is W0. An
// operator in ops is a 3 x 3 rotation row by row, then its three translations; values pairs a grid
// point with its density.
struct Map_Fixture {
    std::array<float, 6> cell{};
    std::array<float, 6> atom{};
    std::array<float, 7> j0{};
    std::array<int, 3> n{};
    std::vector<std::array<float, 12>> ops;
    std::vector<std::pair<std::array<int, 3>, double>> values;
    std::array<int, 3> peak{};
};

Map_Fixture Read_Map_Fixture()
{
    Map_Fixture f;
    for (const std::string& line : bremtok_test::Fixture_Lines("spin_density.txt")) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        // Each line acts on the one field its key names, and a line with another key changes
        // nothing.
        if (key == "CELL") for (float& v : f.cell) in >> v;
        if (key == "ATOM") for (float& v : f.atom) in >> v;
        if (key == "J0") for (float& v : f.j0) in >> v;
        if (key == "GRID") for (int& v : f.n) in >> v;
        if (key == "PEAK") for (int& v : f.peak) in >> v;
        if (key == "OP") {
            std::array<float, 12> o{};
            for (float& v : o) in >> v;
            f.ops.push_back(o);
        }
        if (key == "R") {
            std::array<int, 3> p{};
            double v = 0;
            in >> p[0] >> p[1] >> p[2] >> v;
            f.values.push_back({p, v});
        }
    }
    return f;
}

// Phase 1 in P 1 21/c 1 with one "MPOL" atom holding W0 and the fixture's <j0>.
Job_Model& Map_Job(const Map_Fixture& f, const std::string& code)
{
    Job_Model& m = New_Job_Model();
    bremtok_test::Set_Phase_Cell(m, 1, f.cell);
    bremtok_test::Set_Phase_Group(m, 1, bremtok_test::Group("P 1 21/c 1"));
    m.Phases.Nat(1) = 1;
    bremtok_test::Set_Atom(m, 1, {"Fe1", "MPOL", {f.atom[0], f.atom[1], f.atom[2], f.atom[3], f.atom[4]}, {}}, 4);
    m.Atoms.Atom_Par(1, 19) = f.atom[5];
    m.Scattering.Atom_Species(1, 1) = -1;
    m.Scattering.Atom_Mag_Species(1, 1) = -2;
    // The seven coefficients go into set 2, the number that the magnetic species above carries
    // with a minus sign.
    for (int i = 0; i < 7; ++i) m.Scattering.Form_Coeff(i + 1, 2, 1) = f.j0[static_cast<std::size_t>(i)];
    // The code becomes the stem of the map's file name, as in job_dens.pgrid.
    m.Patterns.Data_File_Name(0) = code;
    return m;
}

// Returns an empty vector if the file is shorter than its header or if its length doesn't match
// the grid sizes exactly, so callers must check for emptiness before they index.
std::vector<float> Read_Grid(const std::string& name, std::array<int, 3>& n)
{
    const std::string bytes = bremtok_test::Read_File(name);
    std::vector<float> v;
    if (bytes.size() < 152) return v;
    std::memcpy(n.data(), bytes.data() + 112, 12);  // after 16 bytes, the 80-byte title and 16 bytes
    // The cast on the first factor makes the whole product run in size_t.
    const std::size_t count = static_cast<std::size_t>(n[0]) * n[1] * n[2];
    if (bytes.size() != 152 + 4 * count) return v;
    v.resize(count);
    std::memcpy(v.data(), bytes.data() + 152, 4 * count);
    return v;
}

TEST(SpinDensity, GridSizes)
{
    Job_Model& m = New_Job_Model();
    bremtok_test::Set_Phase_Cell(m, 1, {5, 6, 7, 90, 90, 90});
    // The sizes fit five points per unit of cell length, raised to a power of two: 25, 30 and 35
    // become 32, 32 and 64. Here 2 hmax + 1 = 5 is too small to matter.
    EXPECT_EQ(Spin_Density_Grid(1, {2, 2, 2}), (std::array<Integer, 3>{32, 32, 64}));
    EXPECT_EQ(Spin_Density_Grid(1, {20, 2, 40}), (std::array<Integer, 3>{64, 32, 128}));  // 2 hmax + 1
    bremtok_test::Set_Phase_Cell(m, 1, {1, 6, 7, 90, 90, 90});
    EXPECT_EQ(Spin_Density_Grid(1, {1, 1, 1})[0], 8);  // N = 5 raised to the smallest grid
    m.Phases.NN_Grid(1, 1) = 0, m.Phases.NN_Grid(2, 1) = 0, m.Phases.NN_Grid(3, 1) = 14;  // step 0.5
    // The step is 7 / 14 = 0.5, so the axes need 2, 12 and 14 points, which rise to 8, 16 and 16.
    EXPECT_EQ(Spin_Density_Grid(1, {0, 0, 0}), (std::array<Integer, 3>{8, 16, 16}));
}

TEST(SpinDensity, MapEqualsTheInverseTransformAndHasTheGroupsSymmetry)
{
    const Map_Fixture f = Read_Map_Fixture();
    bremtok_test::Work_Dir dir("spin_density_map");
    Job_Model& m = Map_Job(f, "job");
    Write_Spin_Density(1, 1, 0, 1);
    std::array<int, 3> n{};
    const std::vector<float> rho = Read_Grid("job_dens.pgrid", n);
    ASSERT_EQ(n, f.n);
    ASSERT_FALSE(rho.empty());
    auto at = [&](int i, int j, int k) {
        // The second addition of b folds negative indices into the cell: with b = 32, -1 gives 31.
        // The first axis runs fastest in the file.
        auto w = [](int a, int b) { return ((a % b) + b) % b; };
        return rho[static_cast<std::size_t>(w(i, n[0]) + n[0] * (w(j, n[1]) + n[1] * w(k, n[2])))];
    };
    bremtok_test::Expect_Cases(f.values, 151, "spin_density.txt");
    // The largest absolute density sets the scale of the tolerances below.
    float top = 0;
    for (float v : rho) top = std::max(top, std::fabs(v));
    for (const auto& [p, v] : f.values) EXPECT_NEAR(at(p[0], p[1], p[2]), v, 2e-5 * top) << p[0] << " " << p[1] << " " << p[2];
    // The peak at the grid point nearest an atom image.
    std::size_t best = 0;
    for (std::size_t i = 1; i < rho.size(); ++i)
        if (rho[i] > rho[best]) best = i;
    // Values are compared instead of positions, since symmetry images share the peak height and
    // rounding decides which one is found first.
    EXPECT_NEAR(rho[best], at(f.peak[0], f.peak[1], f.peak[2]), 1e-5 * top);
    // Undoes the index i + n0 (j + n1 k) used in at().
    const int bi = static_cast<int>(best) % n[0], bj = static_cast<int>(best) / n[0] % n[1], bk = static_cast<int>(best) / (n[0] * n[1]);
    double nearest = 1e9;
    for (const auto& o : f.ops) {
        double d = 0;
        for (int r = 0; r < 3; ++r) {
            const double xr = o[3 * r] * f.atom[0] + o[3 * r + 1] * f.atom[1] + o[3 * r + 2] * f.atom[2] + o[9 + r];
            // Subtracting the nearest integer measures the offset to the closest lattice copy:
            // 0.98 becomes -0.02. Multiplying by n[r] then turns fractions into grid steps.
            double e = (r == 0 ? bi : r == 1 ? bj : bk) / double(n[r]) - xr;
            e -= std::round(e);
            d += e * e * n[r] * n[r];
        }
        nearest = std::min(nearest, std::sqrt(d));
    }
    // A point is at most half a step from its nearest grid point along each axis, so at most
    // sqrt(0.75) = 0.87 steps in all.
    EXPECT_LT(nearest, 0.9);  // grid steps from an atom image
    // Every operator of the group (cctbx's) maps the map onto itself on the grid points it maps onto the grid.
    ASSERT_EQ(f.ops.size(), 4u);
    // The strides 3, 5 and 7 below thin out the grid; this count shows that enough points remain.
    int checked = 0;
    for (const auto& o : f.ops)
        for (int i = 0; i < n[0]; i += 3)
            for (int j = 0; j < n[1]; j += 5)
                for (int k = 0; k < n[2]; k += 7) {
                    const double x[3] = {double(i) / n[0], double(j) / n[1], double(k) / n[2]};
                    // Images may fall outside the cell, for example at a negative index; at()
                    // wraps them.
                    int g[3];
                    for (int r = 0; r < 3; ++r)
                        g[r] = static_cast<int>(std::lround(
                            (o[3 * r] * x[0] + o[3 * r + 1] * x[1] + o[3 * r + 2] * x[2] + o[9 + r]) * n[r]));
                    EXPECT_NEAR(at(g[0], g[1], g[2]), at(i, j, k), 2e-5 * top);
                    ++checked;
                }
    EXPECT_GT(checked, 1000);
    // F(000) is not in the map: its mean is 0, and F(000) itself is the moment of the cell on the
    // scattering-length scale (four atoms of moment W0).
    double sum = 0;
    // Summed in double, so that rounding over the many float values doesn't hide a mean near zero.
    for (float v : rho) sum += v;
    EXPECT_NEAR(sum / static_cast<double>(rho.size()), 0.0, 1e-6 * top);
    std::array<Real, 2> fm{}, ab{};
    Spin_Density_Structure_Factor(1, 1, m.Phases.Nsym(1), 1, 0, m.Phases.Cen(1), {0, 0, 0}, 0.0f, fm, &ab);
    // At h = 0 the exponentials of the form factor are 1, leaving the sum of the three amplitudes
    // and the constant.
    const Real j00 = f.j0[0] + f.j0[2] + f.j0[4] + f.j0[6];
    EXPECT_NEAR(ab[0], 0.269542f * 4 * f.atom[5] * f.atom[4] * j00, 1e-5);
    EXPECT_EQ(ab[1], 0.0f);
}

TEST(SpinDensity, PhasesWithoutOrbitalAtomsGiveAZeroMap)
{
    const Map_Fixture f = Read_Map_Fixture();
    bremtok_test::Work_Dir dir("spin_density_zero");
    Job_Model& m = Map_Job(f, "none");
    // The type is the one thing changed in the job, so the zero map must come from the atom no
    // longer being MPOL.
    m.Atoms.Typ(1) = "FE";
    Write_Spin_Density(1, 1, 0, 1);
    std::array<int, 3> n{};
    const std::vector<float> rho = Read_Grid("none_dens.pgrid", n);
    // An unreadable file gives an empty vector, which would pass the loop below.
    ASSERT_FALSE(rho.empty());
    for (float v : rho) ASSERT_EQ(v, 0.0f);
    // A centric phase: phases 0 or pi.
    m.Atoms.Typ(1) = "MPOL";
    std::array<Real, 2> fm{}, ab{};
    for (std::array<Real, 3> h : {std::array<Real, 3>{1, 0, 0}, {1, 2, 3}, {-2, 1, 1}}) {
        // The centring argument is a fixed 2 here, where the test above passes the phase's own
        // Cen.
        Spin_Density_Structure_Factor(1, 1, m.Phases.Nsym(1), 1, 0, 2, h, bremtok_test::S2_Of(m, 1, h), fm, &ab);
        EXPECT_EQ(ab[1], 0.0f);
        // The zero phase is compared exactly, while pi is allowed float rounding.
        EXPECT_TRUE(fm[1] == 0.0f || std::fabs(fm[1] - 3.14159265f) < 1e-6f);
    }
}

}  // namespace
