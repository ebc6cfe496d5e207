// The end-of-run files of a magnetic phase: the .mstf file read back (the interaction vector
// perpendicular to the scattering vector, its length that of the structure factor's part
// across it), its name and when it is written, and the merging and RF2 of the .hkl list.
#include "refinement/engine/output/magnetic_sf_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/engine_phases.h"
#include "common/work_dir.h"
#include "refinement/engine/job/irefs.h"

namespace {

using namespace bremtok::engine;

// Fills a one-phase job with a handful of hand-made reflections, runs the end-of-run writers and
// the merging on it, and checks the results by independent arithmetic. Load resets the model and
// sets the cell, the propagation vector and the 1-based reflection tables that the tested calls
// then read. The .mstf test needs its Work_Dir before the first write, because files are written
// and reopened by bare relative names through Lines. The merging test checks returned groups only.
// In an Entry, a nonzero n marks a satellite, ff is the calculated and obs the observed value.
struct Entry {
    int h, k, l, n;
    float pos, ff, obs;
    int mult;
};

// Phase 1 in pattern 1 with the given reflections, d from the cell, Mhv of each set.
Job_Model& Load(const std::vector<Entry>& es, int nvk, const std::string& code)
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Patterns.Data_File_Name(0) = code;
    m.Phases.Phase_Name(1) = "magnetic test phase";
    bremtok_test::Set_Phase_Cell(m, 1, {5.0f, 6.0f, 7.0f, 90.0f, 100.0f, 90.0f});
    // The vector set is (0, 0, 1/2). Entries with a nonzero n get l + 0.5 below whatever nvk is,
    // so they belong with nvk = 1.
    m.Phases.Nvk(1) = nvk;
    if (nvk) {
        m.Phases.Kvec(1, 1, 3) = 0.5f;
    }
    m.Patterns.Thmin(1) = 1.0f;
    m.Patterns.Thmax(1) = 150.0f;
    const int n = static_cast<int>(es.size());
    auto& r = m.Reflections;
    // Rows are counted from 1, so entry i goes to row i + 1. The extent n + 1 leaves a spare row
    // and keeps the tables allocated even for an empty list.
    for (auto* t : {&r.IREFS, &r.IHKL, &r.MLT}) {
        t->deallocate();
        t->allocate(n + 1, 1);
    }
    for (auto* t : {&r.FF, &r.BSFA}) {
        t->deallocate();
        t->allocate(n + 1, 1);
    }
    r.REFS.deallocate();
    r.REFS.allocate(n + 1, 6, 1);
    r.Mhv.deallocate();
    r.Mhv.allocate(3, n + 1, 1);
    for (int i = 0; i < n; ++i) {
        const Entry& e = es[static_cast<std::size_t>(i)];
        const int t = i + 1;
        Pack_Irefs({e.h, e.k, e.l, 1, 1}, r.IREFS(t, 1));
        r.IHKL(t, 1) = e.n;
        r.MLT(t, 1) = e.mult;
        r.FF(t, 1) = e.ff;
        r.BSFA(t, 1) = e.obs;
        r.REFS(t, 2, 1) = e.pos;
        const std::array<float, 3> q{float(e.h), float(e.k), float(e.l) + (e.n ? 0.5f : 0.0f)};
        // S2 is (sin theta / lambda)^2 = 1 / (4 d^2), hence d = 0.5 / sqrt(S2). An entry 0 0 0
        // with n = 0 would have no finite d.
        r.REFS(t, 4, 1) = 0.5f / std::sqrt(bremtok_test::S2_Of(m, 1, q));
        // The components are complex and vary with t, so neither a mixed-up row nor a lost
        // imaginary part can pass unnoticed.
        r.Mhv(1, t, 1) = {1.0f + 0.1f * t, -0.5f};
        r.Mhv(2, t, 1) = {0.3f, 0.7f * t};
        r.Mhv(3, t, 1) = {-2.0f, 0.2f};
    }
    return m;
}

