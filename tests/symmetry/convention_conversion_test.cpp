// Setting-convention conversion of every group against cctbx's change of basis, the way back,
// the composition X -> Y, origin choice 1, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "halvane/symmetry/convention_conversion.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

using Key = std::array<int, 12>;

// Converts space groups between setting conventions and compares the operators as twelve-integer
// keys, so that float noise and operator order do not matter. The fixture drives one long test: a
// start group is converted to each listed convention, checked, taken back and kept for the
// composition and origin checks that follow. The second test covers the transformation texts, the
// refusals with the state they leave, and the inversion of a setting. Success or failure is read
// from the global Symmetry_Error after a conversion.
Key Of(const Symmetry_Operator_Type& op)
{
    Key k{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) k[3 * i + j] = op.Rot[i][j];
        // Translations are counted in 48ths, so 1/4 becomes 12 and 1/3 becomes 16. The check below
        // rejects a value that is not close to a whole number of them.
        const float t = 48.0f * op.Tr[i];
        EXPECT_NEAR(t, std::round(t), 1e-3f);
        EXPECT_GE(op.Tr[i], 0.0f);
        EXPECT_LT(op.Tr[i], 1.0f);
        // A value just under 1 can round to 48, and the remainder turns it into 0, the same
        // translation. Adding 48 keeps the key in 0 to 47 for a negative value too.
        k[9 + i] = static_cast<int>(((std::lround(t) % 48) + 48) % 48);
    }
    return k;
}

std::set<Key> Keys(const Space_Group_Type& g)
{
    std::set<Key> s;
    // Only the first Multiplicity operators are taken. Operators with equal keys merge, so the set
    // can be smaller than the multiplicity.
    for (int k = 0; k < g.Multiplicity; ++k) s.insert(Of(g.Ops[static_cast<std::size_t>(k)]));
    return s;
}

using bremtok_test::Group_From_Hall;

struct Convert_Result {
    Space_Group_Type g;
    // The conversion writes its two texts into these strings, which start as 35 blanks. They are
    // still blank after a conversion from IT to IT.
    std::string trans = std::string(35, ' '), inv = std::string(35, ' ');
};

// The group is taken by value, so the caller's copy stays as it was and can be compared with the
// result. After a refusal the returned group shows what the call left behind.
Convert_Result Convert(Space_Group_Type g, const char* from, const char* to)
{
    Convert_Result r;
    Convert_Setting_Convention(from, to, g, r.trans, r.inv);
    r.g = std::move(g);
    return r;
}

std::string Trim(const std::string& s) { return std::string(text::Trimmed(s)); }

}  // namespace

