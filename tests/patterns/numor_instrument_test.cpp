// The instrument definition file and the current orientation matrix.
#include <gtest/gtest.h>

#include "common/work_dir.h"
#include "halvane/patterns/frame_image.h"
#include "halvane/patterns/numor_instrument.h"
#include "halvane/patterns/numor_records.h"

namespace {

namespace pt = halvane::patterns;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

// The error text is a fixed-width global. Trimming takes off the trailing padding but keeps a
// leading blank, which some expected messages begin with.
std::string Message() { return std::string(pt::Numor_Error_Message.trimmed()); }

TEST(NumorInstrument, KeywordsBlocksAndOrientation)
{
    Work_Dir dir("instrument_file");
    // Keywords come in either case, with or without leading blanks, and both ! and # start
    // comments. Values of a block may run over lines: the offset 0.5 of 2theta stands on its own
    // line, and the six efficiencies are split 2, 2, 1, 1. DIM_XY ends in 2 3, so DET_ALPHAS has
    // to supply 2 x 3 = 6 values.
    Write_File("d.geo", "! comment\n  info A test camera\nname   D1X\ngeom 2 Eulerian cradle\n"
                        "det_type flat ipsd 3\nDIST_DET 488.0\nWAVE_LIMITS 0.8, 3.2\n"
                        "DIM_XY 100 50 2 3\nnum_ang 2\nANG_LIMITS\n2theta -10 130\n 0.5\nomega -180 180 0\n"
                        "UBMAT\n0.1 0 0\n0 0.2 0\n0 0 0.25\nDET_ALPHAS\n1 2\n3 4\n5\n6\n# end\n");
    pt::Clear_Numor_Error();
    pt::Read_Current_Instrm("d.geo");
    ASSERT_FALSE(pt::Numor_Error) << Message();
    // A reference to the global record, so the checks after the second read see the new contents.
    const auto& ins = pt::Current_Instrument;
    EXPECT_TRUE(pt::Current_Instrument_Set);
    EXPECT_EQ(ins.info, "A test camera");
    EXPECT_EQ(ins.geom_code, 2);
    EXPECT_EQ(ins.geom, "Eulerian cradle");
    EXPECT_EQ(ins.ipsd, 3);
    EXPECT_FLOAT_EQ(ins.lambda_max, 3.2f);
    EXPECT_FLOAT_EQ(pt::Current_Wavelength, 1.2f);
    EXPECT_EQ(ins.ang_names[0], "2theta");
    EXPECT_FLOAT_EQ(ins.ang_limits[0][1], 130.0f);
    EXPECT_FLOAT_EQ(ins.ang_offsets[0], 0.5f);
    // The inverse of a diagonal matrix holds the reciprocals: 1 / 0.25 = 4.
    EXPECT_FLOAT_EQ(pt::Current_UB_Inverse[2][2], 4.0f);
    ASSERT_EQ(ins.det_alphas.extent(1), 2);
    ASSERT_EQ(ins.det_alphas.extent(2), 3);
    // The cell arrays count from 1, while ang_names and ang_limits count from 0.
    EXPECT_FLOAT_EQ(ins.det_alphas(2, 3), 6.0f);

    // A second file keeps what it does not mention; no DET_ALPHAS gives 32 x 32 ones.
    Write_File("e.geo", "NAME other\nDET_TYPE plain\n");
    pt::Read_Current_Instrm("e.geo");
    EXPECT_EQ(ins.info, "A test camera");
    // DET_TYPE without an ipsd word gives 2; the 3 of the first file is not carried over.
    EXPECT_EQ(ins.ipsd, 2);
    // The wavelength limits are an exception to keeping old values: without WAVE_LIMITS the lower
    // one is 0.5, not the 0.8 read before.
    EXPECT_FLOAT_EQ(ins.lambda_min, 0.5f);
    EXPECT_EQ(ins.det_alphas.extent(1), 32);
    EXPECT_FLOAT_EQ(ins.det_alphas(32, 32), 1.0f);
}

TEST(NumorInstrument, FaultsAndTheirMessages)
{
    Work_Dir dir("instrument_faults");
    struct Case {
        std::string file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"ANG_LIMITS\nx 1 2 3\n",
         "Error in file: f.geo, Number of angular motors missing!\n => f.geo, line 1: the limits come before the number of motors"},
        {"DET_TYPE a ipsd\n", "Error in file: f.geo, reading the type of detector (ipsd)\n => f.geo, line 1: \"\" ends before item 1 (ipsd)"},
        {"NUM_ANG 16\n", "Error in file: f.geo, more than 15 angular motors\n => f.geo, line 1: 16 motors"},
        {"NUM_ANG x\n",
         "Error in file: f.geo, reading the number of angular motors\n => f.geo, line 1, item 1 (NUM_ANG): \"x\" is not a number"},
        {"DIM_XY 1 2 3\n",
         "Error in file: f.geo, reading the dimensions of the detector\n => f.geo, line 1: \"1 2 3\" ends before item 4 (DIM_XY)"},
        {"SETTING 1 0 0 2 0 0 0 0 1\nUBMAT\n1 0 0\n0 1 0\n0 0 1\n", "Singular UB or Setting Matrix"},
        {"UBMAT\n1 0 0\n", "Error in file: f.geo, reading the UB-matrix\n => f.geo, line 3: the file ends before this line, which its "
                            "block gives"},
        {"UBMAT\n1 0 0\n0 1x 0\n0 0 1\n",
         "Error in file: f.geo, reading the UB-matrix\n => f.geo, line 3, item 2: \"1x\" is not a number"},
    };
    for (const auto& c : cases) {
        Write_File("f.geo", c.file);
        pt::Clear_Numor_Error();
        pt::Read_Current_Instrm("f.geo");
        EXPECT_EQ(Message(), c.message);
    }
    // The error is not cleared here, so the failed open has to replace the message of the last
    // case.
    pt::Read_Current_Instrm("missing.geo");
    EXPECT_EQ(Message(), "Error opening the file: missing.geo");
}

}  // namespace

