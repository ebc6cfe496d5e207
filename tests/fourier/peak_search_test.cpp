// Peaks of maps built on cctbx's equivalent sites: positions, order, occupancy factors, the
// peak file's columns and the merged atom-and-peak list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "fourier/console/fourier_job.h"
#include "fourier/console/peak_search.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace fr = bremtok::fourier;
namespace fs = std::filesystem;

namespace {

const fs::path Peak_Fixtures = BREMTOK_FIXTURES;

// One atom of a reference model, with its expected occupancy factor in occ. The equivalent
// positions in equiv come from the "equiv" lines that follow the atom's own line.
struct Ref_Atom {
    std::string label;
    std::array<double, 3> x{};
    double occ = 0.0;
    std::vector<std::array<double, 3>> equiv;
};

// The cell holds three edges in angstroms, then three angles in degrees, the order Metric and
// Set_Model rely on.
struct Ref_Model {
    std::string name, symbol;
    std::array<double, 6> cell{};
    std::vector<Ref_Atom> atoms;
};

// Parses a file in which the first word of a line decides its meaning. An atom goes to the last
// model read and an equivalent site to the last atom, so the lines must come in the order model,
// atom, equiv: back() on an empty vector is undefined. Lines with another key are skipped.
std::vector<Ref_Model> Read_Models()
{
    std::ifstream in(Peak_Fixtures / "peak_sites.txt");
    std::vector<Ref_Model> models;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string key;
        s >> key;
        if (key == "model") {
            Ref_Model m;
            s >> m.name >> m.symbol;
            for (double& c : m.cell) s >> c;
            // The symbol is one word in the file because >> stops at a blank, so "P_21/c" there
            // becomes "P 21/c" here.
            for (char& c : m.symbol)
                if (c == '_') c = ' ';
            models.push_back(m);
        } else if (key == "atom") {
            Ref_Atom a;
            int n = 0;
            s >> a.label >> a.x[0] >> a.x[1] >> a.x[2] >> a.occ >> n;
            models.back().atoms.push_back(a);
        } else if (key == "equiv") {
            std::array<double, 3> e{};
            s >> e[0] >> e[1] >> e[2];
            models.back().atoms.back().equiv.push_back(e);
        }
    }
    return models;
}

// Metric tensor of the cell.
std::array<std::array<double, 3>, 3> Metric(const std::array<double, 6>& c)
{
    // Entry i, j is the dot product of cell edges i and j. With a = b = 10 and gamma = 120 the a,
    // b entry is 10 * 10 * cos 120 = -50.
    const double d = 3.14159265358979323846 / 180.0;
    const double ca = std::cos(c[3] * d), cb = std::cos(c[4] * d), cg = std::cos(c[5] * d);
    return {{{c[0] * c[0], c[0] * c[1] * cg, c[0] * c[2] * cb},
             {c[0] * c[1] * cg, c[1] * c[1], c[1] * c[2] * ca},
             {c[0] * c[2] * cb, c[1] * c[2] * ca, c[2] * c[2]}}};
}

// Shortest distance between two fractional points over the lattice.
double Distance(const std::array<std::array<double, 3>, 3>& g, const std::array<double, 3>& p,
                const std::array<double, 3>& q)
{
    std::array<double, 3> d{};
    // Whole cells are taken off first, leaving each component within half a cell: 0.95 against
    // 0.05 gives 0.9, which becomes -0.1.
    for (int i = 0; i < 3; ++i) d[i] = p[i] - q[i] - std::nearbyint(p[i] - q[i]);
    double best = 1e30;
    // The reduced difference need not be the shortest in an oblique cell. With a = b = 1 and gamma
    // = 120, (0.5, -0.5, 0) has squared length 0.75, while its neighbour (0.5, 0.5, 0) has 0.25,
    // so the adjacent cells are tried too.
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b)
            for (int c = -1; c <= 1; ++c) {
                const std::array<double, 3> v{d[0] + a, d[1] + b, d[2] + c};
                double s = 0.0;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) s += v[i] * g[i][j] * v[j];
                best = std::min(best, s);
            }
    return std::sqrt(best);
}

