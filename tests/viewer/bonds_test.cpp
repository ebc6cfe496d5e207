// Bond rules: bond counts against pymatgen's neighbour lists, the copies inside the box, the
// search's own rules (window, zero bond, colours), the dialog texts, hiding and deletes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "viewer/bond_search.h"
#include "viewer/element_defaults.h"
#include "viewer/primitives.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
namespace gl = kit::gl;
using viewer_tests::Calls_Of;

class Bonds : public ::testing::Test {
protected:
    void SetUp() override { viewer_tests::Fresh_Viewer(); }
};

void Load(const std::string& name) {
    viewer_tests::Fresh_Viewer();
    if (name == "NaCl") {
        Set_Viewer_SpaceGroup("F m -3 m");
        Set_Scene_Cell({5.64f, 5.64f, 5.64f}, {90, 90, 90});
        Add_Atom("Na1", "Na", {0, 0, 0}, 0.5f, 1.0f, false);
    } else {
        Set_Viewer_SpaceGroup("P m -3 m");
        Set_Scene_Cell({4.12f, 4.12f, 4.12f}, {90, 90, 90});
        Add_Atom("Cs1", "Cs", {0, 0, 0}, 0.5f, 1.0f, false);
    }
    Add_Atom("Cl1", "Cl", {0.5f, 0.5f, 0.5f}, 0.5f, 1.0f, false);
}

int Segments(const Bond_Rule_Type& r) {
    int n = 0;
    for (const Bond_Type& b : r.Bonds) n += static_cast<int>(b.Segments.size());
    return n;
}

TEST_F(Bonds, CountsAndCopiesInTheBoxMatchPymatgen) {
    int rows = 0;
    for (const std::string& line : viewer_tests::Fixture_Rows("bond_counts.txt")) {
        std::istringstream s(line);
        std::string name, l1, l2, bar;
        float dmin, dmax;
        int bonds, copies;
        s >> name >> l1 >> l2 >> dmin >> dmax >> bar >> bonds >> copies;
        Load(name);
        Add_Bond_Rule_By_Labels(l1, l2, dmin, dmax, 1.0f, false);
        ASSERT_EQ(Bond_Rules().Rules.size(), 1u) << line;
        const Bond_Rule_Type& r = Bond_Rules().Rules[0];
        EXPECT_EQ(Segments(r), bonds) << line;
        // Two half cylinders per copy.
        EXPECT_EQ(Calls_Of(r.Rule_List.Held(), Primitives().Cylinder_List.Held()), 2 * copies) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 5);
}

TEST_F(Bonds, HalvesTakeTheAtomColoursFromEachEndAndTheMiddle) {
    Load("NaCl");
    Set_Box_Limits(0, 0.6f, 0, 0.1f, 0, 0.1f);
    Add_Bond_Rule_By_Labels("Na1", "Cl1", 2.0f, 3.0f, 0.5f, false);
    const auto& r = gl::Recorded_List(Bond_Rules().Rules[0].Rule_List.Held());
    // One copy: (1e-4, 1e-4, 1e-4) to (0.5, 1e-4, 1e-4), halves from either end and the middle.
    ASSERT_EQ(std::count(r.begin(), r.end(), "push matrix"), 2);
    EXPECT_EQ(r[1], "translate 0.000564 0.000564 0.000564");
    EXPECT_EQ(r[4], "material 1032 4608 0.7 0.7 0.15 1");
    EXPECT_EQ(r[6], "scale 1.40972 0.5 0.5");
    EXPECT_EQ(r[10], "translate 1.41028 0.000564 0.000564");
    EXPECT_EQ(r[13], "material 1032 4608 0.05 0.9 0.1 1");
}

