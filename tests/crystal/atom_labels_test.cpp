// Chemical symbols from awkward atom labels, with and without the atomic-number look-up.
#include "halvane/crystal/atom_labels.h"

#include <string>

#include <gtest/gtest.h>

#include "halvane/crystal/elements.h"

namespace hs = halvane::scattering;

namespace {

// One label and the result it must give. The symbol is compared whole, so a one-letter element
// carries its trailing blank, as "O " does for "  o2-".
struct Label_Case {
    const char* label;
    const char* symbol;  // as stored in a two-character symbol
    int z;               // -7: the caller's value is kept
};

TEST(ChemicalSymbol, AwkwardLabels)
{
    for (const Label_Case& c : std::initializer_list<Label_Case>{
             {"Fe1", "Fe", 26},     {"FE", "Fe", 26},    {"fe", "Fe", 26},      {"  o2-", "O ", 8},
             {"Cl", "Cl", 17},      {"CL1", "Cl", 17},   {"Ca1", "Ca", 20},     {"N+", "N ", 7},
             {"O.", "O ", 8},       {"H'", "H'", -7},    {"1H", "1h", -7},      {"C", "C ", 6},
             {"    ", "  ", -7},    {"", "  ", -7},      {"D1", "D ", 1},       {"Bs1", "Bs", 5},
             {"Ze", "Ze", 1},       {"xx1", "Xx", -7},   {"Cl3a", "Cl", 17},    {"O2'", "O ", 8},
             {"S-", "S ", 16},      {"Mn0", "Mn", 25},   {"U6+", "U ", 92},     {"H*", "H*", -7},
             {"C_1", "C_", -7},     {" \tFe", "\tf", -7}, {"Fe1234567890", "Fe", 26}}) {
        // The '#' filling would show up in the comparison if a place were left unwritten, and -7
        // is no atomic number, so a look-up that finds nothing is told apart from one that does.
        std::string symbol(2, '#');
        std::int32_t z = -7;
        hs::Get_Chemical_Symbol(c.label, symbol, &z);
        EXPECT_EQ(symbol, c.symbol) << '"' << c.label << '"';
        EXPECT_EQ(z, c.z) << '"' << c.label << '"';
    }
}

// The length of the string passed in decides how many characters are stored, and the look-up then
// uses that stored text rather than the label: cut to one character, "Fe1" becomes "F" and gives
// 9, not 26.
TEST(ChemicalSymbol, SymbolKeepsItsDeclaredLength)
{
    std::string one(1, ' ');
    std::int32_t z = 0;
    hs::Get_Chemical_Symbol("Fe1", one, &z);
    EXPECT_EQ(one, "F");
    EXPECT_EQ(z, 9);  // fluorine, from the stored one-character symbol

    // Only two of the four places take letters; the rest are blanked, and the trailing blanks do
    // not stop copper from being found.
    std::string four(4, '#');
    hs::Get_Chemical_Symbol("cu2+", four, &z);
    EXPECT_EQ(four, "Cu  ");
    EXPECT_EQ(z, 29);

    std::string none;
    z = -1;
    hs::Get_Chemical_Symbol("Fe", none, &z);
    EXPECT_EQ(none, "");
    EXPECT_EQ(z, -1);  // a blank key matches no row
}

TEST(ChemicalSymbol, WithoutAtomicNumberTheTableIsNotTouched)
{
    // Another test in the same process may have filled the table already, so it is freed first;
    // otherwise the check below would say nothing about this call.
    hs::Free_Element_Table();
    std::string symbol(2, ' ');
    hs::Get_Chemical_Symbol("Fe1", symbol);
    EXPECT_EQ(symbol, "Fe");
    EXPECT_FALSE(hs::Element_Table_Allocated());

    std::int32_t z = 0;
    hs::Get_Chemical_Symbol("Fe1", symbol, &z);
    EXPECT_EQ(z, 26);
    EXPECT_TRUE(hs::Element_Table_Allocated());  // filled and left filled
}

}  // namespace
