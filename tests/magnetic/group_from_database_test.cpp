// The 1651 groups of the database against spglib 2.0 (numbers, type, order, centrings,
// anti-translations and operators modulo the lattice) and pymatgen's symbols; the choice of a
// group by number or symbol, the parent description and the failures of the builder.
#include <gtest/gtest.h>

#include "magnetic/magnetic_support.h"
#include "halvane/magnetic/group_from_database.h"

using namespace halvane;
using namespace halvane::magnetic;

namespace {

std::string Unquoted(const std::string& s) { return s.size() >= 2 && s.front() == '"' ? s.substr(1, s.size() - 2) : s; }

TEST(GroupFromDatabase, EveryGroupMatchesSpglib)
{
    bremtok_test::Load_Magnetic_Database();
    const auto lines = bremtok_test::Fixture_Lines("magnetic_groups.txt");
    bremtok_test::Expect_Cases(lines, 4u * Num_Magnetic_Groups, "magnetic_groups.txt");
    Magnetic_Space_Group_Type g;
    for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
        const auto w = bremtok_test::Words(lines[i]);
        ASSERT_EQ(w.size(), 11u) << lines[i];
        const int uni = std::stoi(w[1]);
        Set_Magnetic_Group_BNS(w[1], "", g, std::nullopt, std::nullopt, true);
        ASSERT_FALSE(Mag_Error) << uni << Mag_Error_Message.trimmed();
        const std::string what = "group " + w[1] + " " + Unquoted(w[8]);
        EXPECT_EQ(g.Shubnikov_Number, uni);
        EXPECT_EQ(g.BNS_Number.trimmed(), Unquoted(w[2])) << what;
        EXPECT_EQ(g.OG_Number.trimmed(), Unquoted(w[3])) << what;
        EXPECT_EQ(g.Mag_Type, std::stoi(w[4])) << what;
        EXPECT_EQ(g.Multiplicity, std::stoi(w[5])) << what;
        EXPECT_EQ(g.Num_Centring, std::stoi(w[6])) << what;
        EXPECT_EQ(g.Num_Anti_Centring, std::stoi(w[7])) << what;
        EXPECT_EQ(g.BNS_Symbol.trimmed(), Unquoted(w[8])) << what;
        EXPECT_EQ(g.OG_Symbol.trimmed(), Unquoted(w[9])) << what;
        EXPECT_EQ(g.Multiplicity, static_cast<int>(g.Ops.size()));
        // Operator 1 is the identity, as the setting change requires.
        EXPECT_EQ(g.Op_Symbols[0].trimmed(), "x,y,z") << what;
        bremtok_test::Expect_Same_Operators(
            g, bremtok_test::Parse_Reference(lines[i + 1], lines[i + 2], lines[i + 3]), what);
        if (testing::Test::HasFailure()) break;  // one group's report is enough
    }
}

TEST(GroupFromDatabase, NumberAndSymbolGiveTheSameRecord)
{
    bremtok_test::Load_Magnetic_Database();
    Magnetic_Space_Group_Type by_number, by_symbol, by_og, padded;
    Set_Magnetic_Group_BNS("62", "", by_number);
    ASSERT_FALSE(Mag_Error);
    Set_Magnetic_Group_BNS(by_number.BNS_Symbol.trimmed(), "", by_symbol);
    Set_Magnetic_Group_BNS("  62  ", "  ", padded);
    ASSERT_FALSE(Mag_Error);
    EXPECT_EQ(by_symbol.Shubnikov_Number, 62);
    EXPECT_EQ(padded.Shubnikov_Number, 62);
    EXPECT_EQ(by_symbol.Op_Symbols, by_number.Op_Symbols);
    EXPECT_EQ(by_symbol.MOp_Symbols, by_number.MOp_Symbols);
    // A type-4 group found by its OG symbol.
    Set_Magnetic_Group_BNS("C_2cm'm'2", "", by_og);
    ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
    EXPECT_EQ(by_og.BNS_Symbol.trimmed(), "C_ccc2");
    EXPECT_EQ(by_og.Shubnikov_Number, 282);
}

