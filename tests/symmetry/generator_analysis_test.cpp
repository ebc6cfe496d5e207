// Generator analysis and closure: lattice, inversion and reduced operators of user generators,
// with the pair rules, the lattice decisions and the closure's capacity.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/generator_analysis.h"
#include "halvane/symmetry/operator_text.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

struct Result {
    int system = 0, kind = 0, lattice = 0, count = 0, generators = 0, n_centring = 0;
    text::Fixed_Text<2> symbol;
    text::Fixed_Text<20> lattice_text;
    math3d::Vec3_SP centre{};
    std::vector<std::string> ops;  // x,y,z texts of the reduced list
    std::vector<math3d::Vec3_SP> centring;
    bool error = false;
    std::string message;
};

Result Analyse(const std::vector<std::string>& texts)
{
    std::vector<math3d::Mat3_I> rot(Max_Work_Operators);
    std::vector<math3d::Vec3_SP> tr(Max_Work_Operators);
    for (std::size_t k = 0; k < texts.size(); ++k) Read_Xyz_Operator(texts[k], 1, rot[k], &tr[k]);
    Clear_Symmetry_Error();
    Result r;
    r.count = static_cast<int>(texts.size());
    Reduced_Operators_From_Generators(r.system, r.kind, r.lattice, r.count, rot, tr, r.symbol, r.centre, r.generators,
                                      r.lattice_text, &r.n_centring, &r.centring);
    r.error = Symmetry_Error;
    r.message = std::string(Symmetry_Error_Message.trimmed());
    if (!r.error) {
        for (int k = 0; k < r.count; ++k) {
            std::string s(50, ' ');
            Build_Xyz_String(rot[static_cast<std::size_t>(k)], tr[static_cast<std::size_t>(k)], s);
            r.ops.emplace_back(text::Trimmed(s));
        }
    }
    return r;
}

}  // namespace

TEST(GeneratorAnalysis, CentringInversionAndGenerators)
{
    Result r = Analyse({"x,y,z", "x+1/2,y+1/2,z", "-x,y,-z+1/2", "-x,-y,-z"});
    ASSERT_FALSE(r.error) << r.message;
    EXPECT_EQ(r.lattice, 4);
    EXPECT_EQ(r.lattice_text, "C");
    ASSERT_EQ(r.n_centring, 1);
    EXPECT_EQ(r.centring[0], (math3d::Vec3_SP{0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.generators, 1);
    EXPECT_EQ(r.ops, (std::vector<std::string>{"x,y,z", "-x,y,-z+1/2"}));
    EXPECT_EQ(r.symbol, "mC");
    EXPECT_EQ(r.system, 2);
    EXPECT_EQ(Current_Lattice.Lattice_Char, 'C');
    EXPECT_EQ(Current_Lattice.Num_Lattice_Points, 2);

    r = Analyse({"x,y,z", "x+1/2,y+1/2,z", "-x,y,-z+1/2", "-x,-y,-z+1/2"});
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.centre, (math3d::Vec3_SP{0.0f, 0.0f, 0.25f}));
}

TEST(GeneratorAnalysis, LatticeDecisions)
{
    struct Case {
        std::vector<std::string> texts;
        int lattice;
        const char* text;
        int n_centring;
    };
    const std::vector<Case> cases = {
        {{"x+1/2,y+1/2,z", "x,y+1/2,z+1/2"}, 7, "F", 3},
        {{"x+2/3,y+1/3,z+1/3"}, 6, "R", 2},
        {{"x+1/3,y,z"}, 8, "Z", 2},                       // completed to 1/3 and 2/3
        {{"x+2/3,y+1/3,z+1/3", "x+1/2,y+1/2,z+1/2"}, 8, "Z", 0},
        // A letter that would drop a given translation: I beside C generates c/2.
        {{"x+1/2,y+1/2,z+1/2", "x+1/2,y+1/2,z"}, 8, "Z", 0},
        // Translations are read modulo whole cells: -1/2,-1/2,0 is the C centring, 1,0,0 none.
        {{"x-1/2,y-1/2,z"}, 4, "C", 1},
        {{"x+1,y,z"}, 1, "P", 0},
        {{"x,y,z"}, 1, "P", 0},
        {{}, 1, "P", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.empty() ? std::string("(none)") : c.texts[0]);
        const Result r = Analyse(c.texts);
        ASSERT_FALSE(r.error) << r.message;
        EXPECT_EQ(r.lattice, c.lattice);
        EXPECT_EQ(r.lattice_text, c.text);
        if (c.n_centring > 0) {
            EXPECT_EQ(r.n_centring, c.n_centring);
        }
        EXPECT_EQ(r.count, 1);
        EXPECT_EQ(r.kind, 1);
        EXPECT_EQ(r.generators, 0);
        EXPECT_EQ(r.symbol[1], c.text[0]);
    }
    const Result z = Analyse({"x+2/3,y+1/3,z+1/3", "x+1/2,y+1/2,z+1/2"});
    EXPECT_EQ(Current_Lattice.Lattice_Char, 'Z');
    EXPECT_EQ(Current_Lattice.Num_Lattice_Points, z.n_centring + 1);
}

TEST(GeneratorAnalysis, PairsOfOperators)
{
    // Repeats and whole-cell shifts leave one copy.
    Result r = Analyse({"-x,-y,z", "-x+1,-y,z+1"});
    EXPECT_EQ(r.ops, (std::vector<std::string>{"x,y,z", "-x,-y,z"}));
    EXPECT_EQ(r.lattice, 1);
    // One rotation twice: the translation between them (the difference, 1/2,0,1/2: B), not their
    // sum (3/4,0,1/2, which no conventional lattice holds).
    r = Analyse({"-x+1/4,-y,z", "-x+3/4,-y,z+1/2"});
    ASSERT_FALSE(r.error) << r.message;
    EXPECT_EQ(r.lattice_text, "B");
    EXPECT_EQ(r.ops.size(), 2u);
    // Opposite rotations give the inversion mapping one onto the other: at the origin for
    // -x,-y,z and x,y,-z; through 1/4,0,0 for the same pair shifted by 1/4 along x each.
    r = Analyse({"-x,-y,z", "x,y,-z"});
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.ops, (std::vector<std::string>{"x,y,z", "-x,-y,z"}));
    r = Analyse({"-x+1/4,-y,z", "x+1/4,y,-z"});
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.centre, (math3d::Vec3_SP{0.25f, 0.0f, 0.0f}));
    // Two inversions differ by a centring translation.
    r = Analyse({"-x,-y,-z", "-x+1/2,-y+1/2,-z"});
    EXPECT_EQ(r.lattice_text, "C");
    EXPECT_EQ(r.kind, 2);
}

