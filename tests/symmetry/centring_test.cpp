// The current lattice set from a letter or explicit vectors, and the naming and completion of
// centring-vector lists.
#include "halvane/symmetry/centring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace halvane;
using namespace halvane::symmetry;
using math3d::Vec3_SP;

namespace {

// Checks lattice selection through the globals Current_Lattice, Symmetry_Error and
// Symmetry_Error_Message, then the naming of vector lists that are completed in place. The setter
// leaves some of its state behind from one call to the next, so within a test the order of calls
// is part of what is checked. Vectors are compared by component within 1e-6, as thirds have no
// exact float value.
void Expect_Vector(const Vec3_SP& v, const Vec3_SP& w, const std::string& what)
{
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(v[i], w[i], 1e-6f) << what << " component " << i;
}

}  // namespace

TEST(SetLatticeFromSymbol, ConventionalLetters)
{
    // The vectors listed leave out the zero translation, which the lattice stores at index 0. The
    // expected number of points is therefore one more: F lists three vectors and has four points.
    struct Case { const char* symbol; char letter; int code; std::vector<Vec3_SP> vectors; };
    const float t = 1.0f / 3.0f, tt = 2.0f / 3.0f;
    const Case cases[] = {
        {"P 21/c", 'P', 1, {}},
        {"-a", 'A', 2, {{0, 0.5f, 0.5f}}},
        {"B", 'B', 3, {{0.5f, 0, 0.5f}}},
        {"  c 2 2 21", 'C', 4, {{0.5f, 0.5f, 0}}},
        {"I", 'I', 5, {{0.5f, 0.5f, 0.5f}}},
        {"-R 3", 'R', 6, {{tt, t, t}, {t, tt, tt}}},
        {"-F", 'F', 7, {{0.5f, 0.5f, 0}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}}},
        {"f", 'F', 7, {{0.5f, 0.5f, 0}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        Set_Lattice_From_Symbol(c.symbol, 5, std::vector<Vec3_SP>(5));  // ignored for these letters
        EXPECT_FALSE(Symmetry_Error) << c.symbol;
        EXPECT_EQ(Current_Lattice.Lattice_Char, c.letter) << c.symbol;
        EXPECT_EQ(Current_Lattice.Lattice_Code, c.code) << c.symbol;
        ASSERT_EQ(Current_Lattice.Num_Lattice_Points, static_cast<int>(c.vectors.size()) + 1) << c.symbol;
        Expect_Vector(Current_Lattice.Lattice_Translations[0], {0, 0, 0}, c.symbol);
        for (std::size_t k = 0; k < c.vectors.size(); ++k)
            Expect_Vector(Current_Lattice.Lattice_Translations[k + 1], c.vectors[k], c.symbol);
    }
    // Columns past the count keep older values.
    Set_Lattice_From_Symbol("F");
    Set_Lattice_From_Symbol("I");
    EXPECT_EQ(Current_Lattice.Num_Lattice_Points, 2);
    Expect_Vector(Current_Lattice.Lattice_Translations[2], {0.5f, 0, 0.5f}, "kept");
}

TEST(SetLatticeFromSymbol, ExplicitVectors)
{
    const std::vector<Vec3_SP> v = {{0.25f, 0.25f, 0}, {0.5f, 0.5f, 0}};
    // A lower-case x also selects explicit vectors and is stored as Z with code 8. Two vectors and
    // the origin make three points.
    Set_Lattice_From_Symbol("x", 2, v);
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(Current_Lattice.Lattice_Char, 'Z');
    EXPECT_EQ(Current_Lattice.Lattice_Code, 8);
    EXPECT_EQ(Current_Lattice.Num_Lattice_Points, 3);
    Expect_Vector(Current_Lattice.Lattice_Translations[2], v[1], "Z");
    // A count of zero is accepted when a list is passed, and leaves the origin alone. Without a
    // list the same symbol is an error, as the Failures test shows.
    Set_Lattice_From_Symbol("Z", 0, v);
    EXPECT_EQ(Current_Lattice.Num_Lattice_Points, 1);

    const std::vector<Vec3_SP> many(200);
    // With the origin, 191 vectors give 192 points, the largest number accepted.
    Set_Lattice_From_Symbol("Z", 191, many);
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(Current_Lattice.Num_Lattice_Points, 192);
    // Three counts are refused: 192 would make 193 points, 3 is more than the two vectors in v,
    // and -1 is negative.
    for (int n : {192, 3, -1}) {
        // Starting from P gives a known code, so the check below shows that the refused call did
        // not store 8.
        Set_Lattice_From_Symbol("P");
        Set_Lattice_From_Symbol("z", n, n == 3 ? v : many);
        EXPECT_TRUE(Symmetry_Error) << n;
        EXPECT_EQ(Current_Lattice.Num_Lattice_Points, 1) << n;
        EXPECT_EQ(Current_Lattice.Lattice_Code, 1) << n;
    }
}

TEST(SetLatticeFromSymbol, Failures)
{
    Set_Lattice_From_Symbol("I");
    Set_Lattice_From_Symbol("Z");
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), "Unconventional Lattice Symbol Z needs centring vectors");
    EXPECT_EQ(Current_Lattice.Num_Lattice_Points, 1);
    EXPECT_EQ(Current_Lattice.Lattice_Code, 5);

    Set_Lattice_From_Symbol("x", 2);
    EXPECT_TRUE(Symmetry_Error);
    // On this failure the letter is kept as typed, not turned into Z.
    EXPECT_EQ(Current_Lattice.Lattice_Char, 'x');

    Set_Lattice_From_Symbol("C");
    // The leading minus is skipped, so the message names Q. The refused letter is stored although
    // the code is still that of C, so after an error the two need not agree.
    Set_Lattice_From_Symbol("-Q 2");
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), "Wrong Lattice Symbol Q");
    EXPECT_EQ(Current_Lattice.Lattice_Char, 'Q');
    EXPECT_EQ(Current_Lattice.Lattice_Code, 4);
    EXPECT_EQ(Current_Lattice.Num_Lattice_Points, 1);

    // Signs and blanks alone leave no letter to name, and the message ends after its fixed text.
    Set_Lattice_From_Symbol(" - -");
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), "Wrong Lattice Symbol");
}

