// The instrument file writer and listing, the updater of an instrument file, and the default
// instruments with their orientation matrix (checked against numpy and cctbx).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/base/vector3d.h"
#include "halvane/patterns/numor_instrument.h"
#include "halvane/patterns/numor_records.h"
#include "numor_test_files.h"

namespace {

namespace pt = halvane::patterns;
using bremtok_test::Listed;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

std::string Message() { return std::string(pt::Numor_Error_Message.trimmed()); }

// Passing true selects the keyword form that the reader takes; without it the same function writes
// the listing for people.
std::string File_Form() { return Listed([](int u) { pt::Write_Current_Instrument(u, true); }); }

// The instrument of scripts/numor_listing_layouts.f90.
void Load_Test_Camera()
{
    auto& ins = pt::Current_Instrument;
    // Starting from an empty record keeps values of an earlier test out of the expected text.
    ins = pt::Instrument_Type{};
    ins.info = "Test camera";
    ins.name = "D19X";
    ins.geom = "Eulerian cradle";
    ins.geom_code = 2;
    ins.bl_frame = "z-up";
    ins.dist_units = "mm";
    ins.angl_units = "deg";
    ins.det_type = "Flat_rect";
    ins.ipsd = 3;
    ins.dist_sdetr = 488.125f;
    ins.horiz_size = 64.0f;
    ins.vert_size = 32.0f;
    // Four by two cells, so an exchange of the two directions changes the output.
    ins.horiz_pxel = 4;
    ins.vert_pxel = 2;
    ins.anode_gap = 2.0f;
    ins.cathode_gap = 1.5f;
    ins.e1 = {1, 0, 0};
    ins.e2 = {0, 1, 0};
    ins.e3 = {0, 0, 1};
    ins.num_ang = 2;
    ins.ang_names[0] = "2Theta";
    ins.ang_limits[0] = {-10.0f, 130.0f};
    ins.ang_offsets[0] = 0.25f;
    ins.ang_names[1] = "Omega";
    ins.ang_limits[1] = {1.0f, 49.0f};
    ins.ang_offsets[1] = -0.125f;
    ins.num_disp = 1;
    ins.disp_names[0] = "X";
    ins.disp_limits[0] = {-5.0f, 5.0f};
    ins.det_offset = {0.5f, -0.25f, 0.0f};
    ins.det_alphas.allocate(4, 2);
    // Each efficiency carries its own indices: cell (3, 2) is 1 + 0.3 + 0.02 = 1.32, so a
    // misplaced cell can be recognised by its value.
    for (int k = 1; k <= 4; ++k)
        for (int i = 1; i <= 2; ++i) ins.det_alphas(k, i) = 1.0f + 0.1f * k + 0.01f * i;
    // Wavelength and orientation are globals beside the record. Assigning a fresh Instrument_Type
    // does not reset them, so they are set here for each use.
    pt::Set_Current_UB_Matrix(1.25f, {{{0.1f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.25f}}});
    // No file has been read, so the flag is raised by hand; Update_Instrument_File refuses to work
    // without it.
    pt::Current_Instrument_Set = true;
}

// Writes the file form, reads it back into the current instrument and writes it again.
std::string Round_Trip(const std::string& file)
{
    const std::string first = File_Form();
    Write_File(file, first);
    // The record is emptied so that what the second writing shows of it has come from the file.
    // The wavelength and UB globals keep their values here.
    pt::Current_Instrument = pt::Instrument_Type{};
    pt::Clear_Numor_Error();
    pt::Read_Current_Instrm(file);
    EXPECT_FALSE(pt::Numor_Error) << Message();
    // The caller compares this second text with the first; equal texts mean that nothing the
    // writer shows was lost or moved in between.
    return File_Form();
}

TEST(NumorInstrumentWriter, FileFormAndListingAsGfortranWritesThem)
{
    Work_Dir dir("instrument_writer");
    const auto expected = bremtok_test::Fixture_Sections("numor_listings.txt");
    Load_Test_Camera();
    EXPECT_EQ(File_Form(), expected.at("instrument file"));
    EXPECT_EQ(Listed([](int u) { pt::Write_Current_Instrument(u); }), expected.at("instrument listing"));

    // The file form reads back to the same record: the detector kind stays out of det_type,
    // and a detector that is not square keeps its cells in place.
    EXPECT_EQ(Round_Trip("camera.geo"), expected.at("instrument file"));
    const auto& ins = pt::Current_Instrument;
    EXPECT_EQ(ins.det_type, "Flat_rect");
    EXPECT_EQ(ins.ipsd, 3);
    EXPECT_EQ(ins.geom, "Eulerian cradle");
    ASSERT_EQ(ins.det_alphas.extent(1), 4);
    // The value built from the indices 3 and 2; a reader that filled the cells in the other order
    // would leave a different number here.
    EXPECT_FLOAT_EQ(ins.det_alphas(3, 2), 1.32f);
    EXPECT_FLOAT_EQ(pt::Current_Wavelength, 1.25f);
    EXPECT_FLOAT_EQ(ins.disp_limits[0][0], -5.0f);
}

TEST(NumorInstrumentWriter, DefaultInstruments)
{
    Work_Dir dir("instrument_defaults");
    pt::Clear_Numor_Error();
    pt::Load_Default_Instrument();
    ASSERT_FALSE(pt::Numor_Error) << Message();
    // A copy, not a reference, because the second load overwrites the global record.
    const pt::Instrument_Type first = pt::Current_Instrument;
    const auto ub_inverse = pt::Current_UB_Inverse;
    // Loading again over arrays that are already allocated must work and give the same instrument
    // and orientation.
    pt::Load_Default_Instrument();
    const auto& ins = pt::Current_Instrument;
    EXPECT_EQ(ins.geom, "4C-Diff High-Ch");
    EXPECT_EQ(ins.info, first.info);
    EXPECT_EQ(ins.ang_names[3], "Phi");
    EXPECT_FLOAT_EQ(ins.ang_limits[2][1], 202.0f);
    EXPECT_EQ(ins.det_alphas.extent(1), 32);
    EXPECT_EQ(pt::Current_UB_Inverse, ub_inverse);
    EXPECT_FLOAT_EQ(pt::Current_Wavelength, 0.71f);
    EXPECT_TRUE(pt::Current_Instrument_Set);

    // The orientation against numpy's inverse and cctbx's cell of the same matrix.
    const auto ref = bremtok_test::Fixture_Words("default_ub.txt", 5);
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(pt::Current_UB_Inverse[r][c], std::stod(ref[r][c + 1]), 2e-5) << r << c;
    // Direct metric (UB^T UB)^-1: the reciprocal vectors are the columns of UB.
    double gs[3][3], g[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            gs[i][j] = 0.0;
            // The sum runs over the rows k, which multiplies column i by column j. Doubles keep
            // the rounding of this check well below the tolerances.
            for (int k = 0; k < 3; ++k) gs[i][j] += double(pt::Current_UB[k][i]) * double(pt::Current_UB[k][j]);
        }
    const double det = gs[0][0] * (gs[1][1] * gs[2][2] - gs[1][2] * gs[2][1]) -
                       gs[0][1] * (gs[1][0] * gs[2][2] - gs[1][2] * gs[2][0]) +
                       gs[0][2] * (gs[1][0] * gs[2][1] - gs[1][1] * gs[2][0]);
    // Inverse by cofactors. Taking the indices cyclically builds the sign in: for i = 0, j = 1 the
    // product gs[1][2] * gs[2][0] comes first, which is the negative of the plain minor. The
    // result goes to g[j][i] because the inverse needs the transposed cofactors.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            g[j][i] = (gs[(i + 1) % 3][(j + 1) % 3] * gs[(i + 2) % 3][(j + 2) % 3] -
                       gs[(i + 1) % 3][(j + 2) % 3] * gs[(i + 2) % 3][(j + 1) % 3]) / det;
    const double deg = 180.0 / std::acos(-1.0);
    // Lengths are the roots of the diagonal. Each angle lies between the two other axes, so the
    // first uses g[1][2], the second g[0][2] and the third g[0][1].
    const double cell[6] = {std::sqrt(g[0][0]), std::sqrt(g[1][1]), std::sqrt(g[2][2]),
                            std::acos(g[1][2] / std::sqrt(g[1][1] * g[2][2])) * deg,
                            std::acos(g[0][2] / std::sqrt(g[0][0] * g[2][2])) * deg,
                            std::acos(g[0][1] / std::sqrt(g[0][0] * g[1][1])) * deg};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(cell[k], std::stod(ref[3][k + 1]), 2e-4) << k;
    // The determinant of UB is the reciprocal cell volume up to its sign, so the absolute value is
    // taken before inverting.
    EXPECT_NEAR(1.0 / std::abs(halvane::math3d::Determinant_3x3_R(pt::Current_UB)), std::stod(ref[4][1]), 1e-3);

