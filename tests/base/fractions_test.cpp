// Fraction, vector and setting texts: exact rational references, parsing with its message
// chain, and round trips text -> matrix -> text.
#include "halvane/base/fractions.h"

#include <gtest/gtest.h>
#include "common/fixture_lines.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "halvane/base/math_state.h"

using namespace halvane;
using namespace halvane::strings;
using halvane::mathgen::Matrix;

namespace {

// Returns an owning copy, because several calls pass a temporary such as Trim(Fraction24(x)), and
// a view into that would dangle.
std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

std::string Fraction24(float x, std::size_t len = 20)
{
    // The '?' fill exposes any position the routine leaves unwritten: the comparison with a
    // blank-padded text then fails.
    std::string t(len, '?');
    Get_Fraction_Text(x, t);
    return t;
}

// Same frame as Fraction24 for the other denominator limit: 5/12 gives "+0.417" here but "+5/12"
// there.
std::string Fraction9(float x, std::size_t len = 20)
{
    std::string t(len, '?');
    Get_Fraction_Text_Denom9(x, t);
    return t;
}

Matrix<float> Rows(std::initializer_list<std::initializer_list<float>> r) { return Matrix<float>::From_Rows(r); }

// Trims the padding so that callers compare content alone. The length still matters: with len 5
// the text "a+b,-a,c" comes back as "a+b,-".
std::string Setting_Text(const Matrix<float>& m, std::string_view symbols = "abc", std::size_t len = 80)
{
    std::string t(len, '?');
    Get_Setting_Text(m, t, symbols);
    return Trim(t);
}

// The size checks come first so that m(i, j) is not read outside a smaller matrix. A failed ASSERT
// leaves this helper only; the calling test goes on.
void Expect_Matrix(const Matrix<float>& m, const Matrix<float>& want, float tol = 1e-6f)
{
    ASSERT_EQ(m.rows, 3u);
    ASSERT_EQ(m.cols, 3u);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(m(i, j), want(i, j), tol) << "(" << i << "," << j << ")";
}

const Matrix<float> Identity = Rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});

}  // namespace

TEST(FractionText, MatchesExactRationalReferences)
{
    int checked = 0;
    for (const std::string& line : bremtok_test::Fixture_Lines("fractions.txt", 6165)) {
        // A fixture line holds three blank-separated fields: the value, then the two expected
        // texts. The stream extraction drops blanks, so the padding to 20 is added when comparing.
        std::istringstream in(line);
        std::string xs, t24, t9;
        in >> xs >> t24 >> t9;
        // The value is kept as text until here, so a failure message can show it exactly as the
        // fixture spells it.
        const float x = std::strtof(xs.c_str(), nullptr);
        EXPECT_EQ(Fraction24(x), text::Pad(t24, 20)) << xs;
        EXPECT_EQ(Fraction9(x), text::Pad(t9, 20)) << xs;
        ++checked;
    }
    // Without this check an empty or shortened fixture would pass, since the loop would compare
    // little or nothing.
    EXPECT_GT(checked, 5000);
}

