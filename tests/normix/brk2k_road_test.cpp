// The road from reflections through Normix to the refinement program, both as processes: unmerged
// intensities of rutile merged and refined back to the structure they came from, and flipping
// ratios averaged by Normix and read by a flipping-ratio job.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "tests/normix/normix_files.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

bremtok_test::Process_Result Normix(const fs::path& dir, const std::string& code)
{
    return bremtok_test::Run_Process({BREMTOK_NORMIX, code}, {dir.string(), "", {}});
}

bremtok_test::Process_Result Brk2k(const fs::path& dir, const std::string& code)
{
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    return bremtok_test::Run_Process({BREMTOK_BRK2K, code}, o);
}

// The last value printed after `label`.
double Last_Value(const std::string& text, const std::string& label)
{
    const std::size_t at = text.rfind(label);
    return at == std::string::npos ? NAN : std::stod(text.substr(at + label.size(), 40));
}

// Data lines of a .int file after its header: the first words h k l value sigma code and the real after it.
struct Int_Row {
    int h, k, l, code;
    double value, sigma, next;
};
std::vector<Int_Row> Int_Rows(const std::string& content, std::size_t header)
{
    std::vector<Int_Row> rows;
    std::istringstream in(content);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line); ++n) {
        if (n < header) continue;
        std::istringstream w(line);
        Int_Row r{};
        if (w >> r.h >> r.k >> r.l >> r.value >> r.sigma >> r.code >> r.next) rows.push_back(r);
    }
    return rows;
}

// Rutile (scripts/make_normix_road_fixture.py: cctbx's neutron F^2 of Ti at 0 0 0 with B 0.45 and
// O at x x 0 with x 0.30479 and B 0.62, I = 0.4 F^2 with F in fm, noise-free): 151 observations
// of 61 unique reflections merge to 61 lines that, from a scale, x and B's all moved, refine
// back to the model, with the scale 100 x 0.4 of lengths in 1e-12 cm.
TEST(NormixToBrk2k, MergedIntensitiesRefineBackToTheStructure)
{
    bremtok_test::Work_Dir dir("normix_road_rutile");
    Write_File("rutile.hkl", Read_File(normix_test::Fixture("rutile_neutron.hkl")));
    Write_File("rut.red", "Rutile road\nINPUT rutile.hkl\nOUTPT rut1\nSPGR P 42/m n m\n"
                          "CELL 4.5937 4.5937 2.9587 90 90 90\nWAVE 1.0\nHKL_T 1\n");
    auto p = Normix(dir.path(), "rut");
    ASSERT_EQ(p.status, 0) << p.out;
    const std::vector<Int_Row> merged = Int_Rows(Read_File("rut1.int"), 3);
    EXPECT_EQ(merged.size(), 61u);
    EXPECT_NE(p.out.find(" => R-internal for equivalent reflections (%):       0.00"), std::string::npos) << p.out;

    Write_File("rut.pcr", Read_File(normix_test::Fixture("rutile_road.pcr")));
    p = Brk2k(dir.path(), "rut");
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find(" => END"), std::string::npos);
    const std::string out = Read_File("rut.out");
    // Codes 11, 21, 31, 41 of the control file: Scale1, X_O (with Y_O), Biso_Ti, Biso_O.
    const auto refined = bremtok_test::Final_Values(out);
    const std::vector<double> truth = {40.0, 0.30479, 0.45, 0.62};
    ASSERT_EQ(refined.size(), truth.size());
    for (int k = 1; k <= 4; ++k) {
        const auto [v, s] = refined.at(k);
        const double t = truth[static_cast<std::size_t>(k - 1)];
        EXPECT_GT(s, 0.0) << k;
        EXPECT_NEAR(v, t, 2e-4 * t) << "parameter " << k << " sigma " << s;
    }
    const std::string sum = Read_File("rut.sum");
    EXPECT_LT(Last_Value(sum, " =>    RF2 -factor : "), 0.05);
    EXPECT_LT(Last_Value(sum, " =>    RF  -factor : "), 0.05);
}

// Flipping ratios of an iron crystal, two measurements of each reflection at their normal-beam
// angles: Normix averages them and writes the factor 1 - z3^2/|z|^2; the refinement program reads
// the file, runs its flipping-ratio job to the end and lists every ratio and factor as read.
TEST(NormixToBrk2k, FlippingRatiosAreReadByTheFlippingJob)
{
    bremtok_test::Work_Dir dir("normix_road_flipping");
    const std::vector<std::array<int, 3>> hkl = {{1, 1, 0}, {2, 0, 0}, {2, 1, 1}, {2, 2, 0},
                                                 {3, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 2}};
    std::string data;
    int n = 0;
    for (std::size_t i = 0; i < hkl.size(); ++i)
        for (int rep = 0; rep < 2; ++rep) {
            const float fi = static_cast<float>(i);
            data += halvane::io::Format("(i8,6f8.3,2f10.4)",
                                        {++n, static_cast<float>(hkl[i][0]), static_cast<float>(hkl[i][1]),
                                         static_cast<float>(hkl[i][2]), 10.0f * (fi + 1), 20.0f + 8.0f * fi + 0.5f * rep,
                                         3.0f * hkl[i][2] + 1.0f, 1.0f + 1.5f / (1.0f + fi) + 0.004f * rep, 0.01f}) +
                    "\n";
        }
    Write_File("fr.txt", data);
    Write_File("fe.red", "Flipping road\nINPUT fr.txt\nOUTPT fe1\nSPGR P 1\nCELL 2.87 2.87 2.87 90 90 90\nWAVE 0.84\nHKL_T 8\n");
    auto p = Normix(dir.path(), "fe");
    ASSERT_EQ(p.status, 0) << p.out;
    std::map<std::array<int, 3>, Int_Row> file;
    for (const Int_Row& r : Int_Rows(Read_File("fe1.int"), 4)) file[{r.h, r.k, r.l}] = r;
    ASSERT_EQ(file.size(), hkl.size());

    Write_File("fe.pcr", Read_File(std::string(BREMTOK_SOURCE) + "/tests/engine/fixtures/fe_flipping.pcr"));
    p = Brk2k(dir.path(), "fe");
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find(" => END"), std::string::npos);
    EXPECT_EQ(p.out.find("WARNING"), std::string::npos) << p.out;
    const std::string out = Read_File("fe.out");
    const std::string head = "   h   k   l ivk   cod  (I+/I-)obs  (I+/I-)cal";
    const std::size_t at = out.rfind(head);
    ASSERT_NE(at, std::string::npos);
    std::istringstream listing(out.substr(at));
    std::string line;
    std::getline(listing, line);
    std::size_t listed = 0;
    while (std::getline(listing, line)) {
        std::istringstream w(line);
        int h, k, l, ivk, cod;
        double fo, fc, d, na, nb, ma, mb, y, s, q2;
        if (!(w >> h >> k >> l >> ivk >> cod >> fo >> fc >> d >> na >> nb >> ma >> mb >> y >> s >> q2)) break;
        const auto r = file.find({h, k, l});
        ASSERT_NE(r, file.end()) << line;
        EXPECT_NEAR(fo, r->second.value, 5e-5) << line;
        EXPECT_NEAR(q2, r->second.next, 5e-6) << line;
        ++listed;
    }
    EXPECT_EQ(listed, hkl.size());
}

}  // namespace