TEST(LatticeSymbolFromVectors, Naming)
{
    const float t = 1.0f / 3.0f, tt = 2.0f / 3.0f;
    struct Case { std::vector<Vec3_SP> in; const char* letter; int n; };
    const Case cases[] = {
        {{{0.5f, 0.5f, 0.5f}}, "I", 1},
        {{{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}}, "F", 3},
        {{{tt, t, t}}, "R", 2},
        {{{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}, "I", 1},
        {{{0, 0, 0}}, "Z", 0},
        {{{0.5f, 0, 0}}, "Z", 1},
        {{{0, 0.5f, 0}, {0, 0, 0.5f}}, "Z", 3},
        {{{0.5f, 0.5f, 0}}, "C", 1},
        {{{0.5f, 0, 0.5f}}, "B", 1},
        {{{0, 0.5f, 0.5f}}, "A", 1},
        // Components outside [0,1) are reduced first: the same centrings.
        {{{0, -0.5f, 0.5f}}, "A", 1},
        {{{-0.5f, 1.5f, 0.5f}}, "I", 1},
        {{{1, 0, 0}}, "Z", 0},
        {{{-tt, -t, -t}}, "R", 2},
    };
    for (const Case& c : cases) {
        std::vector<Vec3_SP> v = c.in;
        // The spare entries leave room for vectors added by the completion. In the F case the sum
        // of the two given vectors, (0.5, 0.5, 1), reduces to (0.5, 0.5, 0) and becomes the third.
        v.resize(8);
        // The count goes in as the number of given vectors and comes back as the number of
        // distinct non-zero ones after completion, so a repeated vector counts once and a zero
        // vector not at all.
        int n = static_cast<int>(c.in.size());
        EXPECT_EQ(Lattice_Symbol_From_Vectors(n, v), c.letter);
        EXPECT_EQ(n, c.n);
    }
    std::vector<Vec3_SP> two = {{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {9, 9, 9}};
    int n = 2;
    EXPECT_EQ(Lattice_Symbol_From_Vectors(n, two), "F");
    Expect_Vector(two[2], {0.5f, 0.5f, 0}, "appended");

    std::vector<Vec3_SP> none = {{0.3f, 0.3f, 0.3f}};
    n = 0;
    EXPECT_EQ(Lattice_Symbol_From_Vectors(n, none), "P");
    Expect_Vector(none[0], {0.3f, 0.3f, 0.3f}, "untouched");
}

TEST(LatticeSymbolFromVectors, CapacityOfTheList)
{
    // F needs room for its third vector; a list that keeps growing stops at the array's end.
    std::vector<Vec3_SP> two = {{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}};
    int n = 2;
    // The flag is cleared so that the check below sees an error from this call and not one left by
    // an earlier test.
    Symmetry_Error = false;
    EXPECT_EQ(Lattice_Symbol_From_Vectors(n, two), "Z");
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(n, 2);

    std::vector<Vec3_SP> irrational(20, Vec3_SP{0, 0, 0});
    // Multiples of this component, reduced to the cell, keep giving new vectors, so the completion
    // goes on until all 20 entries are used.
    irrational[0] = {0.1234567f, 0, 0};
    n = 1;
    Symmetry_Error = false;
    EXPECT_EQ(Lattice_Symbol_From_Vectors(n, irrational), "Z");
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(n, 20);

    std::vector<Vec3_SP> small(1);
    // The stated count is already larger than the list, so the call must refuse before reading a
    // second vector.
    n = 2;
    EXPECT_EQ(Lattice_Symbol_From_Vectors(n, small), "Z");
    EXPECT_TRUE(Symmetry_Error);
}
