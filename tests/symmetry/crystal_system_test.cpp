// Crystal system from rotation counts, on the worked lists and on the reduced list of every
// setting, and the lattice letter of short lists of centring vectors.
#include "halvane/symmetry/crystal_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halvane/symmetry/hall_interpreter.h"
#include "halvane/symmetry/operator_text.h"
#include "ops_settings.h"

using namespace halvane;
using namespace halvane::symmetry;
using math3d::Mat3_I;
using math3d::Vec3_SP;

namespace {

// Element k is the matrix of ops[k]. The null translation argument means that only the rotation
// part is wanted, and an empty list gives an empty vector.
std::vector<Mat3_I> Rotations(const std::vector<std::string>& ops)
{
    std::vector<Mat3_I> r(ops.size());
    for (std::size_t k = 0; k < ops.size(); ++k) Read_Xyz_Operator(ops[k], 1, r[k], nullptr, false);
    return r;
}

// Returns the operators as given, followed in the same order by each one with all nine matrix
// entries negated, so n texts become 2n.
std::vector<std::string> With_Inversion(std::vector<std::string> ops)
{
    // The count is taken before the loop because the loop appends to ops; testing against
    // ops.size() would never end.
    const std::size_t n = ops.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::string s(50, ' ');
        Mat3_I r;
        Read_Xyz_Operator(ops[k], 1, r);
        for (auto& row : r)
            for (int& e : row) e = -e;
        // The zero translation puts every added operator's inversion at the origin.
        Build_Xyz_String(r, {0, 0, 0}, s);
        ops.emplace_back(text::Trimmed(s));
    }
    return ops;
}

}  // namespace

TEST(CrystalSystemFromRotations, WorkedLists)
{
    const std::vector<std::string> o432 = {
        "x,y,z",  "-x,-y,z", "-x,y,-z", "x,-y,-z", "z,x,y",   "z,-x,-y",  "-z,-x,y",  "-z,x,-y",
        "y,z,x",  "-y,z,-x", "y,-z,-x", "-y,-z,x", "y,x,-z",  "-y,-x,-z", "y,-x,z",   "-y,x,z",
        "x,z,-y", "-x,z,y",  "-x,-z,-y", "x,-z,y", "z,y,-x",  "z,-y,x",   "-z,y,x",   "-z,-y,-x"};
    const std::vector<std::string> o622 = {"x,y,z",   "x-y,x,z",  "y,-x+y,z", "-y,x-y,z", "-x+y,-x,z", "-x,-y,z",
                                           "y,x,-z",  "x-y,-y,-z", "-x,-x+y,-z", "-y,-x,-z", "-x+y,y,-z", "x,x-y,-z"};
    // There is no proper six-fold here. Its proper operators alone (identity, two three-folds,
    // three two-folds) would look like o32, system 5. What makes it hexagonal is the pair
    // -x+y,-x,-z and -y,x-y,-z, each with determinant -1 and trace -2.
    const std::vector<std::string> om6m2 = {"x,y,z",   "-x+y,-x,-z", "-y,x-y,-z", "-y,x-y,z", "-x+y,-x,z", "x,y,-z",
                                            "-y,-x,z", "-x+y,y,z",   "x,x-y,z",  "-y,-x,-z", "-x+y,y,-z", "x,x-y,-z"};
    const std::vector<std::string> o32 = {"x,y,z", "-y,x-y,z", "-x+y,-x,z", "y,x,-z", "x-y,-y,-z", "-x,-x+y,-z"};
    struct Case { std::vector<std::string> ops; int number; char letter; };
    // Systems 5 and 6 share the letter h, so only the number tells o32 from o622. The routine
    // expects a reduced list: the 24 rotations of o432 give 7, but the same list doubled to 48 by
    // With_Inversion gives 1 and 'a' without an error. An empty list gives the same answer.
    const Case cases[] = {
        {o432, 7, 'c'},
        {With_Inversion(o432), 1, 'a'},
        {o622, 6, 'h'},
        {om6m2, 6, 'h'},
        {o32, 5, 'h'},
        {{"x,y,z", "-x,y,z"}, 2, 'm'},
        {{"x,y,z", "-x,-y,z", "-x,y,z", "x,-y,z"}, 3, 'o'},
        {{"x,y,z", "-y,x,z", "-x,-y,z", "y,-x,z"}, 4, 't'},
        {{"x,y,z", "-x,-y,-z"}, 1, 'a'},
        {{}, 1, 'a'},
    };
    for (const Case& c : cases) {
        const auto r = Rotations(c.ops);
        int number = 0;
        char letter = ' ';
        Crystal_System_From_Rotations(static_cast<int>(r.size()), r, number, letter);
        EXPECT_FALSE(Symmetry_Error);
        EXPECT_EQ(number, c.number) << c.ops.size();
        EXPECT_EQ(letter, c.letter) << c.ops.size();
        Crystal_System_From_Xyz_Operators(static_cast<int>(c.ops.size()), c.ops, number, letter);
        EXPECT_EQ(number, c.number);
    }
}

