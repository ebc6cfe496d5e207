// The atom list: spheres per atom in the box against a cctbx enumeration, molecule mode,
// hiding, the dialog texts, ATOM lines, and add and delete sequences that never leave the
// combined list calling a freed list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "halvane/base/units.h"
#include "viewer/primitives.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
namespace gl = kit::gl;
using viewer_tests::Calls_Of;

// The tests reach one shared viewer state through free functions such as Atom_List() and
// Settings(), so each test begins by resetting it; atoms left by another test would shift the
// numbers used here.
class Atoms : public ::testing::Test {
protected:
    void SetUp() override { viewer_tests::Fresh_Viewer(); }
    // Counts how often atom n's own list calls the sphere list. Atoms are numbered from 1, as in
    // Set_Atom and Delete_Atom, but stored from 0, so Spheres(1) reads Atoms[0]; n must be an atom
    // that exists.
    static int Spheres(int n) {
        return Calls_Of(Atom_List().Atoms[static_cast<std::size_t>(n - 1)].Atom_List.Held(),
                        Primitives().Sphere_List.Held());
    }
};

TEST_F(Atoms, SpheresInsideTheDefaultBoxMatchCctbx) {
    int rows = 0;
    for (const std::string& line : viewer_tests::Fixture_Rows("box_counts.txt")) {
        // SetUp runs once for the whole test, so each row needs its own reset: otherwise
        // Spheres(1) would still count an atom of the row before.
        viewer_tests::Fresh_Viewer();
        std::istringstream s(line);
        std::string name, group, bar;
        float a;
        s >> name >> group >> a >> bar;
        // The stream splits at blanks, so the row writes the group with underscores: F_m_-3_m is
        // read as one word and becomes F m -3 m.
        for (char& c : group)
            if (c == '_') c = ' ';
        ASSERT_TRUE(Set_Viewer_SpaceGroup(group));
        Set_Scene_Cell({a, a, a}, {90, 90, 90});
        for (int i = 0; i < 2; ++i) {
            std::string label, species;
            float x, y, z;
            s >> label >> species >> x >> y >> z;
            Add_Atom(label, species, {x, y, z}, 0.5f, 1.0f, false);
        }
        s >> bar;
        for (int i = 1; i <= 2; ++i) {
            int want = 0;
            s >> want;
            EXPECT_EQ(Spheres(i), want) << name << " atom " << i;
            // The copies in the box live inside the atom's own list, so the combined list calls
            // that list once, however many spheres it draws.
            EXPECT_EQ(Calls_Of(Atom_List().Atoms_List.Held(), Atom_List().Atoms[i - 1].Atom_List.Held()), 1);
        }
        ++rows;
    }
    // Without this count an empty fixture would pass, having checked nothing.
    EXPECT_EQ(rows, 2);
}

TEST_F(Atoms, CornersMoleculeModeAndAGrownBox) {
    Add_Atom("O1", "O", {0, 0, 0}, 0.5f, 1.0f, false);
    // An atom at the origin shows at all eight corners of the cell, 2 x 2 x 2.
    EXPECT_EQ(Spheres(1), 8);
    // Along x the positions 0, 1 and 2 now fit, along y and z still 0 and 1, so 3 x 2 x 2 = 12
    // spheres are due.
    Set_Box_Limits(-0.15f, 2.15f, -0.15f, 1.15f, -0.15f, 1.15f);
    EXPECT_EQ(Spheres(1), 8);  // stale until the next frame
    Render_Scene();
    EXPECT_EQ(Spheres(1), 12);
    Settings().Molecule_Mode = true;
    Atom_Changes bigger;
    bigger.Radius = 2.0f;
    // No frame is rendered before the next count, so Set_Atom itself has to rebuild the atom's
    // list.
    Set_Atom(1, bigger);
    EXPECT_EQ(Spheres(1), 1);
}