// A map of Gaussians on every equivalent site, atom i of height 10 - i, so peaks come in atom order.
void Fill_Map(fr::Fourier_Job& job, const Ref_Model& m, int n)
{
    job.Grid = {n, n, n};
    // ASSERT_TRUE leaves by a plain return, so a helper that uses it has to return void.
    ASSERT_TRUE(job.Rho.allocate(n, n, n));
    const auto g = Metric(m.cell);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const std::array<double, 3> p{double(i) / n, double(j) / n, double(k) / n};
                double v = 0.0;
                for (std::size_t a = 0; a < m.atoms.size(); ++a)
                    for (const auto& e : m.atoms[a].equiv) {
                        const double d = Distance(g, p, e);
                        // The Gaussian's sigma is 0.3 A, so the density 0.3 A from a site is 0.61
                        // of its height. Each listed site adds its full height: a position listed
                        // twice would double its peak and upset the order of the peaks.
                        v += (10.0 - a) * std::exp(-d * d / (2 * 0.3 * 0.3));
                    }
                // The loops count grid points from 0, as the fractions i / n need, while Rho is
                // indexed from 1.
                job.Rho(i + 1, j + 1, k + 1) = static_cast<float>(v);
            }
}

void Set_Model(fr::Fourier_Job& job, const Ref_Model& m)
{
    // The tests keep their job in a static object and use it again for the next model, so each
    // setup starts from the initial state.
    fr::Init_Fourier_Job(job);
    halvane::cells::Set_Crystal_Cell({float(m.cell[0]), float(m.cell[1]), float(m.cell[2])},
                                     {float(m.cell[3]), float(m.cell[4]), float(m.cell[5])}, job.Cell);
    halvane::symmetry::Set_SpaceGroup(m.symbol, job.SpG);
    job.Peaks_File = "peaks.pks";
}