TEST(GeneratorAnalysis, ClosureKeepsTheProperOperatorOfEachPair)
{
    // The first half of the closed table would be x,y,z; -y,x,z; x,y,-z; -x,-y,z: x,y,-z and
    // -x,-y,z are one pair, and the group would come out wrong.
    Result r = Analyse({"-y,x,z", "x,y,-z"});
    ASSERT_FALSE(r.error) << r.message;
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.ops, (std::vector<std::string>{"x,y,z", "-y,x,z", "-x,-y,z", "y,-x,z"}));
    EXPECT_EQ(r.system, 4);

    // P 2/m both ways, P m m m from its mirrors.
    EXPECT_EQ(Analyse({"-x,y,-z", "-x,-y,-z"}).ops, (std::vector<std::string>{"x,y,z", "-x,y,-z"}));
    EXPECT_EQ(Analyse({"-x,y,-z", "x,-y,z"}).ops, (std::vector<std::string>{"x,y,z", "-x,y,-z"}));
    r = Analyse({"-x,y,z", "x,-y,z", "x,y,-z"});
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.ops, (std::vector<std::string>{"x,y,z", "-x,-y,z", "-x,y,-z", "x,-y,-z"}));
    EXPECT_EQ(r.system, 3);

    // A 4-fold screw: its powers in order after the identity and the generator.
    r = Analyse({"-y,x,z+1/4"});
    EXPECT_EQ(r.ops, (std::vector<std::string>{"x,y,z", "-y,x,z+1/4", "-x,-y,z+1/2", "y,-x,z+3/4"}));

    // An inversion off the origin: the proper partner of an improper generator is kept.
    r = Analyse({"x,y,-z+1/2", "-x+1/2,-y,-z"});
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.ops, (std::vector<std::string>{"x,y,z", "-x+1/2,-y,z+1/2"}));
}

TEST(GeneratorAnalysis, CubicClosuresAndCapacity)
{
    EXPECT_EQ(Analyse({"z,x,y", "-y,x,z"}).count, 24);
    Result r = Analyse({"z,x,y", "-y,x,z", "-x,-y,-z"});
    EXPECT_EQ(r.count, 24);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.system, 7);
    // The inversion made only by products: the point group of 48 closes and is halved.
    r = Analyse({"z,x,y", "-y,x,z", "-x,y,z"});
    ASSERT_FALSE(r.error) << r.message;
    EXPECT_EQ(r.count, 24);
    EXPECT_EQ(r.kind, 2);
    // I lattice: a product with translation 1/2,1/2,1/2 is held by the operator without it.
    r = Analyse({"x+1/2,y+1/2,z+1/2", "-y,x+1/2,z+1/4", "-x,-y,z"});
    ASSERT_FALSE(r.error) << r.message;
    EXPECT_EQ(r.count, 4);

    // Generators that are no group with their lattice, and too many operators.
    r = Analyse({"-x,-y,z", "-x+1/4,y,z"});
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.count, 2);
    std::vector<math3d::Mat3_I> rot(2);
    std::vector<math3d::Vec3_SP> tr(2);
    int system = 0, kind = 0, lattice = 0, count = 3, generators = 0;
    text::Fixed_Text<2> symbol;
    text::Fixed_Text<20> lattice_text;
    math3d::Vec3_SP centre{};
    Clear_Symmetry_Error();
    Reduced_Operators_From_Generators(system, kind, lattice, count, rot, tr, symbol, centre, generators, lattice_text);
    EXPECT_TRUE(Symmetry_Error);
}

TEST(GeneratorAnalysis, GeneratorsOfAnInfiniteGroupAreRefused)
{
    // Rotations that are no point operations: the entries of their powers grow without end
    // (doubling, and by the golden ratio with determinant 1), and the closure stops with a message.
    const std::vector<std::vector<std::string>> cases = {{"-x,2y,z"}, {"2x+y,x+y,z"}, {"-x,y,z", "x,2y,z"}};
    for (const auto& texts : cases) {
        SCOPED_TRACE(texts[0]);
        const Result r = Analyse(texts);
        EXPECT_TRUE(r.error);
        EXPECT_EQ(r.message, " The generators do not close into a finite group");
    }
}
