// Hall symbols derived from reduced operator lists, their look-up, and the generalised Hall
// text of generator lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halvane/symmetry/derive_hall_symbol.h"
#include "halvane/symmetry/hall_from_generators.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/spacegroup_table.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

// Fills a record by hand with what the derivation reads. The kind is 2 for an inversion at the
// origin, 1 for none and 0 for an inversion at centre, which matters only in that last case. The
// inversion is never listed among ops; the kind alone implies it.
Space_Group_Type Reduced(const std::vector<std::string>& ops, int kind, char letter = 'P',
                         math3d::Vec3_SP centre = {0, 0, 0})
{
    symtab::Load_SpaceGroup_Table();
    Space_Group_Type g;
    Reset_SpaceGroup(g);
    for (const std::string& s : ops) {
        Symmetry_Operator_Type op;
        Read_Xyz_Operator(s, 1, op.Rot, &op.Tr);
        g.Ops.push_back(op);
    }
    // The count is stored apart from Ops and must agree with it; the last check on unknown symbols
    // breaks this on purpose.
    g.Num_Reduced_Ops = static_cast<int>(ops.size());
    g.Centring_Kind = kind;
    g.Centre_Coord = centre;
    g.Lattice_Letter = std::string(1, letter);
    // Drops any error state from the set-up, so that a later check sees only the derivation's own.
    Clear_Symmetry_Error();
    return g;
}

// The record is passed by reference because the derivation also writes the group number, symbols
// and setting into it, which callers check afterwards.
std::string Derived(Space_Group_Type& g)
{
    std::string text(20, ' ');
    Derive_Hall_Symbol(g, &text);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failure is recorded
    // and the text still returned.
    EXPECT_FALSE(Symmetry_Error) << Symmetry_Error_Message.trimmed();
    // Only trailing blanks go. The first character is part of the symbol: a minus for a centric
    // group, a blank otherwise.
    return std::string(text::Trimmed(text));
}

}  // namespace

