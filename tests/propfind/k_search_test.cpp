// The propagation-vector search: parents against numpy and cctbx, the special table, matching,
// insertion ties, and whole searches on numpy satellites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/keywords.h"
#include "halvane/base/units.h"
#include "tools/propfind/k_search.h"
#include "tools/propfind/sat_file.h"

namespace {

using namespace bremtok::propfind;
namespace io = halvane::io;

// Reads a table of numbers, one inner vector per line, passing over empty lines and those that
// start with #. A line is read up to its first word that is not a number. The tests pick columns
// by fixed index, so a row must hold every column its test uses.
std::vector<std::vector<double>> Fixture_Rows(const std::string& name)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/" + name);
    std::vector<std::vector<double>> rows;
    for (std::string l; std::getline(in, l);) {
        if (l.empty() || l[0] == '#') continue;
        std::istringstream s(l);
        rows.emplace_back();
        for (double x; s >> x;) rows.back().push_back(x);
    }
    return rows;
}

Sat_Job Job_Of(const std::string& path)
{
    // The lines are counted first because the buffer must have its full size before it is filled.
    // The name s.sat is only what the parser is told; the file opened is the one at path. A parse
    // failure is reported with EXPECT, as gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    Sat_Job job;
    int n = 0;
    halvane::strings::Count_File_Lines(path, n);
    std::vector<std::string> lines(static_cast<std::size_t>(n), std::string(132, ' '));
    halvane::strings::Read_File_Lines(path, n, lines);
    EXPECT_TRUE(Read_Sat_Lines("s.sat", lines, job)) << path << Sat_Error_Message.value;
    return job;
}

