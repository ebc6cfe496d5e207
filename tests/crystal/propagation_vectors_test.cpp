// Propagation-vector equivalences and the group of k: stars and little groups of every setting
// against cctbx, known stars, the coset table, the extension k -> -k, the listing and bad records.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/capture.h"
#include "halvane/base/format.h"
#include "halvane/crystal/propagation_vectors.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "kvec_fixtures.h"

using namespace halvane;
using namespace halvane::kvectors;
using kvec_fixture::Group;

namespace {

Vec3_SP Image(const Vec3_SP& k, const Space_Group_Type& g, int op)
{
    return reflections::Transform_Hkl_R(k, g.Ops[static_cast<std::size_t>(op - 1)].Rot);
}

Vec3_SP Minus(const Vec3_SP& k) { return {-k[0], -k[1], -k[2]}; }

struct Equivalence_Case {
    Vec3_SP k1, k2;
    const char* lattice;
    bool expected;
};

TEST(PropagationVectors, EquivalenceModuloCentredLattices)
{
    const Equivalence_Case cases[] = {
        {{0.5f, 0, 0}, {-0.5f, 0, 0}, "P", true},   {{0.5f, 0, 0}, {-0.5f, 0, 0}, "C", false},
        {{0.5f, 0, 0}, {-0.5f, 0, 0}, "I", false},  {{0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, "C", true},
        {{0.3f, 0, 0}, {-0.3f, 0, 0}, "P", false},  {{0.5f, 0, 0}, {-0.5f, 0, 0}, "p", true},
        {{0, 0.5f, 0.5f}, {0, -0.5f, -0.5f}, "A", true}, {{0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}, "b", true},
        {{0, 0, 0.5f}, {0, 0, -0.5f}, "A", false},  {{1, 1, 1}, {0, 0, 0}, "F", true},
        {{1, 1, 0}, {0, 0, 0}, "F", false},          {{2, 0, 0}, {0, 0, 0}, "f", true},
        {{0, 0, 1.5f}, {0, 0, -1.5f}, "R", true},   {{0, 0, 0.5f}, {0, 0, -0.5f}, "R", false},
        {{1, 0, 0}, {0, 0, 0}, "R", false},          {{1, 1, 0}, {0, 0, 0}, "R", true},
        {{-1, 1, 1}, {0, 0, 0}, "r", true},          {{1, 0, 2}, {0, 0, 0}, "R", false},
        {{1, 1, 1}, {0, 0, 0}, "I", false},          {{1, 1, 0}, {0, 0, 0}, "I", true},
        {{0, 0, 0}, {0, 0, 0}, "X", false},          {{0, 0, 0}, {0, 0, 0}, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Is_K_Equivalent(c.k1, c.k2, c.lattice), c.expected)
            << c.lattice << " " << c.k1[0] << " " << c.k1[1] << " " << c.k1[2];
    // -u + v + w divisible by 3: (1, 0, 1) and (2, 1, 1).
    EXPECT_TRUE(Is_K_Equivalent({1, 0, 1}, {0, 0, 0}, "R"));
    EXPECT_TRUE(Is_K_Equivalent({2, 1, 1}, {0, 0, 0}, "R"));

    for (const char* l : {"P", "A", "B", "C", "I", "R", "F", "c"}) EXPECT_TRUE(Is_K_Equivalent_To_Minus_K({0, 0, 0}, l));
    EXPECT_FALSE(Is_K_Equivalent_To_Minus_K({0, 0, 0}, "X"));
    EXPECT_TRUE(Is_K_Equivalent_To_Minus_K({0, 0, 1.5f}, "R"));
    EXPECT_FALSE(Is_K_Equivalent_To_Minus_K({0, 0, 0.5f}, "R"));
    EXPECT_TRUE(Is_K_Equivalent_To_Minus_K({0.5f, 0.5f, 0.5f}, "F"));
    EXPECT_FALSE(Is_K_Equivalent_To_Minus_K({0.5f, 0, 0}, "I"));
}

// The star, the little group and the coset table of every vector of the fixture in every
// setting, against cctbx: arms as sets modulo the reciprocal lattice, and
// arms x |little co-group| = |point group|.
TEST(PropagationVectors, StarsOfEverySettingAgainstCctbx)
{
    const auto rows = kvec_fixture::Read("kvec_stars.txt", 0, 14076);
    ASSERT_EQ(rows.size(), 612u);
    int checked = 0;
    for (const auto& row : rows) {
        const Space_Group_Type g = Group(row.hall);
        const std::string lat = g.Lattice_Letter.str();
        const int point_order = g.Centring_Kind == 1 ? g.Num_Reduced_Ops : 2 * g.Num_Reduced_Ops;
        Propagation_Vector_Group_Type gk;
        for (const auto& st : row.stars) {
            SCOPED_TRACE(row.hall + " k = " + std::to_string(st.k[0]) + " " + std::to_string(st.k[1]) + " " +
                         std::to_string(st.k[2]));
            Clear_Propagation_Vector_Error();  // the error pair keeps what an earlier call met
            Set_Group_Of_K(st.k, g, gk, true);
            ASSERT_FALSE(Propagation_Vector_Error);
            ASSERT_EQ(gk.Num_Arms, st.n_arms);
            ASSERT_EQ(gk.Num_Little_Ops, st.n_little);
            EXPECT_EQ(gk.Num_Arms * gk.Num_Little_Ops, point_order);
            EXPECT_EQ(gk.K_Equiv_Minus_K, st.minus_k);
            for (const Vec3_SP& a : st.arms) {
                int hits = 0;
                for (int j = 0; j < gk.Num_Arms; ++j) hits += Is_K_Equivalent(a, gk.Star_Arms[j], lat);
                EXPECT_EQ(hits, 1);
            }
            EXPECT_EQ(gk.Little_Ops[0], 1);
            EXPECT_TRUE(std::is_sorted(gk.Little_Ops.begin(), gk.Little_Ops.begin() + gk.Num_Little_Ops));
            EXPECT_TRUE(Is_Equivalent_In_Group_Of_K(st.k, st.k, gk));
            // Every examined operator stands once in the coset table (the identity as Little_Ops(1)),
            // each column holds |G_k| operators, and each carries k onto the arm of its column.
            std::multiset<int> seen{1};
            for (int j = 0; j < gk.Num_Arms; ++j) {
                int count = j == 0 ? 1 : 0;
                for (int r = 0; r < Max_Arms; ++r) {
                    const int op = gk.Coset_Table[j][r];
                    if (op == 0) continue;
                    ++count;
                    seen.insert(op);
                    EXPECT_TRUE(Is_K_Equivalent(Image(st.k, g, op), gk.Star_Arms[j], lat));
                }
                EXPECT_EQ(count, gk.Num_Little_Ops);
                const int gen = gk.Little_Ops[Max_Little_Entries - 1 - j];
                EXPECT_EQ(gen, j == 0 ? 1 : gk.Coset_Table[j][0]);
            }
            EXPECT_EQ(static_cast<int>(seen.size()), point_order);
            EXPECT_EQ(static_cast<int>(std::set<int>(seen.begin(), seen.end()).size()), point_order);
            // The extension: the coset carrying k onto -k, present exactly when -k is another arm.
            bool minus_arm = false;
            for (int j = 1; j < gk.Num_Arms; ++j) minus_arm |= Is_K_Equivalent(gk.Star_Arms[j], Minus(st.k), lat);
            for (int i = gk.Num_Little_Ops; i < 2 * gk.Num_Little_Ops; ++i) {
                const int op = gk.Little_Ops[i];
                if (!minus_arm) {
                    EXPECT_EQ(op, 0);
                    continue;
                }
                ASSERT_GE(op, 1);
                EXPECT_TRUE(Is_K_Equivalent(Image(st.k, g, op), Minus(st.k), lat));
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 14000);
}

struct Known_Star {
    const char* hall;
    Vec3_SP k;
    int arms;
    int little;
};

TEST(PropagationVectors, KnownStars)
{
    const Known_Star cases[] = {
        {"-P 4 2 3", {0.5f, 0, 0}, 3, 16},        // Pm-3m X
        {"-P 4 2 3", {0.5f, 0.5f, 0}, 3, 16},     // Pm-3m M
        {"-P 4 2 3", {0.5f, 0.5f, 0.5f}, 1, 48},  // Pm-3m R
        {"-F 4 2 3", {0.5f, 0.5f, 0.5f}, 4, 12},  // Fm-3m L
        {"-F 4 2 3", {1, 0, 0}, 3, 16},           // Fm-3m X
        {"-I 4 2 3", {1, 0, 0}, 1, 48},           // Im-3m H
        {"-I 4 2 3", {0.5f, 0.5f, 0.5f}, 2, 24},  // Im-3m P: -k is the second arm
        {"-R 3 2\"", {0, 0, 1.5f}, 1, 12},        // R-3m T on hexagonal axes
        {"P 1", {0.3f, 0.1f, 0.2f}, 1, 1},
        {"-P 1", {0.3f, 0, 0}, 2, 1},
    };
    for (const auto& c : cases) {
        const Space_Group_Type g = Group(c.hall);
        Propagation_Vector_Group_Type gk;
        Set_Group_Of_K(c.k, g, gk);
        EXPECT_EQ(gk.Num_Arms, c.arms) << c.hall;
        EXPECT_EQ(gk.Num_Little_Ops, c.little) << c.hall;
    }
}

// A lattice with non-conventional centring (letter Z): vectors are compared through its centring
// vectors, so k' = k is still the same vector.
TEST(PropagationVectors, NonConventionalCentring)
{
    Space_Group_Type g;
    const std::vector<std::string> gen = {"x+1/3,y+2/3,z", "-y,x-y,z"};
    symmetry::Set_SpaceGroup(" ", g, std::span<const std::string>(gen), 2, "GEN");
    ASSERT_EQ(g.Lattice_Letter, "Z");
    Propagation_Vector_Group_Type gk;
    Set_Group_Of_K({0, 0, 0}, g, gk);
    EXPECT_EQ(gk.Num_Arms, 1);
    EXPECT_EQ(gk.Num_Little_Ops, 3);
    EXPECT_TRUE(gk.K_Equiv_Minus_K);
    // (1, 1, 0) is a reciprocal-lattice vector of this cell ((1, 1, 0).(1/3, 2/3, 0) = 1), (1, 0, 0) is not.
    Set_Group_Of_K({0.5f, 0.5f, 0}, g, gk);
    EXPECT_TRUE(gk.K_Equiv_Minus_K);
    Set_Group_Of_K({0.5f, 0, 0}, g, gk);
    EXPECT_FALSE(gk.K_Equiv_Minus_K);
    EXPECT_EQ(gk.Num_Arms * gk.Num_Little_Ops, 3);
}

TEST(PropagationVectors, GammaKeepsEveryOperator)
{
    const Space_Group_Type g = Group("-P 4 2 3");
    Propagation_Vector_Group_Type gk;
    Set_Group_Of_K({0, 0, 0}, g, gk);
    EXPECT_EQ(gk.Num_Little_Ops, 48);
    EXPECT_EQ(gk.Num_Arms, 1);
    EXPECT_TRUE(gk.K_Equiv_Minus_K);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(gk.Little_Ops[i], i + 1);

    // 96 numerals: 48 on the first line, the unbuilt extension's zeros on the next.
    bremtok_test::Console_Capture cap;
    Write_Group_Of_K(gk);
    std::string first = " => Numerals of the extended little group operators:  {";
    for (int i = 1; i <= 48; ++i) first += io::Format("(i3)", {i}) + ",";
    std::string second;
    for (int i = 1; i <= 47; ++i) second += "  0,";
    second += "  0 }";
    EXPECT_NE(cap.text().find("\n" + first + "\n" + second + "\n"), std::string::npos);
}

TEST(PropagationVectors, CentricTriclinicWithExtensionAndListing)
{
    const Space_Group_Type g = Group("-P 1");
    Propagation_Vector_Group_Type gk;
    Set_Group_Of_K({0.3f, 0, 0}, g, gk);
    EXPECT_FALSE(gk.K_Equiv_Minus_K);
    EXPECT_EQ(gk.Num_Arms, 2);
    EXPECT_EQ(gk.Num_Little_Ops, 1);
    EXPECT_EQ(gk.Coset_Table[1][0], 2);
    EXPECT_EQ(gk.Little_Ops[190], 2);
    EXPECT_EQ(gk.Little_Ops[1], 0);
    EXPECT_FLOAT_EQ(gk.Star_Arms[1][0], -0.3f);
    EXPECT_FALSE(Is_Equivalent_In_Group_Of_K({-0.3f, 0, 0}, {0.3f, 0, 0}, gk, true));

    Propagation_Vector_Group_Type ext;
    Set_Group_Of_K({0.3f, 0, 0}, g, ext, false);  // only presence counts
    EXPECT_EQ(ext.Little_Ops[1], 2);
    EXPECT_EQ(ext.Little_Ops[2], 0);

    bremtok_test::Console_Capture cap;
    Write_Group_Of_K(ext);
    const std::string expected =
        "\n"
        "      PROPAGATION VECTOR GROUP INFORMATION\n"
        "      ====================================\n"
        "\n"
        " => The input propagation vector is: K=(  0.3000  0.0000  0.0000 )\n"
        " => K .. IS NOT .. equivalent to -K \n"
        " => The operators following the k-vectors constitute the co-set decomposition G[Gk]\n"
        "    The list of equivalent k-vectors are also given on the right of operators.     \n"
        " => Numerals of the extended little group operators:  {  1,  2 }\n"
        " => The star of K is formed by the following   2 vectors:\n"
        "\n"
        "\n"
        "           k_1  = (  0.3000  0.0000  0.0000 )    Op: (  1) x,y,z\n"
        "\n"
        "  Eqv. -K: k_2  = ( -0.3000  0.0000  0.0000 )    Op: (  2) -x,-y,-z\n"
        "\n"
        " => G_k has the following symmetry operators: \n"
        "\n"
        "      1 SYMM(  1) = x,y,z\n";
    EXPECT_EQ(cap.text(), expected);
}

TEST(PropagationVectors, ListingOfAnAcentricGroupEndsWithTheNote)
{
    const Space_Group_Type g = Group("P 2y");
    Propagation_Vector_Group_Type gk;
    Set_Group_Of_K({0.3f, 0, 0.1f}, g, gk);
    ASSERT_EQ(gk.Num_Arms, 2);
    bremtok_test::Console_Capture cap;
    Write_Group_Of_K(gk, 6);
    const std::string out = cap.text();
    EXPECT_NE(out.find(" => Numerals of the extended little group operators:  {  1,  0 }\n"), std::string::npos);
    EXPECT_NE(out.find("  Eqv. -K: k_2  = ( -0.3000  0.0000 -0.1000 )    Op: (  2) -x,y,-z\n"), std::string::npos);
    const std::string note =
        "\n => The original space group is non-centrosymmetric and K is not equivalent to -K\n"
        "    If the vector k=-K does not appear within the arm of the K-vector, the propagation\n"
        "    vector k=-K should be included in applications where final vector components have \n"
        "    to be real values.   \n\n";
    ASSERT_GE(out.size(), note.size());
    EXPECT_EQ(out.substr(out.size() - note.size()), note);

    bremtok_test::Console_Capture cap2;
    Propagation_Vector_Group_Type half;
    Set_Group_Of_K({0.5f, 0, 0}, Group("P 1"), half);
    Write_Group_Of_K(half);
    const std::string out2 = cap2.text();
    EXPECT_NE(out2.find(" => K .. IS .. equivalent to -K \n"), std::string::npos);
    EXPECT_EQ(out2.find("non-centrosymmetric"), std::string::npos);
}

TEST(PropagationVectors, CosetRowsListTheImagesOfK)
{
    const Space_Group_Type g = Group("-P 4 2 3");
    Propagation_Vector_Group_Type gk;
    Set_Group_Of_K({0.5f, 0, 0}, g, gk);
    bremtok_test::Console_Capture cap;
    Write_Group_Of_K(gk);
    const std::string out = cap.text();
    std::size_t width = 0;
    for (const auto& s : g.Op_Symbols) width = std::max(width, s.len_trim());
    const int op = gk.Coset_Table[1][1];
    ASSERT_GT(op, 0);
    const Vec3_SP kr = Image({0.5f, 0, 0}, g, op);
    const std::string line = "                                                 Op: (" + io::Format("(i3)", {op}) + ") " +
                             text::Pad(g.Op_Symbols[op - 1].trimmed(), width) + "  -> ( " +
                             io::Format("(3f8.4)", {kr[0], kr[1], kr[2]}) + " )\n";
    EXPECT_NE(out.find(line), std::string::npos) << out;
}

// The space group of G_k holds every operator of G_k with its centring; the mirror of P2/m
// for k in the mirror plane is kept.
TEST(PropagationVectors, GroupOfKAsSpaceGroup)
{
    struct Case {
        const char* hall;
        Vec3_SP k;
        int order;
        int extended_order;
    };
    const Case cases[] = {
        {"-P 2y", {0.3f, 0, 0.2f}, 2, 4},          // G_k = Pm, with the extension P2/m
        {"-P 4 2 3", {0.5f, 0, 0}, 16, 16},         // k = -k: no extension
        {"-F 4 2 3", {0.5f, 0.5f, 0.5f}, 48, 48},   // 12 point operators x 4 centring
        {"P 4", {0.1f, 0.2f, 0.3f}, 1, 1},          // -k is no arm: nothing appended
        {"-I 4 2 3", {0.5f, 0.5f, 0.5f}, 48, 96},
    };
    for (const auto& c : cases) {
        const Space_Group_Type g = Group(c.hall);
        Propagation_Vector_Group_Type gk;
        Set_Group_Of_K(c.k, g, gk, true);
        Space_Group_Type sk, ext;
        symmetry::Clear_Symmetry_Error();
        Group_Of_K_To_SpaceGroup(gk, sk);
        ASSERT_FALSE(symmetry::Symmetry_Error) << symmetry::Symmetry_Error_Message.trimmed();
        EXPECT_EQ(sk.Multiplicity, c.order) << c.hall;
        for (const auto& op : sk.Ops)
            EXPECT_TRUE(Is_K_Equivalent(reflections::Transform_Hkl_R(c.k, op.Rot), c.k, g.Lattice_Letter.str()));
        Group_Of_K_To_SpaceGroup(gk, ext, true);
        ASSERT_FALSE(symmetry::Symmetry_Error) << symmetry::Symmetry_Error_Message.trimmed();
        EXPECT_EQ(ext.Multiplicity, c.extended_order) << c.hall;
    }
}

TEST(PropagationVectors, MalformedRecordsAreRefused)
{
    Space_Group_Type g = Group("-P 4 2 3");
    g.Ops.resize(10);
    Clear_Propagation_Vector_Error();
    Propagation_Vector_Group_Type gk;
    Set_Group_Of_K({0.5f, 0, 0}, g, gk);
    EXPECT_TRUE(Propagation_Vector_Error);
    EXPECT_EQ(gk.Num_Little_Ops, 1);
    EXPECT_EQ(gk.Num_Arms, 1);

    Space_Group_Type empty;
    empty.Centring_Kind = 1;
    Clear_Propagation_Vector_Error();
    Set_Group_Of_K({0.5f, 0, 0}, empty, gk);  // Num_Reduced_Ops 0, acentric: identity only
    EXPECT_FALSE(Propagation_Vector_Error);
    EXPECT_EQ(gk.Num_Arms, 1);

    Propagation_Vector_Group_Type bad;
    bad.Group = Group("P 1");
    bad.Num_Little_Ops = 2;
    bad.Little_Ops[0] = 1;
    bad.Little_Ops[1] = 7;
    Clear_Propagation_Vector_Error();
    EXPECT_FALSE(Is_Equivalent_In_Group_Of_K({0.1f, 0, 0}, {0.2f, 0, 0}, bad));
    EXPECT_TRUE(Propagation_Vector_Error);
    bremtok_test::Console_Capture cap;
    bad.Num_Arms = 1;
    Write_Group_Of_K(bad);
    EXPECT_NE(cap.text().find("      2 SYMM(  7) = \n"), std::string::npos);
}

}  // namespace
