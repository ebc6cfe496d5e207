// x,y,z operator texts: the reader's notation and failures against cctbx's reading of the same
// texts ("*" coefficients, tabs, constants in pieces), the two writers, the generator check, and
// every operator of the 530 settings written and read back.
#include "common/cctbx_operator_texts.h"
#include "halvane/symmetry/operator_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ops_settings.h"

using namespace halvane;
using namespace halvane::symmetry;
using math3d::Mat3_I;
using math3d::Mat3_SP;
using math3d::Vec3_SP;

namespace {

std::string Xyz(const Mat3_I& r, const Vec3_SP& t)
{
    std::string s(50, ' ');
    Build_Xyz_String(r, t, s);
    return std::string(text::Trimmed(s));
}

std::string Xyz_Real(const Mat3_SP& m, const Vec3_SP& t)
{
    std::string s(50, ' ');
    Build_Xyz_String_Real(m, t, s);
    return std::string(text::Trimmed(s));
}

using bremtok_test::Cctbx_Reading;
using bremtok_test::Cctbx_Readings;

}  // namespace

// Every text as cctbx reads it: "*" on either side of the letter, numbers before it, tabs and
// blanks anywhere, constants in pieces; a coefficient no integer rotation holds is refused.
TEST(ReadXyzOperator, ReadsAsCctbxDoes)
{
    const std::vector<Cctbx_Reading> cases = Cctbx_Readings();
    ASSERT_EQ(cases.size(), 83u);
    for (const Cctbx_Reading& c : cases) {
        SCOPED_TRACE(c.text);
        Mat3_I r;
        Vec3_SP t{9, 9, 9};
        Read_Xyz_Operator(c.text, 1, r, &t);
        bool valid = false;
        if (c.unreadable) {
            EXPECT_TRUE(Symmetry_Error);
            Get_Operator_Type_Xyz(c.text, valid);
            EXPECT_FALSE(valid);
            EXPECT_TRUE(Symmetry_Error);
            continue;
        }
        if (c.refused) {
            EXPECT_TRUE(Symmetry_Error);
            EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Non-integer coefficient in operator string");
            Get_Operator_Type_Xyz(c.text, valid);
            EXPECT_FALSE(valid);
            EXPECT_EQ(Symmetry_Error_Message.trimmed(), "The matrix corresponding to a generator has non-integer values!");
            continue;
        }
        ASSERT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
        EXPECT_EQ(r, c.rot);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(t[i], c.tr[i], 1e-6) << i;
        // The generator check reads the text alike: a rotation of determinant +-1 is an operator.
        Get_Operator_Type_Xyz(c.text, valid);
        EXPECT_EQ(valid, std::abs(math3d::Determinant_3x3_I(c.rot)) == 1) << Symmetry_Error_Message.trimmed();
    }
}

// A file's operator line as cctbx reads it with translations in 24ths: a fourth field, or a
// translation of no setting (1/48, 0.1), is refused; a decimal near a 24th is that 24th.
TEST(ReadFileOperator, ReadsAsCctbxDoesWithTranslationsIn24ths)
{
    const std::vector<Cctbx_Reading> cases = Cctbx_Readings("operator_lines_cctbx.txt");
    ASSERT_EQ(cases.size(), 104u);
    for (const Cctbx_Reading& c : cases) {
        SCOPED_TRACE(c.text);
        Mat3_I r;
        Vec3_SP t{9, 9, 9};
        Read_File_Operator(c.text, r, t);
        EXPECT_EQ(static_cast<bool>(Symmetry_Error), c.refused || c.unreadable) << Symmetry_Error_Message.trimmed();
        if (c.refused || c.unreadable) continue;
        EXPECT_EQ(r, c.rot);
        // Modulo whole cells, as a float holds no 89478485 cells exactly.
        for (std::size_t i = 0; i < 3; ++i) {
            const double d = t[i] - c.tr[i];
            EXPECT_NEAR(d - std::round(d), 0.0, 1e-7) << i;
            EXPECT_NEAR(t[i], c.tr[i], 4.0) << i;
        }
    }
}

// cctbx rounds these to 0 at its tolerance; a written denominator past 24 is no setting's, and a
// file that has one means another translation.
TEST(ReadFileOperator, AFractionPast24thsIsRefusedThoughNearZero)
{
    for (const char* text : {"-y+1/2,x,z+3/2147483648", "x,y,z+1/2400", "x+1/9223372036854775807,y,z", "x,y,z+1/99999999999999999999"}) {
        SCOPED_TRACE(text);
        Mat3_I r;
        Vec3_SP t;
        Read_File_Operator(text, r, t);
        EXPECT_TRUE(Symmetry_Error);
        EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Translation in operator string off the grid of 24ths of every setting");
    }
}