TEST(DeriveHallSymbol, Symbols)
{
    struct Case {
        std::vector<std::string> ops;
        int kind;
        const char* symbol;
    };
    // Translations appear as a screw digit or a letter: z+1/3 on the three-fold gives 31, z+1/2 on
    // the six-fold gives c, z+1/4 on the four-fold gives w. In the last case y,x,-z+1/3 has its
    // axis at z = 1/6, which the shift (0 0 2) states in twelfths of the cell.
    const std::vector<Case> cases = {
        {{"x,y,z"}, 2, "-P 1"},
        {{"x,y,z"}, 1, " P 1"},
        {{"x,y,z", "-x,y,-z"}, 1, " P 2y"},
        {{"x,y,z", "-x,-y,z"}, 1, " P 2"},
        {{"x,y,z", "-y,x-y,z+1/3", "-x+y,-x,z+2/3"}, 1, " P 31"},
        {{"x,y,z", "x-y,x,z+1/2"}, 1, " P 6c"},
        {{"x,y,z", "-y,x,z+1/4", "-x,-y,z+1/2", "y,-x,z+3/4"}, 1, " P 4w"},
        // The mirror perpendicular to y with the inversion at the origin stands for the 2-fold.
        {{"x,y,z", "x,-y,z"}, 2, "-P 2y"},
        // Two improper generators of an acentric group keep their signs.
        {{"x,y,z", "x,y,-z", "-x,y,z", "-x,y,-z"}, 1, " P -2 -2"},
        // A two-fold whose translation the letters cannot write: an origin shift.
        {{"x,y,z", "-y,x-y,z+1/3", "-x+y,-x,z+2/3", "x-y,-y,-z", "-x,-x+y,-z+2/3", "y,x,-z+1/3"}, 1,
         " P 31 2\" (0 0 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        Space_Group_Type g = Reduced(c.ops, c.kind);
        EXPECT_EQ(Derived(g), c.symbol);
    }
}

TEST(DeriveHallSymbol, CubicGroupsWhateverTheOrder)
{
    const std::vector<std::string> base = {"x,y,z", "-x,-y,z", "-x,y,-z", "x,-y,-z", "z,x,y", "y,z,x",
                                           "-z,-x,y", "z,-x,-y", "-z,x,-y", "-y,z,-x", "y,-z,-x", "-y,-z,x"};
    // The same twelve operators with the identity still first; the choice of generators must not
    // depend on the order of the rest.
    std::vector<std::string> shuffled = {base[0], base[7], base[4], base[2], base[11], base[1],
                                         base[9], base[3], base[5], base[8], base[6], base[10]};
    for (const auto& ops : {base, shuffled}) {
        Space_Group_Type g = Reduced(ops, 1);
        EXPECT_EQ(Derived(g), " P 2 2 3");
        EXPECT_EQ(g.Spg_Number, 195);
        // The record's texts have fixed widths, 20 for this symbol and 16 for the Hall symbol, so
        // the expected ones are padded to match.
        EXPECT_EQ(g.HM_Symbol.str(), text::Pad("P 2 3", 20));
        EXPECT_EQ(g.Hall_Symbol.str(), text::Pad(" P 2 2 3", 16));
    }
    // An inversion through 1/4,1/4,1/4 has twice that as its translation, 1/2,1/2,1/2, which is
    // the letter n in -1n.
    Space_Group_Type g = Reduced(base, 0, 'P', {0.25f, 0.25f, 0.25f});
    EXPECT_EQ(Derived(g), " P 2 2 3 -1n");
    EXPECT_EQ(g.Spg_Number, 201);
    EXPECT_EQ(g.Setting_Choice, "1");

    std::vector<std::string> o = base;
    for (const char* s : {"y,x,-z", "-y,-x,-z", "y,-x,z", "-y,x,z", "x,z,-y", "-x,z,y", "-x,-z,-y", "x,-z,y",
                          "z,y,-x", "z,-y,x", "-z,y,x", "-z,-y,-x"})
        o.push_back(s);
    // Only the 24 rotations are listed; kind 2 supplies the other half of the 48 and the leading
    // minus.
    g = Reduced(o, 2);
    EXPECT_EQ(Derived(g), "-P 4 2 3");
    EXPECT_EQ(g.Spg_Number, 221);
    EXPECT_EQ(g.Laue_Class, "m-3m");
}

TEST(DeriveHallSymbol, UnknownSymbolsAndRhombohedralAxes)
{
    // A C-centred two-fold with translation 1/2,1/2,1/2 is written with n: no table symbol.
    Space_Group_Type g = Reduced({"x,y,z", "-x+1/2,y+1/2,-z+1/2"}, 1, 'C');
    // A number set beforehand shows that a failed look-up replaces the name with Unknown but
    // leaves the group number alone.
    g.Spg_Number = 7;
    EXPECT_EQ(Derived(g), " C 2yn");
    EXPECT_EQ(g.HM_Symbol.str(), text::Pad("Unknown", 20));
    EXPECT_EQ(g.Spg_Number, 7);
    EXPECT_EQ(g.Setting_Type, "User-provided generators");

    // The three-fold about [111] with its three two-folds: one two-fold is enough.
    const std::vector<std::string> r32 = {"x,y,z", "z,x,y", "y,z,x", "-y,-x,-z", "-x,-z,-y", "-z,-y,-x"};
    g = Reduced(r32, 1);
    EXPECT_EQ(Derived(g), " P 3* 2");
    EXPECT_EQ(g.Spg_Number, 155);
    // The two-folds come in another order than in r32, and the same 3* 2 is expected, followed by
    // the inversion off the origin.
    g = Reduced({"x,y,z", "z,x,y", "y,z,x", "-x,-z,-y", "-z,-y,-x", "-y,-x,-z"}, 0, 'P', {0.25f, 0.25f, 0.25f});
    EXPECT_EQ(Derived(g), " P 3* 2 -1n");

    // Too many reduced operators for the record.
    g = Reduced({"x,y,z"}, 1);
    g.Num_Reduced_Ops = 2;
    Derive_Hall_Symbol(g);
    EXPECT_TRUE(Symmetry_Error);
}

TEST(GeneralizedHall, Texts)
{
    struct Case {
        std::vector<std::string> texts;
        const char* result;
    };
    // The inversion -x,-y,-z+1/2 is written by its centre, 0,0,1/4, half its translation; one at
    // the origin becomes the leading minus instead.
    const std::vector<Case> cases = {
        {{"x+1/2,y+1/2,z", "-x,y,-z", "-x,-y,-z"}, "-C 2"},
        {{"-x,-y,-z+1/2", "-y,x,z"}, "P 4 -1(0,0,1/4)"},
        {{"-I", "-y,x,z", "-x,-y,-z"}, "-P 4"},
        {{"-I", "-y,x,z"}, "-I 4"},
        {{"X,Y,Z", "-x,y+1/2,-z"}, "Z 2(0,1/2,0)"},
        // The identity among the generators is no centring translation.
        {{"x,y,z", "-x,-y,z"}, "P 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        const std::string r = Generalized_Hall_From_Generators(c.texts, static_cast<int>(c.texts.size()));
        // The result is padded to 90 characters, hence the trimming. Unlike the derived symbols
        // above, an acentric one starts without a blank.
        EXPECT_EQ(r.size(), 90u);
        EXPECT_EQ(text::Trimmed(r), c.result);
    }
}
