// The magnetic space-group listing, on a record shaped as the magnetic area's.
#include <gtest/gtest.h>

#include "common/capture.h"
#include "halvane/symmetry/magnetic_listing.h"
#include "halvane/symmetry/operator_text.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

// The members the listing reads, named as in the magnetic record.
struct Moment_Op {
    math3d::Mat3_I Rot{};
    // Time-inversion sign: -1 is printed after the moment text and primes the symbol (2', -1'),
    // while +1 leaves the symbol unprimed.
    float Phase = 0.0f;
};
struct Test_Magnetic_Group {
    int Shubnikov_Number = 0;
    text::Fixed_Text<15> BNS_Number, OG_Number;
    text::Fixed_Text<34> BNS_Symbol, OG_Symbol;
    int Mag_Type = 0, Parent_Number = 0;
    text::Fixed_Text<20> Parent_Symbol;
    text::Fixed_Text<40> Trn_From_Parent, Trn_To_Standard, Trn_From_Standard;
    text::Fixed_Text<12> Crystal_System;
    text::Fixed_Text<3> Lattice_Letter;
    text::Fixed_Text<4> Lattice_Symbol;
    // Num_Centring counts the zero vector, so the listing shows one less (1 prints as 0, 2 as 1);
    // Num_Anti_Centring is shown as it stands.
    int Num_Centring = 0, Num_Anti_Centring = 0;
    std::vector<math3d::Vec3_SP> Centring_Vectors, Anti_Centring_Vectors;
    text::Fixed_Text<80> Centre_Text;
    int Centring_Kind = 0;
    math3d::Vec3_SP Centre_Coord{};
    int Num_Reduced_Ops = 0, Multiplicity = 0, Num_Generators = 0;
    // Op_Symbols, Ops and MOps run in parallel: entry k of each describes the same operator, so
    // all three must grow together, as Add makes them do.
    std::vector<text::Fixed_Text<40>> Op_Symbols;
    std::vector<Symmetry_Operator_Type> Ops;
    std::vector<Moment_Op> MOps;
};

// Appends one operator. Nothing here checks that moment agrees with xyz and time, so the caller
// must give the rotation multiplied by its determinant and by time.
void Add(Test_Magnetic_Group& g, const char* xyz, const char* moment, float time)
{
    Symmetry_Operator_Type o;
    Read_Xyz_Operator(xyz, 1, o.Rot, &o.Tr);
    Moment_Op m;
    Read_Xyz_Operator(moment, 1, m.Rot);
    m.Phase = time;
    g.Ops.push_back(o);
    g.Op_Symbols.emplace_back(xyz);
    g.MOps.push_back(m);
    // Multiplicity follows the table by itself, whereas Num_Reduced_Ops stays 0 until a test sets
    // it.
    g.Multiplicity = static_cast<int>(g.Ops.size());
}

// Splits at newlines and keeps blank lines, so an index is a row of the listing; text after the
// last newline is dropped.
std::vector<std::string> Lines(const std::string& s)
{
    std::vector<std::string> out;
    std::size_t st = 0;
    for (std::size_t p; (p = s.find('\n', st)) != std::string::npos; st = p + 1) out.push_back(s.substr(st, p - st));
    return out;
}

// An absent full leaves the choice to the listing, which then stops at the reduced set; true lists
// the operators beyond it as well.
std::string Listing(const Test_Magnetic_Group& g, std::optional<bool> full = std::nullopt)
{
    bremtok_test::Console_Capture cap;
    Write_Magnetic_Group_Info(g, std::nullopt, full);
    return cap.text();
}

}  // namespace