// A ratio on the grid however it is written (not in lowest terms, a sum of terms, a whole number
// over its own denominator) is that 24th; one that only sums near a 24th is refused.
TEST(ReadFileOperator, RatiosOnTheGridInAnyTermsAreTheir24ths)
{
    struct Case {
        const char* text;
        Vec3_SP tr;
    } const cases[] = {{"x+2/4,y+6/8,z+0/5", {0.5f, 0.75f, 0.0f}},    {"x+4/96,y-3/72,z+10/5", {1.0f / 24, -1.0f / 24, 2.0f}},
                       {"x-1/2+1/2,y+1/3+1/6,z", {0.0f, 0.5f, 0.0f}}, {"x+2*3/36,y+1/8*2,z-48/96", {1.0f / 6, 0.25f, -0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Mat3_I r;
        Vec3_SP t{9, 9, 9};
        Read_File_Operator(c.text, r, t);
        EXPECT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
        for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(t[i], c.tr[i]) << i;
    }
    Mat3_I r;
    Vec3_SP t;
    Read_File_Operator("x+1/7+1/7,y,z", r, t);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Translation in operator string off the grid of 24ths of every setting");
}

TEST(ReadXyzOperator, Notation)
{
    struct Case { const char* text; Mat3_I rot; Vec3_SP tr; };
    const Case cases[] = {
        {"-x+1/2,y,-z", {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, {0.5f, 0, 0}},
        {"1/2-x,y,-z", {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, {0.5f, 0, 0}},
        {"-1/2+x, y , z", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {-0.5f, 0, 0}},
        {"2x,y,z+1/12", {{{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 1.0f / 12.0f}},
        {"X-Y,X,Z+0.25", {{{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, {0, 0, 0.25f}},
        {"-y*x-y*z+5/6", {{{0, -1, 0}, {1, -1, 0}, {0, 0, 1}}}, {0, 0, 5.0f / 6.0f}},
        {"x,-2y,z-3/4", {{{1, 0, 0}, {0, -2, 0}, {0, 0, 1}}}, {0, 0, -0.75f}},
        {"x+1/24,y+23/24,z", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {1.0f / 24.0f, 23.0f / 24.0f, 0}},
        {"x,y,z,ignored", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0}},
        // A "*" between two letters or before a sign still ends a field.
        {"x*-y*z", {{{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, {0, 0, 0}},
        {"x+1/2*-y*z", {{{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, {0.5f, 0, 0}},
        {"x-2*z*-y*-z", {{{1, 0, -2}, {0, -1, 0}, {0, 0, -1}}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Mat3_I r;
        Vec3_SP t{9, 9, 9};
        Read_Xyz_Operator(c.text, 1, r, &t);
        EXPECT_FALSE(Symmetry_Error) << c.text << ": " << Symmetry_Error_Message.trimmed();
        EXPECT_EQ(r, c.rot) << c.text;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(t[i], c.tr[i]) << c.text;
    }
    // The start position and an absent translation.
    Mat3_I r;
    Read_Xyz_Operator("op: -x,-y,z", 5, r);
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(r, (Mat3_I{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}));
}

TEST(ReadXyzOperator, DeterminantTest)
{
    Mat3_I r;
    Read_Xyz_Operator("x,y,z", 1, r, nullptr, false);
    EXPECT_FALSE(Symmetry_Error);
    Read_Xyz_Operator("x,y,z", 1, r, nullptr, true);
    EXPECT_FALSE(Symmetry_Error);
    Read_Xyz_Operator("x,x,z", 1, r, nullptr, false);
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(r, (Mat3_I{{{1, 0, 0}, {1, 0, 0}, {0, 0, 1}}}));
    Read_Xyz_Operator("x,x,z  ", 1, r);
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " The above operator is wrong: x,x,z");
}

TEST(ReadXyzOperator, Failures)
{
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"x;y,z", " Invalid character... ; in operator string"},
        {"x,,z", " Blank operator field"},
        {"x, ,z", " Blank operator field"},
        {"x,y", " Blank operator field"},
        {"x,y,", " Blank operator field"},
        {"", " Blank operator field"},
        {"x+1/0,y,z", " Zero denominator in operator string"},
        {"x,y+a,z", " Invalid character... a in operator string"},
        {"x/y,y,z", " Invalid character... y in operator string"},
        {"x*2*y,y,z", " Invalid character... y in operator string"},
        {"x,y/,z", " Invalid character... / in operator string"},
        {"x,y,z+.", " Invalid character... . in operator string"},
        {"x+1/2/0,y,z", " Zero denominator in operator string"},
        {"101x,y,z", " Number too large in operator string"},
        {"x,y,z+1/2*y", " Non-integer coefficient in operator string"},
    };
    for (const Case& c : cases) {
        Mat3_I r;
        Vec3_SP t;
        Read_Xyz_Operator(c.text, 1, r, &t);
        EXPECT_TRUE(Symmetry_Error) << c.text;
        EXPECT_EQ(Symmetry_Error_Message.trimmed(), std::string_view(c.message)) << c.text;
    }
    // What was read before the failure stays.
    Mat3_I r;
    Read_Xyz_Operator("-y,x,q", 1, r);
    EXPECT_EQ(r[0][1], -1);
    EXPECT_EQ(r[1][0], 1);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Invalid character... q in operator string");
}

TEST(BuildXyzString, Texts)
{
    const Mat3_I id{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    EXPECT_EQ(Xyz(id, {0.5f, 0.0f, 1e-5f}), "x+1/2,y,z");
    EXPECT_EQ(Xyz({{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, {0.5f, 0.0f, 0.5f}), "-x+1/2,y,-z+1/2");
    EXPECT_EQ(Xyz({{{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, {0, 0, 0}), "x-y,x,z");
    EXPECT_EQ(Xyz({{{2, 0, 0}, {0, -2, 1}, {0, 0, 1}}}, {0, 0, 0}), "2x,-2y+z,z");
    EXPECT_EQ(Xyz(id, {2.0f / 3.0f, -0.25f, 1.0f}), "x+2/3,y-1/4,z+1");
    EXPECT_EQ(Xyz(id, {0.1234f, 0, 0}), "x+0.1234,y,z");
    EXPECT_EQ(Xyz(id, {1.0f / 24.0f, 0, 0}), "x+1/24,y,z");
    std::string shorter(5, ' ');
    Build_Xyz_String(id, {0.5f, 0, 0}, shorter);
    EXPECT_EQ(shorter, "x+1/2");
}

TEST(BuildXyzStringReal, Texts)
{
    EXPECT_EQ(Xyz_Real({{{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}}, {0, 0, 0.25f}), "x,2x,1/4");
    EXPECT_EQ(Xyz_Real({{{0.5f, 0, 0}, {0, -0.5f, 0}, {0, 0, 2.0f / 3.0f}}}, {0, 0, 0}), "x/2,-y/2,2z/3");
    EXPECT_EQ(Xyz_Real({{{1, -1, 0}, {0, 0, 0}, {0, 0, -1}}}, {0.5f, 0, 0.75f}), "x-y+1/2,0,-z+3/4");
    EXPECT_EQ(Xyz_Real({{{-1, 0, 0.5f}, {0, 0, 0}, {0, 0, 0}}}, {0, -0.5f, 1.0f / 3.0f}), "-x+z/2,-1/2,1/3");
}

TEST(GetOperatorTypeXyz, KindsAndChecks)
{
    struct Case { const char* text; const char* kind; };
    const Case cases[] = {
        {"x,y,z", "1"}, {"x-y,x,z", "6 or 61,62,..."}, {"-y,x,z+1/4", "4 or 41,42..."},
        {"-y,x-y,z", "3 or 31/32"}, {"-x+1/2,-y,z+1/2", "2 or 21"}, {"1/2-x,y,z", "m or g"},
        {"y,-x+y,-z", "-3"}, {"y,-x,-z", "-4"}, {"-x+y,-x,-z", "-6"}, {"-x,-y,-z", "-1"},
    };
    for (const Case& c : cases) {
        bool valid = false;
        std::string kind(40, ' ');
        Get_Operator_Type_Xyz(c.text, valid, &kind);
        EXPECT_TRUE(valid) << c.text;
        EXPECT_FALSE(Symmetry_Error) << c.text;
        EXPECT_EQ(text::Trimmed(kind), std::string(c.kind) + "  [undet. loc.]") << c.text;
    }
    bool valid = true;
    std::string kind(40, ' ');
    Get_Operator_Type_Xyz("x/2,y,z", valid, &kind);
    EXPECT_FALSE(valid);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), "The matrix corresponding to a generator has non-integer values!");
    Get_Operator_Type_Xyz("2x,y,z", valid, nullptr);
    EXPECT_FALSE(valid);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(),
              "The matrix corresponding to a generator has a determinant with absolute value different of 1.0");
    // A determinant and trace of no point operation keep the previous kind text.
    std::string previous = "old";
    previous.resize(40, ' ');
    Get_Operator_Type_Xyz("2x,y,z", valid, &previous);
    EXPECT_EQ(text::Trimmed(previous), "old  [undet. loc.]");
}

TEST(BuildXyzString, EveryOperatorReadsBack)
{
    for (const auto& s : ops_fixture::Settings()) {
        for (const auto& op : s.ops) {
            const Vec3_SP t{op.t24[0] / 24.0f, op.t24[1] / 24.0f, op.t24[2] / 24.0f};
            const std::string text = Xyz(op.rot, t);
            Mat3_I r;
            Vec3_SP back;
            Read_Xyz_Operator(text, 1, r, &back);
            ASSERT_FALSE(Symmetry_Error) << text;
            EXPECT_EQ(r, op.rot) << text;
            for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], t[i], 1e-6f) << text;
            bool valid = false;
            Get_Operator_Type_Xyz(text, valid);
            EXPECT_TRUE(valid) << text;
        }
    }
}
