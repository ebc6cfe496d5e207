// Setting changes of magnetic groups against pymatgen's MagneticSpaceGroup with a setting
// transformation (thirds included), and the texts, lattice, centre and failures of the change.
#include <gtest/gtest.h>

#include "magnetic/magnetic_support.h"
#include "halvane/magnetic/group_from_database.h"
#include "halvane/magnetic/magnetic_setting_change.h"

using namespace halvane;
using namespace halvane::magnetic;

namespace {

std::string Unquoted(const std::string& s) { return s.size() >= 2 && s.front() == '"' ? s.substr(1, s.size() - 2) : s; }

Magnetic_Space_Group_Type Group(const std::string& id)
{
    Magnetic_Space_Group_Type g;
    Set_Magnetic_Group_BNS(id, "", g);
    EXPECT_FALSE(Mag_Error) << id << Mag_Error_Message.trimmed();
    return g;
}

TEST(MagneticSettingChange, MatchesPymatgen)
{
    bremtok_test::Load_Magnetic_Database();
    const auto lines = bremtok_test::Fixture_Lines("magnetic_settings.txt");
    bremtok_test::Expect_Cases(lines, 4u * 10u, "magnetic_settings.txt");
    for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
        const auto w = bremtok_test::Words(lines[i]);
        ASSERT_EQ(w.size(), 6u) << lines[i];
        const std::string setting = Unquoted(w[2]);
        const Magnetic_Space_Group_Type in = Group(w[1]);
        Magnetic_Space_Group_Type out;
        Set_Magnetic_Space_Group(setting, in, out);
        ASSERT_FALSE(Mag_Error) << lines[i] << Mag_Error_Message.trimmed();
        const std::string what = "group " + w[1] + " to " + setting;
        EXPECT_EQ(out.Multiplicity, std::stoi(w[3])) << what;
        EXPECT_EQ(out.Num_Centring, std::stoi(w[4])) << what;
        EXPECT_EQ(out.Num_Anti_Centring, std::stoi(w[5])) << what;
        EXPECT_FALSE(out.Standard_Setting);
        EXPECT_EQ(out.BNS_Symbol, in.BNS_Symbol);
        EXPECT_EQ(out.Shubnikov_Number, in.Shubnikov_Number);
        bremtok_test::Expect_Same_Operators(out, bremtok_test::Parse_Reference(lines[i + 1], lines[i + 2], lines[i + 3]),
                                            what);
        // Changing back with the inverse text recovers the standard setting's operators.
        if (out.Multiplicity == in.Multiplicity) {
            Magnetic_Space_Group_Type back;
            Set_Magnetic_Space_Group(out.Trn_To_Standard.trimmed(), out, back);
            ASSERT_FALSE(Mag_Error) << what << ": " << out.Trn_To_Standard.trimmed();
            EXPECT_EQ(bremtok_test::Operators_Modulo_Lattice(back), bremtok_test::Operators_Modulo_Lattice(in)) << what;
        }
    }
}

TEST(MagneticSettingChange, IdentityKeepsTheOperators)
{
    bremtok_test::Load_Magnetic_Database();
    const Magnetic_Space_Group_Type in = Group("Pn'ma");
    Magnetic_Space_Group_Type out;
    Set_Magnetic_Space_Group("a,b,c;0,0,0", in, out);
    ASSERT_FALSE(Mag_Error);
    EXPECT_EQ(out.Op_Symbols, in.Op_Symbols);
    EXPECT_EQ(out.MOp_Symbols, in.MOp_Symbols);
    EXPECT_EQ(out.Trn_From_Standard.trimmed(), "a,b,c;0,0,0   -> det:   1.00");
    EXPECT_EQ(out.Trn_To_Standard.trimmed(), "a,b,c;0,0,0");
    EXPECT_FALSE(out.Standard_Setting);
    EXPECT_TRUE(out.Magnetic_Cell);
    EXPECT_TRUE(out.Trn_From_Parent.blank());
    EXPECT_EQ(out.Parent_Symbol, in.Parent_Symbol);
    EXPECT_EQ(out.Crystal_System, in.Crystal_System);
    EXPECT_EQ(out.Num_Reduced_Ops, 8);
}

