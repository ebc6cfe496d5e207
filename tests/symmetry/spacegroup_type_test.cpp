// The space-group record: its Wyckoff orbits held once written, its reset, its name texts and the
// hexagonal-operator rule.
#include "halvane/symmetry/spacegroup_type.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "halvane/symmetry/operator_text.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

// Keeps the order of the texts, which the hexagonal-operator test relies on because that rule
// passes over the first entry.
std::vector<Symmetry_Operator_Type> Ops(std::initializer_list<const char*> texts)
{
    std::vector<Symmetry_Operator_Type> v;
    for (const char* t : texts) {
        Symmetry_Operator_Type op;
        Read_Xyz_Operator(t, 1, op.Rot, &op.Tr);
        v.push_back(op);
    }
    return v;
}

// Every one of the 26 orbits, as a const reader walks them.
bool Reads_Blank(const Wyckoff_Orbits& orbits)
{
    // Counting the steps shows that a const walk covers the full table: a record that holds no
    // orbits must still give Max_Wyckoff_Orbits blank ones.
    int orbits_seen = 0;
    for (const Wyckoff_Orbit_Type& o : orbits) {
        ++orbits_seen;
        if (o.Multp != 0 || o.Num_Positions != 0 || !o.Site.blank() || !o.Origin_Text.blank()) return false;
        for (const auto& p : o.Positions)
            if (!p.blank()) return false;
    }
    return orbits_seen == Max_Wyckoff_Orbits;
}

}  // namespace

TEST(SpaceGroupType, ResetReleasesAndClears)
{
    // Every field checked below for a cleared list, text, flag or count is first given a value or
    // already has a default. The shared Symmetry_Error is raised too, because the reset has to
    // clear the error state along with the record.
    Space_Group_Type g;
    g.Spg_Number = 15;
    g.HM_Symbol = "C 1 2/c 1";
    g.Multiplicity = 8;
    g.Ops = Ops({"x,y,z", "-x,y,-z+1/2"});
    g.Op_Symbols.assign(2, "x,y,z");
    g.Centring_Vectors = {{0, 0, 0}, {0.5f, 0.5f, 0}};
    g.Wyckoff.Num_Orbits = 3;
    g.Wyckoff.Orbits[2].Positions[5] = "x,1/4,z";
    g.Wyckoff.Orbits[2].Multp = 4;
    g.Hexagonal_Ops = true;
    Symmetry_Error = true;
    Reset_SpaceGroup(g);
    EXPECT_EQ(g.Spg_Number, 0);
    EXPECT_EQ(g.Multiplicity, 0);
    EXPECT_TRUE(g.Ops.empty());
    EXPECT_TRUE(g.Op_Symbols.empty());
    EXPECT_TRUE(g.Centring_Vectors.empty());
    EXPECT_TRUE(g.HM_Symbol.blank());
    // blank() alone does not tell the length, since an empty text could also pass it; the size
    // check shows that the symbol is back to its full 20 blanks.
    EXPECT_EQ(g.HM_Symbol.str().size(), 20u);
    EXPECT_EQ(g.Generalized_Hall.str(), std::string(90, ' '));
    EXPECT_FALSE(g.Hexagonal_Ops);
    EXPECT_EQ(g.Wyckoff.Num_Orbits, 0);
    EXPECT_EQ(g.Wyckoff.Orbits[2].Multp, 0);
    EXPECT_TRUE(g.Wyckoff.Orbits[2].Positions[5].blank());
    // The asymmetric unit does not go back to zeros: each axis returns to the range 0 to 1, the
    // whole cell.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.Asym_Unit[static_cast<std::size_t>(i)][0], 0.0f);
        EXPECT_EQ(g.Asym_Unit[static_cast<std::size_t>(i)][1], 1.0f);
    }
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.str(), std::string(150, ' '));
}

