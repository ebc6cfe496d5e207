// The restraint module's plain geometry and the torsion rows: values worked out by hand on a
// 10 angstrom cubic cell, bit fields of words built from their parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "halvane/base/matrix_ref.h"
#include "halvane/codes/refinement_code_tables.h"
#include "pairdist/pdf_job.h"
#include "pairdist/pdf_restraints.h"
#include "pairdist/refined_kvf.h"
#include "pairdist/refinement_setup.h"
#include "pdf_test_job.h"

using namespace bremtok::pairdist;
namespace cd = halvane::codes;

namespace {

// B at the origin, C 1.5 A up z, A 1 A along x; D1 and D2 1 A from the z axis at azimuths 60
// and 179 degrees, so the torsions A-B-C-D are 60 and 179 in the IUPAC sign.
const std::string Chain_Job =
    "PATTERN_1 1\nJOBTYPE X\nPDF_RANGE 1 0.05 4\nPHASE_1 1\nTITLE chain\nCell 10 10 10 90 90 90\nSpgr P 1\n"
    "Atom A C 0.1 0 0 0.5 1.0\nAtom B C 0 0 0 0.5 1.0\nAtom C C 0 0 0.15 0.5 1.0\n"
    "Atom D1 C 0.05 0.0866025 0.15 0.5 1.0\nAtom D2 C -0.0999848 0.0017452 0.15 0.5 1.0\nRESTR_FILE r.txt\n";

bool Load_Chain(const std::string& name, const std::string& restraints)
{
    if (!bremtok_test::Load_PDF_Job("pdf_restraints_" + name, Chain_Job, {{"r.txt", restraints}})) return false;
    bool requested = false;
    Set_Refinement_Parameters(requested);
    return true;
}

}  // namespace

TEST(PdfRestraints, TorsionSumStoresAnglesAndWrapsTheDifference)
{
    // (55 - 60) / 2 = -2.5; observed -179 against 179 is 2 degrees off, not 358: 2 / 0.5.
    ASSERT_TRUE(Load_Chain("torsion_sum", "TFIX 55 2 A B C D1\nTFIX -179 0.5 A B C D2\n"));
    ASSERT_EQ(cd::Torsion_Restraint_Count, 2);
    const PDF_Job& job = Job();
    const float sum = Torsion_Restraint_Sum(job.Cells[0], job.Asym_Atoms[0], job.Space_Groups[0]);
    EXPECT_NEAR(cd::Torsion_Restraints(1).Angcalc, 60.0f, 1e-3f);
    EXPECT_NEAR(cd::Torsion_Restraints(2).Angcalc, 179.0f, 1e-3f);
    EXPECT_NEAR(sum, 2.5f * 2.5f + 4.0f * 4.0f, 1e-2f);

    std::vector<float> rows(3, 7.0f);
    float part = 0.0f;
    Torsion_Restraint_Residuals(2, 2, 1, job.Cells[0], job.Asym_Atoms[0], job.Space_Groups[0], std::span<float>(rows),
                                &part, std::nullopt);
    EXPECT_EQ(rows[0], 7.0f);
    EXPECT_NEAR(rows[1], 4.0f, 5e-3f);
    EXPECT_EQ(rows[2], 7.0f);
    EXPECT_NEAR(part, 16.0f, 5e-2f);
}

TEST(PdfRestraints, TorsionColumnsAgainstCentralDifferences)
{
    ASSERT_TRUE(Load_Chain("torsion_columns", "TFIX 50 1.5 A B C D1\n"));
    PDF_Job& job = Job();
    auto& atoms = job.Asym_Atoms[0].Atoms;
    // y of A (multiplier 2), y of D1 (-1) and x of C alone; z of B and z of C share code 4.
    struct Code {
        int atom, axis, code;
        float mult;
    };
    const std::vector<Code> codes = {{0, 1, 1, 2.0f}, {3, 1, 2, -1.0f}, {2, 0, 3, 1.0f}, {1, 2, 4, 1.0f}, {2, 2, 4, 1.0f}};
    for (const Code& c : codes) {
        atoms[static_cast<std::size_t>(c.atom)].X_Codes[c.axis] = c.code;
        atoms[static_cast<std::size_t>(c.atom)].X_Mult[c.axis] = c.mult;
    }
    const auto& cell = job.Cells[0];
    const auto& spg = job.Space_Groups[0];
    const auto residual = [&] {
        std::vector<float> f(1);
        float s = 0.0f;
        Torsion_Restraint_Residuals(1, 1, 0, cell, job.Asym_Atoms[0], spg, std::span<float>(f), &s, std::nullopt);
        return f[0];
    };
    residual();
    std::vector<float> jac(2 * 4, 9.0f);  // two rows: only row 1 is the restraint's
    Torsion_Restraint_Residuals(1, 1, 1, cell, job.Asym_Atoms[0], spg, std::nullopt, nullptr,
                                halvane::mathgen::Matrix_Ref<float>(jac, 2, 4));
    for (int p = 1; p <= 4; ++p) {
        const float h = 1e-3f;
        const auto shifted = [&](float d) {
            const auto saved = atoms;
            for (const Code& c : codes)
                if (c.code == p) atoms[static_cast<std::size_t>(c.atom)].X[c.axis] += c.mult * d;
            const float f = residual();
            atoms = saved;
            return f;
        };
        const float numeric = (shifted(h) - shifted(-h)) / (2.0f * h);
        EXPECT_NEAR(jac[static_cast<std::size_t>(1 + (p - 1) * 2)], numeric, 0.01f * std::fabs(numeric) + 0.05f) << p;
        EXPECT_EQ(jac[static_cast<std::size_t>((p - 1) * 2)], 9.0f);  // the row before is not touched
    }
    // Moving B and C together along the axis leaves the torsion as it is.
    EXPECT_NEAR(jac[1 + 3 * 2], 0.0f, 0.05f);
    EXPECT_GT(std::fabs(jac[1]), 1.0f);
}