TEST(MagneticListing, HeaderAndOperators)
{
    Test_Magnetic_Group g;
    g.Shubnikov_Number = 27;
    g.BNS_Number = "4.9";
    g.BNS_Symbol = "P_a2_1";
    g.Mag_Type = 4;
    g.Parent_Number = 4;
    g.Crystal_System = "Monoclinic";
    g.Lattice_Letter = "P";
    g.Lattice_Symbol = "mP";
    g.Num_Centring = 1;
    g.Centring_Kind = 0;
    g.Centre_Text = "Acentric";
    Add(g, "x,y,z", "x,y,z", 1);
    // A 2-fold along z has determinant +1, so time -1 turns its moment part (-1,-1,1) into
    // (1,1,-1), written x,y,-z.
    Add(g, "-x+1/2,-y,z+1/2", "x,y,-z", -1);
    Add(g, "-x,-y,-z", "-x,-y,-z", -1);
    // Same position part as the operator above but with time +1: determinant -1 times the
    // inversion gives the unchanged moment x,y,z.
    Add(g, "-x,-y,-z", "x,y,z", 1);
    g.Num_Reduced_Ops = 4;
    const auto l = Lines(Listing(g));
    ASSERT_GE(l.size(), 30u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[2], "        Information on Magnetic Space Group: ");
    EXPECT_EQ(l[5], " =>              Shubnikov Number:   27");
    EXPECT_EQ(l[6], " =>                    BNS Number: 4.9");
    EXPECT_EQ(l[10], " =>        Type of Magnetic group:   4");
    EXPECT_EQ(l[16], " =>                Crystal system: Monoclinic  ");
    EXPECT_EQ(l[17], " =>                  Lattice type: P  ");
    EXPECT_EQ(l[19], " =>    Number of centring vectors:   0");
    EXPECT_EQ(l[25], " =>        Generators (exc. -1&L):   0");
    // No centring or anti-centring list, not even a blank line: the title follows.
    EXPECT_EQ(l[26], "");
    EXPECT_EQ(l[27], " => List of all Symmetry Operators and Symmetry Symbols");
    EXPECT_EQ(l[30].substr(0, 59), text::Pad(" => SYMM(  2): -x+1/2,-y,z+1/2 mx,my,-mz -1", 59));
    // Of the translation (1/2,0,1/2), the part along the axis stays as the screw (0,0,1/2); the
    // 1/2 along x moves the axis to x = 1/4.
    EXPECT_EQ(l[30].substr(59), "Symbol: 2' (0,0,1/2) 1/4,0,z");
    EXPECT_EQ(l[31].substr(0, 59), text::Pad(" => SYMM(  3): -x,-y,-z -mx,-my,-mz -1", 59));
    EXPECT_EQ(l[31].substr(59), "Symbol: -1' 0,0,0");
    EXPECT_EQ(l[32].substr(0, 59), text::Pad(" => SYMM(  4): -x,-y,-z mx,my,mz +1", 59));
    EXPECT_EQ(l[32].substr(59), "Symbol: -1 0,0,0");
    EXPECT_EQ(l.size(), 33u);
}

TEST(MagneticListing, CentringAndAntiTranslations)
{
    Test_Magnetic_Group g;
    g.Num_Centring = 2;
    g.Centring_Vectors = {{0, 0, 0}, {0.5f, 0.5f, 0}};
    g.Num_Anti_Centring = 3;
    g.Anti_Centring_Vectors = {{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f}};
    g.Centring_Kind = 1;
    g.Centre_Coord = {0.25f, 0, 0};
    Add(g, "x,y,z", "x,y,z", 1);
    Add(g, "-x,y,z", "x,-y,-z", 1);
    // The reduced set holds one of the two operators, so SYMM(  2) appears only when full is true.
    g.Num_Reduced_Ops = 1;
    const auto text = Listing(g);
    const auto l = Lines(text);
    EXPECT_NE(text.find(" =>                     Centre at: (1/4,0,0)\n"), std::string::npos);
    const auto at = std::find(l.begin(), l.end(), " => Centring vectors:  1");
    ASSERT_NE(at, l.end());
    EXPECT_EQ(*(at + 1), text::Pad(" => Latt( 1): (1/2,1/2,0)", 100));
    const auto anti = std::find(l.begin(), l.end(), " => Anti-Centring vectors:  3");
    ASSERT_NE(anti, l.end());
    EXPECT_EQ(*(anti - 1), "");
    // An entry takes 50 columns, two to a row, so the third stands alone and its row is padded to
    // 100.
    EXPECT_EQ(*(anti + 1), text::Pad(" => aLatt( 1): (1/2,0,0)", 50) + text::Pad(" => aLatt( 2): (0,1/2,0)", 50));
    EXPECT_EQ(*(anti + 2), text::Pad(" => aLatt( 3): (0,0,1/2)", 100));
    EXPECT_NE(text.find(" => Reduced set (no centring) of Symmetry Operators and Symmetry Symbols"), std::string::npos);
    EXPECT_EQ(text.find("SYMM(  2)"), std::string::npos);
    EXPECT_NE(Listing(g, true).find("SYMM(  2)"), std::string::npos);

    // Two anti-translations fill one line and leave a blank one.
    g.Num_Anti_Centring = 2;
    // Anti_Centring_Vectors still holds three entries; the count decides, so the third is not
    // printed.
    const auto m = Lines(Listing(g));
    const auto a2 = std::find(m.begin(), m.end(), " => Anti-Centring vectors:  2");
    ASSERT_NE(a2, m.end());
    EXPECT_EQ(*(a2 + 2), std::string(100, ' '));
}