TEST(CrystalSystemFromRotations, Failures)
{
    // The first text fails on its determinant, 2. The second has determinant -1, which is allowed,
    // but trace 2, which no improper crystallographic operation has (they run from -3 to 1).
    for (const char* bad : {"2x,y,z", "2x+y,x+y,-z"}) {
        const auto r = Rotations({"x,y,z", bad});
        // Values that no classification yields, so the checks below prove that a refused list
        // leaves both outputs untouched.
        int number = 99;
        char letter = '?';
        Crystal_System_From_Rotations(2, r, number, letter);
        EXPECT_TRUE(Symmetry_Error) << bad;
        EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Axes rotation wrong");
        EXPECT_EQ(number, 99);
        EXPECT_EQ(letter, '?');
    }
    int number = 0;
    char letter = ' ';
    // The count claims three matrices where the vector holds one, which must raise the error.
    Crystal_System_From_Rotations(3, Rotations({"x,y,z"}), number, letter);
    EXPECT_TRUE(Symmetry_Error);
    // The stray letter follows a readable rotation part. The error is reported, yet number is 2,
    // the system that a mirror beside the identity has in the worked lists.
    const std::vector<std::string> texts = {"x,y,-z+a", "x,y,z"};
    Crystal_System_From_Xyz_Operators(2, texts, number, letter);
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), " Invalid character... a in operator string");
    EXPECT_EQ(number, 2);
}

TEST(CrystalSystemFromRotations, EverySetting)
{
    for (const auto& s : ops_fixture::Settings()) {
        int system = 0, kind = 0, ibravl = 0, n = 0, ngen = 0;
        // 24 is the largest reduced list, that of the cubic groups with 24 rotations. The
        // interpreter sets n, and only the first n entries count.
        std::vector<Mat3_I> rot(24);
        std::vector<Vec3_SP> tr(24);
        text::Fixed_Text<2> ls;
        Vec3_SP centre{};
        Interpret_Hall_Symbol(system, kind, ibravl, n, rot, tr, ls, centre, ngen, s.hall_symbol);
        int number = 0;
        char letter = ' ';
        Crystal_System_From_Rotations(n, rot, number, letter);
        EXPECT_EQ(number, s.system) << s.hall_symbol;
        // The string is indexed by system - 1, so system 5 reads index 4 and system 6 index 5,
        // both 'h'. The fixture's system must lie in 1 to 7.
        EXPECT_EQ(letter, std::string("amothhc")[static_cast<std::size_t>(s.system - 1)]) << s.hall_symbol;
    }
}

TEST(LatticeLetterFromCentringVectors, Letters)
{
    const float t = 1.0f / 3.0f, tt = 2.0f / 3.0f;
    struct Case { std::vector<Vec3_SP> v; char letter; };
    // The lists leave out the zero vector, so an empty one is P. Two of the three face vectors
    // suffice for F, since 0,1/2,1/2 plus 1/2,0,1/2 is the third modulo a cell. The pair 0.04 and
    // 0.05 brackets the tolerance on a component. Four vectors give Z even when they are all the
    // same A vector.
    const Case cases[] = {
        {{{0, 0.5f, 0.5f}}, 'A'},
        {{{0.5f, 0.5f, 0.5f}}, 'I'},
        {{{tt, t, t}, {t, tt, tt}}, 'R'},
        {{{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}}, 'F'},
        {{{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}}, 'F'},
        {{{0.5f, 0.5f, 0.5f}, {0, 0.5f, 0.5f}}, 'I'},
        {{{0.5f, 0.5f, 0.04f}}, 'C'},
        {{{0.5f, 0.5f, 0.05f}}, 'Z'},
        // Whole cell edges do not change a centring.
        {{{0, -0.5f, 0.5f}}, 'A'},
        {{{1.5f, 0.5f, -1}}, 'C'},
        {{{0.25f, 0, 0}}, 'Z'},
        {{{0, 0.5f, 0.5f}, {0, 0.5f, 0.5f}, {0, 0.5f, 0.5f}, {0, 0.5f, 0.5f}}, 'Z'},
        {{}, 'P'},
    };
    for (const Case& c : cases) {
        char letter = '?';
        Lattice_Letter_From_Centring_Vectors(static_cast<int>(c.v.size()), c.v, letter);
        EXPECT_EQ(letter, c.letter) << c.v.size();
    }
    char letter = '?';
    // A count larger than the vector gives Z together with the error.
    Lattice_Letter_From_Centring_Vectors(2, std::vector<Vec3_SP>(1), letter);
    EXPECT_EQ(letter, 'Z');
    EXPECT_TRUE(Symmetry_Error);
}