TEST(SpaceGroupType, WyckoffOrbitsHeldOnceWritten)
{
    Space_Group_Type g;
    // std::as_const picks the const access, which must not create orbits. Going through the plain
    // g would take the writing path and could raise held().
    EXPECT_TRUE(Reads_Blank(std::as_const(g).Wyckoff.Orbits));
    // A position in an orbit that is not held reads as an empty text, while a written one reads
    // padded to 40 characters, as checked further down.
    EXPECT_EQ(std::as_const(g).Wyckoff.Orbits[25].Positions[47].str(), "");
    EXPECT_EQ(g.Wyckoff.Orbits.held(), 0u);
    const Space_Group_Type unwritten = g;
    // Copying a record with nothing held must not fill the table of the copy either.
    EXPECT_EQ(unwritten.Wyckoff.Orbits.held(), 0u);

    g.Wyckoff.Num_Orbits = 2;
    g.Wyckoff.Orbits[1].Multp = 4;
    g.Wyckoff.Orbits[1].Site = "4c";
    g.Wyckoff.Orbits[1].Positions[3] = "x,1/4,z";
    // Reaching index 1 holds orbits 0 and 1, so the count is the highest index reached plus one,
    // not the number of orbits written.
    EXPECT_EQ(g.Wyckoff.Orbits.held(), 2u);
    // This is a reference into g, not a copy, so the later checks through it show whether work on
    // a copy has changed g.
    const Wyckoff_Orbits& read = std::as_const(g).Wyckoff.Orbits;
    EXPECT_EQ(read[1].Multp, 4);
    EXPECT_EQ(read[1].Site, "4c");
    EXPECT_EQ(read[1].Positions[3].str(), text::Pad("x,1/4,z", 40));
    EXPECT_TRUE(read[0].Positions[3].blank());

    // Copies are whole records of their own, either way.
    Space_Group_Type copy = g;
    copy.Wyckoff.Orbits[1].Positions[3] = "-x,3/4,-z";
    EXPECT_EQ(read[1].Positions[3].trimmed(), "x,1/4,z");
    // The assignment has to replace the text altered in the copy just above, so the old value must
    // not survive it.
    copy = g;
    EXPECT_EQ(std::as_const(copy).Wyckoff.Orbits[1].Positions[3].trimmed(), "x,1/4,z");
    // The target holds two orbits and the source none. What the target held must read blank
    // afterwards, or old positions would show through.
    copy = unwritten;
    EXPECT_EQ(copy.Wyckoff.Num_Orbits, 0);
    EXPECT_TRUE(Reads_Blank(std::as_const(copy).Wyckoff.Orbits));
    // An orbit once reached stays where it is; a copy from a table holding fewer leaves the rest blank.
    Space_Group_Type longer = g;
    // The reference is taken before the table grows from 2 to 26 orbits. Storage that moved its
    // elements while growing would leave it dangling, so the address is compared after the growth
    // and again after the assignment.
    const Wyckoff_Orbit_Type& second = longer.Wyckoff.Orbits[1];
    longer.Wyckoff.Orbits[20].Multp = 2;
    longer.Wyckoff.Orbits[25].Positions[47] = "z,x,y";
    EXPECT_EQ(&second, &longer.Wyckoff.Orbits[1]);
    EXPECT_EQ(second.Multp, 4);
    // The source holds two orbits and the target 26: orbit 1 takes the source's values in place,
    // and orbits 20 and 25 must turn blank.
    longer = g;
    EXPECT_EQ(&second, &longer.Wyckoff.Orbits[1]);
    EXPECT_EQ(std::as_const(longer).Wyckoff.Orbits[20].Multp, 0);
    EXPECT_TRUE(std::as_const(longer).Wyckoff.Orbits[25].Positions[47].blank());
    EXPECT_EQ(std::as_const(longer).Wyckoff.Orbits[1].Positions[3].trimmed(), "x,1/4,z");
    Space_Group_Type moved = std::move(g);
    EXPECT_EQ(std::as_const(moved).Wyckoff.Orbits[1].Multp, 4);

    // Clearing has to drop both the count and the contents, since the const walk visits all orbits
    // whatever Num_Orbits says.
    Clear_Wyckoff(moved.Wyckoff);
    EXPECT_EQ(moved.Wyckoff.Num_Orbits, 0);
    EXPECT_TRUE(Reads_Blank(std::as_const(moved).Wyckoff.Orbits));
}

TEST(SpaceGroupType, NameTexts)
{
    // str() is compared where the padding matters: names are filled with blanks to 12 characters.
    // trimmed(), used for the longer texts, keeps the two leading blanks.
    EXPECT_EQ(Crystal_System_Names[0].str(), "Triclinic   ");
    EXPECT_EQ(Crystal_System_Names[6].str(), "Cubic       ");
    EXPECT_EQ(Bravais_Texts[0].trimmed(), "  P: { 000 }");
    EXPECT_EQ(Bravais_Texts[5].trimmed(), "  R: { 000; 2/3 1/3 1/3; 1/3 2/3 2/3   }+");
    EXPECT_EQ(Bravais_Texts[6].str(), "  F: { 000;  0  1/2 1/2; 1/2  0  1/2; 1/2 1/2  0 }+");
    // This text fills its 51 characters exactly, so it has no trailing blanks to cut, and the next
    // entry must have the same width.
    EXPECT_EQ(Bravais_Texts[7].str().size(), 51u);
    EXPECT_EQ(Centre_Texts[0].str(), "Centric (-1 not at origin)");
    EXPECT_EQ(Centre_Texts[1].str(), "Acentric                  ");
    EXPECT_EQ(Centre_Texts[2].trimmed(), "Centric (-1 at origin)");
}

TEST(SpaceGroupType, HexagonalOperators)
{
    // A hexagonal operator has a row mixing x and y, such as x-y in the second text. The cubic
    // ones only permute the axes, with a single letter in each row.
    const auto hexagonal = Ops({"x,y,z", "-y,x-y,z", "-x+y,-x,z"});
    const auto cubic = Ops({"x,y,z", "z,x,y", "y,z,x"});
    EXPECT_TRUE(Has_Hexagonal_Ops(hexagonal, 3));
    EXPECT_FALSE(Has_Hexagonal_Ops(cubic, 3));
    // The first operator and the third column are not looked at.
    EXPECT_FALSE(Has_Hexagonal_Ops(Ops({"x-y,x,z", "x,y,z"}), 2));
    // With the third column left out, x+z and y+z count as plain x and y, so no row mixes two
    // axes.
    EXPECT_FALSE(Has_Hexagonal_Ops(Ops({"x,y,z", "x+z,y+z,z"}), 2));
    EXPECT_FALSE(Has_Hexagonal_Ops(hexagonal, 1));
    // The count is passed apart from the list; asking for 4 operators of a list of 3 must give
    // false.
    EXPECT_FALSE(Has_Hexagonal_Ops(hexagonal, 4));
    EXPECT_TRUE(Symmetry_Error);
}