TEST(MagneticSettingChange, LatticeOfTheNewCell)
{
    bremtok_test::Load_Magnetic_Database();
    const Magnetic_Space_Group_Type in = Group("Pn'ma");
    Magnetic_Space_Group_Type out;
    // a-b,a+b,c: the first two old basis vectors both give (1/2,1/2,0), listed once.
    Set_Magnetic_Space_Group("a-b,a+b,c;0,0,0", in, out);
    ASSERT_FALSE(Mag_Error);
    EXPECT_EQ(out.Multiplicity, 16);
    ASSERT_EQ(out.Num_Centring, 2);
    EXPECT_EQ(bremtok_test::To_24ths(out.Centring_Vectors[1]), (bremtok_test::T24{12, 12, 0}));
    EXPECT_EQ(out.Lattice_Letter.trimmed(), "C");
    EXPECT_EQ(out.Lattice_Symbol.str(), "C   ");
    EXPECT_EQ(out.Trn_From_Standard.trimmed(), "a-b,a+b,c;0,0,0   -> det:   2.00");
    EXPECT_EQ(out.Num_Reduced_Ops, 8);
    // Doubling one axis adds the half translation along it.
    Set_Magnetic_Space_Group("a,2b,c;0,0,0", in, out);
    ASSERT_EQ(out.Num_Centring, 2);
    EXPECT_EQ(bremtok_test::To_24ths(out.Centring_Vectors[1]), (bremtok_test::T24{0, 12, 0}));
    // A pure origin shift adds no translation; every translation moves by (R - I) o.
    Set_Magnetic_Space_Group("a,b,c;1/4,1/4,1/4", in, out);
    EXPECT_EQ(out.Num_Centring, 1);
    EXPECT_EQ(out.Multiplicity, 8);
    EXPECT_EQ(out.Op_Symbols[6].trimmed(), "-x+1/2,-y+1/2,-z+1/2");  // -1' now at 1/4,1/4,1/4
    // Parentheses and upper case are read too.
    Magnetic_Space_Group_Type upper;
    Set_Magnetic_Space_Group("(A,B,C;1/4,1/4,1/4)", in, upper);
    ASSERT_FALSE(Mag_Error);
    EXPECT_EQ(upper.Op_Symbols, out.Op_Symbols);
    // A large cell of the largest group: 384 operators, 4 lattice points, a cell of 27 times
    // the volume gives 108 points and 27 x 384 operators, each listed once.
    const Magnetic_Space_Group_Type grey = Group("Fm-3m1'");
    ASSERT_EQ(grey.Multiplicity, 384);
    Set_Magnetic_Space_Group("3a,3b,3c;0,0,0", grey, out);
    ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
    EXPECT_EQ(out.Multiplicity, 27 * 384);
    EXPECT_EQ(out.Num_Centring, 108);
    std::set<bremtok_test::Mag_Key> distinct;
    for (std::size_t m = 0; m < out.Ops.size(); ++m) {
        std::array<int, 9> rot{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) rot[3 * i + j] = out.Ops[m].Rot[i][j];
        distinct.insert({rot, bremtok_test::To_24ths(out.Ops[m].Tr), out.MOps[m].Phase < 0 ? -1 : 1});
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(out.Multiplicity));
}

TEST(MagneticSettingChange, CentreOfSymmetry)
{
    bremtok_test::Load_Magnetic_Database();
    // Pnma (62.441): the inversion without time reversal at the origin; shifted by 1/4 along
    // each axis it lies at (1/4,1/4,1/4), half its translation.
    const Magnetic_Space_Group_Type in = Group("Pnma");
    EXPECT_EQ(in.Centring_Kind, 2);
    Magnetic_Space_Group_Type out;
    Set_Magnetic_Space_Group("a,b,c;1/4,1/4,1/4", in, out);
    EXPECT_EQ(out.Centring_Kind, 1);
    EXPECT_EQ(out.Centre_Text.trimmed(), "Centrosymmetric, -1 not @the origin");
    EXPECT_EQ(bremtok_test::To_24ths(out.Centre_Coord), (bremtok_test::T24{6, 6, 6}));
    EXPECT_EQ(out.Num_Reduced_Ops, 8);
    // And back onto the origin.
    Magnetic_Space_Group_Type back;
    Set_Magnetic_Space_Group("a,b,c;-1/4,-1/4,-1/4", out, back);
    EXPECT_EQ(back.Centring_Kind, 2);
    EXPECT_EQ(back.Num_Reduced_Ops, 4);
}

