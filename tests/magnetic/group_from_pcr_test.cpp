// Magnetic groups from the description lines of a control file: the explicit form (counts,
// centring and anti-centring vectors, the three operator layouts and notations, the completion
// of the list) and the database form (setting, parent, case of the key words), and the texts
// of Xyz_To_Moment_Symbol.
#include <gtest/gtest.h>

#include <vector>

#include "common/capture.h"
#include "magnetic/magnetic_support.h"
#include "halvane/magnetic/group_from_database.h"
#include "halvane/magnetic/group_from_pcr.h"

using namespace halvane;
using namespace halvane::magnetic;

namespace {

Magnetic_Space_Group_Type From_Lines(const std::vector<std::string>& lines, std::string_view mode = "PCR",
                                     bool uvw = true)
{
    Clear_Magnetic_Error();
    Magnetic_Space_Group_Type g;
    if (uvw) Set_Magnetic_Group_From_Pcr(lines, 1, static_cast<int>(lines.size()), g, mode, "uvw");
    else Set_Magnetic_Group_From_Pcr(lines, 1, static_cast<int>(lines.size()), g, mode);
    return g;
}

std::string Texts(const Magnetic_Space_Group_Type& g, std::size_t k)
{
    return std::string(g.Op_Symbols[k].trimmed()) + " | " + std::string(g.MOp_Symbols[k].trimmed()) + " | " +
           std::to_string(static_cast<int>(g.MOps[k].Phase));
}

TEST(GroupFromPcr, CentredGroupWithFourOperators)
{
    // Cc'c'2 written out: Cen 1, one centring vector, four operators with their time inversion.
    const std::vector<std::string> lines = {
        "Cc'c'2          number: 37.183 <--Magnetic Space Group",
        "Transform to standard:  a,b,c;0,0,0     <-- Basis transformation",
        "Parent Space Group: Ccc2  IT_number:   37",
        "Transform from Parent:   a,b,c;0,0,0",
        "! Nsym  Cen  N_Clat  N_Ant",
        "   4  1  1  0",
        "Centring vectors",
        "  0.5 0.5 0.0",
        "! Shubnikov operators",
        "SHSYM  x,y,z,+1",
        "SHSYM  -x,-y,z,+1",
        "SHSYM  -x,y,z+1/2,-1   ! a c' glide",
        "SHSYM  x,-y,z+1/2,-1",
    };
    const auto g = From_Lines(lines);
    ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
    EXPECT_EQ(g.BNS_Symbol.trimmed(), "Cc'c'2");
    EXPECT_EQ(g.BNS_Number.trimmed(), " 37.183");  // from the column after "number:"
    EXPECT_EQ(g.Trn_To_Standard.str(), "  a,b,c;0,0,0     <-- Basis transformati");  // cut at 40
    EXPECT_EQ(g.Parent_Symbol.trimmed(), " Ccc2");
    EXPECT_EQ(g.Parent_Number, 37);
    EXPECT_EQ(g.Trn_From_Parent.trimmed(), "   a,b,c;0,0,0");
    EXPECT_EQ(g.Multiplicity, 8);
    EXPECT_EQ(g.Num_Reduced_Ops, 4);
    EXPECT_EQ(g.Mag_Type, 0);
    EXPECT_EQ(g.Centring_Kind, 1);
    EXPECT_EQ(g.Num_Centring, 2);
    EXPECT_EQ(g.Num_Anti_Centring, 0);
    EXPECT_FALSE(g.MxMyMz_Notation);
    EXPECT_FALSE(g.Magnetic_Cell);
    // The layout of two words: the x,y,z part keeps the blank before it; det(R) R times the
    // time inversion for the moment, and the time inversion as Phase.
    EXPECT_EQ(g.Op_Symbols[2].str().substr(0, 14), "  -x,y,z+1/2  ");
    EXPECT_EQ(Texts(g, 2), "  -x,y,z+1/2 | -u,v,w | -1");
    EXPECT_EQ(Texts(g, 1), "  -x,-y,z | -u,-v,w | 1");
    // Operators 5 to 8: 1 to 4 moved by the centring vector, moment parts unchanged.
    EXPECT_EQ(Texts(g, 4), "x+1/2,y+1/2,z | u,v,w | 1");
    EXPECT_EQ(Texts(g, 6), "-x+1/2,y+1/2,z+1/2 | -u,v,w | -1");
    EXPECT_EQ(g.MOps[6].Rot, g.MOps[2].Rot);
}

// The number is what stands between "number:" and the arrow before "Magnetic Space", the arrow
// written with or without blanks around it.
TEST(GroupFromPcr, NumberEndsBeforeTheArrow)
{
    for (const char* head : {"P_c-1  number: 2.7  <-- Magnetic Space Group", "P_c-1  number: 2.7<-- Magnetic Space Group",
                             "P_c-1  number: 2.7 <--Magnetic Space Group", "P_c-1  number: 2.7   <--   Magnetic Space Group"}) {
        SCOPED_TRACE(head);
        const auto g = From_Lines({head, " N_Clat", "   1  1  0  1", "Anti-Centring vectors", "  0 0 0.5",
                                   "SYMM  x,y,z      u,v,w   1"});
        ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
        EXPECT_EQ(text::Trimmed(text::Adjust_Left(g.BNS_Number.value)), "2.7");
        EXPECT_EQ(g.BNS_Symbol.trimmed(), "P_c-1");
    }
}

TEST(GroupFromPcr, InversionAndAntiTranslation)
{
    // Cen 2, N_Clat 0, N_Ant 1, two operators written with u,v,w and a time inversion (layout 4);
    // the only header is "Anti-Centring vectors", which the anti-translation search finds.
    const std::vector<std::string> lines = {
        "P_c2/m  number: 10.48  <-- Magnetic Space Group",
        " N_Clat",
        "   2  2  0  1",
        "Anti-Centring vectors",
        "  0 0 0.5",
        "SYMM  x,y,z      u,v,w   1",
        "SYMM  -x,y,-z    -u,v,-w 1",
    };
    const auto g = From_Lines(lines);
    ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
    EXPECT_EQ(g.Multiplicity, 8);
    EXPECT_EQ(g.Mag_Type, 4);
    EXPECT_EQ(g.Centring_Kind, 2);
    EXPECT_EQ(g.Num_Centring, 1);
    ASSERT_EQ(g.Num_Anti_Centring, 1);
    EXPECT_EQ(bremtok_test::To_24ths(g.Anti_Centring_Vectors[0]), (bremtok_test::T24{0, 0, 12}));
    // 3 and 4 are the inversions of 1 and 2 with the same moment parts.
    EXPECT_EQ(Texts(g, 2), "-x,-y,-z | u,v,w | 1");
    EXPECT_EQ(Texts(g, 3), "x,-y,z | -u,v,-w | 1");
    // 5 to 8: 1 to 4 plus the anti-translation, moment matrices and Phase negated.
    EXPECT_EQ(Texts(g, 4), "x,y,z+1/2 | -u,-v,-w | -1");
    EXPECT_EQ(Texts(g, 7), "x,-y,z+1/2 | u,-v,w | -1");
}

TEST(GroupFromPcr, OperatorLinesIndentedBeforeTheirFirstWord)
{
    // The lines Castplate writes: an indented number, then the operator. The number is the
    // first word, not a translation, in layouts 2 and 4 alike.
    for (const std::vector<std::string>& ops :
         {std::vector<std::string>{"  1 x,y,z,+1", "  2 -x,y+1/2,-z,-1"},
          std::vector<std::string>{"   1  x,y,z  u,v,w  1", "   2  -x,y+1/2,-z  u,-v,w  -1"}}) {
        SCOPED_TRACE(ops[0]);
        std::vector<std::string> lines = {"P2_1'  number: 4.9  <-- Magnetic Space Group", "! Nsym   Cen  N_Clat N_Ant",
                                          "     2     1     0     0", "! Symmetry operators"};
        lines.insert(lines.end(), ops.begin(), ops.end());
        const auto g = From_Lines(lines);
        ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
        ASSERT_EQ(g.Multiplicity, 2);
        // Layout 2 keeps the blank before the operator.
        EXPECT_EQ(Texts(g, 0).substr(Texts(g, 0).find_first_not_of(' ')), "x,y,z | u,v,w | 1");
        EXPECT_EQ(Texts(g, 1).substr(Texts(g, 1).find_first_not_of(' ')), "-x,y+1/2,-z | u,-v,w | -1");
        EXPECT_EQ(bremtok_test::To_24ths(g.Ops[0].Tr), (bremtok_test::T24{0, 0, 0}));
        EXPECT_EQ(bremtok_test::To_24ths(g.Ops[1].Tr), (bremtok_test::T24{0, 12, 0}));
    }
}

TEST(GroupFromPcr, NotationsAndLayouts)
{
    const std::vector<std::string> mx = {
        "P2'  number: 3.3  <-- Magnetic Space Group",
        "N_Clat",
        "2 0 0 0",
        "SHSYM  x,y,z  mx,my,mz",
        "SHSYM  -x,y,-z  mx,-my,mz",
    };
    // With the callers' notation argument the texts use u,v,w, even for a block in mx,my,mz.
    auto g = From_Lines(mx);
    ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
    EXPECT_FALSE(g.MxMyMz_Notation);
    EXPECT_EQ(Texts(g, 1), "-x,y,-z | u,-v,w | -1");  // layout 3: Phase from the matrices alone
    // Without it, mx,my,mz texts.
    g = From_Lines(mx, "pcr", false);
    EXPECT_TRUE(g.MxMyMz_Notation);
    EXPECT_EQ(Texts(g, 1), "-x,y,-z | mx,-my,mz | -1");

    // A "u" anywhere in the first operator line, its key word included, selects u,v,w.
    const std::vector<std::string> u_word = {
        "P2'  number: 3.3  <-- Magnetic Space Group", "N_Clat", "2 0 0 0",
        "UMSYM  x,y,z  mx,my,mz", "UMSYM  -x,y,-z  mx,-my,mz"};
    g = From_Lines(u_word, "pcr", false);
    EXPECT_FALSE(g.MxMyMz_Notation);
    // "mx,-my,mz" read as u,v,w gives no moment rows: Read_Msym_Operator's result as it comes.
    EXPECT_EQ(g.Multiplicity, 2);

    // An operator line whose first word is the operator itself loses it.
    const std::vector<std::string> no_key = {
        "P2  number: 3.1  <-- Magnetic Space Group", "N_Clat", "2 0 0 0", "SHSYM x,y,z u,v,w", "-x,y,-z -u,v,-w"};
    g = From_Lines(no_key);
    ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
    EXPECT_EQ(g.Op_Symbols[1].trimmed(), "-u,v,-w");
}

TEST(GroupFromPcr, ExplicitFormFailures)
{
    using Lines = std::vector<std::string>;
    struct Case {
        Lines lines;
        const char* message;
    };
    const Case cases[] = {
        {{"P2'  number: 3.3", "N_Clat", "2 0 0 0"}, " The Magnetic Space Group symbol is not provided in the PCR file! "},
        {{"P2' number: 3.3 <-- Magnetic Space Group"}, " The number of symmetry operators is not provided in the PCR file! "},
        {{"P2' number: 3.3 <-- Magnetic Space Group", "no numbers"},
         " The number of symmetry operators is not provided in the PCR file! "},
        {{"P2' number: 3.3 <-- Magnetic Space Group", "N_Clat", "0 0 0 0"},
         " The number of symmetry operators is not provided in the PCR file! "},
        {{"P2' number: 3.3 <-- Magnetic Space Group", "N_Clat", "2 0 1 0", "0.5 0.5 0"},
         " 'Centring vectors' line is not provided in the PCR file! "},
        {{"P2' number: 3.3 <-- Magnetic Space Group", "N_Clat", "2 0 0 1", "0 0 0.5"},
         " 'Anti-Centring vectors' line is not provided in the PCR file! "},
        {{"P2' number: 3.3 <-- Magnetic Space Group", "N_Clat", "1 0 0 0", "SHSYM"},
         " Error in Shubnikov operator: SHSYM"},
        {{"P2' number: 3.3 <-- Magnetic Space Group", "N_Clat", "1 0 0 0", "S a b c d"},
         " Error in Shubnikov operator: S a b c d"},
        {{"P2' number: 3.3 <-- Magnetic Space Group", "N_Clat", "1 0 0 0", "SHSYM x,y,z,one"},
         " Error reading the time inversion in line: SHSYM x,y,z,one"},
        {{"P2' number: 3.3 <-- Magnetic Space Group", "N_Clat", "two 0 0 0"},
         " Error reading Nsym, Cen, N_Clat and N_Ant in line: two 0 0 0"},
        {{"P2' number: 3.3 <-- Magnetic Space Group", "N_Clat", "1 0 1 0", "Centring vectors", "a b c"},
         " Error reading a translation vector in line: a b c"},
    };
    for (const Case& c : cases) {
        const auto g = From_Lines(c.lines);
        EXPECT_TRUE(Mag_Error) << c.lines.back();
        EXPECT_EQ(Mag_Error_Message.trimmed(), text::Trimmed(c.message)) << c.lines.back();
        EXPECT_FALSE(g.Magnetic_Cell) << "the record starts from the reset";
    }
    // The error state is not cleared on entry; another mode leaves the record as reset.
    Set_Magnetic_Error("earlier");
    Magnetic_Space_Group_Type g;
    const std::vector<std::string> lines = {"P2'  Magnetic Space"};
    Set_Magnetic_Group_From_Pcr(lines, 1, 1, g, "other");
    EXPECT_TRUE(Mag_Error);
    EXPECT_EQ(Mag_Error_Message.trimmed(), "earlier");
    EXPECT_TRUE(g.BNS_Symbol.blank());
    bremtok_test::Console_Capture console;
    Set_Magnetic_Group_From_Pcr(lines, 1, 1, g, "KVF");
    EXPECT_EQ(console.text(), " => KVF file not yet implemented!\n");
}

TEST(GroupFromPcr, DatabaseForm)
{
    bremtok_test::Load_Magnetic_Database();
    Magnetic_Space_Group_Type standard;
    Set_Magnetic_Group_BNS("Pn'ma", "", standard);

    auto g = From_Lines({"Pn'ma  <-- Magnetic Space Group", "Transform from standard: b,c,a;0,0,0 <-- setting"});
    ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
    EXPECT_EQ(g.Shubnikov_Number, 541);
    EXPECT_FALSE(g.Standard_Setting);
    EXPECT_EQ(g.Trn_From_Standard.trimmed(), "b,c,a;0,0,0   -> det:   1.00");
    // Without "<--" the setting runs to its first blank; two blanks after the colon give a blank
    // setting (the standard one); a number names the group as well.
    g = From_Lines({"541 Magnetic Space", "Transform from standard: b,c,a;0,0,0 comment"});
    EXPECT_EQ(g.Trn_From_Standard.trimmed(), "b,c,a;0,0,0   -> det:   1.00");
    g = From_Lines({"541 Magnetic Space", "Transform from standard:  b,c,a;0,0,0"});
    EXPECT_TRUE(g.Standard_Setting);
    EXPECT_EQ(g.Op_Symbols, standard.Op_Symbols);

    // The parent from the third and fourth lines.
    g = From_Lines({"Pn'ma  Magnetic Space", "Transform from standard: a,b,c;0,0,0 <--",
                    "Parent space group: Pnma  IT_number: 62 <-- parent", "Transform from Parent: a,b,c;0,0,0 <--"});
    ASSERT_FALSE(Mag_Error) << Mag_Error_Message.trimmed();
    EXPECT_EQ(g.Parent_Symbol.trimmed(), "Pnma");
    EXPECT_EQ(g.Parent_Number, 62);
    EXPECT_EQ(g.Trn_From_Parent.trimmed(), "a,b,c;0,0,0");
    // Without "<--" the third line gives the symbol alone and the fourth nothing.
    g = From_Lines({"Pn'ma  Magnetic Space", "Transform from standard: a,b,c;0,0,0 <--",
                    "Parent space group: Pnma  IT_number: 62", "Transform from Parent: a,b,c;0,0,0 <--"});
    EXPECT_EQ(g.Parent_Symbol.trimmed(), "Pnma");
    EXPECT_EQ(g.Parent_Number, 0);
    EXPECT_TRUE(g.Trn_From_Parent.blank());

    // Any line with the key words in capitals selects the database form, which then needs them
    // with exactly that case on the second line.
    g = From_Lines({"P2'  number: 3.3  <-- Magnetic Space Group", "N_Clat", "2 0 0 0", "TRANSFORM FROM STANDARD: x"});
    EXPECT_TRUE(Mag_Error);
    EXPECT_EQ(Mag_Error_Message.trimmed(), " The transformation from standard is needed even if it is: a,b,c;0,0,0");
    g = From_Lines({"Pn'ma  Transform from standard:", "x"});
    EXPECT_EQ(Mag_Error_Message.trimmed(), " The Magnetic Space Group symbol is not provided in the PCR file!");
    g = From_Lines({"Pn''ma  Magnetic Space", "Transform from standard: a,b,c;0,0,0"});
    EXPECT_EQ(Mag_Error_Message.trimmed(), " => The BNS symbol: Pn''ma is illegal!");
}

TEST(GroupFromPcr, MomentSymbolText)
{
    EXPECT_EQ(Xyz_To_Moment_Symbol("-x+y, x , -z", false), "-u+v,u,-w");
    EXPECT_EQ(Xyz_To_Moment_Symbol("-x+y,x,-z", true), "-mx+my,mx,-mz");
    EXPECT_EQ(Xyz_To_Moment_Symbol("X,y", false), "X,v");
}

}  // namespace
