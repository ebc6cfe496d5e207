// Non-conventional setting changes against cctbx (every setting pair of each group, the R <-> H
// cells with determinants 3 and 1/3, larger cells and shifted origins), the texts of the record,
// and the copy back into an ordinary record.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "common/setting_changes.h"
#include "halvane/base/strings.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/setting_change.h"
#include "halvane/symmetry/spacegroup_copy.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

using bremtok_test::Key;

// An operator in exact form: rotation rounded, translation in 24ths reduced to 0..23. Any
// element that is not within 1e-3 of that form marks the key as invalid.
Key Exact(const NonConv_Operator_Type& o, bool& exact)
{
    Key k{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            const float r = o.Rot[i][j];
            // Elements 0 to 8 hold the rotation row by row and 9 to 11 the translation, so
            // operators compare as plain integer keys.
            k[3 * i + j] = static_cast<int>(std::lround(r));
            if (std::fabs(r - static_cast<float>(k[3 * i + j])) > 1e-3f) exact = false;
        }
    for (std::size_t i = 0; i < 3; ++i) {
        const float t = 24.0f * o.Tr[i];
        const long n = std::lround(t);
        if (std::fabs(t - static_cast<float>(n)) > 1e-2f) exact = false;
        // In C++ the remainder of a negative number is negative or zero, so 24 is added and the
        // remainder taken again: -1/4 becomes -6, then 18, and a full translation of 1 becomes 24,
        // then 0.
        k[9 + i] = static_cast<int>(((n % 24) + 24) % 24);
    }
    return k;
}

math3d::Mat3_SP Rows(std::initializer_list<std::initializer_list<float>> rows)
{
    // Value-initialisation leaves zeros where a row is short. The indices run unchecked, so
    // callers must give no more than three rows of three values.
    math3d::Mat3_SP m{};
    std::size_t i = 0;
    for (const auto& r : rows) {
        std::size_t j = 0;
        for (float v : r) m[i][j++] = v;
        ++i;
    }
    return m;
}

const math3d::Mat3_SP Identity = Rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});

}  // namespace

TEST(SettingChange, SettingPairsAndCellsAgainstCctbx)
{
    std::size_t cases = 0, det3 = 0, det_third = 0;
    for (const auto& c : bremtok_test::Setting_Changes()) {
        const math3d::Mat3_SP& mat = c.matrix;
        const std::string& hall = c.hall;
        const Space_Group_Type g = bremtok_test::Group_From_Hall(hall);
        ASSERT_FALSE(Symmetry_Error) << hall << ": " << Symmetry_Error_Message.trimmed();
        NonConv_Space_Group_Type s;
        // The convention is passed on just for "IT" rows; the others call with no value and so
        // exercise the default reading of the matrix.
        Setting_Change_NonConv(mat, c.origin, g, s, c.convention == "IT" ? std::optional<std::string_view>("IT") : std::nullopt);
        const std::string what = c.What();
        EXPECT_FALSE(Symmetry_Error) << what << ": " << Symmetry_Error_Message.trimmed();
        EXPECT_EQ(s.Lattice_Letter.str(), c.lattice) << what;
        EXPECT_EQ(s.Num_Centring, c.num_centring) << what;
        EXPECT_EQ(s.Multiplicity, c.multiplicity) << what;
        ASSERT_EQ(s.Ops.size(), static_cast<std::size_t>(s.Multiplicity)) << what;
        ASSERT_EQ(s.Op_Symbols.size(), s.Ops.size()) << what;
        std::set<Key> got;
        bool exact = true;
        // A set makes the comparison independent of operator order, but it also merges duplicates,
        // which the later size check catches. Exact() never sets the flag back to true, so one bad
        // operator fails the case.
        for (const auto& o : s.Ops) got.insert(Exact(o, exact));
        EXPECT_TRUE(exact) << what;
        EXPECT_EQ(got, c.ops) << what;
        EXPECT_EQ(got.size(), s.Ops.size()) << what << ": repeated operators";
        // Current_Lattice is shared state outside s, so it has to be read before the next call.
        EXPECT_EQ(Current_Lattice.Num_Lattice_Points, c.num_centring) << what;
        const float d = math3d::Determinant_3x3_R(mat);
        det3 += std::fabs(d - 3.0f) < 1e-4f ? 1 : 0;
        det_third += std::fabs(d - 1.0f / 3.0f) < 1e-4f ? 1 : 0;
        ++cases;
    }
    EXPECT_GT(cases, 700u);
    EXPECT_GE(det3, 7u);
    EXPECT_GE(det_third, 7u);
}