TEST(MagneticSettingChange, AntiTranslationsStay)
{
    bremtok_test::Load_Magnetic_Database();
    // P11' (grey): the time-reversed identity at zero translation stays an anti-translation.
    const Magnetic_Space_Group_Type in = Group("P11'");
    Magnetic_Space_Group_Type out;
    Set_Magnetic_Space_Group("a,b,2c;0,0,0", in, out);
    ASSERT_FALSE(Mag_Error);
    EXPECT_EQ(out.Multiplicity, 4);
    ASSERT_EQ(out.Num_Anti_Centring, 2);
    EXPECT_EQ(bremtok_test::To_24ths(out.Anti_Centring_Vectors[0]), (bremtok_test::T24{0, 0, 0}));
    EXPECT_EQ(bremtok_test::To_24ths(out.Anti_Centring_Vectors[1]), (bremtok_test::T24{0, 0, 12}));
}

TEST(MagneticSettingChange, Failures)
{
    bremtok_test::Load_Magnetic_Database();
    const Magnetic_Space_Group_Type in = Group("Pn'ma");
    struct Case {
        const char* setting;
        const char* message;
    };
    const Case cases[] = {
        {"   ", " => The string containing the setting change is empty!"},
        {"a/2,b,c;0,0,0", " => The transformation matrix should have a positive determinant!"},
        {"b,a,c;0,0,0", " => The transformation matrix should have a positive determinant!"},
        // A cell of more lattice points than the translation list holds, refused before any is sought.
        {"a,b,193c;0,0,0", " => The new cell holds more lattice translations than the 192 provided for"},
        {"1000a,1000b,1000c;0,0,0", " => The new cell holds more lattice translations than the 192 provided for"},
    };
    for (const Case& c : cases) {
        Magnetic_Space_Group_Type out;
        out.Multiplicity = 3;
        Set_Magnetic_Space_Group(c.setting, in, out);
        EXPECT_TRUE(Mag_Error) << c.setting;
        EXPECT_EQ(Mag_Error_Message.trimmed(), text::Trimmed(c.message)) << c.setting;
        EXPECT_EQ(out.Multiplicity, 0) << c.setting;
        EXPECT_TRUE(out.Ops.empty()) << c.setting;
    }
    // An operator listed twice, or a cell that is no cell of the lattice (a+b/2 brings in the
    // translation (0,1/2,0)), does not give the multiplicity the determinant promises.
    Magnetic_Space_Group_Type broken = in;
    broken.Ops[1] = broken.Ops[0];
    broken.MOps[1] = broken.MOps[0];
    Magnetic_Space_Group_Type out;
    Set_Magnetic_Space_Group("a+b/2,b,c;0,0,0", in, out);
    EXPECT_TRUE(Mag_Error);
    EXPECT_EQ(Mag_Error_Message.trimmed(), " => Error! The total multiplicity has not been recovered");
    Set_Magnetic_Space_Group("a,b,c;0,0,0", broken, out);
    EXPECT_TRUE(Mag_Error);
    EXPECT_EQ(Mag_Error_Message.trimmed(), " => Error! The total multiplicity has not been recovered");
    EXPECT_EQ(out.Multiplicity, 8);
    EXPECT_EQ(out.Num_Centring, 1);
    EXPECT_TRUE(out.Ops.empty());
    EXPECT_EQ(out.Trn_From_Standard.trimmed(), "a,b,c;0,0,0   -> det:   1.00");
}

}  // namespace
