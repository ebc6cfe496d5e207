// Normix's control file: keyword columns and case, the later line winning, TWIN blocks and
// their refusals, the domain matrices of the listing and the bisecting angles.
#include "tools/normix/control_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/capture.h"
#include "halvane/base/units.h"

namespace {

using namespace bremtok::normix;

std::vector<std::string> With_Head(std::vector<std::string> keywords)
{
    // The title carries the text of a keyword, which must not set the layout, and the input name
    // holds a blank that has to survive the read.
    std::vector<std::string> v{"Title line HKL_T 7", "INPUT  data file.hkl", "OUTPT  out"};
    v.insert(v.end(), keywords.begin(), keywords.end());
    return v;
}

TEST(NormixControlFile, KeywordColumnsCaseAndComments)
{
    Normix_Settings s;
    std::string message;
    // Indented, lower-case and mixed-case keywords all count, the line behind "!" must not turn
    // layout 3 into 5, and the words after the last value ("extra", "comment") are passed over.
    ASSERT_TRUE(Read_Control_Lines(With_Head({"   hkl_t 3", "! HKL_T 5", "TRANSF 0 1 0 1 0 0 0 0 -1",
                                              "CELL 4 4 4 90 90 90", "cell 5 6 7 90 95 90 extra", "SPGR  P 1 21/c 1 ",
                                              "NFRDL", "Stati", "WARN 0.3", "KVEC 0.5,0,0.5 comment", ""}),
                                   s, message))
        << message;
    EXPECT_EQ(s.input_file, "data file.hkl");
    EXPECT_EQ(s.output_code, "out");
    EXPECT_EQ(s.hkl_type, 3);
    EXPECT_TRUE(s.trans_given);
    // The nine numbers of TRANSF fill the matrix row by row: the second lands in [0][1] and the
    // ninth in [2][2].
    EXPECT_EQ(s.trans[0][1], 1.0f);
    EXPECT_EQ(s.trans[2][2], -1.0f);
    // The first CELL line gave 4 here, so 7 shows that the later line replaced it.
    EXPECT_EQ(s.cell.Cell_Lengths[2], 7.0f);
    EXPECT_EQ(s.spg_symbol, "P 1 21/c 1");
    EXPECT_FALSE(s.friedel);
    EXPECT_TRUE(s.stati);
    EXPECT_FLOAT_EQ(s.warn_frac, 0.3f);
    // KVEC separates its values by commas here, where CELL uses blanks; both forms are read.
    EXPECT_EQ(s.kvec[0], 0.5f);

    // Paths longer than a 132-column record stay whole on lines 2 and 3.
    const std::string path = std::string(180, 'p') + "/r.hkl";
    const std::vector<std::string> lines{"t", "INPUT " + path, "OUTPT x"};
    ASSERT_TRUE(Read_Control_Lines(lines, s, message));
    EXPECT_EQ(s.input_file, path);
}

// A keyword is the line's first word and its values the words after it, not the columns after
// its first letters: HKL_TYPE 3 gives layout 3, KVECTOR and XCELL are no keywords.
TEST(NormixControlFile, AKeywordIsTheFirstWordAndItsValuesFollowIt)
{
    Normix_Settings s;
    std::string message;
    // The read succeeds although KVECTOR and XCELL match no keyword: unknown words are passed
    // over, not refused.
    ASSERT_TRUE(Read_Control_Lines(With_Head({"HKL_TYPE 3", "KVECTOR 0.5 0 0", "XCELL 1 2 3 90 90 90", "SCALEFACTOR 2"}), s,
                                   message))
        << message;
    EXPECT_EQ(s.hkl_type, 3);
    EXPECT_FALSE(s.kvec_given);
    EXPECT_FALSE(s.cell_given);
    EXPECT_FLOAT_EQ(s.scale, 2.0f);
}

TEST(NormixControlFile, RefusalsCarryTheirMessage)
{
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    // The angles 100, 100 and 170 each lie between 0 and 180 but add up to 370, more than the 360
    // a cell can have, so they pass the item ranges and fail as a cell. The angles 0 0 200 already
    // fail at item 4. The symbol of 21 letters is one over the limit. TWIN_ubm without WAVE cannot
    // be refused at its own line, because WAVE may still follow the block.
    const std::vector<Case> cases = {
        {{"title", "INPUT x"}, " => The control file needs three lines"},
        {With_Head({"KVEC 0.5"}), " => Error reading the propagation vector"},
        {With_Head({"SCALE abc"}), " => Error reading the values of the keyword SCALE"},
        {With_Head({"CELL 1 1 1 100 100 170"}), " => Bad cell parameters"},
        {With_Head({"CELL 1 1 1 0 0 200"}), " => Error reading the values of the keyword CELL: t.red, line 4, item 4 (alpha): \"0\" is outside its range above 0 and below 180 degrees"},
        {With_Head({"SCALE"}), " => Error reading the values of the keyword SCALE: t.red, line 4: \"\" ends before item 1 (scale factor)"},
        {With_Head({"HKL_T 10"}), " => Error reading the values of the keyword HKL_T: t.red, line 4, item 1 (layout of the reflection file): \"10\" is outside its range 0 to 9"},
        {With_Head({"SPGR " + std::string(21, 'P')}), " => t.red, line 4: the space-group symbol \"PPPPPPPPPPPPPPPPPPPPP\" is longer than the 20 characters it may have"},
        {With_Head({"TWIN", "TWIN_typ 0"}), " => Illegal TWIN_typ: It should be 1,2 or 3!"},
        {With_Head({"TWIN", "TWIN_ubm 1 0 0 0 1 0 0 0 1", "TWIN_end"}), " => TWIN_ubm needs a positive wavelength"},
        {With_Head({"TWIN", "TWIN_mat 1 0 0 0 1 0 0 0"}), " => Error reading the TWIN law file, item: TWIN_mat: t.red, line 5: \"1 0 0 0 1 0 0 0\" ends before item 9 (M33)"},
        {With_Head({"TWIN", "TWIN_rot 0 0 1 720"}), " => Error reading the TWIN law file, item: TWIN_rot: t.red, line 5, item 4 (angle): \"720\" is outside its range -360 to 360 degrees"},
    };
    for (const Case& c : cases) {
        // Settings and message are new for each case, so nothing read or reported by one case can
        // satisfy the next.
        Normix_Settings s;
        std::string message;
        EXPECT_FALSE(Read_Control_Lines(c.lines, s, message, "t.red")) << c.message;
        // Searching backwards from position 0 can match nowhere but at the start, which makes this
        // a prefix test; a case may therefore leave out the file and line that follow its text.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
    std::vector<std::string> many{"TWIN"};
    for (int n = 0; n < 25; ++n) many.push_back("TWIN_mat 1 0 0 0 1 0 0 0 1");
    Normix_Settings s;
    std::string message;
    EXPECT_FALSE(Read_Control_Lines(With_Head(many), s, message, "t.red"));
    EXPECT_EQ(message, " => Too many domains in the TWIN law: at most 24: t.red, line 29");
}

TEST(NormixControlFile, TwinBlockEndsAndTheKeywordsGoOn)
{
    Normix_Settings s;
    std::string message;
    // After TWIN_end the ordinary keywords must be recognised again: WAVE and HKL_T come after the
    // block and both are checked below.
    ASSERT_TRUE(Read_Control_Lines(With_Head({"TWIN", "  ! comment", "TWIN_nam  two domains", "TWIN_typ 2",
                                              "TWIN_mat 2 0 0 0 1 0 0 0 1", "TWIN_mat 0 2 0 1 0 0 0 0 1",
                                              "TWIN_ubm 0.2 0 0 0 0.2 0 0 0 0.2", "TWIN_end", "WAVE 1.3", "HKL_T 4"}),
                                   s, message))
        << message;
    EXPECT_TRUE(s.twin);
    EXPECT_EQ(s.twin_law.name, "  two domains");  // the rest of the line after its word
    EXPECT_EQ(s.twin_law.nd, 2);
    EXPECT_EQ(s.hkl_type, 4);
    // The wavelength reaches the angle test wherever WAVE stands.
    EXPECT_EQ(s.twin_law.lambda, 1.3f);

    bremtok_test::Console_Capture cap;
    ASSERT_TRUE(Write_Twin_Law(s.twin_law, halvane::io::Console_Out, nullptr, message));
    // Type 2: every matrix relative to domain 1, which becomes the identity.
    EXPECT_EQ(s.twin_law.mat[0][0][0], 1.0f);
    // The first matrix is diag(2, 1, 1) and its inverse diag(0.5, 1, 1). Multiplying the second
    // matrix by that inverse from the right keeps the 2 in [0][1] and halves the 1 in [1][0]. From
    // the left both would become 1, so these two values fix the order of the product.
    EXPECT_EQ(s.twin_law.mat[1][0][1], 2.0f);
    EXPECT_EQ(s.twin_law.mat[1][1][0], 0.5f);
    EXPECT_NE(cap.text().find(" => Number of matrices describing the twin-law:   2"), std::string::npos);
}

TEST(NormixControlFile, TypeThreeFirstDomainIsTheIdentity)
{
    Normix_Settings s;
    std::string message;
    // The third row of the first matrix is cos 100 = -0.1736 and sin 100 = 0.9848 to two decimals,
    // the direction of c for this cell when a lies along x.
    ASSERT_TRUE(Read_Control_Lines(With_Head({"CELL 5 6 7 90 100 90", "TWIN", "TWIN_typ 3",
                                              "TWIN_mat 1 0 0 0 1 0 -0.17 0 0.98", "TWIN_mat 0 1 0 1 0 0 0 0 1", "TWIN_end"}),
                                   s, message));
    bremtok_test::Console_Capture cap;
    // Type 3 is given the cell, where the type 2 tests pass a null pointer. The result is compared
    // within 2e-3, not exactly as for type 2.
    ASSERT_TRUE(Write_Twin_Law(s.twin_law, halvane::io::Console_Out, &s.cell, message));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(s.twin_law.mat[0][i][j], i == j ? 1.0f : 0.0f, 2e-3) << i << j;
}

// Types 2 and 3: a domain whose indices are not integers contributes when the node nearest to
// them, taken back to domain 1, lies at the observed angles (within 0.5 degrees); a domain
// absent in the domains' group is flagged -1.
TEST(NormixControlFile, DomainsByTheAngleTestAndTheDomainGroup)
{
    Normix_Settings s;
    std::string message;
    ASSERT_TRUE(Read_Control_Lines(With_Head({"WAVE 1.0", "TWIN", "TWIN_typ 2", "TWIN_mat 1 0 0 0 1 0 0 0 1",
                                              "TWIN_mat 0.5 0 0 0 1 0 0 0 1", "TWIN_ubm 0.2 0 0 0 0.2 0 0 0 0.2",
                                              "TWIN_end"}),
                                   s, message));
    {
        bremtok_test::Console_Capture cap;
        ASSERT_TRUE(Write_Twin_Law(s.twin_law, halvane::io::Console_Out, nullptr, message));
    }
    std::array<halvane::math3d::Vec3_SP, Max_Domains> hd{};
    std::array<int, Max_Domains> flag{};
    // Domain 2 sees 1 0 0 as 0.5 0 0. The node taken as nearest is 1 0 0, which goes back to 2 0 0
    // in domain 1, so the observed angles must be those of 2 0 0: 2 asin(0.2) = 23.07 degrees, not
    // the 11.48 of 1 0 0.
    const std::array<float, 4> at_node = Get_Bisecting_Angles(s.twin_law.ub, {2, 0, 0}, 1.0f, 0);
    Twin_Domains_Of_Hkl(s.twin_law, {1, 0, 0}, at_node, hd, flag);
    EXPECT_EQ(flag[0], 1);
    EXPECT_EQ(flag[1], 1);
    // The indices of a domain are handed back as calculated, not rounded to the node that was
    // tested.
    EXPECT_FLOAT_EQ(hd[1][0], 0.5f);
    std::array<float, 4> off = at_node;
    // A shift of 0.6 degrees in the first angle alone is beyond the 0.5 allowed, so the domain
    // drops out.
    off[0] += 0.6f;
    Twin_Domains_Of_Hkl(s.twin_law, {1, 0, 0}, off, hd, flag);
    EXPECT_EQ(flag[1], 0);
    s.twin_law.spg_given = true;
    s.twin_law.spg_symbol = "P 1 21 1";
    {
        bremtok_test::Console_Capture cap;
        ASSERT_TRUE(Set_Twin_Space_Group(s.twin_law, halvane::io::Console_Out, message));
    }
    // P 1 21 1 forbids 0 k 0 with k odd, so domain 1 is flagged -1 even though its indices are
    // integers.
    Twin_Domains_Of_Hkl(s.twin_law, {0, 1, 0}, at_node, hd, flag);
    EXPECT_EQ(flag[0], -1);
}

TEST(NormixControlFile, BisectingAnglesOfACubicNode)
{
    const halvane::math3d::Mat3_SP ub{{{0.2f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.2f}}};
    auto a = Get_Bisecting_Angles(ub, {1, 0, 0}, 1.0f, 0);
    // The vector is 0.2 long, so sin(theta) is wavelength times length over two, 0.1, and the
    // first angle is twice its arcsine, 11.48 degrees.
    EXPECT_NEAR(a[0], 2.0 * std::asin(0.1) * 180.0 / std::acos(-1.0), 1e-4);
    EXPECT_FLOAT_EQ(a[1], a[0] / 2.0f);
    EXPECT_EQ(a[2], 0.0f);
    EXPECT_EQ(a[3], 0.0f);
    a = Get_Bisecting_Angles(ub, {0, 1, 1}, 1.0f, 0);
    // The vector (0, 0.2, 0.2) rises 45 degrees out of the xy plane, and its projection lies along
    // y, 90 degrees from x.
    EXPECT_NEAR(a[2], 45.0f, 1e-4);
    EXPECT_NEAR(a[3], 90.0f, 1e-4);
    bremtok_test::Console_Capture cap;
    // Here the vector is 4 long and the sine would be 2, which no angle has. The function reports
    // this on the console and gives zero angles, so a caller must not take them for a measured
    // position.
    a = Get_Bisecting_Angles(ub, {20, 0, 0}, 1.0f, 0);
    EXPECT_EQ(a[0], 0.0f);
    EXPECT_NE(cap.text().find(" => Reciprocal vector outside resolution sphere!"), std::string::npos);
}

}  // namespace