    // Written and read back: the same record and the same file again; the wavelength is the
    // orientation's, not lambda_min.
    const std::string text = File_Form();
    // The newline in front ties the match to the start of a line, so the keyword cannot be found
    // inside another one.
    EXPECT_NE(text.find("\nWAVE  0.71000\n"), std::string::npos);
    EXPECT_NE(text.find("\nDET_TYPE Flat_rect ipsd   2\n"), std::string::npos);
    EXPECT_EQ(Round_Trip("four_circle.geo"), text);
    // ins still refers to the global record, which Round_Trip has emptied and filled again from
    // the file.
    EXPECT_EQ(ins.geom, "4C-Diff High-Ch");
    EXPECT_EQ(ins.det_type, "Flat_rect");
    EXPECT_EQ(ins.det_alphas.extent(2), 32);
    EXPECT_FLOAT_EQ(ins.det_alphas(32, 32), 1.0f);
    // The matrix has been through decimal text, so its inverse is compared with a tolerance and
    // not for equality.
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(pt::Current_UB_Inverse[r][c], ub_inverse[r][c], 1e-5);

    // The Laue camera: its limits, no UBMAT, no efficiencies in the file.
    pt::Load_Default_Instrument(true, std::array<float, 2>{0.8f, 3.2f});
    EXPECT_EQ(ins.name, "LaueDiff");
    EXPECT_FLOAT_EQ(ins.lambda_max, 3.2f);
    EXPECT_EQ(ins.det_alphas.extent(1), 2560);
    const std::string laue = File_Form();
    EXPECT_NE(laue.find("\nLAMBDA_MIN:    0.800\nLAMBDA_MAX:    3.200\n"), std::string::npos);
    EXPECT_EQ(laue.find("UBMAT"), std::string::npos);
    EXPECT_EQ(laue.find("DET_ALPHAS"), std::string::npos);
    // Without limits of its own the call must return to the default 0.7 and not keep the 0.8 of
    // the load before.
    pt::Load_Default_Instrument(true);
    EXPECT_FLOAT_EQ(ins.lambda_min, 0.7f);