// Runs the search with its listing in a file of the working directory; the listing's lines.
std::vector<std::string> Search_Listing(const Sat_Job& job, Search_Result& r)
{
    // The listing goes to a relative name, so a test makes its Work_Dir before it calls this. The
    // unit is closed before the file is read back, so that the lines still buffered are in it.
    const int u = 41;
    EXPECT_EQ(io::Open_Unit(u, "search.kup", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    r = Search_K_Vectors(job, u);
    io::Close_Unit(u);
    return bremtok_test::Lines_Of(bremtok_test::Read_File("search.kup"));
}

// Columns of a row: lattice number, three index limits, number of parents, first parent, last
// parent, and the sum of h*h + k*k + l*l over the list. The first and last entries pin the order
// of the list, and the sum catches a wrong reflection in between, where the count alone would
// still agree.
TEST(PropfindParents, CountsAgainstNumpyAndCctbxAbsences)
{
    for (const auto& row : Fixture_Rows("parent_counts.txt")) {
        const Hkl lim{int(row[1]), int(row[2]), int(row[3])};
        const auto p = Generate_Parents(int(row[0]), lim);
        ASSERT_EQ(p.size(), std::size_t(row[4])) << row[0];
        EXPECT_EQ(p.front(), (Hkl{int(row[5]), int(row[6]), int(row[7])}));
        EXPECT_EQ(p.back(), (Hkl{int(row[8]), int(row[9]), int(row[10])}));
        long long s = 0;
        for (const Hkl& h : p) s += h[0] * h[0] + h[1] * h[1] + h[2] * h[2];
        EXPECT_EQ(s, (long long)row[11]);
    }
}

// The centring vector t extinguishes H with H.t half-integral: A (0 1/2 1/2) leaves k + l even,
// B (1/2 0 1/2) h + l, C (1/2 1/2 0) h + k; of the three face diagonals each keeps one.
TEST(PropfindParents, OneFaceCentringKeepsItsOwnDiagonal)
{
    struct Case {
        int lattice;
        Hkl kept;
    };
    const Hkl diagonals[] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    // With limits of 1 the box holds 27 index triples. For k + l even, h is free (3 values) and k,
    // l are both 0 or both odd (1 + 4 pairs), which leaves 3 * 5 = 15 parents, with both signs and
    // (0, 0, 0) among them. The other two centrings give 15 by the same count, so only the
    // diagonals tell the three apart.
    for (const Case& c : {Case{6, {0, 1, 1}}, Case{7, {1, 0, 1}}, Case{5, {1, 1, 0}}}) {
        const auto p = Generate_Parents(c.lattice, {1, 1, 1});
        EXPECT_EQ(p.size(), 15u) << c.lattice;
        for (const Hkl& h : diagonals)
            EXPECT_EQ(std::find(p.begin(), p.end(), h) != p.end(), h == c.kept)
                << "lattice " << c.lattice << ": " << h[0] << " " << h[1] << " " << h[2];
    }
}

// Columns 0 to 5 are the cell, column 6 the second argument of Index_Limits, and columns 7 to 9
// the expected h, k and l limits. The numbers are narrowed to float before the call because the
// function works on float cells.
TEST(PropfindParents, IndexLimitsAgainstNumpy)
{
    for (const auto& r : Fixture_Rows("index_limits.txt")) {
        const std::array<float, 6> cell{float(r[0]), float(r[1]), float(r[2]), float(r[3]), float(r[4]), float(r[5])};
        EXPECT_EQ(Index_Limits(cell, float(r[6])), (Hkl{int(r[7]), int(r[8]), int(r[9])})) << r[0];
    }
}

TEST(PropfindSpecial, TableAndWhatPSkips)
{
    // The table is numbered from 1. Thirds are held to five decimals, so these exact comparisons
    // need the literal 0.33333f and would fail with 1.0f / 3.0f.
    EXPECT_EQ(Special_K_Vector(6), (K_Vector{0.5f, 0.0f, 0.5f}));
    EXPECT_EQ(Special_K_Vector(34)[0], 0.33333f);
    EXPECT_EQ(Special_K_Vector(48), (K_Vector{0.33333f, 0.66667f, 0.66667f}));
    EXPECT_EQ(Special_K_Vector(90), (K_Vector{0.5f, 0.33333f, 0.33333f}));
    std::vector<int> skipped;
    for (int i = 1; i <= Special_Count; ++i) {
        const K_Vector k = Special_K_Vector(i);
        // The bound lies just above one half, so a vector with components up to 0.5 stays, such as
        // number 6, while one with a component of 0.66667 is passed over, such as number 48.
        // SkippedGridBlocksHoldNoSolution applies the same condition when it counts the special
        // vectors.
        if (std::max({k[0], k[1], k[2]}) > 0.51f) skipped.push_back(i);
    }
    EXPECT_EQ(skipped, (std::vector<int>{28, 29, 30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47, 48}));
}

TEST(PropfindMatching, CapAtTwentyFourAndFirstUnmatchedRejects)
{
    // The first observation accepts 0.9 to 1.1, which takes in entries 0 to 28 of d; the second
    // accepts 1.99 to 2.01, which only entry 29 reaches.
    std::vector<Sat_Observation> obs{{0, 0, 1.0f, 0.1f}, {0, 0, 2.0f, 0.01f}};
    std::vector<float> d(30, 1.05f);
    d[27] = 1.0f;  // the closest, but the 28th in order
    d[29] = 2.0f;
    Match_Table t;
    ASSERT_TRUE(Match_Satellites(obs, d, t));
    EXPECT_EQ(t.count[0], 24);
    // Positions count from 0, so the 24th and last match kept is entry 23.
    EXPECT_EQ(t.position[0][23], 23);
    EXPECT_EQ(t.count[1], 1);
    // Entry 27 would fit the first observation exactly, but it lies past the cap and is not used.
    // The closest match kept is 0.05 away and the second observation fits exactly, which gives 100
    // * 0.05 = 5.
    EXPECT_NEAR(Satellite_R_Factor(obs, d, t), 100.0f * 0.05f, 1e-4);
    // 2.5 is outside the window of the second observation. One observation without a match refuses
    // the whole trial, though the first still has its 24.
    d[29] = 2.5f;
    EXPECT_FALSE(Match_Satellites(obs, d, t));
}

TEST(PropfindInsertion, TieRulesAndSingleSolution)
{
    // With first set, a trial whose R equals the best so far takes the first place; without it,
    // the trial goes behind the earlier one.
    struct Step { float r; bool first; };
    struct Case { int nsol; std::vector<Step> steps; std::vector<float> expect; };
    // Places not yet filled show the starting R of 30. In the third case the list goes from 5, 30,
    // 30 to 5, 7, 30 and then to 5, 6, 7. In the last one 31 is not below 30, so nothing is
    // entered.
    const std::vector<Case> cases{
        {3, {{5, true}, {5, false}}, {5, 5, 30}},               // special tie: second place
        {3, {{5, true}, {5, true}}, {5, 5, 30}},                // grid tie: new first
        {3, {{5, true}, {7, false}, {6, false}}, {5, 6, 7}},
        {1, {{5, true}, {4, false}, {3, true}}, {3}},           // NSOL 1: only a new best counts
        {2, {{31, false}}, {30, 30}},
    };
    for (const Case& c : cases) {
        std::vector<K_Solution> list(static_cast<std::size_t>(c.nsol));
        float best = Start_R;
        float tag = 0.0f;
        for (const Step& s : c.steps) Insert_Best_Solution(s.r, best, {tag += 1.0f, 0, 0}, list, s.first);
        std::vector<float> got;
        for (const auto& e : list) got.push_back(e.r);
        EXPECT_EQ(got, c.expect);
    }
    // A grid tie moves the earlier best to the second place.
    std::vector<K_Solution> list(2);
    // Equal R values cannot show which trial stands first, so the two are told apart by their k.
    float best = Start_R;
    Insert_Best_Solution(5, best, {1, 0, 0}, list, true);
    Insert_Best_Solution(5, best, {2, 0, 0}, list, true);
    EXPECT_EQ(list[0].k[0], 2.0f);
    EXPECT_EQ(list[1].k[0], 1.0f);
}

// k equivalent to the true one: each component up to its sign and a whole number.
bool Equivalent(const K_Vector& k, const K_Vector& t)
{
    // For example 0.865 agrees with 0.135, since -0.865 - 0.135 = -1 is a whole number. The sign
    // is chosen for each component by itself, which suits a cell with right angles, where turning
    // one axis round leaves d* as it is.
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        for (float s : {1.0f, -1.0f}) {
            const float d = s * k[i] - t[i];
            if (std::fabs(d - std::round(d)) < 1e-3f) ok = true;
        }
        if (!ok) return false;
    }
    return true;
}

TEST(PropfindSearch, NumpySatellitesOfEveryListKind)
{
    bremtok_test::Work_Dir dir("propfind_numpy");
    for (const char* name : {"k0135_2theta.sat", "k0135_dstar.sat", "k0135_q.sat", "k0135_d.sat", "k0135_tof.sat"}) {
        Sat_Job job = Job_Of(std::string(BREMTOK_FIXTURES) + "/" + name);
        job.short_output = false;
        Search_Result r;
        const auto lines = Search_Listing(job, r);
        // Stops here when nothing was accepted, as the checks below read the best solution.
        ASSERT_GT(r.accepted, 0) << name;
        EXPECT_TRUE(Equivalent(r.best[0].k, {0.135f, 0.0f, 0.37f}))
            << name << " " << r.best[0].k[0] << " " << r.best[0].k[1] << " " << r.best[0].k[2];
        EXPECT_LT(r.best[0].r, job.expected_r) << name;
        // The heading is compared as a whole line, its trailing blank included, and its wording
        // depends on whether the job has a constant wavelength.
        const auto head = std::find(lines.begin(), lines.end(),
                                    job.constant_wavelength
                                        ? "     H  K  L   n     D*(cal)     D*(obs)    2Th(cal)    2Th(obs)  2Th(obs-cal) "
                                        : "     H  K  L   n      D*(cal)     D*(obs)     TOF(cal)      TOF(obs)  TOF(obs-cal) ");
        ASSERT_NE(head, lines.end()) << name;
        for (std::size_t i = 0; i < job.observations.size(); ++i) {
            // The first row of the table stands two lines below the heading, and the rows follow
            // the order of the observations. Columns are cut from the right end: the last 12
            // characters are observed minus calculated, the 12 before them the observed value.
            const std::string& row = *(head + 2 + static_cast<std::ptrdiff_t>(i));
            const double diff = std::stod(row.substr(row.size() - 12));
            if (job.constant_wavelength) {
                EXPECT_LT(std::fabs(diff), 0.005) << name << row;
                const double tth = std::stod(row.substr(row.size() - 24, 12));
                EXPECT_NEAR(tth, job.observations[i].position, 1e-3);
            } else {
                EXPECT_LT(std::fabs(diff), 1.0) << name << row;
            }
        }
    }
}

TEST(PropfindSearch, CommensurateFindsSpecialVectorSix)
{
    bremtok_test::Work_Dir dir("propfind_half");
    const Sat_Job job = Job_Of(std::string(BREMTOK_FIXTURES) + "/k_half.sat");
    Search_Result r;
    const auto lines = Search_Listing(job, r);
    // A special vector that fits ends the search before the grid. The best k can therefore be
    // compared exactly, as it comes straight from the table and not from a grid step.
    EXPECT_EQ(r.special_best, 6);
    EXPECT_FALSE(r.grid_searched);
    EXPECT_EQ(r.best[0].k, (K_Vector{0.5f, 0.0f, 0.5f}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), " => A probable solution is the special kvector ks =(  0.5000  0.0000  0.5000)"),
              lines.end());
}