TEST(ConventionConversion, EveryGroupAgainstCctbxAndBack)
{
    const auto lines = bremtok_test::Fixture_Lines("set_conventions.txt");
    std::size_t groups = 0;
    // The loop header has no increment: the body moves i past the C line, then past each X line
    // and its O lines. The inner loop ends at a line that does not begin with X, which must then
    // be the next C line.
    for (std::size_t i = 0; i < lines.size();) {
        ASSERT_EQ(lines[i][0], 'C') << lines[i];
        std::istringstream head(lines[i].substr(2));
        int n = 0;
        head >> n;
        const auto bar1 = lines[i].find('|'), bar2 = lines[i].rfind('|');
        // The offsets drop the bar and one blank on either side. In "C 4 \| P 2yb \| -" the bars
        // are at 4 and 12, so five characters from position 6 give "P 2yb".
        const std::string start = Trim(lines[i].substr(bar1 + 2, bar2 - bar1 - 3));
        const std::string one = Trim(lines[i].substr(bar2 + 2));
        ++i;
        const Space_Group_Type g = Group_From_Hall(start);
        // The group built from the symbol must carry the number of the header, or the operators
        // below would be compared with those of another group.
        ASSERT_EQ(g.Spg_Number, n);
        std::map<std::string, Space_Group_Type> converted;
        while (i < lines.size() && lines[i][0] == 'X') {
            std::istringstream x(lines[i].substr(2));
            std::string code;
            int count = 0;
            x >> code >> count;
            ++i;
            std::set<Key> want;
            // Both counters advance together, so after the loop i stands on the line after the
            // last operator. The bound is checked before the line is indexed.
            for (int k = 0; k < count; ++k, ++i) {
                ASSERT_TRUE(i < lines.size() && lines[i][0] == 'O') << "set_conventions.txt: " << count << " operators of "
                                                                      << n << " " << code << " stated";
                want.insert(bremtok_test::Read_Key(lines[i].substr(2)));
            }
            const std::string what = std::to_string(n) + " " + code;
            auto r = Convert(g, "IT", code.c_str());
            ASSERT_FALSE(Symmetry_Error) << what << Symmetry_Error_Message.trimmed();
            EXPECT_EQ(r.g.Multiplicity, g.Multiplicity);
            EXPECT_EQ(r.g.Setting_Type.trimmed(), "Changed from IT to " + code);
            const auto got = Keys(r.g);
            // A cell of another volume gains or loses lattice translations: the converted operators
            // are among cctbx's, and all of them when the cell does not grow.
            for (const auto& k : got) EXPECT_TRUE(want.count(k)) << what;
            // All converted operators are already known to be among the wanted ones, so equal size
            // means equal sets. With fewer, the subset check above is all that can be asked.
            if (got.size() >= want.size()) { EXPECT_EQ(got, want) << what; }
            // The texts of the reduced operators follow the operators.
            for (int k = 0; k < r.g.Num_Reduced_Ops; ++k) {
                Symmetry_Operator_Type back;
                Read_Xyz_Operator(r.g.Op_Symbols[static_cast<std::size_t>(k)].str(), 1, back.Rot, &back.Tr);
                EXPECT_EQ(Of(back), Of(r.g.Ops[static_cast<std::size_t>(k)])) << what;
            }
            // Back to IT: the operators of the start, one by one, when the cell keeps its volume;
            // in a cell of another volume translations that differ by one of its basis vectors
            // have become one, and only the rotations come back.
            auto b = Convert(r.g, code.c_str(), "IT");
            ASSERT_FALSE(Symmetry_Error) << what;
            math3d::Mat3_I tm{};
            // The matrix is read from the returned text, and a determinant of 1 or -1 means that
            // the cell keeps its volume.
            Read_Xyz_Operator(r.trans, 1, tm);
            const bool same_volume = std::abs(math3d::Determinant_3x3_I(tm)) == 1;
            // Operators are compared index by index, so this also requires both conversions to
            // keep their order.
            for (int k = 0; k < g.Multiplicity; ++k) {
                if (same_volume)
                    EXPECT_EQ(Of(b.g.Ops[static_cast<std::size_t>(k)]), Of(g.Ops[static_cast<std::size_t>(k)])) << what;
                else
                    EXPECT_EQ(b.g.Ops[static_cast<std::size_t>(k)].Rot, g.Ops[static_cast<std::size_t>(k)].Rot) << what;
            }
            // The way back reports the same text as the way there: between IT and another
            // convention the first text does not depend on the direction.
            EXPECT_EQ(Trim(b.trans), Trim(r.trans)) << what;
            converted[code] = r.g;
        }
        // X -> Y is X -> IT -> Y.
        const auto direct = Convert(converted["ML"], "ML", "ZA");
        ASSERT_FALSE(Symmetry_Error) << n;
        // The two-step route goes through IT explicitly, and its operators must match the direct
        // route in value and order.
        const auto via = Convert(Convert(converted["ML"], "ML", "IT").g, "IT", "ZA");
        for (int k = 0; k < g.Multiplicity; ++k)
            EXPECT_EQ(Of(direct.g.Ops[static_cast<std::size_t>(k)]), Of(via.g.Ops[static_cast<std::size_t>(k)])) << n;
        // Origin choice 1 is moved to the table's origin first.
        if (one != "-") {
            const auto o1 = Convert(Group_From_Hall(one), "IT", "ML");
            ASSERT_FALSE(Symmetry_Error) << n << " " << Symmetry_Error_Message.trimmed();
            // Sets are compared here because the two start groups come from different symbols and
            // may list their operators in another order.
            EXPECT_EQ(Keys(o1.g), Keys(converted["ML"])) << n;
        }
        EXPECT_EQ(converted.size(), 4u) << "set_conventions.txt: conventions of " << n;
        ++groups;
    }
    EXPECT_EQ(groups, 230u);
}

