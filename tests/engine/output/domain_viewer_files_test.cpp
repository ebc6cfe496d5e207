// The viewer files of magnetic domains: names with every digit, moments turned by each domain's matrix, positions moved only for translation records, twin records without files.
#include "refinement/engine/output/domain_viewer_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/crystal/cell_type.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
namespace text = halvane::text;

namespace {

using Matrix = std::array<std::array<Integer, 3>, 3>;

// Phase 2 of job xy (phase 1 holds one atom) with one magnetic atom at 0.1, 0.2, 0.3, moment
// (1, 2, 3) and imaginary part (0, 0, 1), and a domain record with the given matrices.
void Domain_Job(const std::vector<Matrix>& matrices, bool translate, bool twin, const std::array<Real, 3>& t = {})
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 2;
    m.Patterns.Data_File_Name(0) = "xy";
    Phase_Setup& ph = m.Phases;
    // The Atoms arrays run through the phases one after the other, so the single atom of phase 1
    // puts the magnetic atom of phase 2 at index 2.
    ph.Nat(1) = 1;
    ph.Nat(2) = 1;
    ph.Jbt(2) = 1;
    ph.Phase_Name(2) = "domains";
    ph.Spg_Symbol(2) = "P -1";
    for (int k = 1; k <= 6; ++k) m.Phase_Params.Cell_Pattern(k, 2, 1) = k <= 3 ? 5.0f : 90.0f;
    halvane::cells::Set_Crystal_Cell({5.0f, 5.0f, 5.0f}, {90.0f, 90.0f, 90.0f}, ph.Phase_Cell(2));
    m.Atoms.Atom(2) = "Co1";
    m.Atoms.Typ(2) = "MCO2";
    m.Atoms.N_t(2) = 1;
    m.Atoms.Mag(2) = 1;
    m.Atoms.Vek(2) = 1;
    // Slots 1 to 3 hold the position, 6 to 8 the moment and 9 to 11 its imaginary part; slots 4
    // and 5 stay zero.
    const Real par[] = {0.1f, 0.2f, 0.3f, 0, 0, 1, 2, 3, 0, 0, 1};
    for (int k = 0; k < 11; ++k) m.Atoms.Atom_Par(2, k + 1) = par[k];
    // Only phase 2 is pointed at domain record 1. Phase 1 gets no record, which the last test
    // relies on.
    ph.Mag_Domain_Index(2) = 1;
    Magnetic_Domain_Type& d = ph.Mag_Domains(1);
    d.nd = static_cast<Integer>(matrices.size());
    d.Trans = translate;
    d.Twin = twin;
    // Every domain gets the same translation t. The matrices are stored from index 0, while the
    // files are numbered from 1, so matrices[1] ends up in dom2.
    for (std::size_t i = 0; i < matrices.size(); ++i) {
        d.Dom_Rot[i] = matrices[i];
        for (int c = 0; c < 3; ++c) d.Dom_Trans[i][static_cast<std::size_t>(c)] = t[static_cast<std::size_t>(c)];
    }
}

const Matrix Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Matrix Two_Fold_Z = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
const Matrix Inversion = {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

}  // namespace

TEST(DomainViewerFiles, OneFilePerDomainWithTurnedMoments)
{
    Work_Dir dir("domain_files");
    Domain_Job({Identity, Two_Fold_Z}, false, false);
    EXPECT_TRUE(Write_Domain_VSR(2));
    const std::vector<std::string> one = Lines_Of(Read_File("xy_ph2_dom1.vsr"));
    const std::vector<std::string> two = Lines_Of(Read_File("xy_ph2_dom2.vsr"));
    // The later checks index up to two[13], so a shorter file has to end the test here.
    ASSERT_EQ(two.size(), 14u);
    EXPECT_EQ(two[0], "!   FILE for Vistrom: Magnetic Domain # 2");
    EXPECT_EQ(two[1], "!Title: " + text::Pad("domains", 164));
    EXPECT_EQ(two[2], "SPACEG " + text::Pad("P -1", 20));
    EXPECT_EQ(two[4], "BOX   -0.15  1.15   -0.15  1.15    -0.15  1.15 ");
    EXPECT_EQ(two[5], " ");
    EXPECT_EQ(two[10], "MSYM  u,v,w,0.0");
    EXPECT_EQ(one[11], "MATOM Co1     Co      0.10000  0.20000  0.30000  SCALE 1.0 GROUP ");
    EXPECT_EQ(one[12], "SKP           1  1  1.00000  2.00000  3.00000    0.00000  0.00000  1.00000    0.00000  ");
    EXPECT_EQ(two[11], one[11]);  // the positions stay without translations
    // The two-fold axis along z turns (1, 2, 3) into (-1, -2, 3). The imaginary part (0, 0, 1)
    // lies on the axis and comes out unchanged.
    EXPECT_EQ(two[12], "SKP           1  1 -1.00000 -2.00000  3.00000    0.00000  0.00000  1.00000    0.00000  ");
    EXPECT_EQ(two[13], "}");
}

TEST(DomainViewerFiles, TranslationRecordsMoveThePositions)
{
    Work_Dir dir("domain_files_translated");
    // Ten identities push the inversion to domain 11, the one whose file is read below.
    Domain_Job({Identity, Identity, Identity, Identity, Identity, Identity, Identity, Identity, Identity, Identity,
                Inversion},
               true, false, {0.5f, 0.0f, 0.0f});
    EXPECT_TRUE(Write_Domain_VSR(2));
    // Domains above 9 keep both digits.
    const std::vector<std::string> r = Lines_Of(Read_File("xy_ph2_dom11.vsr"));
    ASSERT_EQ(r.size(), 14u);
    EXPECT_EQ(r[0], "!   FILE for Vistrom: Magnetic Domain #11");
    // Inversion plus translation gives x = -0.1 + 0.5 = 0.4, y = -0.2 and z = -0.3. Negative
    // coordinates are written as they are, not brought back into 0 to 1.
    EXPECT_EQ(r[11], "MATOM Co1     Co      0.40000 -0.20000 -0.30000  SCALE 1.0 GROUP ");
    EXPECT_TRUE(std::filesystem::exists("xy_ph2_dom10.vsr"));
}

TEST(DomainViewerFiles, TwinRecordsAndPhasesWithoutRecordsGetNoFile)
{
    Work_Dir dir("domain_files_twin");
    // These are the matrices of the first test, which gave two files there, so the twin flag alone
    // makes the difference.
    Domain_Job({Identity, Two_Fold_Z}, false, true);
    EXPECT_TRUE(Write_Domain_VSR(2));
    // Having nothing to write still counts as success, for a twin record and for a phase without a
    // record alike.
    EXPECT_TRUE(Write_Domain_VSR(1));
    EXPECT_TRUE(std::filesystem::is_empty("."));
}