TEST(GroupFromDatabase, Failures)
{
    bremtok_test::Load_Magnetic_Database();
    struct Case {
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        {"0", " => The number of the Shubnikov group:    0 is illegal!"},
        {"1652", " => The number of the Shubnikov group: 1652 is illegal!"},
        {"-5", " => The number of the Shubnikov group:   -5 is illegal!"},
        {"12345", " => The number of the Shubnikov group: **** is illegal!"},
        {"pn'ma", " => The BNS symbol: pn'ma is illegal! "},    // the search is exact: case counts
        {" Pn'ma", " => The BNS symbol:  Pn'ma is illegal! "},  // and leading blanks too
    };
    for (const Case& c : cases) {
        Magnetic_Space_Group_Type g;
        g.Multiplicity = 7;
        Set_Magnetic_Group_BNS(c.id, "", g);
        EXPECT_TRUE(Mag_Error) << c.id;
        EXPECT_EQ(Mag_Error_Message.trimmed(), text::Trimmed(c.message)) << c.id;
        EXPECT_EQ(g.Multiplicity, 0) << "the record holds its declared initial values";
        EXPECT_TRUE(g.Magnetic_Cell);
    }
    Magnetic_Space_Group_Type g;
    Set_Magnetic_Group_BNS("Pn'ma", "", g);
    EXPECT_FALSE(Mag_Error) << "an error is cleared on entry";
}

