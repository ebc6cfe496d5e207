// Shubnikov groups from their symbols: primes closed over products, checked against the groups
// of the magnetic database of the same BNS symbol; and the listing of a Shubnikov group.
#include "halvane/magnetic/shubnikov_group.h"

#include <gtest/gtest.h>

#include "halvane/magnetic/group_from_database.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/shubnikov_listing.h"
#include "halvane/symmetry/symmetry_state.h"
#include "magnetic_support.h"

namespace mag = halvane::magnetic;

namespace {

// Entries are 1 or -1 per operator, and each comparison that holds adds one, so the sum is the
// number of operators combined with time reversal.
int Primed(const mag::Shubnikov_Group_Type& s)
{
    int n = 0;
    for (int t : s.Time_Reversal) n += t == -1;
    return n;
}

// Time reversal of each rotation of the database group (the same in every coset of a
// rotation for these groups without anti-translations).
std::map<std::array<int, 9>, int> Database_Signs(const std::string& bns)
{
    bremtok_test::Load_Magnetic_Database();
    mag::Magnetic_Space_Group_Type g;
    mag::Set_Magnetic_Group_BNS(bns, "", g);
    // Non-fatal since the function returns a map; if the lookup fails, the caller's search for
    // each rotation reports it.
    EXPECT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    std::map<std::array<int, 9>, int> out;
    for (std::size_t k = 0; k < g.Ops.size(); ++k) {
        std::array<int, 9> r{};
        // Flattens the matrix row by row, so i = 5 is row 1, column 2. The test below must flatten
        // in the same way for the keys to match.
        for (int i = 0; i < 9; ++i) r[static_cast<std::size_t>(i)] = g.Ops[k].Rot[static_cast<std::size_t>(i / 3)][static_cast<std::size_t>(i % 3)];
        // Operators that share a rotation overwrite one another, which is harmless only while
        // their signs agree. Rounding turns the float phase into the integer that Time_Reversal
        // holds.
        out[r] = static_cast<int>(std::lround(g.MOps[k].Phase));
    }
    return out;
}

}  // namespace

TEST(Shubnikov_Group, Primes_Are_Closed_Over_Products_As_In_The_Database)
{
    struct Case {
        const char* symbol;
        const char* bns;
        int primed;
    };
    // In P n' m a' the primes on n and a spread through products: n' times m and m times a' are
    // primed two-fold axes, while n' times a' and the inversion are not. That makes 4 primed
    // operators of 8. The symbol without primes must give 0.
    const Case cases[] = {
        {"P n' m a'", "Pn'ma'", 4}, {"P 2'/m", "P2'/m", 2}, {"P -1'", "P-1'", 1},
        {"P 4/m' b' m'", "P4/m'b'm'", 8}, {"P n m a", "Pnma", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        mag::Shubnikov_Group_Type s;
        mag::Magnetic_Symmetry_Type ms;
        // A value unlike the expected one, so that the check below proves the build resets the
        // name.
        ms.Model_Name = "kept?";
        mag::Build_Shubnikov_Group(c.symbol, s, ms);
        ASSERT_FALSE(halvane::symmetry::Symmetry_Error) << halvane::symmetry::Symmetry_Error_Message.trimmed();
        EXPECT_EQ(Primed(s), c.primed);
        EXPECT_EQ(ms.Model_Name.trimmed(), "Unnamed Model");
        ASSERT_EQ(static_cast<int>(s.Time_Reversal.size()), s.Space_Group.Multiplicity);
        // Signs are looked up by rotation and not by position, as the two operator lists need not
        // share an order.
        const auto signs = Database_Signs(c.bns);
        for (int k = 0; k < s.Space_Group.Multiplicity; ++k) {
            std::array<int, 9> r{};
            const auto& R = s.Space_Group.Ops[static_cast<std::size_t>(k)].Rot;
            for (int i = 0; i < 9; ++i) r[static_cast<std::size_t>(i)] = R[static_cast<std::size_t>(i / 3)][static_cast<std::size_t>(i % 3)];
            // Fatal, so that signs.at below is not reached with a missing key, where it would
            // throw.
            ASSERT_TRUE(signs.count(r)) << "operator " << k + 1;
            EXPECT_EQ(s.Time_Reversal[static_cast<std::size_t>(k)], signs.at(r)) << "operator " << k + 1;
        }
    }
}

TEST(Shubnikov_Group, Symbol_Case_And_Refusals)
{
    mag::Shubnikov_Group_Type s;
    mag::Magnetic_Symmetry_Type ms;
    mag::Build_Shubnikov_Group("P N' M A'", s, ms);
    // The lattice letter stays in upper case and the rest is lowered, with primes and spaces kept.
    EXPECT_EQ(s.Shubnikov_Symbol.trimmed(), "P n' m a'");
    EXPECT_EQ(Primed(s), 4);
    // The group still holds the operators of the successful build above, so a refused symbol must
    // also clear them.
    mag::Build_Shubnikov_Group("Q 9'", s, ms);
    EXPECT_TRUE(halvane::symmetry::Symmetry_Error);
    EXPECT_TRUE(s.Time_Reversal.empty());
    mag::Build_Shubnikov_Group("P 2'2'2'2'2'2'2'2'2'2'2'", s, ms);
    EXPECT_TRUE(halvane::symmetry::Symmetry_Error);
}

TEST(Shubnikov_Group, Listing)
{
    mag::Shubnikov_Group_Type s;
    mag::Magnetic_Symmetry_Type ms;
    mag::Build_Shubnikov_Group("P 2'/m", s, ms);
    const std::string out = bremtok_test::Unit_Output([&](int u) { mag::Write_Shubnikov_Group_Info(s, u); });
    const auto lines = bremtok_test::Split(out, '\n');
    // Fatal, because the checks below index lines up to 17.
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[2], "        Information on Space Group: ");
    EXPECT_EQ(lines[5], " =>       Shubnikov Symbol: P 2'/m                        ");
    EXPECT_EQ(lines[6], " =>  Number of Space group:  10");
    EXPECT_EQ(lines[17], " =>   General multiplicity:   4");
    EXPECT_NE(out.find(" => Centring vectors:  0\n" + std::string(100, ' ') + "\n\n => List of all Symmetry Operators"),
              std::string::npos);
    EXPECT_NE(out.find(" => SYMM(  1): x,y,z"), std::string::npos);
    const auto p = out.find(" => SYMM(  1): x,y,z");
    // The entry " => SYMM(  1): x,y,z" takes 20 characters and the symbol starts 49 after its
    // beginning, which leaves 29 columns between them.
    EXPECT_EQ(out.substr(p + 49, 9), "Symbol: 1");
}