    // No motors, no motor blocks; a detector over 512 cells a side, no efficiencies.
    Load_Test_Camera();
    pt::Current_Instrument.num_ang = 0;
    pt::Current_Instrument.num_disp = 0;
    // Only the pixel counts change; det_alphas still has its 4 x 2 cells, so the writer must not
    // run over it with 600 x 600.
    pt::Current_Instrument.horiz_pxel = pt::Current_Instrument.vert_pxel = 600;
    const std::string plain = File_Form();
    // The wavelength limits are written as LAMBDA_MIN and LAMBDA_MAX, so this word can stand for
    // the motor blocks of both kinds.
    EXPECT_EQ(plain.find("LIMITS"), std::string::npos);
    EXPECT_EQ(plain.find("DET_ALPHAS"), std::string::npos);
    EXPECT_EQ(Listed([](int u) { pt::Write_Current_Instrument(u); }).find("Motors"), std::string::npos);
}

TEST(NumorInstrumentWriter, UpdaterKeepsABackup)
{
    Work_Dir dir("instrument_update");
    Load_Test_Camera();
    // The WAVE line is indented and has a word after its number: the update keeps the indentation
    // and drops the rest of the line.
    const std::string original = "! camera\n  WAVE 1.0 old\nNAME D19X\nUBMAT\n1 0 0\n0 1 0\n0 0 1\nDET_OFF 0 0 0\n";
    Write_File("c.geo", original);
    // The single element off the diagonal, in row 3 and column 1, shows whether the matrix is
    // written by rows or by columns.
    const halvane::math3d::Mat3_SP ub{{{0.1f, 0, 0}, {0, 0.2f, 0}, {0.05f, 0, 0.25f}}};
    pt::Clear_Numor_Error();
    pt::Update_Instrument_File("c.geo", ub, 1.5f);
    ASSERT_FALSE(pt::Numor_Error) << Message();
    // The updater writes lines filled with blanks to 120 characters. This holds for the backup
    // too, so it matches the original line by line but not byte by byte.
    const auto pad = [](const std::string& s) { return halvane::text::Pad(s, 120) + "\n"; };
    std::string backup;
    for (const auto& line : bremtok_test::Lines_Of(original)) backup += pad(line);
    EXPECT_EQ(Read_File("c.geo.bak"), backup);
    EXPECT_EQ(Read_File("c.geo"), pad("! camera") + pad("  WAVE    1.50000") + pad("NAME D19X") + pad("UBMAT") +
                                      pad("   0.1000000   0.0000000   0.0000000") +
                                      pad("   0.0000000   0.2000000   0.0000000") +
                                      pad("   0.0500000   0.0000000   0.2500000") + pad("DET_OFF 0 0 0"));
    // Besides the file, the update also changes the wavelength and UB of the running program.
    EXPECT_FLOAT_EQ(pt::Current_Wavelength, 1.5f);
    EXPECT_FLOAT_EQ(pt::Current_UB[2][0], 0.05f);
    // Nothing left beside the file and its backup.
    EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"c.geo", "c.geo.bak"}));

    // Faults: each leaves the file as it was and writes no backup.
    struct Case {
        std::string text, message;
    };
    // The first text has no WAVE line, the second stops after two matrix rows, the third is empty.
    // Each has to be noticed before anything is written, since the file must come out unchanged.
    for (const Case& c : {Case{"NAME x\nUBMAT\n1 0 0\n0 1 0\n0 0 1\n", "Error updating the file: d.geo => no WAVE line or no UBMAT block"},
                          Case{"WAVE 1\nUBMAT\n1 0 0\n0 1 0\n", "Error updating the file: d.geo => no WAVE line or no UBMAT block"},
                          Case{"", "Error opening the file: d.geo => ZERO lines found!"}}) {
        Write_File("d.geo", c.text);
        pt::Update_Instrument_File("d.geo", ub, 1.5f);
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Read_File("d.geo"), c.text);
        EXPECT_FALSE(std::filesystem::exists("d.geo.bak"));
    }
    pt::Current_Instrument_Set = false;
    // The refusal must come before the file is touched: c.geo still holds 1.50000 from the earlier
    // update and not 2.0.
    pt::Update_Instrument_File("c.geo", ub, 2.0f);
    EXPECT_EQ(Message(), " Current Instrument not set! (call subroutine: Read_Current_Instrm)");
    EXPECT_NE(Read_File("c.geo").find("1.50000"), std::string::npos);
    // The flag is global, so it is put back for tests that run later in the same program.
    pt::Current_Instrument_Set = true;
}

}  // namespace
