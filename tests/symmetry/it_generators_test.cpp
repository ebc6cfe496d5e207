// The generator table of the standard settings: look-up semantics, the error pair, and the
// closure of every row against spglib's operators of the same setting.
#include "halvane/symmetry/it_generators.h"

#include <gtest/gtest.h>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "symop_fixtures.h"

using namespace halvane;
using namespace halvane::symtab;

namespace {

std::string Look_Up(std::string_view spg, std::size_t length = 130)
{
    std::string gen(length, '#');
    Lookup_IT_Generators(spg, gen);
    EXPECT_EQ(gen.size(), length);
    return gen;
}

std::string Field_Of(int n)
{
    if (!IT_Generators_Loaded) Fill_IT_Generator_Table();
    return IT_Generator_Table[n - 1].str().substr(11);
}

// The generator texts of a look-up result, cut at ";" and trimmed as the builder does.
std::vector<std::string> Split(std::string_view gen)
{
    std::vector<std::string> out;
    std::string_view rest = text::Trimmed(gen);
    while (!rest.empty()) {
        const std::size_t p = rest.find(';');
        std::string item(text::Trimmed(text::Adjust_Left(rest.substr(0, p))));
        out.push_back(item);
        if (p == std::string_view::npos) break;
        rest.remove_prefix(p + 1);
    }
    return out;
}

}  // namespace

TEST(ItGenerators, ByNumber)
{
    std::string g = Look_Up("14");
    EXPECT_FALSE(Symbol_Tables_Error);
    EXPECT_EQ(g, text::Pad(" -x,y+1/2,-z+1/2; -x,-y,-z", 130));
    EXPECT_EQ(Look_Up("  230"), text::Pad(Field_Of(230), 130));
    EXPECT_EQ(Look_Up("5 C 2"), text::Pad(" x+1/2,y+1/2,z; -x,y,-z", 130));
    EXPECT_EQ(Look_Up("+5,7"), Look_Up("5"));
    EXPECT_EQ(Look_Up("5/"), Look_Up("5"));
    EXPECT_EQ(Look_Up("146"), text::Pad(" x+1/3,y+2/3,z+2/3; -y,x-y,z", 130));
    EXPECT_EQ(Look_Up("R 3"), Look_Up("146"));
    EXPECT_FALSE(Symbol_Tables_Error);
}

TEST(ItGenerators, FailuresSetThePair)
{
    for (const char* bad : {"0", "231", "-3", "", "          ", "99999999999999", "5.0", ".5", ":1",
                            "P21/c", " P 21/c", "P 1 21/c 1", "C m c e", "P n n n:1", "P 21/c x"}) {
        Symbol_Tables_Message = "";
        const std::string g = Look_Up(bad);
        EXPECT_TRUE(Symbol_Tables_Error) << '"' << bad << '"';
        EXPECT_EQ(Symbol_Tables_Message.str(), text::Pad(" Error in the symbol or number of the space group", 150));
        EXPECT_TRUE(text::Is_Blank(g)) << bad;
    }
    // A success clears the flag and leaves the last message.
    Look_Up("231");
    Look_Up("P 21/c");
    EXPECT_FALSE(Symbol_Tables_Error);
    EXPECT_EQ(Symbol_Tables_Message.str(), text::Pad(Lookup_Failed_Message, 150));
}

TEST(ItGenerators, BySymbolCaseIgnoredWholeText)
{
    const std::string row14 = Look_Up("14");
    for (const char* s : {"P 21/c", "P 21/C", "p 21/c", "P 21/c      ", "P 21/c              "})
        EXPECT_EQ(Look_Up(s), row14) << s;
    EXPECT_EQ(Look_Up("P n n n"), Look_Up("48"));
    EXPECT_EQ(Look_Up("C M C A"), Look_Up("64"));
    EXPECT_EQ(Look_Up("A b m 2"), Look_Up("39"));
    // Texts shorter than the symbol field are padded, never compared with a cut field.
    EXPECT_EQ(Look_Up("P 2"), Look_Up("3"));
    EXPECT_EQ(Look_Up("C 2 2 2"), Look_Up("21"));
    EXPECT_EQ(Look_Up("P 4"), Look_Up("75"));
    for (const char* cut : {"P 21/", "C", "P 4 2"}) {
        Look_Up(cut);
        EXPECT_TRUE(Symbol_Tables_Error) << cut;
    }
    EXPECT_EQ(Look_Up("P 42/m m c"), Look_Up("131"));  // ten characters, up to the colon
}