TEST(GroupFromDatabase, LabelsParentAndLattice)
{
    bremtok_test::Load_Magnetic_Database();
    Magnetic_Space_Group_Type g;
    // Pn'ma (62.443): type 3, parent from the BNS labels with the prime removed.
    Set_Magnetic_Group_BNS("Pn'ma", "", g);
    EXPECT_EQ(g.Shubnikov_Number, 541);
    EXPECT_EQ(g.Mag_Type, 3);
    EXPECT_EQ(g.Parent_Number, 62);
    EXPECT_EQ(g.Parent_Symbol.trimmed(), "Pnma");
    EXPECT_EQ(g.Crystal_System.trimmed(), "Orthorhombic");
    EXPECT_EQ(g.Lattice_Letter.trimmed(), "P");
    EXPECT_EQ(g.Lattice_Symbol.trimmed(), "P");
    EXPECT_TRUE(g.Standard_Setting);
    EXPECT_TRUE(g.Magnetic_Cell);
    EXPECT_FALSE(g.MxMyMz_Notation);
    EXPECT_EQ(g.Trn_To_Standard.trimmed(), "a,b,c;0,0,0");
    EXPECT_EQ(g.Trn_From_Standard.trimmed(), "a,b,c;0,0,0");
    EXPECT_TRUE(g.Trn_From_Parent.blank());
    EXPECT_EQ(g.Num_Centring, 1);
    EXPECT_EQ(g.Centring_Vectors.size(), 1u);
    EXPECT_EQ(g.Num_Anti_Centring, 0);
    EXPECT_EQ(g.Centring_Kind, 0);  // -1 is primed here
    EXPECT_EQ(g.Centre_Text.trimmed(), "Non-Centrosymmetric");
    EXPECT_EQ(g.Num_Reduced_Ops, 8);

    // C_ccc2 (type 4): parent from the OG symbol C_2cm'm'2 with its lattice subscript removed,
    // the black-white lattice symbol of three characters.
    Set_Magnetic_Group_BNS("282", "", g);
    EXPECT_EQ(g.Mag_Type, 4);
    EXPECT_EQ(g.Parent_Number, 35);
    EXPECT_EQ(g.Parent_Symbol.trimmed(), "Cmm2");
    EXPECT_EQ(g.Lattice_Letter.trimmed(), "C_c");
    EXPECT_EQ(g.Num_Centring, 2);
    EXPECT_GE(g.Num_Anti_Centring, 1);

    // F_Cm'm'2 (OG of C_Acc2): the subscript "_C" goes.
    Set_Magnetic_Group_BNS("284", "", g);
    EXPECT_EQ(g.Parent_Symbol.trimmed(), "Fmm2");
    EXPECT_EQ(g.Parent_Number, 42);

    // Pnma1' (grey): the time reversal alone is an anti-translation (0,0,0), and the inversion
    // at the origin gives the centric kind with half the operators in the reduced set.
    Set_Magnetic_Group_BNS("Pnma1'", "", g);
    EXPECT_EQ(g.Mag_Type, 2);
    EXPECT_EQ(g.Multiplicity, 16);
    ASSERT_EQ(g.Num_Anti_Centring, 1);
    EXPECT_EQ(g.Anti_Centring_Vectors[0], (math3d::Vec3_SP{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(g.Centring_Kind, 2);
    EXPECT_EQ(g.Centre_Text.trimmed(), "Centrosymmetric, -1@the origin");
    EXPECT_EQ(g.Num_Reduced_Ops, 8);

    // Fd-3m (origin choice 2, inversion at the origin) and the crystal systems by number.
    struct Sys {
        int g;
        const char* name;
    };
    for (const Sys s : {Sys{1, "Triclinic"}, Sys{7, "Triclinic"}, Sys{8, "Monoclinic"}, Sys{98, "Monoclinic"},
                        Sys{99, "Orthorhombic"}, Sys{660, "Orthorhombic"}, Sys{661, "Tetragonal"},
                        Sys{1230, "Tetragonal"}, Sys{1231, "Trigonal"}, Sys{1338, "Trigonal"},
                        Sys{1339, "Hexagonal"}, Sys{1502, "Hexagonal"}, Sys{1503, "Cubic"}, Sys{1651, "Cubic"}}) {
        Set_Magnetic_Group_BNS(std::to_string(s.g), "", g);
        EXPECT_EQ(g.Crystal_System.trimmed(), s.name) << s.g;
    }
}

TEST(GroupFromDatabase, ParentText)
{
    bremtok_test::Load_Magnetic_Database();
    struct Case {
        const char* text;
        const char* symbol;
        int number;
        const char* from_parent;
    };
    const Case cases[] = {
        {"Pnma 62 a,b,c;0,0,0", "Pnma", 62, "a,b,c;0,0,0"},
        {"  Pnma   a,b,c;0,0,0  ", "Pnma", 0, "a,b,c;0,0,0"},
        {"Pnma", "Pnma", 0, ""},
        {"Cmcm 63 a,b,2c;0,0,0 <-- comment", "Cmcm", 63, "a,b,2c;0,0,0"},
    };
    for (const Case& c : cases) {
        Magnetic_Space_Group_Type g;
        Set_Magnetic_Group_BNS("Pn'ma", "", g, c.text);
        ASSERT_FALSE(Mag_Error);
        EXPECT_EQ(g.Parent_Symbol.trimmed(), c.symbol) << c.text;
        EXPECT_EQ(g.Parent_Number, c.number) << c.text;
        EXPECT_EQ(g.Trn_From_Parent.trimmed(), c.from_parent) << c.text;
    }
}

TEST(GroupFromDatabase, SettingAndNotation)
{
    bremtok_test::Load_Magnetic_Database();
    Magnetic_Space_Group_Type standard, identity, other, mx;
    Set_Magnetic_Group_BNS("Pn'ma", "a,b,c;0,0,0", identity);
    EXPECT_TRUE(identity.Standard_Setting);
    Set_Magnetic_Group_BNS("Pn'ma", "", standard);
    Set_Magnetic_Group_BNS("Pn'ma", "b,c,a;0,0,0", other);
    ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
    EXPECT_FALSE(other.Standard_Setting);
    EXPECT_EQ(other.Multiplicity, 8);
    EXPECT_EQ(other.Trn_From_Standard.trimmed(), "b,c,a;0,0,0   -> det:   1.00");
    EXPECT_EQ(identity.Op_Symbols, standard.Op_Symbols);

    // mx,my,mz texts: the words of the notation form.
    Set_Magnetic_Group_BNS("Pn'ma", "", mx, std::nullopt, true);
    EXPECT_TRUE(mx.MxMyMz_Notation);
    EXPECT_EQ(mx.Op_Symbols, standard.Op_Symbols);
    for (std::size_t k = 0; k < mx.MOp_Symbols.size(); ++k) {
        EXPECT_NE(mx.MOp_Symbols[k].str().find("mx"), std::string::npos) << mx.MOp_Symbols[k].trimmed();
        EXPECT_EQ(mx.MOp_Symbols[k].str().find(' '), mx.MOp_Symbols[k].len_trim());
    }
    // -x,-y,-z of Pn'ma is primed: -u,-v,-w becomes mx,my,mz with its sign.
    EXPECT_EQ(standard.Op_Symbols[6].trimmed(), "-x,-y,-z");
    EXPECT_EQ(standard.MOp_Symbols[6].trimmed(), "-u,-v,-w");
    EXPECT_EQ(mx.MOp_Symbols[6].trimmed(), "-mx,-my,-mz");
}

}  // namespace