// A job built by hand instead of read from a file, so the flags that say a cell and a list are
// present must be set here. With unit axes and right angles, d* is simply the length of (h + kx, k
// + ky, l + kz), which lets the tests choose their observations by hand.
Sat_Job Small_Job()
{
    Sat_Job job;
    job.cell = {1, 1, 1, 90, 90, 90};
    job.cell_given = job.list_given = true;
    job.short_output = false;
    return job;
}

TEST(PropfindSearch, GridEdgeCases)
{
    bremtok_test::Work_Dir dir("propfind_grid");
    // One peak at the d* of k itself: only the parent (0, 0, 0) is within reach; Kzmin = Kzmax.
    Sat_Job job = Small_Job();
    job.threshold = 5.0f;
    // The box holds a minimum and a maximum for each axis in turn. Here kx runs from 0.2 to 0.4 in
    // 20 steps of 0.01, so the true value 0.3 is a grid point.
    job.k_box = {0.2f, 0.4f, 0, 0, 0.1f, 0.1f};
    job.observations = {{0, 0, std::hypot(0.3f, 0.1f), 0.002f}};
    job.k_div = {20, 5, 0};
    job.harmonic = 2;
    Search_Result r;
    auto lines = Search_Listing(job, r);
    // An axis whose minimum equals its maximum counts as one point whatever its divisions: the 5
    // divisions of ky add nothing, and the grid has 21 points, not 21 * 6.
    EXPECT_EQ(r.grid_points, 21);
    EXPECT_EQ(r.parents.hkl, (std::vector<Hkl>{{0, 0, 0}}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "     K from    0 to        0  for (Kzmin, Kzmax) = (  0.1000  0.1000)"),
              lines.end());
    ASSERT_TRUE(r.detail_saved);
    // The detail keeps the harmonic block too.
    EXPECT_EQ(r.detail_positions.size(), 2 * r.parents.hkl.size());
    EXPECT_NEAR(r.best[0].k[0], 0.3f, 1e-5f);
}