class Fourier_Peaks : public ::testing::Test {
protected:
    // The directory is named after the running test, for example fourier_peaks_PeakFileColumns, so
    // tests that write the same peaks.pks do not share a folder.
    bremtok_test::Work_Dir dir{"fourier_peaks_" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
};

TEST_F(Fourier_Peaks, EachPeakOnADistinctCctbxSiteInOrderOfDensity)
{
    const auto models = Read_Models();
    // Without this check an empty list of models would let the loop below pass with nothing
    // tested.
    ASSERT_EQ(models.size(), 3u);
    for (const Ref_Model& m : models) {
        static fr::Fourier_Job job;
        Set_Model(job, m);
        Fill_Map(job, m, 48);
        job.N_Peaks = static_cast<int>(m.atoms.size()) + 4;  // more than there are: no error
        fr::Search_Peaks_And_Write(job);
        ASSERT_FALSE(job.Run_Error) << m.name;
        // More maxima than atoms are allowed, since overlapping Gaussians can form weaker ones;
        // only the first peaks, one for each atom, are compared below.
        ASSERT_GE(job.N_Peaks_Found, static_cast<int>(m.atoms.size())) << m.name;
        // The search lowers the requested count to the number found.
        EXPECT_EQ(job.N_Peaks, job.N_Peaks_Found);
        const auto g = Metric(m.cell);
        for (std::size_t a = 0; a < m.atoms.size(); ++a) {
            // Entries 0 to 2 are the fractional position, entry 3 the occupancy factor and entry 4
            // the density.
            const auto& p = job.Peaks[a];
            double best = 1e30;
            // The search may report whichever equivalent it likes, so the nearest one counts.
            for (const auto& e : m.atoms[a].equiv) best = std::min(best, Distance(g, {p[0], p[1], p[2]}, e));
            // On a 10 A edge the 48 points lie 0.21 A apart, so a position merely rounded to the
            // grid could miss this limit of 0.05 A.
            EXPECT_LT(best, 0.05) << m.name << " peak " << a + 1 << " not on " << m.atoms[a].label;
            EXPECT_NEAR(p[3], m.atoms[a].occ, 1e-6) << m.name << " " << m.atoms[a].label;
            if (a > 0) {
                EXPECT_GT(job.Peaks[a - 1][4], p[4]);
            }
        }
    }
}

TEST_F(Fourier_Peaks, PeakFileColumns)
{
    const auto models = Read_Models();
    static fr::Fourier_Job job;
    Set_Model(job, models[0]);
    Fill_Map(job, models[0], 24);
    job.N_Peaks = 3;
    fr::Search_Peaks_And_Write(job);
    ASSERT_EQ(job.N_Peaks_Found, 3);
    const std::vector<std::string> lines = bremtok_test::Lines_Of(bremtok_test::Read_File("peaks.pks"));
    // Four lines come before the peaks, which therefore start at lines[4]: 4 + 3 = 7.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "       Number of Peaks =     3");
    EXPECT_EQ(lines[1], " ");
    EXPECT_EQ(lines[2], "       Peak    x/a       y/b       z/c      Occ      Density");
    // These are the columns where the six headings start.
    for (std::size_t col : {7u, 15u, 25u, 35u, 44u, 53u}) EXPECT_NE(lines[2][col], ' ') << col;
    for (int i = 0; i < 3; ++i) {
        const std::string& l = lines[4 + i];
        EXPECT_EQ(l.size(), 61u);
        EXPECT_EQ(l.substr(0, 11), "       Pk_" + std::to_string(i + 1));
    }
    EXPECT_EQ(lines[4].substr(41, 10), "    0.5000");  // the atom on the inversion centre
}

TEST_F(Fourier_Peaks, CountBelowOneIsAnError)
{
    for (int count : {0, -3}) {
        static fr::Fourier_Job job;
        Set_Model(job, Read_Models()[0]);
        // A map is present, so the error can only come from the count; a coarse grid is enough for
        // that.
        Fill_Map(job, Read_Models()[0], 12);
        job.N_Peaks = count;
        fr::Search_Peaks_And_Write(job);
        EXPECT_TRUE(job.Run_Error) << count;
        EXPECT_EQ(job.Last_Message, "Number of peaks to found is zero");
        EXPECT_FALSE(fs::exists("peaks.pks"));
    }
}

TEST_F(Fourier_Peaks, TwoAtomsAndThreePeaksMergeIntoFourEntries)
{
    const auto models = Read_Models();
    static fr::Fourier_Job job;
    Set_Model(job, models[0]);
    Fill_Map(job, models[0], 36);
    job.N_Peaks = 3;
    fr::Search_Peaks_And_Write(job);
    ASSERT_EQ(job.N_Peaks_Found, 3);
    // One atom on peak 1, one far from every peak.
    fr::Line_Numbers n;
    n.count = 3;
    // The first atom sits at the origin, on peak 1, and has to absorb that peak instead of
    // standing beside it.
    n.value = {0.0f, 0.0f, 0.0f};
    fr::Append_Atom(job, "Fe1", n, "");
    n.value = {0.45f, 0.45f, 0.05f};
    fr::Append_Atom(job, "O1", n, "");
    halvane::atoms::Atom_List_Type combined;
    fr::Peaks_As_Atoms(job, combined);
    // Two atoms and three peaks less the shared one make four. The atoms come first in the order
    // they were appended, then the peaks without an atom, so entry 2 is peak 2, that is Peaks[1].
    ASSERT_EQ(combined.Num_Atoms, 4);
    EXPECT_EQ(std::string(combined.Atoms[0].Label.trimmed()), "Fe1");
    EXPECT_EQ(std::string(combined.Atoms[0].Chem_Symbol.trimmed()), " 1");  // right-aligned in two
    EXPECT_EQ(std::string(combined.Atoms[1].Label.trimmed()), "O1");
    EXPECT_EQ(std::string(combined.Atoms[2].Chem_Symbol.trimmed()), "**");
    EXPECT_NEAR(combined.Atoms[2].Occ, job.Peaks[1][3], 1e-6);
}

}  // namespace
