// The reciprocal asymmetric unit as text: exact lines by group number, unique axis and Laue
// class, and the failure on an unknown class.
#include "halvane/crystal/reciprocal_asu_text.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "halvane/crystal/reciprocal_asu.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace {

namespace hr = halvane::reflections;
using halvane::symmetry::Space_Group_Type;

const std::string First = " => Reciprocal Asymmetric Unit \n";

// The two lines written for a record, as the console receives them.
std::string Written(const Space_Group_Type& g)
{
    bremtok_test::Console_Capture console;
    hr::Write_Hkl_Asu_Text(g);
    return console.text();
}

std::string Second(const std::string& laue, const std::string& region)
{
    std::string s = "    [" + laue + "]  " + region;
    return s + std::string(123 - s.size(), ' ') + "\n";
}

Space_Group_Type Record(int number, const char* laue, const char* setting = "")
{
    Space_Group_Type g;
    g.Spg_Number = number;
    g.Laue_Class = laue;
    g.Setting_Choice = setting;
    return g;
}

TEST(Hkl_Asu_Text, EveryClassByNumber)
{
    struct Case {
        int number;
        const char* region;
    };
    const Case cases[] = {
        {1, "hkl: l >=0    hk0: h >=0    0k0: k >=0"},
        {2, "hkl: l >=0    hk0: h >=0    0k0: k >=0"},
        {16, "hkl: h >=0, k >=0, l >=0"},
        {74, "hkl: h >=0, k >=0, l >=0"},
        {75, "hkl: h >=0, l >=0 with k >=0 if h =0 and k >0 if h >0"},
        {88, "hkl: h >=0, l >=0 with k >=0 if h =0 and k >0 if h >0"},
        {89, "hkl: h >=0, k >=0, l >=0 and h >=k"},
        {142, "hkl: h >=0, k >=0, l >=0 and h >=k"},
        {143, "hkl: h+k>0, l>0    hk0: h>0, k>=0"},
        {148, "hkl: h+k>0, l>0    hk0: h>0, k>=0"},
        {168, "hkl: h > 0, k > 0, l >=0   and  0kl: k >=0, l >=0"},
        {176, "hkl: h > 0, k > 0, l >=0   and  0kl: k >=0, l >=0"},
        {177, "hkl: h >=0, k >=0, l >=0 with h >=k"},
        {194, "hkl: h >=0, k >=0, l >=0 with h >=k"},
        {195, "hkl: h > l, k > l, l >=0  and   hkk: k >=0, h >=k"},
        {206, "hkl: h > l, k > l, l >=0  and   hkk: k >=0, h >=k"},
        {207, "hkl: h >=0, k >=0, l >=0 with h >=k  and k >=l"},
        {230, "hkl: h >=0, k >=0, l >=0 with h >=k  and k >=l"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(Record(c.number, "mmm")), First + Second("mmm  ", c.region)) << c.number;

    const char* t31m = "hkl: h >=0, h >=k >0   and  h0l: h >=0, l >=0";
    const char* t3m = "hkl: h >=0  h >=k  and   hhl: h >=0, l >=0";
    for (int n = 149; n <= 167; ++n) {
        const bool first_kind = n == 149 || n == 151 || n == 153 || n == 157 || n == 159 || n == 162 || n == 163;
        EXPECT_EQ(Written(Record(n, "-3m")), First + Second("-3m  ", first_kind ? t31m : t3m)) << n;
    }
}

TEST(Hkl_Asu_Text, FaceCentredCubicGroupFromItsSymbol)
{
    Space_Group_Type g;
    halvane::symmetry::Set_SpaceGroup("F m -3 m", g);
    ASSERT_FALSE(halvane::symmetry::Symmetry_Error);
    const std::string out = Written(g);
    EXPECT_EQ(out, First + "    [m-3m ]  hkl: h >=0, k >=0, l >=0 with h >=k  and k >=l" + std::string(64, ' ') + "\n");
    EXPECT_EQ(out.size(), 31u + 1 + 123 + 1);
}

TEST(Hkl_Asu_Text, MonoclinicUniqueAxis)
{
    const std::string b = "hkl: k >=0, l >=0   hk0: h >=0";
    const std::string c = "hkl: k >=0, l >=0   h0l: h >=0";
    const std::string a = "hkl: h >=0, l >=0   0kl: l >=0";
    struct Case {
        const char* setting;
        const std::string& region;
    };
    const Case cases[] = {{"b1", b}, {"c", c}, {"a2", a}, {" b", b}, {" c", c}, {"-c", c},
                          {"-a1", a}, {"", b}, {"x", b}, {"C", b}, {"  a", b}};
    for (const Case& k : cases)
        EXPECT_EQ(Written(Record(14, "2/m", k.setting)), First + Second("2/m  ", k.region)) << '"' << k.setting << '"';
    // Built groups: the builder's Setting_Choice names the axis.
    for (auto [symbol, region] : {std::pair{"P 1 21/c 1", b}, {"P 1 1 21/b", c}, {"P 21/b 1 1", a}}) {
        Space_Group_Type g;
        halvane::symmetry::Set_SpaceGroup(symbol, g);
        ASSERT_FALSE(halvane::symmetry::Symmetry_Error) << symbol;
        EXPECT_EQ(Written(g), First + Second("2/m  ", region)) << symbol << " " << g.Setting_Choice.value;
    }
}

// By number, the text names the region the asymmetric-unit test selects, on every setting
// cctbx tabulates; settings the builder finds no number for fall back on their Laue class.
TEST(Hkl_Asu_Text, SameClassAsTheAsymmetricUnitTest)
{
    using R = hr::Laue_Region;
    const std::map<R, std::string> texts = {
        {R::Triclinic, "hkl: l >=0    hk0: h >=0    0k0: k >=0"},
        {R::Monoclinic_b, "hkl: k >=0, l >=0   hk0: h >=0"},
        {R::Monoclinic_c, "hkl: k >=0, l >=0   h0l: h >=0"},
        {R::Monoclinic_a, "hkl: h >=0, l >=0   0kl: l >=0"},
        {R::Orthorhombic, "hkl: h >=0, k >=0, l >=0"},
        {R::Tetragonal_4m, "hkl: h >=0, l >=0 with k >=0 if h =0 and k >0 if h >0"},
        {R::Tetragonal_4mmm, "hkl: h >=0, k >=0, l >=0 and h >=k"},
        {R::Trigonal_3, "hkl: h+k>0, l>0    hk0: h>0, k>=0"},
        {R::Rhombohedral_3, "hkl: h+k>0, l>0    hk0: h>0, k>=0"},
        {R::Trigonal_31m, "hkl: h >=0, h >=k >0   and  h0l: h >=0, l >=0"},
        {R::Trigonal_3m1, "hkl: h >=0  h >=k  and   hhl: h >=0, l >=0"},
        {R::Rhombohedral_3m, "hkl: h >=0  h >=k  and   hhl: h >=0, l >=0"},
        {R::Hexagonal_6m, "hkl: h > 0, k > 0, l >=0   and  0kl: k >=0, l >=0"},
        {R::Hexagonal_6mmm, "hkl: h >=0, k >=0, l >=0 with h >=k"},
        {R::Cubic_m3, "hkl: h > l, k > l, l >=0  and   hkk: k >=0, h >=k"},
        {R::Cubic_m3m, "hkl: h >=0, k >=0, l >=0 with h >=k  and k >=l"},
    };
    const std::map<std::string, R> by_class = {
        {"-1   ", R::Triclinic},      {"2/m  ", R::Monoclinic_b},   {"mmm  ", R::Orthorhombic},
        {"4/m  ", R::Tetragonal_4m},  {"4/mmm", R::Tetragonal_4mmm}, {"-3   ", R::Trigonal_3},
        {"-3m  ", R::Trigonal_3m1},   {"-31m ", R::Trigonal_31m},   {"6/m  ", R::Hexagonal_6m},
        {"6/mmm", R::Hexagonal_6mmm}, {"m-3  ", R::Cubic_m3},       {"m-3m ", R::Cubic_m3m},
    };
    int settings = 0;
    for (const std::string& line : bremtok_test::Fixture_Lines("conditions_groups.txt", 530)) {
        const std::size_t bar = line.find('|'), next = line.find('|', bar + 1);
        const std::string hall(halvane::text::Trimmed(line.substr(bar + 2, next - bar - 2)));
        const Space_Group_Type g = bremtok_test::Group(hall);
        ASSERT_FALSE(halvane::symmetry::Symmetry_Error) << hall;
        ++settings;
        if (g.Spg_Number < 1 || g.Spg_Number > 230) {
            const auto region = by_class.find(g.Laue_Class.value);
            ASSERT_NE(region, by_class.end()) << hall;
            EXPECT_EQ(Written(g), First + Second(g.Laue_Class.value, texts.at(region->second))) << hall;
            continue;
        }
        const auto region = texts.find(hr::Laue_Region_Of(g));
        ASSERT_NE(region, texts.end()) << hall;
        EXPECT_EQ(Written(g), First + Second(g.Laue_Class.value, region->second)) << hall;
    }
    EXPECT_EQ(settings, 530);
}

TEST(Hkl_Asu_Text, LabelShowsTheStoredClass)
{
    EXPECT_EQ(Written(Record(225, "-1")), First + Second("-1   ", "hkl: h >=0, k >=0, l >=0 with h >=k  and k >=l"));
    EXPECT_EQ(Written(Record(100, "junk!")), First + Second("junk!", "hkl: h >=0, k >=0, l >=0 and h >=k"));
}

TEST(Hkl_Asu_Text, ByLaueClassWithoutNumber)
{
    struct Case {
        const char* laue;
        const char* region;
    };
    const Case cases[] = {
        {"-1", "hkl: l >=0    hk0: h >=0    0k0: k >=0"},
        {"2/m", "hkl: k >=0, l >=0   hk0: h >=0"},
        {"mmm", "hkl: h >=0, k >=0, l >=0"},
        {"4/m", "hkl: h >=0, l >=0 with k >=0 if h =0 and k >0 if h >0"},
        {"4/mmm", "hkl: h >=0, k >=0, l >=0 and h >=k"},
        {"-3", "hkl: h+k>0, l>0    hk0: h>0, k>=0"},
        {"-3m", "hkl: h >=0  h >=k  and   hhl: h >=0, l >=0"},
        {"-31m", "hkl: h >=0, h >=k >0   and  h0l: h >=0, l >=0"},
        {"6/m", "hkl: h > 0, k > 0, l >=0   and  0kl: k >=0, l >=0"},
        {"6/mmm", "hkl: h >=0, k >=0, l >=0 with h >=k"},
        {"m-3", "hkl: h > l, k > l, l >=0  and   hkk: k >=0, h >=k"},
        {"m-3m", "hkl: h >=0, k >=0, l >=0 with h >=k  and k >=l"},
    };
    for (int number : {0, -3, 231}) {
        hr::Clear_Reflection_Error();
        for (const Case& c : cases) {
            const std::string laue = halvane::text::Pad(c.laue, 5);
            EXPECT_EQ(Written(Record(number, c.laue, "c")), First + Second(laue, c.region)) << c.laue;
        }
        EXPECT_FALSE(hr::Reflection_Error);
    }
}

TEST(Hkl_Asu_Text, UnknownClassWritesNothing)
{
    for (const char* laue : {"", "m3m", " -1", "-3 R", "6/mm"}) {
        hr::Clear_Reflection_Error();
        EXPECT_EQ(Written(Record(0, laue)), "") << laue;
        EXPECT_TRUE(hr::Reflection_Error);
        EXPECT_EQ(hr::Reflection_Error_Message.trimmed(), " SpaceGroup Laue Wrong");
    }
    hr::Clear_Reflection_Error();
    EXPECT_FALSE(hr::Reflection_Error);
    EXPECT_EQ(hr::Reflection_Error_Message.value, std::string(150, ' '));
}

TEST(Hkl_Asu_Text, WritesOnTheGivenUnit)
{
    const std::string path = bremtok_test::Temp_Dir() + "/asu_text.txt";
    ASSERT_EQ(halvane::io::Open_Unit(40, path, {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    {
        bremtok_test::Console_Capture console;
        hr::Write_Hkl_Asu_Text(Record(47, "mmm"), 40);
        EXPECT_EQ(console.text(), "");
    }
    halvane::io::Close_Unit(40);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string bytes;
    for (int ch; (ch = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(ch));
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(bytes, First + Second("mmm  ", "hkl: h >=0, k >=0, l >=0"));
}

}  // namespace