TEST(PropfindSearch, NoTrialTakesTheFirstPlace)
{
    bremtok_test::Work_Dir dir("propfind_none_first");
    Sat_Job job = Small_Job();
    // The window reaches from 0.0001 to 0.0399, so the grid points with kx from 0.03 to 0.035 all
    // match through the parent (0, 0, 0), but with a misfit of at least half the observed value.
    job.observations = {{0, 0, 0.02f, 0.0199f}};
    job.threshold = 1000.0f;
    job.k_box = {0.03f, 0.035f, 0, 0, 0, 0};
    job.k_div = {5, 0, 0};
    Search_Result r;
    const auto lines = Search_Listing(job, r);
    // The threshold of 1000 lets these trials be accepted, while a place in the list of best
    // solutions needs an R below 30. So accepted trials do not imply a saved detail.
    EXPECT_GT(r.accepted, 0);
    EXPECT_FALSE(r.detail_saved);
    EXPECT_NE(std::find(lines.begin(), lines.end(), " => No solution reached an R-factor below 30.0: no satellite listing"),
              lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), " => List of satellites (hkl)+(Kx,Ky,Kz) for the best solution:"),
              lines.end());
}

}  // namespace

namespace {

TEST(PropfindSearch, OutputModesOfTheGrid)
{
    bremtok_test::Work_Dir dir("propfind_modes");
    // Every grid point indexes the one wide observation through the parent (0, 0, 0).
    struct Case { bool long_output, short_output; int divisions; std::size_t listing_lines; };
    // 249 divisions make 250 grid points. The long output writes a line for each of them, the
    // short output 2 lines for 250 points and none for 98, and with both off no line is written.
    for (const Case& c : {Case{false, true, 249, 2}, Case{false, true, 97, 0}, Case{true, false, 249, 250},
                          Case{false, false, 249, 0}}) {
        Sat_Job job = Small_Job();
        // The window is 0 to 0.6, which covers every d* from kx = 0 to 0.5; the threshold below
        // then accepts them all.
        job.observations = {{0, 0, 0.3f, 0.3f}};
        job.threshold = 1000.0f;
        job.k_box = {0, 0.5f, 0, 0, 0, 0};
        job.k_div = {c.divisions, 0, 0};
        job.long_output = c.long_output;
        job.short_output = c.short_output;
        Search_Result r;
        const auto lines = Search_Listing(job, r);
        const auto grid_lines = std::count_if(lines.begin(), lines.end(),
                                              [](const std::string& l) { return l.rfind("  Solution: ", 0) == 0; });
        EXPECT_EQ(std::size_t(grid_lines), c.listing_lines) << c.divisions << c.long_output << c.short_output;
    }
}

TEST(PropfindSearch, DAndTofListsReachTheParentsOfTheirLargestDstar)
{
    // Held ascending in d, their last entry has the smallest d*: the limits come from the largest.
    bremtok_test::Work_Dir dir("propfind_reach");
    Hkl reference{};
    for (const char* name : {"k0135_dstar.sat", "k0135_d.sat", "k0135_tof.sat"}) {
        Sat_Job job = Job_Of(std::string(BREMTOK_FIXTURES) + "/" + name);
        // Only the index limits are compared here, so the grid search is left out.
        job.commensurate_only = true;
        Search_Result r;
        Search_Listing(job, r);
        // All zeros means not set yet: the first file, the d* list, gives the limits that the d
        // and TOF lists must reach. The fixed value after the loop keeps all three from agreeing
        // on a wrong result.
        if (reference == Hkl{}) reference = r.limits;
        EXPECT_EQ(r.limits, reference) << name;
    }
    EXPECT_EQ(reference, (Hkl{3, 3, 4}));
}

}  // namespace