TEST(FractionText, ExamplesToleranceAndOddValues)
{
    struct Case { float x; const char* t24; const char* t9; };
    // 0.3333 lies about 3.3e-5 from 1/3, which is outside the default tolerance, so decimals
    // appear. 4.0e-6 counts as the integer zero but keeps its plus sign, while the negative one
    // prints a bare "0". In an overflowing field the plus stands in front of the stars ("+***"),
    // whereas a minus is replaced by one more star ("****").
    const Case cases[] = {
        {1.0f / 3.0f, "+1/3", "+1/3"},
        {0.3333f, "+0.3333", "+0.333"},
        {-2.0f, "-2", "-2"},
        {-0.0f, "0", "0"},
        {4.0e-6f, "+0", "+0"},
        {-4.0e-6f, "0", "0"},
        {5.0f / 12.0f, "+5/12", "+0.417"},
        {1.0e6f, "+***", "+**"},
        {-1.0e6f, "****", "***"},
        {1.0e10f, "+*********", "+*******"},  // beyond the 32-bit integers: not an integer
        {-1.0e10f, "**********", "********"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t24);
        EXPECT_EQ(Trim(Fraction24(c.x)), c.t24);
        EXPECT_EQ(Trim(Fraction9(c.x)), c.t9);
    }
    // Values that are not finite go to the real field and never crash.
    for (float x : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        // The exact text for these values is left open; it must only not be blank.
        EXPECT_FALSE(text::Is_Blank(Fraction24(x)));
        EXPECT_FALSE(text::Is_Blank(Fraction9(x)));
    }
    // The decision follows the tolerance of the maths module.
    mathgen::Set_Eps(1.0e-3f);
    EXPECT_EQ(Trim(Fraction24(0.3333f)), "+1/3");
    EXPECT_EQ(Trim(Fraction24(1.9995f)), "+2");
    // Restores the default for the tests that follow in the same process. The checks in between
    // are EXPECTs, which do not leave the test, so this line is reached even when they fail.
    mathgen::Init_Eps();
    EXPECT_EQ(Trim(Fraction24(0.3333f)), "+0.3333");
    // The caller's length cuts.
    EXPECT_EQ(Fraction24(1.0f / 16.0f, 3), "+1/");
    EXPECT_EQ(Fraction24(0.5f, 6), "+1/2  ");
}