// A file that cannot be opened gives an empty list, so the size assertions of the callers also
// catch a missing file.
std::vector<std::string> Lines(const std::string& name)
{
    std::ifstream in(name);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(MagneticSfFile, MstfReadsBackPerpendicular)
{
    bremtok_test::Work_Dir dir("magnetic_sf_file_mstf_" + std::to_string(::getpid()));
    // The third entry has n = 0 and keeps l = 1, while the first two become l = 0.5 and l = -0.5.
    const std::vector<Entry> es{{1, 0, 0, 1, 10.0f, 5.0f, 4.0f, 2}, {0, 1, -1, 1, 12.0f, 3.0f, 3.5f, 4},
                                {2, -1, 1, 0, 20.0f, 1.0f, 1.2f, 2}};
    Job_Model& m = Load(es, 1, "job");
    m.Phases.Save_Mag_Strf(1) = true;
    // The 3 is the length of es; a change of the list must be carried into both calls.
    Write_MSTF_File(1, 3, 1);
    const auto lines = Lines("job_ph1.mstf");
    ASSERT_EQ(lines.size(), 5u + es.size());
    EXPECT_EQ(lines[0], "   Magnetic structure factor and Magnetic Interaction vector from Bremtok  ");
    EXPECT_EQ(lines[3].size(), 191u);
    EXPECT_EQ(lines[4].size(), 205u);
    const auto& c = m.Phases.Phase_Cell(1);
    for (std::size_t i = 0; i < es.size(); ++i) {
        std::istringstream in(lines[5 + i]);
        int h, k, l, n;
        double q[3], M[6], P[6], d;
        in >> h >> k >> l >> n >> q[0] >> q[1] >> q[2];
        for (double& v : M) in >> v;
        for (double& v : P) in >> v;
        in >> d;
        // Each row must yield 20 numbers: four integers, q, two complex vectors of six values
        // each, and d.
        ASSERT_TRUE(in) << lines[5 + i];
        EXPECT_EQ(n, es[i].n);
        EXPECT_NEAR(q[2], es[i].l + (es[i].n ? 0.5 : 0.0), 1e-4);
        // Cartesian vectors: Mp from its unit-axis parts, the scattering vector from q.
        for (int part = 0; part < 2; ++part) {
            double mp[3] = {}, mm[3] = {}, qc[3] = {};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) {
                    // Components along unit axes are divided by the cell lengths to become
                    // fractional before the matrix makes them Cartesian. The scattering vector is
                    // reciprocal, so it takes the inverse matrix with its indices swapped; the 100
                    // degree angle makes a wrong transposition show.
                    mp[a] += c.Cr_Orth_cel[a][b] * P[3 * part + b] / c.Cell_Lengths[b];
                    mm[a] += c.Cr_Orth_cel[a][b] * M[3 * part + b] / c.Cell_Lengths[b];
                    qc[a] += c.Orth_Cr_cel[b][a] * q[b];
                }
            const double qn = std::sqrt(qc[0] * qc[0] + qc[1] * qc[1] + qc[2] * qc[2]);
            EXPECT_NEAR((mp[0] * qc[0] + mp[1] * qc[1] + mp[2] * qc[2]) / qn, 0.0, 2e-4);
            const double along = (mm[0] * qc[0] + mm[1] * qc[1] + mm[2] * qc[2]) / qn;
            // Mp must be M less its projection on the unit scattering vector: with q along z, (1,
            // 2, 3) would become (1, 2, 0).
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(mp[a], mm[a] - along * qc[a] / qn, 2e-4);
            EXPECT_NEAR(1.0 / qn, d, 1e-4);
        }
    }
    // The list is written whatever the keyword; the .mstf only with it and for pattern 1.
    const auto hkl = Lines("job1.hkl");
    ASSERT_GE(hkl.size(), 2u);
    EXPECT_EQ(hkl[0], "! Phase No:   1 magnetic test phase");
    // The file of the first call has to go, or the check after the second call would find it.
    std::filesystem::remove("job_ph1.mstf");
    m.Phases.Save_Mag_Strf(1) = false;
    Write_MSTF_File(1, 3, 1);
    EXPECT_FALSE(std::filesystem::exists("job_ph1.mstf"));
}

TEST(MagneticSfFile, MergingAndRF2)
{
    struct Case {
        const char* name;
        std::vector<Entry> es;
        std::vector<int> mults;  // of the groups, in order
        double rf2;
        int excluded;
    };
    // RF2 is 100 times the sum of |obs - ff| over the sum of obs. In the first case the two values
    // differ by 0.05 percent, so the multiplicities add to 4 and the differences 10 and 5.05 give
    // 15.05 over 185. An excluded group stays in the list but leaves both sums.
    const std::vector<Case> cases{
        {"within 0.1 percent merge", {{1, 0, 0, 0, 10.0f, 100.0f, 90.0f, 2}, {0, 1, 0, 0, 10.0f, 100.05f, 95.0f, 2}},
         {4}, 100.0 * 15.05 / 185.0, 0},
        {"0.2 percent apart stay", {{1, 0, 0, 0, 10.0f, 100.0f, 90.0f, 2}, {0, 1, 0, 0, 10.0f, 100.2f, 95.0f, 2}},
         {2, 2}, 100.0 * (5.2 + 10.0) / 185.0, 0},
        {"below 0.001 not listed", {{1, 0, 0, 0, 10.0f, 0.0005f, 9.0f, 2}, {2, 0, 0, 0, 20.0f, 10.0f, 8.0f, 2}},
         {2}, 100.0 * 2.0 / 8.0, 0},
        {"excluded region", {{1, 0, 0, 0, 30.0f, 10.0f, 5.0f, 2}, {2, 0, 0, 0, 60.0f, 10.0f, 8.0f, 2}},
         {2, 2}, 100.0 * 2.0 / 8.0, 1},
        {"empty", {}, {}, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job_Model& m = Load(c.es, 0, "merge");
        // The region 25 to 35 is set for every case, but only the reflection at 30 falls into it.
        m.Patterns.Nex(1) = 1;
        m.Patterns.Excl_Low(1, 1) = 25.0f;
        m.Patterns.Excl_High(1, 1) = 35.0f;
        const auto g = Merge_Phase_Reflections(1, static_cast<Integer>(c.es.size()), 1);
        ASSERT_EQ(g.size(), c.mults.size());
        int excluded = 0;
        for (std::size_t i = 0; i < g.size(); ++i) {
            EXPECT_EQ(g[i].Mult, c.mults[i]);
            excluded += g[i].Excluded;
        }
        EXPECT_EQ(excluded, c.excluded);
        EXPECT_NEAR(RF2_Of(g), c.rf2, 1e-3);
    }
}

}  // namespace