namespace {

// The search passes over the blocks of the grid where no trial can index every observation: the
// trials it counts are those that an evaluation of every point finds, in an oblique cell with a
// harmonic block and windows wide enough for many trials to pass.
TEST(PropfindSearch, SkippedGridBlocksHoldNoSolution)
{
    bremtok_test::Work_Dir dir("propfind_every_point");
    Sat_Job job = Job_Of(std::string(BREMTOK_FIXTURES) + "/k0135_dstar.sat");
    job.cell = {5.2f, 6.1f, 7.3f, 75.0f, 98.0f, 112.0f};
    job.harmonic = 2;
    for (Sat_Observation& o : job.observations) o.error *= 8.0f;
    job.k_box = {0, 0.5f, 0, 0.5f, 0.1f, 0.6f};
    // These divisions make 38 * 30 * 42 = 47880 grid points, each evaluated below.
    job.k_div = {37, 29, 41};
    // High enough that R refuses no match, so the solutions and the accepted trials must be the
    // same number.
    job.threshold = 1000.0f;
    Search_Result r;
    Search_Listing(job, r);

    const Reciprocal_Metric g = Metric_Of_Cell(job.cell);
    const std::size_t np = r.parents.hkl.size();
    // Room for two blocks of np positions: those of k first, those of 2k from np on.
    std::vector<float> d(2 * np);
    Match_Table t;
    long long every_point = 0;
    for (int no = 1; no <= Special_Count; ++no) {
        const K_Vector k = Special_K_Vector(no);
        if (std::max({k[0], k[1], k[2]}) > 0.51f) continue;
        Satellite_Positions(r.parents, g, k, 1.0f, d.data());
        // The special vectors are matched against the first block only; the harmonic block belongs
        // to the grid trials.
        if (Match_Satellites(job.observations, std::span<const float>(d.data(), np), t)) ++every_point;
    }
    const auto& b = job.k_box;
    for (int ix = 0; ix <= job.k_div[0]; ++ix)
        for (int iy = 0; iy <= job.k_div[1]; ++iy)
            for (int iz = 0; iz <= job.k_div[2]; ++iz) {
                // Worked out in float throughout. The counts must agree exactly, so a different
                // rounding that moves one trial across the edge of a window would show as a
                // difference.
                const K_Vector k{b[0] + static_cast<float>(ix) * (b[1] - b[0]) / static_cast<float>(job.k_div[0]),
                                 b[2] + static_cast<float>(iy) * (b[3] - b[2]) / static_cast<float>(job.k_div[1]),
                                 b[4] + static_cast<float>(iz) * (b[5] - b[4]) / static_cast<float>(job.k_div[2])};
                Satellite_Positions(r.parents, g, k, 1.0f, d.data());
                Satellite_Positions(r.parents, g, k, 2.0f, d.data() + np);
                if (Match_Satellites(job.observations, d, t)) ++every_point;
            }
    // Makes sure that many trials pass, as equal counts near zero would say little about the
    // skipped blocks.
    EXPECT_GT(every_point, 400);
    EXPECT_EQ(r.solutions, every_point);
    EXPECT_EQ(r.accepted, every_point);
}

}  // namespace