TEST_F(Bonds, SearchWindowZeroBondAndColours) {
    Load("CsCl");
    bool found = false;
    const auto cs = Find_Atoms_By_Label("Cs1", found);
    const auto cl = Find_Atoms_By_Label("Cl1", found);
    // Cs-Cl is a sqrt(3)/2 = 3.568 apart, eight neighbours of each Cs (the nudge of 1e-4 moves
    // the corner atom by 7e-4).
    const float d = 4.12f * std::sqrt(3.0f) / 2;
    auto lists = Search_Bonds(cs, cl, d - 2e-3f, d + 2e-3f, false, std::nullopt);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].Segments.size(), 8u);
    EXPECT_EQ(lists[0].Colour1, Default_Element_Colour("Cs"));
    lists = Search_Bonds(cs, cl, 0.0f, 1.0f, false, Rgba{1, 0, 1, 1});
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].Segments, (std::vector<std::array<float, 6>>{{0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(lists[0].Colour1, (Rgba{1, 0, 1, 1}));
    EXPECT_EQ(lists[0].Colour2, (Rgba{1, 0, 1, 1}));
    // The same label: a position never bonds to itself in its own cell, even from dmin 0.
    lists = Search_Bonds(cs, cs, 0.0f, 4.2f, false, std::nullopt);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].Segments.size(), 6u);
}

TEST_F(Bonds, RulesTextsHidingAndDeletes) {
    EXPECT_EQ(List_Bond_Rules(), (std::vector<std::string>{"-New bond-            "}));
    const Bond_Rule_Fields none = Get_Bond_Rule(1);
    EXPECT_EQ(none.Label1, "???");
    EXPECT_EQ(none.Dmax, 2.0f);
    EXPECT_TRUE(none.By_Species);
    Load("NaCl");
    Add_Bond_Rule_By_Labels("Na1", "Xx", 2.0f, 3.0f, 1.0f, false);
    EXPECT_TRUE(Bond_Rules().Rules.empty());  // no atom of that label: no rule
    Add_Bond_Rule_By_Labels("Na1", "Cl1", 1.0f, 3.0f, 1.0f, false);
    Add_Bond_Rule_By_Species("Cl", "Cl", 3.5f, 4.1f, 1.0f, false, Rgba{0, 1, 0, 1});
    EXPECT_EQ(List_Bond_Rules(), (std::vector<std::string>{"Na1--Cl1              ", "Cl--Cl                ",
                                                           "-New bond-            "}));
    EXPECT_EQ(Get_Bond_Rule(2).Colour, (Rgba{0, 1, 0, 1}));
    EXPECT_TRUE(Get_Bond_Rule(2).By_Species);
    bool found = false;
    EXPECT_EQ(Get_Bonds_Of_Atom("Na1", found).size(), 1u);  // one list for its one pair of atoms
    EXPECT_TRUE(found);
    Get_Bonds_Of_Atom("Cl", found);
    EXPECT_FALSE(found);  // its rule joins Cl to itself
    const int all = Bond_Rules().Bonds_List.Held();
    Set_Bond_Rules_Hidden(true);
    EXPECT_TRUE(gl::Recorded_List(all).empty());
    EXPECT_TRUE(gl::Is_List(Bond_Rules().Rules[0].Rule_List.Held()));
    Set_Bond_Rules_Hidden(false);
    const int freed = Bond_Rules().Rules[0].Rule_List.Held();
    Delete_Bond_Rule(1);
    EXPECT_FALSE(gl::Is_List(freed));
    EXPECT_EQ(gl::Recorded_List(all), (std::vector<std::string>{"call list " + std::to_string(Bond_Rules().Rules[0].Rule_List.Held())}));
    // The box grows by a cell: the copies follow on the next frame.
    const int before = Calls_Of(Bond_Rules().Rules[0].Rule_List.Held(), Primitives().Cylinder_List.Held());
    Set_Box_Limits(-0.15f, 2.15f, -0.15f, 1.15f, -0.15f, 1.15f);
    Render_Scene();
    EXPECT_GT(Calls_Of(Bond_Rules().Rules[0].Rule_List.Held(), Primitives().Cylinder_List.Held()), before);
}

}  // namespace