TEST(ConventionConversion, TextsAndRefusals)
{
    const auto g = Group_From_Hall("P 2yb");  // P 1 21 1
    // Converting to the same convention succeeds without any transformation text, but the setting
    // description is still rewritten.
    auto r = Convert(g, "IT", "IT");
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(r.g.Setting_Type.trimmed(), "Changed from IT to IT");
    EXPECT_TRUE(text::Is_Blank(r.trans) && text::Is_Blank(r.inv));
    // Codes are accepted in lower case and reported in upper case. The texts are inverse to each
    // other: z,x,y puts the old x second, and y,z,x fetches it from there.
    r = Convert(g, "it", "ml");
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(Trim(r.trans), "z,x,y");
    EXPECT_EQ(Trim(r.inv), "y,z,x");
    EXPECT_EQ(r.g.Setting_Type.trimmed(), "Changed from IT to ML");
    // The text with an origin shift and its inverse undo each other.
    const auto p21m = Group_From_Hall("-P 2yb");
    r = Convert(p21m, "IT", "KO");
    EXPECT_EQ(Trim(r.trans), "-z,x,-y+1/4");
    Symmetry_Operator_Type a, b;
    Read_Xyz_Operator(r.trans, 1, a.Rot, &a.Tr);
    Read_Xyz_Operator(r.inv, 1, b.Rot, &b.Tr);
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            int s = 0;
            for (std::size_t k = 0; k < 3; ++k) s += a.Rot[i][k] * b.Rot[k][j];
            EXPECT_EQ(s, i == j ? 1 : 0);
        }
        float t = a.Tr[i];
        // The second shift is carried through the first matrix before adding, without reduction to
        // the cell. Here the inverse shift is (0, 1/4, 0), the matrix turns it into (0, 0, -1/4),
        // and adding (0, 0, 1/4) gives zero.
        for (std::size_t k = 0; k < 3; ++k) t += static_cast<float>(a.Rot[i][k]) * b.Tr[k];
        EXPECT_NEAR(t, 0.0f, 1e-6f);
    }
    // A transformation that changes the cell volume has a fractional inverse.
    r = Convert(Group_From_Hall("C 2y"), "IT", "BC");
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_NE(Trim(r.inv).find('/'), std::string::npos) << r.inv;

    struct Bad {
        int number;
        const char *from, *to, *msg;
        // Tells whether a refused call has already rewritten the setting description. Only the
        // unknown target does so, so an unchanged description is no general sign of failure.
        bool setting_changed;
    };
    const Bad bad[] = {
        {0, "IT", "ML", " Space Group Not Defined...", false},
        {231, "IT", "ML", " Space Group Not Defined...", false},
        {4, " ", "ML", " Blank Option", false},
        {4, "IT", "  ", " Blank Option", false},
        {4, "IT", "QQ", " Unknown setting convention: QQ", true},
    };
    for (const auto& c : bad) {
        auto h = g;
        // The operators stay those of a valid group and only the number is replaced. The values 0
        // and 231 lie just outside the range 1 to 230.
        h.Spg_Number = c.number;
        const auto before = h.Ops;
        const auto setting = h.Setting_Type;
        r = Convert(h, c.from, c.to);
        EXPECT_TRUE(Symmetry_Error);
        EXPECT_EQ(Symmetry_Error_Message.trimmed(), c.msg);
        EXPECT_EQ(r.g.Setting_Type == setting, !c.setting_changed);
        // Whatever the reason for the refusal, the translations must be as they were before the
        // call.
        for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(r.g.Ops[k].Tr, before[k].Tr);
    }
    // A non-standard setting of the number is refused, not converted wrongly.
    const auto nonstd = Group_From_Hall("P 2c");  // P 1 1 21 of group 4
    r = Convert(nonstd, "IT", "ML");
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(),
              " Convert_Setting_Convention: the group is not in the standard setting of its number");
    // The rotations must come through the refusal unchanged as well.
    for (std::size_t k = 0; k < nonstd.Ops.size(); ++k) EXPECT_EQ(r.g.Ops[k].Rot, nonstd.Ops[k].Rot);
    // Rhombohedral axes are not the hexagonal cell the table starts from.
    r = Convert(Group_From_Hall("P 3*"), "IT", "ML");
    EXPECT_TRUE(Symmetry_Error);

    math3d::Mat3_I mi{};
    math3d::Vec3_SP oi{};
    // The inverse origin is minus the inverse matrix applied to the origin: (0, 0, 1/4) goes to
    // (0, 1/4, 0), and the sign gives (0, -1/4, 0).
    Invert_Setting({{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}, {0, 0, 0.25f}, mi, oi);
    EXPECT_FALSE(Symmetry_Error);
    EXPECT_EQ(mi, (math3d::Mat3_I{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}));
    EXPECT_EQ(oi, (math3d::Vec3_SP{0, -0.25f, 0}));
    // Two equal rows make the determinant 0. The call reports this and leaves a zero matrix in
    // place of the earlier result.
    Invert_Setting({{{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, mi, oi);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), "Inversion Matrix Failed");
    EXPECT_EQ(mi, math3d::Mat3_I{});
    // The determinant is 2, so the inverse has entries of 1/2, which an integer matrix cannot
    // hold.
    Invert_Setting({{{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, mi, oi);
    EXPECT_TRUE(Symmetry_Error);
}