TEST(SettingChange, TextsOfTheRecord)
{
    // Filling the buffer with '#' shows that the whole text is rewritten: any character left over
    // would survive trimming and break the comparison.
    std::string t(60, '#');
    Build_Basis_Text(Rows({{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}}), {0, 0, 0.5f}, t);
    EXPECT_EQ(text::Trimmed(t), "a'=a+b, b'=-a+b, c'=c  -> Origin: (0,0,1/2)");
    // With "it" the matrix is read by columns: (1,1,0) and (-1,1,0) are the first two columns here
    // and were the first two rows above, hence the same text. The lower-case spelling is accepted
    // too.
    Build_Basis_Text(Rows({{1, -1, 0}, {1, 1, 0}, {0, 0, 1}}), {0, 0, 0.5f}, t, "it");
    EXPECT_EQ(text::Trimmed(t), "a'=a+b, b'=-a+b, c'=c  -> Origin: (0,0,1/2)");

    const auto g = bremtok_test::Group_From_Hall("-P 2ybc");
    NonConv_Space_Group_Type s;
    Setting_Change_NonConv(Identity, {0, 0, 0}, g, s);
    EXPECT_EQ(s.HM_Symbol, "P121/c1");
    EXPECT_EQ(s.Hall_Symbol, "From:-P 2ybc");
    EXPECT_EQ(s.Setting_Type.trimmed(), "a'=a, b'=b, c'=c  -> Origin: (0,0,0) det:   1.00");
    EXPECT_EQ(s.Multiplicity, g.Multiplicity);
    EXPECT_EQ(s.Centring_Kind, 2);
    EXPECT_EQ(s.Lattice_Symbol, "mP");
    for (std::size_t k = 0; k < s.Ops.size(); ++k) EXPECT_EQ(s.Op_Symbols[k], g.Op_Symbols[k]);
    EXPECT_TRUE(s.Setting_Choice.blank());

    // The centre moves off the new origin and back onto it.
    Setting_Change_NonConv(Identity, {0.25f, 0.25f, 0.25f}, g, s);
    // A centre at 0 lies at -1/4 seen from the new origin. The inversion's translation is then
    // -1/2, equal to 1/2 modulo the lattice, and half of that puts the centre at 1/4. Kind 0 goes
    // with a centre off the origin, kind 2 with one on it.
    EXPECT_EQ(s.Centring_Kind, 0);
    EXPECT_EQ(s.Centre_Coord, (math3d::Vec3_SP{0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(s.Centre_Text.trimmed(), "Centric, -1 at (1/4,1/4,1/4)");
    EXPECT_EQ(s.HM_Symbol, "P121/c1");
    const auto p4n = bremtok_test::Group_From_Hall("P 4ab 2ab -1ab");  // origin choice 1: -1 off the origin
    ASSERT_FALSE(Symmetry_Error);
    ASSERT_EQ(p4n.Centring_Kind, 0);
    Setting_Change_NonConv(Identity, p4n.Centre_Coord, p4n, s);
    EXPECT_EQ(s.Centring_Kind, 2);
    EXPECT_EQ(s.Centre_Coord, (math3d::Vec3_SP{0, 0, 0}));
    EXPECT_EQ(s.Centre_Text.trimmed(), "Centric, -1 at (0,0,0)");
    EXPECT_EQ(s.HM_Symbol, strings::Remove_Blanks(p4n.HM_Symbol.str()));  // same cell: the symbol stays

    // A doubled cell of a primitive group is C-centred.
    const auto p2 = bremtok_test::Group_From_Hall("P 2y");
    // The determinant is 1*1 - 1*(-1) = 2, so the new cell has twice the volume, holds two lattice
    // points and doubles the multiplicity.
    Setting_Change_NonConv(Rows({{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}}), {0, 0, 0}, p2, s);
    EXPECT_EQ(s.Lattice_Letter, "C");
    EXPECT_EQ(s.Multiplicity, 2 * p2.Multiplicity);
    EXPECT_EQ(s.Setting_Type.trimmed(), "a'=a+b, b'=-a+b, c'=c  -> Origin: (0,0,0) det:   2.00");
    EXPECT_EQ(s.Bravais_Text, Bravais_Texts[3]);
    EXPECT_EQ(s.Centre_Text, "Acentric");
    EXPECT_FALSE(s.Generalized_Hall.blank());
}

TEST(SettingChange, SingularMatrix)
{
    const auto g = bremtok_test::Group_From_Hall("-P 2ybc");
    NonConv_Space_Group_Type s;
    // A stale value, so that the zero checked below shows that the failed call cleared the record.
    s.Multiplicity = 9;
    Setting_Change_NonConv(Rows({{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}), {0, 0, 0}, g, s);
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), "Inversion Matrix Failed on: Setting_Change_NonConv");
    EXPECT_EQ(s.Multiplicity, 0);
    EXPECT_EQ(s.Num_Centring, 1);
    EXPECT_TRUE(s.Ops.empty());
}

TEST(SpacegroupCopy, IntegralAndNonIntegralRotations)
{
    NonConv_Space_Group_Type s;
    // The fourfold axis maps a+b to -a+b, which is again an edge of the new cell, so the rotations
    // stay integral.
    Setting_Change_NonConv(Rows({{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}}), {0, 0, 0}, bremtok_test::Group_From_Hall("P 4"), s);
    Space_Group_Type c;
    Copy_SpgN_To_Spg(s, c);
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(c.Multiplicity, s.Multiplicity);
    EXPECT_EQ(c.Lattice_Letter, "C");
    ASSERT_EQ(c.Ops.size(), s.Ops.size());
    for (std::size_t k = 0; k < c.Ops.size(); ++k)
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(static_cast<float>(c.Ops[k].Rot[i][j]), s.Ops[k].Rot[i][j]);
    EXPECT_FALSE(c.Hexagonal_Ops);
    EXPECT_EQ(c.Asym_Unit[0][1], 0.0f);

    // A doubled axis of a tetragonal group gives halves in its rotations.
    Setting_Change_NonConv(Rows({{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}), {0, 0, 0}, bremtok_test::Group_From_Hall("P 4"), s);
    Copy_SpgN_To_Spg(s, c);
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.str().substr(0, 37), "No copy was possible for SpgN to Spg ");
    EXPECT_EQ(c.Multiplicity, 0);
    EXPECT_TRUE(c.Ops.empty());

    NonConv_Space_Group_Type h;
    h.Multiplicity = 1;
    // Rounding is to the nearest integer with halves away from zero: 0.9999 gives 1, 0.0001 gives
    // 0 and -1.5 gives -2. The record has no operator symbols, and the copy makes none up.
    h.Ops = {NonConv_Operator_Type{{{{0.9999f, 0.0001f, 0}, {0, -1.5f, 0}, {0, 0, 1}}}, {0.5f, 0, 0}}};
    Copy_SpgN_To_Spg(h, c);
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(c.Ops[0].Rot, (math3d::Mat3_I{{{1, 0, 0}, {0, -2, 0}, {0, 0, 1}}}));
    EXPECT_TRUE(c.Op_Symbols.empty());
    NonConv_Space_Group_Type e;
    e.Spg_Number = 5;
    Copy_SpgN_To_Spg(e, c);
    EXPECT_EQ(c.Spg_Number, 5);
    EXPECT_TRUE(c.Ops.empty());
}