TEST_F(Atoms, HidingAndDialogTexts) {
    Add_Atom("Fe1", "Fe", {0.1f, 0.2f, 0.3f}, 0.5f, 1.0f, false);
    Add_Atom("H1", "H", {0.2f, 0.2f, 0.3f}, 0.5f, 1.0f, false);
    Add_Atom("D1", "D", {0.3f, 0.2f, 0.3f}, 0.5f, 1.0f, false);
    Add_Atom("Hg1", "Hg", {0.4f, 0.2f, 0.3f}, 0.5f, 1.0f, false, Rgba{1, 0, 0, 1});
    Set_Hydrogens_Hidden(true);
    const int all = Atom_List().Atoms_List.Held();
    // Atoms 2 and 3, H and D, leave the combined list. Hg stays although its symbol starts with H.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Calls_Of(all, Atom_List().Atoms[n - 1].Atom_List.Held()), n == 2 || n == 3 ? 0 : 1) << n;
    EXPECT_EQ(Atom_Name_List(), (std::vector<std::string>{"Fe Fe1       ", "H H1         ", "D D1         ",
                                                          "Hg Hg1       ", "-New atom-   "}));
    // Only four atoms exist: a number past the end yields placeholder fields, not a failure.
    const Atom_Fields none = Get_Atom(9);
    EXPECT_EQ(none.Label, "???");
    EXPECT_EQ(none.Radius, 1.0f);
    EXPECT_TRUE(none.Species_Colour_Used);
    EXPECT_EQ(Get_Atom(4).Colour, (Rgba{1, 0, 0, 1}));
    EXPECT_FALSE(Get_Atom(4).Species_Colour_Used);
    Atom_Changes both;
    both.Colour = Rgba{0, 0, 1, 1};
    // With both a colour and the species colour asked for, the species colour wins and the blue is
    // dropped.
    both.Species_Colour = true;
    Set_Atom(4, both);
    EXPECT_EQ(Get_Atom(4).Colour, (Rgba{0.45f, 0.45f, 0.59f, 1.0f}));
    bool found = false;
    // Hiding takes D along with H, but the search by species does not: only H1 matches, and it is
    // found though hidden.
    EXPECT_EQ(Find_Atoms_By_Species("H", found).size(), 1u);
    EXPECT_TRUE(found);
    EXPECT_TRUE(Find_Atoms_By_Label("Zz", found).empty());
    EXPECT_FALSE(found);
}

TEST_F(Atoms, AtomLinesInFixedColumns) {
    Add_Atom("Fe1", "Fe", {0.1f, 0.25f, 0.5f}, 0.5f, 0.75f, false);
    Add_Atom("O1", "O", {0.5f, 0.5f, 0.5f}, 0.5f, 1.26f, true, Rgba{0.8f, 0.1f, 0.1f, 1.0f});
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const std::filesystem::path path = std::filesystem::path(tmp ? tmp : "/tmp") / "vistrom_atoms.txt";
    // Write_Atoms gets only the unit number, so the unit must be open before it, and closed before
    // the file is read back.
    ASSERT_EQ(halvane::io::Open_Unit(31, path.string(), {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    Write_Atoms(31);
    halvane::io::Close_Unit(31);
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // An atom without a colour of its own gets no COLOR part, and a shown one has blanks where
    // NODISPLAY would stand.
    EXPECT_EQ(first, "ATOM Fe1       Fe  0.10000  0.25000  0.50000 RADIUS 0.750          ");
    EXPECT_EQ(second, "ATOM O1        O   0.50000  0.50000  0.50000 COLOR 0.800 0.100 0.100 1.000 RADIUS 1.260 NODISPLAY");
    std::filesystem::remove(path);
}

// Random adds and deletes: after each, every list the combined list calls is live.
TEST_F(Atoms, DeletesNeverLeaveACallOfAFreedList) {
    // The fixed seed gives the same sequence in every run, so a failing step can be repeated.
    std::mt19937 rng(142);
    for (int step = 0; step < 200; ++step) {
        const int n = static_cast<int>(Atom_List().Atoms.size());
        // An empty list always gets an add, which also keeps the modulo by n below from dividing
        // by zero. Otherwise two draws in three add, so the list tends to grow.
        if (n == 0 || rng() % 3 != 0) {
            Add_Atom("A" + std::to_string(step), "C", {0.01f * (step % 90), 0.3f, 0.4f}, 0.5f, 1.0f, rng() % 5 == 0);
        } else {
            Delete_Atom(1 + static_cast<int>(rng() % static_cast<unsigned>(n)));
        }
        const int all = Atom_List().Atoms_List.Held();
        int shown = 0;
        for (const std::string& line : gl::Recorded_List(all)) {
            // The prefix is ten characters long, so substr(10) leaves the list's number; stopping
            // here keeps std::stoi from throwing on some other line.
            ASSERT_EQ(line.rfind("call list ", 0), 0u) << line;
            ASSERT_TRUE(gl::Is_List(std::stoi(line.substr(10)))) << line;
            ++shown;
        }
        // The loop only proves that the calls made are live; this count also catches a shown atom
        // left out or a hidden one still called.
        EXPECT_EQ(shown, std::count_if(Atom_List().Atoms.begin(), Atom_List().Atoms.end(),
                                       [](const Viewer_Atom_Type& a) { return !a.Hidden; }));
    }
    Clear_Atoms();
    EXPECT_EQ(Atom_List().Atoms_List.Held(), 0);
}

}  // namespace
