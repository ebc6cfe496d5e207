// The profile records: copies keep absent arrays apart from empty ones and keep bounds, copies
// are independent, exchanges restore, the resets touch exactly their fields, the trim, and the
// sort by keys (strict, so stable) with its refused modes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pendrake_session.h"

namespace {

using namespace pendrake_test;
namespace arrays = halvane::arrays;

TEST(Pendrake_Profiles, CopyKeepsAbsentApartFromEmptyAndBounds)
{
    pd::Diffraction_Pattern_Type source = Pattern("2theta", {10, 20, 30}, 1.54f, 1.544f);
    // Absence is recorded in the flags, not in the size of the vector: Background is now absent,
    // while Sigma on the next line keeps its flag and is present with no values.
    source.Background_Allocated = source.Background_Given = false;
    source.Sigma.clear();  // allocated, empty
    source.Conversion_Constants[4] = 7.0f;
    // The target starts with more points, another variable and a Background of its own, so
    // anything the copy fails to replace is left visible.
    pd::Diffraction_Pattern_Type target = Pattern("TOF", {1, 2, 3, 4, 5});
    target.Background.assign(5, 2.0f);
    target.Background_Allocated = target.Background_Given = true;
    pd::Copy_Profile_Data(source, target);
    EXPECT_FALSE(target.Background_Allocated);
    EXPECT_TRUE(target.Background.empty());
    EXPECT_TRUE(target.Sigma_Allocated);
    EXPECT_TRUE(target.Sigma.empty());
    EXPECT_EQ(target.X, source.X);
    EXPECT_EQ(target.Scattering_Variable, "2theta");
    EXPECT_EQ(target.Conversion_Constants, source.Conversion_Constants);
    // Writing to the copy must not reach the source, whose first Y is still 101.
    target.Y[0] = -1.0f;
    EXPECT_EQ(source.Y[0], 101.0f);

    pd::Profile_Info info = Info("a.dat", {1, 2});
    // The second dimension starts at 0. A copy that kept only the sizes would move the indices, so
    // the lower bound is checked as well as a value.
    info.Phase_Kvec.allocate(arrays::Bounds{1, 3}, arrays::Bounds{0, 1}, 2);
    info.Phase_Kvec(2, 1, 2) = 0.5f;
    // Allocated with no elements, which the copy must keep distinct from Refl_Phase, never
    // allocated in the source.
    info.Refl_Kvec.allocate(0);  // empty
    info.Num_Excl = 100;
    // Fills all 100 ranges; the last one, 99 to 99.5, is checked to show that the copy goes to the
    // end of the list.
    for (int k = 0; k < 100; ++k) info.Excl_Min[k] = static_cast<float>(k), info.Excl_Max[k] = k + 0.5f;
    pd::Profile_Info copy = Info("b.dat", {4, 5, 6});
    // Allocated in the target only: the copy has to release it, or reflections of the old profile
    // would stay beside the new ones.
    copy.Refl_Phase.allocate(3);
    pd::Copy_Profile_Info(info, copy);
    EXPECT_EQ(copy.Phase_Kvec.lower(2), 0);
    EXPECT_EQ(copy.Phase_Kvec(2, 1, 2), 0.5f);
    EXPECT_TRUE(copy.Refl_Kvec.allocated());
    EXPECT_TRUE(copy.Refl_Kvec.empty());
    EXPECT_FALSE(copy.Refl_Phase.allocated());
    EXPECT_EQ(copy.Refl_Pos.size(), 2);
    EXPECT_EQ(copy.Num_Excl, 100);
    EXPECT_EQ(copy.Excl_Max[99], 99.5f);
    copy.Refl_Pos(1) = 9.0f;
    EXPECT_EQ(info.Refl_Pos(1), 1.0f);
}

TEST(Pendrake_Profiles, ExchangeTwiceRestores)
{
    pd::Diffraction_Pattern_Type a = Pattern("2theta", {1, 2}), b = Pattern("TOF", {3, 4, 5});
    pd::Profile_Info ia = Info("a", {1}), ib = Info("b");
    // Despite the name this is an exchange: each side afterwards holds what the other had. The
    // sizes differ, 2 and 3 points, so the arrays must change places with their counts.
    pd::Move_Profile_Data(a, b);
    pd::Move_Profile_Info(ia, ib);
    EXPECT_EQ(a.Num_Points, 3);
    EXPECT_EQ(b.Scattering_Variable, "2theta");
    EXPECT_EQ(ib.File_Name, "a");
    EXPECT_EQ(ib.Refl_Pos.size(), 1);
    pd::Move_Profile_Data(a, b);
    pd::Move_Profile_Info(ia, ib);
    EXPECT_EQ(a.X, (std::vector<float>{1, 2}));
    EXPECT_EQ(b.X, (std::vector<float>{3, 4, 5}));
    EXPECT_EQ(ia.File_Name, "a");
}

TEST(Pendrake_Profiles, ResetsTouchTheirFieldsOnly)
{
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {1, 2}, 1.5f, 1.6f);
    p.Title = "t";
    // The status, contributions and monitor are set because the reset must leave them alone; code
    // that reuses a freed profile cannot count on them being empty.
    p.Status = {1, 0};
    p.Status_Allocated = true;
    p.Contributions = {3, 4};
    p.Monitor = 5.0f;
    pd::Free_Profile_Data(p);
    EXPECT_EQ(p.Num_Points, 0);
    EXPECT_TRUE(p.Title.blank() && p.Scattering_Variable.blank());
    EXPECT_FALSE(p.X_Allocated || p.Y_Allocated || p.Ycalc_Allocated || p.Sigma_Allocated || p.Background_Allocated);
    EXPECT_FALSE(p.Y_Given || p.Ycalc_Given || p.Sigma_Given || p.Background_Given);
    EXPECT_TRUE(p.X.empty() && p.Y.empty() && p.Ycalc.empty() && p.Sigma.empty());
    EXPECT_EQ(p.Conversion_Constants[0], 0.0f);
    EXPECT_EQ(p.Status, (std::vector<int>{1, 0}));  // left for the next reader
    EXPECT_TRUE(p.Status_Allocated);
    EXPECT_EQ(p.Contributions.size(), 2u);
    EXPECT_EQ(p.Monitor, 5.0f);