namespace {

TEST(NumorFrameImage, OrientationsAndEfficiencies)
{
    auto& ins = pt::Current_Instrument;
    ins.horiz_pxel = 2;
    ins.vert_pxel = 3;
    // The global may still hold cells of another size, so they are released before the 2 x 3
    // allocation.
    ins.det_alphas.deallocate();
    ins.det_alphas.allocate(2, 3);
    ins.det_alphas.fill(2.0f);
    pt::SXTAL_Numor_Type n;
    pt::Init_SXTAL_Numor(n, 1, 6, 1);
    for (int k = 1; k <= 6; ++k) n.Counts(k, 1) = static_cast<float>(k);
    halvane::arrays::Array<float, 2> image(2, 3);
    // No count is negative, so a cell left at -1 would show that the call skipped it.
    image.fill(-1.0f);
    pt::Clear_Numor_Error();
    pt::Get_Frame_Image(1, 3, n, image);
    ASSERT_FALSE(pt::Numor_Error);
    // Written as seen on the detector, one row per v. Type 3 starts at h = 2 and runs along v
    // first: count 1 lands in (2, 1), count 3 in (2, 3) and count 4 in (1, 1).
    const float rows3[3][2] = {{4, 1}, {5, 2}, {6, 3}};
    for (int v = 1; v <= 3; ++v)
        for (int h = 1; h <= 2; ++h) EXPECT_EQ(image(h, v), rows3[v - 1][h - 1]);
    pt::Get_Frame_Image(1, 4, n, image);
    EXPECT_EQ(image(2, 3), 1.0f);
    EXPECT_EQ(image(1, 1), 6.0f);
    pt::Get_Frame_Image(1, 1, n, image);
    EXPECT_EQ(image(2, 1), 2.0f);
    // With the last argument true the counts are multiplied by the efficiencies: count 2 times 2.0
    // gives 4.
    pt::Get_Frame_Image(1, 5, n, image, true);
    EXPECT_EQ(image(2, 1), 4.0f);
    // A frame the record does not hold, or a detector larger than the image: nothing changes.
    pt::Get_Frame_Image(2, 1, n, image);
    EXPECT_TRUE(pt::Numor_Error);
    EXPECT_EQ(image(2, 1), 4.0f);
    // Four rows no longer fit the 2 x 3 image, although the frame itself exists.
    ins.vert_pxel = 4;
    pt::Get_Frame_Image(1, 1, n, image);
    EXPECT_EQ(Message(), " Frame 1 does not fit the detector of the current instrument");
}

}  // namespace