TEST(ItGenerators, ResultLengths)
{
    // The callers' 130 and 140 characters, and exactly the list's own length, hold it whole.
    const std::string field = Field_Of(227);
    const std::size_t used = text::Len_Trim(field);
    EXPECT_EQ(used + 11, 114u);
    for (std::size_t len : {used, used + 1, std::size_t{109}, std::size_t{130}, std::size_t{140}}) {
        const std::string g = Look_Up("227", len);
        EXPECT_FALSE(Symbol_Tables_Error) << len;
        EXPECT_EQ(g, text::Pad(field, len));
    }
    // Shorter texts would lose generators: an error, never a cut list reported as success.
    for (std::size_t len : {used - 1, std::size_t{20}, std::size_t{1}, std::size_t{0}}) {
        const std::string g = Look_Up("227", len);
        EXPECT_TRUE(Symbol_Tables_Error) << len;
        EXPECT_EQ(Symbol_Tables_Message.str(), text::Pad(Result_Too_Short_Message, 150));
        EXPECT_TRUE(text::Is_Blank(g));
    }
    EXPECT_FALSE((Look_Up("1", 6), Symbol_Tables_Error));
}

TEST(ItGenerators, TableLayoutAndFilledOnce)
{
    Look_Up("1");
    ASSERT_TRUE(IT_Generators_Loaded);
    IT_Generator_Table[0] = "P 1       : x,y,z spoiled";
    EXPECT_EQ(Look_Up("1"), text::Pad(" x,y,z spoiled", 130));  // not refilled
    Fill_IT_Generator_Table();
    EXPECT_EQ(Look_Up("1"), text::Pad(" x,y,z", 130));

    std::size_t full_symbols = 0;
    for (int n = 1; n <= 230; ++n) {
        const std::string& e = IT_Generator_Table[n - 1].str();
        ASSERT_EQ(e.size(), 120u);
        EXPECT_EQ(e[10], ':') << n;
        EXPECT_EQ(e[11], ' ') << n;
        EXPECT_NE(e[12], ' ') << n;
        if (e[9] != ' ') ++full_symbols;
        EXPECT_LE(text::Len_Trim(e), 114u) << n;
        // "; " between generators, except behind the second one of rows 227 and 228
        int separators = 0;
        for (std::size_t i = 0; i < e.size(); ++i) {
            if (e[i] != ';') continue;
            ++separators;
            const bool blank_after = e[i + 1] == ' ';
            EXPECT_EQ(blank_after, (n != 227 && n != 228) || separators == 1) << n << " at " << i;
        }
    }
    EXPECT_EQ(full_symbols, 14u);
    const std::string begin227 = "F d -3 m  : x+1/2,y+1/2,z; x+1/2,y,z+1/2;-x+3/4,-y+1/4,z+1/2;-x+1/4";
    EXPECT_EQ(IT_Generator_Table[226].str().substr(0, begin227.size()), begin227);
}

// Each row's generators close to spglib's operator set of the standard setting, and each
// row's symbol, upper-cased, names that setting's row in the setting table.
TEST(ItGenerators, EveryRowClosesToTheStandardSetting)
{
    const auto standard = symtest::Read_Standard_Operators();
    ASSERT_EQ(standard.size(), 230u);
    Load_SpaceGroup_Table();
    for (int n = 1; n <= 230; ++n) {
        SCOPED_TRACE("row " + std::to_string(n));
        const std::string gen = Look_Up(std::to_string(n), 130);
        const std::vector<std::string> texts = Split(gen);
        ASSERT_GE(texts.size(), 1u);
        EXPECT_LE(texts.size(), 7u);
        std::vector<symtest::Op> ops;
        for (const std::string& t : texts) {
            EXPECT_LE(t.size(), 19u) << t;
            const auto op = symtest::Parse_Xyz(t);
            ASSERT_TRUE(op.has_value()) << t;
            if (n != 1) {
                EXPECT_NE(*op, symtest::Identity()) << t;  // no identity, no lattice translation
            }
            ops.push_back(*op);
        }
        EXPECT_EQ(symtest::Close(ops), standard.at(n));

        const std::string symbol(text::Trimmed(IT_Generator_Table[n - 1].str().substr(0, 10)));
        EXPECT_EQ(Look_Up(symbol), gen);
        std::string upper = symbol;
        for (char& c : upper) c = text::To_Upper(c);
        std::size_t row = 0;
        for (std::size_t p = 1; p <= Num_SpaceGroup_Rows && row == 0; ++p)
            if (text::Equal(SpaceGroup_Row(p).HM_Symbol.str(), upper)) row = p;
        ASSERT_NE(row, 0u) << upper;
        EXPECT_EQ(SpaceGroup_Row(row).IT_Number, n);
    }
}