    pd::Profile_Info info = Info("x/y.dat", {1, 2});
    info.Num_Excl = 3;
    info.Excl_Min[2] = 4.0f;
    pd::Free_Profile_Info(info);
    EXPECT_EQ(info.Num_Excl, 0);
    // The ranges themselves are zeroed, not just their number.
    EXPECT_EQ(info.Excl_Min[2], 0.0f);
    EXPECT_FALSE(info.Refl_Pos.allocated());
    EXPECT_TRUE(info.File_Name.blank());
}

TEST(Pendrake_Profiles, TrimCutsToThePoints)
{
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {1, 2, 3, 4});
    // The arrays keep four values while the count says two, the state in which the trim is called.
    p.Num_Points = 2;
    // An absent array must remain empty; resizing it to the count would create values for a
    // profile that has none.
    p.Ycalc_Allocated = false;
    p.Ycalc.clear();
    pd::Trim_Profile_Arrays(p);
    EXPECT_EQ(p.X, (std::vector<float>{1, 2}));
    EXPECT_EQ(p.Y.size(), 2u);
    EXPECT_TRUE(p.Ycalc.empty());
    // Sigma is not cut, so after a trim its length can differ from Num_Points.
    EXPECT_EQ(p.Sigma.size(), 4u);
}

// Profiles named by their key's order of loading: the order after the sort, as names.
std::vector<std::string> Sorted_Names(int mode, std::vector<float> keys, std::vector<float>* out = nullptr)
{
    Session s;
    // Profile i gets X = i and the name p(i + 1), so name and data can be matched again after the
    // sort.
    for (std::size_t i = 0; i < keys.size(); ++i) Load(Pattern("2theta", {static_cast<float>(i)}), Info("p" + std::to_string(i + 1)));
    // The keys are sorted in place along with the profiles; a caller that needs the old order must
    // keep a copy.
    pd::Sort_Profiles(mode, keys);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        names.emplace_back(pd::Loaded().Profile_Infos[i].File_Name.trimmed());
        // p3 must come with X = 2, as 2 + 1 = 3. If the sort moved the infos without the data,
        // this would fail.
        EXPECT_EQ(pd::Loaded().Profiles[i].X[0] + 1, std::stof(names.back().substr(1)));  // pairs stay together
    }
    if (out) *out = keys;
    return names;
}

TEST(Pendrake_Profiles, SortIsStrictAndStable)
{
    using Names = std::vector<std::string>;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Mode 1 sorts upwards, 2 downwards, and 0 and 3 change nothing. Equal keys keep their order,
    // as p1 and p3 do with key 2. In the last case the first pass swaps 3 with 1 and 2 with 0,
    // giving 1, 3, NaN, 0, 2. The next pass finds no pair to swap, since NaN compares false with
    // both neighbours, so sorting ends there with 0 still behind the NaN.
    struct Case {
        int mode;
        std::vector<float> keys;
        Names order;
    } cases[] = {
        {1, {2, 1, 2}, {"p2", "p1", "p3"}},
        {2, {2, 1, 2}, {"p1", "p3", "p2"}},
        {1, {3, 2, 1, 0}, {"p4", "p3", "p2", "p1"}},
        {0, {2, 1, 2}, {"p1", "p2", "p3"}},
        {3, {2, 1, 2}, {"p1", "p2", "p3"}},
        {1, {5}, {"p1"}},
        // A key that compares with nothing stops the neighbour passes where they stop.
        {1, {3, nan, 1, 2}, {"p1", "p2", "p3", "p4"}},
        {1, {3, 1, nan, 2, 0}, {"p2", "p1", "p3", "p5", "p4"}},
    };
    for (const Case& c : cases) {
        std::vector<float> keys;
        EXPECT_EQ(Sorted_Names(c.mode, c.keys, &keys), c.order) << c.mode << " " << c.keys.size();
        // Applies to the keys 2, 1, 2 in mode 1 alone. The size is tested before keys[1] is read,
        // because one case has a single key.
        if (c.mode == 1 && c.keys.size() == 3 && !std::isnan(c.keys[1])) { EXPECT_EQ(keys, (std::vector<float>{1, 2, 2})); }
    }
}

}  // namespace