TEST(PdfRestraints, AngleFromPointsAndPairDistances)
{
    const float c120 = std::cos(120.0f * 3.14159265f / 180.0f);
    const halvane::math3d::Mat3_SP hexagonal{{{9.0f, 9.0f * c120, 0.0f}, {9.0f * c120, 9.0f, 0.0f}, {0.0f, 0.0f, 25.0f}}};
    const halvane::math3d::Mat3_SP cubic{{{100.0f, 0.0f, 0.0f}, {0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 100.0f}}};
    struct Case {
        halvane::math3d::Vec3_SP x1, x2, x3;
        const halvane::math3d::Mat3_SP* g;
        float angle;
    };
    const std::vector<Case> cases = {
        {{1.1f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.1f, 1.0f, 0.0f}, &hexagonal, 120.0f},
        {{0.2f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.0f}, &cubic, 45.0f},
        {{0.2f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {-0.3f, 0.0f, 0.0f}, &cubic, 180.0f},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.0f}, &cubic, 0.0f},  // an arm of length 0
    };
    for (const Case& c : cases) EXPECT_NEAR(Angle_From_Points(c.x1, c.x2, c.x3, *c.g), c.angle, 2e-3f);

    ASSERT_TRUE(Load_Chain("pairs", "TFIX 60 1 A B C D1\n"));
    std::vector<float> d(2, -1.0f);
    std::vector<halvane::text::Fixed_Text<20>> l1, l2;
    int count = -1;
    Phase_Pair_Distances(1, d, count, l1, l2);
    ASSERT_EQ(count, 10);
    ASSERT_EQ(d.size(), 10u);
    const std::vector<std::tuple<int, std::string, std::string, float>> expected = {
        {0, "A", "B", 1.0f}, {1, "A", "C", std::sqrt(3.25f)}, {4, "B", "C", 1.5f}, {9, "D1", "D2", 2.0f * std::sin(59.5f * 3.14159265f / 180.0f)}};
    for (const auto& [k, a, b, dist] : expected) {
        EXPECT_EQ(l1[static_cast<std::size_t>(k)].trimmed(), a) << k;
        EXPECT_EQ(l2[static_cast<std::size_t>(k)].trimmed(), b) << k;
        EXPECT_NEAR(d[static_cast<std::size_t>(k)], dist, 1e-4f) << k;
    }
    Phase_Pair_Distances(2, d, count, l1, l2);  // no such phase
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(d.empty());
}

TEST(PdfRefinedKvf, BitFieldsOfWords)
{
    // Fields 5, 1023, 123456 and 16383 (each at its top or inside), and bits 54-63 set to be ignored.
    const std::uint64_t w1 = 5u | (1023ull << 10) | (123456ull << 20) | (16383ull << 40) | (0x3FFull << 54);
    const std::uint64_t w2 = 1u | (2ull << 10) | (3ull << 20) | (4ull << 40);
    const std::vector<std::uint64_t> words = {w1, w2};
    std::vector<int> out(3 * 4, -1);
    Unpack_Bit_Fields(halvane::mathgen::Matrix_Ref<int>(out, 3, 4), words);
    const int want[2][4] = {{5, 1023, 123456, 16383}, {1, 2, 3, 4}};
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(out[i + 3 * c], want[i][c]) << i << " " << c;
    EXPECT_EQ(out[2], -1);
    EXPECT_EQ(Last_Bit_Fields, (std::array<std::int64_t, 4>{1, 2, 3, 4}));
    std::vector<int> one(5, -1);
    Unpack_Bit_Fields_One(std::span<int>(one).subspan(1), w1);
    EXPECT_EQ(one, (std::vector<int>{-1, 5, 1023, 123456, 16383}));
}