TEST(FractionText, Vectors)
{
    struct Case { std::vector<float> v; const char* t24; const char* t9; };
    // Inside a vector positive components carry no plus sign. 1/16 stays a fraction in the first
    // form but rounds from 0.0625 to 0.063 in the second, and -234.5 shows four decimals against
    // three. In the last case the fourth component, 7, is ignored.
    const Case cases[] = {
        {{0.5f, 0.0f, -0.25f}, "(1/2,0,-1/4)", "(1/2,0,-1/4)"},
        {{1.0f, 0.0f, 0.0f}, "(1,0,0)", "(1,0,0)"},
        {{5.0f / 12.0f, -1.0f / 3.0f, 2.0f}, "(5/12,-1/3,2)", "(0.417,-1/3,2)"},
        {{0.1234f, -234.5f, 1.0f / 16.0f}, "(0.1234,-234.5000,1/16)", "(0.123,-234.500,0.063)"},
        {{1000.0f, -1000.0f, 12345.5f}, "(***,****,*********)", "(**,***,*******)"},
        {{0.5f, 0.5f, 0.5f, 7.0f}, "(1/2,1/2,1/2)", "(1/2,1/2,1/2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t24);
        std::string t(40, '?');
        Clear_String_Error();
        Get_Vector_Text_Denom24(c.v, t);
        EXPECT_EQ(t, text::Pad(c.t24, 40));
        // The same buffer is reused while it still holds the first text, so the second routine
        // must also blank what lies beyond its own text. The row of stars shows this, as its
        // second form is shorter.
        Get_Vector_Text_Denom9(c.v, t);
        EXPECT_EQ(t, text::Pad(c.t9, 40));
        EXPECT_FALSE(String_Error);
    }
    // Fewer than three components: an error and a blank text, never a read past the array.
    const std::vector<float> two = {0.5f, 0.25f};
    std::string t(40, '?');
    Clear_String_Error();
    Get_Vector_Text_Denom24(two, t);
    EXPECT_TRUE(String_Error);
    // The buffer was filled with '?', so a blank result proves that the failing call overwrote it.
    EXPECT_TRUE(text::Is_Blank(t));
    // Cleared again, otherwise the error of the first routine would satisfy the check on the
    // second.
    Clear_String_Error();
    Get_Vector_Text_Denom9(two, t);
    EXPECT_TRUE(String_Error);
    // A text shorter than the frame is cut.
    std::string short_text(6, ' ');
    Get_Vector_Text_Denom9(std::vector<float>{0.5f, 0.0f, -0.25f}, short_text);
    EXPECT_EQ(short_text, "(1/2,0");
}

TEST(ReadCoefficient, ValuesAndIllegalTexts)
{
    struct Case { const char* text; float value; const char* message; };
    // An empty text or a lone sign means 1 or -1, as in the term "a" or "-a". An unreadable part
    // is reported by itself ("1/x" names x), while a zero denominator reports the whole text.
    // "-3/0.0" shows that zero is recognised by value and not by spelling.
    const Case cases[] = {
        {"", 1.0f, nullptr},
        {"   ", 1.0f, nullptr},
        {"+", 1.0f, nullptr},
        {"-", -1.0f, nullptr},
        {"3/2", 1.5f, nullptr},
        {"-1/2", -0.5f, nullptr},
        {"1/-4", -0.25f, nullptr},
        {"0.25", 0.25f, nullptr},
        {"2", 2.0f, nullptr},
        {"-1.5e1", -15.0f, nullptr},
        {"x", 0.0f, " The provided symbol is illegal: x"},
        {"1/x", 0.0f, " The provided symbol is illegal: x"},
        {"y/2", 0.0f, " The provided symbol is illegal: y"},
        {"1/", 0.0f, " The provided symbol is illegal:"},
        {"1/0", 0.0f, " The provided symbol is illegal: 1/0"},
        {"-3/0.0", 0.0f, " The provided symbol is illegal: -3/0.0"},
        {",", 0.0f, " The provided symbol is illegal: ,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Clear_String_Error();
        // 99 is a marker: failing texts must set the value to 0 and not leave the argument as it
        // was.
        float v = 99.0f;
        Read_Coefficient(c.text, v);
        EXPECT_FLOAT_EQ(v, c.value);
        EXPECT_EQ(String_Error, c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(String_Error_Message.trimmed(), c.message);
        }
    }
}

TEST(LinearCoefficients, TermsSymbolsAndErrors)
{
    struct Case { const char* expr; const char* symbols; std::array<float, 3> want; const char* message; };
    // In "2a-b/2" the number may stand before the symbol and the divisor after it, giving 2 and
    // -0.5. Terms without a known symbol, such as "+1/2" or "+q", are dropped without an error. A
    // repeated symbol is an error although the first coefficient stays. Four signed terms are too
    // many, and then all coefficients are zero. "a/0" is reported as "1/0", with the implied 1 in
    // place of the symbol.
    const Case cases[] = {
        {"-a+b", "abc", {-1, 1, 0}, nullptr},
        {"2a-b/2", "abc", {2, -0.5f, 0}, nullptr},
        {"x", "abc", {0, 0, 0}, nullptr},
        {"a/2", "abc", {0.5f, 0, 0}, nullptr},
        {"-a/2", "abc", {-0.5f, 0, 0}, nullptr},
        {"1/2a", "abc", {0.5f, 0, 0}, nullptr},
        {"3a/2", "abc", {1.5f, 0, 0}, nullptr},
        {"-3a/2+c", "abc", {-1.5f, 0, 1}, nullptr},
        {"a-b+c", "abc", {1, -1, 1}, nullptr},
        {"-a-b-c", "abc", {-1, -1, -1}, nullptr},
        {"+a", "abc", {1, 0, 0}, nullptr},
        {"+a/2", "abc", {0.5f, 0, 0}, nullptr},
        {"b+1/2", "abc", {0, 1, 0}, nullptr},
        {"a+b+c+1/2", "abc", {1, 1, 1}, nullptr},  // four terms, the first without a sign
        {"0.5c - 0.25 a", "abc", {-0.25f, 0, 0.5f}, nullptr},
        {"x-y", "xyz", {1, -1, 0}, nullptr},
        {"2z", "xyz", {0, 0, 2}, nullptr},
        {"a+a", "abc", {1, 0, 0}, " The provided symbol is illegal: a+a"},
        {"-a-b-c+1/2", "abc", {0, 0, 0}, " The provided symbol is illegal: -a-b-c+1/2"},
        {"a/0", "abc", {0, 0, 0}, " The provided symbol is illegal: 1/0"},
        {"ab", "abc", {0, 0, 0}, " The provided symbol is illegal: b"},
        {"2a+q", "abc", {2, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        Clear_String_Error();
        // The nines show that coefficients of absent symbols are reset to zero.
        std::array<float, 3> coef = {9, 9, 9};
        Get_Linear_Coefficients(c.expr, coef, c.symbols);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(coef[k], c.want[k]) << k;
        EXPECT_EQ(String_Error, c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(String_Error_Message.trimmed(), c.message);
        }
    }
    // With room for two coefficients the call must fail before writing, so the 9 stays.
    std::array<float, 2> small = {9, 9};
    Clear_String_Error();
    Get_Linear_Coefficients("a", small, "abc");
    EXPECT_TRUE(String_Error);
    EXPECT_FLOAT_EQ(small[0], 9.0f);
    std::array<float, 3> coef{};
    Clear_String_Error();
    Get_Linear_Coefficients("a", coef, "ab");
    EXPECT_TRUE(String_Error);
}

TEST(MatrixFromTriple, RowsFromExpressions)
{
    struct Case { const char* text; Matrix<float> want; bool error; };
    // The first row ends at the first comma and the third starts after the last one. With the
    // single comma of "a,b" these coincide: the middle row is empty and b lands in the third. With
    // no comma the whole text is the third row. A row that fails is zero, and the others keep
    // their values.
    const Case cases[] = {
        {"a+b,-a,c", Rows({{1, 1, 0}, {-1, 0, 0}, {0, 0, 1}}), false},
        {" a , b , c ", Identity, false},
        {",,", Rows({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), false},
        {"a,b", Rows({{1, 0, 0}, {0, 0, 0}, {0, 1, 0}}), false},
        {"c", Rows({{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}), false},
        {"a/2-b/2,a/2+b/2,c", Rows({{0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 1}}), false},
        {"a,b,c/0", Rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}), true},
        {"a,b,c,a", Rows({{1, 0, 0}, {0, 0, 0}, {1, 0, 0}}), true},  // the middle "b,c" does not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Set_String_Error("left from before");  // cleared on entry
        // Passed in without a size: the reader must make it 3 x 3, which Expect_Matrix checks
        // first.
        Matrix<float> m;
        Get_Matrix_From_Triple(c.text, m, "abc");
        Expect_Matrix(m, c.want);
        EXPECT_EQ(String_Error, c.error);
    }
}

TEST(SettingTransformation, MatrixOriginAndMessages)
{
    struct Case {
        const char* text;
        // Three symbols followed by the separator character, as in "xyz|". With nullopt the cases
        // below use a, b, c and a semicolon.
        std::optional<std::string_view> code;
        Matrix<float> m;
        std::array<float, 3> origin;
    };
    // Brackets are optional, letter case does not matter, and the two parts may come in either
    // order, as "0,0,0;a,b,c" shows.
    const Case good[] = {
        {"(a,b,c;1/2,0,0)", std::nullopt, Identity, {0.5f, 0, 0}},
        {"A,B,C;0,0,0", std::nullopt, Identity, {0, 0, 0}},
        {"0,0,0;a,b,c", std::nullopt, Identity, {0, 0, 0}},
        {"  a-b,a+b,c ; 1/4,-1/4,1/2", std::nullopt, Rows({{1, -1, 0}, {1, 1, 0}, {0, 0, 1}}), {0.25f, -0.25f, 0.5f}},
        {"x,y,z|0,0,1/4", "xyz|", Identity, {0, 0, 0.25f}},
        {"X,Y,Z;0,0,0", "XYZ;", Identity, {0, 0, 0}},
        {"-b,a,c;0,0,-0.125", std::nullopt, Rows({{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}), {0, 0, -0.125f}},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        Matrix<float> m;
        std::array<float, 3> o = {9, 9, 9};
        // There is no Clear_String_Error before this call: the reader has to reset the flag
        // itself, since an earlier test can leave it set.
        Get_Setting_Transformation(c.text, m, o, c.code);
        EXPECT_FALSE(String_Error) << String_Error_Message.trimmed();
        Expect_Matrix(m, c.m);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(o[k], c.origin[k]);
    }

    struct Bad { const char* text; const char* message; };
    // Messages are compared character by character, with their leading blank. Inner errors are
    // nested: the one for a+a is wrapped by the matrix message, then by the origin message, and
    // the origin text follows after "::". In the last case both parts are bad, and the wrong
    // number of origin components is what gets reported.
    const Bad bad[] = {
        {"a,b,c", " No appropriate separator (;) is present in the input string:a,b,c"},
        {"(A,B,C)  ", " No appropriate separator (;) is present in the input string:(A,B,C)"},
        {"a,b,c;0,0", " Bad origin setting...: 0,0"},
        {"a,b,c;0,0,0,0", " Bad origin setting...: 0,0,0,0"},
        {"a,b,c;,,", " Bad origin setting...: ,,"},
        {"a+a,b,c;0,0,0",
         " Bad origing setting...:  Bad matrix setting...:  The provided symbol is illegal: a+a :: 0,0,0"},
        {"a,b,c;0,x,0", " Bad origing setting...:  The provided symbol is illegal: x :: 0,x,0"},
        {"a,b,c;1/0,0,0", " Bad origing setting...:  The provided symbol is illegal: 1/0 :: 1/0,0,0"},
        {"a+a,b,c;0,0", " Bad origin setting...: 0,0"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.text);
        Matrix<float> m = Rows({{7, 7, 7}, {7, 7, 7}, {7, 7, 7}});
        std::array<float, 3> o = {9, 9, 9};
        Get_Setting_Transformation(c.text, m, o);
        EXPECT_TRUE(String_Error);
        EXPECT_EQ(String_Error_Message.trimmed(), c.message);
        // Unchanged output is checked for a missing separator alone; for the other errors the
        // contents of m and o are left open.
        if (std::string_view(c.message).starts_with(" No appropriate")) {
            EXPECT_FLOAT_EQ(m(0, 0), 7.0f);  // untouched
            EXPECT_FLOAT_EQ(o[0], 9.0f);
        }
    }

    // Caller arrays too small, a code too short.
    Matrix<float> m;
    std::array<float, 2> o2{};
    Get_Setting_Transformation("a,b,c;0,0,0", m, o2);
    EXPECT_TRUE(String_Error);
    std::array<float, 3> o3{};
    Get_Setting_Transformation("a,b,c;0,0,0", m, o3, "abc");
    EXPECT_TRUE(String_Error);
    // A valid call straight after two failures, without clearing in between, shows that the old
    // error does not stick.
    Get_Setting_Transformation("a,b,c;0,0,0", m, o3);
    EXPECT_FALSE(String_Error);
}

TEST(SettingText, RowsAsExpressions)
{
    struct Case { Matrix<float> m; const char* symbols; const char* text; };
    // Zero terms are left out, a factor of 1 or -1 leaves just the symbol and its sign, and a row
    // does not start with a plus. A fraction is split around the symbol, so 1.5 for b prints as
    // "3b/2", while -0.1234 stays a decimal in front of c. A zero row is empty, hence ",,".
    const Case cases[] = {
        {Rows({{1, 1, 0}, {-1, 0, 0}, {0, 0, 1}}), "abc", "a+b,-a,c"},
        {Rows({{0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 1}}), "abc", "a/2-b/2,a/2+b/2,c"},
        {Rows({{1, 0, -1}, {0, 1, 0}, {0, 0, 1}}), "abc", "a-c,b,c"},
        {Identity, "xyz", "x,y,z"},
        {Rows({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), "abc", ",,"},
        {Rows({{2, 1.5f, -0.1234f}, {-2.0f / 3.0f, 0, 0}, {0, -1.5f, 3}}), "abc", "2a+3b/2-0.1234c,-2a/3,-3b/2+3c"},
        {Rows({{-1, -1, -1}, {0, 0, 0.25f}, {-0.5f, 0, 0}}), "uvw", "-u-v-w,w/4,-u/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Clear_String_Error();
        EXPECT_EQ(Setting_Text(c.m, c.symbols), c.text);
        EXPECT_FALSE(String_Error);
    }
    // The nested-array form of the 3D module is read the same way.
    const std::array<std::array<float, 3>, 3> a = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    std::string t(20, ' ');
    Get_Setting_Text(a, t, "abc");
    EXPECT_EQ(Trim(t), "b,-a,c");
    // The caller's length bounds the text.
    EXPECT_EQ(Setting_Text(Rows({{1, 1, 0}, {-1, 0, 0}, {0, 0, 1}}), "abc", 5), "a+b,-");
    // A matrix smaller than 3 x 3 or too few symbols: an error, no read past the arrays.
    Clear_String_Error();
    // Setting_Text trims, so "" here means that the '?' fill was replaced by blanks.
    EXPECT_EQ(Setting_Text(Matrix<float>(2, 2, 1.0f)), "");
    EXPECT_TRUE(String_Error);
    Clear_String_Error();
    EXPECT_EQ(Setting_Text(Identity, "ab"), "");
    EXPECT_TRUE(String_Error);
}

TEST(SettingText, RandomSettingsRoundTrip)
{
    // matrix -> text -> matrix -> text, and with an origin through the setting reader.
    const float entries[] = {0, 0, 0, 1, -1, 2, -2, 3, 0.5f, -0.5f, 1.5f, -1.5f, 1.0f / 3, -2.0f / 3, 0.25f,
                             -0.75f, 1.0f / 6, -5.0f / 6, 0.125f, 7.0f / 24, -11.0f / 12, 0.1234f};
    const char* symbol_sets[] = {"abc", "xyz", "uvw"};
    // The fixed seed repeats the same settings on every run with a given standard library; the
    // mapping done by uniform_int_distribution may differ between libraries.
    std::mt19937 rng(1104);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    for (int trial = 0; trial < 3000; ++trial) {
        Matrix<float> m(3, 3);
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) m(i, j) = entries[pick(std::size(entries))];
        const std::array<float, 3> origin = {entries[pick(std::size(entries))], entries[pick(std::size(entries))],
                                             entries[pick(std::size(entries))]};
        // The 3 must match the number of symbol sets above.
        const std::string symbols = symbol_sets[pick(3)];

        Clear_String_Error();
        // A term takes at most eight characters, such as "+0.1234c", so three rows of three terms
        // fit well within 120 and no text is cut.
        const std::string t = Setting_Text(m, symbols, 120);
        ASSERT_FALSE(String_Error);
        SCOPED_TRACE(t);
        Matrix<float> back;
        Get_Matrix_From_Triple(t, back, symbols);
        ASSERT_FALSE(String_Error) << String_Error_Message.trimmed();
        Expect_Matrix(back, m, 1e-5f);
        // Stricter than the matrix comparison: a small difference in the values read back must not
        // change the printed text.
        EXPECT_EQ(Setting_Text(back, symbols, 120), t);

        // The setting reader tells the matrix from the origin by its first symbol.
        if (m(0, 0) == 0 && m(1, 0) == 0 && m(2, 0) == 0) continue;
        std::string v(40, ' ');
        Get_Vector_Text_Denom24(origin, v);
        const std::string vt = Trim(v);
        // Drops the brackets of the vector text, so "a,b,c" and "(1/2,0,-1/4)" join to
        // "a,b,c;1/2,0,-1/4".
        const std::string setting = t + ";" + vt.substr(1, vt.size() - 2);
        // The code must end with the same separator that joins the two parts above.
        const std::string code = symbols + ";";
        Matrix<float> m2;
        std::array<float, 3> o2{};
        Get_Setting_Transformation(setting, m2, o2, code);
        ASSERT_FALSE(String_Error) << setting << ": " << String_Error_Message.trimmed();
        Expect_Matrix(m2, m, 1e-5f);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(o2[k], origin[k], 1e-5f);
    }
}
