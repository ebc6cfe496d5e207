// Similar space group in a new setting: the listed cases, and over the setting pairs of the
// cctbx fixture the group found is a subgroup of the reference group in the new setting, the
// whole group when every operator survives.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "common/fixture_lines.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/similar_spacegroup.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

const math3d::Mat3_SP Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

Space_Group_Type Build(const std::string& s, const char* mode = nullptr)
{
    Space_Group_Type g;
    if (mode)
        Set_SpaceGroup(s, g, std::nullopt, std::nullopt, mode);
    else
        Set_SpaceGroup(s, g);
    EXPECT_FALSE(Symmetry_Error) << s;
    return g;
}

float Rational(const std::string& s)
{
    const auto slash = s.find('/');
    if (slash == std::string::npos) return std::stof(s);
    return static_cast<float>(std::stod(s.substr(0, slash)) / std::stod(s.substr(slash + 1)));
}

using Key = std::array<int, 12>;
Key Of(const Symmetry_Operator_Type& o)
{
    Key k{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) k[3 * i + j] = o.Rot[i][j];
        k[9 + i] = static_cast<int>(((std::lround(24.0f * o.Tr[i]) % 24) + 24) % 24);
    }
    return k;
}

}  // namespace

TEST(SimilarSpacegroup, ListedCases)
{
    const auto p21c = Build("P 1 21/c 1");
    Space_Group_Type s;
    similar_SG(Identity, {0, 0, 0}, p21c, s);
    EXPECT_EQ(s.Spg_Number, 14);
    EXPECT_EQ(s.Multiplicity, 4);
    EXPECT_EQ(s.Setting_Type.trimmed(), "a'=a, b'=b, c'=c  -> Origin: (0,0,0)");

    // The screw gets a translation the monoclinic bounds refuse; with no rotation left the set is
    // triclinic, whose bounds keep the centre, now at (3/8,0,0).
    similar_SG(Identity, {0.125f, 0, 0}, p21c, s);
    EXPECT_EQ(s.Multiplicity, 2);
    EXPECT_EQ(s.Centring_Kind, 0);
    EXPECT_EQ(s.Op_Symbols[1].trimmed(), "-x+3/4,-y,-z");

    // An imposed C lattice adds its centring.
    similar_SG(Identity, {0, 0, 0}, Build("P 1 2 1"), s, std::nullopt, "C");
    EXPECT_EQ(s.Lattice_Letter, "C");
    EXPECT_EQ(s.Multiplicity, 4);
    EXPECT_EQ(s.Spg_Number, 5);

    // A doubled cell of a primitive group is found centred.
    similar_SG({{{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, Build("P 4/m m m"), s);
    EXPECT_EQ(s.Lattice_Letter, "C");
    EXPECT_EQ(s.Multiplicity, 32);
    EXPECT_EQ(s.Laue_Class.trimmed(), "4/mmm");

    similar_SG({{{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, p21c, s);
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), "Inversion Matrix Failed on: similar_SG");
    EXPECT_EQ(s.Multiplicity, 0);
}

TEST(SimilarSpacegroup, SubgroupOfTheReferenceOverSettingPairs)
{
    const auto lines = bremtok_test::Fixture_Lines("set_changes.txt");
    std::size_t cases = 0, whole = 0, named = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i][0] != 'S') continue;
        std::vector<std::string> f;
        {
            std::string rest = lines[i].substr(2);
            std::size_t st = 0;
            for (std::size_t p; (p = rest.find('|', st)) != std::string::npos; st = p + 1) f.push_back(rest.substr(st, p - st));
            f.push_back(rest.substr(st));
        }
        const std::string hall(text::Trimmed(text::Adjust_Left(f[0])));
        const bool it = text::Trimmed(text::Adjust_Left(f[1])) == "IT";
        std::istringstream ms(f[2]), os(f[3]), rs(f[4]);
        math3d::Mat3_SP mat{};
        math3d::Vec3_SP orig{};
        for (auto& row : mat)
            for (float& e : row) {
                std::string w;
                ms >> w;
                e = Rational(w);
            }
        for (float& e : orig) {
            std::string w;
            os >> w;
            e = Rational(w);
        }
        std::string letter;
        int n = 0, m = 0;
        rs >> letter >> n >> m;
        std::set<Key> want;
        for (int k = 0; k < m; ++k) {
            std::istringstream in(lines[++i].substr(2));
            Key key{};
            for (int& v : key) in >> v;
            want.insert(key);
        }
        if (std::fabs(std::fabs(math3d::Determinant_3x3_R(mat)) - 1.0f) > 1e-4f || letter == "Z") continue;
        const auto g = Build(hall, "HAL");
        Space_Group_Type s;
        similar_SG(mat, orig, g, s, it ? std::optional<std::string_view>("IT") : std::nullopt);
        const std::string what = hall + " |" + f[2] + "|" + f[3];
        ASSERT_GT(s.Multiplicity, 0) << what;
        for (int k = 0; k < s.Multiplicity; ++k) EXPECT_TRUE(want.count(Of(s.Ops[static_cast<std::size_t>(k)]))) << what;
        if (s.Multiplicity == m) {
            // A setting of the tables is named; others keep the number 0 of a group outside them.
            if (s.Spg_Number != 0 && g.Spg_Number != 0) {
                EXPECT_EQ(s.Spg_Number, g.Spg_Number) << what;
                ++named;
            }
            ++whole;
        }
        ++cases;
    }
    EXPECT_GT(cases, 500u);
    EXPECT_GT(whole, cases / 2);
    EXPECT_GT(named, cases / 3);
}
