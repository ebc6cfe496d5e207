// Setting, translation and symmetry-code texts, the centring letter and the MSYM reader.
#include <gtest/gtest.h>

#include "halvane/symmetry/symmetry_codes.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

const math3d::Mat3_I Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

std::string Trim(const std::string& s) { return std::string(text::Trimmed(s)); }

}  // namespace

TEST(SymmetryCodes, SettingAndTranslationTexts)
{
    // The same buffer serves every call, so each call has to overwrite what a longer earlier text
    // left behind.
    std::string s(40, ' ');
    Build_Setting_String(Identity, {0, 0, 0.5f}, s);
    EXPECT_EQ(Trim(s), "(0,0,1/2; a,b,c)");
    // The last argument set to true puts the axes before the origin shift; the default order is
    // shift first.
    Build_Setting_String(Identity, {0, 0, 0.5f}, s, true);
    EXPECT_EQ(Trim(s), "(a,b,c; 0,0,1/2)");
    Build_Setting_String(Identity, {0, 0, 0}, s);
    EXPECT_EQ(Trim(s), "(0,0,0; a,b,c)");
    // The new axes are read from the rows of the matrix: the row {-1,1,0} gives -a+b. Reading by
    // columns would give a-b for the first axis instead of a+b.
    Build_Setting_String({{{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}}}, {-0.25f, 0, 0}, s, true);
    EXPECT_EQ(Trim(s), "(a+b,-a+b,c; -1/4,0,0)");
    // A positive fraction keeps a blank in the place of its sign, a negative one has the minus
    // there, and a zero is written without either.
    Build_Translation_String({0.5f, 0, 0.25f}, s);
    EXPECT_EQ(Trim(s), "( 1/2,0, 1/4)");
    Build_Translation_String({-0.5f, 0, 0}, s);
    EXPECT_EQ(Trim(s), "(-1/2,0,0)");
    Build_Translation_String({0, 0, 0}, s);
    EXPECT_EQ(Trim(s), "(0,0,0)");
}

TEST(SymmetryCodes, CentringLetter)
{
    // The vectors are the centrings besides the zero vector, so an empty list stands for a
    // primitive cell.
    struct Case {
        std::vector<math3d::Vec3_SP> v;
        char letter;
    };
    const float t = 1.0f / 3, d = 2.0f / 3;
    // The (2/3,1/3,1/3) vector gives R even when a body-centring vector comes before it. The
    // vector (-1/2,1/2,0) is not taken as (1/2,1/2,0) and falls back to P.
    const Case cases[] = {
        {{}, 'P'},
        {{{0.5f, 0.5f, 0}}, 'C'},
        {{{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}}, 'F'},
        {{{d, t, t}}, 'R'},
        {{{0.5f, 0.5f, 0.5f}, {d, t, t}}, 'R'},
        {{{0.5f, 0.5f, 0.5f}}, 'I'},
        {{{-0.5f, 0.5f, 0}}, 'P'},
    };
    for (const auto& c : cases) {
        // Starting from a letter that is not expected shows that the call sets its result in the P
        // cases too.
        char l = '?';
        Centring_Letter_Of_Vectors(static_cast<int>(c.v.size()), c.v, l);
        EXPECT_EQ(l, c.letter);
    }
    char l = '?';
    // A negative count is treated like an empty list and gives P.
    Centring_Letter_Of_Vectors(-1, {}, l);
    EXPECT_EQ(l, 'P');
}

TEST(SymmetryCodes, MsymReader)
{
    math3d::Mat3_I m{};
    float phase = 9;
    // The three fields become the rows of the matrix and the fourth the phase. The leading keyword
    // may be in either case or left out, as the next calls show.
    Read_Msym_Operator("MSYM -u,v,-w,-1", m, phase);
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(m, (math3d::Mat3_I{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}));
    EXPECT_EQ(phase, -1.0f);
    Read_Msym_Operator("msym u,v,w, 0.5", m, phase);
    EXPECT_EQ(m, Identity);
    EXPECT_EQ(phase, 0.5f);
    // A field may hold several letters: u-v fills the first row with {1,-1,0}.
    Read_Msym_Operator("u-v,u,w,+1", m, phase);
    EXPECT_EQ(m, (math3d::Mat3_I{{{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}}));
    EXPECT_EQ(phase, 1.0f);
    // An empty field, a missing fourth field and a text without commas all end in the same
    // blank-field message, which quotes the whole input.
    const std::pair<const char*, const char*> bad[] = {
        {"MSYM 2u,v,w,1", " Invalid character... 2 in Sym. Op."},
        {"MSYM u,,w,1", " Blank operator field MSYM u,,w,1"},
        {"MSYM u,v,1", " Blank operator field MSYM u,v,1"},
        {"MSYM u v w", " Blank operator field MSYM u v w"},
    };
    for (const auto& [t, msg] : bad) {
        Read_Msym_Operator(t, m, phase);
        EXPECT_TRUE(Symmetry_Error) << t;
        EXPECT_EQ(Symmetry_Error_Message.trimmed(), msg);
    }
    // The last good read left 1 here, so the zero shows that a failed read resets the phase
    // instead of keeping the old one.
    EXPECT_EQ(phase, 0.0f);
    // Two equal rows make a singular matrix. It is refused only when the last argument is true;
    // the call after it accepts the same text and also clears the error.
    Read_Msym_Operator("MSYM u,u,w,1", m, phase, true);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " The above operator is wrong MSYM u,u,w,1");
    Read_Msym_Operator("MSYM u,u,w,1", m, phase);
    EXPECT_FALSE(Symmetry_Error);
}

TEST(SymmetryCodes, CodesWrittenAndRead)
{
    struct Case {
        int n;
        math3d::Vec3_SP t;
        const char* code;
    };
    // Each digit after the point is 5 plus the rounded shift, so (1,0,-1) gives 654. Halves round
    // away from zero: 0.5 gives 6 and -0.5 gives 4. A shift of 5 needs 10, which is no single
    // digit, and gives a star, as does an operator number above 999. Operator 1 without a shift
    // has a blank code, and so has number 0.
    const Case cases[] = {
        {1, {0, 0, 0}, ""},          {3, {0, 0, 0}, "_3"},         {1, {1, 0, -1}, "_1.654"},
        {12, {-1, 0, 1}, "_12.456"}, {2, {0.5f, 0, 0}, "_2.655"},  {2, {-0.5f, 0, 0}, "_2.455"},
        {1, {0.4f, 0, 0}, ""},       {0, {1, 0, 0}, ""},           {2, {0, 0, 1}, "_2.556"},
        {2, {5, 0, 0}, "_2.*55"},    {1000, {0, 0, 0}, "_***"},
    };
    for (const auto& c : cases) {
        std::string s(12, '#');
        Build_Symmetry_Code(c.n, c.t, s);
        EXPECT_EQ(Trim(s), c.code) << c.n;
        // Only codes that keep all their information are read back, which leaves out number 0 and
        // the starred ones. The blank code belongs here, since it reads as operator 1 with no
        // shift.
        if (c.n >= 1 && c.n <= 999 && std::string(c.code).find('*') == std::string::npos) {
            int n = 0;
            math3d::Vec3_SP t{};
            Read_Symmetry_Code(s, n, t);
            EXPECT_EQ(n, c.n);
            // std::lround also rounds halves away from zero, so it matches the writer: 0.5 comes
            // back as 1 and 0.4 as 0.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(t[i], static_cast<float>(std::lround(c.t[i])));
        }
    }
    int n = 0;
    math3d::Vec3_SP t{};
    // The number is taken after the underscore, so the 1 in the leading label is not read as the
    // operator.
    Read_Symmetry_Code("O1_3.556", n, t);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(t, (math3d::Vec3_SP{0, 0, 1}));
    Read_Symmetry_Code("_2.455", n, t);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(t, (math3d::Vec3_SP{-1, 0, 0}));
    Read_Symmetry_Code("4", n, t);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(t, (math3d::Vec3_SP{0, 0, 0}));
    // An unreadable number falls back to operator 1. One bad digit drops the whole shift: the
    // final 6 alone would have given 1 along z.
    Read_Symmetry_Code("_x.5a6", n, t);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(t, (math3d::Vec3_SP{0, 0, 0}));
}
